#pragma once
// The cashier's way from its two start arguments (cashier host and port) to
// a node on the player's cashier process, one step per call of Connect
// (the application's ticker calls it once per pass):
//
//   cashier server (raw texts, each with its zero byte)
//     "MayEnter"              "Yes..." admits; any other answer refuses
//     "RequestCashierServer"  "CashierServer...=<host>:<port>"
//   cashier process (its own link)
//     "PingPong"              "PingPong..."
//     "RequestNode"           then the client end of the node
//                             "CashierCommNode", its id the process's port
//
// Both links are TLS with the server's certificate verified, whatever the
// proxy settings or the server say. The cashier process is reached only on
// a host of the trusted list the cashier's script gives (names separated by
// ',' or ';'): a forged answer of the first server cannot send the login
// elsewhere. Every wait ends after the pass limit (NETWORKMAXTIMEOUT) and
// fails the connection.
//
// While it works, status window 410 of the cashier's script shows the step
// (control 403: strings 20200 connecting, 20201 asking for the cashier
// process, 20205 reaching it, 20202 checking the link). The connection owns
// both links, the node and the status window; the application borrows the
// link and the node once the connection is ready.

#include <cstdint>
#include <memory>
#include <string>

class CCommNode;
class CCommRemoteClient;
class CDialog;
class CResData;

constexpr long kCashierStatusWindow = 410;
constexpr long kCashierStatusText = 403;

struct TCashierProxy {
    std::string host;
    long port = 0;
    long on = 0;
    long crypt = 0;
};

class CConnection {
public:
    enum : long {
        kStart = 1,
        kWaitServer = 2,
        kSendMayEnter = 3,
        kWaitAdmission = 4,
        kRequestProcess = 5,
        kWaitProcess = 6,
        kWaitProcessLink = 7,
        kPauseProcess = 8,
        kSendPing = 9,
        kWaitPing = 10,
        kPausePing = 11,
        kRequestNode = 12,
        kPauseNode = 13,
        kFailed = 14,
        kReady = 15,
    };
    // Passes of each pause.
    static constexpr long kPausePasses = 30;

    // script: the cashier's, lent; limit: the passes of a wait.
    CConnection(CResData* script, unsigned long limit);
    // Sends what waits on the link, then closes both links.
    ~CConnection();
    CConnection(const CConnection&) = delete;
    CConnection& operator=(const CConnection&) = delete;

    // The callback of the status window (its cancel button is the
    // application's to act on).
    void SetStatusCallback(void (*callback)(long, long, long, long, void*), void* data)
    {
        m_statusCallback = callback;
        m_statusData = data;
    }
    // Hosts on which a cashier process may be reached.
    void SetTrustedHosts(const char* hosts) { m_trustedHosts = hosts ? hosts : ""; }

    // Stores the settings, opens the status window and starts the first
    // link; nonzero on success (else the current error says why).
    long Start(const char* host, long port, const TCashierProxy& serverProxy, const TCashierProxy& processProxy,
        long logFlag);
    // One step: 0 while working, 1 when finished (failed or ready).
    long Connect();
    long IsReady() const { return m_state == kReady ? 1 : 0; }
    long GetState() const { return m_state; }
    // 1 when ready (the window closes); else the failure box (strings 20203
    // and 20204) shows, is waited for, and the result is 0.
    long CloseStatusWindow();

    CCommNode* GetNode() { return m_node.get(); }
    CCommRemoteClient* GetLink() { return m_link.get(); }
    const char* GetProcessHost() const { return m_processHost.c_str(); }
    long GetProcessPort() const { return m_processPort; }
    // The ping's round trip in milliseconds (0 before the answer).
    uint64_t GetPingTime() const { return m_pingTime; }

private:
    long CreateConnection();
    long CreateProcessLink();
    long CreateNode();
    void CloseLink();
    void DropNode();
    // 1 connected, 2 still connecting, 0 failed.
    long LinkState();
    // The link being made: once open, a short pause and then the next state;
    // a link that fails or takes longer than the wait fails the connection.
    void AwaitLink(long next);
    // One raw answer (its text), or false when none is there.
    bool PollAnswer(std::string& text);
    long SendText(const char* text);
    void SetStatus(long stringId);
    // The counter's value before the pass, then one more.
    long Count() { return m_counter++; }
    bool Waited() { return Count() > static_cast<long>(m_limit); }
    bool Paused() { return Count() > kPausePasses; }
    void Fail() { m_state = kFailed; }

    std::unique_ptr<CCommNode> m_node;
    std::unique_ptr<CCommRemoteClient> m_link;
    CResData* m_script;
    std::unique_ptr<CDialog> m_window;
    long m_state = 0;
    std::string m_host;
    long m_port = 0;
    TCashierProxy m_serverProxy;
    TCashierProxy m_processProxy;
    std::string m_processHost;
    long m_processPort = 0;
    long m_counter = 0;
    unsigned long m_limit;
    uint64_t m_pingStart = 0;
    uint64_t m_pingTime = 0;
    long m_log = 0;
    std::string m_trustedHosts;
    void (*m_statusCallback)(long, long, long, long, void*) = nullptr;
    void* m_statusData = nullptr;
};
