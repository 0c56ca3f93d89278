// The blackjack client table's betting and seats: chips placed and taken
// off by clicks on the betting spots, the limits, the end of the bets, the
// rebet, other players' bets, seats granted and lost, the idle message.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "CBlackJackClientTable.h"
#include "CBlackJackClientView.h"
#include "common/table/panel/CChipStack.h"
#include "common/game/xGamePacket.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/client/xIdleText.h"
#include "common/table/panel/CPanel.h"
#include "common/table/xTableItems.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"

namespace {

// players holds one record more than there are seats, so an index accepted here fits the seat
// arrays, while the index just past the last seat is refused.
bool IsSeat(long seat)
{
    return seat >= 0 && seat < kQjSeats;
}

} // namespace

// Puts the table back to the state before the first chip. ResetSeat clears each record's bets,
// wins and cards but leaves rebet alone, so SetOldBet can still lay the last bet again in the new
// round.
long CBlackJackClientTable::ZeroTable()
{
    insuranceCheck = roundRunning = dealerPlaying = holeCardDealt = 0;
    betFinished = 0;
    startedRound = dealerCleared = 0;
    holeCard = -1;
    for (CBlackJackClientPlayer& record : players)
        record.ResetSeat();
    // With the dealer as turnSeat it is no player's turn, and Decide then does no more than move
    // the time meter.
    turnSeat = kQjDealer;
    if (display) {
        display->HideAllChips();
        display->ClearValueTexts();
        display->ClearTableAreas();
    }
    // Has to follow the reset of the records, because it reads bet1: the button now goes off
    // unless the table has no minimum and the player holds a seat.
    UpdateBetDoneButton();
    for (long seat = 0; seat < kQjSeats; ++seat)
        if (IsOwnSeat(seat))
            playerConnection[seat]->playing = 1;
    if (panel && !botMode) {
        panel->SetChips(0);
        panel->CheckChipButtons();
        panel->SwitchScrollAndBet(1);
        ShowTotalBetText();
    }
    if (display)
        display->SlideActions(0);
    timerStarted = warningGiven = 0;
    UpdateCashTexts();
    // Opens the rebet again: SetOldBet and RebetOffered both refuse while this is 1.
    betPlaced = 0;
    UpdatePlayerIcons();
    return 1;
}

long CBlackJackClientTable::UpdatePlayerIcons()
{
    if (refusedReturn)
        return 1;
    if (display)
        display->UpdateSeats();
    return UpdateCashTexts();
}

// Once dealerPlaying is set the shown cash stays as it was, except during a reconnect. The chip
// buttons are rechecked here only before the dealer plays.
long CBlackJackClientTable::UpdateCashTexts()
{
    if ((!dealerPlaying || IsReconnecting()) && display)
        display->UpdateCashTexts();
    if (!dealerPlaying && HaveSlot() && panel && !botMode)
        panel->CheckChipButtons();
    return 1;
}

long CBlackJackClientTable::ShowTotalBetText()
{
    if (!panel || botMode)
        return 1;
    // CommittedBets adds up a player's bets over his seats, so with several own seats each call
    // hands the panel the same sum. With no own seat the panel keeps what it showed.
    for (long seat = 0; seat < kQjSeats; ++seat)
        if (IsOwnSeat(seat))
            panel->ShowTotalBet(CommittedBets(seat));
    return 1;
}

// One own seat with a sufficient bet is enough. With a minimum of 5, own bets of 0 and 10 enable
// the button, 0 and 3 do not. Without a minimum, holding a seat suffices even with no chip laid.
long CBlackJackClientTable::UpdateBetDoneButton()
{
    bool enable = false;
    for (long seat = 0; seat < kQjSeats; ++seat)
        if (IsOwnSeat(seat) && players[seat].bet1 >= minTable && players[seat].bet1 > 0)
            enable = true;
    if (minTable <= 0 && OwnSeatCount() > 0)
        enable = true;
    betDoneEnabled = enable ? 1 : 0;
    if (display)
        display->EnableBetDone(betDoneEnabled);
    return 1;
}

