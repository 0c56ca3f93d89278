#pragma once
#include "corekit/xExport.h"
COREKITCOMM_PUBLIC_BEGIN
// The texts of the time-difference exchange (internal):
//   probe  "P <number> <client ms>"
//   answer "A <number> <client ms> <server ms>"
//   done   "D"
// Numbers are decimal, unsigned 32-bit.

#include <cstdint>

#include "corekitcomm/SXPacket.h"

struct TTimeDiffMessage {
    char kind = 0;
    uint32_t number = 0;
    uint32_t clientTime = 0;
    uint32_t serverTime = 0;
};

// 0 when the packet is not a well-formed message.
long xTimeDiffParse(SXPacket* packet, TTimeDiffMessage* out);

COREKITCOMM_PUBLIC_END
