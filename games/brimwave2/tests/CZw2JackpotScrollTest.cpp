// The mega jackpot's scroll message on the fake clock: a scroll line that
// runs for as long as the test says, the jackpot text it hides and shows
// again, and the message texts made from the script's line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CZw2JackpotScroll.h"
#include "corekit/ansi/CTimer.h"
#include "corekit/testing/TestGlobals.h"

namespace {

TEST(CZw2ScrollMessageTest, TheAmountTakesThePlaceOfItsMarkAndAnyOtherPercentRefusesTheLine)
{
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {
        { "Mega jackpot %s!", "Mega jackpot $5000.00!" },
        { "%s to be won", "$5000.00 to be won" },
        { "Three Jolly Rogers", "Three Jolly Rogers" },
        { "%s and %s", "" },
        { "100% sure: %s", "" },
        { "ends in %", "" },
        { "%d coins", "" },
        { "", "" },
    };
    for (const auto& item : cases)
        EXPECT_EQ(xZw2ScrollMessage(item.format, "$5000.00"), item.expected) << item.format;
}

class CZw2JackpotScrollTest : public CGlobalsTest {
protected:
    std::vector<std::string> texts;
    long starts = 0;
    bool scrolling = false;
    std::vector<long> textShown;
    CZw2JackpotScroll scroll;

    long Init(long interval, const char* format, uint32_t chance)
    {
        CScrollHandler::TScrollTarget target {
            [this](char* text) -> long {
                texts.emplace_back(text);
                return 1;
            },
            [this](unsigned long) -> long {
                ++starts;
                scrolling = true;
                return 1;
            },
            [this]() -> long { return scrolling ? 1 : 0; },
        };
        return scroll.Init(
            interval, format, [chance](uint32_t) { return chance; }, target,
            [this](long show) { textShown.push_back(show); });
    }
    void Pass(unsigned long ms)
    {
        for (unsigned long t = 0; t < ms; t += 20) {
            FakeClock::Advance(20);
            xUpdateObjTimers();
            scroll.Pass();
        }
    }
};

TEST_F(CZw2JackpotScrollTest, AfterItsRandomFirstDelayTheMessageHidesTheJackpotTextWhichComesBackWhenItHasRun)
{
    ASSERT_EQ(Init(1000, "Mega jackpot %s!", 300), 1);
    scroll.SetJackpot(5000, "$5000.00");
    // The first delay: 1000 + 2 x 300 ms.
    Pass(1580);
    EXPECT_TRUE(texts.empty());
    EXPECT_TRUE(textShown.empty());
    Pass(40);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], std::string("Mega jackpot $5000.00!") + CScrollHandler::kStopCode);
    EXPECT_EQ(textShown, std::vector<long>({ 0 }));
    EXPECT_EQ(scroll.GetMessagesSent(), 1);
    // A message still running when the next is due is not doubled.
    Pass(1100);
    EXPECT_EQ(scroll.GetMessagesSent(), 1);
    EXPECT_EQ(scroll.IsScrolling(), 1);
    scroll.SetJackpot(5012.5, "$5012.50");
    scrolling = false;
    Pass(20);
    EXPECT_EQ(textShown.back(), 1);
    // The next repeat sends the new amount and the text makes way again.
    Pass(1000);
    EXPECT_EQ(scroll.GetMessagesSent(), 2);
    EXPECT_EQ(texts.back(), std::string("Mega jackpot $5012.50!") + CScrollHandler::kStopCode);
    EXPECT_EQ(textShown.back(), 0);
}

TEST_F(CZw2JackpotScrollTest, WithoutAJackpotNoMessageGoesAndABadLineOrIntervalIsRefused)
{
    ASSERT_EQ(Init(500, "Jackpot %s", 0), 1);
    Pass(2000);
    EXPECT_EQ(scroll.GetMessagesSent(), 0);
    EXPECT_TRUE(texts.empty());
    // The jackpot text still makes way at each repeat.
    EXPECT_FALSE(textShown.empty());
    EXPECT_EQ(textShown.back(), 0);
    EXPECT_EQ(Init(0, "Jackpot %s", 0), 0);
    EXPECT_EQ(Init(500, "Jackpot %d", 0), 0);
    EXPECT_EQ(Init(500, "", 0), 0);
}

} // namespace
