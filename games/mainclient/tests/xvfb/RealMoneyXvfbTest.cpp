// The program casino on the real-money road in a real X window: a direct
// start reaches the loopback casino server and user process (the peers'
// program), the player logs in, gives up the unfinished game the user
// process offers, stands in the lobby and leaves.
#include <algorithm>
#include <iterator>

#include "CasinoXvfbFixture.h"

namespace {

using namespace casino_xvfb;

class RealMoneyXvfbTest : public CasinoXvfbTest {
protected:
    void SetUp() override
    {
        CasinoXvfbTest::SetUp();
        if (IsSkipped())
            return;
        fs::create_directories(m_folder + "/up");
        // No module lists are installed here.
        std::ofstream(m_folder + "/mainclient_debugoptions.cfg") << "validate=off\n";
        // The client trusts the test authority that signed the peers' certificate.
        setenv("SSL_CERT_FILE", CASINO_TLS_DIR "/ca.pem", 1);
    }
    void TearDown() override
    {
        CasinoXvfbTest::TearDown();
        if (m_peers > 0) {
            kill(m_peers, SIGKILL);
            waitpid(m_peers, nullptr, 0);
        }
        unsetenv("SSL_CERT_FILE");
    }

    // The peers' program with an unfinished game and the player's account;
    // the casino server's port (the chat server's in m_chatPort).
    std::string StartPeers(const char* table = "2003", const char* amount = "12.5")
    {
        // casino server, user process, chat server
        const std::vector<std::string> ports =
            StartPrinting({CASINO_PEERS_PROGRAM, CASINO_TLS_DIR "/server.pem", CASINO_TLS_DIR "/server.key",
                           m_folder + "/up", "20", table, amount, "ann:s3cret-Pw"},
                          m_peers);
        if (ports.size() < 3)
            return "";
        m_chatPort = ports.back();
        return ports.front();
    }

    pid_t m_peers = -1;
    std::string m_chatPort;
};

// Felt of the windows, and the lobby's wooden band.
constexpr int kFelt[3] = {26, 74, 50};

TEST_F(RealMoneyXvfbTest, ADirectStartLogsInGivesUpTheUnfinishedGameAndReachesTheLobby)
{
    const std::string port = StartPeers();
    ASSERT_FALSE(port.empty()) << "the peers did not start";
    m_pid = Spawn({std::string(CASINO_STAGE_DIR) + "/casino", "127.0.0.1", port, "127.0.0.1", m_chatPort,
                   "127.0.0.1", "1"},
                  -1);
    ASSERT_GT(m_pid, 0);
    ASSERT_EQ(Tool({"search", "--sync", "--name", "^Casino$"}), 0) << "the window did not come";

    // The login window (its lower left corner lies outside the connection's).
    std::vector<uint8_t> window;
    std::string reason;
    ASSERT_TRUE(WaitForWindow(215, 385, kFelt[0], kFelt[1], kFelt[2], window, reason)) << "no login window";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_EQ(Tool({"type", "--delay", "60", "ann"}), 0);
    ClickAt(450, 291);
    ASSERT_EQ(Tool({"type", "--delay", "60", "s3cret-Pw"}), 0);
    ClickAt(275, 348);

    // The restore question names the game and the money at stake.
    ASSERT_TRUE(WaitForWindow(200, 385, kFelt[0], kFelt[1], kFelt[2], window, reason)) << "no restore question";
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(WaitForWindow(200, 385, kFelt[0], kFelt[1], kFelt[2], window, reason));
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "realmoney_restore"), "");
    ClickAt(400, 354);

    // The lobby's wooden band; then the casino is left through its question.
    ASSERT_TRUE(WaitForWindow(60, 30, 84, 40, 15, window, reason)) << "no lobby";
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ClickAt(750, 32);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ClickAt(345, 372);
    EXPECT_EQ(WaitForEnd(30000), 0) << "a good run ends with 0";
}

