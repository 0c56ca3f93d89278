/*
 * Selects one server at a time from the script's list and runs three requests against it, each a
 * loop around a switch on m_state. SetNextserver must select a server first;
 * RequestCasinoConnection then opens the link, and the other two requests send on that same link
 * without opening one. In each waiting state a poll method pumps the link, takes at most one
 * packet and returns a small code that picks the next state. The file map request closes the link
 * when it succeeds, while the other two leave it open for the next request.
 */
#include "common/info/CInfoConnection.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "common/info/xInfoAnswers.h"
#include "common/info/xInfoUi.h"
#include "common/versions/FVersionFiles.h"
#include "corekit/CErrorBase.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/ansi/xSystem.h"
#include "corekit/base/CKeyboardBase.h"
#include "corekit/xCrc.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CCommRemoteClient.h"
#include "corekitcomm/SXPacket.h"

namespace {

// Closing waits this long at most for queued output to leave.
constexpr unsigned long kDrainMs = 2000;

// Callers return this result as their own failure value, so recording the error and leaving the
// method take one statement.
long ErrorText(const char* text)
{
    return xErrorTxt_Func(text, nullptr, 0);
}

} // namespace

CInfoConnection::CInfoConnection() = default;

// Flush does not touch the link, so it is disconnected here, without the wait for queued output
// that DisConnect makes.
CInfoConnection::~CInfoConnection()
{
    Flush();
    if (m_link)
        m_link->Disconnect();
}

void CInfoConnection::FreePacket()
{
    if (m_packet)
        xFreeMem(m_packet, __FILE__, __LINE__);
    // Clearing the pointer makes a second call harmless, which matters because Receive, DisConnect
    // and Flush all call this.
    m_packet = nullptr;
    m_packetLength = 0;
}

void CInfoConnection::Flush()
{
    m_fileMap.clear();
    m_fileMap.shrink_to_fit();
    m_fileMapSize = 0;
    m_refusal.clear();
    m_refused = false;
    m_current = -1;
    m_servers.clear();
    // The message may point into m_script's texts, so it must go whenever the script does.
    m_message = nullptr;
    m_script.reset();
    FreePacket();
}

// The pointer stays good only until m_servers is cleared, by Flush or by SetNextserver running
// past the last server.
const IpServerConnection* CInfoConnection::Current() const
{
    if (m_current < 0 || m_current >= static_cast<long>(m_servers.size()))
        return nullptr;
    return m_servers[static_cast<size_t>(m_current)].get();
}

// An empty list means "start from the first server". With two servers, successive calls select
// index 0, then 1, then fail and clear the list; a further call fills it again from the script
// still held in m_script and selects 0. After a refusal nothing is selected.
long CInfoConnection::SetNextserver()
{
    if (m_refused)
        return 0;
    if (m_servers.empty()) {
        if (!m_script) {
            m_script.reset(new (std::nothrow) TInfoScript());
            if (!m_script)
                return ErrorText("CInfoConnection::SetNextserver() Failed to create CResData");
            if (!xInfoReadScript(kScriptName, *m_script)) {
                // A half-read script must not stay, or the next call would take it as loaded and
                // skip the reading.
                m_script.reset();
                return ErrorText("CInfoConnection::SetNextserver() Failed to load filemap resource.");
            }
        }
        m_timeouts = m_script->timeouts;
        // Indexing up to s[6] relies on xInfoReadScript storing exactly seven texts for each
        // server.
        for (const std::vector<std::string>& s : m_script->servers)
            m_servers.push_back(std::make_unique<IpServerConnection>(s[0].c_str(), s[1].c_str(), s[2].c_str(),
                                                                     s[3].c_str(), s[4].c_str(), s[5].c_str(),
                                                                     s[6].c_str()));
        if (m_servers.empty())
            return ErrorText("CInfoConnection::SetNextserver():No casino ip");
        m_current = 0;
        return 1;
    }
    if (m_current + 1 < static_cast<long>(m_servers.size())) {
        ++m_current;
        return 1;
    }
    m_current = -1;
    m_servers.clear();
    return ErrorText(kNoServerText);
}

