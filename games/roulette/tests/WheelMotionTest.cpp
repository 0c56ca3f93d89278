// The wheel and the ball: every pocket of each wheel is reached from every
// wheel frame in both directions, the ball riding the winning pocket from
// its landing on; the wheels' orders and colours; the sounds and the bounces
// of a spin.
#include <gtest/gtest.h>

#include <set>

#include "CRouletteLayout.h"
#include "CRouletteWheel.h"
#include "CRouletteWheelMotion.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xRandom.h"

namespace {

using CRouletteWheelMotionTest = CGlobalsTest;

const EWqVariant kVariants[] = { EWqVariant::American, EWqVariant::European, EWqVariant::French };

// Pocket and frame counts come from the layout's variant data, so a change there reaches these
// tests without an edit here.
CRouletteWheelMotion MotionOf(EWqVariant variant)
{
    const TWqVariant& v = CRouletteLayout::Variant(variant);
    return CRouletteWheelMotion(variant, v.pockets, v.spinFrames, v.dropFrames);
}

struct TRun {
    long steps = 0; // calls of Step until done
    long endFrame = -1;
    bool ballKeptPocket = true; // from its landing the ball lay over the drawn pocket
    long landingSlots = 0; // pocket-phase placings checked
    long bounceFrames = 0;
    unsigned sounds = 0;
};

// Plays one whole spin and gathers what can no longer be asked for afterwards. The motion comes in
// by reference and is left in its end state, so a test can go on to check its phase, slots and
// frames.
TRun Spin(CRouletteWheelMotion& motion, long number, long wheelFrame, long pockets)
{
    TRun run;
    unsigned sounds = 0;
    // ASSERT_EQ needs a function that returns void, so a refused start is only noted here and the
    // run goes on.
    EXPECT_EQ(motion.Start(number, wheelFrame, &sounds), 1);
    run.sounds |= sounds;
    std::set<long> bounces;
    // The call that returns true ends the loop before the body, so it is not counted in steps and
    // its sounds are not gathered.
    while (!motion.Step(&sounds)) {
        run.sounds |= sounds;
        // A motion that never ends must not hang the test run.
        if (++run.steps > 100000)
            break;
        // A value below 0 is no bounce frame. The set keeps each frame once, so bounceFrames tells
        // how many different frames were shown, not how often.
        if (motion.BounceFrame() >= 0)
            bounces.insert(motion.BounceFrame());
        if (motion.Steps() > 0 && motion.Steps() <= pockets && motion.PlacedPhase() == EWqBallPhase::Pocket) {
            ++run.landingSlots;
            if (motion.BallSlot() != motion.PocketSlot(number))
                run.ballKeptPocket = false;
        }
    }
    run.bounceFrames = static_cast<long>(bounces.size());
    run.endFrame = motion.WheelFrame();
    return run;
}

} // namespace

TEST_F(CRouletteWheelMotionTest, EveryPocketOfEveryWheelIsReachedFromEveryFrameInBothDirections)
{
    for (EWqVariant variant : kVariants) {
        const long pockets = CRouletteLayout::Variant(variant).pockets;
        for (long direction = 0; direction < 2; ++direction) {
            for (long number = 0; number < pockets; ++number) {
                for (long frame = 0; frame < pockets; ++frame) {
                    SCOPED_TRACE(::testing::Message() << "variant " << static_cast<int>(variant) << " direction "
                                                      << direction << " number " << number << " from frame " << frame);
                    CRouletteWheelMotion motion = MotionOf(variant);
                    // The direction is set here; the starting frame goes in with Start inside
                    // Spin.
                    motion.Reset(0, direction);
                    const TRun run = Spin(motion, number, frame, pockets);
                    EXPECT_EQ(motion.Phase(), EWqBallPhase::Pocket);
                    EXPECT_EQ(motion.BallSlot(), motion.PocketSlot(number));
                    EXPECT_TRUE(run.ballKeptPocket);
                    // ballKeptPocket starts true, so without at least one placing checked the line
                    // above would pass on nothing.
                    EXPECT_GT(run.landingSlots, 0);
                    const long a = xWqWheelFrameOf(variant, number);
                    // Direction 1 ends one frame further on, and the modulo closes the ring: with
                    // 38 pockets and a at 37 the end frame is 0, not 38.
                    EXPECT_EQ(run.endFrame, direction == 0 ? a : (a + 1) % pockets);
                    EXPECT_EQ(motion.TrackFrame(), xWqTrackFrameOf(variant, number));
                    // A failed EXPECT does not stop the loops. Leaving at the first bad
                    // combination keeps the log short, as the American wheel alone makes 2 * 38 *
                    // 38 = 2888 spins.
                    if (::testing::Test::HasFailure())
                        return;
                }
            }
        }
    }
}

