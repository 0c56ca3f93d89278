// A seat's card: gone at first; taken with animation, it steps through
// every frame once and stays on the last; left, it runs back and is gone;
// a turn midway goes on from the frame on show; without animation it is at
// its end at once; and the clock's wrap changes nothing of the run.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "CKenoCard.h"

namespace {

constexpr long kFrames = 8;
constexpr uint32_t kMs = 40;

// The frames on show at every multiple of the frame time from `from`, for
// `count` frames' times.
std::vector<long> FramesOf(const CKenoCard& card, uint32_t from, long count)
{
    std::vector<long> out;
    for (long k = 0; k < count; ++k)
        out.push_back(card.Frame(from + static_cast<uint32_t>(k) * kMs + kMs / 2));
    return out;
}

} // namespace

TEST(CKenoCardTest, SlidesInOnceAndOutOnceFromAnyClock)
{
    // Near the clock's wrap too: the run crosses it.
    for (uint32_t start : { 1000u, 0xFFFFFF00u }) {
        CKenoCard card;
        card.Setup(kFrames, kMs);
        EXPECT_EQ(card.Frame(start), -1) << start;
        EXPECT_FALSE(card.IsRunning(start)) << start;
        card.Show(true, true, start);
        EXPECT_TRUE(card.IsRunning(start)) << start;
        EXPECT_EQ(FramesOf(card, start, 10), (std::vector<long> { 0, 1, 2, 3, 4, 5, 6, 7, 7, 7 })) << start;
        EXPECT_FALSE(card.IsRunning(start + 100 * kMs)) << start;
        EXPECT_EQ(card.Frame(start + 100000), kFrames - 1) << start;
        // Taken again: nothing changes.
        card.Show(true, true, start + 20 * kMs);
        EXPECT_EQ(card.Frame(start + 20 * kMs), kFrames - 1) << start;
        const uint32_t leave = start + 20 * kMs;
        card.Show(false, true, leave);
        EXPECT_TRUE(card.IsRunning(leave)) << start;
        EXPECT_EQ(FramesOf(card, leave, 10), (std::vector<long> { 7, 6, 5, 4, 3, 2, 1, 0, -1, -1 })) << start;
        EXPECT_FALSE(card.IsRunning(leave + 8 * kMs)) << start;
    }
}

TEST(CKenoCardTest, ATurnMidwayGoesOnFromTheFrameOnShow)
{
    CKenoCard card;
    card.Setup(kFrames, kMs);
    card.Show(true, true, 0);
    // Frame 3 on show when the player leaves: the card runs back from 3.
    const uint32_t turn = 3 * kMs + 5;
    ASSERT_EQ(card.Frame(turn), 3);
    card.Show(false, true, turn);
    EXPECT_EQ(card.Frame(turn), 3);
    EXPECT_EQ(FramesOf(card, turn, 6), (std::vector<long> { 3, 2, 1, 0, -1, -1 }));
    // Taken again at frame 1 of the way out: up again from 1.
    const uint32_t back = turn + 2 * kMs;
    ASSERT_EQ(card.Frame(back), 1);
    card.Show(true, true, back);
    EXPECT_EQ(FramesOf(card, back, 8), (std::vector<long> { 1, 2, 3, 4, 5, 6, 7, 7 }));
}

TEST(CKenoCardTest, WithoutAnimationTheCardIsAtItsEndAtOnce)
{
    struct Case {
        long frames;
        bool taken;
        long expected;
    };
    const Case cases[] = {
        { kFrames, true, kFrames - 1 },
        { kFrames, false, -1 },
        { 1, true, 0 },
        { 1, false, -1 },
        // A strip of no frames is taken as one.
        { 0, true, 0 },
    };
    for (const Case& c : cases) {
        CKenoCard card;
        card.Setup(c.frames, kMs);
        // Left without animation from a card on show, or taken from none.
        card.Show(true, !c.taken, 500);
        card.Show(c.taken, false, 500 + kMs);
        EXPECT_EQ(card.Frame(500 + kMs), c.expected) << c.frames << " " << c.taken;
        EXPECT_FALSE(card.IsRunning(500 + kMs)) << c.frames << " " << c.taken;
    }
}