// The returned text belongs to this object or to the error object, so a caller that keeps it past
// a Flush must copy it.
const char* CInfoConnection::GetErrorMessage()
{
    if (m_refused)
        return m_refusal.c_str();
    if (m_message)
        return m_message;
    return glb ? glb->error.GetError(nullptr) : nullptr;
}

// The index runs from 0 to 3, for script messages 10007 to 10010; index 2 is 10009. If the script
// has no text for 1 to 3, the message set before stays, while 0 falls back to the built-in text.
void CInfoConnection::SetMessage(int index)
{
    if (m_script && !m_script->messages[index].empty())
        m_message = m_script->messages[index].c_str();
    else if (index == 0)
        m_message = kNoServerText;
}

// --- the link ----------------------------------------------------------------------------

long CInfoConnection::InitConnect()
{
    // Sets up the link completely and only starts connecting. Success here means the attempt is
    // under way; Connect must then be called pass after pass until the link is up.
    const IpServerConnection* server = Current();
    if (!server)
        return ErrorText("CInfoConnection::InitConnect No more servers");
    if (!m_link) {
        m_link.reset(new (std::nothrow) CCommRemoteClient());
        if (!m_link)
            return ErrorText("CInfoConnection::InitConnect:No memory for remoteClient");
    }
    if (!m_link->Startup()) {
        // DisConnect also destroys the link object, so the next attempt begins with a new one.
        DisConnect();
        return ErrorText("CInfoConnection::InitConnect:Startup failed!");
    }
    // The link is TLS with the server checked whatever the crypt flag says.
    bool ready = m_link->SetLog(0) && m_link->SetRemoteLocation(server->GetHost(), server->GetPort());
    // The port is checked before it is narrowed to 16 bits, where 65536 would turn into 0. A bad
    // proxy port makes the whole setup fail; the server is not tried without its proxy.
    if (ready && server->GetProxyFlag() == 1)
        ready = server->GetProxyPort() > 0 && server->GetProxyPort() <= 65535
            && m_link->SetProxy(server->GetProxyHost(), static_cast<unsigned short>(server->GetProxyPort()));
    if (ready && server->GetProxyCryptFlag() == 1)
        m_link->SetEncryption(1);
    // The && chain stops at the first setting that fails, so connecting starts only on a fully
    // configured link.
    ready = ready && m_link->SetInAckMode(0) && m_link->SetOutAckMode(0) && m_link->SetPacketTypes(1, 0)
        && m_link->SetMaxPacketSize(kCommHardMaxPacket) && m_link->Connect();
    if (ready) {
        m_notConnected = 0;
        return 1;
    }
    SetMessage(0);
    DisConnect();
    return ErrorText("CInfoConnection::InitConnect:Connect failed!");
}

// Returns 1 when the link is up and 0 while it is still pending. A real failure goes through
// DisConnect, which sets m_notConnected, and that flag is how RequestCasinoConnection tells
// failure from waiting.
long CInfoConnection::Connect()
{
    if (!Current())
        return ErrorText("CInfoConnection::Connect() No more servers");
    if (m_notConnected || !m_link)
        return 0;
    if (m_link->IsConnected()) {
        if (m_link->NonBlockedHandler())
            return 1;
    } else if (m_link->NonBlockedConnectHandler()) {
        return 0;
    }
    DisConnect();
    return ErrorText("CInfoConnection::Connect:NonBlockedConnectHandler failed!");
}

