// The program casino in a real X window: it starts in play for fun's
// launcher, goes to the lobby when the player chooses play for fun, and ends
// when the player leaves. The screens must equal the golden pictures
// (tests/xvfb/data/gui/), which were looked at before they were committed.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ClientXvfbFolder.h"
#include "GoldenPicture.h"
#include "XvfbSession.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kToolMs = 20000;
constexpr int kScreenMs = 60000;
constexpr long kWidth = 800;
constexpr long kHeight = 600;

int Tool(std::vector<std::string> args)
{
    args.insert(args.begin(), "xdotool");
    return RunProgram(args, kToolMs);
}

class CasinoXvfbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string reason;
        if (!m_server.Start(reason))
            GTEST_SKIP() << "Xvfb cannot start: " << reason;
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_folder = MakeClientXvfbFolder("casino_xvfb_" + name);
    }
    void TearDown() override
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }

    void Start(const std::string& program = std::string(CASINO_STAGE_DIR) + "/casino")
    {
        char* argv[] = { const_cast<char*>(program.c_str()), nullptr };
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, m_folder.c_str());
        ASSERT_EQ(posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ASSERT_EQ(Tool({ "search", "--sync", "--name", "^Casino$" }), 0) << "the window did not come";
    }

    // The program's window, cut from the screen (the window sits in the
    // middle of the screen), once the pixel at (x, y) of the window is near
    // the colour.
    bool WaitForWindow(long x, long y, int r, int g, int b, std::vector<uint8_t>& window, std::string& reason)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kScreenMs);
        while (std::chrono::steady_clock::now() < deadline) {
            if (!CenteredWindowShot(kWidth, kHeight, window, m_left, m_top, reason))
                return false;
            const uint8_t* p = &window[(y * kWidth + x) * 3];
            if (std::abs(p[0] - r) < 24 && std::abs(p[1] - g) < 24 && std::abs(p[2] - b) < 24)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        // The last frame stays beside the test for a look at what came.
        if (FILE* f = std::fopen(("timeout-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".ppm").c_str(), "wb")) {
            std::fprintf(f, "P6\n%ld %ld\n255\n", kWidth, kHeight);
            std::fwrite(window.data(), 1, window.size(), f);
            std::fclose(f);
        }
        reason = "the expected screen did not come (last frame in timeout-<test>.ppm)";
        return false;
    }

    void Click(long x, long y)
    {
        ASSERT_EQ(Tool({ "mousemove", std::to_string(m_left + x - 40), std::to_string(m_top + y) }), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_EQ(Tool({ "mousemove", std::to_string(m_left + x), std::to_string(m_top + y) }), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_EQ(Tool({ "mousedown", "1" }), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_EQ(Tool({ "mouseup", "1" }), 0);
    }

    // Runs the program in the folder with one word and waits for its end: its exit status.
    int RunOnce(const std::string& program, const char* word)
    {
        char* argv[] = { const_cast<char*>(program.c_str()), const_cast<char*>(word), nullptr };
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, m_folder.c_str());
        pid_t pid = -1;
        const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::vector<std::string> Lines(const char* name)
    {
        std::ifstream in(m_folder + "/" + name);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // Waits until the file of the working folder holds at least that many lines.
    bool WaitForLines(const char* name, size_t count, int timeoutMs)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < deadline) {
            if (Lines(name).size() >= count)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return false;
    }

    // The program's exit status, or -1 when it did not end in time.
    int WaitForEnd(int timeoutMs) { return WaitForExit(m_pid, timeoutMs); }

    CXvfbSession m_server;
    std::string m_folder;
    pid_t m_pid = -1;
    long m_left = 0;
    long m_top = 0;
};

// A pixel of the launcher's "Play for fun" button, of the lobby's wooden
// band and of the first game button (blackjack's red), and of the options
// window's plate once it has slid up.
constexpr long kGoldX = 298, kGoldY = 416;
constexpr long kWoodX = 60, kWoodY = 30;
constexpr long kTileX = 80, kTileY = 160;
constexpr long kPlateX = 215, kPlateY = 470;

// The news line scrolls all the time: its band is painted over before a
// frame is compared.
void HideNews(std::vector<uint8_t>& window)
{
    for (long y = 548; y < 580; ++y)
        for (long x = 20; x < 780; ++x) {
            uint8_t* p = &window[static_cast<size_t>((y * kWidth + x) * 3)];
            p[0] = 16;
            p[1] = 72;
            p[2] = 44;
        }
}

TEST_F(CasinoXvfbTest, PlayForFunGoesFromTheLauncherToTheLobby)
{
    Start();
    std::vector<uint8_t> window;
    std::string reason;
    ASSERT_TRUE(WaitForWindow(kGoldX, kGoldY, 233, 204, 134, window, reason)) << reason;
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "launcher"), "");

    Click(400, 422);
    ASSERT_TRUE(WaitForWindow(kWoodX, kWoodY, 84, 40, 15, window, reason)) << reason;
    ASSERT_TRUE(WaitForWindow(kTileX, kTileY, 163, 60, 63, window, reason)) << reason;
    // The alert text is typed in: the frame is taken once it stands.
    std::this_thread::sleep_for(std::chrono::milliseconds(4000));
    ASSERT_TRUE(WaitForWindow(kTileX, kTileY, 163, 60, 63, window, reason)) << reason;
    HideNews(window);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "lobby_forfun"), "");
}

