// Fuzz target: a craps table text of arbitrary characters with an arbitrary
// claimed length, as a bet request or a win message brings it. Decoding never
// reads beyond the text, yields at most the 66 positions, each an amount a
// text carries or a win code; a complete table encodes back to a text that
// decodes to the same table.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "corekit/testing/ProcessGlobals.h"
#include "xCrapsTableText.h"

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
    // The first byte says how much of the text its sender claims.
    const long claimed = size ? static_cast<long>(data[0]) * 3 : 0;
    const std::string text(reinterpret_cast<const char*>(data) + (size ? 1 : 0), size ? size - 1 : 0);
    // Exactly the bytes that came, so that a read beyond them is seen.
    char* exact = static_cast<char*>(std::malloc(text.size() + 1));
    if (!exact)
        return 0;
    std::memcpy(exact, text.data(), text.size());
    exact[text.size()] = '\0';
    const long length = claimed < static_cast<long>(text.size()) ? claimed : static_cast<long>(text.size());

    TJzTenths table[kJzPositions];
    const long read = xJzDecodeTable(table, exact, length);
    Check(read >= 0 && read <= kJzPositions);
    for (long i = 0; i < read; ++i)
        Check((table[i] >= 0 && table[i] <= kJzMaxTravelTenths) || table[i] == kJzNoDecision || table[i] == kJzLost
            || table[i] == kJzReturned);
    if (read == kJzPositions) {
        char again[kJzTableTextSize];
        const long written = xJzEncodeTable(table, again, sizeof(again));
        Check(written > 0 && written < kJzTableTextSize);
        TJzTenths back[kJzPositions];
        Check(xJzDecodeTable(back, again, written) == kJzPositions);
        Check(std::memcmp(back, table, sizeof(table)) == 0);
    }
    double values[kJzPositions];
    Check(DecodeBetTable(values, exact, length) == read);
    std::free(exact);
    return 0;
}