// Lets queued output leave, then destroys the link and marks it as not connected. Callers test
// m_link first, since a call without a link records an error.
long CInfoConnection::DisConnect()
{
    if (!m_link)
        return ErrorText("CInfoConnection::DisConnect: remoteClient is NULL");
    const unsigned long start = xGetTime();
    while (!m_link->IsFlushed() && xTimeDiff(start, xGetTime()) < kDrainMs) {
        const long alive = m_link->NonBlockedHandler();
        void* data = nullptr;
        long length = 0;
        // Packets that still arrive during the wait are taken and freed here, as no request will
        // read them. This runs before the alive test, so those already received when the link
        // drops are freed too.
        while (m_link->RecvRawData(&data, &length))
            xFreeMem(data, __FILE__, __LINE__);
        if (!alive)
            break;
        xSleep(1);
    }
    m_link->Disconnect();
    FreePacket();
    m_link.reset();
    m_notConnected = 1;
    return 1;
}

bool CInfoConnection::Receive()
{
    FreePacket();
    if (!m_link)
        return false;
    void* data = nullptr;
    long length = 0;
    if (!m_link->RecvRawData(&data, &length))
        return false;
    // The buffer now belongs to this object and lasts until the next Receive or FreePacket; a poll
    // must finish with it in the same pass.
    m_packet = data;
    m_packetLength = length;
    return true;
}

long CInfoConnection::Send(const std::string& text)
{
    if (!m_link || m_notConnected)
        return 0;
    // The size includes the closing zero byte: "GetFileMap" has 10 characters and goes out as 11
    // bytes.
    return m_link->SendRawData(text.c_str(), static_cast<long>(text.size() + 1));
}

// --- the passes ----------------------------------------------------------------------------

bool CInfoConnection::PassEndsRequest(bool testF11)
{
    // The request loops call xHandler nowhere else, so each turn has to come through here to keep
    // the program running while it waits.
    xHandler();
    if (testF11 && glb && glb->keyboard && glb->keyboard->IsPressed(XKEY_F11))
        return true;
    return xDoUserWantToQuit() != 0;
}

// Returns the old count but shows the new one. Callers mostly test "before > limit", so a limit of
// 30 is first exceeded on the 32nd call, which returns 31.
unsigned long CInfoConnection::CountPass(unsigned long& counter, CProgress* progress)
{
    const unsigned long before = counter++;
    xInfoProgressValue(progress, static_cast<long>(counter));
    return before;
}

long CInfoConnection::RequestCasinoConnection(CProgress* progress, CStatic* status, const char* statusText)
{
    // This pointer is used again many passes later, when the request text is built, so the server
    // list must not be cleared while the loop runs.
    const IpServerConnection* server = Current();
    if (!server)
        return ErrorText("CInfoConnection::RequestCasinoConnection No more servers");
    xInfoProgressRange(progress, 0, static_cast<long>(m_timeouts.connection));
    xInfoProgressValue(progress, 0);
    // The state is a member, not a local, so that code run by xHandler can change it through
    // SetIcState; the switch acts on it in the same pass.
    m_state = IC_STATE_INIT;
    // One counter runs through all the states, so passes spent connecting also count towards the
    // wait for the answer.
    unsigned long counter = 0;
    for (;;) {
        if (PassEndsRequest(true))
            return 0;
        switch (m_state) {
        case IC_STATE_INIT:
            m_state = InitConnect() ? IC_STATE_CONNECT : IC_STATE_FAILED;
            break;
        case IC_STATE_CONNECT: {
            // Called again on each pass even after the link is up, because it also pumps the link
            // until the minimum number of passes is over.
            const long connected = Connect();
            const unsigned long before = CountPass(counter, progress);
            if (connected) {
                if (before > m_timeouts.minimum)
                    m_state = IC_STATE_SEND_CONNECTION;
            } else if (before > m_timeouts.connect || m_notConnected) {
                SetMessage(0);
                m_state = IC_STATE_FAILED;
            }
            break;
        }
        case IC_STATE_SEND_CONNECTION: {
            const std::string text = std::string("RequestConnection = ") + server->GetCasinoName();
            xInfoStatusText(status, statusText);
            m_state = Send(text) ? IC_STATE_WAIT_CONNECTION : IC_STATE_FAILED;
            break;
        }
        case IC_STATE_WAIT_CONNECTION: {
            // Codes: 0 nothing usable yet, 1 admitted, 2 refused, 3 link lost. Only a 0 counts a
            // pass towards the time-out.
            const long answer = RCCpoll();
            if (answer == 1)
                m_state = IC_STATE_DONE;
            else if (answer == 2)
                m_state = IC_STATE_REFUSED;
            else if (answer == 3)
                m_state = IC_STATE_FAILED;
            else if (CountPass(counter, progress) > m_timeouts.connection) {
                SetMessage(1);
                m_state = IC_STATE_FAILED;
            }
            break;
        }
        // A refusal closes the link by way of the failed state on the next pass. Its text is
        // already in m_refusal, which GetErrorMessage prefers to any other message.
        case IC_STATE_REFUSED:
            m_state = IC_STATE_FAILED;
            break;
        case IC_STATE_DONE:
            if (CountPass(counter, progress) > m_timeouts.minimum)
                return 1;
            break;
        default: // IC_STATE_FAILED, the cancel button, or a state of another request
            if (m_link)
                DisConnect();
            return 0;
        }
    }
}

