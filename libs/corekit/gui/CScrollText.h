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
// The text is drawn once into a strip picture, from where it stands to its
// end, and each step shows the strip's window at the new place; the strip
// is drawn again only when the text passes a byte that is neither a letter
// nor a blank, or runs past the strip's end (a strip drawn from the start
// serves every round). A step redraws only the columns
// and rows where the text was or is now, so that a line moving over a
// picture restores, draws and presents no more than its letters cover.
//
// Ownership: the control keeps its own copy of the scrolling text (SetText
// copies; the CStatic text is not changed) and its strip picture.

#include <vector>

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

    // Times the strip was drawn (tests read how seldom).
    long GetStripDraws() const { return m_stripDraws; }

protected:
    // Pixels the character takes in the font.
    long Advance(unsigned char c) const;
    // A letter or a blank of the font: Text moves past it by exactly its
    // advance and draws the rest of the line as it would from after it.
    bool IsPlain(unsigned char c) const;
    // Draws the text from the position into a new strip picture.
    void Render();
    // The strip shows the position: drawn from there or before it over
    // letters only, with the same font and colour, and long enough.
    bool StripHolds() const;
    void FreeCopy();
    // Finds the strip's columns and rows holding some of the text;
    // background is the picture's ground, bytes of one pixel.
    void FindInk(const uint8_t* background);
    // Where the text shows in the control (control coordinates)
    // now; false when none does.
    bool ShownInk(CRect& area) const;
    // Asks for the redraw of a step: where the text was at the last
    // redraw asked for together with where it is now; nothing when neither.
    void RedrawStep();
    // Until the next step, the whole control may hold the text.
    void ForgetShown();

    uint32_t m_interval = 0;
    char* m_copy = nullptr;
    int32_t m_pixelOffset = 0;
    int32_t m_position = 0;
    int32_t m_length = 0;
    int32_t m_pixPerFrame = 1;
    int32_t m_pause = 0;
    int32_t m_lead = 0;
    // The strip: drawn from the copy's m_stripFrom (-1: to be drawn again at
    // the next step that moves) with that font and colour; the position's
    // first column in it is m_stripX.
    CBitmap* m_work = nullptr;
    int32_t m_stripFrom = -1;
    int32_t m_stripX = 0;
    const CFont* m_stripFont = nullptr;
    TRGBA m_stripColour;
    long m_stripDraws = 0;
    int32_t m_running = 0;
    // Per strip column, the first column at or after it holding text (the
    // strip's width when none) and the last at or before it (-1 when none);
    // the rows holding text, none when m_inkBottom < m_inkTop. Unknown
    // until the strip is first drawn.
    std::vector<int32_t> m_inkNext;
    std::vector<int32_t> m_inkPrev;
    int32_t m_inkTop = 0;
    int32_t m_inkBottom = -1;
    bool m_inkKnown = false;
    // Where the text may stand on the screen since the last redraw asked
    // for (control coordinates); m_shownAny false when nowhere.
    CRect m_shown;
    bool m_shownAny = true;
};

COREKIT_PUBLIC_END
