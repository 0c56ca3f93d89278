#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// A one-line text that moves from right to left through the control on an
// object timer, entering from the right edge (the text is kept behind
// enough blanks to fill the control). Bytes 1 to 6 in the text pause the
// scrolling for that many times 25 timer calls; byte 7 stops it for good
// (until Start). The control redraws at a timer call that changes what it
// shows: not during a pause, nor while nothing of the text lies in it (its
// lead blanks, or the text gone past). Those redraws tell the window
// manager of no change: the control neither moves nor answers the pointer
// differently.
//
// Ownership: the control keeps its own copy of the scrolling text (SetText
// copies; the CStatic text is not changed) and its work picture.

#include "corekit/gui/CStatic.h"

class CBitmap;

// Bytes of a scrolling text.
enum : uint8_t {
    kScrollPauseFirst = 1,
    kScrollPauseLast = 6,
    kScrollStop = 7,
};
// Timer calls per unit of a pause code.
constexpr long kScrollPauseUnit = 25;

class CScrollText : public CStatic {
public:
    CScrollText() = default;
    ~CScrollText() override;

    // The class's own Create stands beside the base's, not instead of it.
    using CControlBase::Create;
    // Scrolls pixPerFrame pixels per timer call once started. 0 with the
    // current error when the work picture cannot be made.
    long Create(char* text, long x, long y, long w, long h, long pixPerFrame, long flags);
    // Copies the text behind the leading blanks and starts it from the
    // beginning. A font whose blank takes no room gets no leading blanks.
    long SetText(char* text) override;
    long SetPixPerFrame(long pixels);
    // Runs the scrolling on a timer of that interval (ms).
    long Start(unsigned long intervalMs);
    // Stops, clears the picture and frees the text copy: scrolling again
    // needs a new SetText.
    long Stop();
    long IsScrolling() const { return m_running; }

    void TimerHandler(unsigned long interval) override;
    long Draw(long x, long y, long page) override;

    // Readers for tests: where the scrolling stands.
    long GetPosition() const { return m_position; }
    long GetPixelOffset() const { return m_pixelOffset; }
    long GetPause() const { return m_pause; }
    long GetLead() const { return m_lead; }
    const char* GetCopy() const { return m_copy; }

protected:
    // Pixels the character takes in the font.
    long Advance(unsigned char c) const;
    // Draws the text from the position into the work picture.
    void Render();
    void FreeCopy();
    // Finds the columns of the work picture that hold some of the text;
    // background is the picture's ground, bytes of one pixel.
    void FindInk(const uint8_t* background);
    // True when the columns shown now hold nothing of the text.
    bool ShowsNothing() const;
    // Asks for the redraw of a step, unless it and the last step asked for
    // both show nothing.
    void RedrawStep();

    uint32_t m_interval = 0;
    char* m_copy = nullptr;
    int32_t m_pixelOffset = 0;
    int32_t m_position = 0;
    int32_t m_length = 0;
    int32_t m_pixPerFrame = 1;
    int32_t m_pause = 0;
    int32_t m_lead = 0;
    CBitmap* m_work = nullptr;
    int32_t m_running = 0;
    // The work picture's columns holding text, first and last; none when
    // m_inkLast < m_inkFirst. Unknown until the picture is first drawn.
    int32_t m_inkFirst = 0;
    int32_t m_inkLast = -1;
    bool m_inkKnown = false;
    // The last redraw asked for showed nothing of the text.
    bool m_shownBlank = false;
};

COREKIT_PUBLIC_END
