/*
 * Serves chat users from memory: repeated calls of Pass drive the listener and the links, split
 * each packet into command records and hand the text records to Handle. Handle logs a user in,
 * moves him between channels or relays his line to his channel. Users whose link has gone are
 * announced to their channel at the end of the pass and then dropped.
 */
#include "CChatPeer.h"

#include <algorithm>

#include "common/chat/CCmdString.h"
#include "corekit/ansi/xMemory.h"
#include "corekitcomm/CCommRemoteClient.h"
#include "corekitcomm/CCommRemoteServer.h"
#include "xPeerServer.h"

struct CChatPeer::TUser {
    std::unique_ptr<CCommRemoteClient> link;
    bool loggedIn = false;
    std::string nick;
    std::string country;
    std::string casino;
    // Empty while the user is in no channel. It is set only after a login, so a user with a
    // channel has logged in.
    std::string channel;

    std::string Entry() const { return nick + kUserInfo + country; }
};

namespace {

constexpr char kLoginQuote = '\x01';

// The bytes of a finished command string.
std::vector<uint8_t> Bytes(CCmdString& string)
{
    const uint8_t* data = string.GetCmdString();
    return data ? std::vector<uint8_t>(data, data + string.GetCmdStringSize()) : std::vector<uint8_t>();
}

// The text goes in as an argument of "%s", so a percent sign typed by a user is not read as a
// format.
std::vector<uint8_t> Line(uint8_t kind, const std::string& text)
{
    CCmdString string;
    string.AddTextCmd(kind, "%s", text.c_str());
    return Bytes(string);
}

std::vector<uint8_t> Record(uint8_t tag, const std::string& text)
{
    CCmdString string;
    string.AddCommand(tag, text.c_str());
    return Bytes(string);
}

// The texts of the login, each enclosed in the byte 1.
std::vector<std::string> LoginTexts(const std::string& text)
{
    // Quotes are taken in pairs, and what stands between two pairs is skipped. With q for the byte
    // 1, "/connect qANNq qDEq qXq" gives "ANN", "DE" and "X"; a last quote without a partner ends
    // the search and its text is left out.
    std::vector<std::string> texts;
    size_t pos = text.find(kLoginQuote);
    while (pos != std::string::npos) {
        const size_t end = text.find(kLoginQuote, pos + 1);
        if (end == std::string::npos)
            break;
        texts.push_back(text.substr(pos + 1, end - pos - 1));
        pos = text.find(kLoginQuote, end + 1);
    }
    return texts;
}

} // namespace

CChatPeer::CChatPeer() = default;

CChatPeer::~CChatPeer()
{
    Stop();
}

bool CChatPeer::Listen(long port, const char* certFile, const char* keyFile)
{
    return xPeerListen(m_server, port, certFile, keyFile, OnAccept, this);
}

long CChatPeer::Port() const
{
    return m_server ? m_server->GetPortA() : 0;
}

long CChatPeer::OnAccept(CCommRemoteServer* server, void* self, long)
{
    auto user = std::make_unique<TUser>();
    user->link = std::make_unique<CCommRemoteClient>();
    if (!(user->link->SetPacketTypes(1, 0) && user->link->SetObjName("ChatPeerToClient") && user->link->Startup()
            && user->link->SetConnectFromServer(server)))
        return 0;
    auto* peer = static_cast<CChatPeer*>(self);
    peer->m_users.push_back(std::move(user));
    ++peer->m_served;
    return 1;
}

void CChatPeer::Pass()
{
    if (!m_server)
        return;
    m_server->NonBlockedHandler();
    // Users that arrive while the pass runs wait for the next one.
    const size_t count = m_users.size();
    // Goes by index because m_users may grow meanwhile; the reference to the user stays valid
    // then, as the vector moves only the owning pointers.
    for (size_t i = 0; i < count; ++i) {
        TUser& user = *m_users[i];
        if (!user.link->NonBlockedHandler())
            continue;
        void* data = nullptr;
        long length = 0;
        while (user.link->RecvRawData(&data, &length)) {
            // A packet that does not split into records is dropped whole; its buffer is freed
            // either way.
            std::vector<TChatRecord> records;
            if (CCmdString::ReadRecords(static_cast<const uint8_t*>(data), static_cast<size_t>(length), &records))
                for (const TChatRecord& record : records)
                    if (record.tag == kCmdText)
                        Handle(user, record.text);
            xFreeMem(data, __FILE__, __LINE__);
        }
    }
    // Announce first, erase after: Leave still needs the user's entry and channel. Two users lost
    // in the same pass get no news of each other, since Leave skips closed links.
    for (auto& user : m_users)
        if (!user->link->IsConnected())
            Leave(*user);
    std::erase_if(m_users, [](const std::unique_ptr<TUser>& user) { return !user->link->IsConnected(); });
}

