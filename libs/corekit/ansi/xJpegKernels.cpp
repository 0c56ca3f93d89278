// The JPEG decoder's inner loops in plain C++ and at the baseline level
// (SSE2 on x86-64), and the choice of the loops for the processor.
#include "corekit/ansi/xJpegKernels.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "corekit/xCpuLevel.h"

namespace jpeg {

namespace {

// Fixed-point constants of the inverse transform, 13 fraction bits.
constexpr int kConstBits = 13;
// Extra fraction bits the column pass leaves in its results, so that the row pass rounds from
// finer values.
constexpr int kPass1Bits = 2;
// Each constant is its name's decimal times 8192, rounded: 0.298631336 x 8192 = 2446.4 gives 2446.
constexpr int64_t kFix_0_298631336 = 2446;
constexpr int64_t kFix_0_390180644 = 3196;
constexpr int64_t kFix_0_541196100 = 4433;
constexpr int64_t kFix_0_765366865 = 6270;
constexpr int64_t kFix_0_899976223 = 7373;
constexpr int64_t kFix_1_175875602 = 9633;
constexpr int64_t kFix_1_501321110 = 12299;
constexpr int64_t kFix_1_847759065 = 15137;
constexpr int64_t kFix_1_961570560 = 16069;
constexpr int64_t kFix_2_053119869 = 16819;
constexpr int64_t kFix_2_562915447 = 20995;
constexpr int64_t kFix_3_072711026 = 25172;
constexpr int kRangeMask = 1023;

// The odd part of one pass: from the inputs at positions 7, 5, 3, 1 it makes
// the four terms that are added to and taken from the even part.
struct TOdd {
    // Each term still carries the 13 fraction bits of the constants; t3 belongs to outputs 0 and
    // 7, t2 to 1 and 6, t1 to 2 and 5, t0 to 3 and 4.
    int64_t t0, t1, t2, t3;
};

inline TOdd OddPart(int64_t t0, int64_t t1, int64_t t2, int64_t t3)
{
    // The four sums need the inputs as they came, so they are taken before t0 to t3 are scaled in
    // place.
    int64_t z1 = t0 + t3;
    int64_t z2 = t1 + t2;
    int64_t z3 = t0 + t2;
    int64_t z4 = t1 + t3;
    // One product shared by z3 and z4, which saves a multiplication in the rotation.
    const int64_t z5 = (z3 + z4) * kFix_1_175875602;
    t0 *= kFix_0_298631336;
    t1 *= kFix_2_053119869;
    t2 *= kFix_3_072711026;
    t3 *= kFix_1_501321110;
    z1 *= -kFix_0_899976223;
    z2 *= -kFix_2_562915447;
    z3 *= -kFix_1_961570560;
    z4 *= -kFix_0_390180644;
    z3 += z5;
    z4 += z5;
    return { t0 + z1 + z3, t1 + z2 + z4, t2 + z2 + z3, t3 + z1 + z4 };
}

} // namespace

// Runs a one-dimensional transform down the columns into work, then along its rows into the
// output. The vector versions must give the same bytes, so the place and size of each rounding
// step here are binding for them too.
void TransformExact(const TBlockJob& job, const uint8_t* range)
{
    const int16_t* in = job.coefficients;
    const int32_t* quant = job.quant->exact;
    uint8_t* out = job.out;
    int32_t work[64];
    // Columns: dequantise and transform, keeping kPass1Bits extra bits.
    for (int col = 0; col < 8; ++col) {
        const int16_t* c = in + col;
        const int32_t* q = quant + col;
        int32_t* w = work + col;
        // With only the first coefficient set, the full path would give (dc x 8192 + 1024) >> 11 =
        // 4 x dc in every row, so the shortcut is exact: 10 becomes 40. The shift is done unsigned
        // because dc may be negative.
        if (c[8] == 0 && c[16] == 0 && c[24] == 0 && c[32] == 0 && c[40] == 0 && c[48] == 0 && c[56] == 0) {
            const int32_t dc = static_cast<int32_t>(static_cast<uint32_t>(c[0] * int64_t(q[0])) << kPass1Bits);
            for (int r = 0; r < 8; ++r)
                w[8 * r] = dc;
            continue;
        }
        // Even part: inputs 2 and 6 are rotated with three multiplications, inputs 0 and 4 are
        // only added and subtracted.
        int64_t z2 = c[16] * int64_t(q[16]);
        int64_t z3 = c[48] * int64_t(q[48]);
        int64_t z1 = (z2 + z3) * kFix_0_541196100;
        const int64_t e2 = z1 + z3 * -kFix_1_847759065;
        const int64_t e3 = z1 + z2 * kFix_0_765366865;
        z2 = c[0] * int64_t(q[0]);
        z3 = c[32] * int64_t(q[32]);
        // Brings the sum to the scale of the multiplied terms; a multiplication, since the value
        // may be negative.
        const int64_t e0 = (z2 + z3) * (int64_t(1) << kConstBits);
        const int64_t e1 = (z2 - z3) * (int64_t(1) << kConstBits);
        const int64_t t10 = e0 + e3, t13 = e0 - e3, t11 = e1 + e2, t12 = e1 - e2;
        const TOdd o
            = OddPart(c[56] * int64_t(q[56]), c[40] * int64_t(q[40]), c[24] * int64_t(q[24]), c[8] * int64_t(q[8]));
        constexpr int shift = kConstBits - kPass1Bits;
        // Half of the divisor 2048, so that the shift by 11 rounds to nearest instead of down.
        constexpr int64_t round = int64_t(1) << (shift - 1);
        w[0] = static_cast<int32_t>((t10 + o.t3 + round) >> shift);
        w[56] = static_cast<int32_t>((t10 - o.t3 + round) >> shift);
        w[8] = static_cast<int32_t>((t11 + o.t2 + round) >> shift);
        w[48] = static_cast<int32_t>((t11 - o.t2 + round) >> shift);
        w[16] = static_cast<int32_t>((t12 + o.t1 + round) >> shift);
        w[40] = static_cast<int32_t>((t12 - o.t1 + round) >> shift);
        w[24] = static_cast<int32_t>((t13 + o.t0 + round) >> shift);
        w[32] = static_cast<int32_t>((t13 - o.t0 + round) >> shift);
    }
    // Rows: remove the fraction bits with rounding, add 128, clamp.
    const uint8_t* limit = range + 128;
    // 13 + 2 + 3 = 18 bits: the constants' fraction, the bits kept by the column pass, and the
    // factor 8 of the two-dimensional transform.
    constexpr int shift = kConstBits + kPass1Bits + 3;
    for (int row = 0; row < 8; ++row, out += job.stride) {
        const int32_t* w = work + 8 * row;
        int64_t z2 = w[2];
        int64_t z3 = w[6];
        const int64_t z1 = (z2 + z3) * kFix_0_541196100;
        const int64_t e2 = z1 + z3 * -kFix_1_847759065;
        const int64_t e3 = z1 + z2 * kFix_0_765366865;
        // The rounding term goes in before scaling: 16 x 8192 = 131072 is half of 2^18. As z2
        // enters both e0 and e1, it reaches all eight outputs of the row.
        z2 = int64_t(w[0]) + (int64_t(1) << (kPass1Bits + 2));
        z3 = w[4];
        const int64_t e0 = (z2 + z3) * (int64_t(1) << kConstBits);
        const int64_t e1 = (z2 - z3) * (int64_t(1) << kConstBits);
        const int64_t t10 = e0 + e3, t13 = e0 - e3, t11 = e1 + e2, t12 = e1 - e2;
        const TOdd o = OddPart(w[7], w[5], w[3], w[1]);
        // A negative result wraps to the upper end: -3 becomes index 1021. The table must
        // therefore be readable for 1024 entries from limit on, with the entries for negative
        // results in the upper part.
        out[0] = limit[static_cast<int>((t10 + o.t3) >> shift) & kRangeMask];
        out[7] = limit[static_cast<int>((t10 - o.t3) >> shift) & kRangeMask];
        out[1] = limit[static_cast<int>((t11 + o.t2) >> shift) & kRangeMask];
        out[6] = limit[static_cast<int>((t11 - o.t2) >> shift) & kRangeMask];
        out[2] = limit[static_cast<int>((t12 + o.t1) >> shift) & kRangeMask];
        out[5] = limit[static_cast<int>((t12 - o.t1) >> shift) & kRangeMask];
        out[3] = limit[static_cast<int>((t13 + o.t0) >> shift) & kRangeMask];
        out[4] = limit[static_cast<int>((t13 - o.t0) >> shift) & kRangeMask];
    }
}

// The JFIF conversion with 16 fraction bits; every sum stays in 32 bits.
void ColourExact(
    const uint8_t* y, const uint8_t* cb, const uint8_t* cr, uint8_t* out, uint32_t width, const uint8_t* range)
{
    for (uint32_t x = 0; x < width; ++x, out += 3) {
        const int32_t luma = y[x];
        const int32_t b = cb[x];
        const int32_t r = cr[x];
        // Each bias is the multiplier times the chroma centre 128, less half a unit for rounding:
        // 116130 x 128 - 32768 = 14831872. The blue offset runs from -227 to 225, so range is read
        // from -227 up to 480 and must be valid on both sides of its start.
        out[0] = range[luma + ((116130 * b - 14831872) >> 16)];
        // The two biases together hold the rounding half just once, in the first: 22554 x 128 +
        // 32768 = 2919680.
        out[1] = range[luma + (((2919680 - 22554 * b) + (5990656 - 46802 * r)) >> 16)];
        out[2] = range[luma + ((91881 * r - 11728000) >> 16)];
    }
}

void GreyExact(const uint8_t* y, uint8_t* out, uint32_t width)
{
    for (uint32_t x = 0; x < width; ++x, out += 3)
        out[0] = out[1] = out[2] = y[x];
}

void DoubleExact(const uint8_t* in, uint8_t* out, uint32_t width)
{
    uint32_t x = 0;
    // Writes whole pairs only; comparing x + 1 rather than width - 1 keeps a width of 0 from
    // wrapping. A width of 5 reads three input samples and uses the third once.
    for (; x + 1 < width; x += 2)
        out[x] = out[x + 1] = *in++;
    if (x < width)
        out[x] = *in;
}

void TransformDcOnly(const TBlockJob& job, const uint8_t* range)
{
    // What the plain transform makes of a block whose only coefficient is
    // the first: every column but the first is 0, the first holds dc, and
    // every row ends in the same sample.
    const int32_t dc
        = static_cast<int32_t>(static_cast<uint32_t>(job.coefficients[0] * int64_t(job.quant->exact[0])) << kPass1Bits);
    // The row pass for a lone first value. Coefficient 10 with quantiser 16 gives dc 640, then
    // (640 + 16) x 8192 >> 18 = 20, looked up at range[148].
    const int64_t e0 = (int64_t(dc) + (int64_t(1) << (kPass1Bits + 2))) * (int64_t(1) << kConstBits);
    const uint8_t sample = range[128 + (static_cast<int>(e0 >> (kConstBits + kPass1Bits + 3)) & kRangeMask)];
    uint8_t* out = job.out;
    for (int row = 0; row < 8; ++row, out += job.stride)
        std::memset(out, sample, 8);
}

namespace {

#if defined(__SSE2__)

// --- lane operations on __m128i for the shared vector transform ---

inline __m128i Add32(__m128i a, __m128i b)
{
    return _mm_add_epi32(a, b);
}
inline __m128i Sub32(__m128i a, __m128i b)
{
    return _mm_sub_epi32(a, b);
}
inline __m128i Sub16(__m128i a, __m128i b)
{
    return _mm_sub_epi16(a, b);
}
inline __m128i Unpacklo16(__m128i a, __m128i b)
{
    return _mm_unpacklo_epi16(a, b);
}
inline __m128i Unpackhi16(__m128i a, __m128i b)
{
    return _mm_unpackhi_epi16(a, b);
}
inline __m128i Unpacklo32(__m128i a, __m128i b)
{
    return _mm_unpacklo_epi32(a, b);
}
inline __m128i Unpackhi32(__m128i a, __m128i b)
{
    return _mm_unpackhi_epi32(a, b);
}
inline __m128i Unpacklo64(__m128i a, __m128i b)
{
    return _mm_unpacklo_epi64(a, b);
}
inline __m128i Unpackhi64(__m128i a, __m128i b)
{
    return _mm_unpackhi_epi64(a, b);
}
// Multiplies signed 16-bit lanes and adds each neighbouring pair of products into one 32-bit lane,
// which is why operands are interleaved first.
inline __m128i Madd16(__m128i a, __m128i b)
{
    return _mm_madd_epi16(a, b);
}
// The low 16 bits of each product; Mulhi16 gives the high 16, and the two together tell whether a
// product fits in a lane.
inline __m128i Mullo16(__m128i a, __m128i b)
{
    return _mm_mullo_epi16(a, b);
}
inline __m128i Mulhi16(__m128i a, __m128i b)
{
    return _mm_mulhi_epi16(a, b);
}
inline __m128i Cmpeq16(__m128i a, __m128i b)
{
    return _mm_cmpeq_epi16(a, b);
}
inline __m128i Cmpgt16(__m128i a, __m128i b)
{
    return _mm_cmpgt_epi16(a, b);
}
inline __m128i Max16(__m128i a, __m128i b)
{
    return _mm_max_epi16(a, b);
}
inline __m128i Min16(__m128i a, __m128i b)
{
    return _mm_min_epi16(a, b);
}
inline __m128i And(__m128i a, __m128i b)
{
    return _mm_and_si128(a, b);
}
// Complements the first operand, not the second: (~a) & b.
inline __m128i AndNot(__m128i a, __m128i b)
{
    return _mm_andnot_si128(a, b);
}
inline __m128i Or(__m128i a, __m128i b)
{
    return _mm_or_si128(a, b);
}
// Narrows with signed saturation, a's lanes first.
inline __m128i Packs32(__m128i a, __m128i b)
{
    return _mm_packs_epi32(a, b);
}
template <int kBits> inline __m128i Srai16(__m128i a)
{
    return _mm_srai_epi16(a, kBits);
}
template <int kBits> inline __m128i Srai32(__m128i a)
{
    return _mm_srai_epi32(a, kBits);
}
template <int kBits> inline __m128i Slli32(__m128i a)
{
    return _mm_slli_epi32(a, kBits);
}
// No argument carries the vector type, so the caller names it, and each instruction set supplies
// its own specialisation.
template <class V> inline V Zero();
template <> inline __m128i Zero<__m128i>()
{
    return _mm_setzero_si128();
}
template <class V> inline V AllOnes();
template <> inline __m128i AllOnes<__m128i>()
{
    return _mm_set1_epi32(-1);
}
template <class V> inline V Constant16(int16_t c);
template <> inline __m128i Constant16<__m128i>(int16_t c)
{
    return _mm_set1_epi16(c);
}
template <class V> inline V Constant32(int32_t c);
template <> inline __m128i Constant32<__m128i>(int32_t c)
{
    return _mm_set1_epi32(c);
}
template <class V> inline V PairConstant(int16_t a, int16_t b);
template <> inline __m128i PairConstant<__m128i>(int16_t a, int16_t b)
{
    // a takes the low half of each 32-bit lane and b the high half, matching the order of
    // Unpacklo16(a, b) for Madd16. The cast to uint16_t keeps the sign bits of a negative a from
    // spilling over b.
    return _mm_set1_epi32(
        static_cast<int32_t>(static_cast<uint16_t>(a) | (static_cast<uint32_t>(static_cast<uint16_t>(b)) << 16)));
}
inline bool AllSet(__m128i a)
{
    // One mask bit for each of the 16 bytes, so all lanes are set only at 0xFFFF.
    return _mm_movemask_epi8(a) == 0xFFFF;
}

#define JPEG_VECTOR_TARGET
#include "corekit/ansi/xJpegVector.h"
#undef JPEG_VECTOR_TARGET

// The unaligned load lets callers pass any row address.
inline __m128i Load(const void* p)
{
    return _mm_loadu_si128(static_cast<const __m128i*>(p));
}

void TransformSse2(const TBlockJob& job, const uint8_t* range)
{
    // Without narrow values there is nothing to load into 16-bit lanes.
    if (!job.quant->narrowFits) {
        TransformExact(job, range);
        return;
    }
    __m128i rows[8];
    __m128i quant[8];
    for (int i = 0; i < 8; ++i) {
        rows[i] = Load(job.coefficients + 8 * i);
        quant[i] = Load(job.quant->narrow + 8 * i);
    }
    // The lanes cannot hold this block exactly, so it starts again in the plain loop. Only the
    // local rows have been touched; the coefficients and the output are as before.
    if (!Dequantise(rows, quant)) {
        TransformExact(job, range);
        return;
    }
    Transform(rows);
    for (int i = 0; i < 8; i += 2) {
        // Packing saturates to 0..255, so range serves only the fallbacks. Row i lands in the low
        // eight bytes and row i + 1 in the high eight.
        const __m128i bytes = _mm_packus_epi16(rows[i], rows[i + 1]);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(job.out + i * job.stride), bytes);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(job.out + (i + 1) * job.stride), _mm_srli_si128(bytes, 8));
    }
}

