/*
 * Runs the client side of a chat over one remote link, driven by repeated Ticker calls from the
 * owner. Startup creates the link, Connect is then called until it stops returning
 * kChatConnectPending, and at that point it queues the login. Ticker moves a received string
 * through m_incoming into HandleCmdString, which changes m_lines or m_users, and then sends what
 * QueueText left in m_outgoing. GetNewLine moves text out of m_lines into the history, while
 * SendText either carries out a command locally or queues the text. The queues and lists have no
 * locking, so calls must not overlap across threads.
 */
#include "common/chat/CChatClient.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <new>

#include "common/core/xTextPattern.h"
#include "corekit/ansi/CFile.h"
#include "corekit/ansi/xFileName.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommRemoteClient.h"

namespace {

constexpr const char* kDefaultIgnoreAdded = "\"%s\" added to the ignore list";
constexpr const char* kDefaultIgnoreRemoved = "Removed \"%s\" from the ignore list";
constexpr const char* kDefaultChannel = "Lobby";
constexpr const char* kLostText = "Lost the connection to the chat server";
// First byte of the lines Print makes. Entries of m_lines begin with one such kind byte, which
// GetNewLine and SaveLog strip with substr(1).
constexpr char kPrintKind = 1;
constexpr char kLoginQuote = '\x01';

// A resource text with one "%s", or the client's own when it is not one.
std::string PatternOrDefault(const char* text, const char* fallback)
{
    std::string probe;
    // Filling with an empty value is only a trial: its result shows whether the pattern is usable,
    // and probe is thrown away.
    return text && xFillTextPattern(text, "", &probe) ? text : fallback;
}

std::string Filled(const std::string& pattern, const std::string& value)
{
    std::string text;
    // The result needs no check here because the constructor passed both stored patterns through
    // PatternOrDefault.
    xFillTextPattern(pattern.c_str(), value.c_str(), &text);
    return text;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool EqualNoCase(const std::string& a, const char* b)
{
    const size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    // The equal lengths checked above keep both indexes in range. The casts matter because
    // std::tolower is undefined for negative char values other than EOF.
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string TrimRight(std::string text)
{
    while (!text.empty() && IsBlank(text.back()))
        text.pop_back();
    return text;
}

// The name argument of /ignore and /unignore: leading blanks, tabs and quotes
// skipped, up to a quote or the end, trailing blanks dropped, cut to the
// longest name.
std::string CommandName(const std::string& rest)
{
    size_t pos = 0;
    while (pos < rest.size() && (IsBlank(rest[pos]) || rest[pos] == '"'))
        ++pos;
    // A missing closing quote gives npos, which min turns into the end of the text. For the rest
    // "Bob Lee " with quotes around it, pos is 1, end is at the second quote, and the trimmed
    // result is Bob Lee. Trimming comes after the cut, so a cut that lands behind a blank leaves
    // no blank at the end.
    const size_t end = std::min(rest.find('"', pos), rest.size());
    return TrimRight(rest.substr(pos, std::min(end - pos, CChatClient::kMaxIgnoreName)));
}

// A file name that /savelog may write: a plain name of the program's folder.
bool IsPlainFileName(const std::string& name)
{
    // Two dots are refused anywhere in the name, so "a..b" fails as well as "..". The loop below
    // rejects separators and the colon, which keeps out paths and drive prefixes.
    if (name.empty() || name.size() > CChatClient::kMaxLogFileName || name == "." || name.find("..") != std::string::npos)
        return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':')
            return false;
    return true;
}

// Whether the file may be written by /savelog: it does not exist, or it is a
// plain file that /savelog wrote before.
bool MayWriteLog(const std::string& name)
{
    std::error_code ec;
    // symlink_status looks at the link itself rather than its target, so a symbolic link is not a
    // regular file here and is refused.
    const std::filesystem::file_status status = std::filesystem::symlink_status(xResolveFileName(name.c_str()), ec);
    // Tested before ec, because the library may set ec for a missing file too, and a missing file
    // is an accepted case.
    if (status.type() == std::filesystem::file_type::not_found)
        return true;
    if (ec || status.type() != std::filesystem::file_type::regular)
        return false;
    CFile file;
    if (!file.Open(name.c_str(), kFileRead))
        return false;
    char first[64] = {};
    const long length = file.ReadString(first, sizeof(first));
    file.Close();
    // The newline takes part in the comparison, so a first line that merely starts with the header
    // text does not match.
    return length > 0 && std::string(first) == std::string(CChatClient::kSavedLogHeader) + "\n";
}

} // namespace

// The patterns are settled once here, so AddIgnore and RemoveIgnore can fill them without testing
// them again.
CChatClient::CChatClient(const char* ignoreAddedText, const char* ignoreRemovedText)
    : m_ignoreAdded(PatternOrDefault(ignoreAddedText, kDefaultIgnoreAdded))
    , m_ignoreRemoved(PatternOrDefault(ignoreRemovedText, kDefaultIgnoreRemoved))
{
}

CChatClient::~CChatClient()
{
    m_ignore.clear();
    ClearAllData();
    ClearUserList();
    Disconnect();
}

void CChatClient::Disconnect()
{
    if (!m_link)
        return;
    if (m_link->IsConnected())
        m_link->Disconnect();
    // The client owns the link. Clearing the pointer afterwards makes a second call harmless and
    // marks the client as not started.
    delete m_link;
    m_link = nullptr;
}

long CChatClient::SetLogFileName(const char* path)
{
    if (!path || !*path)
        return xErrorf("%s", "CChatClient::SetLogFileName: no file name");
    m_logFileName = path;
    return 1;
}

// --- connection -----------------------------------------------------------------------

long CChatClient::Startup(
    const char* host, long port, long proxyFlag, long cryptFlag, const char* proxyHost, long proxyPort)
{
    // A non-null m_link means started. A failed attempt below resets it to null, so Startup can be
    // called again after a failure.
    if (m_link)
        return xErrorf("%s", "CChatClient::Startup: the client is started already");
    // Whatever the link reports from here on is the reason of a failure.
    if (glb)
        glb->error.Clear();
    m_link = new (std::nothrow) CCommRemoteClient;
    if (!m_link)
        return xErrorf("%s", "CChatClient::Startup, Unable to allocate memory for internal lists.");
    // The chain stops at the first step that fails, and the link is configured completely before
    // it starts and connects. The proxy port is range-checked before the cast, since 65537 would
    // otherwise be narrowed to 1.
    const char* failure = nullptr;
    if (!m_link->SetRemoteLocation(host, port))
        failure = "CChatClient::Startup: Unable to set the chat server's address.";
    else if (!m_link->SetPacketTypes(1, 0) || !m_link->SetLogFileName(m_logFileName.c_str())
        || !m_link->SetLog(m_log) || !m_link->SetObjName("ChatClientCommToServer"))
        failure = "CChatClient::Startup: Unable to set up the link.";
    else if (proxyFlag == 1
        && (proxyPort <= 0 || proxyPort > 65535
            || !m_link->SetProxy(proxyHost, static_cast<unsigned short>(proxyPort))))
        failure = "CChatClient::Startup: Unable to set the proxy.";
    else if (cryptFlag == 1 && !m_link->SetEncryption(1))
        failure = "CChatClient::Startup: Unable to set encryption.";
    else if (!m_link->Startup() || !m_link->Connect())
        failure = "CChatClient::Startup: Unable to connect to the chat server.";
    if (failure) {
        // The link's own reason stays readable behind the client's.
        const std::string reason = glb && glb->error.GetErrCode() != 0 ? glb->error.GetError(nullptr) : "";
        // The reason was copied into a string of its own first, so it outlives both the link and
        // the new error set below.
        delete m_link;
        m_link = nullptr;
        return reason.empty() ? xErrorf("%s", failure) : xErrorf("%s (%s)", failure, reason.c_str());
    }
    m_port = port;
    // A fresh link has not been connected yet, so ReportLost stays quiet until Connect or Ticker
    // has seen it up.
    m_wasConnected = false;
    m_lostReported = false;
    Print("Chat client v1.0 initialized...");
    Print("");
    return 1;
}

long CChatClient::IsConnected() const
{
    return m_link && m_link->IsConnected() ? 1 : 0;
}

long CChatClient::Connect(long, const char* userName, const char* second, const char* third, long join, long dontWait,
                          const char* channel)
{
    if (!m_link) {
        xErrorf("%s", "CChatClient::Connect: the client is not started");
        return kChatConnectFailed;
    }
    // Each call advances the attempt by one step and returns at once, so the caller's loop is not
    // held up. Once kChatConnected has come back the caller must stop calling, because another
    // call would queue the login again.
    if (!dontWait && !m_link->IsConnected()) {
        if (!m_link->NonBlockedConnectHandler())
            return kChatConnectFailed; // the link's reason is the current error
        if (!m_link->IsConnected())
            return kChatConnectPending;
    }
    if (!m_link->IsConnected()) {
        xErrorf("%s", "CChatClient::Connect: not connected to the chat server");
        return kChatConnectFailed;
    }
    if (!userName) {
        xErrorf("%s", "CChatClient::Connect: no user name");
        return kChatConnectFailed;
    }
    // Null texts become empty but keep their place: user "Ann" with two nulls gives one filled
    // field and two empty ones, so the number of fields stays fixed.
    const char* texts[3] = {userName, second ? second : "", third ? third : ""};
    std::string login = "/connect";
    for (const char* text : texts) {
        // The byte 1 encloses each field, so one inside a text would end that field early and
        // shift those after it.
        if (std::strchr(text, kLoginQuote)) {
            xErrorf("%s", "CChatClient::Connect: a login text holds the byte 1");
            return kChatConnectFailed;
        }
        login += ' ';
        login += kLoginQuote;
        login += text;
        login += kLoginQuote;
    }
    // Set before anything is queued, so a link that drops before the next Ticker is still reported
    // as lost.
    m_wasConnected = true;
    m_lostReported = false;
    if (!QueueText(login))
        return kChatConnectFailed;
    // Queued after the login, and m_outgoing is sent in order, so the server gets the login first.
    if (join && !QueueText(std::string("/join ") + (channel && *channel ? channel : kDefaultChannel)))
        return kChatConnectFailed;
    return kChatConnected;
}

long CChatClient::ReportLost()
{
    // Before the first connection there is nothing to lose, so Ticker may run while Connect is
    // still pending. After one report the flag silences later passes until Connect or Startup
    // clears it.
    if (!m_wasConnected || m_lostReported)
        return 1;
    m_lostReported = true;
    Print(kLostText);
    return xErrorf("%s", "CChatClient::Ticker: the link to the chat server is lost");
}

long CChatClient::Ticker()
{
    // The link is checked again after NonBlockedHandler because that step can itself find the
    // connection gone. On this path the queues are left as they are.
    if (!m_link || !m_link->IsConnected() || !m_link->NonBlockedHandler() || !m_link->IsConnected())
        return ReportLost();
    m_wasConnected = true;

    void* data = nullptr;
    long length = 0;
    // At most one string is taken from the link in a pass; further ones wait for later passes.
    if (m_link->RecvRawData(&data, &length)) {
        CCmdString received;
        // A string longer than the buffer is refused; the pass goes on.
        if (received.SetCmdString(data, length)) {
            try {
                m_incoming.push_back(received);
            } catch (const std::bad_alloc&) {
                xErrorf("%s", "CChatClient::Ticker, Unable to allocate memory for command string.");
            }
        }
        // Runs whether or not the string was accepted, since the received buffer is this
        // function's to free.
        xFreeMem(data, __FILE__, __LINE__);
    }
    // The string is handled by reference inside the queue, so it may be popped only afterwards. A
    // damaged one is popped as well and does not block those behind it.
    while (!m_incoming.empty()) {
        HandleCmdString(m_incoming.front());
        m_incoming.pop_front();
    }
    while (!m_outgoing.empty()) {
        // The string goes out as built, without its end tag.
        const CCmdString& string = m_outgoing.front();
        if (!m_link->SendRawData(string.GetData(), string.GetCmdStringSize()))
            xErrorf("%s", "CChatClient::Ticker: Unable to send to the chat server");
        // Popped even when the send failed, so a line is tried once and cannot hold up the queue.
        // A failed send sets the current error but Ticker still returns 1.
        m_outgoing.pop_front();
    }
    return 1;
}

long CChatClient::QueueText(const std::string& text)
{
    // With 256 strings waiting, the next is refused and the ones already queued stay. Logins,
    // joins and typed lines share this limit.
    if (m_outgoing.size() >= kMaxOutgoing)
        return xErrorf("%s", "CChatClient::SendText: too many lines wait to be sent");
    CCmdString string;
    // The sender record goes in before the text record. If either does not fit, nothing is queued.
    if (!string.AddCommand(kCmdSender, &m_senderId) || !string.AddCommand(kCmdText, text.c_str()))
        return 0;
    try {
        m_outgoing.push_back(string);
    } catch (const std::bad_alloc&) {
        return xErrorf("%s", "CChatClient::SendText: Unable to allocate memory for command string.");
    }
    return 1;
}

long CChatClient::ChangeChannel(const char* name)
{
    // A name of 50 characters is accepted and one of 51 is refused.
    if (!name || !*name || std::strlen(name) > kMaxChannelName)
        return 0;
    if (!QueueText(std::string("/join ") + name))
        return 0;
    // Done only after the join was queued, so a refused request keeps the current list. It also
    // clears the changed flag, so GetUserList(1) gives null until the list changes again.
    ClearUserList();
    return 1;
}

// --- received strings ---------------------------------------------------------------

long CChatClient::HandleCmdString(const CCmdString& string)
{
    // Records are collected before any is applied, so a string that fails to parse leaves lines
    // and users untouched.
    std::vector<TChatRecord> records;
    if (!string.ReadRecords(&records))
        return 0;
    for (const TChatRecord& record : records) {
        switch (record.tag) {
        case kCmdLine: {
            // A line whose sender's name (after the line's first byte) begins
            // with an ignored name is dropped.
            const bool ignored = !record.text.empty()
                && std::any_of(m_ignore.begin(), m_ignore.end(), [&](const std::string& name) {
                       // Comparison starts at index 1, behind the byte in front of the name. The
                       // test for an empty text is needed because compare throws when the start
                       // lies past the end. With "Bob" ignored, a line from "Bobby" is dropped
                       // too, while one from "bob" is kept.
                       return !name.empty() && record.text.compare(1, name.size(), name) == 0;
                   });
            if (ignored)
                break;
            // The kind byte goes in front even of an empty text, so a stored line has at least one
            // byte and substr(1) on it cannot throw.
            AddLine(static_cast<char>(record.byte) + record.text);
            break;
        }
        case kCmdUserList:
            // Emptying a filled list is a change in itself. Without this, a new list with no
            // entries would go unnoticed, because AppendUserList sets the flag only when it adds
            // something.
            if (!m_users.empty())
                m_usersChanged = true;
            m_users.clear();
            AppendUserList(record.text);
            break;
        case kCmdUserAppend:
            AppendUserList(record.text);
            break;
        case kCmdUserAdd:
            AddToUserList(record.text);
            break;
        case kCmdUserRemove:
            RemoveFromUserList(record.text);
            break;
        default:
            break; // 0x81, and what only a client sends
        }
    }
    return 1;
}

std::string CChatClient::GetLineName(const char* text)
{
    if (!text)
        return {};
    // The opening character decides which closing one is searched for. Without a closing one, the
    // rest of the text counts as the name.
    char close = 0;
    if (text[0] == kNameStart)
        close = kNameEnd;
    else if (text[0] == '<')
        close = '>';
    else
        return {};
    const char* start = text + 1;
    const char* end = std::strchr(start, close);
    return end ? std::string(start, static_cast<size_t>(end - start)) : std::string(start);
}

std::string CChatClient::GetEntryName(const std::string& entry)
{
    // An entry without kUserInfo gives npos, and substr then returns the whole entry.
    return entry.substr(0, entry.find(kUserInfo));
}

void CChatClient::AppendUserList(const std::string& list)
{
    size_t pos = 0;
    while (pos < list.size()) {
        // The last entry needs no end mark. Writing ';' for kUserEntryEnd, "A;;B" adds A, skips
        // the empty piece and adds B; pos then passes the end and the loop stops. Duplicates are
        // not looked for here.
        const size_t end = std::min(list.find(kUserEntryEnd, pos), list.size());
        if (end > pos) {
            try {
                m_users.push_back(list.substr(pos, end - pos));
                m_usersChanged = true;
            } catch (const std::bad_alloc&) {
                xErrorf("%s", "CChatClient::AllocateUserList, unable to allocate memory.");
            }
        }
        pos = end + 1;
    }
}

void CChatClient::AddToUserList(const std::string& entry)
{
    const std::string name = GetEntryName(entry);
    if (entry.empty())
        return;
    // Users are matched by name alone, so a second add for the same name keeps the old entry,
    // including its old details.
    for (const std::string& user : m_users)
        if (GetEntryName(user) == name)
            return;
    try {
        m_users.push_back(entry);
        m_usersChanged = true;
    } catch (const std::bad_alloc&) {
        xErrorf("%s", "CChatClient::AddToUserList, unable to allocate memory.");
    }
}

void CChatClient::RemoveFromUserList(const std::string& entry)
{
    const std::string name = GetEntryName(entry);
    const size_t before = m_users.size();
    // Removes every entry with that name, since AppendUserList can let duplicates in. The details
    // after the name need not match.
    std::erase_if(m_users, [&name](const std::string& user) { return GetEntryName(user) == name; });
    if (m_users.size() != before)
        m_usersChanged = true;
}

const std::vector<std::string>* CChatClient::GetUserList(long onlyIfChanged)
{
    if (!onlyIfChanged)
        return &m_users;
    if (!m_usersChanged)
        return nullptr;
    // Reading the change uses it up, so a second caller asking for changes gets null. A call with
    // onlyIfChanged 0 leaves the flag alone.
    m_usersChanged = false;
    return &m_users;
}

void CChatClient::ClearUserList()
{
    m_users.clear();
    m_usersChanged = false;
}

void CChatClient::ClearAllData()
{
    m_lines.clear();
    m_incoming.clear();
    m_outgoing.clear();
    m_history.clear();
    // The position is an index into m_history and must go back to 0 when that is emptied. Users,
    // the ignore list and the link are not touched by this function.
    m_historyPos = 0;
}

// --- lines and history ----------------------------------------------------------------

void CChatClient::AddLine(std::string line)
{
    m_lines.push_back(std::move(line));
    // At the limit of 100, a new line pushes out the oldest one, even if nobody has taken it yet.
    while (m_lines.size() > kMaxLines)
        m_lines.pop_front();
}

void CChatClient::Print(const std::string& text)
{
    // A char plus a std::string puts one byte in front of the text, giving the same layout as a
    // received line.
    AddLine(kPrintKind + text);
}

char* CChatClient::GetNewLine()
{
    if (m_lines.empty())
        return nullptr;
    const std::string text = m_lines.front().substr(1);
    m_lines.pop_front();
    // The extra byte holds the terminating zero, which the memcpy below copies along with the
    // text.
    char* copy = new (std::nothrow) char[text.size() + 1];
    if (!copy) {
        xErrorf("%s", "CChatClient::GetNewLine, Unable to allocate memory");
        return nullptr;
    }
    std::memcpy(copy, text.c_str(), text.size() + 1);
    AddToHistory(text);
    return copy;
}

void CChatClient::AddToHistory(const std::string& text)
{
    try {
        m_history.push_back(text);
    } catch (const std::bad_alloc&) {
        xErrorf("%s", "CChatClient::AddToHistory, Unable to allocate memory");
        return;
    }
    while (m_history.size() > kMaxHistory)
        m_history.pop_front();
    // Points at the newest entry, so browsing restarts with each line taken. With A, B and C
    // stored the position is 2: GetPrevHistory returns B, then A, and stays at A. The entry just
    // added keeps the size above zero, so the subtraction cannot wrap.
    m_historyPos = m_history.size() - 1;
}

const char* CChatClient::GetPrevHistory()
{
    if (m_history.empty())
        return nullptr;
    if (m_historyPos > 0)
        --m_historyPos;
    // The pointer refers to the stored string, so it is valid only until that entry is dropped or
    // the history is cleared.
    return m_history[m_historyPos].c_str();
}

const char* CChatClient::GetNextHistory()
{
    if (m_history.empty())
        return nullptr;
    // Adding 1 to the position, rather than subtracting 1 from the size, avoids wrapping in
    // unsigned arithmetic.
    if (m_historyPos + 1 < m_history.size())
        ++m_historyPos;
    return m_history[m_historyPos].c_str();
}

// --- typed text and local commands ---------------------------------------------------

long CChatClient::SendText(const char* text, long allowCommands)
{
    if (!text || !*text)
        return 1;
    std::string line(text);
    if (line[0] == '/') {
        // Local commands are tried first, whatever allowCommands says. Other slash lines go to the
        // server, and with allowCommands 0 "/who" becomes " who", which no longer starts with a
        // slash.
        if (LocalCommand(line))
            return 1;
        if (!allowCommands)
            line[0] = ' ';
    }
    return QueueText(line);
}

bool CChatClient::LocalCommand(const std::string& text)
{
    // The command word is the whole word after the slash: "/ignorant" is
    // no "/ignore".
    size_t end = 1;
    // For "/ignore  Bob" with two blanks, end stops at 7, restAt moves on to 9 and rest is "Bob".
    while (end < text.size() && !IsBlank(text[end]))
        ++end;
    const std::string word = text.substr(1, end - 1);
    size_t restAt = end;
    while (restAt < text.size() && IsBlank(text[restAt]))
        ++restAt;
    const std::string rest = text.substr(restAt);

    if (EqualNoCase(word, "savelog")) {
        const std::string name = TrimRight(rest);
        // Without a name the command does nothing, but it still counts as handled, so the typed
        // line is not sent to the server.
        if (!name.empty())
            SaveLog(name);
    } else if (EqualNoCase(word, "ignore")) {
        const std::string name = CommandName(rest);
        if (!name.empty())
            AddIgnore(name);
    } else if (EqualNoCase(word, "unignore")) {
        const std::string name = CommandName(rest);
        if (!name.empty())
            RemoveIgnore(name);
    } else if (EqualNoCase(word, "listignores")) {
        ListIgnores();
    } else {
        return false;
    }
    return true;
}

void CChatClient::SaveLog(const std::string& fileName)
{
    // Only a plain name in the program's folder, and only a new file or a log
    // saved here before: a typed line never reaches another file.
    if (!IsPlainFileName(fileName) || !MayWriteLog(fileName)) {
        Print("Unable to save log file");
        return;
    }
    CFile file;
    bool ok = file.Open(fileName.c_str(), kFileWrite) != 0;
    const std::string header = std::string(kSavedLogHeader) + "\n";
    // The header must come first, because MayWriteLog recognizes an earlier log by its first line.
    // After one failure ok stays false and the remaining writes are skipped.
    ok = ok && file.Write(header.data(), header.size());
    for (const std::string& line : m_lines) {
        // Written without the kind byte. The lines are those still in m_lines, not the ones
        // GetNewLine has already taken.
        const std::string text = line.substr(1) + "\n";
        ok = ok && file.Write(text.data(), text.size());
    }
    ok = ok && file.Flush();
    file.Close();
    // Printed after the loop, because Print changes m_lines and would disturb the iteration. The
    // message is therefore not in the saved file.
    Print(ok ? "Log file saved to \"" + fileName + "\"" : "Unable to save log file");
}

long CChatClient::IsIgnored(const char* name) const
{
    if (!name)
        return 0;
    // Matches the whole name, unlike the prefix test in HandleCmdString: with "Bob" on the list,
    // lines from "Bobby" are dropped but IsIgnored("Bobby") gives 0.
    return std::find(m_ignore.begin(), m_ignore.end(), name) != m_ignore.end() ? 1 : 0;
}

long CChatClient::AddIgnore(const std::string& name)
{
    if (IsIgnored(name.c_str())) {
        Print("\"" + name + "\" is allready in the ignore list");
        return 0;
    }
    m_ignore.push_back(name);
    Print(Filled(m_ignoreAdded, name));
    // The user entries are the same, but setting the flag makes the next GetUserList(1) return
    // them, so a display that marks ignored users can refresh.
    m_usersChanged = true;
    return 1;
}

long CChatClient::RemoveIgnore(const std::string& name)
{
    auto found = std::find(m_ignore.begin(), m_ignore.end(), name);
    if (found == m_ignore.end()) {
        Print("Unable to find \"" + name + "\"");
        return 0;
    }
    // Erasing one entry is enough, since AddIgnore does not let the same name in twice.
    m_ignore.erase(found);
    Print(Filled(m_ignoreRemoved, name));
    m_usersChanged = true;
    return 1;
}

void CChatClient::ListIgnores()
{
    // Prints five lines besides the names. As m_lines holds 100, more than 95 names would push the
    // heading out.
    Print("People on the ignore list");
    Print("");
    for (const std::string& name : m_ignore)
        Print(" " + name);
    Print("");
    Print("Total : " + std::to_string(m_ignore.size()));
    Print("");
}

long CChatClient::Ignore(const char* name)
{
    if (!name || IsIgnored(name))
        return 0;
    // Takes the same way as a typed command, so the name goes through CommandName's trimming and
    // length limit and the confirmation is printed. Names already on the list were turned away
    // above without a message.
    return SendText((std::string("/ignore ") + name).c_str(), 1);
}

long CChatClient::UnIgnore(const char* name)
{
    if (!name || !IsIgnored(name))
        return 0;
    // The prior check means an unknown name returns 0 silently, whereas the typed command prints
    // that it was not found.
    return SendText((std::string("/unignore ") + name).c_str(), 1);
}
