#pragma once
// Test support of every game's client table, headless: the game's real server
// table and its client table (in bot mode, without a window) in this process,
// play for fun, for a test player created with the fixture. The test sets the
// server table up (deck, limits) and opens both; passes run the server, the
// framework's object timers and the client, the fake clock moving on after
// each.
//
//   class CMyClientTest : public CClientTableHarness<CMyServerTable, CMyClientTable> {
//   protected:
//       CMyClientTest() : CClientTableHarness({ "Ann", 1000, 1009 }) {}
//   };
//   server.SetDeck(...); OpenTables(); ASSERT_TRUE(RunUntil([&] { return client->...; }));

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/testing/ServerTableHarness.h"
#include "corekit/ansi/CTimer.h"

struct TClientTableSetup {
    // The test player, created in the file database at SetUp.
    const char* nick = "Ann";
    double cash = 1000;
    long tableId = 1;
    // RunUntil's defaults: at most this many passes, the fake clock moving
    // stepMs after each.
    int passes = 4000;
    uint32_t stepMs = 20;
};

template <class TServer, class TClient>
class CClientTableHarness : public CServerTableHarness {
protected:
    explicit CClientTableHarness(TClientTableSetup setup)
        : m_setup(setup)
    {
    }

    void SetUp() override
    {
        CServerTableHarness::SetUp();
        if (HasFatalFailure())
            return;
        player = xCreateTestUser(m_setup.nick, m_setup.cash);
        ASSERT_NE(player, 0u);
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

    // Starts the server table, set up by the test, for the player, then the
    // player's client table without its window.
    void OpenTables()
    {
        server.SetLocalPlayer(player);
        // As the game's loop holds a table for fun between rounds.
        server.holdNewRound = [this] { return client && client->BetweenRounds() != 0; };
        ASSERT_EQ(server.InitTable(m_setup.tableId, 0, 0, 0, 0), 1) << xCurrentErrorText();
        serverStarted = true;
        client = std::make_unique<TClient>();
        client->SetPlayerId(player);
        client->SetBotMode(botMode ? 1 : 0);
        ASSERT_EQ(client->InitTable(m_setup.tableId, realMoney, 0, 0, 0), 1) << xCurrentErrorText();
        client->SetCreateMode(0);
    }

    // The player's client goes down without a word; a new one joins the
    // running round in restore mode, as the casino starts it again after a
    // crash.
    void RejoinRestoring()
    {
        client->ExitTable();
        client = std::make_unique<TClient>();
        client->SetPlayerId(player);
        client->SetBotMode(botMode ? 1 : 0);
        ASSERT_EQ(client->InitTable(m_setup.tableId, 0, 0, 0, 0), 1) << xCurrentErrorText();
        client->SetCreateMode(0);
        client->SetRestoreMode(1);
    }

    // One pass of the server table, the object timers and the client table.
    virtual ::testing::AssertionResult Pass()
    {
        if (server.ServerHandler() != 1)
            return ::testing::AssertionFailure() << "server: " << xCurrentErrorText();
        xUpdateObjTimers();
        if (client->ClientHandler() != 1)
            return ::testing::AssertionFailure() << "client: " << xCurrentErrorText();
        return ::testing::AssertionSuccess();
    }

    // Passes until `until` holds (asked before each); the player's part is
    // played by `play` before each pass. limit and stepMs 0: the setup's.
    ::testing::AssertionResult RunUntil(const std::function<bool()>& until, int limit = 0, uint32_t stepMs = 0)
    {
        if (limit <= 0)
            limit = m_setup.passes;
        if (stepMs == 0)
            stepMs = m_setup.stepMs;
        for (int i = 0; i < limit; ++i) {
            if (until())
                return ::testing::AssertionSuccess();
            if (play)
                play();
            ::testing::AssertionResult passed = Pass();
            if (!passed)
                return passed << " (pass " << i + 1 << ")";
            FakeClock::Advance(stepMs);
        }
        return until() ? ::testing::AssertionSuccess()
                       : ::testing::AssertionFailure() << "not reached after " << limit << " passes";
    }

    // A time meter that counts down (`meter` reads it) drops with the clock:
    // by at least 900 ms over a second of passes.
    void ExpectMeterCounts(const std::function<long()>& meter)
    {
        const long before = meter();
        const uint32_t from = FakeClock::Now();
        ASSERT_TRUE(RunUntil([&] { return FakeClock::Now() - from >= 1000; }));
        EXPECT_LE(meter(), before - 900) << "the meter stands still at " << before;
    }

    unsigned long player = 0;
    TServer server;
    bool serverStarted = false;
    std::unique_ptr<TClient> client;
    // The player's part, played before each pass of RunUntil.
    std::function<void()> play;
    // A bot has no window; a harness that gives the table a screen clears it.
    bool botMode = true;
    // The client table's real-money flag at OpenTables (its server table
    // stays in this process).
    long realMoney = 0;

private:
    TClientTableSetup m_setup;
};
