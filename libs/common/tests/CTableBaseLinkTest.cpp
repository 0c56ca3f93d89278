// The test game's two halves in two processes over a loopback link: the
// child runs the server table and connects to the test's listening server,
// the test runs the client table. The child reports with its exit code
// (0 good, else the step that failed).
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

#include "TableTestSupport.h"
#include "common/xTableItems.h"
#include "corekitcomm/CCommRemoteClient.h"
#include "corekitcomm/CCommRemoteServer.h"

namespace {

class CTableBaseLinkTest : public CTableTest {};

constexpr int kPasses = 20000;

void ShortWait()
{
    poll(nullptr, 0, 1);
}

std::unique_ptr<CCommRemoteClient> s_accepted;

long OnAccept(CCommRemoteServer* server, void*, long)
{
    auto link = std::make_unique<CCommRemoteClient>();
    if (!(link->SetPacketTypes(0, 1) && link->Startup() && link->SetConnectFromServer(server)))
        return 0;
    s_accepted = std::move(link);
    return 1;
}

// The child: the server table, its link to the test, and the server's passes
// until the test goes away.
int RunServerChild(long port)
{
    CTestTable server(kNodeTypeServer);
    if (!server.InitTable(kTestTableId, 0, 0, 0, 0))
        return 10;
    CCommRemoteClient link;
    if (!(link.SetRemoteLocation("127.0.0.1", port) && link.SetPacketTypes(0, 1) && link.Startup() &&
          link.Connect()))
        return 11;
    long served = 0;
    for (int pass = 0; pass < kPasses; ++pass) {
        if (!link.IsConnected()) {
            if (!link.NonBlockedConnectHandler())
                return 12;
        } else if (!link.NonBlockedHandler()) {
            server.ExitTable();
            return served == 1 ? 0 : 13; // the test is done and gone
        }
        if (!ServerPass(server, &served))
            return 14;
        ShortWait();
    }
    return 15;
}

int WaitChild(pid_t pid)
{
    for (int waited = 0; waited < 10000; waited += 5) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        poll(nullptr, 0, 5);
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    return -1;
}

} // namespace

TEST_F(CTableBaseLinkTest, HalvesInTwoProcessesExchangePlayerChunks)
{
    CCommRemoteServer listener;
    ASSERT_TRUE(listener.SetBindAddress("127.0.0.1") && listener.SetPortA(0) &&
                listener.SetCallbackFunction(OnAccept, nullptr, 0) && listener.Startup() && listener.StartListen())
        << listener.GetErrorMessage();
    for (int pass = 0; pass < 100 && !listener.RemoteServerRunning(); ++pass)
        ASSERT_EQ(listener.NonBlockedStartListenHandler(), 1) << listener.GetErrorMessage();
    const long port = listener.GetPortA();

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(RunServerChild(port)); // no exit handlers: the test's state is not the child's

    // The client table opens once the server's link is here, so that nothing
    // it sends waits for a partner.
    for (int pass = 0; pass < kPasses && !(s_accepted && s_accepted->IsConnected()); ++pass) {
        listener.NonBlockedHandler();
        ShortWait();
    }
    ASSERT_TRUE(s_accepted && s_accepted->IsConnected());

    CTestTable client(kNodeTypeClient);
    ASSERT_EQ(client.InitTable(kTestTableId, 1, 0, 0, 0), 1) << CurrentError();
    TExchange ex;
    for (int pass = 0; pass < kPasses && !ex.Done(); ++pass) {
        ASSERT_EQ(s_accepted->NonBlockedHandler(), 1) << s_accepted->GetErrorMessage();
        ASSERT_TRUE(ClientPass(client, ex)) << CurrentError();
        ShortWait();
    }
    for (int pass = 0; pass < kPasses && !s_accepted->IsFlushed(); ++pass)
        s_accepted->NonBlockedHandler();
    s_accepted->Disconnect();
    s_accepted.reset();
    client.ExitTable();
    EXPECT_EQ(WaitChild(child), 0);

    ExpectExchanged(ex);
}
