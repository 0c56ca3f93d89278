// Fuzz target: a keno pay table text as a client reads it. A text that reads
// gives 300 amounts in halves from 0 to 65535.5 that travel back to the same
// text's amounts; anything else is refused, never read beyond its length.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "corekit/testing/ProcessGlobals.h"
#include "xKenoPayTable.h"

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
    // Exactly the bytes given: the decoder must not read past them.
    const std::vector<char> text(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size);
    double table[kQkPayTableSize];
    for (double& amount : table)
        amount = -1;
    if (!xQkDecodePayTable(text.data(), static_cast<long>(text.size()), table)) {
        for (double amount : table)
            Check(amount == -1);
        return 0;
    }
    for (double amount : table)
        Check(amount >= 0 && amount <= kQkMaxPayAmount && amount * 2 == static_cast<double>(static_cast<long>(amount * 2)));
    char again[kQkPayTextSize];
    const long length = xQkEncodePayTable(table, again, sizeof(again));
    Check(length > 1);
    double back[kQkPayTableSize];
    Check(xQkDecodePayTable(again, length, back) == 1);
    for (long index = 0; index < kQkPayTableSize; ++index)
        Check(back[index] == table[index]);
    return 0;
}
