// The start of a table game's entry and the making of its local server table
// of play for fun, on the five-seat test game.
#include <gtest/gtest.h>

#include <new>

#include "ServerTableTestSupport.h"
#include "common/xTableGameEntry.h"
#include "corekit/win/SGlobals.h"

namespace {

using xTableGameEntryTest = CServerTableTest;

} // namespace

TEST_F(xTableGameEntryTest, LocalServerIsReservedForThePlayerAndInitialised)
{
    auto* made = new CTestServerTable;
    const TGameFlags flags = xDecodeGameFlags(kGameFlagCreated | kGameFlagLog);
    ASSERT_EQ(xStartLocalServer(made, local, kTestTableId, flags, 4), 1) << CurrentError();
    EXPECT_EQ(made->GetReserveId(), local);
    EXPECT_EQ(made->maxTimeOuts, 4);
    EXPECT_EQ(made->logStatus, 1);
    EXPECT_EQ(made->restoreMode, 0);
    EXPECT_EQ(made->tableId, kTestTableId);
    // It runs.
    EXPECT_EQ(made->ServerHandler(), 1) << CurrentError();
    made->ExitTable();
    delete made;
}

TEST_F(xTableGameEntryTest, LocalServerThatCannotStartIsGone)
{
    const TGameFlags flags = xDecodeGameFlags(kGameFlagRestore);
    EXPECT_EQ(xStartLocalServer(nullptr, local, kTestTableId, flags, 4), 0);
    EXPECT_EQ(CurrentError(), "xMain: No memory for the server table");

    // A table whose game does not set up is taken down and deleted (the
    // sanitizer's leak check sees the rest).
    auto* made = new CTestServerTable;
    made->serverInitResult = 0;
    EXPECT_EQ(xStartLocalServer(made, local, kTestTableId, flags, 4), 0);
}

TEST_F(xTableGameEntryTest, StartDecodesTheHostsFlagsAndKeepsTheGlobals)
{
    SGlobals* before = glb;
    TGameFlags decoded {};
    ASSERT_EQ(xStartTableGame("missing_debugoptions.cfg", kGameFlagRealMoney | kGameFlagRestore, &decoded), 1)
        << CurrentError();
    EXPECT_EQ(decoded.realMoney, 1);
    EXPECT_EQ(decoded.restore, 1);
    EXPECT_EQ(decoded.created, 0);
    EXPECT_EQ(decoded.log, 0);
    EXPECT_EQ(xInheritCorekit(nullptr, nullptr), 1);
    EXPECT_EQ(glb, before);
    EXPECT_EQ(xInheritCorekit(before, sglb), 1);
    EXPECT_EQ(glb, before);
}
