/*
 * Holds one seat's bets, cards and result on the server for a round, from the bet packet to the
 * win message. GetIncomingBets sets ante and bonus, AddCard fills the hand, then CalcWin or
 * SetBust books the result through the table and leaves the amounts that SendWin sends. The dealer
 * is an object of the same class, handed to CalcWin. Store and Restore carry the record through
 * the game store, and settled tells Stake that nothing is at risk any more.
 */
#include "CCaribbeanPokerServerPlayer.h"

#include <cmath>
#include <cstring>

#include "CCaribbeanPokerServerTable.h"
#include "common/cards/CPokerCalc.h"
#include "common/core/xMoney.h"
#include "common/table/CPlayerConnection.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"

namespace {

const char* const kRefusedText
    = "<Dealer> Your hand could not be booked to your account: it neither cost nor paid. Please contact support.";

} // namespace

CCaribbeanPokerServerPlayer::CCaribbeanPokerServerPlayer(CCaribbeanPokerServerTable* table, CPokerCalc* calc, long seat)
    : seatIndex(seat)
    , m_table(table)
    , m_calc(calc)
{
    ResetSeat();
}

void CCaribbeanPokerServerPlayer::ResetSeat()
{
    ante = 0;
    bonus = 0;
    decision = kVqActionNone;
    settlementMark = 0;
    winCondition = kVqWinLost;
    anteWin = betWin = jackpotWin = 0;
    totalBet = 0;
    finalFlag = 0;
    // Card id 0 is a real card, so cardCount and not the array tells what the seat holds.
    for (long& card : cards)
        card = 0;
    cardCount = 0;
    folded = 0;
    settled = 0;
}

unsigned long CCaribbeanPokerServerPlayer::PlayerId() const
{
    return m_table->SeatPlayer(seatIndex);
}

long CCaribbeanPokerServerPlayer::AddCard(long card)
{
    // Evaluation needs exactly kVqHandCards cards, and the array has no room for more.
    if (cardCount >= kVqHandCards)
        return xErrorf("%s", "CCaribbeanPokerServerPlayer::AddCard: To many cards (hand1)");
    cards[cardCount++] = card;
    return 1;
}

double CCaribbeanPokerServerPlayer::TotalBet()
{
    // The call is left out here: ante 10 with a jackpot bet of 1 gives 11, also after a call.
    // Stake counts the call.
    totalBet = xVqCents(ante + (HasJackpotBet() ? m_table->jackpot.jackpotBet : 0.0));
    return totalBet;
}

double CCaribbeanPokerServerPlayer::Stake() const
{
    // A booked round has nothing left at stake, and without an ante a jackpot bet does not count
    // either.
    if (settled || ante <= 0)
        return 0;
    // A call adds two antes to the first. With ante 10 and a jackpot bet of 1 the stake is 31
    // after a call, and 11 before the decision or after a fold.
    const double antes = decision == kVqActionCall && !folded ? 3.0 : 1.0;
    return xVqCents(antes * ante + (HasJackpotBet() ? m_table->jackpot.jackpotBet : 0.0));
}

long CCaribbeanPokerServerPlayer::EvaluateHand(long* score, long* kicker, long* sorted, long* qualifies)
{
    TVqHand hand;
    if (cardCount != kVqHandCards || !CCaribbeanPokerRules::Evaluate(*m_calc, cards, &hand, sorted, qualifies)) {
        xErrorf("CCaribbeanPokerServerPlayer::EvaluateHand: seat %ld holds no hand of five cards", seatIndex);
        // Failure is -1 because 0 is a possible category; callers test for a value below 0. The
        // output pointers may be null when a caller does not need them.
        return -1;
    }
    if (score)
        *score = hand.score;
    if (kicker)
        *kicker = hand.kicker;
    return hand.category;
}

