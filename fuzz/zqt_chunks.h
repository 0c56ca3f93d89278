#pragma once
// The mini baccarat fuzz targets' walk over a received packet: each player
// chunk of one kind and name, entered, handed to `read` and left, as the
// tables walk their packets.

#include "common/table/xTableItems.h"
#include "corekit/CKCBL.h"

template <class TRead> void xZqtEachChunk(CKCBL& packet, const char* kind, const char* name, TRead read)
{
    packet.MainChunk();
    packet.FirstItem();
    for (int guard = 0; guard < 64; ++guard) {
        long seat = -1;
        unsigned long id = 0;
        if (!xRecvEnterPlayerChunk(packet, kind, name, &seat, &id) || seat == -1)
            return;
        read(packet);
        packet.ExitChunk();
        if (!packet.NextItem(0))
            return;
    }
}
