// The program casino on the real-money road in a real X window: a direct
// start reaches the loopback casino server and user process (the peers'
// program), the player logs in, gives up the unfinished game the user
// process offers, stands in the lobby and leaves.
#include <fcntl.h>
#include <sys/file.h>

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "CasinoXvfbFixture.h"
#include "LobbyButtonsXvfb.h"
#include "common/testing/CScriptedDB.h"

namespace {

using namespace casino_xvfb;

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

// A rectangle of the window: left, top, right and bottom (outside).
struct TBox {
    long left, top, right, bottom;
};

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
    // the casino server's port (the chat server's in m_chatPort). Options
    // come before the other words; the peers' error stream goes to err (-1:
    // the test's).
    std::string StartPeers(const char* table = "2003", const char* amount = "12.5",
                           const std::vector<std::string>& options = {}, int err = -1)
    {
        std::vector<std::string> words{CASINO_PEERS_PROGRAM};
        words.insert(words.end(), options.begin(), options.end());
        for (const std::string& word : {std::string(CASINO_TLS_DIR "/server.pem"),
                                        std::string(CASINO_TLS_DIR "/server.key"), m_folder + "/up", kPeersIdleSeconds,
                                        std::string(table), std::string(amount), std::string("ann:s3cret-Pw")})
            words.push_back(word);
        // casino server, user process, chat server, second user process
        const std::vector<std::string> ports = StartPrinting(words, m_peers, err);
        if (ports.size() < 3)
            return "";
        m_chatPort = ports[2];
        return ports.front();
    }

    // The casino started straight against the peers (the casino server at
    // `port`), until its login window stands.
    void StartToTheLogin(const std::string& port, std::vector<uint8_t>& window)
    {
        m_pid = Spawn({std::string(CASINO_STAGE_DIR) + "/casino", "127.0.0.1", port, "127.0.0.1", m_chatPort,
                       "127.0.0.1", "1"},
                      -1);
        ASSERT_GT(m_pid, 0);
        ASSERT_EQ(Tool({"search", "--sync", "--name", "^Casino$"}), 0) << "the window did not come";
        ASSERT_NO_FATAL_FAILURE(LoginStands(window));
    }

    // The count of cream pixels in the box once the window shows more than
    // `count` of them (what was typed has reached it), read again until then
    // for at most a screen's wait; the last count.
    long InkOnceMoreThan(std::vector<uint8_t>& window, const TBox& box, long count)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kScreenMs);
        std::string reason;
        long ink = 0;
        do {
            if (!CenteredWindowShot(kWidth, kHeight, window, m_left, m_top, reason)) {
                ADD_FAILURE() << reason;
                return 0;
            }
            ink = BrightPixels(window, box.left, box.top, box.right, box.bottom);
        } while (ink <= count && std::chrono::steady_clock::now() < deadline);
        return ink;
    }

    // The lobby once it stands, its wooden band shown.
    void InTheLobby(std::vector<uint8_t>& window)
    {
        ASSERT_NO_FATAL_FAILURE(StandsShowing({kWoodX, kWoodY, 84, 40, 15}, window));
    }

    pid_t m_peers = -1;
    std::string m_chatPort;
};

// Felt of the windows, and the lobby's wooden band.
constexpr int kFelt[3] = {26, 74, 50};
// The face of a table's wooden button, offered and not.
constexpr int kButton[3] = {104, 52, 24};
constexpr int kButtonOff[3] = {62, 52, 46};

