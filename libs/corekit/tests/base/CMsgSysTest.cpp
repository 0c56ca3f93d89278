/*
 * Checks how messages reach their subscribers: in what order, with what result, and what happens
 * when subscriptions come and go. Probes subscribe to a numbered message type with a priority, and
 * a send calls the matching ones, higher priorities first. Each call appends a line to one shared
 * log, so comparing the log checks the receivers, their order and the arguments at once. The log
 * is emptied before each test, and the subscription list is reached through the globals.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "corekit/CLList.h"
#include "corekit/SGlobals.h"
#include "corekit/base/CMsgSys.h"
#include "corekit/testing/TestGlobals.h"

namespace {

std::vector<std::string> s_log;

class CProbe : public CMsgSys {
public:
    explicit CProbe(std::string name)
        : m_name(std::move(name))
    {
    }
    // The line is logged before the hook runs, so whatever the hook triggers is logged after it.
    // The result is read last, so a hook may still change it.
    long MsgHandler(unsigned long type, long a, long b) override
    {
        s_log.push_back(m_name + ":" + std::to_string(type) + ":" + std::to_string(a) + ":" + std::to_string(b));
        if (onMsg)
            onMsg();
        return result;
    }
    long result = 0;
    std::function<void()> onMsg;

private:
    std::string m_name;
};

class CMsgSysTest : public CGlobalsTest {
protected:
    void SetUp() override
    {
        CGlobalsTest::SetUp();
        s_log.clear();
    }
    // Counts 0 while the list has not been made yet, as before the first use.
    static long Subscriptions() { return glb->msgSysList ? glb->msgSysList->GetNumNodes() : 0; }
};

} // namespace

TEST_F(CMsgSysTest, DescendingPriority)
{
    CProbe p100("100"), m102("-102"), m100("-100"), m101("-101");
    EXPECT_EQ(RegisterMsgSys(&p100, 2, 100), 1);
    EXPECT_EQ(RegisterMsgSys(&m102, 2, -102), 1);
    EXPECT_EQ(RegisterMsgSys(&m100, 2, -100), 1);
    EXPECT_EQ(RegisterMsgSys(&m101, 2, -101), 1);
    EXPECT_EQ(SendMsgSys(2, 0, 0), 1);
    EXPECT_EQ(s_log, (std::vector<std::string> { "100:2:0:0", "-100:2:0:0", "-101:2:0:0", "-102:2:0:0" }));
}

// b subscribes before a although a is constructed first, so neither name nor construction order
// could give this log.
TEST_F(CMsgSysTest, EqualPrioritiesInSubscriptionOrder)
{
    CProbe a("a"), b("b"), c("c");
    RegisterMsgSys(&b, 3, 100);
    RegisterMsgSys(&a, 3, 100);
    RegisterMsgSys(&c, 3, 200);
    SendMsgSys(3, 7, -8);
    EXPECT_EQ(s_log, (std::vector<std::string> { "c:3:7:-8", "b:3:7:-8", "a:3:7:-8" }));
}

// Subscriber, type and priority together identify a subscription: (2, 100) twice counts once,
// while (2, -100) and (3, 100) add one each, making 3.
TEST_F(CMsgSysTest, TripleHeldOnce)
{
    CProbe a("a");
    EXPECT_EQ(RegisterMsgSys(&a, 2, 100), 1);
    EXPECT_EQ(RegisterMsgSys(&a, 2, 100), 1);
    EXPECT_EQ(Subscriptions(), 1);
    EXPECT_EQ(RegisterMsgSys(&a, 2, -100), 1);
    EXPECT_EQ(RegisterMsgSys(&a, 3, 100), 1);
    EXPECT_EQ(Subscriptions(), 3);
    SendMsgSys(2, 0, 0);
    EXPECT_EQ(s_log, (std::vector<std::string> { "a:2:0:0", "a:2:0:0" }));
}

// The result tells whether anyone received the message, not what the handler returned: a handler
// returning 0 still gives 1.
TEST_F(CMsgSysTest, SendResult)
{
    EXPECT_EQ(SendMsgSys(2, 0, 0), 0);
    EXPECT_NE(glb->msgSysList, nullptr); // made on first use
    CProbe a("a");
    RegisterMsgSys(&a, 2, 0);
    EXPECT_EQ(SendMsgSys(9, 0, 0), 0);
    a.result = 0;
    EXPECT_EQ(SendMsgSys(2, 0, 0), 1);
    EXPECT_EQ(RegisterMsgSys(nullptr, 2, 0), 0);
}

TEST_F(CMsgSysTest, UnregisterOne)
{
    CProbe a("a"), b("b");
    RegisterMsgSys(&a, 2, 50);
    RegisterMsgSys(&a, 2, -50);
    RegisterMsgSys(&a, 3, 10);
    RegisterMsgSys(&b, 2, 0);
    UnRegisterMsgSys(&a, 2, -1); // the first type-2 one, whatever its priority
    EXPECT_EQ(Subscriptions(), 3);
    SendMsgSys(2, 0, 0);
    // b at 0 now precedes a, so the subscription at 50 went and the one at -50 stayed.
    EXPECT_EQ(s_log, (std::vector<std::string> { "b:2:0:0", "a:2:0:0" }));
    UnRegisterMsgSys(&a, 2, 49); // no such priority
    EXPECT_EQ(Subscriptions(), 3);
    UnRegisterMsgSys(&a, 2, -50);
    EXPECT_EQ(Subscriptions(), 2);
}

TEST_F(CMsgSysTest, DestructorEndsEverySubscription)
{
    CProbe keep("k");
    RegisterMsgSys(&keep, 2, 0);
    {
        CProbe gone("g");
        RegisterMsgSys(&gone, 2, 1);
        RegisterMsgSys(&gone, 2, -1);
        RegisterMsgSys(&gone, 3, 0);
        EXPECT_EQ(Subscriptions(), 4);
    }
    EXPECT_EQ(Subscriptions(), 1);
    SendMsgSys(2, 0, 0);
    EXPECT_EQ(s_log, (std::vector<std::string> { "k:2:0:0" }));
}

TEST_F(CMsgSysTest, HandlerChangingSubscriptionsDuringDelivery)
{
    // Not something the framework does, but it must not break the walk.
    CProbe a("a"), c("c");
    auto* b = new CProbe("b");
    CProbe late("late");
    RegisterMsgSys(&a, 2, 3);
    RegisterMsgSys(b, 2, 2);
    RegisterMsgSys(&c, 2, 1);
    a.onMsg = [&] {
        delete b; // ends a subscription further down
        b = nullptr;
        // Priority 0 sorts behind the a being called, so the running broadcast still reaches it.
        RegisterMsgSys(&late, 2, 0);
        RegisterMsgSys(&late, 3, 0);
    };
    EXPECT_EQ(SendMsgSys(2, 0, 0), 1);
    EXPECT_EQ(s_log, (std::vector<std::string> { "a:2:0:0", "c:2:0:0", "late:2:0:0" }));
    EXPECT_EQ(Subscriptions(), 4); // b's record went after the broadcast
    a.onMsg = nullptr;
    s_log.clear();
    SendMsgSys(2, 0, 0);
    EXPECT_EQ(s_log, (std::vector<std::string> { "a:2:0:0", "c:2:0:0", "late:2:0:0" }));
}

// The static object deletes the probe at program exit, after the fixture is gone, so a failure
// would show as a crash there, not in this test.
TEST_F(CMsgSysTest, SubscriberOutlivingTheGlobals)
{
    static CProbe* s_late = nullptr;
    s_late = new CProbe("late");
    RegisterMsgSys(s_late, 2, 0);
    struct TLater {
        ~TLater() { delete s_late; }
    };
    static TLater later;
    SUCCEED();
}