TEST_F(CRouletteWheelMotionTest, TheWheelsHoldTheirNumbersOnceInTheRealOrderAndColours)
{
    struct TCase {
        EWqVariant variant;
        long pockets;
        long after0; // the pocket clockwise after 0
        long before0;
    };
    const TCase cases[] = {
        { EWqVariant::American, 38, 28, 2 },
        { EWqVariant::European, 37, 32, 26 },
        { EWqVariant::French, 37, 32, 26 },
    };
    for (const TCase& c : cases) {
        const long* order = xWqWheelOrder(c.variant);
        std::set<long> seen(order, order + c.pockets);
        // As many different values as pockets means no number is doubled. With pockets - 1 as the
        // largest and none below 0, none is missing either: the American order holds 0 to 37.
        EXPECT_EQ(static_cast<long>(seen.size()), c.pockets);
        EXPECT_EQ(*seen.rbegin(), c.pockets - 1);
        EXPECT_EQ(order[0], 0);
        EXPECT_EQ(order[1], c.after0);
        EXPECT_EQ(order[c.pockets - 1], c.before0);
        // Red and black alternate round the wheel between the zeros.
        for (long i = 1; i + 1 < c.pockets; ++i) {
            const long a = order[i];
            const long b = order[i + 1];
            // Zeros are neither red nor black, so pairs that touch one say nothing about the
            // alternation.
            if (a == 0 || b == 0 || a == kWqDoubleZero || b == kWqDoubleZero)
                continue;
            EXPECT_NE(xWqIsRed(a), xWqIsRed(b)) << a << " beside " << b;
        }
        // The number equal to pockets is the first one past the wheel's last.
        EXPECT_EQ(xWqWheelIndex(c.variant, c.pockets), -1);
        EXPECT_EQ(xWqWheelFrameOf(c.variant, -1), -1);
    }
    // The layout's red field covers exactly the red numbers.
    const CRouletteLayout& layout = CRouletteLayout::Of(EWqVariant::European);
    for (long n = 0; n <= 36; ++n)
        EXPECT_EQ(xWqIsRed(n), layout.Covers(178, n)) << n;
}

TEST_F(CRouletteWheelMotionTest, ASpinStartsTheRollWhenTheBallRestedFallsWithItsSoundAndBouncesTwice)
{
    CRouletteWheelMotion motion = MotionOf(EWqVariant::French);
    motion.Reset(5, 0);
    TRun run = Spin(motion, 17, 5, 37);
    EXPECT_TRUE(run.sounds & kWqRollStart);
    EXPECT_TRUE(run.sounds & kWqRollStop);
    EXPECT_TRUE(run.sounds & kWqBallFalls);
    EXPECT_EQ(run.bounceFrames, kWqBounceFrames);
    // A wheel step every fourth call: the run lasts about 80 ms a step.
    EXPECT_EQ(run.steps % 4, 0);

    // A ball already launched keeps rolling: no second start of the sound.
    motion.Reset(5, 0);
    // The launch itself reports the start of the roll. Ten idle ticks later the ball is on the
    // rim, and Start must then leave sounds at 0.
    EXPECT_EQ(motion.LaunchBall(), kWqRollStart);
    for (int i = 0; i < 10; ++i)
        motion.IdleTick();
    EXPECT_EQ(motion.PlacedPhase(), EWqBallPhase::Rim);
    unsigned sounds = 0;
    ASSERT_EQ(motion.Start(17, 5, &sounds), 1);
    EXPECT_EQ(sounds, 0u);

    // A number that is on no wheel is refused.
    EXPECT_EQ(motion.Start(37, 0, &sounds), 0);
    // The American wheel has 38 pockets, so 37 is its last number, while the French wheel ends at
    // 36.
    EXPECT_EQ(MotionOf(EWqVariant::American).Start(37, 0, &sounds), 1);
}

// The tick counts are exact: the placed frame reads 0, 0, 1 over the first three ticks, and once
// the direction is 1 it falls by one in two ticks, from 35 to 34. An added or dropped IdleTick
// shifts the later values.
TEST_F(CRouletteWheelMotionTest, TheRestingBallRidesItsPocketEverySecondTickAndTurnsWithTheDirection)
{
    CRouletteWheelMotion motion = MotionOf(EWqVariant::European);
    motion.Reset(0, 0);
    motion.IdleTick();
    EXPECT_EQ(motion.PlacedFrame(), 0);
    motion.IdleTick();
    EXPECT_EQ(motion.PlacedFrame(), 0);
    motion.IdleTick();
    EXPECT_EQ(motion.PlacedFrame(), 1);
    motion.SetDirection(1);
    motion.IdleTick();
    motion.IdleTick();
    EXPECT_EQ(motion.PlacedFrame(), 35);
    motion.IdleTick();
    motion.IdleTick();
    EXPECT_EQ(motion.PlacedFrame(), 34);
}

