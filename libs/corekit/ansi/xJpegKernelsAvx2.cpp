// The JPEG decoder's inner loops with AVX2, chosen at run time where the
// processor has it (corekit/xCpuLevel.h): two blocks transformed side by
// side, and 32 pixels a step converted and interleaved by byte shuffles.
// The same bytes as the plain loops.
#include "corekit/ansi/xJpegKernels.h"

#if defined(__x86_64__)
#include <immintrin.h>

// Lets single functions use AVX2 while the rest of the program is built for the baseline
// processor. A function that uses these intrinsics needs the mark, and it may run only after the
// processor check.
#define AVX2 __attribute__((target("avx2")))

namespace jpeg {

namespace {

// --- lane operations on __m256i for the shared vector transform ---

AVX2 inline __m256i Add32(__m256i a, __m256i b)
{
    return _mm256_add_epi32(a, b);
}
AVX2 inline __m256i Sub32(__m256i a, __m256i b)
{
    return _mm256_sub_epi32(a, b);
}
AVX2 inline __m256i Sub16(__m256i a, __m256i b)
{
    return _mm256_sub_epi16(a, b);
}
// Like the other unpack and pack operations here, it works inside each 128-bit half and never
// across, which is what keeps two blocks apart in one register.
AVX2 inline __m256i Unpacklo16(__m256i a, __m256i b)
{
    return _mm256_unpacklo_epi16(a, b);
}
AVX2 inline __m256i Unpackhi16(__m256i a, __m256i b)
{
    return _mm256_unpackhi_epi16(a, b);
}
AVX2 inline __m256i Unpacklo32(__m256i a, __m256i b)
{
    return _mm256_unpacklo_epi32(a, b);
}
AVX2 inline __m256i Unpackhi32(__m256i a, __m256i b)
{
    return _mm256_unpackhi_epi32(a, b);
}
AVX2 inline __m256i Unpacklo64(__m256i a, __m256i b)
{
    return _mm256_unpacklo_epi64(a, b);
}
AVX2 inline __m256i Unpackhi64(__m256i a, __m256i b)
{
    return _mm256_unpackhi_epi64(a, b);
}
// Sixteen products become eight 32-bit sums, four for each block.
AVX2 inline __m256i Madd16(__m256i a, __m256i b)
{
    return _mm256_madd_epi16(a, b);
}
AVX2 inline __m256i Mullo16(__m256i a, __m256i b)
{
    return _mm256_mullo_epi16(a, b);
}
AVX2 inline __m256i Mulhi16(__m256i a, __m256i b)
{
    return _mm256_mulhi_epi16(a, b);
}
AVX2 inline __m256i Cmpeq16(__m256i a, __m256i b)
{
    return _mm256_cmpeq_epi16(a, b);
}
AVX2 inline __m256i Cmpgt16(__m256i a, __m256i b)
{
    return _mm256_cmpgt_epi16(a, b);
}
AVX2 inline __m256i Max16(__m256i a, __m256i b)
{
    return _mm256_max_epi16(a, b);
}
AVX2 inline __m256i Min16(__m256i a, __m256i b)
{
    return _mm256_min_epi16(a, b);
}
AVX2 inline __m256i And(__m256i a, __m256i b)
{
    return _mm256_and_si256(a, b);
}
AVX2 inline __m256i AndNot(__m256i a, __m256i b)
{
    return _mm256_andnot_si256(a, b);
}
AVX2 inline __m256i Or(__m256i a, __m256i b)
{
    return _mm256_or_si256(a, b);
}
// Packs a's and b's lanes separately in each half, so the result is in block order but not in
// plain order across the register.
AVX2 inline __m256i Packs32(__m256i a, __m256i b)
{
    return _mm256_packs_epi32(a, b);
}
template <int kBits> AVX2 inline __m256i Srai16(__m256i a)
{
    return _mm256_srai_epi16(a, kBits);
}
template <int kBits> AVX2 inline __m256i Srai32(__m256i a)
{
    return _mm256_srai_epi32(a, kBits);
}
template <int kBits> AVX2 inline __m256i Slli32(__m256i a)
{
    return _mm256_slli_epi32(a, kBits);
}
template <class V> inline V Zero();
template <> AVX2 inline __m256i Zero<__m256i>()
{
    return _mm256_setzero_si256();
}
template <class V> inline V AllOnes();
template <> AVX2 inline __m256i AllOnes<__m256i>()
{
    return _mm256_set1_epi32(-1);
}
template <class V> inline V Constant16(int16_t c);
template <> AVX2 inline __m256i Constant16<__m256i>(int16_t c)
{
    return _mm256_set1_epi16(c);
}
template <class V> inline V Constant32(int32_t c);
template <> AVX2 inline __m256i Constant32<__m256i>(int32_t c)
{
    return _mm256_set1_epi32(c);
}
template <class V> inline V PairConstant(int16_t a, int16_t b);
template <> AVX2 inline __m256i PairConstant<__m256i>(int16_t a, int16_t b)
{
    // Low half a, high half b, as in the baseline version, so the same constants work with both.
    return _mm256_set1_epi32(
        static_cast<int32_t>(static_cast<uint16_t>(a) | (static_cast<uint32_t>(static_cast<uint16_t>(b)) << 16)));
}
AVX2 inline bool AllSet(__m256i a)
{
    // 32 bytes fill all the bits of the int mask, so all set reads as -1.
    return _mm256_movemask_epi8(a) == -1;
}

// Set before the include so that the shared transform is built here for AVX2; the include stands
// inside the namespace, after the lane operations it is written on.
#define JPEG_VECTOR_TARGET AVX2
#include "corekit/ansi/xJpegVector.h"
#undef JPEG_VECTOR_TARGET

// Row i of block a in the low half, of block b in the high half.
AVX2 inline __m256i LoadPair(const void* a, const void* b)
{
    // The cast leaves the upper half undefined, and the insert then fills it.
    return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(static_cast<const __m128i*>(a))),
        _mm_loadu_si128(static_cast<const __m128i*>(b)), 1);
}

