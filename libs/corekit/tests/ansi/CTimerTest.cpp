#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "corekit/CLList.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CTimer.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xHandler.h"

namespace {

// Every call is logged with the object's name and the interval.
std::vector<std::string> s_log;

class CProbe : public CTimer {
public:
    explicit CProbe(std::string name = "p")
        : m_name(std::move(name))
    {
    }
    void TimerHandler(unsigned long interval) override
    {
        ++calls;
        s_log.push_back(m_name + ":" + std::to_string(interval));
        if (onCall)
            onCall(interval);
    }
    int calls = 0;
    std::function<void(unsigned long)> onCall;

private:
    std::string m_name;
};

class CTimerTest : public CGlobalsTest {
protected:
    void SetUp() override
    {
        CGlobalsTest::SetUp();
        s_log.clear();
    }
    // One timer pass after ms milliseconds.
    static void Pass(uint32_t ms)
    {
        FakeClock::Advance(ms);
        xUpdateObjTimers();
    }
    static long Active() { return glb->activeTimers ? glb->activeTimers->GetNumNodes() : 0; }
    static long Pending() { return glb->pendingTimers ? glb->pendingTimers->GetNumNodes() : 0; }
};

} // namespace

TEST_F(CTimerTest, CalledOncePerIntervalWithCarry)
{
    CProbe probe;
    ASSERT_EQ(probe.AddTimer(100), 1);
    EXPECT_EQ(Pending(), 1);
    Pass(0); // activates the subscription and starts its clock
    EXPECT_EQ(Pending(), 0);
    EXPECT_EQ(Active(), 1);
    std::vector<int> perPass;
    for (int i = 0; i < 10; ++i) {
        const int before = probe.calls;
        Pass(20);
        perPass.push_back(probe.calls - before);
    }
    EXPECT_EQ(perPass, (std::vector<int> { 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 }));
}

TEST_F(CTimerTest, LatePassMakesUpWithTheCarry)
{
    struct TCase {
        uint32_t early; // ms passed since the last call before the late pass
        int calls;
        float carry;
    };
    const TCase cases[] = { { 0, 3, 50.0f }, { 60, 4, 10.0f }, { 40, 3, 90.0f } };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.early);
        CProbe probe;
        probe.AddTimer(100);
        Pass(0);
        Pass(100); // one call, carry 0
        ASSERT_EQ(probe.calls, 1);
        for (uint32_t t = 0; t < c.early; t += 20)
            Pass(20);
        const int before = probe.calls;
        Pass(350);
        EXPECT_EQ(probe.calls - before, c.calls);
        auto* record = static_cast<TActiveTimer*>(glb->activeTimers->Get(0));
        EXPECT_FLOAT_EQ(record->carry, c.carry);
        EXPECT_EQ(record->lastTime, FakeClock::Now());
        EXPECT_EQ(record->lastServe, FakeClock::Now());
        probe.RemoveAllTimers();
        Pass(0);
        EXPECT_EQ(Active(), 0);
    }
}

TEST_F(CTimerTest, HandlerEndsItsOwnSubscriptionMidPass)
{
    CProbe probe;
    probe.AddTimer(100);
    probe.onCall = [&](unsigned long interval) {
        if (probe.calls == 2)
            probe.RemoveTimer(interval);
    };
    Pass(0);
    Pass(300); // three calls due
    EXPECT_EQ(probe.calls, 2);
    EXPECT_EQ(Active(), 0); // gone at the end of the pass
    Pass(1000);
    EXPECT_EQ(probe.calls, 2);
}

TEST_F(CTimerTest, HandlerEndsAnotherSubscription)
{
    CProbe first("a"), second("b");
    first.AddTimer(100);
    second.AddTimer(100);
    first.onCall = [&](unsigned long) { second.RemoveTimer(100); };
    Pass(0);
    Pass(200);
    EXPECT_EQ(s_log, (std::vector<std::string> { "a:100", "a:100" }));
}

TEST_F(CTimerTest, HandlerSubscribesDuringThePass)
{
    CProbe first("a"), late("b");
    first.AddTimer(100);
    first.onCall = [&](unsigned long) { late.AddTimer(50); };
    Pass(0);
    Pass(100);
    // Active at once, clock started in the next pass, first call one interval later.
    EXPECT_EQ(Pending(), 0);
    EXPECT_EQ(Active(), 2);
    Pass(30);
    EXPECT_EQ(late.calls, 0);
    Pass(50);
    EXPECT_EQ(late.calls, 1);
}

