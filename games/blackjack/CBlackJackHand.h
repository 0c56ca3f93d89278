#pragma once
// One blackjack hand: up to 20 card ids in dealing order, and the rules that
// look at one hand (its totals, blackjack, a pair, three sevens). Plain data:
// the server's seat records and the simulation keep their hands in it, and
// the client's totals come from CalcHandTotals.
//
// Card ids are the system's (value = id % 13, 0 the ace to 12 the king).

#include "GameTables.h"

// Totals of cards in dealing order: ten to king count 10, two to nine their
// face value; the first ace counts 11 in the high total and 1 in the low
// total, every further ace 1 in both.
void CalcHandTotals(const long* cards, long count, long* high, long* low);

// The card's value (id % 13) and its blackjack points (the ace 1).
inline long xQjCardValue(long card)
{
    return card % 13;
}
inline long xQjCardPoints(long card)
{
    return kQjCardPoints[card % 13];
}
inline bool xQjIsAce(long card)
{
    return card % 13 == kQjAceValue;
}
// Ten to king.
inline bool xQjIsTenValue(long card)
{
    return card % 13 >= 9;
}

class CBlackJackHand {
public:
    void Clear() { m_count = 0; }
    // Appends a card; 0 when the hand already holds 20.
    long Add(long card);
    // The second card goes (a split); the hand keeps its first one.
    long TakeSecond();
    bool IsFull() const { return m_count >= kQjMaxCards; }

    long Count() const { return m_count; }
    // The n-th card counting from 0; -1 beyond the hand.
    long Card(long n) const { return n >= 0 && n < m_count ? m_cards[n] : -1; }
    const long* Cards() const { return m_cards; }

    void Totals(long* high, long* low) const { CalcHandTotals(m_cards, m_count, high, low); }
    long High() const;
    long Low() const;
    // Two cards totalling 21 (whether it counts as a blackjack depends on
    // the seat: not after a split).
    bool IsTwoCard21() const;
    // Exactly three cards, all sevens.
    bool IsTripleSeven() const;
    // Two cards of the same blackjack points (any two ten-value cards).
    bool IsPair() const;
    bool IsAcePair() const;

private:
    long m_cards[kQjMaxCards] = {};
    long m_count = 0;
};
