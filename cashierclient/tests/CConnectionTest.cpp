/*
 * Takes a CConnection through its stages against loopback peers: admission, the address of the
 * cashier process, a link to it, a ping and the request for a node. The Connect helper starts it
 * and then alternates xHandler with the connection's own step until that reports an end,
 * collecting the status texts on the way. Most tests disturb one stage through the peers' scripts
 * and check the final state, the packets that arrived and what was left unreached. The peers run
 * before Connect, except where a server that cannot be reached is the point.
 */
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "CConnection.h"
#include "CashierTestSupport.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/CWindowBase.h"
#include "corekit/SGlobals.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/CCommRemoteClient.h"
#include "corekitcomm/testing/LoopbackPort.h"
#include "corekit/xHandler.h"

namespace {

using Texts = std::vector<std::string>;
// Wait limit given to each connection. Silent peers are waited for up to this limit, so it sets
// how long the failing tests run.
constexpr unsigned long kLimit = 100;

class CConnectionTest : public CCashierTest {
protected:
    void SetUp() override
    {
        CCashierTest::SetUp();
        m_script = std::make_unique<CResData>();
        ASSERT_EQ(m_script->Load("xrs/cashier_main.xrs"), 1) << Error();
        // The failure box is the application's own.
        m_app = std::make_unique<CTestApplication>();
    }
    void TearDown() override
    {
        // The connection was given a raw pointer to the script, so it must go before the script
        // does.
        m_connection.reset();
        m_app.reset();
        m_script.reset();
        CCashierTest::TearDown();
    }
    // Runs the connection to its end against the server; its final state.
    long Connect(const char* trusted = "127.0.0.1", long port = -1)
    {
        m_connection = std::make_unique<CConnection>(m_script.get(), kLimit);
        m_connection->SetTrustedHosts(trusted);
        // A start that is refused gives -1, which keeps it apart from a connection that started
        // and then failed.
        if (!m_connection->Start("127.0.0.1", port < 0 ? server.Port() : port, {}, {}, 0))
            return -1;
        // At most 2000 passes, 20 times the wait limit, so that several waits in a row still fit.
        // A connection that hangs returns its unfinished state and fails the comparison instead of
        // blocking the test.
        for (long pass = 0; pass < 20 * static_cast<long>(kLimit); ++pass) {
            xHandler();
            // The status window's text as the player sees it.
            if (CControlBase* c = WindowControl(kCashierStatusWindow, kCashierStatusText);
                c && c->GetText() && *c->GetText() && (statuses.empty() || statuses.back() != c->GetText()))
                statuses.emplace_back(c->GetText());
            // A nonzero result means the end, good or bad; the state returned below tells which.
            if (m_connection->Connect())
                break;
        }
        return m_connection->GetState();
    }

