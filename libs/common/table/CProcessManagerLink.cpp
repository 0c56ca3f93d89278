/*
 * Connects a process to its manager and exchanges text messages with it as raw packets. Initialize
 * opens the link and announces the id; after that each Ticker call receives at most one message
 * and hands it to ParseMessage, which either parks a command in m_pending and m_fields or acts on
 * a control word at once. The owner takes the command with PacketPending and reads its fields with
 * GetDataString. Outgoing messages gather in m_outgoing through AddDataString until SendData joins
 * and sends them. The packet log callbacks reach the link through s_current, since they get no
 * useful object pointer.
 */
#include "common/table/CProcessManagerLink.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>

#include "common/core/xMessagesLog.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CCommRemoteClient.h"
#include "corekitcomm/SXPacket.h"

namespace {

// Not owned. Set by the constructor and cleared by the destructor, so it never outlives the object
// it points to.
CProcessManagerLink* s_current = nullptr;

// The manager's commands, by their code.
constexpr const char* kCommands[] = {
    "RequestPermission",
    "RemoveCrashedUser",
    "ServerMsg",
    "RequestAnswer",
    "RequestPending",
    "ProcessCreated",
    "ReconnectCreated",
    "UserQuit",
};

constexpr const char* kReplyWithId = "ReplyWithID";
constexpr const char* kDieYouBastard = "DieYouBastard";
constexpr const char* kIncomingClient = "IncomingClient";

// Passes (of up to 50 ms each) given to the last messages before the link
// closes: a manager that reads nothing holds the table up for 2 s at most.
constexpr int kFlushPasses = 40;

bool StartsWith(const char* text, size_t length, const char* word)
{
    // The length test comes first: text need not hold n bytes, and memcmp must not read past its
    // end.
    const size_t n = std::strlen(word);
    return length >= n && std::memcmp(text, word, n) == 0;
}

// The id of the process's link for the packet log's module text.
unsigned long LoggedId()
{
    const CProcessManagerLink* link = CProcessManagerLink::Current();
    // The step through uint32_t keeps a negative id to 32 bits where long is wider: -1 is logged
    // as 4294967295.
    return link ? static_cast<unsigned long>(static_cast<uint32_t>(link->GetProcessId())) : 0;
}

void LogPacket(const char* direction, const char* who, SXPacket* packet, SXPacketCNode* node)
{
    if (!packet)
        return;
    char module[64];
    std::snprintf(module, sizeof(module), "TableId %s %lu", direction, LoggedId());
    // Raw packets are logged before the node is looked at, because they are logged without one; a
    // node packet without its node is an error.
    if (packet->GetPacketType() == kCommPacketRaw) {
        // The library keeps a zero byte behind every packet.
        xMessagesLog(module, "Data: %s", reinterpret_cast<const char*>(packet->GetData()));
        return;
    }
    if (!node) {
        xErrorf("CProcessClient::%sPacketCallback Unable to extract nodeId", who);
        return;
    }
    const char* data = node->GetNodeDataPtr();
    if (!data) {
        xErrorf("CProcessClient::%sPacketCallback Unable to extract nodeDataPtr", who);
        return;
    }
    xMessagesLog(module, "Name: %s Id: %lu Session: %lu Data: %s", node->GetNodeName(), node->GetNodeId(),
        node->GetNodeSessionIndex(), data);
}

long LogSent(SXPacket* packet, SXPacketCNode* node, long*)
{
    LogPacket(">>", "Send", packet, node);
    return 1;
}

long LogReceived(SXPacket* packet, SXPacketCNode* node, long*)
{
    LogPacket("<<", "Recv", packet, node);
    return 1;
}

} // namespace

CProcessManagerLink::CProcessManagerLink()
{
    s_current = this;
}

CProcessManagerLink::~CProcessManagerLink()
{
    Disconnect();
    // A link constructed later has already replaced the pointer; destroying the older one must not
    // take the newer one away from the log.
    if (s_current == this)
        s_current = nullptr;
}

CProcessManagerLink* CProcessManagerLink::Current()
{
    return s_current;
}

void CProcessManagerLink::Disconnect()
{
    if (!m_link)
        return;
    // The loop ends at the first of four events: the passes are used up, the connection is gone,
    // everything is sent, or the handler fails. The link is deleted in each case, so output still
    // waiting after the last pass is lost.
    for (int pass = 0; pass < kFlushPasses && m_link->IsConnected() && !m_link->IsFlushed(); ++pass)
        if (!m_link->BlockedHandler())
            break;
    m_link->Disconnect();
    delete m_link;
    m_link = nullptr;
}

