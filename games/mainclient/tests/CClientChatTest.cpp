// The client's chat on the real-money road (main states 9 and 10 with the
// program's own steps, the main loop's chat pass, the quit) and the chat of
// the join table, against the loopback chat server over TLS.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CChatPeer.h"
#include "CJoinTable.h"
#include "CJoinTableWindow.h"
#include "CMainClient.h"
#include "CProgramSteps.h"
#include "ConnectTestSupport.h"
#include "common/chat/CChatClient.h"
#include "common/options/CTranslate.h"
#include "common/table/panel/CChatDisplay.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xShell.h"
#include "corekit/base/CKeyboardBase.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/testing/xvfb/GoldenPicture.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CCommNode.h"
#include "xClientChat.h"
#include "xClientSystem.h"
#include "xGameLaunch.h"

namespace {

constexpr long kOwnMessageText = 12;
// The login line as the server must receive it: nick, country and casino, each between two bytes
// of value 1.
const std::string kLogin = "/connect \x01Lucky\x01 \x01NLD\x01 \x01PrimaryCasino\x01";

// A listening socket on 127.0.0.1 that never accepts: the connection is
// made by the system, and no word ever comes back.
class CSilentServer {
public:
    // Binds to port 0, so the system picks a free port, and getsockname reads it back. After a
    // failure m_port stays 0, which makes Listen return false.
    CSilentServer()
    {
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        if (m_socket < 0 || bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0
            || getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        m_port = ntohs(address.sin_port);
    }
    ~CSilentServer()
    {
        if (m_socket >= 0)
            close(m_socket);
    }
    // The object owns its socket, and a copy would close it a second time.
    CSilentServer(const CSilentServer&) = delete;
    CSilentServer& operator=(const CSilentServer&) = delete;
    // Kept apart from the constructor so that FreePort can get a port number on which nothing
    // listens.
    bool Listen() { return m_port && listen(m_socket, 8) == 0; }
    long Port() const { return m_port; }

private:
    int m_socket = -1;
    long m_port = 0;
};

class CClientChatTest : public CConnectTest {
protected:
    void SetUp() override
    {
        CConnectTest::SetUp();
        ASSERT_TRUE(peer.Listen()) << Error();
        // Gives the chat server its turn during the passes of the loop, so that it can answer the
        // client under test.
        onPass = [this](long) { peer.Pass(); };
    }
    void TearDown() override
    {
        // The hook uses the peer, so it is taken away before the peer stops.
        onPass = nullptr;
        peer.Stop();
        CConnectTest::TearDown();
    }

    // A client started directly for real money with the chat server at
    // chatPort and the player of a login answer, at main state 9.
    std::unique_ptr<CMainClient> StartClient(long chatPort, const char* nick = "Lucky")
    {
        auto client = std::make_unique<CMainClient>();
        // EXPECT is used because ASSERT needs a function that returns void. The two ports of 1
        // belong to servers these tests do not use.
        EXPECT_EQ(client->StartUp(&steps, "127.0.0.1", 1, "127.0.0.1", chatPort, "127.0.0.1", 1, nullptr, 0, 0), 1)
            << Error();
        TLoginRecord& login = client->GetLoginRecord();
        login.userId = 41;
        login.nick = nick;
        login.countryCode = "NLD";
        // Jumps over the login states, so the record they would have left has to be filled in
        // first.
        client->SetState(kStateStartChat);
        return client;
    }

    // Ticks the client until it leaves the chat states; the state after each
    // pass.
    static std::vector<unsigned long> RunChatStates(CMainClient& client)
    {
        std::vector<unsigned long> states;
        // The limit keeps a stuck client from hanging the test. The last recorded state is then
        // still a chat state, and the caller's check of back() fails.
        for (long pass = 0; pass < 5000; ++pass) {
            xHandler();
            EXPECT_EQ(client.Ticker(), 1);
            states.push_back(client.GetState());
            if (client.GetState() != kStateStartChat && client.GetState() != kStateConnectChat)
                break;
        }
        return states;
    }

    // The main loop in the lobby (which runs the chat's pass) until done holds.
    static bool InLobbyUntil(CMainClient& client, const std::function<bool()>& done)
    {
        // Sets the lobby state on each call, so a test may call this several times in a row, or
        // straight after RunChatStates.
        client.SetState(kStateLobby);
        for (long pass = 0; pass < 3000; ++pass) {
            // Checked before the pass, so a condition that already holds costs no pass.
            if (done())
                return true;
            xHandler();
            // A client that ends while waiting counts as a failure.
            if (!client.Ticker())
                return false;
        }
        return done();
    }

