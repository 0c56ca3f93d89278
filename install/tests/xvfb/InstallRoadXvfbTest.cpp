// A player's road through install and casino in real windows: a working
// folder that holds the casino without its games, a loopback FTP site with
// TLS made by the install builder from the games' files, the installer
// fetching and unpacking three games (blackjack, keno and video poker) and
// starting the casino, whose lobby offers them and where a round of each is
// played; then the installer again removes one, and the lobby no longer
// offers it. The screens must equal the golden pictures (tests/xvfb/data/gui/),
// which were looked at before they were committed.
#include <dirent.h>

#include <algorithm>
#include <functional>

#include "InstallXvfbFixture.h"

namespace {

using namespace install_xvfb;

// Where things stand in the installer's window: the game list's first three
// boxes, the Install and Quit buttons, and the OK / Yes / No of the modal
// windows (notice, question, summary).
constexpr long kFirstBoxX = 28, kFirstBoxY = 59, kSecondBoxY = 81, kThirdBoxY = 103;
constexpr long kFirstTickX = 23, kFirstTickY = 60;
constexpr long kInstallX = 213, kInstallY = 433;
constexpr long kQuitX = 301, kQuitY = 433;
constexpr long kNoticeOkX = 175, kNoticeOkY = 284;
constexpr long kQuestionYesX = 120, kQuestionYesY = 284;
constexpr long kSummaryOkX = 175, kSummaryOkY = 294;

// The casino's window and its screens (the launcher's gold button, the
// lobby's wooden band, its first game button).
constexpr long kCasinoWidth = 800, kCasinoHeight = 600;
constexpr long kGoldX = 298, kGoldY = 416;
constexpr long kWoodX = 60, kWoodY = 30;
constexpr long kTileX = 80, kTileY = 160;
// The lobby's tiles, left to right, and their row.
constexpr long kFirstTileX = 126, kSecondTileX = 263, kThirdTileX = 400, kTilesY = 210;
// The casino's member form: a point of its title bar, its nick field and
// its OK button.
constexpr long kFormTitleX = 300, kFormTitleY = 70;
constexpr long kFormNickX = 600, kFormNickY = 135;
constexpr long kFormOkX = 525, kFormOkY = 487;
// A game's join table: a point of its room digit's gold plate.
constexpr long kRoomDigitX = 400, kRoomDigitY = 20;

// The program and lobby script of each game the road installs.
constexpr const char* kGameFiles[] = { "qj.so", "xrs/qj_lobby.xrs", "qk.so", "xrs/qk_lobby.xrs", "qf.so",
    "xrs/qf_lobby.xrs" };

class InstallRoadXvfbTest : public InstallXvfbTest {
protected:
    void SetUp() override
    {
        InstallXvfbTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_NO_FATAL_FAILURE(MakeFolder(EFolder::Mirrored));
        // The road is the games': the first install would otherwise lead on
        // to the pre-registration pages, which have their own test.
        ASSERT_NO_FATAL_FAILURE(SwitchOn({ "DISABLE_PREREGISTER" }));
    }
    void TearDown() override
    {
        StopCasino();
        InstallXvfbTest::TearDown();
    }

