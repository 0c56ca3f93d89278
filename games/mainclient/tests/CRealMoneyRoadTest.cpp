// The real-money road of the program's own steps, from a direct start to the
// lobby (or to the restored game), against the loopback casino server and
// user process running as a program of their own.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "CCampaign.h"
#include "CLogin.h"
#include "CMainClient.h"
#include "CProgramSteps.h"
#include "CReconnect.h"
#include "ConnectTestSupport.h"
#include "common/chat/CChatClient.h"
#include "corekit/SGlobals.h"
#include "corekit/gui/CDialog.h"
#include "corekit/xHandler.h"
#include "corekitcomm/xComm.h"
#include "db/CDBConn.h"
#include "xClientSystem.h"
#include "xLoginStep.h"

// POSIX leaves it to the program to declare this; StartPeers passes it to posix_spawn so that the
// peers' program inherits the test's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
const std::string kTls = std::string(CASINO_TEST_DATA) + "/../../../../libs/common/tests/data/tls/";

// The program's steps with a player at the login and restore windows.
class CPlayerSteps : public CProgramSteps {
public:
    class CPlayerLogin : public CLogin {
    public:
        CPlayerLogin() : CLogin(nullptr) {}
        // Called on every pass, so it has to put up with passes before the window exists and after
        // the login went out. The flag is set before Press, so one login is typed however many
        // passes follow.
        void Act()
        {
            if (GetState() != kWaiting || !GetWindow() || typed)
                return;
            typed = true;
            std::strcpy(GetWindow()->GetTextBuffer(kLoginUserName, 0), "ann");
            std::strcpy(GetWindow()->GetTextBuffer(kLoginPassword, 0), "s3cret-Pw");
            Press(kLoginOk);
        }
        bool typed = false;
    };
    // Answers the restore question once, with the choice set beforehand. The text stays empty
    // until the game is known, so the press is held back until then.
    class CPlayerReconnect : public CReconnect {
    public:
        void Act()
        {
            if (!GetText().empty() && GetState() == kWaiting && !pressed) {
                pressed = true;
                Press(choice);
            }
        }
        // Giving the game up is the default; a test that wants it restored changes this before it
        // runs the client.
        long choice = kReconnectGiveUp;
        bool pressed = false;
    };

    // The step runs on the member window, so Play can type into it while the client waits in the
    // login state.
    long Login(CMainClient& client) override { return LoginStep(client, login); }
    long Reconnect(CMainClient& client, long* restore) override
    {
        // The qualified name is needed: this override hides the base's functions of the same name,
        // among them the one that takes the window to use.
        return CProgramSteps::Reconnect(client, reconnect, restore);
    }
    CPlayerLogin login;
    CPlayerReconnect reconnect;
};

class CRealMoneyRoadTest : public CConnectTest {
protected:
    void SetUp() override
    {
        CConnectTest::SetUp();
        ASSERT_EQ(xCommSetTrustFile((kTls + "ca.pem").c_str()), 1);
        // copy_file throws when the target exists, so each test needs a working directory without
        // a games.txt left from an earlier one.
        fs::copy_file(std::string(CASINO_STAGE_DIR) + "/games.txt", "games.txt");
        ASSERT_EQ(WriteCampaignFile("SPRING"), 1);
        glb->skipValidation = 1;
        // The account is created with "up" as the working directory, the same folder StartPeers
        // names to the peers' program. Going back afterwards keeps relative names such as
        // games.txt valid for the client.
        fs::create_directory("up");
        fs::current_path("up");
        CreateAccount("ann", "s3cret-Pw");
        fs::current_path("..");
    }
    void TearDown() override
    {
        // The function set by Play refers to a client that was local to the test's body and is
        // gone by now.
        onPass = nullptr;
        // Zero stands for no child; kill with pid 0 would signal the test's whole process group.
        // waitpid reaps the child so that no zombie stays behind.
        if (m_peer > 0) {
            kill(m_peer, SIGTERM);
            waitpid(m_peer, nullptr, 0);
        }
        if (m_out >= 0)
            close(m_out);
        CConnectTest::TearDown();
    }

