#pragma once
// The row loops of the keyed copies between equal layouts (not part of the
// interface): source pixels equal to the key leave the destination pixel as
// it is. One path per instruction set (xCpuLevel.h), all giving the same
// bytes; a block of pixels without a key pixel is stored without reading
// the destination, a block of key pixels only is skipped.

#include <cstdint>

namespace blit {

using TKeyedRow16 = void (*)(const uint8_t* src, uint8_t* dst, long pixels, uint16_t key);

// The key pixel's three bytes repeated along 96 bytes, made once per copy.
struct TKey24 {
    uint8_t pattern[96];
};
TKey24 MakeKey24(const uint8_t* keyPixel);
using TKeyedRow24 = void (*)(const uint8_t* src, uint8_t* dst, long pixels, const TKey24& key);

// The row loop for the present level.
TKeyedRow16 KeyedRow16();
TKeyedRow24 KeyedRow24();

void KeyedRow16Baseline(const uint8_t* src, uint8_t* dst, long pixels, uint16_t key);
void KeyedRow24Baseline(const uint8_t* src, uint8_t* dst, long pixels, const TKey24& key);
void KeyedRow16Avx2(const uint8_t* src, uint8_t* dst, long pixels, uint16_t key);
void KeyedRow24Avx2(const uint8_t* src, uint8_t* dst, long pixels, const TKey24& key);

// Each pixel's start bit in a mask of one bit per byte of 3-byte pixels.
constexpr uint64_t kPixelStarts48 = 0x249249249249ull; // 16 pixels

} // namespace blit
