// The installer's own run in a real window, in a folder where every game but
// the ones named is installed: the speed measurement leaves no archive of a
// game the player did not choose; while a game is fetched the rate shows its unit,
// and "Stop" in the quit question ends the job and the installer, leaving
// neither the archive nor the game. The archives are bytes of the test's own
// with the CRC and size the server's list gives: nothing is unpacked. The
// screens must equal the golden pictures (tests/xvfb/data/gui/), which were
// looked at before they were committed.
#include <sstream>

#include "InstallXvfbFixture.h"
#include "common/versions/FVersionCallbacks.h"

namespace {

using namespace install_xvfb;

// The game list's first box, the "Install" and "Quit" buttons, the quit
// question's "Yes", and the "Stop" of the question while games are fetched.
constexpr long kFirstBoxX = 28, kFirstBoxY = 59;
constexpr long kInstallX = 213, kQuitX = 301, kButtonsY = 433;
constexpr long kQuestionYesX = 120, kQuestionY = 284;
constexpr long kStopX = 72;
// A point of the game list page's list box.
constexpr long kListX = 60, kListY = 190;
// The figure of the rate line ("Transfer rate: 200 KB/s"): three digits.
constexpr long kRateFigureX = 87, kRateFigureWidth = 20;

class InstallJobXvfbTest : public InstallXvfbTest {
protected:
    // The folder's lists with every game installed but the ones named, the
    // loopback site serving an archive of each of those (size bytes of its
    // own, "modules/<name>.zpk") at the rate given (0: at once), and the
    // info server giving the folder's list with those archives.
    void OfferGames(const std::vector<std::pair<std::string, long>>& games, long rate)
    {
        ASSERT_NO_FATAL_FAILURE(WriteLists());
        std::string status;
        std::istringstream lines(ReadFile(m_folder + "/modstatus.lst"));
        for (std::string line; std::getline(lines, line);) {
            bool offered = false;
            for (const auto& [name, size] : games)
                offered = offered || line.rfind("modstatus = " + name + ",", 0) == 0;
            status += offered ? line.substr(0, line.rfind(',')) + ", 0\n" : line + "\n";
        }
        std::ofstream(m_folder + "/modstatus.lst") << status;

        const std::string site = m_folder + "/site";
        fs::create_directories(site + "/modules");
        std::ofstream(site + "/install_param.txt")
            << "{ = Scroll\n    Description = \"Welcome to the loopback casino: pick your games.\"\n}\n";
        std::vector<std::tuple<std::string, std::string, uint32_t, long>> packed;
        for (const auto& [name, size] : games) {
            const std::string archive = "modules/" + name + ".zpk";
            std::string bytes(static_cast<size_t>(size), 0);
            for (size_t i = 0; i < bytes.size(); ++i)
                bytes[i] = static_cast<char>((i * 131 + i / 977 + name[0]) & 0xff);
            std::ofstream(site + "/" + archive, std::ios::binary) << bytes;
            uint32_t crc = 0;
            ASSERT_EQ(Callback_FileCalcCRC((site + "/" + archive).c_str(), crc), 1);
            packed.emplace_back(name, archive, crc, size);
        }
        TFtpSiteOptions options;
        options.root = site;
        options.certFile = CASINO_TLS_DIR "/server.pem";
        options.keyFile = CASINO_TLS_DIR "/server.key";
        options.users = { { kFtpUser, kFtpPassword } };
        options.maxSeconds = 300;
        options.logFile = site + ".log";
        options.rate = rate;
        ASSERT_TRUE(m_site.Start(options)) << m_site.Error();
        std::ofstream(m_folder + "/install_ftp.lst") << SitesChunk(m_site.Port());

        // The server's list: the folder's, the games named with their
        // archives.
        const std::string served = ServerList(packed, SitesChunk(m_site.Port()));
        const std::string port = StartInfoServer(served);
        ASSERT_FALSE(port.empty()) << "the info server did not start";
        ASSERT_NO_FATAL_FAILURE(WriteInfoScript(port));
    }

    // Whether the site was asked for the archive (the downloader goes into
    // its folder first).
    bool Fetched(const std::string& archive) const
    {
        const std::string retrieval = "RETR " + fs::path(archive).filename().string();
        for (const std::string& line : m_site.Commands())
            if (line == retrieval)
                return true;
        return false;
    }

    // What a download changes as it goes: the sizes, the times the game
    // list gives from the measured speed, and the progress, time left and
    // percentage under the page.
    // (The total's time only where no window covers it.)
    enum class ETotal { Shown, Covered };
    static void HideFigures(std::vector<uint8_t>& window, ETotal total = ETotal::Shown)
    {
        HideSizes(window);
        PaintOver(window, kWidth, 258, 48, 74, 44);
        if (total == ETotal::Shown)
            PaintOver(window, kWidth, 100, 238, 234, 20);
        PaintOver(window, kWidth, 8, 354, 334, 46);
    }

