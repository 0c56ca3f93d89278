// The program casino in a real X window: it starts in play for fun's
// launcher, goes to the lobby when the player chooses play for fun, and ends
// when the player leaves. The screens must equal the golden pictures
// (tests/xvfb/data/gui/), which were looked at before they were committed.
// The lobby of play for fun offers the games whose files the start-up check
// found installed (the staged blackjack, caribbean stud and mini baccarat).
#include <spawn.h>

#include <cstring>

#include "CasinoXvfbFixture.h"

namespace {

using namespace casino_xvfb;

TEST_F(CasinoXvfbTest, PlayForFunGoesFromTheLauncherToTheLobby)
{
    Start();
    std::vector<uint8_t> window;
    std::string reason;
    ASSERT_TRUE(WaitForWindow(kGoldX, kGoldY, 233, 204, 134, window, reason)) << reason;
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "launcher"), "");

    Click(400, 422);
    ASSERT_TRUE(WaitForWindow(kWoodX, kWoodY, 84, 40, 15, window, reason)) << reason;
    // The alert text is typed in: the frame is taken once it stands.
    ASSERT_NO_FATAL_FAILURE(Settled(kTileX, kTileY, 163, 60, 63, window));
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "lobby_forfun"), "");
}

TEST_F(CasinoXvfbTest, TheLobbyScrollsItsGamesAndSlidesItsOptionsIn)
{
    // Without the file check every game of the list gets a button, not only
    // the installed ones: enough of them to scroll.
    std::ofstream(m_folder + "/mainclient_debugoptions.cfg") << "validate=off\n";
    Start();
    std::vector<uint8_t> window;
    std::string reason;
    ASSERT_NO_FATAL_FAILURE(ToTheLobby(window));
    ASSERT_NO_FATAL_FAILURE(LobbyStands(window));

    // Forward: the strip slides one game on; caribbean stud's blue comes
    // to the first button.
    Click(762, 216);
    // The pointer leaves the arrow, so that it shows no highlight.
    ASSERT_EQ(Tool({ "mousemove", std::to_string(m_left + 400), std::to_string(m_top + 440) }), 0);
    ASSERT_NO_FATAL_FAILURE(Settled(kTileX, kTileY, 55, 107, 142, window));
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "lobby_scrolled"), "");

    // The options window slides up from below the screen.
    Click(580, 32);
    ASSERT_NO_FATAL_FAILURE(Settled(kPlateX, kPlateY, 50, 23, 10, window));
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "lobby_options"), "");

    // "My music folder" enables "Choose folder", which opens the folder
    // browser (its OK button); Cancel comes back to the options.
    Click(420, 423);
    Click(492, 463);
    ASSERT_TRUE(WaitForWindow(420, 468, 48, 128, 82, window, reason)) << reason;
    Click(566, 468);
    ASSERT_NO_FATAL_FAILURE(Settled(kPlateX, kPlateY, 50, 23, 10, window));

    // Closed again, and the casino is left through its question.
    Click(400, 508);
    ASSERT_TRUE(WaitForWindow(kPlateX, kPlateY, 18, 79, 48, window, reason)) << reason;
    ASSERT_NO_FATAL_FAILURE(LeaveTheCasino());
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

TEST_F(CasinoXvfbTest, ATapOnPlayForFunIsSeen)
{
    Start();
    std::vector<uint8_t> window;
    std::string reason;
    ASSERT_TRUE(WaitForWindow(kGoldX, kGoldY, 233, 204, 134, window, reason)) << reason;
    // Press and release at once, as a touchpad's tap: both come in one frame.
    ASSERT_EQ(Tool({ "mousemove", std::to_string(m_left + 400), std::to_string(m_top + 422), "click", "1" }), 0);
    EXPECT_TRUE(WaitForWindow(kWoodX, kWoodY, 84, 40, 15, window, reason)) << reason;
}

TEST_F(CasinoXvfbTest, AWindowClosedInTheLobbyEndsTheCasino)
{
    Start();
    std::vector<uint8_t> window;
    ASSERT_NO_FATAL_FAILURE(ToTheLobby(window));
    ASSERT_EQ(Tool({ "search", "--name", "^Casino$", "windowclose" }), 0);
    EXPECT_EQ(WaitForEnd(5000), 0) << "no one can answer the quit question";
}

// Whether the process catches the signal (its handler is installed).
bool Catches(pid_t pid, int sig)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (sig - 1)) & 1;
    return false;
}

TEST_F(CasinoXvfbTest, WithTheDummyVideoDriverATerminateSignalEndsTheCasino)
{
    const std::string program = std::string(CASINO_STAGE_DIR) + "/casino";
    char* argv[] = { const_cast<char*>(program.c_str()), nullptr };
    std::vector<std::string> variables { "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy" };
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "SDL_VIDEODRIVER=", 16) != 0 && std::strncmp(*e, "SDL_AUDIODRIVER=", 16) != 0)
            variables.emplace_back(*e);
    std::vector<char*> env;
    for (std::string& v : variables)
        env.push_back(v.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, m_folder.c_str());
    ASSERT_EQ(posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv, env.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The window (no one sees it) is up once the signal is caught.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kScreenMs);
    while (!Catches(m_pid, SIGTERM) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(Catches(m_pid, SIGTERM));
    // The signal may come while the program still sets its first screen
    // up: it ends once its loop runs.
    ASSERT_EQ(kill(m_pid, SIGTERM), 0);
    EXPECT_EQ(WaitForEnd(kScreenMs), 0);
}

