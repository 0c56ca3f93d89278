#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// A frame animation, cut from one bitmap of a resource script, played in a
// static control that it adds to a dialog (the machine games).
//
// The animation's item in the script's "Data" chunk holds: bitmap name, x,
// y, frame width, frame height, frame count, frame delay in ms, move x and y
// per frame, a flag (the bitmap's key colour is see-through) and optionally
// the name of a dialog control kept in front of the animation. Frame i lies
// at column i mod n, row i div n of the bitmap, n = bitmap width / frame
// width.
//
// Styles: 0 forward and back once, 1 forward once, 2 backward once, 3
// forward and back looping, 4 forward looping; 5 in Start keeps the style.
// Ending hides the control (unless it was created shown) and calls the end
// callback with reason 0; a style 4 animation calls it with reason 1 at
// every wrap and runs on.
//
// Ownership: the control is the animation's (added to and taken off the
// dialog by it); the bitmap is the script's; the dialog the caller's.

#include <string>
#include <vector>

#include "corekit/TPoint.h"
#include "corekit/ansi/CTimer.h"

class CBitmap;
class CDialog;
class CResData;
class CStatic;
class CAnimationControl;

using TAnimEndCallback = void (*)(void* userData, CAnimationControl* animation, long reason);

// What one step of a frame animation came to: it goes on, it has ended, or
// (forward looping) it wrapped round to its first frame.
enum class EAnimStep { Go, End, Wrap };
// One step of a frame animation by the styles below (0 to 4), whose last
// frame is `last`: moves *frame and *reverse on. Forward past the last
// frame: style 1 ends there, styles 0 and 3 turn round on it; back at frame
// 0: style 3 turns forward, style 0 takes the last frame and ends; style 2
// ends at frame 0; style 4 wraps to frame 0. Any other style stays where it
// is. Shared by this control and the poker reels' frame strip (CAnimation):
// the control draws a frame before it steps, the strip after.
EAnimStep xAnimationStep(long style, long last, long* frame, long* reverse);

class CAnimationControl : public CTimer {
public:
    enum : long {
        kStyleForwardBack = 0,
        kStyleForward = 1,
        kStyleBackward = 2,
        kStyleForwardBackLoop = 3,
        kStyleForwardLoop = 4,
        kStyleKeep = 5,
    };

    CAnimationControl() = default;
    ~CAnimationControl() override;

    long Create(CResData* script, const char* itemName, CDialog* dialog, long show, TAnimEndCallback callback,
                void* userData);
    long Destroy();

    long Start(long style, long run, long firstFrame);
    long Stop();
    long StopAndHide();
    void StopAtFrame(long frame) { m_stopFrame = frame; }
    long StopAndShowFrame(long frame);
    long Hide();
    long Show();
    long SetPos(long x, long y);
    long GetPos(long& x, long& y);
    long SetAnimationCtrlFlags(long flags);
    long ClearAnimationCtrlFlags(long flags);
    long Is(const char* name) const;

    long GetOriginalPosX() const { return m_posX; }
    long GetOriginalPosY() const { return m_posY; }
    void SetOriginalPos(long x, long y)
    {
        m_posX = x;
        m_posY = y;
    }
    long GetMoveX() const { return m_moveX; }
    long GetMoveY() const { return m_moveY; }
    void SetMove(long x, long y)
    {
        m_moveX = x;
        m_moveY = y;
    }
    // Cuts the frames off beyond a right and a bottom edge (both inside),
    // given like the animation's position in the script: from where the
    // run began less that position (a moving animation leaves through
    // them). -1: no edge.
    void SetCutEdges(long right, long bottom);
    long GetNumFrames() const { return m_frameCount; }
    void SetNumFrames(long count);
    long GetCurrentFrame() const { return m_current; }
    void SetCurrentFrame(long frame) { m_current = frame; }
    long GetUserData() const { return m_userValue; }
    void SetUserData(long value) { m_userValue = value; }
    long IsAnimating() const { return m_animating; }
    void SetAnimating(long on) { m_animating = on; }
    long GetFrameDelay() const { return m_delay; }
    void SetFrameDelay(long ms) { m_delay = ms > 0 ? ms : 1; }
    long GetStyle() const { return m_style; }
    CStatic* GetControl() const { return m_control; }
    TPoint GetFramePos(long frame) const;

    void TimerHandler(unsigned long interval) override;

private:
    long Fail(const char* text);
    void DrawFrame(long frame);
    void End(long reason);
    void StopTimer();

    CDialog* m_dialog = nullptr;
    CStatic* m_control = nullptr; // owned
    char m_emptyText[1] = { 0 };
    CBitmap* m_bitmap = nullptr; // the script's
    std::vector<TPoint> m_frames;
    std::string m_name;
    TAnimEndCallback m_callback = nullptr;
    void* m_callbackData = nullptr;
    long m_keepVisible = 0;
    long m_posX = 0;
    long m_posY = 0;
    long m_frameWidth = 0;
    long m_frameHeight = 0;
    long m_frameCount = 0;
    long m_delay = 100;
    long m_moveX = 0;
    long m_moveY = 0;
    long m_prevX = 0;
    long m_prevY = 0;
    long m_cutRight = -1;
    long m_cutBottom = -1;
    // Where the run's place begins in the dialog: the control's position at
    // the start less the script's position.
    long m_runOriginX = 0;
    long m_runOriginY = 0;
    long m_style = kStyleForward;
    long m_stopFrame = -1;
    long m_reverse = 0;
    long m_hidden = 0; // by Hide
    long m_endHidden = 0; // by the end of a run
    long m_animating = 0;
    long m_current = 0;
    unsigned long m_timer = 0; // the subscribed interval, 0 none
    long m_userValue = 0;
};

COMMON_PUBLIC_END