TEST_F(RealMoneyXvfbTest, ADirectStartLogsInGivesUpTheUnfinishedGameAndReachesTheLobby)
{
    const std::string port = StartPeers();
    ASSERT_FALSE(port.empty()) << "the peers did not start";
    ASSERT_NO_FATAL_FAILURE(StartAndLogIn(port, m_chatPort, "1", "ann", "s3cret-Pw"));

    // The restore question names the game and the money at stake.
    std::vector<uint8_t> window;
    std::string reason;
    ASSERT_TRUE(WaitForWindow(200, 385, kFelt[0], kFelt[1], kFelt[2], window, reason)) << "no restore question";
    const TWindowPixel question{200, 385, kFelt[0], kFelt[1], kFelt[2]};
    ASSERT_NO_FATAL_FAILURE(ExpectGolden("realmoney_restore", window, {}, &question));
    ClickAt(400, 354);

    // The lobby's wooden band; then the casino is left through its question.
    ASSERT_NO_FATAL_FAILURE(InTheLobby(window));
    ASSERT_NO_FATAL_FAILURE(LeaveTheCasino());
    EXPECT_EQ(WaitForEnd(30000), 0) << "a good run ends with 0";
}

TEST_F(RealMoneyXvfbTest, ABoxOverTheLoginIsInFrontAndAnsweredThenTabReachesThePasswordAndASecondClientFails)
{
    const std::string port = StartPeers();
    ASSERT_FALSE(port.empty()) << "the peers did not start";
    std::vector<uint8_t> window;
    std::string reason;
    ASSERT_NO_FATAL_FAILURE(StartToTheLogin(port, window));

    // A name without a password: the box that says so covers the login and
    // is the one that answers.
    ASSERT_EQ(Tool({"type", "--delay", "60", "ann"}), 0);
    ClickAt(275, 348);
    ASSERT_TRUE(WaitUntilNot(215, 385, kFelt[0], kFelt[1], kFelt[2], window, reason)) << "no box over the login";
    ASSERT_NO_FATAL_FAILURE(ExpectGolden("realmoney_login_nopassword", window, {}));
    ClickAt(400, 373);
    ASSERT_NO_FATAL_FAILURE(LoginStands(window)) << "the box did not close";

    // The login takes keys again: back in the name field, Tab moves on to
    // the password, and Enter logs in: the restore question comes. The
    // program takes keys in order, each after the one before has moved the
    // focus.
    ClickAt(450, 254);
    ASSERT_EQ(Tool({"key", "Tab"}), 0);
    ASSERT_EQ(Tool({"type", "--delay", "60", "s3cret-Pw"}), 0);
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
constexpr TWindowPixel kBoxShown{kMiddleX, kMiddleY, kBoxPlate[0], kBoxPlate[1], kBoxPlate[2]};
constexpr TWindowPixel kMemberForm{kTitleX, kTitleY, kFormFelt[0], kFormFelt[1], kFormFelt[2]};


TEST_F(RealMoneyXvfbTest, TheBoxesOfNewMemberAndTheMemberFormStandInFrontAndTheFormsStayOverTheLogin)
{
    const std::string port = StartPeers();
    ASSERT_FALSE(port.empty()) << "the peers did not start";
    std::vector<uint8_t> window;
    std::string reason;
    ASSERT_NO_FATAL_FAILURE(StartToTheLogin(port, window));

    // "New member", then its OK with every field empty: the box that asks
    // for a user name covers the form and its OK answers it.
    ASSERT_NO_FATAL_FAILURE(ClickAndStand(401, 348, window));
    ClickAt(337, 357);
    ASSERT_TRUE(WaitForWindow(kMiddleX, kMiddleY, kBoxPlate[0], kBoxPlate[1], kBoxPlate[2], window, reason))
        << "no box in front of the new-member form";
    ASSERT_NO_FATAL_FAILURE(ExpectGolden("realmoney_newmember_noname", window, {}, &kBoxShown));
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
    ASSERT_NO_FATAL_FAILURE(Stands(window, HideNews, &kMemberForm));

    // OK with the required fields empty: the box covers the member form.
    ClickAt(526, 487);
    ASSERT_TRUE(WaitForWindow(kMiddleX, kMiddleY, kBoxPlate[0], kBoxPlate[1], kBoxPlate[2], window, reason))
        << "no box in front of the member form";
    // A new member's picture is drawn at random: its place is painted over.
    const THide picture = [](std::vector<uint8_t>& frame) {
        for (long y = 222; y < 272; ++y)
            for (long x = 616; x < 668; ++x)
                std::fill_n(&frame[static_cast<size_t>((y * kWidth + x) * 3)], 3, uint8_t{0});
    };
    ASSERT_NO_FATAL_FAILURE(ExpectGolden("realmoney_memberform_nonick", window, picture, &kBoxShown));
    ClickAt(400, 372);

    // Answered, the box leaves the member form in front: the login stays
    // behind it, and the form takes keys.
    ASSERT_TRUE(WaitUntilNot(kMiddleX, kMiddleY, kBoxPlate[0], kBoxPlate[1], kBoxPlate[2], window, reason))
        << "the box did not close";
    ASSERT_NO_FATAL_FAILURE(Stands(window));
    const uint8_t* title = &window[static_cast<size_t>((kTitleY * kWidth + kTitleX) * 3)];
    EXPECT_LT(std::abs(title[0] - kFormFelt[0]) + std::abs(title[1] - kFormFelt[1]) + std::abs(title[2] - kFormFelt[2]),
              30)
        << "the login came out over the member form";
    EXPECT_EQ(BrightPixels(window, 524, 132, 700, 149), 0) << "the nick field starts empty";
    ClickAt(610, 140);
    ASSERT_EQ(Tool({"type", "--delay", "60", "Zed"}), 0);
    EXPECT_GT(InkOnceMoreThan(window, TBox{524, 132, 700, 149}, 20), 20) << "the nick typed did not reach the form";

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
    ASSERT_NO_FATAL_FAILURE(StartAndLogIn(port, m_chatPort, "1", "ann", "s3cret-Pw"));
    std::vector<uint8_t> window;
    std::string reason;
    ASSERT_TRUE(WaitForWindow(kWoodX, kWoodY, 84, 40, 15, window, reason)) << "no lobby";
    ASSERT_NO_FATAL_FAILURE(InTheLobby(window));

    // Infodesk, then "My profile": the member form with her account, whose
    // first name and other required fields are empty.
    ClickAt(105, 520);
    ASSERT_TRUE(WaitForWindow(300, 70, 22, 22, 22, window, reason)) << "no infodesk";
    ASSERT_NO_FATAL_FAILURE(StandsShowing({300, 70, 22, 22, 22}, window));
    ClickAt(480, 465);
    ASSERT_TRUE(WaitForWindow(300, 70, kTitleFelt[0], kTitleFelt[1], kTitleFelt[2], window, reason))
        << "no member form";
    ASSERT_NO_FATAL_FAILURE(StandsShowing({300, 70, kTitleFelt[0], kTitleFelt[1], kTitleFelt[2]}, window));

    // OK: the box that names the empty field covers the form and answers.
    ClickAt(526, 487);
    ASSERT_TRUE(WaitForWindow(kMiddleX, kMiddleY, kBoxPlate[0], kBoxPlate[1], kBoxPlate[2], window, reason))
        << "no box in front of the member form";
    ASSERT_NO_FATAL_FAILURE(Stands(window, HideNews, &kBoxShown));
    ClickAt(400, 372);
    ASSERT_TRUE(WaitUntilNot(kMiddleX, kMiddleY, kBoxPlate[0], kBoxPlate[1], kBoxPlate[2], window, reason))
        << "the box did not close";

    // The form goes on: a first name typed shows, and Cancel goes back to
    // the infodesk.
    ASSERT_NO_FATAL_FAILURE(Stands(window));
    const TBox firstName{204, 101, 400, 119};
    const long before = BrightPixels(window, firstName.left, firstName.top, firstName.right, firstName.bottom);
    ClickAt(300, 110);
    ASSERT_EQ(Tool({"type", "--delay", "60", "Ann"}), 0);
    EXPECT_GT(InkOnceMoreThan(window, firstName, before + 20), before + 20)
        << "the first name typed did not reach the form";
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
    setenv("CASINO_PEERS_IDLE", kPeersIdleSeconds.c_str(), 1);
    setenv("CASINO_FOLDER", m_folder.c_str(), 1);
    unsetenv("SSL_CERT_FILE");
    m_pid = Spawn({"/bin/bash", CASINO_SOURCE_DIR "/scripts/loopback.sh"}, -1);
    for (const char* name : {"CASINO_BUILD", "CASINO_PEERS_FOLDER", "CASINO_PEERS_IDLE", "CASINO_FOLDER"})
        unsetenv(name);
    ASSERT_GT(m_pid, 0);
    ASSERT_EQ(Tool({"search", "--sync", "--name", "^Casino$"}), 0) << "the window did not come";
    std::vector<uint8_t> window;
    std::string reason;
    ASSERT_NO_FATAL_FAILURE(LoginStands(window));
    ASSERT_EQ(Tool({"type", "--delay", "60", "ann"}), 0);
    ClickAt(450, 291);
    ASSERT_EQ(Tool({"type", "--delay", "60", "s3cret-Pw"}), 0);
    ClickAt(275, 348);
    ASSERT_TRUE(WaitForWindow(60, 30, 84, 40, 15, window, reason)) << "no lobby: " << reason;
    ASSERT_NO_FATAL_FAILURE(InTheLobby(window));

    // The same database's servers run only once: a second start says so
    // and starts nothing.
    {
        setenv("CASINO_BUILD", CASINO_BUILD_DIR, 1);
        setenv("CASINO_PEERS_FOLDER", (m_folder + "/up").c_str(), 1);
        const pid_t second = Spawn({"/bin/bash", CASINO_SOURCE_DIR "/scripts/loopback.sh"}, -1);
        unsetenv("CASINO_BUILD");
        unsetenv("CASINO_PEERS_FOLDER");
        ASSERT_GT(second, 0);
        int status = 0;
        waitpid(second, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "a second set of servers started";
    }

    // The cashier's servers run beside the casino's: the lobby's "Cashier"
    // logs in and shows the account; its "Close" and the end window's OK
    // come back to the lobby.
    ClickAt(249, 520);
    constexpr int kCashierButton[3] = {34, 96, 62};
    ASSERT_TRUE(WaitForWindow(586, 179, kCashierButton[0], kCashierButton[1], kCashierButton[2], window, reason))
        << "no cashier: " << reason;
    ASSERT_NO_FATAL_FAILURE(
        StandsShowing({586, 179, kCashierButton[0], kCashierButton[1], kCashierButton[2]}, window));
    ClickAt(586, 179);
    ASSERT_TRUE(WaitForWindow(250, 300, 54, 24, 11, window, reason)) << "no end of the cashier: " << reason;
    ASSERT_NO_FATAL_FAILURE(StandsShowing({250, 300, 54, 24, 11}, window));
    ClickAt(400, 372);
    ASSERT_TRUE(WaitForWindow(60, 30, 84, 40, 15, window, reason)) << "no lobby after the cashier: " << reason;
    ASSERT_NO_FATAL_FAILURE(InTheLobby(window));

    // The account's opening money is in the servers' one cash log.
    bool opened = false;
    for (const TCashLogRecord& record : xReadCashLog(m_folder + "/up/offline.log"))
        opened = opened || (record.kind == 0 && record.amountCents == 500000);
    EXPECT_TRUE(opened) << "the account's 5000 are not in the cash log";

    // The casino left, the script ends with it, and so do the servers it
    // started: their database is free for the next run.
    ASSERT_NO_FATAL_FAILURE(LeaveTheCasino());
    const int end = WaitForEnd(60000);
    EXPECT_EQ(end, 0) << "the script did not end with the casino";
    if (end != -1)
        m_pid = -1;
    const int lock = open((m_folder + "/up/loopback.lock").c_str(), O_RDWR);
    ASSERT_GE(lock, 0);
    EXPECT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0) << "a server of the script still runs";
    close(lock);
}

// Where a table's time meter stands.
constexpr long kMeterX = 296, kMeterY = 470, kMeterW = 208, kMeterH = 16;

// A round of blackjack for real money through the program, at a table that
// the loopback casino runs in a table process of its own. The table deals a
// known shoe: ten and six against a nine, an eight under it, then a five and
// a ten. The player bets 25 and is asked to decide on his 16; his client is
// killed there. The table waits out his time, stores the round and lets him
// go; at his next login he is offered the round with his 25 at stake,
// restores it, is asked again and stands. The dealer's hole card is drawn
// anew after a restore (the five): 14, then the ten busts him. The next
// round offers his 25 again.
class RealMoneyRoundXvfbTest : public RealMoneyXvfbTest {
protected:
    void SeatedAtTheFirstBlackjackTable(std::string& port, std::vector<uint8_t>& window);
    void SetUp() override
    {
        RealMoneyXvfbTest::SetUp();
        if (IsSkipped())
            return;
        // The key the user process issues table tickets with and the table
        // processes check them with.
        std::ofstream(m_folder + "/up/ticket.key") << std::string(64, '5');
        m_peersErr = open((m_folder + "/peers.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    void TearDown() override
    {
        RealMoneyXvfbTest::TearDown();
        if (m_peersErr >= 0)
            close(m_peersErr);
    }

    std::string StartTablePeers()
    {
        const std::string programs = fs::path(CASINO_PEERS_PROGRAM).parent_path().string();
        return StartPeers("0", "0",
                          {"--tables=" + programs, "--data=" CASINO_STAGE_DIR,
                           "--ticket-key=" + m_folder + "/up/ticket.key", "--trust=" CASINO_TLS_DIR "/ca.pem",
                           "--shoe=Tc 6d 9h 8s 5c"},
                          m_peersErr);
    }

    // Whether the panel's bet window stands where the bet and news windows
    // take turns: its "Bet done" face, offered or not, at (316, 577); the
    // news window has its plate there.
    static bool BetWindowShown(const std::vector<uint8_t>& window)
    {
        const uint8_t* p = &window[static_cast<size_t>((577 * kWidth + 316) * 3)];
        return (p[0] == kButton[0] && p[1] == kButton[1] && p[2] == kButton[2])
               || (p[0] == kButtonOff[0] && p[1] == kButtonOff[1] && p[2] == kButtonOff[2]);
    }

    // At a table, the parts that follow the clock painted over: its time
    // meter, and its scrolling news while the news window stands at the
    // panel (the bet window covers that line: its total bet stays in the
    // picture).
    static void HideTableClock(std::vector<uint8_t>& window)
    {
        PaintOver(window, kWidth, kMeterX, kMeterY, kMeterW, kMeterH);
        if (!BetWindowShown(window))
            PaintOver(window, kWidth, 310, 536, 180, 20);
    }

    // Until the peers say that the table has stored the round.
    bool WaitForStoredRound(int timeoutMs)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < deadline) {
            std::ifstream err(m_folder + "/peers.err");
            for (std::string line; std::getline(err, line);)
                if (line.find("round of player ") != std::string::npos && line.find(" stored at table ") != std::string::npos)
                    return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return false;
    }

    // Whether the table's time meter moves: frames are taken until one
    // differs from the first there, for at most a screen's wait.
    bool MeterMoves()
    {
        std::vector<uint8_t> first;
        std::vector<uint8_t> later;
        std::string reason;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kScreenMs);
        if (!CenteredWindowShot(kWidth, kHeight, first, m_left, m_top, reason))
            return false;
        while (std::chrono::steady_clock::now() < deadline) {
            if (!CenteredWindowShot(kWidth, kHeight, later, m_left, m_top, reason))
                return false;
            if (MeterMoved(first, later))
                return true;
        }
        return false;
    }

    // Whether the table's time meter differs between two shots.
    static bool MeterMoved(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after)
    {
        for (long y = kMeterY; y < kMeterY + kMeterH; ++y) {
            const size_t from = static_cast<size_t>((y * kWidth + kMeterX) * 3);
            const size_t to = from + static_cast<size_t>(kMeterW * 3);
            if (!std::equal(before.begin() + static_cast<std::ptrdiff_t>(from),
                    before.begin() + static_cast<std::ptrdiff_t>(to), after.begin() + static_cast<std::ptrdiff_t>(from)))
                return true;
        }
        return false;
    }

    // The rounds' records of the cash log; the account's opening money is
    // booked there too.
    std::vector<TCashLogRecord> CashLog()
    {
        std::vector<TCashLogRecord> rounds = xReadCashLog(m_folder + "/up/offline.log");
        std::erase_if(rounds, [](const TCashLogRecord& record) { return record.kind == 0; });
        return rounds;
    }

    int m_peersErr = -1;
};

// Pixels of the blackjack table: the face of "Leave table", of the middle
// seat's "Sit down", of the panel's chip of 1 once lit, of "Hit" while a
// decision is asked, and of the plate that gives a round's outcome.
constexpr long kLeaveX = 20, kLeaveY = 17;
constexpr long kSitX = 380, kSitY = 400;
constexpr long kChipX = 140, kChipY = 560;
constexpr long kHitX = 600, kHitY = 510;
constexpr long kOutcomeX = 300, kOutcomeY = 210;
// The face of the panel's "Rebet" while it is offered.
constexpr long kRebetX = 420, kRebetY = 570;

// The peers started (their port in `port`) and ann logged in; the lobby with blackjack first, its
// join table, the first table opened with the options as they stand, and
// the middle seat of the table process's table taken.
void RealMoneyRoundXvfbTest::SeatedAtTheFirstBlackjackTable(std::string& port, std::vector<uint8_t>& window)
{
    port = StartTablePeers();
    ASSERT_FALSE(port.empty()) << "the peers did not start";
    ASSERT_NO_FATAL_FAILURE(StartAndLogIn(port, m_chatPort, "1", "ann", "s3cret-Pw"));
    std::string reason;
    ASSERT_TRUE(WaitForWindow(kTileX, kTileY, 163, 60, 63, window, reason)) << "no lobby: " << reason;
    Click(126, 210);
    ASSERT_TRUE(WaitForWindow(kRoomDigitX, kRoomDigitY, 200, 154, 60, window, reason)) << "no join table: " << reason;
    Click(60, 215);
    ASSERT_TRUE(WaitForWindow(268, 469, kButton[0], kButton[1], kButton[2], window, reason)) << "no options: " << reason;
    ASSERT_EQ(Tool({"key", "Return"}), 0);
    ASSERT_TRUE(WaitForWindow(kLeaveX, kLeaveY, kButton[0], kButton[1], kButton[2], window, reason)) << reason;
    ASSERT_TRUE(WaitForWindow(kSitX, kSitY, kButton[0], kButton[1], kButton[2], window, reason)) << "no seat: " << reason;
    ClickAt(400, 405);
    ASSERT_TRUE(WaitForWindow(kChipX, kChipY, 238, 227, 210, window, reason)) << "not seated: " << reason;
}

TEST_F(RealMoneyRoundXvfbTest, ABlackjackRoundLeftAtADecisionIsRestoredAtTheNextLoginAndSettled)
{
    std::string port;
    std::vector<uint8_t> window;
    std::string reason;
    ASSERT_NO_FATAL_FAILURE(SeatedAtTheFirstBlackjackTable(port, window));

    // A chip of 25 on his circle, "Bet done"; the cards come and he is asked.
    ClickAt(150, 560);
    ClickAt(400, 368);
    ClickAt(354, 577);
    ASSERT_TRUE(WaitForWindow(kHitX, kHitY, kButton[0], kButton[1], kButton[2], window, reason)) << "not asked: " << reason;
    EXPECT_TRUE(CashLog().empty()) << "a round is booked once it is settled";

    // The client goes at his decision, without a word to anybody.
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
    ASSERT_TRUE(WaitForStoredRound(90000)) << "the table did not store the round";
    EXPECT_TRUE(CashLog().empty()) << "the stored round was booked";

    // Started again: the login, then the question with his stake.
    ASSERT_NO_FATAL_FAILURE(StartAndLogIn(port, m_chatPort, "1", nullptr, "s3cret-Pw"));
    ASSERT_TRUE(WaitForWindow(200, 385, kFelt[0], kFelt[1], kFelt[2], window, reason)) << "no restore question";
    ASSERT_NO_FATAL_FAILURE(ExpectGolden("realmoney_round_restore", window, {}));
    ClickAt(266, 354);

    // The round as the table stored it asks him again, with his decision
    // time from the start: he stands at once.
    ASSERT_TRUE(WaitForWindow(kHitX, kHitY, kButton[0], kButton[1], kButton[2], window, reason))
        << "the restored round does not ask him: " << reason;
    // His time counts down on the table's meter.
    EXPECT_TRUE(MeterMoves()) << "the restored decision's meter stands still";
    ClickAt(719, 522);

    // He stands; the dealer busts: the outcome, and the balance of his seat
    // is what the cash log books: one settlement of his 25, paid 50.
    ASSERT_TRUE(WaitForWindow(kOutcomeX, kOutcomeY, kButton[0], kButton[1], kButton[2], window, reason))
        << "no outcome: " << reason;
    // The next round's bet window comes up under the outcome, its total
    // bet whole: the amount's lower half holds its cream too.
    ASSERT_TRUE(WaitForWindow(316, 577, kButtonOff[0], kButtonOff[1], kButtonOff[2], window, reason))
        << "no bet window: " << reason;
    ASSERT_NO_FATAL_FAILURE(Stands(window, HideTableClock));
    long amountInk = 0;
    for (long y = 540; y < 552; ++y)
        for (long x = 310; x < 490; ++x) {
            const uint8_t* p = &window[static_cast<size_t>((y * kWidth + x) * 3)];
            amountInk += p[0] > 200 && p[1] > 190 && p[2] > 160;
        }
    EXPECT_GT(amountInk, 0) << "the total bet's amount is covered";
    ASSERT_NO_FATAL_FAILURE(ExpectGolden("realmoney_round_settled", window, HideTableClock));
    const std::vector<TCashLogRecord> log = CashLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].kind, 2);
    EXPECT_EQ(log[0].amountCents, 2500);
    EXPECT_EQ(log[0].winCents, 5000);

    // The next round offers the restored round's bet again: "Rebet" lays
    // his 25 on the circle, and the offer is gone.
    ClickAt(445, 577);
    ASSERT_TRUE(WaitUntilNot(kRebetX, kRebetY, kButton[0], kButton[1], kButton[2], window, reason))
        << "the rebet stays offered: " << reason;
    ASSERT_NO_FATAL_FAILURE(ExpectGolden("realmoney_round_rebet", window, HideTableClock));
}

