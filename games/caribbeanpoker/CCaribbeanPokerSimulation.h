#pragma once
// Caribbean stud played headless by the table's rules, for the return to
// player: one seat bets an ante of 1 and the jackpot side bet each hand;
// each hand deals five cards to the seat and five to the dealer from a fresh
// 52-card deck, lets a strategy call or fold, and settles the ante and call
// and the jackpot bet as the server table's seat record does (the local
// jackpot of play for fun).

#include "CCaribbeanPokerRules.h"
#include "common/cards/CDeck.h"
#include "common/cards/CPokerCalc.h"

// A strategy sees the seat's five card ids and the dealer's face-up card and
// answers kVqActionCall or kVqActionFold.
using TVqStrategy = long (*)(CPokerCalc& calc, const long* seat, long dealerUp);

// Calls with a pair or better, folds everything else.
long xVqPairOrBetterStrategy(CPokerCalc& calc, const long* seat, long dealerUp);

class CCaribbeanPokerSimulation {
public:
    CCaribbeanPokerSimulation(const TVqJackpotValues& jackpot, TVqStrategy strategy);

    // One hand; the results go into the sums.
    void PlayHand();
    void Play(long hands);

    long Hands() const { return m_hands; }
    // 1 plus the mean net result of the ante and call, per ante.
    double Return() const;
    double StandardError() const;
    // The same for the jackpot side bet, per jackpot bet.
    double JackpotReturn() const;
    double JackpotStandardError() const;

private:
    struct TSums {
        double sum = 0;
        double squares = 0;
        void Add(double value)
        {
            sum += value;
            squares += value * value;
        }
    };
    double Mean(const TSums& sums) const;
    double Error(const TSums& sums) const;

    TVqJackpotValues m_jackpot;
    TVqStrategy m_strategy;
    CDeck m_deck;
    CPokerCalc m_calc;
    long m_hands = 0;
    TSums m_main;
    TSums m_side;
};