    // The module lists of the folder from a recipe of the staged recipe's
    // games named and the casino's own module, then those games' files moved
    // to the build folder of the install builder with their build list. The
    // kept games stay installed here, and the site does not offer them.
    void SplitOffTheGames(const std::vector<std::string>& games, const std::vector<std::string>& kept = {})
    {
        const std::string recipe = ReadFile(CASINO_MODULE_RECIPE);
        std::string chosen;
        for (const std::string& name : games)
            chosen += Chunk(recipe, name);
        for (const std::string& name : kept)
            chosen += Chunk(recipe, name);
        chosen += Chunk(recipe, "Casino");
        std::ofstream(m_folder + "/recipe.lst") << chosen;
        ASSERT_EQ(RunProgram({ BUILDINSTALL_PROGRAM, "--lists", m_folder + "/recipe.lst", m_folder }, 60000), 0);
        fs::remove(m_folder + "/recipe.lst");

        const std::string lists = ReadFile(m_folder + "/srvmap.lst");
        m_build = m_folder + "_build";
        fs::remove_all(m_build);
        std::string buildList;
        for (const std::string& name : games) {
            const std::string chunk = Chunk(lists, name);
            ASSERT_FALSE(chunk.empty()) << name;
            const size_t description = chunk.find("    Description = ");
            buildList += "{ = module, " + name + "\n"
                + chunk.substr(description, chunk.find('\n', description) - description + 1)
                + "    Classname = Game\n    Mode = Normal\n    MustDownload = FALSE\n";
            std::istringstream in(chunk);
            for (std::string line; std::getline(in, line);) {
                const std::string head = "    File = TRUE, ";
                if (line.rfind(head, 0) != 0)
                    continue;
                const std::string file = line.substr(head.size(), line.find(',', head.size()) - head.size());
                fs::create_directories(fs::path(m_build + "/" + file).parent_path());
                fs::rename(m_folder + "/" + file, m_build + "/" + file);
                buildList += "    File = \"" + file + "\"\n";
            }
            buildList += "}\n";
        }
        std::ofstream(m_build + "/filemap.lst") << buildList;
        m_site = m_folder + "_site";
        fs::remove_all(m_site);
        fs::remove_all(m_folder + "_dist");
        ASSERT_EQ(RunProgram({ BUILDINSTALL_PROGRAM, m_build, m_site, m_folder + "_dist" }, 240000), 0);
        fs::remove_all(m_folder + "_dist");

        // The server's list: the casino as the folder has it, the games as
        // the builder packed them.
        std::string served = ReadFile(m_folder + "/srvmap.lst");
        const std::string packed = ReadFile(m_site + "/filemap.lst");
        for (const std::string& name : games) {
            const std::string from = Chunk(served, name);
            const std::string to = Chunk(packed, name);
            ASSERT_FALSE(to.empty()) << name;
            served.replace(served.find(from), from.size(), to);
        }
        for (const std::string& name : kept) {
            const std::string chunk = Chunk(served, name);
            ASSERT_FALSE(chunk.empty()) << name;
            served.erase(served.find(chunk), chunk.size());
        }
        m_served = served;
        // The player has the casino and the kept games and wants none of the
        // others yet.
        std::string status;
        for (const std::string& name : games)
            status += "modstatus = " + name + ", 0\n";
        for (const std::string& name : kept)
            status += "modstatus = " + name + ", 1\n";
        std::ofstream(m_folder + "/modstatus.lst") << status << "modstatus = Casino, 1\n";
    }

    // The chunk "{ = module, name" ... "}" of a module list, "" when absent.
    static std::string Chunk(const std::string& list, const std::string& name)
    {
        const size_t at = list.find("{ = module, " + name + "\n");
        if (at == std::string::npos)
            return "";
        const size_t end = list.find("\n}", at);
        return list.substr(at, end == std::string::npos ? std::string::npos : end + 3 - at);
    }

