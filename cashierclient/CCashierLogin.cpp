/*
 * Logs a user in to the cashier over an existing connection, with a state machine driven by the
 * loop in Login. The dialog's callback only changes m_state; the loop then reads the fields, sends
 * the request and counts the rounds of waiting, while Receive takes in the answer. A refusal or a
 * missing answer leads back to the dialog, so the user can try again until the login succeeds or
 * is given up. If name and password are both known at the start, the dialog opens only after such
 * a failure. The password is wiped when the loop ends and again on destruction.
 */
#include "CCashierLogin.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "CApplication.h"
#include "common/options/CCountryList.h"
#include "corekit/CErrorBase.h"
#include "corekit/ansi/xSystem.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/CCommRemoteClient.h"

namespace {

// Numbers of texts in the resource script; String falls back to the English text given with the
// call if one is missing.
constexpr long kTitleString = 20400;
constexpr long kNoUserNameString = 20401;
constexpr long kNoPasswordString = 20402;
constexpr long kRefusedString = 20403;
constexpr long kUnansweredString = 20404;

// Reads at most max characters, so a longer text is cut, and null gives an empty string.
std::string Cut(const char* text, size_t max)
{
    return text ? std::string(text, strnlen(text, max)) : std::string();
}

// The characters are overwritten first, because clear alone resets the length and leaves them in
// the string's memory.
void Wipe(std::string& secret)
{
    std::fill(secret.begin(), secret.end(), '\0');
    secret.clear();
}

} // namespace

CCashierLogin::CCashierLogin(const char* userName, const char* password)
    : m_userName(Cut(userName, kMaxText)), m_password(Cut(password, kMaxText))
{
}

// Also covers an object that is dropped without Login having reached its end.
CCashierLogin::~CCashierLogin()
{
    CloseDialog();
    Wipe(m_password);
}

const char* CCashierLogin::String(long id, const char* fallback) const
{
    const char* text = m_script ? m_script->GetResString(id) : nullptr;
    return text ? text : fallback;
}

void CCashierLogin::ShowBox(const char* text)
{
    // Not waited for; the modal dialog steps aside while the box stands, so
    // that the box is not hidden behind it, and comes back when it closes.
    CApplication* application = CApplication::Instance();
    // If no box could be shown the dialog stays visible, as nothing would bring it back.
    if (!application || !application->ShowMessageBox(String(kTitleString, "Login"), text, 0))
        return;
    if (m_dialog) {
        m_dialog->HideWindow();
        m_dialogHidden = true;
    }
}

void CCashierLogin::ShowDialogAgain()
{
    CApplication* application = CApplication::Instance();
    // Called in every round of the loop. Without an application no box can be open, so the dialog
    // is shown again in that case too.
    if (!m_dialogHidden || !m_dialog || (application && application->IsMessageBoxOpen()))
        return;
    m_dialogHidden = false;
    m_dialog->ShowWindow();
    m_dialog->ToFront();
}

// Does nothing if the dialog is already open, so Refused can call it after every failure.
long CCashierLogin::OpenDialog()
{
    if (m_dialog)
        return 1;
    m_dialog.reset(new (std::nothrow) CDialog());
    if (!m_dialog || !m_dialog->Create(m_script, kCashierLoginWindow, DialogCallback, 0, this)) {
        m_dialog.reset();
        return 0;
    }
    CControlBase* name = m_dialog->GetCtrl(kCashierLoginUserName);
    if (!name) {
        CloseDialog();
        return xErrorTxt_Func("CCashierLogin::CreateMyGUI() - Failed to locate edit control for user name.", nullptr,
                              0);
    }
    if (m_onDialog)
        m_onDialog();
    m_dialog->PutText(kCashierLoginUserName, m_userName.c_str());
    // A known user name is already filled in, so the focus goes to the password.
    m_dialog->SetFocus(m_userName.empty() ? name : m_dialog->GetCtrl(kCashierLoginPassword));
    return 1;
}

void CCashierLogin::CloseDialog()
{
    // The buffer has to be cleared before Destroy, while the edit still exists.
    if (m_dialog) {
        // The typed password leaves no copy in the edit's buffer.
        if (char* typed = m_dialog->GetTextBuffer(kCashierLoginPassword, 0))
            std::memset(typed, 0, std::strlen(typed));
        m_dialog->Destroy();
    }
    m_dialog.reset();
    m_dialogHidden = false;
}

// Only sets the state. Closing the dialog is left to the loop in Login, so it is not destroyed
// inside its own callback.
void CCashierLogin::DialogCallback(long type, long, long controlId, long, void* data)
{
    auto* login = static_cast<CCashierLogin*>(data);
    if (!login || type != kGuiReleased)
        return;
    // OK counts only while the dialog waits for input, so a second click cannot send the request
    // twice. Cancelling works in every state.
    if (controlId == kCashierLoginOk && login->m_state == kDialog)
        login->m_state = kReadFields;
    else if (controlId == kCashierLoginCancel || controlId == kCashierLoginClose)
        login->m_state = kGivenUp;
}

