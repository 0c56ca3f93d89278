#pragma once
// Sounds made by the tests themselves: waves, IMA ADPCM waves, MP3 files,
// MIDI files and sequence images, and a kit fixture with a paused driver.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "mss32/Mss32.h"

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
// RMS and peak of a span of interleaved samples (on the 0-1 scale).
double Rms(const int16_t* samples, size_t count);
int Peak(const int16_t* samples, size_t count);

bool WriteFile(const std::string& path, const Bytes& bytes);
// A fresh empty folder for the current test under the working folder.
std::string ScratchFolder();

// The kit started with one paused 44100 Hz 16-bit stereo driver; the test
// renders the output itself.
class CKitTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // `frames` stereo frames of output.
    std::vector<int16_t> Render(int frames);

    TAilDigDriver* m_driver = nullptr;
};

TAilPcmFormat PcmFormat(uint32_t rate, int bits, int channels);

} // namespace msstest