    // The casino the installer started from this folder (its working folder
    // and program), -1 when none runs.
    pid_t FindCasino() const
    {
        const std::string program = fs::canonical(std::string(CASINO_STAGE_DIR) + "/casino").string();
        DIR* proc = opendir("/proc");
        if (!proc)
            return -1;
        pid_t found = -1;
        while (dirent* entry = readdir(proc)) {
            const std::string name = entry->d_name;
            if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
                continue;
            std::error_code error;
            const fs::path exe = fs::read_symlink("/proc/" + name + "/exe", error);
            if (error || exe != program)
                continue;
            const fs::path cwd = fs::read_symlink("/proc/" + name + "/cwd", error);
            if (!error && cwd == fs::path(m_folder)) {
                found = static_cast<pid_t>(std::stol(name));
                break;
            }
        }
        closedir(proc);
        return found;
    }
    void StopCasino()
    {
        const pid_t casino = FindCasino();
        if (casino > 0)
            kill(casino, SIGKILL);
        for (int tries = 0; tries < 50 && FindCasino() > 0; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }

    // The casino's window once the pixel is near the colour.
    bool WaitForCasino(long x, long y, int r, int g, int b, std::vector<uint8_t>& window, std::string& reason)
    {
        return WaitForWindowPixel(kCasinoWidth, kCasinoHeight, { x, y, r, g, b }, window, m_left, m_top, reason,
            kScreenMs, "casino");
    }

    // The casino's window once the pixel shows and the window stands with
    // it, `hide` painting over what moves for ever.
    void CasinoStands(const TWindowPixel& pixel, std::vector<uint8_t>& window, void (*hide)(std::vector<uint8_t>&))
    {
        std::string reason;
        ASSERT_TRUE(WaitForCasino(pixel.x, pixel.y, pixel.r, pixel.g, pixel.b, window, reason)) << reason;
        ASSERT_TRUE(WaitForWindowToStand(
            kCasinoWidth, kCasinoHeight, window, m_left, m_top, reason, kScreenMs, 300, hide, nullptr, &pixel))
            << reason;
    }
    // The casino's news line and the join table's scrolling text.
    static void HideCasinoNews(std::vector<uint8_t>& window) { PaintOver(window, kCasinoWidth, 20, 548, 760, 32); }
    static void HideJoinTableText(std::vector<uint8_t>& window)
    {
        PaintOver(window, kCasinoWidth, 470, 535, 330, 30);
    }

    // Play for fun from the casino's launcher; the lobby once it stands, the
    // pointer off its buttons and its news line left out. With newMember the
    // play-money account does not exist yet (the pre-registration was left
    // out): the new member's form comes first and is stored with that nick.
    void CasinoLobby(std::vector<uint8_t>& window, const char* newMember = nullptr)
    {
        std::string reason;
        ASSERT_TRUE(WaitForCasino(kGoldX, kGoldY, 233, 204, 134, window, reason)) << reason;
        ClickAt(400, 422);
        if (newMember) {
            ASSERT_TRUE(WaitForCasino(kFormTitleX, kFormTitleY, 16, 54, 34, window, reason))
                << "no new member's form: " << reason;
            ASSERT_NO_FATAL_FAILURE(CasinoStands({ kFormTitleX, kFormTitleY, 16, 54, 34 }, window, HideCasinoNews));
            ClickAt(kFormNickX, kFormNickY);
            ASSERT_EQ(Tool({ "type", "--delay", "80", newMember }), 0);
            ClickAt(kFormOkX, kFormOkY);
        }
        ASSERT_TRUE(WaitForCasino(kWoodX, kWoodY, 84, 40, 15, window, reason)) << reason;
        ASSERT_EQ(Tool({ "mousemove", std::to_string(m_left + 400), std::to_string(m_top + 440) }), 0);
        ASSERT_NO_FATAL_FAILURE(CasinoStands({ kWoodX, kWoodY, 84, 40, 15 }, window, HideCasinoNews));
    }

    // From the lobby, the game's tile opens its join table, and its first
    // table opens (the options window's "Open the table" at optionsX,
    // optionsY; `choose` makes the player's choices before Return opens
    // the table).
    void ToTheFirstTable(long tileX, long tileY, long optionsX, long optionsY, std::vector<uint8_t>& window,
        const std::function<void()>& choose = {})
    {
        std::string reason;
        ClickAt(tileX, tileY);
        ASSERT_TRUE(WaitForCasino(kRoomDigitX, kRoomDigitY, 200, 154, 60, window, reason)) << reason;
        ASSERT_EQ(Tool({ "mousemove", std::to_string(m_left), std::to_string(m_top) }), 0);
        ASSERT_NO_FATAL_FAILURE(CasinoStands({ kRoomDigitX, kRoomDigitY, 200, 154, 60 }, window, HideJoinTableText));
        ClickAt(60, 215);
        ASSERT_TRUE(WaitForCasino(optionsX, optionsY, 104, 52, 24, window, reason)) << reason;
        if (choose)
            choose();
        ASSERT_EQ(Tool({ "key", "Return" }), 0);
    }

    // The table's "Exit" (the panel's, at the top right) back to the join
    // table, and its "Lobby" back to the lobby.
    void BackToTheLobby(std::vector<uint8_t>& window)
    {
        std::string reason;
        ClickAt(770, 21);
        ASSERT_TRUE(WaitForCasino(kRoomDigitX, kRoomDigitY, 200, 154, 60, window, reason)) << reason;
        ClickAt(753, 35);
        ASSERT_TRUE(WaitForCasino(kWoodX, kWoodY, 84, 40, 15, window, reason)) << reason;
    }

    // The casino's window as it stands now.
    void CasinoFrame(std::vector<uint8_t>& window)
    {
        std::string reason;
        ASSERT_TRUE(WaitForWindowPixel(kCasinoWidth, kCasinoHeight, { 0, 0, 0, 0, 0, 255 }, window, m_left, m_top,
            reason, kScreenMs, "casino"))
            << reason;
    }
    static bool Near(const std::vector<uint8_t>& window, long x, long y, int r, int g, int b)
    {
        const uint8_t* p = &window[static_cast<size_t>((y * kCasinoWidth + x) * 3)];
        return std::abs(p[0] - r) <= 24 && std::abs(p[1] - g) <= 24 && std::abs(p[2] - b) <= 24;
    }
    // The casino's window once the pixel is no longer near the colour.
    void WaitUntilNot(long x, long y, int r, int g, int b, std::vector<uint8_t>& window)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kScreenMs);
        do {
            ASSERT_NO_FATAL_FAILURE(CasinoFrame(window));
            if (!Near(window, x, y, r, g, b))
                return;
        } while (std::chrono::steady_clock::now() < deadline);
        FAIL() << "(" << x << ", " << y << ") stayed near " << r << ", " << g << ", " << b;
    }

