/*
 * Carries one seat through a round: a bet is read from the received packet and checked against the
 * player's cash, cards go to the current hand, and the stake ends in a booking. Adding cards,
 * marking a bust, booking and settling work on the current hand, so split and currentHand must be
 * right before those calls. The stake marks decide whether a hand may still be booked: Book sets
 * them, BookBust and SendWin read them first. An insurance result waits in the record until a
 * booking takes it along.
 */
#include "CBlackJackServerPlayer.h"

#include <cmath>

#include "CBlackJackServerTable.h"
#include "common/core/xMessagesLog.h"
#include "common/core/xMoney.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/server/xCashBooking.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"
#include "db/CDBConn.h"

namespace {

const char* const kRefusedText
    = "<Dealer> Your hand could not be booked to your account and has been stopped. Please contact support.";

} // namespace

CBlackJackServerPlayer::CBlackJackServerPlayer(CBlackJackServerTable* table, long seat)
    : seatIndex(seat)
    , m_table(table)
{
    ResetSeat();
}

void CBlackJackServerPlayer::ResetSeat()
{
    betHand1 = betHand2 = totalBet = 0;
    split = 0;
    // Without a split this still means hand 1, see CurrentHandNo; once split is set, hand 2 is the
    // first to play.
    currentHand = 2;
    finalFlag = 0;
    hand[0].Clear();
    hand[1].Clear();
    insured = answered = 0;
    insuranceResult = 0;
    bust[0] = bust[1] = 0;
    stake[0] = stake[1] = EQjStake::Open;
    insuranceStake = 0;
}

unsigned long CBlackJackServerPlayer::PlayerId() const
{
    return m_table->SeatPlayer(seatIndex);
}

long CBlackJackServerPlayer::AddCard(long card)
{
    if (Current().Add(card))
        return 1;
    return xErrorf("%s", CurrentHandNo() == 2 ? "CBlackJackServerPlayer::AddCard: To many cards (hand2)"
                                                : "CBlackJackServerPlayer::AddCard: To many cards (hand1)");
}

long CBlackJackServerPlayer::GetCardValue(long n, long handNo) const
{
    const CBlackJackHand& which = hand[handNo == 2 ? 1 : 0];
    const long card = which.Card(n - 1);
    return card < 0 ? -1 : xQjCardValue(card);
}

TQjFinal CBlackJackServerPlayer::FinalTotal() const
{
    long high = 0;
    long low = 0;
    GetTotals(&high, &low);
    return CBlackJackRules::FinalTotal(high, low, GetCardCount(), split != 0);
}

bool CBlackJackServerPlayer::IsBlackjack() const
{
    return !split && hand[0].IsTwoCard21();
}

bool CBlackJackServerPlayer::MayDouble() const
{
    return m_table->Rules().MayDouble(Current());
}

long CBlackJackServerPlayer::SplitHand()
{
    // Asked before the second card leaves, because after that hand 1 has no pair left to look at.
    // betHand2 is not set here.
    const bool aces = hand[0].IsAcePair();
    split = 1;
    hand[1].Clear();
    hand[1].Add(hand[0].TakeSecond());
    return aces ? 1 : 0;
}

void CBlackJackServerPlayer::MarkBust()
{
    bust[CurrentHandNo() - 1] = 1;
}

bool CBlackJackServerPlayer::AllHandsBust() const
{
    return bust[0] && (!split || bust[1]);
}

double CBlackJackServerPlayer::TotalBet()
{
    totalBet = betHand1 + betHand2 + (insured ? betHand1 / 2 : 0.0);
    return totalBet;
}

double CBlackJackServerPlayer::OutstandingBet() const
{
    double open = 0;
    if (stake[0] == EQjStake::Open)
        open += betHand1;
    if (split && stake[1] == EQjStake::Open)
        open += betHand2;
    // A lost insurance stays owed until Book clears it, a won one costs nothing any more. With a
    // bet of 10 insured for 5 the sum is 15 before the result and after a loss, and 10 after a
    // win.
    if (insuranceResult <= 0)
        open += insuranceStake;
    return xCents(open);
}

// --- bets and insurance -----------------------------------------------------------

