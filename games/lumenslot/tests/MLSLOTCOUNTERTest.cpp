// The poker reel machine's digit counter on a headless window: digits with
// blank leading zeros, the count-up and its steps, the flash after a win
// and the replay that shows everything at once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MLSLOTCOUNTER.h"
#include "corekit/xErrorf.h"
#include "common/testing/MachinePartTestSupport.h"

namespace {

// Four digits, three step pairs, 40 ms a count-up step; digits from the
// "digits" picture, the flash from "strip".
const char* const kItems = "    Count1 = 0, 4, 3, 40\n"
                           "    Count2 = 10, 5, digits, strip, 0, 6, 8\n"
                           "    Count3 = 10, 1, 100, 5, 1000, 25\n";

// Each test gets its own counter built from the three items of kItems, with the fixture itself
// passed to Create as the last argument. A test sets values, moves time on with Tick and reads
// back the frame number in each digit place, so no drawn picture has to be compared.
class MLSLOTCOUNTERTest : public CMachinePartTest {
protected:
    void SetUp() override
    {
        Open(kItems);
        // A failed ASSERT inside Open leaves only Open, so without this check SetUp would go on to
        // build the counter from a script that did not open.
        if (HasFatalFailure())
            return;
        counter = std::make_unique<MLSLOTCOUNTER>();
        ASSERT_EQ(counter->Create(&m_script, "Count1", "Count2", "Count3", this), 1) << CurrentError();
    }
    // Harmless when SetUp returned early, since the pointer is then still null.
    void CloseParts() override { counter.reset(); }
    // Reads the places from left to right. A digit is its own frame number and a blank is -1, so
    // 40 on four places reads -1, -1, 4, 0.
    std::vector<long> Shown()
    {
        std::vector<long> frames;
        for (long i = 0; i < counter->GetDigits(); ++i)
            frames.push_back(counter->ShownFrame(i));
        return frames;
    }
    // Ticks of `ms` until the count-up ends; the values shown after each.
    std::vector<long> CountUp(uint32_t ms, int most = 400)
    {
        // The timer's first pass only arms it.
        xUpdateObjTimers();
        std::vector<long> shown;
        // The cap keeps a counter that never finishes from hanging the test. The longest count
        // here, 5000 in steps of 25, takes 200 ticks.
        for (int i = 0; i < most && counter->IsCounting(); ++i) {
            Tick(ms);
            shown.push_back(counter->GetShown());
        }
        return shown;
    }

    std::unique_ptr<MLSLOTCOUNTER> counter;
};

TEST_F(MLSLOTCOUNTERTest, DigitsShowWithBlankLeadingZerosAndAValueTooLongKeepsThem)
{
    // A counter that was never set already shows a zero in its last place.
    EXPECT_EQ(Shown(), (std::vector<long> { -1, -1, -1, 0 }));
    struct TCase {
        long value;
        std::vector<long> frames;
    };
    // The rows run in order on one counter: the row for 10000 expects the picture left by 1203, so
    // a row put between them changes what it must show.
    const TCase cases[] = {
        { 7, { -1, -1, -1, 7 } },
        { 1203, { 1, 2, 0, 3 } },
        // Five digits do not fit: the last picture stays.
        { 10000, { 1, 2, 0, 3 } },
        { 0, { -1, -1, -1, 0 } },
        { 9999, { 9, 9, 9, 9 } },
        { 40, { -1, -1, 4, 0 } },
    };
    for (const TCase& c : cases) {
        counter->SetCounter(c.value, 1);
        EXPECT_EQ(Shown(), c.frames) << c.value;
    }
}

TEST_F(MLSLOTCOUNTERTest, ARiseCountsUpWithTheStepOfTheFirstLimitNotBelowIt)
{
    struct TCase {
        long rise;
        long step;
    };
    // Pairs (10, 1), (100, 5), (1000, 25); beyond the last limit its step.
    const TCase cases[] = { { 5, 1 }, { 10, 1 }, { 11, 5 }, { 250, 25 }, { 5000, 25 } };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.rise);
        // Starting from zero makes the whole of the next value the rise, whatever the previous row
        // left behind.
        counter->SetCounter(0, 1);
        counter->SetCounter(c.rise, 0);
        // The step is chosen when the value is set, before any tick, while the display still
        // stands at the old value.
        EXPECT_EQ(counter->GetStep(), c.step);
        EXPECT_EQ(counter->GetShown(), 0);
        const std::vector<long> shown = CountUp(40);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), c.rise);
        // The division rounds up because the last step is cut short at the target: a rise of 11 by
        // 5 shows 5, 10, 11, and (11 + 5 - 1) / 5 is 3 ticks.
        EXPECT_EQ(static_cast<long>(shown.size()), (c.rise + c.step - 1) / c.step);
        EXPECT_EQ(shown.front(), c.step < c.rise ? c.step : c.rise);
    }
    counter->SetCounter(250, 1);
    EXPECT_EQ(Shown(), (std::vector<long> { -1, 2, 5, 0 }));
}