    // Keno (its tile at tileX) opens its first lounge with a draw every ten
    // seconds; the player takes the middle seat, picks five numbers, buys
    // one round, sees it drawn (the play buttons light again), leaves the
    // seat and the lounge, and comes back to the lobby.
    void KenoRound(long tileX, std::vector<uint8_t>& window)
    {
        std::string reason;
        ASSERT_NO_FATAL_FAILURE(ToTheFirstTable(tileX, kTilesY, 268, 423, window, [this] { ClickAt(275, 384); }));
        ASSERT_TRUE(WaitForCasino(760, 14, 104, 52, 24, window, reason)) << reason;
        ASSERT_TRUE(WaitForCasino(kKenoSitFaceX, kKenoSitFaceY, 104, 52, 24, window, reason)) << reason;
        ClickAt(kKenoSitFaceX + 40, kKenoSitFaceY + 8);
        ASSERT_NO_FATAL_FAILURE(WaitUntilNot(kKenoSitFaceX, kKenoSitFaceY, 104, 52, 24, window));
        for (long number : { 7, 19, 33, 46, 72 })
            ClickAt(14 + (number - 1) % 10 * 40 + 20, 36 + (number - 1) / 10 * 25 + 12);
        ASSERT_TRUE(WaitForCasino(kKenoPlayFaceX, kKenoPlayFaceY, 104, 52, 24, window, reason)) << reason;
        ClickAt(kKenoPlayFaceX + 48, kKenoPlayFaceY - 8);
        ASSERT_EQ(Tool({ "mousemove", std::to_string(m_left + 400), std::to_string(m_top + 560) }), 0);
        ASSERT_NO_FATAL_FAILURE(WaitUntilNot(kKenoPlayFaceX, kKenoPlayFaceY, 104, 52, 24, window));
        ASSERT_TRUE(WaitForCasino(kKenoPlayFaceX, kKenoPlayFaceY, 104, 52, 24, window, reason))
            << "the round was not drawn: " << reason;
        ClickAt(730, 252);
        ASSERT_TRUE(WaitForCasino(kKenoSitFaceX, kKenoSitFaceY, 104, 52, 24, window, reason)) << reason;
        ASSERT_NO_FATAL_FAILURE(BackToTheLobby(window));
    }
    // Keno's lounge: a point of the face of the middle seat's "Sit here",
    // and of "1 round" (the play buttons light together).
    static constexpr long kKenoSitFaceX = 569, kKenoSitFaceY = 344;
    static constexpr long kKenoPlayFaceX = 446, kKenoPlayFaceY = 292;

