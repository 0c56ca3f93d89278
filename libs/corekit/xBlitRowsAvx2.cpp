// The keyed row loops with AVX2, chosen at run time where the processor has
// it (xCpuLevel.h); the same bytes as the baseline loops.
#include "corekit/xBlitRows.h"

#if defined(__x86_64__)
#include <immintrin.h>

// Lets the marked functions use AVX2 while the rest of the unit keeps the build's baseline. The
// helpers need it too, because the intrinsics inline only into functions with that target.
#define BLIT_AVX2 __attribute__((target("avx2")))

namespace blit {

namespace {

BLIT_AVX2 inline __m256i Load(const uint8_t* p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

BLIT_AVX2 inline void Store(uint8_t* p, __m256i v)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// The destination where mask is set, the source elsewhere.
BLIT_AVX2 inline void Blend(uint8_t* d, __m256i source, __m256i mask)
{
    Store(d, _mm256_blendv_epi8(source, Load(d), mask));
}

// 32 mask bits to 32 bytes, byte j all ones where bit j is set.
BLIT_AVX2 inline __m256i ByteMask(uint32_t bits)
{
    // The byte shuffle works within each 128-bit lane, so the mask is first repeated in every
    // 32-bit element; that way the upper lane can also reach mask bytes 2 and 3.
    const __m256i spread = _mm256_setr_epi8(
        0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3);
    const __m256i select = _mm256_set1_epi64x(static_cast<long long>(0x8040201008040201ull));
    const __m256i bytes = _mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(bits)), spread);
    return _mm256_cmpeq_epi8(_mm256_and_si256(bytes, select), select);
}

} // namespace

BLIT_AVX2 void KeyedRow16Avx2(const uint8_t* s, uint8_t* d, long n, uint16_t key)
{
    long x = 0;
    const __m256i keys = _mm256_set1_epi16(static_cast<short>(key));
    for (; x + 16 <= n; x += 16) {
        const __m256i v = Load(s + 2 * x);
        const __m256i isKey = _mm256_cmpeq_epi16(v, keys);
        const uint32_t mask = static_cast<uint32_t>(_mm256_movemask_epi8(isKey));
        // Each pixel gives two equal mask bits, so 0 means no key pixel and all ones means 16 of
        // them, which leaves the destination untouched.
        if (mask == 0)
            Store(d + 2 * x, v);
        else if (mask != 0xFFFFFFFFu)
            Blend(d + 2 * x, v, isKey);
    }
    if (x < n)
        KeyedRow16Baseline(s + 2 * x, d + 2 * x, n - x, key);
}

BLIT_AVX2 void KeyedRow24Avx2(const uint8_t* s, uint8_t* d, long n, const TKey24& key)
{
    long x = 0;
    // 32 is not a multiple of 3, so the phase shifts: k1 starts at key byte 2 and k2 at key byte
    // 1. After 96 bytes it is back at 0.
    const __m256i k0 = Load(key.pattern), k1 = Load(key.pattern + 32), k2 = Load(key.pattern + 64);
    for (; x + 32 <= n; x += 32) {
        const uint8_t* p = s + 3 * x;
        uint8_t* q = d + 3 * x;
        const __m256i a = Load(p), b = Load(p + 32), c = Load(p + 64);
        // The cast to 32 bits comes first: a match in byte 31 makes the int negative, and widening
        // it directly would set the upper 32 bits.
        const uint64_t ma = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, k0)));
        const uint64_t mb = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, k1)));
        const uint64_t mc = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(c, k2)));
        // Bytes 0..47 (pixels 0..15) and 48..95 (pixels 16..31), one bit per
        // byte equal to the key's byte there.
        const uint64_t first = ma | (mb & 0xFFFF) << 32;
        const uint64_t second = (mb >> 16) | mc << 16;
        // Bits 3, 4 and 5 set leave bit 3, the start of pixel 1. A run such as 4, 5, 6 straddles
        // two pixels, and the start mask drops it.
        const uint64_t keyFirst = first & (first >> 1) & (first >> 2) & kPixelStarts48;
        const uint64_t keySecond = second & (second >> 1) & (second >> 2) & kPixelStarts48;
        if ((keyFirst | keySecond) == 0) {
            Store(q, a), Store(q + 32, b), Store(q + 64, c);
            continue;
        }
        if ((keyFirst & keySecond) == kPixelStarts48)
            continue;
        const uint64_t bytesFirst = keyFirst | (keyFirst << 1) | (keyFirst << 2);
        const uint64_t bytesSecond = keySecond | (keySecond << 1) | (keySecond << 2);
        Blend(q, a, ByteMask(static_cast<uint32_t>(bytesFirst)));
        // The middle vector holds bytes 32..63: bits 32..47 of the first half, then bits 0..15 of
        // the second.
        Blend(q + 32, b, ByteMask(static_cast<uint32_t>((bytesFirst >> 32) | (bytesSecond << 16))));
        Blend(q + 64, c, ByteMask(static_cast<uint32_t>(bytesSecond >> 16)));
    }
    // x is a whole number of blocks, so the rest begins on a pixel and the baseline loop can start
    // at pattern byte 0.
    if (x < n)
        KeyedRow24Baseline(s + 3 * x, d + 3 * x, n - x, key);
}

} // namespace blit

#endif
