// Fuzz target: a table-node packet of arbitrary text read as a request of
// each machine game (three-reel and four-reel slots, video poker, the poker
// reel machine), as the server table reads it before its checks. A request
// read whole names one of the game's messages with all its values (a flag
// TRUE or FALSE as 1 or 0); anything else is told apart, never a crash.
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>

#include "common/game/machine/xMachineMessages.h"
#include "corekit/CKCBL.h"
#include "corekit/testing/ProcessGlobals.h"

#include "../games/lumenslot/GameTables.h"
#include "../games/slot/GameTables.h"
#include "../games/videopoker/GameTables.h"
#include "../games/x3q/GameTables.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void ReadAs(CKCBL& packet, const TMachineTableSpec& spec, const TMachineMessage* own, long ownCount)
{
    TMachineMessage all[8];
    long count = 0;
    all[count++] = spec.moneyInsert;
    for (long i = 0; i < ownCount; ++i)
        all[count++] = own[i];
    all[count++] = spec.cashOut;
    TMachineRequest request;
    switch (xReadMachineRequest(packet, all, count, &request)) {
    case EMachineRead::None:
        Check(request.message == -1 && request.seat == -1);
        break;
    case EMachineRead::Found:
        Check(request.message >= 0 && request.message < count && request.missingItem == -1);
        break;
    case EMachineRead::MissingItem:
        Check(request.missingItem >= 0 && request.missingItem < all[request.message].itemCount);
        break;
    case EMachineRead::Corrupt:
    case EMachineRead::Unclosed:
        Check(request.message >= 0 && request.message < count);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    xEnsureProcessGlobals();
    const std::string text(reinterpret_cast<const char*>(data), size);
    CKCBL packet;
    packet.Import(text.c_str(), static_cast<long>(text.size()));
    ReadAs(packet, kVzTableSpec, kVzMessages, static_cast<long>(std::size(kVzMessages)));
    ReadAs(packet, kX3qTableSpec, kX3qMessages, static_cast<long>(std::size(kX3qMessages)));
    ReadAs(packet, kQfTableSpec, kQfMessages, static_cast<long>(std::size(kQfMessages)));
    ReadAs(packet, kQ7TableSpec, kQ7Messages, static_cast<long>(std::size(kQ7Messages)));
    return 0;
}