AVX2 inline __m256i Load(const void* p)
{
    return _mm256_loadu_si256(static_cast<const __m256i*>(p));
}

AVX2 inline void Store(void* p, __m256i v)
{
    _mm256_storeu_si256(static_cast<__m256i*>(p), v);
}

AVX2 void TransformPairAvx2(const TBlockJob& a, const TBlockJob& b, const uint8_t* range)
{
    // Both blocks go through the same instructions, so both tables must have 16-bit values.
    if (a.quant->narrowFits && b.quant->narrowFits) {
        __m256i rows[8];
        __m256i quant[8];
        for (int i = 0; i < 8; ++i) {
            rows[i] = LoadPair(a.coefficients + 8 * i, b.coefficients + 8 * i);
            quant[i] = LoadPair(a.quant->narrow + 8 * i, b.quant->narrow + 8 * i);
        }
        // One answer covers both blocks: if either leaves the permitted range, neither is written
        // here.
        if (Dequantise(rows, quant)) {
            Transform(rows);
            for (int i = 0; i < 8; i += 2) {
                // The pack stays within halves, so the low half holds rows i and i + 1 of block a
                // and the high half those of block b. Each block keeps its own output and stride.
                const __m256i bytes = _mm256_packus_epi16(rows[i], rows[i + 1]);
                const __m128i first = _mm256_castsi256_si128(bytes);
                const __m128i second = _mm256_extracti128_si256(bytes, 1);
                _mm_storel_epi64(reinterpret_cast<__m128i*>(a.out + i * a.stride), first);
                _mm_storel_epi64(reinterpret_cast<__m128i*>(a.out + (i + 1) * a.stride), _mm_srli_si128(first, 8));
                _mm_storel_epi64(reinterpret_cast<__m128i*>(b.out + i * b.stride), second);
                _mm_storel_epi64(reinterpret_cast<__m128i*>(b.out + (i + 1) * b.stride), _mm_srli_si128(second, 8));
            }
            return;
        }
    }
    // One of the two needs the plain transform: each on its own.
    BaselineKernels().transform(a, range);
    // The baseline transform tests each block again by itself, so a block that fits still takes
    // the vector path there.
    BaselineKernels().transform(b, range);
}

// Blue, green and red offsets of sixteen pixels (16-bit lanes, chroma
// 0..255), as in the baseline loops: ((c0 x v + c1 x w) + 32768) >> 16 with
// the multipliers split so that each fits in 16 bits.
AVX2 inline __m256i Half(__m256i a, __m256i b, __m256i constants)
{
    const __m256i bias = _mm256_set1_epi32(32768);
    // Unlike the baseline Half, this one interleaves its inputs itself. The low unpack takes lanes
    // 0-3 and 8-11, the high one 4-7 and 12-15; the pack below brings them back to 0-15 in order.
    const __m256i lo
        = _mm256_srai_epi32(_mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), constants), bias), 16);
    const __m256i hi
        = _mm256_srai_epi32(_mm256_add_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), constants), bias), 16);
    return _mm256_packs_epi32(lo, hi);
}

