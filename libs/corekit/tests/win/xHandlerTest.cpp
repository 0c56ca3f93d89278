/*
 * Runs the main loop's pass and its message delivery against a fake clock. A timing test plants
 * glb->lastFrameTime, moves the clock by the time a pass is said to have taken, calls xHandler and
 * reads the ticks, the carry and the sleeps it left behind. The delivery tests call xWindowProc
 * directly with small receivers that log what reaches them, or post messages and let one pass pump
 * them. Both halves share the globals that the fixture sets up afresh, so registrations and the
 * quit flag start clean in each fixture test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/win/CWinMsg.h"
#include "corekit/win/SSysGlobals.h"
#include "corekit/win/xPlatform.h"
#include "corekit/xHandler.h"

class xHandlerTest : public CGlobalsTest {
protected:
    void SetUp() override
    {
        // The base comes first: the setters after it work on the globals it provides. With frame
        // and tick both at 20 ms, the numbers in the tests follow from 20.
        CGlobalsTest::SetUp();
        SetMinimumFrameTime(20);
        SetUpdateTime(20);
    }
};

TEST_F(xHandlerTest, SlowPassCountsAtMost250Ms)
{
    glb->lastFrameTime = FakeClock::Now();
    // Of the 600 ms only 250 count: 250 / 20 gives 12 ticks and leaves 10 ms as carry. Uncounted
    // time is dropped, since 600 ms would have given 30 ticks and no carry.
    FakeClock::Advance(600);
    EXPECT_EQ(xHandler(), 0);
    EXPECT_EQ(glb->updateTicks, 12);
    EXPECT_FLOAT_EQ(glb->updateCarry, 10.0f);
    EXPECT_TRUE(FakeClock::Sleeps().empty());
}

TEST_F(xHandlerTest, CarryAccumulatesAcrossPasses)
{
    glb->lastFrameTime = FakeClock::Now();
    // 30 ms passes: no sleep, one tick each, and the carry of 10 ms turns
    // into a second tick every other pass.
    std::vector<int> ticks;
    for (int i = 0; i < 4; ++i) {
        FakeClock::Advance(30);
        xHandler();
        ticks.push_back(glb->updateTicks);
    }
    EXPECT_EQ(ticks, (std::vector<int>{1, 2, 1, 2}));
    EXPECT_FLOAT_EQ(glb->updateCarry, 0.0f);
}

TEST_F(xHandlerTest, SleepRule)
{
    // The sleep is what is left of the 20 ms frame: 17 ms elapsed leaves 3, 0 leaves 20, and 20 or
    // more leaves none.
    struct Case { uint32_t elapsed; std::vector<uint32_t> sleeps; };
    const Case cases[] = {
        {19, {}},    // a wait of 1 ms does not sleep
        {17, {3}},
        {0, {20}},
        {20, {}},
        {40, {}},
    };
    for (const Case& c : cases) {
        glb->lastFrameTime = FakeClock::Now();
        FakeClock::Advance(c.elapsed);
        // The clock's list of sleeps grows from pass to pass, so it is emptied before each case is
        // compared.
        FakeClock::ClearSleeps();
        xHandler();
        EXPECT_EQ(FakeClock::Sleeps(), c.sleeps) << "elapsed " << c.elapsed;
        // The sleep is not counted in the next pass.
        EXPECT_EQ(glb->lastFrameTime, FakeClock::Now());
    }
}

TEST_F(xHandlerTest, NoSleepWithoutMinimumFrameTime)
{
    SetMinimumFrameTime(0);
    glb->lastFrameTime = FakeClock::Now();
    xHandler();
    EXPECT_TRUE(FakeClock::Sleeps().empty());
}

TEST_F(xHandlerTest, MaxWaitSmallestRequestOfAPassWins)
{
    glb->lastFrameTime = FakeClock::Now();
    xSetXHandlerMaxWaitTime(5);
    // The larger second request must not replace the first: the pass sleeps 5 ms, not 10 and not
    // the frame's 20. The request is used up by that pass, which the cleared maxWaitSet shows.
    xSetXHandlerMaxWaitTime(10);
    xHandler();
    EXPECT_EQ(FakeClock::Sleeps(), (std::vector<uint32_t>{5}));
    EXPECT_EQ(glb->maxWaitSet, 0);

    // The next pass without a request sleeps the full wait.
    FakeClock::ClearSleeps();
    xHandler();
    EXPECT_EQ(FakeClock::Sleeps(), (std::vector<uint32_t>{20}));

    // A negative request means 20 ms.
    xSetXHandlerMaxWaitTime(-3);
    EXPECT_EQ(glb->maxWait, 20);
    EXPECT_EQ(glb->maxWaitSet, 1);
}

namespace {
// RecordWait is a plain function without captured state, so its log lives at namespace scope and
// the test has to clear it first.
std::vector<unsigned long> s_waits;
void RecordWait(unsigned long ms)
{
    s_waits.push_back(ms);
}
} // namespace

TEST_F(xHandlerTest, WaitModeUsesCallbackOrSleep)
{
    s_waits.clear();
    // In this mode the callback receives the 20 ms and the pass does not sleep itself. Without a
    // callback the same mode falls back to the ordinary sleep.
    xSetXHandlerWaitMode(1);
    SetWaitTimeOrSocketsCallback(RecordWait);
    glb->lastFrameTime = FakeClock::Now();
    xHandler();
    EXPECT_EQ(s_waits, (std::vector<unsigned long>{20}));
    EXPECT_TRUE(FakeClock::Sleeps().empty());

    SetWaitTimeOrSocketsCallback(nullptr);
    xHandler();
    EXPECT_EQ(FakeClock::Sleeps().size(), 1u);
}

TEST_F(xHandlerTest, ClockGoingBackwardsCountsZero)
{
    // The last frame lies 1000 ms ahead of the clock. Taken as an unsigned difference that would
    // be a huge elapsed time; it counts as 0 instead, so there are no ticks and the whole 20 ms
    // are slept.
    glb->lastFrameTime = FakeClock::Now() + 1000;
    FakeClock::ClearSleeps();
    xHandler();
    EXPECT_EQ(glb->updateTicks, 0);
    EXPECT_EQ(FakeClock::Sleeps(), (std::vector<uint32_t>{20}));
}

TEST_F(xHandlerTest, QuitMessageEndsThePassWithItsCode)
{
    xPlatPostQuitMessage(7);
    glb->lastFrameTime = FakeClock::Now();
    // A value no pass here would produce, so that an update step run after the quit message would
    // show.
    glb->updateTicks = 99;
    EXPECT_EQ(xHandler(), 7);
    // The steps after the message pump did not run.
    EXPECT_EQ(glb->updateTicks, 99);
    EXPECT_TRUE(FakeClock::Sleeps().empty());
}

TEST(xTimeDiffTest, Wrap)
{
    EXPECT_EQ(xTimeDiff(5, 10), 5u);
    EXPECT_EQ(xTimeDiff(10, 10), 0u);
    EXPECT_EQ(xTimeDiff(10, 5), 0xFFFFFFFAu);
    // Across the wrap the result is the distance from the start to 0xFFFFFFFF plus the end value:
    // 0x0F + 0x10 = 0x1F.
    EXPECT_EQ(xTimeDiff(0xFFFFFFF0u, 0x10u), 0x1Fu);
}

namespace {

// Answers every message with one fixed result and logs the message numbers. Several recorders may
// share an order list, where each adds its id; the list must outlive them.
class CRecorder : public CWinMsg {
public:
    explicit CRecorder(long result, std::vector<int>* order = nullptr, int id = 0)
        : m_result(result), m_order(order), m_id(id) {}
    long WinMsgHandler(XHWND, uint32_t message, uint32_t, int32_t) override
    {
        calls.push_back(message);
        if (m_order)
            m_order->push_back(m_id);
        return m_result;
    }
    std::vector<uint32_t> calls;

private:
    long m_result;
    std::vector<int>* m_order;
    int m_id;
};

} // namespace

TEST_F(xHandlerTest, EveryRegistrationCalledFirstNonZeroWins)
{
    std::vector<int> order;
    CRecorder first(0, &order, 1), second(7, &order, 2), third(9, &order, 3);
    ASSERT_EQ(RegisterWinMsg(&first, 256), 1);
    ASSERT_EQ(RegisterWinMsg(&second, 256), 1);
    ASSERT_EQ(RegisterWinMsg(&third, 256), 1);
    // Registering the same pair again still reports 1 but adds no second entry: the order below
    // holds a single 2.
    ASSERT_EQ(RegisterWinMsg(&second, 256), 1); // held once
    // The results are 0, 7 and 9. The first that is not zero is returned, yet the third receiver
    // is still called.
    EXPECT_EQ(xWindowProc(nullptr, 256, 65, 0), 7);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(xHandlerTest, RegisteredMessageNeverReachesDefaultProcedure)
{
    // The default procedure turns a system close command into a close
    // message, which would raise the quit flag.
    CRecorder receiver(0);
    EXPECT_EQ(xWindowProc(nullptr, XWM_SYSCOMMAND, XSC_CLOSE, 0), 0);
    RegisterWinMsg(&receiver, XWM_SYSCOMMAND);
    EXPECT_EQ(xWindowProc(nullptr, XWM_SYSCOMMAND, XSC_CLOSE, 0), 0);
    // The return value is 0 with and without a receiver, so only this count shows that the message
    // was delivered to it.
    EXPECT_EQ(receiver.calls.size(), 1u);
    EXPECT_EQ(xDoUserWantToQuit(), 0);
}

TEST_F(xHandlerTest, CloseOnlyRaisesTheQuitFlag)
{
    EXPECT_EQ(xDoUserWantToQuit(), 0);
    EXPECT_EQ(xWindowProc(nullptr, XWM_CLOSE, 0, 0), 0);
    EXPECT_EQ(xDoUserWantToQuit(), 1);
    // The framework never clears it itself.
    xHandler();
    EXPECT_EQ(xDoUserWantToQuit(), 1);
    xSetUserWantToQuit(0);
    EXPECT_EQ(xDoUserWantToQuit(), 0);

    CRecorder receiver(5);
    RegisterWinMsg(&receiver, XWM_CLOSE);
    // A receiver's result is returned, but it does not stop the close from raising the flag, which
    // was reset just above.
    EXPECT_EQ(xWindowProc(nullptr, XWM_CLOSE, 0, 0), 5);
    EXPECT_EQ(xDoUserWantToQuit(), 1);
}

TEST_F(xHandlerTest, UnregisterAllRemovesAdjacentRegistrations)
{
    CRecorder a(1), b(2);
    // Seven neighbouring registrations, with one of another receiver among them: a removal that
    // steps past the entry following an erased one would leave some behind.
    for (uint32_t m = 600; m < 607; ++m)
        RegisterWinMsg(&a, m);
    RegisterWinMsg(&b, 603);
    UnRegisterWinMsgAll(&a);
    for (uint32_t m = 600; m < 607; ++m)
        xWindowProc(nullptr, m, 0, 0);
    EXPECT_TRUE(a.calls.empty());
    EXPECT_EQ(b.calls, (std::vector<uint32_t>{603}));

    UnRegisterWinMsg(&b, 603);
    xWindowProc(nullptr, 603, 0, 0);
    EXPECT_EQ(b.calls.size(), 1u);
}

TEST_F(xHandlerTest, DestroyedReceiverIsUnregistered)
{
    auto* receiver = new CRecorder(3);
    RegisterWinMsg(receiver, 700);
    delete receiver;
    // The destructor has to take the entry out. A result of 3 would mean the freed receiver was
    // still called.
    EXPECT_EQ(xWindowProc(nullptr, 700, 0, 0), 0);
}

namespace {

// Removes (and destroys) another receiver while a message is delivered.
class CKiller : public CWinMsg {
public:
    // Holds the address of the caller's pointer, so the handler can null it and the test can see
    // that the deletion took place.
    explicit CKiller(CWinMsg** victim) : m_victim(victim) {}
    long WinMsgHandler(XHWND, uint32_t, uint32_t, int32_t) override
    {
        delete *m_victim;
        *m_victim = nullptr;
        return 0;
    }

private:
    CWinMsg** m_victim;
};

} // namespace

TEST_F(xHandlerTest, HandlerMayRemoveAnotherReceiverDuringDelivery)
{
    CWinMsg* victim = new CRecorder(4);
    CKiller killer(&victim);
    RegisterWinMsg(&killer, 701);
    // The order matters: the killer is called first, while the victim's entry is still waiting in
    // the same delivery. The result 0 instead of 4 shows that the victim was passed over.
    RegisterWinMsg(victim, 701);
    EXPECT_EQ(xWindowProc(nullptr, 701, 0, 0), 0);
    EXPECT_EQ(victim, nullptr);
}

TEST_F(xHandlerTest, PostedMessagesReachReceiversThroughThePump)
{
    ASSERT_EQ(xInit(0, nullptr), 1);
    CRecorder receiver(0);
    RegisterWinMsg(&receiver, XWM_KEYDOWN);
    xPlatPostMessage(sglb->mainWindow, XWM_KEYDOWN, 'A', 1);
    xPlatPostMessage(sglb->mainWindow, XWM_KEYDOWN, 'B', 1);
    // One pass empties the queue: both key messages arrive in it, not one a pass.
    xHandler();
    EXPECT_EQ(receiver.calls.size(), 2u);
    xExit();
}

TEST(xPriorityTest, FixedScale)
{
    long value = 0;
    EXPECT_EQ(xGetPriority(value), 1);
    EXPECT_EQ(value, 50);
    // The calls report success but move nothing: the value reads 50 before and after them.
    EXPECT_EQ(xSetPriority(90), 1);
    EXPECT_EQ(xIncPriority(80), 1);
    EXPECT_EQ(xDecPriority(80), 1);
    xGetPriority(value);
    EXPECT_EQ(value, 50);
}
