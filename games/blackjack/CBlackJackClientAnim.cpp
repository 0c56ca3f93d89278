// The blackjack client table's animation phases as the round sees them:
// what each phase leaves behind when it ends (cards gathered, bets settled,
// refused bets returned) and which phase follows. The display plays the
// visible steps of a phase first; without a window, and while a round is
// replayed, a phase ends at once.
#include "CBlackJackClientTable.h"
#include "CBlackJackClientView.h"
#include "common/table/CPlayerConnection.h"
#include "feltview/CPocket.h"

long CBlackJackClientTable::AnimHandler()
{
    if (!animating)
        return 1;
    if (display && !IsReconnecting()) {
        long done = 0;
        if (!display->AnimStep(animating, &done))
            return 0;
        if (!done)
            return 1;
    }
    return FinishPhase(animating);
}

long CBlackJackClientTable::NextPhase(long phase)
{
    if (display)
        display->PhaseEnded();
    return BeginAnimation(phase);
}

long CBlackJackClientTable::EndPhase()
{
    if (display)
        display->PhaseEnded();
    return EndAnimation();
}

long CBlackJackClientTable::FinishPhase(long phase)
{
    switch (phase) {
    case 1: {
        long spoke = 0;
        if (display) {
            if (dealerCardMoved)
                spoke = display->UpdateHandValue(kQjDealer);
            else if (turnSeat >= 0 && turnSeat < kQjSeats && (doubleReceived || splitAces))
                spoke = display->UpdateHandValue(turnSeat);
        }
        // The dealer says the total before the round goes on.
        return spoke ? NextPhase(12) : EndPhase();
    }
    case 2:
        // Lost hands lose their bets; the cards are gathered and every bet
        // and win goes back to its player.
        for (long seat = 0; seat < kQjSeats; ++seat) {
            CBlackJackClientPlayer& record = players[seat];
            if (record.win1 == 0 && record.condition1 == kQjWinLost)
                record.bet1 = 0;
            if (record.IsSplit() && record.win2 == 0 && record.condition2 == kQjWinLost)
                record.bet2 = 0;
        }
        return NextPhase(13);
    case 13:
        for (long seat = 0; seat < kQjSeats; ++seat)
            for (long pocket : players[seat].pockets)
                if (CPocket* p = players[seat].Pocket(pocket))
                    p->RemoveCards();
        return NextPhase(14);
    case 14:
        players[kQjDealer].ClearPocket();
        if (display)
            display->ClearHoleCard();
        return NextPhase(20);
    case 20:
        for (long seat = 0; seat < kQjSeats; ++seat) {
            const double rebet = players[seat].rebet;
            players[seat].ResetSeat();
            players[seat].rebet = rebet;
        }
        chipsChanged = 1;
        if (display) {
            display->ClearValueTexts();
            display->DrawSeatChips(0);
        }
        UpdateCashTexts();
        // A round of blackjacks paid at once has no settlement: it ends here.
        OutcomeRoundEnds();
        return EndPhase();
    case 3:
        if (turnSeat >= 0 && turnSeat < kQjSeats) {
            players[turnSeat].SetCurrentHand(1);
            players[turnSeat].MarkBlackjackPaid();
            bustHand = 1;
        }
        if (display && lit)
            display->SpotOff();
        lit = 0;
        return NextPhase(15);
    case 15:
        if (turnSeat >= 0 && turnSeat < kQjSeats) {
            CBlackJackClientPlayer& record = players[turnSeat];
            record.SetCurrentHand(bustHand);
            record.ClearPocket();
            chipsChanged = 1;
            if (display)
                display->DrawSeatChips(0);
        }
        return EndPhase();
    case 6:
    case 7: {
        // The display turned the peeked card over already; a replay (or a
        // table without a window) only lays it down.
        const long card = phase == 6 ? (pays ? holeCard : -1) : scanCard;
        CBlackJackClientPlayer& dealer = players[kQjDealer];
        if (card >= 0 && dealer.CardCount() < 2) {
            dealer.AddCard(card);
            if (display)
                display->ShowPeekedCard();
        }
        if (phase == 7 && scanCard >= 0)
            dealerPlaying = 1;
        if (display && IsReconnecting())
            display->UpdateHandValue(kQjDealer);
        return EndPhase();
    }
    case 16:
        ReturnRefusedBets();
        if (display)
            display->DrawSeatChips(0);
        UpdatePlayerIcons();
        return EndPhase();
    case 21:
        UpdateCashTexts();
        return EndPhase();
    default:
        return EndPhase();
    }
}