TEST_F(MLSLOTCOUNTERTest, ALowerValueOrAnInstantSetShowsAtOnce)
{
    counter->SetCounter(300, 1);
    EXPECT_EQ(counter->IsCounting(), 0);
    // A drop shows at once even though the second argument does not ask for it.
    counter->SetCounter(20, 0);
    EXPECT_EQ(counter->IsCounting(), 0);
    EXPECT_EQ(Shown(), (std::vector<long> { -1, -1, 2, 0 }));
    // A rise while counting starts from the target held, not the value shown.
    counter->SetCounter(80, 0);
    xUpdateObjTimers();
    Tick(40);
    // The count from 20 to 80 is cut off after one step and the display jumps to 80. The new rise
    // is 85 - 80 = 5, hence step 1; measured from the value on display it would be above 10 and
    // take step 5.
    counter->SetCounter(85, 0);
    EXPECT_EQ(counter->GetShown(), 80);
    EXPECT_EQ(counter->GetStep(), 1);
}

TEST_F(MLSLOTCOUNTERTest, AFlashRunsSevenPassesOfSixFramesThenCountsUpWhenPending)
{
    counter->SetCounter(10, 1);
    counter->SetCounter(60, 0);
    // The flash comes after the rise was set and before any tick, so it holds the count-up back
    // with 10 still as the value shown.
    counter->Flash(1);
    xUpdateObjTimers();
    EXPECT_EQ(counter->IsCounting(), 0);
    EXPECT_EQ(counter->IsFlashing(), 1);
    // While it flashes a new value is not taken.
    counter->SetCounter(9, 1);
    EXPECT_EQ(counter->GetTarget(), 60);
    std::vector<long> frames;
    long ticks = 0;
    while (counter->IsFlashing() && ticks < 100) {
        Tick(30);
        ++ticks;
        frames.push_back(counter->ShownFrame(0));
    }
    // Seven passes of six frames, one frame for each 30 ms tick. A flash that never ended would
    // stop at 100 and fail here.
    EXPECT_EQ(ticks, 42);
    // Flash frames are numbered from 10, above the digits 0 to 9, and wrap after six: i = 5 gives
    // 15, i = 6 gives 10 again. The last tick is left out because it ends the flash.
    for (long i = 0; i + 1 < ticks; ++i)
        EXPECT_EQ(frames[static_cast<size_t>(i)], 10 + i % 6) << i;
    // Then the count-up from the value before the win to the new one.
    EXPECT_EQ(counter->IsCounting(), 1);
    EXPECT_EQ(counter->GetShown(), 10);
    const std::vector<long> shown = CountUp(40);
    EXPECT_EQ(shown.back(), 60);
    EXPECT_EQ(Shown(), (std::vector<long> { -1, -1, 6, 0 }));
}