void CChatPeer::Handle(TUser& user, const std::string& text)
{
    m_received.push_back(text);
    if (xPeerStartsWith(text, "/connect ")) {
        const std::vector<std::string> texts = LoginTexts(text);
        if (texts.size() != 3 || texts[0].empty()) {
            Send(user, Line(1, "Bad login"));
            return;
        }
        user.loggedIn = true;
        user.nick = texts[0];
        user.country = texts[1];
        user.casino = texts[2];
        Send(user, Line(1, "Welcome " + user.nick));
        return;
    }
    // Before the login, other texts are noted in m_received but get no answer.
    if (!user.loggedIn)
        return;
    if (xPeerStartsWith(text, "/join ")) {
        Join(user, text.substr(6));
        return;
    }
    if (xPeerStartsWith(text, "/")) {
        Send(user, Line(1, "Unknown command"));
        return;
    }
    if (!user.channel.empty())
        SendLine(user.channel, 0, std::string(1, kNameStart) + user.nick + kNameEnd + text);
}

void CChatPeer::Join(TUser& user, const std::string& channel)
{
    // Leaving comes first even for the same channel, so the others see him go and come again. The
    // channel is set before the loop so that the joiner's own entry is in his list.
    Leave(user);
    user.channel = channel;
    std::string list;
    for (auto& other : m_users) {
        if (other->channel != channel || !other->loggedIn)
            continue;
        list += other->Entry() + kUserEntryEnd;
        if (other.get() != &user)
            Send(*other, Record(kCmdUserAdd, user.Entry()));
    }
    Send(user, Record(kCmdUserList, list));
}

void CChatPeer::Leave(TUser& user)
{
    if (user.channel.empty())
        return;
    // The copy is needed for the comparison below; with the member cleared, a second Leave does
    // nothing.
    const std::string channel = user.channel;
    user.channel.clear();
    for (auto& other : m_users)
        if (other.get() != &user && other->channel == channel && other->link->IsConnected())
            Send(*other, Record(kCmdUserRemove, user.Entry()));
}

bool CChatPeer::Send(TUser& user, const std::vector<uint8_t>& string)
{
    return !string.empty() && user.link->IsConnected()
        && user.link->SendRawData(string.data(), static_cast<long>(string.size()));
}

bool CChatPeer::SendLine(const std::string& channel, uint8_t kind, const std::string& text)
{
    const std::vector<uint8_t> string = Line(kind, text);
    bool sent = false;
    // Send stands left of the || so that it still runs for the remaining users after one success;
    // the result is true if at least one send worked.
    for (auto& user : m_users)
        if (user->channel == channel)
            sent = Send(*user, string) || sent;
    return sent;
}

bool CChatPeer::SendRaw(const std::vector<uint8_t>& bytes)
{
    bool sent = false;
    for (auto& user : m_users)
        sent = Send(*user, bytes) || sent;
    return sent;
}

std::vector<std::string> CChatPeer::Channel(const std::string& channel) const
{
    std::vector<std::string> nicks;
    for (const auto& user : m_users)
        if (user->channel == channel)
            nicks.push_back(user->nick);
    return nicks;
}

long CChatPeer::Run(uint32_t idleMs, uint32_t maxMs)
{
    xPeerRun([this] { Pass(); }, [this] { return !m_users.empty(); }, idleMs, maxMs);
    Stop();
    return m_served;
}

void CChatPeer::Stop()
{
    // Unlike in Pass, nobody is told of the departures. A repeated call finds no users and no
    // listener and does nothing.
    for (auto& user : m_users)
        user->link->Disconnect();
    m_users.clear();
    if (m_server)
        m_server->Closedown();
    m_server.reset();
}
