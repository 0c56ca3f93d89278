// What the mixer writes, sample for sample: each case plays music, samples
// or a stream on a driver of one output format and renders it in uneven
// pieces; a digest of every byte is compared with the one kept in
// data/mix/<case>.txt. The mixer's arithmetic may be made faster, but what a
// player hears must not change by one bit. A missing digest is written from
// its case and the test fails, so that a new digest is always looked at.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <ostream>

#include "MssTestData.h"
#include "mss32/MssMidi.h"
#include "mss32/MssMixer.h"
#include "mss32/MssSongCache.h"
#include "mss32/MssSynth.h"

using namespace msstest;

namespace {

// A second of three instruments at 120 beats a minute, 480 ticks a beat:
// piano and strings (softer, panned, bent) with a bass drum and hi-hat; the
// strings are held to the end, so that a pass rings into the next.
Bytes Tune()
{
    Bytes track;
    auto at = [&](uint32_t delta, std::initializer_list<uint8_t> bytes) {
        MidiDelta(track, delta);
        track.insert(track.end(), bytes);
    };
    at(0, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});
    at(0, {0xC0, 0});
    at(0, {0xC1, 48});
    at(0, {0xB1, 7, 80});
    at(0, {0xB1, 10, 30});
    at(0, {0x90, 60, 100});
    at(0, {0x91, 67, 90});
    at(0, {0x99, 36, 110});
    at(240, {0x99, 42, 80});
    at(240, {0x80, 60, 64});
    at(0, {0x90, 64, 96});
    at(0, {0xE1, 0x00, 0x48});
    at(0, {0x99, 38, 100});
    at(240, {0x99, 42, 70});
    at(240, {0x80, 64, 64});
    at(0, {0x81, 67, 64});
    at(0, {0xFF, 0x2F, 0x00});
    const Bytes v = MidiFile(track);
    return mss::BuildSeqImage(v.data(), static_cast<uint32_t>(v.size()));
}