TEST_F(CRouletteWheelMotionTest, TheRestingWheelsLookDrawsNothingFromTheOutcomesGenerator)
{
    xSetRandomSource(xDeterministicRand);
    xSeedRandomizer(7);
    const uint32_t first = xRand(1000000);
    const uint32_t second = xRand(1000000);
    // The same seed again puts the generator back before its first draw. If the 200 resets below
    // took even one number from it, the two draws at the end would no longer match first and
    // second.
    xSeedRandomizer(7);
    CRouletteWheelMotion motion = MotionOf(EWqVariant::American);
    motion.SeedLook(12345);
    std::set<long> frames;
    for (int i = 0; i < 200; ++i) {
        motion.ResetAtRandom(0);
        frames.insert(motion.WheelFrame());
        EXPECT_GE(motion.WheelFrame(), 0);
        EXPECT_LT(motion.WheelFrame(), kWqAmericanPockets);
    }
    // Guards against a look that hardly changes, which would pass the range checks as well.
    EXPECT_GT(frames.size(), 20u);
    EXPECT_EQ(xRand(1000000), first);
    EXPECT_EQ(xRand(1000000), second);
    // The random source is global, so the test must not leave its own in place.
    xSetRandomSource(nullptr);
}

TEST_F(CRouletteWheelMotionTest, BetweenSpinsTheWheelTurnsAndTheRestingBallStaysInTheDrawnPocket)
{
    for (long direction : { 0L, 1L }) {
        CRouletteWheelMotion motion = MotionOf(EWqVariant::American);
        motion.Reset(11, direction);
        unsigned sounds = 0;
        ASSERT_EQ(motion.Start(26, motion.WheelFrame(), &sounds), 1);
        while (!motion.Step(&sounds)) {
        }
        const long frame = motion.WheelFrame();
        for (int tick = 0; tick < 41; ++tick) {
            motion.IdleTick();
            // Ball and pocket both move while the wheel turns, so they are compared after every
            // tick and not just at the end.
            EXPECT_EQ(motion.BallSlot(), motion.PocketSlot(26)) << "direction " << direction << " tick " << tick;
        }
        // Twenty-one frames on in the wheel's direction: a frame every second tick from the first.
        const long turned = direction == 0 ? frame + 21 : frame - 21;
        // The remainder of a negative number is negative in C++, hence the added 38: from frame 5
        // in direction 1, 5 - 21 = -16 becomes 22.
        EXPECT_EQ(motion.WheelFrame(), ((turned % 38) + 38) % 38) << "direction " << direction;
    }
}

TEST_F(CRouletteWheelMotionTest, TheTablesWheelSpinsFromTheFrameItShowsAndRestsInTheDrawnPocket)
{
    for (EWqVariant variant : kVariants) {
        const TWqVariant& v = CRouletteLayout::Variant(variant);
        // The last number differs by wheel: 37 on the American, 36 on the other two.
        for (long number : { 0L, 17L, v.pockets - 1 }) {
            CRouletteWheel wheel(variant, v.pockets, v.spinFrames, v.dropFrames);
            wheel.Reset(5, 0);
            // Between spins the timer turns the wheel on.
            for (long tick = 0; tick < 4; ++tick)
                wheel.TimerHandler();
            // StartSpin takes no frame, so the wheel must have left frame 5 for the spin to begin
            // from a frame other than the one Reset gave.
            EXPECT_NE(wheel.WheelFrame(), 5) << "the idle wheel stood still";
            unsigned sounds = 0;
            ASSERT_EQ(wheel.StartSpin(number, &sounds), 1) << number;
            bool done = false;
            long calls = 0;
            // If the cap ends the loop, done is still false and the check below fails instead of
            // the test hanging.
            while (!done && ++calls < 100000)
                wheel.SpinHandler(&done, &sounds);
            EXPECT_TRUE(done) << number;
            EXPECT_EQ(wheel.BallSlot(), wheel.PocketSlot(number)) << static_cast<int>(variant) << " " << number;
        }
        CRouletteWheel wheel(variant, v.pockets, v.spinFrames, v.dropFrames);
        unsigned sounds = 0;
        EXPECT_EQ(wheel.StartSpin(v.pockets, &sounds), 0) << "a number off the wheel";
    }
}
