/*
 * Makes a new account in steps kept in m_state, with Pass doing one round at a time. The entries
 * are taken, the name check is sent and awaited, and then the member form is run. The window
 * callback, ReadPacket and Pass all work on m_state, so a change in one has to fit the others.
 * Open has to succeed before the first Pass, since it sets the node, the window and the starting
 * state.
 */
#include "CNewMember.h"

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
#include "common/core/xLocalAccount.h"

namespace {

constexpr long kTitle = 10300;
constexpr long kNoName = 10301;
constexpr long kNoPassword = 10302;
constexpr long kNoConfirmation = 10303;
constexpr long kPasswordsDiffer = 10304;

} // namespace

CNewMember::CNewMember() = default;

CNewMember::~CNewMember()
{
    // The window is destroyed before its pointer frees it. The passwords are wiped because a
    // string gives its memory back without clearing it.
    if (m_window)
        m_window->Destroy();
    xMemberFormWipe(m_password);
    xMemberFormWipe(m_forFunPassword);
}

std::string CNewMember::Entry(long id) const
{
    return xMemberFormEntry(m_window.get(), id);
}

void CNewMember::Show(long textId, const char* text)
{
    xMemberFormShowString(m_show, kTitle, textId, text);
}

void CNewMember::WinCallback(long type, long windowId, long controlId, long, void* data)
{
    if (auto* member = static_cast<CNewMember*>(data))
        xMemberFormPress(type, windowId, controlId, kNewMemberWindow, kTake, kEnd, member->m_click, member->m_state);
}

long CNewMember::Open(CCommRemoteClient* link, CCommNode* node, CUPServer* upServer, std::function<void()> click,
                      const char* forFunPassword)
{
    if (!node)
        return xErrorf("%s", "CNewMember::Start: No node");
    m_node = node;
    m_link = link;
    m_upServer = upServer;
    m_click = std::move(click);
    m_forFun = link ? 0 : 1;
    m_forFunPassword = forFunPassword ? forFunPassword : "";
    // For fun nobody presses a button, so the first round takes the entries at once; online it
    // waits for the player.
    m_state = m_forFun ? kTake : kWait;
    m_window.reset(new (std::nothrow) CDialog());
    if (!m_window)
        return xErrorf("%s", "CNewMember: No memory for the window");
    if (!m_window->Create(ClientScript(), kNewMemberWindow, WinCallback, m_forFun ? 1 : 0, this)) {
        m_window.reset();
        return 0;
    }
    return 1;
}

long CNewMember::Start(CCommRemoteClient* link, CCommNode* node, CUPServer* upServer, std::function<void()> click,
                       const char* forFunPassword)
{
    if (!Open(link, node, upServer, std::move(click), forFunPassword))
        return 0;
    return xMemberFormRun([this] { return Pass(); });
}

// Online, the first problem found is shown, in the order name, password, confirmation, mismatch,
// and 0 is returned with m_userName and m_password unchanged.
long CNewMember::TakeEntries()
{
    if (m_forFun) {
        m_userName = kLocalAccountName;
        m_password = m_forFunPassword;
        return 1;
    }
    const std::string name = Entry(kNewMemberName);
    std::string password = Entry(kNewMemberPassword);
    std::string confirmation = Entry(kNewMemberConfirm);
    long refusal = 0;
    if (name.empty())
        refusal = kNoName;
    else if (password.empty())
        refusal = kNoPassword;
    else if (confirmation.empty())
        refusal = kNoConfirmation;
    else if (password != confirmation)
        refusal = kPasswordsDiffer;
    // The comparison is done, so this copy is wiped on both the refused and the accepted path.
    xMemberFormWipe(confirmation);
    if (refusal) {
        xMemberFormWipe(password);
        Show(refusal);
        return 0;
    }
    m_userName = name;
    m_password = password;
    xMemberFormWipe(password);
    return 1;
}

void CNewMember::ReadPacket()
{
    // One handler goes on to the form. The other shows the refusal, enables the window again and
    // waits for the player; without a Message it changes nothing and the wait goes on.
    xMemberFormAnswer(m_node, "UsernameCheck", true, [this] { m_state = kForm; }, [this](CKCBL* packet) {
        if (!packet->FindItem("Message"))
            return;
        const char* text = packet->GetString(0);
        Show(0, text ? text : "");
        m_window->Enable(1);
        m_state = kWait;
    });
}

// Returns 1 when the account was made, 0 when it is over without one and -1 when another round is
// needed.
long CNewMember::Pass()
{
    if (!xMemberFormPump(m_upServer, m_link))
        return 0;
    // Read before the switch, so an answer takes effect in the same round. For fun, a refusal
    // therefore ends in kWait below at once.
    ReadPacket();
    switch (m_state) {
    case kTake:
        if (!TakeEntries()) {
            m_state = kWait;
            break;
        }
        xMemberFormAsk(m_window.get(), m_node, "UsernameCheck", m_userName, m_password);
        m_counter = 0;
        m_state = kAnswer;
        break;
    case kAnswer:
        // Counts rounds, not time: with a limit of 100, the check is given up in the 101st round.
        if (m_counter++ >= static_cast<long>(ClientValues().networkMaxTimeout)) {
            // For fun nobody could press the hidden window's button again:
            // the unanswered check ends the new member.
            if (m_forFun) {
                xErrorf("%s", "CNewMember: The local user process did not answer the name check");
                return 0;
            }
            m_window->Enable(1);
            m_state = kWait;
        }
        break;
    case kForm: {
        m_form.reset(new (std::nothrow) CMemberInfo());
        if (!m_form)
            return xErrorf("%s", "CNewMember: No memory for the member form");
        m_form->SetShow(m_show);
        // A runner set through SetRunForm takes the place of the form's own Start. Either way a
        // non-zero result means the account exists, and zero ends the next round through kEnd.
        const long stored = m_runForm ? m_runForm(*m_form)
                                      : m_form->Start(m_link, m_node, m_upServer, m_click, m_userName.c_str(),
                                                      m_password.c_str(), true);
        m_form.reset();
        if (stored)
            return 1;
        m_state = kEnd;
        break;
    }
    case kEnd:
        return 0;
    case kWait:
        // For fun the window is hidden: a refused check cannot be answered
        // by the player, so the new member ends (the refusal was shown).
        if (m_forFun)
            return 0;
        break;
    default:
        break;
    }
    return -1;
}
