// The caribbean stud client table's animation phases: the jackpot coins, the
// deal, the dealer's hand and its announcement, the folds, the settlement
// seat by seat, the chips going to the players and the cards being gathered.
// Without a window every move is at its end at once, so a phase does its
// work and goes on in the same pass.
#include "CCaribbeanPokerClientTable.h"

#include <algorithm>
#include <vector>

#include "CCaribbeanPokerClientView.h"
#include "common/table/panel/CChipStack.h"
#include "corekit/CRect.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "feltview/CCardTable.h"

namespace {

// The voice of a hand, by category: the dealer's and the player's samples
// (0: none).
constexpr long kDealerVoice[kVqCategories] = { 0, 26, 27, 28, 29, 30, 31, 33, 32, 34, 35 };
constexpr long kPlayerVoice[kVqCategories] = { 0, 0, 38, 39, 40, 41, 42, 44, 43, 45, 46 };
constexpr long kVoiceOpening = 36;
constexpr long kVoiceHigh = 47;
constexpr long kVoiceAce = 8;
constexpr long kVoiceValueBase = 9;

} // namespace

long CCaribbeanPokerClientTable::PhaseEnd()
{
    return EndAnimation();
}

void CCaribbeanPokerClientTable::OutcomeRoundStarts()
{
    // The player's first seat with a bet in this round; the money counts
    // the bets in, as the server holds it.
    outcomeSeat = -1;
    for (long seat = 0; seat < kVqSeats && outcomeSeat < 0; ++seat)
        if (IsOwnSeat(seat) && vqPlayers[seat].SeatTotalBet(1) > 0)
            outcomeSeat = seat;
    roundOutcome.RoundStarts(outcomeSeat >= 0 ? SeatMoney(outcomeSeat) : 0.0, outcomeSeat >= 0);
    m_outcomeText.clear();
}

void CCaribbeanPokerClientTable::OutcomeRoundEnds()
{
    // A player who left the seat in the round has no outcome shown. The
    // server's money comes with the next round; the cash shown has taken
    // the stake and every pile handed back already.
    if (outcomeSeat < 0 || !IsOwnSeat(outcomeSeat))
        roundOutcome.Clear();
    roundOutcome.RoundEnds(outcomeSeat >= 0 ? displayedCash[outcomeSeat] : 0.0);
    CRoundOutcome::TTexts lines;
    lines.Read(m_script, kVqOutcomeStrings);
    m_outcomeText = roundOutcome.Text(translate, lines);
}