long CProcessManagerLink::SetManagerIPPort(const char* address, long port)
{
    m_address = address;
    m_port = port;
    return 1;
}

long CProcessManagerLink::Initialize(long id, long type, long logFlag)
{
    if (type != PROCESSTYPE_USER && type != PROCESSTYPE_TABLE)
        return xErrorf(
            "%s", "CProcessClient::Initialize: Illegal process type must be PROCESSTYPE_USER or PROCESSTYPE_TABLE.");
    // Port 0 is the member's initial value and counts as not set, like a null or empty address.
    if (!m_address || !*m_address || m_port == 0)
        return xErrorf("%s", "CProcessClient::Initialize: Manager ip and port is uninitialized.");
    if (m_link)
        return xErrorf("%s", "CProcessClient::Initialize: The link to the manager is open already.");

    m_link = new (std::nothrow) CCommRemoteClient;
    if (!m_link)
        return xErrorf("%s", "CProcessClient::Initialize: Unable to allocate memory for CCommRemoteClient.");
    // The first step that fails leaves its text here and the remaining steps are skipped, so one
    // place below deletes the link. Resetting m_link to null there lets Initialize be called
    // again.
    const char* failure = nullptr;
    if (!m_link->SetRemoteLocation(m_address, m_port))
        failure = "CProcessClient::Initialize: CCommRemoteClient->SetRemoteLocation returned FALSE";
    else if (!m_link->SetPacketTypes(1, 0) || !m_link->SetMaxPacketSize(kMaxMessageBytes + kCommHeaderSize))
        failure = "CProcessClient::Initialize: CCommRemoteClient->SetPacketTypes returned FALSE";
    else if (!m_link->SetObjName("TableProcessToServer"))
        failure = "CProcessClient::Initialize: CCommRemoteClient->SetObjName returned FALSE";
    else if (!m_link->SetLogFileName("CommServer.LOG"))
        failure = "CProcessClient::Initialize: CCommRemoteClient->SetLogFileName returned FALSE";
    if (!failure) {
        m_link->SetLog(0);
        if (!m_link->Startup())
            failure = "CProcessClient::Initialize: CCommRemoteClient->Startup returned FALSE";
        else if (!m_link->Connect())
            failure = "CProcessClient::Initialize: Unable to send connect request.";
        else if (!m_link->BlockedConnectHandler())
            failure = "CProcessClient::Initialize: CCommRemoteClient->BlockedConnectHandler returned FALSE.";
        else if (!m_link->IsConnected())
            failure = "CProcessClient::Initialize: Unable to connect to processmanager.";
    }
    if (failure) {
        delete m_link;
        m_link = nullptr;
        return xErrorf("%s", failure);
    }

    // Id and type must be stored before SendIDToManager, which builds the announcement from these
    // members.
    m_logFlag = logFlag;
    m_id = id;
    m_type = type;
    if (!SendIDToManager())
        return 0;
    m_link->SetPacketCallbackSend(LogSent);
    m_link->SetPacketCallbackRecv(LogReceived);
    return 1;
}

long CProcessManagerLink::SendIDToManager()
{
    char text[64];
    const int length = std::snprintf(text, sizeof(text),
        m_type == PROCESSTYPE_USER ? "UserProcessID:%d" : "TableProcessID:%d", static_cast<int>(m_id));
    // The terminating zero is sent too: "TableProcessID:12" has 17 characters and goes out as 18
    // bytes.
    if (!m_link || !m_link->SendRawData(text, length + 1))
        return xErrorf("%s", "CProcessClient::SendIDToManager: Unable to Send data to ProcessManager.");
    return 1;
}

long CProcessManagerLink::Ticker()
{
    // A missing link, a failing handler and a closed connection are treated alike: AllowRunning
    // turns 0, and no code here sets it back to 1.
    if (!m_link || !m_link->NonBlockedHandler() || !m_link->IsConnected()) {
        m_running = 0;
        return xErrorf("%s", "CProcessClient::Ticker:  Lost connection to manager!");
    }
    void* data = nullptr;
    long length = 0;
    if (!m_link->RecvRawData(&data, &length))
        return 1;
    // The library keeps a zero byte behind the data; the text ends at the
    // first zero, whatever the length says.
    const char* text = static_cast<const char*>(data);
    // ParseMessage copies the fields into strings of its own, so the received buffer can be freed
    // right after it.
    ParseMessage(text, strnlen(text, static_cast<size_t>(length)));
    xFreeMem(data, __FILE__, __LINE__);
    return 1;
}

