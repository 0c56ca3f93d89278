/*
 * Drives the whole panel of a table: the fixture builds a CPanel from a game script and a table
 * that records what is asked of it, and the tests send it control events or mouse clicks and read
 * back control states, texts, pixels and window places. Requests to the table land in
 * m_table.calls as short strings, so their order and their absence can both be checked. Time
 * stands still until a test advances the fake clock and runs xUpdateObjTimers, which is what moves
 * sliding windows and refreshes the user list. Tests that need another set-up call Exit and then
 * Init again on the same panel.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/options/COptions.h"
#include "common/table/panel/CChatDisplay.h"
#include "common/table/panel/CPanel.h"
#include "common/testing/CurrentError.h"
#include "common/testing/PanelTestSupport.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/CTimer.h"
#include "corekit/ansi/xShell.h"
#include "corekit/base/CKeyboardBase.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CScrollText.h"
#include "corekit/gui/CSlider.h"
#include "corekit/gui/CWindow.h"
#include "corekit/gui/CWinCtrl.h"

namespace {

// Each test starts with the chip values 1, 5, 25, 100 and 500 but with no chip set chosen, so a
// test that needs playable chips calls SetChips(0) first.
class CPanelTest : public CPanelFixture {
protected:
    void SetUp() override
    {
        CPanelFixture::SetUp();
        ASSERT_EQ(m_panel.Init(&GameScript(), &m_table, 4, nullptr), 1) << CurrentError();
        m_panel.SetChipValues(1, 5, 25, 100, 500);
    }
    void TearDown() override
    {
        // The panel was given pointers to the fixture's script and table, so it ends before the
        // base fixture takes them down.
        m_panel.Exit();
        CPanelFixture::TearDown();
    }

    // Chips count from 1 here and their controls from 500, so chip 3 is control 502.
    long ChipState(long chip) { return m_panel.GetDialog(CPanel::kChipDlg)->GetCtrl(499 + chip)->GetState(); }
    std::string Text(long dialog, long id) { return m_panel.GetDialog(dialog)->GetCtrl(id)->GetText(); }
    // A window's place in the window manager's list, 0 at the front; -1 when absent.
    static long Rank(CWindowBase* window)
    {
        // The walk uses the manager's own cursor, so Rank must not be called from within another
        // First and Next loop. A window that is found leaves the cursor standing on it.
        CWinCtrl* manager = glb->winCtrl;
        long rank = 0;
        for (manager->First(); manager->Exists(); manager->Next(), ++rank)
            if (manager->GetWindow() == window)
                return rank;
        return -1;
    }
    // Hands the press, event 2, straight to the panel. It bypasses the mouse and the window
    // manager, so unlike Click it does not itself lift a window; a control that reads the mouse
    // needs the pointer placed beforehand.
    void Press(long dialog, long id) { CPanel::PanelCallback(2, dialog, id, 0, &m_panel); }
    // A click at a point of the window, through the window manager.
    void Click(CWindowBase* window, long dx, long dy)
    {
        long x = 0, y = 0;
        window->GetPos(x, y);
        // The first pass brings the pointer there with the button up, so that the second is seen
        // as a fresh press and the third as its release.
        for (long button : { 0, 1, 0 }) {
            m_mouse.Put(x + dx, y + dy, button);
            glb->winCtrl->MsgHandler(3, 0, 0);
        }
    }
    void Slide()
    {
        // Eight steps of 20 ms are more than the five after which the user list has arrived in the
        // test of its button.
        for (int i = 0; i < 8; ++i) {
            FakeClock::Advance(20);
            xUpdateObjTimers();
        }
    }
    // Whether the tray shows the lamp under a chip: the middle of the
    // socket's rim is lit only there.
    bool Lit(long chip)
    {
        // Looks at the tray picture held by the panel's script, not at the screen, so nothing has
        // to be drawn first. The sockets lie 56 pixels apart from x 38 on: chip 4 is read at x
        // 206, y 46.
        CBitmap* tray = m_panel.GetPanelScript()->GetBm("panelLeftLowBm");
        const TRGBA c = BitmapPixel(tray, 38 + 56 * (chip - 1), 70 - 24);
        return c.r > 150;
    }

    CPanel m_panel;
};

TEST_F(CPanelTest, ChipsArePlayableWhenTheirValueTimesTheFactorIsCovered)
{
    struct TCase {
        const char* name;
        double factor;
        double cash;
        long enabled[5];
    };
    // A chip is playable when its value times the factor is at most the cash. With factor 3 the 25
    // needs 75, so 80 enables it and 74 does not; the 500 needs 1500 and misses it by a cent at
    // 1499.99.
    const TCase cases[] = {
        { "factor 1, cash 80", 1.0, 80, { 1, 1, 1, 0, 0 } },
        { "factor 3, cash 80", 3.0, 80, { 1, 1, 1, 0, 0 } },
        { "factor 3, cash 74", 3.0, 74, { 1, 1, 0, 0, 0 } },
        { "factor 1, cash 500", 1.0, 500, { 1, 1, 1, 1, 1 } },
        { "factor 3, cash 1499.99", 3.0, 1499.99, { 1, 1, 1, 1, 0 } },
        { "factor 1, no cash", 1.0, 0, { 0, 0, 0, 0, 0 } },
    };
    // A set has to be active first, or CheckChipButtons leaves all five chips disabled whatever
    // the cash.
    ASSERT_EQ(m_panel.SetChips(0), 1);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_panel.SetMultiplyCheckForCashValue(c.factor);
        m_table.cash = c.cash;
        ASSERT_EQ(m_panel.CheckChipButtons(), 1);
        for (long k = 1; k <= 5; ++k)
            EXPECT_EQ(ChipState(k), c.enabled[k - 1] ? XGUI_RELEASED : XGUI_DISABLED) << "chip " << k;
    }
}

TEST_F(CPanelTest, APressOnAChipTheCashDoesNotCoverDoesNothing)
{
    ASSERT_EQ(m_panel.SetChips(0), 1);
    m_panel.SetMultiplyCheckForCashValue(3.0);
    m_table.cash = 80;
    m_table.currentChip = 25;
    m_panel.CheckChipButtons();
    // Emptied so that only what the two presses cause is counted.
    m_table.calls.clear();
    // With factor 3 the 100 needs 300, and the cash is 80. The refused press makes no sound
    // either.
    Press(CPanel::kChipDlg, 503); // the 100
    EXPECT_TRUE(m_table.calls.empty());
    EXPECT_EQ(m_table.currentChip, 25);
    Press(CPanel::kChipDlg, 501); // the 5: 15 is covered
    EXPECT_EQ(m_table.currentChip, 5);
    // The light's position counts from 1, so the 5 is at 2.
    EXPECT_EQ(m_panel.GetLightPos(), 2);
    ASSERT_EQ(m_table.calls.size(), 1u);
    EXPECT_EQ(m_table.calls[0], "sound");
}

TEST_F(CPanelTest, FallingCashMovesTheChoiceAndTheLightToTheHighestPlayableChip)
{
    ASSERT_EQ(m_panel.SetChips(0), 1);
    m_table.cash = 1000;
    // SetCurrentChip takes the chip's number from 1, while the table is given its value: chip 4
    // becomes 100.
    ASSERT_EQ(m_panel.SetCurrentChip(4), 1);
    EXPECT_EQ(m_table.currentChip, 100);
    EXPECT_TRUE(Lit(4));
    m_table.cash = 60;
    // 60 still covers the 25 but no longer the 100, so the check itself moves the choice down to
    // chip 3 without a press.
    ASSERT_EQ(m_panel.CheckChipButtons(), 1);
    EXPECT_EQ(m_table.currentChip, 25);
    EXPECT_EQ(m_panel.GetLightPos(), 3);
    EXPECT_TRUE(Lit(3));
    EXPECT_FALSE(Lit(4));
    // With cash again, the choice of 25 stays.
    m_table.cash = 1000;
    m_panel.CheckChipButtons();
    EXPECT_EQ(m_table.currentChip, 25);
    // No chip playable: the light goes off, the table's chip stays.
    m_table.cash = 0.5;
    m_panel.CheckChipButtons();
    EXPECT_EQ(m_table.currentChip, 25);
    for (long k = 1; k <= 5; ++k)
        EXPECT_FALSE(Lit(k)) << k;
}

TEST_F(CPanelTest, ChipSetsOutsideTheScriptAreRefusedAndNothingChangesBeforeOne)
{
    EXPECT_EQ(m_panel.GetChipSetCount(), 1);
    m_table.cash = 1000;
    // The call succeeds without an active set, but even a cash of 1000 enables no chip and chooses
    // none.
    EXPECT_EQ(m_panel.CheckChipButtons(), 1);
    for (long k = 1; k <= 5; ++k)
        EXPECT_EQ(ChipState(k), XGUI_DISABLED);
    EXPECT_EQ(m_table.currentChip, 0);
    // The script holds one set, so 0 is the only index accepted.
    EXPECT_EQ(m_panel.SetChips(1), 0);
    EXPECT_EQ(m_panel.SetChips(-1), 0);
    // -1 means that no set is active; the refused calls have not changed that.
    EXPECT_EQ(m_panel.GetActiveChipSet(), -1);
    EXPECT_EQ(m_panel.SetChips(0), 1);
    // Choosing the set that is already active is accepted as well.
    EXPECT_EQ(m_panel.SetChips(0), 1);
    EXPECT_EQ(m_panel.GetActiveChipSet(), 0);
    m_panel.DisableChipButtons();
    // Disabling the buttons also gives up the active set, which is the state from before the first
    // SetChips.
    EXPECT_EQ(m_panel.GetActiveChipSet(), -1);
    for (long k = 1; k <= 5; ++k)
        EXPECT_FALSE(Lit(k)) << k;
}

TEST_F(CPanelTest, ChipValuesReadBackAsDoubles)
{
    m_panel.SetChipValues(2, 10, 50, 200, 1000);
    EXPECT_EQ(m_panel.GetChipValue(0), 2.0);
    EXPECT_EQ(m_panel.GetChipValue(4), 1000.0);
    // The index counts from 0, unlike the chip numbers elsewhere, and a value outside 0 to 4 reads
    // as 0.
    EXPECT_EQ(m_panel.GetChipValue(5), 0.0);
    EXPECT_EQ(m_panel.GetChipValue(-1), 0.0);
}

TEST_F(CPanelTest, TheUserTextNamesTheRoomTableAndUsers)
{
    struct TCase {
        long tableId;
        const char* text;
    };
    // The expected texts follow from n, the id modulo 1000. Below 400 the first number is (n - 1)
    // / 6 + 1 and the second is n itself: 7 gives 2:7 and 399 gives 67:399. From 400 on the table
    // is a VIP table numbered n - 399, so 412 gives 13 and 400 gives 1.
    const TCase cases[] = {
        { 1007, "Table 2:7  -  3 users" },
        { 1001, "Table 1:1  -  3 users" },
        { 1399, "Table 67:399  -  3 users" },
        { 1412, "VIP table 13  -  3 users" },
        { 400, "VIP table 1  -  3 users" },
    };
    SetUsers({ "Alice", "Bob", "Carol" });
    for (const TCase& c : cases) {
        m_table.tableId = c.tableId;
        SetUsers({ "Alice", "Bob", "Carol" });
        ASSERT_EQ(m_panel.UpdateUserList(), 1);
        EXPECT_EQ(Text(CPanel::kUsersDlg, CPanel::kUsersText), c.text) << c.tableId;
    }
}

TEST_F(CPanelTest, TheUserListIsRefreshedEverySecond)
{
    SetUsers({ "Alice" });
    // This first pass only starts the timer's clock. Counted from here, 999 ms are too early and
    // the text is still empty; 1001 ms are enough.
    FakeClock::Advance(10);
    xUpdateObjTimers();
    FakeClock::Advance(999);
    xUpdateObjTimers();
    EXPECT_EQ(Text(CPanel::kUsersDlg, CPanel::kUsersText), "");
    FakeClock::Advance(2);
    xUpdateObjTimers();
    EXPECT_EQ(Text(CPanel::kUsersDlg, CPanel::kUsersText), "Table 2:7  -  1 users");
}

TEST_F(CPanelTest, AClickOnAUserRowTogglesTheIgnoreMark)
{
    // Al is also the beginning of Alice, so a comparison by prefix would mark the wrong user.
    SetUsers({ "Alice", "Al", "Bob" });
    m_panel.UpdateUserList();
    long wx = 0, wy = 0, cx = 0, cy = 0;
    CDialog* users = m_panel.GetDialog(CPanel::kUsersDlg);
    // A press carries no coordinates, so the panel takes the row from the mouse. The list's place
    // on screen is that of its window plus that of the picture within the window.
    users->GetPos(wx, wy);
    users->GetCtrl(CPanel::kUsersPicture)->GetPos(cx, cy);
    // Row 1 (Al) spans y 16 to 30 of the list.
    m_mouse.Put(wx + cx + 40, wy + cy + 20);
    Press(CPanel::kUsersDlg, CPanel::kUsersPicture);
    EXPECT_EQ(m_table.chat.IsIgnored("Al"), 1);
    EXPECT_EQ(m_table.chat.IsIgnored("Alice"), 0);
    // The mark is drawn in red at the row's left.
    CBitmap* list = m_panel.GetUserListBitmap();
    bool red = false;
    // One red pixel in the 15 rows of the user, at x 1 to 13, is enough; both loops stop as soon
    // as it is found.
    for (long y = 16; y < 31 && !red; ++y)
        for (long x = 1; x < 14 && !red; ++x) {
            const TRGBA c = BitmapPixel(list, x, y);
            red = c.r > 150 && c.g < 80 && c.b < 80;
        }
    EXPECT_TRUE(red);
    Press(CPanel::kUsersDlg, CPanel::kUsersPicture);
    EXPECT_EQ(m_table.chat.IsIgnored("Al"), 0);
    // Below the last row: nobody.
    m_mouse.Put(wx + cx + 40, wy + cy + 100);
    EXPECT_EQ(m_panel.HandleIgnore(), 0);
}

TEST_F(CPanelTest, TheUsersButtonSlidesTheListUpAndBack)
{
    CDialog* users = m_panel.GetDialog(CPanel::kUsersDlg);
    long x0 = 0, y0 = 0;
    users->GetPos(x0, y0);
    Press(CPanel::kUsersDlg, CPanel::kUsersUp);
    // The flag and the two buttons change with the press itself, while the window still stands at
    // its lower place.
    EXPECT_EQ(m_panel.IsRightDlgUp(), 1);
    EXPECT_EQ(users->GetCtrl(CPanel::kUsersUp)->GetState(), XGUI_DISABLED);
    EXPECT_EQ(users->GetCtrl(CPanel::kUsersDown)->GetState(), XGUI_RELEASED);
    for (int i = 0; i < 5; ++i) {
        FakeClock::Advance(20);
        xUpdateObjTimers();
    }
    long x = 0, y = 0;
    users->GetPos(x, y);
    // The slide is straight up: only y may change.
    EXPECT_EQ(x, x0);
    EXPECT_EQ(y, m_panel.GetPanelRightUpY());
    Press(CPanel::kUsersDlg, CPanel::kUsersDown);
    EXPECT_EQ(m_panel.IsRightDlgUp(), 0);
    for (int i = 0; i < 5; ++i) {
        FakeClock::Advance(20);
        xUpdateObjTimers();
    }
    users->GetPos(x, y);
    EXPECT_EQ(y, y0);
    // Both presses make a sound, but only the way up is reported to the table.
    EXPECT_EQ(m_table.calls, (std::vector<std::string> { "sound", "rightUp", "sound" }));
}

TEST_F(CPanelTest, AClickLiftsNeitherTheUserListNorTheOptionsWindowOverTheWindowsThatCoverThem)
{
    CDialog* users = m_panel.GetDialog(CPanel::kUsersDlg);
    CDialog* options = m_panel.GetDialog(CPanel::kOptionsDlg);
    CDialog* chat = m_panel.GetDialog(CPanel::kChatDlg);
    // Front to back: the chat box, then the user list, then the options.
    const auto stacked = [&](CWindowBase* top, CWindowBase* middle, CWindowBase* bottom) {
        // A window missing from the list ranks -1. The front one must be at least 0 and the ranks
        // must rise, so the check fails if one of the three is absent.
        const long a = Rank(top), b = Rank(middle), c = Rank(bottom);
        return a >= 0 && a < b && b < c;
    };
    ASSERT_TRUE(stacked(chat, users, options));
    // A click on the user list's header at rest.
    Click(users, 150, 10);
    EXPECT_TRUE(stacked(chat, users, options)) << "the user list covers the chat box";
    // Options, a click on the window once it is up, then its OK.
    Press(CPanel::kButtonDlg, CPanel::kOptions);
    Slide();
    // Click reads the window's place at the moment it runs, so the slide has to be over for the
    // click to land on the raised window.
    Click(options, 100, 120);
    Press(CPanel::kOptionsDlg, CPanel::kUsersDown);
    Slide();
    EXPECT_TRUE(stacked(chat, users, options)) << "the options window stays over the panel";
    // With the user list up, the options slide up over it, and back under.
    Press(CPanel::kUsersDlg, CPanel::kUsersUp);
    Slide();
    Press(CPanel::kButtonDlg, CPanel::kOptions);
    // No timer step has run since the press: the order changes at once, before the window starts
    // to slide.
    EXPECT_TRUE(stacked(chat, options, users));
    Press(CPanel::kOptionsDlg, CPanel::kUsersDown);
    EXPECT_TRUE(stacked(chat, users, options));
}

// The table's see-through window is made after the panel and stands in
// front of it: its controls showed through a window slid up over them.
TEST_F(CPanelTest, WhileOneIsUpTheRightWindowsStandInFrontOfTheTablesWindowWhichAClickDoesNotLiftOverThem)
{
    CWindow table;
    ASSERT_EQ(table.Create(110, nullptr, 0, 0, 800, 464, XWIN_HIGHLIGHTIFINACTIVE), 1);
    // Added after the panel's windows, it starts in front of them, which is the state that
    // behind() describes.
    ASSERT_EQ(glb->winCtrl->AddWindow(&table, nullptr, nullptr), 1);
    CDialog* users = m_panel.GetDialog(CPanel::kUsersDlg);
    CDialog* options = m_panel.GetDialog(CPanel::kOptionsDlg);
    CDialog* chat = m_panel.GetDialog(CPanel::kChatDlg);
    const auto inFront = [&] { return Rank(chat) < Rank(&table) && Rank(users) < Rank(&table) && Rank(options) < Rank(&table); };
    const auto behind = [&] { return Rank(&table) >= 0 && Rank(&table) < Rank(chat) && Rank(chat) < Rank(users) && Rank(users) < Rank(options); };
    ASSERT_TRUE(behind());
    struct TStep {
        long dialog;
        long control;
        bool up;
    };
    // The fourth step raises the options while the user list is still up. Closing them in the
    // fifth step therefore keeps the panel's windows in front; the table's window comes forward
    // again only when the last raised window goes down.
    const TStep steps[] = {
        { CPanel::kButtonDlg, CPanel::kOptions, true },
        { CPanel::kOptionsDlg, CPanel::kUsersDown, false },
        { CPanel::kUsersDlg, CPanel::kUsersUp, true },
        { CPanel::kButtonDlg, CPanel::kOptions, true },
        { CPanel::kOptionsDlg, CPanel::kUsersDown, true },
        { CPanel::kUsersDlg, CPanel::kUsersDown, false },
    };
    int step = 0;
    for (const TStep& s : steps) {
        SCOPED_TRACE(step++);
        Press(s.dialog, s.control);
        Slide();
        EXPECT_TRUE(s.up ? inFront() : behind());
        // A seat's control of the table's window, clicked meanwhile.
        Click(&table, 700, 300);
        EXPECT_TRUE(s.up ? inFront() : behind());
    }
    // Back down, a click lifts the table's window as before.
    EXPECT_EQ(table.GetFlags() & XWIN_STAYBEHIND, 0);
    // The manager keeps a pointer to this local window, so it must be off the list before the test
    // returns.
    glb->winCtrl->RemoveWindowObject(&table);
}

TEST_F(CPanelTest, TheButtonsReachTheTable)
{
    struct TCase {
        long dialog;
        long control;
        std::vector<std::string> calls;
    };
    // Every press sounds before its request is made. The last two cases belong together: the first
    // raises the options window and the second closes it with its OK.
    const TCase cases[] = {
        { CPanel::kButtonDlg, CPanel::kExit, { "sound", "exit" } },
        { CPanel::kBetDlg, CPanel::kBetDone, { "sound", "finishBet" } },
        { CPanel::kBetDlg, CPanel::kRebet, { "sound", "oldBet" } },
        { CPanel::kRequestDlg, CPanel::kRequestYes, { "sound", "answer 1" } },
        { CPanel::kRequestDlg, CPanel::kRequestNo, { "sound", "answer 0" } },
        { CPanel::kButtonDlg, CPanel::kOptions, { "sound", "rightUp" } },
        { CPanel::kOptionsDlg, CPanel::kUsersDown, { "sound", "options" } },
    };
    for (const TCase& c : cases) {
        m_table.calls.clear();
        Press(c.dialog, c.control);
        EXPECT_EQ(m_table.calls, c.calls) << c.dialog << "/" << c.control;
    }
    EXPECT_EQ(m_panel.GetDialog(CPanel::kBetDlg)->GetCtrl(CPanel::kRebet)->GetState(), XGUI_HIDDEN);
}

// The callback is a plain function without state of its own, so the count lives here and the test
// resets it before use.
long s_externalSeen = 0;
long StopAll(long, long, long, long, CPanel*)
{
    ++s_externalSeen;
    // The 0 ends the handling of the event: the exit button then causes neither its sound nor its
    // request.
    return 0;
}

TEST_F(CPanelTest, TheExternalCallbackSeesEventsFirstAndMayStopThem)
{
    s_externalSeen = 0;
    m_panel.SetExternalCallback(&StopAll);
    Press(CPanel::kButtonDlg, CPanel::kExit);
    EXPECT_EQ(s_externalSeen, 1);
    EXPECT_TRUE(m_table.calls.empty());
}

TEST_F(CPanelTest, HelpOpensOnlyWebAddresses)
{
    const char* refused[] = { "file:///etc/passwd", "mailto:help@casino.example", "./help.html", "javascript:x", "" };
    for (const char* address : refused) {
        m_table.calls.clear();
        // A refused address is not dropped silently: ShowHelp returns 0 and hands the table one
        // message with the address in it. The empty address takes the same way.
        EXPECT_EQ(m_panel.ShowHelp(address), 0) << address;
        ASSERT_EQ(m_table.calls.size(), 1u) << address;
        EXPECT_EQ(m_table.calls[0], std::string("msg Failed to find browser|No browser: ") + address + "|0");
    }
}

TEST_F(CPanelTest, AHelpPageIsAPlainFileUnderTheHelpFolder)
{
    struct TCase {
        const char* address;
        bool page;
    };
    // A page is the folder help, in upper or lower case, then directly a non-empty name ending in
    // .htm or .html. A further slash or a space in the name, another ending, or anything before
    // the folder makes it no page.
    const TCase cases[] = {
        { "help/paigow.html", true },
        { "HELP/Mini_Baccarat-2.htm", true },
        { "help/", false },
        { "help/.html", false },
        { "help/rules.txt", false },
        { "help/../c2user.db.html", false },
        { "help/a/b.html", false },
        { "help/a b.html", false },
        { "/help/rules.html", false },
        { "xrs/help/rules.html", false },
        { "file:help/rules.html", false },
        { nullptr, false },
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(CPanel::IsHelpPage(c.address), c.page) << (c.address ? c.address : "null");
        EXPECT_EQ(CPanel::IsHelpAddress(c.address), c.page) << (c.address ? c.address : "null");
    }
    // IsHelpAddress agrees with IsHelpPage on all the cases above and accepts web addresses
    // besides.
    EXPECT_TRUE(CPanel::IsHelpAddress("https://casino.example/help"));
}

// The rules page shipped with the program goes to the desktop's browser as
// its whole file name; without a browser the box names that file.
TEST_F(CPanelTest, HelpOpensTheGamesRulesPageOrNamesItsFile)
{
    std::filesystem::create_directories("help");
    std::ofstream("help/rules.html") << "<html><body>Rules</body></html>\n";
    const std::string file = (std::filesystem::current_path() / "help" / "rules.html").string();
    const std::string bin = (std::filesystem::current_path() / "bin").string();
    // The folder is still empty, so a PATH that names only this folder has no opener in it.
    std::filesystem::create_directories(bin);
    // The player's copy of the program's files is where the test runs.
    xSetProgramFolder(std::filesystem::current_path().c_str());
    // PATH belongs to the whole process. Its value is copied because the pointer from getenv may
    // become invalid once setenv changes the variable, and it is restored right after the second
    // ShowHelp, before a failed check could end the test.
    const char* oldPath = std::getenv("PATH");
    const std::string path = oldPath ? oldPath : "";
    // No opener on the way: the box.
    ::setenv("PATH", bin.c_str(), 1);
    m_table.calls.clear();
    m_table.helpError = "The help pages cannot be opened.";
    EXPECT_EQ(m_panel.ShowHelp("help/rules.html"), 0);
    ASSERT_EQ(m_table.calls.size(), 1u);
    EXPECT_EQ(m_table.calls[0], "msg Failed to find browser|The help pages cannot be opened.\n" + file + "|0");
    // An opener: it gets the page.
    const std::string opened = (std::filesystem::current_path() / "opened.txt").string();
    // This small script takes the place of the desktop's opener and appends its first argument to
    // opened.txt. It needs the execute permission set next, and its folder goes first in PATH so
    // that it is found before an opener of the system.
    std::ofstream(bin + "/xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> " << opened << "\n";
    ::chmod((bin + "/xdg-open").c_str(), 0755);
    ::setenv("PATH", (bin + ":" + path).c_str(), 1);
    m_table.calls.clear();
    const long shown = m_panel.ShowHelp("help/rules.html");
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(m_table.calls.empty());
    // The opener runs as a program of its own, so it has to finish before the file it writes can
    // be read.
    xWaitForStartedPrograms();
    // The program folder is a global setting as well and is cleared for the tests that follow.
    xSetProgramFolder(nullptr);
    std::ifstream in(opened);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, file);
}

// The box names the address apart from the game's text, which may end its
// sentence without a gap.
TEST_F(CPanelTest, TheHelpFailureShowsTheAddressApartFromTheGamesText)
{
    struct TCase {
        const char* error;
        const char* shown;
    };
    // A line break goes between text and address only where the text neither is empty nor already
    // ends in a space or a line break.
    const TCase cases[] = {
        { "The help pages cannot be opened.", "The help pages cannot be opened.\nftp://x" },
        { "No browser: ", "No browser: ftp://x" },
        { "Open it yourself:\n", "Open it yourself:\nftp://x" },
        { "", "ftp://x" },
    };
    for (const TCase& c : cases) {
        m_table.calls.clear();
        m_table.helpError = c.error;
        EXPECT_EQ(m_panel.ShowHelp("ftp://x"), 0);
        ASSERT_EQ(m_table.calls.size(), 1u) << c.error;
        EXPECT_EQ(m_table.calls[0], std::string("msg Failed to find browser|") + c.shown + "|0") << c.error;
    }
}

TEST_F(CPanelTest, ThePanelIsHiddenFromHideUntilShowAndOneHiddenDialogCounts)
{
    EXPECT_EQ(m_panel.IsHidden(), 0);
    m_panel.Hide();
    EXPECT_EQ(m_panel.IsHidden(), 1);
    m_panel.Show();
    EXPECT_EQ(m_panel.IsHidden(), 0);
    // Hides one dialog directly and not through the panel, so the answer has to come from the
    // dialogs and not from a flag that Hide sets.
    m_panel.GetDialog(CPanel::kChipDlg)->HideWindow();
    EXPECT_EQ(m_panel.IsHidden(), 1);
}

TEST_F(CPanelTest, TheTotalBetIsACurrencyText)
{
    m_panel.ShowTotalBet(12.5);
    EXPECT_EQ(Text(CPanel::kBetDlg, CPanel::kTotalBet), "$12.50");
    // No padding: an amount under ten reads as every other amount does.
    m_panel.ShowTotalBet(0);
    EXPECT_EQ(Text(CPanel::kBetDlg, CPanel::kTotalBet), "$0.00");
    m_panel.ShowTotalBet(1250);
    EXPECT_EQ(Text(CPanel::kBetDlg, CPanel::kTotalBet), "$1250.00");
}

TEST_F(CPanelTest, TheRequestDialogCutsTheServersTextsToItsFields)
{
    const std::string longName(200, 'N');
    const std::string longText(1000, 't');
    ASSERT_EQ(m_panel.ShowRequestDialog("Alice", "Let me in"), 1);
    EXPECT_EQ(Text(CPanel::kRequestDlg, CPanel::kRequestName), "Alice would like to join your table.");
    EXPECT_EQ(Text(CPanel::kRequestDlg, CPanel::kRequestText), "Let me in");
    m_panel.ShowRequestDialog(longName.c_str(), longText.c_str());
    // A name that does not fit leaves the line as it was; the text is cut.
    EXPECT_EQ(Text(CPanel::kRequestDlg, CPanel::kRequestName), "Alice would like to join your table.");
    const long size = m_panel.GetDialog(CPanel::kRequestDlg)->GetTextBufferSize(CPanel::kRequestText);
    // The field's size includes the closing zero, so one character less than the size is shown.
    EXPECT_EQ(Text(CPanel::kRequestDlg, CPanel::kRequestText), longText.substr(0, static_cast<size_t>(size - 1)));
}

TEST_F(CPanelTest, SwitchingScrollAndBetSlidesBothDialogs)
{
    ASSERT_EQ(m_panel.SwitchScrollAndBet(1), 1);
    // One pass more than the number of frames, because the first only starts the clock of the new
    // moves.
    for (long i = 0; i < m_panel.GetSwitchFrames() + 1; ++i) {
        FakeClock::Advance(20);
        xUpdateObjTimers();
    }
    long x = 0, y = 0;
    m_panel.GetDialog(CPanel::kBetDlg)->GetPos(x, y);
    EXPECT_EQ(y, 490);
    m_panel.GetDialog(CPanel::kScrollDlg)->GetPos(x, y);
    EXPECT_EQ(y, 600);
}

TEST_F(CPanelTest, ForFunTablesShowTheirTextAndNoUserButton)
{
    m_panel.Exit();
    // The kind of table is set between Exit and the new Init, because it is Init that fills the
    // texts and hides the buttons according to it.
    m_table.realMoney = 0;
    ASSERT_EQ(m_panel.Init(&GameScript(), &m_table, 4, nullptr), 1) << CurrentError();
    EXPECT_EQ(Text(CPanel::kUsersDlg, CPanel::kUsersText), "Play money table");
    // The header's Show and Hide are not drawn; the options window's OK,
    // which shares Hide's id, still answers.
    EXPECT_EQ(m_panel.GetDialog(CPanel::kUsersDlg)->GetCtrl(CPanel::kUsersUp)->GetState(), XGUI_HIDDEN);
    EXPECT_EQ(m_panel.GetDialog(CPanel::kUsersDlg)->GetCtrl(CPanel::kUsersDown)->GetState(), XGUI_HIDDEN);
    Press(CPanel::kButtonDlg, CPanel::kOptions);
    EXPECT_EQ(m_panel.GetDialog(CPanel::kOptionsDlg)->GetCtrl(CPanel::kUsersDown)->GetState(), XGUI_RELEASED);
    // The button that asks the table with "forReal" is usable at a table for fun.
    EXPECT_EQ(m_panel.GetDialog(CPanel::kChatDlg)->GetCtrl(CChatDisplay::kRestartButton)->GetState(), XGUI_RELEASED);
}

// A table for fun has nobody else: the player's line shows at once under
// his name, and nothing goes to a chat server. At a real-money table the
// line goes to the chat and comes back from there.
TEST_F(CPanelTest, EnterInTheChatLineOfATableForFunShowsThePlayersOwnLine)
{
    for (long realMoney : { 0L, 1L }) {
        SCOPED_TRACE(realMoney);
        m_panel.Exit();
        m_table.realMoney = realMoney;
        ASSERT_EQ(m_panel.Init(&GameScript(), &m_table, 4, nullptr), 1) << CurrentError();
        CDialog* chat = m_panel.GetDialog(CPanel::kChatDlg);
        // This is the control's own buffer, so writing to it puts the text in the line without a
        // key event for each letter.
        char* input = chat->GetTextBuffer(CChatDisplay::kInput, 0);
        ASSERT_NE(input, nullptr);
        // The line carries a name in brackets to show that it is not split: it must appear whole,
        // under the player's own name and not under Dealer's.
        std::strcpy(input, "<Dealer> hello there");
        TQueueChar enter {};
        enter.key = XKEY_ENTER;
        enter.flags = kKeyFlagDown;
        // The key travels as a pointer cast to long, so enter has to be an object that lives
        // through the call. Event 0 is the one that brings a key to the input line.
        CChatDisplay::ChatCallback(
            0, CPanel::kChatDlg, CChatDisplay::kInput, reinterpret_cast<long>(&enter), m_panel.GetChatDisplay());
        EXPECT_STREQ(input, "");
        if (realMoney) {
            // Were the line shown here already, it would stand there twice once the chat sends it
            // back.
            EXPECT_TRUE(m_panel.GetChatDisplay()->GetEntries().empty());
            continue;
        }
        ASSERT_EQ(m_panel.GetChatDisplay()->GetEntries().size(), 1u);
        EXPECT_EQ(Text(CPanel::kChatDlg, CChatDisplay::kFirstName), "Quinn");
        EXPECT_EQ(Text(CPanel::kChatDlg, CChatDisplay::kFirstText), "<Dealer> hello there");
    }
}

TEST_F(CPanelTest, OptionalGameDialogsAreCreatedOrRefused)
{
    m_panel.Exit();
    CDialog request;
    // The panel is given a pointer to a dialog that belongs to this test and is to create it from
    // the window with the paired number.
    std::vector<CPanel::TPanelDialog> list = { { 307, &request } };
    // The game's script holds no window 307.
    EXPECT_EQ(m_panel.Init(&GameScript(), &m_table, 4, nullptr, list), 0);
    EXPECT_EQ(CurrentError(), "Couldn't create optional dlg");
    // The panel was handed a pointer to request, which is gone before TearDown runs, so it is made
    // to let go of it here.
    m_panel.Exit();
    // An entry without a dialog object has an error text of its own, apart from that of a window
    // the script lacks.
    list = { { 200, nullptr } };
    EXPECT_EQ(m_panel.Init(&GameScript(), &m_table, 4, nullptr, list), 0);
    EXPECT_EQ(CurrentError(), "DialogList is invalid!!!");
}

TEST_F(CPanelTest, APanelScriptThatIsMissingFailsInit)
{
    m_panel.Exit();
    CResData game;
    // The game's script names the panel's script by the string 11000. Here the string is present
    // but leads to a file that does not exist, so Import succeeds and only Init fails.
    std::string text = "; script\n{ = Strings\n    IDS_PANEL = 11000, \"xrs/nothere.xrs\"\n}\n";
    ASSERT_EQ(game.Import(text.data()), 1);
    EXPECT_EQ(m_panel.Init(&game, &m_table, 4, nullptr), 0);
    EXPECT_EQ(CurrentError(), "Couldn't load panel resdata");
}

TEST_F(CPanelTest, ChatLinesReachTheChatBox)
{
    m_panel.UpdateChat("<Dealer> Place your bets");
    EXPECT_EQ(Text(CPanel::kChatDlg, CChatDisplay::kFirstName), "Dealer");
    EXPECT_EQ(Text(CPanel::kChatDlg, CChatDisplay::kFirstText), " Place your bets");
}

} // namespace

namespace {

// Gives null for a missing dialog, a missing control and a control of another kind alike, so one
// check by the caller covers all three.
CSlider* Slider(CDialog* dialog, long id)
{
    return dialog ? dynamic_cast<CSlider*>(dialog->GetCtrl(id)) : nullptr;
}

TEST_F(CPanelTest, TheUserSliderIsOffWhileTheListFitsAndScrollsALongOne)
{
    CDialog* users = m_panel.GetDialog(CPanel::kUsersDlg);
    CSlider* slider = Slider(users, CPanel::kUsersSlider);
    ASSERT_NE(slider, nullptr);
    SetUsers({ "Alice", "Bob" });
    m_panel.UpdateUserList();
    EXPECT_EQ(slider->GetState(), XGUI_DISABLED);

    std::vector<std::string> many;
    for (int i = 0; i < 30; ++i)
        many.push_back("Player" + std::to_string(i));
    SetUsers(many);
    m_panel.UpdateUserList();
    EXPECT_EQ(slider->GetState(), XGUI_RELEASED);
    long min = -1, max = -1, page = -1;
    slider->GetRange(min, max, page);
    EXPECT_EQ(min, 0);
    // The range ends one past the 30 users, and its page is the number of rows the list can show.
    EXPECT_EQ(max, 31);
    EXPECT_EQ(page, m_panel.GetUserRows());

    // Scrolled by five rows, the first row is the sixth user, and a click
    // on it ignores him.
    slider->SetValue(5);
    // Event 14 is the slider's report of a new value, sent by hand because no mouse drags it here.
    CPanel::PanelCallback(14, CPanel::kUsersDlg, CPanel::kUsersSlider, 5, &m_panel);
    long wx = 0, wy = 0, cx = 0, cy = 0;
    users->GetPos(wx, wy);
    users->GetCtrl(CPanel::kUsersPicture)->GetPos(cx, cy);
    // Five pixels down is still the first row, as the second starts at 16. With the list scrolled
    // by 5, row 0 stands for Player5.
    m_mouse.Put(wx + cx + 40, wy + cy + 5);
    Press(CPanel::kUsersDlg, CPanel::kUsersPicture);
    EXPECT_EQ(m_table.chat.IsIgnored("Player5"), 1);
    EXPECT_EQ(m_table.chat.IsIgnored("Player0"), 0);
}

TEST_F(CPanelTest, TheChatSliderShowsOlderLines)
{
    CDialog* chat = m_panel.GetDialog(CPanel::kChatDlg);
    CSlider* slider = Slider(chat, CChatDisplay::kSlider);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetState(), XGUI_DISABLED);
    // Six lines on three rows are the smallest round case with two full pages, so the slider has
    // to come on.
    for (int i = 1; i <= 6; ++i)
        m_panel.UpdateChat(("<P" + std::to_string(i) + ">line " + std::to_string(i)).c_str());
    EXPECT_EQ(slider->GetState(), XGUI_RELEASED);
    long min = -1, max = -1, page = -1;
    slider->GetRange(min, max, page);
    EXPECT_EQ(max, 6);
    EXPECT_EQ(page, 3);
    EXPECT_EQ(Text(CPanel::kChatDlg, CChatDisplay::kFirstName), "P6");
    // At the slider's top the oldest three show, the oldest last.
    slider->SetValue(0);
    // The chat slider runs against the order of the entries: its greatest value shows the newest
    // lines and 0 the oldest. With six lines and a page of three, value 0 skips the three newest,
    // which puts P3, P2 and P1 on the rows.
    CChatDisplay::ChatCallback(14, CPanel::kChatDlg, CChatDisplay::kSlider, 0, m_panel.GetChatDisplay());
    EXPECT_EQ(Text(CPanel::kChatDlg, CChatDisplay::kFirstName), "P3");
    EXPECT_EQ(Text(CPanel::kChatDlg, CChatDisplay::kFirstName + 2), "P1");
    slider->SetValue(slider->GetMaxValue());
    CChatDisplay::ChatCallback(14, CPanel::kChatDlg, CChatDisplay::kSlider, 0, m_panel.GetChatDisplay());
    EXPECT_EQ(Text(CPanel::kChatDlg, CChatDisplay::kFirstName), "P6");
}

TEST_F(CPanelTest, EnterInTheChatLineSendsItAndEmptiesIt)
{
    CDialog* chat = m_panel.GetDialog(CPanel::kChatDlg);
    char* input = chat->GetTextBuffer(CChatDisplay::kInput, 0);
    ASSERT_NE(input, nullptr);
    // The text is copied straight into the control's buffer below, so its room is checked first.
    ASSERT_GT(chat->GetTextBufferSize(CChatDisplay::kInput), 100);
    // A line that starts with a slash is emptied from the input just as ordinary text is.
    std::strcpy(input, "/listignores");
    TQueueChar enter {};
    enter.key = XKEY_ENTER;
    enter.flags = kKeyFlagDown;
    CChatDisplay::ChatCallback(
        0, CPanel::kChatDlg, CChatDisplay::kInput, reinterpret_cast<long>(&enter), m_panel.GetChatDisplay());
    EXPECT_STREQ(input, "");
}

TEST_F(CPanelTest, TheOptionsWindowShowsAndStoresTheOptions)
{
    COptions* options = m_panel.GetOptions();
    CDialog* window = m_panel.GetDialog(CPanel::kOptionsDlg);
    ASSERT_NE(window, nullptr);
    CControlBase* music = window->GetCtrl(kOptionMusicOn);
    CControlBase* sound = window->GetCtrl(kOptionSoundOn);
    CControlBase* screen = window->GetCtrl(kOptionScreenMode);
    ASSERT_NE(music, nullptr);
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(screen, nullptr);
    // The defaults: music and sound on, in a window.
    EXPECT_EQ(music->GetState(), 6);
    EXPECT_EQ(sound->GetState(), 6);
    EXPECT_EQ(screen->GetSelected(), kOptionWindowed);

    Press(CPanel::kButtonDlg, CPanel::kOptions);
    EXPECT_EQ(m_panel.IsOptionsUp(), 1);
    music->SetState(7);
    screen->SetSelected(kOptionFullScreen);
    // It is this OK that carries the settings from the controls into the store, so the store is
    // read only after it.
    Press(CPanel::kOptionsDlg, CPanel::kUsersDown);
    EXPECT_EQ(m_panel.IsOptionsUp(), 0);
    // Starts as the value that is not expected, so a read that left it untouched would be noticed.
    bool on = true;
    ASSERT_EQ(options->GetBool(kOptionMusicOn, &on), 1);
    EXPECT_FALSE(on);
    ASSERT_EQ(options->GetBool(kOptionSoundOn, &on), 1);
    EXPECT_TRUE(on);
    long mode = 0;
    ASSERT_EQ(options->GetLong(kOptionScreenMode, &mode), 1);
    EXPECT_EQ(mode, kOptionFullScreen);
    EXPECT_EQ(m_table.calls, (std::vector<std::string> { "sound", "rightUp", "sound", "options" }));
}

// A game names its own options in its script: the panel's store keeps them
// under those names beside the options every table shares, and a store
// made again reads them back.
TEST_F(CPanelTest, AGamesOwnOptionsAreKeptUnderTheNamesOfItsScript)
{
    constexpr long kGameOption = 421000;
    // The fixture's game script names no option of its own.
    EXPECT_EQ(m_panel.GetOptions()->SetDefaultBool(kGameOption, true, COptions::kLevelModule), 0);

    m_panel.Exit();
    CResData game;
    std::string text = "; script\n{ = Defines\n    IDO_GAMESWITCH = 421000\n}\n"
                       "{ = Strings\n    IDS_PANEL = 11000, \"xrs/panel.xrs\"\n}\n"
                       "{ = Fonts\n    mainFont = fonts/sans12.xbf\n}\n";
    ASSERT_EQ(game.Import(text.data()), 1);
    ASSERT_EQ(m_panel.Init(&game, &m_table, 4, nullptr), 1) << CurrentError();
    COptions* options = m_panel.GetOptions();
    ASSERT_EQ(options->SetDefaultBool(kGameOption, true, COptions::kLevelModule), 1) << CurrentError();
    // The default is read back before it is overridden, which shows that an option without a
    // chosen value answers with its default.
    bool on = false;
    ASSERT_EQ(options->GetBool(kGameOption, &on), 1);
    EXPECT_TRUE(on);
    ASSERT_EQ(options->SetBool(kGameOption, false), 1);
    // The shared options keep the panel's names.
    ASSERT_EQ(options->SetBool(kOptionSoundOn, false), 1);
    ASSERT_EQ(options->Save(), 1) << CurrentError();

    // The file itself is searched, since reading back through the store would not show under which
    // names the values were kept.
    std::ifstream file(options->GetFileName());
    // The extra parentheses keep this line from being taken for the declaration of a function.
    const std::string saved((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find("IDO_GAMESWITCH"), std::string::npos);
    EXPECT_NE(saved.find("IDO_SOUND"), std::string::npos);

    m_panel.Exit();
    // The new Init makes the store again, so the values read below come from the saved file and
    // not from memory.
    ASSERT_EQ(m_panel.Init(&game, &m_table, 4, nullptr), 1) << CurrentError();
    options = m_panel.GetOptions();
    // The default does not hide what the player chose.
    EXPECT_EQ(options->SetDefaultBool(kGameOption, true, COptions::kLevelModule), 0);
    on = true;
    ASSERT_EQ(options->GetBool(kGameOption, &on), 1);
    EXPECT_FALSE(on);
    on = true;
    ASSERT_EQ(options->GetBool(kOptionSoundOn, &on), 1);
    EXPECT_FALSE(on);
}

TEST_F(CPanelTest, TheScrollDialogHoldsTheScrollText)
{
    CDialog* scroll = m_panel.GetDialog(CPanel::kScrollDlg);
    ASSERT_NE(scroll, nullptr);
    // The cast gives null for a control of another kind, so this checks the control's type as well
    // as its presence.
    EXPECT_NE(dynamic_cast<CScrollText*>(scroll->GetCtrl(CPanel::kScrollText)), nullptr);
}

TEST(CPanelLifeTest, APanelNeverInitialisedEndsSafely)
{
    CPanel panel;
    // Exit has to work without an Init and more than once: the tests above call it themselves,
    // some after an Init that failed, and TearDown then calls it again.
    EXPECT_EQ(panel.Exit(), 1);
    EXPECT_EQ(panel.Exit(), 1);
    // Without dialogs the getter gives null, and the calls that would write to them return 0.
    EXPECT_EQ(panel.GetDialog(CPanel::kChipDlg), nullptr);
    EXPECT_EQ(panel.UpdateChat("<a>b"), 0);
    EXPECT_EQ(panel.WriteUserList(), 0);
}

} // namespace
