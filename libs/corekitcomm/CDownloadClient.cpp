/*
 * Downloads files over FTP with TLS through curl's multi interface, one at a time, driven by
 * repeated calls of Update. The order is Startup, Connect, then RetrieveFile for each file, with
 * the login name set before the first Update after Connect. Connect and RetrieveFile only record
 * what is wanted; Update logs in, takes commands from the queue and runs them. Curl's callbacks
 * write the bytes and log the protocol, and each finished file leaves a note in a second queue. A
 * failed login or transfer ends the session: from then on Update returns 0.
 */
#include "corekitcomm/CDownloadClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

#include "corekit/ansi/xFileName.h"
#include "corekit/ansi/xSystem.h"
#include "corekit/ansi/xWorkFolder.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "corekitcomm/xCurlTrust.h"

// The multi handle that drives the session and the one transfer (the login
// or a file) that runs on it. The multi handle keeps the logged-in control
// connection between the transfers, so that each file reuses it.
struct CDownloadClient::TEngine {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    // Tells Finished whether the end of the handle means a login or a file.
    bool easyIsLogin = false;
    // Curl writes its message here while the easy handle lives, so the buffer sits beside the
    // handle and outlasts it.
    char error[CURL_ERROR_SIZE] = {};

    // The order matters to curl: the easy handle leaves the multi handle before it is freed, and
    // the multi handle goes last.
    ~TEngine()
    {
        if (easy) {
            if (multi)
                curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
        }
        if (multi)
            curl_multi_cleanup(multi);
    }
};

// One RetrieveFile call as it waits in the queue. hasSize tells a stated size of 0 from no stated
// size.
struct CDownloadClient::TCommand {
    std::string local;
    std::string remote;
    uint64_t start = 0;
    uint64_t size = 0;
    bool hasSize = false;
};

struct CDownloadClient::TTransfer {
    TCommand command;
    std::string path; // the local file as the file layer names it
    // Stays null for a fresh file until its first bytes arrive; a resumed file is opened before
    // the transfer starts.
    std::FILE* file = nullptr;
    uint64_t received = 0; // bytes of this transfer (not the part kept)
    unsigned long startTime = 0;
    bool cutRecv = false; // a debug stop breaks the receive
    bool hideSize = false; // a debug stop hides the size
    // This and tooLong are set by OnWrite, which can only tell curl that the write failed.
    // FinishTransfer reads them first to name the real reason.
    bool writeFailed = false;
    bool tooLong = false;

    ~TTransfer()
    {
        if (file)
            std::fclose(file);
    }
};

// What is left of a finished file until GetDownloadedNote hands it out.
struct CDownloadClient::TNote {
    unsigned long time = 0;
    long hasSize = 0;
    uint64_t size = 0;
    std::string local;
    std::string remote;
};

namespace {

constexpr size_t kMaxNameLength = 1024;
constexpr size_t kMaxLogLine = 400;

// Curl's global start is done once for the process and shared by the clients.
bool s_curlReady = false;

bool HasControl(const char* text)
{
    // Read as unsigned, so bytes from 128 up, as in UTF-8 names, do not turn negative and count as
    // control characters.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        if (*p < 32 || *p == 127)
            return true;
    return false;
}

// host, [v6] or host:port / [v6]:port; letters, digits, '.', '-' and '_'.
bool ParseSite(const char* site, std::string& host, long& port)
{
    if (!site || !*site || std::strlen(site) > 255)
        return false;
    const std::string text = site;
    size_t hostEnd = 0;
    if (text[0] == '[') {
        // A position below 2 means nothing stands between the brackets, as in "[]".
        hostEnd = text.find(']');
        if (hostEnd == std::string::npos || hostEnd < 2)
            return false;
        for (size_t i = 1; i < hostEnd; ++i)
            if (!std::isxdigit(static_cast<unsigned char>(text[i])) && text[i] != ':' && text[i] != '.')
                return false;
        ++hostEnd;
    } else {
        // Without a colon find gives npos, and min turns that into the whole length.
        hostEnd = std::min(text.find(':'), text.size());
        if (hostEnd == 0)
            return false;
        for (size_t i = 0; i < hostEnd; ++i) {
            const char c = text[i];
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_')
                return false;
        }
    }
    // The brackets of a v6 address stay in the host, because the ftp address built from it needs
    // them: "[::1]:2121" gives host "[::1]" and port 2121.
    host = text.substr(0, hostEnd);
    // The standard FTP port, used when the site names none.
    port = 21;
    if (hostEnd == text.size())
        return true;
    if (text[hostEnd] != ':')
        return false;
    const std::string portText = text.substr(hostEnd + 1);
    // At most five digits keep the value at 99999 or below, so it cannot overflow before the range
    // check. A colon with nothing after it is refused.
    if (portText.empty() || portText.size() > 5)
        return false;
    long value = 0;
    for (char c : portText) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535)
        return false;
    port = value;
    return true;
}

