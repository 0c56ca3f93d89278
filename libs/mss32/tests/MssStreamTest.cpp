// MP3 streams decoded by the mixer.
#include <atomic>

#include "MssTestData.h"

using namespace msstest;

namespace {

// Raised by CountEnd and reset by the test that reads it.
std::atomic<int> s_ends{0};
void CountEnd(TAilStream*)
{
    ++s_ends;
}

// Streams are opened from an MP3 file encoded on the spot. The source tone stays in m_tone, so
// that a test can compare the decoded loudness with it.
class MssStreamTest : public CKitTest {
protected:
    // `ms` is the song's length. A failed open is reported here but still returned as null, so
    // callers assert on the handle before using it.
    TAilStream* Open(uint32_t ms)
    {
        m_tone = Sine(2, 44100, ms, 16000);
        std::string path = ScratchFolder() + "/song.mp3";
        EXPECT_TRUE(WriteFile(path, Mp3(2, 44100, m_tone)));
        TAilStream* s = AIL_open_stream(m_driver, path.c_str(), 0);
        EXPECT_NE(s, nullptr) << AIL_last_error();
        return s;
    }
    std::vector<int16_t> m_tone;
};

} // namespace

TEST_F(MssStreamTest, PlaysToTheEndAndCallsBack)
{
    TAilStream* s = Open(300);
    ASSERT_NE(s, nullptr);
    s_ends = 0;
    AIL_register_stream_callback(s, CountEnd);
    AIL_set_stream_user_data(s, 0, 1234);
    EXPECT_EQ(AIL_stream_user_data(s, 0), 1234);
    int32_t total = 0, current = -1;
    AIL_stream_ms_position(s, &total, &current);
    // MP3 holds whole frames of 1152 samples, about 26 ms at 44100 Hz, so the length can differ
    // from the 300 ms encoded.
    EXPECT_NEAR(total, 300, 30);
    EXPECT_EQ(current, 0);
    EXPECT_EQ(AIL_stream_status(s), AIL_STATUS_STOPPED);

    AIL_start_stream(s);
    EXPECT_EQ(AIL_stream_status(s), AIL_STATUS_PLAYING);
    // 13230 - 2000 = 11230 frames, or about 255 ms: close to the end but still playing. The
    // loudness check skips the first 8000 values, which are 4000 stereo frames.
    std::vector<int16_t> out = Render(44100 * 3 / 10 - 2000);
    EXPECT_NEAR(Rms(out.data() + 8000, out.size() - 8000), Rms(m_tone.data(), m_tone.size()), 0.03);
    AIL_stream_ms_position(s, &total, &current);
    EXPECT_NEAR(current, 255, 10);
    EXPECT_EQ(s_ends.load(), 0);
    // Another second runs well past the end, and the callback has then come exactly once.
    Render(44100);
    EXPECT_EQ(AIL_stream_status(s), AIL_STATUS_DONE);
    EXPECT_EQ(s_ends.load(), 1);
}

TEST_F(MssStreamTest, PauseContinueVolumeAndLoops)
{
    TAilStream* s = Open(200);
    ASSERT_NE(s, nullptr);
    AIL_start_stream(s);
    Render(2000);
    // 1 pauses and 0 continues; a paused stream reports stopped and renders pure silence.
    AIL_pause_stream(s, 1);
    EXPECT_EQ(AIL_stream_status(s), AIL_STATUS_STOPPED);
    std::vector<int16_t> quiet = Render(2000);
    EXPECT_EQ(Peak(quiet.data(), quiet.size()), 0);
    AIL_pause_stream(s, 0);
    EXPECT_EQ(AIL_stream_status(s), AIL_STATUS_PLAYING);

    // Volumes above 127 are cut to 127.
    AIL_set_stream_volume(s, 200);
    EXPECT_EQ(AIL_stream_volume(s), 127);
    AIL_set_stream_volume(s, 0);
    std::vector<int16_t> muted = Render(2000);
    EXPECT_EQ(Peak(muted.data(), muted.size()), 0);
    AIL_set_stream_volume(s, 127);

    // Three plays of 200 ms last 600 ms: the stream still plays after 500 ms and is done after 700
    // ms.
    AIL_set_stream_loop_count(s, 3);
    EXPECT_EQ(AIL_stream_loop_count(s), 3);
    AIL_start_stream(s);
    Render(44100 * 5 / 10);  // two and a half plays
    EXPECT_EQ(AIL_stream_status(s), AIL_STATUS_PLAYING);
    Render(44100 * 2 / 10);
    EXPECT_EQ(AIL_stream_status(s), AIL_STATUS_DONE);

    // A finished stream accepts a new position and reports it without being started.
    AIL_set_stream_ms_position(s, 100);
    int32_t total = 0, current = 0;
    AIL_stream_ms_position(s, &total, &current);
    EXPECT_EQ(current, 100);
}

TEST_F(MssStreamTest, MissingOrDamagedFilesOpenNothing)
{
    std::string dir = ScratchFolder();
    EXPECT_EQ(AIL_open_stream(m_driver, (dir + "/none.mp3").c_str(), 0), nullptr);
    // MP3 frames start with a 0xFF byte, so a file of nothing but 0x11 has no frame to find.
    ASSERT_TRUE(WriteFile(dir + "/bad.mp3", Bytes(5000, 0x11)));
    EXPECT_EQ(AIL_open_stream(m_driver, (dir + "/bad.mp3").c_str(), 0), nullptr);
    EXPECT_NE(std::string(AIL_last_error()), "");
}
