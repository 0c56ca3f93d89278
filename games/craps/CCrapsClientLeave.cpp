// The craps client table: the dealer's lines, the window of a seat lost to
// idle rounds, leaving the table, the status window of the player's bets
// and wins and the table information popup.
#include <cstdio>

#include "CCrapsClientTable.h"
#include "CCrapsClientWindow.h"
#include "common/options/COptions.h"
#include "common/table/client/xIdleText.h"
#include "common/table/panel/CPanel.h"
#include "corekit/SGlobals.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"

namespace {

const char* const kMayNotLeaveText = "You cannot leave the table while the dice are rolling.";
const char* const kIdleBeforeText = "You have sat out ";
const char* const kIdleAfterText = " rounds and lost your seat.";
const char* const kIdleAfterOneText = " round and lost your seat.";
// The notice's text is cut there, as a text buffer of the window would.
constexpr size_t kRemovedTextLimit = 255;

} // namespace

long CCrapsClientTable::AddDealerMessage(const char* text, long force)
{
    if (!text) {
        const char* const broken = "<Dealer> -- ERROR: Real message was invalid --";
        dealerLines.emplace_back(broken);
        if (m_window && panel)
            panel->UpdateChat(broken);
        return 0;
    }
    if (!Option(kJzOptionDealer) && !force)
        return 1;
    char line[512];
    std::snprintf(line, sizeof(line), "<Dealer> %s", text);
    dealerLines.emplace_back(line);
    if (m_window && panel)
        panel->UpdateChat(line);
    return 1;
}

void CCrapsClientTable::Announce(const char* text)
{
    announcements.emplace_back(text);
    scrollHandler.AddMessage(text);
}

const char* CCrapsClientTable::Text(long id, const char* fallback)
{
    return m_window ? m_window->Text(id, fallback) : fallback;
}

void CCrapsClientTable::ShowRemoved()
{
    DisableSlotAllocButtons();
    removedShown = 1;
    removedText = xIdleRoundsText(Text(kJzStringIdleBefore, kIdleBeforeText), maxIdle,
        Text(kJzStringIdleAfter, kIdleAfterText), Text(kJzStringIdleAfterOne, kIdleAfterOneText))
                      .substr(0, kRemovedTextLimit);
    // Without a seat no chip can be placed.
    if (m_window && panel)
        panel->DisableChipButtons();
    if (!betFinished)
        UpdateBetDoneButton();
}

void CCrapsClientTable::CloseRemoved()
{
    if (!removedShown)
        return;
    PlayButtonSound();
    removedShown = 0;
}

long CCrapsClientTable::AddOptionDefaults(COptions* store)
{
    if (!store)
        return 0;
    long added = 0;
    for (long n = 0; n < kJzOptionCount; ++n)
        added += store->SetDefaultBool(kJzOptionFirst + n, kJzOptionDefaults[n] != 0, COptions::kLevelModule);
    // An option the player already has is no fault.
    if (glb)
        glb->error.Clear();
    return added;
}

void CCrapsClientTable::ReadOptions(COptions* store)
{
    if (!store)
        return;
    for (long n = 0; n < kJzOptionCount; ++n) {
        bool on = false;
        if (store->GetBool(kJzOptionFirst + n, &on))
            options[n] = on ? 1 : 0;
    }
}

long CCrapsClientTable::OptionsChanged()
{
    ReadOptions(panel ? panel->GetOptions() : nullptr);
    const long saved = CClientTableBase::OptionsChanged();
    if (m_window && panel)
        m_window->EnableSound(panel->GetOptions());
    return saved;
}

long CCrapsClientTable::MayLeave()
{
    // Bets stay on a craps layout from roll to roll: a close waits for the
    // roll under way and for the answer to the leave question.
    return (OwnSeat() >= 0 && gameRunning) || leaveState != kJzLeaveNone ? 0 : 1;
}