TEST_F(CasinoXvfbTest, PlayForFunLogsInPlaysAGameAndComesBackToTheLobby)
{
    const std::string program = std::string(MC_TEST_PLUGINS) + "/forfun_game_program";
    fs::copy_file(std::string(CASINO_TEST_DATA) + "/xrs/testlobby.xrs", m_folder + "/testlobby.xrs");
    // The client logs its table packets: the game gets the log flag. The
    // stand-in game is no staged module: the file check stays off here.
    std::ofstream(m_folder + "/mainclient_debugoptions.cfg") << "debugflag=on\nvalidate=off\n";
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

    // The game ends at the join table of the game played (blackjack's, for
    // the player "Tester"), not of the last tile the lobby drew; "Lobby"
    // leaves it.
    ASSERT_NO_FATAL_FAILURE(JoinTableStands(window));
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "forfun_jointable_qj"), "");
    Click(753, 35);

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

// The lobby's infodesk button, the infodesk's "My profile" and "Close", and
// the member form's nick field and OK button (window coordinates). A pixel
// above the windows shows the lobby greyed behind the infodesk and the
// member form's title bar.
constexpr long kInfodeskButtonX = 105, kInfodeskButtonY = 520;
constexpr long kMyProfileX = 480, kMyProfileY = 465;
constexpr long kInfodeskCloseX = 630, kInfodeskCloseY = 465;
constexpr long kNickX = kFormNickX, kNickY = kFormNickY;
constexpr long kMemberOkX = kFormOkX, kMemberOkY = kFormOkY;
constexpr long kTitleX = kFormTitleX, kTitleY = kFormTitleY;

TEST_F(CasinoXvfbTest, TheProfileOpensFromTheLobbyAndAChangeIsStored)
{
    // The lobby behind the windows with every game of the list.
    std::ofstream(m_folder + "/mainclient_debugoptions.cfg") << "validate=off\n";
    Start();
    std::vector<uint8_t> window;
    ASSERT_NO_FATAL_FAILURE(ToTheLobby(window));
    ASSERT_NO_FATAL_FAILURE(LobbyStands(window));

    // The infodesk shows the player's own details.
    Click(kInfodeskButtonX, kInfodeskButtonY);
    ASSERT_NO_FATAL_FAILURE(Settled(kTitleX, kTitleY, 22, 22, 22, window));
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "infodesk"), "");

    // The member form, filled from the local user process.
    Click(kMyProfileX, kMyProfileY);
    ASSERT_NO_FATAL_FAILURE(Settled(kTitleX, kTitleY, 16, 54, 34, window));
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "memberinfo"), "");

    // A new nick, stored with OK: the infodesk reads it back.
    Click(kNickX, kNickY);
    ASSERT_EQ(Tool({ "key", "--repeat", "12", "BackSpace" }), 0);
    ASSERT_EQ(Tool({ "type", "--delay", "80", "Ace" }), 0);
    Click(kMemberOkX, kMemberOkY);
    ASSERT_NO_FATAL_FAILURE(Settled(kTitleX, kTitleY, 22, 22, 22, window));
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "infodesk_changed"), "");

    // Back in the lobby, which names the player by the new nick.
    Click(kInfodeskCloseX, kInfodeskCloseY);
    ASSERT_NO_FATAL_FAILURE(Settled(kTileX, kTileY, 163, 60, 63, window));
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "lobby_newnick"), "");
}


// A first start where the play-money account was never made (the
// installer's pre-registration did not run), in a fresh folder and
// settings store: the login of play for fun is refused, the new member's
// form opens over the lobby's place, and once it is stored the player is
// logged in at once and reaches the lobby under the nick he chose, with a
// new player's play money.
TEST_F(CasinoXvfbTest, AFirstStartWithoutTheAccountRegistersAtTheFormAndLogsInAtOnce)
{
    m_withAccount = false;
    ASSERT_FALSE(fs::exists(m_folder + "/c2user.db"));
    ASSERT_FALSE(fs::exists(m_folder + "/config"));
    Start();
    std::vector<uint8_t> window;
    std::string reason;
    ASSERT_TRUE(WaitForWindow(kGoldX, kGoldY, 233, 204, 134, window, reason)) << reason;
    Click(400, 422);
    ASSERT_NO_FATAL_FAILURE(RegisterAtTheForm("Newcomer", window));
    // A new member's picture is drawn at random: it is left out.
    PaintOver(window, kWidth, 618, 222, 48, 50);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "newmember_form"), "");

    ASSERT_NO_FATAL_FAILURE(LobbyStands(window));
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "lobby_newmember"), "");
    EXPECT_TRUE(fs::exists(m_folder + "/c2user.db"));
    EXPECT_EQ(CashCents(), 500000) << "a new player's play money";
}

}