long CCaribbeanPokerServerPlayer::SortHand()
{
    // The sorted cards go to a local array first, so a hand that cannot be evaluated stays as it
    // was.
    long sorted[kVqHandCards] = {};
    if (EvaluateHand(nullptr, nullptr, sorted, nullptr) < 0)
        return 0;
    std::memcpy(cards, sorted, sizeof(cards));
    return 1;
}

// --- bets ---------------------------------------------------------------------------

long CCaribbeanPokerServerPlayer::GetIncomingBets()
{
    static const char* const kWho = "CCaribbeanPokerServerPlayer::GetIncomingBets:";
    CKCBL& packet = *m_table->tableNode->GetRecvKCBL();
    double given = 0;
    long givenBonus = 0;
    long final = 0;
    // Everything is read before the seat changes, so a packet with a missing item returns 0 and
    // leaves the bets alone. A bet that breaks the rules is not such an error: it is answered with
    // success 0.
    if (!packet.GetItem("Ante", KDOUBLE, &given, KEND))
        return xErrorf("%s GetItem 'Bet' failed", kWho);
    if (!packet.GetItem("Bonus", KLONG, &givenBonus, KEND))
        return xErrorf("%s GetItem 'Bonus' failed", kWho);
    double cash = 0;
    if (!m_table->ReadBetFinalAndCash(seatIndex, &final, &cash, kWho))
        return 0;
    const unsigned long player = PlayerId();
    // What his other seats have at stake is not his to bet again.
    const double available = xVqCents(cash - m_table->StakeOfOtherSeats(player, seatIndex));
    const bool jackpotBet = xVqHasJackpotBet(givenBonus);
    const double jackpotPrice = jackpotBet ? xVqCents(m_table->jackpot.jackpotBet) : 0.0;

    // An ante is a real amount on the chip grid, never below 0; it leaves
    // room for the call of two antes and the jackpot bet. A jackpot bet
    // needs a jackpot to play for.
    const char* message = nullptr;
    // The test for a finite number comes first, so that NaN or infinity never reaches the grid and
    // limit checks.
    const bool refused = !std::isfinite(given) || given < 0 || !xOnChipGrid(given, kVqBetUnit)
        || (jackpotBet && !m_table->localJackpot)
        || !m_limits.CheckBet(xVqCents(given), available - jackpotPrice, m_table->minTable, m_table->maxTable, 0,
            &message, 1);
    if (refused) {
        // A refusal also wipes an ante accepted earlier, and the reply carries the zeros to the
        // players.
        ante = 0;
        bonus = 0;
        return SendTableToPlayers(1, 0);
    }
    ante = xVqCents(given);
    bonus = givenBonus;
    finalFlag = final;
    if (!m_table->SetBetFlag(seatIndex, final))
        return 0;
    return SendTableToPlayers(1, 1);
}

long CCaribbeanPokerServerPlayer::SendTableToPlayers(long packetFlag, long success)
{
    static const char* const kWho = "CCaribbeanPokerServerPlayer::SendTableToPlayers:";
    // The lambda returns 1L because all its returns must have the same type as xErrorf's result.
    return m_table->SendSeatInfo(seatIndex, "VqPlayerTableInfo", packetFlag, success, kWho, [this](CCommNode* node) {
        if (!node->NewItem("Ante", KDOUBLE, ante, KEND))
            return xErrorf("%s NewItem 'bet' failed", kWho);
        if (!node->NewItem("Bonus", KLONG, bonus, KEND))
            return xErrorf("%s NewItem 'betHand2' failed", kWho);
        return 1L;
    });
}

// --- settlement -----------------------------------------------------------------------

double CCaribbeanPokerServerPlayer::PayJackpot(long category) const
{
    // The jackpot's size is read at the moment of the call, so a share of it depends on when the
    // seat is settled.
    return CCaribbeanPokerRules::JackpotWin(category, m_table->GetMegaJPSize(), m_table->jackpot);
}

long CCaribbeanPokerServerPlayer::Book(double stake, double win, const char* who)
{
    // Marked before the booking and whatever its result, so Stake gives 0 from here on even for a
    // refused settlement.
    settled = 1;
    return m_table->BookSettlement(seatIndex, stake, kVqCodeBet, win, kVqCodeWin, who, kRefusedText);
}

