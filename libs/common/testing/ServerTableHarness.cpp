/*
 * Brings up the process globals and the communication library for a server table test, and drives
 * the table by calling its ServerHandler pass by pass. A failed pass ends a run at once, with its
 * number, counted from 1, and the current error text.
 */
#include "common/testing/ServerTableHarness.h"

#include "common/table/server/CServerTableBase.h"
#include "corekit/SGlobals.h"
#include "corekitcomm/xComm.h"

void CServerTableHarness::SetUp()
{
    CGlobalsTest::SetUp();
    ASSERT_EQ(xCommStartup(glb, sglb), 1) << xCurrentErrorText();
    glb->offlineLog = 1;
}

void CServerTableHarness::TearDown()
{
    xCommClosedown();
    CGlobalsTest::TearDown();
}

::testing::AssertionResult xRunPasses(CServerTableBase& server, int n)
{
    for (int i = 0; i < n; ++i)
        if (server.ServerHandler() != 1)
            return ::testing::AssertionFailure() << "pass " << i + 1 << " failed: " << xCurrentErrorText();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult xRunUntil(
    CServerTableBase& server, const std::function<bool()>& until, int limit, uint32_t stepMs)
{
    for (int i = 0; i < limit; ++i) {
        if (until())
            return ::testing::AssertionSuccess();
        if (server.ServerHandler() != 1)
            return ::testing::AssertionFailure() << "pass " << i + 1 << " failed: " << xCurrentErrorText();
        if (stepMs)
            FakeClock::Advance(stepMs);
    }
    // Asked once more, as the last pass may have met the condition: with a limit of 3, `until` is
    // asked up to four times around three passes.
    if (until())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not reached after " << limit << " passes";
}
