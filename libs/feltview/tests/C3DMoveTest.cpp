// Moves: the channels' curves (eased, straight, bent), what an unset channel
// leaves, the frame count, and the path walk.
#include <gtest/gtest.h>

#include <cmath>

#include "feltview/C3DMove.h"
#include "feltview/C3DMoveList.h"
#include "feltview/CObject.h"

// Checks card movement against values worked out by hand. A channel behaves as a cubic whose inner
// control points are start + startBend and end + endBend, and a move applies the channels it was
// given to an object at a time t between 0 and 1. The same move class also acts as a cursor over
// evenly spaced points, started with First and read with Get3DPos. Lists have a cursor of their
// own and also hand out the moves that are due to play.
TEST(C3DMoveTest, ChannelsFollowTheirCurves)
{
    struct TCase {
        const char* name;
        double start, startBend, end, endBend;
        double at[5]; // t = 0, 0.25, 0.5, 0.75, 1
    };
    const TCase cases[] = {
        // 3t^2 - 2t^3: slow at both ends.
        { "eased", 0, 0, 10, 0, { 0, 1.5625, 5, 8.4375, 10 } },
        { "straight", 0, 10.0 / 3, 10, -10.0 / 3, { 0, 2.5, 5, 7.5, 10 } },
        // The same height at both ends with equal bends: a lift of 3/4 K.
        { "arc", 2, 1, 2, 1, { 2, 2.5625, 2.75, 2.5625, 2 } },
        // Swings back below the start first.
        { "swing back", 0, -4, 10, 0, { 0, -0.125, 3.5, 7.875, 10 } },
    };
    for (const TCase& c : cases) {
        // For "swing back" the control points are 0, -4, 10 and 10, so at t = 0.25 the height is
        // (27 * -4 + 9 * 10 + 10) / 64 = -0.125.
        const TMoveChannel ch { 1, c.start, c.startBend, c.end, c.endBend };
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(ch.At(i * 0.25), c.at[i], 1e-12) << c.name << " at " << i * 0.25;
    }
}

TEST(C3DMoveTest, ApplySetsOnlyTheChannelsGiven)
{
    CObject object;
    object.SetPosition(1, 2, 3);
    object.SetRotate(4, 5, 6);
    object.SetScale(2);
    C3DMove move;
    ASSERT_EQ(move.Init(&object, 8), 1);
    move.SetY(0, 0, 10, 0);
    move.SetRotZ(90, 0, 180, 0);
    move.Apply(&object, 0.5);
    double x, y, z, rx, ry, rz, s;
    object.GetPosition(&x, &y, &z);
    object.GetRotate(&rx, &ry, &rz);
    object.GetScale(&s);
    // Channels that were not given must keep the object's values bit for bit, hence the exact
    // comparisons.
    EXPECT_EQ(x, 1);
    EXPECT_DOUBLE_EQ(y, 5);
    EXPECT_EQ(z, 3);
    EXPECT_EQ(rx, 4);
    EXPECT_EQ(ry, 5);
    EXPECT_DOUBLE_EQ(rz, 135);
    EXPECT_EQ(s, 2);
    move.SetScale(1, 0, 3, 0);
    move.Apply(&object, 1.0);
    object.GetScale(&s);
    EXPECT_EQ(s, 3);
}

TEST(C3DMoveTest, FramesBelowOneShowTheEndAtOnce)
{
    C3DMove move;
    for (const long frames : { 0L, -3L })
        EXPECT_EQ((move.Init(nullptr, frames), move.GetFrames()), 1) << frames;
    move.Init(nullptr, 25);
    EXPECT_EQ(move.GetFrames(), 25);
}

