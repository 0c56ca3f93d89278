/*
 * Reads the server's answers to bets and the result of a spin into plain structures, and decides
 * whether an answer is to be taken over. Each reader clears its structure first and returns 0 with
 * an error at the first item that is missing or out of range, so a structure is only fit for use
 * after a 1. For a spin, the seats' chunks are read first through xWqReadSpinSeat, then the items
 * of the main chunk.
 */
#include "xRouletteClientData.h"

#include <cmath>
#include <cstring>

#include "CRouletteLimits.h"
#include "common/table/xTableItems.h"
#include "corekit/CKCBL.h"
#include "corekit/xErrorf.h"

namespace {

// Items are looked for from the chunk's first item, whatever their order.
template <class... A> long Get(CKCBL& packet, const char* keyword, A&&... args)
{
    packet.FirstItem();
    return packet.GetItem(keyword, static_cast<A&&>(args)...);
}

// A table text read within what arrived: a length beyond it is a lie.
long ReadTable(CKCBL& packet, const CRouletteLimits& limits, double* table)
{
    char text[kWqBetTextSize] = {};
    long length = 0;
    if (!Get(packet, "Table", KSTRING, sizeof(text), text, KEND))
        return 0;
    if (!Get(packet, "TableLen", KLONG, &length, KEND))
        return 0;
    const long received = static_cast<long>(std::strlen(text));
    // The length is checked before the decoder sees it, and a table that decodes to fewer or more
    // entries than the layout has is refused.
    return length >= 1 && length <= received && limits.DecodeBetTable(table, text, length) == kWqTableEntries;
}

} // namespace

long xWqReadTableInfo(CKCBL& packet, const CRouletteLimits& limits, TWqTableInfo* info)
{
    static const char* const kWho = "CRouletteClientTable::RecvTableInfo:";
    *info = TWqTableInfo {};
    if (!Get(packet, "SuccessFlag", KLONG, &info->success, KEND) || (info->success != 0 && info->success != 1))
        return xErrorf("%s no success flag", kWho);
    packet.FirstItem();
    if (packet.FindItem("index")) {
        // Position and stake are two values of the one item "index", so they are read in a single
        // call.
        if (!Get(packet, "index", KLONG, &info->position, KDOUBLE, &info->stake, KEND))
            return xErrorf("%s Couldn't get index", kWho);
        if (info->position < kWqFirstPosition || info->position > kWqLastPosition)
            return xErrorf("%s position %ld is not on the layout", kWho, info->position);
        if (!xWqIsStake(info->stake))
            return xErrorf("%s %g cannot stand on position %ld", kWho, info->stake, info->position);
        return 1;
    }
    info->wholeTable = 1;
    if (!ReadTable(packet, limits, info->table))
        return xErrorf("%s Couldn't get all bet positions", kWho);
    return 1;
}

long xWqReadSpinSeat(CKCBL& packet, const CRouletteLimits& limits, TWqSpinSeat* seat)
{
    *seat = TWqSpinSeat {};
    // The finite test is needed beside the sign test, since a NaN is not less than 0 and would
    // pass.
    if (!Get(packet, "WinAmount", KDOUBLE, &seat->payout, KEND) || !std::isfinite(seat->payout) || seat->payout < 0)
        return xErrorf("%s", "CRouletteClientTable::GetSpinData - Wrong data! (2)");
    if (!ReadTable(packet, limits, seat->winTable))
        return xErrorf("%s", "CRouletteClientTable::GetSpinData: Couldn't get all bet positions");
    return 1;
}

long xWqReadSpin(CKCBL& packet, const CRouletteLimits& limits, long pockets, TWqSpin* spin)
{
    static const char* const kWho = "CRouletteClientTable::GetSpinData";
    *spin = TWqSpin {};
    // The seats' chunks are searched onwards from the last, never round
    // again from the top; the items after them from the top.
    packet.RestartMode(0);
    packet.MainChunk();
    packet.FirstItem();
    for (;;) {
        long seat = -1;
        unsigned long id = 0;
        // A failure and the end of the seats are told apart here: a 0 is an error, while success
        // with seat still at -1 means that no further seat chunk was found. Every way out of the
        // loop has to put the restart mode back to 1 and return to the main chunk.
        if (!xRecvEnterPlayerChunk(packet, kChunkPlayerData, "WqPlayerSpin", &seat, &id)) {
            packet.RestartMode(1);
            packet.MainChunk();
            return xErrorf("%s - Wrong data! (1)", kWho);
        }
        if (seat == -1)
            break;
        // The range is tested before the seat is used as an index. A seat that comes twice is
        // refused, so a second chunk cannot overwrite the first one's payout and table.
        if (seat < 0 || seat >= kWqSeats || spin->seats[seat]) {
            packet.RestartMode(1);
            packet.MainChunk();
            return xErrorf("%s - Wrong data! (1): seat %ld", kWho, seat);
        }
        spin->seats[seat] = 1;
        const long read = xWqReadSpinSeat(packet, limits, &spin->seat[seat]);
        // The chunk is left whether or not its contents could be read, and only then are both
        // results judged.
        const long left = packet.ExitChunk();
        if (!read || !left) {
            packet.RestartMode(1);
            packet.MainChunk();
            // When the seat reader failed it has already set its reason, so a plain 0 is returned
            // and that reason is not replaced.
            return read ? xErrorf("%s - Wrong data! (1): an unclosed chunk", kWho) : 0;
        }
        if (!packet.NextItem(0))
            break;
    }
    packet.RestartMode(1);
    packet.MainChunk();
    // With 37 pockets the numbers 0 to 36 are accepted.
    if (!Get(packet, "Number", KLONG, &spin->number, KEND) || spin->number < 0 || spin->number >= pockets)
        return xErrorf("%s - Wrong data! (5)", kWho);
    packet.FirstItem();
    // The direction may be missing, which is no error; the cleared structure's default then
    // stands. A direction that is there must be 0 or 1.
    if (packet.FindItem("WheelDir")) {
        if (!Get(packet, "WheelDir", KLONG, &spin->direction, KEND) || (spin->direction != 0 && spin->direction != 1))
            return xErrorf("%s - Wrong data! (5): wheel direction", kWho);
    }
    packet.FirstItem();
    if (packet.FindItem("WinHistoryArray")) {
        bool good = Get(packet, "WinHistoryArray", KULONGARRAY, kWqHistoryLength, spin->history, KEND) != 0;
        // The entries are unsigned, so one upper bound is enough; kWqNoNumber is let through as
        // the mark of an entry without a number. A single bad entry refuses the whole spin, and
        // hasHistory is set only after all have passed.
        for (unsigned long entry : spin->history)
            good = good && (entry < static_cast<unsigned long>(pockets) || entry == kWqNoNumber);
        if (!good)
            return xErrorf(
                "%s", "CRouletteClientHistoryLed::ProcessIncomingData: Failed to get 'WINHISTORYARRAY' item.");
        spin->hasHistory = 1;
    }
    packet.MainChunk();
    return 1;
}

bool xWqTakesTableInfo(bool ownSeat, long success, bool replaying)
{
    // False in one case only: the player's own seat, a nonzero success flag and no replay. A
    // refusal (success 0) is taken even for the own seat.
    return !ownSeat || replaying || success == 0;
}
