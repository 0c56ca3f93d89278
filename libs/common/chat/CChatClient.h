#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The chat of the lobby and of every table: one raw link of the
// communication library (TLS, the server's certificate verified, optionally
// through a proxy) to the casino's chat server. The client logs in, changes
// channels (the lobby's, or a table's named by the table id in decimal),
// keeps the channel's user list, a local ignore list, the received lines and
// a history of the lines taken. Every message travels as a CCmdString.
//
// The client program creates and owns it and lends it to the game it
// launches. One thread: the owner calls Ticker once per pass of its loop.
//
//   CChatClient chat(addedText, removedText);
//   chat.Startup(host, port, proxy, crypt, proxyHost, proxyPort);
//   each pass until it is no longer kChatConnectPending:
//       chat.Connect(userId, nick, country, casino, 1, 0, "Lobby");
//   each pass: chat.Ticker(); while (char* line = chat.GetNewLine()) { show; delete[] line; }

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "common/chat/CCmdString.h"

class CCommRemoteClient;

// Results of CChatClient::Connect.
enum : long {
    kChatConnectPending = 0, // the connection is still being made: ask again next pass
    kChatConnected = 1, // connected; the login (and join) went out
    kChatConnectFailed = 2, // the attempt failed (the reason is the current error)
};

class CChatClient {
public:
    static constexpr size_t kMaxLines = 100;
    static constexpr size_t kMaxHistory = 20;
    static constexpr size_t kMaxChannelName = 50;
    // Longest name on the ignore list; a received line is dropped when its
    // sender's name begins with a name of the list.
    static constexpr size_t kMaxIgnoreName = 29;
    // Longest file name of /savelog.
    static constexpr size_t kMaxLogFileName = 64;
    // Strings waiting to go out while the link is not connected.
    static constexpr size_t kMaxOutgoing = 256;
    // The first line of every file /savelog writes; only such a file is ever
    // replaced by it.
    static constexpr const char* kSavedLogHeader = "Casino chat log";

    // The texts printed when a name is put on and taken off the ignore list,
    // each with one "%s" for the name (resource texts: filled as plain text,
    // never used as a printf format). Null, or a text that is not exactly one
    // "%s", gives the client's own text.
    CChatClient(const char* ignoreAddedText, const char* ignoreRemovedText);
    // Disconnects and deletes the link; frees every list.
    ~CChatClient();
    CChatClient(const CChatClient&) = delete;
    CChatClient& operator=(const CChatClient&) = delete;

    // The link's own log (what happened on it, never the texts), before
    // Startup: off unless switched on, written to the file named here.
    long SetLogFileName(const char* path);
    void SetLog(long on) { m_log = on ? 1 : 0; }

    // Makes the link to host:port (through the proxy when proxyFlag is 1) and
    // starts connecting; Connect finishes it. Links are always encrypted; the
    // crypt flag is handed on as asked. Prints the greeting into the lines.
    long Startup(const char* host, long port, long proxyFlag, long cryptFlag, const char* proxyHost, long proxyPort);
    // Steps the connection (unless dontWait) and, once connected, queues the
    // login "/connect" with the user name and the two texts, each enclosed in
    // the byte 1, and with join "/join" with the channel ("Lobby" for none).
    // userId is not used. kChatConnectPending while the connection is being
    // made; kChatConnectFailed when it failed, when dontWait finds no
    // connection, or for a missing user name or a text holding the byte 1.
    long Connect(long userId, const char* userName, const char* second, const char* third, long join, long dontWait,
                 const char* channel);
    // One pass: takes one received string, handles every string received,
    // sends what waits. A link lost in the pass prints a line saying so and
    // returns 0 with the current error; later passes do nothing and return 1.
    long Ticker();
    long IsConnected() const;

    // 0 for a null or empty name or one longer than kMaxChannelName; else
    // sends "/join" with it and empties the user list.
    long ChangeChannel(const char* name);
    // Handles a local command ("/savelog", "/ignore", "/unignore",
    // "/listignores", any letter case) or queues the text for the server;
    // without allowCommands a leading '/' is sent as a blank. An empty text
    // does nothing.
    long SendText(const char* text, long allowCommands);

    // The oldest received line's text, taken off the lines and copied into
    // the history: a new[] array the caller frees with delete[]. Null when
    // there is none.
    char* GetNewLine();
    // Steps back or forward in the history and returns that entry (the
    // client's); at either end they stay there. Null for an empty history.
    const char* GetPrevHistory();
    const char* GetNextHistory();

    // The channel's user entries; with onlyIfChanged, only when they changed
    // since the last such call (else null).
    const std::vector<std::string>* GetUserList(long onlyIfChanged);
    // 1 when the name is on the ignore list (the whole name, letter case
    // counts).
    long IsIgnored(const char* name) const;
    // Puts the name on, or takes it off, the ignore list as the local commands
    // do; 0 when it is already on (off).
    long Ignore(const char* name);
    long UnIgnore(const char* name);
    const std::vector<std::string>& GetIgnoreList() const { return m_ignore; }

    void ClearUserList();
    // Frees the received lines, the strings waiting in both directions and
    // the history.
    void ClearAllData();

    // Handles one string from the server: its records are read whole first (a
    // damaged string changes nothing and returns 0 with the current error),
    // then each applied in order. Ticker's step for each received string.
    long HandleCmdString(const CCmdString& string);
    // Received lines waiting to be taken, each its kind byte and its text.
    const std::deque<std::string>& GetLines() const { return m_lines; }

    // The sender's name of a chat text: after a leading byte 3 up to the byte
    // 4, or after a leading '<' up to '>' (or the end of the text); "" for any
    // other text.
    static std::string GetLineName(const char* text);
    // The user name of a user entry: its text before the byte 3.
    static std::string GetEntryName(const std::string& entry);

private:
    long QueueText(const std::string& text);
    void Print(const std::string& text);
    void AddLine(std::string line);
    void AddToHistory(const std::string& text);
    void AppendUserList(const std::string& list);
    void AddToUserList(const std::string& entry);
    void RemoveFromUserList(const std::string& entry);
    bool LocalCommand(const std::string& text);
    void SaveLog(const std::string& fileName);
    long AddIgnore(const std::string& name);
    long RemoveIgnore(const std::string& name);
    void ListIgnores();
    void Disconnect();
    long ReportLost();

    CCommRemoteClient* m_link = nullptr; // owned
    std::string m_ignoreAdded;
    std::string m_ignoreRemoved;
    std::string m_logFileName = "CHAT.LOG";
    long m_log = 0;
    uint32_t m_senderId = 0;
    long m_port = 0;
    bool m_wasConnected = false;
    bool m_lostReported = false;

    std::vector<std::string> m_ignore;
    std::deque<std::string> m_lines;
    std::deque<std::string> m_history;
    size_t m_historyPos = 0;
    std::vector<std::string> m_users;
    bool m_usersChanged = false;
    std::deque<CCmdString> m_incoming;
    std::deque<CCmdString> m_outgoing;
};

COMMON_PUBLIC_END