long CCrapsClientTable::ExitGame()
{
    const long seat = OwnSeat();
    if (seat >= 0 && gameRunning) {
        AddDealerMessage(Text(kJzStringMayNotLeave, kMayNotLeaveText), 1);
        return 1;
    }
    if (leaveState != kJzLeaveNone)
        return 1;
    // Chips left on the layout are lost with the seat: the player is asked
    // first, unless the program ends without asking anyone.
    const bool chips = seat >= 0 && jzPlayers[seat].totalBet > 0;
    leaveState = chips && !xDoQuitUnasked() ? kJzLeaveAsk : kJzLeaveNow;
    LeaveStep();
    return 1;
}

void CCrapsClientTable::AnswerLeave(long leave)
{
    if (leaveState != kJzLeaveAsked)
        return;
    PlayButtonSound();
    if (!leave) {
        leaveState = kJzLeaveStay;
        return;
    }
    // The dice are rolling: the question stays up for after the roll.
    if (gameRunning && OwnSeat() >= 0) {
        AddDealerMessage(Text(kJzStringMayNotLeave, kMayNotLeaveText), 1);
        return;
    }
    leaveState = kJzLeaveNow;
}

void CCrapsClientTable::LeaveStep()
{
    switch (leaveState) {
    case kJzLeaveAsk:
        if (statusState != kJzStatusClosed)
            statusState = kJzStatusClose;
        bettingAllowed = 0;
        if (m_window && m_window->ShowLeaveQuestion(true)) {
            leaveState = kJzLeaveAsked;
            return;
        }
        // Without the question the player goes as he asked.
        leaveState = kJzLeaveNow;
        [[fallthrough]];
    case kJzLeaveNow:
        if (statusState != kJzStatusClosed)
            statusState = kJzStatusClose;
        if (m_window)
            m_window->ShowLeaveQuestion(false);
        leaveState = kJzLeaveSent;
        if (!leaveSent && !SendLeaveMsg())
            xErrorf("%s", "CCrapsClientTable::ExitGame: the leave could not be sent");
        return;
    case kJzLeaveStay:
        if (m_window)
            m_window->ShowLeaveQuestion(false);
        leaveState = kJzLeaveNone;
        bettingAllowed = statusState == kJzStatusClosed ? 1 : 0;
        // A close of the window that was answered "stay" is taken back: the
        // program's quit question would otherwise follow.
        if (closeRequested && !xDoQuitUnasked()) {
            closeRequested = 0;
            xSetUserWantToQuit(0);
        }
        return;
    default:
        return;
    }
}

void CCrapsClientTable::ToggleStatus()
{
    if (statusState == kJzStatusClosed && leaveState == kJzLeaveNone) {
        PlayButtonSound();
        statusState = kJzStatusOpen;
    } else if (statusState == kJzStatusShown || statusState == kJzStatusFill) {
        PlayButtonSound();
        statusState = kJzStatusClose;
    }
}

void CCrapsClientTable::StatusStep()
{
    switch (statusState) {
    case kJzStatusOpen:
        // A window that cannot be made is tried again next pass.
        if (!m_window || !m_window->ShowStatus(true)) {
            xErrorf("%s", "Unable to create the status window");
            return;
        }
        bettingAllowed = 0;
        statusState = kJzStatusShown;
        return;
    case kJzStatusFill:
        if (m_window)
            m_window->FillStatus();
        statusState = kJzStatusShown;
        return;
    case kJzStatusClose:
        if (m_window)
            m_window->ShowStatus(false);
        statusState = kJzStatusClosed;
        bettingAllowed = leaveState == kJzLeaveNone ? 1 : 0;
        return;
    default:
        return;
    }
}

void CCrapsClientTable::PopupStep()
{
    if (!m_window)
        return;
    const bool over = m_window->MouseOnTableInfo();
    if (over && popupState == 0 && statusState == kJzStatusClosed)
        popupState = 1;
    else if (!over && (popupState == 3 || popupState == 1))
        popupState = popupState == 3 ? 2 : 0;
    if (popupState == 1) {
        // Not in front of the leave question or the status window.
        if (!bettingAllowed)
            return;
        if (!m_window->ShowPopup(true)) {
            xErrorf("%s", "CCrapsClientTable::ShowPopup: Couldn't create popup dlg");
            popupState = 0;
            return;
        }
        popupState = 3;
    } else if (popupState == 2) {
        m_window->ShowPopup(false);
        popupState = 0;
    }
}