// Sends the whole of bet1, not the last change. The final flag is 0 while chips still move and 1
// from FinishBet. The steps are chained, so the first one that fails skips the rest and gives 0.
long CBlackJackClientTable::SendBet(long seat, long final)
{
    if (!tableNode->SendInit() || !SendEnterPrivatePlayerData(tableNode, seat, playerId, "QjPlayerBet")
        || !tableNode->NewItem("Bet", KDOUBLE, players[seat].bet1, KEND)
        || !tableNode->NewItem("finalFlag", KLONG, final, KEND) || !SendExitPrivatePlayerData(tableNode)
        || !tableNode->SendVIVUPacket())
        return 0;
    return 1;
}

long CBlackJackClientTable::AddToBet(double amount, long seat, long send)
{
    if (amount == 0 || !IsSeat(seat))
        return 1;
    CBlackJackClientPlayer& record = players[seat];
    const double sum = record.CurrentBet() + amount;
    char text[CBetLimitTexts::kTextSize];
    // FreeMoney has already taken off the current bet, so that bet is added back before comparing.
    // With 100 in money, 20 laid and 10 more coming, a sum of 30 is checked against 80 + 20 = 100.
    if (!limitTexts.CheckBet(sum, FreeMoney(seat) + record.CurrentBet(), minTable, maxTable, 0, text, sizeof(text))
        && !doubleShown) {
        DealerSays(text);
        return 1;
    }
    record.CurrentBetRef() = sum;
    PlaySample(kQjSampleChips);
    if (send)
        UpdateBetDoneButton();
    UpdateCashTexts();
    ShowTotalBetText();
    if (send)
        SendBet(seat, 0);
    chipsChanged = 1;
    if (display)
        display->DrawSeatChips(0);
    if (panel && !botMode)
        panel->CheckChipButtons();
    return 1;
}

// Button 1 adds the chip chosen in the panel, the other takes one off. The new bet is worked out
// in a local first, so a refusal by the limits leaves the record and the server untouched.
long CBlackJackClientTable::ChangeOwnBet(long seat, long button)
{
    CBlackJackClientPlayer& record = players[seat];
    double bet = record.bet1;
    if (button == 1) {
        const double chip = static_cast<double>(currentChip);
        if (!(chip > 0))
            return 1;
        bet += chip;
    } else {
        const long chip = CChipStack::ChipToTakeOff(bet);
        if (chip == 0)
            return 1;
        bet -= static_cast<double>(chip);
    }
    char text[CBetLimitTexts::kTextSize];
    if (!limitTexts.CheckBet(bet, FreeMoney(seat) + record.bet1, minTable, maxTable, 0, text, sizeof(text))) {
        DealerSays(text);
        return 1;
    }
    record.bet1 = bet;
    PlaySample(kQjSampleChips);
    UpdateBetDoneButton();
    // A hand-made change uses up the rebet for this round; ZeroTable brings it back.
    betPlaced = 1;
    UpdateCashTexts();
    ShowTotalBetText();
    SendBet(seat, 0);
    chipsChanged = 1;
    if (display)
        display->DrawSeatChips(0);
    if (panel && !botMode)
        panel->CheckChipButtons();
    return 1;
}

// Asks for the seat and remembers the chip instead of laying it. HandleAllocate moves pendingChip
// to grantedChip when the seat is granted, and PlaceGrantedChips lays it. A nonzero pendingChip
// means a request is still open, so a second click does nothing.
long CBlackJackClientTable::RequestFreeSeat(long seat)
{
    if (OwnSeatCount() >= maxNumHands || currentChip == 0 || pendingChip[seat] != 0)
        return 1;
    long first = -1;
    for (long s = 0; s < kQjSeats && first < 0; ++s)
        if (IsOwnSeat(s))
            first = s;
    char text[CBetLimitTexts::kTextSize];
    // Without a seat yet the player's money stands for the free money (a
    // money not known yet lets the chip through; the server checks again).
    double available = first >= 0 ? FreeMoney(first) : money;
    if (first < 0 && money < 0)
        available = static_cast<double>(currentChip);
    if (!limitTexts.CheckBet(static_cast<double>(currentChip), available, minTable, maxTable, 0, text, sizeof(text))) {
        DealerSays(text);
        return 1;
    }
    // Slot numbers in requests start at 1 and seat indexes at 0, so seat 0 is asked for as 1.
    if (!SetWantToAllocSlot(seat + 1))
        return 1;
    pendingChip[seat] = currentChip;
    return 1;
}

