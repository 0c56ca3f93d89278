// The framework's message box: the process globals' shared window, static
// and button, shown modal in a nested main loop.
#include "corekit/SGlobals.h"
#include "corekit/base/CFont.h"
#include "corekit/base/CKeyboardBase.h"
#include "corekit/gui/CButton.h"
#include "corekit/gui/CFrame.h"
#include "corekit/gui/CStatic.h"
#include "corekit/gui/CTitlebar.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/CWindow.h"
#include "corekit/xHandler.h"

namespace {

constexpr long kBoxFlags = XWIN_TITLEBAR | XWIN_FRAME | XWIN_MODAL | XWIN_DRAG | XWIN_CENTER | XWIN_BORDER;
constexpr long kOkId = 1;
// Room that no single text needs: the natural size of the text.
constexpr short kMeasureBox = 32000;

char s_ok[] = "OK";

void MessageBoxCallback(long type, long /*windowId*/, long controlId, long /*value*/, void* /*data*/)
{
    if (type != kGuiReleased)
        return;
    if (controlId == kOkId)
        glb->msgBoxResult = 1;
    else if (controlId == XCNTRL_CLOSE)
        glb->msgBoxResult = 2;
}

void Measure(CFont* font, const char* text, long& width, long& height)
{
    width = 0;
    height = 0;
    if (!font)
        return;
    const unsigned long size = font->GetTextSize(text, kMeasureBox, kMeasureBox, 0);
    width = static_cast<long>(size & 0xFFFF);
    height = static_cast<long>(size >> 16);
}

} // namespace

long xMessageBox(char* title, char* text, long windowFlags)
{
    if (!glb || !glb->winCtrl || !glb->msgBoxWindow || !glb->defaultStatic || !glb->defaultButton)
        return xErrorTxt_Func("xMessageBox: The message box does not exist.", nullptr, 0);
    if (!title || !text)
        return xErrorTxt_Func("xMessageBox: No title or text.", nullptr, 0);
    CWinCtrl* manager = glb->winCtrl;
    CWindow* window = glb->msgBoxWindow;
    // One box at a time: its window, controls and answer are single objects.
    if (manager->FindEntry(window))
        return xErrorTxt_Func("xMessageBox: Another message box is open; this one is not shown.", nullptr, 0);

    CStatic* body = glb->defaultStatic;
    CButton* ok = glb->defaultButton;
    constexpr long kOkFlags = CNTRL_EXTRUDED | CNTRL_CENTERH | CNTRL_CENTERV | CNTRL_BUTTONBORDER;
    // The box is measured with the fonts its static and button draw with:
    // a look template can give them another font than the default one, or
    // keep one when the script that owned the default font has gone, and a
    // box measured with the wrong font cuts its text and its button.
    body->Create(text, 6, 6, 1, 1, 0);
    ok->Create(kOkId, s_ok, 0, 0, 1, 1, XKEY_ENTER, kOkFlags);
    CFont* bodyFont = body->GetLook().font ? body->GetLook().font : manager->m_defaultFont;
    CFont* okFont = ok->GetLook().font ? ok->GetLook().font : manager->m_defaultFont;
    long okWidth = 0, okHeight = 0, bodyWidth = 0, bodyHeight = 0, titleWidth = 0, titleHeight = 0;
    Measure(okFont, s_ok, okWidth, okHeight);
    Measure(bodyFont, text, bodyWidth, bodyHeight);
    Measure(manager->m_defaultFont, title, titleWidth, titleHeight);
    long width = (bodyWidth > titleWidth ? bodyWidth : titleWidth) + 20;
    if (width > 640)
        width = 630;
    if (width < 100)
        width = 100;
    // A text wider than the box wraps in the static: its height is that of
    // the wrapped lines.
    if (bodyWidth > width - 12 && bodyFont) {
        const unsigned long size
            = bodyFont->GetTextSize(text, static_cast<short>(width - 12), kMeasureBox, kTextBreakWords);
        bodyHeight = static_cast<long>(size >> 16);
    }
    long height = bodyHeight + 65;
    if (height > 480)
        height = 470;

    if (!window->Create(0, title, 0, 0, width, height, windowFlags | kBoxFlags))
        return 0;
    if (window->Frame())
        window->Frame()->SetAlpha(50);
    if (window->Titlebar() && window->Titlebar()->GetCaption()) {
        CStatic* caption = window->Titlebar()->GetCaption();
        caption->RemoveFlag(-1);
        caption->SetFlag(CNTRL_TRANSPARENT);
    }
    body->Create(text, 6, 6, width - 12, height - 50, 0);
    body->RemoveFlag(-1);
    // A word wider than the widest box (an address) goes on over the next
    // lines rather than past the box's edge.
    body->SetFlag(CNTRL_TRANSPARENT | CNTRL_BREAKWORDS);
    ok->Create(kOkId, s_ok, (width - okWidth - 40) / 2, height - (okHeight + 6) - 25, okWidth + 40, okHeight + 6,
        XKEY_ENTER, kOkFlags);
    const TRGBA ink(1, 0, 0, 0);
    body->SetTextColor(ink);
    ok->SetTextColor(ink);
    window->AddCntrl(body);
    window->AddCntrl(ok);

    if (!manager->AddWindow(window, MessageBoxCallback, nullptr)) {
        window->Destroy();
        return 0;
    }
    glb->msgBoxResult = 0;
    // A box that someone else took away counts as closed.
    while (glb->msgBoxResult == 0 && manager->FindEntry(window))
        xHandler();
    const long answer = glb->msgBoxResult;
    manager->RemoveWindowObject(window);
    window->Destroy();
    manager->Validate();
    xHandler();
    return answer == 1 ? 1 : 0;
}
