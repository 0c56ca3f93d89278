/*
 * Builds, checks and reads packets as plain byte blocks. The packet classes are never constructed:
 * they are views laid over the block, so their accessors rely on the sizes and lengths stored in
 * it. Bytes from outside therefore have to pass xCommCheckPacket before a view is used on them.
 * The constructing functions all allocate through xCommAllocPacket, which zeroes the block, and
 * then fill in the header, the node part and the data.
 */
#include "corekitcomm/SXPacket.h"

#include <cstring>

#include "corekit/ansi/xMemory.h"
#include "corekit/xErrorf.h"

namespace {

constexpr uint8_t kMagic0 = 'C';
constexpr uint8_t kMagic1 = 'K';
constexpr uint8_t kVersion = 1;

// Writes all 12 header bytes. The sequence number starts at 0 and is changed later through
// SetSequence.
void WriteHeader(uint8_t* bytes, long kind, uint32_t size)
{
    bytes[0] = kMagic0;
    bytes[1] = kMagic1;
    bytes[2] = kVersion;
    bytes[3] = static_cast<uint8_t>(kind);
    xCommPut32(bytes + 4, size);
    xCommPut32(bytes + 8, 0);
}

} // namespace

// --- SXPacketCNode ---------------------------------------------------------------

unsigned long SXPacketCNode::GetNodeId() const
{
    return xCommGet32(m_id);
}

long SXPacketCNode::GetNodeType() const
{
    return m_type;
}

long SXPacketCNode::GetNodeNameLength() const
{
    return m_nameLength;
}

char* SXPacketCNode::GetNodeName()
{
    return reinterpret_cast<char*>(this) + kCommNodeHeaderSize;
}

char* SXPacketCNode::GetNodeDataPtr()
{
    // The name's terminating zero lies between the name and the data, hence the extra 1.
    return GetNodeName() + m_nameLength + 1;
}

long SXPacketCNode::GetNodeDataSize() const
{
    // What is left after both headers, the name and its zero: a packet of 30 bytes with the name
    // "qj" holds 30 - 24 - 2 - 1 = 3 data bytes.
    return GetPacket()->GetPacketSize() - static_cast<long>(kCommHeaderSize + kCommNodeHeaderSize) - m_nameLength - 1;
}

SXPacket* SXPacketCNode::GetPacket()
{
    // Steps back over the packet header, which works only because a node part always lies directly
    // behind one.
    return reinterpret_cast<SXPacket*>(reinterpret_cast<uint8_t*>(this) - kCommHeaderSize);
}

const SXPacket* SXPacketCNode::GetPacket() const
{
    return reinterpret_cast<const SXPacket*>(reinterpret_cast<const uint8_t*>(this) - kCommHeaderSize);
}

// --- SXPacket --------------------------------------------------------------------

long SXPacket::GetPacketType() const
{
    return m_kind;
}

unsigned long SXPacket::GetSequence() const
{
    return xCommGet32(m_sequence);
}

void SXPacket::SetSequence(unsigned long sequence)
{
    xCommPut32(m_sequence, static_cast<uint32_t>(sequence));
}

long SXPacket::GetDataSize() const
{
    return GetPacketSize() - static_cast<long>(kCommHeaderSize);
}

SXPacketCNode* SXPacket::GetEndNotice()
{
    // An end notice has the layout of a node packet but is not given out by GetNode, so code
    // handling node packets does not take it for one.
    return m_kind == kCommPacketEndNotice ? reinterpret_cast<SXPacketCNode*>(GetData()) : nullptr;
}

void SXPacketFree::operator()(SXPacket* packet) const
{
    if (packet)
        xFreeMem(packet, __FILE__, __LINE__);
}

// --- checks and construction -------------------------------------------------------

long xCommCheckNodeName(const char* name)
{
    if (!name)
        return xErrorf("Comm: a node needs a name");
    size_t length = std::strlen(name);
    if (length == 0 || length > kCommMaxNameLength)
        return xErrorf("Comm: node name of %zu characters (1 to %u allowed)", length, kCommMaxNameLength);
    for (size_t i = 0; i < length; ++i) {
        // The unsigned type keeps bytes from 0x80 up from turning negative and being reported
        // wrongly.
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c > 0x7E)
            return xErrorf("Comm: node name holds the byte 0x%02X", c);
    }
    return 1;
}

