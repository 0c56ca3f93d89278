/*
 * Parses the time-difference texts strictly: the kind letter decides how many numbers ReadNumber
 * must take from the shared cursor. The result is built aside, so out changes only on success.
 */
#include "corekitcomm/xTimeDiffWire.h"

namespace {

// One blank, then a decimal number that fits 32 bits.
bool ReadNumber(const char*& p, const char* end, uint32_t* out)
{
    if (p >= end || *p != ' ')
        return false;
    ++p;
    uint64_t value = 0;
    const char* start = p;
    while (p < end && *p >= '0' && *p <= '9') {
        value = value * 10 + static_cast<uint64_t>(*p - '0');
        // Testing after each digit keeps the 64-bit value from overflowing: 4294967295 passes,
        // 4294967296 is refused.
        if (value > UINT32_MAX)
            return false;
        ++p;
    }
    *out = static_cast<uint32_t>(value);
    // A blank with no digit after it fails here.
    return p > start;
}

} // namespace

long xTimeDiffParse(SXPacket* packet, TTimeDiffMessage* out)
{
    SXPacketCNode* node = packet ? packet->GetNode() : nullptr;
    if (!node)
        return 0;
    const char* p = node->GetNodeDataPtr();
    const char* end = p + node->GetNodeDataSize();
    if (p >= end)
        return 0;
    TTimeDiffMessage message;
    message.kind = *p++;
    bool ok = false;
    switch (message.kind) {
    case 'P':
        ok = ReadNumber(p, end, &message.number) && ReadNumber(p, end, &message.clientTime);
        break;
    case 'A':
        ok = ReadNumber(p, end, &message.number) && ReadNumber(p, end, &message.clientTime)
            && ReadNumber(p, end, &message.serverTime);
        break;
    case 'D':
        ok = true;
        break;
    default:
        break;
    }
    // Leftover bytes spoil the message: "D" is accepted, "D 1" is not.
    if (!ok || p != end)
        return 0;
    *out = message;
    return 1;
}
