// Samples mixed by a driver whose output the test renders itself.
#include <atomic>

#include "MssTestData.h"

using namespace msstest;

namespace {

// The driver stays paused, so a sample moves on just when a test calls Render, which lets status
// and output be checked at exact frame counts.
class MssSampleTest : public CKitTest {
protected:
    TAilSample* Load(const Bytes& wave)
    {
        // The wave is copied into the fixture first, since callers pass temporaries and the sample
        // is given a pointer to the data.
        m_images.push_back(wave);
        TAilSample* s = AIL_allocate_sample_handle(m_driver);
        // EXPECT, not ASSERT: gtest's fatal checks need a function that returns void, and this one
        // returns the handle.
        EXPECT_NE(s, nullptr);
        AIL_init_sample(s);
        EXPECT_NE(AIL_set_sample_file(s, m_images.back().data(), -1), 0) << AIL_last_error();
        return s;
    }
    std::vector<Bytes> m_images;  // alive while the samples use them
};

// CountEnd just adds to this, so a test sets it to 0 before it counts.
std::atomic<int> s_ends{0};
void CountEnd(TAilSample*)
{
    ++s_ends;
}

} // namespace

// Full volume and centre pan must leave the samples untouched: a mono source comes out bit for bit
// on both channels.
TEST_F(MssSampleTest, PlaysAtFullVolumeExactlyAsWritten)
{
    std::vector<int16_t> tone = Sine(1, 44100, 20, 20000);
    TAilSample* s = Load(Wave16(1, 44100, tone));
    EXPECT_EQ(AIL_sample_status(s), AIL_STATUS_DONE);
    EXPECT_EQ(AIL_sample_volume(s), 127);
    EXPECT_EQ(AIL_sample_pan(s), 64);
    AIL_start_sample(s);
    EXPECT_EQ(AIL_sample_status(s), AIL_STATUS_PLAYING);
    EXPECT_EQ(AIL_active_sample_count(m_driver), 1);
    // 20 ms at 44100 Hz are 882 frames, so 982 are rendered. The output is interleaved, with frame
    // i at out[2 * i] (left) and out[2 * i + 1] (right).
    std::vector<int16_t> out = Render(static_cast<int>(tone.size()) + 100);
    for (size_t i = 0; i < tone.size(); ++i) {
        ASSERT_EQ(out[2 * i], tone[i]) << i;
        ASSERT_EQ(out[2 * i + 1], tone[i]) << i;
    }
    // The 100 frames past the end are silent, and the sample has gone to done without any call to
    // stop it.
    for (size_t i = tone.size(); i < tone.size() + 100; ++i)
        ASSERT_EQ(out[2 * i], 0);
    EXPECT_EQ(AIL_sample_status(s), AIL_STATUS_DONE);
    EXPECT_EQ(AIL_active_sample_count(m_driver), 0);
}

TEST_F(MssSampleTest, VolumePanAndFormats)
{
    // Volume scales linearly by volume / 127, so 64 gives about 0.504. Pan is no simple split: at
    // 64 both sides play at full level, and 0 or 127 silences the opposite side.
    struct Case {
        const char* name;
        bool eightBit;
        int channels;
        uint32_t rate;
        int volume;
        int pan;
        double left;   // expected RMS ratio to the source, left and right
        double right;
    } cases[] = {
        {"half volume", false, 1, 44100, 64, 64, 64 / 127.0, 64 / 127.0},
        {"silent", false, 1, 44100, 0, 64, 0, 0},
        {"left", false, 1, 44100, 127, 0, 1, 0},
        {"right", false, 1, 44100, 127, 127, 0, 1},
        {"8 bits", true, 1, 44100, 127, 64, 1, 1},
        {"stereo", false, 2, 44100, 127, 64, 1, 1},
        {"22050 Hz", false, 1, 22050, 127, 64, 1, 1},
    };
    for (const Case& c : cases) {
        std::vector<int16_t> tone = Sine(c.channels, c.rate, 100, 16000, 220);
        TAilSample* s = Load(c.eightBit ? Wave8(c.channels, c.rate, tone) : Wave16(c.channels, c.rate, tone));
        AIL_set_sample_volume(s, c.volume);
        AIL_set_sample_pan(s, c.pan);
        AIL_start_sample(s);
        // 4410 frames are 100 ms of output, as long as each tone whatever its own rate, so no
        // trailing silence lowers the measured loudness.
        std::vector<int16_t> out = Render(4410);
        std::vector<int16_t> left, right;
        for (size_t i = 0; i < out.size(); i += 2) {
            left.push_back(out[i]);
            right.push_back(out[i + 1]);
        }
        double source = Rms(tone.data(), tone.size());
        // Loudness is compared instead of single samples, because 8-bit data and resampling change
        // individual values.
        EXPECT_NEAR(Rms(left.data(), left.size()) / source, c.left, 0.02) << c.name;
        EXPECT_NEAR(Rms(right.data(), right.size()) / source, c.right, 0.02) << c.name;
        // Released before the next case, so that each rendering holds one sample only.
        AIL_release_sample_handle(s);
    }
}

