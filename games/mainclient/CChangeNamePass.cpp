/*
 * Lets a player change name, password or both, after checking the current ones. Start opens the
 * window and repeats Pass until it gives a result. Pass pumps the connection, reads an answer if
 * there is one, and then acts on m_state: entries are checked and sent in kCheck, and kAnswer
 * waits for the reply. A refusal, a timeout or a bad entry returns to kWait, so the player can try
 * again in the same window.
 */
#include "CChangeNamePass.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "CMainClient.h"
#include "CMemberInfo.h"
#include "CUPServer.h"
#include "corekit/CKCBL.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/CCommRemoteClient.h"
#include "xClientSystem.h"

namespace {

constexpr long kNewMemberTitle = 10300;
constexpr long kPasswordsDiffer = 10304;
constexpr long kChangeTitle = 10600;
constexpr long kNoCurrent = 10601;
constexpr long kNoConfirmation = 10602;
constexpr long kWrongCurrent = 10604;

} // namespace

// The password copies live as long as the object, because GetNewPassword returns a pointer into
// m_newPassword; callers must finish with it before this runs.
CChangeNamePass::~CChangeNamePass()
{
    if (m_window)
        m_window->Destroy();
    xMemberFormWipe(m_password);
    xMemberFormWipe(m_newPassword);
}

std::string CChangeNamePass::Entry(long id) const
{
    return xMemberFormEntry(m_window.get(), id);
}

void CChangeNamePass::Show(long titleId, long textId, const char* text)
{
    xMemberFormShowString(m_show, titleId, textId, text);
}

void CChangeNamePass::WinCallback(long type, long windowId, long controlId, long, void* data)
{
    if (auto* change = static_cast<CChangeNamePass*>(data))
        xMemberFormPress(type, windowId, controlId, kNamePassWindow, kCheck, kCancelled, change->m_click, change->m_state);
}

// The node, link and server are borrowed and must outlive the run; only the node is checked for
// null. A null name or password is kept as an empty string, which no entry can match, since
// CheckEntries refuses empty current fields first.
long CChangeNamePass::Open(CCommRemoteClient* link, CCommNode* node, CUPServer* upServer,
                           std::function<void()> click, const char* userName, const char* password)
{
    if (!node)
        return xErrorf("%s", "CChangeNamePass::Start: No node");
    m_node = node;
    m_link = link;
    m_upServer = upServer;
    m_click = std::move(click);
    m_userName = userName ? userName : "";
    m_password = password ? password : "";
    m_window.reset(new (std::nothrow) CDialog());
    if (!m_window)
        return xErrorf("%s", "CChangeNamePass: No memory for the window");
    if (!m_window->Create(ClientScript(), kNamePassWindow, WinCallback, 0, this)) {
        m_window.reset();
        return 0;
    }
    m_window->PutText(kNamePassCurrentName, m_userName.c_str());
    m_state = kWait;
    return 1;
}

long CChangeNamePass::Start(CCommRemoteClient* link, CCommNode* node, CUPServer* upServer,
                            std::function<void()> click, const char* userName, const char* password)
{
    if (!Open(link, node, upServer, std::move(click), userName, password))
        return 0;
    return xMemberFormRun([this] { return Pass(); });
}

// The first rule broken decides the message: missing current values, missing confirmation, wrong
// current values, then differing new passwords. Leaving both new fields empty is accepted, and
// Pass then sends the current values.
long CChangeNamePass::CheckEntries()
{
    std::string current = Entry(kNamePassCurrentName);
    std::string currentPassword = Entry(kNamePassCurrentPassword);
    const std::string newName = Entry(kNamePassNewName);
    std::string newPassword = Entry(kNamePassNewPassword);
    std::string confirmation = Entry(kNamePassConfirm);
    long refusal = 0;
    long title = kChangeTitle;
    if (current.empty() || currentPassword.empty()) {
        refusal = kNoCurrent;
    } else if (!newPassword.empty() && confirmation.empty()) {
        refusal = kNoConfirmation;
    } else if (current != m_userName || currentPassword != m_password) {
        refusal = kWrongCurrent;
        title = kNewMemberTitle;
    } else if (!newPassword.empty() && newPassword != confirmation) {
        refusal = kPasswordsDiffer;
        title = kNewMemberTitle;
    }
    // These two are no longer needed on either path; newPassword has to last until it is copied
    // into the member below.
    xMemberFormWipe(currentPassword);
    xMemberFormWipe(confirmation);
    if (refusal) {
        xMemberFormWipe(newPassword);
        Show(title, refusal);
        return 0;
    }
    // The flags record which fields were filled in, so the getters can return null for a field
    // left empty.
    m_haveName = !newName.empty();
    m_newName = newName;
    m_havePassword = !newPassword.empty();
    m_newPassword = newPassword;
    xMemberFormWipe(newPassword);
    return 1;
}

// Runs on every pass, before the state is looked at, so an accepted change ends the form in the
// same pass. A refusal shows the packet's message, or an empty text without one, and enables the
// window for another try.
void CChangeNamePass::ReadPacket()
{
    xMemberFormAnswer(m_node, "NamePassChange", false, [this] { m_state = kDone; }, [this](CKCBL* packet) {
        const char* text = packet->FindItem("Message") ? packet->GetString(0) : nullptr;
        Show(kNewMemberTitle, 0, text ? text : "");
        m_window->Enable(1);
        m_state = kWait;
    });
}

long CChangeNamePass::Pass()
{
    if (!xMemberFormPump(m_upServer, m_link))
        return 0;
    ReadPacket();
    switch (m_state) {
    case kCheck:
        if (!CheckEntries()) {
            m_state = kWait;
            break;
        }
        // A field left empty is filled from the current values: with only a new name typed, the
        // new name goes out with the current password.
        xMemberFormAsk(m_window.get(), m_node, "NamePassChange", m_haveName ? m_newName : m_userName,
                       m_havePassword ? m_newPassword : m_password);
        m_counter = 0;
        m_state = kAnswer;
        break;
    case kAnswer:
        // The limit counts passes, not seconds. The old value is compared before it is raised, so
        // with a limit of 3 the fourth pass gives up and enables the window again.
        if (m_counter++ >= static_cast<long>(ClientValues().networkMaxTimeout)) {
            m_window->Enable(1);
            m_state = kWait;
        }
        break;
    case kDone:
        return 1;
    case kCancelled:
        return 0;
    default:
        break;
    }
    return -1;
}