// The restore road into the lobby: the round of the test above, left at his
// decision, restored at the next login and played out; the player leaves
// the restored table for the lobby, where every game's button opens its join
// table at the first click, with nothing of the start page between.
class RestoredRoundLobbyXvfbTest : public TLobbyButtons<RealMoneyRoundXvfbTest> { };

TEST_F(RestoredRoundLobbyXvfbTest, AfterARestoredRoundEveryGamesButtonOpensItsJoinTableWithoutTheStartPage)
{
    std::string port;
    std::vector<uint8_t> window;
    std::string reason;
    ASSERT_NO_FATAL_FAILURE(SeatedAtTheFirstBlackjackTable(port, window));
    ClickAt(150, 560);
    ClickAt(400, 368);
    ClickAt(354, 577);
    ASSERT_TRUE(WaitForWindow(kHitX, kHitY, kButton[0], kButton[1], kButton[2], window, reason)) << "not asked: " << reason;
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
    ASSERT_TRUE(WaitForStoredRound(90000)) << "the table did not store the round";

    ASSERT_NO_FATAL_FAILURE(StartAndLogIn(port, m_chatPort, "1", nullptr, "s3cret-Pw"));
    ASSERT_TRUE(WaitForWindow(200, 385, kFelt[0], kFelt[1], kFelt[2], window, reason)) << "no restore question";
    const TWindowPixel question{200, 385, kFelt[0], kFelt[1], kFelt[2]};
    ASSERT_NO_FATAL_FAILURE(StandsShowing(question, window));
    ClickAt(266, 354);
    ASSERT_TRUE(WaitForWindow(kHitX, kHitY, kButton[0], kButton[1], kButton[2], window, reason))
        << "the restored round does not ask him: " << reason;
    ClickAt(719, 522);
    ASSERT_TRUE(WaitForWindow(kOutcomeX, kOutcomeY, kButton[0], kButton[1], kButton[2], window, reason))
        << "no outcome: " << reason;
    ASSERT_TRUE(WaitForWindow(316, 577, kButtonOff[0], kButtonOff[1], kButtonOff[2], window, reason))
        << "no bet window: " << reason;
    // "Leave table": a restored game leads back to the lobby.
    ClickAt(kLeaveX + 34, kLeaveY);
    ASSERT_TRUE(WaitForWindow(kWoodX, kWoodY, 84, 40, 15, window, reason)) << "no lobby: " << reason;
    ASSERT_EQ(Tool({"mousemove", std::to_string(m_left + 400), std::to_string(m_top + 440)}), 0);
    ASSERT_NO_FATAL_FAILURE(EveryButtonToItsJoinTable());
}

