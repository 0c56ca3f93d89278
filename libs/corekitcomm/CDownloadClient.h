#pragma once
#include "corekit/xExport.h"
COREKITCOMM_PUBLIC_BEGIN
// The FTP download client: one session with one FTP site, over which packed
// files are fetched into the working folder. It never blocks: Connect and
// RetrieveFile only ask, and Update, called once per main-loop pass, moves
// the session on and runs the callbacks (the log) from inside that call.
//
// The session is always FTP with explicit TLS for the commands and the
// data: the login and the files never cross the network in the clear. The
// site's certificate is checked against the library's trust (xComm.h) and
// against the site's name. Passive mode is the default.
//
// Life of a session:
//   CDownloadClient* c = CDownloadClient::New(site);   // the caller deletes it
//   c->Startup(); c->Connect(site); c->SetLoginName(..); c->SetLoginPassword(..);
//   each pass: c->Update() (0: the session failed, for good);
//   once IsWaitingForUserCommands() is 1: RetrieveFile(local, remote)...;
//   IsUserCommands() stays 1 until every queued file is done;
//   each finished file leaves a note (IsDownloadedNote, GetDownloadedNote);
//   Disconnect(); delete c;
//
// A site is a host name or numeric address with an optional ":port"
// (an IPv6 address in brackets); the default port is 21. Remote names are
// relative to the login folder; each of their parts is sent escaped, so no
// name can change the request. Local names go through the file layer; their
// folders are made when missing.
//
// Resume: SetDownloadStartPosition before RetrieveFile keeps that many bytes
// of the local file and asks the site for the rest. SetDownloadSize gives the
// whole file's size: more bytes than that, or fewer at the end, fail the
// transfer. Both apply to the next RetrieveFile only. Without a size, a file
// may not pass kMaxFileBytes.
//
// Log lines (the protocol's commands and answers and the client's own
// events) go to the application's callback and, once LogEnable was called,
// to the client's log file. The password never appears in them.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "corekitcomm/CCommLogFile.h"

// One log line; user is the pointer given with the callback.
using TDownloadLogCallback = void (*)(const char* line, void* user);

class CDownloadClient {
public:
    // The client's log file.
    static constexpr const char* kLogFileName = "ftpclient.log";
    // Largest file taken when no size was given (bytes).
    static constexpr uint64_t kMaxFileBytes = 1ull << 32;
    // The parts of a session that wait for the site give up after these.
    static constexpr long kConnectTimeoutSeconds = 30;
    static constexpr long kResponseTimeoutSeconds = 30;
    // A transfer slower than 1 byte a second for this long is broken.
    static constexpr long kStallSeconds = 60;

    // A new client for the site; null when memory runs out. The caller owns
    // it (delete).
    static CDownloadClient* New(const char* site);
    ~CDownloadClient();
    CDownloadClient(const CDownloadClient&) = delete;
    CDownloadClient& operator=(const CDownloadClient&) = delete;

    // Deletes the client's log file; LogEnable writes it from now on.
    long LogDelete();
    long LogEnable();
    // Makes the session's transfer engine; 0 with the current error.
    long Startup();
    long SetAppLogCallback(TDownloadLogCallback callback, void* user);
    // Passive mode (the default) or active mode for the data connections.
    long SetPassiveMode();
    long SetNormalMode();
    // The session never blocks; kept for what callers ask.
    long SetBlockingConnectOff();

    // Failures on purpose, to try the callers' handling: the next `count`
    // connects, data connections, logins (name or password), data-port
    // commands, receives (cut in the middle) fail, or the next `count` files
    // come without a known size; the Always forms apply to every one.
    long DebugStopConnect(long count);
    long DebugStopFileConnect(long count);
    long DebugStopLogin(long count);
    long DebugStopPassword(long count);
    long DebugStopPort(long count);
    long DebugStopRecv(long count);
    long DebugStopFileSize(long count);
    long DebugAlwaysStopFileSize();
    long DebugAlwaysStopPassive();
    long DebugAlwaysStopNormal();
    long DebugAlwaysStopSite();

