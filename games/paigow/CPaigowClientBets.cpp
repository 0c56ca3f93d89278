// The pai gow client table's bets and seats: the round reset, the bet placed
// with the mouse, the end of the bets, the rebet, the table information
// with the server's verdict on the player's own bet, the seat answers, the
// buttons and the cash texts.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "CPaigowClientTable.h"
#include "CPaigowClientWindow.h"
#include "common/core/xMoney.h"
#include "common/options/xMoneyText.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/client/xIdleText.h"
#include "common/table/panel/CPanel.h"
#include "common/table/xTableItems.h"
#include "corekit/SGlobals.h"
#include "corekit/base/CMouseBase.h"
#include "corekit/CKCBL.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"

long CPaigowClientTable::IsOwnSeat(long seat)
{
    // A playerId of 0 owns no seat, so a free seat is never taken for the player's own.
    return playerId && SeatTaken(seat) && playerConnection[seat]->playerId == playerId ? 1 : 0;
}

bool CPaigowClientTable::SeatTaken(long seat) const
{
    // The seat records go first when the table is taken down; whatever
    // still asks then finds every seat free.
    return seat < kQvSeats && HasSeat(seat) && playerConnection[seat]->playerId != 0;
}

std::string CPaigowClientTable::IdleText() const
{
    return xIdleRoundsText(texts.idleBefore.c_str(), maxIdle, texts.idleAfter.c_str(), texts.idleAfterOne.c_str());
}

long CPaigowClientTable::PlayerSeat()
{
    // Searched from the top, so if the player held several seats the highest would count.
    for (long seat = kQvSeats - 1; seat >= 0; --seat)
        if (IsOwnSeat(seat))
            return seat;
    return -1;
}

double CPaigowClientTable::SeatMoney(long seat)
{
    // The money list may be shorter than the row of seats; a seat without an entry counts as
    // having no money.
    if (seat < 0 || seat >= kQvSeats || static_cast<size_t>(seat) >= seatMoney.size())
        return 0.0;
    return seatMoney[static_cast<size_t>(seat)];
}

double CPaigowClientTable::GetClientPlayerTotalBet()
{
    const long seat = PlayerSeat();
    return seat < 0 ? 0.0 : hands[seat].bet;
}

long CPaigowClientTable::ZeroTable()
{
    // Restore mode ends with the first round after the restored one.
    if (restoreMode && replayEnded) {
        restoreMode = 0;
        for (long seat = 0; seat < kQvSeats; ++seat)
            if (!IsOwnSeat(seat))
                hands[seat].playing = 0;
    }
    for (TQvClientHand& hand : hands)
        hand.ResetRound();
    // A seat is marked playing when its allocation is answered; a client
    // that came back into a running round (restored or reconnected) got its
    // seat without that answer and would never be let bet again.
    for (long seat = 0; seat < kQvSeats; ++seat)
        if (IsOwnSeat(seat))
            playerConnection[seat]->playing = 1;
    cardsCleared = 0;
    // The card back alternates between 0 and 1 from round to round.
    cardBack = cardBack ? 0 : 1;
    dealerRow = 0;
    betFinished = 0;
    rebetUsed = 0;
    bankerKnown = 0;
    scrollSwitched = 0;
    joinAllowed = 1;
    betDoneEnabled = 0;
    settingRunning = 0;
    cardsSent = 0;
    bankBoxShown = nonBankerBoxShown = waitBankerBoxShown = 0;
    m_setting.HideDeadHand();
    UpdatePlayerIcons();
    if (m_window && panel) {
        panel->SetChips(0);
        panel->CheckChipButtons();
        panel->ShowTotalBet(0);
        if (PlayerSeat() >= 0)
            panel->SwitchScrollAndBet(1);
    }
    return 1;
}

