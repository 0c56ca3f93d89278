// Songs rendered ahead into memory.
#include "mss32/MssSongCache.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>

#include "mss32/MssSynth.h"

namespace mss {

namespace {

// Renders a song once into 16-bit stereo frames and plays it back by time. RenderSong feeds the
// song's events to a synthesizer of its own, recording the song into main and the ring of its
// released notes into tail. AddFrame interpolates between stored frames and lays the tail over the
// start of a following pass. This flag is only stored and handed out here; RenderSong does not
// look at it.
std::atomic<bool> s_enabled{true};

// Rendering steps by the block the live synthesizer uses, so that events
// fall on the same frames.
constexpr int kBlock = 64;

int16_t ToPcm(float v)
{
    // Scaled by 32767 both here and in At, so full scale comes back as 1.0. An overdriven 1.2
    // would be 39320 and is held at 32767.
    return static_cast<int16_t>(std::clamp(std::lround(v * 32767.0f), -32767L, 32767L));
}

bool RenderFrames(fluid_synth_t* synth, std::vector<int16_t>& out, size_t frames)
{
    float l[kBlock];
    float r[kBlock];
    size_t n = std::min<size_t>(kBlock, frames);
    std::fill(l, l + kBlock, 0.0f);
    std::fill(r, r + kBlock, 0.0f);
    if (fluid_synth_write_float(synth, static_cast<int>(n), l, 0, 1, r, 0, 1) != FLUID_OK)
        return false;
    for (size_t i = 0; i < n; ++i) {
        out.push_back(ToPcm(l[i]));
        out.push_back(ToPcm(r[i]));
    }
    return true;
}

float At(const std::vector<int16_t>& v, size_t frame, int channel)
{
    size_t i = 2 * frame + static_cast<size_t>(channel);
    // Reading past the end gives silence, so AddFrame can ask for frame f + 1 or a finished tail
    // without checks of its own.
    return i < v.size() ? v[i] * (1.0f / 32767.0f) : 0.0f;
}

} // namespace

void TSongCache::AddFrame(double ms, bool again, float gain, float& l, float& r) const
{
    if (ms < 0)
        return;
    // At 44100 Hz, 10.01 ms is position 441.441: frame 441 blended 0.441 of the way to frame 442.
    double pos = ms * rate / 1000.0;
    auto f = static_cast<size_t>(pos);
    auto frac = static_cast<float>(pos - static_cast<double>(f));
    const size_t mainFrames = main.size() / 2;
    for (int c = 0; c < 2; ++c) {
        float a = At(main, f, c);
        float b = At(main, f + 1, c);
        // The tail of the pass before began at this pass's frame 0, so both are read at the same
        // index.
        if (again) {
            a += At(tail, f, c);
            b += At(tail, f + 1, c);
        }
        if (f >= mainFrames) {
            a += At(tail, f - mainFrames, c);
            b += At(tail, f + 1 - mainFrames, c);
        }
        float v = (a + (b - a) * frac) * gain;
        (c == 0 ? l : r) += v;
    }
}

std::shared_ptr<const TSongCache> RenderSong(const TMidiSong& song, int32_t rate, const std::string& font,
                                             const std::atomic<bool>& cancel)
{
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = NewSynth(settings, rate, font);
    if (!synth)
        return nullptr;
    auto cache = std::make_shared<TSongCache>();
    cache->rate = rate;
    cache->lengthMs = song.lengthMs;
    // Rounded up, so that a last part of a frame is still covered.
    const auto mainFrames = static_cast<size_t>(std::ceil(song.lengthMs * rate / 1000.0));
    const auto tailFrames = static_cast<size_t>(kSongTailMs * rate / 1000.0);
    cache->main.reserve(2 * mainFrames);
    cache->tail.reserve(2 * tailFrames);
    TChannels channels;
    ResetChannels(synth, channels);
    bool ok = true;
    size_t next = 0;
    for (size_t done = 0; ok && done < mainFrames && !cancel; done += kBlock) {
        const double ms = static_cast<double>(done + kBlock) * 1000.0 / rate;
        // Events due by the block's end go out before it is rendered: at 44100 Hz the first block
        // ends at 1.45 ms, so an event at 1 ms sounds from frame 0. The events must be in order of
        // time, as the loop stops at the first later one.
        while (next < song.events.size() && song.events[next].ms <= ms)
            SendEvent(synth, channels, song.events[next++], true);
        ok = RenderFrames(synth, cache->main, std::min<size_t>(kBlock, mainFrames - done));
    }
    for (int ch = 0; ch < 16; ++ch)
        fluid_synth_all_notes_off(synth, ch);
    for (size_t done = 0; ok && done < tailFrames && !cancel; done += kBlock)
        ok = RenderFrames(synth, cache->tail, std::min<size_t>(kBlock, tailFrames - done));
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    // A render broken off midway is dropped whole, so no caller gets a partial song.
    if (!ok || cancel)
        return nullptr;
    return cache;
}

void EnableSongCache(bool enable)
{
    s_enabled = enable;
}

bool SongCacheEnabled()
{
    return s_enabled;
}

} // namespace mss
