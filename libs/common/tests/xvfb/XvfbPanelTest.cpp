// A test table in a real X window: the felt, a seat, the table panel with
// its chips, bet window, chat and user list, and a pile of chips sliding
// from the chip tray to the seat's bet and stamped there. The frame must
// equal the golden picture (tests/xvfb/data/gui/panel.png), which was looked
// at before it was committed.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CChatPeer.h"
#include "common/chat/CChatClient.h"
#include "common/chat/CCmdString.h"
#include "common/table/client/CClientCreateTable.h"
#include "common/table/panel/CChatDisplay.h"
#include "common/table/panel/CChipStack.h"
#include "common/table/panel/CPanel.h"
#include "common/table/panel/CPlayerIcon.h"
#include "common/testing/CScriptedDB.h"
#include "common/testing/CTestGame.h"
#include "common/testing/PanelTestSupport.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CFont.h"
#include "corekit/base/CMsgSys.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CStatic.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/CWindow.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/testing/xvfb/GoldenPicture.h"
#include "corekit/testing/xvfb/XvfbSession.h"
#include "corekit/testing/xvfb/XvfbWindowTest.h"
#include "corekit/win/CDibScreen.h"
#include "corekit/win/xPlatform.h"
#include "corekit/xHandler.h"
#include "corekit/xShade.h"
#include "corekitcomm/xComm.h"

namespace {

constexpr int kWaitMs = 10000;

class XvfbPanelTest : public CXvfbWindowTest {
protected:
    XvfbPanelTest()
        : CXvfbWindowTest({ "XvfbPanel", { "xrs", "pics", "fonts" }, "sans12b.xbf" })
    {
    }
    void TearDown() override
    {
        m_panel.Exit();
        if (glb && glb->winCtrl)
            glb->winCtrl->RemoveAll();
        for (TSeat& seat : m_seats)
            seat.window.reset();
        CXvfbWindowTest::TearDown();
    }
    // The table's cloth in the persistent picture.
    void Felt()
    {
        CBitmap cloth;
        ASSERT_EQ(cloth.Load("pics/felt/table_green.jpg", 0), 1) << glb->error.GetError(nullptr);
        ASSERT_EQ(m_screen->MakeScreenFormat(&cloth, 1), 1);
        m_screen->DrawBitmapPersistent(&cloth, 0, 0, 0, 0, -1, -1, 0, 0);
        m_screen->AddClearAreaPersistent(0, 0, 799, 599);
    }
    // A seat: its betting circle on the cloth, the player's picture and name
    // below it, the way a game shows them.
    struct TSeat {
        std::unique_ptr<CWindow> window;
        CStatic picture;
        CStatic name;
        char text[32] = {};
        CPlayerIcon icon;
    };
    void Seat(TSeat& seat, long x, long y, const char* name, long kind, long number)
    {
        static char empty[1] = "";
        m_screen->DrawBitmapPersistent(m_spot.get(), 0, 0, x - 36, y - 20, -1, -1, 1, 0);
        std::snprintf(seat.text, sizeof(seat.text), "%s", name);
        seat.window = std::make_unique<CWindow>();
        seat.window->Create(50, nullptr, x - 40, y + 30, 80, 62, 0);
        seat.picture.Create(empty, 20, 0, 40, 40, CNTRL_HASBITMAP);
        seat.name.Create(seat.text, 0, 42, 80, 18, CNTRL_TRANSPARENT | CNTRL_CENTERH | CNTRL_CENTERV);
        seat.name.SetTextColor(TRGBA(240, 206, 120));
        seat.window->AddCntrl(&seat.picture);
        seat.window->AddCntrl(&seat.name);
        ASSERT_EQ(glb->winCtrl->AddWindow(seat.window.get(), nullptr, nullptr), 1);
        seat.icon.Init(nullptr, &seat.picture, nullptr, &seat.name, nullptr, nullptr, 1);
        ASSERT_EQ(seat.icon.InitIconBitmap(m_sheet.get(), 40, 40, 4, 4, 0, 0), 1);
        ASSERT_EQ(seat.icon.SetIcon(kind, number, 0), 1) << glb->error.GetError(nullptr);
    }
    void Seats()
    {
        m_sheet = std::make_unique<CBitmap>();
        ASSERT_EQ(m_sheet->Load("pics/panel/icons.bmp", 0), 1);
        m_spot = std::make_unique<CBitmap>();
        ASSERT_EQ(m_spot->Load("pics/panel/betspot.bmp", 0), 1);
        ASSERT_EQ(m_screen->MakeScreenFormat(m_spot.get(), 1), 1);
        Seat(m_seats[0], 130, 290, "Bob", 0, 0);
        Seat(m_seats[1], 320, 340, "Alice", 1, 0);
        Seat(m_seats[2], 510, 290, "Carmen", 1, 1);
    }