// One step of the wait for admission. A packet that is not a recognised answer yields 0 like no
// packet at all, so stray input only lets the time-out run on.
long CInfoConnection::RCCpoll()
{
    if (!m_link || !m_link->NonBlockedHandler())
        return 3;
    if (!Receive())
        return 0;
    std::string_view text;
    if (!xInfoAnswerText(m_packet, m_packetLength, text))
        return 0;
    std::string reason;
    switch (xInfoParseAdmission(text, reason)) {
    case EInfoAdmission::Accepted:
        return 1;
    case EInfoAdmission::Refused:
        m_refusal = std::move(reason);
        // This flag, not the state, stops SetNextserver from offering another server until Flush.
        m_refused = true;
        return 2;
    default:
        return 0;
    }
}

long CInfoConnection::RequestCasinoConnectInfo(CProgress* progress)
{
    const IpServerConnection* server = Current();
    if (!server)
        return ErrorText("CInfoConnection::RequestCasinoConnectInfo() No more servers");
    xInfoProgressRange(progress, 0, static_cast<long>(m_timeouts.info));
    xInfoProgressValue(progress, 0);
    // Starts at sending, so the link from RequestCasinoConnection must still be open; without it
    // Send returns 0 and the request fails.
    m_state = IC_STATE_SEND_INFO;
    unsigned long counter = 0;
    for (;;) {
        if (PassEndsRequest(true))
            return 0;
        switch (m_state) {
        case IC_STATE_SEND_INFO: {
            const std::string text = std::string("RequestInfo = ") + server->GetCasinoName() + "{proxy}";
            m_state = Send(text) ? IC_STATE_WAIT_INFO : IC_STATE_FAILED;
            break;
        }
        case IC_STATE_WAIT_INFO: {
            const long answer = RCIpoll();
            if (answer == 1)
                m_state = IC_STATE_DONE;
            else if (answer == 2)
                m_state = IC_STATE_FAILED;
            else if (CountPass(counter, progress) == m_timeouts.info) {
                // The counter starts at 0 and grows by one for each poll without an answer, so the
                // equality test cannot be jumped over: a limit of 2000 is met on the 2001st such
                // poll.
                SetMessage(3);
                m_state = IC_STATE_FAILED;
            }
            break;
        }
        case IC_STATE_DONE:
            if (CountPass(counter, progress) > m_timeouts.minimum)
                return 1;
            break;
        default:
            if (m_link)
                DisConnect();
            return ErrorText("CInfoConnection::RequestCasinoConnectInfo: FAILED!");
        }
    }
}