long CCaribbeanPokerClientTable::AnimHandler()
{
    switch (animating) {
    case kVqPhaseCoins: {
        const unsigned long now = xGetTime();
        if (now - coinClock <= static_cast<unsigned long>(jpCoinDelay))
            return 1;
        coinClock = now;
        for (long seat = 0; seat < kVqSeats; ++seat) {
            if (vqPlayers[seat].jackpotState == kVqJackpotPlaced) {
                vqPlayers[seat].jackpotState = kVqJackpotDropped;
                PlaySample(kVqSampleCoin);
                DrawSeatChips(0, 1);
                return 1;
            }
        }
        return PhaseEnd();
    }
    case kVqPhaseDeal:
        // One card at a time; each waits for the one before to land (at
        // once when nothing is seen moving).
        do {
            if (!WaitCards(0))
                return 1;
            if (packetAnimated >= packetCount)
                return FinishPacket();
            if (!DealNextCard())
                return 0;
        } while (CardsAtOnce());
        return 1;
    case kVqPhaseDealerTurn:
        return WaitCards(0) ? PhaseEnd() : 1;
    case kVqPhaseDealerSort:
        // The dealer's five cards lie a moment as dealt before they are
        // sorted and named.
        if (++sortPasses <= 3)
            return 1;
        sortPasses = 0;
        vqPlayers[kVqDealer].SortHandCards();
        if (m_gui)
            cardTable->DrawPocket(kVqDealer, 0);
        StartVoiceSequence();
        BeginAnimation(kVqPhaseVoice);
        return 1;
    case kVqPhaseVoice:
        return VoicePass();
    case kVqPhaseFolds:
        return FoldStep();
    case kVqPhaseFoldChips: {
        long done = 1;
        if (m_chipSlide && m_view && !m_view->SlideStep(&done))
            return 0;
        if (!done)
            return 1;
        m_chipSlide = 0;
        BeginAnimation(kVqPhaseFoldCards);
        return 1;
    }
    case kVqPhaseFoldCards: {
        long done = 0;
        do {
            if (!WaitCards(1))
                return 1;
            if (!ClearCardsStep(&done, decidingSeat))
                return 0;
            if (done) {
                vqPlayers[decidingSeat].RemoveCards();
                BeginAnimation(kVqPhaseFolds);
                return 1;
            }
        } while (CardsAtOnce());
        return 1;
    }
    case kVqPhaseSettleNext:
        return SettleNextSeat();
    case kVqPhaseSettle: {
        long done = 0;
        if (!SettleStep(decidingSeat, &done))
            return 0;
        if (done) {
            settleWaitUntil = xGetTime() + static_cast<unsigned long>(moveDelay);
            BeginAnimation(kVqPhaseSettleWait);
        }
        return 1;
    }
    case kVqPhaseSettleWait:
        if (static_cast<long>(xGetTime() - settleWaitUntil) < 0)
            return 1;
        stamping = 0;
        BeginAnimation(kVqPhaseToPlayer);
        return 1;
    case kVqPhaseToPlayer: {
        long done = 0;
        if (!MoveBetsOnTableToPlayers(&done, decidingSeat))
            return 0;
        if (done)
            BeginAnimation(kVqPhaseGatherSeat);
        return 1;
    }
    case kVqPhaseGatherSeat: {
        long done = 0;
        do {
            if (!WaitCards(1))
                return 1;
            if (!ClearCardsStep(&done, decidingSeat))
                return 0;
            if (done) {
                if (decidingSeat >= 0 && decidingSeat < kVqSeats)
                    vqPlayers[decidingSeat].ResetSeat();
                BeginAnimation(kVqPhaseSettleNext);
                return 1;
            }
        } while (CardsAtOnce());
        return 1;
    }
    case kVqPhaseGatherDealer: {
        long done = 0;
        do {
            if (!WaitCards(1))
                return 1;
            if (!ClearDealerStep(&done))
                return 0;
            if (done) {
                OutcomeRoundEnds();
                return PhaseEnd();
            }
        } while (CardsAtOnce());
        return 1;
    }
    case kVqPhaseRefused: {
        iconsFrozen = 1;
        long done = 0;
        ReturnRefusedBetsStep(&done);
        if (!done)
            return 1;
        iconsFrozen = 0;
        betsChanged = 1;
        DrawSeatChips(1, 0);
        UpdatePlayerIcons();
        return PhaseEnd();
    }
    default:
        return 1;
    }
}

long CCaribbeanPokerClientTable::DealNextCard()
{
    if (packetPocket < 0 || packetPocket > kVqDealer)
        return xErrorf("%s", "CCaribbeanPokerClientTable::AnimCard: Couldn't animate card");
    CCaribbeanPokerClientPlayer& record = vqPlayers[packetPocket];
    const long before = record.GetNumCards();
    const long card = packetCards[packetAnimated++];
    // The new card shows where the top card lay and the top card moves on.
    bool added = false;
    if (before == 0) {
        added = record.AddCard(card) != 0;
    } else {
        const long top = record.GetTopCard();
        added = record.GetNumCards() < kVqHandCards && record.ChangeCard(before, card) && record.AddCard(top);
    }
    if (!added || !AnimCard(packetPocket, 0))
        return xErrorf("%s", "CCaribbeanPokerClientTable::AnimCard: Couldn't animate card");
    if (before == 0)
        PlaySample(kVqSampleCard);
    else if (before == 1)
        PlaySample(kVqSampleSecondCard);
    return 1;
}

