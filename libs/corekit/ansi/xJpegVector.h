#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The vector form of the JPEG decoder's inverse transform, written once for
// any vector type V of 16-bit lanes (not part of the interface). Included by
// exactly the two files of the vector paths, xJpegKernels.cpp (SSE2) and
// xJpegKernelsAvx2.cpp, each of which first declares the lane operations on
// its own vector type and defines JPEG_VECTOR_TARGET to the instruction set
// the code may use. Everything here has internal linkage, so the two
// instantiations never mix.
//
// Each 128-bit part of a V holds eight lanes: one row of one block. The
// transform follows the plain one term for term: every product and sum is an
// exact integer of 32 bits, regrouped as multiply-adds of 16-bit pairs. That
// holds while the dequantised coefficients stay within kVectorLimit; the
// caller checks it first.

#ifndef JPEG_VECTOR_TARGET
#error "define JPEG_VECTOR_TARGET before including xJpegVector.h"
#endif

namespace {

// 32-bit values of the eight lanes of a row, in two halves.
template <class V> struct TWide {
    V lo, hi;
};

template <class V> JPEG_VECTOR_TARGET inline TWide<V> operator+(TWide<V> a, TWide<V> b)
{
    return { Add32(a.lo, b.lo), Add32(a.hi, b.hi) };
}

template <class V> JPEG_VECTOR_TARGET inline TWide<V> operator-(TWide<V> a, TWide<V> b)
{
    return { Sub32(a.lo, b.lo), Sub32(a.hi, b.hi) };
}

// a x ca + b x cb for each lane, exact in 32 bits.
template <class V> struct TPair {
    V lo, hi;
};

template <class V> JPEG_VECTOR_TARGET inline TPair<V> Interleave(V a, V b)
{
    return { Unpacklo16(a, b), Unpackhi16(a, b) };
}

template <class V> JPEG_VECTOR_TARGET inline TWide<V> MulAdd(TPair<V> p, int16_t ca, int16_t cb)
{
    const V constants = PairConstant<V>(ca, cb);
    return { Madd16(p.lo, constants), Madd16(p.hi, constants) };
}

template <class V> JPEG_VECTOR_TARGET inline TWide<V> AddConstant(TWide<V> a, int32_t c)
{
    const V k = Constant32<V>(c);
    return { Add32(a.lo, k), Add32(a.hi, k) };
}

template <int kShift, class V> JPEG_VECTOR_TARGET inline TWide<V> ShiftRight(TWide<V> a)
{
    return { Srai32<kShift>(a.lo), Srai32<kShift>(a.hi) };
}

// One pass of the 1-D transform over eight rows x of 16-bit values; out gets
// the eight results before their final shift. evenBias goes into both even
// terms of x[0] (the second pass's + 16 on its first input, times 8192).
template <class V> JPEG_VECTOR_TARGET inline void Pass(const V (&x)[8], int32_t evenBias, TWide<V> (&out)[8])
{
    const TPair<V> p26 = Interleave(x[2], x[6]);
    const TWide<V> e2 = MulAdd(p26, 4433, -10704);
    const TWide<V> e3 = MulAdd(p26, 10703, 4433);
    const TPair<V> p04 = Interleave(x[0], x[4]);
    const TWide<V> e0 = AddConstant(MulAdd(p04, 8192, 8192), evenBias);
    const TWide<V> e1 = AddConstant(MulAdd(p04, 8192, -8192), evenBias);
    const TWide<V> t10 = e0 + e3, t13 = e0 - e3, t11 = e1 + e2, t12 = e1 - e2;
    // The odd part from x[7], x[5], x[3], x[1] (t0, t1, t2, t3 of the plain
    // transform), each output as a sum over the pairs (t0, t2) and (t1, t3).
    const TPair<V> p02 = Interleave(x[7], x[3]);
    const TPair<V> p13 = Interleave(x[5], x[1]);
    const TWide<V> o0 = MulAdd(p02, -11363, -6436) + MulAdd(p13, 9633, 2260);
    const TWide<V> o1 = MulAdd(p02, 9633, -11362) + MulAdd(p13, 2261, 6437);
    const TWide<V> o2 = MulAdd(p02, -6436, -2259) + MulAdd(p13, -11362, 9633);
    const TWide<V> o3 = MulAdd(p02, 2260, 9633) + MulAdd(p13, 6437, 11363);
    out[0] = t10 + o3;
    out[7] = t10 - o3;
    out[1] = t11 + o2;
    out[6] = t11 - o2;
    out[2] = t12 + o1;
    out[5] = t12 - o1;
    out[3] = t13 + o0;
    out[4] = t13 - o0;
}

// The 8 x 8 transpose of 16-bit lanes, in each 128-bit part.
template <class V> JPEG_VECTOR_TARGET inline void Transpose(V (&r)[8])
{
    const V a0 = Unpacklo16(r[0], r[1]), a1 = Unpackhi16(r[0], r[1]);
    const V a2 = Unpacklo16(r[2], r[3]), a3 = Unpackhi16(r[2], r[3]);
    const V a4 = Unpacklo16(r[4], r[5]), a5 = Unpackhi16(r[4], r[5]);
    const V a6 = Unpacklo16(r[6], r[7]), a7 = Unpackhi16(r[6], r[7]);
    const V b0 = Unpacklo32(a0, a2), b1 = Unpackhi32(a0, a2);
    const V b2 = Unpacklo32(a1, a3), b3 = Unpackhi32(a1, a3);
    const V b4 = Unpacklo32(a4, a6), b5 = Unpackhi32(a4, a6);
    const V b6 = Unpacklo32(a5, a7), b7 = Unpackhi32(a5, a7);
    r[0] = Unpacklo64(b0, b4);
    r[1] = Unpackhi64(b0, b4);
    r[2] = Unpacklo64(b1, b5);
    r[3] = Unpackhi64(b1, b5);
    r[4] = Unpacklo64(b2, b6);
    r[5] = Unpackhi64(b2, b6);
    r[6] = Unpacklo64(b3, b7);
    r[7] = Unpackhi64(b3, b7);
}

// Dequantises the coefficient rows in place; false when a value leaves
// -kVectorLimit .. kVectorLimit (its product is checked whole, not just its
// low 16 bits).
template <class V> JPEG_VECTOR_TARGET inline bool Dequantise(V (&rows)[8], const V (&quant)[8])
{
    V fits = AllOnes<V>();
    V high = Zero<V>();
    V low = Zero<V>();
    for (int i = 0; i < 8; ++i) {
        const V product = Mullo16(rows[i], quant[i]);
        fits = And(fits, Cmpeq16(Mulhi16(rows[i], quant[i]), Srai16<15>(product)));
        high = Max16(high, product);
        low = Min16(low, product);
        rows[i] = product;
    }
    const V limit = Constant16<V>(jpeg::kVectorLimit);
    const V outside = Or(Cmpgt16(high, limit), Cmpgt16(Sub16(Zero<V>(), limit), low));
    return AllSet(AndNot(outside, fits));
}

// The whole transform of the dequantised rows: x holds the coefficient rows
// on entry and the sample rows (16-bit, not yet clamped to bytes) on exit.
template <class V> JPEG_VECTOR_TARGET inline void Transform(V (&x)[8])
{
    TWide<V> sums[8];
    // Columns: the lanes are the columns; results keep two extra fraction
    // bits, rounded.
    Pass(x, 0, sums);
    for (int i = 0; i < 8; ++i) {
        const TWide<V> w = ShiftRight<11>(AddConstant(sums[i], 1 << 10));
        x[i] = Packs32(w.lo, w.hi);
    }
    Transpose(x);
    // Rows: 18 bits go (the rounding went in with the + 16 on the first
    // term), the result wraps in 10 bits like the range-limit table's index
    // and lands 128 higher, clamped to bytes by the caller's packing.
    Pass(x, 16 << 13, sums);
    const V centre = Constant32<V>(128);
    for (int i = 0; i < 8; ++i) {
        const TWide<V> s = ShiftRight<18>(sums[i]);
        const V lo = Add32(Srai32<22>(Slli32<22>(s.lo)), centre);
        const V hi = Add32(Srai32<22>(Slli32<22>(s.hi)), centre);
        x[i] = Packs32(lo, hi);
    }
    Transpose(x);
}

} // namespace

COREKIT_PUBLIC_END