    std::unique_ptr<CResData> m_script;
    std::unique_ptr<CConnection> m_connection;
    std::unique_ptr<CTestApplication> m_app;
    Texts statuses;
};

TEST_F(CConnectionTest, AdmissionAddressPingAndNodeMakeTheConnection)
{
    StartPeers();
    EXPECT_EQ(Connect(), CConnection::kReady) << Error();
    // The server is asked for admission and address, the process for ping and node. The two lists
    // together show that no request went to the wrong peer or was sent twice.
    EXPECT_EQ(server.Received(), (Texts{"MayEnter", "RequestCashierServer"}));
    EXPECT_EQ(process.Received(), (Texts{"PingPong", "RequestNode"}));
    EXPECT_EQ(statuses, (Texts{"Connecting to the cashier...", "Finding your cashier...",
                               "Opening a secure connection...", "Checking the connection..."}));
    EXPECT_STREQ(m_connection->GetProcessHost(), "127.0.0.1");
    EXPECT_EQ(m_connection->GetProcessPort(), process.Port());
    ASSERT_NE(m_connection->GetNode(), nullptr);
    EXPECT_STREQ(m_connection->GetNode()->GetName(), "CashierCommNode");
    EXPECT_STREQ(m_connection->GetNode()->GetObjName(), "CashierCommObjNode");
    // The node takes the process's port as its id.
    EXPECT_EQ(m_connection->GetNode()->GetId(), static_cast<unsigned long>(process.Port()));
    ASSERT_NE(m_connection->GetLink(), nullptr);
    EXPECT_EQ(m_connection->GetLink()->IsConnected(), 1);
    EXPECT_STREQ(m_connection->GetLink()->GetObjName(), "CashierClientToProcess");
    // Both links are TLS, whatever the proxies say.
    EXPECT_EQ(m_connection->GetLink()->GetEncryption(), 1);
    EXPECT_EQ(m_connection->CloseStatusWindow(), 1);
    EXPECT_FALSE(WindowOpen(kCashierStatusWindow));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CConnectionTest, ARefusedAdmissionFailsAndTheFailureBoxShows)
{
    StartPeers();
    server.Script().admission = TCasinoPeerScript::EAdmission::Refuse;
    server.Script().refusal = "Closed for the night.";
    EXPECT_EQ(Connect(), CConnection::kFailed);
    // After the refusal the address is not even asked for, so the process is not contacted.
    EXPECT_EQ(server.Received(), Texts{"MayEnter"});
    EXPECT_EQ(process.Served(), 0);
    EXPECT_EQ(m_connection->GetNode(), nullptr);
    // The refusal's own text is not shown; the script's failure box is.
    EXPECT_EQ(m_connection->CloseStatusWindow(), 0);
    EXPECT_EQ(boxes, Texts{"Cashier: The cashier cannot be reached now. Please try again later."});
}

TEST_F(CConnectionTest, ASilentServerFailsAfterTheWait)
{
    StartPeers();
    // The server takes the request and does not answer, so it is the wait that ends the
    // connection, not a refusal.
    server.Script().admission = TCasinoPeerScript::EAdmission::Silent;
    EXPECT_EQ(Connect(), CConnection::kFailed);
    EXPECT_EQ(process.Served(), 0);
}

TEST_F(CConnectionTest, AnswersThatNameNoProcessArePassedOverUntilTheWaitEnds)
{
    const std::string port = std::to_string(FreeLoopbackPort());
    // In turn: a value without a port, an empty port, one above 65535, digits followed by letters,
    // a well-formed address under another key, and the key without a value.
    const Texts answers = {"CashierServer=x", "CashierServer=127.0.0.1:", "CashierServer=127.0.0.1:99999",
                           "CashierServer=127.0.0.1:12ab", "UserProcess=127.0.0.1:" + port, "CashierServer"};
    for (const std::string& answer : answers) {
        // Fresh peers for each answer, stopped at the end of the round, so that one round's
        // traffic does not count in the next.
        StartPeers();
        server.Script().userProcess = answer;
        EXPECT_EQ(Connect(), CConnection::kFailed) << answer;
        EXPECT_EQ(process.Served(), 0) << answer;
        server.Stop();
        process.Stop();
    }
}

TEST_F(CConnectionTest, AProcessOnAHostTheScriptDoesNotListIsNotReached)
{
    StartPeers();
    server.Script().userProcess = "CashierServer=localhost:" + std::to_string(process.Port());
    EXPECT_EQ(Connect("127.0.0.1"), CConnection::kFailed);
    EXPECT_EQ(process.Served(), 0);
    // The refused host is not kept.
    EXPECT_STREQ(m_connection->GetProcessHost(), "");
    EXPECT_NE(Error().find("not trusted"), std::string::npos) << Error();
}

TEST_F(CConnectionTest, AProcessOnAListedHostIsReached)
{
    StartPeers();
    // Case does not matter in the comparison, and the list may hold blanks after its semicolons.
    // The host is kept as the server spelled it.
    server.Script().userProcess = "CashierServer=LocalHost:" + std::to_string(process.Port());
    EXPECT_EQ(Connect("127.0.0.1; localhost"), CConnection::kReady) << Error();
    EXPECT_STREQ(m_connection->GetProcessHost(), "LocalHost");
}

TEST_F(CConnectionTest, AProcessThatNeverAnswersTheLinkFailsAfterTheWait)
{
    // A port that takes the connection and never speaks TLS.
    const int silent = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(silent, 0);
    // The zeroed port lets the system choose a free one, which getsockname reads back below.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    // Listening is enough: the system completes the TCP connection without an accept, and the TLS
    // handshake then gets no answer.
    ASSERT_EQ(listen(silent, 4), 0);
    socklen_t size = sizeof(address);
    ASSERT_EQ(getsockname(silent, reinterpret_cast<sockaddr*>(&address), &size), 0);
    StartPeers();
    server.Script().userProcess = "CashierServer=127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    long reached7 = -1;
    onPass = [&](long pass) {
        // Notes the first pass in that stage. The test needs it to show that the connection failed
        // while waiting for the link and not earlier.
        if (reached7 < 0 && m_connection && m_connection->GetState() == CConnection::kWaitProcessLink)
            reached7 = pass;
    };
    EXPECT_EQ(Connect(), CConnection::kFailed);
    // The hook refers to a local variable of this test, so it is removed before that goes out of
    // scope.
    onPass = nullptr;
    // Closing the socket sooner would break the link and end the stage by an error instead of by
    // the wait.
    close(silent);
    ASSERT_GE(reached7, 0);
    EXPECT_EQ(process.Served(), 0);
}

TEST_F(CConnectionTest, AProcessThatDoesNotAnswerThePingFailsAfterTheWait)
{
    StartPeers();
    process.Script().answerPing = false;
    EXPECT_EQ(Connect(), CConnection::kFailed);
    // RequestNode is missing because the node is requested only after the ping has been answered.
    EXPECT_EQ(process.Received(), Texts{"PingPong"});
    EXPECT_EQ(m_connection->GetNode(), nullptr);
}

TEST_F(CConnectionTest, NoServerToReachFailsInItsFirstStage)
{
    // The port was free a moment ago and nothing listens on it.
    EXPECT_EQ(Connect("127.0.0.1", FreeLoopbackPort()), CConnection::kFailed);
    // An unset host (one argument only) fails at once.
    m_connection = std::make_unique<CConnection>(m_script.get(), kLimit);
    EXPECT_EQ(m_connection->Start("", 0, {}, {}, 0), 0);
    EXPECT_STREQ(Error().c_str(), "Failed to set remote location.");
}

} // namespace
