#pragma once
// Test support of every game's server table: the headless fixture of one
// game's table (TServer) with the scripted database, the local player of
// this process with kCash in the file database, and his scripted client
// ends. A game's fixture derives from it, sets its table's own values up
// before StartTable and adds the requests and waits of its own round.
//
//   class CMyTableTest : public TGameTableHarness<CMyServerTable> {
//   protected:
//       CMyTableTest() : TGameTableHarness(kMyTableType, 1011) {}
//   };

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/CPlayerConnection.h"
#include "common/CServerTableBase.h"
#include "common/testing/ServerTableHarness.h"
#include "common/xTableItems.h"
#include "corekitcomm/CCommNode.h"

template <class TServer> class TGameTableHarness : public CServerTableHarness {
protected:
    TGameTableHarness(const char* tableType, long tableId) : client(tableType, tableId), m_tableId(tableId) {}

    void SetUp() override
    {
        CServerTableHarness::SetUp();
        local = xCreateTestUser("local", kCash);
        ASSERT_NE(local, 0u);
    }
    void TearDown() override
    {
        if (started)
            server.ExitTable();
        CServerTableHarness::TearDown();
    }

    // The table on the scripted database for the local player, after
    // `adjust` (when given), and the client ends open.
    void StartTable(const std::function<void(TServer&)>& adjust)
    {
        db = new CScriptedDB;
        server.db = db;
        server.SetLocalPlayer(local);
        if (adjust)
            adjust(server);
        ASSERT_EQ(server.InitTable(m_tableId, 0, 0, 0, 0), 1) << xCurrentErrorText();
        started = true;
        ASSERT_TRUE(client.Open()) << xCurrentErrorText();
    }
    // The local player asks for the clock and takes the seats, then the
    // table runs to the bets.
    void Seat(std::initializer_list<long> seats)
    {
        ASSERT_TRUE(client.RequestTimeDiff(local));
        ASSERT_TRUE(xRunPasses(server, 1));
        for (long seat : seats) {
            ASSERT_TRUE(client.SlotRequest(kChunkAllocateSlot, local, seat));
            ASSERT_TRUE(xRunPasses(server, 1));
            ASSERT_EQ(server.playerConnection[seat]->playerId, local);
        }
        RunToNextRound();
    }
    // The local player's private request chunk of that name for the seat,
    // holding what `items` writes.
    bool Request(const char* chunk, long seat, const std::function<bool(CCommNode&)>& items)
    {
        return client.SendChunk(client.table, kChunkPrivatePlayerData, chunk, local, seat, items);
    }
    // A request holding "Action".
    bool SendAction(const char* chunk, long seat, long action)
    {
        return Request(chunk, seat, [action](CCommNode& node) { return node.NewItem("Action", KLONG, action, KEND) != 0; });
    }

    // Passes, the clock moving 100 ms after each, until `until` holds.
    void RunUntil(const std::function<bool()>& until, int limit = 5000)
    {
        ASSERT_TRUE(xRunUntil(server, until, limit, 100));
    }
    void RunToNextRound()
    {
        RunUntil([this] { return server.roundState == kRoundBets; });
    }

    // What the table node brought since the last call, "{L}" for the local
    // player's id and "ServerTime *" for the server's clock.
    std::vector<std::string> Table() { return TakeLines("table"); }
    std::vector<std::string> Player() { return TakeLines("player"); }
    std::vector<std::string> CashLog() { return xNormalizeLines(xCashLogTexts(), local); }

    static constexpr double kCash = 1000;

    unsigned long local = 0;
    TServer server;
    CScriptedDB* db = nullptr; // owned by the server table
    CScriptedTableClient client;
    bool started = false;

private:
    std::vector<std::string> TakeLines(const char* label)
    {
        return xNormalizeLines(client.TakeNodeKeepOthers(label), local);
    }

    long m_tableId;
};
