// Fuzz target: a roulette table message of arbitrary text read by the client
// table's readers of a seat's "WqPlayerTableInfo" chunk and of a whole spin
// packet. What reads is a flag, a position on the layout with a stake that
// can stand, whole tables of such stakes, payouts that are money, a number
// of the wheel, a direction and a history of the wheel's numbers; anything
// else is refused with an error, never a crash.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CRouletteLimits.h"
#include "common/table/xTableItems.h"
#include "corekit/CKCBL.h"
#include "corekit/testing/ProcessGlobals.h"
#include "xRouletteClientData.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckTable(const double* table)
{
    for (long p = 0; p < kWqTableEntries; ++p)
        Check(p >= kWqFirstPosition ? xWqIsStake(table[p]) : table[p] == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    xEnsureProcessGlobals();
    const std::string text(reinterpret_cast<const char*>(data), size);
    CRouletteLimits limits;
    {
        CKCBL packet;
        packet.Import(text.c_str(), static_cast<long>(text.size()));
        packet.RestartMode(0);
        packet.MainChunk();
        packet.FirstItem();
        long seat = -1;
        unsigned long id = 0;
        TWqTableInfo info;
        if (xRecvEnterPlayerChunk(packet, kChunkPlayerData, "WqPlayerTableInfo", &seat, &id) && seat != -1
            && xWqReadTableInfo(packet, limits, &info)) {
            Check(info.success == 0 || info.success == 1);
            if (info.wholeTable)
                CheckTable(info.table);
            else
                Check(info.position >= kWqFirstPosition && info.position <= kWqLastPosition && xWqIsStake(info.stake));
        }
    }
    for (long pockets : { kWqEuropeanPockets, kWqAmericanPockets }) {
        CKCBL packet;
        packet.Import(text.c_str(), static_cast<long>(text.size()));
        TWqSpin spin;
        if (!xWqReadSpin(packet, limits, pockets, &spin))
            continue;
        Check(spin.number >= 0 && spin.number < pockets);
        Check(spin.direction >= -1 && spin.direction <= 1);
        for (long seat = 0; seat < kWqSeats; ++seat) {
            if (!spin.seats[seat])
                continue;
            Check(std::isfinite(spin.seat[seat].payout) && spin.seat[seat].payout >= 0);
            CheckTable(spin.seat[seat].winTable);
        }
        for (unsigned long entry : spin.history)
            Check(entry < static_cast<unsigned long>(pockets) || entry == kWqNoNumber);
    }
    return 0;
}