// The remote name as the path of an ftp address: every part escaped, empty
// parts dropped; "." and ".." parts and control characters refused.
bool RemotePath(CURL* easy, const char* remote, std::string& path)
{
    path.clear();
    if (!remote || !*remote || std::strlen(remote) > kMaxNameLength || HasControl(remote))
        return false;
    std::string part;
    const std::string text = remote;
    // The loop runs one step past the end, so the end closes the last part as a separator would.
    // "/a//b c\d" becomes "/a/b%20c/d". Dropping the empty first part means the name counts from
    // the login folder, as ftp addresses do.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '/' && text[i] != '\\') {
            part += text[i];
            continue;
        }
        if (part.empty())
            continue;
        if (part == "." || part == "..")
            return false;
        // Escaping keeps characters such as '?', '#' and '%' part of the name when curl parses the
        // address. The returned text belongs to curl and goes back through curl_free.
        char* escaped = curl_easy_escape(easy, part.c_str(), static_cast<int>(part.size()));
        if (!escaped)
            return false;
        path += '/';
        path += escaped;
        curl_free(escaped);
        part.clear();
    }
    // A name made of separators alone leaves no path and is refused.
    return !path.empty();
}

} // namespace

CDownloadClient::CDownloadClient() = default;

// The site given here is only a label for the log; the address to connect to comes with Connect.
// Returns null when memory runs out.
CDownloadClient* CDownloadClient::New(const char* site)
{
    auto* client = new (std::nothrow) CDownloadClient();
    if (!client) {
        xErrorf("CDownloadClient::New: out of memory");
        return nullptr;
    }
    client->m_siteLabel = site ? site : "";
    client->m_logFile.SetFileName(kLogFileName);
    return client;
}

// The running handle goes first, while the members its callbacks reach through this object still
// exist.
CDownloadClient::~CDownloadClient()
{
    DropTransfer();
}

// Logs the reason and returns what xErrorf returns, so that a method can report and leave in one
// statement. It does not change the state: whoever calls it must set Failed where the session
// cannot go on.
long CDownloadClient::Fail(const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    Log("%s", text);
    return xErrorf("CDownloadClient: %s", text);
}

