#include "corekitcomm/CCommFrameReader.h"

#include <cstring>

#include "corekit/win/SGlobals.h"
#include "corekit/xErrorf.h"

CCommFrameReader::CCommFrameReader(uint32_t maxPacket)
    : m_maxPacket(kCommDefaultMaxPacket)
{
    SetMaxPacketSize(maxPacket);
    std::memset(m_head, 0, sizeof(m_head));
}

void CCommFrameReader::SetMaxPacketSize(uint32_t maxPacket)
{
    if (maxPacket < kCommHeaderSize)
        maxPacket = kCommHeaderSize;
    m_maxPacket = maxPacket > kCommHardMaxPacket ? kCommHardMaxPacket : maxPacket;
}

void CCommFrameReader::Reset()
{
    m_headFill = 0;
    m_packet.reset();
    m_packetSize = 0;
    m_packetFill = 0;
    m_nextSequence = 0;
    m_ready.clear();
    m_failed = false;
    m_error.clear();
}

long CCommFrameReader::Fail()
{
    // The reason is already the current error; keep a copy for the link.
    m_failed = true;
    m_packet.reset();
    if (glb) {
        const char* text = glb->error.GetError(nullptr);
        m_error = text ? text : "Comm: damaged packet stream";
    } else {
        m_error = "Comm: damaged packet stream";
    }
    return 0;
}

long CCommFrameReader::StartPacket()
{
    // Only the header is known here: refuse a bad one before taking memory.
    if (m_head[0] != 'C' || m_head[1] != 'K' || m_head[2] != 1)
        return xErrorf("Comm: stream lost its packet mark (0x%02X 0x%02X 0x%02X)", m_head[0], m_head[1], m_head[2]);
    if (m_head[3] != kCommPacketRaw && m_head[3] != kCommPacketNode && m_head[3] != kCommPacketEndNotice)
        return xErrorf("Comm: packet of unknown kind %u", m_head[3]);
    uint32_t size = xCommGet32(m_head + 4);
    if (size < kCommHeaderSize)
        return xErrorf("Comm: packet of %u bytes is shorter than its header", size);
    if (size > m_maxPacket)
        return xErrorf("Comm: packet of %u bytes is larger than the limit of %u", size, m_maxPacket);
    uint32_t sequence = xCommGet32(m_head + 8);
    if (sequence != m_nextSequence)
        return xErrorf("Comm: packet number %u where %u was due", sequence, m_nextSequence);
    m_packet = xCommAllocPacket(size);
    if (!m_packet)
        return 0;
    std::memcpy(m_packet.get(), m_head, kCommHeaderSize);
    m_packetSize = size;
    m_packetFill = kCommHeaderSize;
    m_headFill = 0;
    return 1;
}

long CCommFrameReader::Feed(const void* data, size_t length)
{
    if (m_failed)
        return xErrorf("%s", m_error.c_str());
    const uint8_t* in = static_cast<const uint8_t*>(data);
    while (length > 0) {
        if (!m_packet) {
            size_t take = kCommHeaderSize - m_headFill;
            if (take > length)
                take = length;
            std::memcpy(m_head + m_headFill, in, take);
            m_headFill += static_cast<uint32_t>(take);
            in += take;
            length -= take;
            if (m_headFill < kCommHeaderSize)
                break;
            if (!StartPacket())
                return Fail();
        }
        size_t take = m_packetSize - m_packetFill;
        if (take > length)
            take = length;
        if (take) {
            std::memcpy(reinterpret_cast<uint8_t*>(m_packet.get()) + m_packetFill, in, take);
            m_packetFill += static_cast<uint32_t>(take);
            in += take;
            length -= take;
        }
        if (m_packetFill < m_packetSize)
            break;
        if (!xCommCheckPacket(reinterpret_cast<const uint8_t*>(m_packet.get()), m_packetSize, m_maxPacket))
            return Fail();
        m_ready.push_back(std::move(m_packet));
        m_packetSize = 0;
        m_packetFill = 0;
        ++m_nextSequence;
    }
    return 1;
}

TCommPacketPtr CCommFrameReader::Take()
{
    if (m_ready.empty())
        return nullptr;
    TCommPacketPtr packet = std::move(m_ready.front());
    m_ready.pop_front();
    return packet;
}