    CFakePanelTable m_table;
    CPanel m_panel;
    std::unique_ptr<CBitmap> m_sheet;
    std::unique_ptr<CBitmap> m_spot;
    TSeat m_seats[3];
};

TEST_F(XvfbPanelTest, TheTableShowsThePanelAndAPileMovesToTheSeat)
{
    Felt();
    Seats();

    CResData game;
    std::string script = "; script\n"
                         "{ = Strings\n    IDS_PANEL = 11000, \"xrs/panel.xrs\"\n}\n"
                         "{ = Values\n    TABLESPERROOM = 20001, 6\n}\n"
                         "{ = Fonts\n    mainFont = fonts/sans12.xbf\n}\n";
    ASSERT_EQ(game.Import(script.data()), 1) << glb->error.GetError(nullptr);
    m_table.cash = 1000;
    m_table.tableId = 1007;
    ASSERT_EQ(m_panel.Init(&game, &m_table, 8, nullptr), 1) << glb->error.GetError(nullptr);
    m_panel.SetChipValues(1, 5, 25, 100, 500);
    ASSERT_EQ(m_panel.SetChips(0), 1);
    m_panel.SetCurrentChip(3);
    m_panel.CheckChipButtons();
    m_panel.SwitchScrollAndBet(1);

    std::string users;
    for (const char* n : { "Alice", "Bob", "Carmen", "Dmitri", "Elena", "Farid", "Grace", "Hiro", "Ines" })
        users += std::string(n) + '\x02';
    CCmdString list;
    list.AddCommand(0x82, users.c_str());
    list.AddCommand(0x00, nullptr);
    m_table.chat.HandleCmdString(list);
    for (const char* line : { "<Dealer> Welcome to table 7, Alice!", "<Bob> Good luck everyone",
                              "<Carmen> Dealer, shuffle well :)" })
        m_panel.UpdateChat(line);
    PumpUntil([] { return false; }, 400);

    // The player opens the user list, ignores Bob and picks the 100 chip.
    ClickAt(600 + 120 + 18, 464 + 4 + 9);
    PumpUntil([] { return false; }, 600);
    ClickAt(640, 240 + 30 + 22);
    ClickAt(14 + 56 * 3 + 24, 490 + 46 + 24);
    EXPECT_EQ(m_table.currentChip, 100);
    EXPECT_EQ(m_table.chat.IsIgnored("Bob"), 1);
    EXPECT_EQ(m_panel.IsRightDlgUp(), 1);

    // A pile of 125 slides from the tray to the seat's bet and stays there.
    CBitmap* chips = nullptr;
    CBitmap sheet;
    ASSERT_EQ(sheet.Load("pics/chips/stack_large.bmp", 0), 1);
    ASSERT_EQ(m_screen->MakeScreenFormat(&sheet, 1), 1);
    chips = &sheet;
    CChipStack pile;
    pile.SetChipBitmap(chips);
    pile.SetDimension(40, 17);
    pile.SetSpeed(12);
    pile.Init();
    CChipStack others;
    others.SetChipBitmap(chips);
    others.SetDimension(40, 17);
    others.Init();
    others.Stamp(35, 130, 294);
    others.Stamp(610, 510, 294);
    ASSERT_EQ(pile.InitMove(1, 125, 206, 560, 320, 344), 1);
    long done = 0;
    long frames = 0;
    CPassHook hook([&] {
        if (!done) {
            pile.Move(&done);
            ++frames;
        }
    });
    ASSERT_TRUE(PumpUntil([&] { return done != 0; }, kWaitMs));
    EXPECT_EQ(frames, 13);
    m_panel.ShowTotalBet(125);
    PumpUntil([] { return false; }, 400);

    const std::vector<uint8_t> frame = Frame();
    EXPECT_EQ(CompareGoldenPng(frame, 800, 600, "panel"), "");
}

// A table for fun as its player meets it: the chat header says it is a
// table for fun and shows no Show or Hide button of a user list it does not
// have; the total bet reads "$5.00" as every other amount does; the options
// window slid up shows its check boxes and radio buttons with their labels
// clear of the boxes. The frames must equal panel-forfun.png and
// panel-forfun-options.png.
TEST_F(XvfbPanelTest, ATableForFunShowsNoUserButtonsAnUnpaddedTotalAndOptionsClearOfTheirBoxes)
{
    Felt();
    CResData game;
    std::string script = "; script\n"
                         "{ = Strings\n    IDS_PANEL = 11000, \"xrs/panel.xrs\"\n}\n"
                         "{ = Values\n    TABLESPERROOM = 20001, 6\n}\n"
                         "{ = Fonts\n    mainFont = fonts/sans12.xbf\n}\n";
    ASSERT_EQ(game.Import(script.data()), 1) << glb->error.GetError(nullptr);
    m_table.realMoney = 0;
    m_table.cash = 1000;
    m_table.tableId = 1007;
    ASSERT_EQ(m_panel.Init(&game, &m_table, 8, nullptr), 1) << glb->error.GetError(nullptr);
    m_panel.SetChipValues(1, 5, 25, 100, 500);
    ASSERT_EQ(m_panel.SetChips(0), 1);
    m_panel.SetCurrentChip(2);
    m_panel.CheckChipButtons();
    m_panel.SwitchScrollAndBet(1);
    m_panel.ShowTotalBet(5);
    EXPECT_EQ(std::string(m_panel.GetDialog(CPanel::kBetDlg)->GetCtrl(CPanel::kTotalBet)->GetText()), "$5.00");

    // Two equal frames in a row: whatever moves has come to rest.
    std::vector<uint8_t> last;
    const auto still = [&] {
        std::vector<uint8_t> frame = Frame();
        const bool same = frame == last;
        last = std::move(frame);
        return same;
    };
    long x = 0, y = 0;
    CDialog* bet = m_panel.GetDialog(CPanel::kBetDlg);
    ASSERT_TRUE(PumpUntil([&] {
        bet->GetPos(x, y);
        return y == 490 && still();
    }, kWaitMs));
    EXPECT_EQ(CompareGoldenPng(last, 800, 600, "panel-forfun"), "");

    // The player opens the options with the panel's Options button.
    CDialog* buttons = m_panel.GetDialog(CPanel::kButtonDlg);
    CControlBase* optionsButton = buttons->GetCtrl(CPanel::kOptions);
    ASSERT_NE(optionsButton, nullptr);
    long bx = 0, by = 0, cx = 0, cy = 0, w = 0, h = 0;
    buttons->GetPos(bx, by);
    optionsButton->GetPos(cx, cy);
    optionsButton->GetSize(w, h);
    ClickAt(bx + cx + w / 2, by + cy + h / 2);
    ASSERT_TRUE(PumpUntil([&] { return m_panel.IsOptionsUp() != 0; }, kWaitMs));
    CDialog* options = m_panel.GetDialog(CPanel::kOptionsDlg);
    MoveTo(5, 5);
    ASSERT_TRUE(PumpUntil([&] {
        options->GetPos(x, y);
        return y == m_panel.GetPanelOptionsY() && still();
    }, kWaitMs));
    EXPECT_EQ(CompareGoldenPng(last, 800, 600, "panel-forfun-options"), "");
}

} // namespace

