// The test game's two halves in two processes over a loopback link: the
// child runs the server table and connects to the test's listening server,
// the test runs the client table. The child reports with its exit code
// (0 good, else the step that failed).
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "common/table/xTableItems.h"
#include "common/testing/TableTestSupport.h"
#include "corekit/SGlobals.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommRemoteClient.h"
#include "corekitcomm/CCommRemoteServer.h"
#include "corekitcomm/xComm.h"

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

size_t OpenDescriptors()
{
    size_t count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir))
            ++count;
        closedir(dir);
    }
    return count;
}

// The attacker and then the honest player, in one child: plain TCP
// connections that never speak, more than the table has descriptors for,
// all closed after a while; then a real link that must get through.
int RunDescriptorFlood(long port, int connections, int holdMs)
{
    std::vector<int> sockets;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The table may not listen yet when the child starts.
    for (int attempt = 0; sockets.size() < static_cast<size_t>(connections) && attempt < 500; ++attempt) {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0)
            return 20;
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
            sockets.push_back(fd);
        } else {
            close(fd);
            poll(nullptr, 0, 10);
        }
    }
    if (sockets.size() != static_cast<size_t>(connections))
        return 20;
    poll(nullptr, 0, holdMs);
    for (int fd : sockets)
        close(fd);
    CCommRemoteClient link;
    if (!(link.SetRemoteLocation("127.0.0.1", port) && link.SetPacketTypes(0, 1) && link.Startup() && link.Connect()))
        return 21;
    for (int pass = 0; pass < kPasses; ++pass) {
        if (!link.NonBlockedConnectHandler())
            return 22;
        if (link.IsConnected())
            return 0;
        ShortWait();
    }
    return 23;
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

TEST_F(CTableBaseLinkTest, AcceptingRecoversOnceDescriptorsFreeUp)
{
    // The table may hold a few descriptors more than it has now; the
    // attacker opens more connections than that.
    constexpr int kRoom = 12;
    constexpr int kConnections = 40;
    TCommLimits limits = xCommGetLimits();
    const TCommLimits saved = limits;
    limits.maxAcceptedLinks = 1000; // the descriptors run out first
    ASSERT_EQ(xCommSetLimits(limits), 1);
    const long port = FreeLoopbackPort();
    ASSERT_NE(port, 0);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(RunDescriptorFlood(port, kConnections, 1500));

    CTestTable server(kNodeTypeServer);
    ASSERT_EQ(server.InitTable(kTestTableId, 0, 0, 0, port), 1) << CurrentError();
    // The sanitizers check an object's type the first time it is used, with
    // a pipe: the current error is used once while descriptors are there.
    xErrorf("%s", "before the flood");
    glb->error.Clear();
    rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
    rlimit low = old;
    low.rlim_cur = OpenDescriptors() + kRoom;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);

    long most = 0;
    int exitCode = -2;
    for (int pass = 0; pass < kPasses && exitCode == -2; ++pass) {
        server.TickComms();
        most = std::max(most, server.comms.GetNumNodes());
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        ShortWait();
    }
    setrlimit(RLIMIT_NOFILE, &old);
    if (exitCode == -2) {
        kill(child, SIGKILL);
        exitCode = WaitChild(child);
    }
    xCommSetLimits(saved);
    EXPECT_LT(most, kConnections) << "the descriptors never ran out";
    EXPECT_EQ(exitCode, 0) << "the honest link was not taken";
    server.ExitTable();
}