// The order of the checks matters: each length is proved against size before the bytes it covers
// are read. The size field must equal the bytes given exactly, so both a cut packet and one with
// trailing bytes are refused.
long xCommCheckPacket(const uint8_t* bytes, uint32_t size, uint32_t maxSize)
{
    if (!bytes || size < kCommHeaderSize)
        return xErrorf("Comm: packet of %u bytes is shorter than its header", size);
    if (bytes[0] != kMagic0 || bytes[1] != kMagic1)
        return xErrorf("Comm: packet does not start with the packet mark (0x%02X 0x%02X)", bytes[0], bytes[1]);
    if (bytes[2] != kVersion)
        return xErrorf("Comm: packet of format version %u (only %u is known)", bytes[2], kVersion);
    uint32_t declared = xCommGet32(bytes + 4);
    if (declared != size)
        return xErrorf("Comm: packet header says %u bytes, %u given", declared, size);
    // A caller's limit can only lower the hard maximum, not raise it.
    if (maxSize > kCommHardMaxPacket)
        maxSize = kCommHardMaxPacket;
    if (declared > maxSize)
        return xErrorf("Comm: packet of %u bytes is larger than the limit of %u", declared, maxSize);
    switch (bytes[3]) {
    case kCommPacketRaw:
        return 1;
    case kCommPacketNode:
    case kCommPacketEndNotice:
        break;
    // Document packets end up here too: they are handed over within the process and are not
    // accepted as outside bytes.
    default:
        return xErrorf("Comm: packet of unknown kind %u", bytes[3]);
    }
    const uint8_t* node = bytes + kCommHeaderSize;
    // Must come before the node fields are read, since so far only the 12 header bytes are known
    // to exist.
    if (size < kCommHeaderSize + kCommNodeHeaderSize)
        return xErrorf("Comm: node packet of %u bytes is shorter than its node header", size);
    uint8_t forEnd = node[8];
    uint8_t nameLength = node[9];
    if (forEnd != kCommServerEnd && forEnd != kCommClientEnd)
        return xErrorf("Comm: node packet for an unknown end %u", forEnd);
    if (node[10] != 0 || node[11] != 0)
        return xErrorf("Comm: node packet with reserved bytes set");
    if (nameLength == 0)
        return xErrorf("Comm: node packet without a node name");
    // Offset of the name's terminating zero: for a name of 2 bytes it is 12 + 12 + 2 = 26, so the
    // packet needs at least 27 bytes.
    uint32_t nameEnd = kCommHeaderSize + kCommNodeHeaderSize + nameLength;
    if (nameEnd + 1 > size)
        return xErrorf("Comm: node name of %u bytes runs past the packet's %u bytes", nameLength, size);
    // The same byte range as in xCommCheckNodeName. It also rules out a zero inside the name, so
    // the C string is exactly as long as the length byte says.
    for (uint32_t i = kCommHeaderSize + kCommNodeHeaderSize; i < nameEnd; ++i)
        if (bytes[i] < 0x20 || bytes[i] > 0x7E)
            return xErrorf("Comm: node name holds the byte 0x%02X", bytes[i]);
    if (bytes[nameEnd] != 0)
        return xErrorf("Comm: node name is not terminated");
    if (bytes[3] == kCommPacketEndNotice) {
        if (nameEnd + 1 != size)
            return xErrorf("Comm: end notice of %u bytes carries data", size);
        // In an end notice the session field holds the state: 1 opened, 0 closed.
        if (xCommGet32(node + 4) > 1)
            return xErrorf("Comm: end notice neither opens nor closes its end");
    }
    return 1;
}

TCommPacketPtr xCommAllocPacket(uint32_t size)
{
    // The upper bound also keeps size + 1 below from wrapping to 0.
    if (size < kCommHeaderSize || size > kCommHardMaxPacket) {
        xErrorf("Comm: no packet of %u bytes can be made", size);
        return nullptr;
    }
    void* block = xAllocMem(size + 1, __FILE__, __LINE__);
    if (!block) {
        xErrorf("Comm: out of memory for a packet of %u bytes", size);
        return nullptr;
    }
    // Zeroing provides the hidden terminator behind the last byte, and with it the name's
    // terminator and the reserved bytes that the node builder does not write.
    std::memset(block, 0, size + 1);
    return TCommPacketPtr(static_cast<SXPacket*>(block));
}

TCommPacketPtr xCommNewRawPacket(const void* data, uint32_t length)
{
    // The limit is compared by subtraction, because header size plus a huge length could wrap
    // around and pass.
    if (length > kCommHardMaxPacket - kCommHeaderSize) {
        xErrorf("Comm: raw packet of %u bytes is too large", length);
        return nullptr;
    }
    if (length && !data) {
        xErrorf("Comm: raw packet without data");
        return nullptr;
    }
    uint32_t size = kCommHeaderSize + length;
    TCommPacketPtr packet = xCommAllocPacket(size);
    if (!packet)
        return nullptr;
    uint8_t* bytes = reinterpret_cast<uint8_t*>(packet.get());
    WriteHeader(bytes, kCommPacketRaw, size);
    if (length)
        std::memcpy(bytes + kCommHeaderSize, data, length);
    return packet;
}

