/*
 * Holds 256 colours with a name and finds the entry closest to a given colour. Load and Clone
 * replace the contents and change the name through SetFileName, which owns the swap of the string.
 * The searches share Distance and look only at firstIndex..lastIndex, a range that Load leaves
 * alone. FindSecondBest runs FindMatch first and then searches again without that entry.
 */
#include "corekit/ansi/CPalette.h"

#include <cstring>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CFile.h"
#include "corekit/ansi/xMemory.h"

namespace {

constexpr char kDefaultName[] = ".pal";
// Above the largest possible distance 3 * 255 * 255 = 195075.
constexpr long kFarAway = 0x30000;

// The RIFF palette file: "RIFF", size, "PAL ", then the "data" chunk with
// its size, version 0x0300, the entry count and the entries (red, green,
// blue, flags), all little-endian.
constexpr long kPalHeaderSize = 24;
constexpr long kPalEntries = 256;
// Version and count take 4 bytes together and each entry 4 more: 4 + 4 * 256 = 1028.
constexpr uint32_t kPalDataSize = 4 + 4 * kPalEntries;
// The least the RIFF size can count: "PAL " (4), the data chunk's header (8) and its content
// (1028), 1040 in all. A larger size is accepted.
constexpr uint32_t kPalRiffMin = 4 + 8 + kPalDataSize;
constexpr uint16_t kPalVersion = 0x0300;

uint32_t Le32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16)
        | (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t Le16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

} // namespace

CPalette::CPalette()
{
    for (int i = 0; i < 256; ++i)
        entries[i].Set(static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i));
    // Without a failure text a failed allocation sets no error of its own here and leaves fileName
    // null, which the other methods allow for.
    SetFileName(kDefaultName, nullptr);
}

CPalette::~CPalette()
{
    if (fileName)
        xFreeMem(fileName, __FILE__, __LINE__);
}

// The copy is made before the old name is released, so a failed allocation keeps the old name, and
// name may even point into fileName.
long CPalette::SetFileName(const char* name, const char* failText)
{
    size_t size = std::strlen(name) + 1;
    char* copy = static_cast<char*>(xAllocMem(size, __FILE__, __LINE__));
    if (!copy)
        return failText ? xErrorTxt_Func(failText, __FILE__, __LINE__) : 0;
    std::memcpy(copy, name, size);
    if (fileName)
        xFreeMem(fileName, __FILE__, __LINE__);
    fileName = copy;
    return 1;
}

long CPalette::Clone(const CPalette* source)
{
    if (!source)
        return 0;
    if (source == this)
        return 1;
    firstIndex = source->firstIndex;
    lastIndex = source->lastIndex;
    for (int i = 0; i < 256; ++i)
        entries[i] = source->entries[i];
    const char* name = source->fileName ? source->fileName : "";
    if (!fileName || std::strcmp(fileName, name) != 0)
        return SetFileName(name, "CPalette::Clone: Memory allocation for palette name failed.");
    return 1;
}

long CPalette::Load(const char* path)
{
    CFile file;
    if (!path || !file.Open(path, kFileRead | kFileLittleEndian))
        return xErrorTxt_Func("Palette - Unable to open file", __FILE__, __LINE__);
    uint8_t header[kPalHeaderSize];
    if (!file.Read(header, sizeof(header)))
        return 0;
    if (std::memcmp(header, "RIFF", 4) != 0 || Le32(header + 4) < kPalRiffMin || std::memcmp(header + 8, "PAL ", 4) != 0
        || std::memcmp(header + 12, "data", 4) != 0 || Le32(header + 16) != kPalDataSize
        || Le16(header + 20) != kPalVersion || Le16(header + 22) != kPalEntries)
        return glb->error.SetErrorf("Palette - \"%s\" is not a palette file of 256 colours", path);
    // Read whole before anything changes: a short file leaves the palette as it was.
    uint8_t records[kPalEntries][4];
    if (!file.Read(records, sizeof(records)))
        return 0;
    file.Close();
    // The name comes before the colours because its allocation can fail, and a failure here must
    // leave the entries untouched.
    if (!fileName || std::strcmp(fileName, path) != 0) {
        if (!SetFileName(path, "CPalette::Load: Memory allocation for palette name failed."))
            return 0;
    }
    // The flags byte of the file is dropped; each entry keeps its own.
    for (long i = 0; i < kPalEntries; ++i) {
        entries[i].r = records[i][0];
        entries[i].g = records[i][1];
        entries[i].b = records[i][2];
    }
    return 1;
}

long CPalette::SetPalette(const TRGBA* const* colours)
{
    // Whole entries are copied, flags byte included, whereas SetIndex sets only red, green and
    // blue. All 256 pointers must be valid.
    for (int i = 0; i < 256; ++i)
        entries[i] = *colours[i];
    return 1;
}

long CPalette::SetIndex(const TRGBA* colour, long index)
{
    // An index outside 0..255 changes nothing, and the result is still 1.
    if (index >= 0 && index <= 255) {
        entries[index].r = colour->r;
        entries[index].g = colour->g;
        entries[index].b = colour->b;
    }
    return 1;
}

long CPalette::GetIndex(TRGBA* colour, long index) const
{
    if (index < 0 || index > 255) {
        colour->r = colour->g = colour->b = 0;
        return 0;
    }
    colour->r = entries[index].r;
    colour->g = entries[index].g;
    colour->b = entries[index].b;
    return 1;
}

long CPalette::Distance(const TRGBA* colour, long index) const
{
    // The channels are widened to signed long because a difference may be negative. (10, 20, 30)
    // against (13, 16, 30) gives 9 + 16 + 0 = 25.
    long dr = static_cast<long>(entries[index].r) - colour->r;
    long dg = static_cast<long>(entries[index].g) - colour->g;
    long db = static_cast<long>(entries[index].b) - colour->b;
    return dr * dr + dg * dg + db * db;
}

long CPalette::FindMatch(const TRGBA* colour) const
{
    if (firstIndex > lastIndex)
        return firstIndex;
    long best = firstIndex;
    long bestDistance = kFarAway;
    for (long i = firstIndex; i <= lastIndex; ++i) {
        long d = Distance(colour, i);
        if (d == 0)
            return i;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

long CPalette::FindSecondBest(const TRGBA* colour) const
{
    long first = FindMatch(colour);
    if (firstIndex >= lastIndex)
        return firstIndex;
    long best = firstIndex;
    long bestDistance = kFarAway;
    for (long i = firstIndex; i <= lastIndex; ++i) {
        // Only the index is left out, not its colour, so a duplicate of the best entry can be the
        // answer. For greys 10, 20, 30 at indexes 0 to 2 and a grey of 19 the distances are 243, 3
        // and 363: FindMatch gives 1 and this search 0.
        if (i == first)
            continue;
        long d = Distance(colour, i);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}
