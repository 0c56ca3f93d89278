// Fuzz target: a roulette table message of arbitrary text read by the server
// table's reader of a player's "WqPlayerBet" chunk. A request that reads is
// either one position on the layout or a whole table whose stakes can all
// stand, with a final flag that is a flag; anything else is refused with an
// error, never a crash.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CRouletteLimits.h"
#include "common/table/xTableItems.h"
#include "corekit/CKCBL.h"
#include "corekit/testing/ProcessGlobals.h"
#include "xRouletteBetRequest.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    xEnsureProcessGlobals();
    const std::string text(reinterpret_cast<const char*>(data), size);
    CKCBL packet;
    packet.Import(text.c_str(), static_cast<long>(text.size()));
    packet.RestartMode(0);
    packet.MainChunk();
    packet.FirstItem();
    long seat = -1;
    unsigned long id = 0;
    if (!xRecvEnterPlayerChunk(packet, kChunkPrivatePlayerData, "WqPlayerBet", &seat, &id) || seat == -1)
        return 0;
    CRouletteLimits limits;
    TWqBetRequest request;
    if (xWqReadBetRequest(packet, limits, &request)) {
        if (request.wholeTable) {
            Check(request.final == 0 || request.final == 1);
            for (long p = 0; p < kWqTableEntries; ++p)
                Check(p >= kWqFirstPosition ? xWqIsStake(request.table[p]) : request.table[p] == 0);
        } else {
            Check(request.index >= kWqFirstPosition && request.index <= kWqLastPosition);
        }
    }
    return 0;
}
