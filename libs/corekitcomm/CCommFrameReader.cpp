/*
 * Cuts a link's byte stream, arriving in pieces of any length, into checked packets. Feed gathers
 * a header, has StartPacket judge it, and then copies the body straight into a packet if it is all
 * at hand, or collects it in m_body until it is; Complete queues the result for Take. Readers
 * share one byte total and one list of holders without a lock, so calls on different readers must
 * not overlap, and one reader's need for memory can fail another. A failed reader refuses bytes
 * until Reset.
 */
#include "corekitcomm/CCommFrameReader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "corekitcomm/xCommState.h"

namespace {

// The first room an unfinished packet gets; it doubles from there.
constexpr size_t kFirstRoom = 16 * 1024;

// The sum of m_body.size() over the readers; Grow adds to it and Release subtracts.
size_t s_unfinishedBytes = 0;

// The readers whose unfinished packet holds memory, each once.
std::vector<CCommFrameReader*>& Holders()
{
    // Never destroyed: readers may outlive static destruction.
    static auto* holders = new std::vector<CCommFrameReader*>;
    return *holders;
}

// a is earlier than b on the framework's wrapping clock.
bool Earlier(uint32_t a, uint32_t b)
{
    // The signed difference survives the wrap: 0xFFFFFFF0 against 0x10 gives -32, so it counts as
    // earlier. This holds for times less than 2^31 ticks apart.
    return static_cast<int32_t>(a - b) < 0;
}

} // namespace

size_t CCommFrameReader::ProcessUnfinishedBytes()
{
    return s_unfinishedBytes;
}

CCommFrameReader::CCommFrameReader(uint32_t maxPacket)
    : m_maxPacket(kCommDefaultMaxPacket)
{
    SetMaxPacketSize(maxPacket);
    std::memset(m_head, 0, sizeof(m_head));
}

CCommFrameReader::~CCommFrameReader()
{
    Release();
}

void CCommFrameReader::SetMaxPacketSize(uint32_t maxPacket)
{
    if (maxPacket < kCommHeaderSize)
        maxPacket = kCommHeaderSize;
    m_maxPacket = maxPacket > kCommHardMaxPacket ? kCommHardMaxPacket : maxPacket;
}

void CCommFrameReader::Release()
{
    // A reader is listed exactly while m_body is not empty, so the list and the total are settled
    // before the buffer is freed.
    if (!m_body.empty()) {
        std::vector<CCommFrameReader*>& holders = Holders();
        holders.erase(std::remove(holders.begin(), holders.end(), this), holders.end());
    }
    s_unfinishedBytes -= m_body.size();
    std::vector<uint8_t>().swap(m_body);
    m_bodyFill = 0;
}

void CCommFrameReader::Reset()
{
    Release();
    m_headFill = 0;
    m_packetSize = 0;
    // Numbering starts again at 0, so the stream fed next must begin with packet 0.
    m_nextSequence = 0;
    m_completed = 0;
    m_ready.clear();
    m_failed = false;
    m_error.clear();
}

// Packets completed before the failure stay in m_ready and can still be taken. Returns 0 so that
// Feed can pass the result on.
long CCommFrameReader::Fail()
{
    // The reason is already the current error; keep a copy for the link.
    m_failed = true;
    Release();
    m_headFill = 0;
    m_packetSize = 0;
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
    // A size other than 0 tells Feed that the header has been accepted.
    m_packetSize = size;
    return 1;
}

// With 16,384 bytes held and 20,000 needed, a packet of 100,000 gets 32,768 and one of 30,000 gets
// exactly 30,000.
long CCommFrameReader::Grow(size_t size)
{
    if (size <= m_body.size())
        return 1;
    // Doubling from a first room, never beyond the packet: memory follows
    // the bytes that came, within a factor of two.
    size_t room = std::max(size, std::min<size_t>(m_packetSize, std::max(kFirstRoom, m_body.size() * 2)));
    if (!TakeRoom(room - m_body.size()))
        return 0;
    // Done before the resize, while an empty m_body still shows that this reader is not listed
    // yet.
    if (m_body.empty())
        Holders().push_back(this);
    s_unfinishedBytes += room - m_body.size();
    m_body.resize(room);
    return 1;
}

// Makes sure that extra more bytes fit under the process limit, failing other readers one at a
// time if needed. This reader itself is never chosen; it gets an error instead.
long CCommFrameReader::TakeRoom(size_t extra)
{
    const size_t limit = xCommState().limits.unfinishedBytes;
    const size_t mine = m_body.size() + extra;
    if (mine > limit)
        return xErrorf("Comm: unfinished packets of the process would hold more than %zu bytes", limit);
    while (s_unfinishedBytes + extra > limit) {
        const std::vector<CCommFrameReader*>& holders = Holders();
        // Counts this reader even when it holds nothing yet, so the divisor is at least 1. List
        // and share are read afresh each round because GiveUpRoom takes the victim off the list.
        const size_t readers = holders.size() + (m_body.empty() ? 1 : 0);
        const size_t share = limit / readers;
        // Who gives way: a reader over its share, the one whose bytes stopped
        // coming first. This reader's bytes come now; when it is over its
        // share too, only a reader that has waited longer gives way to it.
        CCommFrameReader* victim = nullptr;
        for (CCommFrameReader* other : holders) {
            if (other == this || other->m_body.size() <= share)
                continue;
            if (mine > share && !Earlier(other->m_lastBytes, m_lastBytes))
                continue;
            if (!victim || Earlier(other->m_lastBytes, victim->m_lastBytes)
                || (other->m_lastBytes == victim->m_lastBytes && other->m_body.size() > victim->m_body.size()))
                victim = other;
        }
        // Reached only when this reader would exceed its own share: if every reader stayed within
        // limit / readers, the sum could not pass the limit.
        if (!victim)
            return xErrorf("Comm: unfinished packets of the process would hold more than %zu bytes, and this "
                           "link's packet (%zu bytes) would be over its share of %zu",
                limit, mine, share);
        victim->GiveUpRoom(share, limit);
    }
    return 1;
}

