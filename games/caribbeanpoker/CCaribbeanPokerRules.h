#pragma once
// The rules of caribbean stud that do not depend on a table: a hand's
// evaluation, the dealer's qualification, the comparison of a seat with the
// dealer, the amounts a called hand wins (with the payout limit) and the
// jackpot side bet's win. The server table's seat records and the headless
// simulation both play by them.
//
// Money: every amount comes out in whole cents.

#include "GameTables.h"

class CPokerCalc;

// A five-card hand as the evaluator sees it.
struct TVqHand {
    long category = WIN_NONE;
    long score = 0;
    long kicker = 0;
};

// How a called seat stands against the dealer.
enum class EVqOutcome { DealerNotQualified, SeatAhead, DealerAhead, Tie };

// What a called hand wins, gross (its stakes included), and the win condition.
struct TVqCallWin {
    double anteWin = 0;
    double betWin = 0;
    long winCondition = kVqWinTie;
};

class CCaribbeanPokerRules {
public:
    // Evaluates five card ids; with `sorted` the cards in the evaluator's
    // order, the most significant card last; with `qualifies` whether the
    // hand qualifies the dealer. 0 with the current error for a bad card.
    static long Evaluate(CPokerCalc& calc, const long* cards, TVqHand* hand, long* sorted, long* qualifies);
    // A pair or better, or a high card whose two highest cards are an ace
    // and a king.
    static bool Qualifies(long category, long highest, long second);
    static EVqOutcome Compare(const TVqHand& seat, const TVqHand& dealer, bool dealerQualifies);
    // The gross wins of a called hand with ante A: the ante and the call
    // back with the ante's win, the call's win by the pay table; a tie pays
    // both as won; with a payout limit above 0 the net win of ante and call
    // stays within it.
    static TVqCallWin CallWin(EVqOutcome outcome, long category, double ante, double payoutLimit);
    // The jackpot side bet's win for the category, with the jackpot's size.
    static double JackpotWin(long category, double jackpotSize, const TVqJackpotValues& values);
};

// Money is compared and booked in whole cents.
double xVqCents(double amount);
