#pragma once
// Test support of every game's server table, headless: a gtest fixture with
// fresh process globals, the fake clock, the test's scratch folder as the
// working folder (the file database of play for fun lives there, with its
// cash log switched on) and the communication library started, so that a
// game's server table and the scripted client ends of its players
// (CScriptedTableClient) pair up in this process.
//
//   class CMyTableTest : public CServerTableHarness {};
//   server.SetLocalPlayer(player); server.InitTable(...); client.Open();
//   client.RequestTimeDiff(player); EXPECT_TRUE(xRunPasses(server, 1));

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "common/testing/CScriptedDB.h"
#include "common/testing/CScriptedTableClient.h"
#include "corekit/testing/TestGlobals.h"

class CServerTableBase;

class CServerTableHarness : public CGlobalsTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

// n passes of the server table, each of which must succeed.
::testing::AssertionResult xRunPasses(CServerTableBase& server, int n);
// Passes until `until` holds (asked before each pass), at most `limit`
// passes; the fake clock moves on by stepMs after each pass, so that the
// table's pauses and timers run out.
::testing::AssertionResult xRunUntil(
    CServerTableBase& server, const std::function<bool()>& until, int limit, uint32_t stepMs);