long CCaribbeanPokerServerPlayer::CalcWin(CCaribbeanPokerServerPlayer& dealer)
{
    long qualifies = 0;
    TVqHand dealerHand;
    // Only the dealer's hand is asked whether it qualifies. A failed evaluation leaves -1 in the
    // category, and the check below returns before anything is booked.
    dealerHand.category = dealer.EvaluateHand(&dealerHand.score, &dealerHand.kicker, nullptr, &qualifies);
    TVqHand seatHand;
    seatHand.category = EvaluateHand(&seatHand.score, &seatHand.kicker, nullptr, nullptr);
    if (dealerHand.category < 0 || seatHand.category < 0)
        return 0;

    const double a = xVqCents(ante);
    const EVqOutcome outcome = CCaribbeanPokerRules::Compare(seatHand, dealerHand, qualifies != 0);
    const TVqCallWin call = CCaribbeanPokerRules::CallWin(outcome, seatHand.category, a, m_table->jackpot.payoutLimit);
    // The jackpot bet plays whatever the hand does against the dealer.
    const double price = HasJackpotBet() ? xVqCents(m_table->jackpot.jackpotBet) : 0.0;
    const double fromJackpot = HasJackpotBet() ? PayJackpot(seatHand.category) : 0.0;
    // Stake and gross win go out in one booking. With ante 10, a jackpot bet of 1 that wins
    // nothing and a pay of 2 to 1, the stake is 31 and the win 20 + 60 = 80.
    if (!Book(3 * a + price, call.anteWin + call.betWin + fromJackpot,
            "CCaribbeanPokerServerPlayer::CalcWin:")) {
        // The round did not count for the account, so the seat must not announce a win. The return
        // is still 1, as the seat is done.
        winCondition = kVqWinLost;
        anteWin = betWin = jackpotWin = 0;
        return 1;
    }
    winCondition = call.winCondition;
    jackpotWin = fromJackpot;
    // The message carries net wins: in the example anteWin is 20 - 10 = 10 and betWin 60 - 20 =
    // 40. A lost stake shows as 0, not as a negative amount.
    anteWin = std::fmax(0.0, xVqCents(call.anteWin - a));
    // The jackpot win is already part of betWin, so adding jackpotWin to it would count it twice.
    betWin = std::fmax(0.0, xVqCents(fromJackpot + call.betWin - 2 * a));
    return 1;
}

long CCaribbeanPokerServerPlayer::SetBust()
{
    // The jackpot bet is charged along with the ante, and the hand is not evaluated for it.
    const double price = HasJackpotBet() ? xVqCents(m_table->jackpot.jackpotBet) : 0.0;
    Book(xVqCents(ante) + price, 0.0, "CCaribbeanPokerServerPlayer::SetBust:");
    // Cleared only after Book has used it; SendWin then reports an ante of 0.
    ante = 0;
    winCondition = kVqWinLost;
    anteWin = betWin = jackpotWin = 0;
    return 1;
}

long CCaribbeanPokerServerPlayer::SendWin()
{
    static const char* const kWho = "CCaribbeanPokerServerPlayer::SendWin:";
    // CalcWin or SetBust must have run before, as the message only repeats the amounts they left.
    CCommNode* node = m_table->tableNode;
    if (!m_table->SendEnterPlayerData(node, seatIndex, PlayerId(), "VqPlayerWin"))
        return xErrorf("%s SendEnterPlayerData failed", kWho);
    if (!node->NewItem("AnteWin", KDOUBLE, anteWin, KEND))
        return xErrorf("%s NewItem 1 failed", kWho);
    if (!node->NewItem("BetWin", KDOUBLE, betWin, KEND))
        return xErrorf("%s NewItem 2 failed", kWho);
    if (!node->NewItem("WinCondition", KLONG, winCondition, KEND))
        return xErrorf("%s NewItem 3 failed", kWho);
    if (!node->NewItem("Ante", KDOUBLE, ante, KEND))
        return xErrorf("%s NewItem 4 failed", kWho);
    if (jackpotWin != 0 && !m_table->BroadcastJackpotWin(seatIndex, jackpotWin))
        return xErrorf("%s", "CCaribbeanPokerServerPlayer::SendWin, unable to broadcast Jackpot!");
    if (!m_table->SendExitPlayerData(node))
        return xErrorf("%s SendExitPlayerData failed", kWho);
    return 1;
}

