/*
 * Asks the user process whether an unfinished game is waiting and lets the player restore it or
 * give it up. Run is a loop around m_state: WinCallback changes the state on clicks, ReadAnswers
 * changes it on packets, and the switch in Run does the sending and the window work. m_answered
 * and m_choice record how far the talk has come, so that early clicks and answers nobody waits for
 * are ignored. The loop ends when the state reaches kDone or beyond, and the getters then tell the
 * caller what to restore.
 */
#include "CReconnect.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "CMainClient.h"
#include "CMenu.h"
#include "common/options/xMoneyText.h"
#include "common/table/CTableTicket.h"
#include "common/table/xHeldTicket.h"
#include "common/table/xTableItems.h"
#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/CCommRemoteClient.h"
#include "xClientSystem.h"

namespace {

constexpr long kTitleString = 10450;
constexpr long kTimeoutString = 10451;
constexpr long kNoReasonString = 10403;
constexpr long kTextString1 = 10452;
constexpr long kTextString2 = 10453;
constexpr long kTextString3 = 10454;
constexpr long kTextString4 = 10455;
constexpr long kLeave = 106;
constexpr long kClose = 1002;
constexpr const char* kUninstalled = "Uninstalled";
constexpr const char* kNoMessage = "Unable to get error mesage";

// Searches the whole packet, whatever item is current.
bool Find(CKCBL* packet, const char* keyword)
{
    packet->RestartMode(1);
    return packet->FindItem(keyword) != 0;
}

} // namespace

CReconnect::CReconnect() = default;

// Run destroys the window at its normal end; this covers an early return, such as a window found
// to have no text buffer.
CReconnect::~CReconnect()
{
    if (m_window)
        m_window->Destroy();
}

// Puts the sentence together from script strings around the game's name and the amount. text is
// written only when the strings needed are all there.
bool CReconnect::FormatText(CResData* script, const char* name, double amount, std::string& text)
{
    if (!script)
        return false;
    const char* first = script->GetResString(kTextString1);
    // Rounded before the test, so the wording and the printed number agree: 0.004 becomes 0 and
    // takes the text without an amount, while 12.346 becomes 12.35.
    const double cents = std::round(amount * 100.0) / 100.0;
    const char* second = script->GetResString(cents != 0.0 ? kTextString2 : kTextString4);
    const char* third = cents != 0.0 ? script->GetResString(kTextString3) : "";
    if (!first || !second || !third)
        return false;
    char buffer[1024];
    char number[64];
    std::snprintf(number, sizeof(number), kMoneyFormat, cents);
    if (cents != 0.0)
        std::snprintf(buffer, sizeof(buffer), "%s%s%s%s%s", first, name, second, number, third);
    else
        std::snprintf(buffer, sizeof(buffer), "%s%s%s", first, name, second);
    text = buffer;
    return true;
}

// Only sets the state; the packet for a choice is sent later by Run.
void CReconnect::WinCallback(long type, long, long controlId, long, void* data)
{
    auto* self = static_cast<CReconnect*>(data);
    if (type != kGuiReleased || !self)
        return;
    // Leaving is possible in any state, also while a result is awaited.
    if (controlId == kLeave || controlId == kClose) {
        self->m_state = kLeft;
        return;
    }
    // One choice, and only once the game is known.
    if (self->m_state != kWaiting || !self->m_answered || self->m_choice)
        return;
    // A game that is not installed can only be given up, even if a click on restore gets through.
    if (controlId == kReconnectRestore && self->m_installed)
        self->m_state = kRestore;
    else if (controlId == kReconnectGiveUp)
        self->m_state = kGiveUp;
}

// The choices start disabled, because the window opens before it is known which game it is about.
long CReconnect::OpenWindow(CResData* script)
{
    m_window.reset(new (std::nothrow) CDialog());
    if (!m_window || !m_window->Create(script, kReconnectWindow, WinCallback, 0, this)) {
        m_window.reset();
        return 0;
    }
    if (!m_window->GetTextBuffer(kReconnectText, 0))
        return xErrorf("%s", "CReconnect: The restore window has no text");
    SetChoices(0);
    return 1;
}

// Restore needs an installed game in addition to enabled; giving up does not.
void CReconnect::SetChoices(long enabled)
{
    if (!m_window)
        return;
    for (long id : {kReconnectRestore, kReconnectGiveUp}) {
        CControlBase* control = m_window->GetCtrl(id);
        if (!control)
            continue;
        const bool on = enabled && (id != kReconnectRestore || m_installed);
        control->SetState(on ? XGUI_RELEASED : XGUI_DISABLED);
        control->Invalidate();
    }
}

