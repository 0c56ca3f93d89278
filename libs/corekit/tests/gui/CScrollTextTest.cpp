// Scrolling text on the fake clock: the lead blanks, the pixel steps, the
// pause and stop codes, a restart after Stop, and a font whose blank takes
// no room.
#include <gtest/gtest.h>

#include <string>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CTimer.h"
#include "corekit/gui/CScrollText.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/testing/GuiTestSupport.h"

class CScrollTextTest : public CGuiTest {
protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        m_window = AddWindow(3, 0, 0, 300, 220, 0);
        m_window->log = nullptr;
    }
    void TearDown() override
    {
        m_window->RemoveAllCntrl();
        CGuiTest::TearDown();
    }
    // A text 40 wide at (10, 10): the blank moves 4, so 11 lead blanks.
    void Make(CScrollText& text, const char* content, long pixPerFrame = 1)
    {
        m_content = content;
        ASSERT_EQ(text.Create(m_content.data(), 10, 10, 40, 12, pixPerFrame, 0), 1);
        m_window->AddCntrl(&text);
        ASSERT_EQ(text.Start(kInterval), 1);
        // The subscription starts counting at the next pass.
        xUpdateObjTimers();
    }
    // n timer calls on the fake clock.
    static void Ticks(long n)
    {
        for (long i = 0; i < n; ++i) {
            FakeClock::Advance(kInterval);
            xUpdateObjTimers();
        }
    }

    static constexpr unsigned long kInterval = 40;
    CRecordingWindow* m_window = nullptr;
    std::string m_content;
};

TEST_F(CScrollTextTest, TheTextEntersFromTheRightBehindItsLeadBlanks)
{
    CScrollText text;
    Make(text, "AB");
    EXPECT_EQ(text.GetLead(), 11);
    EXPECT_EQ(std::string(text.GetCopy()), std::string(11, ' ') + "AB");
    EXPECT_EQ(text.GetID(), kStaticId);
    EXPECT_TRUE(text.IsScrolling());
    Ticks(3);
    EXPECT_EQ(text.GetPosition(), 0);
    EXPECT_EQ(text.GetPixelOffset(), 3);
    Ticks(1);
    EXPECT_EQ(text.GetPosition(), 1);
    EXPECT_EQ(text.GetPixelOffset(), 0);
    // 11 blanks of 4, then 'A' of 5 + 1: the text wraps round to the start.
    Ticks(40 + 6 + 6);
    EXPECT_EQ(text.GetPosition(), 0);
}

TEST_F(CScrollTextTest, APauseCodeHoldsForTwentyFiveCallsAUnit)
{
    CScrollText text;
    Make(text, "\x03" "AB", 2);
    // 44 pixels of blanks at 2 a call: position 11, the code.
    Ticks(22);
    EXPECT_EQ(text.GetPosition(), 11);
    EXPECT_EQ(text.GetPause(), 0);
    Ticks(1);
    EXPECT_EQ(text.GetPause(), 75);
    EXPECT_EQ(text.GetPosition(), 12);
    Ticks(75);
    EXPECT_EQ(text.GetPause(), 0);
    EXPECT_EQ(text.GetPixelOffset(), 0);
    Ticks(1);
    EXPECT_EQ(text.GetPixelOffset(), 2);
}

TEST_F(CScrollTextTest, AStopCodeStopsAndARestartReadsNothing)
{
    CScrollText text;
    Make(text, "A\x07", 4);
    Ticks(11 + 2);
    EXPECT_EQ(text.GetPosition(), 12);
    Ticks(1);
    EXPECT_FALSE(text.IsScrolling());
    EXPECT_EQ(text.GetCopy(), nullptr);
    // Start again without a new text: the timer runs and reads nothing.
    ASSERT_EQ(text.Start(kInterval), 1);
    Ticks(10);
    EXPECT_EQ(text.GetPosition(), 0);
    EXPECT_EQ(text.GetPixelOffset(), 0);
    // A new text scrolls again.
    static char again[] = "B";
    text.SetText(again);
    Ticks(5);
    EXPECT_EQ(text.GetPosition(), 5);
}

TEST_F(CScrollTextTest, AFontWhoseBlankTakesNoRoomGetsNoLeadBlanks)
{
    ASSERT_EQ(m_font.font.SetBasic(' ', 103, 0), 1);
    CScrollText text;
    Make(text, "A B");
    EXPECT_EQ(text.GetLead(), 0);
    Ticks(6);
    EXPECT_EQ(text.GetPosition(), 2);
    Ticks(6);
    EXPECT_EQ(text.GetPosition(), 0);
}

TEST_F(CScrollTextTest, TheGlyphsMoveLeftOnTheScreen)
{
    CScrollText text;
    Make(text, "A", 4);
    auto firstA = [&] {
        m_screen->FillRect(0, 0, 320, 240, TRGBA(0, 0, 0));
        text.Draw(0, 0, 0);
        for (long x = 10; x < 50; ++x)
            if (Pixel(x, 14) == TBoxFont::Colour('A'))
                return x;
        return -1L;
    };
    Ticks(1);
    EXPECT_EQ(firstA(), -1);
    Ticks(8);
    const long entered = firstA();
    ASSERT_GT(entered, 10);
    Ticks(2);
    EXPECT_EQ(firstA(), entered - 8);
}

TEST_F(CScrollTextTest, OnlyAStepThatChangesThePictureIsDrawnAndNoStepCountsAsAChange)
{
    // A pause, a wrap round to the lead blanks and a gap of blanks: steps
    // with the text in sight, steps with nothing of it in sight, held steps.
    CScrollText text;
    Make(text, "AB\x01" "C          D", 3);
    auto picture = [&] {
        m_screen->FillRect(0, 0, 320, 240, TRGBA(0, 0, 0));
        text.Draw(0, 0, 0);
        std::vector<uint8_t> seen;
        for (long y = 10; y < 22; ++y)
            for (long x = 10; x < 50; ++x) {
                const TRGBA c = Pixel(x, y);
                seen.insert(seen.end(), { c.r, c.g, c.b });
            }
        return seen;
    };
    auto& shadows = m_screen->m_shadowCount[m_screen->m_page];
    Ticks(1);
    std::vector<uint8_t> last = picture();
    long drawn = 0;
    long held = 0;
    // More than one round of the text.
    for (long step = 0; step < 220; ++step) {
        shadows = 0;
        const long changes = m_manager->Changes();
        Ticks(1);
        const std::vector<uint8_t> now = picture();
        const bool changed = now != last;
        EXPECT_EQ(shadows > 0, changed) << "step " << step << " at " << text.GetPosition();
        // A new look of a still control leaves the still pointer's pass
        // at rest.
        EXPECT_EQ(m_manager->Changes(), changes) << "step " << step;
        (changed ? drawn : held) += 1;
        last = now;
    }
    EXPECT_GT(drawn, 40);
    EXPECT_GT(held, 40);
}
