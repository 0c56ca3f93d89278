#pragma once
// The caribbean stud server table of the tests: the shared game table
// fixture with a fixed deal and the local jackpot, and helpers that play the
// client's part.

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "CCaribbeanPokerServerTable.h"
#include "common/testing/CCheatDeck.h"
#include "common/testing/TGameTableHarness.h"

constexpr long kVqTestTableId = 1009;

// The limits of the test table: bet levels 5-100 and 10-200, decision times
// 20 and 40 seconds.
extern const long kVqTestBetLimits[kVqBetLimits];
extern const long kVqTestTimeLimits[kVqTimeLimits];

class CVqTableTest : public TGameTableHarness<CCaribbeanPokerServerTable> {
protected:
    CVqTableTest() : TGameTableHarness(kVqTableType, kVqTestTableId) {}

    // Sets the table up (after `adjust`, when given) dealing `cards` in
    // order, and opens the client ends.
    void Start(const std::string& cards, const std::function<void(CCaribbeanPokerServerTable&)>& adjust = {});
    // Seats, bets (final, with the jackpot bet when asked) on each, and runs
    // to the open decisions.
    void SeatBetAndDeal(std::initializer_list<long> seats, double ante, long bonus = 0);

    bool Bet(long seat, double ante, long bonus, long final);
    bool Action(long seat, long action) { return SendAction("VqPlayerAction", seat, action); }

    // Until the table waits for decisions (table state 7, no pause).
    void RunToDecisions();
};
