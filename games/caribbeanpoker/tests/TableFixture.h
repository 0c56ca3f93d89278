#pragma once
// The caribbean stud server table of the tests: set up headless with a fixed
// deal and the local jackpot, the file database with the local player, and
// the scripted client ends of that player; helpers that play the client's
// part.

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "CCaribbeanPokerServerTable.h"
#include "common/testing/ServerTableHarness.h"

constexpr long kVqTestTableId = 1009;

// Card ids from text: a value ("A", "2" ... "9", "T", "J", "Q", "K")
// followed by a suit ("s", "h", "d", "c"); blanks are skipped.
std::vector<long> xVqCards(const std::string& text);

// The limits of the test table: bet levels 5-100 and 10-200, decision times
// 20 and 40 seconds.
extern const long kVqTestBetLimits[kVqBetLimits];
extern const long kVqTestTimeLimits[kVqTimeLimits];

class CVqTableTest : public CServerTableHarness {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sets the table up (after `adjust`, when given) dealing `cards` in
    // order, and opens the client ends.
    void Start(const std::string& cards, const std::function<void(CCaribbeanPokerServerTable&)>& adjust = {});
    // The local player asks for the clock and takes the seats.
    void Seat(std::initializer_list<long> seats);
    // Seats, bets (final, with the jackpot bet when asked) on each, and runs
    // to the open decisions.
    void SeatBetAndDeal(std::initializer_list<long> seats, double ante, long bonus = 0);

    bool Bet(long seat, double ante, long bonus, long final);
    bool Action(long seat, long action);

    // Passes, the clock moving 100 ms after each, until `until` holds.
    void RunUntil(const std::function<bool()>& until, int limit = 5000);
    // Until the table waits for decisions (table state 7, no pause).
    void RunToDecisions();
    void RunToNextRound();

    // What the table node brought since the last call, "{L}" for the local
    // player's id and "ServerTime *" for the server's clock.
    std::vector<std::string> Table();
    std::vector<std::string> Player();
    std::vector<std::string> CashLog();

    static constexpr double kCash = 1000;

    unsigned long local = 0;
    CCaribbeanPokerServerTable server;
    CScriptedDB* db = nullptr; // owned by the server table
    CScriptedTableClient client { kVqTableType, kVqTestTableId };
    bool started = false;

private:
    std::vector<std::string> TakeLines(const char* label);
};