long CReconnect::FillWindow(CResData* script)
{
    // Integer division cuts the table number down to its game: 12034 / 1000 * 1000 is 12000.
    m_gameId = m_answerTable / 1000 * 1000;
    // The name the lobby shows the player.
    const char* name = m_menu ? m_menu->GetShowName(m_gameId) : nullptr;
    // A game the menu has no name for counts as not installed. The same holds when there is no
    // menu, and the text then says so in place of the name.
    m_installed = name != nullptr;
    if (!FormatText(script, name ? name : kUninstalled, m_amount, m_text))
        return xErrorf("%s", "CReconnect: A text of the restore window is missing");
    if (!m_window || !m_window->PutText(kReconnectText, m_text.c_str()))
        return xErrorf("%s", "CReconnect: The restore window has no text");
    SetChoices(1);
    return 1;
}

// A given text takes precedence over the script's string. The message is also kept in m_shown as
// title, colon and text.
void CReconnect::Show(CResData* script, long titleId, long textId, const char* text)
{
    const char* title = script ? script->GetResString(titleId) : nullptr;
    if (!text)
        text = script ? script->GetResString(textId) : nullptr;
    m_shown = std::string(title ? title : "") + ": " + (text ? text : "");
    ClientMessageBox(title ? title : "", text ? text : "", 0);
}

// Blocks until the matter is settled, pumping the window and the link itself. Returns 1 when the
// choice was confirmed and 0 when the player left or something failed; GetRestore tells the two
// confirmed outcomes apart.
long CReconnect::Run(CCommRemoteClient* link, CCommNode* node, CMenu* menu)
{
    if (!link || !node)
        return xErrorf("%s", "CReconnect: No connection to the user process");
    CResData* script = ClientScript();
    m_node = node;
    m_menu = menu;
    // Everything from an earlier run is cleared, so the same object can be run again.
    m_state = kWaiting;
    m_restore = 0;
    m_counter = 0;
    m_answered = false;
    m_choice = 0;
    if (!OpenWindow(script))
        return 0;
    if (m_node->SendInit() && m_node->NewItem("GetReconnectInfo", KEND))
        m_node->SendVIVUPacket();

    // The limit counts passes of this loop. With a limit of 3 the counter is compared as 0, 1, 2
    // and 3, so the fourth pass without an answer reports the timeout.
    const long limit = static_cast<long>(ClientValues().networkMaxTimeout);
    while (m_state < kDone) {
        xHandler();
        link->NonBlockedHandler();
        // Clicks and packets are taken in before the switch, so it acts on the newest state in the
        // same pass.
        ReadAnswers(script);
        switch (m_state) {
        case kWaiting:
            // The question itself has a limit too; until it is answered the
            // player may also end the client.
            if (!m_answered) {
                if (xDoUserWantToQuit()) {
                    m_state = kLeft;
                } else if (m_counter++ == limit) {
                    Show(script, kTitleString, kTimeoutString, nullptr);
                    m_state = kError;
                }
            }
            break;
        case kAnswered:
            if (!FillWindow(script)) {
                m_state = kLeft;
                break;
            }
            // Back to waiting, but with m_answered set: the time limit no longer runs and
            // WinCallback now accepts a choice.
            m_state = kWaiting;
            break;
        case kGiveUp:
        case kRestore: {
            // The window is disabled while the result is awaited, and the counter starts again for
            // this second wait.
            m_window->Enable(0);
            const bool restore = m_state == kRestore;
            if (m_node->SendInit()
                && (restore ? m_node->NewItem("RestoreReconnect", KLONG, 1L, KEND)
                            : m_node->NewItem("DeleteReconnect", KEND)))
                m_node->SendVIVUPacket();
            // Saved before m_state is overwritten. ReadAnswers compares it with the kind of
            // result, and a value other than 0 blocks a second choice.
            m_choice = m_state;
            SetChoices(0);
            m_counter = 0;
            m_state = kWaitResult;
            break;
        }
        case kWaitResult:
            if (m_counter++ == limit) {
                Show(script, kTitleString, kTimeoutString, nullptr);
                // The choice was sent: the window stays for leaving, and the
                // late answer is still taken.
                m_window->Enable(1);
                SetChoices(0);
                // With m_answered and m_choice still set, this wait has no limit and takes no new
                // choice; it ends by leaving or by the late result.
                m_state = kWaiting;
            }
            break;
        // Holds the loop until the player has closed the message box. Answers that arrive
        // meanwhile are dropped by ReadAnswers.
        case kError:
            if (!ClientMessageBoxOpen())
                m_state = kLeft;
            break;
        default:
            break;
        }
        // Once the question is answered, a wish to quit is cleared on each pass, so the player
        // leaves through the window's own buttons.
        if (m_answered && m_state != kLeft)
            xSetUserWantToQuit(0);
    }

    m_window->Destroy();
    m_window.reset();
    return m_state == kDone ? 1 : 0;
}

