#include "corekit/ansi/CPalette.h"

#include <cstring>

#include "corekit/ansi/xMemory.h"
#include "corekit/win/SGlobals.h"

namespace {

constexpr char kDefaultName[] = ".pal";
// Above the largest possible distance 3 * 255 * 255 = 195075.
constexpr long kFarAway = 0x30000;

} // namespace

CPalette::CPalette()
{
    for (int i = 0; i < 256; ++i)
        entries[i].Set(static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i));
    SetFileName(kDefaultName, nullptr);
}

CPalette::~CPalette()
{
    if (fileName)
        xFreeMem(fileName, __FILE__, __LINE__);
}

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

long CPalette::SetPalette(const TRGBA* const* colours)
{
    for (int i = 0; i < 256; ++i)
        entries[i] = *colours[i];
    return 1;
}

long CPalette::SetIndex(const TRGBA* colour, long index)
{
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
