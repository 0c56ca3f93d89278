#pragma once
#include "corekit/xExport.h"
COREKITCOMM_PUBLIC_BEGIN
// Cuts the byte stream of a link into packets (format in SXPacket.h). The
// header of each packet is checked, its size against the limit included,
// before any memory is taken for it; a complete packet is checked whole and
// must carry the next sequence number. The first fault ends the stream for
// good: a peer that sends garbage loses its link.
//
// Memory follows the bytes that came, never the size a header announces:
// an unfinished packet grows as its bytes arrive, and the unfinished packets
// of all readers of the process together stay within the limit of
// xCommGetLimits. Each reader holding an unfinished packet has an equal
// share of that limit: when a packet would pass it, a reader holding more
// than its share fails (of several, the one whose bytes stopped coming
// first; the asking reader only when no other one is over its share or has
// been waiting longer), so that readers that stall near their packet's size
// cost their own links and never the link that asks next.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "corekitcomm/SXPacket.h"

class CCommFrameReader {
public:
    explicit CCommFrameReader(uint32_t maxPacket = kCommDefaultMaxPacket);
    ~CCommFrameReader();
    CCommFrameReader(const CCommFrameReader&) = delete;
    CCommFrameReader& operator=(const CCommFrameReader&) = delete;

    // Packets larger than this are refused (at most kCommHardMaxPacket).
    void SetMaxPacketSize(uint32_t maxPacket);
    uint32_t GetMaxPacketSize() const { return m_maxPacket; }

    // Takes the next bytes of the stream. 0 once the stream is faulty, with
    // the reason in the current error and in GetErrorMessage. A reader that
    // gave its room to another one is faulty from then on (Failed) without a
    // Feed of its own: its owner looks at Failed each pass.
    long Feed(const void* data, size_t length);
    // The oldest complete packet, or null. The caller owns it.
    TCommPacketPtr Take();
    size_t ReadyCount() const { return m_ready.size(); }
    bool Failed() const { return m_failed; }
    const char* GetErrorMessage() const { return m_error.c_str(); }
    // Forgets every byte and packet and starts again at sequence 0.
    void Reset();

    // A packet has begun (some of its bytes came) and is not complete.
    bool HasUnfinished() const { return m_headFill > 0 || m_packetSize > 0; }
    // Packets completed since construction or Reset.
    uint64_t CompletedCount() const { return m_completed; }
    // Bytes the unfinished packet holds, and those of every reader of the
    // process.
    size_t UnfinishedBytes() const { return m_body.size(); }
    static size_t ProcessUnfinishedBytes();

private:
    long Fail();
    long StartPacket();
    long Complete(TCommPacketPtr packet);
    // Makes room for `size` bytes of the unfinished packet; 0 past the limit.
    long Grow(size_t size);
    // Frees room in the process's bound for `extra` more bytes of this
    // reader by failing readers over their share; 0 when this one must fail.
    long TakeRoom(size_t extra);
    // Fails the reader for the room another one needed.
    void GiveUpRoom(size_t share, size_t limit);
    void Release();

    uint32_t m_maxPacket;
    uint8_t m_head[kCommHeaderSize];
    uint32_t m_headFill = 0;
    uint32_t m_packetSize = 0; // 0 until a header is complete
    std::vector<uint8_t> m_body; // the unfinished packet, header included
    uint32_t m_bodyFill = 0;
    uint32_t m_nextSequence = 0;
    uint64_t m_completed = 0;
    uint32_t m_lastBytes = 0; // framework time the last bytes came
    std::deque<TCommPacketPtr> m_ready;
    bool m_failed = false;
    std::string m_error;
};

COREKITCOMM_PUBLIC_END
