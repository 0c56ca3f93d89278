/*
 * Estimates the game's return by playing independent hands and keeping only running sums, from
 * which the mean, its standard error and the push rate are worked out on request.
 */
#include "CPaigowSimulation.h"

#include <cmath>

#include "GameTables.h"
#include "xPaigowHouseWay.h"
#include "xPaigowSettle.h"

CPaigowSimulation::CPaigowSimulation()
{
    m_deck.Init(1, kQvDeckCards);
}

void CPaigowSimulation::PlayHand()
{
    constexpr long kSeat = 0;
    constexpr double kBet = 1.0;
    // The table's order: the seat's seven, then the dealer's.
    m_deck.Shuffle();
    TQvRound round;
    for (long hand : { kSeat, kQvDealer })
        for (long& card : round.cards[hand])
            card = m_deck.GetCard();
    SetHouseWay(round.cards[kSeat]);
    SetHouseWay(round.cards[kQvDealer]);
    round.bet[kSeat] = kBet;
    round.inPlay[kSeat] = 1;
    round.inPlay[kQvDealer] = 1;
    round.banker = kQvDealer;
    xQvSettleRound(&round);
    xQvTakeCommission(&round);
    const TQvBooking booking = xQvBooking(kBet, round.win[kSeat]);
    // Net per hand is what is paid back less the stake, so a loss counts as negative.
    const double net = booking.paid - booking.stake;
    ++m_hands;
    if (round.win[kSeat] == 0)
        ++m_pushes;
    m_sum += net;
    m_squares += net * net;
}

void CPaigowSimulation::Play(long hands)
{
    for (long i = 0; i < hands; ++i)
        PlayHand();
}

double CPaigowSimulation::Return() const
{
    // A net sum of -3 over 100 hands gives 0.97; with no hands played the result is 0.
    return m_hands ? 1.0 + m_sum / static_cast<double>(m_hands) : 0.0;
}

double CPaigowSimulation::StandardError() const
{
    if (m_hands < 2)
        return 0;
    const double n = static_cast<double>(m_hands);
    const double mean = m_sum / n;
    // Sample variance from the sums: nets of 1 and -1 give (2 - 0) / 1 = 2, hence an error of 1.
    const double variance = (m_squares - n * mean * mean) / (n - 1);
    // Rounding can push a variance near zero below it, which the square root must not see.
    return std::sqrt(variance > 0 ? variance / n : 0.0);
}

double CPaigowSimulation::PushRate() const
{
    return m_hands ? static_cast<double>(m_pushes) / static_cast<double>(m_hands) : 0.0;
}