// Sixteen pixels of each 128-bit half (32 in all) from blue, green and red
// bytes into 96 bytes.
AVX2 inline void StorePixels32(uint8_t* out, __m256i blue, __m256i green, __m256i red)
{
    // Byte j of each 48-byte group comes from pixel j / 3, channel j % 3.
    const __m256i b0 = _mm256_setr_epi8(0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1, -1, 5, 0, -1, -1, 1, -1, -1,
        2, -1, -1, 3, -1, -1, 4, -1, -1, 5);
    // An index of -1 makes the byte 0, so the three shuffled channels can be merged with Or. The
    // indices appear twice because the shuffle works on each half separately.
    const __m256i g0 = _mm256_setr_epi8(-1, 0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1, -1, -1, 0, -1, -1, 1, -1,
        -1, 2, -1, -1, 3, -1, -1, 4, -1, -1);
    const __m256i r0 = _mm256_setr_epi8(-1, -1, 0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1, -1, -1, 0, -1, -1, 1,
        -1, -1, 2, -1, -1, 3, -1, -1, 4, -1);
    // The second 16 bytes of a group begin inside pixel 5, whose blue closed the first 16: green
    // 5, red 5, blue 6 and so on up to green 10.
    const __m256i b1 = _mm256_setr_epi8(-1, -1, 6, -1, -1, 7, -1, -1, 8, -1, -1, 9, -1, -1, 10, -1, -1, -1, 6, -1, -1,
        7, -1, -1, 8, -1, -1, 9, -1, -1, 10, -1);
    const __m256i g1 = _mm256_setr_epi8(5, -1, -1, 6, -1, -1, 7, -1, -1, 8, -1, -1, 9, -1, -1, 10, 5, -1, -1, 6, -1, -1,
        7, -1, -1, 8, -1, -1, 9, -1, -1, 10);
    const __m256i r1 = _mm256_setr_epi8(-1, 5, -1, -1, 6, -1, -1, 7, -1, -1, 8, -1, -1, 9, -1, -1, -1, 5, -1, -1, 6, -1,
        -1, 7, -1, -1, 8, -1, -1, 9, -1, -1);
    const __m256i b2 = _mm256_setr_epi8(-1, 11, -1, -1, 12, -1, -1, 13, -1, -1, 14, -1, -1, 15, -1, -1, -1, 11, -1, -1,
        12, -1, -1, 13, -1, -1, 14, -1, -1, 15, -1, -1);
    const __m256i g2 = _mm256_setr_epi8(-1, -1, 11, -1, -1, 12, -1, -1, 13, -1, -1, 14, -1, -1, 15, -1, -1, -1, 11, -1,
        -1, 12, -1, -1, 13, -1, -1, 14, -1, -1, 15, -1);
    // The last 16 bytes begin with red 10 and end with red 15, which completes the 48 bytes.
    const __m256i r2 = _mm256_setr_epi8(10, -1, -1, 11, -1, -1, 12, -1, -1, 13, -1, -1, 14, -1, -1, 15, 10, -1, -1, 11,
        -1, -1, 12, -1, -1, 13, -1, -1, 14, -1, -1, 15);
    const __m256i part0 = _mm256_or_si256(
        _mm256_or_si256(_mm256_shuffle_epi8(blue, b0), _mm256_shuffle_epi8(green, g0)), _mm256_shuffle_epi8(red, r0));
    const __m256i part1 = _mm256_or_si256(
        _mm256_or_si256(_mm256_shuffle_epi8(blue, b1), _mm256_shuffle_epi8(green, g1)), _mm256_shuffle_epi8(red, r1));
    const __m256i part2 = _mm256_or_si256(
        _mm256_or_si256(_mm256_shuffle_epi8(blue, b2), _mm256_shuffle_epi8(green, g2)), _mm256_shuffle_epi8(red, r2));
    // Each part holds 16 bytes of the first group in its low half and 16 of the second in its high
    // half. Output order is part0, part1, part2 low, then the same three high, so this store takes
    // both low halves.
    Store(out, _mm256_permute2x128_si256(part0, part1, 0x20));
    // Low half of part2, then high half of part0: the end of the first group and the start of the
    // second.
    Store(out + 32, _mm256_permute2x128_si256(part2, part0, 0x30));
    Store(out + 64, _mm256_permute2x128_si256(part1, part2, 0x31));
}