void TransformPairSse2(const TBlockJob& a, const TBlockJob& b, const uint8_t* range)
{
    // A 128-bit register holds one row of one block in 16-bit lanes, so the two blocks simply run
    // in turn.
    TransformSse2(a, range);
    TransformSse2(b, range);
}

// Blue, green and red offsets of eight pixels from their chroma (16-bit
// lanes, 0..255), each exactly ((constant x chroma + bias) >> 16) of the
// JFIF conversion, as multiply-adds of 16-bit pairs: the large multipliers
// split as c0 + 4 c1 (blue, red) or c0 and 2 c1 (green).
struct TOffsets {
    __m128i blue, green, red;
};

inline __m128i Half(__m128i pairsLo, __m128i pairsHi, __m128i constants)
{
    // Half a unit of the 16-bit shift, the same rounding that the plain loop folds into its
    // biases.
    const __m128i bias = _mm_set1_epi32(32768);
    const __m128i lo = _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(pairsLo, constants), bias), 16);
    const __m128i hi = _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(pairsHi, constants), bias), 16);
    return _mm_packs_epi32(lo, hi);
}

inline TOffsets Offsets(__m128i cb, __m128i cr)
{
    const __m128i centre = _mm_set1_epi16(128);
    // Centring first keeps b in -128..127 and its fourfold in -512..508, well inside 16 bits. For
    // a chroma of 255, 127 x 32130 + 508 x 21000 + 32768 = 14781278, and >> 16 gives 225, as in
    // the plain loop.
    const __m128i b = _mm_sub_epi16(cb, centre);
    const __m128i r = _mm_sub_epi16(cr, centre);
    const __m128i b4 = _mm_slli_epi16(b, 2);
    const __m128i r4 = _mm_slli_epi16(r, 2);
    const __m128i r2 = _mm_slli_epi16(r, 1);
    TOffsets o;
    // 116130 = 32130 + 4 x 21000; 91881 = 11881 + 4 x 20000;
    // -22554 b - 46802 r = -22554 b - 23401 (2 r).
    o.blue = Half(_mm_unpacklo_epi16(b, b4), _mm_unpackhi_epi16(b, b4), PairConstant<__m128i>(32130, 21000));
    o.red = Half(_mm_unpacklo_epi16(r, r4), _mm_unpackhi_epi16(r, r4), PairConstant<__m128i>(11881, 20000));
    o.green = Half(_mm_unpacklo_epi16(b, r2), _mm_unpackhi_epi16(b, r2), PairConstant<__m128i>(-22554, -23401));
    return o;
}

