#pragma once
// The pai gow server table of the tests: the shared game table fixture with
// a fixed deal, and helpers that play the client's part.

#include <functional>
#include <string>
#include <vector>

#include "CPaigowServerTable.h"
#include "common/testing/TGameTableHarness.h"

constexpr long kQvTestTableId = 1013;

// The limits of the test table: bet levels 5-200, 10-500 and 25-1000;
// hand-setting times 30 and 60 seconds.
extern const long kQvTestBetLimits[kQvBetLimits];
extern const long kQvTestTimeLimits[kQvTimeLimits];

class CQvTableTest : public TGameTableHarness<CPaigowServerTable> {
protected:
    CQvTableTest() : TGameTableHarness(kQvTableType, kQvTestTableId) {}

    // Sets the table up (after `adjust`, when given) dealing `cards` (text of
    // PaigowCards.h) in order, and opens the client ends.
    void Start(const std::string& cards, const std::function<void(CPaigowServerTable&)>& adjust = {});

    bool Bet(long seat, double amount, long final);
    bool BankerWish(long seat, long answer);
    bool NonBankerOk(long seat);
    // The seat's set hand ("qvHouseWay" 0 and the seven cards), or the house
    // way asked for (cards empty).
    bool SetHand(long seat, const std::string& cards);

    // Until the round is at that table state with no pause running.
    void RunToState(long state);
    // The table node's lines that tell the round's course: the game states,
    // the banker, the time-outs, the finished hands and the outcomes.
    std::vector<std::string> Course();
};

// Only the lines of `lines` that hold one of the words.
std::vector<std::string> xQvKeep(const std::vector<std::string>& lines, const std::vector<std::string>& words);