long CCaribbeanPokerClientTable::FinishPacket()
{
    CCaribbeanPokerClientPlayer& record = vqPlayers[packetPocket];
    const long n = record.GetNumCards();
    if (packetPocket == kVqDealer) {
        if (n == 1) {
            if (!AnimCard(kVqDealer, 1))
                return xErrorf("%s", "CCaribbeanPokerClientTable::AnimCard: Couldn't animate card");
            BeginAnimation(kVqPhaseDealerTurn);
            return 1;
        }
        if (n == kVqHandCards) {
            long qualifies = 0;
            const long category = record.EvaluateHand(nullptr, nullptr, nullptr, &qualifies);
            for (long& sample : sampleSequence)
                sample = -1;
            if (!qualifies)
                sampleSequence[0] = kVqSampleNotQualified;
            else if (category > 0 && category < kVqCategories)
                sampleSequence[0] = kDealerVoice[category];
            sortPasses = 0;
            BeginAnimation(kVqPhaseDealerSort);
            return 1;
        }
        return PhaseEnd();
    }
    if (IsOwnSeat(packetPocket) && n == kVqHandCards)
        return StartHandVoice(packetPocket);
    return PhaseEnd();
}

long CCaribbeanPokerClientTable::StartHandVoice(long seat)
{
    long sorted[kVqHandCards] = {};
    const long category = vqPlayers[seat].EvaluateHand(nullptr, nullptr, sorted, nullptr);
    for (long& sample : sampleSequence)
        sample = -1;
    if (category >= WIN_PAIR && category < kVqCategories) {
        sampleSequence[0] = kPlayerVoice[category];
    } else {
        const long value = sorted[0] % 13;
        sampleSequence[0] = kVoiceOpening;
        sampleSequence[1] = value == 0 ? kVoiceAce : value + kVoiceValueBase;
        sampleSequence[2] = kVoiceHigh;
    }
    BeginAnimation(kVqPhaseVoice);
    return 1;
}

long CCaribbeanPokerClientTable::FoldStep()
{
    if (foldCounter >= kVqSeats)
        return PhaseEnd();
    ++foldCounter;
    decidingSeat = kVqSeats - foldCounter;
    CCaribbeanPokerClientPlayer& record = vqPlayers[decidingSeat];
    if (record.status == kVqActionFold && !record.folded) {
        record.folded = 1;
        // The ante goes to the dealer (sliding there in a window).
        long x = 0;
        long y = 0;
        ChipSpot(decidingSeat, 0, &x, &y);
        m_chipSlide = m_view && !reconnecting ? m_view->SlideChips(record.ante, x, y, -1, 20) : 0;
        record.ante = 0;
        betsChanged = 1;
        DrawSeatChips(0, 0);
        BeginAnimation(kVqPhaseFoldChips);
    }
    return 1;
}

long CCaribbeanPokerClientTable::SettleNextSeat()
{
    --decidingSeat;
    if (decidingSeat < 0) {
        m_clearStep = 0;
        BeginAnimation(kVqPhaseGatherDealer);
        return 1;
    }
    const CCaribbeanPokerClientPlayer& record = vqPlayers[decidingSeat];
    if (!record.called || record.folded)
        return 1;
    if (record.winCondition == kVqWinWon && record.callWin > 0)
        PlaySample(kVqSampleCallWon);
    settlePass = 0;
    BeginAnimation(kVqPhaseSettle);
    return 1;
}