// Four pixels held as blue, green, red, 0 in 32-bit lanes, written as 12
// bytes.
inline void Store12(uint8_t* out, __m128i pixels)
{
    // Two pixels per 64-bit half: the second pixel's bytes close up on the first's.
    const __m128i low3 = _mm_set1_epi64x(0x0000000000FFFFFFll);
    const __m128i high3 = _mm_set1_epi64x(0x0000FFFFFF000000ll);
    // The second pixel of each half sits at bit 32 and moves down by 8 to bit 24, right behind the
    // three bytes of the first.
    const __m128i six = _mm_or_si128(_mm_and_si128(pixels, low3), _mm_and_si128(_mm_srli_epi64(pixels, 8), high3));
    // Writes eight bytes, of which the last two are zeros that the copy below replaces, so this
    // store must come first.
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), six);
    const __m128i upper = _mm_srli_si128(six, 8);
    // Bytes 6..11: the upper half's six bytes.
    uint64_t rest = static_cast<uint64_t>(_mm_cvtsi128_si64(upper));
    // Copies six bytes, not eight, so that nothing past the twelfth byte is written; at the end of
    // a row that could be foreign memory.
    std::memcpy(out + 6, &rest, 6);
}

// Sixteen pixels from blue, green and red bytes.
inline void StorePixels16(uint8_t* out, __m128i blue, __m128i green, __m128i red)
{
    const __m128i zero = _mm_setzero_si128();
    // Bytes pair up as blue-green and red-zero, then these pairs as 16-bit units, which leaves one
    // pixel in each 32-bit lane for Store12.
    const __m128i bgLo = _mm_unpacklo_epi8(blue, green), bgHi = _mm_unpackhi_epi8(blue, green);
    const __m128i r0Lo = _mm_unpacklo_epi8(red, zero), r0Hi = _mm_unpackhi_epi8(red, zero);
    Store12(out, _mm_unpacklo_epi16(bgLo, r0Lo));
    Store12(out + 12, _mm_unpackhi_epi16(bgLo, r0Lo));
    Store12(out + 24, _mm_unpacklo_epi16(bgHi, r0Hi));
    Store12(out + 36, _mm_unpackhi_epi16(bgHi, r0Hi));
}