// Cuts the text to kMaxLogLine characters and gives it to the log file and, when one is set, to
// the application's callback.
void CDownloadClient::Log(const char* format, ...)
{
    char text[kMaxLogLine + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    // The text goes through "%s" because it may hold percent signs from a server's answer or a
    // file name.
    m_logFile.Write("FTP", "%s", text);
    if (m_appLog)
        m_appLog(text, m_appLogUser);
}

// The site's answers and our commands, a line each; the password is masked.
void CDownloadClient::LogProtocol(bool outgoing, const char* data, size_t length)
{
    std::string line;
    // One step past the end a line break is made up, so a last line without one is still logged.
    // The second half of a "\r\n" finds the line empty and is skipped.
    for (size_t i = 0; i <= length; ++i) {
        const char c = i < length ? data[i] : '\n';
        if (c != '\r' && c != '\n') {
            if (line.size() < kMaxLogLine)
                line += (static_cast<unsigned char>(c) < 32 || c == 127) ? '?' : c;
            continue;
        }
        if (line.empty())
            continue;
        // Must come before Log, as that passes the line on to the file and the callback.
        if (outgoing && (line.rfind("PASS", 0) == 0 || line.rfind("pass", 0) == 0))
            line = "PASS ****";
        Log("%s %s", outgoing ? ">" : "<", line.c_str());
        line.clear();
    }
}

// Also succeeds when there is no log file to delete.
long CDownloadClient::LogDelete()
{
    m_logFile.SetFileName(kLogFileName);
    const std::string path = xLogFilePath(kLogFileName);
    if (xFileExists(path.c_str()))
        xFileDelete(path.c_str());
    return 1;
}

long CDownloadClient::LogEnable()
{
    m_logFile.SetOn(1);
    return 1;
}

// Can be called again after a failure, since the state leaves New only at the end. After a
// success, or after Disconnect, it is refused.
long CDownloadClient::Startup()
{
    if (m_state != EState::New)
        return Fail("Startup: already started");
    if (!s_curlReady) {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            return Fail("Startup: the transfer library cannot start");
        s_curlReady = true;
    }
    m_engine.reset(new (std::nothrow) TEngine());
    if (!m_engine || !(m_engine->multi = curl_multi_init()))
        return Fail("Startup: out of memory");
    // One control connection at a time, kept between the files.
    curl_multi_setopt(m_engine->multi, CURLMOPT_MAX_HOST_CONNECTIONS, 1L);
    curl_multi_setopt(m_engine->multi, CURLMOPT_MAXCONNECTS, 1L);
    m_state = EState::Started;
    return 1;
}

long CDownloadClient::SetAppLogCallback(TDownloadLogCallback callback, void* user)
{
    m_appLog = callback;
    m_appLogUser = user;
    return 1;
}

// The mode is read when a handle is configured, so a change applies to the next transfer and not
// to the running one.
long CDownloadClient::SetPassiveMode()
{
    m_passive = true;
    return 1;
}

long CDownloadClient::SetNormalMode()
{
    m_passive = false;
    return 1;
}

// Changes nothing: the multi interface already connects without blocking the caller.
long CDownloadClient::SetBlockingConnectOff()
{
    return 1;
}

// This and the other counted stops make the next count tries of their step fail, to test how the
// application copes. Zero or less switches the stop off.
long CDownloadClient::DebugStopConnect(long count)
{
    m_stopConnect = count;
    return 1;
}

long CDownloadClient::DebugStopFileConnect(long count)
{
    m_stopFileConnect = count;
    return 1;
}

long CDownloadClient::DebugStopLogin(long count)
{
    m_stopLogin = count;
    return 1;
}

long CDownloadClient::DebugStopPassword(long count)
{
    m_stopPassword = count;
    return 1;
}

long CDownloadClient::DebugStopPort(long count)
{
    m_stopPort = count;
    return 1;
}

long CDownloadClient::DebugStopRecv(long count)
{
    m_stopRecv = count;
    return 1;
}

long CDownloadClient::DebugStopFileSize(long count)
{
    m_stopFileSize = count;
    return 1;
}

long CDownloadClient::DebugAlwaysStopFileSize()
{
    m_alwaysStopFileSize = true;
    return 1;
}

long CDownloadClient::DebugAlwaysStopPassive()
{
    m_alwaysStopPassive = true;
    return 1;
}

long CDownloadClient::DebugAlwaysStopNormal()
{
    m_alwaysStopNormal = true;
    return 1;
}

long CDownloadClient::DebugAlwaysStopSite()
{
    m_alwaysStopSite = true;
    return 1;
}

// Uses up one stop and says whether this try must fail. A count of 2 gives true, true, then false.
// With always set, the count is left as it is.
bool CDownloadClient::TakeDebugStop(long& count, bool always)
{
    if (always)
        return true;
    if (count <= 0)
        return false;
    --count;
    return true;
}

// Only checks and stores the address; the network is first touched by the next Update.
long CDownloadClient::Connect(const char* site)
{
    if (m_state != EState::Started)
        return Fail("Connect: the client is not started or already connected");
    if (!ParseSite(site, m_host, m_port))
        return Fail("Connect: \"%.100s\" is no site name", site ? site : "(null)");
    // The state is still Started here, so Connect can be tried again after this refusal. A bad
    // site name was turned away earlier and uses up no stop.
    if (TakeDebugStop(m_stopConnect, m_alwaysStopSite))
        return Fail("Connect: connection to %s refused (debug stop)", site);
    Log("Connecting to %s port %ld", m_host.c_str(), m_port);
    m_state = EState::ConnectAsked;
    return 1;
}

long CDownloadClient::SetLoginName(const char* name)
{
    // Control characters are refused because a line break would end the FTP command and begin
    // another one. The password is checked for the same reason, but it may be empty.
    if (!name || !*name || std::strlen(name) > 255 || HasControl(name))
        return Fail("SetLoginName: the login name is refused");
    m_login = name;
    return 1;
}

long CDownloadClient::SetLoginPassword(const char* password)
{
    if (!password || std::strlen(password) > 255 || HasControl(password))
        return Fail("SetLoginPassword: the password is refused");
    m_password = password;
    return 1;
}

// Applies to the next RetrieveFile only, as does the start position. OnWrite and FinishTransfer
// hold the file to exactly this size.
long CDownloadClient::SetDownloadSize(uint64_t size)
{
    m_nextSize = size;
    m_hasNextSize = true;
    return 1;
}

long CDownloadClient::SetDownloadStartPosition(uint64_t position)
{
    m_nextStart = position;
    return 1;
}

long CDownloadClient::RetrieveFile(const char* local, const char* remote)
{
    // Files may be queued before the login is done; they start once the state is Ready.
    if (m_state != EState::LoggingIn && m_state != EState::Ready && m_state != EState::ConnectAsked)
        return Fail("RetrieveFile: not connected");
    if (!local || !*local || std::strlen(local) > kMaxNameLength || HasControl(local))
        return Fail("RetrieveFile: the local name is refused");
    std::string path;
    // Called only to refuse a bad name at once; the path is dropped, and StartNext builds it again
    // for the address.
    if (!RemotePath(nullptr, remote, path))
        return Fail("RetrieveFile: the remote name \"%.100s\" is refused", remote ? remote : "(null)");
    TCommand command;
    command.local = local;
    command.remote = remote ? remote : "";
    command.start = m_nextStart;
    command.size = m_nextSize;
    command.hasSize = m_hasNextSize;
    // Size and start are used up here, so they cannot leak into the next file. A name refused
    // above leaves them set for the next call.
    m_nextStart = 0;
    m_nextSize = 0;
    m_hasNextSize = false;
    // A start equal to the size is allowed: with 100 of 100 bytes already there, nothing remains
    // to be fetched and the length still matches.
    if (command.hasSize && command.start > command.size)
        return Fail("RetrieveFile: the start position lies beyond the size");
    m_queue.push_back(std::move(command));
    return 1;
}

// Sets what login and file transfers have in common. Curl reuses the kept control connection only
// when credentials and TLS options match, so both must come through here. Name and password are
// read anew for each handle. The chain stops at the first option that curl refuses; the caller
// then frees the handle.
bool CDownloadClient::ConfigureHandle(void* handle, const std::string& url)
{
    CURL* easy = static_cast<CURL*>(handle);
    bool ok = curl_easy_setopt(easy, CURLOPT_URL, url.c_str()) == CURLE_OK
        && curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "ftp") == CURLE_OK
        && curl_easy_setopt(easy, CURLOPT_USERNAME, m_login.c_str()) == CURLE_OK
        && curl_easy_setopt(easy, CURLOPT_PASSWORD, m_password.c_str()) == CURLE_OK
        // Explicit TLS for the commands and the data, or nothing at all.
        && curl_easy_setopt(easy, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL)) == CURLE_OK
        && curl_easy_setopt(easy, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS)) == CURLE_OK
        && curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK
        && curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK
        && curl_easy_setopt(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2)) == CURLE_OK
        && curl_easy_setopt(easy, CURLOPT_FTP_SKIP_PASV_IP, 1L) == CURLE_OK
        && curl_easy_setopt(easy, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD)) == CURLE_OK
        && curl_easy_setopt(easy, CURLOPT_FTPPORT, m_passive ? nullptr : "-") == CURLE_OK
        && curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK
        && curl_easy_setopt(easy, CURLOPT_TCP_KEEPALIVE, 1L) == CURLE_OK
        && curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds) == CURLE_OK
        && curl_easy_setopt(easy, CURLOPT_FTP_RESPONSE_TIMEOUT, kResponseTimeoutSeconds) == CURLE_OK
        && curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L) == CURLE_OK
        && curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, kStallSeconds) == CURLE_OK
        && curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, m_engine->error) == CURLE_OK
        && curl_easy_setopt(easy, CURLOPT_VERBOSE, 1L) == CURLE_OK
        && curl_easy_setopt(easy, CURLOPT_DEBUGFUNCTION, OnDebug) == CURLE_OK
        && curl_easy_setopt(easy, CURLOPT_DEBUGDATA, this) == CURLE_OK
        && curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnWrite) == CURLE_OK
        && curl_easy_setopt(easy, CURLOPT_WRITEDATA, this) == CURLE_OK;
    ok = ok && xCurlUseCommTrust(easy);
    // Clears the message of an earlier transfer. The finishing methods use this text whenever it
    // is not empty, so an old one would be reported as the new reason.
    m_engine->error[0] = 0;
    return ok;
}