TEST_F(CasinoXvfbTest, TheLobbyScrollsItsGamesAndSlidesItsOptionsIn)
{
    Start();
    std::vector<uint8_t> window;
    std::string reason;
    ASSERT_TRUE(WaitForWindow(kGoldX, kGoldY, 233, 204, 134, window, reason)) << reason;
    Click(400, 422);
    ASSERT_TRUE(WaitForWindow(kTileX, kTileY, 163, 60, 63, window, reason)) << reason;
    std::this_thread::sleep_for(std::chrono::milliseconds(4000));

    // Forward: the strip slides one game on; caribbean stud's blue comes
    // to the first button.
    Click(762, 216);
    // The pointer leaves the arrow, so that it shows no highlight.
    ASSERT_EQ(Tool({ "mousemove", std::to_string(m_left + 400), std::to_string(m_top + 440) }), 0);
    ASSERT_TRUE(WaitForWindow(kTileX, kTileY, 55, 107, 142, window, reason)) << reason;
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(WaitForWindow(kTileX, kTileY, 55, 107, 142, window, reason)) << reason;
    HideNews(window);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "lobby_scrolled"), "");

    // The options window slides up from below the screen.
    Click(580, 32);
    ASSERT_TRUE(WaitForWindow(kPlateX, kPlateY, 50, 23, 10, window, reason)) << reason;
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(WaitForWindow(kPlateX, kPlateY, 50, 23, 10, window, reason)) << reason;
    HideNews(window);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "lobby_options"), "");

    // Closed again, and the casino is left through its question.
    Click(400, 508);
    ASSERT_TRUE(WaitForWindow(kPlateX, kPlateY, 18, 79, 48, window, reason)) << reason;
    Click(750, 32);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    Click(345, 372);
    EXPECT_EQ(WaitForEnd(20000), 0) << "a good run ends with 0";
}

TEST_F(CasinoXvfbTest, LeavingTheLauncherEndsTheProgram)
{
    Start();
    std::vector<uint8_t> window;
    std::string reason;
    ASSERT_TRUE(WaitForWindow(kGoldX, kGoldY, 233, 204, 134, window, reason)) << reason;
    Click(694, 556);
    EXPECT_EQ(WaitForEnd(20000), 0) << "a good run ends with 0";
}

