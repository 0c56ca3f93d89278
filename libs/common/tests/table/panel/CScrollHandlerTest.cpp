/*
 * Drives a CScrollHandler with a fake scroll text and a fake clock. SetUp hands the fake to Init;
 * the tests then queue messages, and Pass moves the clock and runs the timers, which is when the
 * handler notices that a scroll has ended. The fake keeps scrolling until a test clears the flag,
 * so that has to happen before the pass meant to see the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/table/panel/CScrollHandler.h"
#include "corekit/ansi/CTimer.h"
#include "corekit/testing/TestGlobals.h"

namespace {

// A scroll text that scrolls for a set number of the handler's ticks.
struct CFakeScroll {
    long SetText(char* text)
    {
        shown.push_back(text);
        return 1;
    }
    long Start(unsigned long interval)
    {
        starts.push_back(interval);
        scrolling = true;
        return 1;
    }
    long IsScrolling() { return scrolling ? 1 : 0; }

    std::vector<std::string> shown;
    std::vector<unsigned long> starts;
    bool scrolling = false;
};

class CScrollHandlerTest : public CGlobalsTest {
protected:
    void SetUp() override
    {
        CGlobalsTest::SetUp();
        ASSERT_EQ(m_handler.Init(&m_scroll), 1);
        xUpdateObjTimers();
    }
    void Pass(unsigned long ms)
    {
        FakeClock::Advance(ms);
        xUpdateObjTimers();
    }

    CFakeScroll m_scroll;
    CScrollHandler m_handler;
};

TEST_F(CScrollHandlerTest, MessagesScrollOneAfterTheOther)
{
    m_handler.AddMessage("Welcome");
    m_handler.AddMessage("Place your bets");
    ASSERT_EQ(m_scroll.shown.size(), 1u);
    EXPECT_EQ(m_scroll.shown[0], std::string("Welcome\x07"));
    EXPECT_EQ(m_scroll.starts, (std::vector<unsigned long> { 20 }));
    Pass(500);
    EXPECT_EQ(m_scroll.shown.size(), 1u);
    m_scroll.scrolling = false;
    // 500 + 99 is 599 ms, one short of the next 100 ms tick; the single millisecond after it
    // reaches 600 and brings the second message.
    Pass(99);
    EXPECT_EQ(m_scroll.shown.size(), 1u);
    Pass(1);
    ASSERT_EQ(m_scroll.shown.size(), 2u);
    EXPECT_EQ(m_scroll.shown[1], std::string("Place your bets\x07"));
    m_scroll.scrolling = false;
    Pass(100);
    EXPECT_EQ(m_scroll.shown.size(), 2u);
    // A message stays counted while it is on show, so the count falls to 0 only after the last
    // scroll has ended.
    EXPECT_EQ(m_handler.GetMessageCount(), 0);
}

TEST_F(CScrollHandlerTest, FlushKeepsTheMessageOnShowAndDropsTheRest)
{
    m_handler.AddMessage("one");
    m_handler.AddMessage("two");
    m_handler.AddMessage("three");
    m_handler.Flush();
    EXPECT_EQ(m_handler.GetMessageCount(), 1);
    m_scroll.scrolling = false;
    Pass(100);
    EXPECT_EQ(m_scroll.shown.size(), 1u);
    // The tick above let go of "one", so the handler is idle and shows a new message at once,
    // without a pass.
    m_handler.AddMessage("four");
    EXPECT_EQ(m_scroll.shown.back(), std::string("four\x07"));
}

TEST_F(CScrollHandlerTest, ExitStopsTheTimer)
{
    m_handler.AddMessage("one");
    m_handler.AddMessage("two");
    m_handler.Exit();
    m_scroll.scrolling = false;
    // Three tick lengths with the scroll at rest would bring up "two" if the timer still ran.
    Pass(300);
    EXPECT_EQ(m_scroll.shown.size(), 1u);
}

TEST_F(CScrollHandlerTest, NoControlIsRefused)
{
    CScrollHandler handler;
    EXPECT_EQ(handler.Init(static_cast<CFakeScroll*>(nullptr)), 0);
    EXPECT_EQ(handler.AddMessage("queued"), 1);
    EXPECT_EQ(handler.GetMessageCount(), 1);
}

} // namespace