long CCaribbeanPokerClientTable::SettleStep(long seat, long* done)
{
    *done = 0;
    if (seat < 0 || seat >= kVqSeats) {
        *done = 1;
        return 1;
    }
    if (m_chipSlide) {
        long arrived = 1;
        if (m_view && !m_view->SlideStep(&arrived))
            return 0;
        if (!arrived)
            return 1;
        m_chipSlide = 0;
        return EndSettlePass(seat, done);
    }
    // Pass 0 settles the ante, pass 1 the call: a win comes from the dealer
    // and stays stamped beside the bet, a loss goes to the dealer.
    const CCaribbeanPokerClientPlayer& record = vqPlayers[seat];
    long dealerX = 0;
    long dealerY = 0;
    DealerPoint(&dealerX, &dealerY);
    const long betSpot = settlePass == 0 ? 0 : 1;
    const long winSpot = settlePass == 0 ? 2 : 3;
    const bool won = settlePass == 0 ? record.anteWin != 0 : record.callWin != 0 || record.winCondition == kVqWinWon;
    long x = 0;
    long y = 0;
    const bool moving = m_view && !reconnecting;
    if (won) {
        ChipSpot(seat, winSpot, &x, &y);
        const double amount = settlePass == 0 ? record.anteWin : record.callWin;
        m_chipSlide = moving ? m_view->MoveChips(1, amount, dealerX, dealerY, x, y, 20) : 0;
    } else {
        HideChipStatic(seat, betSpot);
        HideChipStatic(seat, winSpot);
        ChipSpot(seat, betSpot, &x, &y);
        const double amount = settlePass == 0 ? record.ante : 2 * record.ante;
        m_chipSlide = moving ? m_view->MoveChips(0, amount, x, y, dealerX, dealerY, 20) : 0;
    }
    // The next calls carry the pile on; without one the pass ends now.
    if (m_chipSlide)
        return 1;
    return EndSettlePass(seat, done);
}

long CCaribbeanPokerClientTable::EndSettlePass(long seat, long* done)
{
    StampSettledChips(seat, settlePass);
    if (++settlePass < 2)
        return 1;
    // A tie wins nothing and loses nothing: only a lost seat's ante goes.
    if (vqPlayers[seat].anteWin == 0 && vqPlayers[seat].winCondition == kVqWinLost)
        vqPlayers[seat].ante = 0;
    *done = 1;
    return 1;
}

long CCaribbeanPokerClientTable::StampSettledChips(long seat, long pass)
{
    stamping = 1;
    const CCaribbeanPokerClientPlayer& record = vqPlayers[seat];
    std::vector<long> spots;
    if (pass == 0 && record.anteWin != 0)
        spots = { 0, 2, 1 };
    else if (pass == 1 && (record.callWin != 0 || record.winCondition == kVqWinWon))
        spots = { 0, 2, 1, 3 };
    else if (pass == 1 && record.anteWin != 0)
        spots = { 0, 2 };
    // The piles overlap: the one further back is stamped first.
    std::stable_sort(spots.begin(), spots.end(), [&](long a, long b) {
        long ax = 0;
        long ay = 0;
        long bx = 0;
        long by = 0;
        ChipSpot(seat, a, &ax, &ay);
        ChipSpot(seat, b, &bx, &by);
        return ay < by;
    });
    const double amounts[4] = { record.ante, 2 * record.ante, record.anteWin, record.callWin };
    for (long spot : spots) {
        HideChipStatic(seat, spot);
        long x = 0;
        long y = 0;
        ChipSpot(seat, spot, &x, &y);
        settleStamps.emplace_back(spot, amounts[spot]);
        if (m_view && !reconnecting)
            m_view->StampChips(amounts[spot], x, y);
    }
    return 1;
}

