#pragma once
// A sequence's song rendered once, ahead of time, by a worker with its own
// synthesizer: music that loops for as long as the player stays in a room
// then costs the audio thread a copy, not a synthesizer's work per voice.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mss32/MssMidi.h"

namespace mss {

// How long the notes held at the song's end ring on.
constexpr double kSongTailMs = 2000;

struct TSongCache {
    int32_t rate = 0;
    double lengthMs = 0;
    std::vector<int16_t> main;  // the song from its start, stereo frames
    std::vector<int16_t> tail;  // what rings on after its end
    // Adds the song's frame at `ms` of a pass (times `gain`) to l/r; `again`:
    // a pass after another, whose end still rings into its start. Past the
    // end of the pass only the ring is left.
    void AddFrame(double ms, bool again, float gain, float& l, float& r) const;
};

// Renders `song` at `rate` with the sound font `font`; null when `cancel`
// is set on the way or the synthesizer does not start.
std::shared_ptr<const TSongCache> RenderSong(const TMidiSong& song, int32_t rate, const std::string& font,
                                             const std::atomic<bool>& cancel);

// Tests compare the cached music with the live synthesizer's.
void EnableSongCache(bool enable);
bool SongCacheEnabled();

} // namespace mss