    // Starts the peers' program; its casino server's port (its chat
    // server's in m_chatPort).
    long StartPeers(long table, const char* amount)
    {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            return 0;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's standard output becomes the write end of the pipe, which is how its ports
        // come back.
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        const std::string folder = fs::absolute("up").string();
        const std::string cert = kTls + "server.pem";
        const std::string key = kTls + "server.key";
        const std::string tableText = std::to_string(table);
        // The list holds pointers only, so the strings behind them must live until posix_spawn has
        // returned. The null at the end closes the argument list.
        std::vector<const char*> words = {CASINO_PEERS_PROGRAM, cert.c_str(), key.c_str(), folder.c_str(), "5",
                                          tableText.c_str(), amount, nullptr};
        const int spawned = posix_spawn(&m_peer, CASINO_PEERS_PROGRAM, &actions, nullptr,
                                        const_cast<char* const*>(words.data()), environ);
        posix_spawn_file_actions_destroy(&actions);
        // If the parent kept its write end, a child that died early would show as a 30 second wait
        // instead of an end of file.
        close(pipeEnds[1]);
        m_out = pipeEnds[0];
        if (spawned != 0) {
            // After a failed spawn the pid names no child of ours; zero keeps TearDown from
            // signalling it.
            m_peer = 0;
            return 0;
        }
        std::string line;
        char c = 0;
        pollfd wait{m_out, POLLIN, 0};
        // Reading single bytes stops right behind the first line. The 30000 ms apply to each byte,
        // and a time-out, an end of file or an error ends the loop with what was read so far.
        while (line.find('\n') == std::string::npos && poll(&wait, 1, 30000) > 0 && read(m_out, &c, 1) == 1)
            line += c;
        long casinoPort = 0;
        long userPort = 0;
        // A line "5001 5002 5003" returns 5001 and leaves 5003 in m_chatPort. Fewer than three
        // numbers count as a failed start, reported as 0.
        if (std::sscanf(line.c_str(), "%ld %ld %ld", &casinoPort, &userPort, &m_chatPort) != 3)
            return 0;
        return casinoPort;
    }

    // Ticks the client until the state is stop or it ends; the states seen.
    std::vector<unsigned long> Run(CMainClient& client, unsigned long stop)
    {
        std::vector<unsigned long> states;
        // The bound turns a client that hangs into a wrong list of states instead of a test
        // without end.
        for (long pass = 0; pass < 20000; ++pass) {
            xHandler();
            const long going = client.Ticker();
            // A state held over many passes is noted once, but one entered again later is noted
            // again: A, A, B, A gives A, B, A.
            if (states.empty() || states.back() != client.GetState())
                states.push_back(client.GetState());
            // Tested after the state was noted, so the state that ended the run is the last entry.
            if (!going || client.GetState() == stop)
                break;
        }
        return states;
    }

    // Every pass: the player acts; a message box is noted and closed.
    void Play(CMainClient& client)
    {
        onPass = [this, &client](long) {
            m_steps.login.Act();
            m_steps.reconnect.Act();
            if (client.OwnMessageOpen()) {
                boxes.push_back("box");
                client.CloseOwnMessage();
            }
        };
    }

    CPlayerSteps m_steps;
    pid_t m_peer = 0;
    int m_out = -1;
    long m_chatPort = 0;
    std::vector<std::string> boxes;
};