long CBlackJackServerPlayer::GetIncomingBets()
{
    static const char* const kWho = "CBlackJackServerPlayer::GetIncomingBets:";
    CKCBL& packet = *m_table->tableNode->GetRecvKCBL();
    double bet = 0;
    long final = 0;
    double cash = 0;
    if (!packet.GetItem("Bet", KDOUBLE, &bet, KEND))
        return xErrorf("%s GetItem 'Bet' failed", kWho);
    // The new bet replaces this seat's old one, so the old one is not held against it. With 100 in
    // cash and 30 committed, 10 of it here, the other seats hold 20 and this seat may bet up to
    // 80.
    if (!m_table->ReadBetFinalAndCash(seatIndex, &final, &cash, kWho))
        return 0;
    // What his other seats have at stake is not his to bet again.
    const double available = xCents(cash - (m_table->GetUserCommittedBets(seatIndex) - OutstandingBet()));

    // A bet must be a real amount on the chip grid, never below 0, and a
    // final one must be a bet.
    const bool refused = !std::isfinite(bet) || bet < 0 || (final && bet == 0) || !xOnChipGrid(bet, kQjBetUnit)
        || xCents(bet) > xCents(m_table->maxTable) || xCents(bet) > available;
    // A refusal also drops the bet accepted earlier. It is answered with success 0 and a bet of 0,
    // and counts as handled: the method's result is that of the send.
    if (refused) {
        betHand1 = 0;
        return SendTableToPlayers(1, 0);
    }
    betHand1 = xCents(bet);
    finalFlag = final;
    if (!m_table->SetBetFlag(seatIndex, final))
        return 0;
    return SendTableToPlayers(1, 1);
}

long CBlackJackServerPlayer::SendTableToPlayers(long packetFlag, long success)
{
    static const char* const kWho = "CBlackJackServerPlayer::SendTableToPlayers:";
    return m_table->SendSeatInfo(seatIndex, "QjPlayerTableInfo", packetFlag, success, kWho,
        [this](CCommNode* node) { return AddBetItems(node, kWho); });
}

long CBlackJackServerPlayer::AddBetItems(CCommNode* node, const char* who) const
{
    if (!node->NewItem("Bet", KDOUBLE, betHand1, KEND))
        return xErrorf("%s NewItem 'bet' failed", who);
    if (!node->NewItem("BetHand2", KDOUBLE, betHand2, KEND))
        return xErrorf("%s NewItem 'betHand2' failed", who);
    return 1;
}

long CBlackJackServerPlayer::SetInsurance(long answer)
{
    // Set even when the purchase fails below, so a seat that cannot pay still counts as having
    // answered.
    answered = 1;
    const unsigned long player = PlayerId();
    double cash = 0;
    m_table->ReadUserCash(player, &cash, "CBlackJackServerPlayer::SetInsurance:");
    const double price = xCents(betHand1 / 2);
    // The committed bets include this seat's own bet, which must stay covered. With 100 in cash
    // and 90 committed, a bet of 20 can be insured for 10, while a bet of 30 would need 15 and
    // stays uninsured.
    insured = answer != 0 && price <= xCents(cash - m_table->GetUserCommittedBets(seatIndex)) ? 1 : 0;
    insuranceStake = insured ? price : 0.0;
    return 1;
}

long CBlackJackServerPlayer::SendInsurance(long pays)
{
    static const char* const kWho = "CBlackJackServerPlayer::SendInsurance:";
    double winAmount = 0;
    if (answered && insured) {
        // A win is held net of the price: for a bet of 10 insured at 5 the result is +10, and the
        // 5 is not charged. Lost, it is -5. The next booking adds the one to its win or the other
        // to its bet.
        if (pays) {
            insuranceResult = betHand1;
            winAmount = betHand1;
        } else {
            insuranceResult = -insuranceStake;
        }
    }
    CCommNode* node = m_table->tableNode;
    if (!m_table->SendEnterPlayerData(node, seatIndex, PlayerId(), "QjInsuranceWin"))
        return xErrorf("%s SendEnterPlayerData failed", kWho);
    if (!node->NewItem("WinAmount", KDOUBLE, winAmount, KEND))
        return xErrorf("%s NewItem 'WinAmount' failed", kWho);
    if (!m_table->SendExitPlayerData(node))
        return xErrorf("%s SendExitPlayerData failed", kWho);
    return 1;
}

// --- bookings ---------------------------------------------------------------------