    // Starts the session with the site (the name given to New is only a
    // label); 1 when the attempt started, 0 when the name is no site name.
    long Connect(const char* site);
    long SetLoginName(const char* name);
    long SetLoginPassword(const char* password);

    long SetDownloadSize(uint64_t size);
    long SetDownloadStartPosition(uint64_t position);
    // Queues the retrieval of remote into local; 0 when not connected or a
    // name is refused.
    long RetrieveFile(const char* local, const char* remote);

    // One pass of the session; 0 once it failed (the reason is in the log
    // and in the current error).
    long Update();
    // Waits at most ms milliseconds for the session's connections to move
    // (for loops that have nothing else to do).
    long Wait(unsigned long ms);

    // 1 when logged in and nothing is queued or running.
    long IsWaitingForUserCommands();
    // 1 while a queued file is waiting or being fetched.
    long IsUserCommands();
    // 1 while a file is being fetched.
    long IsDownloading();
    // Finished files not yet taken with GetDownloadedNote.
    long IsDownloadedNote();
    // Takes the oldest note: when it finished (xGetTime), whether the size
    // was known, the size, and the local and remote names. 0 when none.
    long GetDownloadedNote(unsigned long* time, long* hasSize, uint64_t* size, std::string* localName,
                           std::string* remoteName);

    // The running file: bytes a second since it started, its remote name
    // (null when none runs), whether its whole size is known and that size,
    // and the bytes of it that are here (a resumed file counts the part that
    // was kept).
    uint64_t GetDownloadSpeed();
    const char* GetDownloadRemoteFileName();
    long GetDownloadHasFileSize();
    uint64_t GetDownloadFileSize();
    uint64_t GetDownloadBytesTransfered();

    // Ends the session: the running transfer stops (a partly fetched file is
    // kept for a later resume), queued files are dropped.
    long Disconnect();

    // The site name as given to New.
    const char* GetSiteName() const { return m_siteLabel.c_str(); }

private:
    struct TEngine;
    struct TCommand;
    struct TTransfer;
    struct TNote;

    CDownloadClient();
    long Fail(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void LogProtocol(bool outgoing, const char* data, size_t length);
    bool StartLogin();
    bool StartNext();
    void Finished(void* handle, int result);
    void FinishLogin(int result);
    void FinishTransfer(int result);
    void DropTransfer();
    bool ConfigureHandle(void* handle, const std::string& url);
    bool TakeDebugStop(long& count, bool always = false);

    static size_t OnWrite(char* data, size_t size, size_t count, void* self);
    static int OnDebug(void* handle, int type, char* data, size_t size, void* self);
    static int OnProgress(void* self, int64_t total, int64_t now, int64_t, int64_t);

    enum class EState { New, Started, ConnectAsked, LoggingIn, Ready, Failed, Closed };

    std::string m_siteLabel;
    std::string m_host;
    long m_port = 21;
    std::string m_login;
    std::string m_password;
    bool m_passive = true;
    EState m_state = EState::New;
    std::unique_ptr<TEngine> m_engine;
    std::deque<TCommand> m_queue;
    std::unique_ptr<TTransfer> m_transfer;
    std::deque<TNote> m_notes;
    uint64_t m_nextSize = 0;
    uint64_t m_nextStart = 0;
    bool m_hasNextSize = false;

    TDownloadLogCallback m_appLog = nullptr;
    void* m_appLogUser = nullptr;
    CCommLogFile m_logFile;
    std::string m_protocolLine; // an answer line not yet complete

    long m_stopConnect = 0;
    long m_stopFileConnect = 0;
    long m_stopLogin = 0;
    long m_stopPassword = 0;
    long m_stopPort = 0;
    long m_stopRecv = 0;
    long m_stopFileSize = 0;
    bool m_alwaysStopFileSize = false;
    bool m_alwaysStopPassive = false;
    bool m_alwaysStopNormal = false;
    bool m_alwaysStopSite = false;
};

COREKITCOMM_PUBLIC_END
