// The client table with the test game's server table in this process (play
// for fun): the start-up, the creation handshake in bot mode, rounds with
// their bookings, the replay for a client that joins mid-round, and the
// limits of the waits on the fake clock.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/CClientCreateTable.h"
#include "common/CPlayerConnection.h"
#include "common/CServerCreateTable.h"
#include "common/testing/CScriptedDB.h"
#include "common/testing/CTestGame.h"
#include "common/testing/ServerTableHarness.h"
#include "common/xTableItems.h"
#include "corekit/testing/TestGlobals.h"
#include "corekitcomm/CCommNode.h"

namespace {

constexpr long kTableId = 77;
constexpr double kStartCash = 100.0;
constexpr uint32_t kStepMs = 50;

class CClientTableBaseTest : public CServerTableHarness {
protected:
    void SetUp() override
    {
        CServerTableHarness::SetUp();
        player = xCreateTestUser("Ann", kStartCash);
        ASSERT_NE(player, 0u);
        WriteFile("tg_bot.txt", "; the test game's options of a bot\n1 = 2\n");
    }

    void TearDown() override
    {
        if (client) {
            client->ExitTable();
            client.reset();
        }
        if (serverStarted)
            server.ExitTable();
        CServerTableHarness::TearDown();
    }

    static void WriteFile(const char* name, const char* text)
    {
        std::ofstream file(name, std::ios::binary);
        file << text;
    }

    // The server table, reserved for the player when `reserved`.
    void StartServer(bool reserved)
    {
        if (reserved)
            server.SetReserveId(player);
        server.SetLocalPlayer(player);
        server.SetBetTimeout(15);
        ASSERT_EQ(server.InitTable(kTableId, 0, 0, 0, 0), 1) << xCurrentErrorText();
        serverStarted = true;
    }

    // A client table of the player in bot mode (no window), in create mode
    // when `create`, taking seat `seat` when the seat buttons show.
    void StartClient(bool create, long seat, const char* botFile = "tg_bot.txt")
    {
        client = std::make_unique<CTestGameClient>();
        client->SetPlayerId(player);
        client->SetBotMode(1);
        client->autoSeat = seat;
        ASSERT_EQ(client->InitTable(kTableId, 0, 0, 0, 0), 1) << xCurrentErrorText();
        client->SetCreateMode(create ? 1 : 0);
        ASSERT_NE(client->tableCreator, nullptr);
        client->tableCreator->SetOptionsFile(botFile);
    }

    // One pass of each half, the server first; false with the reason.
    ::testing::AssertionResult Pass()
    {
        if (server.ServerHandler() != 1)
            return ::testing::AssertionFailure() << "server: " << xCurrentErrorText();
        if (client && client->ClientHandler() != 1)
            return ::testing::AssertionFailure() << "client: " << xCurrentErrorText();
        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult RunUntil(const std::function<bool()>& until, int limit, uint32_t stepMs = kStepMs)
    {
        for (int i = 0; i < limit; ++i) {
            if (until())
                return ::testing::AssertionSuccess();
            ::testing::AssertionResult passed = Pass();
            if (!passed)
                return passed << " (pass " << i + 1 << ")";
            FakeClock::Advance(stepMs);
        }
        if (until())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "not reached after " << limit << " passes";
    }

    // The bookings the test game makes for a bet on `seat` in rounds 1 to n.
    std::vector<std::string> ExpectedBookings(long seat, long rounds) const
    {
        std::vector<std::string> lines;
        for (long round = 1; round <= rounds; ++round) {
            char line[96];
            std::snprintf(line, sizeof(line), "settle %lu 5.00 %ld %s %ld", player, kTestGameCodeBet,
                xTestGameWins(round, seat) ? "10.00" : "0.00", kTestGameCodeWin);
            lines.emplace_back(line);
        }
        return lines;
    }

    unsigned long player = 0;
    CTestGameServer server;
    bool serverStarted = false;
    std::unique_ptr<CTestGameClient> client;
};

} // namespace

TEST_F(CClientTableBaseTest, ABotCreatesTheTableTakesASeatAndPlaysTwentyRoundsBookedInTheDatabase)
{
    StartServer(true);
    StartClient(true, 1);
    ASSERT_TRUE(RunUntil([&] { return client->rounds >= 20; }, 4000));
    EXPECT_EQ(server.optionsParsed, 1);
    EXPECT_EQ(server.optionsLevel, 2);
    EXPECT_EQ(server.reserveId, 0u);
    EXPECT_EQ(client->joined, 1);
    EXPECT_EQ(client->createMode, 0);
    EXPECT_EQ(client->minBet, kTestGameStake);
    EXPECT_EQ(client->playerConnection[1]->playerId, player);
    ASSERT_GE(client->events.size(), 1u);
    EXPECT_EQ(client->events.front(), "alloc 1 " + std::to_string(player) + " 1");

    EXPECT_EQ(xCashLogTexts(), ExpectedBookings(1, 20));
    double cash = kStartCash;
    for (long round = 1; round <= 20; ++round)
        cash += xTestGameWins(round, 1) ? kTestGameStake : -kTestGameStake;
    EXPECT_DOUBLE_EQ(xTestUserCash(player), cash);
    ASSERT_EQ(client->wins.size(), 20u);
    for (long round = 1; round <= 20; ++round)
        EXPECT_EQ(client->wins[static_cast<size_t>(round - 1)], xTestGameWins(round, 1) ? 10.0 : 0.0) << round;
}
