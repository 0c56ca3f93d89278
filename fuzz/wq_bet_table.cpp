// Fuzz target: the text of a roulette bet table as it arrives in a table
// message, decoded within its length. Whatever the text, nothing is written
// outside the table, every entry written is a stake that can stand (a whole
// number of quarter units below 4096), and a table read whole travels back
// to the same entries.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "CRouletteLimits.h"
#include "corekit/testing/ProcessGlobals.h"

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
    CRouletteLimits codec;
    // Guards on both sides of the table catch a write beyond it.
    std::vector<double> guarded(kWqTableEntries + 2, -7.0);
    double* table = guarded.data() + 1;
    const long end = codec.DecodeBetTable(table, text.data(), static_cast<long>(text.size()));
    Check(end >= kWqFirstPosition && end <= kWqTableEntries);
    Check(guarded.front() == -7.0 && guarded.back() == -7.0);
    for (long p = 0; p < kWqFirstPosition; ++p)
        Check(table[p] == -7.0);
    for (long p = kWqFirstPosition; p < end; ++p)
        Check(xWqIsStake(table[p]));
    if (end == kWqTableEntries) {
        char again[kWqBetTextSize];
        const long length = codec.EncodeBetTable(table, again, sizeof(again));
        Check(length > 0);
        std::vector<double> back(kWqTableEntries, 0.0);
        Check(codec.DecodeBetTable(back.data(), again, length) == kWqTableEntries);
        for (long p = kWqFirstPosition; p < kWqTableEntries; ++p)
            Check(back[static_cast<size_t>(p)] == table[p]);
    }
    return 0;
}
