/*
 * Walks a node's waiting packets in snoop mode, freeing each document that lacks the keyword while
 * its packet stays queued.
 */
#include "common/table/xNodePeek.h"

#include "corekitcomm/CCommNode.h"

long xTakeWaitingPacket(CCommNode& node, const char* keyword)
{
    node.SnoopSetSnooping(1);
    while (node.SnoopIsDataAvailable()) {
        if (!node.SnoopRecvVIVUPacket()) {
            node.SnoopDeletePacket();
            continue;
        }
        CKCBL& packet = *node.GetRecvKCBL();
        // The keyword search runs forward, so it starts from the first item.
        packet.MainChunk();
        packet.FirstItem();
        if (packet.FindItem(keyword)) {
            node.SnoopDeletePacket();
            return 1;
        }
        node.SnoopFreeVIVU();
    }
    return 0;
}
