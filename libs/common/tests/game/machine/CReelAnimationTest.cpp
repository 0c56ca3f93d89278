/*
 * These tests run the three reels of a machine on a scripted window, tick by tick, and read their
 * frames and the log of sounds and reports. A spin is StartSpin, then SetReelStops with one stop a
 * reel, then ticks until the "stopped" report 10599. Unless a game gives its own lists, stop n
 * rests on frame 2n + 1, so the strip of 44 frames has the stops 0 to 21. The later tests add side
 * pictures, which a reel shows in place of its own when the machine stands at the left or right.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/game/machine/CReelAnimation.h"
#include "common/testing/MachinePartTestSupport.h"
#include "corekit/gui/CStatic.h"

namespace {

// Reels at (10, 10), (30, 10), (50, 10); a frame every 20 ms, stops
// allowed every 60 ms. The strip: 44 frames of 10 x 12, eleven to a row.
const char* const kData = "    ReelsData = 10, 10, 30, 10, 50, 10, 0, 0, 20, 60\n"
                          "    ReelsStopAnim = strip, 0, 0, 10, 12, 44, 1000, 0, 0, 0\n"
                          "    ReelsBlurAnim = strip, 0, 0, 10, 12, 44, 1000, 0, 0, 0\n";

class CReelAnimationTest : public CMachinePartTest {
protected:
    void SetUp() override
    {
        Open(kData);
        // An ASSERT that fails inside Open leaves only Open, so SetUp has to look for the failure
        // itself before it builds on the script.
        if (HasFatalFailure())
            return;
        reels = std::make_unique<CReelAnimation>(3);
        ASSERT_EQ(reels->Create(this, &m_script), 1);
        reels->SetPos(3, 100, 100);
    }
    void CloseParts() override { reels.reset(); }
    // Ticks of 20 ms until the reels report or `limit` ticks.
    long RunToStop(long limit)
    {
        for (long i = 0; i < limit; ++i) {
            // The log keeps the reports of earlier spins, so a test that spins more than once
            // clears the events first; otherwise this would return 0 at once.
            if (Count("stopped", 10599))
                return i;
            Tick(20);
        }
        return -1;
    }

    std::unique_ptr<CReelAnimation> reels;
};

TEST_F(CReelAnimationTest, ReelsRestOnOddFramesAtTheStart)
{
    for (long reel = 0; reel < 3; ++reel) {
        // The odd frames are the rest positions, 2n + 1 for stop n; the even ones are passed
        // between them.
        EXPECT_EQ(reels->GetFrame(reel) % 2, 1);
        EXPECT_EQ(reels->IsStopped(reel), 1);
    }
}

TEST_F(CReelAnimationTest, ReelsStopLeftToRightOnTheGivenStops)
{
    struct TCase {
        long stops[3];
    };
    // The stops cover both ends of the strip: stop 0 rests on frame 1 and stop 21 on frame 43, the
    // last one.
    const TCase cases[] = { { { 0, 0, 0 } }, { { 21, 3, 10 } }, { { 5, 20, 1 } } };
    for (const TCase& c : cases) {
        events.clear();
        ASSERT_EQ(reels->StartSpin(), 1);
        Tick(20);
        EXPECT_EQ(reels->IsStopped(0), 0);
        ASSERT_EQ(reels->SetReelStops(c.stops, 3), 1);
        ASSERT_GE(RunToStop(1000), 0);
        for (long reel = 0; reel < 3; ++reel)
            EXPECT_EQ(reels->GetFrame(reel), 2 * c.stops[reel] + 1) << reel;
        EXPECT_EQ(Count("stopped", 10599), 1);
        // Sample 5 sounds once for each reel that stops. Sample 7 is the running sound, started
        // once for the whole spin and ended once.
        EXPECT_EQ(Count("play", 5), 3);
        EXPECT_EQ(Count("play", 7), 1);
        EXPECT_EQ(Count("stop", 7), 1);
        EXPECT_EQ(reels->IsSpinning(), 0);
    }
}

TEST_F(CReelAnimationTest, NoReelStopsBeforeItsLeftNeighbour)
{
    // Reel 3's stop is the first frame it reaches; it still waits for reels
    // 1 and 2.
    const long third = (reels->GetFrame(2) + 1) % 44;
    // For a reel resting on frame 1, (1 + 21) % 44 / 2 is stop 11, which rests on frame 23, half a
    // strip away. The third reel gets (1 + 1) / 2 = stop 1 on frame 3, the very next rest
    // position, so it would be first if it did not wait.
    const long stops[3] = { (reels->GetFrame(0) + 21) % 44 / 2, (reels->GetFrame(1) + 21) % 44 / 2, third / 2 };
    reels->StartSpin();
    reels->SetReelStops(stops, 3);
    long order[3] = { -1, -1, -1 };
    for (long tick = 0; tick < 1000 && !Count("stopped", 10599); ++tick) {
        Tick(20);
        // Notes the first tick at which each reel is seen at rest; -1 stands for a reel still
        // turning.
        for (long reel = 0; reel < 3; ++reel)
            if (order[reel] < 0 && reels->IsStopped(reel))
                order[reel] = tick;
    }
    EXPECT_LE(order[0], order[1]);
    EXPECT_LE(order[1], order[2]);
}

TEST_F(CReelAnimationTest, AReplayJumpsToRestWithoutSoundReportingOnlyWhereTheGameAsks)
{
    replaying = 1;
    for (long report : { 0L, 1L }) {
        SCOPED_TRACE(report);
        events.clear();
        reels->SetReportWhenReplayed(report);
        reels->StartSpin();
        EXPECT_EQ(reels->IsSpinning(), 0);
        // The first stop differs between the two rounds, frame 9 and then frame 11, so the second
        // jump is seen to happen and is not left over from the first.
        const long stops[3] = { 4 + report, 5, 6 };
        // No tick follows before the frames are read: in a replay the reels are at rest as soon as
        // the stops are set.
        ASSERT_EQ(reels->SetReelStops(stops, 3), 1);
        for (long reel = 0; reel < 3; ++reel)
            EXPECT_EQ(reels->GetFrame(reel), 2 * stops[reel] + 1);
        EXPECT_EQ(Count("stopped", 10599), report);
        EXPECT_EQ(events.size(), static_cast<size_t>(report)) << "no sound while replaying";
        // Nothing more comes later.
        Tick(20);
        // Longer than both the 20 ms of a frame and the 60 ms between stops, so a timer left
        // running would show itself.
        Tick(60);
        EXPECT_EQ(Count("stopped", 10599), report);
    }
}

TEST_F(CReelAnimationTest, StopsOutsideTheStripAreRefused)
{
    // The 44 frames make 22 stops, so 21 is the highest and 22 is refused, for whichever reel it
    // is meant.
    const long bad[][3] = { { -1, 0, 0 }, { 0, 22, 0 } };
    for (const auto& stops : bad)
        EXPECT_EQ(reels->SetReelStops(stops, 3), 0);
    const long good[3] = { 1, 2, 3 };
    // Good stops are refused as well when their count is not that of the reels.
    EXPECT_EQ(reels->SetReelStops(good, 2), 0);
}

} // namespace

namespace {

TEST_F(CReelAnimationTest, StopFramesOfEachReelAreTakenOnlyWhenTheyFitTheReelsAndTheStrip)
{
    struct TCase {
        const char* what;
        std::vector<std::vector<long>> frames;
        long taken;
    };
    // The good lists come last, because the checks after the loop run on them. Frame 44 is one
    // past the end, as the strip's frames are 0 to 43.
    const TCase cases[] = {
        { "two lists for three reels", { { 1, 3 }, { 1, 3 } }, 0 },
        { "an empty list", { { 1, 3 }, {}, { 1, 3 } }, 0 },
        { "a frame past the strip", { { 1, 3 }, { 1, 44 }, { 1, 3 } }, 0 },
        { "a negative frame", { { -1 }, { 1 }, { 1 } }, 0 },
        { "one list a reel", { { 43, 23 }, { 15, 7, 3 }, { 11 } }, 1 },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(reels->SetStopFrames(c.frames), c.taken) << c.what;
    // The lists hold: the third reel has one stop, which rests on frame 11;
    // a stop beyond a reel's list is refused.
    EXPECT_EQ(reels->GetFrame(2), 11);
    // The second reel's list has three frames, so its stops are 0 to 2.
    const long beyond[3] = { 0, 3, 0 };
    EXPECT_EQ(reels->SetReelStops(beyond, 3), 0);
    // A stop is now an index into the reel's own list and no longer 2n + 1: stop 1 of { 43, 23 }
    // is frame 23, and stop 2 of { 15, 7, 3 } is frame 3.
    const long last[3] = { 1, 2, 0 };
    ASSERT_EQ(reels->StartSpin(), 1);
    ASSERT_EQ(reels->SetReelStops(last, 3), 1);
    ASSERT_GE(RunToStop(500), 0);
    EXPECT_EQ(reels->GetFrame(0), 23);
    EXPECT_EQ(reels->GetFrame(1), 3);
    EXPECT_EQ(reels->GetFrame(2), 11);
}

TEST_F(CReelAnimationTest, TheRunningSoundIsTheOneTheGameNames)
{
    // Named before the spin starts, since the running sound begins with it. It takes the place of
    // sample 7, which must then not be heard.
    reels->SetLoopSample(6);
    ASSERT_EQ(reels->StartSpin(), 1);
    const long stops[3] = { 2, 2, 2 };
    ASSERT_EQ(reels->SetReelStops(stops, 3), 1);
    ASSERT_GE(RunToStop(500), 0);
    EXPECT_EQ(Count("play", 6), 1);
    EXPECT_EQ(Count("stop", 6), 1);
    EXPECT_EQ(Count("play", 7), 0);
}

} // namespace

namespace {

// Reels with pictures of their own for the side places: the third reel for
// the left place at (4, 20), the first for the right place at (6, 22).
class CSideReels : public CReelAnimation {
public:
    // The base makes the reels and their own pictures first, and the side pictures are added to
    // those. The first step that fails ends the chain and makes the result 0. The side pictures
    // use the same strips as the reels and differ only in position.
    long Create(CMachinePartOwner* owner, CResData* script) override
    {
        return CReelAnimation::Create(owner, script)
            && MakePictures(2, kViewLeft, script, "ReelsBlurAnim", "ReelsStopAnim", 4, 20)
            && MakePictures(0, kViewRight, script, "ReelsBlurAnim", "ReelsStopAnim", 6, 22);
    }
};

class CSideReelsTest : public CReelAnimationTest {
protected:
    // Does not place the reels, unlike the base's SetUp; each test sets its own place first.
    void SetUp() override
    {
        Open(kData);
        if (HasFatalFailure())
            return;
        reels = std::make_unique<CSideReels>();
        ASSERT_EQ(reels->Create(this, &m_script), 1);
    }
    // A picture that was never made counts as hidden, so callers may pass what GetPicture returns,
    // null included.
    static bool Shown(const CAnimationControl* picture)
    {
        return picture && picture->GetControl() && picture->GetControl()->GetState() != XGUI_HIDDEN;
    }
    // The view each reel shows, and that only the pictures of that view are
    // shown: the strip at rest while the reel stands, else in motion.
    std::vector<long> ShownViews()
    {
        std::vector<long> views;
        for (long reel = 0; reel < 3; ++reel) {
            views.push_back(reels->GetView(reel));
            // The last argument of GetPicture picks the strip, 1 for the one at rest and 0 for the
            // one in motion, so the negated value below asks for the strip that must be hidden.
            const long resting = reels->IsStopped(reel);
            for (long view = CReelAnimation::kViewOwn; view < CReelAnimation::kViews; ++view) {
                const bool chosen = view == reels->GetView(reel);
                EXPECT_EQ(Shown(reels->GetPicture(reel, view, resting)), chosen && reels->GetPicture(reel, view, 1))
                    << "reel " << reel << " view " << view;
                EXPECT_FALSE(Shown(reels->GetPicture(reel, view, !resting))) << "reel " << reel << " view " << view;
            }
        }
        return views;
    }
};

TEST_F(CSideReelsTest, EachPlaceShowsItsOwnPicturesAndTheOtherReelsKeepTheirs)
{
    const long own = CReelAnimation::kViewOwn;
    const long left = CReelAnimation::kViewLeft;
    const long right = CReelAnimation::kViewRight;
    // Placements in turn (0 off the window, 1 left, 2 right, 3 middle) and
    // the views the three reels show after each.
    struct TStep {
        long placement;
        std::vector<long> views;
    };
    // The order matters, as a reel changes its view only where it has a picture for the new place.
    // At 2 the third reel keeps the left view it had, having no right picture, and off the window
    // nothing changes. The middle brings all reels back to their own, which is why the last step
    // differs from the fourth.
    const TStep steps[] = {
        { 3, { own, own, own } },
        { 1, { own, own, left } },
        { 0, { own, own, left } },
        { 2, { right, own, left } },
        { 1, { right, own, left } },
        { 3, { own, own, own } },
        { 2, { right, own, own } },
    };
    for (const TStep& step : steps) {
        reels->SetPos(step.placement, 100, 200);
        EXPECT_EQ(ShownViews(), step.views) << "placement " << step.placement;
    }
    // Every picture stands at the place plus its own position.
    long x = 0, y = 0;
    // 100 + 4 and 200 + 20 for the left picture, which is hidden after the last step and keeps its
    // place all the same. The reel's own picture stands at 100 + 50 and 200 + 10.
    ASSERT_EQ(reels->GetPicture(2, left, 1)->GetPos(x, y), 1);
    EXPECT_EQ(x, 104);
    EXPECT_EQ(y, 220);
    ASSERT_EQ(reels->GetPicture(2, own, 1)->GetPos(x, y), 1);
    EXPECT_EQ(x, 150);
    EXPECT_EQ(y, 210);
}

TEST_F(CSideReelsTest, ASpinTurnsAndStopsThePicturesInViewAndTheHiddenOnesFollow)
{
    reels->SetPos(1, 100, 200);
    ASSERT_EQ(reels->StartSpin(), 1);
    const long stops[3] = { 7, 12, 19 };
    ASSERT_EQ(reels->SetReelStops(stops, 3), 1);
    long ticks = 0;
    for (; ticks < 1000 && !Count("stopped", 10599); ++ticks) {
        Tick(20);
        // The left picture of the third reel moves with the reel; its own
        // pictures stay hidden.
        ShownViews();
        const CAnimationControl* moving = reels->GetPicture(2, CReelAnimation::kViewLeft, 0);
        if (!reels->IsStopped(2)) {
            EXPECT_EQ(moving->GetCurrentFrame(), reels->GetFrame(2));
        }
    }
    ASSERT_LT(ticks, 1000);
    // Makes sure the loop above compared the pictures over several ticks of turning and did not
    // end at once.
    EXPECT_GT(ticks, 5);
    for (long reel = 0; reel < 3; ++reel)
        for (long view = CReelAnimation::kViewOwn; view < CReelAnimation::kViews; ++view)
            if (const CAnimationControl* resting = reels->GetPicture(reel, view, 1)) {
                // Holds for the hidden pictures too, so a later change of place shows the right
                // symbol without another spin.
                EXPECT_EQ(resting->GetCurrentFrame(), 2 * stops[reel] + 1) << reel << " " << view;
            }
    // Back in the middle the reels show the same symbols on their own
    // pictures.
    reels->SetPos(3, 100, 200);
    EXPECT_EQ(ShownViews(), std::vector<long>(3, CReelAnimation::kViewOwn));
    EXPECT_EQ(reels->GetPicture(2, CReelAnimation::kViewOwn, 1)->GetCurrentFrame(), 2 * stops[2] + 1);
}

TEST_F(CReelAnimationTest, ReelsWithoutSidePicturesShowTheirOwnOnEveryPlace)
{
    // Starts at the left place, so that a wrong view cannot be hidden by the middle setting it
    // back first.
    for (long placement : { 1L, 2L, 0L, 3L }) {
        reels->SetPos(placement, 100, 200);
        for (long reel = 0; reel < 3; ++reel) {
            EXPECT_EQ(reels->GetView(reel), CReelAnimation::kViewOwn);
            EXPECT_EQ(reels->GetPicture(reel, CReelAnimation::kViewLeft, 1), nullptr);
        }
    }
}

} // namespace