TEST_F(CTimerTest, SubscriptionsArePairs)
{
    CProbe probe;
    EXPECT_EQ(probe.AddTimer(500), 1);
    EXPECT_EQ(probe.AddTimer(500), 1);
    EXPECT_EQ(Pending(), 1);
    Pass(0);
    EXPECT_EQ(probe.AddTimer(500), 1); // active and alive already
    EXPECT_EQ(probe.AddTimer(1000), 1);
    Pass(0);
    EXPECT_EQ(Active(), 2);
    Pass(1000);
    EXPECT_EQ(s_log, (std::vector<std::string> { "p:500", "p:500", "p:1000" }));
}

TEST_F(CTimerTest, OrderFollowsSubscriptionOrder)
{
    CProbe a("a"), b("b"), c("c");
    b.AddTimer(10);
    a.AddTimer(10);
    c.AddTimer(10);
    Pass(0);
    Pass(10);
    EXPECT_EQ(s_log, (std::vector<std::string> { "b:10", "a:10", "c:10" }));
}

TEST_F(CTimerTest, RemovingAPendingSubscription)
{
    CProbe probe;
    probe.AddTimer(100);
    probe.AddTimer(200);
    probe.RemoveTimer(100);
    EXPECT_EQ(Pending(), 1);
    Pass(0);
    Pass(400);
    EXPECT_EQ(s_log, (std::vector<std::string> { "p:200", "p:200" }));
}

TEST_F(CTimerTest, SubscribingAgainStartsFromZero)
{
    CProbe probe;
    probe.AddTimer(100);
    Pass(0);
    Pass(90);
    probe.RemoveTimer(100);
    EXPECT_EQ(probe.AddTimer(100), 1); // the old record is dead: a new subscription
    Pass(0);
    EXPECT_EQ(Active(), 1);
    Pass(90);
    EXPECT_EQ(probe.calls, 0);
    Pass(10);
    EXPECT_EQ(probe.calls, 1);
}

TEST_F(CTimerTest, DeletedObjectGetsNoMoreCalls)
{
    auto* doomed = new CProbe("d");
    CProbe other("o");
    doomed->AddTimer(100);
    other.AddTimer(100);
    // The first handler deletes the other object while it is due.
    other.onCall = [](unsigned long) {};
    CProbe killer("k");
    killer.AddTimer(100);
    killer.onCall = [&](unsigned long) {
        delete doomed;
        doomed = nullptr;
    };
    // Order: d, o, k. After the first pass d is gone.
    Pass(0);
    Pass(100);
    EXPECT_EQ(s_log, (std::vector<std::string> { "d:100", "o:100", "k:100" }));
    EXPECT_EQ(Active(), 2);
    s_log.clear();
    Pass(100);
    EXPECT_EQ(s_log, (std::vector<std::string> { "o:100", "k:100" }));
}

TEST_F(CTimerTest, HandlerDeletingItself)
{
    auto* self = new CProbe("s");
    self->AddTimer(10);
    self->onCall = [self](unsigned long) { delete self; };
    Pass(0);
    Pass(50); // five calls due, the first one ends it
    EXPECT_EQ(s_log, (std::vector<std::string> { "s:10" }));
}

TEST_F(CTimerTest, NestedPassFromAHandler)
{
    // A modal loop inside a handler runs the timer pass again; records that
    // die meanwhile are only deleted by the outer pass.
    CProbe outer("o"), inner("i");
    outer.AddTimer(100);
    inner.AddTimer(100);
    int depth = 0;
    outer.onCall = [&](unsigned long) {
        if (depth++ > 0)
            return;
        inner.RemoveTimer(100);
        outer.RemoveTimer(100);
        CProbe fresh("f");
        fresh.AddTimer(5);
        Pass(10);
        Pass(10);
        --depth;
    };
    Pass(0);
    Pass(200); // two calls due for each; outer's first call ends both
    EXPECT_EQ(outer.calls, 1);
    EXPECT_EQ(inner.calls, 0);
    EXPECT_EQ(Active(), 0);
    EXPECT_EQ(Pending(), 0);
}

TEST_F(CTimerTest, MainLoopServesTimersFirst)
{
    CProbe probe;
    probe.AddTimer(20);
    glb->lastFrameTime = FakeClock::Now();
    xHandler();
    FakeClock::Advance(20);
    xHandler();
    EXPECT_EQ(probe.calls, 1);
}

TEST_F(CTimerTest, RefusedSubscriptions)
{
    CProbe probe;
    EXPECT_EQ(probe.AddTimer(0), 0);
    EXPECT_EQ(xAddTimer(nullptr, 100), 0);
    EXPECT_EQ(Pending(), 0);
}

TEST_F(CTimerTest, ObjectOutlivingTheGlobals)
{
    // Subscriptions left at the end go with the globals; the object's
    // destructor then finds nothing to end.
    static CProbe* s_late = nullptr;
    s_late = new CProbe("late");
    s_late->AddTimer(100);
    xUpdateObjTimers();
    struct TLater {
        ~TLater() { delete s_late; }
    };
    static TLater later;
    SUCCEED();
}
