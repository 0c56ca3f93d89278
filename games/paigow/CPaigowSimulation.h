#pragma once
// Pai gow played headless by the table's rules, for the return to player:
// one seat bets 1 against the dealer's bank each hand; a fresh 53-card deck
// deals the seat's seven cards and then the dealer's, the house way sets
// both hands, and the round is settled and booked as the server table does
// (the same settlement, commission and booking).

#include "common/cards/CDeck.h"

class CPaigowSimulation {
public:
    CPaigowSimulation();

    // One hand; its net result goes into the sums.
    void PlayHand();
    void Play(long hands);

    long Hands() const { return m_hands; }
    // 1 plus the mean net result per unit bet, and its standard error.
    double Return() const;
    double StandardError() const;
    // The share of hands that pushed.
    double PushRate() const;

private:
    CDeck m_deck;
    long m_hands = 0;
    long m_pushes = 0;
    double m_sum = 0;
    double m_squares = 0;
};