// --- the game store -----------------------------------------------------------------

long CCaribbeanPokerServerPlayer::Store()
{
    CCaribbeanPokerServerTable& t = *m_table;
    // The single & makes every call even after one has failed, and ok ends as 0 if any returned 0.
    // A new field must be added at the same place in Restore.
    long ok = t.SSAddDouble(ante) & t.SSAddLong(bonus) & t.SSAddDouble(totalBet);
    for (long value : { seatIndex, finalFlag, cardCount, folded })
        ok &= t.SSAddLong(value);
    // All five places are stored whatever cardCount says, so the record's length does not change.
    for (long card : cards)
        ok &= t.SSAddLong(card);
    ok &= t.SSAddLong(winCondition);
    ok &= t.SSAddDouble(anteWin) & t.SSAddDouble(betWin) & t.SSAddDouble(jackpotWin);
    ok &= t.SSAddLong(settlementMark);
    // The decision goes too: a restored round must not lose a call or a fold.
    ok &= t.SSAddLong(decision) & t.SSAddLong(settled);
    return ok ? 1 : 0;
}

long CCaribbeanPokerServerPlayer::Restore()
{
    CCaribbeanPokerServerTable& t = *m_table;
    // Reading goes into a copy, so a damaged record leaves the seat untouched. Made from this
    // object, the copy keeps the members that are not stored, such as the table and the evaluator.
    CCaribbeanPokerServerPlayer read(*this);
    long ok = t.SSGetDouble(&read.ante) & t.SSGetLong(&read.bonus) & t.SSGetDouble(&read.totalBet);
    for (long* value : { &read.seatIndex, &read.finalFlag, &read.cardCount, &read.folded })
        ok &= t.SSGetLong(value);
    for (long& card : read.cards)
        ok &= t.SSGetLong(&card);
    ok &= t.SSGetLong(&read.winCondition);
    ok &= t.SSGetDouble(&read.anteWin) & t.SSGetDouble(&read.betWin) & t.SSGetDouble(&read.jackpotWin);
    ok &= t.SSGetLong(&read.settlementMark);
    ok &= t.SSGetLong(&read.decision) & t.SSGetLong(&read.settled);

    const auto isFlag = [](long value) { return value == 0 || value == 1; };
    const auto isAmount = [](double value) { return std::isfinite(value) && value >= 0; };
    // The stored seat must be this one, which catches a record read out of step. cardCount is
    // checked because it later serves as an index into cards.
    bool good = ok && read.seatIndex == seatIndex && isFlag(read.finalFlag) && read.cardCount >= 0
        && read.cardCount <= kVqHandCards && isFlag(read.folded) && read.winCondition >= kVqWinLost
        && read.winCondition <= kVqWinTie && isFlag(read.settlementMark) && read.decision >= kVqActionNone
        && read.decision <= kVqActionFold && isFlag(read.settled) && isAmount(read.ante) && isAmount(read.totalBet)
        && isAmount(read.anteWin) && isAmount(read.betWin) && isAmount(read.jackpotWin);
    // Unused places hold 0 after ResetSeat and pass as well, so all five can be checked.
    for (long card : read.cards)
        good = good && card >= 0 && card < kVqDeckCards;
    if (!good)
        return xErrorf("CCaribbeanPokerServerPlayer::Restore: the stored record of seat %ld is damaged", seatIndex);
    *this = read;
    return 1;
}