TEST(C3DMoveTest, APathIsWalkedAtEvenSteps)
{
    C3DMove path;
    // Four points include both ends, so there are three steps: x grows by 6 / 3 = 2 and z by (-4 -
    // 2) / 3 = -2.
    ASSERT_EQ(path.Init(0, 1, 2, 6, 1, -4, 4), 1);
    ASSERT_EQ(path.First(), 1);
    const double wantX[4] = { 0, 2, 4, 6 };
    const double wantZ[4] = { 2, 0, -2, -4 };
    for (int k = 0; k < 4; ++k) {
        double x = 0, y = 0, z = 0;
        EXPECT_EQ(path.IsLast(), k == 3 ? 1 : 0) << k;
        ASSERT_EQ(path.Get3DPos(&x, &y, &z), 1);
        EXPECT_NEAR(x, wantX[k], 1e-12) << k;
        EXPECT_NEAR(y, 1, 1e-12) << k;
        EXPECT_NEAR(z, wantZ[k], 1e-12) << k;
        path.Next();
    }
    // Walked past the end: the last point stays.
    double x = 0;
    path.Next();
    path.Get3DPos(&x, nullptr, nullptr);
    EXPECT_NEAR(x, 6, 1e-12);
    EXPECT_EQ(path.IsLast(), 1);
    // First starts again.
    path.First();
    path.Get3DPos(&x, nullptr, nullptr);
    EXPECT_EQ(x, 0);
}

TEST(C3DMoveTest, APathOfOnePointIsItsEnd)
{
    C3DMove path;
    // With one point there is no step to divide the way into. The end is expected, not the start.
    path.Init(0, 0, 0, 3, 4, 5, 1);
    path.First();
    double x = 0, y = 0, z = 0;
    path.Get3DPos(&x, &y, &z);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
    EXPECT_EQ(z, 5);
    EXPECT_EQ(path.IsLast(), 1);
}

TEST(C3DMoveListTest, WalksAndDeletesEntriesWithoutTheMoves)
{
    C3DMove a, b, c;
    C3DMoveList list;
    list.Init(1, 1);
    list.AddMove(&a);
    list.AddMove(&b);
    list.AddMove(&c);
    EXPECT_EQ(list.AddMove(nullptr), 0);
    ASSERT_EQ(list.First(), 1);
    EXPECT_EQ(list.Get(), &a);
    list.Next();
    // Only the entry goes. The moves are locals of the test, so a list that freed them would
    // corrupt the stack.
    ASSERT_EQ(list.Delete(), 1);
    // The cursor stands on the entry that followed.
    EXPECT_EQ(list.Get(), &c);
    list.Next();
    EXPECT_EQ(list.Exists(), 0);
    EXPECT_EQ(list.Get(), nullptr);
    EXPECT_EQ(list.Delete(), 0);
    // Three moves went in and one was deleted; the refused null and the failed Delete past the end
    // must not change the count.
    EXPECT_EQ(list.GetNumMoves(), 2);
    // Emptying it the way owners do.
    for (list.First(); list.Exists();)
        list.Delete();
    EXPECT_EQ(list.GetNumMoves(), 0);
}

TEST(C3DMoveListTest, AScratchListPlaysOnlyWhatWasAddedSince)
{
    C3DMove a, b, c;
    C3DMoveList scratch;
    // The first argument 0 makes TakeMovesToPlay hand out each added move once; with 1, as for the
    // replay list below, every call returns the whole list.
    scratch.Init(0, 1);
    scratch.AddMove(&a);
    EXPECT_EQ(scratch.TakeMovesToPlay(), (std::vector<const C3DMove*> { &a }));
    scratch.AddMove(&b);
    scratch.AddMove(&c);
    // Walking the list does not play anything again.
    scratch.First();
    EXPECT_EQ(scratch.TakeMovesToPlay(), (std::vector<const C3DMove*> { &b, &c }));
    EXPECT_TRUE(scratch.TakeMovesToPlay().empty());
    // A second Init empties the list and forgets what was played, so the move a is due again
    // although it was taken before.
    scratch.Init(0, 1);
    scratch.AddMove(&a);
    EXPECT_EQ(scratch.TakeMovesToPlay().size(), 1u);

    C3DMoveList replay;
    replay.Init(1, 1);
    replay.AddMove(&a);
    replay.AddMove(&b);
    EXPECT_EQ(replay.TakeMovesToPlay().size(), 2u);
    EXPECT_EQ(replay.TakeMovesToPlay().size(), 2u);
}
