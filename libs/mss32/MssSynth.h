#pragma once
// MIDI drivers (a FluidSynth synthesizer mixed into a digital driver), their
// bank layer and the sequences that play on them.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "mss32/Mss32.h"
#include "mss32/MssMidi.h"
#include "mss32/MssMixer.h"
#include "mss32/MssSongCache.h"

struct _fluid_hashtable_t;
struct _fluid_synth_t;

namespace mss {
// The rate the synthesizer runs at for a driver rate: half of it down to
// 22050 Hz, so that a 44.1 kHz driver pays for half the voices' work; the
// mixer brings it back to the driver's rate.
int32_t SynthRate(int32_t driverRate);
// Voices the synthesizer keeps at most; released tails go first.
constexpr int kSynthPolyphony = 48;

// The channel volumes a sequence asked for: the song's own controller 7
// values, scaled by the sequence's volume.
struct TChannels {
    uint8_t volume[16] = {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100};
    int32_t master = 127;
};

// A synthesizer as every MIDI driver and song renderer uses it; null when
// it does not start or the font does not load (settings freed then too).
_fluid_synth_t* NewSynth(_fluid_hashtable_t*& settings, int32_t rate, const std::string& font);
// Sends one song event; without `notes` only the channels' settings
// (controllers, programs, bends) are kept up.
void SendEvent(_fluid_synth_t* synth, TChannels& channels, const TMidiEvent& e, bool notes);
// Channels back to their power-on state, silent.
void ResetChannels(_fluid_synth_t* synth, TChannels& channels);

// The synthesizer's output as a voice of the mixer, rendered in blocks.
class CSynthVoice final : public CVoice {
public:
    explicit CSynthVoice(_fluid_synth_t* synth) : m_synth(synth) {}

protected:
    bool Pull(TFrame& frame) override;

private:
    static constexpr int kBlock = 64;
    _fluid_synth_t* m_synth;
    float m_left[kBlock] = {};
    float m_right[kBlock] = {};
    int m_pos = kBlock;
};

// Waits until the sequence's song is rendered ahead; false when it plays
// on the live synthesizer (banks of its own, cache switched off, no song).
bool WaitForSongCache(TAilSequence* s);

// Dispatches the sequences' due events and adds the synthesizer's output to
// acc (stereo, `frames` frames); false when it added nothing. Audio thread,
// driver locked.
bool RenderMidi(TAilMidiDriver* midi, float* acc, int frames, int32_t rate);
// Whether RenderMidi would mix anything now (a sequence playing or fading,
// a note still sounding). Under the driver's lock.
bool MidiPlays(TAilMidiDriver* midi);
} // namespace mss

struct TAilMidiDriver {
    TAilDigDriver* driver = nullptr;
    _fluid_hashtable_t* settings = nullptr;
    _fluid_synth_t* synth = nullptr;
    TAilDlsDevice* dls = nullptr;
    std::vector<TAilSequence*> sequences;
    int32_t synthRate = 0;
    std::string font;
    std::vector<float> handOver;  // the live output while the cache takes over
    mss::CSynthVoice* voice = nullptr;
};

struct TAilDlsDevice {
    TAilMidiDriver* midi = nullptr;
    std::vector<TAilDlsBank*> banks;
};

struct TAilDlsBank {
    int fontId = -1;
};

struct TAilSequence {
    TAilMidiDriver* midi = nullptr;
    mss::TMidiSong song;
    bool ready = false;
    double timeMs = 0;
    size_t next = 0;  // index of the next event to send
    mss::TChannels channels;
    int32_t loopCount = 1;
    int32_t loopsDone = 0;
    bool again = false;  // a pass went before this one, its end still rings
    uint32_t status = AIL_STATUS_DONE;
    // The song rendered ahead (driver lock), the worker that renders it and
    // its stop flag.
    std::shared_ptr<const mss::TSongCache> cache;
    std::thread builder;
    std::atomic<bool> cancelBuild{false};
    bool fadeInCache = false;  // the cache takes over from the live synthesizer
    // What still sounds from the cache after a stop or the end: the time in
    // its pass, whether a pass came before, the fade left (1 to 0 over
    // kGlowFadeMs; negative: no fade, the ring plays out).
    bool glowing = false;
    double glowMs = 0;
    bool glowAgain = false;
    double glowFade = -1;
    TAilSequenceCallback callback = nullptr;
    intptr_t user[8] = {};
};
