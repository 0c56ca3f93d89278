// Removing games in the installer's real window, in a folder where only
// blackjack is installed: unticking it leaves no game, and with the setup
// package's uninstaller beside the installer the installer offers to remove
// the whole casino ("No" removes nothing, "Yes" starts the uninstaller and
// ends the installer); while a casino runs, the removal is refused with a
// notice and nothing is removed. The screens must equal the golden pictures
// (tests/xvfb/data/gui/), which were looked at before they were committed.
#include <sys/stat.h>

#include <sstream>

#include "InstallXvfbFixture.h"
#include "corekit/win/xSystemStore.h"

namespace {

using namespace install_xvfb;

// Blackjack's box, the "Install" button, the question's "Yes" and "No" and
// the notice's "OK".
constexpr long kFirstBoxX = 28, kFirstBoxY = 59;
constexpr long kInstallX = 213, kButtonsY = 433;
constexpr long kQuestionYesX = 120, kQuestionNoX = 230, kQuestionY = 284;
constexpr long kNoticeOkX = 175, kNoticeOkY = 284;
// A point of the game list page's list box.
constexpr long kListX = 60, kListY = 190;

class InstallRemovalXvfbTest : public InstallXvfbTest {
protected:
    void TearDown() override
    {
        xReleaseNamedLock("KIVO_Casino");
        InstallXvfbTest::TearDown();
    }

    // The folder's lists with blackjack the only game installed, the
    // uninstaller (a script that notes its start) and the install log of
    // the setup package beside the installer, the loopback info server and
    // site; then the installer, until its game list page stands.
    void StartWithBlackjackAlone()
    {
        ASSERT_NO_FATAL_FAILURE(WriteLists());
        std::string status;
        std::istringstream lines(ReadFile(m_folder + "/modstatus.lst"));
        for (std::string line; std::getline(lines, line);) {
            const bool keep = line == "modstatus = qj, 1" || line.rfind("modstatus = Casino,", 0) == 0;
            status += keep ? line : line.substr(0, line.rfind(',')) + ", 0";
            status += "\n";
        }
        std::ofstream(m_folder + "/modstatus.lst") << status;
        std::ofstream(m_folder + "/UNWISE.EXE") << "#!/bin/sh\necho started > unwise_started.txt\n";
        ASSERT_EQ(chmod((m_folder + "/UNWISE.EXE").c_str(), 0700), 0);
        std::ofstream(m_folder + "/INSTALL.LOG") << "QuorvelCasinoName: Casino\r\n";

        const std::string served = ServerList({ { "qj", "qj.pak", 1, 1250000 } }, "");
        const std::string port = StartInfoServer(served);
        ASSERT_FALSE(port.empty()) << "the info server did not start";
        ASSERT_NO_FATAL_FAILURE(WriteInfoScript(port));
        fs::create_directories(m_folder + "/site");
        std::ofstream(m_folder + "/site/install_param.txt")
            << "{ = Scroll\n    Description = \"Welcome to the loopback casino: pick your games.\"\n}\n";
        ASSERT_TRUE(StartSite(m_site, m_folder + "/site")) << m_site.Error();
        std::ofstream(m_folder + "/install_ftp.lst") << SitesChunk(m_site.Port());

        StartInstaller();
        ASSERT_NO_FATAL_FAILURE(PageStands());
    }

    void PageStands()
    {
        ASSERT_NO_FATAL_FAILURE(StandsShowing({ kListX, kListY, 40, 80, 60 }, m_window));
    }

    // Blackjack unticked and "Install": the modal window that comes, with
    // its button at (x, y), against its golden picture.
    void RemoveBlackjack(long x, long y, const char* golden)
    {
        TapAt(kFirstBoxX, kFirstBoxY);
        ClickAt(kInstallX, kButtonsY);
        ASSERT_NO_FATAL_FAILURE(Modal(m_window, x, y));
        HideSizes(m_window);
        // The hint line under the list names what the pointer crossed last.
        PaintOver(m_window, kWidth, 8, 354, 334, 26);
        EXPECT_EQ(CompareGoldenPng(m_window, kWidth, kHeight, golden), "");
    }

    CFtpSite m_site;
    std::vector<uint8_t> m_window;
};

TEST_F(InstallRemovalXvfbTest, UntickingTheLastGameOffersToUninstallTheCasinoAndNoRemovesNothing)
{
    ASSERT_NO_FATAL_FAILURE(StartWithBlackjackAlone());
    ASSERT_NO_FATAL_FAILURE(RemoveBlackjack(kQuestionYesX, kQuestionY, "install_uninstall_question"));
    ClickAt(kQuestionNoX, kQuestionY);
    // No question per game follows.
    ASSERT_NO_FATAL_FAILURE(PageStands());
    EXPECT_TRUE(fs::exists(m_folder + "/qj.so")) << "nothing was removed";
    EXPECT_FALSE(fs::exists(m_folder + "/unwise_started.txt"));
}

TEST_F(InstallRemovalXvfbTest, YesToTheUninstallOfferStartsTheUninstallerAndEndsTheInstaller)
{
    ASSERT_NO_FATAL_FAILURE(StartWithBlackjackAlone());
    ASSERT_NO_FATAL_FAILURE(RemoveBlackjack(kQuestionYesX, kQuestionY, "install_uninstall_question"));
    ClickAt(kQuestionYesX, kQuestionY);
    EXPECT_EQ(WaitForExit(m_pid, 30000), 0) << "the installer did not end";
    m_pid = -1;
    for (int tries = 0; tries < 100 && !fs::exists(m_folder + "/unwise_started.txt"); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(fs::exists(m_folder + "/unwise_started.txt")) << "the uninstaller was not started";
    EXPECT_TRUE(fs::exists(m_folder + "/qj.so")) << "the installer itself removes nothing";
}

TEST_F(InstallRemovalXvfbTest, WhileACasinoRunsARemovalIsRefusedWithANotice)
{
    // A casino of this player runs: it holds the casino's lock.
    ASSERT_EQ(xCreateNamedLock("KIVO_Casino"), 1);
    ASSERT_NO_FATAL_FAILURE(StartWithBlackjackAlone());

    ASSERT_NO_FATAL_FAILURE(RemoveBlackjack(kNoticeOkX, kNoticeOkY, "install_casino_runs"));
    ClickAt(kNoticeOkX, kNoticeOkY);
    // Neither the uninstall offer nor a question per game follows.
    ASSERT_NO_FATAL_FAILURE(PageStands());
    EXPECT_TRUE(fs::exists(m_folder + "/qj.so")) << "nothing was removed";
    EXPECT_FALSE(fs::exists(m_folder + "/unwise_started.txt"));
}

} // namespace
