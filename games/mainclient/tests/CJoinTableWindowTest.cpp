/*
 * Plays a lobby of game tables against a scripted server and checks what the player would see. The
 * server node sends packets written as script text, table.Handler works through what the client
 * node receives, and the view shows the result as control states, texts and pixels. A test opens
 * the lobby, sends tables if it needs them, runs some passes and then reads the window. Events are
 * handed straight to the view or its panel, except in the one test that clicks with a mouse.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "CInfoNode.h"
#include "CJoinTable.h"
#include "CJoinTableWindow.h"
#include "ClientTestSupport.h"
#include "common/chat/CChatClient.h"
#include "common/chat/CCmdString.h"
#include "common/game/xLimitsScript.h"
#include "common/options/CTranslate.h"
#include "corekit/gui/CResData.h"
#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CMemScreen.h"
#include "corekit/base/SVmode.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/testing/GuiTestSupport.h"
#include "corekit/testing/xvfb/GoldenPicture.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CCommNode.h"

namespace {

constexpr unsigned long kNodeId = 4545;

// The blackjack lobby on the off-screen screen, fed by a scripted user
// process: running, reserved, private, starting and free tables.
class CJoinTableWindowTest : public CClientTest {
protected:
    void SetUp() override
    {
        CClientTest::SetUp();
        server = std::make_unique<CCommNode>();
        ASSERT_TRUE(server->SetLog(0) && server->SetId(kNodeId) && server->SetName("InfoNode")
                    && server->SetObjName("ScriptedUserProcess") && server->InitCommNode(2));
        ASSERT_EQ(client.Create(kNodeId, 0), 1);
        // The amount takes the place of %s: a balance of 5000.0 is later expected as $5000.00.
        ASSERT_EQ(currency.SetCurrency("$%s"), 1);
    }
    void TearDown() override
    {
        // The reverse of Open: the table was given the view, so it leaves first. Some tests have
        // already made these two calls themselves, so both must bear being repeated.
        table.Exit(1);
        view.Close();
        server.reset();
        CClientTest::TearDown();
    }
    // Opens the view before the table, because view.Open fills the setup from the script and
    // table.Init reads it afterwards.
    void Open(long online, const char* script = "xrs/qj_lobby.xrs")
    {
        TJoinPlayer player;
        player.nick = "Quorvel";
        player.balance = 5000.0;
        player.gender = 1;
        player.icon = 2;
        player.userId = 77;
        ASSERT_EQ(view.Open(script, &table, player, &currency, &setup), 1)
            << glb->error.GetError(nullptr);
        // Set between the two calls, so that view.Open cannot overwrite these values and
        // table.Init already sees them.
        setup.online = online;
        setup.balanceCheck = 1;
        ASSERT_EQ(table.Init(client.GetNode(), &view, setup), 1) << glb->error.GetError(nullptr);
        ReceiveAll(*server);
    }
    void Send(const std::string& text)
    {
        ASSERT_TRUE(SendPacket(*server, [&](CKCBL& node) { return node.Import(text.c_str(), 0) == 1; })) << text;
    }
    void Passes(long n)
    {
        for (long i = 0; i < n; ++i) {
            long done = 0;
            long id = 0;
            long created = 0;
            // The three results are dropped here; a test that needs them calls Handler itself, as
            // the one for the exit button does.
            ASSERT_EQ(table.Handler(&done, &id, &created), 1) << glb->error.GetError(nullptr);
            xHandler();
        }
    }
    std::string Text(long id)
    {
        // A missing text becomes an empty string, since a std::string must not be built from null.
        const char* text = view.GetWindow()->GetTextBuffer(id, 0);
        return text ? text : "";
    }
    // Copies the front buffer into tight RGB rows for the golden pictures. It reads three bytes a
    // pixel and needs the active screen to be a CMemScreen, as the cast is unchecked.
    std::vector<uint8_t> Frame()
    {
        auto* screen = static_cast<CMemScreen*>(glb->activeScreen);
        const SVmode* mode = screen->GetActiveMode();
        const uint8_t* buffer = screen->GetFrontBuffer();
        std::vector<uint8_t> rgb;
        for (long y = 0; y < 600; ++y)
            for (long x = 0; x < 800; ++x) {
                const uint8_t* row = buffer + y * mode->pitch;
                // A colour's byte follows from its shift: 16 gives 2 - 16 / 8 = 0, the pixel's
                // first byte, 8 gives 1 and 0 gives 2.
                rgb.push_back(row[3 * x + 2 - mode->redShift / 8]);
                rgb.push_back(row[3 * x + 2 - mode->greenShift / 8]);
                rgb.push_back(row[3 * x + 2 - mode->blueShift / 8]);
            }
        return rgb;
    }
    // Sends six tables, which the first room shows from control 120 on. A running table has one S
    // line for each of the five seats; an empty seat is S = 0, 0 and has no N line after it.
    void Tables()
    {
        Send("Table = 1001, 1\nOpt = 0, 0, 1, 0, 0, 1, 0, 0, 0\nS = 1, 12\nN = \"Ann\"\nS = 0, 0\nS = 514, 13\n"
             "N = \"Bea\"\nS = 0, 0\nS = 770, 14\nN = \"Cyd\"\n");
        Send("Table = 1002, 1\nOpt = 0, 1, 2, 0, 1, 0, 0, 0, 0\nS = 259, 15\nN = \"Dan\"\nS = 3, 16\nN = \"Eve\"\n"
             "S = 0, 0\nS = 0, 0\nS = 0, 0\n");
        Send("Table = 1003, 1\nOpt = 0, 2, 0, 0, 0, 0, 0, 0, 0\nS = 0, 0\nS = 0, 0\nS = 2, 17\nN = \"Fay\"\n"
             "S = 0, 0\nS = 0, 0\n");
        Send("Table = 1004, 0\n");
        Send("Table = 1005, 2\n");
        Send("Table = 1006, 2\n");
        // Seven users in no order of table, on whom the counts of later tests rest. Gil sits at
        // none of the tables above: his entry carries 1000, the lobby's table type.
        Send("UserList\nUser = 1001, \"Ann\"\nUser = 1001, \"Bea\"\nUser = 1002, \"Dan\"\nUser = 1000, \"Gil\"\n"
             "User = 1001, \"Cyd\"\nUser = 1003, \"Fay\"\nUser = 1002, \"Eve\"\n");
    }

    std::unique_ptr<CCommNode> server;
    CInfoNode client;
    CTranslate currency;
    CJoinTable table;
    CJoinTableWindow view;
    TJoinTableSetup setup;
};

TEST_F(CJoinTableWindowTest, EachGamesLobbyScriptGivesItsSizesAndTexts)
{
    const struct {
        const char* script;
        const char* name;
        long tableType;
        const char* firstLimit;
    } cases[] = {
        { "xrs/qj_lobby.xrs", "Blackjack", 1000, "Bets 5 - 500" },
        { "xrs/vq_lobby.xrs", "Caribbean Stud Poker", 2000, "Ante 5 - 100" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        table.Exit(1);
        view.Close();
        setup = TJoinTableSetup();
        Open(0, c.script);
        EXPECT_EQ(setup.gameName, c.name);
        EXPECT_EQ(setup.rooms, 3);
        EXPECT_EQ(setup.tablesPerRoom, 6);
        EXPECT_EQ(setup.seats, 5);
        EXPECT_EQ(setup.tableType, c.tableType);
        EXPECT_EQ(setup.vipEnable, 1);
        Passes(2);
        EXPECT_EQ(Text(201), "Quorvel");
        EXPECT_EQ(Text(202), "$5000.00");
        EXPECT_EQ(Text(130), "1.");
        EXPECT_EQ(Text(135), "6.");
        // 161 and 162 name the rooms to either side of the one shown, here Room 1; after a move to
        // the second room 161 reads Room 1.
        EXPECT_EQ(Text(161), "VIP Room");
        EXPECT_EQ(Text(162), "Room 2");
        // A free table of play for fun shows the first texts of its options.
        view.Event(kGuiHighlighted, kJoinTableWindow, 121, 0);
        // Table controls count from 120, so 121 is table 121 - 120 + 1 = 2 of the room.
        EXPECT_EQ(Text(188), "2");
        EXPECT_EQ(Text(189), c.firstLimit);
        EXPECT_EQ(Text(191), "Open table");
    }
}

// A join table's bet-level texts are the levels the game's tables are made
// with in play for fun: each text's two amounts are its level's minimum and
// maximum of the limits script.
TEST_F(CJoinTableWindowTest, EveryLobbysBetLevelTextsShowItsLimitsScriptsLevels)
{
    const struct {
        const char* game;
        long levels;
        long stride; // values per level in BETLIMITS
        long minAt;  // the shown minimum and maximum within a level
        long maxAt;
    } cases[] = {
        { "qj", 3, 2, 0, 1 },
        { "vq", 2, 2, 0, 1 },
        { "qv", 3, 2, 0, 1 },
        { "zqt", 3, 9, 0, 1 },
        { "wq", 3, 7, 2, 3 }, // roulette shows the straight-up bet's limits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.game);
        const std::string limitsPath = std::string("xrs/") + c.game + "_limits.xrs";
        CKCBL limits;
        ASSERT_EQ(xOpenLimitsScript(limits, limitsPath.c_str(), "test:"), 1) << glb->error.GetError(nullptr);
        std::vector<long> values(static_cast<size_t>(c.levels * c.stride));
        ASSERT_EQ(xReadLimitsLongs(limits, "BETLIMITS", values.data(), static_cast<long>(values.size()),
                                   limitsPath.c_str(), "test:"),
                  1)
            << glb->error.GetError(nullptr);
        CResData lobby;
        ASSERT_EQ(lobby.Load((std::string("xrs/") + c.game + "_lobby.xrs").c_str()), 1) << glb->error.GetError(nullptr);
        for (long level = 0; level < c.levels; ++level) {
            const char* text = lobby.GetResString(10100 + level);
            ASSERT_NE(text, nullptr) << "level " << level;
            long low = -1;
            long high = -1;
            // %*[^0-9] skips the words before the first digit and is not counted, so 2 means that
            // both amounts were read: "Bets 5 - 500" gives 5 and 500. A text that begins with a
            // digit fails here, because the skip needs at least one character.
            ASSERT_EQ(std::sscanf(text, "%*[^0-9]%ld - %ld", &low, &high), 2) << text;
            // For level 1 of wq the minimum is at 1 * 7 + 2 = 9 and the maximum at 10.
            EXPECT_EQ(low, values[static_cast<size_t>(level * c.stride + c.minAt)]) << text;
            EXPECT_EQ(high, values[static_cast<size_t>(level * c.stride + c.maxAt)]) << text;
        }
    }
}

TEST_F(CJoinTableWindowTest, TheRoomShowsTheTablesAsTheUserProcessReports)
{
    Open(1);
    Tables();
    Passes(3);
    CDialog* window = view.GetWindow();
    EXPECT_EQ(window->GetCtrl(120)->GetState(), XGUI_RELEASED) << "running and open";
    EXPECT_EQ(window->GetCtrl(121)->GetState(), XGUI_RELEASED) << "reserved tables can be asked for";
    EXPECT_EQ(window->GetCtrl(122)->GetState(), XGUI_DISABLED) << "private";
    EXPECT_EQ(window->GetCtrl(123)->GetState(), XGUI_DISABLED) << "starting";
    EXPECT_EQ(window->GetCtrl(124)->GetState(), XGUI_RELEASED) << "closed tables are free";

    view.Event(kGuiHighlighted, kJoinTableWindow, 120, 0);
    EXPECT_EQ(Text(188), "1");
    EXPECT_EQ(Text(189), "Bets 10 - 1000");
    EXPECT_EQ(Text(192), "Fast deal");
    xHandler();
    xHandler();
    // Taken while table 1 is still highlighted, so its details are part of the picture. An empty
    // result means a match.
    const std::string problem = CompareGoldenPng(Frame(), 800, 600, "jointable_room");
    EXPECT_EQ(problem, "");
    view.Event(kGuiHighlightLost, kJoinTableWindow, 120, 0);
    EXPECT_EQ(Text(188), "");
}

TEST_F(CJoinTableWindowTest, APlayerInTheChatAndAmongTheGamesPlayersIsOneUserOfTheRoom)
{
    CChatClient chat(nullptr, nullptr);
    view.SetChat(&chat);
    Open(1);
    // Ann and Bea chat and play; Al only chats; the other five only play.
    CCmdString users;
    // A hex escape takes in each hex digit that follows. N and G end \x03 here, but a tail that
    // begins with A to F would be swallowed by it, so such a literal has to be split after \x03.
    for (const char* entry : { "Ann\x03NLD", "Al", "Bea\x03GBR" })
        ASSERT_EQ(users.AddCommand(kCmdUserAdd, entry), 1);
    ASSERT_EQ(chat.HandleCmdString(users), 1);
    Tables();
    Passes(3);
    view.TimerHandler(CJoinTableWindow::kTimerMs);
    EXPECT_EQ(view.GetRoomUsers(), 8) << "Ann and Bea are counted once";
    EXPECT_EQ(view.GetTotalUsers(), 10) << "the list still has a row for each entry of both lists";
    CDialog* line = view.GetPanel().GetUsersWindow();
    ASSERT_NE(line, nullptr);
    const char* text = line->GetTextBuffer(kPanelUsersText, 0);
    EXPECT_STREQ(text ? text : "", "Room 1 Users 8");
    // The view still has the address of the local chat, so it must be closed before the test body
    // ends; TearDown would come too late.
    table.Exit(1);
    view.Close();
}

TEST_F(CJoinTableWindowTest, ChatUsersHeadThePlayerListAndTheirRowsToggleIgnoring)
{
    CChatClient chat(nullptr, nullptr);
    view.SetChat(&chat);
    Open(1);
    CCmdString users;
    for (const char* name : { "Al", "Bo", "Cy" })
        ASSERT_EQ(users.AddCommand(kCmdUserAdd, name), 1);
    ASSERT_EQ(chat.HandleCmdString(users), 1);
    Tables();
    Passes(3);
    view.TimerHandler(CJoinTableWindow::kTimerMs);
    EXPECT_EQ(view.GetTotalUsers(), 10) << "three chat users and seven players of the game";
    // Integer division gives 5 whole rows of 15, and the remaining 7 pixels show part of a sixth.
    // Ten users need more than these 6 rows.
    EXPECT_EQ(view.GetListRows(), 82 / 15 + 1);
    EXPECT_EQ(view.GetWindow()->GetCtrl(301)->GetState(), XGUI_RELEASED) << "more users than rows: the slider scrolls";
    EXPECT_EQ(Text(188), "");

    // Rows of 15 pixels from y = 1: the chat users, the separator, then the
    // game's players, who cannot be ignored from here.
    const struct {
        // With the first row at 1 and 15 pixels each, Bo's row begins at 1 + 15 = 16 and Cy's at
        // 31; the separator takes 46. The pixel at 15, just above Bo's row, hits no name.
        long y;
        const char* name;
    } cases[] = {
        { 1, "Al" }, { 8, "Al" }, { 16, "Bo" }, { 31, "Cy" }, { 0, nullptr }, { 15, nullptr }, { 46, nullptr },
        { 61, nullptr },
        { 200, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        const std::vector<std::string> before = chat.GetIgnoreList();
        EXPECT_EQ(view.ToggleIgnoreAt(c.y), c.name ? 1 : 0);
        if (c.name) {
            EXPECT_EQ(chat.IsIgnored(c.name), 1);
            EXPECT_EQ(view.ToggleIgnoreAt(c.y), 1);
            EXPECT_EQ(chat.IsIgnored(c.name), 0) << "a second click takes the name off again";
        }
        EXPECT_EQ(chat.GetIgnoreList(), before);
    }
    EXPECT_EQ(view.ToggleIgnoreAt(16), 1);
    EXPECT_EQ(chat.GetIgnoreList(), std::vector<std::string> { "Bo" });
    xHandler();
    xHandler();
    EXPECT_EQ(CompareGoldenPng(Frame(), 800, 600, "jointable_chatlist"), "");
    table.Exit(1);
    view.Close();
}

TEST_F(CJoinTableWindowTest, TheWelcomeTextRunsOnToTheScreensRightEdge)
{
    // The welcome text scrolls in from the right: a band that stopped short
    // of the screen's edge showed it cut off in the open, mid-letter.
    for (const char* script : { "xrs/qj_lobby.xrs", "xrs/vq_lobby.xrs" }) {
        SCOPED_TRACE(script);
        Open(1, script);
        CDialog* band = view.GetPanel().GetScrollWindow();
        ASSERT_NE(band, nullptr);
        CControlBase* text = band->GetCtrl(kPanelScrollText);
        ASSERT_NE(text, nullptr);
        const SVmode* mode = glb->activeScreen->GetActiveMode();
        ASSERT_NE(mode, nullptr);
        // The band has no frame: its controls stand at their own places.
        long bandX = 0, bandY = 0, x = 0, y = 0, w = 0, h = 0;
        // The text's position counts from the band's corner, so the two are added to get a place
        // on the screen, such as a right edge of 800 on a screen 800 wide.
        band->GetPos(bandX, bandY);
        text->GetPos(x, y);
        text->GetSize(w, h);
        EXPECT_EQ(bandX + x + w, mode->width) << "the text's right edge";
        EXPECT_GT(bandX + x, 0);
        EXPECT_LE(bandY + y + h, mode->height);
        table.Exit(1);
        view.Close();
    }
}

TEST_F(CJoinTableWindowTest, TheWaitWindowStandsOnAGreyJoinTable)
{
    Open(0);
    Passes(2);
    CBitmap* layer = glb->activeScreen->m_persistent;
    ASSERT_NE(layer, nullptr);
    // No pass runs between this call and the reading of the pixel, so OpenWait itself must have
    // greyed the layer.
    view.OpenWait("Opening the table...");
    // A table plate's green face, grey and darker behind the wait window.
    TRGBA colour;
    ASSERT_EQ(layer->GetPixel(140, 100, &colour), 1);
    EXPECT_EQ(colour.r, colour.g);
    EXPECT_EQ(colour.g, colour.b);
    EXPECT_GT(colour.g, 0);
    EXPECT_LT(colour.g, 94);
    view.CloseWait();
}

TEST_F(CJoinTableWindowTest, AReservedTableOpensTheRequestWindow)
{
    Open(1);
    Tables();
    Passes(2);
    // Control 121 stands for table 1002, whose click leads to a request instead of a seat.
    view.Event(kGuiReleased, kJoinTableWindow, 121, 0);
    Passes(3);
    ASSERT_EQ(table.GetState(), EJoinState::Request);
    const std::string problem = CompareGoldenPng(Frame(), 800, 600, "jointable_request");
    EXPECT_EQ(problem, "");
    view.Event(kGuiReleased, kJoinRequestWindow, 106, 0);
    Passes(1);
    EXPECT_EQ(table.GetState(), EJoinState::Idle);
    EXPECT_EQ(view.GetWindow()->GetCtrl(120)->GetState(), XGUI_RELEASED) << "the room is shown again";
}

// The room fills the screen: a click on it (a room arrow) must leave the
// panel's windows in front, or Help, Options, Lobby and the user count are
// gone until the join table is left.
TEST_F(CJoinTableWindowTest, AClickOnTheRoomLeavesThePanelInFront)
{
    Open(0);
    Tables();
    Passes(2);
    CFakeMouse mouse;
    CMouseBase* before = glb->mouse;
    // The fake mouse is a local, so the real one must be back before the test ends. No ASSERT may
    // stand between the two assignments, as its early return would leave glb->mouse pointing at a
    // dead object.
    glb->mouse = &mouse;
    // Gives a window's place in the controller's list, where a smaller number is nearer the front,
    // or -1 if it is not listed. The walk moves the controller's own cursor, so it must not run
    // inside another walk of that list.
    const auto rank = [](const CWindowBase* window) {
        long at = 0;
        for (glb->winCtrl->First(); glb->winCtrl->Exists(); glb->winCtrl->Next(), ++at)
            if (glb->winCtrl->GetWindow() == window)
                return at;
        return -1L;
    };
    // The next room's arrow, pressed and released as a player clicks.
    for (long buttons : { 0, 1, 0 }) {
        mouse.Put(450, 35, buttons);
        glb->winCtrl->MsgHandler(3, 0, 0);
    }
    glb->mouse = before;
    Passes(2);
    EXPECT_EQ(Text(161), "Room 1") << "the arrow took the player to the second room";
    const long room = rank(view.GetWindow());
    ASSERT_GE(room, 0);
    for (CDialog* panel : { view.GetPanel().GetButtonsWindow(), view.GetPanel().GetUsersWindow(),
                            view.GetPanel().GetScrollWindow() }) {
        ASSERT_NE(panel, nullptr);
        EXPECT_LT(rank(panel), room) << "panel window " << panel->GetID() << " went behind the room";
    }
}

TEST_F(CJoinTableWindowTest, TheExitButtonEndsTheJoinTable)
{
    Open(0);
    Passes(1);
    view.GetPanel().Event(kGuiReleased, kPanelButtonsWindow, kPanelExit);
    long done = 0;
    long id = 0;
    long created = 0;
    // Handler is called here rather than through Passes, since its results are the point: done is
    // 1 and id stays 0, so the player leaves without a table.
    ASSERT_EQ(table.Handler(&done, &id, &created), 1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(id, 0);
}

}