namespace {

// The chat box of the panel against the loopback chat server over TLS: the
// lines of another player show in its rows, and a line the player types
// into its input line and sends with Enter reaches the server and comes back
// to both. The frame must equal the golden picture chat.png.
class XvfbChatTest : public XvfbPanelTest {
protected:
    void SetUp() override
    {
        XvfbPanelTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_EQ(xCommStartup(glb, sglb), 1);
        m_commStarted = true;
        ASSERT_EQ(xCommSetTrustFile(COMMON_TEST_DATA "/tls/ca.pem"), 1) << glb->error.GetError(nullptr);
        ASSERT_EQ(xCommSetServerCertificateFiles(COMMON_TEST_DATA "/tls/server.pem", COMMON_TEST_DATA "/tls/server.key"), 1)
            << glb->error.GetError(nullptr);
        ASSERT_TRUE(m_peer.Listen()) << glb->error.GetError(nullptr);
    }
    void TearDown() override
    {
        m_hook.reset();
        m_panel.Exit();
        m_bob.reset();
        if (m_commStarted) {
            m_table.chat.ClearAllData();
            m_peer.Stop();
            xCommClosedown();
            xCommSetTrustFile(nullptr);
        }
        XvfbPanelTest::TearDown();
    }
    // Logs the client in and waits until it stands in the lobby.
    void LogIn(CChatClient& client, const char* nick)
    {
        ASSERT_EQ(client.Startup("127.0.0.1", m_peer.Port(), 0, 1, nullptr, 0), 1) << glb->error.GetError(nullptr);
        long result = kChatConnectPending;
        const size_t before = m_peer.Channel("Lobby").size();
        ASSERT_TRUE(PumpUntil(
            [&] {
                m_peer.Pass();
                if (result == kChatConnectPending)
                    result = client.Connect(41, nick, "DE", "PrimaryCasino", 1, 0, nullptr);
                client.Ticker();
                return result != kChatConnectPending && m_peer.Channel("Lobby").size() == before + 1;
            },
            kWaitMs));
        ASSERT_EQ(result, kChatConnected);
    }
    // What the client table does each pass: the chat's loop, and its new
    // lines into the panel's chat box.
    void ChatPass()
    {
        m_peer.Pass();
        m_table.chat.Ticker();
        m_bob->Ticker();
        while (char* line = m_table.chat.GetNewLine()) {
            m_panel.UpdateChat(line);
            delete[] line;
        }
        while (char* line = m_bob->GetNewLine()) {
            m_bobLines.emplace_back(line);
            delete[] line;
        }
    }
    bool BobHeard(const std::string& text) const
    {
        for (const std::string& line : m_bobLines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    CChatPeer m_peer;
    bool m_commStarted = false;
    std::unique_ptr<CChatClient> m_bob;
    std::vector<std::string> m_bobLines;
    std::unique_ptr<CPassHook> m_hook;
};

TEST_F(XvfbChatTest, LinesOfTheServerShowAndATypedLineReachesIt)
{
    Felt();
    Seats();
    CResData game;
    std::string script = "; script\n"
                         "{ = Strings\n    IDS_PANEL = 11000, \"xrs/panel.xrs\"\n}\n"
                         "{ = Fonts\n    mainFont = fonts/sans12.xbf\n}\n";
    ASSERT_EQ(game.Import(script.data()), 1) << glb->error.GetError(nullptr);
    m_table.tableId = 1007;
    ASSERT_NO_FATAL_FAILURE(LogIn(m_table.chat, "Ann"));
    m_bob = std::make_unique<CChatClient>(nullptr, nullptr);
    ASSERT_NO_FATAL_FAILURE(LogIn(*m_bob, "Bob"));
    ASSERT_EQ(m_panel.Init(&game, &m_table, 8, nullptr), 1) << glb->error.GetError(nullptr);
    m_panel.SetChipValues(1, 5, 25, 100, 500);
    ASSERT_EQ(m_panel.SetChips(0), 1);
    m_panel.CheckChipButtons();
    m_hook = std::make_unique<CPassHook>([this] { ChatPass(); });

    // Bob's lines come through the server into Ann's chat box.
    ASSERT_EQ(m_bob->SendText("Good evening, table 7!", 0), 1);
    ASSERT_EQ(m_bob->SendText("Who is in for a big hand?", 0), 1);
    CChatDisplay* display = m_panel.GetChatDisplay();
    ASSERT_TRUE(PumpUntil(
        [&] {
            const auto& entries = display->GetEntries();
            return !entries.empty() && entries.front().text == "Who is in for a big hand?";
        },
        kWaitMs));

    // Ann types her answer into the input line and sends it with Enter.
    ClickAt(500 + 10 + 60, 490 + 76 + 12);
    ASSERT_EQ(Tool({ "type", "--delay", "30", "Count me in, Bob" }), 0);
    PumpUntil([] { return false; }, 200);
    ASSERT_EQ(Tool({ "key", "Return" }), 0);
    ASSERT_TRUE(PumpUntil(
        [&] {
            for (const std::string& text : m_peer.Received())
                if (text == "Count me in, Bob")
                    return BobHeard("Count me in, Bob");
            return false;
        },
        kWaitMs))
        << "the server received " << m_peer.Received().size() << " texts";
    ASSERT_TRUE(PumpUntil(
        [&] { return !display->GetEntries().empty() && display->GetEntries().front().text == "Count me in, Bob"; },
        kWaitMs));
    CDialog* chat = m_panel.GetDialog(CPanel::kChatDlg);
    EXPECT_STREQ(chat->GetTextBuffer(CChatDisplay::kInput, 0), "");
    EXPECT_EQ(display->GetEntries().front().name, "Ann");

    // The focus leaves the input line, so that no caret blinks in the picture.
    ClickAt(400, 150);
    PumpUntil([] { return false; }, 400);
    const std::vector<uint8_t> frame = Frame();
    EXPECT_EQ(CompareGoldenPng(frame, 800, 600, "chat"), "");
}

} // namespace

namespace {

// The creator of a private table in a real window: the client table in
// create mode shows the test game's options window, the player picks the
// high stake and a private table with the mouse and opens the table; the
// server table of this process takes his options. The window with his
// choices must equal the golden picture table-options.png.
class XvfbTableOptionsTest : public XvfbPanelTest {
protected:
    void SetUp() override
    {
        XvfbPanelTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_EQ(xCommStartup(glb, sglb), 1);
        m_commStarted = true;
        glb->offlineLog = 1;
    }
    void TearDown() override
    {
        m_hook.reset();
        if (m_client)
            m_client->ExitTable();
        m_client.reset();
        if (m_serverStarted)
            m_server.ExitTable();
        if (m_commStarted)
            xCommClosedown();
        XvfbPanelTest::TearDown();
    }
    // Where a control of the options window is on the screen: its middle,
    // or with box its box at the left (a box takes clicks on itself and its
    // text only).
    void ControlMiddle(long id, long& x, long& y, bool box = false)
    {
        CDialog& dialog = m_client->tableCreator->optionsDialog;
        CControlBase* control = dialog.GetCtrl(id);
        ASSERT_NE(control, nullptr) << id;
        long wx = 0, wy = 0, cx = 0, cy = 0, w = 0, h = 0;
        dialog.GetPos(wx, wy);
        control->GetPos(cx, cy);
        control->GetSize(w, h);
        x = wx + cx + (box ? 8 : w / 2);
        y = wy + cy + h / 2;
    }