// The table process of the player's table, a child of the peers' program
// (-1 when none runs).
pid_t TableProcessOf(pid_t peers)
{
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string pid, name, state;
        long parent = 0;
        if (stat >> pid >> name >> state >> parent && parent == peers && name.rfind("(table_process", 0) == 0)
            return static_cast<pid_t>(std::stol(pid));
    }
    return -1;
}

// A table process that hangs while the player sits at its table: the link
// to his user process stays open, but the table never speaks again. His
// client notices by itself once the table has said nothing for longer than
// any step of a round (90 s) and leaves through blackjack's lost-connection
// box, not before.
TEST_F(RealMoneyRoundXvfbTest, ATableProcessThatHangsIsNoticedAndLeftThroughTheLostConnectionBox)
{
    std::string port;
    std::vector<uint8_t> window;
    std::string reason;
    ASSERT_NO_FATAL_FAILURE(SeatedAtTheFirstBlackjackTable(port, window));

    // The table process stops where it stands; it is killed at the end
    // whatever happens (a stopped process outlives the peers).
    const pid_t table = TableProcessOf(m_peers);
    ASSERT_GT(table, 0) << "no table process runs the table";
    struct TStopped {
        pid_t pid;
        ~TStopped() { kill(pid, SIGKILL); }
    } stopped{table};
    ASSERT_EQ(kill(table, SIGSTOP), 0);
    const auto since = std::chrono::steady_clock::now();

    // The box's OK button.
    ASSERT_TRUE(WaitForWindowPixel(kWidth, kHeight, {380, 366, kButton[0], kButton[1], kButton[2]}, window, m_left,
                                   m_top, reason, 150000, "table_silent"))
        << "the client never noticed the silent table: " << reason;
    const auto waited = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - since);
    EXPECT_GE(waited.count(), 80) << "the table was taken for lost before its limit";
    // The table's time meter stands wherever the last round left it.
    ASSERT_NO_FATAL_FAILURE(Stands(window, HideTableClock));
    ASSERT_NO_FATAL_FAILURE(ExpectGolden("realmoney_table_silent", window, HideTableClock));
}

} // namespace