// Here 2 means the link is lost, where RCCpoll uses 3, so the codes of the polls are not
// interchangeable.
long CInfoConnection::RCIpoll()
{
    if (!m_link || !m_link->NonBlockedHandler()) {
        xInfoMessageBox("Communication error", "Server disconnected");
        return 2;
    }
    if (!Receive())
        return 0;
    std::string_view text;
    TInfoAddresses addresses;
    // Parsing goes into a local first, so an answer that does not parse leaves the addresses from
    // an earlier one in place.
    if (!xInfoAnswerText(m_packet, m_packetLength, text) || !xInfoParseAddresses(text, addresses))
        return 0;
    m_casinoHost = std::move(addresses.casinoHost);
    m_casinoPort = std::move(addresses.casinoPort);
    m_chatHost = std::move(addresses.chatHost);
    m_chatPort = std::move(addresses.chatPort);
    m_cashierHost = std::move(addresses.cashierHost);
    m_cashierPort = std::move(addresses.cashierPort);
    m_proxyConfig = std::move(addresses.proxyConfig);
    // A message from the server is shown to the player but does not turn the answer into a
    // failure.
    if (!addresses.message.empty())
        xInfoMessageBox("Info", addresses.message.c_str());
    return 1;
}

// The answer comes in two steps: first a text with the packed size, then the packed map itself as
// a single raw packet. The buffer is allocated between the two, so the states must keep this
// order.
long CInfoConnection::RequestCasinoFilemap(CProgress* progress)
{
    if (!Current())
        return ErrorText("CInfoConnection::RequestCasinoFilemap() No more servers");
    xInfoProgressRange(progress, 0, static_cast<long>(m_timeouts.fileMap));
    xInfoProgressValue(progress, 0);
    m_state = IC_STATE_SEND_FILEMAP;
    unsigned long counter = 0;
    for (;;) {
        if (PassEndsRequest(false))
            return 0;
        switch (m_state) {
        case IC_STATE_SEND_FILEMAP: {
            uint32_t crc = 0;
            char text[64] = "GetFileMap";
            // The checksum of the map already on disk lets the server answer -1 when nothing needs
            // sending. If the file is missing or unreadable, the plain "GetFileMap" goes out. The
            // longest text, with 4294967295, is 23 characters and fits the buffer.
            if (xFileExists(kServerList) && xCalcFileCrc(kServerList, &crc, kCrcPolynomial))
                std::snprintf(text, sizeof(text), "GetFileMap = %lu", static_cast<unsigned long>(crc));
            m_state = Send(text) ? IC_STATE_WAIT_SIZE : IC_STATE_FAILED;
            break;
        }
        case IC_STATE_WAIT_SIZE: {
            const long answer = RCFSpoll();
            // With size -1 no map follows, so the file on disk is kept and the data state is
            // skipped. This test must come before the size is cast to size_t below.
            if (answer == 1 && m_fileMapSize == -1) {
                m_state = IC_STATE_DONE;
            } else if (answer == 1) {
                m_fileMap.clear();
                try {
                    // The buffer gets its full size now because RCFpoll copies into it without
                    // resizing. Size 0 is accepted here and turned down once the data packet has
                    // come.
                    m_fileMap.assign(static_cast<size_t>(m_fileMapSize), '\0');
                    m_state = IC_STATE_WAIT_FILEMAP;
                } catch (const std::bad_alloc&) {
                    m_state = IC_STATE_FAILED;
                }
            } else if (answer == 3) {
                SetMessage(2);
                m_state = IC_STATE_FAILED;
            } else if (CountPass(counter, progress) > m_timeouts.fileMapSize || answer == 2) {
                SetMessage(2);
                m_state = IC_STATE_FAILED;
            }
            break;
        }
        case IC_STATE_WAIT_FILEMAP: {
            const long answer = RCFpoll();
            if (answer == 1) {
                // The size test comes first, so a map of 0 or 1 bytes never reaches the expansion.
                if (m_fileMapSize < 2 || !ExpandFileMap()) {
                    SetMessage(2);
                    m_state = IC_STATE_FAILED;
                } else {
                    if (m_link)
                        DisConnect();
                    m_state = IC_STATE_DONE;
                }
            } else if (answer == 3) {
                SetMessage(2);
                m_state = IC_STATE_FAILED;
            } else if (CountPass(counter, progress) > m_timeouts.fileMap || answer == 2) {
                SetMessage(2);
                m_state = IC_STATE_FAILED;
            }
            break;
        }
        case IC_STATE_DONE:
            // After a received map the link is already closed, but after size -1 it is still open,
            // hence the test before DisConnect.
            if (CountPass(counter, progress) > m_timeouts.minimum) {
                if (m_link)
                    DisConnect();
                return 1;
            }
            break;
        default:
            // The request can fail after the buffer was filled with zeros but before the data
            // came, so it is emptied here.
            m_fileMap.clear();
            if (m_link)
                DisConnect();
            return 0;
        }
    }
}

