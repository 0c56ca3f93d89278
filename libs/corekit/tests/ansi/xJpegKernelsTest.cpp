// The JPEG decoder's vector loops against the plain ones, on every path the
// processor offers: random blocks from small to the extremes of 16 bits
// (where the vector transforms hand over to the plain one), and rows of
// every width up to a few vector steps.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "corekit/ansi/xJpegKernels.h"
#include "corekit/xCpuLevel.h"

namespace {

// Each test runs once per entry; a new vector path needs its level added here to be covered.
constexpr ECpuLevel kLevels[] = { ECpuLevel::kBaseline, ECpuLevel::kAvx2 };

// Limits the processor level for the life of the object and lifts the limit again at the end, even
// when an assertion leaves the test early. It has to exist before Kernels() is called, so that the
// choice of functions falls under the cap.
struct TLevelCap {
    explicit TLevelCap(ECpuLevel cap) { xCapCpuLevel(cap); }
    ~TLevelCap() { xCapCpuLevel(ECpuLevel::kAvx2); }
};

// The shared range-limit table as the decoder builds it; the identity part
// starts 256 bytes in.
std::vector<uint8_t> RangeTable()
{
    // Seen from the identity part, indexes -256 to -1 give 0, 0 to 255 give themselves and 256 to
    // 639 give 255. After a stretch of zeros, 1024 to 1151 give 0 to 127. So range[-5] is 0,
    // range[300] is 255 and range[1029] is 5.
    std::vector<uint8_t> t(1408, 0);
    for (int i = 0; i < 256; ++i)
        t[256 + i] = static_cast<uint8_t>(i);
    std::memset(t.data() + 512, 255, 384);
    for (int i = 0; i < 128; ++i)
        t[1280 + i] = static_cast<uint8_t>(i);
    return t;
}

jpeg::TQuant MakeQuant(std::mt19937& rng, int kind)
{
    jpeg::TQuant q {};
    std::uniform_int_distribution<int> small(1, 255), wide(1, 65535);
    q.narrowFits = true;
    for (int k = 0; k < 64; ++k) {
        // The kinds are all ones, random values up to 255, a constant 220, and random values over
        // the full unsigned 16 bits.
        q.exact[k] = kind == 0 ? 1 : kind == 1 ? small(rng) : kind == 2 ? 220 : wide(rng);
        // The narrow copy wraps above 32767: 40000 becomes -25536. narrowFits turns false as soon
        // as one of the 64 values does so, telling the transforms that narrow cannot be used.
        q.narrow[k] = static_cast<int16_t>(q.exact[k]);
        q.narrowFits = q.narrowFits && q.exact[k] <= 32767;
    }
    return q;
}

// Coefficients as decoding leaves them: mostly zeros and small values,
// sometimes values out to the ends of 16 bits.
void MakeBlock(std::mt19937& rng, int16_t* c, int kind)
{
    std::uniform_int_distribution<int> pick(0, 99);
    std::uniform_int_distribution<int> small(-40, 40), big(-1100, 1100), huge(-32768, 32767);
    // Kind 0 has one large first value and about a fifth of the others small; kind 1 has large
    // values in about 60 places of 100; kind 2 mixes the full 16-bit range with small values and
    // zeros.
    for (int k = 0; k < 64; ++k) {
        const int p = pick(rng);
        int v = 0;
        if (kind == 0)
            v = k == 0 ? big(rng) : (p < 20 ? small(rng) : 0);
        else if (kind == 1)
            v = p < 60 ? big(rng) : 0;
        else
            v = p < 30 ? huge(rng) : (p < 60 ? small(rng) : 0);
        c[k] = static_cast<int16_t>(v);
    }
}

class xJpegKernelsTest : public ::testing::TestWithParam<ECpuLevel> { };

TEST_P(xJpegKernelsTest, TransformsMatchThePlainTransform)
{
    const TLevelCap cap(GetParam());
    const jpeg::TKernels& k = jpeg::Kernels();
    const std::vector<uint8_t> table = RangeTable();
    const uint8_t* range = table.data() + 256;
    // The fixed seed repeats the same blocks on each run, so a reported round number can be
    // reproduced.
    std::mt19937 rng(2103);
    alignas(32) int16_t coefficients[2][64];
    for (int round = 0; round < 40000; ++round) {
        // The kinds of both tables and of the blocks run through their combinations in 48 rounds.
        // The two blocks of a round always differ in kind, so a pair may hold one block with
        // extreme values beside a harmless one.
        jpeg::TQuant quant[2] = { MakeQuant(rng, round % 4), MakeQuant(rng, (round / 4) % 4) };
        for (int b = 0; b < 2; ++b)
            MakeBlock(rng, coefficients[b], (round / 16 + b) % 3);
        // Rows are 11 bytes apart but 8 wide. The three bytes between them keep the fill value
        // 0x5A, and since the whole buffer is compared, a write beyond the eighth pixel shows up.
        uint8_t want[2][8 * 11];
        uint8_t got[2][8 * 11];
        std::memset(want, 0x5A, sizeof(want));
        std::memset(got, 0x5A, sizeof(got));
        for (int b = 0; b < 2; ++b)
            jpeg::TransformExact({ coefficients[b], &quant[b], want[b], 11 }, range);
        if (round % 2)
            k.transformPair(
                { coefficients[0], &quant[0], got[0], 11 }, { coefficients[1], &quant[1], got[1], 11 }, range);
        else
            for (int b = 0; b < 2; ++b)
                k.transform({ coefficients[b], &quant[b], got[b], 11 }, range);
        ASSERT_EQ(std::memcmp(want, got, sizeof(want)), 0) << "round " << round;
    }
}

TEST_P(xJpegKernelsTest, FirstCoefficientOnlyMatchesThePlainTransform)
{
    const TLevelCap cap(GetParam());
    const std::vector<uint8_t> table = RangeTable();
    const uint8_t* range = table.data() + 256;
    std::mt19937 rng(8);
    // TransformDcOnly may be used only where the other 63 coefficients are zero, so just the first
    // one is changed in the loop.
    alignas(32) int16_t coefficients[64] = {};
    for (int round = 0; round < 5000; ++round) {
        const jpeg::TQuant quant = MakeQuant(rng, round % 4);
        coefficients[0] = static_cast<int16_t>(std::uniform_int_distribution<int>(-32768, 32767)(rng));
        uint8_t want[64], got[64];
        jpeg::TransformExact({ coefficients, &quant, want, 8 }, range);
        jpeg::TransformDcOnly({ coefficients, &quant, got, 8 }, range);
        ASSERT_EQ(std::memcmp(want, got, 64), 0) << coefficients[0] << " x " << quant.exact[0];
    }
}

TEST_P(xJpegKernelsTest, RowsOfEveryWidthMatchThePlainLoops)
{
    const TLevelCap cap(GetParam());
    const jpeg::TKernels& k = jpeg::Kernels();
    const std::vector<uint8_t> table = RangeTable();
    const uint8_t* range = table.data() + 256;
    std::mt19937 rng(3);
    // Longer than the widest row of 130, so the three sources hold defined values past the end of
    // the row as well.
    std::vector<uint8_t> y(200), cb(200), cr(200);
    for (uint32_t width = 0; width <= 130; ++width) {
        for (int round = 0; round < 4; ++round) {
            for (size_t i = 0; i < y.size(); ++i) {
                // Extremes as well as everything between.
                y[i] = static_cast<uint8_t>(round == 0 ? (i & 1) * 255 : rng());
                cb[i] = static_cast<uint8_t>(round == 1 ? 255 - (i % 3) * 127 : rng());
                cr[i] = static_cast<uint8_t>(round == 2 ? (i % 5) * 63 : rng());
            }
            // Three bytes per pixel for colour plus 16 spare ones, which must keep 0xA5 in both
            // buffers. The grey and doubling checks can reuse the buffers because the comparison
            // before them has shown both to be equal.
            std::vector<uint8_t> want(3 * width + 16, 0xA5), got(3 * width + 16, 0xA5);
            jpeg::ColourExact(y.data(), cb.data(), cr.data(), want.data(), width, range);
            k.colour(y.data(), cb.data(), cr.data(), got.data(), width, range);
            ASSERT_EQ(want, got) << "colour, width " << width;
            jpeg::GreyExact(y.data(), want.data(), width);
            k.grey(y.data(), got.data(), width);
            ASSERT_EQ(want, got) << "grey, width " << width;
            jpeg::DoubleExact(y.data(), want.data(), width);
            k.doubleRow(y.data(), got.data(), width);
            ASSERT_EQ(want, got) << "doubling, width " << width;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, xJpegKernelsTest, ::testing::ValuesIn(kLevels), [](const ::testing::TestParamInfo<ECpuLevel>& info) {
        // The name becomes part of the test's name, where only letters, digits and underscores are
        // allowed.
        return info.param == ECpuLevel::kAvx2 ? std::string("Avx2") : std::string("Baseline");
    });

} // namespace
