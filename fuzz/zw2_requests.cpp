// Fuzz target: a table-node packet of arbitrary text read as a request of
// the pirate slot, in the order its server table looks for them (the
// cash-out, the money insert, the spin), before the table's checks. A
// request read whole names one of the messages with all its values, and no
// message looked for before it is in the packet; anything else is told
// apart, never a crash.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/game/machine/xMachineMessages.h"
#include "corekit/CKCBL.h"
#include "corekit/testing/ProcessGlobals.h"

#include "../games/brimwave2/GameTables.h"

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
    const TMachineMessage all[] = { kZw2TableSpec.cashOut, kZw2TableSpec.moneyInsert, kZw2Messages[0] };
    const long count = 3;
    TMachineRequest request;
    const EMachineRead read = xReadMachineRequest(packet, all, count, &request);
    switch (read) {
    case EMachineRead::None:
        Check(request.message == -1 && request.seat == -1);
        break;
    case EMachineRead::Found: {
        Check(request.message >= 0 && request.message < count && request.missingItem == -1);
        // Read again with only the messages looked for before it: none of
        // them names a machine.
        TMachineRequest earlier;
        if (request.message > 0)
            Check(xReadMachineRequest(packet, all, request.message, &earlier) == EMachineRead::None);
        break;
    }
    case EMachineRead::MissingItem:
        Check(request.missingItem >= 0 && request.missingItem < all[request.message].itemCount);
        break;
    case EMachineRead::Corrupt:
    case EMachineRead::Unclosed:
        Check(request.message >= 0 && request.message < count);
        break;
    }
    return 0;
}
