#include "CQFSimulation.h"

#include <cmath>

#include "xVideoPokerRules.h"

CQFSimulation::CQFSimulation(long bet, TQfStrategy strategy)
    : m_bet(bet)
    , m_strategy(std::move(strategy))
{
    m_deck.Init(1, kQfDeckCards);
}

void CQFSimulation::PlayHand()
{
    long cards[kQfHandCards];
    m_deck.Shuffle();
    for (long& card : cards)
        card = m_deck.GetCard();
    const long holds = m_strategy(cards);
    for (long card = 0; card < kQfHandCards; ++card)
        if (!(holds & xQfHoldBit(card)))
            cards[card] = m_deck.GetCard();
    const long winId = xQfEvaluateHand(m_calc, cards);
    const double value = static_cast<double>(xQfWonCoins(winId, m_bet)) / static_cast<double>(m_bet);
    m_sum += value;
    m_squares += value * value;
    ++m_winIds[winId];
    ++m_hands;
}

double CQFSimulation::Return() const
{
    return m_hands ? m_sum / static_cast<double>(m_hands) : 0.0;
}

double CQFSimulation::StandardError() const
{
    if (m_hands < 2)
        return 0;
    const double n = static_cast<double>(m_hands);
    const double mean = m_sum / n;
    const double variance = (m_squares - n * mean * mean) / (n - 1);
    return std::sqrt(variance > 0 ? variance / n : 0.0);
}