    // Video poker (its tile at tileX) opens its first row at the first coin
    // value; the player takes the machine in view, inserts the panel's chip
    // of 5 dollars, deals at the top bet and draws, cashes out (the machine
    // is free again), and leaves the row for the lobby.
    void VideoPokerRound(long tileX, std::vector<uint8_t>& window)
    {
        std::string reason;
        constexpr int kBlue[] = { 24, 52, 104 };
        const auto up = [&](long x, long y, const int* colour) {
            return WaitForCasino(x, y, colour[0], colour[1], colour[2], window, reason);
        };
        ASSERT_NO_FATAL_FAILURE(ToTheFirstTable(tileX, kTilesY, 300, 350, window));
        // "Play here", "Insert" (after the chip), "Bet max", "Deal/Draw"
        // (red while the draw is due) and "Cash out": a point of each face
        // and its middle.
        ASSERT_TRUE(up(391, 14, kBlue)) << reason;
        ClickAt(418, 22);
        ASSERT_TRUE(up(244, 423, kBlue)) << reason;
        ClickAt(94, 560);
        ClickAt(274, 430);
        ASSERT_TRUE(up(330, 395, kBlue)) << reason;
        ClickAt(360, 402);
        constexpr int kRed[] = { 150, 20, 24 };
        ASSERT_TRUE(up(416, 395, kRed)) << "no draw: " << reason;
        ClickAt(446, 402);
        ASSERT_TRUE(up(330, 423, kBlue)) << "the hand did not end: " << reason;
        ClickAt(360, 430);
        ASSERT_NO_FATAL_FAILURE(WaitUntilNot(330, 423, kBlue[0], kBlue[1], kBlue[2], window));
        ASSERT_TRUE(up(391, 14, kBlue)) << "the machine was not freed: " << reason;
        ASSERT_NO_FATAL_FAILURE(BackToTheLobby(window));
    }

