/*
 * Finds and reads one machine request in a received packet, guided by the game's own message
 * table. Messages are tried in table order, not packet order, and the first one present ends the
 * search, whether or not it reads whole. A small helper upper-cases names into a fixed buffer.
 */
#include "common/game/machine/xMachineMessages.h"

#include <cctype>

#include "common/table/xTableItems.h"
#include "corekit/CKCBL.h"

EMachineRead xReadMachineRequest(CKCBL& packet, const TMachineMessage* messages, long count, TMachineRequest* out)
{
    *out = TMachineRequest {};
    packet.RestartMode(1);
    for (long index = 0; index < count; ++index) {
        const TMachineMessage& message = messages[index];
        packet.MainChunk();
        packet.FirstItem();
        long seat = -1;
        unsigned long player = 0;
        if (!xRecvEnterPlayerChunk(packet, kChunkPrivatePlayerData, message.name, &seat, &player)) {
            packet.MainChunk();
            out->message = index;
            return EMachineRead::Corrupt;
        }
        // A seat still at -1 means this message is not in the packet, so the next one is tried.
        if (seat == -1)
            continue;
        out->message = index;
        out->seat = seat;
        out->playerId = player;
        // The second bound keeps a longer item list from writing past values[].
        for (long item = 0; item < message.itemCount && item < kMachineMaxItems; ++item) {
            long value = 0;
            if (!packet.GetItem(message.items[item], KLONG, &value, KEND)) {
                // A flag item (TRUE or FALSE) reads as 1 or 0.
                bool flag = false;
                if (!packet.GetItem(message.items[item], KBOOL, &flag, KEND)) {
                    out->missingItem = item;
                    packet.MainChunk();
                    return EMachineRead::MissingItem;
                }
                value = flag ? 1 : 0;
            }
            out->values[item] = value;
        }
        const long left = packet.ExitChunk();
        packet.MainChunk();
        return left ? EMachineRead::Found : EMachineRead::Unclosed;
    }
    packet.MainChunk();
    return EMachineRead::None;
}

void xUpperName(const char* name, char* out, long size)
{
    if (size <= 0)
        return;
    long at = 0;
    // toupper is undefined for negative char values, hence the unsigned cast. A size of 4 turns
    // "spin" into "SPI"; a null name gives an empty text.
    for (; name && name[at] && at < size - 1; ++at)
        out[at] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[at])));
    out[at] = '\0';
}
