// The real-money road into the cashier in a real X window: a direct start
// of the casino reaches the loopback casino server and user process, the
// player logs in and stands in the lobby; the lobby's "Cashier" opens the
// cashier plug-in, which connects to the loopback cashier server and
// cashier process. Its automatic login is refused once, so the player logs
// in in the cashier's own dialog; the first answer fills the cashier's
// window; "Close" and the end window's OK bring him back to the lobby, and
// the casino is left.
#include <fcntl.h>

#include <iterator>

#include "CasinoXvfbFixture.h"

namespace {

using namespace casino_xvfb;

constexpr int kFelt[3] = {26, 74, 50};
// Pixels that tell the cashier's screens apart: the information icon of a
// box, the wooden plate of the end window (the connection's status window
// has it too), the login dialog's title bar, the cashier window's Close
// button.
constexpr int kInfoIcon[3] = {127, 166, 210};
constexpr int kPlate[3] = {54, 24, 11};
constexpr int kTitleBar[3] = {0, 0, 128};
constexpr int kCloseButton[3] = {34, 96, 62};
const char* const kPassword = "s3cret-Pw";

class CashierXvfbTest : public CasinoXvfbTest {
protected:
    void SetUp() override
    {
        CasinoXvfbTest::SetUp();
        if (IsSkipped())
            return;
        fs::create_directories(m_folder + "/up");
        std::ofstream(m_folder + "/mainclient_debugoptions.cfg") << "validate=off\n";
        // The client and the cashier trust the test authority of the peers.
        setenv("SSL_CERT_FILE", CASINO_TLS_DIR "/ca.pem", 1);
    }
    void TearDown() override
    {
        CasinoXvfbTest::TearDown();
        for (pid_t pid : {m_casinoPeers, m_cashierPeers})
            if (pid > 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
        unsetenv("SSL_CERT_FILE");
    }

    // The frame once the pixel has held the colour for a moment.
    void Settle(long x, long y, const int (&rgb)[3], std::vector<uint8_t>& window, const char* what)
    {
        std::string reason;
        ASSERT_TRUE(WaitForWindow(x, y, rgb[0], rgb[1], rgb[2], window, reason)) << what << ": " << reason;
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        ASSERT_TRUE(WaitForWindow(x, y, rgb[0], rgb[1], rgb[2], window, reason)) << what << ": " << reason;
        HideNews(window);
    }

    // The lobby's middle game cards above a centred box are left out: their
    // pictures come in while the cashier starts.
    static void LeaveOutTheCards(std::vector<uint8_t>& window) { PaintOver(window, kWidth, 190, 128, 420, 78); }

    pid_t m_casinoPeers = -1;
    pid_t m_cashierPeers = -1;
};

TEST_F(CashierXvfbTest, TheLobbyOpensTheCashierWhichLogsInShowsTheAccountAndLeaves)
{
    const std::vector<std::string> casino =
        StartPrinting({CASINO_PEERS_PROGRAM, CASINO_TLS_DIR "/server.pem", CASINO_TLS_DIR "/server.key",
                      m_folder + "/up", "90", "0", "0", std::string("ann:") + kPassword},
                     m_casinoPeers);
    ASSERT_EQ(casino.size(), 4u) << "the casino's peers did not start";
    const std::string cashierLog = m_folder + "/cashier_peers.err";
    const int err = open(cashierLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(err, 0);
    const std::vector<std::string> cashier =
        StartPrinting({CASHIER_PEERS_PROGRAM, CASINO_TLS_DIR "/server.pem", CASINO_TLS_DIR "/server.key",
                      m_folder + "/up", "90", "1"},
                     m_cashierPeers, err);
    close(err);
    ASSERT_EQ(cashier.size(), 2u) << "the cashier's peers did not start";

    m_pid = Spawn({std::string(CASINO_STAGE_DIR) + "/casino", "127.0.0.1", casino[0], "127.0.0.1", casino[2],
                   "127.0.0.1", cashier[0]},
                  -1);
    ASSERT_GT(m_pid, 0);
    ASSERT_EQ(Tool({"search", "--sync", "--name", "^Casino$"}), 0) << "the window did not come";

    // The casino's login.
    std::vector<uint8_t> window;
    std::string reason;
    ASSERT_TRUE(WaitForWindow(215, 385, kFelt[0], kFelt[1], kFelt[2], window, reason)) << "no login window";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_EQ(Tool({"type", "--delay", "60", "ann"}), 0);
    ClickAt(450, 291);
    ASSERT_EQ(Tool({"type", "--delay", "60", kPassword}), 0);
    ClickAt(275, 348);

    // The lobby, and its cashier button.
    ASSERT_TRUE(WaitForWindow(60, 30, 84, 40, 15, window, reason)) << "no lobby: " << reason;
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ClickAt(249, 520);

    // The cashier's automatic login is refused: its login dialog, with the
    // player's name filled in and the refusal's box in front.
    ASSERT_NO_FATAL_FAILURE(Settle(235, 265, kInfoIcon, window, "the cashier's login"));
    LeaveOutTheCards(window);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "cashier_login"), "");
    // The box's OK, then the password in the dialog that comes back, and its
    // Login.
    ClickAt(400, 373);
    ASSERT_NO_FATAL_FAILURE(Settle(400, 213, kTitleBar, window, "the cashier's login dialog"));
    LeaveOutTheCards(window);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "cashier_login_dialog"), "");
    ClickAt(450, 291);
    ASSERT_EQ(Tool({"type", "--delay", "60", kPassword}), 0);
    ClickAt(320, 348);

    // The first answer in the cashier's window.
    ASSERT_NO_FATAL_FAILURE(Settle(580, 414, kCloseButton, window, "the cashier's window"));
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "cashier_main"), "");
    ClickAt(580, 417);

    // The end window, then the lobby again.
    ASSERT_NO_FATAL_FAILURE(Settle(250, 300, kPlate, window, "the end window"));
    LeaveOutTheCards(window);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "cashier_end"), "");
    ClickAt(400, 372);
    ASSERT_TRUE(WaitForWindow(60, 30, 84, 40, 15, window, reason)) << "no lobby after the cashier: " << reason;
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ClickAt(750, 32);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ClickAt(345, 372);
    EXPECT_EQ(WaitForEnd(30000), 0) << "a good run ends with 0";

    // The cashier told its process that it left.
    std::ifstream in(cashierLog);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("received CashierQuit"), std::string::npos) << log;
}

} // namespace
