#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xRandom.h"

namespace {

// A source that hands out a fixed list of generator values in turn.
std::vector<uint32_t> s_values;
size_t s_next = 0;

uint32_t ListSource()
{
    uint32_t v = s_values[s_next % s_values.size()];
    ++s_next;
    return v;
}

void UseValues(std::vector<uint32_t> values)
{
    s_values = std::move(values);
    s_next = 0;
    xSetRandomSource(ListSource);
}

// The four generator values whose low bytes make the 32-bit draw b.
std::vector<uint32_t> ValuesOf(uint32_t b)
{
    return {b & 0xFF, (b >> 8) & 0xFF, (b >> 16) & 0xFF, b >> 24};
}

} // namespace

class xRandomTest : public CGlobalsTest {
protected:
    void TearDown() override
    {
        xSetRandomSource(nullptr);
        xSeedOutcomeDraws(0);
        CGlobalsTest::TearDown();
    }
};

TEST_F(xRandomTest, Rand32JoinsTheLowBytesOfFourValues)
{
    UseValues({0x0123, 0x4567, 0x89AB, 0x0DEF});
    EXPECT_EQ(xRand32(), 0xEFAB6723u);
    EXPECT_EQ(s_next, 4u);
}

TEST_F(xRandomTest, RandRejectsDrawsAtOrAboveTheLargestMultiple)
{
    // Each case: the bound, a first draw that must be rejected (or, when
    // accepted, its result) and a second draw.
    struct Case { uint32_t n; uint32_t first; uint32_t second; uint32_t expected; size_t values; };
    const Case cases[] = {
        {2, 0xFFFFFFFEu, 5, 1, 8},          // 2 * 2147483647 = 0xFFFFFFFE is rejected
        {2, 0xFFFFFFFDu, 0, 1, 4},          // the largest accepted draw
        {3, 0xFFFFFFFFu, 7, 1, 8},          // 3 * 1431655765 = 0xFFFFFFFF
        {3, 0xFFFFFFFEu, 0, 2, 4},
        {1, 0xFFFFFFFFu, 0x12345678u, 0, 8},
        {10, 4294967290u, 13, 3, 8},        // 10 * 429496729 = 4294967290
        {10, 4294967289u, 0, 9, 4},
        {0x80000001u, 0x80000001u, 0x80000000u, 0x80000000u, 8}, // q = 1: half the draws are rejected
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> values = ValuesOf(c.first);
        std::vector<uint32_t> second = ValuesOf(c.second);
        values.insert(values.end(), second.begin(), second.end());
        UseValues(values);
        EXPECT_EQ(xRand(c.n), c.expected) << "n " << c.n << " first draw " << c.first;
        EXPECT_EQ(s_next, c.values) << "n " << c.n;
    }
}

TEST_F(xRandomTest, SmallBounds)
{
    UseValues({1});
    EXPECT_EQ(xRand(0), 0u);
    EXPECT_EQ(s_next, 0u); // nothing drawn
    xSetRandomSource(nullptr);
    bool seen[2] = {false, false};
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(xRand(1), 0u);
        uint32_t r = xRand(2);
        ASSERT_LT(r, 2u);
        seen[r] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]);
    for (int i = 0; i < 1000; ++i)
        ASSERT_LE(xSysRand(), 32767u);
}

TEST_F(xRandomTest, SystemGeneratorIsUniform)
{
    // Chi-square over six outcomes; 5 degrees of freedom. A fair generator
    // exceeds 35.9 with a probability of about one in a million.
    constexpr uint32_t kBound = 6;
    constexpr int kDraws = 60000;
    int counts[kBound] = {};
    for (int i = 0; i < kDraws; ++i)
        ++counts[xRand(kBound)];
    const double expected = static_cast<double>(kDraws) / kBound;
    double chi = 0;
    for (int c : counts)
        chi += (c - expected) * (c - expected) / expected;
    EXPECT_LT(chi, 35.9);
}

