#pragma once
// A strip of frames cut from one picture, played inside an existing control
// of a poker reel machine window (the coin and bill going into the machine,
// the handle): the current frame is copied into a picture that the control
// shows, on a timer, and the control may move a little at every frame.
//
// Styles: 0 forward then backward once, 1 forward once, 2 backward once, 3
// forward and backward for ever, stepped as the machine skeleton's
// animations are (xAnimationStep). Every Start puts the control back where it
// stood at Create and plays from the strip's first frame (its last, for
// style 2). While the owner's table replays the server's running
// state an animation does not run: Start shows frame 0 and reports the end
// at once.
//
// Ownership: the frame picture and the frame table are the animation's; the
// source picture, the window and its control are lent (the control gets its
// old first picture back at destruction); the owner outlives it.

#include <memory>
#include <string>
#include <vector>

#include "corekit/TPoint.h"
#include "corekit/ansi/CTimer.h"

class CAnimation;
class CBitmap;
class CControlBase;
class CDialog;
class CResData;

// Who hears of an animation's end and says whether the table replays.
class CAnimationOwner {
public:
    virtual ~CAnimationOwner() = default;
    virtual void AnimationEnded(CAnimation* animation, long quiet) = 0;
    virtual long IsReplaying() = 0;
};

class CAnimation : public CTimer {
public:
    enum : long { kForwardBack = 0, kForward = 1, kBackward = 2, kForwardBackLoop = 3 };

    // An animation of a window as an item of the main script's "Data"
    // chunk: the picture of the frames, then the control that shows them,
    // its place (x, y), a frame's width and height, frames a row, rows,
    // frame count, ms a frame, the control's move a frame in x and y and the
    // style.
    struct TItem {
        std::string picture;
        long control = 0;
        long x = 0;
        long y = 0;
        long width = 0;
        long height = 0;
        long perRow = 0;
        long rows = 0;
        long count = 0;
        long delay = 0;
        long deltaX = 0;
        long deltaY = 0;
        long style = kForward;
    };

    CAnimation() = default;
    ~CAnimation() override;

    // Reads and checks an item (the frames must lie in a picture of the
    // script). 1, or 0 with the reason in the current error.
    static long ReadItem(CResData& script, const char* name, TItem* item);
    // Reads the item and plays it on its control of the window, id being
    // the resource string that named the item. 1, or 0 with the reason.
    long CreateFromItem(long id, CResData& script, const char* name, CDialog* window, CAnimationOwner* owner);

    // Frame k of row j lies at (k x width, j x height) of the source. 1, or
    // 0 with the reason in the current error.
    long Create(long id, long x, long y, long frameWidth, long frameHeight, CBitmap* source, long perRow, long rows,
        long frameCount, long frameDelay, long deltaX, long deltaY, CDialog* window, long controlId,
        CAnimationOwner* owner);
    long Start(long style);
    // Stops; a frame other than -1 is shown.
    long Stop(long frame);
    long SetFrame(long frame);
    long ShowFrame(long frame) { return BlitToControl(frame); }
    long Show();
    long Hide();
    long MoveTo(long x, long y);
    long BlitToControl(long frame);

    long IsRunning() const { return m_running; }
    long IsShown() const { return m_shown; }
    long GetId() const { return m_id; }
    long GetStartX() const { return m_startX; }
    long GetStartY() const { return m_startY; }
    long GetCurrentFrame() const { return m_frame; }
    long GetFrameCount() const { return m_count; }
    long GetStyle() const { return m_style; }
    CControlBase* GetControl() const { return m_control; }
    // The frame last copied into the control's picture (-1 none).
    long GetShownFrame() const { return m_shownFrame; }
    CBitmap* GetSource() const { return m_source; }
    void SetSource(CBitmap* source) { m_source = source; }
    CBitmap* GetFramePicture() const { return m_picture.get(); }

    void TimerHandler(unsigned long interval) override;

private:
    void End();

    long m_id = 0;
    CBitmap* m_source = nullptr;
    CControlBase* m_control = nullptr;
    CBitmap* m_oldPicture = nullptr;
    std::unique_ptr<CBitmap> m_picture;
    std::vector<TPoint> m_frames;
    long m_width = 0;
    long m_height = 0;
    long m_startX = 0;
    long m_startY = 0;
    long m_running = 0;
    long m_shown = 0;
    long m_backward = 0;
    long m_style = kForward;
    long m_deltaX = 0;
    long m_deltaY = 0;
    CDialog* m_window = nullptr;
    CAnimationOwner* m_owner = nullptr;
    long m_frame = 0;
    long m_count = 0;
    long m_delay = 0;
    long m_shownFrame = -1;
};
