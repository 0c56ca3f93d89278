#pragma once
// Caribbean stud's return to player worked out exactly, by enumeration of
// every seat hand against every dealer hand of the 47 cards left, with an
// evaluator and pay rules of its own (nothing of the game's code), for the
// tests and the benchmark to hold the simulation against.
//
// The counting: all C(52,5) hands in order of strength; while the hands are
// added weakest first to counters of every card subset they hold, the
// dealer hands below a seat hand that share no card with it are counted by
// inclusion and exclusion over the subsets of the seat hand.

#include <array>
#include <cstdint>
#include <vector>

// Of the hands of one class that a strategy calls: how many, and how their
// dealer hands fall (counted over all of them: each hand meets C(47,5)).
struct TVqCalledClass {
    double hands = 0;
    double notQualified = 0;
    double seatAhead = 0;
    double ties = 0;
    double dealerAhead = 0;
};

struct TVqExactReturn {
    double mainReturn = 0; // 1 plus the mean net result per ante
    double jackpotReturn = 0; // 1 plus the mean net result per jackpot bet
    double callShare = 0; // share of hands called
};

class CVqExactReturn {
public:
    static constexpr uint32_t kHands = 2598960;

    // Counts every seat hand's outcomes (about a second without sanitizers).
    CVqExactReturn();

    // Calling with a pair or better.
    TVqExactReturn PairOrBetter() const;
    // The best play that does not look at the dealer's card: call whenever
    // calling loses less than the ante.
    TVqExactReturn BestWithoutUpCard() const;
    // The hands each strategy calls, class by class (the game's categories
    // 0 to 10), for a return worked out with the game's own pays.
    const std::array<TVqCalledClass, 11>& PairOrBetterCalls() const { return m_pairCalls; }
    const std::array<TVqCalledClass, 11>& BestCalls() const { return m_bestClassCalls; }
    // The jackpot side bet's win by class of this enumeration (a local
    // jackpot of 5000, the side bet 1).
    static double JackpotWin(long category);
    // Whether BestWithoutUpCard calls the hand of these five card ids.
    bool BestCalls(const long* cards) const;

    // The mean net result of calling the hand, per ante.
    double CallNet(const long* cards) const { return m_callNet[HandIndex(cards)]; }

    // The hand's index among all C(52,5) (cards in any order).
    static uint32_t HandIndex(const long* cards);
    // The hand's strength (higher is better, equal is a tie) and the game's
    // category; the mean net result of calling it against every dealer hand
    // of the 47 cards left, counted one by one (slow: for checks).
    static uint32_t Strength(const long* cards, uint8_t* category);
    static double CallNetByHand(const long* cards);

private:
    TVqExactReturn Evaluate(const std::vector<bool>& calls) const;
    // Books the hand's dealer hands: its mean net result of calling, whether
    // the best play calls it, and the called classes of both strategies.
    void Settle(uint32_t hand, const TVqCalledClass& outcomes);

    std::vector<uint8_t> m_category; // the game's categories 0 to 10
    std::vector<double> m_callNet; // the mean net result of calling, per ante
    std::vector<bool> m_bestCalls;
    std::array<TVqCalledClass, 11> m_pairCalls {};
    std::array<TVqCalledClass, 11> m_bestClassCalls {};
};

// A strategy for the simulation that plays BestWithoutUpCard (the tables
// must have been counted: xVqUseExactTables first).
void xVqUseExactTables(const CVqExactReturn* tables);
class CPokerCalc;
long xVqBestWithoutUpCardStrategy(CPokerCalc& calc, const long* seat, long dealerUp);
