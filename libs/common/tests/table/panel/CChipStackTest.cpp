/*
 * Checks how an amount of money becomes a pile of chips and how that pile travels. SplitAmount
 * counts the chips, CreateChipBitmap paints them into a picture, and InitMove sets up a flight
 * that Move carries on by one frame a call until it reports the end. The fixture paints its own
 * chip sheet, in which each chip has its own red value, so that one pixel tells which chip lies
 * there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "common/table/panel/CChipStack.h"
#include "common/testing/CurrentError.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CMemScreen.h"
#include "corekit/testing/ScreenTestSupport.h"

namespace {

constexpr long kW = 6; // chip width of the test sheet
constexpr long kH = 4; // chip height

// A chip sheet whose chip i is filled with the colour (10 i + 10, 0, 200):
// each pile's pixels tell which chip lies where. Every cell's top-left
// pixel is the key, as the staged sheets keep it.
std::unique_ptr<CBitmap> MakeSheet()
{
    auto sheet = std::make_unique<CBitmap>();
    // A cell is one pixel wider than its chip, so chip i starts at x 7 i and the sheet is 42
    // pixels wide; the spare column stays green.
    sheet->CreateRGB((kW + 1) * 6, kH, 24, 8, 8, 8, 16, 8, 0, 0);
    const TRGBA green(0, 255, 0);
    sheet->Fill(&green);
    for (long i = 0; i < 6; ++i)
        for (long y = 0; y < kH; ++y)
            for (long x = 0; x < kW; ++x)
                if (x || y) {
                    const TRGBA c(static_cast<uint8_t>(10 * i + 10), 0, 200);
                    sheet->PutPixel(i * (kW + 1) + x, y, &c);
                }
    return sheet;
}

class CChipStackTest : public CScreenTest {
protected:
    void SetUp() override
    {
        CScreenTest::SetUp();
        MakeScreen(200, 150, 24);
        // The persistent picture is switched on because a move test reads the stamped pile back
        // from it.
        m_screen->SetPersistent(1);
        m_screen->SetPersistentMode(1);
        m_sheet = MakeSheet();
        m_stack.SetChipBitmap(m_sheet.get());
        m_stack.SetDimension(kW, kH);
        m_stack.Init();
    }
    void TearDown() override
    {
        // The stack holds a plain pointer to the sheet, so it ends before the sheet is freed; the
        // screen goes last.
        m_stack.Exit();
        m_sheet.reset();
        CScreenTest::TearDown();
    }
    // Which chip (0-5) covers pixel row y of the own picture at x 3, -1 for
    // the transparent green.
    long ChipAt(long y)
    {
        TRGBA c {};
        m_stack.GetBitmap()->GetPixel(3, y, &c);
        if (c.g == 255)
            return -1;
        // Turns the sheet's red back into the chip's index: red 30 gives 30 / 10 - 1 = 2.
        return c.r / 10 - 1;
    }

    std::unique_ptr<CBitmap> m_sheet;
    CChipStack m_stack;
};

TEST(CChipStackChipToTakeOffTest, ARightClickTakesTheLargestChipTheBetIsAMultipleOf)
{
    struct TCase {
        double bet;
        long chip;
    };
    // The result is the chip's value, not its index. 600 is no multiple of 500 but is one of 100,
    // so 100 comes off. A fraction is left out of account: 10.5 counts as 10 and gives 5. Bets
    // under 1, not-a-number and infinity give 0.
    const TCase cases[] = { { 30, 5 }, { 125, 25 }, { 600, 100 }, { 1000, 500 }, { 500, 500 }, { 7, 1 }, { 3.5, 1 },
        { 1, 1 }, { 0.75, 0 }, { 0, 0 }, { -5, 0 }, { 50, 25 }, { 10.5, 5 },
        { std::numeric_limits<double>::quiet_NaN(), 0 }, { std::numeric_limits<double>::infinity(), 0 } };
    for (const TCase& c : cases)
        EXPECT_EQ(CChipStack::ChipToTakeOff(c.bet), c.chip) << c.bet;
}

TEST_F(CChipStackTest, AmountsSplitGreedilyWithTheOddChipOnTop)
{
    struct TCase {
        double amount;
        long counts[6];
    };
    // With the default values 1, 5, 25, 100 and 500, each count is what fits into the rest, from
    // the largest value down. 37.5 takes one 25, two 5s and two 1s, and the remaining 0.5 becomes
    // one odd chip at index 5, whatever the size of that fraction.
    const TCase cases[] = {
        { 0.01, { 0, 0, 0, 0, 0, 1 } },
        { 0.5, { 0, 0, 0, 0, 0, 1 } },
        { 1, { 1, 0, 0, 0, 0, 0 } },
        { 4, { 4, 0, 0, 0, 0, 0 } },
        { 37.5, { 2, 2, 1, 0, 0, 1 } },
        { 99.99, { 4, 4, 3, 0, 0, 1 } },
        { 631, { 1, 1, 1, 1, 1, 0 } },
        { 1000000, { 0, 0, 0, 0, 2000, 0 } },
        { 1000000.01, { 0, 0, 0, 0, 2000, 1 } },
    };
    for (const TCase& c : cases) {
        long counts[6];
        ASSERT_EQ(m_stack.SplitAmount(c.amount, counts), 1) << c.amount;
        for (long i = 0; i < 6; ++i)
            EXPECT_EQ(counts[i], c.counts[i]) << c.amount << " chip " << i;
    }
}

TEST_F(CChipStackTest, ARestSmallerThanTheSmallestValueTakesTheOddChip)
{
    m_stack.SetChipValues(5, 10, 25, 100, 1000);
    long counts[6];
    // One 25 leaves 8, one 5 leaves 3, and no value is small enough for the 3, so a single odd
    // chip covers it.
    ASSERT_EQ(m_stack.SplitAmount(33, counts), 1);
    EXPECT_EQ(std::vector<long>(counts, counts + 6), (std::vector<long> { 1, 0, 1, 0, 0, 1 }));
}

TEST_F(CChipStackTest, ThePileRisesThreePixelsAChip)
{
    struct TCase {
        double amount;
        long height;
    };
    // The height is the chip's own 4 pixels plus 3 for each chip, the lowest included: 37.5 makes
    // six chips and 4 + 18 = 22. An empty pile has no height at all.
    const TCase cases[] = { { 0, 0 }, { 1, kH + 3 }, { 37.5, kH + 18 }, { 500, kH + 3 }, { 1000000, kH + 6000 } };
    for (const TCase& c : cases) {
        long height = -1;
        // Without a picture to paint into, the call still works out the height.
        ASSERT_EQ(m_stack.CreateChipBitmap(c.amount, nullptr, &height), 1) << c.amount;
        EXPECT_EQ(height, c.height) << c.amount;
    }
}

TEST_F(CChipStackTest, BadAmountsDrawNothingAndReportAnError)
{
    // Refused are negative amounts, amounts finer than a cent, not-a-number and infinity.
    const double bad[] = { -1, -0.01, 0.001, 12.345, std::nan(""), std::numeric_limits<double>::infinity() };
    for (double amount : bad) {
        long height = -1;
        // Cleared for each amount, or an error left by the one before would satisfy the check
        // below.
        glb->error.Clear();
        EXPECT_EQ(m_stack.CreateChipBitmap(amount, m_stack.GetBitmap(), &height), 0) << amount;
        EXPECT_EQ(height, 0) << amount;
        EXPECT_NE(CurrentError(), "") << amount;
        EXPECT_EQ(m_stack.Draw(amount, 50, 50), 0) << amount;
        EXPECT_EQ(m_stack.InitMove(1, amount, 0, 0, 50, 50), 0) << amount;
        // A refused move counts as done, so a caller that waits for its end does not wait for
        // ever.
        EXPECT_EQ(m_stack.IsMoveDone(), 1) << amount;
    }
}

TEST_F(CChipStackTest, ThePileIsBuiltFromTheBottomLargestFirstOnGreen)
{
    long height = 0;
    ASSERT_EQ(m_stack.CreateChipBitmap(37.5, m_stack.GetBitmap(), &height), 1);
    ASSERT_EQ(height, kH + 18);
    // Chips from the bottom: 25, 5, 5, 1, 1, odd; chip k's top row is at
    // height - 3k - kH; each shows its top 3 rows under the next.
    const long expected[] = { 2, 1, 1, 0, 0, 5 };
    // The + 1 reads one row below a chip's top edge. With height 22, chip 0 is read at row 19 and
    // chip 5 at row 4.
    for (long k = 0; k < 6; ++k)
        EXPECT_EQ(ChipAt(height - 3 * k - kH + 1), expected[k]) << "chip " << k;
    // The top row above the odd chip's keyed corner is clear green.
    TRGBA corner {};
    m_stack.GetBitmap()->GetPixel(0, 0, &corner);
    EXPECT_EQ(corner.g, 255);
    EXPECT_EQ(corner.r, 0);
    const long* counts = m_stack.GetChipAmounts();
    EXPECT_EQ(std::vector<long>(counts, counts + 6), (std::vector<long> { 2, 2, 1, 0, 0, 1 }));
}

TEST_F(CChipStackTest, AMoveRunsItsStepsEndsOnTheTargetAndStampsThere)
{
    // The speed is the number of steps: 40 pixels across and 80 up make 10 and 20 a step.
    m_stack.SetSpeed(4);
    ASSERT_EQ(m_stack.InitMove(1, 25, 10, 100, 50, 20), 1);
    EXPECT_EQ(m_stack.IsMoveDone(), 0);
    const double xs[] = { 10, 20, 30, 40, 50 };
    const double ys[] = { 100, 80, 60, 40, 20 };
    long done = 0;
    // The position is read before each Move, so the fifth call is the one that finds the pile on
    // its target and reports the end.
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_DOUBLE_EQ(m_stack.GetMoveX(), xs[frame]) << frame;
        EXPECT_DOUBLE_EQ(m_stack.GetMoveY(), ys[frame]) << frame;
        EXPECT_EQ(done, 0) << frame;
        m_stack.Move(&done);
    }
    EXPECT_EQ(done, 1);
    // Stamped into the persistent picture: the 25 chip's colour at the
    // target (bottom chip centred on (50, 20)).
    CBitmap* persistent = m_screen->LockPersistentBitmap(0, 0, 0, 0);
    ASSERT_NE(persistent, nullptr);
    TRGBA c {};
    persistent->GetPixel(50, 20, &c);
    EXPECT_EQ(c.r, 30);
    EXPECT_EQ(c.b, 200);
    m_screen->UnlockPersistentBitmap();
    // Reset to show that a Move after the end reports it again.
    done = 0;
    m_stack.Move(&done);
    EXPECT_EQ(done, 1);
}

TEST_F(CChipStackTest, WithoutAnimationAMoveJumpsToItsTarget)
{
    m_stack.SetAnimation(0);
    ASSERT_EQ(m_stack.InitMove(0, 5, 0, 0, 80, 60), 1);
    long done = 0;
    // The first call already reports the end, where an animated move needs one call more than its
    // steps.
    m_stack.Move(&done);
    EXPECT_EQ(done, 1);
}

TEST_F(CChipStackTest, AnAmountOfZeroIsDoneAtOnce)
{
    // Nothing to show is no error: InitMove succeeds, yet the move is over before the first Move.
    ASSERT_EQ(m_stack.InitMove(1, 0, 0, 0, 50, 50), 1);
    EXPECT_EQ(m_stack.IsMoveDone(), 1);
    long done = 0;
    m_stack.Move(&done);
    EXPECT_EQ(done, 1);
}

TEST_F(CChipStackTest, AMoveOntoItsOwnSpotEndsAfterItsSteps)
{
    m_stack.SetSpeed(3);
    ASSERT_EQ(m_stack.InitMove(0, 1, 40, 40, 40, 40), 1);
    long done = 0;
    int frames = 0;
    // The limit of ten makes a move that does not end fail the test instead of hanging it.
    while (!done && frames < 10) {
        m_stack.Move(&done);
        ++frames;
    }
    // Three steps and the frame at the start make four, though the pile covers no distance.
    EXPECT_EQ(frames, 4);
}

} // namespace
