/*
 * Tests a client link that reaches its server through an HTTP proxy, once with a real tinyproxy
 * process and once with a socket that plays a refusing proxy. The first test sends a packet each
 * way through the tunnel and is skipped when tinyproxy cannot be started. The second runs link and
 * proxy in turns within one loop and checks both the request sent and the error kept.
 */
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>

#include "CommLinkHarness.h"

extern char** environ;

namespace {

class CommProxyTest : public CCommTest { };

// tinyproxy on a free loopback port, started from the test's scratch folder.
class CTinyProxy {
public:
    // Also ends the process when a failed ASSERT leaves the test early.
    ~CTinyProxy() { Stop(); }

    bool Start(const std::string& folder, std::string& why)
    {
        const char* program = nullptr;
        // The loop has no break, so the later path wins when both can be run.
        for (const char* candidate : { "/usr/bin/tinyproxy", "/usr/sbin/tinyproxy" })
            if (access(candidate, X_OK) == 0)
                program = candidate;
        if (!program) {
            why = "tinyproxy is not installed (scripts/setup.sh installs it)";
            return false;
        }
        m_port = FreeLoopbackPort();
        std::string config = folder + "/tinyproxy.conf";
        std::ofstream out(config);
        out << "Port " << m_port << "\nListen 127.0.0.1\nTimeout 30\nMaxClients 8\nLogLevel Info\n"
            << "LogFile \"" << folder << "/tinyproxy.log\"\nAllow 127.0.0.1\n";
        // Closing flushes the settings to disk before the new process reads them.
        out.close();
        // With -d tinyproxy stays in the foreground, so the pid from the spawn is the process that
        // Stop has to end.
        const char* argv[] = { program, "-d", "-c", config.c_str(), nullptr };
        if (posix_spawn(&m_pid, program, nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
            // Keeps Stop from signalling a pid that was never set by a successful spawn.
            m_pid = -1;
            why = "tinyproxy cannot be started";
            return false;
        }
        // Ready once it accepts connections.
        bool ready = PumpUntil(
            [&] {
                // Each try takes a new socket, since one whose connect failed cannot be relied on
                // for another.
                int fd = socket(AF_INET, SOCK_STREAM, 0);
                sockaddr_in address {};
                address.sin_family = AF_INET;
                address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                address.sin_port = htons(m_port);
                bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
                close(fd);
                return ok;
            },
            500, 10);
        if (!ready)
            why = "tinyproxy did not start listening on port " + std::to_string(m_port);
        return ready;
    }

    void Stop()
    {
        // The check matters because kill treats 0 and -1 as groups of processes. Waiting after the
        // signal reaps the child, and resetting the pid makes a second Stop harmless.
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            int status = 0;
            waitpid(m_pid, &status, 0);
            m_pid = -1;
        }
    }

    uint16_t Port() const { return m_port; }

private:
    pid_t m_pid = -1;
    uint16_t m_port = 0;
};

TEST_F(CommProxyTest, LinkWorksThroughAnHttpConnectProxy)
{
    CTinyProxy proxy;
    std::string why;
    if (!proxy.Start(ScratchDir(), why))
        GTEST_SKIP() << why;
    CLinkHarness h;
    ASSERT_TRUE(h.Listen());
    // The proxy has to be set before StartClient, which already begins to connect.
    ASSERT_EQ(h.client.SetProxy("127.0.0.1", proxy.Port()), 1);
    ASSERT_TRUE(h.StartClient());
    ASSERT_TRUE(h.Connect()) << h.client.GetErrorMessage();
    // Nine bytes are the eight letters and the terminating zero, so the expected string is built
    // with its length too.
    ASSERT_EQ(h.client.SendRawData("PingPong", 9), 1);
    EXPECT_EQ(ReceiveRaw(h, *h.accepted.front()), std::string("PingPong", 9));
    ASSERT_EQ(h.accepted.front()->SendRawData("PingPong", 9), 1);
    EXPECT_EQ(ReceiveRaw(h, h.client), std::string("PingPong", 9));
}

TEST_F(CommProxyTest, ProxyThatRefusesEndsTheConnection)
{
    // A stand-in proxy that reads the request and refuses it.
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    // The address left the port at 0, so the system chose one; it is read back here for SetProxy.
    socklen_t length = sizeof(address);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);

    CCommRemoteClient link;
    ASSERT_TRUE(link.SetRemoteLocation("127.0.0.1", 7000) && link.SetProxy("127.0.0.1", ntohs(address.sin_port))
        && link.Startup() && link.Connect());
    int fd = -1;
    std::string request;
    long result = 1;
    EXPECT_TRUE(PumpUntil([&] {
        result = link.NonBlockedConnectHandler();
        if (fd < 0) {
            // The accepted socket does not block, so recv returns at once when nothing has come
            // and the link gets its next turn.
            fd = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK);
        } else if (request.find("\r\n\r\n") == std::string::npos) {
            char buffer[512];
            ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
            if (n > 0)
                request.append(buffer, static_cast<size_t>(n));
            // The request may come in pieces and is complete at the blank line. The answer goes
            // out once, as the outer condition is false from then on.
            if (request.find("\r\n\r\n") != std::string::npos) {
                const char answer[] = "HTTP/1.1 403 Filtered\r\nContent-Length: 0\r\n\r\n";
                send(fd, answer, sizeof(answer) - 1, 0);
            }
        }
        return result == 0;
    }));
    // Searching backwards from position 0 matches only at the very start of the request.
    EXPECT_EQ(request.rfind("CONNECT 127.0.0.1:7000 HTTP/1.1\r\n", 0), 0u) << request;
    EXPECT_NE(std::string(link.GetErrorMessage()).find("HTTP/1.1 403 Filtered"), std::string::npos)
        << link.GetErrorMessage();
    if (fd >= 0)
        close(fd);
    close(listener);
}

} // namespace
