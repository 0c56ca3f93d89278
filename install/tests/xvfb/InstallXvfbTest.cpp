// The program install in a real X window: it asks the loopback info server
// for the server's module list, checks its own files, fetches its parameter
// file from a loopback FTP site with TLS and shows the game list page. The
// screens must equal the golden pictures (tests/xvfb/data/gui/), which were
// looked at before they were committed.
#include "InstallXvfbFixture.h"

namespace {

using namespace install_xvfb;

TEST_F(InstallXvfbTest, TheFirstPageListsTheGamesOfTheServersList)
{
    // The lists of the folder as it stands; its own xrs/filemap.xrs comes
    // after them (it names the info server's port), so it is not checked.
    ASSERT_NO_FATAL_FAILURE(WriteLists());
    const std::string served = ServerList({ { "qj", "qj.pak", 1, 1250000 }, { "vq", "vq.pak", 2, 2340000 } }, "");
    const std::string port = StartInfoServer(served);
    ASSERT_FALSE(port.empty()) << "the info server did not start";
    ASSERT_NO_FATAL_FAILURE(WriteInfoScript(port));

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
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_TRUE(WaitForWindow(60, 190, 40, 80, 60, window, reason)) << reason;
    HideScroll(window);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "install_first_page"), "");
    // The parameter file came from the site.
    EXPECT_TRUE(fs::exists(m_folder + "/install_param.txt"));
}

} // namespace
