#pragma once
// The mini baccarat server table of the tests: the shared game table fixture
// with a fixed shoe and the test limits, and helpers that play the client's
// part (the cut, the bets) and run the table to the steps of its cycle.

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "CMiniBaccaratServerTable.h"
#include "common/testing/CCheatDeck.h"
#include "common/testing/TGameTableHarness.h"

constexpr long kZqtTestTableId = 4009;

// The limits of the test table: bet levels 5-500 (tie 1-100, a lone tie
// 5), 10-1000 (tie 2-200, lone 10), 25-2500 (tie 5-500, lone 25); bet times
// 15, 20 and 30 seconds.
extern const long kZqtTestBetLimits[kZqtBetLimits];
extern const long kZqtTestTimeLimits[kZqtTimeLimits];

class CZqtTableTest : public TGameTableHarness<CMiniBaccaratServerTable> {
protected:
    CZqtTableTest()
        : TGameTableHarness(kZqtTableType, kZqtTestTableId)
    {
    }

    // Sets the table up (after `adjust`, when given) dealing `cards` in
    // order, and opens the client ends.
    void Start(const std::string& cards, const std::function<void(CMiniBaccaratServerTable&)>& adjust = {});
    bool Bet(long seat, const TZqtBets& bets, long final);
    bool Cut(long seat, long index);

    // Until the table waits in that step of its cycle, awake.
    void RunToState(long state);
    // Until the coup is dealt and every seat told its result.
    void RunToResult();
    // The lines of the last "zqt_windata" packet of the table node since the
    // last call (empty when none came).
    std::string WinLine();
};

// A seat's "zqt_windata" chunk as the scripted client writes it.
std::string xZqtWinChunk(
    long seat, const char* winAmount, long condition, const char* tie, const char* banker, const char* player);
