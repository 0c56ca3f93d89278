// The output device rests (closed, and SDL's audio thread with it) once
// nothing has sounded for a while, and opens again for the next sound. The
// kit's clock is the test's, and the output is mixed by hand.
#include <atomic>

#include "MssTestData.h"
#include "mss32/MssMixer.h"

using namespace msstest;

namespace {

std::atomic<uint32_t> s_now{1000};
uint32_t TestNow()
{
    return s_now.load();
}

class MssDeviceRestTest : public CKitTest {
protected:
    void SetUp() override
    {
        s_now = 1000;
        mss::SetTestClock(TestNow);
        CKitTest::SetUp();
    }
    void TearDown() override
    {
        CKitTest::TearDown();
        mss::SetTestClock(nullptr);
    }
    TAilSample* Load(uint32_t ms)
    {
        m_image = Wave16(1, 44100, Sine(1, 44100, ms, 16000));
        TAilSample* s = AIL_allocate_sample_handle(m_driver);
        EXPECT_NE(s, nullptr);
        AIL_init_sample(s);
        EXPECT_NE(AIL_set_sample_file(s, m_image.data(), -1), 0) << AIL_last_error();
        return s;
    }
    TAilStream* OpenStream(uint32_t ms)
    {
        std::string path = ScratchFolder() + "/song.mp3";
        EXPECT_TRUE(WriteFile(path, Mp3(2, 44100, Sine(2, 44100, ms, 16000))));
        TAilStream* s = AIL_open_stream(m_driver, path.c_str(), 0);
        EXPECT_NE(s, nullptr) << AIL_last_error();
        return s;
    }
    // The clock moved on by ms, then the framework's pass.
    void Later(uint32_t ms)
    {
        s_now += ms;
        AIL_serve();
    }
    Bytes m_image;
};

} // namespace

TEST_F(MssDeviceRestTest, ASilentDeviceRestsAfterTwoSecondsAndASoundOpensItAgain)
{
    TAilSample* s = Load(100);
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(mss::DeviceOpen(m_driver));
    Later(1999);
    EXPECT_TRUE(mss::DeviceOpen(m_driver)) << "silent for less than two seconds";
    Later(1);
    EXPECT_FALSE(mss::DeviceOpen(m_driver)) << "silent for two seconds";

    // The sound is not lost: it plays in full on the device opened for it.
    AIL_start_sample(s);
    EXPECT_TRUE(mss::DeviceOpen(m_driver));
    Later(1999);
    std::vector<int16_t> out = Render(44100 / 10 + 100);
    EXPECT_GT(Rms(out.data(), 4410), 0.2);
    EXPECT_EQ(AIL_sample_status(s), AIL_STATUS_DONE);
    // Silence counts from the last frame mixed, not from the start.
    Later(1999);
    EXPECT_TRUE(mss::DeviceOpen(m_driver));
    Later(1);
    EXPECT_FALSE(mss::DeviceOpen(m_driver));

    // A device that rested plays again for a resumed sample, too.
    AIL_start_sample(s);
    AIL_stop_sample(s);
    Later(2000);
    EXPECT_FALSE(mss::DeviceOpen(m_driver)) << "a paused sample sounds nothing";
    AIL_resume_sample(s);
    EXPECT_TRUE(mss::DeviceOpen(m_driver));
}

TEST_F(MssDeviceRestTest, AVoiceThatPlaysKeepsTheDeviceOpenWhateverTheClockSays)
{
    TAilSample* s = Load(500);
    ASSERT_NE(s, nullptr);
    AIL_start_sample(s);
    // The mixer has not come round yet (a stalled audio thread, say): the
    // playing voice alone keeps the device.
    Later(5000);
    EXPECT_TRUE(mss::DeviceOpen(m_driver));
    AIL_end_sample(s);
    Later(2000);
    EXPECT_FALSE(mss::DeviceOpen(m_driver));

    TAilStream* stream = OpenStream(300);
    ASSERT_NE(stream, nullptr);
    AIL_start_stream(stream);
    EXPECT_TRUE(mss::DeviceOpen(m_driver));
    Later(5000);
    EXPECT_TRUE(mss::DeviceOpen(m_driver));
    AIL_pause_stream(stream, 1);
    Later(2000);
    EXPECT_FALSE(mss::DeviceOpen(m_driver));
    AIL_pause_stream(stream, 0);
    EXPECT_TRUE(mss::DeviceOpen(m_driver));
    AIL_close_stream(stream);
}

TEST_F(MssDeviceRestTest, ADriverClosedWhileItsDeviceRestsAndTheKitShutDownAreClean)
{
    TAilSample* s = Load(50);
    ASSERT_NE(s, nullptr);
    Later(2000);
    ASSERT_FALSE(mss::DeviceOpen(m_driver));
    // Its handles die with it, as with an open device.
    AIL_waveOutClose(m_driver);
    m_driver = nullptr;
    AIL_serve();
    AIL_shutdown();
    AIL_serve();
}
