/*
 * Fills the lookup tables in glb that shade and convert 16-bit colours, most of them indexed by a
 * 5-5-5 word. Set16Bit records how the native 16-bit word packs its channels, and the native
 * conversions at the end read those shifts and losses, so it has to run before them. PreCalcShade
 * builds the brightness tables once, guarded by shadeMade, and ends by having CalcShadow fill the
 * shadow table. DeleteShade frees the allocated tables and clears that guard.
 */
#include "corekit/xShade.h"

#include <algorithm>
#include <cstring>

#include "corekit/SGlobals.h"
#include "corekit/ansi/xMemory.h"

namespace {

constexpr long kLevels = 32;
constexpr long kAlphaSide = 96; // levels -32..63 around each 5-bit level
constexpr long kAlphaOffset = 32; // where level 0 sits on each axis
constexpr long kAlphaEntries = kAlphaSide * kAlphaSide * kAlphaSide;
// Two levels of 0 to 31 add up to at most 62, so a sum still lands inside an axis of 64.
constexpr long kCubeSide = 64;
constexpr long kRowCount = 65536;
constexpr long k555Count = 32768;

inline long Clamp31(long v)
{
    return std::clamp(v, 0L, kLevels - 1);
}

// Each channel must already be 0 to 31, since a larger value would run into its neighbour's bits.
inline uint16_t Make555(long r, long g, long b)
{
    return static_cast<uint16_t>((r << 10) | (g << 5) | b);
}

// The top five bits of a channel of `bits` bits.
inline uint32_t Top5(uint32_t v, long bits)
{
    // A narrower channel is padded with zero bits: 4-bit 15 becomes 30, not 31, while 6-bit 63
    // becomes 31.
    return bits >= 5 ? v >> (bits - 5) : v << (5 - bits);
}

inline uint32_t NativeChannel(uint16_t word, long shift, long loss)
{
    // A loss of 8 leaves no bits, so the mask is 0 and the channel reads as 0.
    long bits = 8 - loss;
    return (static_cast<uint32_t>(word) >> shift) & ((1u << bits) - 1);
}

} // namespace

short Set16Bit(long redShift, long redLoss, long greenShift, long greenLoss, long blueShift, long blueLoss)
{
    const long shifts[3] = { redShift, greenShift, blueShift };
    const long losses[3] = { redLoss, greenLoss, blueLoss };
    // All three channels are checked before anything changes, so a rejected layout leaves the old
    // one and its table in place.
    for (int c = 0; c < 3; ++c) {
        if (shifts[c] < 0 || shifts[c] > 15 || losses[c] < 0 || losses[c] > 8) {
            glb->error.SetErrorf("Set16Bit: Bad channel layout (shift %ld, loss %ld)", shifts[c], losses[c]);
            return 0;
        }
    }
    if (glb->colour555Table) {
        xFreeMem(glb->colour555Table, __FILE__, __LINE__);
        glb->colour555Table = nullptr;
    }
    glb->redShift = static_cast<int16_t>(redShift);
    glb->redLoss = static_cast<int16_t>(redLoss);
    glb->greenShift = static_cast<int16_t>(greenShift);
    glb->greenLoss = static_cast<int16_t>(greenLoss);
    glb->blueShift = static_cast<int16_t>(blueShift);
    glb->blueLoss = static_cast<int16_t>(blueLoss);

    // If this fails, the new layout is already recorded and colour555Table stays null.
    auto* table = static_cast<uint16_t*>(xAllocMem(k555Count * sizeof(uint16_t), __FILE__, __LINE__));
    if (!table)
        return 0;
    // Level 31 gives the channel's maximum; 5-bit channels keep their level.
    const long rMax = (1L << (8 - redLoss)) - 1;
    const long gMax = (1L << (8 - greenLoss)) - 1;
    const long bMax = (1L << (8 - blueLoss)) - 1;
    for (long r = 0; r < kLevels; ++r) {
        for (long g = 0; g < kLevels; ++g) {
            for (long b = 0; b < kLevels; ++b) {
                // With a 6-bit green, level 16 becomes 16 * 63 / 31 = 32 and level 31 becomes 63.
                long value
                    = ((r * rMax / 31) << redShift) | ((g * gMax / 31) << greenShift) | ((b * bMax / 31) << blueShift);
                table[Make555(r, g, b)] = static_cast<uint16_t>(value);
            }
        }
    }
    glb->colour555Table = table;
    return 1;
}