long CBlackJackClientTable::ChipClick(long seat, long button)
{
    if (!IsSeat(seat) || betFinished || (button != 1 && button != 2))
        return 1;
    if (IsOwnSeat(seat))
        return ChangeOwnBet(seat, button);
    if (slotStatus[static_cast<size_t>(seat)] == 0 && button == 1)
        return RequestFreeSeat(seat);
    return 1;
}

// Meant to be called over and over while bets are open. clickLatch turns a held button into a
// single click: it is set on the first pass that sees a button down and cleared once both are up.
long CBlackJackClientTable::BetHandler()
{
    if (betFinished || !display)
        return 1;
    long seat = -1;
    long buttons = 0;
    display->MouseOverSpot(&seat, &buttons);
    if (seat >= 0) {
        const bool clickable = OwnSeatCount() < maxNumHands ? true : IsOwnSeat(seat);
        display->SetSpotCursor(clickable);
    } else {
        display->SetSpotCursor(false);
    }
    if (!(buttons & 3)) {
        clickLatch = 0;
        return 1;
    }
    // A press counts where it lands: one that began off the spots (or on a
    // window over them) places nothing when the pointer moves on.
    const bool fresh = !clickLatch;
    clickLatch = 1;
    if (seat < 0 || !fresh)
        return 1;
    // With both buttons down the left one wins and a chip is added.
    return ChipClick(seat, (buttons & 1) ? 1 : 2);
}

// Closes the betting: each own bet gets its last check and is sent as final. A failed send returns
// before betFinished is set, so the betting is still open then.
long CBlackJackClientTable::FinishBet()
{
    long refused = 0;
    for (long seat = 0; seat < kQjSeats; ++seat) {
        if (!IsOwnSeat(seat))
            continue;
        CBlackJackClientPlayer& record = players[seat];
        char text[CBetLimitTexts::kTextSize];
        // No bet is a valid choice, so it is confirmed as 0 without asking the limits and without
        // a word from the dealer.
        if (record.bet1 == 0) {
            record.confirmedBet1 = 0;
        } else if (limitTexts.CheckBet(record.bet1, seatMoney[static_cast<size_t>(seat)], minTable, maxTable, 1, text,
                       sizeof(text))) {
            record.confirmedBet1 = record.bet1;
        } else {
            DealerSays(text);
            record.confirmedBet1 = 0;
            refused = 1;
        }
        if (!SendBet(seat, 1))
            return 0;
        record.SaveOldBet();
    }
    for (long seat = 0; seat < kQjSeats; ++seat)
        thinkFlags[static_cast<size_t>(seat)] = 0;
    betFinished = 1;
    UpdatePlayerIcons();
    betDoneEnabled = 0;
    if (display) {
        display->EnableBetDone(0);
        display->DrawSeatChips(0);
        display->SlideActions(0);
        display->AllSpotsOff();
    }
    if (refused)
        BeginAnimation(16);
    return 1;
}

// Goes by confirmedBet1 being 0 beside a nonzero bet1. During the betting each fresh bet looks
// like that too, so this must run after FinishBet has confirmed the accepted ones.
long CBlackJackClientTable::ReturnRefusedBets()
{
    // Own seats whose final bet the limits refused get their chips back.
    for (long seat = 0; seat < kQjSeats; ++seat) {
        CBlackJackClientPlayer& record = players[seat];
        if (IsOwnSeat(seat) && record.confirmedBet1 == 0 && record.bet1 != 0) {
            const double rebet = record.rebet;
            record.ResetSeat();
            record.rebet = rebet;
        }
    }
    chipsChanged = 1;
    UpdateCashTexts();
    ShowTotalBetText();
    return 1;
}