TEST_F(MLSLOTCOUNTERTest, AFlashWithoutPendingShowsTheTargetAndAReplayNeverFlashesOrCounts)
{
    counter->SetCounter(35, 1);
    counter->Flash(0);
    xUpdateObjTimers();
    for (int i = 0; i < 42; ++i)
        Tick(30);
    EXPECT_EQ(counter->IsFlashing(), 0);
    EXPECT_EQ(counter->IsCounting(), 0);
    EXPECT_EQ(Shown(), (std::vector<long> { -1, -1, 3, 5 }));

    replaying = 1;
    // Outside a replay this rise from 35 would be counted up.
    counter->SetCounter(900, 0);
    EXPECT_EQ(counter->IsCounting(), 0);
    EXPECT_EQ(Shown(), (std::vector<long> { -1, 9, 0, 0 }));
    counter->Flash(1);
    EXPECT_EQ(counter->IsFlashing(), 0);
    EXPECT_EQ(Shown(), (std::vector<long> { -1, 9, 0, 0 }));
}

TEST_F(MLSLOTCOUNTERTest, BrokenItemsFailCreateAndAMissingFlashPictureSaysSo)
{
    struct TCase {
        const char* name;
        const char* items;
        const char* error; // null: no text of its own
    };
    // Each row spoils one thing in a set that is otherwise good. In the row with too few pairs,
    // Count1 asks for two step pairs and Count3 holds one.
    const TCase cases[] = {
        { "no first item", "    Count2 = 10, 5, digits, strip, 0, 6, 8\n    Count3 = 10, 1\n", nullptr },
        { "a -1 in the first", "    Count1 = 0, 4, 1, -1\n    Count2 = 10, 5, digits, strip, 0, 6, 8\n"
                               "    Count3 = 10, 1\n", nullptr },
        { "a -1 in the second", "    Count1 = 0, 4, 1, 40\n    Count2 = 10, 5, digits, strip, -1, 6, 8\n"
                                "    Count3 = 10, 1\n", nullptr },
        { "too few pairs", "    Count1 = 0, 4, 2, 40\n    Count2 = 10, 5, digits, strip, 0, 6, 8\n"
                           "    Count3 = 10, 1\n", nullptr },
        { "ten digits", "    Count1 = 0, 10, 1, 40\n    Count2 = 10, 5, digits, strip, 0, 6, 8\n"
                        "    Count3 = 10, 1\n", nullptr },
        // The script names the picture it cannot find.
        { "no digit picture", "    Count1 = 0, 4, 1, 40\n    Count2 = 10, 5, nodigits, strip, 0, 6, 8\n"
                              "    Count3 = 10, 1\n", "Unable to find the \"nodigits\" bitmap in the res file" },
        { "no flash picture", "    Count1 = 0, 4, 1, 40\n    Count2 = 10, 5, digits, noflash, 0, 6, 8\n"
                              "    Count3 = 10, 1\n", "CMLSlotDisplay::InitAnimations: Could not get bitmap" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        CResData script;
        // The script defines only the pictures digits and strip, so nodigits and noflash cannot be
        // found.
        std::string text = std::string("; script\n{ = Bitmaps\n    digits = digits.bmp, 0, 0, -1, -1\n"
                                       "    strip = strip.bmp, 0, 0, -1, -1\n}\n{ = Data\n")
            + c.items + "}\n";
        ASSERT_EQ(script.Import(text.data()), 1) << CurrentError();
        // Plants a known text, so a Create that fails without a text of its own is told apart by
        // "before" still standing.
        xErrorf("%s", "before");
        MLSLOTCOUNTER other;
        EXPECT_EQ(other.Create(&script, "Count1", "Count2", "Count3", this), 0);
        // Holds for the missing pictures too, where the digit count itself was valid.
        EXPECT_EQ(other.GetDigits(), 0);
        EXPECT_EQ(CurrentError(), c.error ? c.error : "before");
    }
}

} // namespace
