// Fuzz target: a player's "JzPlayerBet" chunk of arbitrary VIVU text as the
// craps server table reads it, one position or the whole table. A request
// that reads names a position of the table, an amount a bet can be (or says
// that it is none), a complete table and a final flag of 0 or 1; anything
// else is bad data with an error, never a crash.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "corekit/CKCBL.h"
#include "corekit/testing/ProcessGlobals.h"
#include "xCrapsBetRequest.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool IsWorking(const TJzWorking& w)
{
    for (long flag : { w.buy, w.place, w.comeOdds, w.hard })
        if (flag != 0 && flag != 1)
            return false;
    return true;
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
    // The request as it stands in the main chunk, and inside its first chunk.
    for (int inside = 0; inside < 2; ++inside) {
        if (inside) {
            packet.MainChunk();
            packet.FirstItem();
            if (!packet.EnterChunk())
                break;
        }
        TJzBetRequest request;
        if (!xJzReadBetRequest(packet, &request))
            continue;
        if (request.single) {
            Check(request.index >= 0 && request.index < kJzPositions);
            Check(!request.amountOk || (request.amount >= 0 && request.amount <= kJzMaxTravelTenths));
            continue;
        }
        Check(request.final == 0 || request.final == 1);
        Check(IsWorking(request.working));
        for (TJzTenths value : request.table)
            Check((value >= 0 && value <= kJzMaxTravelTenths) || value == kJzNoDecision || value == kJzLost
                || value == kJzReturned);
    }
    return 0;
}