long CBlackJackClientTable::SetOldBet()
{
    if (!HaveSlot() || betPlaced || betFinished)
        return 1;
    betPlaced = 1;
    for (long seat = 0; seat < kQjSeats; ++seat) {
        if (!IsOwnSeat(seat))
            continue;
        // Seats are served in order, and each restored bet lowers the free money of the next. With
        // 100 in money and two seats that last bet 60, the first gets 60 back; the second sees 40
        // free and stays empty.
        players[seat].RestoreOldBet(FreeMoney(seat));
        if (!SendBet(seat, 0))
            return xErrorf("%s", "CBlackJackClientTable::SetOldBet: Send Bet Data failed");
    }
    chipsChanged = 1;
    if (display)
        display->DrawSeatChips(0);
    UpdateBetDoneButton();
    ShowTotalBetText();
    UpdateCashTexts();
    PlayButtonSound();
    return 1;
}

long CBlackJackClientTable::RebetOffered()
{
    // Once a round, before any chip, while an own seat's last bet is
    // covered by its money.
    if (!HaveSlot() || betPlaced || betFinished || clientState != kClientStateCheckBets)
        return 0;
    // One covered seat is enough for the offer, even if SetOldBet then leaves another own seat
    // without its bet.
    for (long seat = 0; seat < kQjSeats; ++seat)
        if (IsOwnSeat(seat) && players[seat].rebet > 0 && FreeMoney(seat) >= players[seat].rebet)
            return 1;
    return 0;
}

long CBlackJackClientTable::CheckIncomingBetData()
{
    PlaceGrantedChips();
    return RecvTableInfo() ? 1 : 0;
}

// Lays the chips that came with a seat request. It runs on each check for bet data as well as on
// the grant, so a chip that cannot be laid yet is tried again later.
long CBlackJackClientTable::PlaceGrantedChips()
{
    if (clientState != kClientStateCheckBets || betFinished)
        return 1;
    for (long seat = 0; seat < kQjSeats; ++seat) {
        if (!grantedChip[seat])
            continue;
        // The seat was lost before its chip could be laid, so the chip is forgotten.
        if (!IsOwnSeat(seat)) {
            grantedChip[seat] = 0;
            continue;
        }
        // Without known money the limits would refuse the chip, so it waits for a later pass.
        if (!(seatMoney[static_cast<size_t>(seat)] > 0))
            continue;
        const long chip = grantedChip[seat];
        // Cleared before the attempt, so a chip the limits refuse is not tried and complained
        // about again.
        grantedChip[seat] = 0;
        AddToBet(static_cast<double>(chip), seat, 1);
        betPlaced = 1;
    }
    return 1;
}

// Takes the bets of the other seats from the server. Own bets are kept as clicked, since a packet
// could lag behind the clicks; they are read only while a restored game reconnects.
long CBlackJackClientTable::RecvTableInfo()
{
    if (!xTakeGamePacket(tableNode))
        return 1;
    CKCBL& packet = *tableNode->GetRecvKCBL();
    bool changed = false;
    for (;;) {
        long seat = -1;
        unsigned long id = 0;
        if (!RecvEnterPlayerData(tableNode, &seat, &id, "QjPlayerTableInfo")) {
            // A corrupt chunk: the packet goes, the table goes on.
            tableNode->RecvVIVUFree();
            return 1;
        }
        if (seat == -1)
            break;
        if (!IsOwnSeat(seat) || (restoreMode && IsReconnecting())) {
            double bet = 0;
            double betHand2 = 0;
            // Only a real difference counts as a change, so a repeated packet neither redraws the
            // chips nor plays their sound.
            if (packet.GetItem("Bet", KDOUBLE, &bet, KEND) && packet.GetItem("BetHand2", KDOUBLE, &betHand2, KEND)
                && (bet != players[seat].bet1 || betHand2 != players[seat].bet2)) {
                players[seat].bet1 = bet;
                players[seat].bet2 = betHand2;
                changed = true;
            }
            // A restored round's own bet is the last bet he laid, as if he
            // had finished it in this run of the client: the next round
            // offers it again.
            if (IsOwnSeat(seat) && bet > 0)
                players[seat].rebet = bet;
        }
        RecvExitPlayerData(tableNode);
        if (!packet.NextItem(0))
            break;
    }
    tableNode->RecvVIVUFree();
    if (changed) {
        chipsChanged = 1;
        if (display)
            display->DrawSeatChips(0);
        UpdateCashTexts();
        PlaySample(kQjSampleChips);
    }
    return 1;
}

