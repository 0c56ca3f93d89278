/*
 * Tests the bet, win and credit counters of a machine: how a number becomes digit frames, how
 * credits run up to a new value, and how a win makes the digits flash. Three plain functions for
 * digits, step size and run-up are checked by tables first. The fixtures then create the counters
 * from script data, place them, set values and tick a clock, reading back the frame of each digit.
 * A counter must be placed before its digits show, and a run-up or flash moves on only with the
 * timers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/game/machine/CCounters.h"
#include "common/testing/MachinePartTestSupport.h"

namespace {

// Spacing 7; bet 1 digit, win 4, credits 5; 3 ping pairs; 40 ms a step.
const char* const kData = "    CounterInfo = 7, 1, 4, 5, 3, 40\n"
                          "    CountersPos = 10, 5, 10, 20, 60, 20, digits, 0, 6, 8\n"
                          "    CounterPingLimits = 10, 1, 100, 5, 1000, 50\n";

using ERow = CCounters::ERow;

// The digits are filled from the right, with -1 for a blank in front; zero still shows a single 0.
// The result is 0 when the value does not fit, which covers a negative value too: -3 shows as 0.
TEST(xCounterDigitsTest, DigitsBlanksAndOverflow)
{
    struct TCase {
        long value;
        long digits;
        std::vector<long> frames;
        long fits;
    };
    const TCase cases[] = {
        { 0, 4, { -1, -1, -1, 0 }, 1 },
        { 7, 3, { -1, -1, 7 }, 1 },
        { 1005, 5, { -1, 1, 0, 0, 5 }, 1 },
        { 99999, 5, { 9, 9, 9, 9, 9 }, 1 },
        // Beyond its digits a counter shows its top value, every digit lit.
        { 100000, 5, { 9, 9, 9, 9, 9 }, 0 },
        { 12, 1, { 9 }, 0 },
        { -3, 2, { -1, 0 }, 0 },
    };
    for (const TCase& c : cases) {
        // Filled with -2, which is neither a digit nor a blank, so a place the function failed to
        // write would show up in the comparison.
        std::vector<long> frames(static_cast<size_t>(c.digits), -2);
        EXPECT_EQ(xCounterDigits(c.value, c.digits, frames.data()), c.fits) << c.value;
        EXPECT_EQ(frames, c.frames) << c.value;
    }
}

TEST(xCounterStepTest, FirstLimitAtOrAboveTheRiseElseTheLast)
{
    // The table holds pairs of a limit and a step. A rise of 10 still falls under the first pair
    // and steps by 1, 11 moves on to the second and steps by 5, and 5000 lies above the last limit
    // and keeps the last step, 50.
    const std::vector<long> table = { 10, 1, 100, 5, 1000, 50 };
    const long cases[][2] = { { 1, 1 }, { 10, 1 }, { 11, 5 }, { 100, 5 }, { 101, 50 }, { 5000, 50 } };
    for (const auto& c : cases)
        EXPECT_EQ(xCounterStep(c[0], table), c[1]) << c[0];
}

TEST(xCounterRunUpTest, StepsOnToTheTargetAndNeverPastIt)
{
    struct TCase {
        long shown;
        long step;
        long target;
        long next;
    };
    // The sum is held at the target: 18 + 5 would be 23, so 20 comes out.
    const TCase cases[] = {
        { 0, 5, 20, 5 },
        { 15, 5, 20, 20 },
        { 18, 5, 20, 20 },
        // A target below the value on show is reached at once.
        { 30, 5, 20, 20 },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(xCounterRunUp(c.shown, c.step, c.target), c.next) << c.shown << " + " << c.step;
}

// The fixture passes itself to Create, and the tests work through it: they set replaying and look
// in events for the sounds played.
class CCountersTest : public CMachinePartTest {
protected:
    void SetUp() override
    {
        Open(kData);
        // A fatal failure inside Open returns only from Open, so it is checked here before the
        // counters are built on a script that may not be there.
        if (HasFatalFailure())
            return;
        counters = std::make_unique<CCounters>();
        ASSERT_EQ(counters->Create(&m_script, this), 1);
    }
    // Resetting an empty pointer does nothing, so this also holds when SetUp stopped early.
    void CloseParts() override { counters.reset(); }
    // Lists the frames from the leftmost digit on; the caller gives the row's length as in
    // CounterInfo: 1 for the bet, 4 for the win, 5 for the credits.
    std::vector<long> Row(ERow row, long digits)
    {
        std::vector<long> frames;
        for (long i = 0; i < digits; ++i)
            frames.push_back(counters->ShownFrame(row, i));
        return frames;
    }

    std::unique_ptr<CCounters> counters;
};

TEST_F(CCountersTest, PlacementsShowTheirCounters)
{
    // Placement 3 shows all three counters, 1 the credits alone and 0 none. The values survive a
    // change of placement: the credits still read 40 after the move to 1.
    counters->SetPosition(3, 100, 50);
    counters->Set(2, 40, 15, 1);
    EXPECT_EQ(Row(ERow::Credits, 5), (std::vector<long> { -1, -1, -1, 4, 0 }));
    EXPECT_EQ(Row(ERow::Bet, 1), (std::vector<long> { 2 }));
    EXPECT_EQ(Row(ERow::Win, 4), (std::vector<long> { -1, -1, 1, 5 }));
    counters->SetPosition(1, 0, 0);
    EXPECT_EQ(Row(ERow::Credits, 5), (std::vector<long> { -1, -1, -1, 4, 0 }));
    EXPECT_EQ(Row(ERow::Bet, 1), (std::vector<long> { -1 }));
    EXPECT_EQ(Row(ERow::Win, 4), (std::vector<long> { -1, -1, -1, -1 }));
    counters->SetPosition(0, 900, 700);
    // Setting values while nothing is placed must not bring the digits back.
    counters->Set(1, 3, 0, 1);
    EXPECT_EQ(Row(ERow::Credits, 5), (std::vector<long> { -1, -1, -1, -1, -1 }));
}

TEST_F(CCountersTest, ARiseRunsUpWithItsPingStepAndASoundEachStep)
{
    counters->SetPosition(3, 0, 0);
    counters->Set(0, 5, 0, 1);
    // The credits rise from 5 to 45. That 40 is above the limit 10 and within 100, so the step is
    // 5 and the run takes eight steps, with one sound for each.
    counters->Set(0, 45, 40, 0);
    // A timer pass with the clock unmoved: the step is chosen, but the credits still show the old
    // 5.
    xUpdateObjTimers();
    EXPECT_EQ(counters->GetStep(), 5);
    EXPECT_EQ(counters->GetShownCredits(), 5);
    std::vector<long> shown;
    for (int i = 0; i < 12 && counters->IsRunningUp(); ++i) {
        Tick(40);
        shown.push_back(counters->GetShownCredits());
    }
    EXPECT_EQ(shown, (std::vector<long> { 10, 15, 20, 25, 30, 35, 40, 45 }));
    EXPECT_EQ(Count("play", 4), 8);
    EXPECT_EQ(Row(ERow::Credits, 5), (std::vector<long> { -1, -1, -1, 4, 5 }));
    // Counters that count silently run up the same way without a sound.
    events.clear();
    // A sample of -1 means no sound. The events were emptied just before, so the check below
    // covers this second run alone.
    counters->SetStepSample(-1);
    counters->Set(0, 65, 20, 0);
    for (int i = 0; i < 12 && counters->IsRunningUp(); ++i)
        Tick(40);
    EXPECT_EQ(counters->GetShownCredits(), 65);
    EXPECT_TRUE(events.empty());
}

TEST_F(CCountersTest, FallsInstantSetsAndReplaysShowAtOnceWithoutSound)
{
    counters->SetPosition(3, 0, 0);
    counters->Set(0, 50, 0, 1);
    // The last argument asks for a run-up, but a fall from 50 to 20 shows at once all the same.
    counters->Set(0, 20, 0, 0);
    EXPECT_EQ(counters->IsRunningUp(), 0);
    EXPECT_EQ(counters->GetShownCredits(), 20);
    // While replaying, even a rise is shown at once.
    replaying = 1;
    counters->Set(0, 80, 60, 0);
    EXPECT_EQ(counters->IsRunningUp(), 0);
    EXPECT_EQ(counters->GetShownCredits(), 80);
    EXPECT_EQ(Count("play", 4), 0);
}

TEST_F(CCountersTest, ANewRiseStartsFromTheHeldTarget)
{
    counters->SetPosition(3, 0, 0);
    counters->Set(0, 0, 0, 1);
    counters->Set(0, 50, 50, 0);
    Tick(40);
    // The first run-up is cut short: the credits jump to its target 50 and the new rise is only 2,
    // hence step 1. Counted from the 0 or 5 reached so far, the rise would be 52 or 47 and the
    // step 5.
    counters->Set(0, 52, 2, 0);
    EXPECT_EQ(counters->GetShownCredits(), 50);
    EXPECT_EQ(counters->GetStep(), 1);
}

TEST_F(CCountersTest, ACounterBeyondItsDigitsShowsItsTopValueLit)
{
    counters->SetPosition(3, 0, 0);
    counters->Set(0, 0, 0, 1);
    // Six digits are too many for the five of the credits, and 12345 is too long for the four of
    // the win, so both rows fill with nines.
    counters->Set(0, 100000, 12345, 1);
    EXPECT_EQ(Row(ERow::Credits, 5), (std::vector<long> { 9, 9, 9, 9, 9 }));
    EXPECT_EQ(Row(ERow::Win, 4), (std::vector<long> { 9, 9, 9, 9 }));
}

// Counters over a digit bitmap with the win flash's frames.
class CFlashCountersTest : public CCountersTest {
protected:
    // Does not call the SetUp of CCountersTest, which would open the plain data. Only the bitmap's
    // name is changed, and the 6 is the length of the word replaced.
    void SetUp() override
    {
        std::string data = kData;
        data.replace(data.find("digits"), 6, "flashdigits");
        Open(data);
        if (HasFatalFailure())
            return;
        counters = std::make_unique<CCounters>();
        ASSERT_EQ(counters->Create(&m_script, this), 1);
        counters->SetPosition(3, 0, 0);
        counters->Set(2, 40, 15, 1);
        // The clock off its zero, which the timers take for "not started".
        Tick(5);
    }
    // Every digit of the three counters.
    std::vector<long> All()
    {
        std::vector<long> frames = Row(ERow::Win, 4);
        for (long f : Row(ERow::Bet, 1))
            frames.push_back(f);
        for (long f : Row(ERow::Credits, 5))
            frames.push_back(f);
        return frames;
    }
};

TEST_F(CFlashCountersTest, AWinFlashShowsTheFlashFramesOnEveryDigitForItsRoundsThenTheNumbersAgain)
{
    counters->SetWinDigitsFlash(70, 2);
    ASSERT_EQ(counters->StartWinDigitsFlash(), 1);
    // Starts the flash's timing with the clock still, so that each Tick below is one flash step.
    xUpdateObjTimers();
    // Two rounds of the frames 11 to 17 on all ten digits, blanks too; the
    // step that ends the last round brings the numbers back at once.
    for (long round = 0; round < 2; ++round)
        for (long frame = 11; frame <= 17; ++frame) {
            ASSERT_EQ(counters->IsFlashing(), 1) << round << " " << frame;
            Tick(70);
            // Seven frames in two rounds make 14 steps. On the last one the numbers are already
            // back, so the flash frame is not looked for there.
            if (round < 1 || frame < 17) {
                EXPECT_EQ(All(), std::vector<long>(10, frame)) << round;
            }
        }
    EXPECT_EQ(counters->IsFlashing(), 0);
    EXPECT_EQ(Row(ERow::Win, 4), (std::vector<long> { -1, -1, 1, 5 }));
    EXPECT_EQ(Row(ERow::Bet, 1), (std::vector<long> { 2 }));
    EXPECT_EQ(Row(ERow::Credits, 5), (std::vector<long> { -1, -1, -1, 4, 0 }));
    // A second win flashes from the first frame again.
    ASSERT_EQ(counters->StartWinDigitsFlash(), 1);
    xUpdateObjTimers();
    Tick(70);
    EXPECT_EQ(All(), std::vector<long>(10, 11));
}

TEST_F(CFlashCountersTest, TheCreditsWaitWhileTheDigitsFlashAndOtherMachinesDoNot)
{
    // Another machine's counters, over the same script.
    CCounters other;
    // Shares the script and the fixture with the first counters, so a wait that was kept in either
    // of them would hold this one up too.
    ASSERT_EQ(other.Create(&m_script, this), 1);
    other.SetPosition(3, 0, 0);
    other.Set(0, 5, 0, 1);
    // The flash steps every 30 ms, the credits every 40: the first flash
    // step comes before the first credit step, the seventh and last at 210.
    counters->SetWinDigitsFlash(30, 1);
    other.SetWinDigitsFlash(30, 1);
    counters->Set(2, 45, 5, 0);
    // A rise of 5 steps by 1, so the other counters need 5 * 40 = 200 ms and are done within the
    // 210 ms. They have a flash set but not started, and so do not wait.
    other.Set(0, 10, 5, 0);
    ASSERT_EQ(counters->StartWinDigitsFlash(), 1);
    xUpdateObjTimers();
    for (int i = 0; i < 21; ++i)
        Tick(10);
    EXPECT_EQ(counters->GetShownCredits(), 40) << "the run-up waited for the flash";
    EXPECT_EQ(other.GetShownCredits(), 10) << "the other machine counted on";
    EXPECT_EQ(other.IsFlashing(), 0);
    EXPECT_EQ(counters->IsFlashing(), 0);
    // With the flash over, the held run-up still has its five steps to make, well inside the limit
    // of 12.
    for (int i = 0; i < 12 && counters->IsRunningUp(); ++i)
        Tick(40);
    EXPECT_EQ(counters->GetShownCredits(), 45);
}

TEST_F(CCountersTest, WithoutTheFlashFramesOrItsSettingNothingFlashes)
{
    counters->SetPosition(3, 0, 0);
    counters->Set(2, 40, 15, 1);
    EXPECT_EQ(counters->StartWinDigitsFlash(), 0) << "no flash set";
    // Even with a flash set, a bitmap with only the ten digit frames has nothing to flash with, so
    // the start is refused and the number stays on show.
    counters->SetWinDigitsFlash(70, 3);
    EXPECT_EQ(counters->StartWinDigitsFlash(), 0) << "ten frames hold no flash";
    Tick(70);
    EXPECT_EQ(Row(ERow::Win, 4), (std::vector<long> { -1, -1, 1, 5 }));
}

TEST_F(CCountersTest, MissingOrUnsetItemsFailCreate)
{
    // In order: no CounterInfo, a value of -1 in it, a bitmap name the script does not define, and
    // ping limits that stop halfway through a pair.
    const char* const broken[] = {
        "    CountersPos = 10, 5, 10, 20, 60, 20, digits, 0, 6, 8\n    CounterPingLimits = 10, 1, 100, 5, 1000, 50\n",
        "    CounterInfo = 7, 1, 4, 5, 3, -1\n    CountersPos = 10, 5, 10, 20, 60, 20, digits, 0, 6, 8\n"
        "    CounterPingLimits = 10, 1, 100, 5, 1000, 50\n",
        "    CounterInfo = 7, 1, 4, 5, 3, 40\n    CountersPos = 10, 5, 10, 20, 60, 20, nobitmap, 0, 6, 8\n"
        "    CounterPingLimits = 10, 1, 100, 5, 1000, 50\n",
        "    CounterInfo = 7, 1, 4, 5, 3, 40\n    CountersPos = 10, 5, 10, 20, 60, 20, digits, 0, 6, 8\n"
        "    CounterPingLimits = 10, 1, 100\n",
    };
    for (const char* data : broken) {
        CResData script;
        std::string text
            = std::string("; script\n{ = Bitmaps\n    digits = digits.bmp, 0, 0, -1, -1\n}\n{ = Data\n") + data + "}\n";
        // The text itself must import, so that the 0 below comes from Create and not from a script
        // that could not be read.
        ASSERT_EQ(script.Import(text.data()), 1) << CurrentError();
        CCounters other;
        EXPECT_EQ(other.Create(&script, this), 0) << data;
    }
}

} // namespace
