#include "common/game/xGamePacket.h"

#include <cstring>

#include "common/table/xTableItems.h"
#include "corekit/CKCBL.h"
#include "corekitcomm/CCommNode.h"

void xRewindPacket(CKCBL& packet)
{
    packet.MainChunk();
    packet.FirstItem();
}

namespace {

bool IsFrameworkPacket(CKCBL& packet)
{
    for (const char* item :
        { kItemChangeClientState, kItemChangeGameState, kItemHello, kItemReconnectEnd, kItemPlayerSeats }) {
        xRewindPacket(packet);
        if (packet.FindItem(item))
            return true;
    }
    // A game's own commands share the "Command" item; only the new round is
    // the framework's.
    xRewindPacket(packet);
    if (packet.FindItem(kItemCommand) && packet.GetNumStrings() >= 1) {
        const char* command = packet.GetString(0);
        if (command && std::strcmp(command, kCommandNewRound) == 0)
            return true;
    }
    return false;
}

} // namespace

long xTakeGamePacket(CCommNode* node)
{
    if (!node)
        return 0;
    node->SnoopSetSnooping(1);
    if (!node->SnoopIsDataAvailable())
        return 0;
    if (!node->SnoopRecvVIVUPacket()) {
        node->SnoopDeletePacket();
        return 0;
    }
    if (IsFrameworkPacket(*node->GetRecvKCBL())) {
        node->SnoopFreeVIVU();
        return 0;
    }
    // The packet stays received for the caller; only the queue lets go of it.
    node->SnoopDeletePacket();
    xRewindPacket(*node->GetRecvKCBL());
    return 1;
}