// An answer of 1 grants the seat and -1 refuses it; other values leave the pending chip waiting.
long CBlackJackClientTable::HandleAllocate(long seat, unsigned long who, long answer)
{
    if (who != playerId || !IsSeat(seat))
        return 1;
    if (answer == 1) {
        if (OwnSeatCount() == 1 && seat != view) {
            view = seat;
            if (display && !display->SetCameraPosition(view))
                return xErrorf("%s", "CBlackJackClientTable::HandleAllocate: SetCameraPosition failed");
        }
        if (!roundRunning && panel && !botMode) {
            panel->SetChips(0);
            panel->CheckChipButtons();
            panel->SwitchScrollAndBet(1);
            ShowTotalBetText();
        }
        if (pendingChip[seat]) {
            // A player's seats draw on the same money, so the new seat takes the figure of another
            // own seat. Without it FreeMoney would count from the new seat's old value.
            for (long s = 0; s < kQjSeats; ++s)
                if (s != seat && IsOwnSeat(s) && seatMoney[static_cast<size_t>(s)] > 0)
                    seatMoney[static_cast<size_t>(seat)] = seatMoney[static_cast<size_t>(s)];
            // The chip goes on the seat in the round's bet time, once the
            // seat's money is known (the money list may follow the grant).
            grantedChip[seat] = pendingChip[seat];
            pendingChip[seat] = 0;
            // The chip is dropped unless playerConnection already names the player at this seat,
            // so the grant must be entered there before this call.
            PlaceGrantedChips();
        }
        playerConnection[seat]->playing = 1;
        UpdatePlayerIcons();
    } else if (answer == -1) {
        pendingChip[seat] = 0;
    }
    return 1;
}

long CBlackJackClientTable::HandleDeallocate(long seat, unsigned long who)
{
    if (!IsSeat(seat))
        return 1;
    if (who == playerId && playerId) {
        playerConnection[seat]->playerId = 0;
        if (!HaveSlot()) {
            ShowIdleMessage(1);
            if (!betFinished)
                UpdateBetDoneButton();
        }
    }
    if (!refusedReturn) {
        players[seat].ResetSeat();
        // ResetSeat keeps this amount, so it is cleared separately; otherwise the next holder of
        // the seat would be offered a bet he never laid.
        players[seat].rebet = 0;
        UpdateCashTexts();
        chipsChanged = 1;
        if (display)
            display->DrawSeatChips(0);
    }
    return 1;
}

// Also refreshes ownSeats. After the end of the bets a player who has a seat cannot take another,
// while one without a seat is not held back by that.
long CBlackJackClientTable::IsSlotLimitReached()
{
    ownSeats = OwnSeatCount();
    return (ownSeats >= maxNumHands || idleMessage || (ownSeats > 0 && betFinished)) ? 1 : 0;
}

long CBlackJackClientTable::EnableSlotAllocButtons()
{
    if (HaveSlot()) {
        seated = 1;
        if (!idleMessage && display)
            display->SlideChat(0);
    } else {
        if (!idleMessage && display)
            display->SlideChat(1);
        if (panel && !botMode)
            panel->DisableChipButtons();
        joinButtons = 1;
        seated = 0;
    }
    return UpdatePlayerIcons();
}

long CBlackJackClientTable::DisableSlotAllocButtons()
{
    if (display) {
        display->SlideChat(0);
        display->DisableJoinButtons();
    }
    joinButtons = 0;
    return 1;
}

// While idleMessage is set IsSlotLimitReached reports the limit as reached. Hiding the message
// clears the flag but leaves joinButtons at 0.
long CBlackJackClientTable::ShowIdleMessage(long show)
{
    if (show) {
        DisableSlotAllocButtons();
        idleText = xIdleRoundsText(ResString(10208, ""), maxIdle, ResString(10209, ""), ResString(10218, ""));
        if (display)
            display->ShowIdle(1, idleText.c_str());
        timerStarted = warningGiven = 0;
        idleMessage = 1;
    } else {
        if (display)
            display->ShowIdle(0, nullptr);
        idleMessage = 0;
    }
    return 1;
}