long CCashierLogin::Login(CCommRemoteClient* link, CCommNode* node)
{
    m_node = node;
    if (!link || !node)
        return xErrorTxt_Func("CCashierLogin::Login: No connection.", nullptr, 0);
    CCountryList::Request(node);
    m_state = kDialog;
    if (!m_userName.empty() && !m_password.empty())
        m_state = kSend;
    else if (!OpenDialog())
        return 0;

    // Relies on the order of the states: the working ones lie below kLoggedIn, and kGivenUp must
    // not.
    while (m_state < kLoggedIn) {
        xHandler();
        if (!link->NonBlockedHandler()) {
            xErrorTxt_Func("CCashierLogin::Login: The connection to the cashier was lost.", nullptr, 0);
            m_state = kGivenUp;
            break;
        }
        // Comes before the switch, so an answer that arrives in the last round of waiting is still
        // taken before the counter runs out.
        Receive();
        ShowDialogAgain();
        switch (m_state) {
        case kReadFields:
            ReadFields();
            break;
        case kSend:
            // Keeps the fields from being changed while the request is under way; Refused enables
            // them again.
            if (m_dialog)
                m_dialog->Enable(0);
            if (!Send()) {
                Refused(String(kUnansweredString, "The cashier did not answer. Please try again."));
                break;
            }
            m_counter = 0;
            m_state = kWait;
            break;
        case kWait:
            // The limit counts rounds of this loop, not time, and each request starts again at
            // zero.
            if (++m_counter >= m_limit)
                Refused(String(kUnansweredString, "The cashier did not answer. Please try again."));
            break;
        default:
            break;
        }
        // Checked last, so a wish to quit outweighs a login that succeeded in the same round.
        if (xDoUserWantToQuit())
            m_state = kGivenUp;
    }
    CloseDialog();
    Wipe(m_password);
    return m_state == kLoggedIn ? 1 : 0;
}

void CCashierLogin::ReadFields()
{
    const char* name = m_dialog ? m_dialog->GetTextBuffer(kCashierLoginUserName, 0) : nullptr;
    const char* password = m_dialog ? m_dialog->GetTextBuffer(kCashierLoginPassword, 0) : nullptr;
    // An empty field goes back to the dialog before anything is stored, so the earlier name and
    // password remain.
    if (!name || !*name) {
        ShowBox(String(kNoUserNameString, "Please enter your user name."));
        m_state = kDialog;
        return;
    }
    if (!password || !*password) {
        ShowBox(String(kNoPasswordString, "Please enter your password."));
        m_state = kDialog;
        return;
    }
    m_userName = Cut(name, kMaxText);
    // Assigning a new password need not overwrite all of the old one, so that is wiped first.
    Wipe(m_password);
    m_password = Cut(password, kMaxText);
    m_state = kSend;
}

long CCashierLogin::Send()
{
    if (!m_node->SendInit())
        return 0;
    const char* address = xGetMachineIP();
    // A missing address is sent as an empty string, so the item always holds three strings.
    if (!m_node->NewItem("Login", KSTRING, m_userName.c_str(), KSTRING, m_password.c_str(), KSTRING,
                         address ? address : "", KEND))
        return 0;
    const long sent = m_node->SendVIVUPacket();
    // The node's document held the password only for the send.
    m_node->SendInit();
    return sent;
}

// Takes at most one packet per call. The country list looks at each packet before the login does.
void CCashierLogin::Receive()
{
    if (!m_node->IsDataAvailable())
        return;
    if (!m_node->RecvVIVUPacket())
        return;
    CCountryList::ScanNode();
    CKCBL* packet = m_node->GetRecvKCBL();
    packet->MainChunk();
    packet->FirstItem();
    if (packet->FindItem("Login"))
        Answer(packet);
    // The packet is released only after Answer has copied what it needs from it.
    m_node->RecvVIVUFree();
}

// Each search starts again from the first item, so the order of the items in the packet does not
// matter. An alert is kept whether the login succeeds or not.
void CCashierLogin::Answer(CKCBL* packet)
{
    char text[kMaxAnswer + 1] = {};
    packet->FirstItem();
    if (packet->FindItem("AlertMsg") && packet->GetItem(nullptr, KSTRING, sizeof(text), text, KEND))
        m_alert = Cut(text, kMaxAnswer);
    packet->FirstItem();
    long player = 0;
    text[0] = 0;
    // Both the number and the text must be readable, otherwise the packet is treated as a refusal.
    // Success counts even after the wait has run out and the dialog is open again.
    if (packet->FindItem("Success") && packet->GetItem(nullptr, KLONG, &player, KSTRING, sizeof(text), text, KEND)) {
        m_playerId = player;
        m_success = Cut(text, kMaxAnswer);
        m_state = kLoggedIn;
        return;
    }
    packet->FirstItem();
    text[0] = 0;
    // A message that is absent, unreadable or empty is replaced by the standard text.
    if (!packet->FindItem("Message") || !packet->GetItem(nullptr, KSTRING, sizeof(text), text, KEND) || !*text)
        std::snprintf(text, sizeof(text), "%s", String(kRefusedString, "The login was refused."));
    // A refusal that comes while nothing is asked (a late answer) changes nothing.
    if (m_state == kWait)
        Refused(text);
}

void CCashierLogin::Refused(const char* text)
{
    // The dialog is opened before the box is shown, since ShowBox can only hide a dialog that
    // exists. If it cannot be opened the login is given up, but the user still sees the reason.
    if (OpenDialog()) {
        m_dialog->Enable(1);
        m_state = kDialog;
    } else {
        m_state = kGivenUp;
    }
    ShowBox(text);
}
