#pragma once
// Test support of every machine game's server table: the shared game table
// fixture with the machine table's coin values and coin choice set, the
// local player seated at a machine, his requests ("PrivatePlayerData"
// chunks of whole-number items) on the table node and his leaving, the
// game's broadcasts, and the stops a reel table draws.
//
//   class CMyMachineTest : public TMachineTableHarness<CMyServerTable> {
//   protected:
//       CMyMachineTest() : TMachineTableHarness(kMyTableType, 1080001) {}
//   };
//   Open(2); ASSERT_TRUE(Send("vzprv_moneyinsert", 2, {{"vzdata_mi_credits", 40}, {"vzdata_mi_isbill", 1}}));
//   Pass();

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "common/game/machine/CMachineServerTable.h"
#include "common/testing/TGameTableHarness.h"

// The coin values of the test tables: 0.25, 0.50, 1 and 5.
inline constexpr double kTestCoinValues[kMachineCoinValues] = { 0.25, 0.5, 1.0, 5.0 };

template <class TServer> class TMachineTableHarness : public TGameTableHarness<TServer> {
protected:
    using TItems = std::initializer_list<std::pair<const char*, long>>;

    TMachineTableHarness(const char* tableType, long tableId)
        : TGameTableHarness<TServer>(tableType, tableId)
    {
    }

    // The table with the test coin values and the coin index (-1: none
    // chosen) after `adjust`, the local player asking for the clock and
    // taking `seat`; the table runs to its game handler.
    void Open(long seat, long coinIndex = 0, const std::function<void(TServer&)>& adjust = {})
    {
        this->StartTable([&](TServer& table) {
            table.SetBetLimits(kTestCoinValues);
            table.SetCoinIndex(coinIndex);
            if (adjust)
                adjust(table);
        });
        ASSERT_TRUE(this->client.RequestTimeDiff(this->local));
        ASSERT_TRUE(xRunPasses(this->server, 1));
        TakeSeat(seat);
    }
    void TakeSeat(long seat)
    {
        ASSERT_TRUE(this->client.SlotRequest(kChunkAllocateSlot, this->local, seat));
        ASSERT_TRUE(xRunPasses(this->server, 1));
        ASSERT_EQ(this->server.playerConnection[seat]->playerId, this->local);
        this->RunUntil([this] { return this->server.roundState == kRoundGame; }, 50);
        this->Table();
    }
    // A request of the local player (or of `player`) for the machine.
    bool Send(const char* name, long seat, TItems items) { return SendAs(this->local, name, seat, items); }
    bool SendAs(unsigned long player, const char* name, long seat, TItems items)
    {
        return this->client.SendChunk(
            this->client.table, kChunkPrivatePlayerData, name, player, seat, [&](CCommNode& node) {
                for (const auto& item : items)
                    if (!node.NewItem(item.first, KLONG, item.second, KEND))
                        return false;
                return true;
            });
    }
    // The shared requests under the table's own names: a money insert of
    // `credits` with money-in choice `choice`, and a cash-out.
    bool Insert(long seat, long credits, long choice = 1)
    {
        const TMachineMessage& insert = this->server.Spec().moneyInsert;
        return Send(insert.name, seat, { { insert.items[0], credits }, { insert.items[1], choice } });
    }
    bool CashOut(long seat, long credits)
    {
        const TMachineMessage& cashOut = this->server.Spec().cashOut;
        return Send(cashOut.name, seat, { { cashOut.items[0], credits } });
    }
    // Whether the player was told, among `told` (the player node's lines),
    // a line holding `text`.
    static bool WasTold(const std::vector<std::string>& told, const char* text)
    {
        for (const std::string& line : told)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    // Passes until the table has taken every request (the one a pass it
    // takes), each of which must succeed.
    ::testing::AssertionResult Pass(int passes = 3) { return xRunPasses(this->server, passes); }

    // The local player leaves `seat`, and the table lets him go.
    void Leave(long seat)
    {
        ASSERT_TRUE(this->client.SlotRequest(kChunkDeAllocateSlot, this->local, seat));
        ASSERT_TRUE(xRunPasses(this->server, 1));
        ASSERT_EQ(this->server.playerConnection[seat]->playerId, 0u);
    }
    // The table node's lines of the broadcasts whose names begin with
    // `prefix`, since the last call.
    std::vector<std::string> BroadcastsOf(const char* prefix)
    {
        const std::string head = std::string("{PlayerData ") + prefix;
        std::vector<std::string> lines;
        for (const std::string& line : this->Table())
            if (line.find(head) != std::string::npos)
                lines.push_back(line);
        return lines;
    }
    // Of a reel table: the stops its next spins draw, reel 1 first, in turn
    // (0 once they are used up).
    void Stops(std::vector<long> stops)
    {
        m_stops = std::move(stops);
        m_next = 0;
        this->server.SetStopDraw([this](long, long) { return m_next < m_stops.size() ? m_stops[m_next++] : 0L; });
    }

private:
    std::vector<long> m_stops;
    size_t m_next = 0;
};
