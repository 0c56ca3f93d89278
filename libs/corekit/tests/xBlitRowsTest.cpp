// The keyed copies between equal layouts on every path the processor offers:
// rows of every length up to a few vector blocks, at every alignment, with
// key pixels alone and in runs, and near misses that share one or two of
// the key's bytes, against the per-pixel rule.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "corekit/ansi/CBitmap.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xCpuLevel.h"

namespace {

constexpr ECpuLevel kLevels[] = { ECpuLevel::kBaseline, ECpuLevel::kAvx2 };

// Restores the processor's own level when a test ends.
struct TLevelCap {
    explicit TLevelCap(ECpuLevel cap) { xCapCpuLevel(cap); }
    ~TLevelCap() { xCapCpuLevel(ECpuLevel::kAvx2); }
};

// Pixels of a source row: the key (pixel 0), near misses that differ from it
// in one byte, and other colours, in runs of random length.
void FillSource(CBitmap& b, std::mt19937& rng)
{
    const long bpp = b.bytesPerPixel;
    std::uniform_int_distribution<int> byte(0, 255);
    for (long i = 0; i < b.pitch * static_cast<long>(b.height); ++i)
        b.data[i] = static_cast<uint8_t>(byte(rng));
    const std::vector<uint8_t> key(b.data, b.data + bpp);
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_int_distribution<int> run(1, 40);
    for (uint32_t y = 0; y < b.height; ++y) {
        for (uint32_t x = y == 0 ? 1 : 0; x < b.width;) {
            const int k = kind(rng);
            const uint32_t end = std::min<uint32_t>(b.width, x + static_cast<uint32_t>(run(rng)));
            for (; x < end; ++x) {
                uint8_t* p = b.data + y * b.pitch + x * bpp;
                if (k < 4) {
                    std::memcpy(p, key.data(), bpp);
                } else if (k < 7) {
                    std::memcpy(p, key.data(), bpp);
                    p[byte(rng) % bpp] ^= static_cast<uint8_t>(1 << (byte(rng) % 8));
                }
            }
        }
    }
}

class xBlitRowsTest : public CGlobalsTest, public ::testing::WithParamInterface<ECpuLevel> { };

TEST_P(xBlitRowsTest, KeyedCopyOfEveryLengthAndAlignment)
{
    const TLevelCap cap(GetParam());
    std::mt19937 rng(46);
    for (long depth : { 16L, 24L }) {
        CBitmap src, dst, before;
        const long width = 140;
        const long height = 8;
        if (depth == 16) {
            ASSERT_EQ(src.CreateRGB(width, height, 16, 5, 6, 5, 11, 5, 0, 0), 1);
            ASSERT_EQ(dst.CreateRGB(width, height, 16, 5, 6, 5, 11, 5, 0, 0), 1);
        } else {
            ASSERT_EQ(src.CreateRGB(width, height, 24, 8, 8, 8, 16, 8, 0, 0), 1);
            ASSERT_EQ(dst.CreateRGB(width, height, 24, 8, 8, 8, 16, 8, 0, 0), 1);
        }
        const long bpp = src.bytesPerPixel;
        for (int round = 0; round < 3; ++round) {
            FillSource(src, rng);
            for (long w = 0; w <= 120; ++w) {
                for (long sx : { 0L, 1L, 5L, 19L - w % 7 }) {
                    const long dx = (w * 3 + sx) % 17;
                    for (long i = 0; i < dst.pitch * height; ++i)
                        dst.data[i] = static_cast<uint8_t>(rng());
                    const std::vector<uint8_t> old(dst.data, dst.data + dst.pitch * height);
                    dst.Blt(&src, sx, 1, dx, 2, w, height - 3, 1, 0, 0);
                    for (long y = 0; y < height; ++y) {
                        for (long x = 0; x < width; ++x) {
                            const uint8_t* got = dst.data + y * dst.pitch + x * bpp;
                            const uint8_t* was = old.data() + y * dst.pitch + x * bpp;
                            const bool copied = y >= 2 && y < height - 1 && x >= dx && x < dx + w;
                            const uint8_t* s = src.data + (y - 1) * src.pitch + (x - dx + sx) * bpp;
                            const bool key = copied && std::memcmp(s, src.data, bpp) == 0;
                            const uint8_t* want = copied && !key ? s : was;
                            ASSERT_EQ(std::memcmp(got, want, bpp), 0)
                                << depth << " bits, width " << w << ", source x " << sx << ", pixel " << x << "," << y;
                        }
                    }
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, xBlitRowsTest, ::testing::ValuesIn(kLevels), [](const ::testing::TestParamInfo<ECpuLevel>& info) {
        return info.param == ECpuLevel::kAvx2 ? std::string("Avx2") : std::string("Baseline");
    });

} // namespace
