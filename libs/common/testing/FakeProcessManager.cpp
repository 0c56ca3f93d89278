/*
 * Plays the process manager in a forked child, so that the process under test talks to a real peer
 * over loopback. Listen opens the port in the parent, Start forks, and the child accepts the link
 * and runs the script while the parent goes on with the test. The two halves share no memory after
 * the fork: results come back through the exit code, read by Wait, and the record file, read by
 * Received.
 */
#include "common/testing/FakeProcessManager.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "corekit/ansi/xMemory.h"
#include "corekitcomm/CCommRemoteClient.h"
#include "corekitcomm/CCommRemoteServer.h"
#include "corekitcomm/SXPacket.h"

namespace {

// With the 1 ms pause of each pass, a wait gives up after 20 seconds or a little more; the count
// starts anew for each message.
constexpr int kPasses = 20000;
constexpr const char* kRecordFile = "manager.txt";

// Set by OnAccept while RunManager drives the listener, thus in the child; the parent's copy stays
// empty.
std::unique_ptr<CCommRemoteClient> s_link;

long OnAccept(CCommRemoteServer* server, void*, long)
{
    auto link = std::make_unique<CCommRemoteClient>();
    if (!(link->SetPacketTypes(1, 1) && link->Startup() && link->SetConnectFromServer(server)))
        return 0;
    s_link = std::move(link);
    return 1;
}

void ShortWait()
{
    poll(nullptr, 0, 1);
}

void Record(const char* text)
{
    std::string line(text);
    for (char& c : line)
        if (c == '\xA3')
            c = '|';
    // Opened and closed for each message, so the lines survive both _exit and a SIGKILL, which
    // flush no streams.
    std::ofstream(kRecordFile, std::ios::app) << line << '\n';
}

// The next raw message (recorded), or false when the link broke or none
// came in time.
bool NextMessage(std::string* text)
{
    for (int pass = 0; pass < kPasses; ++pass) {
        if (!s_link->NonBlockedHandler())
            return false;
        void* data = nullptr;
        long length = 0;
        if (s_link->RecvRawData(&data, &length)) {
            *text = static_cast<const char*>(data);
            xFreeMem(data, __FILE__, __LINE__);
            Record(text->c_str());
            return true;
        }
        ShortWait();
    }
    return false;
}

int RunManager(CCommRemoteServer& listener, const std::vector<TManagerStep>& script)
{
    // Both ends need their handler run: the listener to accept, then the new link to finish
    // connecting.
    for (int pass = 0; pass < kPasses && !(s_link && s_link->IsConnected()); ++pass) {
        listener.NonBlockedHandler();
        if (s_link)
            s_link->NonBlockedHandler();
        ShortWait();
    }
    if (!s_link || !s_link->IsConnected())
        return 2;
    for (size_t n = 0; n < script.size(); ++n) {
        const TManagerStep& step = script[n];
        bool done = false;
        if (step.kind == TManagerStep::EKind::Expect) {
            std::string text;
            // Messages that don't match are used up, so order counts: if "A" comes before "B",
            // expecting "B" and then "A" fails at the second step.
            while (!done && NextMessage(&text))
                done = text.compare(0, step.text.size(), step.text) == 0;
        } else if (step.kind == TManagerStep::EKind::Send) {
            done = s_link->SendRawData(step.text.c_str(), static_cast<long>(step.text.size()) + 1)
                && s_link->NonBlockedHandler();
        } else {
            // Unlike a raw Send, the size leaves out the terminator.
            TCommPacketPtr packet = xCommNewNodePacket(
                0, 0, kCommServerEnd, step.node.c_str(), step.text.c_str(), static_cast<uint32_t>(step.text.size()));
            done = packet && s_link->SendNodePacket(packet.get()) && s_link->NonBlockedHandler();
        }
        // A failure at the third step (n = 2) gives 12. An exit status keeps eight bits, so codes
        // tell steps apart up to n = 245.
        if (!done)
            return 10 + static_cast<int>(n);
    }
    // Whatever else comes, until the process under test closes the link.
    std::string text;
    while (NextMessage(&text)) { }
    return 0;
}

} // namespace

TManagerStep Expect(const std::string& prefix)
{
    return { TManagerStep::EKind::Expect, prefix, {} };
}

TManagerStep Send(const std::string& text)
{
    return { TManagerStep::EKind::Send, text, {} };
}

TManagerStep SendNode(const std::string& node, const std::string& text)
{
    return { TManagerStep::EKind::SendNode, text, node };
}

CFakeProcessManager::CFakeProcessManager() = default;

CFakeProcessManager::~CFakeProcessManager()
{
    Kill();
}

// Waits for the killed child so that no zombie stays, then forgets its id; a second call, or the
// destructor after Wait, does nothing.
void CFakeProcessManager::Kill()
{
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }
}

bool CFakeProcessManager::Listen()
{
    m_listener = std::make_unique<CCommRemoteServer>();
    // Port 0 lets the system choose a free port, which Port reports once listening has begun.
    if (!(m_listener->SetBindAddress("127.0.0.1") && m_listener->SetPortA(0)
            && m_listener->SetCallbackFunction(OnAccept, nullptr, 0) && m_listener->Startup()
            && m_listener->StartListen()))
        return false;
    for (int pass = 0; pass < 100 && !m_listener->RemoteServerRunning(); ++pass)
        if (!m_listener->NonBlockedStartListenHandler())
            return false;
    return m_listener->RemoteServerRunning() != 0;
}

long CFakeProcessManager::Port() const
{
    return m_listener ? m_listener->GetPortA() : 0;
}

// Needs Listen first: the child inherits the listening socket and its own copy of the script.
bool CFakeProcessManager::Start(const std::vector<TManagerStep>& script)
{
    if (!m_listener)
        return false;
    m_pid = fork();
    if (m_pid < 0)
        return false;
    if (m_pid == 0) {
        const int code = RunManager(*m_listener, script);
        // No exit handlers: the test's state is not the child's.
        _exit(code);
    }
    return true;
}

// Looks every 5 ms without blocking, at least once even for a timeout of 0. The result is also -1
// when no manager runs or a signal ended it.
int CFakeProcessManager::Wait(int timeoutMs)
{
    if (m_pid <= 0)
        return -1;
    for (int waited = 0; waited <= timeoutMs; waited += 5) {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        poll(nullptr, 0, 5);
    }
    Kill();
    return -1;
}

// The path is relative and the file is appended to, so the test must still be in the folder it had
// at Start, and an earlier manager's lines there come first. No file gives an empty list.
std::vector<std::string> CFakeProcessManager::Received() const
{
    std::vector<std::string> lines;
    std::ifstream file(kRecordFile);
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}
