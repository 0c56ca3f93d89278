/*
 * Plays one hand per PlayHand call and adds the coins won per coin bet to running sums.
 */
#include "CQFSimulation.h"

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
    // Replacements fill the gaps in card order: flags 16 keep cards[0] and draw the other four.
    for (long card = 0; card < kQfHandCards; ++card)
        if (!(holds & xQfHoldBit(card)))
            cards[card] = m_deck.GetCard();
    const long winId = xQfEvaluateHand(m_calc, cards);
    m_sums.Add(static_cast<double>(xQfWonCoins(winId, m_bet)) / static_cast<double>(m_bet));
    ++m_winIds[winId];
}
