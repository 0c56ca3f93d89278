/*
 * Takes "Ping" and "Msg" packets off the user-process link and leaves the rest to it.
 * RawDataCallback finds the receiver through one process-wide pointer and hands it the packet's
 * data. A message then goes straight into the record or waits in the queue, which Pump empties one
 * message at a time as the record's pending flag is cleared.
 */
#include "CServerMessages.h"

#include <algorithm>
#include <cstring>

#include "common/core/xServerMsgPacket.h"
#include "corekitcomm/CCommRemoteClient.h"
#include "corekitcomm/SXPacket.h"

namespace {

CServerMessages* s_receiver = nullptr;

} // namespace

CServerMessages::~CServerMessages()
{
    // A receiver set after this one keeps the slot.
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
    TServerMsgText read = xReadServerMsg(data, length);
    return TMessage{read.action, read.icon, std::move(read.title), std::move(read.text)};
}

long CServerMessages::HandleRawData(const uint8_t* data, size_t length)
{
    if (!data)
        return 0;
    if (xIsRawPing(data, length)) {
        if (m_link)
            m_link->SendRawData(kRawPing, kRawPingLength);
        return 1;
    }
    if (!xIsServerMsg(data, length))
        return 0;
    if (m_hasRecord)
        Receive(Parse(data, length));
    return 1;
}

void CServerMessages::Receive(TMessage message)
{
    // Pumping first keeps the order of arrival: a waiting message takes a freed record before the
    // new one, which then queues behind the rest.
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
    // Read before the text is put in, since that overwrites the action; leave still 0 means the
    // quit was not closed yet.
    const bool quitOpen = m_record.action == kServerMsgLeaveCasino && !m_record.leave;
    xPutServerMsgText(m_record, TServerMsgText{message.action, message.icon, message.title, message.text});
    if (quitOpen)
        m_record.action = kServerMsgLeaveCasino;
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
    // Set first, so that each early return below leaves the packet with the link.
    if (keep)
        *keep = 1;
    if (!packet || packet->GetPacketType() != kCommPacketRaw)
        return 1;
    const long size = packet->GetPacketSize();
    // The size counts the header, so a smaller one would wrap around in the unsigned subtraction
    // below.
    if (size < static_cast<long>(kCommHeaderSize))
        return 1;
    CServerMessages* receiver = CServerMessages::GetProcessReceiver();
    if (receiver && receiver->HandleRawData(packet->GetData(), static_cast<size_t>(size) - kCommHeaderSize) && keep)
        *keep = 0;
    return 1;
}
