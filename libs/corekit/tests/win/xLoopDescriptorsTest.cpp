// The wait of a resting loop on the descriptors it watches beside the
// display's: what ends it, and what it notes as the loop's work.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <thread>

#include "corekit/testing/TestGlobals.h"
#include "corekit/win/xPlatform.h"
#include "corekit/xLoopRest.h"

namespace {

// A pipe whose read end stands for a socket or the display's connection.
struct TPipe {
    int read = -1;
    int write = -1;
    TPipe()
    {
        int fds[2];
        if (pipe(fds) == 0) {
            read = fds[0];
            write = fds[1];
        }
    }
    ~TPipe()
    {
        CloseWrite();
        if (read >= 0)
            close(read);
    }
    TPipe(const TPipe&) = delete;
    TPipe& operator=(const TPipe&) = delete;
    bool Put() const { return ::write(write, "x", 1) == 1; }
    void CloseWrite()
    {
        if (write >= 0)
            close(write);
        write = -1;
    }
};

enum class EComes { Nothing, DataBefore, DataDuring, HangUp, DisplayInput, Both };

struct TCase {
    const char* name;
    bool watched; // the socket's pipe is watched (else watched and let go)
    EComes comes;
    EPlatWake ends;
};

// A wait that nothing ends lasts kShortMs; one that something must end is
// given kLongMs, which it never reaches unless the wait missed it.
constexpr uint32_t kShortMs = 20;
constexpr uint32_t kLongMs = 20000;

const TCase kCases[] = {
    { "nothing comes", true, EComes::Nothing, EPlatWake::TimedOut },
    { "data waits on a watched socket", true, EComes::DataBefore, EPlatWake::Watched },
    { "data comes during the wait", true, EComes::DataDuring, EPlatWake::Watched },
    { "the peer hangs up", true, EComes::HangUp, EPlatWake::Watched },
    { "input comes on the display", true, EComes::DisplayInput, EPlatWake::Display },
    { "both come", true, EComes::Both, EPlatWake::Watched },
    { "data on a socket let go", false, EComes::DataBefore, EPlatWake::TimedOut },
};

class xLoopDescriptorsTest : public CGlobalsTest { };

TEST_F(xLoopDescriptorsTest, TheWaitEndsForWhatComesOnTheDisplayOrAWatchedDescriptor)
{
    for (const TCase& c : kCases) {
        SCOPED_TRACE(c.name);
        TPipe socket;
        TPipe display;
        ASSERT_GE(socket.read, 0);
        ASSERT_GE(display.read, 0);
        const size_t before = xLoopDescriptorCount();
        xWatchLoopDescriptor(socket.read);
        EXPECT_EQ(xLoopDescriptorCount(), before + 1);
        if (!c.watched)
            xUnwatchLoopDescriptor(socket.read);
        std::thread late;
        switch (c.comes) {
        case EComes::Nothing:
            break;
        case EComes::DataBefore:
            ASSERT_TRUE(socket.Put());
            break;
        case EComes::DataDuring:
            late = std::thread([&socket] {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                EXPECT_TRUE(socket.Put());
            });
            break;
        case EComes::HangUp:
            socket.CloseWrite();
            break;
        case EComes::DisplayInput:
            ASSERT_TRUE(display.Put());
            break;
        case EComes::Both:
            ASSERT_TRUE(display.Put());
            ASSERT_TRUE(socket.Put());
            break;
        }
        const uint32_t work = xLoopWorkNoted();
        const uint32_t ms = c.ends == EPlatWake::TimedOut ? kShortMs : kLongMs;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(xPlatWaitForDescriptors(display.read, ms), c.ends);
        const auto waited = std::chrono::steady_clock::now() - start;
        if (late.joinable())
            late.join();
        if (c.ends == EPlatWake::TimedOut) {
            EXPECT_GE(waited, std::chrono::milliseconds(kShortMs)) << "the wait ended before its time";
        }
        // Data on a socket is the loop's work until its owner takes it; the
        // display's input is seen by the loop itself.
        EXPECT_EQ(xLoopWorkNoted() - work, c.ends == EPlatWake::Watched ? 1u : 0u);
        if (c.watched)
            xUnwatchLoopDescriptor(socket.read);
        EXPECT_EQ(xLoopDescriptorCount(), before);
    }
}

TEST_F(xLoopDescriptorsTest, WithoutADisplayOnlyTheWatchedDescriptorsEndTheWait)
{
    TPipe socket;
    ASSERT_GE(socket.read, 0);
    xWatchLoopDescriptor(socket.read);
    EXPECT_EQ(xPlatWaitForDescriptors(-1, kShortMs), EPlatWake::TimedOut);
    ASSERT_TRUE(socket.Put());
    EXPECT_EQ(xPlatWaitForDescriptors(-1, kLongMs), EPlatWake::Watched);
    xUnwatchLoopDescriptor(socket.read);
}

// The write end of a pipe stands for a socket that can be written: one
// whose connection has just been made, or any connected one.
TEST_F(xLoopDescriptorsTest, ASocketThatCanBeWrittenEndsTheWaitOnlyWhileItIsWatchedAsConnecting)
{
    struct TConnectCase {
        const char* name;
        bool connecting;
        bool letGo; // watched as connecting, then let go of that
        EPlatWake ends;
    };
    const TConnectCase cases[] = {
        { "its connection is made", true, false, EPlatWake::Watched },
        { "it is connected", false, false, EPlatWake::TimedOut },
        { "its connection was seen made", true, true, EPlatWake::TimedOut },
    };
    for (const TConnectCase& c : cases) {
        SCOPED_TRACE(c.name);
        TPipe socket;
        ASSERT_GE(socket.write, 0);
        xWatchLoopDescriptor(socket.write);
        xWatchLoopDescriptorConnecting(socket.write, c.connecting);
        if (c.letGo)
            xWatchLoopDescriptorConnecting(socket.write, false);
        const uint32_t work = xLoopWorkNoted();
        EXPECT_EQ(xPlatWaitForDescriptors(-1, c.ends == EPlatWake::TimedOut ? kShortMs : kLongMs), c.ends);
        EXPECT_EQ(xLoopWorkNoted() - work, c.ends == EPlatWake::Watched ? 1u : 0u);
        xUnwatchLoopDescriptor(socket.write);
    }
}

// A link asks before each read whether its socket may have data; the answer
// must never hide data, a hang-up or a descriptor the loop does not watch.
TEST_F(xLoopDescriptorsTest, AskingWhetherADescriptorMayBeReadNeverHidesDataOrAHangUp)
{
    TPipe idle;
    TPipe busy;
    TPipe gone;
    TPipe unwatched;
    ASSERT_GE(idle.read, 0);
    ASSERT_GE(busy.read, 0);
    ASSERT_GE(gone.read, 0);
    ASSERT_GE(unwatched.read, 0);
    xWatchLoopDescriptor(idle.read);
    xWatchLoopDescriptor(busy.read);
    xWatchLoopDescriptor(gone.read);
    ASSERT_TRUE(busy.Put());
    gone.CloseWrite();
    // Two passes of a loop that asks about each of its links once a pass.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_FALSE(xLoopDescriptorMayRead(idle.read));
        EXPECT_TRUE(xLoopDescriptorMayRead(busy.read));
        EXPECT_TRUE(xLoopDescriptorMayRead(gone.read));
        EXPECT_TRUE(xLoopDescriptorMayRead(unwatched.read));
    }
    // Data that comes after a look is seen at the next question about that
    // descriptor, however soon it comes.
    EXPECT_FALSE(xLoopDescriptorMayRead(idle.read));
    ASSERT_TRUE(idle.Put());
    EXPECT_TRUE(xLoopDescriptorMayRead(idle.read));
    // A descriptor let go may always be read: nobody looks at it any more.
    char c = 0;
    ASSERT_EQ(::read(idle.read, &c, 1), 1);
    EXPECT_FALSE(xLoopDescriptorMayRead(idle.read));
    xUnwatchLoopDescriptor(idle.read);
    EXPECT_TRUE(xLoopDescriptorMayRead(idle.read));
    xUnwatchLoopDescriptor(busy.read);
    xUnwatchLoopDescriptor(gone.read);
}

