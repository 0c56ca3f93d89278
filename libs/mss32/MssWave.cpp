// Wave images and file type detection.
#include "mss32/MssWave.h"

#include <algorithm>
#include <cstring>

#include "mss32/MssKit.h"
#include "mss32/MssMidi.h"

namespace mss {

namespace {

// Tag of an extensible format chunk. The tag that counts then sits in the first two bytes of the
// sub-format GUID, which ParseWave reads at offset 24.
constexpr int32_t kWaveExtensible = 0xFFFE;

// Indexed by the whole nibble. Bit 8 is only the sign, so both halves are the same: small
// differences shrink the step, large ones grow it.
const int kImaIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
const int kImaStepTable[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// Running state of one channel. DecodeImaAdpcm loads it from each block header, and Next carries
// it from nibble to nibble within the block.
struct TImaState {
    int predictor = 0;
    int index = 0;

    int16_t Next(uint8_t nibble)
    {
        int step = kImaStepTable[index];
        // The eighth of a step is added whatever the bits say, and the three low bits add a
        // quarter, a half and a whole step. From predictor 0 and index 0 (step 7), nibble 7 gives
        // 0 + 1 + 3 + 7 = 11, and the index moves to 8.
        int diff = step >> 3;
        if (nibble & 1)
            diff += step >> 2;
        if (nibble & 2)
            diff += step >> 1;
        if (nibble & 4)
            diff += step;
        predictor += (nibble & 8) ? -diff : diff;
        predictor = std::clamp(predictor, -32768, 32767);
        // The clamp keeps the index inside the 89-entry step table. It moves after the step was
        // read, so a nibble affects the step of the next one only.
        index = std::clamp(index + kImaIndexTable[nibble & 15], 0, 88);
        return static_cast<int16_t>(predictor);
    }
};

} // namespace

// Reads eight bytes with no size to check them against, so the caller must know that they are
// there. A length above the kit's file limit also gives 0.
uint32_t RiffBound(const uint8_t* image)
{
    if (!image || std::memcmp(image, "RIFF", 4) != 0)
        return 0;
    uint32_t len = Le32(image + 4);
    return len > AIL_MAX_FILE_SIZE ? 0 : len + 8;
}

bool ParseWave(const uint8_t* image, uint32_t size, TWave& out)
{
    // Cleared first, so a refused image leaves no fields of an earlier wave. On success out.data
    // points into the image, which must outlive out.
    out = TWave{};
    if (!image || size < 12 || std::memcmp(image, "RIFF", 4) != 0 || std::memcmp(image + 8, "WAVE", 4) != 0)
        return Fail("Not a RIFF wave");
    // The sum is made in 64 bits because a length near 4 GiB would wrap: 0xFFFFFFFF + 8 would come
    // out as 7.
    uint32_t end = std::min<uint64_t>(size, static_cast<uint64_t>(Le32(image + 4)) + 8);
    const uint8_t* fmt = nullptr;
    uint32_t fmtSize = 0;
    uint32_t pos = 12;
    while (pos + 8 <= end) {
        uint32_t len = Le32(image + pos + 4);
        const uint8_t* body = image + pos + 8;
        // The loop condition leaves at least eight bytes from pos, so this cannot go below zero.
        uint32_t room = end - pos - 8;
        if (std::memcmp(image + pos, "fmt ", 4) == 0) {
            // Unlike a data chunk, a format chunk must be there in full, since its first 16 bytes
            // are read below without another check.
            if (len > room || len < 16)
                return Fail("Wave format chunk of %u bytes is damaged", len);
            fmt = body;
            fmtSize = len;
        } else if (std::memcmp(image + pos, "data", 4) == 0 && !out.data) {
            // A writer that never patched the length leaves more than the
            // file holds: take what is there.
            out.data = body;
            out.dataSize = std::min(len, room);
        }
        // Ends the walk at a chunk that runs past the end. Beyond this check pos lands at most one
        // byte (the padding) after end.
        if (len > room)
            break;
        // Chunks start on even offsets: one with a 5-byte body takes 8 + 5 + 1 = 14 bytes.
        pos += 8 + len + (len & 1);
    }
    if (!fmt)
        return Fail("Wave without a format chunk");
    if (!out.data)
        return Fail("Wave without a data chunk");
    out.format = Le16(fmt);
    out.channels = Le16(fmt + 2);
    out.rate = Le32(fmt + 4);
    out.blockAlign = Le16(fmt + 12);
    out.bits = Le16(fmt + 14);
    // Needs 26 bytes to hold the sub-format's first two. A shorter chunk keeps the extensible tag
    // and ends as a format without a frame count.
    if (out.format == kWaveExtensible && fmtSize >= 26)
        out.format = Le16(fmt + 24);
    if (out.channels < 1 || out.channels > 2)
        return Fail("Wave with %d channels", out.channels);
    if (out.rate < 1000 || out.rate > 192000)
        return Fail("Wave at %u Hz", out.rate);
    if (out.format == kWavePcm) {
        if (out.bits != 8 && out.bits != 16)
            return Fail("PCM wave of %d bits", out.bits);
        // Also rules out a zero divisor for the frame count. 16-bit stereo must give 2 * 16 / 8 =
        // 4.
        if (out.blockAlign != static_cast<uint32_t>(out.channels * out.bits / 8))
            return Fail("PCM wave with block size %u", out.blockAlign);
        out.frames = out.dataSize / out.blockAlign;
    } else if (out.format == kWaveImaAdpcm) {
        // Four bytes a channel is the size of the block header and of each group of nibbles after
        // it, so this value serves for both.
        uint32_t header = 4u * static_cast<uint32_t>(out.channels);
        if (out.bits != 4 || out.blockAlign <= header || out.blockAlign > 65536 ||
            (out.blockAlign - header) % header != 0)
            return Fail("IMA ADPCM wave with block size %u", out.blockAlign);
        // Two samples a byte, plus the one stored in the header. A mono block of 256 bytes holds
        // 252 * 8 / 4 + 1 = 505 samples, a stereo one 248 * 8 / 8 + 1 = 249 a channel.
        out.samplesPerBlock = (out.blockAlign - header) * 8 / header + 1;
        if (fmtSize >= 20 && Le16(fmt + 16) >= 2) {
            uint32_t declared = Le16(fmt + 18);
            if (declared != out.samplesPerBlock)
                return Fail("IMA ADPCM wave with %u samples a block", declared);
        }
        uint64_t frames = static_cast<uint64_t>(out.dataSize / out.blockAlign) * out.samplesPerBlock;
        uint32_t tail = out.dataSize % out.blockAlign;
        // A short last block counts if it holds more than its headers: a mono tail of 12 bytes
        // adds 8 * 8 / 4 + 1 = 17 frames.
        if (tail > header)
            frames += (tail - header) * 8 / header + 1;
        out.frames = static_cast<uint32_t>(std::min<uint64_t>(frames, AIL_MAX_FILE_SIZE));
    } else {
        // Other formats parse successfully with no frame count, which lets FileType report them as
        // waves of another kind.
        out.frames = 0;
    }
    return true;
}

// Relies on ParseWave's checks: at most two channels fit the state array, and a block larger than
// its headers keeps the loop moving. On failure out may hold the blocks decoded so far.
bool DecodeImaAdpcm(const TWave& wave, std::vector<int16_t>& out)
{
    if (wave.format != kWaveImaAdpcm || !wave.data)
        return Fail("Not an IMA ADPCM wave");
    const int ch = wave.channels;
    const uint32_t header = 4u * static_cast<uint32_t>(ch);
    out.clear();
    uint64_t total = static_cast<uint64_t>(wave.frames) * static_cast<uint64_t>(ch);
    if (total * 2 > AIL_MAX_FILE_SIZE)
        return Fail("IMA ADPCM wave too long");
    out.reserve(static_cast<size_t>(total));
    for (uint32_t pos = 0; pos + header < wave.dataSize; pos += wave.blockAlign) {
        uint32_t blockSize = std::min(wave.blockAlign, wave.dataSize - pos);
        const uint8_t* block = wave.data + pos;
        TImaState state[2];
        for (int c = 0; c < ch; ++c) {
            state[c].predictor = static_cast<int16_t>(Le16(block + 4 * c));
            state[c].index = block[4 * c + 2];
            // An index above 88 would read past the step table on the first nibble.
            if (state[c].index > 88)
                return Fail("IMA ADPCM block with step index %d", state[c].index);
            // The header's predictor is itself the block's first sample, which is the + 1 in
            // samplesPerBlock.
            out.push_back(static_cast<int16_t>(state[c].predictor));
        }
        // After the headers, each channel in turn has four bytes (eight
        // samples, low nibble first).
        uint32_t groups = (blockSize - header) / header;
        for (uint32_t g = 0; g < groups; ++g) {
            // A channel's eight samples arrive together but the output is interleaved, so a group
            // is decoded for both channels before any of it is written.
            int16_t decoded[2][8];
            for (int c = 0; c < ch; ++c) {
                const uint8_t* p = block + header + g * header + 4 * c;
                for (int i = 0; i < 4; ++i) {
                    decoded[c][2 * i] = state[c].Next(p[i] & 15);
                    decoded[c][2 * i + 1] = state[c].Next(p[i] >> 4);
                }
            }
            for (int i = 0; i < 8; ++i)
                for (int c = 0; c < ch; ++c)
                    out.push_back(decoded[c][i]);
        }
    }
    return true;
}

// sampleCount counts the samples of all channels, not frames. The RIFF length is 36 plus the data:
// 4 for "WAVE", 24 for the format chunk and 8 for the data header. 16-bit data is always even, so
// no padding follows.
std::vector<uint8_t> MakeWave16(int32_t channels, uint32_t rate, const int16_t* samples, size_t sampleCount)
{
    std::vector<uint8_t> w;
    uint32_t dataBytes = static_cast<uint32_t>(sampleCount * 2);
    w.reserve(44 + dataBytes);
    PutTag(w, "RIFF");
    PutLe32(w, 36 + dataBytes);
    PutTag(w, "WAVE");
    PutTag(w, "fmt ");
    PutLe32(w, 16);
    PutLe16(w, kWavePcm);
    PutLe16(w, static_cast<uint32_t>(channels));
    PutLe32(w, rate);
    PutLe32(w, rate * static_cast<uint32_t>(channels) * 2);
    PutLe16(w, static_cast<uint32_t>(channels) * 2);
    PutLe16(w, 16);
    PutTag(w, "data");
    PutLe32(w, dataBytes);
    for (size_t i = 0; i < sampleCount; ++i)
        PutLe16(w, static_cast<uint16_t>(samples[i]));
    return w;
}

// Reads three bytes. FF FB 90 passes: version 3, layer 1, bitrate 9, rate 0.
bool IsMp3FrameHeader(const uint8_t* p)
{
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0)
        return false;
    int version = (p[1] >> 3) & 3;   // 1 is reserved
    int layer = (p[1] >> 1) & 3;     // 1 is layer III
    int bitrate = p[2] >> 4;         // 15 is invalid
    int rate = (p[2] >> 2) & 3;      // 3 is reserved
    return version != 1 && layer == 1 && bitrate != 15 && rate != 3;
}

int32_t FileType(const uint8_t* image, uint32_t size)
{
    // Four bytes cover the tag comparisons and the reads of IsMp3FrameHeader below.
    if (!image || size < 4)
        return AIL_FILE_UNKNOWN;
    if (size >= 12 && std::memcmp(image, "RIFF", 4) == 0) {
        // An image shorter than its header claims is refused here, so that
        // the calls that take no size can trust the header.
        if (static_cast<uint64_t>(Le32(image + 4)) + 8 > size)
            return AIL_FILE_UNKNOWN;
        if (std::memcmp(image + 8, "WAVE", 4) == 0) {
            TWave wave;
            if (!ParseWave(image, size, wave))
                return AIL_FILE_UNKNOWN;
            return wave.format == kWavePcm ? AIL_FILE_WAVE_PCM : AIL_FILE_WAVE_OTHER;
        }
        // A SoundFont bank shares the file type number of DLS banks.
        if (std::memcmp(image + 8, "sfbk", 4) == 0)
            return AIL_FILE_DLS;
        return AIL_FILE_UNKNOWN;
    }
    if (std::memcmp(image, "MThd", 4) == 0)
        return AIL_FILE_MIDI;
    if (std::memcmp(image, "FORM", 4) == 0) {
        TSeqImage parts;
        if (!SplitSeqImage(image, size, parts))
            return AIL_FILE_UNKNOWN;
        // A compressed bank decides the type even if a plain one is present too.
        if (parts.mls)
            return AIL_FILE_XMI_MLS;
        return parts.dls ? AIL_FILE_XMI_DLS : AIL_FILE_XMI;
    }
    if (size >= 8 && std::memcmp(image, "MLSZ", 4) == 0)
        return AIL_FILE_MLS;
    if (std::memcmp(image, "ID3", 3) == 0 || IsMp3FrameHeader(image))
        return AIL_FILE_MP3;
    return AIL_FILE_UNKNOWN;
}

} // namespace mss
