#include "corekit/xPalLookup15.h"

#include <cstring>

#include "corekit/ansi/CPalette.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/win/SGlobals.h"

namespace {

constexpr long kLookupSize = 32768;

// The colours the present table was made for. The table is one block of
// the process, so the key is too.
struct TLookupKey {
    uint8_t first, last;
    uint8_t rgb[256][3];
};
TLookupKey s_builtFor;

TLookupKey KeyOf(const CPalette* palette)
{
    TLookupKey key;
    std::memset(&key, 0, sizeof(key));
    key.first = palette->firstIndex;
    key.last = palette->lastIndex;
    for (int i = 0; i < 256; ++i) {
        key.rgb[i][0] = palette->entries[i].r;
        key.rgb[i][1] = palette->entries[i].g;
        key.rgb[i][2] = palette->entries[i].b;
    }
    return key;
}

uint8_t MatchOf555(const CPalette* palette, long v)
{
    TRGBA c(static_cast<uint8_t>(((v >> 10) & 31) * 8), static_cast<uint8_t>(((v >> 5) & 31) * 8),
        static_cast<uint8_t>((v & 31) * 8));
    return static_cast<uint8_t>(palette->FindMatch(&c));
}

void Build(const CPalette* palette, uint8_t* table)
{
    for (long v = 0; v < kLookupSize; ++v)
        table[v] = MatchOf555(palette, v);
}

} // namespace

long xPaletteLookup15(const CPalette* palette)
{
    const TLookupKey key = KeyOf(palette);
    if (glb->paletteLookup15 && std::memcmp(&key, &s_builtFor, sizeof(key)) == 0)
        return 1;
    if (!glb->paletteLookup15) {
        glb->paletteLookup15 = static_cast<uint8_t*>(xAllocMem(kLookupSize, __FILE__, __LINE__));
        if (!glb->paletteLookup15)
            return 0;
    }
    Build(palette, glb->paletteLookup15);
    s_builtFor = key;
    return 1;
}