TEST_F(CasinoXvfbTest, PlayForFunLogsInPlaysAGameAndComesBackToTheLobby)
{
    const std::string program = std::string(MC_TEST_PLUGINS) + "/forfun_game_program";
    fs::copy_file(std::string(CASINO_TEST_DATA) + "/xrs/testlobby.xrs", m_folder + "/testlobby.xrs");
    // The client logs its table packets: the game gets the log flag.
    std::ofstream(m_folder + "/mainclient_debugoptions.cfg") << "debugflag=on\n";
    ASSERT_EQ(RunOnce(program, "--create-account"), 0) << "the installer's account";

    Start(program);
    std::vector<uint8_t> window;
    std::string reason;
    ASSERT_TRUE(WaitForWindow(kGoldX, kGoldY, 233, 204, 134, window, reason)) << reason;
    Click(400, 422);
    ASSERT_TRUE(WaitForLines("login.txt", 2, kScreenMs)) << "the login did not reach the lobby";
    const std::vector<std::string> login = Lines("login.txt");
    EXPECT_EQ(std::stod(login[1]), 5000.0) << "the first login's play money";
    ASSERT_TRUE(WaitForWindow(kWoodX, kWoodY, 84, 40, 15, window, reason)) << reason;

    // The stand-in lobby's game button.
    Click(100, 125);
    ASSERT_TRUE(WaitForLines("game_call.txt", 9, kScreenMs)) << "the game was not started";
    const std::vector<std::string> call = Lines("game_call.txt");
    EXPECT_EQ(call[0], login[0]) << "the player";
    EXPECT_EQ(call[1], "1001") << "the table";
    EXPECT_EQ(call[2], "no chat");
    EXPECT_EQ(call[3], "no link");
    EXPECT_EQ(call[4], "Tester");
    EXPECT_EQ(call[7], "6") << "play for fun with the log flag";
    EXPECT_EQ(call[8], "globals");

    // Back in the lobby, the balance the user process reports is the database's.
    ASSERT_TRUE(WaitForLines("balance.txt", 1, kScreenMs)) << "no balance after the game";
    ASSERT_TRUE(WaitForWindow(kWoodX, kWoodY, 84, 40, 15, window, reason)) << reason;
    // The database read beside the running client (every booking opens it
    // for itself).
    ASSERT_EQ(RunOnce(program, "--cash"), 0);
    const std::vector<std::string> cash = Lines("cash.txt");
    ASSERT_EQ(cash.size(), 1u);
    EXPECT_EQ(Lines("balance.txt").back(), cash[0]);
}

}

namespace {

// The lobby's infodesk button, the infodesk's "My profile" and "Close", and
// the member form's nick field and OK button (window coordinates). A pixel
// above the windows shows the lobby greyed behind the infodesk and the
// member form's title bar.
constexpr long kInfodeskButtonX = 105, kInfodeskButtonY = 520;
constexpr long kMyProfileX = 480, kMyProfileY = 465;
constexpr long kInfodeskCloseX = 630, kInfodeskCloseY = 465;
constexpr long kNickX = 600, kNickY = 135;
constexpr long kMemberOkX = 525, kMemberOkY = 487;
constexpr long kTitleX = 300, kTitleY = 70;

TEST_F(CasinoXvfbTest, TheProfileOpensFromTheLobbyAndAChangeIsStored)
{
    Start();
    std::vector<uint8_t> window;
    std::string reason;
    ASSERT_TRUE(WaitForWindow(kGoldX, kGoldY, 233, 204, 134, window, reason)) << reason;
    Click(400, 422);
    ASSERT_TRUE(WaitForWindow(kTileX, kTileY, 163, 60, 63, window, reason)) << reason;
    std::this_thread::sleep_for(std::chrono::milliseconds(4000));

    // The infodesk shows the player's own details.
    Click(kInfodeskButtonX, kInfodeskButtonY);
    ASSERT_TRUE(WaitForWindow(kTitleX, kTitleY, 22, 22, 22, window, reason)) << reason;
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_TRUE(WaitForWindow(kTitleX, kTitleY, 22, 22, 22, window, reason)) << reason;
    HideNews(window);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "infodesk"), "");

    // The member form, filled from the local user process.
    Click(kMyProfileX, kMyProfileY);
    ASSERT_TRUE(WaitForWindow(kTitleX, kTitleY, 0, 0, 128, window, reason)) << reason;
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_TRUE(WaitForWindow(kTitleX, kTitleY, 0, 0, 128, window, reason)) << reason;
    HideNews(window);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "memberinfo"), "");

    // A new nick, stored with OK: the infodesk reads it back.
    Click(kNickX, kNickY);
    ASSERT_EQ(Tool({ "key", "--repeat", "12", "BackSpace" }), 0);
    ASSERT_EQ(Tool({ "type", "--delay", "80", "Ace" }), 0);
    Click(kMemberOkX, kMemberOkY);
    ASSERT_TRUE(WaitForWindow(kTitleX, kTitleY, 22, 22, 22, window, reason)) << reason;
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_TRUE(WaitForWindow(kTitleX, kTitleY, 22, 22, 22, window, reason)) << reason;
    HideNews(window);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "infodesk_changed"), "");

    // Back in the lobby, which names the player by the new nick.
    Click(kInfodeskCloseX, kInfodeskCloseY);
    ASSERT_TRUE(WaitForWindow(kTileX, kTileY, 163, 60, 63, window, reason)) << reason;
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(WaitForWindow(kTileX, kTileY, 163, 60, 63, window, reason)) << reason;
    HideNews(window);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "lobby_newnick"), "");
}

}