long CCaribbeanPokerClientTable::MoveBetsOnTableToPlayers(long* done, long seat)
{
    *done = 1;
    if (seat < 0 || seat >= kVqSeats)
        return 1;
    if (m_chipSlide) {
        // The seat's chips are on their way to the player.
        long arrived = 1;
        if (m_view && !m_view->SlideStep(&arrived))
            return 0;
        if (!arrived) {
            *done = 0;
            return 1;
        }
        m_chipSlide = 0;
        UpdateCashTexts();
        return 1;
    }
    CCaribbeanPokerClientPlayer& record = vqPlayers[seat];
    double amount = record.SeatWinTotal();
    if (amount > 0) {
        // The winnings, the stake of ante and call and the ante's win stand
        // stamped in the cloth: the seat's corner of the table is cleared
        // before the pile of all of it leaves.
        amount += 3 * record.ante;
        ClearSeatChips(seat, amount);
    } else {
        amount += record.SeatTotalBet(0);
    }
    // The pile starts amid the spots that hold chips.
    const bool holds[4] = { record.ante != 0, true, record.anteWin != 0, record.callWin != 0 };
    long fromX = 0;
    long fromY = 0;
    long spots = 0;
    for (long spot = 0; spot < 4; ++spot) {
        if (!holds[spot])
            continue;
        long x = 0;
        long y = 0;
        ChipSpot(seat, spot, &x, &y);
        fromX += x;
        fromY += y;
        ++spots;
    }
    fromX /= spots;
    fromY /= spots;
    returnedFrom[0] = fromX;
    returnedFrom[1] = fromY;
    // What the settlement reports is money the seat holds again.
    if (amount > 0)
        displayedCash[seat] += amount;
    record.ante = record.anteWin = record.callWin = 0;
    if (amount > 0 && m_view && !reconnecting && m_view->SlideChips(amount, fromX, fromY, seat, 10)) {
        m_chipSlide = 1;
        *done = 0;
        return 1;
    }
    UpdateCashTexts();
    return 1;
}

CRect CCaribbeanPokerClientTable::SeatChipBox(long seat, long height) const
{
    long x = 0;
    long y = 0;
    ChipSpot(seat, 0, &x, &y);
    long lowX = x;
    long highX = x;
    long lowY = y;
    long highY = y;
    for (long spot = 1; spot < 4; ++spot) {
        ChipSpot(seat, spot, &x, &y);
        lowX = std::min(lowX, x);
        highX = std::max(highX, x);
        lowY = std::min(lowY, y);
        highY = std::max(highY, y);
    }
    const TVqTableData& d = tableData;
    return CRect(lowX - d.chipXSize / 2, lowY + d.chipYSize / 2 - height, highX + d.chipXSize / 2,
        highY + d.chipYSize / 2);
}

void CCaribbeanPokerClientTable::ClearSeatChips(long seat, double amount)
{
    CScreenBase* screen = m_gui && glb ? glb->activeScreen : nullptr;
    if (!screen || !m_view || !m_view->Chips() || reconnecting)
        return;
    // The pile of the whole amount is as tall as the box must reach above
    // the furthest spot.
    if (!m_winBitmap)
        m_winBitmap = std::make_unique<CBitmap>();
    // An amount the chips cannot pile (not whole cents) clears the spots'
    // own piles only.
    long height = 0;
    m_view->Chips()->CreateChipBitmap(amount, m_winBitmap.get(), &height);
    const CRect box = SeatChipBox(seat, height);
    screen->PushClip();
    screen->SetClip(box.left, box.top, box.right, box.bottom);
    m_view->DrawTablePicture();
    screen->PopClip();
    RedrawPockets(&box);
}

long CCaribbeanPokerClientTable::ReturnRefusedBetsStep(long* done)
{
    *done = 0;
    if (!refusedStarted) {
        refusedStarted = 1;
        refusedSeat = 0;
        bool any = false;
        for (long seat = 0; seat < kVqSeats; ++seat) {
            const CCaribbeanPokerClientPlayer& record = vqPlayers[seat];
            refusedAnte[seat] = IsOwnSeat(seat) && record.confirmedAnte == 0 && record.ante != 0
                ? static_cast<double>(static_cast<long>(record.ante))
                : 0.0;
            any = any || refusedAnte[seat] != 0;
        }
        if (any)
            PlaySample(kVqSampleRefused);
    }
    for (; refusedSeat < kVqSeats; ++refusedSeat) {
        if (refusedAnte[refusedSeat] == 0)
            continue;
        vqPlayers[refusedSeat].ResetSeat();
        refusedAnte[refusedSeat] = 0;
    }
    *done = 1;
    return 1;
}