TEST_F(RealMoneyXvfbTest, ABoxOverTheLoginIsInFrontAndAnsweredThenTabReachesThePasswordAndASecondClientFails)
{
    const std::string port = StartPeers();
    ASSERT_FALSE(port.empty()) << "the peers did not start";
    m_pid = Spawn({std::string(CASINO_STAGE_DIR) + "/casino", "127.0.0.1", port, "127.0.0.1", m_chatPort,
                   "127.0.0.1", "1"},
                  -1);
    ASSERT_GT(m_pid, 0);
    ASSERT_EQ(Tool({"search", "--sync", "--name", "^Casino$"}), 0) << "the window did not come";
    std::vector<uint8_t> window;
    std::string reason;
    ASSERT_TRUE(WaitForWindow(215, 385, kFelt[0], kFelt[1], kFelt[2], window, reason)) << "no login window";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    // A name without a password: the box that says so covers the login and
    // is the one that answers.
    ASSERT_EQ(Tool({"type", "--delay", "60", "ann"}), 0);
    ClickAt(275, 348);
    ASSERT_TRUE(WaitUntilNot(215, 385, kFelt[0], kFelt[1], kFelt[2], window, reason)) << "no box over the login";
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    ASSERT_TRUE(WaitUntilNot(215, 385, kFelt[0], kFelt[1], kFelt[2], window, reason));
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "realmoney_login_nopassword"), "");
    ClickAt(400, 373);
    ASSERT_TRUE(WaitForWindow(215, 385, kFelt[0], kFelt[1], kFelt[2], window, reason)) << "the box did not close";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    // The login takes keys again: back in the name field, Tab moves on to
    // the password, and Enter logs in: the restore question comes.
    ClickAt(450, 254);
    ASSERT_EQ(Tool({"key", "Tab"}), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(Tool({"type", "--delay", "60", "s3cret-Pw"}), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(Tool({"key", "Return"}), 0);
    ASSERT_TRUE(WaitForWindow(200, 385, kFelt[0], kFelt[1], kFelt[2], window, reason)) << "no restore question";

    // A second client on this computer is refused and says so by its status.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const std::string saved = driver ? driver : "";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const int second = RunOnce(std::string(CASINO_STAGE_DIR) + "/casino", "IDB_REAL");
    if (driver)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(second, 1) << "a refused second client ends with a failure";
}

// Pixels of the new-member and member forms: the box's brown plate in the
// middle of the screen, an edit of the forms there, the login's (and the
// new-member form's) title bar where the member form shows its felt,
// and the member form's nick field.
constexpr int kBoxPlate[3] = {66, 34, 21};
constexpr int kEntry[3] = {12, 44, 28};
constexpr int kTitleFelt[3] = {16, 54, 34};
constexpr int kFormFelt[3] = {22, 70, 46};
constexpr long kMiddleX = 400, kMiddleY = 300;
constexpr long kTitleX = 420, kTitleY = 216;

// Pixels of the cream text inside a rectangle of the window.
long BrightPixels(const std::vector<uint8_t>& window, long left, long top, long right, long bottom)
{
    long count = 0;
    for (long y = top; y < bottom; ++y)
        for (long x = left; x < right; ++x) {
            const uint8_t* p = &window[static_cast<size_t>((y * kWidth + x) * 3)];
            count += (p[0] > 150 && p[1] > 150 && p[2] > 120) ? 1 : 0;
        }
    return count;
}

TEST_F(RealMoneyXvfbTest, TheBoxesOfNewMemberAndTheMemberFormStandInFrontAndTheFormsStayOverTheLogin)
{
    const std::string port = StartPeers();
    ASSERT_FALSE(port.empty()) << "the peers did not start";
    m_pid = Spawn({std::string(CASINO_STAGE_DIR) + "/casino", "127.0.0.1", port, "127.0.0.1", m_chatPort,
                   "127.0.0.1", "1"},
                  -1);
    ASSERT_GT(m_pid, 0);
    ASSERT_EQ(Tool({"search", "--sync", "--name", "^Casino$"}), 0) << "the window did not come";
    std::vector<uint8_t> window;
    std::string reason;
    ASSERT_TRUE(WaitForWindow(215, 385, kFelt[0], kFelt[1], kFelt[2], window, reason)) << "no login window";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    // "New member", then its OK with every field empty: the box that asks
    // for a user name covers the form and its OK answers it.
    ClickAt(401, 348);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ClickAt(337, 357);
    ASSERT_TRUE(WaitForWindow(kMiddleX, kMiddleY, kBoxPlate[0], kBoxPlate[1], kBoxPlate[2], window, reason))
        << "no box in front of the new-member form";
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    ASSERT_TRUE(WaitForWindow(kMiddleX, kMiddleY, kBoxPlate[0], kBoxPlate[1], kBoxPlate[2], window, reason));
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "realmoney_newmember_noname"), "");
    ClickAt(400, 372);
    ASSERT_TRUE(WaitForWindow(kMiddleX, kMiddleY, kEntry[0], kEntry[1], kEntry[2], window, reason))
        << "the new-member form did not come back";

    // The form takes its name and passwords and leads to the member form.
    ClickAt(465, 245);
    ASSERT_EQ(Tool({"type", "--delay", "60", "zed"}), 0);
    ClickAt(465, 277);
    ASSERT_EQ(Tool({"type", "--delay", "60", "pw-zed1"}), 0);
    ClickAt(465, 309);
    ASSERT_EQ(Tool({"type", "--delay", "60", "pw-zed1"}), 0);
    ClickAt(337, 357);
    ASSERT_TRUE(WaitForWindow(kTitleX, kTitleY, kFormFelt[0], kFormFelt[1], kFormFelt[2], window, reason))
        << "no member form";
    std::this_thread::sleep_for(std::chrono::milliseconds(800));

    // OK with the required fields empty: the box covers the member form.
    ClickAt(526, 487);
    ASSERT_TRUE(WaitForWindow(kMiddleX, kMiddleY, kBoxPlate[0], kBoxPlate[1], kBoxPlate[2], window, reason))
        << "no box in front of the member form";
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    ASSERT_TRUE(WaitForWindow(kMiddleX, kMiddleY, kBoxPlate[0], kBoxPlate[1], kBoxPlate[2], window, reason));
    // A new member's picture is drawn at random: its place is painted over.
    for (long y = 222; y < 272; ++y)
        for (long x = 616; x < 668; ++x)
            std::fill_n(&window[static_cast<size_t>((y * kWidth + x) * 3)], 3, uint8_t{0});
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "realmoney_memberform_nonick"), "");
    ClickAt(400, 372);

    // Answered, the box leaves the member form in front: the login stays
    // behind it, and the form takes keys.
    ASSERT_TRUE(WaitUntilNot(kMiddleX, kMiddleY, kBoxPlate[0], kBoxPlate[1], kBoxPlate[2], window, reason))
        << "the box did not close";
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    ASSERT_TRUE(CenteredWindowShot(kWidth, kHeight, window, m_left, m_top, reason)) << reason;
    const uint8_t* title = &window[static_cast<size_t>((kTitleY * kWidth + kTitleX) * 3)];
    EXPECT_LT(std::abs(title[0] - kFormFelt[0]) + std::abs(title[1] - kFormFelt[1]) + std::abs(title[2] - kFormFelt[2]),
              30)
        << "the login came out over the member form";
    EXPECT_EQ(BrightPixels(window, 524, 132, 700, 149), 0) << "the nick field starts empty";
    ClickAt(610, 140);
    ASSERT_EQ(Tool({"type", "--delay", "60", "Zed"}), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    ASSERT_TRUE(CenteredWindowShot(kWidth, kHeight, window, m_left, m_top, reason)) << reason;
    EXPECT_GT(BrightPixels(window, 524, 132, 700, 149), 20) << "the nick typed did not reach the form";

    // Cancel goes back to the login.
    ClickAt(646, 487);
    ASSERT_TRUE(WaitForWindow(kTitleX, kTitleY, kTitleFelt[0], kTitleFelt[1], kTitleFelt[2], window, reason))
        << "the login did not come back";
}

