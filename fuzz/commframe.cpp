// Fuzz target: the frame reader of a link, fed arbitrary bytes in pieces of
// varying size, as a peer could send them inside its TLS session. Every packet
// that comes out must be whole and consistent; a damaged stream must fail
// cleanly.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "corekit/testing/ProcessGlobals.h"
#include "corekitcomm/CCommFrameReader.h"
#include "corekitcomm/xTimeDiffWire.h"

namespace {

void CheckPacket(SXPacket* packet)
{
    long size = packet->GetPacketSize();
    if (size < static_cast<long>(kCommHeaderSize) || packet->GetDataSize() != size - static_cast<long>(kCommHeaderSize))
        std::abort();
    // The hidden terminator behind the packet.
    if (reinterpret_cast<const uint8_t*>(packet)[size] != 0)
        std::abort();
    if (SXPacketCNode* node = packet->GetNode()) {
        if (std::strlen(node->GetNodeName()) != static_cast<size_t>(node->GetNodeNameLength()))
            std::abort();
        if (node->GetNodeDataSize() < 0 || node->GetNodeDataPtr()[node->GetNodeDataSize()] != 0)
            std::abort();
        if (node->GetNodeType() != kCommServerEnd && node->GetNodeType() != kCommClientEnd)
            std::abort();
        TTimeDiffMessage message;
        xTimeDiffParse(packet, &message);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    xEnsureProcessGlobals();
    if (size == 0)
        return 0;
    // The first byte picks the piece size; a small limit keeps large claims cheap.
    size_t piece = 1 + data[0] % 64;
    CCommFrameReader reader(64 * 1024);
    const uint8_t* p = data + 1;
    size_t left = size - 1;
    while (left > 0) {
        size_t n = left < piece ? left : piece;
        long ok = reader.Feed(p, n);
        while (TCommPacketPtr packet = reader.Take())
            CheckPacket(packet.get());
        if (!ok)
            break;
        p += n;
        left -= n;
    }
    xCommCheckPacket(data, static_cast<uint32_t>(size), kCommDefaultMaxPacket);
    return 0;
}
