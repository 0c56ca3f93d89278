#pragma once
// Support of the server table tests: a small test game of five seats on the
// server table base, with the shared test support's scripted client ends of
// the player of this process, users in the play-for-fun database and its
// database double whose calls fail on demand.

#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "common/table/server/CServerTableBase.h"
#include "common/testing/CScriptedDB.h"
#include "common/testing/CScriptedTableClient.h"
#include "common/testing/TableTestSupport.h"
#include "corekitcomm/CCommNode.h"
#include "db/CDBConn.h"

constexpr long kGameSeats = 5;
inline constexpr const char* kGameType = "st";

class CTestServerTable : public CServerTableBase {
public:
    long GetSlotCount() override { return kGameSeats; }
    const char* GetTableType() override { return kGameType; }
    long CreatePlayerGame(long seat, unsigned long playerId) override;
    long DeletePlayerGame(long seat) override;
    long ZeroTable() override;
    long ServerInit() override { return serverInitResult; }
    long ServerExit() override;
    // Like the card games: a seat counts as bet in when its bet flag is set.
    long IsBetInSlot(long seat) override;
    // Sends "Settled" on the table node and starts the next round, unless
    // `hold` is set.
    long GameHandler() override;
    // "TableInfo" on the table node.
    long SendTableInfo() override;
    // A "Bet" player chunk of the seat's own player sets its bet flag.
    long CheckIncomingBetData() override;
    // Like the games: a seat's player takes part once the seat is granted.
    long SlotChanged(long seat) override;
    long SendGameSpecData() override { return 1; }
    long StoreGameData() override { return 1; }
    long RestoreGameData() override { return 1; }
    double GetPlayerTotalBet(unsigned long) override { return 0; }
    long IsPlayerPlaying(unsigned long playerId) override { return playingIds.count(playerId) ? 1 : 0; }

    long serverInitResult = 1;
    long hold = 0;
    // The next GameHandler call sleeps this long instead of settling.
    unsigned long sleepOnce = 0;
    long gameHandlerCalls = 0;
    long zeroTables = 0;
    long exits = 0;
    std::vector<long> created;
    std::vector<long> deleted;
    std::vector<long> changed;
    std::vector<std::string> refusedBets;
    std::set<unsigned long> playingIds;
    // When set, the bets' intake instead of the "Bet" chunk above.
    std::function<long()> checkBets;
};

// The four client nodes of this process's player, as the shared test
// support writes down what they receive.
class CScriptedClient : public CScriptedTableClient {
public:
    CScriptedClient() : CScriptedTableClient(kGameType, kTestTableId) {}
    // A "Bet" player chunk (id, seat) holding "Amount" on the table node.
    bool Bet(unsigned long id, long seat, long amount);
};

inline std::string SummarizePacket(const char* text, long length)
{
    return xSummarizePacket(text, length);
}

inline unsigned long CreateTestUser(const char* nick, double cash)
{
    return xCreateTestUser(nick, cash);
}

using CFailingDB = CScriptedDB;

// The test game set up with its database users: the player of this process
// (kLocalCash), two more players (A and B) and the scripted client ends.
class CServerTableTest : public CTableTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Sets the table up (after the test adjusted it) and opens the client.
    void Start();
    // "{L}", "{A}" and "{B}" in the lines become the players' ids.
    std::vector<std::string> Ids(std::vector<std::string> lines) const;
    // n passes of the server table, each of which must succeed.
    void Passes(int n);
    // The local player asks for the clock and takes the seats, one a pass.
    void Seat(std::initializer_list<long> seats);
    // The local player on the seat with his bet in and the game's part of the
    // round running; the table books through the scripted database (unless
    // the test gave another) with the cash log on.
    void SeatInGame(long seat);

    static constexpr double kLocalCash = 100;
    static constexpr double kCashA = 50;
    static constexpr double kCashB = 70;

    unsigned long local = 0;
    unsigned long playerA = 0;
    unsigned long playerB = 0;
    CTestServerTable server;
    CScriptedClient client;
    bool started = false;
};
