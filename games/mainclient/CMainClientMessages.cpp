// The client's two message windows of xrs/message.xrs: the server's messages
// (window 10) and the client's own notices (window 16), and the timer that
// shows pending server messages and closes the windows.

#include "CMainClient.h"
#include "common/core/TServerMsg.h"

// Both message windows share ShowMessage and CloseMessage, which choose the box by a bool. Closing
// goes through a flag: TimerHandler acts on m_serverClosed and m_ownClosed and then clears them.
void MessageWindowCallback(long type, long windowId, long controlId, long value, void* data);

void CMainClient::TimerHandler(unsigned long /*interval*/)
{
    m_serverMessages.Pump();
    TServerMsg* record = m_serverMessages.GetRecord();
    // The record stays pending when the window cannot be made, so the next timer call tries again.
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

// Clears the closed flag first; one left from an earlier window would make the timer close the new
// one at once.
long CMainClient::ShowMessage(bool server, const char* title, const char* text, long icon)
{
    (server ? m_serverClosed : m_ownClosed) = 0;
    return (server ? m_serverBox : m_ownBox)
        .Show(m_messageScript.get(), server ? kServerMessageWindow : kOwnMessageWindow, MessageWindowCallback, this,
              title, text, icon);
}

long CMainClient::CloseServerMessage()
{
    CloseMessage(true);
    TServerMsg* record = m_serverMessages.GetRecord();
    // Leaving starts only once the message is closed: Ticker reads this flag at the end of its
    // pass and raises the quit request.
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
    (server ? m_serverBox : m_ownBox).Close();
    return 1;
}