// Codes: 0 nothing usable yet, 1 size stored in m_fileMapSize, 2 link lost, 3 size out of range.
// On 3 the stored size is not changed.
long CInfoConnection::RCFSpoll()
{
    if (!m_link || !m_link->NonBlockedHandler())
        return 2;
    if (!Receive())
        return 0;
    std::string_view text;
    int64_t size = 0;
    if (!xInfoAnswerText(m_packet, m_packetLength, text) || !xInfoParseSize(text, size))
        return 0;
    // A size the client will not take ends the request at once.
    if (size < -1 || size > kInfoFileMapPackedMax) {
        ErrorText("CInfoConnection::RequestCasinoFilemap: the announced file map size is refused");
        return 3;
    }
    m_fileMapSize = size;
    return 1;
}

long CInfoConnection::RCFpoll()
{
    // Unlike the other polls this one does no text parsing: whatever packet comes next is taken as
    // the map.
    if (!m_link || !m_link->NonBlockedHandler())
        return 2;
    if (!Receive())
        return 0;
    // The packed map is exactly the announced size; nothing is copied from
    // a packet of another length.
    if (m_packetLength != m_fileMapSize) {
        ErrorText("CInfoConnection::RequestCasinoFilemap: the file map differs from its announced size");
        return 3;
    }
    // Equal lengths keep the copy inside m_fileMap, which was sized from m_fileMapSize. An empty
    // packet skips the copy, since an empty vector's data() may be null.
    if (m_packetLength > 0)
        std::memcpy(m_fileMap.data(), m_packet, static_cast<size_t>(m_packetLength));
    FreePacket();
    return 1;
}

long CInfoConnection::ExpandFileMap()
{
    std::string map;
    const bool expanded = xInfoExpandFileMap(m_fileMap.data(), m_fileMap.size(), map);
    // The packed bytes are released before the file is written, whether or not they expanded. If
    // they did not, the method returns before the write and the old srvmap.lst stays.
    m_fileMap.clear();
    m_fileMap.shrink_to_fit();
    if (!expanded)
        return 0;
    // The map names the FTP sites with their logins: readable by the owner only.
    return FVersion_WriteFileAtomic(kServerList, map.data(), static_cast<unsigned long>(map.size()), 1);
}

// --- the current server ----------------------------------------------------------------------

const char* CInfoConnection::GetFilemapServerIP() const
{
    // The text belongs to the selected server object and is gone once the server list is cleared,
    // as for the other text getters below.
    return Current() ? Current()->GetHost() : nullptr;
}

const char* CInfoConnection::GetCasinoName() const
{
    return Current() ? Current()->GetCasinoName() : nullptr;
}

long CInfoConnection::GetFilemapServerPort() const
{
    return Current() ? Current()->GetPort() : 0;
}

int CInfoConnection::GetProxyFlag() const
{
    // A result of 0 can mean no server as well as no proxy; InitConnect uses the proxy only when
    // the flag is exactly 1.
    return Current() ? Current()->GetProxyFlag() : 0;
}

const char* CInfoConnection::GetProxyIP() const
{
    return Current() ? Current()->GetProxyHost() : nullptr;
}

int CInfoConnection::GetProxyCryptFlag() const
{
    return Current() ? Current()->GetProxyCryptFlag() : 0;
}

long CInfoConnection::GetProxyPort() const
{
    // The port is returned as configured; the range check from 1 to 65535 is made in InitConnect,
    // not here.
    return Current() ? Current()->GetProxyPort() : 0;
}
