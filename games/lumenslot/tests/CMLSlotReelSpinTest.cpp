// One reel's motion: the deceleration onto the target card, the slowdown
// and stop reports, a held reel, a stop with no ticks left, and the time
// left kept across a rebinding (save and restore mid-spin).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "CMLSlotReelSpin.h"

namespace {

struct CEnds : CMLSlotReelSpin::Listener {
    void ReelSlowdown(long) override { slowdowns.push_back(ticks); }
    void ReelEnded(long, long q) override
    {
        ends.push_back(ticks);
        quiet = q;
    }
    std::vector<long> slowdowns;
    std::vector<long> ends;
    long quiet = -1;
    long ticks = 0;
};

constexpr long kHeight = 60;
constexpr long kCards = 10;
constexpr long kLead = 30;

// Ticks until the reel rests, at most `limit`; each tick counted in `ends`.
long RunToRest(CMLSlotReelSpin& reel, CEnds& ends, long limit = 5000)
{
    for (long i = 0; i < limit && reel.IsRunning(); ++i) {
        ++ends.ticks;
        reel.Tick();
    }
    return ends.ticks;
}

TEST(CMLSlotReelSpinTest, DecelerationCoversTwentyFiveCardsOfSixtyPixels)
{
    CEnds ends;
    CMLSlotReelSpin reel;
    reel.Setup(0, kHeight, kCards, kLead, &ends);
    EXPECT_EQ(reel.DecelDistance(), 1500);
    reel.Setup(0, 90, kCards, kLead, &ends);
    EXPECT_EQ(reel.DecelDistance(), 2250);
}

TEST(CMLSlotReelSpinTest, AReelDeceleratesOntoItsTargetCard)
{
    for (long card = 0; card < kCards; ++card) {
        SCOPED_TRACE(card);
        CEnds ends;
        CMLSlotReelSpin reel;
        reel.Setup(2, kHeight, kCards, kLead, &ends);
        reel.ShowStop(4);
        EXPECT_EQ(reel.GetRestingCard(), 4);
        reel.Start();
        for (int i = 0; i < 7; ++i)
            reel.Tick();
        EXPECT_EQ(reel.GetRestingCard(), -1);
        reel.StopAt(20, card);
        std::vector<long> steps;
        long last = -1;
        long smoothTicks = 0;
        while (reel.IsRunning() && ends.ticks < 5000) {
            ++ends.ticks;
            reel.Tick();
            if (reel.IsSmooth()) {
                ++smoothTicks;
                const long y = reel.GetPosition();
                if (last >= 0)
                    steps.push_back((last - y + kHeight * kCards) % (kHeight * kCards));
                last = y;
            }
        }
        ASSERT_FALSE(reel.IsRunning());
        EXPECT_EQ(reel.GetRestingCard(), card);
        EXPECT_EQ(smoothTicks, CMLSlotReelSpin::kDecelTicks);
        // The strip moves one way and ever slower: the first step is about
        // a frame of 20 pixels, the last under two, and no step grows by
        // more than the pixel the whole positions round away.
        ASSERT_EQ(steps.size(), static_cast<size_t>(CMLSlotReelSpin::kDecelTicks - 1));
        EXPECT_GE(steps.front(), 19);
        EXPECT_LE(steps.back(), 2);
        for (size_t i = 1; i < steps.size(); ++i)
            EXPECT_LE(steps[i], steps[i - 1] + 1) << i;
        for (size_t i = 10; i < steps.size(); ++i)
            EXPECT_LT(steps[i], steps[i - 10]) << i;
        // The last position before the rest is within a step of the card
        // above the target (the card at the top).
        EXPECT_NEAR(last, (card + kCards - 1) % kCards * kHeight, 2);
        ASSERT_EQ(ends.slowdowns.size(), 1u);
        ASSERT_EQ(ends.ends.size(), 1u);
        EXPECT_EQ(ends.quiet, 0);
        EXPECT_EQ(ends.ends[0] - ends.slowdowns[0], kLead + 1);
    }
}

TEST(CMLSlotReelSpinTest, AStopWithNoTicksLeftAlignsWithinOneTurn)
{
    CEnds ends;
    CMLSlotReelSpin reel;
    reel.Setup(0, kHeight, kCards, kLead, &ends);
    reel.Start();
    reel.StopAt(0, 3);
    const long ticks = RunToRest(reel, ends);
    EXPECT_EQ(reel.GetRestingCard(), 3);
    EXPECT_LE(ticks, 3 * kCards + CMLSlotReelSpin::kDecelTicks + 3);
}

// How long a spin lasts, tick by tick, on a strip of the game's size (30
// cards, 90 frames): the reel turns a frame a tick until the card 26 cards
// before its target comes to the top (the deceleration covers 25 cards, and
// the tick that starts it shows the first), which it may reach during its
// delay only at a whole turn's distance; then one tick starts the
// deceleration, its 150 ticks run, and the last tick rests. Nothing more.
TEST(CMLSlotReelSpinTest, ASpinLastsItsTurnToTheDecelerationsStartAndTheDecelerationOnly)
{
    constexpr long kStrip = 30;
    constexpr long kTurn = 3 * kStrip;
    long longest = 0;
    for (long delay : { 0L, 5L, 13L })
        for (long from = 0; from < kStrip; ++from)
            for (long to = 0; to < kStrip; ++to) {
                CEnds ends;
                CMLSlotReelSpin reel;
                reel.Setup(0, kHeight, kStrip, kLead, &ends);
                reel.ShowStop(from);
                reel.Start();
                reel.StopAt(delay, to);
                const long ticks = RunToRest(reel, ends);
                long turn = 3 * (((from - to - 26) % kStrip + kStrip) % kStrip);
                // The delay's last tick already looks for the start.
                while (turn < delay - 1)
                    turn += kTurn;
                EXPECT_EQ(ticks, turn + CMLSlotReelSpin::kDecelTicks + 2) << delay << " " << from << " " << to;
                EXPECT_EQ(reel.GetRestingCard(), to);
                longest = std::max(longest, ticks);
            }
    // The longest spin: the longest delay (13 ticks) passes a start at tick
    // 9, which comes again a turn later; with the deceleration 251 ticks,
    // 7.5 seconds at 30 ms.
    EXPECT_EQ(longest, kTurn + 9 + CMLSlotReelSpin::kDecelTicks + 2);
}

TEST(CMLSlotReelSpinTest, AHeldReelNeverMovesAndEndsQuietlyAtItsStop)
{
    CEnds ends;
    CMLSlotReelSpin reel;
    reel.Setup(1, kHeight, kCards, kLead, &ends);
    reel.ShowStop(6);
    reel.SetHeld(1);
    reel.Start();
    const long frame = reel.GetFrame();
    for (int i = 0; i < 10; ++i)
        reel.Tick();
    EXPECT_EQ(reel.GetFrame(), frame);
    reel.StopAt(40, 6);
    EXPECT_FALSE(reel.IsRunning());
    ASSERT_EQ(ends.ends.size(), 1u);
    EXPECT_EQ(ends.quiet, 1);
    EXPECT_EQ(reel.GetRestingCard(), 6);
}

TEST(CMLSlotReelSpinTest, SaveAndRestoreMidSpinEndsOnTheSameCardAtTheSameTime)
{
    // Saved while still spinning before the deceleration, and saved within it.
    for (long savedAt : { 1L, 10L, 59L, 75L, 120L, 200L, 212L }) {
        SCOPED_TRACE(savedAt);
        CEnds first;
        CMLSlotReelSpin reel;
        reel.Setup(0, kHeight, kCards, kLead, &first);
        reel.Start();
        reel.StopAt(60, 8);
        for (long i = 0; i < savedAt; ++i) {
            ++first.ticks;
            reel.Tick();
        }
        ASSERT_TRUE(reel.IsRunning());
        const CMLSlotReelSpin::TSaved saved = reel.SaveTo();
        EXPECT_EQ(saved.spinning, 1);
        const long total = RunToRest(reel, first);

        CEnds second;
        second.ticks = savedAt;
        CMLSlotReelSpin other;
        other.Setup(0, kHeight, kCards, kLead, &second);
        other.ShowStop(2);
        other.RestoreFrom(saved);
        EXPECT_TRUE(other.IsRunning());
        const long resumed = RunToRest(other, second);
        EXPECT_EQ(other.GetRestingCard(), 8);
        EXPECT_EQ(resumed, total);
        ASSERT_EQ(second.ends.size(), 1u);
    }
}

TEST(CMLSlotReelSpinTest, ASavedReelAtRestRestoresAtRest)
{
    CEnds ends;
    CMLSlotReelSpin reel;
    reel.Setup(0, kHeight, kCards, kLead, &ends);
    reel.ShowStop(5);
    const CMLSlotReelSpin::TSaved saved = reel.SaveTo();
    EXPECT_EQ(saved.spinning, 0);
    CMLSlotReelSpin other;
    other.Setup(0, kHeight, kCards, kLead, &ends);
    other.RestoreFrom(saved);
    EXPECT_FALSE(other.IsRunning());
    EXPECT_EQ(other.GetRestingCard(), 5);
}

} // namespace