    // Blackjack (the first tile) opens its first table; the player sits at
    // the middle seat, bets 25 and plays the round out, standing whenever
    // he is asked (an insurance offered runs out unanswered); once the bets
    // are open again, "Leave table" and "Lobby" lead back to the lobby.
    void BlackjackRound(std::vector<uint8_t>& window)
    {
        std::string reason;
        ASSERT_NO_FATAL_FAILURE(ToTheFirstTable(kFirstTileX, kTilesY, 268, 469, window));
        ASSERT_TRUE(WaitForCasino(kLeaveTableX, kLeaveTableY, 104, 52, 24, window, reason)) << reason;
        ASSERT_TRUE(WaitForCasino(kSitX, kSitY, 104, 52, 24, window, reason)) << reason;
        ClickAt(kSitX, kSitY);
        ASSERT_TRUE(WaitForCasino(kChipX, kChipY, 238, 227, 210, window, reason)) << reason;
        ClickAt(kChipX + 10, kChipY);
        ClickAt(kCircleX, kCircleY);
        ClickAt(kBetDoneX, kBetDoneY);
        bool dealt = false;
        for (int frame = 0; frame < 600; ++frame) {
            ASSERT_NO_FATAL_FAILURE(CasinoFrame(window));
            const bool betsOpen = Near(window, kChipX, kChipY, 238, 227, 210);
            if (dealt && betsOpen)
                break;
            dealt = dealt || !betsOpen;
            if (Near(window, kStandX, kStandY, 104, 52, 24)) {
                ClickAt(kStandX + 19, kStandY - 8);
                ASSERT_EQ(Tool({ "mousemove", std::to_string(m_left + 400), std::to_string(m_top + 300) }), 0);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ASSERT_TRUE(dealt && Near(window, kChipX, kChipY, 238, 227, 210)) << "the round did not end";
        ClickAt(kLeaveTableX + 34, kLeaveTableY);
        ASSERT_TRUE(WaitForCasino(kRoomDigitX, kRoomDigitY, 200, 154, 60, window, reason)) << reason;
        ClickAt(753, 35);
        ASSERT_TRUE(WaitForCasino(kWoodX, kWoodY, 84, 40, 15, window, reason)) << reason;
    }
    // Blackjack's table: "Leave table", the middle seat's button, the
    // panel's chip of 25 (lit while bets are open), the middle betting
    // circle, "Bet done" and a point of the face of "Stand".
    static constexpr long kLeaveTableX = 20, kLeaveTableY = 17;
    static constexpr long kSitX = 440, kSitY = 400;
    static constexpr long kChipX = 140, kChipY = 560;
    static constexpr long kCircleX = 400, kCircleY = 368;
    static constexpr long kBetDoneX = 354, kBetDoneY = 577;
    static constexpr long kStandX = 700, kStandY = 530;

    // The game list page with no window over it (its list box, not a
    // modal window's felt).
    void GameList(std::vector<uint8_t>& window)
    {
        std::string reason;
        ASSERT_TRUE(WaitForWindow(60, 190, 40, 80, 60, window, reason, 8)) << reason;
        HideScroll(window);
    }

    // The game list once its first box shows ticked: the page stands empty
    // and greyed while the installer fetches its parameter file, and a tap
    // on it then would touch nothing.
    void GameListWithFirstTicked(std::vector<uint8_t>& window)
    {
        ASSERT_NO_FATAL_FAILURE(GameList(window));
        std::string reason;
        ASSERT_TRUE(WaitForWindow(kFirstTickX, kFirstTickY, 16, 16, 24, window, reason)) << reason;
        HideScroll(window);
    }

    // A game's download time and the total's show once the speed
    // measurement has a figure, which depends on the machine: they are
    // painted over (the total only where no window covers it).
    static void HideTimes(std::vector<uint8_t>& window) { PaintOver(window, kWidth, 258, 48, 74, 66); }
    // The sizes' column of the three games (the fixture's covers two rows).
    static void HideGameSizes(std::vector<uint8_t>& window)
    {
        HideSizes(window);
        PaintOver(window, kWidth, 166, 92, 56, 22);
    }
    // The game list with the games chosen: the scroll line, the times and
    // the sizes painted over.
    static void HideChosen(std::vector<uint8_t>& window)
    {
        HideScroll(window);
        HideTimes(window);
        HideTotalTime(window);
        HideGameSizes(window);
        HideTotalSize(window);
    }
    static void HideTotalTime(std::vector<uint8_t>& window) { PaintOver(window, kWidth, 120, 238, 214, 20); }
    // The total size follows every change to the games' files (the sizes'
    // column is the fixture's): the road checks the files on disk instead.
    static void HideTotalSize(std::vector<uint8_t>& window) { PaintOver(window, kWidth, 14, 238, 104, 20); }

    std::string m_build;
    std::string m_site;
    std::string m_served;
};

TEST_F(InstallRoadXvfbTest, ThreeGamesInstalledFromTheSiteArePlayedInTheLobbyAndOneRemovedLeavesIt)
{
    ASSERT_NO_FATAL_FAILURE(SplitOffTheGames({ "qj", "qk", "qf" }));
    for (const char* file : kGameFiles)
        ASSERT_FALSE(fs::exists(m_folder + "/" + file)) << file;

    std::ofstream(m_site + "/install_param.txt")
        << "{ = Scroll\n    Description = \"Welcome to the loopback casino: pick your games.\"\n}\n";
    CFtpSite site;
    ASSERT_TRUE(StartSite(site, m_site)) << site.Error();
    std::ofstream(m_folder + "/install_ftp.lst") << SitesChunk(site.Port());
    const std::string served = m_folder + "/served_srvmap.lst";
    std::ofstream(served) << m_served << SitesChunk(site.Port());
    // The installer asks it again after the rounds in the casino.
    const std::string port = StartInfoServer(served, "900");
    ASSERT_FALSE(port.empty()) << "the info server did not start";
    ASSERT_NO_FATAL_FAILURE(WriteInfoScript(port));

    // The first start: no game is installed yet, and a notice says so while
    // the installer measures the line's speed.
    StartInstaller();
    std::vector<uint8_t> window;
    ASSERT_NO_FATAL_FAILURE(Modal(window, kNoticeOkX, kNoticeOkY));
    HideTimes(window);
    HideGameSizes(window);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "install_road_notice"), "");
    ClickAt(kNoticeOkX, kNoticeOkY);
    ASSERT_NO_FATAL_FAILURE(GameList(window));

