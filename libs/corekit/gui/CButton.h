#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The push button: bitmaps per state, a raised bevel, text, a hot key. A
// click (press and let go on the button) raises events 1 then 2; event 1
// repeats on every input pass while the left button is held on it; moving
// onto a released button raises 3, leaving a highlighted one 19. The hot key
// presses (1) and releases (2) it wherever the pointer is. A transparent
// bitmap button ignores clicks on its key-coloured pixels (unless
// CNTRL_BTNTRANSCLICK).

#include "corekit/gui/CControlBase.h"

class CButton : public CControlBase {
public:
    CButton() = default;

    // The class's own Create stands beside the base's, not instead of it.
    using CControlBase::Create;
    // The text is the caller's and is not copied.
    long Create(long id, char* text, long x, long y, long w, long h, short hotkey, long flags);
    long SetDefault() override;
    long GuiMsgHandler(long type, long x, long y, long value, void* data) override;
    long Draw(long x, long y, long page) override;
    virtual long DrawExtruded(long x, long y, TCntrlColor* scheme);

protected:
    // Whether (x, y) in window coordinates counts as on the button: inside
    // the mouse area and, for a transparent bitmap button, not on a
    // key-coloured pixel of its released bitmap.
    bool IsOnButton(long x, long y) const;
    // The pointer on the button: a button not held arms while the left
    // button is up; an armed one presses (event 1, every pass while held) and
    // on letting go releases (event 2) to releasedState. false when the
    // button died in an event.
    bool PressOrRelease(bool leftDown, long releasedState, bool& acted);
    // The area inside the bevel, in screen coordinates.
    CRect InnerArea(long x, long y) const;
    // The state's bitmap (from the bitmap offset) and the text (moved by
    // textX, textY) in the inner area, clipped to it.
    void DrawContent(const CRect& inner, long textX, long textY);

private:
    // While the release event is out: its callback may run a pass of the
    // main loop, which hands the same mouse-up back.
    bool m_releasing = false;
};

COREKIT_PUBLIC_END