void ColourSse2(
    const uint8_t* y, const uint8_t* cb, const uint8_t* cr, uint8_t* out, uint32_t width, const uint8_t* range)
{
    uint32_t x = 0;
    const __m128i zero = _mm_setzero_si128();
    for (; x + 16 <= width; x += 16) {
        const __m128i luma = Load(y + x), blueDiff = Load(cb + x), redDiff = Load(cr + x);
        __m128i channel[3][2];
        // Sixteen bytes widen to two sets of eight 16-bit lanes, with room for sums from -227 to
        // 480; the saturating pack then clamps them as the table does in the plain loop.
        for (int half = 0; half < 2; ++half) {
            const __m128i l = half ? _mm_unpackhi_epi8(luma, zero) : _mm_unpacklo_epi8(luma, zero);
            const __m128i b = half ? _mm_unpackhi_epi8(blueDiff, zero) : _mm_unpacklo_epi8(blueDiff, zero);
            const __m128i r = half ? _mm_unpackhi_epi8(redDiff, zero) : _mm_unpacklo_epi8(redDiff, zero);
            const TOffsets o = Offsets(b, r);
            channel[0][half] = _mm_add_epi16(l, o.blue);
            channel[1][half] = _mm_add_epi16(l, o.green);
            channel[2][half] = _mm_add_epi16(l, o.red);
        }
        StorePixels16(out + 3 * x, _mm_packus_epi16(channel[0][0], channel[0][1]),
            _mm_packus_epi16(channel[1][0], channel[1][1]), _mm_packus_epi16(channel[2][0], channel[2][1]));
    }
    // The last 0 to 15 pixels: at width 20 the plain loop does four, starting at out + 48. Reading
    // another full vector would run past the rows.
    ColourExact(y + x, cb + x, cr + x, out + 3 * x, width - x, range);
}

