#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The inner loops of the JPEG decoder (not part of the interface): the
// inverse transform of 8 x 8 blocks, colour conversion, grey expansion and
// sample doubling. There is one path per instruction set (corekit/xCpuLevel.h)
// and every path makes exactly the bytes of the plain C++ one, which follows
// the decoder's integer rules step by step.

#include <cstdint>

namespace jpeg {

// A quantisation table in natural order; narrow holds the same values where
// every one of them fits in 16 bits (narrowFits).
struct TQuant {
    int32_t exact[64];
    int16_t narrow[64];
    bool narrowFits;
};

// One block to transform: 64 coefficients in natural order into 8 rows of
// 8 samples, stride bytes apart.
struct TBlockJob {
    const int16_t* coefficients;
    const TQuant* quant;
    uint8_t* out;
    uint32_t stride;
};

// range: the identity part of the shared range-limit table (samples are
// looked up from it, the transform's output from 128 past it).
struct TKernels {
    void (*transform)(const TBlockJob& job, const uint8_t* range);
    // Two blocks at once where the instruction set is wide enough.
    void (*transformPair)(const TBlockJob& a, const TBlockJob& b, const uint8_t* range);
    // One row of width pixels, stored blue, green, red, from luma and the two
    // chroma rows at full width.
    void (*colour)(
        const uint8_t* y, const uint8_t* cb, const uint8_t* cr, uint8_t* out, uint32_t width, const uint8_t* range);
    // One row of grey pixels: the sample to all three bytes.
    void (*grey)(const uint8_t* y, uint8_t* out, uint32_t width);
    // width output samples, each input sample twice.
    void (*doubleRow)(const uint8_t* in, uint8_t* out, uint32_t width);
};

// The loops for the present level.
const TKernels& Kernels();

// The plain C++ loops: the reference of the others, and what they fall back
// on where a block's values leave the range their lanes hold exactly.
void TransformExact(const TBlockJob& job, const uint8_t* range);
void ColourExact(
    const uint8_t* y, const uint8_t* cb, const uint8_t* cr, uint8_t* out, uint32_t width, const uint8_t* range);
// A block whose coefficients other than the first are all 0: the same
// samples as TransformExact, without the work.
void TransformDcOnly(const TBlockJob& job, const uint8_t* range);
void GreyExact(const uint8_t* y, uint8_t* out, uint32_t width);
void DoubleExact(const uint8_t* in, uint8_t* out, uint32_t width);

// The kernels of each level, for the dispatch.
const TKernels& BaselineKernels();
const TKernels& Avx2Kernels();

// The largest magnitude of a dequantised coefficient for which the vector
// transforms keep every intermediate value inside their lanes: 16-bit
// results of the first pass need |value| x 61214 (the largest sum of the
// magnitudes of one output's multipliers) + 1024 below 2^26.
constexpr int kVectorLimit = 1096;

} // namespace jpeg

COREKIT_PUBLIC_END
