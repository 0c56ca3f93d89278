// Fuzz target: a ticket of arbitrary text checked by a table, as it comes in
// the "Ticket" item of a "RequestTimeDiff" from another process. Only the
// ticket made with the key passes, spelled exactly as it was issued, and
// only once.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/table/CTableTicket.h"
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
    if (!tickets.Issue(77, 1234, 2000000000, 0x5eed, &issued))
        std::abort();
    const long valid = tickets.Redeem(77, 1234, text.c_str(), 1900000000);
    // A forged ticket that passes would be a hole, and so would a second
    // spelling of the issued one or a second use of it.
    if (valid && text.substr(0, text.find('\0')) != issued)
        std::abort();
    if (valid && tickets.Redeem(77, 1234, text.c_str(), 1900000000))
        std::abort();
    return 0;
}
