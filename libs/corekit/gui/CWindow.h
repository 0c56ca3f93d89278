#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// A framed window: a CWindowBase with the two built-in parts of
// XWIN_TITLEBAR and XWIN_FRAME (both owned) and the drawing of the window by
// the redraw protocol: each part (frame, title bar, then the controls in the
// order added) draws only the areas recorded in its clip list in this pass,
// with the screen's clip set to each in turn.

#include "corekit/gui/CWindowBase.h"

class CFrame;
class CTitlebar;

class CWindow : public CWindowBase {
public:
    CWindow() = default;
    ~CWindow() override;

    // The title bar is 16 pixels high; XWIN_CLOSE gives it a close button.
    long Create(long id, char* title, long x, long y, long w, long h, long flags);
    long Draw(long page) override;
    long Validate() override;
    long Validate(CRect* area, long index) override;
    CControlBase* GetTitlebar() override;
    CControlBase* GetFrame() override;
    CTitlebar* Titlebar() const { return m_titlebar; }
    CFrame* Frame() const { return m_frame; }
    // Deletes the title bar and the frame and empties the control list; the
    // controls stay their makers'.
    long Destroy();

protected:
    CTitlebar* m_titlebar = nullptr;
    CFrame* m_frame = nullptr;
};

COREKIT_PUBLIC_END
