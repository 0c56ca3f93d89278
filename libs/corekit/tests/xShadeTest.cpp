/*
 * Tests the colour tables kept in glb: the conversion from 5-5-5 to the screen's 16-bit layout,
 * the cubes that brighten or darken a colour by a pointer step, the shadow table and the clamp
 * table for 8-bit channels. Set16Bit records a layout that the native conversions then follow.
 * PreCalcShade builds the cubes once, and DeleteShade frees them so that they can be built again.
 * The tables outlive a call, so the fixture deletes them after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "corekit/SGlobals.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xShade.h"

namespace {

class xShadeTest : public CGlobalsTest {
protected:
    void TearDown() override
    {
        // The tables hang on glb, so they are freed before the base fixture cleans up.
        DeleteShade();
        CGlobalsTest::TearDown();
    }
};

uint16_t Rgb555(int r, int g, int b)
{
    // Nothing is masked, so each level must be 0 to 31; a blue of 32 would spill into green.
    return static_cast<uint16_t>((r << 10) | (g << 5) | b);
}

} // namespace

TEST_F(xShadeTest, Set16BitLayouts)
{
    // The arguments are a shift and a loss for red, green and blue in turn. A loss of 3 keeps 8 -
    // 3 = 5 bits, a loss of 2 keeps 6.
    ASSERT_EQ(Set16Bit(10, 3, 5, 3, 0, 3), 1);
    ASSERT_NE(glb->colour555Table, nullptr);
    for (int v = 0; v < 32768; ++v)
        ASSERT_EQ(glb->colour555Table[v], v) << "5-5-5 is the identity";

    ASSERT_EQ(Set16Bit(11, 3, 5, 2, 0, 3), 1);
    EXPECT_EQ(glb->redShift, 11);
    EXPECT_EQ(glb->greenLoss, 2);
    const uint16_t* t = glb->colour555Table;
    // Five-bit green is stretched to six bits as g * 63 / 31, so full stays full: 31 gives 63, and
    // 1 gives 2.03, floored to 2.
    EXPECT_EQ(t[Rgb555(0, 31, 0)], 63 << 5);
    EXPECT_EQ(t[Rgb555(0, 1, 0)], 2 << 5);
    EXPECT_EQ(t[Rgb555(0, 16, 0)], 32 << 5); // 16 * 63 / 31 = 32.5, floored
    EXPECT_EQ(t[Rgb555(31, 0, 0)], 31 << 11);
    EXPECT_EQ(t[Rgb555(31, 31, 31)], 0xFFFF);
    EXPECT_EQ(t[Rgb555(5, 0, 7)], (5 << 11) | 7);

    // A layout that cannot be a 16-bit word is refused.
    EXPECT_EQ(Set16Bit(11, 3, 5, 9, 0, 3), 0);
    // Losing 9 of 8 bits, as above, leaves green nothing; a shift of 16 puts red past the top bit,
    // 15.
    EXPECT_EQ(Set16Bit(16, 3, 5, 2, 0, 3), 0);
}

TEST_F(xShadeTest, NativeConversionsFollowTheRecordedLayout)
{
    ASSERT_EQ(Set16Bit(11, 3, 5, 2, 0, 3), 1);
    uint8_t r = 0, g = 0, b = 0;
    xNativeToRGB(0xFFFF, &r, &g, &b);
    // A channel comes back as its five-bit level times 8, so full is 31 * 8 = 248 and not 255.
    EXPECT_EQ(r, 248);
    EXPECT_EQ(g, 248); // the top five of the six green bits
    EXPECT_EQ(b, 248);
    xNativeToRGB(static_cast<uint16_t>((3 << 11) | (5 << 5) | 9), &r, &g, &b);
    EXPECT_EQ(r, 24);
    EXPECT_EQ(g, 16); // 5 >> 1 = 2
    EXPECT_EQ(b, 72);
    EXPECT_EQ(xRGBToNative(255, 255, 255), 0xFFFF);
    // 128 gives 128 >> 3 = 16 for red and blue and 128 >> 2 = 32 for green: 0x8000 + 0x0400 +
    // 0x0010.
    EXPECT_EQ(xRGBToNative(128, 128, 128), 0x8410);
    EXPECT_EQ(xRGBTo555(255, 128, 8), Rgb555(31, 16, 1));
    EXPECT_EQ(xNativeTo555(static_cast<uint16_t>(63 << 5)), Rgb555(0, 31, 0));
    EXPECT_EQ(xNativeTo555(static_cast<uint16_t>((1 << 11) | (3 << 5) | 31)), Rgb555(1, 1, 31));
}

TEST_F(xShadeTest, AlphaRowsRaiseAndLowerEveryChannel)
{
    ASSERT_EQ(PreCalcShade(), 1);
    EXPECT_EQ(glb->shadeMade, 1);
    struct Case {
        int r, g, b, n;
    };
    const Case cases[] = {
        { 0, 0, 0, 0 },
        { 31, 31, 31, 0 },
        { 10, 20, 30, -5 },
        { 10, 20, 30, 5 },
        { 3, 0, 31, -32 },
        { 0, 0, 0, 63 },
        { 0, 15, 31, 32 },
        { 31, 0, 16, -1 },
        { 1, 2, 3, 29 },
        { 31, 31, 31, -32 },
    };
    for (const Case& c : cases) {
        const uint16_t* row = glb->alphaRows[Rgb555(c.r, c.g, c.b)];
        // 9313 is 96 * 96 + 96 + 1, one level up in red, green and blue together, and a negative n
        // steps back. Level 0 moved by -32 and by 63 reaches both ends of the 96 levels. For (10,
        // 20, 30) and n = 5 the result is (15, 25, 31), as 35 saturates.
        uint16_t got = row[c.n * 9313];
        auto sat = [](int v) { return std::clamp(v, 0, 31); };
        EXPECT_EQ(got, Rgb555(sat(c.r + c.n), sat(c.g + c.n), sat(c.b + c.n)))
            << c.r << "," << c.g << "," << c.b << " by " << c.n;
    }
    // Darkening as the drawing code does it: back by mul9313[n] positions.
    EXPECT_EQ(*(glb->alphaRows[Rgb555(20, 4, 9)] - glb->mul9313[6]), Rgb555(14, 0, 3));
    // 40000 lies past the last 5-5-5 colour, 32767, yet its row still points to the table's start.
    EXPECT_EQ(glb->alphaRows[40000], glb->alphaTable);
    EXPECT_EQ(glb->alphaTable[95 * 9216 + 95 * 96 + 95], 0x7FFF);
    EXPECT_EQ(glb->mul9216[3], 3 * 9216);
    EXPECT_EQ(glb->mul96[31], 31 * 96);
    EXPECT_EQ(glb->mul1[7], 7);
    EXPECT_EQ(glb->mul9313[31], 31 * 9313);
}

TEST_F(xShadeTest, ShadeCubeAndShadowTable)
{
    ASSERT_EQ(PreCalcShade(), 1);
    // The steps in this cube are 64 * 64 for red, 64 for green and 1 for blue, and a row starts at
    // the colour itself.
    EXPECT_EQ(*glb->shadeRows[Rgb555(4, 5, 6)], Rgb555(4, 5, 6));
    // Moving up a level saturates at 31 inside the cube.
    EXPECT_EQ(glb->shadeRows[Rgb555(31, 2, 30)][4096 + 64 + 1], Rgb555(31, 3, 31));
    EXPECT_EQ(glb->shadeRows[50000], glb->shadeCube);
    // The shadow made by PreCalcShade halves and floors the levels: 31 to 15, 7 to 3, 2 to 1.
    // CalcShadow takes another divisor, so 4 turns 31 into 7.
    EXPECT_EQ(glb->shadowTable[Rgb555(31, 7, 2)], Rgb555(15, 3, 1));
    CalcShadow(4.0f);
    EXPECT_EQ(glb->shadowTable[Rgb555(31, 7, 2)], Rgb555(7, 1, 0));
    CalcShadow(0.0f); // no shadow to give: the table stays
    EXPECT_EQ(glb->shadowTable[Rgb555(31, 7, 2)], Rgb555(7, 1, 0));
    CalcShadow(0.5f); // brighter than the levels allow: saturated
    EXPECT_EQ(glb->shadowTable[Rgb555(20, 7, 2)], Rgb555(31, 14, 4));
}

TEST_F(xShadeTest, BuiltOnceAndRebuiltAfterDelete)
{
    ASSERT_EQ(PreCalcShade(), 1);
    uint16_t* first = glb->alphaTable;
    ASSERT_EQ(PreCalcShade(), 1);
    // The same address shows that the second call kept the table; a rebuild would also leave older
    // row pointers dangling.
    EXPECT_EQ(glb->alphaTable, first);

    ASSERT_EQ(Set16Bit(10, 3, 5, 3, 0, 3), 1);
    DeleteShade();
    EXPECT_EQ(glb->alphaTable, nullptr);
    EXPECT_EQ(glb->colour555Table, nullptr);
    // The rows point into the freed table, so they must be cleared with it.
    EXPECT_EQ(glb->alphaRows[Rgb555(1, 2, 3)], nullptr);
    DeleteShade(); // nothing left to free

    ASSERT_EQ(PreCalcShade(), 1);
    ASSERT_NE(glb->alphaTable, nullptr);
    EXPECT_EQ(*glb->alphaRows[Rgb555(1, 2, 3)], Rgb555(1, 2, 3));
}

TEST_F(xShadeTest, Clamp768)
{
    PreCalcShade24();
    // The entry point lies 256 places in, so sums from -256 to 511 fit the 768 entries: 30 - 56 =
    // -26 reads entry 230 and gives 0, 250 + 10 = 260 reads entry 516 and gives 255.
    auto clamp = [](int c, int offset) { return glb->clamp768[c + offset + 256]; };
    EXPECT_EQ(clamp(200, -56), 144);
    EXPECT_EQ(clamp(30, -56), 0);
    EXPECT_EQ(clamp(250, 10), 255);
    EXPECT_EQ(clamp(0, 0), 0);
    EXPECT_EQ(clamp(255, 0), 255);
    EXPECT_EQ(glb->clamp768[767], 255);
}
