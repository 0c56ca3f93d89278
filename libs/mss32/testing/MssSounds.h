#pragma once
// Sounds made by tests: waves, IMA ADPCM waves, MP3 files (LAME), MIDI files,
// the kit's sequence form and compressed banks, written from the formats'
// descriptions (not with the kit's own code).
#include <cstdint>
#include <string>
#include <vector>

namespace msstest {

using Bytes = std::vector<uint8_t>;

// A sine of `ms` milliseconds at `amplitude` (of 32767) and `hz`.
std::vector<int16_t> Sine(int channels, uint32_t rate, uint32_t ms, int amplitude, double hz = 440.0);
// A PCM wave of 16-bit samples, or of 8-bit samples made from them.
Bytes Wave16(int channels, uint32_t rate, const std::vector<int16_t>& samples);
Bytes Wave8(int channels, uint32_t rate, const std::vector<int16_t>& samples);
// An IMA ADPCM wave (format tag 0x11) of the samples, `blockAlign` bytes a block.
Bytes ImaAdpcmWave(int channels, uint32_t rate, const std::vector<int16_t>& samples, uint32_t blockAlign = 256);
// A wave of any format tag with the given data bytes.
Bytes WaveWithTag(uint16_t tag, int channels, uint32_t rate, int bits, uint32_t blockAlign, const Bytes& data);
// An MP3 file (LAME, 128 kbit/s, with its gapless tag).
Bytes Mp3(int channels, uint32_t rate, const std::vector<int16_t>& samples);
// A format-0 MIDI file at 120 beats a minute, 480 ticks a beat: `notes` notes
// of `beatTicks` ticks each on channel 0 (program 0), one after another.
Bytes Midi(int notes, uint32_t beatTicks = 480);
// A MIDI delta time (a variable-length number) appended to a track.
void MidiDelta(Bytes& track, uint32_t ticks);
// A format-0 MIDI file at 480 ticks a beat holding one track.
Bytes MidiFile(const Bytes& track);
// The kit's sequence form of a MIDI file, with one bank chunk ("DLS " or
// "MLS ") when a tag is given.
Bytes Xseq(const Bytes& midi, const char* bankTag = nullptr, const Bytes& bank = {});
// A compressed bank ("MLSZ", size, zlib stream).
Bytes Mls(const Bytes& bank);
// RMS of interleaved samples (on the 0-1 scale) and their peak.
double Rms(const int16_t* samples, size_t count);
int Peak(const int16_t* samples, size_t count);

bool WriteFile(const std::string& path, const Bytes& bytes);

} // namespace msstest