long CPaigowClientTable::BetHandler()
{
    // ZeroTable clears this flag, so the block runs once a round: the first call of the betting
    // phase closes the seats to joining.
    if (!scrollSwitched) {
        scrollSwitched = 1;
        joinAllowed = 0;
    }
    // Without a window the bets come through PressBetArea alone.
    if (!m_window || !glb || !glb->mouse)
        return 1;
    long x = 0;
    long y = 0;
    signed char buttons = 0;
    glb->mouse->GetState(&x, &y, &buttons);
    // The left button becomes 1 and wins when both are down, the right becomes 2, and 0 means that
    // none is pressed.
    return PressBetArea(m_window->AreaAt(x, y), buttons & 1 ? 1 : buttons & 2 ? 2 : 0);
}

long CPaigowClientTable::PressBetArea(long code, long button)
{
    const long seat = PlayerSeat();
    // The click area's code is the seat number plus one: seat 0 answers to code 1. Other areas, a
    // finished bet and a player without a seat are ignored without an error.
    if (seat < 0 || code != seat + 1 || hands[seat].finalBet || betFinished)
        return 1;
    if (button != 1 && button != 2) {
        // The latch makes one press move one chip. It is set by the first call that sees a button
        // down and opened by a call that sees none, so holding the button does not repeat the bet.
        clickLatch = 0;
        return 1;
    }
    if (clickLatch)
        return 1;
    clickLatch = 1;
    TQvClientHand& hand = hands[seat];
    const double chip = static_cast<double>(currentChip);
    if (button == 2) {
        if (hand.bet > 0) {
            // May fall below 0 when the chip is larger than the bet: 5 less a chip of 25 is -20,
            // which is set to 0 below.
            hand.bet = xCents(hand.bet - chip);
            betsChanged = 1;
        }
        if (hand.bet < 0)
            hand.bet = 0;
    } else {
        const double money = SeatMoney(seat);
        // The maximum is compared with the bet before the chip is added. With a maximum of 100, a
        // bet of 90 and a chip of 25, the chip is accepted and 115 is cut to 100 below; the money
        // must still cover the whole chip.
        if (hand.bet >= maxTable || money - hand.bet - chip < 0) {
            char text[128] = {};
            // If the maximum is reached and the money is short as well, the line about the money
            // is given.
            if (hand.bet >= maxTable && money - hand.bet - chip >= 0)
                std::snprintf(text, sizeof(text), "%s%ld.", texts.maxReached.c_str(), static_cast<long>(maxTable));
            else
                std::snprintf(text, sizeof(text), "%s.", texts.notEnough.c_str());
            DealerLine(text);
        } else {
            hand.bet = xCents(hand.bet + chip);
            if (hand.bet > maxTable)
                hand.bet = xCents(maxTable);
            betsChanged = 1;
            rebetUsed = 1;
        }
    }
    // The bet goes out after each latched press, also when the chip was refused and the amount is
    // unchanged.
    if (!SendBet(seat, 0))
        return 0;
    UpdateBetDoneButton();
    if (m_window && panel) {
        panel->CheckChipButtons();
        panel->ShowTotalBet(hand.bet);
    }
    // Set above just when a chip was moved, so a refused chip makes no chip sound.
    if (betsChanged) {
        betsChanged = 0;
        UpdateCashTexts();
        PlaySample(kQvSampleChips);
    }
    return 1;
}

long CPaigowClientTable::SendBet(long seat, long final)
{
    if (seat < 0 || seat >= kQvSeats)
        return 1;
    // The steps must run in this order: open the packet, enter the seat's chunk, add the items,
    // leave the chunk, send. The chain stops at the first step that fails.
    if (!tableNode->SendInit()
        || !SendEnterPrivatePlayerData(tableNode, seat, playerConnection[seat]->playerId, "qvPlayerBet")
        || !tableNode->NewItem("Bet", KDOUBLE, hands[seat].bet, KEND)
        || !tableNode->NewItem("finalFlag", KLONG, final, KEND) || !SendExitPrivatePlayerData(tableNode)
        || !tableNode->SendVIVUPacket())
        return xErrorf("%s", "CPaigowClientTable::SendBet: the bet cannot be sent");
    return 1;
}