TEST_F(RealMoneyXvfbTest, TheProfilesBoxForAnEmptyRequiredFieldStandsInFrontAndTheFormGoesOn)
{
    // Ann's account has no game left to restore; she goes to her profile.
    const std::string port = StartPeers("0", "0");
    ASSERT_FALSE(port.empty()) << "the peers did not start";
    m_pid = Spawn({std::string(CASINO_STAGE_DIR) + "/casino", "127.0.0.1", port, "127.0.0.1", m_chatPort,
                   "127.0.0.1", "1"},
                  -1);
    ASSERT_GT(m_pid, 0);
    ASSERT_EQ(Tool({"search", "--sync", "--name", "^Casino$"}), 0) << "the window did not come";
    std::vector<uint8_t> window;
    std::string reason;
    ASSERT_TRUE(WaitForWindow(215, 385, kFelt[0], kFelt[1], kFelt[2], window, reason)) << "no login window";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ClickAt(450, 254);
    ASSERT_EQ(Tool({"type", "--delay", "60", "ann"}), 0);
    ClickAt(450, 291);
    ASSERT_EQ(Tool({"type", "--delay", "60", "s3cret-Pw"}), 0);
    ClickAt(275, 348);
    ASSERT_TRUE(WaitForWindow(kWoodX, kWoodY, 84, 40, 15, window, reason)) << "no lobby";
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));

    // Infodesk, then "My profile": the member form with her account, whose
    // first name and other required fields are empty.
    ClickAt(105, 520);
    ASSERT_TRUE(WaitForWindow(300, 70, 22, 22, 22, window, reason)) << "no infodesk";
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ClickAt(480, 465);
    ASSERT_TRUE(WaitForWindow(300, 70, kTitleFelt[0], kTitleFelt[1], kTitleFelt[2], window, reason))
        << "no member form";
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));

    // OK: the box that names the empty field covers the form and answers.
    ClickAt(526, 487);
    ASSERT_TRUE(WaitForWindow(kMiddleX, kMiddleY, kBoxPlate[0], kBoxPlate[1], kBoxPlate[2], window, reason))
        << "no box in front of the member form";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ClickAt(400, 372);
    ASSERT_TRUE(WaitUntilNot(kMiddleX, kMiddleY, kBoxPlate[0], kBoxPlate[1], kBoxPlate[2], window, reason))
        << "the box did not close";

    // The form goes on: a first name typed shows, and Cancel goes back to
    // the infodesk.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    ASSERT_TRUE(CenteredWindowShot(kWidth, kHeight, window, m_left, m_top, reason)) << reason;
    const long before = BrightPixels(window, 204, 101, 400, 119);
    ClickAt(300, 110);
    ASSERT_EQ(Tool({"type", "--delay", "60", "Ann"}), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    ASSERT_TRUE(CenteredWindowShot(kWidth, kHeight, window, m_left, m_top, reason)) << reason;
    EXPECT_GT(BrightPixels(window, 204, 101, 400, 119), before + 20) << "the first name typed did not reach the form";
    ClickAt(646, 487);
    ASSERT_TRUE(WaitForWindow(300, 70, 22, 22, 22, window, reason)) << "the infodesk did not come back";
}