AVX2 void ColourAvx2(
    const uint8_t* y, const uint8_t* cb, const uint8_t* cr, uint8_t* out, uint32_t width, const uint8_t* range)
{
    uint32_t x = 0;
    const __m256i centre = _mm256_set1_epi16(128);
    // 32130 + 4 x 21000 = 116130, more than a signed 16-bit lane can hold in one piece; the red
    // and green multipliers are split for the same reason.
    const __m256i blueK = PairConstant<__m256i>(32130, 21000);
    const __m256i redK = PairConstant<__m256i>(11881, 20000);
    const __m256i greenK = PairConstant<__m256i>(-22554, -23401);
    for (; x + 32 <= width; x += 32) {
        __m256i channel[3][2];
        for (int half = 0; half < 2; ++half) {
            const uint32_t at = x + 16 * half;
            // This widening keeps the pixels in order across the whole register, unlike an unpack
            // with zero.
            const __m256i l = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(y + at)));
            const __m256i b = _mm256_sub_epi16(
                _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cb + at))), centre);
            const __m256i r = _mm256_sub_epi16(
                _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cr + at))), centre);
            channel[0][half] = _mm256_add_epi16(l, Half(b, _mm256_slli_epi16(b, 2), blueK));
            // Green depends on both chroma values, so it pairs b with 2 r: -23401 x 2 r = -46802
            // r.
            channel[1][half] = _mm256_add_epi16(l, Half(b, _mm256_slli_epi16(r, 1), greenK));
            channel[2][half] = _mm256_add_epi16(l, Half(r, _mm256_slli_epi16(r, 2), redK));
        }
        // packus works per 128-bit half: pixels 0-7, 16-23 | 8-15, 24-31;
        // the permute puts 0-15 in the low half and 16-31 in the high.
        __m256i bytes[3];
        // 0xD8 picks the 64-bit quarters 0, 2, 1, 3, which swaps the middle two.
        for (int c = 0; c < 3; ++c)
            bytes[c] = _mm256_permute4x64_epi64(_mm256_packus_epi16(channel[c][0], channel[c][1]), 0xD8);
        StorePixels32(out + 3 * x, bytes[0], bytes[1], bytes[2]);
    }
    // Up to 31 pixels are left. At width 50 the loop above does 32, the baseline's vector loop 16
    // and its plain loop the last 2.
    BaselineKernels().colour(y + x, cb + x, cr + x, out + 3 * x, width - x, range);
}

AVX2 void GreyAvx2(const uint8_t* y, uint8_t* out, uint32_t width)
{
    uint32_t x = 0;
    for (; x + 32 <= width; x += 32) {
        // The bytes are loaded in order, with pixels 0-15 in the low half as StorePixels32
        // expects, so no permute is needed.
        const __m256i luma = Load(y + x);
        StorePixels32(out + 3 * x, luma, luma, luma);
    }
    BaselineKernels().grey(y + x, out + 3 * x, width - x);
}

AVX2 void DoubleAvx2(const uint8_t* in, uint8_t* out, uint32_t width)
{
    uint32_t x = 0;
    for (; x + 32 <= width; x += 32) {
        const __m256i v = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x / 2)));
        // Each sample sits alone in a 16-bit lane, and a copy shifted by 8 fills the upper byte:
        // 0x41 becomes 0x4141, the sample twice.
        Store(out + x, _mm256_or_si256(v, _mm256_slli_epi16(v, 8)));
    }
    // The loop stops at a multiple of 32, so x / 2 is the exact number of input samples already
    // used.
    BaselineKernels().doubleRow(in + x / 2, out + x, width - x);
}

AVX2 void TransformAvx2(const TBlockJob& job, const uint8_t* range)
{
    // A single block would fill only half of each register, so it goes to the baseline transform
    // with its own fallbacks.
    BaselineKernels().transform(job, range);
}

constexpr TKernels kAvx2 = { TransformAvx2, TransformPairAvx2, ColourAvx2, GreyAvx2, DoubleAvx2 };

} // namespace

// Fetching the table is harmless on every x86-64 processor, but its functions need AVX2; Kernels()
// hands it out only after asking for the processor's level.
const TKernels& Avx2Kernels()
{
    return kAvx2;
}

} // namespace jpeg

#endif