// Runs on the victim from inside another reader's Feed, so the reason goes into m_error and not
// into the current error; the victim's link meets it at its next Feed. The text is built before
// Release because it quotes the size held.
void CCommFrameReader::GiveUpRoom(size_t share, size_t limit)
{
    char text[256];
    std::snprintf(text, sizeof(text),
        "Comm: an unfinished packet of %zu bytes was given up: it held more than its share of %zu of the %zu bytes "
        "that unfinished packets may hold, and its bytes had stopped coming while another link's came",
        m_body.size(), share, limit);
    m_failed = true;
    m_error = text;
    Release();
    m_headFill = 0;
    m_packetSize = 0;
}

// Clearing m_packetSize and m_headFill sends Feed back to reading a header. The sequence number
// advances only for a packet that passed the check.
long CCommFrameReader::Complete(TCommPacketPtr packet)
{
    if (!xCommCheckPacket(reinterpret_cast<const uint8_t*>(packet.get()), m_packetSize, m_maxPacket))
        return 0;
    m_ready.push_back(std::move(packet));
    m_packetSize = 0;
    m_headFill = 0;
    ++m_nextSequence;
    ++m_completed;
    return 1;
}

// Returns 1 also when the bytes end in the middle of a packet; the fill counters let the next call
// resume there.
long CCommFrameReader::Feed(const void* data, size_t length)
{
    if (m_failed)
        return xErrorf("%s", m_error.c_str());
    // TakeRoom compares these times to find the reader whose bytes stopped first.
    if (length > 0)
        m_lastBytes = static_cast<uint32_t>(xGetTime());
    const uint8_t* in = static_cast<const uint8_t*>(data);
    while (length > 0) {
        if (m_packetSize == 0) {
            size_t take = std::min<size_t>(kCommHeaderSize - m_headFill, length);
            std::memcpy(m_head + m_headFill, in, take);
            m_headFill += static_cast<uint32_t>(take);
            in += take;
            length -= take;
            if (m_headFill < kCommHeaderSize)
                break;
            if (!StartPacket())
                return Fail();
        }
        // m_bodyFill counts the header too once it is copied into m_body; before that the header
        // lies in m_head. Either way the result is the number of body bytes still to come.
        size_t missing = m_packetSize - (m_bodyFill ? m_bodyFill : kCommHeaderSize);
        // A packet that is only a header has nothing missing and completes here even when no input
        // is left.
        if (m_bodyFill == 0 && length >= missing) {
            // The whole packet is here: no unfinished copy is needed.
            TCommPacketPtr packet = xCommAllocPacket(m_packetSize);
            if (!packet)
                return Fail();
            uint8_t* bytes = reinterpret_cast<uint8_t*>(packet.get());
            std::memcpy(bytes, m_head, kCommHeaderSize);
            std::memcpy(bytes + kCommHeaderSize, in, missing);
            in += missing;
            length -= missing;
            if (!Complete(std::move(packet)))
                return Fail();
            continue;
        }
        if (length == 0)
            break; // a header alone takes no memory
        if (m_bodyFill == 0) {
            // Room is taken for the header and this first piece together, so the Grow below finds
            // enough on this pass.
            if (!Grow(kCommHeaderSize + std::min(missing, length)))
                return Fail();
            std::memcpy(m_body.data(), m_head, kCommHeaderSize);
            m_bodyFill = kCommHeaderSize;
        }
        size_t take = std::min(missing, length);
        if (!Grow(m_bodyFill + take))
            return Fail();
        std::memcpy(m_body.data() + m_bodyFill, in, take);
        m_bodyFill += static_cast<uint32_t>(take);
        in += take;
        length -= take;
        if (m_bodyFill < m_packetSize)
            break;
        TCommPacketPtr packet = xCommAllocPacket(m_packetSize);
        if (!packet)
            return Fail();
        std::memcpy(packet.get(), m_body.data(), m_packetSize);
        // Returns the room to the shared total before the check; m_packetSize is left alone
        // because Complete still needs it.
        Release();
        if (!Complete(std::move(packet)))
            return Fail();
    }
    return 1;
}

// Hands out packets in the order they were completed, and null when none is ready.
TCommPacketPtr CCommFrameReader::Take()
{
    if (m_ready.empty())
        return nullptr;
    TCommPacketPtr packet = std::move(m_ready.front());
    m_ready.pop_front();
    return packet;
}
