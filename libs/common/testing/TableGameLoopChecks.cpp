/*
 * Puts one game loop through four failures, each in its own scope with a new client, and compares
 * the loop's result and the boxes the client collected with the outcome passed in. The client
 * double steers the loop from inside, because its pass returns a preset value and moves the fake
 * clock, so no real waiting is needed. The link double does the same for the connection and counts
 * its passes.
 */
#include "common/testing/TableGameLoopChecks.h"

#include <gtest/gtest.h>

#include "common/game/xGameFlags.h"
#include "common/table/client/xTableSilence.h"
#include "common/testing/CScriptedTableClient.h"
#include "corekit/testing/TestGlobals.h"

namespace {

constexpr long kProbeTableId = 7310;

// Must match the format ShowServerMsg records: text "x" gives "Fatal Error!|x|1", where 1 is the
// icon.
std::string Box(const char* text)
{
    return std::string("Fatal Error!|") + text + "|1";
}

// Null expects no box at all; otherwise exactly one, so a loop that shows its message twice also
// fails the comparison.
std::vector<std::string> Boxes(const char* text)
{
    return text ? std::vector<std::string> { Box(text) } : std::vector<std::string> {};
}

} // namespace

CLoopProbeClient::CLoopProbeClient()
{
    botMode = 1;
}

long CLoopProbeClient::Start(long realMoney)
{
    return InitTable(kProbeTableId, realMoney, 0, 0, 0);
}

long CLoopProbeClient::AnimHandler()
{
    FakeClock::Advance(clockStepMs);
    return passResult;
}

long CLoopProbeClient::ShowServerMsg(const char* title, const char* text, long icon)
{
    // A null title or text is noted as empty, since building a std::string from null is undefined.
    boxes.push_back(std::string(title ? title : "") + "|" + (text ? text : "") + "|" + std::to_string(icon));
    if (boxLog)
        boxLog->push_back(boxes.back());
    return 1;
}

long CLoopProbeLink::NonBlockedHandler()
{
    ++passes;
    return alive;
}

void xExpectTableGameLoop(const TTableGameLoopRules& rules, const TTableGameLoopOutcome& outcome)
{
    {
        SCOPED_TRACE("the local server table fails");
        // A server table that never joined its table fails its first pass.
        CTestGameServer server;
        CLoopProbeClient client;
        EXPECT_EQ(xRunTableGame(client, &server, nullptr, 0, rules), outcome.serverFailed) << xCurrentErrorText();
        EXPECT_EQ(client.boxes, std::vector<std::string> {});
        client.ExitTable();
        server.ExitTable();
    }
    {
        SCOPED_TRACE("the client table's pass fails");
        CLoopProbeClient client;
        // A failed start returns from the whole function, so the later scenarios do not run
        // either.
        ASSERT_EQ(client.Start(), 1) << xCurrentErrorText();
        client.passResult = 0;
        EXPECT_EQ(xRunTableGame(client, nullptr, nullptr, 0, rules), outcome.clientFailed) << xCurrentErrorText();
        EXPECT_EQ(client.boxes, Boxes(outcome.clientFailedBox));
        client.ExitTable();
    }
    {
        SCOPED_TRACE("the link is lost");
        CLoopProbeClient client;
        ASSERT_EQ(client.Start(), 1) << xCurrentErrorText();
        CLoopProbeLink link;
        // The client's passResult stays 1, so only the link reports a failure here.
        link.alive = 0;
        EXPECT_EQ(xRunTableGame(client, nullptr, &link, 1, rules), outcome.linkLost) << xCurrentErrorText();
        EXPECT_EQ(client.boxes, Boxes(outcome.linkLostBox));
        client.ExitTable();
    }
    {
        SCOPED_TRACE("the table falls silent behind a link that stays");
        // A play of his is never answered; the clock runs a tenth of the
        // limit a pass, so that the start-up's own count of passes comes
        // later.
        CLoopProbeClient client;
        ASSERT_EQ(client.Start(1), 1) << xCurrentErrorText();
        xAwaitTableAnswer(client);
        client.clockStepMs = kTableSilentMs / 10;
        CLoopProbeLink link;
        EXPECT_EQ(xRunTableGame(client, nullptr, &link, 1, rules), outcome.linkLost) << xCurrentErrorText();
        // A lost link is expected to give the same result and box, so this check ties the ending
        // to the silence.
        EXPECT_EQ(xTableSilent(client), 1) << xCurrentErrorText();
        EXPECT_EQ(client.boxes, Boxes(outcome.linkLostBox));
        // About ten passes use up the limit; 20 leaves some slack but still catches a loop that
        // reacts much later.
        EXPECT_LE(link.passes, 20) << "the silence was noticed late";
        client.ExitTable();
    }
}
