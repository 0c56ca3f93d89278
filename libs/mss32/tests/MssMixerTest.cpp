// The mixer on SDL's own audio thread: a stress run of the main thread
// against the callback, and output captured by SDL's disk driver, measured
// with sox.
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "MssTestData.h"
#include "mss32/MssSdl.h"

using namespace msstest;

namespace {

std::atomic<int> s_sampleEnds{0};
std::atomic<int> s_streamEnds{0};
void SampleEnd(TAilSample*)
{
    ++s_sampleEnds;
}
void StreamEnd(TAilStream*)
{
    ++s_streamEnds;
}

class MssMixerTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        AIL_shutdown();
        for (const char* name : {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "SDL_DISKAUDIODELAY"}) {
            auto it = m_saved.find(name);
            if (it == m_saved.end())
                continue;
            if (it->second.first)
                setenv(name, it->second.second.c_str(), 1);
            else
                unsetenv(name);
        }
    }
    void SetEnv(const char* name, const std::string& value)
    {
        const char* old = std::getenv(name);
        m_saved.emplace(name, std::make_pair(old != nullptr, old ? std::string(old) : std::string()));
        setenv(name, value.c_str(), 1);
    }
    std::map<std::string, std::pair<bool, std::string>> m_saved;
};

struct TSoxStats {
    double length = 0;
    double rms = 0;
    double peak = 0;
};

// Length, RMS and peak amplitude of the sound in a raw 44100 Hz 16-bit
// stereo capture, with the silence before and after it trimmed by sox.
bool Measure(const std::string& raw, TSoxStats& out)
{
    std::string cmd = std::string(SOX_PROGRAM) + " -t raw -r 44100 -e signed -b 16 -c 2 '" + raw +
                      "' -n silence 1 1 0.5% reverse silence 1 1 0.5% reverse stat 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return false;
    char line[256];
    int found = 0;
    while (std::fgets(line, sizeof(line), p)) {
        double v = 0;
        if (std::sscanf(line, "Length (seconds): %lf", &v) == 1) {
            out.length = v;
            ++found;
        } else if (std::sscanf(line, "RMS     amplitude: %lf", &v) == 1) {
            out.rms = v;
            ++found;
        } else if (std::sscanf(line, "Maximum amplitude: %lf", &v) == 1) {
            out.peak = v;
            ++found;
        }
    }
    return pclose(p) == 0 && found == 3;
}

// Plays one wave through a driver of SDL's disk audio driver and measures
// what reached the file.
bool Capture(const Bytes& wave, const std::string& raw, TSoxStats& stats)
{
    if (AIL_startup() != 1)
        return false;
    TAilDigDriver* d = nullptr;
    TAilPcmFormat f = PcmFormat(44100, 16, 2);
    if (AIL_waveOutOpen(&d, nullptr, -1, &f) != 0)
        return false;
    TAilSample* s = AIL_allocate_sample_handle(d);
    if (!s || !AIL_set_sample_file(s, wave.data(), -1))
        return false;
    AIL_start_sample(s);
    // The disk driver runs as fast as it can write; wait for the sample to
    // be mixed, bounded so that a broken mixer fails instead of hanging.
    for (int i = 0; i < 20000 && AIL_sample_status(s) == AIL_STATUS_PLAYING; ++i)
        SDL_Delay(1);
    if (AIL_sample_status(s) != AIL_STATUS_DONE)
        return false;
    AIL_waveOutClose(d);
    AIL_shutdown();
    return Measure(raw, stats);
}

} // namespace

