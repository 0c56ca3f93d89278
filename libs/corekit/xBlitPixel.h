#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// Pixel access shared by the blitter units (not part of the interface).

#include <bit>
#include <cstdint>
#include <cstring>

#include "corekit/xBlit.h"

// 16-bit pixels are little-endian words; they are read in the host's order.
static_assert(std::endian::native == std::endian::little, "16-bit pixels are read as host words");

namespace blit {

inline uint16_t Load16(const uint8_t* p)
{
    uint16_t w;
    std::memcpy(&w, p, 2);
    return w;
}

inline void Store16(uint8_t* p, uint16_t w)
{
    std::memcpy(p, &w, 2);
}

// A channel of a 16-bit word as 0..255 with its low bits 0.
inline uint32_t Channel(uint32_t w, long bits, long shift)
{
    return ((w >> shift) << (8 - bits)) & 255;
}

// A 0..255 channel placed into a 16-bit word.
inline uint32_t Pack(uint32_t c, long bits, long shift)
{
    return (c >> (8 - bits)) << shift;
}

inline uint32_t Pack16(uint32_t r, uint32_t g, uint32_t b, const TBlitSide& side)
{
    return Pack(r, side.redBits, side.redShift) | Pack(g, side.greenBits, side.greenShift)
        | Pack(b, side.blueBits, side.blueShift);
}

// Byte offsets of red, green and blue inside a 24-bit pixel.
struct TOffsets24 {
    long r, g, b;
};

inline TOffsets24 Offsets24(const TBlitSide& side)
{
    return { 2 - side.redShift / 8, 2 - side.greenShift / 8, 2 - side.blueShift / 8 };
}

inline bool SameLayout(const TBlitSide& a, const TBlitSide& b)
{
    return a.redBits == b.redBits && a.greenBits == b.greenBits && a.blueBits == b.blueBits && a.redShift == b.redShift
        && a.greenShift == b.greenShift && a.blueShift == b.blueShift;
}

inline uint8_t* Row(const TBlitSide& side, long x, long y, long bytesPerPixel)
{
    return side.pixels + y * side.pitch + x * bytesPerPixel;
}

// Rows 0, 32, 64, ... of every copy report progress.
inline void RowProgress(long row)
{
    if ((row & 31) == 0)
        xBlitProgress();
}

} // namespace blit

COREKIT_PUBLIC_END