void CPaigowClientTable::UpdateBetDoneButton()
{
    const long seat = PlayerSeat();
    // The test against 0 matters when the table's minimum is 0: an empty bet still cannot be
    // finished.
    betDoneEnabled = seat >= 0 && !betFinished && hands[seat].bet >= minTable && hands[seat].bet > 0 ? 1 : 0;
}

long CPaigowClientTable::FinishBet()
{
    const long seat = PlayerSeat();
    if (seat < 0)
        return 0;
    TQvClientHand& hand = hands[seat];
    // Both flags are set before the send, so from here on PressBetArea takes no more chips.
    hand.finalBet = 1;
    betFinished = 1;
    if (!SendBet(seat, 1))
        return 0;
    // Kept just after a successful send; RebetOffered and SetOldBet use it in the next round.
    hand.previousBet = hand.bet;
    rebetUsed = 0;
    betDoneEnabled = 0;
    BeginAnimation(kQvAnimRefusedBet);
    return 1;
}

long CPaigowClientTable::RebetOffered()
{
    // Once a round, before any chip, while the last bet is covered.
    const long seat = PlayerSeat();
    if (clientState != kClientStateCheckBets || seat < 0 || rebetUsed || betFinished)
        return 0;
    const TQvClientHand& hand = hands[seat];
    // With a last bet of 50 and money of 40, nothing is offered.
    return hand.previousBet > 0 && hand.bet == 0 && SeatMoney(seat) >= hand.previousBet ? 1 : 0;
}

long CPaigowClientTable::SetOldBet()
{
    const long seat = PlayerSeat();
    if (clientState != 2 || seat < 0 || rebetUsed || betFinished)
        return 1;
    TQvClientHand& hand = hands[seat];
    if (SeatMoney(seat) - hand.previousBet < 0)
        return 1;
    // The old bet replaces the present one and is not added to it; rebetUsed then withdraws the
    // offer until ZeroTable or FinishBet clears it.
    hand.bet = hand.previousBet;
    rebetUsed = 1;
    if (!SendBet(seat, 0))
        return 0;
    UpdateCashTexts();
    UpdateBetDoneButton();
    PlayButtonSound();
    return 1;
}

