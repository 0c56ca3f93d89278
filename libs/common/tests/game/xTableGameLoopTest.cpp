// The table games' loop on a probe client table: the rules each kind of
// game starts from, the order in which the client table's wishes and a lost
// link end the game, and the link's last bytes sent before a failed table
// ends.
#include <gtest/gtest.h>

#include "common/game/machine/xMachineGameEntry.h"
#include "common/game/xGameFlags.h"
#include "common/game/xTableGameLoop.h"
#include "common/testing/TableGameLoopChecks.h"
#include "common/testing/TableTestSupport.h"

namespace {

using xTableGameLoopTest = CTableTest;

constexpr const char* kLostText
    = "Connection to server lost. Please restart the casino and replay the game from the crashed location!";
constexpr const char* kDisconnectedText
    = "You were disconnected. Please restart the casino and replay the game from the crashed location!";

} // namespace

TEST_F(xTableGameLoopTest, EachKindOfGameEndsAFailedTableItsOwnWay)
{
    const struct {
        const char* kind;
        TTableGameLoopRules rules;
        TTableGameLoopOutcome outcome;
    } kRows[] = {
        { "card games", TTableGameLoopRules {},
            { kGameResultFailed, kGameResultFailed, kLostText, kGameResultFailed, kLostText } },
        { "layout games", xLayoutGameLoopRules(),
            { kGameResultFailed, kGameResultLeft, nullptr, kGameResultLeft, kDisconnectedText } },
        { "machines", xMachineLoopRules({ kMachineMissingLinkText, false }),
            { kGameResultFailed, kGameResultFailed, nullptr, kGameResultFailed, kDisconnectedText } },
        { "machines that end as the card games", xMachineLoopRules({ kMachineMissingLinkText, false, true }),
            { kGameResultFailed, kGameResultFailed, kLostText, kGameResultFailed, kLostText } },
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.kind);
        xExpectTableGameLoop(row.rules, row.outcome);
    }
}

// The client table's wishes are read before the link: a player who leaves
// in the pass the link breaks leaves, and a restart wins over the cashier.
TEST_F(xTableGameLoopTest, TheClientsWishesComeBeforeALostLinkARestartBeforeTheCashier)
{
    const struct {
        long restart, cashier, result;
    } kRows[] = {
        { 0, 0, kGameResultLeft },
        { 0, 1, kGameResultCashier },
        { 1, 0, kGameResultRestart },
        { 1, 1, kGameResultRestart },
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(testing::Message() << "restart " << row.restart << ", cashier " << row.cashier);
        CLoopProbeClient client;
        ASSERT_EQ(client.Start(), 1) << xCurrentErrorText();
        client.wantExit = 1;
        client.wantRestart = row.restart;
        client.wantCashier = row.cashier;
        CLoopProbeLink link;
        link.alive = 0;
        EXPECT_EQ(xRunTableGame(client, nullptr, &link, 1), row.result);
        EXPECT_TRUE(client.boxes.empty());
        EXPECT_EQ(link.passes, 0);
        client.ExitTable();
    }
}

// What the table still has to say goes out on the link before the game
// ends: the link gets its passes until it has sent everything, or until it
// breaks.
TEST_F(xTableGameLoopTest, AFailedTablePassesTheLinkUntilItHasSentEverything)
{
    const struct {
        const char* what;
        long alive, passesToFlush, passes;
    } kRows[] = {
        { "everything sent at once", 1, 0, 0 },
        { "three passes to send", 1, 3, 3 },
        { "the link breaks", 0, 3, 1 },
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.what);
        CLoopProbeClient client;
        ASSERT_EQ(client.Start(), 1) << xCurrentErrorText();
        client.passResult = 0;
        CLoopProbeLink link;
        link.alive = row.alive;
        link.passesToFlush = row.passesToFlush;
        EXPECT_EQ(xRunTableGame(client, nullptr, &link, 1), kGameResultFailed);
        EXPECT_EQ(link.passes, row.passes);
        EXPECT_EQ(client.boxes, std::vector<std::string> { std::string("Fatal Error!|") + kLostText + "|1" });
        client.ExitTable();
    }
}
