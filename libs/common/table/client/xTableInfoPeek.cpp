/*
 * Peeks at the waiting packet in snooping mode and judges it by its first string alone.
 */
#include "common/table/client/xTableInfoPeek.h"

#include <cstring>

#include "common/table/xTableItems.h"
#include "corekit/CKCBL.h"
#include "corekitcomm/CCommNode.h"

long xPeekTableInfo(CCommNode& tableNode, bool* own)
{
    *own = false;
    if (!tableNode.IsDataAvailable())
        return 1;
    tableNode.SnoopSetSnooping(1);
    if (!tableNode.SnoopRecvVIVUPacket())
        return 0;
    CKCBL& peek = *tableNode.GetRecvKCBL();
    peek.MainChunk();
    peek.FirstItem();
    // A packet without strings gives null here and so counts as the game's own.
    const char* first = peek.GetNumStrings() >= 1 ? peek.GetString(0) : nullptr;
    *own = !(first && std::strcmp(first, kCommandNewRound) == 0);
    tableNode.SnoopFreeVIVU();
    return 1;
}
