#pragma once
// A fake process manager for the tests of the process-manager link: a child
// process that listens on loopback with the test certificate, takes the one
// link the process under test opens, and plays a script of steps. Every raw
// message it receives is written, one a line with the byte 0xA3 shown as
// '|', to "manager.txt" in the test's working folder.

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

class CCommRemoteServer;

struct TManagerStep {
    enum class EKind {
        Expect, // wait for a raw message that begins with text (others pass)
        Send, // send text (its terminator included) as a raw message
        SendNode, // send text as a node packet for the server end named node
    };
    EKind kind;
    std::string text;
    std::string node;
};

TManagerStep Expect(const std::string& prefix);
TManagerStep Send(const std::string& text);
TManagerStep SendNode(const std::string& node, const std::string& text);

class CFakeProcessManager {
public:
    CFakeProcessManager();
    ~CFakeProcessManager();
    CFakeProcessManager(const CFakeProcessManager&) = delete;
    CFakeProcessManager& operator=(const CFakeProcessManager&) = delete;

    // Listens on 127.0.0.1 at a free port.
    bool Listen();
    long Port() const;
    // Forks the manager, which plays the script and then records what comes
    // until the link closes. Its exit code: 0 good, 10 + n when step n
    // failed, 2 when no link came.
    bool Start(const std::vector<TManagerStep>& script);
    // The manager's exit code; -1 when it had to be killed.
    int Wait(int timeoutMs = 20000);
    void Kill();
    // The lines of manager.txt.
    std::vector<std::string> Received() const;

private:
    std::unique_ptr<CCommRemoteServer> m_listener;
    pid_t m_pid = -1;
};
