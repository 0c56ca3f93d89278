// A shoe read back from a damaged variable store: refused, or a shoe that
// deals only its own ids; never a crash.
#include <cstddef>
#include <cstdint>

#include "common/cards/CDeck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    CDeck deck;
    if (!deck.Init(1 + (data[0] >> 1), (data[0] & 1) ? 53 : 52))
        return 0;
    // The store holds 4-byte longs, low byte first; a cut-short store reads 0.
    size_t pos = 1;
    auto next = [&]() -> long {
        if (pos + 4 > size) {
            pos = size;
            return 0;
        }
        const uint32_t value = data[pos] | (static_cast<uint32_t>(data[pos + 1]) << 8)
            | (static_cast<uint32_t>(data[pos + 2]) << 16) | (static_cast<uint32_t>(data[pos + 3]) << 24);
        pos += 4;
        return static_cast<int32_t>(value);
    };
    if (!deck.ReStoreFrom(next))
        return 0;
    const long left = deck.GetNumCardsLeft();
    for (long i = 0; i < left && i < 4096; ++i) {
        const long id = deck.GetCard();
        if (id < 0 || id >= deck.GetNumIds())
            __builtin_trap();
    }
    return 0;
}