long CProcessManagerLink::ParseCommand(const char* text, size_t length, std::vector<std::string>* fields)
{
    fields->clear();
    long code = kPmNone;
    size_t wordLength = 0;
    // The index in kCommands is the returned code, so that table must keep the order of the kPm
    // enumerators. A new command needs an entry in both, at the same place.
    for (long c = 0; c < static_cast<long>(std::size(kCommands)); ++c) {
        const size_t n = std::strlen(kCommands[c]);
        // The word alone or followed by its separator: "RequestAnswers" is
        // not "RequestAnswer".
        if (StartsWith(text, length, kCommands[c]) && (length == n || text[n] == kPmSeparator)) {
            code = c;
            wordLength = n;
            break;
        }
    }
    if (code == kPmNone)
        return kPmNone;
    // Skips the word and its separator. With "|" standing for 0xA3, "UserQuit|42|Bob|" has length
    // 16 and starts at pos 9: "42" moves pos to 12, "Bob" to 16, and the loop ends. For the word
    // alone pos is already past length and the list stays empty.
    size_t pos = wordLength + 1;
    while (pos < length && fields->size() < kMaxFields) {
        const char* start = text + pos;
        const void* end = std::memchr(start, kPmSeparator, length - pos);
        // The last field may lack its closing separator; it then takes the rest of the text.
        const size_t fieldLength = end ? static_cast<size_t>(static_cast<const char*>(end) - start) : length - pos;
        if (fieldLength == 0)
            break; // an empty field ends the list
        fields->emplace_back(start, fieldLength);
        pos += fieldLength + 1;
    }
    return code;
}

void CProcessManagerLink::ParseMessage(const char* text, size_t length)
{
    // A command waits until it is taken; another one is dropped meanwhile.
    if (m_pending == kPmNone) {
        // Parsed into a local list, so that a text that is no command leaves the fields of the
        // last one readable.
        std::vector<std::string> fields;
        const long code = ParseCommand(text, length, &fields);
        if (code != kPmNone) {
            // The old strings end up in the local list and die with it, so pointers handed out
            // earlier by GetDataString end here.
            m_fields.swap(fields);
            m_readPos = 0;
            m_pending = code;
            return;
        }
    }
    // These control words work even while a command is pending, and unlike commands they match on
    // the beginning alone, whatever follows.
    if (StartsWith(text, length, kReplyWithId))
        SendIDToManager();
    else if (StartsWith(text, length, kDieYouBastard))
        m_running = 0;
    else if (StartsWith(text, length, kIncomingClient))
        m_managerAgrees = 1;
    // Anything else is dropped.
}

long CProcessManagerLink::PacketPending()
{
    const long code = m_pending;
    // Only the code is cleared. This lets ParseMessage accept the next command, while the fields
    // and the read position stay for GetDataString.
    m_pending = kPmNone;
    return code;
}

const char* CProcessManagerLink::GetDataString()
{
    if (m_readPos >= m_fields.size())
        return nullptr;
    // The pointer leads into m_fields and is valid until ParseMessage accepts another command;
    // copy the text to keep it longer.
    return m_fields[m_readPos++].c_str();
}

long CProcessManagerLink::AddDataString(const char* text)
{
    if (!text)
        return 0;
    if (std::strchr(text, kPmSeparator))
        return xErrorf("CProcessClient::AddDataString: The field \"%.40s\" holds the separator byte 0xA3.", text);
    try {
        m_outgoing.emplace_back(text);
    } catch (const std::bad_alloc&) {
        return xErrorf("%s", "CProcessClient::AddDataString: Unable to allocate memory.");
    }
    return 1;
}

long CProcessManagerLink::SendData(const char* command)
{
    std::vector<std::string> fields;
    // Moved out before any check, so the fields are gone on every way out and cannot slip into the
    // next command.
    fields.swap(m_outgoing);
    if (!command)
        return xErrorf("%s", "CProcessClient::SendData: command is NULL.");
    std::string message;
    try {
        message = command;
        message += kPmSeparator;
        // With "|" for 0xA3, the fields "7" and "Ann" under "UserLeft" give "UserLeft|7|Ann|": 15
        // characters, sent as 16 bytes with the terminator. Without fields the command still
        // carries one separator.
        for (const std::string& field : fields) {
            message += field;
            message += kPmSeparator;
        }
    } catch (const std::bad_alloc&) {
        return xErrorf("%s", "CProcessClient::SendData: Unable to allocate memory for message to server");
    }
    if (!m_link || !m_link->SendRawData(message.c_str(), static_cast<long>(message.size()) + 1))
        return xErrorf("%s",
            "CProcessClient::SendData: Unable to Send data to ProcessManager. (CCommRemoteClient->SendRawData "
            "returned FALSE)");
    return 1;
}
