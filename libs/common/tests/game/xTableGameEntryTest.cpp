// The start of a table game's entry and the making of its local server table
// of play for fun, on the five-seat test game.
#include <gtest/gtest.h>

#include <vector>

#include "common/game/xTableGameEntry.h"
#include "common/testing/ServerTableTestSupport.h"
#include "corekit/SGlobals.h"

namespace {

using xTableGameEntryTest = CServerTableTest;

} // namespace

TEST_F(xTableGameEntryTest, LocalServerIsReservedForThePlayerAndInitialised)
{
    auto* made = new CTestServerTable;
    const TGameFlags flags = xDecodeGameFlags(kGameFlagCreated | kGameFlagLog);
    ASSERT_EQ(xStartLocalServer(made, local, kTestTableId, flags, 4), 1) << CurrentError();
    // Reserved for the player, the time-outs given, the log on, no restore,
    // for the table; and it runs.
    const std::vector<long> settings { static_cast<long>(made->GetReserveId()), made->maxTimeOuts, made->logStatus,
        made->restoreMode, made->tableId };
    EXPECT_EQ(settings, (std::vector<long> { static_cast<long>(local), 4, 1, 0, kTestTableId }));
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
