#include "xRouletteClientData.h"

#include <cmath>
#include <cstring>

#include "CRouletteLimits.h"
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
    if (!Get(packet, "WinAmount", KDOUBLE, &seat->payout, KEND) || !std::isfinite(seat->payout) || seat->payout < 0)
        return xErrorf("%s", "CRouletteClientTable::GetSpinData - Wrong data! (2)");
    if (!ReadTable(packet, limits, seat->winTable))
        return xErrorf("%s", "CRouletteClientTable::GetSpinData: Couldn't get all bet positions");
    return 1;
}

bool xWqTakesTableInfo(bool ownSeat, long success, bool replaying)
{
    return !ownSeat || replaying || success == 0;
}