uint64_t Fnv1a(const Bytes& bytes)
{
    uint64_t h = 14695981039346656037ull;
    for (uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

// The kit started with one driver of the case's format, paused: the case
// renders it by hand.
class CMixCase {
public:
    CMixCase(uint32_t rate, int bits, int channels)
    {
        EXPECT_EQ(AIL_startup(), 1) << AIL_last_error();
        // Short buffers: closing waits for the idle audio thread's nap of one.
        AIL_set_preference(AIL_PREF_CHAIN_ELEMENT_SIZE, 256);
        TAilPcmFormat f = PcmFormat(rate, bits, channels);
        EXPECT_EQ(AIL_waveOutOpen(&m_driver, nullptr, -1, &f), 0) << AIL_last_error();
        mss::PauseDevice(m_driver, true);
        m_frameBytes = channels * bits / 8;
        m_rate = rate;
    }
    ~CMixCase()
    {
        if (m_seq)
            AIL_release_sequence_handle(m_seq);
        AIL_shutdown();
    }
    // `ms` milliseconds of output in pieces of `piece` frames at most.
    void Render(uint32_t ms, int piece)
    {
        auto frames = static_cast<int>(static_cast<uint64_t>(ms) * m_rate / 1000);
        while (frames > 0) {
            int n = std::min(piece, frames);
            size_t at = m_out.size();
            m_out.resize(at + static_cast<size_t>(n) * m_frameBytes);
            mss::Render(m_driver, m_out.data() + at, n * m_frameBytes);
            frames -= n;
        }
    }
    // The tune on a sequence, rendered ahead (waited for) or live.
    TAilSequence* Song(bool cached)
    {
        mss::EnableSongCache(cached);
        EXPECT_EQ(AIL_midiOutOpen(&m_midi, nullptr, -1), 0) << AIL_last_error();
        m_seq = AIL_allocate_sequence_handle(m_midi);
        m_image = Tune();
        EXPECT_EQ(AIL_init_sequence(m_seq, m_image.data(), 0), 1) << AIL_last_error();
        EXPECT_EQ(mss::WaitForSongCache(m_seq), cached);
        mss::EnableSongCache(true);
        return m_seq;
    }
    TAilSample* Sample(Bytes wave, int volume, int pan, int loops)
    {
        m_waves.push_back(std::move(wave));
        TAilSample* s = AIL_allocate_sample_handle(m_driver);
        AIL_init_sample(s);
        EXPECT_EQ(AIL_set_sample_file(s, m_waves.back().data(), -1), 1) << AIL_last_error();
        AIL_set_sample_volume(s, volume);
        AIL_set_sample_pan(s, pan);
        AIL_set_sample_loop_count(s, loops);
        AIL_start_sample(s);
        return s;
    }
    // A loud 16-bit stereo tone, a soft 8-bit mono one at a low rate panned
    // right and a mono one near full scale: together they clip.
    void ThreeSamples()
    {
        Sample(Wave16(2, 22050, Sine(2, 22050, 300, 20000, 330)), 100, 30, 3);
        Sample(Wave8(1, 11025, Sine(1, 11025, 200, 12000, 523)), 127, 127, 2);
        Sample(Wave16(1, 32000, Sine(1, 32000, 250, 30000, 196)), 127, 64, 1);
    }
    TAilStream* Stream(const std::string& folder)
    {
        std::string path = folder + "/tone.mp3";
        EXPECT_TRUE(WriteFile(path, Mp3(2, 44100, Sine(2, 44100, 400, 16000, 440))));
        TAilStream* s = AIL_open_stream(m_driver, path.c_str(), 0);
        EXPECT_NE(s, nullptr) << AIL_last_error();
        AIL_set_stream_volume(s, 90);
        AIL_set_stream_loop_count(s, 2);
        AIL_start_stream(s);
        return s;
    }
    const Bytes& Out() const { return m_out; }

private:
    TAilDigDriver* m_driver = nullptr;
    TAilMidiDriver* m_midi = nullptr;
    TAilSequence* m_seq = nullptr;
    Bytes m_image;
    std::vector<Bytes> m_waves;
    Bytes m_out;
    int m_frameBytes = 0;
    uint32_t m_rate = 0;
};

struct TMixCase {
    const char* name;
    uint32_t rate;
    int bits;
    int channels;
    std::function<void(CMixCase&, const std::string& folder)> play;
    bool sounds = true;
};

void LoopingSong(CMixCase& c, const std::string&)
{
    TAilSequence* s = c.Song(true);
    AIL_set_sequence_loop_count(s, 0);
    AIL_set_sequence_volume(s, 90, 0);
    AIL_start_sequence(s);
    c.Render(2200, 777);
}

void SongEndsAndRings(CMixCase& c, const std::string&)
{
    TAilSequence* s = c.Song(true);
    AIL_set_sequence_loop_count(s, 2);
    AIL_start_sequence(s);
    c.Render(4200, 1000);
}

void SongStopsFadesAndResumes(CMixCase& c, const std::string&)
{
    TAilSequence* s = c.Song(true);
    AIL_set_sequence_loop_count(s, 0);
    AIL_start_sequence(s);
    c.Render(400, 333);
    AIL_stop_sequence(s);
    c.Render(300, 256);
    AIL_resume_sequence(s);
    AIL_set_sequence_volume(s, 50, 0);
    c.Render(300, 4096);
    AIL_end_sequence(s);
    c.Render(300, 100);
}

void LiveSong(CMixCase& c, const std::string&)
{
    TAilSequence* s = c.Song(false);
    AIL_set_sequence_loop_count(s, 2);
    AIL_set_sequence_volume(s, 100, 0);
    AIL_start_sequence(s);
    c.Render(1500, 1000);
}

void Samples(CMixCase& c, const std::string&)
{
    c.ThreeSamples();
    c.Render(1100, 1000);
}

void SongWithSamples(CMixCase& c, const std::string&)
{
    TAilSequence* s = c.Song(true);
    AIL_set_sequence_loop_count(s, 0);
    AIL_start_sequence(s);
    c.Render(300, 500);
    c.ThreeSamples();
    c.Render(1200, 700);
}

void Stream(CMixCase& c, const std::string& folder)
{
    c.Stream(folder);
    c.Render(1000, 900);
}

void Silence(CMixCase& c, const std::string&)
{
    TAilSample* s = c.Sample(Wave16(1, 44100, Sine(1, 44100, 10, 20000, 440)), 127, 64, 1);
    AIL_stop_sample(s);
    c.Render(100, 300);
}

const TMixCase kCases[] = {
    {"looping song", 44100, 16, 2, LoopingSong},
    {"song ends and rings", 44100, 16, 2, SongEndsAndRings},
    {"song stops fades resumes", 44100, 16, 2, SongStopsFadesAndResumes},
    {"live song", 44100, 16, 2, LiveSong},
    {"samples", 44100, 16, 2, Samples},
    {"song with samples", 44100, 16, 2, SongWithSamples},
    {"stream", 44100, 16, 2, Stream},
    {"silence", 44100, 16, 2, Silence, false},
    {"song with samples 44100 16-bit mono", 44100, 16, 1, SongWithSamples},
    {"samples 11025 8-bit stereo", 11025, 8, 2, Samples},
    {"live song 48000 16-bit stereo", 48000, 16, 2, LiveSong},
    {"samples 22050 8-bit mono", 22050, 8, 1, Samples},
};

void PrintTo(const TMixCase& t, std::ostream* os)
{
    *os << t.name;
}

// A case's name as a test name and a file name: letters and digits.
std::string Slug(const char* name)
{
    std::string slug = name;
    for (char& c : slug)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return slug;
}

class MssMixGoldenTest : public ::testing::TestWithParam<TMixCase> {};

} // namespace

INSTANTIATE_TEST_SUITE_P(Cases, MssMixGoldenTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TMixCase>& info) { return Slug(info.param.name); });

