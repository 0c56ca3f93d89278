#pragma once
// Wave images: parsing within a known bound, IMA ADPCM decoding, building
// 16-bit PCM waves, and telling the kit's file types apart.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mss {

constexpr int32_t kWavePcm = 1;
constexpr int32_t kWaveImaAdpcm = 0x11;

struct TWave {
    int32_t format = 0;
    int32_t channels = 0;
    uint32_t rate = 0;
    int32_t bits = 0;
    uint32_t blockAlign = 0;
    uint32_t samplesPerBlock = 0;
    const uint8_t* data = nullptr;
    uint32_t dataSize = 0;
    uint32_t frames = 0;
};

// Reads a RIFF wave of at most `size` bytes; false (with the kit's error) when
// it is not one or a field is out of range. A PCM wave must be 8 or 16 bits.
bool ParseWave(const uint8_t* image, uint32_t size, TWave& out);
// Bytes a RIFF image claims for itself (its length field + 8); 0 when the
// image does not start with "RIFF". Used where a call gives no size: the
// framework identifies every image with AIL_file_type first, which refuses
// images shorter than they claim.
uint32_t RiffBound(const uint8_t* image);
// Decodes a parsed IMA ADPCM wave to interleaved 16-bit frames.
bool DecodeImaAdpcm(const TWave& wave, std::vector<int16_t>& out);
// A canonical 44-byte-header PCM wave of 16-bit frames.
std::vector<uint8_t> MakeWave16(int32_t channels, uint32_t rate, const int16_t* samples, size_t sampleCount);
// The kit's file type number of an image (AIL_FILE_*).
int32_t FileType(const uint8_t* image, uint32_t size);
// Whether the four bytes at p start an MPEG-1/2/2.5 layer 3 frame header.
bool IsMp3FrameHeader(const uint8_t* p);

} // namespace mss
