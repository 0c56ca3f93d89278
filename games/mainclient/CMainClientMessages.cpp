// The client's two message windows of xrs/message.xrs: the server's messages
// (window 10) and the client's own notices (window 16), and the timer that
// shows pending server messages and closes the windows.
#include <cstdio>
#include <new>

#include "CMainClient.h"
#include "common/core/TServerMsg.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"

void MessageWindowCallback(long type, long windowId, long controlId, long value, void* data);

namespace {

constexpr long kMessageText = 12;
constexpr long kMessageTitle = 14;
constexpr long kMessageIcon = 11;
constexpr long kIconSize = 48;

}

void CMainClient::TimerHandler(unsigned long /*interval*/)
{
    m_serverMessages.Pump();
    TServerMsg* record = m_serverMessages.GetRecord();
    if (record && record->pending && ShowServerMessage(record->title, record->text, record->icon))
        record->pending = 0;
    if (m_serverClosed) {
        CloseServerMessage();
        m_serverClosed = 0;
    }
    if (m_ownClosed) {
        CloseOwnMessage();
        m_ownClosed = 0;
    }
}

long CMainClient::ShowServerMessage(const char* title, const char* text, long icon)
{
    return ShowMessage(true, title, text, icon);
}

long CMainClient::ShowOwnMessage(const char* title, const char* text, long icon)
{
    return ShowMessage(false, title, text, icon);
}

long CMainClient::ShowMessage(bool server, const char* title, const char* text, long icon)
{
    std::unique_ptr<CDialog>& window = server ? m_serverWindow : m_ownWindow;
    std::unique_ptr<CBitmap>& picture = server ? m_serverIcon : m_ownIcon;
    (server ? m_serverClosed : m_ownClosed) = 0;
    if (!m_messageScript)
        return 0;
    if (!window) {
        window.reset(new (std::nothrow) CDialog());
        if (!window
            || !window->Create(m_messageScript.get(), server ? kServerMessageWindow : kOwnMessageWindow,
                               MessageWindowCallback, 0, this)) {
            CloseMessage(server);
            return 0;
        }
    }
    window->PutText(kMessageText, text);
    window->PutText(kMessageTitle, title);
    CBitmap* strip = m_messageScript->GetBm("iconBm");
    if (!strip)
        return 1;
    if (icon < 0 || icon >= kServerMsgIconCount)
        icon = 0;
    picture.reset(new (std::nothrow) CBitmap());
    const long x = kIconSize * icon;
    if (!picture || x + kIconSize > static_cast<long>(strip->width) || kIconSize > static_cast<long>(strip->height)
        || !picture->CreateRGB(kIconSize, kIconSize, 24, 8, 8, 8, 16, 8, 0, 1)) {
        picture.reset();
        return 1;
    }
    picture->Blt(strip, x, 0, 0, 0, kIconSize, kIconSize, 0, 1, 0);
    if (glb->activeScreen)
        glb->activeScreen->MakeScreenFormat(picture.get(), 1);
    if (CControlBase* control = window->GetCtrl(kMessageIcon))
        control->SetBitmap(picture.get(), picture.get(), picture.get(), picture.get());
    return 1;
}

long CMainClient::CloseServerMessage()
{
    CloseMessage(true);
    TServerMsg* record = m_serverMessages.GetRecord();
    if (record && record->action == kServerMsgLeaveCasino)
        record->leave = 1;
    return 1;
}

long CMainClient::CloseOwnMessage()
{
    return CloseMessage(false);
}

long CMainClient::CloseMessage(bool server)
{
    std::unique_ptr<CDialog>& window = server ? m_serverWindow : m_ownWindow;
    if (window)
        window->Destroy();
    window.reset();
    (server ? m_serverIcon : m_ownIcon).reset();
    return 1;
}