// Runs the login as a transfer without a body, which leaves a logged-in connection for the files.
// On false the caller sets the Failed state.
bool CDownloadClient::StartLogin()
{
    if (TakeDebugStop(m_stopLogin)) {
        Fail("Login: the login name was refused (debug stop)");
        return false;
    }
    if (TakeDebugStop(m_stopPassword)) {
        Fail("Login: the password was refused (debug stop)");
        return false;
    }
    if (m_login.empty()) {
        Fail("Login: no login name");
        return false;
    }
    CURL* easy = curl_easy_init();
    if (!easy) {
        Fail("Login: out of memory");
        return false;
    }
    const std::string host = m_host + ":" + std::to_string(m_port);
    // NOBODY keeps curl from fetching the folder listing that an address ending in "/" stands for.
    if (!ConfigureHandle(easy, "ftp://" + host + "/") || curl_easy_setopt(easy, CURLOPT_NOBODY, 1L) != CURLE_OK
        || curl_multi_add_handle(m_engine->multi, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        Fail("Login: the session cannot be set up");
        return false;
    }
    m_engine->easy = easy;
    m_engine->easyIsLogin = true;
    m_state = EState::LoggingIn;
    return true;
}

// Starts the oldest waiting command. The queue must not be empty, and the command is gone from it
// even if the start fails. On each early return the easy handle is freed by hand, while the
// transfer closes its own file.
bool CDownloadClient::StartNext()
{
    TCommand command = std::move(m_queue.front());
    m_queue.pop_front();
    // The stop for the mode in use is asked first, so the counted stop is not used up when the
    // fixed one already applies.
    if ((m_passive && m_alwaysStopPassive) || (!m_passive && m_alwaysStopNormal) || TakeDebugStop(m_stopPort)) {
        Fail("%s refused for %s (debug stop)", m_passive ? "PASV" : "PORT", command.remote.c_str());
        return false;
    }
    if (TakeDebugStop(m_stopFileConnect)) {
        Fail("Data connection for %s failed (debug stop)", command.remote.c_str());
        return false;
    }
    auto transfer = std::unique_ptr<TTransfer>(new (std::nothrow) TTransfer());
    CURL* easy = curl_easy_init();
    if (!transfer || !easy) {
        if (easy)
            curl_easy_cleanup(easy);
        Fail("RetrieveFile: out of memory");
        return false;
    }
    std::string path;
    if (!RemotePath(easy, command.remote.c_str(), path)) {
        curl_easy_cleanup(easy);
        Fail("RetrieveFile: the remote name \"%.100s\" is refused", command.remote.c_str());
        return false;
    }
    transfer->path = xResolveFileName(command.local.c_str());
    if (!xCreateDirsForFile(command.local.c_str())) {
        curl_easy_cleanup(easy);
        Fail("RetrieveFile: no folder for \"%.100s\"", command.local.c_str());
        return false;
    }
    // A resumed file keeps exactly its first bytes; the rest is appended.
    if (command.start > 0) {
        std::error_code error;
        const uint64_t have = std::filesystem::file_size(transfer->path, error);
        // The error is tested first, because on failure file_size gives the largest possible
        // number, which would pass as enough bytes.
        if (error || have < command.start) {
            curl_easy_cleanup(easy);
            Fail("RetrieveFile: \"%.100s\" holds fewer bytes than the resume position", command.local.c_str());
            return false;
        }
        // Cuts off what lies past the resume position. With 150 bytes on disk and a start of 100,
        // the file shrinks to 100 and the append mode adds byte 101 next.
        std::filesystem::resize_file(transfer->path, command.start, error);
        transfer->file = error ? nullptr : std::fopen(transfer->path.c_str(), "ab");
        if (!transfer->file) {
            curl_easy_cleanup(easy);
            Fail("RetrieveFile: \"%.100s\" cannot be opened", command.local.c_str());
            return false;
        }
    }
    const std::string url = "ftp://" + m_host + ":" + std::to_string(m_port) + path;
    // Curl can refuse a file by its announced size; OnWrite counts against the same limit, which
    // covers a server that announces none.
    const curl_off_t limit = static_cast<curl_off_t>(command.hasSize ? command.size : kMaxFileBytes);
    if (!ConfigureHandle(easy, url)
        || curl_easy_setopt(easy, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(command.start)) != CURLE_OK
        || curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, limit) != CURLE_OK
        || curl_multi_add_handle(m_engine->multi, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        Fail("RetrieveFile: the transfer cannot be set up");
        return false;
    }
    transfer->cutRecv = TakeDebugStop(m_stopRecv);
    transfer->hideSize = TakeDebugStop(m_stopFileSize, m_alwaysStopFileSize);
    transfer->startTime = xGetTime();
    Log("Retrieving %s%s", command.remote.c_str(), command.start ? " (resumed)" : "");
    // The command is moved only now, since the log line above still reads it. m_transfer must be
    // in place before curl runs again, because OnWrite refuses bytes without it.
    transfer->command = std::move(command);
    m_transfer = std::move(transfer);
    m_engine->easy = easy;
    m_engine->easyIsLogin = false;
    return true;
}

// Curl's write callback. Any return other than the length given makes curl end the transfer with a
// write error, which is how each refusal here stops it.
size_t CDownloadClient::OnWrite(char* data, size_t size, size_t count, void* self)
{
    auto* client = static_cast<CDownloadClient*>(self);
    TTransfer* transfer = client->m_transfer.get();
    const size_t length = size * count;
    if (!transfer)
        return 0;
    const TCommand& command = transfer->command;
    const uint64_t limit = command.hasSize ? command.size : kMaxFileBytes;
    // Counts the kept part too. With start 100, 40 bytes received and a size of 150, a block of 20
    // would make 160, so the block is refused before any of it is written.
    if (command.start + transfer->received + length > limit) {
        transfer->tooLong = true;
        return 0;
    }
    // Opened at the first bytes, so an older file of that name stays intact when the transfer
    // fails before any data comes.
    if (!transfer->file) {
        transfer->file = std::fopen(transfer->path.c_str(), "wb");
        if (!transfer->file) {
            transfer->writeFailed = true;
            return 0;
        }
    }
    size_t take = length;
    // The debug cut writes half of the block and then breaks off, leaving a partial file as a lost
    // connection would.
    if (transfer->cutRecv)
        take = length / 2;
    if (std::fwrite(data, 1, take, transfer->file) != take) {
        transfer->writeFailed = true;
        return 0;
    }
    transfer->received += take;
    return transfer->cutRecv ? 0 : length;
}

int CDownloadClient::OnDebug(void*, int type, char* data, size_t size, void* self)
{
    if (type == CURLINFO_HEADER_IN || type == CURLINFO_HEADER_OUT)
        static_cast<CDownloadClient*>(self)->LogProtocol(type == CURLINFO_HEADER_OUT, data, size);
    return 0;
}

// The handle goes before the transfer, because its callback writes to the transfer's file. Works
// with nothing running and after the engine is gone.
void CDownloadClient::DropTransfer()
{
    if (m_engine && m_engine->easy) {
        curl_multi_remove_handle(m_engine->multi, m_engine->easy);
        curl_easy_cleanup(m_engine->easy);
        m_engine->easy = nullptr;
    }
    m_transfer.reset();
}

void CDownloadClient::FinishLogin(int result)
{
    if (result != CURLE_OK) {
        // The text lies in the engine or in curl's fixed strings, not in the easy handle, so it
        // stays valid after DropTransfer.
        const char* reason = m_engine->error[0] ? m_engine->error : curl_easy_strerror(static_cast<CURLcode>(result));
        DropTransfer();
        m_state = EState::Failed;
        Fail("Login to %s failed: %s", m_host.c_str(), reason);
        return;
    }
    DropTransfer();
    Log("Logged in to %s as %s", m_host.c_str(), m_login.c_str());
    // Update sees this state right after the call and starts a waiting file in the same pass.
    m_state = EState::Ready;
}

// Settles the result of a file. The client's own reasons come before curl's, which would only
// speak of a write error. A failed file is not deleted, so its bytes can serve a later resume.
void CDownloadClient::FinishTransfer(int result)
{
    TTransfer& transfer = *m_transfer;
    const TCommand& command = transfer.command;
    const uint64_t have = command.start + transfer.received;
    curl_off_t announced = -1;
    curl_easy_getinfo(m_engine->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    const char* reason = nullptr;
    if (transfer.tooLong)
        reason = "the file is larger than expected";
    else if (transfer.writeFailed)
        reason = "the local file cannot be written";
    else if (transfer.cutRecv)
        reason = "the receive was cut (debug stop)";
    else if (result != CURLE_OK)
        reason = m_engine->error[0] ? m_engine->error : curl_easy_strerror(static_cast<CURLcode>(result));
    else if (command.hasSize && have != command.size)
        reason = "the file is shorter than expected";
    // A resumed file is already open by now, so only one that began at 0 gets here and "wb" cannot
    // destroy a kept part.
    if (!reason && !transfer.file) {
        // An empty file: nothing was written, so it is made now.
        transfer.file = std::fopen(transfer.path.c_str(), "wb");
        if (!transfer.file)
            reason = "the local file cannot be written";
    }
    // Closing writes out what is still buffered, so a full disk may show only here. The file is
    // closed even when a reason is already known.
    if (transfer.file && std::fclose(transfer.file) != 0 && !reason)
        reason = "the local file cannot be written";
    // Keeps the destructor of the transfer from closing the file a second time.
    transfer.file = nullptr;
    if (reason) {
        // Copied because DropTransfer frees the command that this name belongs to.
        const std::string remote = command.remote;
        DropTransfer();
        m_state = EState::Failed;
        Fail("Transfer of %s failed: %s", remote.c_str(), reason);
        return;
    }
    TNote note;
    note.time = xGetTime();
    // A hidden size only clears this flag; the note still carries the true byte count.
    note.hasSize = transfer.hideSize ? 0 : 1;
    note.size = have;
    note.local = command.local;
    note.remote = command.remote;
    (void)announced;
    Log("Downloaded %s (%llu bytes)", command.remote.c_str(), static_cast<unsigned long long>(have));
    m_notes.push_back(std::move(note));
    DropTransfer();
}

void CDownloadClient::Finished(void* handle, int result)
{
    // Ignores a message for a handle that is no longer the current one.
    if (!m_engine->easy || handle != m_engine->easy)
        return;
    if (m_engine->easyIsLogin)
        FinishLogin(result);
    else if (m_transfer)
        FinishTransfer(result);
}

// One pass of the session, to be called again and again. Returns 1 while the session can go on,
// even with nothing to do. After a failure the cause is reported once and later calls just return
// 0.
long CDownloadClient::Update()
{
    switch (m_state) {
    case EState::New:
        return Fail("Update: the client is not started");
    case EState::Started:
        return Fail("Update: not connected");
    case EState::Failed:
        return 0;
    case EState::Closed:
        return Fail("Update: the session is closed");
    case EState::ConnectAsked:
        if (!StartLogin()) {
            m_state = EState::Failed;
            return 0;
        }
        break;
    default:
        break;
    }
    // Two rounds let a file that starts in the first one be driven at once in the second. A file
    // started at the end of the second waits for the next Update.
    for (int round = 0; round < 2; ++round) {
        int running = 0;
        const CURLMcode code = curl_multi_perform(m_engine->multi, &running);
        if (code != CURLM_OK) {
            DropTransfer();
            m_state = EState::Failed;
            return Fail("Update: %s", curl_multi_strerror(code));
        }
        // Finished may free the handle, and the message becomes invalid with it. Handle and result
        // are therefore passed by value and the message is not read again.
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(m_engine->multi, &left))
            if (message->msg == CURLMSG_DONE)
                Finished(message->easy_handle, message->data.result);
        if (m_state == EState::Failed)
            return 0;
        // A file that waits starts in the same pass.
        if (m_state != EState::Ready || m_transfer || m_queue.empty())
            break;
        if (!StartNext()) {
            m_state = EState::Failed;
            return 0;
        }
    }
    return 1;
}

// Sleeps until a socket of the session is ready or the time is up. It moves no data itself, so
// Update has to follow.
long CDownloadClient::Wait(unsigned long ms)
{
    if (!m_engine || !m_engine->multi)
        return 0;
    int ready = 0;
    return curl_multi_poll(m_engine->multi, nullptr, 0, static_cast<int>(ms), &ready) == CURLM_OK ? 1 : 0;
}

// True only once logged in and idle; during the login it gives 0, even with an empty queue.
long CDownloadClient::IsWaitingForUserCommands()
{
    return m_state == EState::Ready && !m_transfer && m_queue.empty() ? 1 : 0;
}

long CDownloadClient::IsUserCommands()
{
    // A failed session may still hold queued commands, but they will not run. Giving 0 lets a loop
    // that waits for them end.
    if (m_state == EState::Failed || m_state == EState::Closed)
        return 0;
    return m_transfer || !m_queue.empty() ? 1 : 0;
}

// Counts files only: a login runs a handle but has no transfer object.
long CDownloadClient::IsDownloading()
{
    return m_transfer ? 1 : 0;
}

long CDownloadClient::IsDownloadedNote()
{
    return m_notes.empty() ? 0 : 1;
}

// Hands out the oldest note and removes it. Each pointer may be null, and a value not asked for is
// lost with the note.
long CDownloadClient::GetDownloadedNote(unsigned long* time, long* hasSize, uint64_t* size, std::string* localName,
                                        std::string* remoteName)
{
    if (m_notes.empty())
        return xErrorf("CDownloadClient::GetDownloadedNote: no note waits");
    TNote& note = m_notes.front();
    if (time)
        *time = note.time;
    if (hasSize)
        *hasSize = note.hasSize;
    if (size)
        *size = note.size;
    if (localName)
        *localName = std::move(note.local);
    if (remoteName)
        *remoteName = std::move(note.remote);
    m_notes.pop_front();
    return 1;
}

uint64_t CDownloadClient::GetDownloadSpeed()
{
    if (!m_transfer)
        return 0;
    const unsigned long elapsed = xTimeDiff(m_transfer->startTime, xGetTime());
    if (elapsed == 0)
        return 0;
    // Only bytes of this transfer count, not the part kept from before: 5000 received in an
    // elapsed time of 250 gives 20000.
    return m_transfer->received * 1000u / elapsed;
}

// The text belongs to the running transfer, so it must not be kept across an Update or Disconnect.
const char* CDownloadClient::GetDownloadRemoteFileName()
{
    return m_transfer ? m_transfer->command.remote.c_str() : nullptr;
}

long CDownloadClient::GetDownloadHasFileSize()
{
    if (!m_transfer || m_transfer->hideSize)
        return 0;
    if (m_transfer->command.hasSize)
        return 1;
    // Curl reports -1 as long as the server has announced no length.
    curl_off_t announced = -1;
    if (m_engine->easy && curl_easy_getinfo(m_engine->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK)
        return announced >= 0 ? 1 : 0;
    return 0;
}

uint64_t CDownloadClient::GetDownloadFileSize()
{
    if (!GetDownloadHasFileSize())
        return 0;
    if (m_transfer->command.hasSize)
        return m_transfer->command.size;
    curl_off_t announced = -1;
    curl_easy_getinfo(m_engine->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    // The announced length is taken as the part still to come, so a resume at 100 with 50
    // announced gives 150. The check at the top has ruled out -1, which the cast would turn into a
    // huge number.
    return m_transfer->command.start + static_cast<uint64_t>(announced);
}

// Includes the kept part, so it can be set against GetDownloadFileSize for progress.
uint64_t CDownloadClient::GetDownloadBytesTransfered()
{
    return m_transfer ? m_transfer->command.start + m_transfer->received : 0;
}

// Ends the session for good, since Startup accepts only a new client. Waiting commands are
// dropped, but notes of finished files can still be fetched. A second call does no harm and logs
// nothing.
long CDownloadClient::Disconnect()
{
    // Logged first, because the name is gone once the transfer is dropped.
    if (m_transfer)
        Log("Transfer of %s stopped", m_transfer->command.remote.c_str());
    DropTransfer();
    m_queue.clear();
    if (m_engine && m_state != EState::New && m_state != EState::Closed)
        Log("Disconnected from %s", m_host.empty() ? m_siteLabel.c_str() : m_host.c_str());
    // The control connection closes with the engine.
    m_engine.reset();
    m_state = EState::Closed;
    return 1;
}
