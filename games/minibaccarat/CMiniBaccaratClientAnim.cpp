// The mini baccarat client table's animation steps: the deal with the
// dealer's calls, the result's call, the chips collected, paid and returned,
// the cards cleared, and the cut. Without a window every move arrives at
// once; the steps, calls and chip moves are the same.
#include <cstdio>

#include "CMiniBaccaratClientTable.h"
#include "CMiniBaccaratClientView.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"

long CMiniBaccaratClientTable::HandTotal(const long* hand, long count) const
{
    return CMiniBaccaratRules::HandTotal(hand, count);
}

// A negative total leaves that side's text as it was. Showing the totals again after a third card
// therefore brings back the other side's earlier text beside the new one.
void CMiniBaccaratClientTable::ShowTotals(long player, long banker)
{
    char text[32] = {};
    if (player >= 0) {
        std::snprintf(text, sizeof(text), "Player has %ld", player);
        playerTotalText = text;
    }
    if (banker >= 0) {
        std::snprintf(text, sizeof(text), "Banker has %ld", banker);
        bankerTotalText = text;
    }
    totalsShown = 1;
}

void CMiniBaccaratClientTable::HideTotals()
{
    // The texts keep their last totals; they are not shown.
    totalsShown = 0;
}

// Takes the seat's losing bets off the table and tells whether anything moved. On a tie the player
// and banker bets stay where they are, for ReturnSeat to send back. A player win with 50 on banker
// and 10 on tie gives two moves in one call.
long CMiniBaccaratClientTable::CollectSeat(long seat)
{
    const CMiniBaccaratClientPlayer& record = records[seat];
    long moved = 0;
    const auto collect = [&](long spot, double amount, long stack) {
        if (amount <= 0)
            return;
        spotShown[seat][spot] = 0;
        chipMoves.push_back({ EZqtChipMove::Collect, seat, spot, amount, stack });
        moved = 1;
    };
    if (record.winCondition == kZqtWinPlayer)
        collect(kZqtSpotBanker, record.bets.banker, 0);
    if (record.winCondition == kZqtWinBanker)
        collect(kZqtSpotPlayer, record.bets.player, 0);
    if (record.winCondition != kZqtWinTie)
        collect(kZqtSpotTie, record.bets.tie, 2);
    return moved;
}

// Adds at most one move, for the spot that won. The paid values include the bet, so the move
// carries only the difference: a bet of 100 with 200 paid moves 100, and the spot then shows 200.
// Bets handed back on a tie are no winnings and are left to ReturnSeat.
long CMiniBaccaratClientTable::PaySeat(long seat)
{
    const CMiniBaccaratClientPlayer& record = records[seat];
    long spot = -1;
    double amount = 0;
    if (record.winCondition == kZqtWinPlayer && record.bets.player > 0) {
        spot = kZqtSpotPlayer;
        amount = record.paid.player - record.bets.player;
    } else if (record.winCondition == kZqtWinBanker && record.bets.banker > 0) {
        spot = kZqtSpotBanker;
        amount = record.paid.banker - record.bets.banker;
    } else if (record.winCondition == kZqtWinTie && record.bets.tie > 0) {
        spot = kZqtSpotTie;
        amount = record.paid.tie - record.bets.tie;
    }
    if (spot < 0 || amount <= 0)
        return 0;
    chipMoves.push_back({ EZqtChipMove::Pay, seat, spot, amount, 0 });
    // On arrival the spot shows what it is paid, its bet included.
    const double paid = spot == kZqtSpotTie ? record.paid.tie
        : spot == kZqtSpotBanker            ? record.paid.banker
                                            : record.paid.player;
    spotShown[seat][spot] = paid;
    return 1;
}