    // The server table reserved for a new player and his client table in
    // create mode, both run once a pass (but not again from inside a pass,
    // as the game's loop does not while a box waits: then onNested runs).
    void OpenCreatingTable(long optionsTimeOutMs, std::function<void()> onNested = {})
    {
        Felt();
        const unsigned long player = xCreateTestUser("Cleo", 100.0);
        ASSERT_NE(player, 0u);
        m_server.SetReserveId(player);
        m_server.SetLocalPlayer(player);
        m_server.SetOptionsTimeOut(optionsTimeOutMs);
        ASSERT_EQ(m_server.InitTable(78, 0, 0, 0, 0), 1) << glb->error.GetError(nullptr);
        m_serverStarted = true;
        m_client = std::make_unique<CTestGameClient>();
        m_client->SetPlayerId(player);
        ASSERT_EQ(m_client->InitTable(78, 0, 0, 0, 0), 1) << glb->error.GetError(nullptr);
        m_client->SetCreateMode(1);
        m_client->tableCreator->SetOptionsFile(COMMON_TEST_DATA "/xrs/tg_options.xrs");
        m_hook = std::make_unique<CPassHook>([this, onNested] {
            if (m_inPass) {
                if (onNested)
                    onNested();
                return;
            }
            m_inPass = true;
            if (m_server.ServerHandler() != 1 || m_client->ClientHandler() != 1)
                ++m_failures;
            m_inPass = false;
        });
        ASSERT_TRUE(PumpUntil([&] { return m_client->tableCreator->createState == 2; }, kWaitMs));
    }

