#include "corekit/xPalLookup15.h"

#include <cstring>
#include <string>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CFile.h"
#include "corekit/ansi/CPalette.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/xCrc.h"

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

constexpr char kTrailerTag[4] = { 'X', 'P', '1', '5' };
constexpr long kTrailerSize = 12;
constexpr long kCacheSize = kLookupSize + kTrailerSize;

uint32_t PaletteSum(const TLookupKey& key)
{
    uint8_t bytes[2 + 256 * 3];
    bytes[0] = key.first;
    bytes[1] = key.last;
    std::memcpy(bytes + 2, key.rgb, sizeof(key.rgb));
    uint32_t crc = 0;
    xCalcCrc(bytes, sizeof(bytes), &crc, kCrcPolynomial);
    return crc;
}

uint32_t TableSum(const uint8_t* table)
{
    uint32_t crc = 0;
    xCalcCrc(table, kLookupSize, &crc, kCrcPolynomial);
    return crc;
}

void PutBe32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

uint32_t GetBe32(const uint8_t* at)
{
    return (static_cast<uint32_t>(at[0]) << 24) | (static_cast<uint32_t>(at[1]) << 16)
        | (static_cast<uint32_t>(at[2]) << 8) | at[3];
}

// The cache file is an optional speed-up: a missing, short, long or damaged
// file, or one made for other colours, is rebuilt; a table that cannot be
// written is still used. The file is read into a scratch table first, so
// that a bad file never leaves its bytes in the table in use.
bool ReadCache(const std::string& name, const TLookupKey& key, uint8_t* table)
{
    CFile file;
    uint32_t size = 0;
    if (!file.Open(name.c_str(), kFileRead))
        return false;
    if (!file.GetSize(&size) || size != kCacheSize)
        return false;
    std::string bytes(kCacheSize, '\0');
    if (!file.Read(bytes.data(), kCacheSize))
        return false;
    const auto* read = reinterpret_cast<const uint8_t*>(bytes.data());
    const uint8_t* trailer = read + kLookupSize;
    if (std::memcmp(trailer, kTrailerTag, 4) != 0 || GetBe32(trailer + 4) != PaletteSum(key)
        || GetBe32(trailer + 8) != TableSum(read))
        return false;
    const long first = key.first;
    const long last = key.first > key.last ? first : key.last;
    for (long v = 0; v < kLookupSize; ++v)
        if (read[v] < first || read[v] > last)
            return false;
    std::memcpy(table, read, kLookupSize);
    return true;
}

void WriteCache(const std::string& name, const TLookupKey& key, const uint8_t* table)
{
    uint8_t trailer[kTrailerSize];
    std::memcpy(trailer, kTrailerTag, 4);
    PutBe32(trailer + 4, PaletteSum(key));
    PutBe32(trailer + 8, TableSum(table));
    CFile file;
    if (file.Open(name.c_str(), kFileWrite) && file.Write(table, kLookupSize))
        file.Write(trailer, kTrailerSize);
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
    if (!named || !ReadCache(cache, key, glb->paletteLookup15)) {
        Build(palette, glb->paletteLookup15);
        if (named)
            WriteCache(cache, key, glb->paletteLookup15);
    }
    if (!errorWasPending)
        glb->error.Clear();
    s_builtFor = key;
    return 1;
}
