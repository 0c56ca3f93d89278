// The main loop at rest: when nothing is shown, delivered or noted it waits
// for input up to the next deadline instead of a frame, and anything that
// happens keeps it to its frame.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CTimer.h"
#include "corekit/testing/ScreenTestSupport.h"
#include "corekit/win/xPlatform.h"
#include "corekit/xHandler.h"
#include "corekit/xLoopRest.h"

namespace {

constexpr uint32_t kAnyMessage = 0x8001;

// The display's wait, as a test stands in for it: the whole wait passes
// unless input is planted to come after `inputAfter` ms of it.
struct TFakeDisplay {
    std::vector<uint32_t> waits;
    uint32_t inputAfter = 0;
};
TFakeDisplay* s_display = nullptr;

void FakeInputWait(uint32_t ms)
{
    s_display->waits.push_back(ms);
    if (s_display->inputAfter != 0 && s_display->inputAfter < ms) {
        FakeClock::Advance(s_display->inputAfter);
        xPlatPostMessage(nullptr, kAnyMessage, 0, 0);
        s_display->inputAfter = 0;
        return;
    }
    FakeClock::Advance(ms);
}

class CCountingTimer : public CTimer {
public:
    void TimerHandler(unsigned long) override { fired.push_back(FakeClock::Now()); }
    std::vector<uint32_t> fired;
};

// A tick that follows the window once a frame and lets the loop rest.
class CFrameTick : public CCountingTimer {
public:
    bool EndsRest(unsigned long) const override { return false; }
};

class xHandlerRestTest : public CScreenTest {
protected:
    void SetUp() override
    {
        CScreenTest::SetUp();
        MakeScreen(64, 48, 24);
        SetMinimumFrameTime(20);
        SetUpdateTime(20);
        s_display = &m_display;
        xPlatSetInputWait(FakeInputWait);
        glb->lastFrameTime = FakeClock::Now();
    }
    void TearDown() override
    {
        xPlatSetInputWait(nullptr);
        s_display = nullptr;
        CScreenTest::TearDown();
    }
    // One pass that takes `work` ms of the caller's time before it.
    void Pass(uint32_t work = 0)
    {
        FakeClock::Advance(work);
        FakeClock::ClearSleeps();
        m_display.waits.clear();
        xSetXHandlerMayRest();
        xHandler();
    }
    // Passes until the loop rests (at most 10); the length of the rest.
    uint32_t Settle()
    {
        for (int i = 0; i < 10; ++i) {
            Pass();
            if (!m_display.waits.empty())
                return m_display.waits.back();
        }
        return 0;
    }
    // Something a frame puts on the display.
    // Something the next frame puts on the display: an area the windows
    // drew again.
    void ShowSomething()
    {
        const uint32_t shown = xFramesShown();
        ASSERT_EQ(m_screen->ASA(1, 1, 4, 4), 1);
        ASSERT_EQ(m_screen->Validate(), 1);
        ASSERT_EQ(m_screen->FlipPage(), 1);
        EXPECT_EQ(xFramesShown(), shown + 1) << "the frame counts as shown";
    }

    TFakeDisplay m_display;
};

} // namespace

TEST_F(xHandlerRestTest, AStillLoopWaitsForInputUpToItsNextDeadline)
{
    struct Case {
        const char* name;
        std::function<void()> before; // done before the rest is looked at
        uint32_t rest;
    };
    CCountingTimer timer;
    const Case cases[] = {
        { "nothing to wait for: the longest rest", [] {}, 100 },
        { "an object timer due in 35 ms", [&] { ASSERT_EQ(timer.AddTimer(35), 1); }, 35 },
        { "the pass's maximum wait", [] { xSetXHandlerMaxWaitTime(45); }, 45 },
    };
    for (const Case& c : cases) {
        xRemoveTimerAll(&timer);
        ASSERT_EQ(Settle(), 100u) << c.name;
        c.before();
        // The timer joins at the next pass; the maximum wait holds for the
        // pass that follows its request.
        Pass();
        EXPECT_EQ(m_display.waits, (std::vector<uint32_t> { c.rest })) << c.name;
        EXPECT_TRUE(FakeClock::Sleeps().empty()) << c.name;
    }
    xRemoveTimerAll(&timer);
}

TEST_F(xHandlerRestTest, AnythingThatHappensKeepsTheLoopToItsFrame)
{
    struct Case {
        const char* name;
        std::function<void()> happen;
    };
    const Case cases[] = {
        { "a frame shows something", [this] { ShowSomething(); } },
        { "a message comes", [] { xPlatPostMessage(nullptr, kAnyMessage, 0, 0); } },
        { "work is noted (a packet came or went)", [] { xNoteLoopWork(); } },
    };
    for (const Case& c : cases) {
        ASSERT_GT(Settle(), 20u) << c.name;
        c.happen();
        // The pass that sees it and the next keep the frame; then the
        // loop rests again.
        for (int pass = 0; pass < 2; ++pass) {
            Pass(3);
            EXPECT_TRUE(m_display.waits.empty()) << c.name << ", pass " << pass;
            EXPECT_EQ(FakeClock::Sleeps(), (std::vector<uint32_t> { 17 })) << c.name << ", pass " << pass;
        }
        Pass(3);
        EXPECT_EQ(m_display.waits, (std::vector<uint32_t> { 97 })) << c.name;
    }
}

