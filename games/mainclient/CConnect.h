#pragma once
// The real-money connection, made after the real-money start has found the
// casino server: the casino server is asked for admission ("MayEnter") and
// for the player's user process ("RequestUserProcess"); the user process is
// then reached over its own link, checked with "PingPong" and asked for the
// information node ("RequestNode"), whose client end is made here with the
// user process's port as its id. Login, lobby and games then talk to the
// user process through that node and link. The object owns both for the rest
// of the program; the client borrows them.
//
// Both links are TLS with the server's certificate verified, whatever the
// proxy settings say. The user process the casino server names is reached
// only when it is on the casino server's own host or on a host of the
// trusted list, so a forged answer cannot send the login elsewhere.
//
// Start is a modal loop of main-loop passes that shows dialog 130 of the
// process script with a status text; it keeps the window up for short
// pauses even when the servers answer at once, and ends in a message box
// on a refusal or a time-out (NETWORKMAXTIMEOUT passes per wait).

#include <memory>
#include <string>

class CCommNode;
class CCommRemoteClient;
class CDialog;

constexpr long kConnectWindow = 130;
constexpr long kConnectStatus = 104;

class CConnect {
public:
    enum : long {
        kStart = 1,
        kWaitCasino = 2,
        kSendMayEnter = 3,
        kWaitAdmission = 4,
        kRequestUserProcess = 5,
        kWaitUserProcess = 6,
        kWaitUserProcessLink = 7,
        kPauseUserProcess = 8,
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

    CConnect();
    ~CConnect();
    CConnect(const CConnect&) = delete;
    CConnect& operator=(const CConnect&) = delete;

    // Hosts besides the casino server's own on which a user process may be
    // reached (names separated by ',' or ';'; empty: none).
    void SetTrustedHosts(const char* hosts) { m_trustedHosts = hosts ? hosts : ""; }

    // 1 when the node is ready on the user-process link; 0 otherwise (a
    // set-up failure leaves its text as the current error).
    int Start(const char* casinoHost, long casinoPort, long casinoProxy, long casinoCrypt,
              const char* casinoProxyHost, long casinoProxyPort, long upProxy, long upCrypt, const char* upProxyHost,
              long upProxyPort, long nodeLog);

    CCommNode* GetNode() { return m_node.get(); }
    CCommRemoteClient* GetLink() { return m_link.get(); }
    long GetState() const { return m_state; }
    // Where the casino server sent the client (empty before its answer).
    const char* GetUserProcessHost() const { return m_upHost.c_str(); }
    long GetUserProcessPort() const { return m_upPort; }
    // Main-loop passes the last Start ran.
    long GetPasses() const { return m_passes; }
    // The text of the last refusal (empty when none).
    const char* GetRefusal() const { return m_refusal.c_str(); }

private:
    long CreateCasinoLink();
    long CreateUserProcessLink();
    long CreateNode();
    void CloseLink();
    // The node goes; the country list forgets it first.
    void DropNode();
    // 1 connected, 2 still connecting, 0 failed.
    long LinkState();
    // One raw answer (its text), or false when none is there.
    bool PollAnswer(std::string& text);
    long SendText(const char* text);
    void SetStatus(long stringId);
    // The counter's value before the pass, then one more.
    long Count() { return m_counter++; }
    void Step();
    void Fail(const char* refusal);

    std::unique_ptr<CCommNode> m_node;
    std::unique_ptr<CCommRemoteClient> m_link;
    std::unique_ptr<CDialog> m_window;
    long m_state = 0;
    std::string m_casinoHost;
    long m_casinoPort = 0;
    long m_casinoProxy = 0;
    long m_casinoCrypt = 0;
    std::string m_casinoProxyHost;
    long m_casinoProxyPort = 0;
    long m_upProxy = 0;
    long m_upCrypt = 0;
    std::string m_upProxyHost;
    long m_upProxyPort = 0;
    long m_counter = 0;
    long m_passes = 0;
    std::string m_upHost;
    long m_upPort = 0;
    long m_nodeLog = 0;
    std::string m_refusal;
    bool m_hasRefusal = false;
    std::string m_trustedHosts;
    // A set-up failure returns at once without the message box.
    bool m_setupFailed = false;
};