TEST_F(MssMixerTest, CapturedWaveAndMp3HaveTheirLevelAndLength)
{
    std::string dir = ScratchFolder();
    SetEnv("SDL_AUDIODRIVER", "disk");
    SetEnv("SDL_DISKAUDIODELAY", "0");
    std::vector<int16_t> tone = Sine(2, 44100, 400, 16000, 440);
    const double rms = 16000 / 32768.0 / std::sqrt(2.0);
    const double peak = 16000 / 32768.0;

    SetEnv("SDL_DISKAUDIOFILE", dir + "/wave.raw");
    TSoxStats wave;
    ASSERT_TRUE(Capture(Wave16(2, 44100, tone), dir + "/wave.raw", wave)) << AIL_last_error();
    EXPECT_NEAR(wave.length, 0.4, 0.005);
    EXPECT_NEAR(wave.rms, rms, 0.005);
    EXPECT_NEAR(wave.peak, peak, 0.005);

    Bytes mp3 = Mp3(2, 44100, tone);
    void* pcm = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(AIL_decompress_ASI(mp3.data(), static_cast<uint32_t>(mp3.size()), ".mp3", &pcm, &size, nullptr), 1);
    Bytes decoded(static_cast<uint8_t*>(pcm), static_cast<uint8_t*>(pcm) + size);
    AIL_mem_free_lock(pcm);
    m_saved.erase("SDL_DISKAUDIOFILE");
    SetEnv("SDL_DISKAUDIOFILE", dir + "/mp3.raw");
    TSoxStats fromMp3;
    ASSERT_TRUE(Capture(decoded, dir + "/mp3.raw", fromMp3)) << AIL_last_error();
    // A lossy codec: the level within half a decibel.
    EXPECT_NEAR(fromMp3.length, 0.4, 0.01);
    EXPECT_NEAR(20 * std::log10(fromMp3.rms / rms), 0.0, 0.5);
    EXPECT_NEAR(20 * std::log10(fromMp3.peak / peak), 0.0, 0.5);
}

TEST_F(MssMixerTest, MainThreadAndAudioThreadShareVoicesSafely)
{
    // Small buffers, so that the dummy driver's thread calls back often.
    ASSERT_EQ(AIL_startup(), 1);
    AIL_set_preference(AIL_PREF_CHAIN_ELEMENT_SIZE, 1024);
    TAilDigDriver* d = nullptr;
    TAilPcmFormat f = PcmFormat(44100, 16, 2);
    ASSERT_EQ(AIL_waveOutOpen(&d, nullptr, -1, &f), 0);
    Bytes click = Wave16(1, 44100, Sine(1, 44100, 2, 8000));
    std::string dir = ScratchFolder();
    ASSERT_TRUE(WriteFile(dir + "/s.mp3", Mp3(1, 44100, Sine(1, 44100, 60, 8000))));
    TAilStream* stream = AIL_open_stream(d, (dir + "/s.mp3").c_str(), 0);
    ASSERT_NE(stream, nullptr);
    AIL_register_stream_callback(stream, StreamEnd);
    s_sampleEnds = 0;
    s_streamEnds = 0;
    std::vector<TAilSample*> samples;
    for (int i = 0; i < 8; ++i) {
        samples.push_back(AIL_allocate_sample_handle(d));
        AIL_set_sample_file(samples.back(), click.data(), -1);
        AIL_register_EOS_callback(samples.back(), SampleEnd);
    }
    // Until the audio thread has finished enough voices, keep changing them.
    for (long i = 0; i < 5000000 && (s_sampleEnds < 200 || s_streamEnds < 3); ++i) {
        TAilSample* s = samples[static_cast<size_t>(i) % samples.size()];
        switch (i % 7) {
        case 0: AIL_start_sample(s); break;
        case 1: AIL_set_sample_volume(s, static_cast<int32_t>(i % 128)); break;
        case 2: AIL_set_sample_pan(s, static_cast<int32_t>(i % 128)); break;
        case 3: AIL_sample_status(s); break;
        case 4:
            AIL_release_sample_handle(s);
            samples[static_cast<size_t>(i) % samples.size()] = s = AIL_allocate_sample_handle(d);
            AIL_set_sample_file(s, click.data(), -1);
            AIL_register_EOS_callback(s, SampleEnd);
            break;
        case 5:
            if (AIL_stream_status(stream) != AIL_STATUS_PLAYING)
                AIL_start_stream(stream);
            break;
        default: {
            int32_t total, current;
            AIL_stream_ms_position(stream, &total, &current);
            break;
        }
        }
        if (i % 1000 == 0)
            SDL_Delay(1);
    }
    EXPECT_GE(s_sampleEnds.load(), 200);
    EXPECT_GE(s_streamEnds.load(), 3);
    AIL_waveOutClose(d);
}