long CPaigowClientTable::RecvTableInfo()
{
    static const char* const kWho = "CPaigowClientTable::RecvTableInfo:";
    if (!tableNode->IsDataAvailable())
        return 1;
    // The packet is first looked at without being taken. If it announces a new round or a change
    // of state, it is left waiting for the code that handles those, and this call ends with
    // success.
    tableNode->SnoopSetSnooping(1);
    if (!tableNode->SnoopRecvVIVUPacket())
        return 0;
    CKCBL& peek = *tableNode->GetRecvKCBL();
    peek.MainChunk();
    peek.FirstItem();
    const char* first = peek.GetNumStrings() >= 1 ? peek.GetString(0) : nullptr;
    const bool framework = first
        && (std::strcmp(first, kCommandNewRound) == 0 || std::strcmp(first, kItemChangeGameState) == 0
            || std::strcmp(first, kItemChangeClientState) == 0);
    tableNode->SnoopFreeVIVU();
    if (framework)
        return 1;
    if (!tableNode->RecvVIVUPacket())
        return 0;
    CKCBL& packet = *tableNode->GetRecvKCBL();
    packet.MainChunk();
    packet.FirstItem();
    long ok = 1;
    bool changed = false;
    for (;;) {
        long seat = -1;
        unsigned long id = 0;
        if (!EnterHandChunk("qvPlayerTableInfo", &seat, &id)) {
            ok = xErrorf("%s a seat's entry is corrupt", kWho);
            break;
        }
        if (seat == -1)
            break;
        long final = 0;
        // Starts as accepted and the read's result is ignored, so an entry without a SuccessFlag
        // is not treated as a refusal.
        long success = 1;
        double bet = 0;
        packet.GetItem("SuccessFlag", KLONG, &success, KEND);
        const long read
            = packet.GetItem("finalFlag", KLONG, &final, KEND) && packet.GetItem("Bet", KDOUBLE, &bet, KEND);
        // The seat's chunk is left before the values are judged, so that NextItem below steps from
        // entry to entry and not inside one.
        RecvExitPlayerData(tableNode);
        // The dealer's entry carries no bet of the client's: his hand takes
        // the banker's bet when a player banks.
        if (read && seat == kQvDealer) {
            if (!packet.NextItem(0))
                break;
            continue;
        }
        if (!read || seat < 0 || seat >= kQvSeats || !std::isfinite(bet) || bet < 0) {
            // Leaves the loop instead of returning, because the packet must still be freed. Bets
            // taken from earlier entries stay and are shown.
            ok = xErrorf("%s a seat's entry holds no bet", kWho);
            break;
        }
        TQvClientHand& hand = hands[seat];
        // Follows the server's flag for the own seat too, and the skip test below uses this new
        // value.
        hand.finalBet = final ? 1 : 0;
        const bool own = IsOwnSeat(seat) != 0;
        // The server's word on the player's own bet: a bet it refused is
        // taken back from the table and the cash as the server holds it.
        const bool refused = own && !success;
        // While the player is still betting, the server's echo does not overwrite his own bet: an
        // entry of 50 leaves a local 75 alone. A refused or finished bet, or one in a round being
        // restored, is taken from the server.
        const bool skip = own && !hand.finalBet && !refused && !(restoreMode && reconnecting);
        if (!skip && hand.bet != bet) {
            if (refused) {
                char text[128] = {};
                std::snprintf(text, sizeof(text), "%s%.2f.", texts.betRefused.c_str(), bet);
                DealerLine(text);
            }
            hand.bet = bet;
            // Collected over the whole packet, so texts, button and sound are brought up to date
            // once however many seats changed.
            changed = true;
        }
        // A restored round's own bet is the last he laid, as if he had
        // finished it in this run of the client: the next round offers it
        // again.
        if (own && restoreMode && reconnecting && bet > 0)
            hand.previousBet = bet;
        // The next entry is looked for behind this one.
        if (!packet.NextItem(0))
            break;
    }
    tableNode->RecvVIVUFree();
    if (changed) {
        UpdateCashTexts();
        UpdateBetDoneButton();
        PlaySample(kQvSampleChips);
    }
    return ok;
}

long CPaigowClientTable::CheckIncomingBetData()
{
    return RecvTableInfo();
}

long CPaigowClientTable::HandleAllocate(long seat, unsigned long id, long answer)
{
    // A refusal, or an answer meant for another player, changes nothing here and is no error.
    if (answer != 1 || id != playerId || seat < 0 || seat >= kQvSeats)
        return 1;
    playerConnection[seat]->playing = 1;
    if (m_window && panel) {
        panel->SetChips(0);
        panel->CheckChipButtons();
        panel->SwitchScrollAndBet(1);
        panel->ShowTotalBet(hands[seat].bet);
    }
    UpdatePlayerIcons();
    return 1;
}

long CPaigowClientTable::HandleDeallocate(long seat, unsigned long id)
{
    if (seat < 0 || seat >= kQvSeats)
        return 1;
    if (id == playerId && playerId) {
        // Cleared before PlayerSeat is asked, which would otherwise still find this seat. Joining
        // is closed and the idle notice raised just when the player has no other seat left.
        playerConnection[seat]->playerId = 0;
        if (PlayerSeat() < 0) {
            DisableSlotAllocButtons();
            idleShown = 1;
            warningGiven = 0;
        }
    }
    return 1;
}

long CPaigowClientTable::IsSlotLimitReached()
{
    // A client that holds a seat may not take another, and none can be taken while the idle notice
    // is up.
    return idleShown || PlayerSeat() >= 0 ? 1 : 0;
}