TEST_F(CRealMoneyRoadTest, FromTheConnectionThroughTheLoginToTheLobby)
{
    // An unfinished game at table 2003 with 12.5 at stake, so the road leads through a restore
    // question.
    const long port = StartPeers(2003, "12.5");
    ASSERT_GT(port, 0);
    CMainClient client;
    ASSERT_EQ(client.StartUp(&m_steps, "127.0.0.1", port, "127.0.0.1", m_chatPort, "127.0.0.1", 1, nullptr, 0, 0), 1)
        << Error();
    Play(client);
    const std::vector<unsigned long> states = Run(client, kStateLobby);
    // The whole list is compared, so a step that is skipped, added or out of order fails the test.
    EXPECT_EQ(states, (std::vector<unsigned long>{kStateValidate, kStateConnect, kStateCampaign, kStateLogin,
                                                  kStateStartChat, kStateConnectChat, kStateOfflineLog,
                                                  kStateReconnect, kStateQuickGame, kStateCreateLobby,
                                                  kStateLobby}))
        << Error();
    EXPECT_EQ(boxes, std::vector<std::string>{});
    EXPECT_NE(client.GetLink(), nullptr);
    const TLoginRecord& record = client.GetLoginRecord();
    EXPECT_EQ(record.userName, "ann");
    EXPECT_EQ(record.nick, "Lucky");
    EXPECT_EQ(record.unfinishedGame, 1);
    // The player gave the unfinished game up.
    EXPECT_TRUE(m_steps.reconnect.pressed);
    EXPECT_EQ(m_steps.reconnect.GetRestore(), 0);
    EXPECT_EQ(client.GetRestoring(), 0);
    EXPECT_EQ(client.GetLobbyReached(), 1);

    // The chat logged in with the player's nick and stands in the lobby's
    // channel; the lobby's passes run it.
    CChatClient* chat = client.GetChat();
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->IsConnected(), 1);
    // The pointer is read again after each tick, because the list may still be empty when the
    // lobby is reached.
    const std::vector<std::string>* users = chat->GetUserList(0);
    for (long pass = 0; pass < 3000 && users->empty(); ++pass) {
        xHandler();
        ASSERT_EQ(client.Ticker(), 1);
    }
    // The escape ends after 03 since N is no hex digit, so the entry is the nick, the byte 3 and
    // "NLD".
    EXPECT_EQ(*users, std::vector<std::string>{"Lucky\x03NLD"});
}

TEST_F(CRealMoneyRoadTest, ARestoredGameIsLaunchedAtItsTable)
{
    const long port = StartPeers(2003, "12.5");
    ASSERT_GT(port, 0);
    // Has to be set before the first pass, as the window presses what stands here once the
    // question is up.
    m_steps.reconnect.choice = kReconnectRestore;
    CMainClient client;
    ASSERT_EQ(client.StartUp(&m_steps, "127.0.0.1", port, "127.0.0.1", m_chatPort, "127.0.0.1", 1, nullptr, 0, 0), 1)
        << Error();
    Play(client);
    const std::vector<unsigned long> states = Run(client, kStateGame);
    ASSERT_EQ(states.back(), kStateGame) << Error();
    EXPECT_EQ(m_steps.reconnect.GetText(), "Your last game of Caribbean Stud Poker was not finished. At stake: "
                                           "12.50. Restore the game to finish it, or give it up.");
    EXPECT_EQ(client.GetRestoring(), 1);
    // Table 2003 belongs to game 2000, and the client keeps both numbers.
    EXPECT_EQ(client.GetTableId(), 2003);
    EXPECT_EQ(client.GetRestoreGameId(), 2000);
}

TEST_F(CRealMoneyRoadTest, ARefusedAdmissionIsShownAndTheClientEndsThroughTheQuit)
{
    // This test scripts the fixture's own casino server and does not call StartPeers, so m_peer
    // stays 0 and TearDown has no child to stop.
    casino.Script().admission = TCasinoPeerScript::EAdmission::Refuse;
    ASSERT_TRUE(casino.Listen(0, (kTls + "server.pem").c_str(), (kTls + "server.key").c_str())) << Error();
    CMainClient client;
    // The chat port 1 is a mere filler: the states expected below end before any chat step.
    ASSERT_EQ(client.StartUp(&m_steps, "127.0.0.1", casino.Port(), "127.0.0.1", 1, "127.0.0.1", 1, nullptr, 0, 0),
              1)
        << Error();
    Play(client);
    const std::vector<unsigned long> states = Run(client, 0);
    EXPECT_EQ(states, (std::vector<unsigned long>{kStateValidate, kStateConnect, kStateQuit}));
    EXPECT_EQ(boxes, std::vector<std::string>{"box"});
    // The admission question is all the casino received, so nothing of a login was sent after the
    // refusal.
    EXPECT_EQ(casino.Received(), std::vector<std::string>{"MayEnter"});
    EXPECT_FALSE(m_steps.login.typed);
}

} // namespace
