// The sound kit's mixer as the audio thread runs it: a driver as the program
// opens it (44100 Hz, 16 bits, stereo, buffers of 2048 frames) rendered by
// hand, playing
//   BM_MixSilence       nothing (every screen without music);
//   BM_MixSongCached    the lobby's tune rendered ahead, looping;
//   BM_MixSongLive      the same tune on the live synthesizer (until its
//                       rendering ahead is done, or with a bank of its own);
//   BM_MixAmbience      the lobby's ambience, a sample that loops;
//   BM_MixLobby         the tune rendered ahead and the ambience together
//                       (the lobby at rest).
// Counter core_percent: the share of one core the mixer takes to keep up
// with real time. The tune and the ambience come from the staged working
// folder.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ThreadSeconds.h"
#include "mss32/Mss32.h"
#include "mss32/MssMidi.h"
#include "mss32/MssMixer.h"
#include "mss32/MssSongCache.h"
#include "mss32/MssSynth.h"

namespace {

constexpr int kRate = 44100;
constexpr int kBufferFrames = 2048;

std::vector<uint8_t> ReadStaged(const char* name)
{
    std::vector<uint8_t> bytes;
    std::string path = std::string(CASINO_STAGE_DIR) + "/" + name;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return bytes;
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    return bytes;
}

// The kit with the lobby's sounds loaded once for every benchmark: the tune
// on two sequences (one rendered ahead, one live) and the ambience.
class CLobbySounds {
public:
    CLobbySounds()
    {
        std::vector<uint8_t> midi = ReadStaged("music/lobby.mid");
        m_ambienceImage = ReadStaged("sounds/ui/lobby_loop.wav");
        if (midi.empty() || m_ambienceImage.empty()) {
            m_error = "no staged music/lobby.mid or sounds/ui/lobby_loop.wav: build everything";
            return;
        }
        m_tune = mss::BuildSeqImage(midi.data(), static_cast<uint32_t>(midi.size()));
        TAilPcmFormat f{};
        f.formatTag = 1;
        f.channels = 2;
        f.samplesPerSec = kRate;
        f.bitsPerSample = 16;
        f.blockAlign = 4;
        f.avgBytesPerSec = kRate * 4;
        if (AIL_startup() != 1 || AIL_waveOutOpen(&m_driver, nullptr, -1, &f) != 0
            || AIL_midiOutOpen(&m_midi, nullptr, -1) != 0) {
            m_error = AIL_last_error();
            return;
        }
        mss::PauseDevice(m_driver, true);
        m_cached = Sequence(true);
        m_live = Sequence(false);
        m_ambience = AIL_allocate_sample_handle(m_driver);
        AIL_init_sample(m_ambience);
        if (!m_cached || !m_live || !m_ambience || AIL_set_sample_file(m_ambience, m_ambienceImage.data(), -1) != 1)
            m_error = std::string("the lobby's sounds do not load: ") + AIL_last_error();
        AIL_set_sample_loop_count(m_ambience, 0);
    }
    const std::string& Error() const { return m_error; }

    // Everything quiet and rung out, then what the benchmark plays.
    void Play(bool cached, bool live, bool ambience)
    {
        AIL_end_sequence(m_cached);
        AIL_end_sequence(m_live);
        AIL_end_sample(m_ambience);
        for (int i = 0; i < 3 * kRate / kBufferFrames; ++i)
            RenderBuffer();
        if (cached)
            AIL_start_sequence(m_cached);
        if (live)
            AIL_start_sequence(m_live);
        if (ambience)
            AIL_start_sample(m_ambience);
    }
    void RenderBuffer()
    {
        mss::Render(m_driver, reinterpret_cast<uint8_t*>(m_out.data()), static_cast<int>(m_out.size() * 2));
        benchmark::DoNotOptimize(m_out.data());
    }

private:
    TAilSequence* Sequence(bool cached)
    {
        mss::EnableSongCache(cached);
        TAilSequence* s = AIL_allocate_sequence_handle(m_midi);
        bool ok = s && AIL_init_sequence(s, m_tune.data(), 0) == 1 && mss::WaitForSongCache(s) == cached;
        mss::EnableSongCache(true);
        if (!ok)
            return nullptr;
        AIL_set_sequence_loop_count(s, 0);
        return s;
    }

    std::string m_error;
    std::vector<uint8_t> m_tune;
    std::vector<uint8_t> m_ambienceImage;
    TAilDigDriver* m_driver = nullptr;
    TAilMidiDriver* m_midi = nullptr;
    TAilSequence* m_cached = nullptr;
    TAilSequence* m_live = nullptr;
    TAilSample* m_ambience = nullptr;
    std::vector<int16_t> m_out = std::vector<int16_t>(2 * kBufferFrames);
};

CLobbySounds& Sounds()
{
    static CLobbySounds sounds;
    return sounds;
}

void Mix(benchmark::State& state, bool cached, bool live, bool ambience)
{
    CLobbySounds& sounds = Sounds();
    if (!sounds.Error().empty()) {
        state.SkipWithError(sounds.Error().c_str());
        return;
    }
    sounds.Play(cached, live, ambience);
    const double start = ThreadSeconds();
    for (auto _ : state)
        sounds.RenderBuffer();
    const double seconds = static_cast<double>(state.iterations()) * kBufferFrames / kRate;
    state.counters["core_percent"] = 100.0 * (ThreadSeconds() - start) / seconds;
}

void BM_MixSilence(benchmark::State& state)
{
    Mix(state, false, false, false);
}
BENCHMARK(BM_MixSilence);

void BM_MixSongCached(benchmark::State& state)
{
    Mix(state, true, false, false);
}
BENCHMARK(BM_MixSongCached);

void BM_MixSongLive(benchmark::State& state)
{
    Mix(state, false, true, false);
}
BENCHMARK(BM_MixSongLive);

void BM_MixAmbience(benchmark::State& state)
{
    Mix(state, false, false, true);
}
BENCHMARK(BM_MixAmbience);

void BM_MixLobby(benchmark::State& state)
{
    Mix(state, true, false, true);
}
BENCHMARK(BM_MixLobby);

} // namespace