long CBlackJackServerPlayer::Book(double bet, double win, long winCode, const char* who)
{
    // Does not look at the stake mark itself, so callers must first make sure it is Open, or a
    // hand would be booked twice.
    const unsigned long player = PlayerId();
    if (xBookPlayer(*m_table, player, seatIndex, { bet, kQjCodeBet, win, winCode }, who, kRefusedText)) {
        stake[CurrentHandNo() - 1] = EQjStake::Booked;
        // The insurance went out with this booking; left in place it would be charged or paid
        // again with the other hand of a split.
        insuranceResult = 0;
        insuranceStake = 0;
        return 1;
    }
    // The insurance amounts stay, so the other hand of a split can still carry them.
    stake[CurrentHandNo() - 1] = EQjStake::Stopped;
    xErrorf("%s booking of bet %.2f and win %.2f for player %lu refused; the hand is stopped", who, bet, win, player);
    return 0;
}

long CBlackJackServerPlayer::BookBust()
{
    if (stake[CurrentHandNo() - 1] != EQjStake::Open)
        return 1;
    // The win part holds just a won insurance, as the bust hand itself pays nothing. A refusal
    // needs no handling here because Book has marked the hand Stopped.
    Book(CurrentBet() + InsuranceLoss(), InsuranceWin(), kQjCodeWin, "CBlackJackServerPlayer::BookBust:");
    return 1;
}

// --- settlement -------------------------------------------------------------------

long CBlackJackServerPlayer::AddWinChunk(double winAmount, long winCondition, long splitNo, bool full)
{
    static const char* const kWho = "CBlackJackServerPlayer::SendWin:";
    CCommNode* node = m_table->tableNode;
    if (!m_table->SendEnterPlayerData(node, seatIndex, PlayerId(), "QjPlayerWin"))
        return xErrorf("%s SendEnterPlayerData failed", kWho);
    if (!node->NewItem("WinAmount", KDOUBLE, winAmount, KEND))
        return xErrorf("%s NewItem 'WinAmount' failed", kWho);
    if (full) {
        if (!node->NewItem("WinCondition", KLONG, winCondition, KEND))
            return xErrorf("%s NewItem 'WinCondition' failed", kWho);
        if (!AddBetItems(node, kWho))
            return 0;
    }
    if (!node->NewItem("Split", KLONG, splitNo, KEND))
        return xErrorf("%s NewItem 'split' failed", kWho);
    if (!m_table->SendExitPlayerData(node))
        return xErrorf("%s SendExitPlayerData failed", kWho);
    return 1;
}

long CBlackJackServerPlayer::SendWin(long dealerHigh, long dealerLow, long dealerCards)
{
    const TQjFinal player = FinalTotal();
    const TQjFinal dealer = CBlackJackRules::FinalTotal(dealerHigh, dealerLow, dealerCards, false);
    const double stakeAmount = CurrentBet();
    const long splitNo = split ? CurrentHandNo() : 0;
    // A hand marked bust (over 21, given up, or out of time) has lost,
    // whatever its total.
    const TQjPayRow& row = CurrentBust() ? CBlackJackRules::PayRow(EQjOutcome::PlayerBust)
                                         : CBlackJackRules::Settle(player, dealer);
    // The payout is gross and includes the stake: with a factor of 2 a stake of 10 pays out 20,
    // and 10 is announced further down.
    double payout = xCents(row.payout * stakeAmount);
    long condition = row.winCondition;

    bool paid = true;
    switch (stake[CurrentHandNo() - 1]) {
    case EQjStake::Open:
        paid = Book(stakeAmount + InsuranceLoss(), payout + InsuranceWin(), kQjCodeWin,
                   "CBlackJackServerPlayer::SendWin:")
            != 0;
        break;
    case EQjStake::Booked:
        break; // booked when it went bust
    case EQjStake::Stopped:
        paid = false;
        break;
    }
    if (!paid) {
        // Nothing was collected: nothing is announced as won.
        payout = 0;
        condition = kQjWinLost;
    }
    const double net = payout - stakeAmount > 0 ? xCents(payout - stakeAmount) : 0.0;
    m_table->settledCards += GetCardCount();
    return AddWinChunk(net, condition, splitNo, true);
}

long CBlackJackServerPlayer::SendWin()
{
    // The bonus equals the current bet and is booked as a win alone. Neither the stake mark nor
    // the insurance is touched, so this does not replace the hand's ordinary settlement.
    const double bonus = CurrentBet();
    const long splitNo = split ? CurrentHandNo() : 0;
    double paid = 0;
    if (bonus > 0) {
        const unsigned long player = PlayerId();
        const long code = CurrentHandNo() == 2 ? kQjCodeSevensHand2 : kQjCodeWin;
        if (xBookPlayer(*m_table, player, seatIndex, { 0.0, kQjCodeBet, bonus, code, ECashBooking::Win },
                "CBlackJackServerPlayer::SendWin:", kRefusedText))
            paid = xCents(bonus);
    }
    return AddWinChunk(paid, 0, splitNo, false);
}

