// Fuzz target: a roulette table message of arbitrary text read by the client
// table's readers of a seat's "WqPlayerTableInfo" and "WqPlayerSpin" chunks.
// What reads is a flag, a position on the layout with a stake that can
// stand, or whole tables of such stakes and a payout that is money; anything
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
    for (const char* name : { "WqPlayerTableInfo", "WqPlayerSpin" }) {
        CKCBL packet;
        packet.Import(text.c_str(), static_cast<long>(text.size()));
        packet.RestartMode(0);
        packet.MainChunk();
        packet.FirstItem();
        long seat = -1;
        unsigned long id = 0;
        if (!xRecvEnterPlayerChunk(packet, kChunkPlayerData, name, &seat, &id) || seat == -1)
            continue;
        if (name[8] == 'T') {
            TWqTableInfo info;
            if (!xWqReadTableInfo(packet, limits, &info))
                continue;
            Check(info.success == 0 || info.success == 1);
            if (info.wholeTable)
                CheckTable(info.table);
            else
                Check(info.position >= kWqFirstPosition && info.position <= kWqLastPosition && xWqIsStake(info.stake));
        } else {
            TWqSpinSeat spin;
            if (!xWqReadSpinSeat(packet, limits, &spin))
                continue;
            Check(std::isfinite(spin.payout) && spin.payout >= 0);
            CheckTable(spin.winTable);
        }
    }
    return 0;
}