// Data that waited before the watch began is not hidden by a look taken
// before it; a descriptor watched twice stays watched until let go twice.
TEST_F(xLoopDescriptorsTest, ADescriptorWatchedLateOrTwiceIsAnsweredForWhatItHolds)
{
    TPipe early;
    TPipe late;
    ASSERT_GE(early.read, 0);
    ASSERT_GE(late.read, 0);
    xWatchLoopDescriptor(early.read);
    EXPECT_FALSE(xLoopDescriptorMayRead(early.read));
    ASSERT_TRUE(late.Put());
    xWatchLoopDescriptor(late.read);
    EXPECT_TRUE(xLoopDescriptorMayRead(late.read));
    xWatchLoopDescriptor(early.read);
    xUnwatchLoopDescriptor(early.read);
    EXPECT_FALSE(xLoopDescriptorMayRead(early.read));
    ASSERT_TRUE(early.Put());
    EXPECT_EQ(xPlatWaitForDescriptors(-1, kLongMs), EPlatWake::Watched);
    EXPECT_TRUE(xLoopDescriptorMayRead(early.read));
    xUnwatchLoopDescriptor(early.read);
    xUnwatchLoopDescriptor(late.read);
    EXPECT_EQ(xPlatWaitForDescriptors(-1, kShortMs), EPlatWake::TimedOut);
}

} // namespace
