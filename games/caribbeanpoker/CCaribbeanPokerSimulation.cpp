/*
 * Plays hands one at a time and keeps only running totals: a hand count, plus the sum and sum of
 * squares of two net results, one for ante and call, one for the jackpot bet. PlayHand adds to
 * both totals once per hand, folded or not, so one count serves both. The returns and standard
 * errors are worked out from these totals on request.
 */
#include "CCaribbeanPokerSimulation.h"

#include <cmath>

long xVqPairOrBetterStrategy(CPokerCalc& calc, const long* seat, long)
{
    TVqHand hand;
    if (!CCaribbeanPokerRules::Evaluate(calc, seat, &hand, nullptr, nullptr))
        return kVqActionFold;
    return hand.category >= WIN_PAIR ? kVqActionCall : kVqActionFold;
}

CCaribbeanPokerSimulation::CCaribbeanPokerSimulation(const TVqJackpotValues& jackpot, TVqStrategy strategy)
    : m_jackpot(jackpot)
    , m_strategy(strategy)
{
    m_deck.Init(1, kVqDeckCards);
}

void CCaribbeanPokerSimulation::PlayHand()
{
    // The table's order: the seat's five, the dealer's first, then his four.
    m_deck.Shuffle();
    long seat[kVqHandCards];
    long dealer[kVqHandCards];
    for (long& card : seat)
        card = m_deck.GetCard();
    for (long& card : dealer)
        card = m_deck.GetCard();
    ++m_hands;

    const double ante = 1.0;
    const double price = m_jackpot.jackpotBet;
    // A fold ends the hand before the dealer is evaluated: the ante is lost, and the jackpot bet
    // with it whatever the five cards would have won.
    if (m_strategy(m_calc, seat, dealer[0]) != kVqActionCall) {
        m_main.Add(-ante);
        m_side.Add(-1.0);
        return;
    }
    TVqHand seatHand;
    TVqHand dealerHand;
    long qualifies = 0;
    CCaribbeanPokerRules::Evaluate(m_calc, dealer, &dealerHand, nullptr, &qualifies);
    CCaribbeanPokerRules::Evaluate(m_calc, seat, &seatHand, nullptr, nullptr);
    const EVqOutcome outcome = CCaribbeanPokerRules::Compare(seatHand, dealerHand, qualifies != 0);
    const TVqCallWin call = CCaribbeanPokerRules::CallWin(outcome, seatHand.category, ante, m_jackpot.payoutLimit);
    // The stakes come off the wins here, 1 for the ante and 2 for the call, so a hand that gets
    // nothing back counts -3.
    m_main.Add(call.anteWin + call.betWin - 3 * ante);
    const double won = CCaribbeanPokerRules::JackpotWin(seatHand.category, m_jackpot.startValue, m_jackpot);
    m_side.Add(price > 0 ? (won - price) / price : 0.0);
}

void CCaribbeanPokerSimulation::Play(long hands)
{
    for (long i = 0; i < hands; ++i)
        PlayHand();
}

double CCaribbeanPokerSimulation::Mean(const TSums& sums) const
{
    return m_hands ? sums.sum / static_cast<double>(m_hands) : 0.0;
}

double CCaribbeanPokerSimulation::Error(const TSums& sums) const
{
    if (m_hands < 2)
        return 0;
    const double n = static_cast<double>(m_hands);
    const double mean = sums.sum / n;
    // Results of -1 and 1 give sum 0, squares 2, variance 2 and an error of 1. Rounding can push
    // the variance slightly below zero when the results are all alike, hence the test before the
    // root.
    const double variance = (sums.squares - n * mean * mean) / (n - 1);
    return std::sqrt(variance > 0 ? variance / n : 0.0);
}

double CCaribbeanPokerSimulation::Return() const
{
    return 1.0 + Mean(m_main);
}

double CCaribbeanPokerSimulation::StandardError() const
{
    return Error(m_main);
}

double CCaribbeanPokerSimulation::JackpotReturn() const
{
    return 1.0 + Mean(m_side);
}

double CCaribbeanPokerSimulation::JackpotStandardError() const
{
    return Error(m_side);
}