TEST_F(RealMoneyXvfbTest, TheReadmesLoopbackExampleReachesTheLobbyWithItsAccount)
{
    std::ifstream readme(CASINO_SOURCE_DIR "/README.md");
    const std::string text((std::istreambuf_iterator<char>(readme)), std::istreambuf_iterator<char>());
    ASSERT_NE(text.find("    bash scripts/loopback.sh\n"), std::string::npos) << "the README gives the example";
    ASSERT_NE(text.find("`ann` with the password `s3cret-Pw`"), std::string::npos) << "the README names the account";

    // The example as the README gives it, with the folders of this test.
    setenv("CASINO_BUILD", CASINO_BUILD_DIR, 1);
    setenv("CASINO_PEERS_FOLDER", (m_folder + "/up").c_str(), 1);
    setenv("CASINO_PEERS_IDLE", "30", 1);
    setenv("CASINO_FOLDER", m_folder.c_str(), 1);
    unsetenv("SSL_CERT_FILE");
    m_pid = Spawn({"/bin/bash", CASINO_SOURCE_DIR "/scripts/loopback.sh"}, -1);
    for (const char* name : {"CASINO_BUILD", "CASINO_PEERS_FOLDER", "CASINO_PEERS_IDLE", "CASINO_FOLDER"})
        unsetenv(name);
    ASSERT_GT(m_pid, 0);
    ASSERT_EQ(Tool({"search", "--sync", "--name", "^Casino$"}), 0) << "the window did not come";
    std::vector<uint8_t> window;
    std::string reason;
    ASSERT_TRUE(WaitForWindow(215, 385, kFelt[0], kFelt[1], kFelt[2], window, reason)) << "no login window";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_EQ(Tool({"type", "--delay", "60", "ann"}), 0);
    ClickAt(450, 291);
    ASSERT_EQ(Tool({"type", "--delay", "60", "s3cret-Pw"}), 0);
    ClickAt(275, 348);
    ASSERT_TRUE(WaitForWindow(60, 30, 84, 40, 15, window, reason)) << "no lobby: " << reason;
}

} // namespace
