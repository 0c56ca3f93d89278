#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The client of the casino's info servers. Before the client plays for real
// money it asks an info server, over one raw text link, whether it may
// connect ("RequestConnection"), where the casino, chat and cashier servers
// are and which proxy configuration to use ("RequestInfo"), and for the
// current server file map srvmap.lst ("GetFileMap"). The servers come from
// xrs/filemap.xrs; when one fails, the caller moves on with SetNextserver.
//
// Each request is a modal loop of main-loop passes (one xHandler each) that
// counts its waits in passes against the time-outs of xrs/filemap.xrs. F11
// (not for the file map) and the player's quit request end a request at
// once with 0; the cancel button of the caller's dialog sets state 12.
//
// The link is TLS with the server's certificate checked, always. Answers
// are outside input: they are read through the bounded readers of
// xInfoAnswers.h, and the file map's announced size is capped before
// anything is allocated.
//
// Lifetime: construct once; Flush before each new start (the next
// SetNextserver reloads the script); delete at the end. A refusal stops the
// rotation until the next Flush.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/info/IpServerConnection.h"

class CCommRemoteClient;
class CProgress;
class CStatic;

// The time-outs of xrs/filemap.xrs ("Data" chunk), in main-loop passes.
struct TInfoTimeouts {
    unsigned long connect = 2000; // IC_CONNECT_TIMEOUT
    unsigned long fileMap = 4000; // RCF_TIMEOUT
    unsigned long fileMapSize = 2000; // RCFS_TIMEOUT
    unsigned long connection = 400; // RCC_TIMEOUT
    unsigned long info = 2000; // RCI_TIMEOUT
    unsigned long minimum = 30; // MIN_TIMEOUT
};

// What xrs/filemap.xrs says: the time-outs, the servers in order (seven
// texts each, in IpServerConnection's order) and the failure messages
// 10007 to 10010 (empty when missing).
struct TInfoScript {
    TInfoTimeouts timeouts;
    std::vector<std::vector<std::string>> servers;
    std::string messages[4];
};

// Reads the script; 0 with the current error when it cannot be loaded.
long xInfoReadScript(const char* path, TInfoScript& out);

class CInfoConnection {
public:
    // The states of a request (also set from outside with SetIcState).
    enum : long {
        IC_STATE_INIT = 1,
        IC_STATE_CONNECT = 2,
        IC_STATE_SEND_CONNECTION = 3,
        IC_STATE_SEND_FILEMAP = 4,
        IC_STATE_SEND_INFO = 5,
        IC_STATE_WAIT_CONNECTION = 6,
        IC_STATE_WAIT_INFO = 7,
        IC_STATE_WAIT_SIZE = 8,
        IC_STATE_WAIT_FILEMAP = 9,
        IC_STATE_REFUSED = 11,
        IC_STATE_FAILED = 12,
        IC_STATE_DONE = 13,
    };

    static constexpr const char* kScriptName = "xrs/filemap.xrs";
    static constexpr const char* kServerList = "srvmap.lst";
    static constexpr const char* kNoServerText = "Unable to connect. Please try again later...";

    CInfoConnection();
    virtual ~CInfoConnection();
    CInfoConnection(const CInfoConnection&) = delete;
    CInfoConnection& operator=(const CInfoConnection&) = delete;

    // Forgets the servers, the script, the refusal, the message, the file
    // map and the last packet; the link stays as it is.
    void Flush();
    // The first server on the first call, the next one after; 0 when none
    // is left (or a refusal was received).
    long SetNextserver();

    long RequestCasinoConnection(CProgress* progress, CStatic* status, const char* statusText);
    long RequestCasinoConnectInfo(CProgress* progress);
    long RequestCasinoFilemap(CProgress* progress);

    void SetIcState(long state) { m_state = state; }
    long GetIcState() const { return m_state; }
    // The refusal text, else the failure message, else the current error
    // text, else null.
    const char* GetErrorMessage();

    const char* GetCasinoIp() const { return m_casinoHost.c_str(); }
    const char* GetCasinoPort() const { return m_casinoPort.c_str(); }
    const char* GetChatIp() const { return m_chatHost.c_str(); }
    const char* GetChatPort() const { return m_chatPort.c_str(); }
    const char* GetCashierIp() const { return m_cashierHost.c_str(); }
    const char* GetCashierPort() const { return m_cashierPort.c_str(); }
    const char* GetProxyConfig() const { return m_proxyConfig.c_str(); }

    // The current server's fields; null or 0 when none is selected.
    const char* GetFilemapServerIP() const;
    const char* GetCasinoName() const;
    long GetFilemapServerPort() const;
    int GetProxyFlag() const;
    const char* GetProxyIP() const;
    int GetProxyCryptFlag() const;
    long GetProxyPort() const;

    const TInfoTimeouts& GetTimeouts() const { return m_timeouts; }
    // True while the link exists (tests).
    bool HasLink() const { return m_link != nullptr; }

private:
    long InitConnect();
    long Connect();
    long DisConnect();
    // One receive-and-parse step of each answer.
    long RCCpoll();
    long RCIpoll();
    long RCFSpoll();
    long RCFpoll();

    // The pass of a request: xHandler, then whether F11 (when asked) or the
    // quit request ends it.
    bool PassEndsRequest(bool testF11);
    // Counts a pass: the count before it.
    unsigned long CountPass(unsigned long& counter, CProgress* progress);
    // Takes the next raw packet (the one before is freed): false when none.
    bool Receive();
    long Send(const std::string& text);
    void SetMessage(int index);
    const IpServerConnection* Current() const;
    long ExpandFileMap();
    void FreePacket();

    TInfoTimeouts m_timeouts;
    void* m_packet = nullptr; // the last received raw packet (xAllocMem)
    long m_packetLength = 0;
    std::vector<std::unique_ptr<IpServerConnection>> m_servers;
    long m_current = -1; // index into m_servers; -1 before the first SetNextserver
    std::unique_ptr<TInfoScript> m_script;
    std::string m_refusal;
    bool m_refused = false;
    const char* m_message = nullptr; // into m_script, or the built-in text
    long m_notConnected = 1;
    long m_state = 0;
    std::unique_ptr<CCommRemoteClient> m_link;
    std::vector<char> m_fileMap; // the packed file map
    int64_t m_fileMapSize = 0; // -1: "Skip"
    std::string m_casinoHost;
    std::string m_casinoPort;
    std::string m_chatHost;
    std::string m_chatPort;
    std::string m_cashierHost;
    std::string m_cashierPort;
    std::string m_proxyConfig;
};

COMMON_PUBLIC_END
