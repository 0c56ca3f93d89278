#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The 256-entry palette of indexed bitmaps and of the 8-bit screens.

#include <cstdint>

#include "corekit/ansi/TRGBA.h"

class CPalette {
public:
    // A grey ramp (entry i is i, i, i), range 0..255, file name ".pal".
    CPalette();
    virtual ~CPalette();
    CPalette(const CPalette&) = delete;
    CPalette& operator=(const CPalette&) = delete;

    long Clone(const CPalette* source);
    // Reads a RIFF palette file (the Windows .pal format). A file that is
    // not one, or holds fewer than 256 entries, is refused and leaves the
    // palette as it was.
    long Load(const char* path);
    long SetPalette(const TRGBA* const* colours);
    long SetIndex(const TRGBA* colour, long index);
    long GetIndex(TRGBA* colour, long index) const;
    // Nearest entry of firstIndex..lastIndex by squared RGB distance; the
    // lowest index wins a tie.
    long FindMatch(const TRGBA* colour) const;
    // Nearest entry other than FindMatch's.
    long FindSecondBest(const TRGBA* colour) const;

    uint8_t firstIndex = 0;
    uint8_t lastIndex = 255;
    // red, green, blue and a flags byte (in .a) that no search reads.
    TRGBA entries[256];
    // Owned (framework allocator); names the palette's 15-bit lookup cache.
    char* fileName = nullptr;

private:
    long SetFileName(const char* name, const char* failText);
    long Distance(const TRGBA* colour, long index) const;
};

COREKIT_PUBLIC_END