    // The three games chosen, then installed.
    for (long box : { kFirstBoxY, kSecondBoxY, kThirdBoxY })
        ClickAt(kFirstBoxX, box);
    ASSERT_EQ(Tool({ "mousemove", std::to_string(m_left + 5), std::to_string(m_top + 5) }), 0);
    ASSERT_NO_FATAL_FAILURE(GameList(window));
    ASSERT_NO_FATAL_FAILURE(ExpectGolden("install_road_chosen", window, { 60, 190, 40, 80, 60, 8 }, HideChosen));
    std::string reason;
    ASSERT_TRUE(CenteredWindowShot(kWidth, kHeight, window, m_left, m_top, reason)) << reason;
    KeepPicture(window, "install_road_chosen");
    ClickAt(kInstallX, kInstallY);

    // The summary offers the casino, its box ticked.
    ASSERT_NO_FATAL_FAILURE(Modal(window, kSummaryOkX, kSummaryOkY));
    KeepPicture(window, "install_road_summary");
    HideGameSizes(window);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "install_road_summary"), "");
    for (const char* file : kGameFiles)
        EXPECT_TRUE(fs::exists(m_folder + "/" + file)) << file;
    ClickAt(kSummaryOkX, kSummaryOkY);
    EXPECT_EQ(WaitForExit(m_pid, 30000), 0);

    // The casino the installer started offers the three games.
    std::vector<uint8_t> lobby;
    ASSERT_NO_FATAL_FAILURE(CasinoLobby(lobby, "quorvel"));
    EXPECT_EQ(CompareGoldenPng(lobby, kCasinoWidth, kCasinoHeight, "install_road_lobby_three"), "");
    // The play money's account is the player's alone: c2user.db and the
    // install's own password, kept in the settings store outside the
    // working folder.
    const fs::perms others = fs::perms::group_all | fs::perms::others_all;
    EXPECT_EQ(fs::status(m_folder + "/c2user.db").permissions() & others, fs::perms::none);
    const std::string stored
        = m_folder + "/config/casino/store/HKEY_CURRENT_USER/Software/Dez/Casino/LocalAccountPassword";
    ASSERT_TRUE(fs::exists(stored));
    EXPECT_EQ(fs::status(stored).permissions() & others, fs::perms::none);
    EXPECT_EQ(ReadFile(stored).find("quillpod"), std::string::npos) << "not the built-in password";
    const std::vector<uint8_t> firstLobby = lobby;
    // Every game the installer delivered plays a round: each script it
    // packed reads (a game that fails to start ends the casino with an
    // error instead).
    ASSERT_NO_FATAL_FAILURE(BlackjackRound(lobby));
    ASSERT_NO_FATAL_FAILURE(KenoRound(kSecondTileX, lobby));
    ASSERT_NO_FATAL_FAILURE(VideoPokerRound(kThirdTileX, lobby));
    StopCasino();

    // The installer again: blackjack unticked by a tap (the pointer arriving
    // on its box with the press) and removed.
    StartInstaller();
    ASSERT_NO_FATAL_FAILURE(GameListWithFirstTicked(window));
    TapAt(kFirstBoxX, kFirstBoxY);
    ClickAt(kInstallX, kInstallY);
    ASSERT_NO_FATAL_FAILURE(Modal(window, kQuestionYesX, kQuestionYesY));
    KeepPicture(window, "install_road_remove_question");
    HideGameSizes(window);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "install_road_remove_question"), "");
    ClickAt(kQuestionYesX, kQuestionYesY);
    ASSERT_NO_FATAL_FAILURE(Modal(window, kNoticeOkX, kNoticeOkY));
    HideGameSizes(window);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "install_road_removed"), "");
    EXPECT_FALSE(fs::exists(m_folder + "/qj.so"));
    EXPECT_FALSE(fs::exists(m_folder + "/xrs/qj_lobby.xrs"));
    EXPECT_TRUE(fs::exists(m_folder + "/qk.so"));
    EXPECT_TRUE(fs::exists(m_folder + "/qf.so"));
    ClickAt(kNoticeOkX, kNoticeOkY);
    ASSERT_NO_FATAL_FAILURE(GameList(window));
    ClickAt(kQuitX, kQuitY);
    ASSERT_NO_FATAL_FAILURE(Modal(window, kQuestionYesX, kQuestionYesY));
    ClickAt(kQuestionYesX, kQuestionYesY);
    EXPECT_EQ(WaitForExit(m_pid, 30000), 0);

    // The casino offers keno and video poker alone.
    m_pid = Spawn({ std::string(CASINO_STAGE_DIR) + "/casino" }, -1);
    ASSERT_GT(m_pid, 0);
    ASSERT_NO_FATAL_FAILURE(CasinoLobby(lobby));
    // The balance is what the rounds left, which the cards and the draw
    // decide: the first lobby's stands in its place.
    for (long row = 34; row < 56; ++row)
        std::copy_n(firstLobby.begin() + (row * kCasinoWidth + 20) * 3, 180 * 3,
            lobby.begin() + (row * kCasinoWidth + 20) * 3);
    EXPECT_EQ(CompareGoldenPng(lobby, kCasinoWidth, kCasinoHeight, "install_road_lobby_two"), "");
}

