#include "corekit/xPalLookup15.h"

#include <cstring>
#include <string>

#include "corekit/ansi/CFile.h"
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

// Every 16th entry of a cached table is searched again; with the range check
// this turns away tables of other palettes and damaged files at a fraction of
// the cost of a build.
constexpr long kCheckStride = 16;

bool Plausible(const CPalette* palette, const uint8_t* table)
{
    const long first = palette->firstIndex;
    const long last = palette->firstIndex > palette->lastIndex ? first : palette->lastIndex;
    for (long v = 0; v < kLookupSize; ++v)
        if (table[v] < first || table[v] > last)
            return false;
    for (long v = 0; v < kLookupSize; v += kCheckStride)
        if (table[v] != MatchOf555(palette, v))
            return false;
    return true;
}

// The cache file is an optional speed-up: a missing, short, long or wrong
// file is rebuilt, and a table that cannot be written is still used.
bool ReadCache(const std::string& name, const CPalette* palette, uint8_t* table)
{
    CFile file;
    uint32_t size = 0;
    if (!file.Open(name.c_str(), kFileRead))
        return false;
    if (!file.GetSize(&size) || size != kLookupSize || !file.Read(table, kLookupSize))
        return false;
    return Plausible(palette, table);
}

void WriteCache(const std::string& name, const uint8_t* table)
{
    CFile file;
    if (file.Open(name.c_str(), kFileWrite))
        file.Write(table, kLookupSize);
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
    const bool named = palette->fileName && palette->fileName[0];
    const std::string cache = named ? std::string(palette->fileName) + ".tab" : std::string();
    // A missing or unwritable cache is no failure of the conversion, and its
    // error must not stay behind as the process's pending error.
    const bool errorWasPending = glb->error.GetErrCode() != 0;
    if (!named || !ReadCache(cache, palette, glb->paletteLookup15)) {
        Build(palette, glb->paletteLookup15);
        if (named)
            WriteCache(cache, glb->paletteLookup15);
    }
    if (!errorWasPending)
        glb->error.Clear();
    s_builtFor = key;
    return 1;
}
