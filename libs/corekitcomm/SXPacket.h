#pragma once
#include "corekit/xExport.h"
COREKITCOMM_PUBLIC_BEGIN
// The packets of the communication library, as they travel on a link and as
// they are held in memory: a 12-byte header followed by the payload.
//
// Header (all numbers little-endian):
//   0  2 bytes  'C' 'K'
//   2  1 byte   format version, 1
//   3  1 byte   kind: 1 raw packet, 2 node packet, 3 end notice
//   4  4 bytes  size of the whole packet, header included
//   8  4 bytes  sequence number of the packet on its link, counted from 0 in
//               each direction (0 in packets that never crossed a link)
// Payload of a node packet (SXPacketCNode):
//   0  4 bytes  node id
//   4  4 bytes  session index
//   8  1 byte   the end the packet is for: 2 server end, 3 client end
//   9  1 byte   length n of the node name, 1 to 255
//  10  2 bytes  zero
//  12  n bytes  the node name (bytes 0x20 to 0x7E), then one zero byte
//  13+n         the data, up to the end of the packet
// Payload of an end notice, which tells the peer that a node end of the
// sending process opened or closed (the library's own; callers never see
// one): laid out as a node packet's, with 1 (opened) or 0 (closed) where the
// session index goes, the kind of the end that opened or closed where the
// end the packet is for goes, and no data.
//
// A document packet (kind 4) is laid out as a node packet, its data being a
// VIVU document in the binary form of CKCBL::ExportBinary instead of text. It
// hands a document from one end to the other in this process without a text
// round trip; it is never written to a link, and a link refuses the kind.
//
// In memory a packet is one block of the framework allocator (xAllocMem)
// holding the bytes above plus one zero byte behind the last one, which the
// size does not count: a text payload, and the data of a node packet, read
// as C strings. Whoever holds a packet frees it with xFreeMem.

#include <cstdint>
#include <memory>

constexpr uint32_t kCommHeaderSize = 12;
constexpr uint32_t kCommNodeHeaderSize = 12;
constexpr uint32_t kCommMaxNameLength = 255;
// Largest packet a link accepts unless told otherwise (SetMaxPacketSize).
constexpr uint32_t kCommDefaultMaxPacket = 4u << 20;
// No packet may be larger, whatever a link is told.
constexpr uint32_t kCommHardMaxPacket = 64u << 20;

enum : long {
    kCommPacketRaw = 1,
    kCommPacketNode = 2,
    kCommPacketEndNotice = 3,
    kCommPacketDocument = 4,
};

enum : long {
    kCommServerEnd = 2,
    kCommClientEnd = 3,
};

// Little-endian fields of the wire format.
inline uint32_t xCommGet32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16)
        | (static_cast<uint32_t>(p[3]) << 24);
}

inline void xCommPut32(uint8_t* p, uint32_t value)
{
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
    p[2] = static_cast<uint8_t>(value >> 16);
    p[3] = static_cast<uint8_t>(value >> 24);
}

class SXPacket;

// The node part of a node packet; exists only inside an SXPacket of kind 2.
class SXPacketCNode {
public:
    SXPacketCNode() = delete;

    unsigned long GetNodeId() const;
    unsigned long GetNodeSessionIndex() const { return xCommGet32(m_session); }
    // The end the packet is for (kCommServerEnd or kCommClientEnd).
    long GetNodeType() const;
    long GetNodeNameLength() const;
    // Zero-terminated; points into the packet.
    char* GetNodeName();
    // The data, zero-terminated (the terminator is not part of the size).
    char* GetNodeDataPtr();
    long GetNodeDataSize() const;
    SXPacket* GetPacket();
    const SXPacket* GetPacket() const;

private:
    uint8_t m_id[4];
    uint8_t m_session[4];
    uint8_t m_type;
    uint8_t m_nameLength;
    [[maybe_unused]] uint8_t m_reserved[2];
};
static_assert(sizeof(SXPacketCNode) == kCommNodeHeaderSize);

class SXPacket {
public:
    SXPacket() = delete;

    // kCommPacketRaw or kCommPacketNode.
    long GetPacketType() const;
    // Header included; the payload follows the header.
    long GetPacketSize() const { return static_cast<long>(xCommGet32(m_size)); }
    unsigned long GetSequence() const;
    void SetSequence(unsigned long sequence);
    uint8_t* GetData() { return reinterpret_cast<uint8_t*>(this) + kCommHeaderSize; }
    const uint8_t* GetData() const { return reinterpret_cast<const uint8_t*>(this) + kCommHeaderSize; }
    long GetDataSize() const;
    // Null unless this is a node packet or a document packet. Inline: every
    // packet a node sends or takes is asked for it.
    SXPacketCNode* GetNode() { return HasNode() ? reinterpret_cast<SXPacketCNode*>(GetData()) : nullptr; }
    const SXPacketCNode* GetNode() const
    {
        return HasNode() ? reinterpret_cast<const SXPacketCNode*>(GetData()) : nullptr;
    }
    bool IsDocument() const { return m_kind == kCommPacketDocument; }
    // The node part of an end notice (its type is the end's kind, its
    // session index 1 opened or 0 closed); null unless this is one.
    SXPacketCNode* GetEndNotice();

private:
    bool HasNode() const { return m_kind == kCommPacketNode || m_kind == kCommPacketDocument; }

    [[maybe_unused]] uint8_t m_magic[2];
    [[maybe_unused]] uint8_t m_version;
    uint8_t m_kind;
    uint8_t m_size[4];
    uint8_t m_sequence[4];
};
static_assert(sizeof(SXPacket) == kCommHeaderSize);

struct SXPacketFree {
    void operator()(SXPacket* packet) const;
};
using TCommPacketPtr = std::unique_ptr<SXPacket, SXPacketFree>;

// Checks a node name: 1 to 255 bytes of 0x20 to 0x7E. 0 with the reason in
// the current error.
long xCommCheckNodeName(const char* name);

// Checks a complete packet as it came off a link (or from a caller): the
// header, the size against the bytes given and against maxSize, and for a
// node packet every field of its node part. 0 with the reason in the current
// error; reads nothing beyond size bytes.
long xCommCheckPacket(const uint8_t* bytes, uint32_t size, uint32_t maxSize);

// New packets (null with the reason in the current error). The length counts
// the data bytes only; sequence 0.
TCommPacketPtr xCommNewRawPacket(const void* data, uint32_t length);
TCommPacketPtr xCommNewNodePacket(
    uint32_t id, uint32_t session, long forEnd, const char* name, const void* data, uint32_t length);
// A document packet: data is the binary form of a document.
TCommPacketPtr xCommNewDocumentPacket(
    uint32_t id, uint32_t session, long forEnd, const char* name, const void* data, uint32_t length);
// A document packet without data made again for the next document of the
// same sender name: false, and the packet untouched, when it is not one.
bool xCommRenewDocumentPacket(SXPacket* packet, uint32_t id, uint32_t session, long forEnd, const char* name);
// An end notice: the end (kind, name, id) of this process opened or closed.
TCommPacketPtr xCommNewEndNotice(uint32_t id, long end, const char* name, bool opened);
// A packet of the given size whose bytes the caller fills in: header size
// bytes plus the hidden terminator, all zero.
TCommPacketPtr xCommAllocPacket(uint32_t size);
TCommPacketPtr xCommCopyPacket(const SXPacket* packet);

COREKITCOMM_PUBLIC_END