    bool m_inPass = false;
    bool m_commStarted = false;
    bool m_serverStarted = false;
    CTestGameServer m_server;
    std::unique_ptr<CTestGameClient> m_client;
    std::unique_ptr<CPassHook> m_hook;
    long m_failures = 0;
};

TEST_F(XvfbTableOptionsTest, TheCreatorPicksHisOptionsWithTheMouseAndOpensTheTable)
{
    ASSERT_NO_FATAL_FAILURE(OpenCreatingTable(30000));

    long x = 0, y = 0;
    ASSERT_NO_FATAL_FAILURE(ControlMiddle(3, x, y, true));
    ClickAt(x, y);
    ASSERT_NO_FATAL_FAILURE(ControlMiddle(4, x, y, true));
    ClickAt(x, y);
    CDialog& dialog = m_client->tableCreator->optionsDialog;
    EXPECT_EQ(dialog.GetCtrl(1)->GetSelected(), 3);
    EXPECT_EQ(dialog.GetCtrl(4)->GetState(), 6);
    Tool({ "mousemove", "5", "5" });
    PumpUntil([] { return false; }, 400);
    const std::vector<uint8_t> frame = Frame();
    EXPECT_EQ(CompareGoldenPng(frame, 800, 600, "table-options"), "");

    ASSERT_NO_FATAL_FAILURE(ControlMiddle(200, x, y));
    ClickAt(x, y);
    ASSERT_TRUE(PumpUntil([&] { return m_client->createMode == 0; }, kWaitMs));
    EXPECT_EQ(m_failures, 0) << glb->error.GetError(nullptr);
    EXPECT_EQ(m_server.optionsParsed, 1);
    EXPECT_EQ(m_server.optionsLevel, 3);
    EXPECT_EQ(m_client->leaveSent, 0);
}

// A creator who leaves the options window unanswered: once the server's
// time for them has passed, the window goes and a box tells him why the
// table closed; his OK takes him away from the table. The box must equal
// the golden picture table-options-timeout.png.
TEST_F(XvfbTableOptionsTest, OptionsLeftUnansweredTooLongCloseTheTableWithABoxThePlayerAnswers)
{
    std::vector<uint8_t> boxFrame;
    bool optionsShownWithTheBox = true;
    long boxPasses = 0;
    ASSERT_NO_FATAL_FAILURE(OpenCreatingTable(600, [&] {
        if (!glb->winCtrl->FindEntry(glb->msgBoxWindow) || ++boxPasses != 8)
            return;
        // Some frames on, the box has settled: kept, then answered.
        optionsShownWithTheBox = !m_client->tableCreator->optionsDialog.IsHidden();
        boxFrame = Frame();
        Tool({ "key", "Return" });
    }));
    EXPECT_FALSE(m_client->tableCreator->optionsDialog.IsHidden());
    ASSERT_TRUE(PumpUntil([&] { return m_client->createMode == 0; }, kWaitMs));
    ASSERT_FALSE(boxFrame.empty()) << "no box told the player";
    EXPECT_FALSE(optionsShownWithTheBox) << "the options window stood with the box";
    EXPECT_EQ(CompareGoldenPng(boxFrame, 800, 600, "table-options-timeout"), "");
    EXPECT_EQ(m_client->leaveSent, 1);
    EXPECT_EQ(m_server.optionsParsed, 0);
    EXPECT_EQ(m_failures, 0) << glb->error.GetError(nullptr);
}

} // namespace
