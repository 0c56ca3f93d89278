// Fuzz target: a table packet of arbitrary text read by every reader of the
// table framework's items and per-player chunks, as a client or server table
// would after finding the head item.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/table/xTableItems.h"
#include "corekit/CKCBL.h"
#include "corekit/testing/ProcessGlobals.h"

namespace {

constexpr long kSeats = 7;

// Aborting turns a broken rule into a crash, which the fuzzer records together with its input.
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Positions the packet on the head item from the top, as readers of a
// received packet do; false when the packet has none.
bool Find(CKCBL& packet, const char* keyword, const char* value = nullptr)
{
    // Rewinding first makes each search independent of where the previous reader left the packet.
    packet.MainChunk();
    packet.FirstItem();
    return packet.FindItem(keyword, value) != 0;
}

// Tries every pairing of the two chunk kinds with the five names, rewinding before each, and runs
// all three chunk readers on a chunk that was entered, whatever its name.
void ReadChunks(CKCBL& packet)
{
    const char* const kNames[] = {kChunkAllocateSlot, kChunkJoinRequest, kChunkGameSpec, kChunkPlNode, "Bet"};
    for (const char* kind : {kChunkPlayerData, kChunkPrivatePlayerData}) {
        for (const char* name : kNames) {
            packet.MainChunk();
            packet.FirstItem();
            // Starts at a value other than -1, so the check below proves that a failed call really
            // wrote -1: had it left seat alone, 5 would abort.
            long seat = 5;
            unsigned long id = 0;
            const long result = xRecvEnterPlayerChunk(packet, kind, name, &seat, &id);
            // Either sign of failure leads here, so a result of 0 must come with seat -1.
            if (result == 0 || seat == -1) {
                Check(seat == -1);
                continue;
            }
            long slot = 0;
            xReadSlot(packet, &slot);
            long requestId = 0;
            char joinName[kJoinNameLength + 1];
            char reason[kJoinReasonLength + 1];
            // Sizes are counted up to the terminator, so a name of exactly kJoinNameLength
            // characters passes, its final zero taking the extra byte.
            if (xReadJoinRequest(packet, &requestId, joinName, reason))
                Check(std::string(joinName).size() <= kJoinNameLength && std::string(reason).size() <= kJoinReasonLength);
            long maxIdle = 0;
            double money = 0;
            xReadGameSpec(packet, &maxIdle, &money);
            // Balances the successful enter above.
            packet.ExitChunk();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    xEnsureProcessGlobals();
    const std::string text(reinterpret_cast<const char*>(data), size);
    CKCBL packet;
    packet.Import(text.c_str(), static_cast<long>(text.size())); // what was read before a refused line stays
    packet.RestartMode(0);

    unsigned long id = 0;
    long value = 0;
    long seat = 0;
    for (const char* head : {kItemRequestTimeDiffAnswer, kItemRequestReconnectAnswer})
        if (Find(packet, head))
            xReadIdAnswer(packet, &id, &value);
    // Both answers share one reader; the keyword argument tells it which item to look for,
    // kItemAnswer here and kItemReason for the deallocation below.
    for (const char* head : {kItemAllocateSlotAnswer, kItemReserveSlotAnswer})
        if (Find(packet, head))
            xReadSlotAnswer(packet, kItemAnswer, &seat, &id, &value);
    if (Find(packet, kItemDeallocateSlot))
        xReadSlotAnswer(packet, kItemReason, &seat, &id, &value);

    // Sized by the same kSeats that is passed as the reader's limit, as are the other per-seat
    // arrays below.
    long status[kSeats];
    if (Find(packet, kItemSlotAllocStatus))
        xReadSlotStatusList(packet, status, kSeats);
    long stored = 0;
    // Receives a seat and an amount from the money readers; a seat outside 0 to 6 aborts, and the
    // amount is ignored.
    const auto store = [&](long s, double) {
        Check(s >= 0 && s < kSeats);
        ++stored;
        return 1L;
    };
    if (Find(packet, kItemMoney))
        xReadMoneyList(packet, kSeats, store);
    if (Find(packet, kItemMoneyJoin))
        xReadMoneyJoin(packet, kSeats, store);
    long think[kSeats];
    if (Find(packet, kItemThink))
        xReadThinkList(packet, think, kSeats);
    unsigned long ids[kSeats];
    if (Find(packet, kItemPlayerIds))
        xReadPlayerIdList(packet, ids, kSeats);
    TSeatIcon icon{};
    long inTable = 0;
    // The icon is checked only when its reader reports success, since otherwise its fields carry
    // no promise.
    if (Find(packet, kItemIcon) && xReadIcon(packet, kSeats, &icon, &inTable)) {
        Check(std::string(icon.name).size() <= 30);
        // The seat must be in range only if inTable is set: seat 7 aborts with inTable 1 but
        // passes with 0.
        Check(!inTable || (icon.seat >= 0 && icon.seat < kSeats));
    }
    char line[kServerMsgLineLength + 1];
    if (Find(packet, kItemServerMsg))
        xReadServerMsg(packet, line);
    unsigned long serverTime = 0;
    // Matches on the value as well as the keyword, so other commands don't reach the new round
    // reader.
    if (Find(packet, kItemCommand, kCommandNewRound))
        xReadNewRound(packet, &value, &serverTime);
    TPlayerSeatRow rows[kSeats];
    if (Find(packet, kItemPlayerSeats))
        xReadPlayerSeats(packet, rows, kSeats);
    ReadChunks(packet);
    return 0;
}
