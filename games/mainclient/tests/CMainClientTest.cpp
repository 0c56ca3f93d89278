/*
 * Drives CMainClient through its main states, from start-up to the lobby and out through the quit,
 * without real screens or servers behind the steps. The client calls a scripted steps object,
 * which logs each call and gives the answer the test has set, while the fixture's Run ticks the
 * client and collects the states it passes. Most road tests then compare both lists, so a changed
 * order of states or calls fails them. Later tests cover the message windows, the text layout in
 * them and the cash log switch. The quit request is shared state outside the client, so the
 * fixture clears it around each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CClientSteps.h"
#include "CInfoNode.h"
#include "CMainClient.h"
#include "CMenu.h"
#include "CUPServer.h"
#include "ClientTestSupport.h"
#include "corekit/CKCBL.h"
#include "common/core/CMessageBox.h"
#include "corekit/SGlobals.h"
#include "corekit/base/CFont.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/CCommRemoteClient.h"
#include "db/CDBConn.h"
#include "xClientStartup.h"
#include "xClientSystem.h"

namespace {

// A user-process link that never drains its send queue: the quit must not
// wait for it longer than the network wait allows.
class CStuckLink : public CCommRemoteClient {
public:
    long NonBlockedHandler() override
    {
        // The real-money test compares this count before and after the quit, so it measures how
        // many times the client served the link, without using a clock.
        ++handled;
        return lost ? 0 : 1;
    }
    long IsFlushed() override { return 0; }
    long handled = 0;
    bool lost = false;
};

// Steps that log what they were asked and answer as the test says.
class CScriptedSteps : public CClientSteps {
public:
    long LauncherStep(CMainClient& client) override
    {
        Log("launcher");
        // The whole launcher phase is done in one call: the mode is chosen first, then the local
        // user process is started for play-for-fun, and only after that success is the state moved
        // on. A failed start returns 0 with the state untouched.
        client.SetMode(forFun ? kModeForFun : kModeRealMoney);
        if (forFun && !client.StartForFun(5000, 0.0))
            return 0;
        client.SetLauncherState(kLauncherHandedOver);
        client.SetState(kStateLauncherDown);
        return 1;
    }
    void LauncherEvent(CMainClient&, long type, long, long control, long) override
    {
        if (type == kGuiReleased)
            Log("launcher click " + std::to_string(control));
    }
    // Log returns nothing, so the comma operator runs it first and then yields the scripted
    // answer.
    long ValidateFiles(CMainClient&) override { return Log("validate"), validates; }
    long LoadGameMenu(CMainClient& client) override
    {
        Log("games");
        // Without a menu file the step succeeds and the client gets no menu; RunGame then logs
        // plain "game". With one, every name listed in the file is passed on, and the client takes
        // ownership of the finished menu.
        if (!menuFile.empty()) {
            auto menu = std::make_unique<CMenu>();
            const std::vector<std::string> names = CMenu::ListNames(menuFile.c_str());
            if (!menu->LoadGames(menuFile.c_str(), &names, nullptr))
                return 0;
            client.SetMenu(std::move(menu));
        }
        return 1;
    }
    long Connect(CMainClient& client) override
    {
        Log("connect");
        // The client gets plain pointers to objects of the test, which therefore declares them
        // before the client so that they are destroyed after it.
        client.SetConnection(node, link);
        return 1;
    }
    long Login(CMainClient& client) override
    {
        Log("login");
        client.SetUnfinishedGame(unfinished);
        return 1;
    }
    long RunGame(CMainClient& client, long) override
    {
        const char* module = client.GetMenu() ? client.GetMenu()->GetModule(0) : nullptr;
        return Log(module ? std::string("game ") + module : "game"), 1;
    }
    void DrawBackground(CMainClient&) override { Log("background"); }
    long CreateLobby(CMainClient&) override { return Log("lobby"), 1; }
    void ShowLobby(CMainClient&, long show) override { Log(show ? "show lobby" : "hide lobby"); }
    void StartChat(CMainClient&) override { Log("chat"); }
    long ConnectChat(CMainClient&) override
    {
        Log("chat connect");
        // The counter drops on each call: with chatWaits at 2 the first two calls answer
        // kChatWaiting and the third gives chatAnswer, which makes three "chat connect" entries in
        // the log.
        return chatWaits-- > 0 ? kChatWaiting : chatAnswer;
    }
    long Reconnect(CMainClient&, long* restore) override
    {
        Log("reconnect");
        *restore = 0;
        return 1;
    }
    long OpenConfirmDialog(CMainClient&) override { return Log("question"), 1; }
    long PollConfirmDialog(CMainClient& client) override
    {
        Log("poll");
        // Returning 1 means the question is still open. With questionPasses at 1 the first poll
        // waits and the second stores the answer and returns 0, so a default question logs "poll"
        // twice; with 0 it is answered at the first poll.
        if (questionPasses-- > 0)
            return 1;
        client.SetAnswer(answer);
        return 0;
    }
    void InfoNews(CMainClient&, const TInfoNodeNews& news) override
    {
        // News without a balance leaves no log entry. The cash is cut to whole units to keep the
        // text simple, so 250.0 is logged as "balance 250".
        if (news.haveBalance)
            Log("balance " + std::to_string(static_cast<long>(news.cash)));
    }
    unsigned long LobbyStep(CMainClient&, unsigned long state) override
    {
        Log("state " + std::to_string(state));
        // Answering with the lobby state sends the client back there after a single pass, whatever
        // state it was asked to handle.
        return kStateLobby;
    }

    void Log(const std::string& step) { log.push_back(step); }

    bool forFun = true;
    long validates = 1;
    long unfinished = 0;
    long chatWaits = 0;
    long chatAnswer = kChatLoggedIn;
    long questionPasses = 1;
    // 1 is "yes" and ends the client; 2 is "no" and returns it to the lobby.
    long answer = 1;
    CCommNode* node = nullptr;
    CCommRemoteClient* link = nullptr;
    std::string menuFile;
    std::vector<std::string> log;
};

class CMainClientTest : public CClientTest {
protected:
    void SetUp() override
    {
        CClientTest::SetUp();
        // The campaign state needs this file to exist: without it the client goes from there to
        // the quit. The temporary stream closes at the end of the statement, so the content is on
        // disk before a test starts.
        std::ofstream(kCampaignFile) << std::string(100, ' ');
        xSetUserWantToQuit(0);
    }
    void TearDown() override
    {
        xSetUserWantToQuit(0);
        CClientTest::TearDown();
    }
    // Ticks until the ticker ends the program or the state becomes stop;
    // the main states seen after each pass, repeats folded.
    std::vector<unsigned long> Run(CMainClient& client, unsigned long stop, long limit = 200)
    {
        // States are noted after the tick, so the state a client starts in appears only if it is
        // still there after the first pass. At least one pass is made even when the client already
        // stands in stop.
        std::vector<unsigned long> states;
        for (long pass = 0; pass < limit; ++pass) {
            xHandler();
            const long going = client.Ticker();
            // Only neighbouring repeats are folded; a state that is left and entered again is
            // listed twice.
            if (states.empty() || states.back() != client.GetState())
                states.push_back(client.GetState());
            if (!going) {
                // Run sets this flag but does not reset it, so a test that runs several clients
                // must clear it before each one. It also tells a real end from a run that merely
                // used up its limit.
                ended = true;
                break;
            }
            // The check follows the recording, so stop itself is the last entry. Callers pass 0 to
            // run until the program ends or the limit is reached.
            if (client.GetState() == stop)
                break;
        }
        return states;
    }
    bool ended = false;
    CScriptedSteps steps;
};

TEST_F(CMainClientTest, ForFunRoadToTheLobbyAndTheQuitQuestion)
{
    CMainClient client;
    // With empty hosts and no proxy text the client begins in the launcher; the real-money test
    // gives hosts and begins one state later.
    ASSERT_EQ(client.StartUp(&steps, "", 0, "", 0, "", 0, nullptr, 0, 0), 1) << glb->error.GetError(nullptr);
    EXPECT_EQ(client.GetState(), kStateLauncher);
    EXPECT_EQ(client.GetLauncherState(), kLauncherCampaign);
    EXPECT_NE(client.GetLauncherWindow(), nullptr);
    EXPECT_EQ(Run(client, kStateLobby),
              (std::vector<unsigned long>{ kStateLauncherDown, kStateValidate, kStateCampaign, kStateLogin,
                                           kStateQuickGame, kStateCreateLobby, kStateLobby }));
    EXPECT_EQ(client.GetLauncherWindow(), nullptr) << "the launcher is taken down in state 2";
    EXPECT_EQ(client.GetLobbyReached(), 1);
    ASSERT_NE(client.GetServerMsg(), nullptr) << "the server-message record is made in state 3";
    EXPECT_EQ(client.GetMode(), kModeForFun);
    EXPECT_EQ(steps.log, (std::vector<std::string>{ "launcher", "validate", "games", "login", "background", "lobby" }));

    // An idle lobby stays; a quit request opens the question; "no" returns.
    steps.log.clear();
    steps.answer = 2;
    // Three idle passes fold into one lobby entry.
    EXPECT_EQ(Run(client, 0, 3), (std::vector<unsigned long>{ kStateLobby }));
    xSetUserWantToQuit(1);
    EXPECT_EQ(Run(client, kStateLobby),
              (std::vector<unsigned long>{ kStateQuitRequested, kStateQuestion, kStateLobby }));
    EXPECT_EQ(steps.log, (std::vector<std::string>{ "question", "hide lobby", "poll", "poll", "show lobby" }));
    EXPECT_EQ(xDoUserWantToQuit(), 0) << "the request is cleared after the answer";

    // "Yes" ends through state 32, which tells the local user process.
    steps.answer = 1;
    // No waiting poll this time, so the question is answered in the pass that first polls it.
    steps.questionPasses = 0;
    xSetUserWantToQuit(1);
    EXPECT_EQ(Run(client, 0),
              (std::vector<unsigned long>{ kStateQuitRequested, kStateQuestion, kStateQuit }));
    EXPECT_TRUE(ended);
}

TEST_F(CMainClientTest, RealMoneyRoadOnADirectStart)
{
    // Both nodes carry the same id and name and differ in their object name and InitCommNode
    // argument. The first plays the user process: the test sends from it and later reads from it
    // what the client wrote.
    CCommNode server;
    ASSERT_TRUE(server.SetLog(0) && server.SetId(5150) && server.SetName("InfoNode")
                && server.SetObjName("TestUserProcess") && server.InitCommNode(2));
    CCommNode node;
    ASSERT_TRUE(node.SetLog(0) && node.SetId(5150) && node.SetName("InfoNode") && node.SetObjName("ClientInfoNode")
                && node.InitCommNode(3));
    CStuckLink link;
    steps.forFun = false;
    steps.node = &node;
    steps.link = &link;
    steps.unfinished = 1;
    steps.chatWaits = 2;
    // Keeps the flush wait at the end short, and the expected count of 4 + 5 link calls is built
    // on this value.
    ClientValues().networkMaxTimeout = 5;

    CMainClient client;
    ASSERT_EQ(client.StartUp(&steps, "casino.test", 7000, "chat.test", 7001, "cash.test", 7002,
                             "([ServerProxy=1,0,proxy.test,3128])", 0, 0),
              1)
        << glb->error.GetError(nullptr);
    EXPECT_EQ(client.GetState(), kStateLauncherDown);
    EXPECT_EQ(client.GetMode(), kModeRealMoney);
    EXPECT_EQ(client.GetLauncherWindow(), nullptr) << "a direct start skips the launcher";
    EXPECT_STREQ(client.GetChatHost(), "chat.test");
    EXPECT_EQ(client.GetProxies().Get(EProxyKey::Server).use, 1);
    EXPECT_STREQ(client.GetProxies().GetProxyText(), "([ServerProxy=1,0,proxy.test,3128])");
    // Compared with play for fun, this road adds the connection before the campaign, then the
    // chat, offline log and reconnect states between the login and the quick game.
    EXPECT_EQ(Run(client, kStateLobby),
              (std::vector<unsigned long>{ kStateValidate, kStateConnect, kStateCampaign, kStateLogin,
                                           kStateStartChat, kStateConnectChat, kStateOfflineLog, kStateReconnect,
                                           kStateQuickGame, kStateCreateLobby, kStateLobby }));
    EXPECT_EQ(steps.log,
              (std::vector<std::string>{ "validate", "games", "connect", "login", "chat", "chat connect",
                                         "chat connect", "chat connect", "reconnect", "background", "lobby" }));

    // What the idle receiver reads goes to the lobby's step.
    steps.log.clear();
    ASSERT_TRUE(SendPacket(server, [](CKCBL& p) {
        return p.NewItem("BalanceCheck", KEND) && p.NewItem("Success", KDOUBLE, 250.0, KEND);
    }));
    // One pass is enough to read the packet. An idle lobby logs nothing, so the balance must be
    // the only entry.
    Run(client, 0, 1);
    EXPECT_EQ(steps.log, (std::vector<std::string>{ "balance 250" }));
    EXPECT_DOUBLE_EQ(client.GetLoginRecord().cash, 250.0) << "the next join table starts from it";

    // States of the lobby's own parts go to their step.
    steps.log.clear();
    client.SetState(16);
    EXPECT_EQ(Run(client, kStateLobby), (std::vector<unsigned long>{ kStateLobby }));
    EXPECT_EQ(steps.log, (std::vector<std::string>{ "state 16" }));

    // Quit: "UserQuit" goes out and the flush wait ends at the network wait.
    steps.questionPasses = 0;
    xSetUserWantToQuit(1);
    // Taken just before the quit, so the passes made on the way to the lobby do not count. The 4
    // also relies on questionPasses being 0, which lets the question finish without a waiting
    // poll.
    const long before = link.handled;
    Run(client, 0);
    EXPECT_TRUE(ended);
    EXPECT_EQ(link.handled - before, 4 + 5) << "one check a pass in 13, 20, 31 and 32, then at most "
                                               "NETWORKMAXTIMEOUT waits";
    const std::vector<TPacket> packets = ReceiveAll(server);
    bool quit = false;
    // The client may have sent other packets too, so every item of every packet is searched.
    for (const TPacket& p : packets)
        for (const TItem& item : p)
            quit = quit || item.keyword == "UserQuit";
    EXPECT_TRUE(quit);
}

TEST_F(CMainClientTest, EdgesOfTheRoad)
{
    struct TCase {
        const char* name;
        long validates;
        bool campaignFile;
        bool quitBeforeLobby;
        std::vector<unsigned long> states;
    };
    const TCase cases[] = {
        { "validation fails: straight to the quit", 0, true, false,
          { kStateLauncherDown, kStateValidate, kStateQuit } },
        { "without cam.cas: from 5 to 32", 1, false, false,
          { kStateLauncherDown, kStateValidate, kStateCampaign, kStateQuit } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedSteps scripted;
        scripted.validates = c.validates;
        // SetUp wrote the file once for the whole test and nothing restores it between cases, so
        // the case that removes it has to stay last.
        if (!c.campaignFile)
            std::remove(kCampaignFile);
        CMainClient client;
        ASSERT_EQ(client.StartUp(&scripted, "", 0, "", 0, "", 0, nullptr, 0, 0), 1);
        ended = false;
        EXPECT_EQ(Run(client, 0), c.states);
        EXPECT_TRUE(ended);
    }
}

TEST_F(CMainClientTest, AQuickGameStartsItsGameAfterTheLoginAndEndsTheClientWhenItReturns)
{
    const std::string staged = StagedScript("mc_main.xrs");
    const std::string item = "QUICKGAMESTART = 0";
    // A missing item has to stop the test here, because replace with npos as its position would
    // throw.
    ASSERT_NE(staged.find(item), std::string::npos);
    struct TCase {
        const char* name;
        long id;
        const char* module;
    };
    // order.txt puts game "f" first on the menu; 9999 is on no button.
    const TCase cases[] = { { "a listed game", 3000, "c" }, { "an unlisted id takes the first game", 9999, "f" } };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string script = staged;
        // Each case edits a fresh copy of the staged script; a script already changed to 3000
        // would no longer contain the text being searched for.
        script.replace(script.find(item), item.size(), "QUICKGAMESTART = " + std::to_string(c.id));
        OwnScriptFolder("mc_main.xrs", script);
        // The loaded values must be dropped and read again before the client is made, since the
        // quick game id comes from the script.
        FreeClientScripts();
        ASSERT_EQ(LoadClientScripts(), 1) << glb->error.GetError(nullptr);

        CScriptedSteps scripted;
        scripted.menuFile = std::string(CASINO_TEST_DATA) + "/games/order.txt";
        CMainClient client;
        ASSERT_EQ(client.StartUp(&scripted, "", 0, "", 0, "", 0, nullptr, 0, 0), 1) << glb->error.GetError(nullptr);
        EXPECT_EQ(client.GetQuickGame(), c.id);
        ended = false;
        EXPECT_EQ(Run(client, 0), (std::vector<unsigned long>{ kStateLauncherDown, kStateValidate, kStateCampaign,
                                                                kStateLogin, kStateQuickGame, kStateQuit }));
        EXPECT_TRUE(ended);
        // The scripted RunGame always asks for GetModule(0), yet "c" is expected for 3000 although
        // "f" is first in the file. Its answer must therefore follow the chosen game and not the
        // file order. No background or lobby step is logged on this road.
        EXPECT_EQ(scripted.log, (std::vector<std::string>{ "launcher", "validate", "games", "login",
                                                           std::string("game ") + c.module }));
        // Falling back to the first game changes the module but not the table id, which stays
        // 9999.
        EXPECT_EQ(client.GetTableId(), c.id);
    }
}

TEST_F(CMainClientTest, AQuitRequestBeforeTheLobbyEndsWithoutTheQuestion)
{
    CMainClient client;
    ASSERT_EQ(client.StartUp(&steps, "", 0, "", 0, "", 0, nullptr, 0, 0), 1);
    Run(client, kStateLogin);
    // The login state comes before the lobby, so this request leads straight to the quit, whereas
    // the same state entered from the lobby opens the question.
    client.SetState(kStateQuitRequested);
    EXPECT_EQ(Run(client, 0), (std::vector<unsigned long>{ kStateQuit }));
    EXPECT_TRUE(ended);
    EXPECT_EQ(std::count(steps.log.begin(), steps.log.end(), "question"), 0);
}

TEST_F(CMainClientTest, AClosedForcedQuitMessageEndsWithoutTheQuestion)
{
    CMainClient client;
    ASSERT_EQ(client.StartUp(&steps, "", 0, "", 0, "", 0, nullptr, 0, 0), 1);
    Run(client, kStateLobby);
    static const uint8_t kMsg[] = "Msg\x03\x01Closing\x01The casino closes now.";
    // The order matters: the raw data leaves a message pending, the timer call shows it and clears
    // pending, and closing the shown window sets the leave flag.
    ASSERT_EQ(client.GetServerMessages().HandleRawData(kMsg, sizeof(kMsg)), 1);
    client.TimerHandler(100);
    EXPECT_EQ(client.GetServerMsg()->pending, 0) << "shown in window 10";
    client.CloseServerMessage();
    EXPECT_EQ(client.GetServerMsg()->leave, 1);
    // The pass that sees the flag raises the quit request; the next acts on it.
    EXPECT_EQ(Run(client, 0), (std::vector<unsigned long>{ kStateLobby, kStateQuitRequested, kStateQuit }));
    EXPECT_EQ(std::count(steps.log.begin(), steps.log.end(), "question"), 0);
}

TEST_F(CMainClientTest, ALocalUserProcessThatCannotStartFailsThePlayForFunStart)
{
    // Another server end of the info node holds the id the local user
    // process needs.
    CUPServer other;
    // Kept alive until the end of the test, so the id is still taken when StartForFun tries to use
    // it.
    ASSERT_EQ(other.Start(0, kForFunInfoNodeId), 1) << glb->error.GetError(nullptr);
    CMainClient client;
    EXPECT_EQ(client.StartForFun(5000, 0.0), 0);
    EXPECT_NE(std::string(glb->error.GetError(nullptr)).find("exists already"), std::string::npos)
        << glb->error.GetError(nullptr);
}

TEST_F(CMainClientTest, OwnMessageWindow)
{
    // The free functions find the client object by themselves, so this call has to come before one
    // is constructed.
    EXPECT_EQ(ClientMessageBox("t", "x", 0), 0) << "no client object";
    CMainClient client;
    ASSERT_EQ(client.StartUp(&steps, "", 0, "", 0, "", 0, nullptr, 0, 0), 1);
    EXPECT_EQ(ClientMessageBoxOpen(), 0);
    ASSERT_EQ(ClientMessageBox("MainClient Error!", "Unable to connect to chatserver", 12), 1);
    EXPECT_EQ(ClientMessageBoxOpen(), 1);
    ASSERT_EQ(ClientMessageBox("Second", "replaces the texts", 1), 1) << "the same window is reused";
    // A single close is enough after two messages, which confirms that the second one did not open
    // another window.
    client.CloseOwnMessage();
    EXPECT_EQ(ClientMessageBoxOpen(), 0);
}

TEST_F(CMainClientTest, TheMessageBoxesHoldTheirWholeTextAboveTheirButton)
{
    CMainClient client;
    ASSERT_EQ(client.StartUp(&steps, "", 0, "", 0, "", 0, nullptr, 0, 0), 1);
    std::string words;
    // Gives 90 characters without a line break, so the text can become several lines only by
    // wrapping at the spaces.
    for (int i = 0; i < 18; ++i)
        words += "wait ";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        { "one line", "Please restart the casino" },
        { "two lines", "Unable to connect to chatserver\nPlease try again." },
        { "three lines", "a\nb\nc" },
        { "four lines", "a\nb\nc\nd" },
        { "five lines", "a\nb\nc\nd\ne" },
        { "six lines", "a\nb\nc\nd\ne\nf" },
        { "words that wrap", words },
        { "a word wider than the box", std::string(60, 'w') + " end" },
    };
    // The server's box (window 10, OK 13) and the casino's own (16, OK 15).
    const struct {
        bool server;
        long window;
        long ok;
    } boxes[] = { { true, kServerMessageWindow, 13 }, { false, kOwnMessageWindow, 15 } };
    for (const auto& box : boxes) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (box.server ? " (server)" : " (own)"));
            ASSERT_EQ(box.server ? client.ShowServerMessage("Connection", c.text.c_str(), 1)
                                 : client.ShowOwnMessage("Connection", c.text.c_str(), 1),
                1);
            TWinEntry* entry = glb->winCtrl->FindEntry(box.window);
            // A missing entry and a window of another type both end as null, so the one assertion
            // below covers both.
            auto* window = entry ? dynamic_cast<CDialog*>(entry->window) : nullptr;
            ASSERT_NE(window, nullptr);
            CControlBase* text = window->GetCtrl(kMessageBoxTextControl);
            CControlBase* ok = window->GetCtrl(box.ok);
            ASSERT_NE(text, nullptr);
            ASSERT_NE(ok, nullptr);
            CFont* font = text->GetLook().font;
            ASSERT_NE(font, nullptr);
            long textX = 0, textY = 0, textW = 0, textH = 0, okX = 0, okY = 0, okW = 0, okH = 0, w = 0, h = 0;
            text->GetPos(textX, textY);
            text->GetSize(textW, textH);
            ok->GetPos(okX, okY);
            ok->GetSize(okW, okH);
            window->GetSize(w, h);
            // The text is measured with the font and width of its own control, so wrapping counts
            // as it does in the box. The height is in the upper 16 bits of the result: a value of
            // (36 << 16) + 200 gives 36 after the shift.
            const unsigned long needed = font->GetTextSize(c.text.c_str(), static_cast<short>(textW), 32000, 0);
            EXPECT_LE(static_cast<long>(needed >> 16), textH) << "the text is cut";
            // Together with the next check this orders the box from top to bottom: the text ends
            // before the button starts, and the button ends inside the window.
            EXPECT_LE(textY + textH, okY) << "the text runs under the button";
            EXPECT_LE(okY + okH, h) << "the button is cut";
            EXPECT_LE(textX + textW, w);
            // Both boxes are closed whichever was shown, so each case starts with neither open.
            client.CloseServerMessage();
            client.CloseOwnMessage();
        }
    }
}

}

// The client's OFFLINE_LOG switches the file database's cash log: with it on
// a booking leaves its record in offline.log, with it off none is made.
TEST_F(CMainClientTest, TheOfflineLogSwitchTurnsTheCashLogOnAndOff)
{
    const std::string staged = StagedScript("mc_main.xrs");
    const std::string item = "OFFLINE_LOG = 0";
    ASSERT_NE(staged.find(item), std::string::npos);
    for (long on : { 1L, 0L }) {
        SCOPED_TRACE(on ? "on" : "off");
        std::string script = staged;
        // Works on a copy, so the second round still finds the original item; for "off" the
        // replacement is the same text.
        script.replace(script.find(item), item.size(), "OFFLINE_LOG = " + std::to_string(on));
        OwnScriptFolder("mc_main.xrs", script);
        FreeClientScripts();
        ASSERT_EQ(LoadClientScripts(), 1) << glb->error.GetError(nullptr);
        EXPECT_EQ(glb->offlineLog, on);

        // Removes what the "on" round or an earlier run left, otherwise the "off" round would
        // measure an old record.
        std::filesystem::remove("offline.log");
        CDBConn db;
        ASSERT_EQ(db.Init(), 1);
        c2dbUser user {};
        // Each round gets its own user, "logged1" and then "logged0", so the second does not try
        // to create a name that the first already used.
        const std::string name = "logged" + std::to_string(on);
        std::strcpy(user.userName, name.c_str());
        std::strcpy(user.nick, name.c_str());
        std::strcpy(user.password, "pw");
        long ok = 0;
        ASSERT_EQ(db.CreateUser(&user, 0, 0, 0, &ok), 1);
        ASSERT_EQ(db.IncUserCash(user.id, 12.5, 1, &ok, 0), 1);
        db.Exit();
        // file_size throws for a missing file, so existence is tested first and a missing file
        // counts as 0 bytes. With the log on, creating the user and booking 12.5 together must
        // leave exactly 21 bytes.
        EXPECT_EQ(std::filesystem::exists("offline.log") ? std::filesystem::file_size("offline.log") : 0u,
            on ? 21u : 0u);
    }
}
