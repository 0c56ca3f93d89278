// Fuzz target: a ticket of arbitrary text checked by a table, as it comes in
// the "Ticket" item of a "RequestTimeDiff" from another process. Only a
// ticket made with the key passes; nothing else may.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/table/CTableTicket.h"
#include "corekit/testing/ProcessGlobals.h"

namespace {

// The value a ticket stands for: the reader takes hex digits of either case
// and the expiry with leading zeros, which give the same expiry and HMAC.
std::string Canonical(const std::string& ticket)
{
    std::string out = ticket.substr(0, ticket.find('\0'));
    const size_t colon = out.find(':');
    if (colon == std::string::npos)
        return out;
    for (size_t i = colon + 1; i < out.size(); ++i)
        if (out[i] >= 'A' && out[i] <= 'F')
            out[i] = static_cast<char>(out[i] - 'A' + 'a');
    const size_t digits = out.find_first_not_of('0');
    if (digits != std::string::npos && digits < colon)
        out.erase(0, digits);
    return out;
}

} // namespace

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
    // A forged ticket that passes would be a hole: one that passes spells the
    // issued ticket, at most in another case or with leading zeros.
    if (valid && Canonical(text) != issued)
        std::abort();
    return 0;
}
