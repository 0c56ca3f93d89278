// The real-money road into the cashier in a real X window: a direct start
// of the casino reaches the loopback casino server and user process, the
// player logs in and stands in the lobby; the lobby's "Cashier" opens the
// cashier plug-in, which connects to the loopback cashier server and
// cashier process. Its automatic login is refused once, so the player logs
// in in the cashier's own dialog; the first answer fills the cashier's
// window. He deposits over the security limit with his card and security
// code and withdraws to his bank account. Among his bank accounts he
// renames one, searches a bank by its code and registers a new account
// there, and removes the renamed one. He looks at the log of the last 7
// days; "Close" and the end window's OK bring him back to the lobby, whose
// balance shows both transfers, and the casino is left. A second walk,
// which runs beside the first, goes through his cards and the local bank
// windows.
#include <fcntl.h>

#include <iterator>

#include "CasinoXvfbFixture.h"
#include "LoopbackPeersTeardown.h"

namespace {

using namespace casino_xvfb;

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
        EndLoopbackPeers({ m_casinoPeers, m_cashierPeers });
    }

    // The frame once the pixel shows and the window stands with it, the
    // news line (or what `hide` paints over) left out.
    void Settle(long x, long y, const int (&rgb)[3], std::vector<uint8_t>& window, const char* what,
                const THide& hide = HideNews)
    {
        ASSERT_NO_FATAL_FAILURE(StandsShowing({x, y, rgb[0], rgb[1], rgb[2]}, window, hide)) << what;
    }

    // The same, then the frame against the golden until it matches.
    void SettledGolden(long x, long y, const int (&rgb)[3], const char* golden, const char* what,
                       const THide& hide = HideNews)
    {
        std::vector<uint8_t> window;
        ASSERT_NO_FATAL_FAILURE(Settle(x, y, rgb, window, what, hide));
        const TWindowPixel showing{x, y, rgb[0], rgb[1], rgb[2]};
        ASSERT_NO_FATAL_FAILURE(ExpectGolden(golden, window, hide, &showing)) << what;
    }

    // In a transfer's window: the first card or bank account of the list
    // chosen, the amount typed.
    void FillTransfer(const char* amount)
    {
        std::vector<uint8_t> window;
        ASSERT_NO_FATAL_FAILURE(ClickAndStand(384, 428, window));
        ClickAt(260, 473);
        ClickAt(240, 373);
        ASSERT_NO_FATAL_FAILURE(TypeFast(amount));
    }

    // Where an edit's caret may stand.
    struct TCaret {
        long x, y, width;
        long height = 24;
    };

    // Keys as fast as xdotool gives them: the program takes a burst
    // whole, and shows each key as it comes.
    static void TypeFast(const char* text) { ASSERT_EQ(Tool({"type", "--delay", "0", text}), 0); }

    // The text of the edit at x, y replaced by the typed one: a click
    // right of the text leaves the caret at its end, the BackSpaces take
    // it all.
    void Retype(long x, long y, const char* text)
    {
        ClickAt(x, y);
        ASSERT_EQ(Tool({"key", "--delay", "0", "--repeat", "18", "BackSpace"}), 0);
        ASSERT_NO_FATAL_FAILURE(TypeFast(text));
    }

    // The news line and the carets right of a typed text (x, y, width of
    // each) painted over: they blink.
    static THide HideCarets(const std::vector<TCaret>& carets)
    {
        return [carets](std::vector<uint8_t>& window) {
            HideNews(window);
            for (const TCaret& caret : carets)
                PaintOver(window, kWidth, caret.x, caret.y, caret.width, caret.height);
        };
    }

    // The window's frame against the golden, taken again until the typed
    // keys have reached it; the carets are left out.
    void TypedGolden(const char* golden, const std::vector<TCaret>& carets)
    {
        std::vector<uint8_t> window;
        ASSERT_NO_FATAL_FAILURE(ExpectGolden(golden, window, HideCarets(carets)));
    }

    // The window as it stands against the golden, until it matches.
    void Golden(const char* golden)
    {
        std::vector<uint8_t> window;
        ASSERT_NO_FATAL_FAILURE(ExpectGolden(golden, window));
    }

    // In a bank search window: the bank searched by its SWIFT code
    // "LOOPNL2A" (the banks found against their golden unless null), taken,
    // the account's holder and number typed (the form against its golden)
    // and "Register" pressed.
    void RegisterBySwift(const char* account, const char* foundGolden, const char* formGolden)
    {
        ClickAt(45, 381);
        ClickAt(175, 454);
        ASSERT_NO_FATAL_FAILURE(TypeFast("LOOPNL2A"));
        // "Search" asks the cashier: the banks found come in their own time.
        const std::vector<TCaret> searchCaret{TCaret{92, 442, 166}};
        std::vector<uint8_t> window;
        ASSERT_NO_FATAL_FAILURE(ClickAndStand(143, 490, window, HideCarets(searchCaret)));
        if (foundGolden) {
            ASSERT_NO_FATAL_FAILURE(TypedGolden(foundGolden, searchCaret));
        }
        ASSERT_NO_FATAL_FAILURE(ClickAndStand(648, 460, window, HideCarets(searchCaret)));
        ClickAt(425, 502);
        ASSERT_NO_FATAL_FAILURE(TypeFast("Ann Example"));
        ClickAt(425, 530);
        ASSERT_NO_FATAL_FAILURE(TypeFast(account));
        ASSERT_NO_FATAL_FAILURE(TypedGolden(formGolden, {TCaret{432, 490, 70}, TCaret{452, 518, 50}}));
        ClickAt(580, 532);
    }

    // The n-th entry (counting from 1) of the list of the combobox whose
    // arrow is at x, y, when its rows are 24 high.
    // The list is open once the window stands with it; the entry's click
    // comes after it in the program's input.
    void Choose(long x, long y, int entry, long entryX)
    {
        std::vector<uint8_t> window;
        ASSERT_NO_FATAL_FAILURE(ClickAndStand(x, y, window));
        ClickAt(entryX, y + 13 + 24 * (entry - 1) + 12);
    }

    // The box's frame against its golden, then its OK.
    void Box(const char* golden, const char* what)
    {
        ASSERT_NO_FATAL_FAILURE(SettledGolden(235, 265, kInfoIcon, golden, what));
        ClickAt(400, 373);
    }

    // The lobby's middle game cards above a centred box are left out: their
    // pictures come in while the cashier starts.
    static void LeaveOutTheCards(std::vector<uint8_t>& window) { PaintOver(window, kWidth, 190, 128, 420, 78); }
    static void HideNewsAndCards(std::vector<uint8_t>& window)
    {
        HideNews(window);
        LeaveOutTheCards(window);
    }

    // The peers started (the cashier's process refusing that many logins),
    // the casino started in the folder, the player logged in and the
    // lobby's "Cashier" pressed.
    void ToTheCashier(const char* refused)
    {
        const std::vector<std::string> casino =
            StartPrinting({CASINO_PEERS_PROGRAM, CASINO_TLS_DIR "/server.pem", CASINO_TLS_DIR "/server.key",
                          m_folder + "/up", "90", "0", "0", std::string("ann:") + kPassword},
                         m_casinoPeers);
        ASSERT_EQ(casino.size(), 4u) << "the casino's peers did not start";
        const int err = open(CashierLog().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(err, 0);
        const std::vector<std::string> cashier =
            StartPrinting({CASHIER_PEERS_PROGRAM, CASINO_TLS_DIR "/server.pem", CASINO_TLS_DIR "/server.key",
                          m_folder + "/up", "90", refused},
                         m_cashierPeers, err);
        close(err);
        ASSERT_EQ(cashier.size(), 2u) << "the cashier's peers did not start";

        ASSERT_NO_FATAL_FAILURE(StartAndLogIn(casino[0], casino[2], cashier[0], "ann", kPassword));

        // The lobby, and its cashier button.
        std::vector<uint8_t> window;
        std::string reason;
        ASSERT_TRUE(WaitForWindow(60, 30, 84, 40, 15, window, reason)) << "no lobby: " << reason;
        ASSERT_NO_FATAL_FAILURE(StandsShowing({kWoodX, kWoodY, 84, 40, 15}, window));
        ClickAt(249, 520);
    }

    // The cashier's "Close", the end window's OK, the lobby again with the
    // balance of the corner as its golden, and the casino left.
    void LeaveToTheLobby(const char* balanceGolden)
    {
        std::vector<uint8_t> window;
        std::string reason;
        ClickAt(586, 179);
        ASSERT_NO_FATAL_FAILURE(SettledGolden(250, 300, kPlate, "cashier_end", "the end window", HideNewsAndCards));
        ClickAt(400, 372);
        ASSERT_TRUE(WaitForWindow(60, 30, 84, 40, 15, window, reason)) << "no lobby after the cashier: " << reason;
        const TWindowPixel lobby{kWoodX, kWoodY, 84, 40, 15};
        const TCut corner{0, 0, kBalanceWidth, kBalanceHeight};
        ASSERT_NO_FATAL_FAILURE(ExpectGolden(balanceGolden, window, HideNews, &lobby, &corner));
        ASSERT_NO_FATAL_FAILURE(LeaveTheCasino());
        EXPECT_EQ(WaitForEnd(30000), 0) << "a good run ends with 0";
    }

    // What the cashier's peers wrote: the cashier's leaving, the changes of
    // the player's registrations.
    std::string CashierLog() const { return m_folder + "/cashier_peers.err"; }
    std::string ReadCashierLog() const
    {
        std::ifstream in(CashierLog());
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Each change in the log, in this order.
    static void ExpectInOrder(const std::string& log, const std::vector<const char*>& changes)
    {
        size_t at = 0;
        for (const char* change : changes) {
            at = log.find(change, at);
            EXPECT_NE(at, std::string::npos) << change << " in " << log;
            if (at == std::string::npos)
                break;
        }
    }

    pid_t m_casinoPeers = -1;
    pid_t m_cashierPeers = -1;
};

TEST_F(CashierXvfbTest, TheLobbyOpensTheCashierWhichLogsInShowsTheAccountAndLeaves)
{
    ASSERT_NO_FATAL_FAILURE(ToTheCashier("1"));
    std::vector<uint8_t> window;
    // The cashier's automatic login is refused: its login dialog, with the
    // player's name filled in and the refusal's box in front.
    ASSERT_NO_FATAL_FAILURE(
        SettledGolden(235, 265, kInfoIcon, "cashier_login", "the cashier's login", HideNewsAndCards));
    // The box's OK, then the password in the dialog that comes back, and its
    // Login.
    ClickAt(400, 373);
    ASSERT_NO_FATAL_FAILURE(SettledGolden(400, 213, kTitleBar, "cashier_login_dialog", "the cashier's login dialog",
                                          HideNewsAndCards));
    ClickAt(450, 291);
    ASSERT_NO_FATAL_FAILURE(TypeFast(kPassword));
    ClickAt(320, 348);

    // The first answer in the cashier's window.
    ASSERT_NO_FATAL_FAILURE(SettledGolden(586, 179, kButtonFace, "cashier_main", "the cashier's window"));

    // A deposit over the security limit with the player's card: the
    // amount lights the security code up, which the player types too.
    ClickAt(217, 179);
    ASSERT_NO_FATAL_FAILURE(SettledGolden(170, 540, kButtonFace, "cashier_deposit", "the deposit window"));
    ASSERT_NO_FATAL_FAILURE(FillTransfer("600"));
    ClickAt(202, 503);
    ASSERT_NO_FATAL_FAILURE(TypeFast("737"));
    // The caret blinks behind the typed texts.
    ASSERT_NO_FATAL_FAILURE(
        TypedGolden("cashier_deposit_filled", {TCaret{186, 362, 132, 22}, TCaret{184, 493, 54, 19}}));
    ClickAt(217, 541);
    ASSERT_NO_FATAL_FAILURE(
        SettledGolden(235, 265, kInfoIcon, "cashier_deposit_booked", "the deposit's booking"));
    ClickAt(400, 373);
    // The main window shows the new balance, the form is empty.
    ASSERT_NO_FATAL_FAILURE(
        SettledGolden(170, 540, kButtonFace, "cashier_deposited", "the deposit window after its booking"));

    // A withdrawal to the player's bank account.
    ClickAt(340, 179);
    ASSERT_NO_FATAL_FAILURE(Settle(170, 540, kButtonFace, window, "the withdrawal window"));
    ASSERT_NO_FATAL_FAILURE(FillTransfer("100"));
    ASSERT_NO_FATAL_FAILURE(TypedGolden("cashier_withdrawal", {TCaret{186, 362, 132, 22}}));
    ClickAt(217, 541);
    ASSERT_NO_FATAL_FAILURE(
        SettledGolden(235, 265, kInfoIcon, "cashier_withdrawal_booked", "the withdrawal's booking"));
    ClickAt(400, 373);

    // The withdrawal's "Your accounts": the account chosen, renamed in the
    // change window over the list.
    ClickAt(342, 401);
    ASSERT_NO_FATAL_FAILURE(Settle(170, 505, kButtonFace, window, "the bank accounts' window"));
    ASSERT_NO_FATAL_FAILURE(Choose(386, 372, 2, 260));
    ASSERT_NO_FATAL_FAILURE(ClickAndStand(217, 505, window));
    ASSERT_NO_FATAL_FAILURE(Retype(625, 368, "Savings"));
    // A click on the label takes the caret away: the new name shows whole.
    ClickAt(430, 344);
    ASSERT_NO_FATAL_FAILURE(TypedGolden("cashier_bank_change", {}));
    ClickAt(468, 453);
    ASSERT_NO_FATAL_FAILURE(Box("cashier_bank_changed", "the account's change"));
    // The list comes anew with the new name.
    ASSERT_NO_FATAL_FAILURE(Settle(170, 505, kButtonFace, window, "the bank accounts after the change"));
    ASSERT_NO_FATAL_FAILURE(Choose(386, 372, 2, 260));
    ASSERT_NO_FATAL_FAILURE(Golden("cashier_banks_changed"));

    // A new account: the bank searched by its SWIFT code in the
    // Netherlands, taken from those found; holder and number typed, and
    // registered.
    ClickAt(237, 541);
    ASSERT_NO_FATAL_FAILURE(Settle(40, 490, kButtonFace, window, "the bank search"));
    ASSERT_NO_FATAL_FAILURE(Choose(252, 340, 3, 120));
    ASSERT_NO_FATAL_FAILURE(RegisterBySwift("NL11 LOOP 2222", "cashier_bank_found", "cashier_bank_form"));
    ASSERT_NO_FATAL_FAILURE(Box("cashier_bank_registered", "the account's registration"));

    // The accounts again, both listed; the renamed one removed, the new
    // one left.
    ASSERT_NO_FATAL_FAILURE(Settle(170, 505, kButtonFace, window, "the bank accounts after the registration"));
    ClickAt(386, 372);
    ASSERT_NO_FATAL_FAILURE(Golden("cashier_banks_list"));
    ClickAt(260, 421);
    ClickAt(337, 505);
    ASSERT_NO_FATAL_FAILURE(Box("cashier_bank_removed", "the account's removal"));
    ASSERT_NO_FATAL_FAILURE(Settle(170, 505, kButtonFace, window, "the bank accounts after the removal"));
    ASSERT_NO_FATAL_FAILURE(Choose(386, 372, 2, 260));
    ASSERT_NO_FATAL_FAILURE(Golden("cashier_banks_left"));
    ClickAt(377, 541);
    ASSERT_NO_FATAL_FAILURE(Settle(170, 540, kButtonFace, window, "the withdrawal after the accounts"));

    // The log of the last 7 days: both transfers, the newest first; the
    // deposit chosen shows in the detail. The log comes from the cashier in
    // its own time: the deposit's row is chosen again until the detail
    // shows (choosing a chosen row changes nothing).
    ClickAt(463, 179);
    ASSERT_NO_FATAL_FAILURE(Settle(540, 545, kButtonFace, window, "the log window"));
    ASSERT_NO_FATAL_FAILURE(ClickAndStand(375, 322, window));
    ClickAt(260, 367);
    std::string reason;
    const auto chosen = [&](std::vector<uint8_t>& frame) {
        ClickAt(300, 377);
        return WaitForWindowToStand(kWidth, kHeight, frame, m_left, m_top, reason, kScreenMs, kStandGapMs, HideNews);
    };
    EXPECT_EQ(CompareGoldenUntilMatch(chosen, kWidth, kHeight, "cashier_log", kGoldenMs), "") << reason;
    ASSERT_NO_FATAL_FAILURE(LeaveToTheLobby("cashier_lobby_balance"));

    const std::string log = ReadCashierLog();
    EXPECT_NE(log.find("received CashierQuit"), std::string::npos) << log;
    // The peer changed the registrations as the player asked, in order.
    ExpectInOrder(log, {"bank account Loopback Bank is Savings",
                        "bank account Loopback Bank Netherlands NL11 LOOP 2222 of Ann Example added",
                        "bank account Savings removed"});
}

// The player's cards and the local bank windows as he walks them, side by
// side with the walk above: his cashier login goes through at once. Among
// his cards he changes the card's name and expiry date and removes it.
// Among his bank
// accounts he adds one in his own country (the Netherlands, the only
// country offered): the bank searched by its SWIFT code, taken, holder and
// number typed, registered. Then he deposits by bank transfer: his
// country's bank chosen, "Proceed", a reference number asked for and
// noted by the cashier, the deposit page written and opened (nothing is
// booked until the transfer comes). Last he withdraws to his account in
// his country, and the lobby shows it.
TEST_F(CashierXvfbTest, HisCardsALocalAccountAndADepositByBankTransfer)
{
    // The page's templates in the folder's help folder; the desktop's opener
    // is a stand-in that notes what it was asked to open.
    fs::create_directories(m_folder + "/help");
    for (const char* name : {"gcdeposittemplate.html", "gcdepositwait.html"})
        fs::copy_file(std::string(CASINO_STAGE_DIR) + "/help/" + name, m_folder + "/help/" + name);
    fs::create_directories(m_folder + "/bin");
    const std::string opened = m_folder + "/opened.txt";
    std::ofstream(m_folder + "/bin/xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened << "'\n";
    fs::permissions(m_folder + "/bin/xdg-open", fs::perms::owner_all);
    const std::string path = getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin";
    setenv("PATH", (m_folder + "/bin:" + path).c_str(), 1);
    ASSERT_NO_FATAL_FAILURE(ToTheCashier("0"));
    setenv("PATH", path.c_str(), 1);
    std::vector<uint8_t> window;
    ASSERT_NO_FATAL_FAILURE(Settle(586, 179, kButtonFace, window, "the cashier's window"));

    // The deposit's "Your cards": the card chosen, its name and expiry
    // date changed in the change window over the list (whose date lists
    // open at the card's 12/2029: October is the first month shown, 2030
    // the second year).
    ClickAt(217, 179);
    ASSERT_NO_FATAL_FAILURE(Settle(170, 540, kButtonFace, window, "the deposit window again"));
    ClickAt(347, 401);
    ASSERT_NO_FATAL_FAILURE(Settle(170, 505, kButtonFace, window, "the cards' window"));
    ASSERT_NO_FATAL_FAILURE(Choose(384, 372, 2, 260));
    ASSERT_NO_FATAL_FAILURE(Golden("cashier_cards"));
    ASSERT_NO_FATAL_FAILURE(ClickAndStand(237, 505, window));
    ASSERT_NO_FATAL_FAILURE(Retype(625, 368, "Visa private"));
    ASSERT_NO_FATAL_FAILURE(Choose(482, 444, 1, 440));
    ASSERT_NO_FATAL_FAILURE(Choose(582, 444, 2, 540));
    ASSERT_NO_FATAL_FAILURE(TypedGolden("cashier_card_change", {}));
    ClickAt(468, 513);
    ASSERT_NO_FATAL_FAILURE(Box("cashier_card_changed", "the card's change"));
    // The card, chosen again, is removed; the window comes anew without
    // it, and "Back" opens the deposit again.
    ASSERT_NO_FATAL_FAILURE(Settle(170, 505, kButtonFace, window, "the cards after the change"));
    ASSERT_NO_FATAL_FAILURE(Choose(384, 372, 2, 260));
    ASSERT_NO_FATAL_FAILURE(Golden("cashier_cards_changed"));
    ClickAt(237, 541);
    ASSERT_NO_FATAL_FAILURE(SettledGolden(235, 265, kInfoIcon, "cashier_card_removed", "the card's removal"));
    ClickAt(400, 373);
    ASSERT_NO_FATAL_FAILURE(Golden("cashier_cards_left"));
    ClickAt(377, 541);
    ASSERT_NO_FATAL_FAILURE(Settle(170, 540, kButtonFace, window, "the deposit window after the cards"));

    // The withdrawal's "Your accounts", and "Add a local account": the
    // player's country alone, whose banks go by their SWIFT code.
    ClickAt(340, 179);
    ASSERT_NO_FATAL_FAILURE(Settle(170, 540, kButtonFace, window, "the withdrawal window"));
    ClickAt(342, 401);
    ASSERT_NO_FATAL_FAILURE(SettledGolden(170, 505, kButtonFace, "cashier_local_banks", "the bank accounts' window"));
    ClickAt(532, 541);
    ASSERT_NO_FATAL_FAILURE(SettledGolden(40, 490, kButtonFace, "cashier_local_search", "the local bank search"));
    ASSERT_NO_FATAL_FAILURE(RegisterBySwift("NL33 LOOP 4444", nullptr, "cashier_local_form"));
    ASSERT_NO_FATAL_FAILURE(Box("cashier_local_registered", "the local account's registration"));
    ASSERT_NO_FATAL_FAILURE(Settle(170, 505, kButtonFace, window, "the bank accounts after the registration"));

    // The deposit by bank transfer: the country's bank chosen shows the
    // account the transfer goes to.
    ClickAt(217, 179);
    ASSERT_NO_FATAL_FAILURE(Settle(170, 540, kButtonFace, window, "the deposit window"));
    // Its "Proceed" stands where the deposit's button stood: it comes on
    // once the country's banks are listed.
    ASSERT_NO_FATAL_FAILURE(ClickAndStand(322, 505, window));
    ASSERT_NO_FATAL_FAILURE(Settle(170, 540, kButtonFace, window, "the deposit by bank transfer"));
    ASSERT_NO_FATAL_FAILURE(Choose(386, 428, 1, 260));
    ASSERT_NO_FATAL_FAILURE(Golden("cashier_local_deposit"));
    ClickAt(217, 541);
    ASSERT_NO_FATAL_FAILURE(
        SettledGolden(277, 413, kButtonFace, "cashier_local_confirm", "the reference number's window"));
    // The number asked for and noted; the page written and opened.
    ClickAt(277, 413);
    ASSERT_NO_FATAL_FAILURE(Box("cashier_local_noted", "the deposit's announcement"));
    ASSERT_NO_FATAL_FAILURE(Golden("cashier_local_reference"));
    ClickAt(277, 451);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kScreenMs);
    while (!fs::exists(opened) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    std::ifstream openedIn(opened);
    std::string target;
    std::getline(openedIn, target);
    EXPECT_EQ(target, fs::canonical(m_folder).string() + "/help/gcdepositinfo.html");
    std::ifstream pageIn(m_folder + "/help/gcdepositinfo.html");
    const std::string page((std::istreambuf_iterator<char>(pageIn)), std::istreambuf_iterator<char>());
    for (const char* row : {"<td>Loopback Bank</td>", "<td>Amsterdam</td>", "<td>NL00LOOP0123456789</td>",
                            "<td class=\"reference\">GC1</td>"})
        EXPECT_NE(page.find(row), std::string::npos) << row << " in " << page;

    // A withdrawal to his account in his own country: the list offers his
    // accounts there alone.
    ClickAt(340, 179);
    ASSERT_NO_FATAL_FAILURE(Settle(170, 540, kButtonFace, window, "the withdrawal window"));
    ASSERT_NO_FATAL_FAILURE(ClickAndStand(277, 495, window));
    ASSERT_NO_FATAL_FAILURE(Settle(170, 540, kButtonFace, window, "the withdrawal to his country"));
    ClickAt(384, 428);
    ASSERT_NO_FATAL_FAILURE(Golden("cashier_local_accounts"));
    ClickAt(260, 473);
    ClickAt(240, 373);
    ASSERT_NO_FATAL_FAILURE(TypeFast("100"));
    ASSERT_NO_FATAL_FAILURE(TypedGolden("cashier_local_withdrawal", {TCaret{186, 362, 132}}));
    ClickAt(217, 541);
    ASSERT_NO_FATAL_FAILURE(Box("cashier_local_withdrawn", "the withdrawal's booking"));

    // The lobby shows the withdrawal; the deposit waits for its transfer.
    ASSERT_NO_FATAL_FAILURE(LeaveToTheLobby("cashier_local_lobby_balance"));
    ExpectInOrder(ReadCashierLog(), {"card Visa ending 1111 is Visa private 2030/10", "card Visa private removed",
                                     "bank account Loopback Bank Netherlands NL33 LOOP 4444 of Ann Example added",
                                     "bank transfer GC1 to GC-NL-1 noted", "received CashierQuit"});
}

} // namespace