long CPaigowClientTable::EnableSlotAllocButtons()
{
    // Joining stays closed while an animation runs; the caller has to ask again afterwards.
    joinAllowed = animating ? 0 : 1;
    return UpdatePlayerIcons();
}

long CPaigowClientTable::DisableSlotAllocButtons()
{
    joinAllowed = 0;
    return 1;
}

long CPaigowClientTable::UpdatePlayerIcons()
{
    return UpdateCashTexts();
}

long CPaigowClientTable::UpdateCashTexts()
{
    for (long seat = 0; seat < kQvSeats; ++seat) {
        TQvClientHand& hand = hands[seat];
        m_cashTexts[seat].clear();
        if (!SeatTaken(seat))
            continue;
        const double money = restoreMode ? hand.cash : SeatMoney(seat);
        // In state 4 the amount shown is held still: with money of 500 and a bet of 50 it stays at
        // 450 even if the seat's money changes meanwhile. It is worked out here just when the
        // value is still negative, that is, not yet set.
        if (clientState == 4) {
            if (hand.shownMoney < 0 && money > 0)
                hand.shownMoney = money - hand.bet;
        } else {
            hand.shownMoney = money - hand.bet;
        }
        // A negative amount leaves the text empty, as it was cleared at the top of the loop.
        if (hand.shownMoney >= 0) {
            char text[64] = {};
            xCreateMoneyStr(translate, text, sizeof(text), xCents(hand.shownMoney));
            m_cashTexts[seat] = text;
        }
    }
    return 1;
}

long CPaigowClientTable::MayLeave()
{
    // Once his hand's result is shown it is booked: he may go before the
    // table clears the cards.
    const long seat = PlayerSeat();
    // Leaving is barred just while all of these hold: the player has a seat, the state is 4, his
    // hand is playing and it is not yet settled.
    return seat >= 0 && clientState == 4 && hands[seat].playing && !hands[seat].settled ? 0 : 1;
}

long CPaigowClientTable::ExitGame()
{
    if (!MayLeave()) {
        DealerLine(texts.mayNotLeave);
        // A refused exit counts as handled, so the caller sees no error.
        return 1;
    }
    return SendLeaveMsg();
}

void CPaigowClientTable::OnButton(long window, long control)
{
    // A table being taken down answers no button: its links are gone.
    if (!tableNode || !playerConnection)
        return;
    // The dialogs are told apart by window id before the control ids are looked at. In this one,
    // 208 answers the bank offer with 1 and 209 with 0.
    if (window == 203 && !restoreMode) {
        if (control == 208 || control == 209) {
            PlayButtonSound();
            AnswerBank(control == 208 ? 1 : 0);
        }
        return;
    }
    if (window == 226) {
        PlayButtonSound();
        ConfirmNonBanker();
        return;
    }
    if (window == 228) {
        PlayButtonSound();
        m_setting.HideDeadHand();
        return;
    }
    // Windows 226 and 228 are dealt with above and so still answer in restore mode, while the
    // seat, setting and leave buttons below do not.
    if (restoreMode && control != 13)
        return;
    if (control >= 122 && control < 122 + kQvSeats) {
        PlayButtonSound();
        // Slots are counted from 1: control 122 asks for slot 1.
        SetWantToAllocSlot(control - 122 + 1);
    } else if (control == 202) {
        PlayButtonSound();
        // Takes back what HandleDeallocate set when the last seat was lost, so that
        // IsSlotLimitReached allows a new seat.
        idleShown = 0;
        joinAllowed = 1;
    } else if (control == 210) {
        PlayButtonSound();
        Choose(kQvActionDone);
    } else if (control == 220) {
        PlayButtonSound();
        Choose(kQvActionHouseWay);
    } else if (control == 1002) {
        PlayButtonSound();
        ExitGame();
    }
}
