#pragma once
// MIDI drivers (a FluidSynth synthesizer mixed into a digital driver), their
// bank layer and the sequences that play on them.
#include <cstdint>
#include <vector>

#include "mss32/Mss32.h"
#include "mss32/MssMidi.h"

struct _fluid_hashtable_t;
struct _fluid_synth_t;

namespace mss {
// Dispatches the sequences' due events and adds the synthesizer's output to
// acc (stereo, `frames` frames). Audio thread, driver locked.
void RenderMidi(TAilMidiDriver* midi, float* acc, int frames, int32_t rate);
} // namespace mss

struct TAilMidiDriver {
    TAilDigDriver* driver = nullptr;
    _fluid_hashtable_t* settings = nullptr;
    _fluid_synth_t* synth = nullptr;
    TAilDlsDevice* dls = nullptr;
    std::vector<TAilSequence*> sequences;
    std::vector<float> left;
    std::vector<float> right;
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
    int32_t volume = 127;
    int32_t loopCount = 1;
    int32_t loopsDone = 0;
    uint32_t status = AIL_STATUS_DONE;
    uint8_t channelVolume[16] = {};  // the song's own controller 7 values
    TAilSequenceCallback callback = nullptr;
    intptr_t user[8] = {};
};