void GreySse2(const uint8_t* y, uint8_t* out, uint32_t width)
{
    uint32_t x = 0;
    for (; x + 16 <= width; x += 16) {
        const __m128i luma = Load(y + x);
        StorePixels16(out + 3 * x, luma, luma, luma);
    }
    GreyExact(y + x, out + 3 * x, width - x);
}

void DoubleSse2(const uint8_t* in, uint8_t* out, uint32_t width)
{
    uint32_t x = 0;
    for (; x + 32 <= width; x += 32) {
        // x is a multiple of 32 here, so x / 2 is exact; 16 input samples make 32 output samples.
        const __m128i v = Load(in + x / 2);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_unpacklo_epi8(v, v));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x + 16), _mm_unpackhi_epi8(v, v));
    }
    DoubleExact(in + x / 2, out + x, width - x);
}

// The order must follow the members of TKernels, here and in the other tables; transform and
// transformPair differ in type, so swapping those two would not compile.
constexpr TKernels kBaseline = { TransformSse2, TransformPairSse2, ColourSse2, GreySse2, DoubleSse2 };

#else

void TransformPairExact(const TBlockJob& a, const TBlockJob& b, const uint8_t* range)
{
    TransformExact(a, range);
    TransformExact(b, range);
}

constexpr TKernels kBaseline = { TransformExact, TransformPairExact, ColourExact, GreyExact, DoubleExact };

#endif

} // namespace

// The AVX2 loops also come here for leftover pixels and for blocks that do not fit their lanes.
const TKernels& BaselineKernels()
{
    return kBaseline;
}

const TKernels& Kernels()
{
#if defined(__x86_64__)
    // The guard matches the one around the AVX2 source, so Avx2Kernels is referred to only where
    // it is defined.
    if (xCpuLevel() == ECpuLevel::kAvx2)
        return Avx2Kernels();
#endif
    return kBaseline;
}

} // namespace jpeg