// --- store ------------------------------------------------------------------------

long CBlackJackServerPlayer::Store()
{
    CServerTableBase& t = *m_table;
    long ok = t.SSAddDouble(betHand1) & t.SSAddDouble(betHand2) & t.SSAddDouble(totalBet);
    for (long value : { split, currentHand, seatIndex, finalFlag, hand[0].Count(), hand[1].Count(), insured, answered })
        ok &= t.SSAddLong(value);
    ok &= t.SSAddDouble(insuranceResult);
    // All places of both hands are written, used or not, alternating between the hands, so the
    // record's length does not depend on the cards dealt. Restore must read in the same order.
    for (long i = 0; i < kQjMaxCards; ++i) {
        ok &= t.SSAddLong(hand[0].Cards()[i]);
        ok &= t.SSAddLong(hand[1].Cards()[i]);
    }
    // What the seat's round needs beyond that to go on exactly where it
    // stopped: the bust marks, the stakes and the insurance price.
    for (long value : { bust[0], bust[1], static_cast<long>(stake[0]), static_cast<long>(stake[1]) })
        ok &= t.SSAddLong(value);
    ok &= t.SSAddDouble(insuranceStake);
    return ok ? 1 : 0;
}

long CBlackJackServerPlayer::Restore()
{
    CServerTableBase& t = *m_table;
    const auto isFlag = [](long value) { return value == 0 || value == 1; };
    const auto isMoney = [](double value) { return std::isfinite(value) && value >= 0; };
    double bets[3] = {};
    for (double& value : bets)
        t.SSGetDouble(&value);
    // In order: split, current hand, seat, final flag, the card counts of hands 1 and 2, insured,
    // answered.
    long longs[8] = {};
    for (long& value : longs)
        t.SSGetLong(&value);
    double result = 0;
    t.SSGetDouble(&result);
    long cards[2][kQjMaxCards] = {};
    for (long i = 0; i < kQjMaxCards; ++i) {
        t.SSGetLong(&cards[0][i]);
        t.SSGetLong(&cards[1][i]);
    }
    long extra[4] = {};
    for (long& value : extra)
        t.SSGetLong(&value);
    double price = 0;
    t.SSGetDouble(&price);

    const long counts[2] = { longs[4], longs[5] };
    // The stored seat number must be this seat's own, which catches a record read for the wrong
    // seat. The insurance result need only be finite, as a lost insurance makes it negative; the
    // stake marks must be 0 to 2 for the cast below.
    bool good = isMoney(bets[0]) && isMoney(bets[1]) && isMoney(bets[2]) && isFlag(longs[0])
        && (longs[1] == 1 || longs[1] == 2) && longs[2] == seatIndex && isFlag(longs[3]) && isFlag(longs[6])
        && isFlag(longs[7]) && std::isfinite(result) && isFlag(extra[0]) && isFlag(extra[1]) && extra[2] >= 0
        && extra[2] <= 2 && extra[3] >= 0 && extra[3] <= 2 && isMoney(price);
    for (int h = 0; h < 2 && good; ++h) {
        // The count is checked before it limits the loop over the card places. Places beyond it
        // are not checked, since Clear leaves old cards there.
        good = counts[h] >= 0 && counts[h] <= kQjMaxCards;
        for (long i = 0; good && i < counts[h]; ++i)
            good = cards[h][i] >= 0 && cards[h][i] < kQjDeckCards;
    }
    if (!good)
        return xErrorf("CBlackJackServerPlayer::Restore: the stored record of seat %ld is damaged", seatIndex);

    betHand1 = bets[0];
    betHand2 = bets[1];
    totalBet = bets[2];
    split = longs[0];
    currentHand = longs[1];
    finalFlag = longs[3];
    for (int h = 0; h < 2; ++h) {
        hand[h].Clear();
        for (long i = 0; i < counts[h]; ++i)
            hand[h].Add(cards[h][i]);
        bust[h] = extra[h];
        stake[h] = static_cast<EQjStake>(extra[2 + h]);
    }
    insured = longs[6];
    answered = longs[7];
    insuranceResult = result;
    insuranceStake = price;
    return 1;
}
