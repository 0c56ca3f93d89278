// Fuzz target: a ticket of arbitrary text checked by a table, as it comes in
// the "Ticket" item of a "RequestTimeDiff" from another process. Only a
// ticket made with the key passes; nothing else may.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/CTableTicket.h"
#include "corekit/testing/ProcessGlobals.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    xEnsureProcessGlobals();
    static const uint8_t kKey[16] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 };
    CTableTicket tickets;
    if (!tickets.SetKey(kKey, sizeof(kKey)))
        std::abort();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string issued;
    if (!tickets.Issue(77, 1234, 2000000000, &issued))
        std::abort();
    const long valid = tickets.Verify(77, 1234, text.c_str(), 1900000000);
    // A forged ticket that passes would be a hole.
    if (valid && std::string(text.c_str()) != issued)
        std::abort();
    return 0;
}