TEST_F(xRandomTest, SeedingDoesNotRepeatTheSystemGenerator)
{
    std::vector<uint32_t> runs[2];
    for (auto& run : runs) {
        xSeedRandomizer(12345);
        for (int i = 0; i < 8; ++i)
            run.push_back(xRand32());
    }
    EXPECT_NE(runs[0], runs[1]);
}

TEST_F(xRandomTest, DeterministicSourceRepeatsAfterSeeding)
{
    xSetRandomSource(xDeterministicRand);
    std::vector<uint32_t> runs[3];
    const long seeds[3] = {7, 7, 8};
    for (int r = 0; r < 3; ++r) {
        xSeedRandomizer(seeds[r]);
        for (int i = 0; i < 16; ++i)
            runs[r].push_back(xRand(52));
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_NE(runs[0], runs[2]);
    for (int i = 0; i < 1000; ++i)
        ASSERT_LE(xDeterministicRand(), 32767u);
}

// The outcome draws of a seeded test repeat whatever else the process draws
// between them (a screen's random wait comes when the clock says), and
// take nothing from the other draws' sequence; unseeded they are xRand's.
TEST_F(xRandomTest, SeededOutcomeDrawsRepeatApartFromEveryOtherDraw)
{
    constexpr uint32_t kBounds[] = { 2, 3, 22, 100000001, 0xFFFFFFFFu };
    const auto outcomes = [&](uint64_t seed, int othersBetween) {
        UseValues({ 1, 2, 3, 4, 5, 6, 7 });
        xSeedOutcomeDraws(seed);
        std::vector<uint32_t> drawn;
        for (int i = 0; i < 40; ++i) {
            const uint32_t bound = kBounds[i % std::size(kBounds)];
            drawn.push_back(xOutcomeRand(bound));
            EXPECT_LT(drawn.back(), bound);
            for (int other = 0; other < othersBetween * (i % 3); ++other)
                xRand(7);
        }
        // Only the other draws took values of the process's source.
        EXPECT_EQ(s_next, static_cast<size_t>(othersBetween * 39 * 4));
        return drawn;
    };
    const std::vector<uint32_t> alone = outcomes(20261216, 0);
    EXPECT_EQ(outcomes(20261216, 1), alone);
    EXPECT_EQ(outcomes(20261216, 5), alone);
    EXPECT_NE(outcomes(20261217, 0), alone);
    EXPECT_EQ(xOutcomeRand(0), 0u);

    // Seed 0 gives them back to xRand: a draw b of four values is b % n.
    xSeedOutcomeDraws(0);
    UseValues(ValuesOf(1000003));
    EXPECT_EQ(xOutcomeRand(1000), 3u);
    EXPECT_EQ(s_next, 4u);
}

TEST_F(xRandomTest, UidsCountUpWithinTheProcess)
{
    unsigned long a1 = 0, b1 = 0, c1 = 0, a2 = 0, b2 = 0, c2 = 0;
    xGetUID(a1, b1, c1);
    xGetUID(a2, b2, c2);
    EXPECT_EQ(a1, 1u);
    EXPECT_EQ(a2, a1 + 1);
    EXPECT_EQ(b1, b2);
    EXPECT_NE(b1, 0u);
    EXPECT_LT(c1, (32767ul * 2 + 1) * 1024);

    glb->uidCounter = 0xFFFFFFFFu; // wraps to 1, never 0
    xGetUID(a1, b1, c1);
    EXPECT_EQ(a1, 1u);
}

TEST_F(xRandomTest, UidWithoutGlobalsStartsFromARandomValue)
{
    UseValues({0, 0, 0, 0});
    SGlobals* saved = glb;
    glb = nullptr;
    unsigned long a = 0, b = 0, c = 0;
    xGetUID(a, b, c);
    glb = saved;
    EXPECT_EQ(a, 1u); // a draw of 0 becomes 1
    EXPECT_EQ(c, 0u);
}
