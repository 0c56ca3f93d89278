#pragma once
// The craps server table of the tests: the shared game table fixture with
// dice that the test lays down in order, and helpers that play the client's
// part (bets, the shooter's answers) and run whole rolls.

#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CCrapsServerTable.h"
#include "common/testing/TGameTableHarness.h"

constexpr long kJzTestTableId = 1013;

// The limits of the test table: every level the first level of the staged
// script (minimum 1, maximum 100, odds 3 times, ...), and bet times of 20,
// 30 and 45 seconds.
extern const long kJzTestBetLimits[kJzBetLimits];
extern const long kJzTestTimeLimits[kJzTimeLimits];

// A bet table from (position, amount) pairs, in tenths.
using TJzBets = std::map<long, double>;
void xJzFillBets(const TJzBets& bets, TJzTenths* table);

class CJzTableTest : public TGameTableHarness<CCrapsServerTable> {
protected:
    CJzTableTest()
        : TGameTableHarness(kJzTableType, kJzTestTableId)
    {
    }

    // Sets the table up (after `adjust`, when given) at bet level 0, with the
    // dice coming from Dice(), and opens the client ends.
    void Start(const std::function<void(CCrapsServerTable&)>& adjust = {});
    // The next rolls, in order.
    void Dice(std::initializer_list<std::pair<long, long>> rolls);

    // The seat's whole table (its text, length and final flag, with the
    // working flags when final).
    bool BetTable(long seat, const TJzBets& bets, long final, long working = 1);
    bool BetTableText(long seat, const std::string& text, long length, long final);
    // One position's new amount.
    bool BetPosition(long seat, long index, double amount);
    // The shooter's answer: "ShootResponce" or "ShootStyle" in his seat's
    // player chunk.
    bool ShootState(long seat, const char* item, long value, unsigned long player = 0);

    // Runs one roll from the bets on: the shooter (whoever is asked)
    // accepts and throws style 1, the table rolls, settles and pauses, and
    // the next round's bets open (or until `stop` holds).
    void PlayRoll(const std::function<bool()>& stop = {});
    // Passes until the game part of the round has begun.
    void RunToGame();

    // The seat's bet (units).
    double Bet(long seat, long position) const;
    // The table node's lines since the last call holding `text`.
    std::vector<std::string> TableLinesWith(const std::string& text);

    std::deque<long> dice;
    long drawn = 0; // other draws (styles, paths) count up
};
