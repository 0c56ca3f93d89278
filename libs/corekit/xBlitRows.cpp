// The keyed row loops at the baseline level (SSE2 on x86-64), and the choice
// of the path for the processor.
#include "corekit/xBlitRows.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "corekit/xBlitPixel.h"
#include "corekit/xCpuLevel.h"

namespace blit {

namespace {

void KeyedTail16(const uint8_t* s, uint8_t* d, long n, uint16_t key)
{
    for (long x = 0; x < n; ++x) {
        const uint16_t v = Load16(s + 2 * x);
        if (v != key)
            Store16(d + 2 * x, v);
    }
}

void KeyedTail24(const uint8_t* s, uint8_t* d, long n, const uint8_t* key)
{
    for (long x = 0; x < n; ++x, s += 3, d += 3)
        if (s[0] != key[0] || s[1] != key[1] || s[2] != key[2])
            std::memcpy(d, s, 3);
}

#if defined(__SSE2__)
inline __m128i Load(const uint8_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline void Store(uint8_t* p, __m128i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// The destination where mask is set, the source elsewhere.
inline void Blend(uint8_t* d, __m128i source, __m128i mask)
{
    Store(d, _mm_or_si128(_mm_and_si128(mask, Load(d)), _mm_andnot_si128(mask, source)));
}

// 16 mask bits to 16 bytes, byte j all ones where bit j is set.
inline __m128i ByteMask(uint32_t bits)
{
    constexpr uint64_t kSpread = 0x0101010101010101ull;
    const __m128i bytes = _mm_set_epi64x(
        static_cast<long long>(((bits >> 8) & 0xFF) * kSpread), static_cast<long long>((bits & 0xFF) * kSpread));
    const __m128i select = _mm_set1_epi64x(static_cast<long long>(0x8040201008040201ull));
    return _mm_cmpeq_epi8(_mm_and_si128(bytes, select), select);
}
#endif

} // namespace

void KeyedRow16Baseline(const uint8_t* s, uint8_t* d, long n, uint16_t key)
{
    long x = 0;
#if defined(__SSE2__)
    const __m128i keys = _mm_set1_epi16(static_cast<short>(key));
    for (; x + 8 <= n; x += 8) {
        const __m128i v = Load(s + 2 * x);
        const __m128i isKey = _mm_cmpeq_epi16(v, keys);
        const int mask = _mm_movemask_epi8(isKey);
        if (mask == 0)
            Store(d + 2 * x, v);
        else if (mask != 0xFFFF)
            Blend(d + 2 * x, v, isKey);
    }
#endif
    KeyedTail16(s + 2 * x, d + 2 * x, n - x, key);
}

TKey24 MakeKey24(const uint8_t* keyPixel)
{
    TKey24 key;
    for (int i = 0; i < 96; ++i)
        key.pattern[i] = keyPixel[i % 3];
    return key;
}

void KeyedRow24Baseline(const uint8_t* s, uint8_t* d, long n, const TKey24& key)
{
    long x = 0;
#if defined(__SSE2__)
    // The phase of the key's pattern moves by one byte with each 16-byte vector.
    const __m128i k0 = Load(key.pattern), k1 = Load(key.pattern + 16), k2 = Load(key.pattern + 32);
    for (; x + 16 <= n; x += 16) {
        const uint8_t* p = s + 3 * x;
        uint8_t* q = d + 3 * x;
        const __m128i a = Load(p), b = Load(p + 16), c = Load(p + 32);
        // One bit per byte that equals the key's byte there; a pixel is the
        // key when its three bits are set.
        const uint64_t equal = static_cast<uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, k0)))
            | static_cast<uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, k1))) << 16
            | static_cast<uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(c, k2))) << 32;
        const uint64_t keyPixels = equal & (equal >> 1) & (equal >> 2) & kPixelStarts48;
        if (keyPixels == 0) {
            Store(q, a), Store(q + 16, b), Store(q + 32, c);
            continue;
        }
        if (keyPixels == kPixelStarts48)
            continue;
        const uint64_t keyBytes = keyPixels | (keyPixels << 1) | (keyPixels << 2);
        Blend(q, a, ByteMask(static_cast<uint32_t>(keyBytes)));
        Blend(q + 16, b, ByteMask(static_cast<uint32_t>(keyBytes >> 16)));
        Blend(q + 32, c, ByteMask(static_cast<uint32_t>(keyBytes >> 32)));
    }
#endif
    KeyedTail24(s + 3 * x, d + 3 * x, n - x, key.pattern);
}

TKeyedRow16 KeyedRow16()
{
#if defined(__x86_64__)
    if (xCpuLevel() == ECpuLevel::kAvx2)
        return KeyedRow16Avx2;
#endif
    return KeyedRow16Baseline;
}

TKeyedRow24 KeyedRow24()
{
#if defined(__x86_64__)
    if (xCpuLevel() == ECpuLevel::kAvx2)
        return KeyedRow24Avx2;
#endif
    return KeyedRow24Baseline;
}

} // namespace blit
