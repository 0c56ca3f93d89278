/*
 * Keeps a hand's cards in the order they were added, packed from index 0, and derives the totals
 * and special hands from them when asked.
 */
#include "CBlackJackHand.h"

// Ten is added once however many aces there are: ace, ace, nine gives low 11 and high 21. High
// isn't capped, so it can pass 21 while low is still under it.
void CalcHandTotals(const long* cards, long count, long* high, long* low)
{
    long sum = 0;
    bool ace = false;
    for (long i = 0; i < count; ++i) {
        sum += xQjCardPoints(cards[i]);
        ace = ace || xQjIsAce(cards[i]);
    }
    *low = sum;
    *high = ace ? sum + 10 : sum;
}

long CBlackJackHand::Add(long card)
{
    if (IsFull())
        return 0;
    m_cards[m_count++] = card;
    return 1;
}

// Later cards move down one place to keep the hand packed; -1 means there was no second card.
long CBlackJackHand::TakeSecond()
{
    if (m_count < 2)
        return -1;
    const long card = m_cards[1];
    for (long i = 1; i + 1 < m_count; ++i)
        m_cards[i] = m_cards[i + 1];
    --m_count;
    return card;
}

long CBlackJackHand::High() const
{
    long high = 0;
    long low = 0;
    Totals(&high, &low);
    return high;
}

long CBlackJackHand::Low() const
{
    long high = 0;
    long low = 0;
    Totals(&high, &low);
    return low;
}

bool CBlackJackHand::IsTwoCard21() const
{
    return m_count == 2 && High() == kQjBlackjack;
}

bool CBlackJackHand::IsTripleSeven() const
{
    return m_count == 3 && xQjCardValue(m_cards[0]) == kQjSevenValue && xQjCardValue(m_cards[1]) == kQjSevenValue
        && xQjCardValue(m_cards[2]) == kQjSevenValue;
}

bool CBlackJackHand::IsPair() const
{
    // Compares points, not ranks, so a ten and a king count as a pair.
    return m_count == 2 && xQjCardPoints(m_cards[0]) == xQjCardPoints(m_cards[1]);
}

bool CBlackJackHand::IsAcePair() const
{
    return m_count == 2 && xQjIsAce(m_cards[0]) && xQjIsAce(m_cards[1]);
}
