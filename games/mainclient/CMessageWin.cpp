/*
 * Shows a text and blocks the caller by running the main loop from inside Show. MessageWinCallback
 * ends that loop by clearing m_open, and Show then destroys the window through Close. The window
 * holds a pointer to its CMessageWin, so the destructor closes it too.
 */
#include "CMessageWin.h"

#include <new>

#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/win/CMilesSample.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "xClientSystem.h"

CMessageWin::CMessageWin(CMilesSample* click)
    : m_click(click)
{
}

CMessageWin::~CMessageWin()
{
    Close();
}

void MessageWinCallback(long type, long /*windowId*/, long controlId, long /*value*/, void* data)
{
    auto* win = static_cast<CMessageWin*>(data);
    if (type != kGuiReleased || (controlId != kMessageWinOk && controlId != XCNTRL_CLOSE))
        return;
    if (win->m_click)
        win->m_click->Start(0, 0);
    // Only the flag is cleared here; Show destroys the window after its loop, not from within the
    // window's own callback.
    win->m_open = 0;
}

long CMessageWin::Show(const char* text)
{
    // Comes before m_open is set, because Close clears it.
    Close();
    m_open = 1;
    m_window = new (std::nothrow) CDialog();
    if (!m_window || !m_window->Create(ClientScript(), kMessageWinWindow, MessageWinCallback, 0, this)) {
        delete m_window;
        m_window = nullptr;
        m_open = 0;
        return xErrorf("CMessageWin::Show: Unable to create message window\n");
    }
    if (!text)
        return xErrorf("CMessageWin::Show: Message is NULL, aborting\n");
    if (CControlBase* control = m_window->GetCtrl(kMessageWinText)) {
        control->SetText(const_cast<char*>(text));
        control->Validate();
    }
    while (m_open)
        xHandler();
    Close();
    xHandler();
    xHandler();
    return 1;
}

void CMessageWin::Close()
{
    if (m_window) {
        m_window->Destroy();
        delete m_window;
        m_window = nullptr;
    }
    m_open = 0;
}
