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
//
// TGameStoreHarness adds, to such a fixture, a second table of the game to
// read the first one's game store back into.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/table/CPlayerConnection.h"
#include "common/table/server/CServerTableBase.h"
#include "common/table/xTableItems.h"
#include "common/testing/ServerTableHarness.h"
#include "corekitcomm/CCommNode.h"

template <class TServer> class TGameTableHarness : public CServerTableHarness {
protected:
    TGameTableHarness(const char* tableType, long tableId)
        : client(tableType, tableId)
        , m_tableId(tableId)
    {
    }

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
        return Request(
            chunk, seat, [action](CCommNode& node) { return node.NewItem("Action", KLONG, action, KEND) != 0; });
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

// The game store's bytes, and their damage: a 32-bit whole number or a
// double written over the bytes at `at`.
using TStoreBytes = std::vector<uint8_t>;
inline void xPutStoreLong(TStoreBytes& bytes, size_t at, int32_t value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}
inline void xPutStoreDouble(TStoreBytes& bytes, size_t at, double value)
{
    std::memcpy(bytes.data() + at, &value, 8);
}

// One damage to a good store: a whole number ({ name, at, value }) or, with
// isDouble, a double ({ name, at, true, value }) written at `at`.
struct TStoreDamage {
    TStoreDamage(const char* name, size_t at, int32_t value)
        : name(name)
        , at(at)
        , isDouble(false)
        , value(value)
    {
    }
    TStoreDamage(const char* name, size_t at, bool isDouble, double value)
        : name(name)
        , at(at)
        , isDouble(isDouble)
        , value(value)
    {
    }
    const char* name;
    size_t at;
    bool isDouble;
    double value;
};

template <class TFixture, class TServer> class TGameStoreHarness : public TFixture {
protected:
    // The table's part of the store as bytes.
    static TStoreBytes Stored(TServer& table)
    {
        EXPECT_EQ(table.InitVarStore(1000), 1);
        EXPECT_EQ(table.StoreGameData(), 1) << xCurrentErrorText();
        return TStoreBytes(table.variableStore.Data(), table.variableStore.Data() + table.variableStore.Length());
    }
    // The second table, set up like the first by `prepare` (its deck) on the
    // scripted database, initialised for the table id.
    void OpenCopyAs(long tableId, const std::function<void(TServer&)>& prepare)
    {
        prepare(copy);
        copy.db = new CScriptedDB;
        ASSERT_EQ(copy.InitTable(tableId, 0, 0, 0, 0), 1) << xCurrentErrorText();
        copyOpen = true;
    }
    // The bytes read back into the second table: RestoreGameData's result.
    long Restore(const TStoreBytes& bytes)
    {
        copy.variableStore.Load(bytes.data(), static_cast<long>(bytes.size()));
        return copy.RestoreGameData();
    }
    // Each damage of the good store, and the store cut short, is refused
    // by the second table and changes nothing of it; the good store then
    // reads back.
    void ExpectDamagesRefused(const TStoreBytes& good, std::initializer_list<TStoreDamage> damages)
    {
        for (const TStoreDamage& damage : damages) {
            TStoreBytes bytes = good;
            if (damage.isDouble)
                xPutStoreDouble(bytes, damage.at, damage.value);
            else
                xPutStoreLong(bytes, damage.at, static_cast<int32_t>(damage.value));
            const TStoreBytes before = Stored(copy);
            EXPECT_EQ(Restore(bytes), 0) << damage.name;
            EXPECT_EQ(Stored(copy), before) << damage.name << " changed the table";
        }
        const TStoreBytes half(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
        EXPECT_EQ(Restore(half), 0) << "half a store";
        const TStoreBytes cut(good.begin(), good.end() - 4);
        EXPECT_EQ(Restore(cut), 0) << "a store cut short";
        EXPECT_EQ(Restore(good), 1) << xCurrentErrorText();
    }
    void TearDown() override
    {
        if (copyOpen)
            copy.ExitTable();
        TFixture::TearDown();
    }

    TServer copy;
    bool copyOpen = false;
};
