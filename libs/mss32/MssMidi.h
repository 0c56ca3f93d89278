#pragma once
// MIDI data of the kit: standard MIDI files turned into timed events, the
// kit's sequence form ("FORM" "XSEQ", see Mss32.h) and compressed banks.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mss {

// One channel message at its time from the start of the song.
struct TMidiEvent {
    double ms;
    uint8_t status;
    uint8_t data1;
    uint8_t data2;
};

struct TMidiSong {
    std::vector<TMidiEvent> events;  // in time order
    double lengthMs = 0;             // time of the last end of track
};

// Most events and tracks the kit takes from one file.
constexpr size_t kMaxMidiEvents = 2000000;
constexpr uint32_t kMaxMidiTracks = 1024;

bool ParseSmf(const uint8_t* data, uint32_t size, TMidiSong& out);

// The chunks of a sequence image; pointers into the image, null when absent.
struct TSeqImage {
    const uint8_t* smf = nullptr;
    uint32_t smfSize = 0;
    const uint8_t* dls = nullptr;
    uint32_t dlsSize = 0;
    const uint8_t* mls = nullptr;
    uint32_t mlsSize = 0;
};
// False when the image is not a sequence form that fits in `size` bytes.
bool SplitSeqImage(const uint8_t* image, uint32_t size, TSeqImage& out);
// Bytes a "FORM" image claims for itself; 0 when it does not start with "FORM".
uint32_t FormBound(const uint8_t* image);
// A sequence form of the MIDI file and, when given, one bank chunk
// ("DLS " or "MLS ").
std::vector<uint8_t> BuildSeqImage(const uint8_t* smf, uint32_t smfSize, const char* bankTag = nullptr,
                                   const uint8_t* bank = nullptr, uint32_t bankSize = 0);

// Compressed banks: "MLSZ", size (LE32), zlib stream. The size is believed
// only as far as the stream can expand, and memory grows with what it gives.
bool ExpandMls(const uint8_t* image, uint32_t size, std::vector<uint8_t>& out);
std::vector<uint8_t> CompressMls(const uint8_t* bank, uint32_t size);

} // namespace mss