// A game installed here that the site does not offer stays installed: the
// player has blackjack, the site offers keno alone. The installer comes up
// with its game list and no notice that nothing is installed, and is left;
// blackjack is still installed, its files and its status.
TEST_F(InstallRoadXvfbTest, AGameTheSiteDoesNotOfferStaysInstalledThroughTheInstaller)
{
    ASSERT_NO_FATAL_FAILURE(SplitOffTheGames({ "qk" }, { "qj" }));
    ASSERT_TRUE(fs::exists(m_folder + "/qj.so"));
    CFtpSite site;
    ASSERT_TRUE(StartSite(site, m_site)) << site.Error();
    std::ofstream(m_folder + "/install_ftp.lst") << SitesChunk(site.Port());
    const std::string served = m_folder + "/served_srvmap.lst";
    std::ofstream(served) << m_served << SitesChunk(site.Port());
    ASSERT_EQ(m_served.find("{ = module, qj\n"), std::string::npos);
    const std::string port = StartInfoServer(served, "600");
    ASSERT_FALSE(port.empty()) << "the info server did not start";
    ASSERT_NO_FATAL_FAILURE(WriteInfoScript(port));

    // The game list offers keno, with nothing over it: blackjack counts as
    // installed, so no notice says that no game is.
    StartInstaller();
    std::vector<uint8_t> window;
    ASSERT_NO_FATAL_FAILURE(GameList(window));
    ASSERT_EQ(Tool({ "mousemove", std::to_string(m_left + 5), std::to_string(m_top + 5) }), 0);
    ASSERT_NO_FATAL_FAILURE(
        ExpectGolden("install_kept_list", window, { 60, 190, 40, 80, 60, 8 }, HideChosen));
    ClickAt(kQuitX, kQuitY);
    ASSERT_NO_FATAL_FAILURE(Modal(window, kQuestionYesX, kQuestionYesY));
    ClickAt(kQuestionYesX, kQuestionYesY);
    EXPECT_EQ(WaitForExit(m_pid, 30000), 0);
    const std::string status = ReadFile(m_folder + "/modstatus.lst");
    EXPECT_NE(status.find("qj, 1"), std::string::npos) << status;
    EXPECT_TRUE(fs::exists(m_folder + "/qj.so"));
}

} // namespace
