#pragma once
// Craps played headless by the table's rules, for each bet's house edge: one
// seat keeps a stake on every bet the rules let it hold (the line bets on the
// come-out, their odds once a point stands, a "Come" and a "Dont come" bet on
// every point roll, odds on every come point, and every other bet always),
// everything working on the come-out; each roll is drawn with xRand and the
// seat is settled as the server table's seat record does. Every decision of
// a bet (won, lost or returned) is counted under its bet.

#include <string>
#include <vector>

#include "CCrapsRules.h"
#include "common/game/TReturnSums.h"

class CCrapsSimulation {
public:
    // stake: every bet's stake, in tenths (60 units keeps every pay a whole
    // tenth, so the edges are the table's own without rounding).
    explicit CCrapsSimulation(TJzTenths stake = 600);

    // One roll; its decisions go into the sums.
    void Roll();
    void Play(long rolls);

    // The bets reported, each a group of positions ("Come" holds position 4
    // and the come points where its bets travel).
    struct TBet {
        std::string name;
        TReturnSums net; // the net result per stake of each decision
        // The house edge per decision (the mean loss per stake) and its
        // standard error.
        double Edge() const;
        double StandardError() const;
    };
    const std::vector<TBet>& Bets() const { return m_bets; }
    long Rolls() const { return m_rolls; }
    // The bet of a position (index into Bets()).
    static long BetOf(long position);

private:
    void PlaceBets();

    TJzTenths m_stake;
    TJzSeatBook m_book;
    TJzRoll m_roll;
    std::vector<TBet> m_bets;
    long m_rolls = 0;
};