// Clears the spots that collecting and paying left standing. A player or banker win sends the
// whole paid amount, bet included; a tie sends the two untouched bets and, from the tie spot,
// winAmount.
long CMiniBaccaratClientTable::ReturnSeat(long seat)
{
    const CMiniBaccaratClientPlayer& record = records[seat];
    long moved = 0;
    const auto send = [&](long spot, double amount, long stack) {
        if (amount <= 0)
            return;
        spotShown[seat][spot] = 0;
        chipMoves.push_back({ EZqtChipMove::Return, seat, spot, amount, stack });
        moved = 1;
    };
    switch (record.winCondition) {
    case kZqtWinPlayer:
        send(kZqtSpotPlayer, record.paid.player, 0);
        break;
    case kZqtWinBanker:
        send(kZqtSpotBanker, record.paid.banker, 1);
        break;
    case kZqtWinTie:
        send(kZqtSpotPlayer, record.bets.player, 0);
        send(kZqtSpotBanker, record.bets.banker, 1);
        send(kZqtSpotTie, record.winAmount, 2);
        break;
    default:
        break;
    }
    return moved;
}

// Advances the table by at most one step a call, with the position kept in animating and 0 meaning
// idle. The deal ends after the last card or call; the result runs through call, collect, pay,
// wait, gather and return; the cut is a run of its own. Each run finishes through EndAnimation. A
// step that has to wait returns 1 without changing animating, so the next call tries it again.
long CMiniBaccaratClientTable::AnimHandler()
{
    const long step = animating;
    // Each step waits for the card or the chips its last step set moving.
    if (step != 0 && m_view && m_view->Busy() && !IsReplaying())
        return 1;
    switch (step) {
    case 0:
        return 1;
    // --- the deal ---
    case kZqtStepBankerFirst:
    case kZqtStepPlayerSecond:
    case kZqtStepBankerSecond:
        // Each step lays the next card: banker, player, banker.
        ++cardsShown;
        PlaySample(kZqtSampleCard);
        // The next step is found by adding one, so these constants must stay consecutive and lead
        // on to kZqtStepTotals.
        animating = step + 1;
        return 1;
    case kZqtStepTotals: {
        // Both hands already hold their third cards, or kZqtNoCard, before these are laid. The
        // totals count two cards only, so that the call does not give away a card still to come,
        // while the third slots decide the branch below.
        const long player = HandTotal(playerHand, 2);
        const long banker = HandTotal(bankerHand, 2);
        const bool playerThird = playerHand[2] != kZqtNoCard;
        const bool bankerThird = bankerHand[2] != kZqtNoCard;
        PlaySpeech(xZqtDealCall(player, banker, playerThird, bankerThird));
        ShowTotals(player, banker);
        if (playerThird)
            animating = kZqtStepPlayerThird;
        else if (!bankerThird) {
            animating = kZqtStepCallEnd;
            ShowSpots();
        } else
            animating = kZqtStepBankerThird;
        return 1;
    }
    case kZqtStepPlayerThird:
        // The card waits for the running call to end, so speech and table stay in step.
        if (!SpeechDone())
            return 1;
        ++cardsShown;
        PlaySample(kZqtSampleCard);
        // Hidden while the card moves, since the old total no longer fits the hand; the next step
        // shows the new one.
        totalsShown = 0;
        animating = kZqtStepPlayerThirdShown;
        return 1;
    case kZqtStepPlayerThirdShown:
        ShowTotals(HandTotal(playerHand, 3), -1);
        // The player's card is down, so the banker either draws after a call of its own or the
        // deal ends here.
        if (bankerHand[2] != kZqtNoCard) {
            PlaySpeech({ kZqtSampleBankerDraws });
            animating = kZqtStepBankerThird;
            return 1;
        }
        ShowSpots();
        return EndAnimation();
    case kZqtStepBankerThird:
        if (!SpeechDone())
            return 1;
        ++cardsShown;
        PlaySample(kZqtSampleCard);
        totalsShown = 0;
        animating = kZqtStepBankerThirdShown;
        return 1;
    case kZqtStepBankerThirdShown:
        ShowTotals(-1, HandTotal(bankerHand, 3));
        ShowSpots();
        return EndAnimation();
    case kZqtStepCallEnd:
        if (!SpeechDone())
            return 1;
        return EndAnimation();
    // --- the result ---
    case kZqtStepResult: {
        // Three slots are passed even for a two-card hand, which relies on HandTotal counting
        // kZqtNoCard as nothing. The naturals are judged on the first two cards alone.
        const long player = HandTotal(playerHand, 3);
        const long banker = HandTotal(bankerHand, 3);
        const bool playerNatural = CMiniBaccaratRules::IsNatural(HandTotal(playerHand, 2));
        const bool bankerNatural = CMiniBaccaratRules::IsNatural(HandTotal(bankerHand, 2));
        ShowTotals(player, banker);
        PlaySpeech(xZqtResultCall(player, banker, playerNatural, bankerNatural, chineseMode != 0));
        animating = kZqtStepResultCall;
        return 1;
    }
    case kZqtStepResultCall:
        if (!SpeechDone())
            return 1;
        // Collecting, paying and returning share loopSeat, so it has to be back at 0 before each
        // of them starts.
        loopSeat = 0;
        animating = kZqtStepCollect;
        return 1;
    case kZqtStepCollect:
    case kZqtStepCollectMove:
        // One seat a pass; the stacks arrive at once.
        while (loopSeat < kZqtSeats) {
            // The seat is advanced before the result is known, so the next call resumes behind the
            // seat that has just moved. Seats with nothing to collect are passed over within the
            // same call.
            if (CollectSeat(loopSeat++)) {
                animating = kZqtStepCollectMove;
                return 1;
            }
        }
        loopSeat = 0;
        animating = kZqtStepPay;
        return 1;
    case kZqtStepPay:
    case kZqtStepPayMove:
        while (loopSeat < kZqtSeats) {
            // Paying starts only after the last seat has been collected, and goes seat by seat in
            // the same way.
            if (PaySeat(loopSeat++)) {
                animating = kZqtStepPayMove;
                return 1;
            }
        }
        // Reached once a round, when no seat is left to pay; the delay before clearing is counted
        // from here.
        OutcomeRoundEnds();
        clearAt = xGetTime() + kZqtClearDelayMs;
        animating = kZqtStepClearWait;
        return 1;
    case kZqtStepClearWait:
        // A negative difference means that clearAt still lies ahead. A replay does not wait for
        // it.
        if (static_cast<long>(xGetTime() - clearAt) < 0 && !IsReplaying())
            return 1;
        HideTotals();
        animating = kZqtStepGather;
        return 1;
    case kZqtStepGather:
        // The cards go to the discard bucket one move at a time, each move
        // waited for (above).
        if (m_view && !IsReplaying() && m_view->GatherNext())
            return 1;
        // Reset only after the last gathering move, when the cards have left the table.
        cardsShown = 0;
        loopSeat = 0;
        animating = kZqtStepReturn;
        return 1;
    case kZqtStepReturn:
        while (loopSeat < kZqtSeats) {
            // The step stays the same between seats; loopSeat alone carries the progress, and the
            // wait at the top lets each seat's chips arrive first.
            if (ReturnSeat(loopSeat++))
                return 1;
        }
        return EndAnimation();
    // --- the cut ---
    case kZqtStepCut:
        // Each phase waits for its moves (above).
        if (cutPhase == 1) {
            if (m_view)
                m_view->CutIntoShoe(IsReplaying());
            // Makes the next call, once the moves are done, take the ending below instead of
            // cutting again.
            cutPhase = 0;
            return 1;
        }
        if (m_view)
            m_view->EndCut();
        return EndAnimation();
    default:
        return xErrorf("CMiniBaccaratClientTable::AnimHandler(), no animation step %ld", step);
    }
}