    // The text of the client's own message box, or an empty string when the box is not open. The
    // box is looked up by its id in the global window list.
    static std::string BoxText()
    {
        TWinEntry* entry = glb->winCtrl->FindEntry(kOwnMessageWindow);
        auto* box = entry ? dynamic_cast<CDialog*>(entry->window) : nullptr;
        const char* text = box ? box->GetTextBuffer(kOwnMessageText, 0) : nullptr;
        return text ? text : "";
    }

    static bool HasLine(CChatClient& chat, const std::string& text)
    {
        // The first character of each stored line stands before the text and is skipped. A line
        // must not be empty, since substr(1) would throw.
        for (const std::string& line : chat.GetLines())
            if (line.substr(1) == text)
                return true;
        return false;
    }

    static long FreePort()
    {
        // The socket is closed on return, which leaves a port number with no listener behind it.
        CSilentServer unused;
        return unused.Port();
    }

    CChatPeer peer;
    // Clients keep using these steps through a pointer, so they live in the fixture and outlast
    // the clients, which are locals of the tests.
    CProgramSteps steps;
};

TEST_F(CClientChatTest, TheChatLogsInWithThePlayersNickAndJoinsTheLobby)
{
    auto client = StartClient(peer.Port());
    const std::vector<unsigned long> states = RunChatStates(*client);
    ASSERT_GE(states.size(), 2u);
    // States are recorded after the tick, so the start state is left within the first pass.
    EXPECT_EQ(states.front(), kStateConnectChat);
    EXPECT_EQ(states.back(), kStateOfflineLog);
    EXPECT_EQ(client->OwnMessageOpen(), 0) << BoxText();
    CChatClient* chat = client->GetChat();
    ASSERT_NE(chat, nullptr);

    // The main loop runs the chat: the login goes out and the answers come in.
    ASSERT_TRUE(InLobbyUntil(*client, [&] { return peer.Channel("Lobby").size() == 1; }));
    // Exactly two messages in this order: the login first, then the join of the lobby channel.
    EXPECT_EQ(peer.Received(), (std::vector<std::string>{ kLogin, "/join Lobby" }));
    ASSERT_TRUE(InLobbyUntil(*client, [&] { return HasLine(*chat, "Welcome Lucky"); }));
    ASSERT_TRUE(InLobbyUntil(*client, [&] { return chat->GetUserList(0)->size() == 1; }));
    // An entry of the user list is the nick, a byte of value 3 and the country code.
    EXPECT_EQ(*chat->GetUserList(0), std::vector<std::string>{ "Lucky\x03NLD" });
}

TEST_F(CClientChatTest, ALoginTheServerRefusesLeavesTheRoadGoingOn)
{
    // The server answers a login without a nick with a line of its own;
    // the client never waits for a word on the login.
    auto client = StartClient(peer.Port(), "");
    const std::vector<unsigned long> states = RunChatStates(*client);
    EXPECT_EQ(states.back(), kStateOfflineLog);
    EXPECT_EQ(client->OwnMessageOpen(), 0) << BoxText();
    ASSERT_NE(client->GetChat(), nullptr);
    // The refusal is seen only here, after the road has already gone on to the lobby.
    ASSERT_TRUE(InLobbyUntil(*client, [&] { return HasLine(*client->GetChat(), "Bad login"); }));
    EXPECT_TRUE(peer.Channel("Lobby").empty()) << "the server let no one in";
}

TEST_F(CClientChatTest, AFailedStartOrConnectionIsShownAndTheLobbyOpensWithoutChat)
{
    // Declared outside the loop, because its port must stay open until the last case has run.
    CSilentServer silent;
    ASSERT_TRUE(silent.Listen());
    const struct {
        const char* what;
        long port;
        const char* text;
        // Passes the client spends in state 10; 0: not counted.
        size_t waits;
    } cases[] = {
        { "no usable port", 0, kChatStartFailedText, 1 },
        { "a port beyond 65535", 70000, kChatStartFailedText, 1 },
        { "nothing listens", FreePort(), "Unable to connect to chatserver", 0 },
        // NETWORKMAXTIMEOUT passes, then the pass that finds the count reached.
        { "a server that never answers", silent.Port(), "Unable to connect to chatserver", kTimeout + 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto client = StartClient(c.port);
        const std::vector<unsigned long> states = RunChatStates(*client);
        EXPECT_EQ(states.back(), kStateOfflineLog);
        if (c.waits) {
            // A failed start still shows state 10 once before the road goes on, which is the 1 in
            // the first two cases.
            EXPECT_EQ(std::count(states.begin(), states.end(), kStateConnectChat), static_cast<long>(c.waits));
        }
        EXPECT_EQ(client->OwnMessageOpen(), 1);
        EXPECT_EQ(BoxText(), c.text) << "one box, the step's own";
        EXPECT_EQ(client->GetChat(), nullptr);
        // The box is found by its window id alone, so it is closed before the next case looks for
        // its own.
        client->CloseOwnMessage();
    }
    // The fixture's server was up all along, and none of the four clients reached it.
    EXPECT_TRUE(peer.Received().empty());
}

TEST_F(CClientChatTest, ALostChatLinkIsToldInTheChatAndTheCasinoGoesOn)
{
    auto client = StartClient(peer.Port());
    RunChatStates(*client);
    CChatClient* chat = client->GetChat();
    ASSERT_NE(chat, nullptr);
    ASSERT_TRUE(InLobbyUntil(*client, [&] { return peer.Channel("Lobby").size() == 1; }));
    // Stopping the server cuts the link while the client is in the lobby.
    peer.Stop();
    ASSERT_TRUE(InLobbyUntil(*client, [&] { return HasLine(*chat, "Lost the connection to the chat server"); }));
    EXPECT_EQ(client->GetChat(), chat) << "the chat stays, quiet";
    // Further passes show that the dead link neither ends the client nor moves it out of the
    // lobby.
    for (int pass = 0; pass < 20; ++pass) {
        xHandler();
        ASSERT_EQ(client->Ticker(), 1);
    }
    EXPECT_EQ(client->GetState(), kStateLobby);
}

TEST_F(CClientChatTest, TheQuitClosesTheChat)
{
    auto client = StartClient(peer.Port());
    RunChatStates(*client);
    ASSERT_TRUE(InLobbyUntil(*client, [&] { return peer.Channel("Lobby").size() == 1; }));
    client->SetState(kStateQuit);
    xHandler();
    // The quit state makes Ticker return 0 on this one pass, with the chat already closed.
    EXPECT_EQ(client->Ticker(), 0);
    EXPECT_EQ(client->GetChat(), nullptr);
    // The client no longer ticks, so the loop only gives the server passes until it notices the
    // closed link.
    for (int pass = 0; pass < 2000 && peer.UserCount() > 0; ++pass) {
        peer.Pass();
        xHandler();
    }
    EXPECT_EQ(peer.UserCount(), 0) << "the server saw the player go";
}

TEST_F(CClientChatTest, ANewNickLogsTheChatInAgainWithoutAJoin)
{
    auto client = StartClient(peer.Port());
    RunChatStates(*client);
    ASSERT_TRUE(InLobbyUntil(*client, [&] { return peer.Channel("Lobby").size() == 1; }));
    client->GetLoginRecord().nick = "Lucky2";
    EXPECT_EQ(xChatLoginAgain(*client), 1);
    // The login and the join made two messages, so the third is the answer to the new nick. The
    // next check shows that it is a login and not a join.
    ASSERT_TRUE(InLobbyUntil(*client, [&] { return peer.Received().size() == 3; }));
    EXPECT_EQ(peer.Received().back(), "/connect \x01Lucky2\x01 \x01NLD\x01 \x01PrimaryCasino\x01");
    client->SetChat(nullptr);
    EXPECT_EQ(xChatLoginAgain(*client), 0) << "without chat there is nothing to log in";
}

TEST_F(CClientChatTest, TheChatIsBackInTheLobbyChannelAfterTheJoinTable)
{
    auto client = StartClient(peer.Port());
    RunChatStates(*client);
    CChatClient* chat = client->GetChat();
    ASSERT_NE(chat, nullptr);
    ASSERT_TRUE(InLobbyUntil(*client, [&] { return peer.Channel("Lobby").size() == 1; }));
    ASSERT_EQ(chat->ChangeChannel("Blackjack"), 1);
    ASSERT_TRUE(InLobbyUntil(*client, [&] { return peer.Channel("Blackjack").size() == 1; }));
    // Leaving the join table (state 23) takes the chat back to the lobby.
    steps.GetJoinTable().Step(*client, kStateJoinTableLeave);
    ASSERT_TRUE(InLobbyUntil(*client, [&] { return peer.Channel("Lobby").size() == 1; }));
    // Going back to the lobby also takes the player out of the game's channel.
    EXPECT_TRUE(peer.Channel("Blackjack").empty());
    EXPECT_STREQ(xChatLobbyChannel(), "Lobby");
}

TEST_F(CClientChatTest, ARealMoneyGameGetsTheChatEmptiedAndPlayForFunNone)
{
    // RunGame is to load the test's own game from this folder. The setting is global, so it is put
    // back at the end.
    xSetProgramFolder(MC_TEST_PLUGINS);
    auto client = StartClient(peer.Port());
    RunChatStates(*client);
    CChatClient* chat = client->GetChat();
    ASSERT_NE(chat, nullptr);
    // Waits for at least one line, since the check at the end would prove nothing on a chat that
    // was empty from the start.
    ASSERT_TRUE(InLobbyUntil(*client, [&] { return HasLine(*chat, "Welcome Lucky"); }));
    client->GetServerMessages().MakeRecord();
    client->SetTableId(1001);
    const struct {
        long mode;
        const char* chat;
    } cases[] = { { kModeRealMoney, "chat" }, { kModeForFun, "no chat" } };
    for (const auto& c : cases) {
        client->SetMode(c.mode);
        EXPECT_EQ(RunGame(*client, "mcplugingame", 0), 1);
        const std::vector<std::string> lines = FileLines("game_call.txt");
        ASSERT_GE(lines.size(), 3u);
        // The game writes down how it was called, and the third line of its file tells whether it
        // was given a chat.
        EXPECT_EQ(lines[2], c.chat);
    }
    EXPECT_TRUE(chat->GetLines().empty()) << "the lobby's lines are not the game's";
    xSetProgramFolder(nullptr);
}

// The join table of real money on a chat client logged in to the loopback
// server, with a second player in the same game's channel.
class CJoinTableChatTest : public CClientChatTest {
protected:
    // The scripted server node takes this id and the client's node is created with it, so the two
    // must agree.
    static constexpr unsigned long kNodeId = 4646;
    void SetUp() override
    {
        CClientChatTest::SetUp();
        server = std::make_unique<CCommNode>();
        ASSERT_TRUE(server->SetLog(0) && server->SetId(kNodeId) && server->SetName("InfoNode")
                    && server->SetObjName("ScriptedUserProcess") && server->InitCommNode(2));
        ASSERT_EQ(node.Create(kNodeId, 0), 1);
        ASSERT_EQ(currency.SetCurrency("$%s"), 1);
        // Replaces the hook of the base fixture. No main client runs here, so the hook also has to
        // tick both chat clients. It is set before LogIn, whose loop moves neither the server nor
        // the ticks itself.
        onPass = [this](long) {
            peer.Pass();
            for (CChatClient* chat : { &lucky, &bob })
                chat->Ticker();
        };
        LogIn(lucky, "Lucky");
        LogIn(bob, "Bob");
    }
    void TearDown() override
    {
        // Leaves the table while its view and the server node still exist. A test may have done so
        // already, so Exit and Close must bear a second call.
        table.Exit(1);
        view.Close();
        server.reset();
        CClientChatTest::TearDown();
    }
    void LogIn(CChatClient& chat, const char* nick)
    {
        ASSERT_EQ(chat.Startup("127.0.0.1", peer.Port(), 0, 1, nullptr, 0), 1) << Error();
        long result = kChatConnectPending;
        for (int pass = 0; pass < 2000 && result == kChatConnectPending; ++pass) {
            // Connect is called again on each pass until it is no longer pending. When the passes
            // run out, the result is still pending and the check below fails.
            result = chat.Connect(1, nick, "NLD", "PrimaryCasino", 1, 0, "Lobby");
            xHandler();
        }
        ASSERT_EQ(result, kChatConnected) << Error();
    }
    // Passes of the loop with the join table's handler until done holds.
    bool Until(const std::function<bool()>& done)
    {
        for (int pass = 0; pass < 3000; ++pass) {
            if (done())
                return true;
            long finished = 0;
            long id = 0;
            long created = 0;
            // A handler that returns 0 ends the wait as failed. The three outputs are needed for
            // the call but not looked at.
            if (!table.Handler(&finished, &id, &created))
                return false;
            xHandler();
        }
        return done();
    }
    void Open()
    {
        TJoinPlayer player;
        player.nick = "Lucky";
        player.balance = 250.0;
        player.userId = 41;
        // What the lobby's chat received stays behind, as on the road.
        lucky.ClearAllData();
        // The view gets its chat before it opens, so that the panel can be built with it.
        view.SetChat(&lucky);
        ASSERT_EQ(view.Open("xrs/qj_lobby.xrs", &table, player, &currency, &setup), 1) << Error();
        // Set after the view has been given the setup to work on and before Init takes it.
        setup.online = 1;
        ASSERT_EQ(table.Init(node.GetNode(), &view, setup), 1) << Error();
        // Only Bob changes channel by hand. Lucky has to get there through the opening of the
        // table, and the wait for two users proves that he did.
        ASSERT_EQ(bob.ChangeChannel("Blackjack"), 1);
        ASSERT_TRUE(Until([&] { return peer.Channel("Blackjack").size() == 2; }));
    }
    std::string UsersLine()
    {
        CDialog* users = view.GetPanel().GetUsersWindow();
        const char* text = users ? users->GetTextBuffer(kPanelUsersText, 0) : nullptr;
        return text ? text : "";
    }
    // Text of one row of the chat box by its control id, or an empty string when there is no chat
    // display.
    std::string ChatRow(long id)
    {
        CChatDisplay* display = view.GetPanel().GetChatDisplay();
        const char* text = display ? display->GetDialog()->GetTextBuffer(id, 0) : nullptr;
        return text ? text : "";
    }
    std::vector<uint8_t> Frame() { return ScreenRgb(); }

    std::unique_ptr<CCommNode> server;
    CInfoNode node;
    CTranslate currency;
    CJoinTable table;
    CJoinTableWindow view;
    TJoinTableSetup setup;
    CChatClient lucky{ nullptr, nullptr };
    CChatClient bob{ nullptr, nullptr };
};

TEST_F(CJoinTableChatTest, ThePlayerListShowsTheGamesChatUsersFromTheLiveChat)
{
    Open();
    ASSERT_TRUE(Until([&] { return lucky.GetUserList(0)->size() == 2; }));
    // Calls the timer by hand with a full interval, so the test need not wait for a second to
    // pass.
    view.TimerHandler(CJoinTableWindow::kTimerMs);
    std::vector<std::string> users = *lucky.GetUserList(0);
    // Sorted because the order in which the server lists the users does not matter here.
    std::sort(users.begin(), users.end());
    EXPECT_EQ(users, (std::vector<std::string>{ "Bob\x03NLD", "Lucky\x03NLD" }));
    EXPECT_EQ(view.GetTotalUsers(), 2);
    EXPECT_EQ(UsersLine(), "Room 1 Users 2");
    EXPECT_EQ(lucky.GetUserList(1), nullptr) << "the timer took the change";

    // Bob leaves the game's channel: the next tick of the 1000 ms timer
    // redraws the list and the count.
    ASSERT_EQ(bob.ChangeChannel("Lobby"), 1);
    ASSERT_TRUE(Until([&] { return lucky.GetUserList(0)->size() == 1; }));
    view.TimerHandler(CJoinTableWindow::kTimerMs);
    // The count drops only after the timer call, since that is what redraws the line.
    EXPECT_EQ(UsersLine(), "Room 1 Users 1");
}

TEST_F(CJoinTableChatTest, LinesComeIntoTheChatBoxAndTheInputGoesOut)
{
    Open();
    CChatDisplay* display = view.GetPanel().GetChatDisplay();
    ASSERT_NE(display, nullptr);
    ASSERT_EQ(bob.SendText("good luck all", 0), 1);
    ASSERT_TRUE(Until([&] { return ChatRow(CChatDisplay::kFirstText) == "good luck all"; }));
    EXPECT_EQ(ChatRow(CChatDisplay::kFirstName), "Bob");

    // Enter in the input line sends it; the server hands it to the channel.
    char* input = display->GetDialog()->GetTextBuffer(CChatDisplay::kInput, 0);
    ASSERT_NE(input, nullptr);
    // Puts the text straight into the input's buffer, and only the Enter key below goes through
    // the callback.
    std::strcpy(input, "thanks Bob");
    TQueueChar enter{};
    enter.key = XKEY_ENTER;
    enter.flags = kKeyFlagDown;
    // The key event travels as an address in a long, so the enter record has to live until the
    // call returns.
    CChatDisplay::ChatCallback(0, kPanelChatWindow, CChatDisplay::kInput, reinterpret_cast<long>(&enter), display);
    EXPECT_STREQ(input, "");
    // A line from a player is a byte of value 3, the nick, a byte of value 4 and the text.
    ASSERT_TRUE(Until([&] { return HasLine(bob, "\x03Lucky\x04thanks Bob"); }));
    ASSERT_TRUE(Until([&] { return ChatRow(CChatDisplay::kFirstText) == "thanks Bob"; }));
    // The newest line is in the first row and the older one has moved down by one.
    EXPECT_EQ(ChatRow(CChatDisplay::kFirstText + 1), "good luck all");

    // A click on Bob's row ignores him: his next line never shows.
    ASSERT_TRUE(Until([&] { return lucky.GetUserList(0)->size() == 2; }));
    // A copy, since the chat may change its own list during later passes.
    const std::vector<std::string> users = *lucky.GetUserList(0);
    const long row = static_cast<long>(std::find(users.begin(), users.end(), "Bob\x03NLD") - users.begin());
    // The list has two users, so a row of 2 would mean that Bob was not found.
    ASSERT_LT(row, 2);
    // The rows are 15 apart, so this is a point just inside the row: 1 for the first user, 16 for
    // the second.
    EXPECT_EQ(view.ToggleIgnoreAt(1 + 15 * row), 1);
    EXPECT_EQ(lucky.IsIgnored("Bob"), 1);
    ASSERT_EQ(bob.SendText("anyone?", 0), 1);
    // Bob's own copy shows that the server has handed the line to the channel. The literals are
    // split because B and a are hex digits and would be read as part of the escapes before them.
    ASSERT_TRUE(Until([&] { return HasLine(bob, "\x03" "Bob\x04" "anyone?"); }));
    // A line that must not appear cannot be waited for, so a fixed number of passes gives it the
    // time to arrive.
    for (int pass = 0; pass < 20; ++pass) {
        long finished = 0;
        long id = 0;
        long created = 0;
        ASSERT_EQ(table.Handler(&finished, &id, &created), 1);
        xHandler();
    }
    // The notice about the ignored player took the first row and has no name beside it, so Bob's
    // last line left no trace.
    EXPECT_EQ(ChatRow(CChatDisplay::kFirstText), "\"Bob\" added to the ignore list");
    EXPECT_EQ(ChatRow(CChatDisplay::kFirstName), "");
    EXPECT_EQ(ChatRow(CChatDisplay::kFirstText + 1), "thanks Bob");

    // Brings the player list up to date with the ignored player before the picture is taken.
    view.TimerHandler(CJoinTableWindow::kTimerMs);
    xHandler();
    xHandler();
    std::vector<uint8_t> frame = Frame();
    // The scrolling text moves all the time, up to the window's right edge.
    PaintOver(frame, 800, 474, 538, 326, 26);
    EXPECT_EQ(CompareGoldenPng(frame, 800, 600, "jointable_chatbox"), "");
}

TEST_F(CJoinTableChatTest, LeavingTheJoinTableEmptiesTheChatsData)
{
    Open();
    ASSERT_EQ(bob.SendText("see you", 0), 1);
    ASSERT_TRUE(Until([&] { return ChatRow(CChatDisplay::kFirstText) == "see you"; }));
    ASSERT_EQ(bob.SendText("and you?", 0), 1);
    // Waits for the line in Lucky's own data, so that there is something to empty when the table
    // is left.
    ASSERT_TRUE(Until([&] { return HasLine(lucky, "\x03" "Bob\x04" "and you?"); }));
    table.Exit(0);
    view.Close();
    EXPECT_TRUE(lucky.GetLines().empty());
    EXPECT_EQ(view.GetPanel().GetChatDisplay(), nullptr);
}

} // namespace