TEST_P(MssMixGoldenTest, WritesTheSameBytesAsBefore)
{
    const TMixCase& t = GetParam();
    std::string digest;
    {
        CMixCase c(t.rate, t.bits, t.channels);
        t.play(c, ScratchFolder());
        char hex[40];
        std::snprintf(hex, sizeof(hex), "%016llx %zu", static_cast<unsigned long long>(Fnv1a(c.Out())),
                      c.Out().size());
        digest = hex;
        // A digest of silence where music should sound would keep a fault.
        const uint8_t quiet = t.bits == 8 ? 0x80 : 0;
        bool heard = std::any_of(c.Out().begin(), c.Out().end(), [quiet](uint8_t b) { return b != quiet; });
        EXPECT_EQ(heard, t.sounds);
    }
    const std::string path = std::string(CASINO_TEST_DATA) + "/mix/" + Slug(t.name) + ".txt";
    std::string golden;
    if (!std::getline(std::ifstream(path), golden)) {
        std::ofstream(path) << digest << '\n';
        FAIL() << "no digest yet: written to " << path << "; look at it and run again";
    }
    EXPECT_EQ(digest, golden);
}

// The conversion to output samples, at the edges where rounding and holding
// decide: halves go away from zero, values beyond full scale are held, and
// what the library's rounding could not hold (not a number, infinities,
// beyond the long range) came out as the lowest sample.
TEST(MssOutputSampleTest, EdgesRoundAndHoldAsBefore)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        float value;
        int16_t pcm16;
        uint8_t pcm8;
    } cases[] = {
        {"silence", 0.0f, 0, 128},
        {"half a 16-bit step up", 0.5f / 32768, 1, 128},
        {"half a 16-bit step down", -0.5f / 32768, -1, 128},
        {"just under half a step", std::nextafter(0.5f, 0.0f) / 32768, 0, 128},
        {"a step and a half", 1.5f / 32768, 2, 128},
        {"half an 8-bit step up", 0.5f / 128, 128, 129},
        {"half an 8-bit step down", -0.5f / 128, -128, 127},
        {"full scale up", 1.0f, 32767, 255},
        {"full scale down", -1.0f, -32768, 0},
        {"just under full scale", 32766.5f / 32768, 32767, 255},
        {"beyond full scale up", 3.0f, 32767, 255},
        {"beyond full scale down", -3.0f, -32768, 0},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), -32768, 0},
        {"infinity", inf, -32768, 0},
        {"minus infinity", -inf, -32768, 0},
        {"beyond the long range", 1e30f, -32768, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mss::Pcm16(c.value), c.pcm16) << c.name;
        EXPECT_EQ(mss::Pcm8(c.value), c.pcm8) << c.name;
    }
}

// Everywhere else the same as the library's rounding and a clamp.
TEST(MssOutputSampleTest, EveryLevelRoundsAsTheLibraryDid)
{
    uint32_t x = 12345;
    for (int i = 0; i < 400000; ++i) {
        x = x * 1664525u + 1013904223u;
        // Levels up to 1.25, and every fourth one on a half step of 16 bits.
        float v = (static_cast<float>(x >> 8) / 16777216.0f - 0.5f) * 2.5f;
        if (i % 4 == 0)
            v = (std::floor(v * 32768.0f) + 0.5f) / 32768.0f;
        long s16 = std::clamp(std::lround(v * 32768.0f), -32768L, 32767L);
        long s8 = std::clamp(std::lround(v * 128.0f) + 128, 0L, 255L);
        ASSERT_EQ(mss::Pcm16(v), s16) << v;
        ASSERT_EQ(mss::Pcm8(v), s8) << v;
    }
}
