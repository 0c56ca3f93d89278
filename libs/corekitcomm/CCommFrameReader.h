#pragma once
// Cuts the byte stream of a link into packets (format in SXPacket.h). The
// header of each packet is checked, its size against the limit included,
// before any memory is taken for it; a complete packet is checked whole and
// must carry the next sequence number. The first fault ends the stream for
// good: a peer that sends garbage loses its link.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "corekitcomm/SXPacket.h"

class CCommFrameReader {
public:
    explicit CCommFrameReader(uint32_t maxPacket = kCommDefaultMaxPacket);

    // Packets larger than this are refused (at most kCommHardMaxPacket).
    void SetMaxPacketSize(uint32_t maxPacket);
    uint32_t GetMaxPacketSize() const { return m_maxPacket; }

    // Takes the next bytes of the stream. 0 once the stream is faulty, with
    // the reason in the current error and in GetErrorMessage.
    long Feed(const void* data, size_t length);
    // The oldest complete packet, or null. The caller owns it.
    TCommPacketPtr Take();
    size_t ReadyCount() const { return m_ready.size(); }
    bool Failed() const { return m_failed; }
    const char* GetErrorMessage() const { return m_error.c_str(); }
    // Forgets every byte and packet and starts again at sequence 0.
    void Reset();

private:
    long Fail();
    long StartPacket();

    uint32_t m_maxPacket;
    uint8_t m_head[kCommHeaderSize];
    uint32_t m_headFill = 0;
    TCommPacketPtr m_packet;
    uint32_t m_packetSize = 0;
    uint32_t m_packetFill = 0;
    uint32_t m_nextSequence = 0;
    std::deque<TCommPacketPtr> m_ready;
    bool m_failed = false;
    std::string m_error;
};
