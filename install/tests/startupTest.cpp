/*
 * Checks how the installer starts and ends, and the callbacks it hands to the version checker.
 * Named locks decide whether an installer or a casino is already running, and the global
 * g_exitAction carries what is to happen on leaving from the callbacks to RunExitAction. The
 * download tests call CB_Download with lists of files and sites, using a local FTP site and a port
 * where nothing answers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "InstallerGlobals.h"
#include "common/testing/InfoTestSupport.h"
#include "common/versions/CFVModuleHandler.h"
#include "common/versions/FVersionCallbacks.h"
#include "common/versions/SFVersionDownloadItem.h"
#include "common/versions/SFVersionFtpSite.h"
#include "corekit/CLList.h"
#include "corekit/ansi/xShell.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/win/xSystemStore.h"
#include "main.h"
#include "startup.h"

namespace {

class StartupTest : public CGlobalsTest {
protected:
    void TearDown() override
    {
        // The exit action is a global, so a value left by one test would reach the next one in the
        // same process.
        g_exitAction = kExitNothing;
        CGlobalsTest::TearDown();
    }
};

long s_windowsMade = 0;

// Makes no window and only counts the calls, so a test can prove that the start ended before a
// window was asked for.
std::unique_ptr<IInstallerMainWindow> CountingFactory()
{
    ++s_windowsMade;
    return nullptr;
}

} // namespace

TEST_F(StartupTest, ASecondInstallerLeavesTheFirstAlone)
{
    // The test plays the first installer by holding its lock. Creating a lock returns 1 when it is
    // new and 2 when it is already held.
    ASSERT_EQ(xCreateNamedLock(kInstallerLockName), 1);
    s_windowsMade = 0;
    EXPECT_EQ(InstallerMain(0, nullptr, CountingFactory), 1);
    EXPECT_EQ(s_windowsMade, 0);
    // The first one still holds its lock.
    EXPECT_EQ(xCreateNamedLock(kInstallerLockName), 2);
    xReleaseNamedLock(kInstallerLockName);
}

TEST_F(StartupTest, StartingTheCasinoWhileItRunsStartsNothingAndKeepsTheLock)
{
    ASSERT_EQ(xCreateNamedLock(kInstallerLockName), 1);
    ASSERT_EQ(xCreateNamedLock("KIVO_Casino"), 1);
    g_exitAction = kExitStartCasino;
    RunExitAction();
    // The casino's lock is held, so the exit action must not have started a program.
    EXPECT_EQ(xWaitForStartedPrograms(), 0);
    // The installer's own lock must survive the refused start; a result of 1 would mean it had
    // been let go.
    EXPECT_EQ(xCreateNamedLock(kInstallerLockName), 2);
    xReleaseNamedLock("KIVO_Casino");
    xReleaseNamedLock(kInstallerLockName);
}

TEST_F(StartupTest, ARestartRequestSetsTheExitActionByItsFlag)
{
    CB_Restart(1);
    EXPECT_EQ(g_exitAction, kExitRestartUpdate);
    // A zero flag also takes back the restart asked for just above.
    CB_Restart(0);
    EXPECT_EQ(g_exitAction, kExitNothing);
}

TEST_F(StartupTest, NewModulesAreNeverWanted)
{
    // Starts at 1 so that the 0 below can only come from the callback.
    long wanted = 1;
    EXPECT_EQ(CB_AskNewModule("qj", "Blackjack", wanted), 1);
    EXPECT_EQ(wanted, 0);
}

TEST_F(StartupTest, OnlyTheAbortButtonSetsTheAbortFlag)
{
    struct TCase {
        long type;
        long control;
        long flag;
    };
    // Both the type and the control must match: type 2 with another control, or the abort button
    // with type 1, leaves the flag at 0.
    const TCase cases[]
        = { { 2, kDownloadAbortButton, 1 }, { 2, 463, 0 }, { 1, kDownloadAbortButton, 0 }, { 3, 0, 0 } };
    for (const TCase& c : cases) {
        long flag = 0;
        CB_DownloadDialog(c.type, kDownloadWindow, c.control, 0, &flag);
        EXPECT_EQ(flag, c.flag) << c.type << " " << c.control;
    }
}

TEST_F(StartupTest, EveryCallbackOfTheCheckerIsRegistered)
{
    // Cleared first so that callbacks registered earlier cannot make the check pass, and cleared
    // again afterwards for the tests that follow.
    FVersion_ClearCallbacks();
    RegisterVersionCallbacks();
    EXPECT_EQ(CFVModuleHandler::ValidateCallbacks(), 1);
    FVersion_ClearCallbacks();
}

namespace {

class DownloadCallbackTest : public CInfoTest {
protected:
    void TearDown() override
    {
        // CB_Download changes the exit action when it fails, so it is reset here as well.
        g_exitAction = kExitNothing;
        CInfoTest::TearDown();
    }
};

} // namespace

TEST_F(DownloadCallbackTest, TheListedFilesArriveFromTheListedSites)
{
    std::filesystem::create_directories(ScratchDir() + "/site");
    const std::string text(3000, 'q');
    std::ofstream(ScratchDir() + "/site/q.zpk", std::ios::binary) << text;
    uint32_t crc = 0;
    // The CRC is taken from the served file itself, so the item describes exactly the bytes the
    // site will send.
    ASSERT_EQ(Callback_FileCalcCRC((ScratchDir() + "/site/q.zpk").c_str(), crc), 1);
    CFtpSite& site = AddFtpSite();
    SFVersionFtpSite dead { "127.0.0.1:" + std::to_string(DeadPort()), kFtpLogin, kFtpPassword, "casino/" };
    SFVersionFtpSite good { site.Address(), kFtpLogin, kFtpPassword, "casino/" };
    SFVersionDownloadItem item;
    item.fileName = "q.dll";
    item.packedName = "q.zpk";
    item.packedCrc = crc;
    item.packedSize = 3000;
    CLList items, sites;
    items.InsertLast(&item);
    // The dead site comes first, so the download succeeds only if it moves on to the next one.
    sites.InsertLast(&dead);
    sites.InsertLast(&good);
    long aborted = 0;
    EXPECT_EQ(CB_Download(&items, &sites, aborted), 1) << Error();
    EXPECT_EQ(aborted, 0);
    EXPECT_EQ(g_exitAction, kExitNothing);
    // The archive arrives under its packed name and still packed: its bytes equal those on the
    // site.
    std::ifstream in("q.zpk", std::ios::binary);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), text);
    // A missing item list is answered with 0.
    EXPECT_EQ(CB_Download(nullptr, &sites, aborted), 0);
}

TEST_F(DownloadCallbackTest, AFailedDownloadMarksTheSelfUpdateFailed)
{
    SFVersionFtpSite dead { "127.0.0.1:" + std::to_string(DeadPort()), kFtpLogin, kFtpPassword, "" };
    SFVersionDownloadItem item;
    item.packedName = "q.zpk";
    item.packedCrc = 1;
    item.packedSize = 10;
    CLList items, sites;
    items.InsertLast(&item);
    sites.InsertLast(&dead);
    long aborted = 0;
    EXPECT_EQ(CB_Download(&items, &sites, aborted), 0);
    // The flag is set by the failure alone, with no abort button pressed.
    EXPECT_EQ(aborted, 1);
    EXPECT_EQ(g_exitAction, kExitSelfUpdateFailed);
}

TEST_F(DownloadCallbackTest, AFileThatCannotBeQueuedFailsTheDownload)
{
    SFVersionFtpSite dead { "127.0.0.1:" + std::to_string(DeadPort()), kFtpLogin, kFtpPassword, "" };
    SFVersionDownloadItem item;
    // The name leads out of the download folder. The result is the same as for a site that does
    // not answer: 0, the abort flag set and the self-update marked as failed.
    item.packedName = "../q.zpk";
    item.packedCrc = 1;
    item.packedSize = 10;
    CLList items, sites;
    items.InsertLast(&item);
    sites.InsertLast(&dead);
    long aborted = 0;
    EXPECT_EQ(CB_Download(&items, &sites, aborted), 0);
    EXPECT_EQ(aborted, 1);
    EXPECT_EQ(g_exitAction, kExitSelfUpdateFailed);
}