TEST_F(xHandlerRestTest, AHeldRestKeepsTheFrameUntilItIsLetGo)
{
    ASSERT_EQ(Settle(), 100u);
    // Two holders (two open sockets): the loop rests once both let go.
    xHoldLoopRest(1);
    xHoldLoopRest(1);
    for (int i = 0; i < 5; ++i) {
        Pass();
        EXPECT_TRUE(m_display.waits.empty());
    }
    xHoldLoopRest(-1);
    Pass();
    EXPECT_TRUE(m_display.waits.empty()) << "one hold is left";
    xHoldLoopRest(-1);
    EXPECT_EQ(Settle(), 100u);
}

TEST_F(xHandlerRestTest, InputThatComesDuringTheRestIsDeliveredAtTheNextPass)
{
    static std::vector<uint32_t> s_seen;
    s_seen.clear();
    ASSERT_EQ(xPlatRegisterClass("RestTest",
                  [](XHWND, uint32_t message, uint32_t, int32_t) -> long {
                      if (message == kAnyMessage)
                          s_seen.push_back(FakeClock::Now());
                      return 0;
                  }),
        1);
    ASSERT_EQ(Settle(), 100u);
    m_display.inputAfter = 30;
    const uint32_t restStart = FakeClock::Now();
    Pass();
    ASSERT_EQ(m_display.waits, (std::vector<uint32_t> { 100 }));
    EXPECT_EQ(FakeClock::Now(), restStart + 30) << "the rest ends with the input";
    EXPECT_TRUE(s_seen.empty());
    Pass();
    EXPECT_EQ(s_seen, (std::vector<uint32_t> { restStart + 30 }));
    EXPECT_TRUE(m_display.waits.empty()) << "a pass that delivered keeps the frame";
    xPlatUnregisterClass();
}

TEST_F(xHandlerRestTest, ATimerFiresOnTimeThroughRests)
{
    CCountingTimer timer;
    ASSERT_EQ(Settle(), 100u);
    ASSERT_EQ(timer.AddTimer(70), 1);
    // It joins at the start of the next pass and counts from there.
    const uint32_t start = FakeClock::Now();
    for (int i = 0; i < 12; ++i)
        Pass();
    ASSERT_GE(timer.fired.size(), 3u);
    for (size_t i = 0; i < timer.fired.size(); ++i)
        EXPECT_EQ(timer.fired[i], start + 70 * (i + 1)) << "count " << i;
    xRemoveTimerAll(&timer);
}

TEST_F(xHandlerRestTest, ATickThatFollowsTheFrameWaitsOutTheRestAndCatchesUpItsCounts)
{
    CFrameTick tick;
    ASSERT_EQ(Settle(), 100u);
    ASSERT_EQ(tick.AddTimer(20), 1);
    // It joins at the start of the next pass and counts from there; that
    // pass and the ones after it rest as long as they would without it.
    const uint32_t start = FakeClock::Now();
    for (int i = 0; i < 5; ++i) {
        Pass();
        EXPECT_EQ(m_display.waits, (std::vector<uint32_t> { 100 })) << "pass " << i;
    }
    // Each rest's five counts come at the pass after it, none lost.
    ASSERT_EQ(tick.fired.size(), 20u);
    for (size_t i = 0; i < tick.fired.size(); ++i)
        EXPECT_EQ(tick.fired[i], start + 100 * (i / 5 + 1)) << "count " << i;
    xRemoveTimerAll(&tick);
}

TEST_F(xHandlerRestTest, TheUpdateTicksAfterALongRestAreThoseOfTheWorkDone)
{
    // The wait is not counted, so a rest gives no burst of ticks: only the
    // caller's own time between passes counts, as after a frame's sleep.
    ASSERT_EQ(Settle(), 100u);
    glb->updateCarry = 0.0f;
    std::vector<int> ticks;
    for (uint32_t work : { 5u, 5u, 10u, 25u }) {
        Pass(work);
        ticks.push_back(glb->updateTicks);
    }
    EXPECT_EQ(ticks, (std::vector<int> { 0, 0, 1, 1 }));
    EXPECT_FLOAT_EQ(glb->updateCarry, 5.0f);
}

TEST_F(xHandlerRestTest, APassNobodyLetRestKeepsItsFrame)
{
    // A loop that works between its passes (a file check, an unpacking)
    // shows nothing either, yet must not wait.
    ASSERT_EQ(Settle(), 100u);
    for (int i = 0; i < 5; ++i) {
        FakeClock::Advance(4);
        FakeClock::ClearSleeps();
        m_display.waits.clear();
        xHandler();
        EXPECT_TRUE(m_display.waits.empty());
        EXPECT_EQ(FakeClock::Sleeps(), (std::vector<uint32_t>{16}));
    }
    // The permission holds for one pass only.
    xSetXHandlerMayRest();
    xHandler();
    m_display.waits.clear();
    xHandler();
    EXPECT_TRUE(m_display.waits.empty());
}

TEST_F(xHandlerRestTest, WithoutAWaitThatInputCanEndTheLoopKeepsToItsFrame)
{
    xPlatSetInputWait(nullptr);
    EXPECT_EQ(xPlatInputWakes(), 0) << "no window on a display";
    for (int i = 0; i < 5; ++i) {
        Pass();
        EXPECT_EQ(FakeClock::Sleeps(), (std::vector<uint32_t> { 20 }));
    }
}