long PreCalcShade()
{
    if (glb->shadeMade)
        return 1;
    auto* alpha = static_cast<uint16_t*>(xAllocMem(kAlphaEntries * sizeof(uint16_t), __FILE__, __LINE__));
    if (!alpha)
        return xErrorTxt_Func("Couldn't allocate memory for alpha channel table", __FILE__, __LINE__);
    // The flag goes up only with the tables in place, so that a failed
    // attempt does not leave later callers with empty tables.
    glb->shadeMade = 1;
    glb->alphaTable = alpha;
    // Words with the top bit set match no 5-5-5 colour and keep this first entry, which is black.
    std::fill(glb->alphaRows, glb->alphaRows + kRowCount, alpha);
    for (long i = 0; i < kAlphaSide; ++i) {
        for (long j = 0; j < kAlphaSide; ++j) {
            for (long k = 0; k < kAlphaSide; ++k) {
                long pos = i * kAlphaSide * kAlphaSide + j * kAlphaSide + k;
                alpha[pos] = Make555(Clamp31(i - kAlphaOffset), Clamp31(j - kAlphaOffset), Clamp31(k - kAlphaOffset));
                // Only the unclamped middle gives a colour its row. Clamped copies further out
                // hold the same words and would move the row to the edge, where offsets leave the
                // table.
                if (i >= kAlphaOffset && i < kAlphaOffset + kLevels && j >= kAlphaOffset && j < kAlphaOffset + kLevels
                    && k >= kAlphaOffset && k < kAlphaOffset + kLevels)
                    glb->alphaRows[alpha[pos]] = alpha + pos;
            }
        }
    }
    // Offsets from a colour's row: 9216, 96 and 1 step one level of red, green or blue, and 9313
    // is their sum. From (10, 0, 31), mul9313[5] reaches (15, 5, 31).
    for (int32_t n = 0; n < kLevels; ++n) {
        glb->mul9216[n] = n * 9216;
        glb->mul96[n] = n * 96;
        glb->mul1[n] = n;
        glb->mul9313[n] = n * 9313;
    }
    std::fill(glb->shadeRows, glb->shadeRows + kRowCount, &glb->shadeCube[0]);
    for (long i = 0; i < kCubeSide; ++i) {
        for (long j = 0; j < kCubeSide; ++j) {
            for (long k = 0; k < kCubeSide; ++k) {
                long pos = i * kCubeSide * kCubeSide + j * kCubeSide + k;
                glb->shadeCube[pos] = Make555(std::min(i, 31L), std::min(j, 31L), std::min(k, 31L));
                if (i < kLevels && j < kLevels && k < kLevels)
                    glb->shadeRows[Make555(i, j, k)] = glb->shadeCube + pos;
            }
        }
    }
    // This replaces a shadow set before the first build; later calls return early and keep the
    // current one.
    CalcShadow(2.0f);
    return 1;
}

void PreCalcShade24()
{
    // The index is a value plus 256, covering -256 to 511: entry 206 stands for -50 and gives 0,
    // entry 556 for 300 and gives 255.
    for (int i = 0; i < 768; ++i)
        glb->clamp768[i] = static_cast<uint8_t>(std::clamp(i - 256, 0, 255));
}

void CalcShadow(float divisor)
{
    // A divisor of zero, below zero or not a number has no shadow to give.
    if (!(divisor > 0.0f))
        return;
    for (long i = 0; i < kRowCount - 1; ++i) {
        long r = (i >> 10) & 31, g = (i >> 5) & 31, b = i & 31;
        auto scale = [divisor](long level) {
            float v = static_cast<float>(level) / divisor;
            // The limit is tested before the cast, because a tiny divisor can give a float too
            // large for a long. Divisor 2 takes level 31 to 15.
            return v >= 31.0f ? 31L : static_cast<long>(v);
        };
        glb->shadowTable[i] = Make555(scale(r), scale(g), scale(b));
    }
}

void DeleteShade()
{
    if (glb->alphaTable) {
        xFreeMem(glb->alphaTable, __FILE__, __LINE__);
        glb->alphaTable = nullptr;
        // The rows pointed into the freed block; a later PreCalcShade
        // builds everything again instead of handing them out.
        std::fill(glb->alphaRows, glb->alphaRows + kRowCount, static_cast<uint16_t*>(nullptr));
        glb->shadeMade = 0;
    }
    // PreCalcShade does not bring this table back; Set16Bit has to be called again.
    if (glb->colour555Table) {
        xFreeMem(glb->colour555Table, __FILE__, __LINE__);
        glb->colour555Table = nullptr;
    }
}

// The low three bits of each result are zero, so full intensity comes back as 248, not 255.
void xNativeToRGB(uint16_t word, uint8_t* r, uint8_t* g, uint8_t* b)
{
    *r = static_cast<uint8_t>(Top5(NativeChannel(word, glb->redShift, glb->redLoss), 8 - glb->redLoss) << 3);
    *g = static_cast<uint8_t>(Top5(NativeChannel(word, glb->greenShift, glb->greenLoss), 8 - glb->greenLoss) << 3);
    *b = static_cast<uint8_t>(Top5(NativeChannel(word, glb->blueShift, glb->blueLoss), 8 - glb->blueLoss) << 3);
}

// Drops each channel's low bits without rounding: in a 5-6-5 layout (255, 128, 0) becomes 0xFC00.
uint16_t xRGBToNative(uint8_t r, uint8_t g, uint8_t b)
{
    return static_cast<uint16_t>(((r >> glb->redLoss) << glb->redShift) | ((g >> glb->greenLoss) << glb->greenShift)
        | ((b >> glb->blueLoss) << glb->blueShift));
}

uint16_t xRGBTo555(uint8_t r, uint8_t g, uint8_t b)
{
    return Make555(r >> 3, g >> 3, b >> 3);
}

// Under that 5-6-5 layout 0xFC00 gives levels 31, 16 and 0, which is 0x7E00.
uint16_t xNativeTo555(uint16_t word)
{
    return Make555(Top5(NativeChannel(word, glb->redShift, glb->redLoss), 8 - glb->redLoss),
        Top5(NativeChannel(word, glb->greenShift, glb->greenLoss), 8 - glb->greenLoss),
        Top5(NativeChannel(word, glb->blueShift, glb->blueLoss), 8 - glb->blueLoss));
}
