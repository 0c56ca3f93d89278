/*
 * Checks the client's dealings with its surroundings at start-up: the lock against a second
 * client, the removal of lookup caches, the start-up values with their defaults and the offer of
 * full screen. The file tests create their own folders by relative path. The full-screen test
 * needs no globals and therefore uses no fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/ansi/xDebug.h"
#include "corekit/gui/CResData.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/win/xPlatform.h"
#include "corekit/win/xSystemStore.h"
#include "xClientSystem.h"

namespace {

// The named lock is released after each test, also when an ASSERT ended it early; otherwise the
// next test could find the lock taken.
class ClientSystemTest : public CGlobalsTest {
protected:
    void TearDown() override
    {
        xReleaseNamedLock(kInstanceLockName);
        CGlobalsTest::TearDown();
    }
};

TEST_F(ClientSystemTest, ASecondClientIsRefusedUnlessTheDebugSwitchIsOn)
{
    ASSERT_EQ(TakeInstanceLock(), 1) << glb->error.GetError(nullptr);
    EXPECT_EQ(xCreateNamedLock(kInstanceLockName), 2) << "the lock is held";
    EXPECT_EQ(TakeInstanceLock(), 0) << "a second client is refused";
    xStartStdDebug(1);
    EXPECT_EQ(TakeInstanceLock(), 1) << "with debugflag=on a second client runs";
    // Switched off before the last step, so that the final 1 is due to the released lock and not
    // to the debug switch.
    xStartStdDebug(0);
    xReleaseNamedLock(kInstanceLockName);
    EXPECT_EQ(TakeInstanceLock(), 1) << "free again once the first one is gone";
}

TEST_F(ClientSystemTest, LookupCachesGoOnlyFromTheGivenFolder)
{
    namespace fs = std::filesystem;
    // A folder whose name fits the pattern, to show that the name alone does not get an entry
    // deleted.
    fs::create_directories("program/cache.tab");
    fs::create_directories("elsewhere");
    for (const char* f : { "program/a.tab", "program/b.TAB", "program/keep.tabs", "program/x.txt", "elsewhere/c.tab" })
        std::ofstream(f) << "x";
    // The target is relative to the link's own folder, so from "program" it leads to
    // elsewhere/c.tab.
    fs::create_symlink("../elsewhere/c.tab", "program/link.tab");
    // The two are a.tab and b.TAB. The link, the folder and the names with other endings do not
    // count.
    EXPECT_EQ(DeleteLookupCaches("program"), 2);
    EXPECT_FALSE(fs::exists("program/a.tab"));
    EXPECT_FALSE(fs::exists("program/b.TAB")) << "the pattern ignores letter case";
    EXPECT_TRUE(fs::exists("program/keep.tabs"));
    EXPECT_TRUE(fs::is_directory("program/cache.tab")) << "folders stay";
    EXPECT_TRUE(fs::exists("elsewhere/c.tab")) << "nothing outside the folder, nor through a link";
    EXPECT_EQ(DeleteLookupCaches("no such folder"), 0);
}

TEST_F(ClientSystemTest, StartUpValuesKeepTheirDefaultsWhenMissing)
{
    struct TCase {
        const char* name;
        const char* data;
        unsigned long timeout;
        unsigned long ticks;
        long offlineLog;
    };
    // Each value falls back by itself: the last case sets only OFFLINE_LOG and still gets 2000 and
    // 6000.
    const TCase cases[] = {
        { "all missing", "", 2000, 6000, 0 },
        { "all given", "NETWORKMAXTIMEOUT = 50\nMAXCREATETICKS = 70\nOFFLINE_LOG = 1\n", 50, 70, 1 },
        { "only the log", "OFFLINE_LOG = 1\n", 2000, 6000, 1 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = std::string("{ = Data\n") + c.data + "}\n";
        CResData script;
        ASSERT_EQ(script.Import(text.data()), 1);
        SClientValues values;
        ASSERT_EQ(ReadClientValues(&script, values), 1);
        EXPECT_EQ(values.networkMaxTimeout, c.timeout);
        EXPECT_EQ(values.maxCreateTicks, c.ticks);
        EXPECT_EQ(values.offlineLog, c.offlineLog);
    }
    // A script without a Data section gives 0, while the empty Data section of the first case
    // above gives 1 and the defaults.
    CResData noData;
    static char empty[] = "{ = Strings\n}\n";
    ASSERT_EQ(noData.Import(empty), 1);
    SClientValues values;
    EXPECT_EQ(ReadClientValues(&noData, values), 0);
}

}

TEST(FullScreenOfferTest, OnlyADisplayListingTheClientsSizeTakesFullScreen)
{
    // Both numbers must match within one entry and in this order: 600 by 800 fails, and so do 800
    // by 480 and 640 by 600 together, although 800 and 600 both occur there.
    struct {
        std::vector<TPlatDisplayMode> sizes;
        long offered;
    } cases[] = {
        { { { 800, 600 } }, 1 },
        { { { 1920, 1080 }, { 1024, 768 }, { 800, 600 }, { 640, 480 } }, 1 },
        // A larger display does not do: full screen takes only a listed size.
        { { { 1920, 1080 }, { 1024, 768 } }, 0 },
        { { { 640, 480 } }, 0 },
        { { { 600, 800 } }, 0 },
        { { { 800, 480 }, { 640, 600 } }, 0 },
        { {}, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasClientScreenSize(c.sizes.data(), static_cast<int>(c.sizes.size())), c.offered)
            << c.sizes.size() << " sizes";
    // A null list is refused even though the count claims three entries.
    EXPECT_EQ(HasClientScreenSize(nullptr, 3), 0);
}