    // The game list page once no window stands over it: the window of the
    // start's steps goes when the speed measurement has ended.
    void PageStands(std::vector<uint8_t>& window)
    {
        std::string reason;
        ASSERT_TRUE(WaitForWindow(kListX, kListY, 40, 80, 60, window, reason, 8)) << reason;
        ASSERT_EQ(Tool({ "mousemove", std::to_string(m_left + 5), std::to_string(m_top + 5) }), 0);
        ASSERT_TRUE(WaitForWindowToStand(kWidth, kHeight, window, m_left, m_top, reason, kScreenMs, 400, HideScroll))
            << reason;
        HideScroll(window);
    }

    CFtpSite m_site;
};

TEST_F(InstallJobXvfbTest, TheSpeedMeasurementLeavesNoArchiveOfTheGamesNotChosen)
{
    ASSERT_NO_FATAL_FAILURE(OfferGames({ { "qj", 300000 }, { "vq", 200000 } }, 0));
    StartInstaller();
    // The other games are installed: no notice says the casino is not
    // installed yet, and the page comes once the measurement has ended.
    std::vector<uint8_t> window;
    ASSERT_NO_FATAL_FAILURE(PageStands(window));
    HideFigures(window);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "install_job_offered_two"), "");
    // The measurement fetched both archives; neither game was chosen, and
    // neither archive is left in the folder while the installer runs on.
    for (const char* archive : { "modules/qj.zpk", "modules/vq.zpk" }) {
        EXPECT_TRUE(Fetched(archive)) << archive;
        EXPECT_FALSE(fs::exists(m_folder + "/" + archive)) << archive;
    }
    ASSERT_GT(m_pid, 0) << "the installer ended";

    ClickAt(kQuitX, kButtonsY);
    ASSERT_NO_FATAL_FAILURE(Modal(window, kQuestionYesX, kQuestionY));
    ClickAt(kQuestionYesX, kQuestionY);
    EXPECT_EQ(WaitForExit(m_pid, 30000), 0);
    m_pid = -1;
    for (const char* archive : { "modules/qj.zpk", "modules/vq.zpk" })
        EXPECT_FALSE(fs::exists(m_folder + "/" + archive)) << archive;
}

TEST_F(InstallJobXvfbTest, WhileAGameIsFetchedTheRateShowsItsUnitAndStopLeavesWithoutIt)
{
    // About 200 KB a second: the figure keeps three digits, and the
    // archive takes some 20 seconds.
    ASSERT_NO_FATAL_FAILURE(OfferGames({ { "vq", 4000000 } }, 200000));
    StartInstaller();
    std::vector<uint8_t> window;
    // The measurement ends at its time, the archive half fetched.
    ASSERT_NO_FATAL_FAILURE(PageStands(window));
    EXPECT_TRUE(Fetched("modules/vq.zpk"));
    EXPECT_FALSE(fs::exists(m_folder + "/modules/vq.zpk"));

    TapAt(kFirstBoxX, kFirstBoxY);
    ClickAt(kInstallX, kButtonsY);
    // The rate, once it has a figure: the figure and the times and
    // progress beside it change, the unit stays. A frame between two
    // figures may show none: the next one is compared.
    const auto hideFigures = [](std::vector<uint8_t>& frame) {
        HideScroll(frame);
        HideFigures(frame);
        PaintOver(frame, kWidth, kRateFigureX, 400, kRateFigureWidth, 16);
    };
    std::string compared = "no frame";
    for (int frame = 0; frame < 40 && !compared.empty() && compared.find("missing") == std::string::npos; ++frame) {
        std::string reason;
        ASSERT_TRUE(WaitForWindowToStand(kWidth, kHeight, window, m_left, m_top, reason, kScreenMs, 100, hideFigures))
            << reason;
        hideFigures(window);
        compared = CompareGoldenPng(window, kWidth, kHeight, "install_job_rate");
    }
    EXPECT_EQ(compared, "");

    // "Quit" while the game is fetched asks; "Stop" stops the job and
    // leaves.
    ClickAt(kQuitX, kButtonsY);
    ASSERT_NO_FATAL_FAILURE(Modal(window, kStopX, kQuestionY));
    HideFigures(window, ETotal::Covered);
    PaintOver(window, kWidth, 8, 400, 334, 16);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "install_job_stop_question"), "");
    ClickAt(kStopX, kQuestionY);
    EXPECT_EQ(WaitForExit(m_pid, 30000), 0) << "the installer stayed";
    m_pid = -1;
    EXPECT_FALSE(fs::exists(m_folder + "/modules/vq.zpk"));
    EXPECT_NE(ReadFile(m_folder + "/modstatus.lst").find("modstatus = vq, 0"), std::string::npos)
        << ReadFile(m_folder + "/modstatus.lst");
}

} // namespace