// Turns a packet into a plain answer that no longer depends on it. Each Find makes its item the
// current one, so the Get calls that follow read the fields of the item found last. A packet with
// none of the three keywords returns the answer as it was constructed.
TReconnectAnswer ReadReconnectAnswer(CKCBL* packet)
{
    TReconnectAnswer answer;
    // Keeps three cases apart: no message item leaves messageKind alone, an item without readable
    // text is kUnreadable, and a text is copied up to width characters.
    auto reason = [&](size_t width) {
        if (!Find(packet, "Message"))
            return;
        const char* text = packet->GetString(0);
        answer.messageKind = text ? TReconnectAnswer::kMessage : TReconnectAnswer::kUnreadable;
        if (text)
            answer.message.assign(text, strnlen(text, width));
    };
    if (Find(packet, "ReconnectAnswer")) {
        double amount = 0.0;
        long table = 0;
        // Field 0 is the amount and field 1 the table. An amount that is not finite or reaches
        // 1e12 counts as a failed question, which keeps the rounding and the printed number within
        // bounds.
        if (Find(packet, "Success") && packet->GetDouble(0, &amount) && packet->GetLong(1, &table)
            && std::isfinite(amount) && std::fabs(amount) < 1e12) {
            answer.kind = TReconnectAnswer::kQuestion;
            answer.amount = std::round(amount * 100.0) / 100.0;
            answer.table = table;
        } else {
            answer.kind = TReconnectAnswer::kQuestionFailed;
            reason(kMaxQuestionReason);
        }
    } else if (Find(packet, "ReconnectCreated")) {
        long table = 0;
        if (Find(packet, "Success") && packet->GetLong(0, &table)) {
            answer.kind = TReconnectAnswer::kCreated;
            answer.table = table;
            // The ticket is optional; without one the answer still counts as created. One
            // character beyond the maximum is kept, so an overlong ticket stays longer than
            // allowed and is not cut to a length that would pass.
            if (Find(packet, kItemTicket)) {
                const char* ticket = packet->GetString(0);
                if (ticket)
                    answer.ticket.assign(ticket, strnlen(ticket, CTableTicket::kMaxTicketLength + 1));
            }
        } else {
            answer.kind = TReconnectAnswer::kCreateFailed;
            reason(kMaxCreateReason);
        }
    } else if (Find(packet, "DeleteReconnect")) {
        // The keyword alone is enough here; no success item is looked for.
        answer.kind = TReconnectAnswer::kDeleted;
    }
    return answer;
}

// Takes at most one packet per call and moves m_state according to it.
void CReconnect::ReadAnswers(CResData* script)
{
    if (!m_node->IsDataAvailable() || !m_node->RecvVIVUPacket())
        return;
    const TReconnectAnswer answer = ReadReconnectAnswer(m_node->GetRecvKCBL());
    // Freed only after the answer has its own copies of the texts, and before the test for kError,
    // so a packet that is ignored is released too.
    m_node->RecvVIVUFree();
    if (m_state == kError)
        return;
    // Only the answer the client waits for counts: the question's once, and
    // the result of the choice that was sent.
    switch (answer.kind) {
    case TReconnectAnswer::kQuestion:
        if (m_answered)
            break;
        m_amount = answer.amount;
        m_answerTable = answer.table;
        m_answered = true;
        // Run fills the window in its switch during the same pass.
        m_state = kAnswered;
        break;
    case TReconnectAnswer::kQuestionFailed:
        if (m_answered)
            break;
        Show(script, kTitleString, kNoReasonString,
             answer.messageKind == TReconnectAnswer::kMessage ? answer.message.c_str() : nullptr);
        m_state = kError;
        if (m_window)
            m_window->Enable(1);
        break;
    case TReconnectAnswer::kCreated:
        // A result for a restore that was not asked for must not end the loop or set a table.
        if (m_choice != kRestore)
            break;
        m_tableId = answer.table;
        // The restored game's client table shows it to the table.
        xHoldTableTicket(answer.table, answer.ticket.c_str());
        m_restore = 1;
        m_state = kDone;
        break;
    case TReconnectAnswer::kCreateFailed:
        if (m_choice != kRestore)
            break;
        // The packet's own text is shown if there is one, the built-in text if it could not be
        // read, and the script's string if no message came.
        Show(script, kTitleString, kNoReasonString,
             answer.messageKind == TReconnectAnswer::kMessage      ? answer.message.c_str()
             : answer.messageKind == TReconnectAnswer::kUnreadable ? kNoMessage
                                                                   : nullptr);
        m_state = kError;
        break;
    case TReconnectAnswer::kDeleted:
        if (m_choice != kGiveUp)
            break;
        // Giving up also ends in kDone, so Run returns 1, but with nothing to restore.
        m_restore = 0;
        m_state = kDone;
        break;
    default:
        break;
    }
}
