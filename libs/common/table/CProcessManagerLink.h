#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The link of a user process or a table process to its process manager: the
// process connects to the manager itself, over a TLS link whose certificate
// the communication library verifies, announces its id, takes the manager's
// commands with their data fields and sends commands back.
//
// Wire form, both ways: one raw packet a message, a text with its
// terminator: the command word, the byte 0xA3, then each field followed by
// 0xA3. The id announcement is a plain text without fields.
//
// Only the peer the link connected to is obeyed: the link carries raw
// packets only (node packets from the manager never reach the process's
// nodes) and takes no proxy. One process holds at most one link; the last
// one constructed is the process's, and the packet log uses its id.
//
//   link.SetManagerIPPort(host, port); link.Initialize(id, PROCESSTYPE_TABLE, log);
//   each pass: link.Ticker(); code = link.PacketPending(); GetDataString...
//   link.AddDataString(id); link.AddDataString(nick); link.SendData("UserLeft");

#include <string>
#include <vector>

class CCommRemoteClient;

constexpr long PROCESSTYPE_USER = 0;
constexpr long PROCESSTYPE_TABLE = 1;

// Codes of the manager's commands that PacketPending hands on.
enum : long {
    kPmNone = -1,
    kPmRequestPermission = 0,
    kPmRemoveCrashedUser = 1,
    kPmServerMsg = 2,
    kPmRequestAnswer = 3,
    kPmRequestPending = 4,
    kPmProcessCreated = 5,
    kPmReconnectCreated = 6,
    kPmUserQuit = 7,
};

// Commands the server table sends, each with the player id ("%lu") and nick.
inline constexpr const char* kPmUserConnected = "UserConnected";
inline constexpr const char* kPmUserLeft = "UserLeft";
inline constexpr const char* kPmUserCrashed = "UserCrashed";
inline constexpr const char* kPmRequestAnswerCommand = "RequestAnswer";
inline constexpr const char* kPmDbStatTrig = "DbStatTrig";
inline constexpr const char* kPmDbSeatTrig = "DbSeatTrig";

// The field separator of the wire form.
constexpr char kPmSeparator = '\xA3';

class CProcessManagerLink {
public:
    CProcessManagerLink();
    // Flushes what waits to go out (bounded), disconnects and deletes the
    // link.
    ~CProcessManagerLink();
    CProcessManagerLink(const CProcessManagerLink&) = delete;
    CProcessManagerLink& operator=(const CProcessManagerLink&) = delete;

    // Before Initialize. The address text is kept by reference: the caller
    // keeps it alive while the link lives.
    long SetManagerIPPort(const char* address, long port);
    // Connects (blocking until the TLS session is up or has failed) and
    // announces the id: "UserProcessID:%d" or "TableProcessID:%d".
    long Initialize(long id, long type, long logFlag);
    // One pass: drives the link and parses at most one received message.
    long Ticker();
    // The command received and not taken yet (kPmNone when none); taking it
    // clears it. Its fields stay readable until the next command is parsed.
    long PacketPending();
    // The next field of the last command; null after the last.
    const char* GetDataString();
    // Appends a copy to the outgoing fields; 0 for null and for a text that
    // holds the separator byte (it would split the field on the far side).
    long AddDataString(const char* text);
    // Sends the command with the outgoing fields and drops the fields, sent
    // or not; 1 when sent.
    long SendData(const char* command);
    long AllowRunning() const { return m_running; }
    long ManagerAgrees() const { return m_managerAgrees; }
    void UserDisconnected() { m_managerAgrees = 0; }

    long GetProcessId() const { return m_id; }
    long GetLogFlag() const { return m_logFlag; }

    // The process's link (the last constructed and still alive), or null.
    static CProcessManagerLink* Current();

    // Reads a message of the manager: the code of the command it begins with
    // (the word alone or followed by its separator), with its fields (at most
    // kMaxFields, none empty); kPmNone for any other text.
    static long ParseCommand(const char* text, size_t length, std::vector<std::string>* fields);

    // Bounds of what the manager sends: fields of one command, bytes of one
    // message.
    static constexpr size_t kMaxFields = 64;
    static constexpr unsigned long kMaxMessageBytes = 64u * 1024;

private:
    long SendIDToManager();
    void ParseMessage(const char* text, size_t length);
    void Disconnect();

    CCommRemoteClient* m_link = nullptr; // owned
    const char* m_address = nullptr; // the caller's
    long m_port = 0;
    long m_id = 0;
    long m_type = 0;
    long m_logFlag = 0;
    long m_running = 1;
    long m_managerAgrees = 0;
    long m_pending = kPmNone;
    std::vector<std::string> m_fields;
    size_t m_readPos = 0;
    std::vector<std::string> m_outgoing;
};

COMMON_PUBLIC_END