namespace {

// Shared by node and document packets, which differ only in the kind byte. The name check comes
// first: it bounds the name to 255 bytes, so the length fits its one byte and the fixed part is at
// most 12 + 12 + 255 + 1 = 280 bytes.
TCommPacketPtr NewNodePacket(
    long kind, uint32_t id, uint32_t session, long forEnd, const char* name, const void* data, uint32_t length)
{
    if (!xCommCheckNodeName(name))
        return nullptr;
    if (forEnd != kCommServerEnd && forEnd != kCommClientEnd) {
        xErrorf("Comm: node packet for an unknown end %ld", forEnd);
        return nullptr;
    }
    if (length && !data) {
        xErrorf("Comm: node packet without data");
        return nullptr;
    }
    uint32_t nameLength = static_cast<uint32_t>(std::strlen(name));
    uint32_t fixed = kCommHeaderSize + kCommNodeHeaderSize + nameLength + 1;
    if (length > kCommHardMaxPacket - fixed) {
        xErrorf("Comm: node packet of %u bytes is too large", length);
        return nullptr;
    }
    uint32_t size = fixed + length;
    TCommPacketPtr packet = xCommAllocPacket(size);
    if (!packet)
        return nullptr;
    uint8_t* bytes = reinterpret_cast<uint8_t*>(packet.get());
    WriteHeader(bytes, kind, size);
    uint8_t* node = bytes + kCommHeaderSize;
    xCommPut32(node, id);
    xCommPut32(node + 4, session);
    node[8] = static_cast<uint8_t>(forEnd);
    node[9] = static_cast<uint8_t>(nameLength);
    // Copied without its terminator; the zeroed block already holds it.
    std::memcpy(node + kCommNodeHeaderSize, name, nameLength);
    if (length)
        std::memcpy(bytes + fixed, data, length);
    return packet;
}

} // namespace

TCommPacketPtr xCommNewNodePacket(
    uint32_t id, uint32_t session, long forEnd, const char* name, const void* data, uint32_t length)
{
    return NewNodePacket(kCommPacketNode, id, session, forEnd, name, data, length);
}

TCommPacketPtr xCommNewDocumentPacket(
    uint32_t id, uint32_t session, long forEnd, const char* name, const void* data, uint32_t length)
{
    return NewNodePacket(kCommPacketDocument, id, session, forEnd, name, data, length);
}

// Reuses the block in place, which spares an allocation for each document. All conditions are
// tested before the first write, so a refused packet keeps its old contents.
bool xCommRenewDocumentPacket(SXPacket* packet, uint32_t id, uint32_t session, long forEnd, const char* name)
{
    if (!packet || !name || !packet->IsDocument() || (forEnd != kCommServerEnd && forEnd != kCommClientEnd))
        return false;
    auto* bytes = reinterpret_cast<uint8_t*>(packet);
    uint8_t* node = bytes + kCommHeaderSize;
    const size_t nameLength = node[9];
    const uint32_t size = kCommHeaderSize + kCommNodeHeaderSize + static_cast<uint32_t>(nameLength) + 1;
    // The size matches only when the packet carries no data. The comparison includes the
    // terminator, so a stored "qj" does not match "qj2".
    if (static_cast<uint32_t>(packet->GetPacketSize()) != size
        || std::memcmp(node + kCommNodeHeaderSize, name, nameLength + 1) != 0)
        return false;
    // Rewriting the header also sets the sequence number back to 0.
    WriteHeader(bytes, kCommPacketDocument, size);
    xCommPut32(node, id);
    xCommPut32(node + 4, session);
    node[8] = static_cast<uint8_t>(forEnd);
    return true;
}

TCommPacketPtr xCommNewEndNotice(uint32_t id, long end, const char* name, bool opened)
{
    TCommPacketPtr packet = xCommNewNodePacket(id, opened ? 1 : 0, end, name, nullptr, 0);
    // Built as a node packet to get the same name and end checks, then turned into a notice by
    // changing only the kind byte.
    if (packet)
        reinterpret_cast<uint8_t*>(packet.get())[3] = kCommPacketEndNotice;
    return packet;
}

TCommPacketPtr xCommCopyPacket(const SXPacket* packet)
{
    if (!packet)
        return nullptr;
    uint32_t size = static_cast<uint32_t>(packet->GetPacketSize());
    TCommPacketPtr copy = xCommAllocPacket(size);
    // Copies the header with its sequence number as well. The hidden terminator is not part of
    // size; it comes from the allocation.
    if (copy)
        std::memcpy(copy.get(), packet, size);
    return copy;
}
