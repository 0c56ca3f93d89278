// The resting loop's wait in a real X window while a socket is open: data
// on the socket and a key on the window each end it, and with neither it
// lasts its time.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <thread>

#include "corekit/SGlobals.h"
#include "corekit/base/CKeyboardBase.h"
#include "corekit/testing/xvfb/XvfbWindowTest.h"
#include "corekit/win/xPlatform.h"
#include "corekit/xLoopRest.h"

namespace {

constexpr int kWaitMs = 10000;
// A wait that something must end; it never lasts this long unless it
// missed what came.
constexpr uint32_t kLongMs = 30000;
constexpr uint32_t kQuietMs = 300;

enum class EComes { Nothing, SocketData, Key };

struct TCase {
    const char* name;
    EComes comes;
};

const TCase kCases[] = {
    { "nothing comes", EComes::Nothing },
    { "data comes on the socket", EComes::SocketData },
    { "a key is typed", EComes::Key },
};

class XvfbLoopWaitTest : public CXvfbWindowTest {
protected:
    XvfbLoopWaitTest()
        : CXvfbWindowTest({ "XvfbLoopWait", {}, "sans12.xbf", true })
    {
    }
};

TEST_F(XvfbLoopWaitTest, ASocketIsWatchedBesideTheWindowsInput)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    xWatchLoopDescriptor(fds[0]);
    for (const TCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // What came before is taken.
        PumpUntil([] { return false; }, 300);
        TQueueChar key;
        while (glb->keyboard->GetNext(&key)) { }
        ASSERT_EQ(xPlatInputWakes(), 1);
        std::thread late([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (c.comes == EComes::SocketData) {
                EXPECT_EQ(write(fds[1], "x", 1), 1);
            } else if (c.comes == EComes::Key) {
                EXPECT_EQ(Tool({ "key", "F5" }), 0);
            }
        });
        const uint32_t ms = c.comes == EComes::Nothing ? kQuietMs : kLongMs;
        const auto start = std::chrono::steady_clock::now();
        xPlatWaitForInput(ms);
        const auto waited = std::chrono::steady_clock::now() - start;
        late.join();
        if (c.comes == EComes::Nothing) {
            EXPECT_GE(waited, std::chrono::milliseconds(kQuietMs)) << "the wait ended with nothing come";
        } else {
            EXPECT_LT(waited, std::chrono::milliseconds(kLongMs / 2)) << "the wait missed what came";
        }
        if (c.comes == EComes::SocketData) {
            char byte = 0;
            EXPECT_EQ(read(fds[0], &byte, 1), 1);
        }
        if (c.comes == EComes::Key) {
            EXPECT_TRUE(PumpUntil([&] { return glb->keyboard->GetNext(&key) && key.key == XKEY_F5; }, kWaitMs));
        }
    }
    xUnwatchLoopDescriptor(fds[0]);
    close(fds[0]);
    close(fds[1]);
}

} // namespace
