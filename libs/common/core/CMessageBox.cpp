/*
 * Shows a title, a text and an icon in a dialog built from the resource script. The first Show
 * creates the window and later ones only refill it, until Close. xNewMessageIcon cuts the icon out
 * of a strip, and the box keeps that picture alive for as long as the control may use it.
 */
#include "common/core/CMessageBox.h"

#include <new>

#include "common/core/TServerMsg.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"

CMessageBox::CMessageBox() = default;

CMessageBox::~CMessageBox()
{
    Close();
}

long CMessageBox::Show(CResData* script, long windowId, TWinCallback callback, void* data, const char* title,
    const char* text, long icon)
{
    if (!script)
        return 0;
    // While a window exists, windowId, callback and data are ignored; Close must come first to
    // change them.
    if (!m_window) {
        m_window.reset(new (std::nothrow) CDialog());
        if (!m_window || !m_window->Create(script, windowId, callback, 0, data)) {
            Close();
            return 0;
        }
    }
    m_window->PutText(kMessageBoxTextControl, text);
    m_window->PutText(kMessageBoxTitleControl, title);
    // Without a new picture the control keeps the icon it had, and the call still succeeds.
    if (CBitmap* picture = xNewMessageIcon(script, icon)) {
        m_icon.reset(picture);
        if (CControlBase* control = m_window->GetCtrl(kMessageBoxIconControl))
            control->SetBitmap(picture, picture, picture, picture);
    }
    return 1;
}

void CMessageBox::Close()
{
    // The window goes before the picture, since its icon control was given a plain pointer to it.
    if (m_window)
        m_window->Destroy();
    m_window.reset();
    m_icon.reset();
}

CBitmap* xNewMessageIcon(CResData* script, long icon)
{
    CBitmap* strip = script ? script->GetBm("iconBm") : nullptr;
    if (!strip)
        return nullptr;
    if (icon < 0 || icon >= kServerMsgIconCount)
        icon = 0;
    const long x = kMessageBoxIconSize * icon;
    // Icon 9 starts at x = 432, so the strip must be at least 480 wide and 48 high.
    if (x + kMessageBoxIconSize > static_cast<long>(strip->width)
        || kMessageBoxIconSize > static_cast<long>(strip->height))
        return nullptr;
    CBitmap* picture = new (std::nothrow) CBitmap();
    if (!picture || !picture->CreateRGB(kMessageBoxIconSize, kMessageBoxIconSize, 24, 8, 8, 8, 16, 8, 0, 0)) {
        delete picture;
        return nullptr;
    }
    picture->Blt(strip, x, 0, 0, 0, kMessageBoxIconSize, kMessageBoxIconSize, 0, 0, 0);
    // With no active screen the picture stays in its 24-bit form.
    if (glb && glb->activeScreen)
        glb->activeScreen->MakeScreenFormat(picture, 1);
    return picture;
}
