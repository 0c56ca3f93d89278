#include "CServerMessages.h"

#include <algorithm>
#include <cstring>

#include "corekitcomm/CCommRemoteClient.h"
#include "corekitcomm/SXPacket.h"

namespace {

constexpr size_t kTitleOffset = 5;
// Title bytes looked at before the text is taken to begin.
constexpr size_t kMaxTitleBytes = 1000;
constexpr size_t kMaxFieldChars = kServerMsgTextSize - 1;
const char kPing[CServerMessages::kPingLength] = {'P', 'i', 'n', 'g', '\0'};
const char* const kUnreadableText = "Unable to extract server msg";
constexpr uint8_t kTitleEnd = 0x01;

CServerMessages* s_receiver = nullptr;

void CopyField(char (&field)[kServerMsgTextSize], const std::string& text)
{
    const size_t length = std::min(text.size(), kMaxFieldChars);
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

} // namespace

CServerMessages::~CServerMessages()
{
    if (s_receiver == this)
        s_receiver = nullptr;
}

void CServerMessages::SetProcessReceiver(CServerMessages* receiver)
{
    s_receiver = receiver;
}

CServerMessages* CServerMessages::GetProcessReceiver()
{
    return s_receiver;
}

void CServerMessages::MakeRecord()
{
    m_record = TServerMsg{};
    m_hasRecord = true;
    m_queue.clear();
}

CServerMessages::TMessage CServerMessages::Parse(const uint8_t* data, size_t length)
{
    TMessage message;
    message.action = length > 3 ? data[3] : 0;
    // The icon travels plus one; a 0 wraps to 255 and, like every value
    // beyond the strip, shows icon 0.
    const uint8_t icon = static_cast<uint8_t>((length > 4 ? data[4] : 0) - 1);
    message.icon = icon < kServerMsgIconCount ? icon : 0;

    size_t scanned = 0;
    while (scanned < kMaxTitleBytes && kTitleOffset + scanned < length && data[kTitleOffset + scanned] != kTitleEnd)
        ++scanned;
    const size_t titleEnd = kTitleOffset + scanned;
    message.title.assign(reinterpret_cast<const char*>(data) + std::min(kTitleOffset, length),
                         reinterpret_cast<const char*>(data) + std::min(titleEnd, length));
    message.title = message.title.substr(0, std::strlen(message.title.c_str()));

    size_t textStart;
    if (titleEnd < length && data[titleEnd] == kTitleEnd)
        textStart = titleEnd + 1;
    else if (scanned == kMaxTitleBytes)
        textStart = titleEnd; // no separator within the title's bytes
    else
        textStart = length + 1; // the data ended inside the title
    if (textStart > length) {
        message.text = kUnreadableText;
    } else {
        const char* text = reinterpret_cast<const char*>(data) + textStart;
        const size_t available = length - textStart;
        const void* terminator = std::memchr(text, '\0', available);
        message.text.assign(text, terminator ? static_cast<const char*>(terminator) - text : available);
    }
    return message;
}

long CServerMessages::HandleRawData(const uint8_t* data, size_t length)
{
    if (!data)
        return 0;
    if (length == static_cast<size_t>(kPingLength) && std::memcmp(data, kPing, kPingLength) == 0) {
        if (m_link)
            m_link->SendRawData(kPing, kPingLength);
        return 1;
    }
    if (length < 3 || std::memcmp(data, "Msg", 3) != 0)
        return 0;
    if (m_hasRecord)
        Receive(Parse(data, length));
    return 1;
}

void CServerMessages::Receive(TMessage message)
{
    Pump();
    if (!m_record.pending && m_queue.empty())
        PutIntoRecord(message);
    else
        Enqueue(std::move(message));
}

void CServerMessages::Enqueue(TMessage message)
{
    if (m_queue.size() >= kMaxQueued) {
        // Room is made from the oldest ordinary message; when every waiting
        // message is a forced quit, a further one adds nothing.
        auto ordinary = std::find_if(m_queue.begin(), m_queue.end(),
                                     [](const TMessage& m) { return m.action != kServerMsgLeaveCasino; });
        if (ordinary == m_queue.end())
            return;
        m_queue.erase(ordinary);
    }
    m_queue.push_back(std::move(message));
}

void CServerMessages::PutIntoRecord(const TMessage& message)
{
    const bool quitOpen = m_record.action == kServerMsgLeaveCasino && !m_record.leave;
    m_record.action = quitOpen ? kServerMsgLeaveCasino : message.action;
    m_record.icon = message.icon;
    CopyField(m_record.title, message.title);
    CopyField(m_record.text, message.text);
    m_record.pending = 1;
}

void CServerMessages::Pump()
{
    if (!m_hasRecord || m_record.pending || m_queue.empty())
        return;
    PutIntoRecord(m_queue.front());
    m_queue.pop_front();
}

long RawDataCallback(SXPacket* packet, SXPacketCNode*, long* keep)
{
    if (keep)
        *keep = 1;
    if (!packet || packet->GetPacketType() != kCommPacketRaw)
        return 1;
    const long size = packet->GetPacketSize();
    if (size < static_cast<long>(kCommHeaderSize))
        return 1;
    CServerMessages* receiver = CServerMessages::GetProcessReceiver();
    if (receiver && receiver->HandleRawData(packet->GetData(), static_cast<size_t>(size) - kCommHeaderSize) && keep)
        *keep = 0;
    return 1;
}