TEST_F(MssSampleTest, ResampledLengthFollowsTheSourceRate)
{
    // A constant level, not a sine, because the length is found by counting non-zero frames and a
    // sine would add zeros of its own.
    std::vector<int16_t> tone(2205, 10000);  // 100 ms at 22050 Hz
    TAilSample* s = Load(Wave16(1, 22050, tone));
    AIL_start_sample(s);
    // 2205 source frames at half the output rate fill 4410 frames. Rendering 8820 leaves as much
    // silence behind them, so a sample that ran too long would show.
    std::vector<int16_t> out = Render(8820);
    size_t sounding = 0;
    for (size_t i = 0; i < out.size(); i += 2)
        sounding += out[i] != 0;
    EXPECT_NEAR(static_cast<double>(sounding), 4410.0, 3.0);
}

TEST_F(MssSampleTest, LoopsPositionsAndEnd)
{
    std::vector<int16_t> tone(441, 5000);  // 10 ms
    TAilSample* s = Load(Wave16(1, 44100, tone));
    AIL_register_EOS_callback(s, CountEnd);
    s_ends = 0;

    // The count is the number of plays: three of 441 frames make 1323. After 882 frames the sample
    // still plays, and after 882 + 451 = 1333 it is 10 frames past its end. The callback comes
    // once, after the last play.
    AIL_set_sample_loop_count(s, 3);
    AIL_start_sample(s);
    Render(441 * 2);
    EXPECT_EQ(AIL_sample_status(s), AIL_STATUS_PLAYING);
    Render(441 + 10);
    EXPECT_EQ(AIL_sample_status(s), AIL_STATUS_DONE);
    EXPECT_EQ(s_ends.load(), 1);

    AIL_set_sample_loop_count(s, 0);  // endless
    AIL_start_sample(s);
    Render(441 * 20);
    EXPECT_EQ(AIL_sample_status(s), AIL_STATUS_PLAYING);

    AIL_set_sample_loop_count(s, 1);
    AIL_start_sample(s);
    // 5 of 10 ms is about frame 220. The 100 frames rendered next bring the sample to frame 320,
    // where it is stopped.
    AIL_set_sample_ms_position(s, 5);
    int32_t total = 0, current = 0;
    AIL_sample_ms_position(s, &total, &current);
    EXPECT_EQ(total, 10);
    EXPECT_EQ(current, 5);
    Render(100);
    AIL_stop_sample(s);
    EXPECT_EQ(AIL_sample_status(s), AIL_STATUS_STOPPED);
    std::vector<int16_t> paused = Render(441);
    EXPECT_EQ(Peak(paused.data(), paused.size()), 0);
    // Resuming goes on from the stopped position instead of the start, so 441 - 220 - 100 = 121
    // frames are left to sound.
    AIL_resume_sample(s);
    EXPECT_EQ(AIL_sample_status(s), AIL_STATUS_PLAYING);
    std::vector<int16_t> rest = Render(441);
    size_t sounding = 0;
    for (size_t i = 0; i < rest.size(); i += 2)
        sounding += rest[i] != 0;
    EXPECT_NEAR(static_cast<double>(sounding), 441 - 220 - 100, 3.0);
    // One end from the three plays and one from this play; restarting the endless play added none.
    EXPECT_EQ(s_ends.load(), 2);

    AIL_start_sample(s);
    AIL_end_sample(s);
    EXPECT_EQ(AIL_sample_status(s), AIL_STATUS_DONE);
    EXPECT_EQ(s_ends.load(), 2) << "ending by hand calls no callback";
}

TEST_F(MssSampleTest, HandlesAreLimitedAndDataChecked)
{
    // The limit holds although the driver is already open: the third handle is refused with null
    // until one of the two is released.
    AIL_set_preference(AIL_PREF_MIXER_CHANNELS, 2);
    TAilSample* a = AIL_allocate_sample_handle(m_driver);
    TAilSample* b = AIL_allocate_sample_handle(m_driver);
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
    EXPECT_EQ(AIL_allocate_sample_handle(m_driver), nullptr);
    AIL_release_sample_handle(b);
    b = AIL_allocate_sample_handle(m_driver);
    EXPECT_NE(b, nullptr);

    // Compressed data is refused with 0, and the handle stays free as if nothing had been loaded.
    Bytes adpcm = ImaAdpcmWave(1, 22050, Sine(1, 22050, 10, 100));
    EXPECT_EQ(AIL_set_sample_file(a, adpcm.data(), -1), 0);
    EXPECT_EQ(AIL_sample_status(a), AIL_STATUS_FREE);
    // Twelve bytes, the length of a RIFF file header, but with the wrong tag.
    Bytes text{'n', 'o', 'p', 'e', 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(AIL_set_sample_file(a, text.data(), -1), 0);
    // Starting a handle without data has no effect.
    AIL_start_sample(a);
    EXPECT_EQ(AIL_sample_status(a), AIL_STATUS_FREE);
}
