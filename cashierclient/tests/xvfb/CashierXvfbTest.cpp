// The real-money road into the cashier in a real X window: a direct start
// of the casino reaches the loopback casino server and user process, the
// player logs in and stands in the lobby; the lobby's "Cashier" opens the
// cashier plug-in, which connects to the loopback cashier server and
// cashier process. Its automatic login is refused once, so the player logs
// in in the cashier's own dialog; the first answer fills the cashier's
// window. He deposits over the security limit with his card and security
// code, withdraws to his bank account, removes his card, and looks at the
// log of the last 7 days; "Close" and the end
// window's OK bring him back to the lobby, whose balance shows both
// transfers, and the casino is left.
#include <fcntl.h>

#include <iterator>

#include "CasinoXvfbFixture.h"

namespace {

using namespace casino_xvfb;

constexpr int kFelt[3] = {26, 74, 50};
// Pixels that tell the cashier's screens apart: the information icon of a
// box, the wooden plate of the end window (the connection's status window
// has it too), the login dialog's title bar, the face of the cashier's
// buttons.
constexpr int kInfoIcon[3] = {127, 166, 210};
constexpr int kPlate[3] = {54, 24, 11};
constexpr int kTitleBar[3] = {0, 0, 128};
constexpr int kButtonFace[3] = {34, 96, 62};
const char* const kPassword = "s3cret-Pw";
// The lobby's corner with the player's name and balance.
constexpr long kBalanceWidth = 160;
constexpr long kBalanceHeight = 60;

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

    // The window as it stands now, the news line painted over.
    bool Shot(std::vector<uint8_t>& window)
    {
        std::string reason;
        if (!CenteredWindowShot(kWidth, kHeight, window, m_left, m_top, reason)) {
            ADD_FAILURE() << reason;
            return false;
        }
        HideNews(window);
        return true;
    }

    // In a transfer's window: the first card or bank account of the list
    // chosen, the amount typed.
    void FillTransfer(const char* amount)
    {
        ClickAt(384, 428);
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        ClickAt(260, 473);
        ClickAt(240, 373);
        ASSERT_EQ(Tool({"type", "--delay", "80", amount}), 0);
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
    ASSERT_NO_FATAL_FAILURE(Settle(586, 179, kButtonFace, window, "the cashier's window"));
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "cashier_main"), "");

    // A deposit over the security limit with the player's card: the
    // amount lights the security code up, which the player types too.
    ClickAt(217, 179);
    ASSERT_NO_FATAL_FAILURE(Settle(170, 540, kButtonFace, window, "the deposit window"));
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "cashier_deposit"), "");
    ASSERT_NO_FATAL_FAILURE(FillTransfer("600"));
    ClickAt(202, 503);
    ASSERT_EQ(Tool({"type", "--delay", "80", "737"}), 0);
    // The typed keys reach the window in their own time on a busy machine:
    // the frame is taken again until it stands as it should, for at most 8 s.
    std::string filled;
    for (int tries = 0; tries < 10; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        ASSERT_TRUE(Shot(window));
        // The caret blinks behind the typed texts.
        PaintOver(window, kWidth, 186, 362, 132, 22);
        PaintOver(window, kWidth, 184, 494, 54, 18);
        filled = CompareGoldenPng(window, kWidth, kHeight, "cashier_deposit_filled");
        if (filled.empty())
            break;
    }
    EXPECT_EQ(filled, "");
    ClickAt(217, 541);
    ASSERT_NO_FATAL_FAILURE(Settle(235, 265, kInfoIcon, window, "the deposit's booking"));
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "cashier_deposit_booked"), "");
    ClickAt(400, 373);
    // The main window shows the new balance, the form is empty.
    ASSERT_NO_FATAL_FAILURE(Settle(170, 540, kButtonFace, window, "the deposit window after its booking"));
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "cashier_deposited"), "");

    // A withdrawal to the player's bank account.
    ClickAt(340, 179);
    ASSERT_NO_FATAL_FAILURE(Settle(170, 540, kButtonFace, window, "the withdrawal window"));
    ASSERT_NO_FATAL_FAILURE(FillTransfer("100"));
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    ASSERT_TRUE(Shot(window));
    PaintOver(window, kWidth, 186, 362, 132, 22);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "cashier_withdrawal"), "");
    ClickAt(217, 541);
    ASSERT_NO_FATAL_FAILURE(Settle(235, 265, kInfoIcon, window, "the withdrawal's booking"));
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "cashier_withdrawal_booked"), "");
    ClickAt(400, 373);

    // The deposit's "Your cards": the card chosen and removed; the window
    // comes anew without it, and "Back" opens the deposit again.
    ClickAt(217, 179);
    ASSERT_NO_FATAL_FAILURE(Settle(170, 540, kButtonFace, window, "the deposit window again"));
    ClickAt(347, 401);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ClickAt(384, 372);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    ClickAt(260, 417);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    ASSERT_TRUE(Shot(window));
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "cashier_cards"), "");
    ClickAt(237, 541);
    ASSERT_NO_FATAL_FAILURE(Settle(235, 265, kInfoIcon, window, "the card's removal"));
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "cashier_card_removed"), "");
    ClickAt(400, 373);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_TRUE(Shot(window));
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "cashier_cards_left"), "");
    ClickAt(377, 541);
    ASSERT_NO_FATAL_FAILURE(Settle(170, 540, kButtonFace, window, "the deposit window after the cards"));

    // The log of the last 7 days: both transfers, the newest first; the
    // deposit chosen shows in the detail.
    ClickAt(463, 179);
    ASSERT_NO_FATAL_FAILURE(Settle(540, 545, kButtonFace, window, "the log window"));
    ClickAt(375, 322);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    ClickAt(260, 367);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ClickAt(300, 377);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(Shot(window));
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "cashier_log"), "");
    ClickAt(586, 179);

    // The end window, then the lobby again.
    ASSERT_NO_FATAL_FAILURE(Settle(250, 300, kPlate, window, "the end window"));
    LeaveOutTheCards(window);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "cashier_end"), "");
    ClickAt(400, 372);
    ASSERT_TRUE(WaitForWindow(60, 30, 84, 40, 15, window, reason)) << "no lobby after the cashier: " << reason;
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // The lobby's balance: 600.00 in, 100.00 out.
    ASSERT_TRUE(Shot(window));
    std::vector<uint8_t> balance;
    for (long y = 0; y < kBalanceHeight; ++y)
        balance.insert(balance.end(), window.begin() + y * kWidth * 3, window.begin() + (y * kWidth + kBalanceWidth) * 3);
    EXPECT_EQ(CompareGoldenPng(balance, kBalanceWidth, kBalanceHeight, "cashier_lobby_balance"), "");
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
