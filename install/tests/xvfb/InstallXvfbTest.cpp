// The program install in a real X window: it asks the loopback info server
// for the server's module list, checks its own files, fetches its parameter
// file from a loopback FTP site with TLS and shows the game list page. With
// the install report switched on, "Install" first asks the player whether
// the report may go; the answer is kept and the question never comes again.
// The screens must equal the golden pictures (tests/xvfb/data/gui/), which
// were looked at before they were committed.
#include "InstallTracker.h"
#include "InstallXvfbFixture.h"

namespace {

using namespace install_xvfb;

// Places in the installer's window: blackjack's box, the "Install" button
// and the question's "Yes" and "No".
constexpr long kFirstBoxX = 28, kFirstBoxY = 59;
constexpr long kInstallX = 213, kButtonsY = 433;
constexpr long kQuestionYesX = 120, kQuestionNoX = 230, kQuestionY = 284;

TEST_F(InstallXvfbTest, TheFirstPageListsTheGamesOfTheServersList)
{
    // The lists of the folder as it stands; its own xrs/filemap.xrs comes
    // after them (it names the info server's port), so it is not checked.
    ASSERT_NO_FATAL_FAILURE(WriteLists());
    const std::string served = ServerList({ { "qj", "qj.pak", 1, 1250000 }, { "vq", "vq.pak", 2, 2340000 } }, "");
    const std::string port = StartInfoServer(served);
    ASSERT_FALSE(port.empty()) << "the info server did not start";
    ASSERT_NO_FATAL_FAILURE(WriteInfoScript(port));
    // The report's address is a closed loopback port: no report may go.
    ASSERT_NO_FATAL_FAILURE(SwitchOn({ "ENABLE_QORTRACKER" },
        { "STR_HTTPTRACKER_SERVER = 10150, \"127.0.0.1:9\"", "STR_HTTPTRACKER_SITE = 10151, \"/report\"",
            "STR_HTTPTRACKER_COMMAND = 10152, \"install\"" }));

    fs::create_directories(m_folder + "/site");
    std::ofstream(m_folder + "/site/install_param.txt")
        << "{ = Scroll\n    Description = \"Welcome to the loopback casino: pick your games.\"\n}\n";
    CFtpSite site;
    ASSERT_TRUE(StartSite(site, m_folder + "/site")) << site.Error();
    std::ofstream(m_folder + "/install_ftp.lst") << SitesChunk(site.Port());

    StartInstaller();
    std::vector<uint8_t> window;
    std::string reason;
    // The list box of the game list page, once the window of the start's
    // steps over it has gone.
    ASSERT_TRUE(WaitForWindow(60, 190, 40, 80, 60, window, reason)) << reason;
    ASSERT_NO_FATAL_FAILURE(ExpectGolden("install_first_page", window, { 60, 190, 40, 80, 60 }));
    // The parameter file came from the site.
    EXPECT_TRUE(fs::exists(m_folder + "/install_param.txt"));

    // Blackjack unticked, "Install": the removal question, answered "No"
    // (the folder's files are the staged ones and must stay), then the
    // question about the report. "No" is kept for the next runs.
    EXPECT_EQ(InstallTracker::GetConsent(), ETrackerConsent::NotAsked);
    TapAt(kFirstBoxX, kFirstBoxY);
    ClickAt(kInstallX, kButtonsY);
    ASSERT_NO_FATAL_FAILURE(Modal(window, kQuestionYesX, kQuestionY));
    const std::vector<uint8_t> removal = window;
    ClickAt(kQuestionNoX, kQuestionY);
    ASSERT_NO_FATAL_FAILURE(Modal(window, kQuestionYesX, kQuestionY, &removal));
    KeepPicture(window, "install_tracker_question");
    HideSizes(window);
    // The hint line under the list names what the pointer was over last,
    // and the pointer may have crossed a button on its way to "No" before
    // the frame was taken.
    PaintOver(window, kWidth, 8, 354, 334, 26);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "install_tracker_question"), "");
    ClickAt(kQuestionNoX, kQuestionY);
    ASSERT_TRUE(WaitForWindow(60, 190, 40, 80, 60, window, reason)) << "the question did not close: " << reason;
    EXPECT_TRUE(fs::exists(m_folder + "/qj.so")) << "nothing was removed";
    EXPECT_EQ(InstallTracker::GetConsent(), ETrackerConsent::No);
}

} // namespace
