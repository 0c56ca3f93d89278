/*
 * Builds in memory the sound files that tests feed to the kit, and measures the samples that come
 * back. Each builder appends to a byte vector through small little-endian and big-endian helpers;
 * RIFF and FORM lengths go in as zero and are patched once the size is known. Tones from Sine pass
 * as interleaved 16-bit samples into the wave and MP3 builders, and the wave builders all end in
 * WaveOf. Midi hands its track to MidiFile, whose result can be wrapped by Xseq. No state is kept
 * between calls.
 */
#include "mss32/testing/MssSounds.h"

#include <lame/lame.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace msstest {

namespace {

void Le16(Bytes& v, uint32_t x)
{
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}

void Le32(Bytes& v, uint32_t x)
{
    for (int i = 0; i < 4; ++i)
        v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}

void Be32(Bytes& v, uint32_t x)
{
    for (int i = 3; i >= 0; --i)
        v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}

// Copies exactly four characters and no terminator, so shorter names must be padded with spaces,
// as "fmt " is.
void Tag(Bytes& v, const char* tag)
{
    v.insert(v.end(), tag, tag + 4);
}

// Writes the fields as given without checking that they agree, so a test can make waves the kit
// must refuse. extraFmt follows the 16 standard bytes and should be of even size, as no padding is
// added after it.
Bytes WaveOf(uint16_t tag, int channels, uint32_t rate, int bits, uint32_t blockAlign, const Bytes& extraFmt,
             const Bytes& data)
{
    Bytes v;
    Tag(v, "RIFF");
    Le32(v, 0);
    Tag(v, "WAVE");
    Tag(v, "fmt ");
    Le32(v, static_cast<uint32_t>(16 + extraFmt.size()));
    Le16(v, tag);
    Le16(v, static_cast<uint32_t>(channels));
    Le32(v, rate);
    Le32(v, rate * blockAlign);
    Le16(v, blockAlign);
    Le16(v, static_cast<uint32_t>(bits));
    v.insert(v.end(), extraFmt.begin(), extraFmt.end());
    Tag(v, "data");
    Le32(v, static_cast<uint32_t>(data.size()));
    v.insert(v.end(), data.begin(), data.end());
    // The padding byte is not part of the data chunk's length but does count in the RIFF length
    // patched below.
    if (data.size() & 1)
        v.push_back(0);
    // Everything after the tag and the length itself.
    uint32_t riff = static_cast<uint32_t>(v.size() - 8);
    for (int i = 0; i < 4; ++i)
        v[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
    return v;
}

const int kIndex[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
const int kStep[89] = {7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
                       25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
                       88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
                       307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
                       1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
                       3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
                       12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// Encoder state of one channel. It tracks the value a decoder will have reached, not the original
// sample, so rounding errors are corrected by the next nibble instead of adding up.
struct TIma {
    int predictor = 0;
    int index = 0;
    uint8_t Encode(int sample)
    {
        int step = kStep[index];
        int diff = sample - predictor;
        uint8_t nibble = 0;
        if (diff < 0) {
            nibble = 8;
            diff = -diff;
        }
        // Takes a whole, a half and a quarter step off the difference in turn. With step 7,
        // predictor 0 and sample 10: 10 >= 7 sets bit 4 and leaves 3, 3 >= 3 sets bit 2 and leaves
        // 0, so the nibble is 6. The decoder's sum is then 0 + 3 + 7 = 10 and the index moves to
        // 6.
        if (diff >= step) {
            nibble |= 4;
            diff -= step;
        }
        if (diff >= step / 2) {
            nibble |= 2;
            diff -= step / 2;
        }
        if (diff >= step / 4)
            nibble |= 1;
        // Follow the decoder exactly so that both stay in step.
        int d = step >> 3;
        if (nibble & 1)
            d += step >> 2;
        if (nibble & 2)
            d += step >> 1;
        if (nibble & 4)
            d += step;
        predictor = std::clamp(predictor + ((nibble & 8) ? -d : d), -32768, 32767);
        index = std::clamp(index + kIndex[nibble], 0, 88);
        return nibble;
    }
};

} // namespace

// Each channel gets the same samples, starting at phase zero. The frame count rounds down: 50 ms
// at 22050 Hz is 1102 frames. The amplitude must stay within 32767 to fit the cast.
std::vector<int16_t> Sine(int channels, uint32_t rate, uint32_t ms, int amplitude, double hz)
{
    size_t frames = static_cast<size_t>(rate) * ms / 1000;
    std::vector<int16_t> v(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < frames; ++i) {
        auto s = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * hz * static_cast<double>(i) / rate)));
        for (int c = 0; c < channels; ++c)
            v[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] = s;
    }
    return v;
}

Bytes Wave16(int channels, uint32_t rate, const std::vector<int16_t>& samples)
{
    Bytes data;
    for (int16_t s : samples)
        Le16(data, static_cast<uint16_t>(s));
    return WaveOf(1, channels, rate, 16, static_cast<uint32_t>(channels) * 2, {}, data);
}

Bytes Wave8(int channels, uint32_t rate, const std::vector<int16_t>& samples)
{
    Bytes data;
    // 8-bit PCM is unsigned around 128: 0 becomes 128, -32768 becomes 0 and 32767 becomes 255.
    for (int16_t s : samples)
        data.push_back(static_cast<uint8_t>((s >> 8) + 128));
    return WaveOf(1, channels, rate, 8, static_cast<uint32_t>(channels), {}, data);
}

// Takes one or two channels, as there are two encoder states. With the default 256 bytes a mono
// block holds 505 samples: one in the header and 63 groups of eight.
Bytes ImaAdpcmWave(int channels, uint32_t rate, const std::vector<int16_t>& samples, uint32_t blockAlign)
{
    const size_t ch = static_cast<size_t>(channels);
    const uint32_t header = 4u * ch;
    const uint32_t perBlock = (blockAlign - header) * 8 / header + 1;
    const size_t frames = samples.size() / ch;
    Bytes data;
    TIma state[2];
    for (size_t start = 0; start < frames; start += perBlock) {
        size_t blockStart = data.size();
        for (size_t c = 0; c < ch; ++c) {
            int first = samples[start * ch + c];
            // The block's first sample is stored whole, so the predictor restarts exactly there.
            // The step index carries over from the block before, which spares later blocks the
            // slow start from the smallest step.
            state[c].predictor = first;
            Le16(data, static_cast<uint16_t>(first));
            data.push_back(static_cast<uint8_t>(state[c].index));
            data.push_back(0);
        }
        for (size_t g = 0; g < (perBlock - 1) / 8; ++g) {
            for (size_t c = 0; c < ch; ++c) {
                for (int i = 0; i < 4; ++i) {
                    uint8_t nib[2];
                    for (int k = 0; k < 2; ++k) {
                        size_t frame = start + 1 + g * 8 + static_cast<size_t>(2 * i + k);
                        // Samples past the end are encoded as silence, so the last block is as
                        // long as the others and the wave may decode to more frames than went in.
                        int s = frame < frames ? samples[frame * ch + c] : 0;
                        nib[k] = state[c].Encode(s);
                    }
                    // The earlier sample goes into the low nibble, the order DecodeImaAdpcm reads.
                    data.push_back(static_cast<uint8_t>(nib[0] | (nib[1] << 4)));
                }
            }
        }
        while (data.size() - blockStart < blockAlign)
            data.push_back(0);
    }
    Bytes extra;
    // The size of the format extension, then its one field, the samples a block. ParseWave refuses
    // the wave if that number differs from the one it derives from the block size.
    Le16(extra, 2);
    Le16(extra, perBlock);
    return WaveOf(0x11, channels, rate, 4, blockAlign, extra, data);
}

Bytes WaveWithTag(uint16_t tag, int channels, uint32_t rate, int bits, uint32_t blockAlign, const Bytes& data)
{
    return WaveOf(tag, channels, rate, bits, blockAlign, {}, data);
}

// Returns an empty vector when LAME refuses the settings or fails to encode, so callers can test
// for that.
Bytes Mp3(int channels, uint32_t rate, const std::vector<int16_t>& samples)
{
    lame_t lame = lame_init();
    lame_set_in_samplerate(lame, static_cast<int>(rate));
    lame_set_out_samplerate(lame, static_cast<int>(rate));
    lame_set_num_channels(lame, channels);
    lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(lame, 128);
    lame_set_quality(lame, 5);
    lame_set_bWriteVbrTag(lame, 1);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return {};
    }
    const int frames = static_cast<int>(samples.size() / static_cast<size_t>(channels));
    // LAME asks for room for 1.25 bytes a sample plus 7200; the further 16384 leave space for what
    // the flush writes behind it.
    Bytes out(static_cast<size_t>(frames) * 5 / 4 + 7200 + 16384);
    int n;
    if (channels == 2) {
        n = lame_encode_buffer_interleaved(lame, const_cast<short*>(samples.data()), frames, out.data(),
                                           static_cast<int>(out.size()));
    } else {
        // Mono passes the same buffer as left and right, since the interleaved call expects two
        // channels.
        n = lame_encode_buffer(lame, samples.data(), samples.data(), frames, out.data(), static_cast<int>(out.size()));
    }
    if (n < 0) {
        lame_close(lame);
        return {};
    }
    // Must come before the tag is fetched, which describes the finished stream. An error here adds
    // no bytes.
    int m = lame_encode_flush(lame, out.data() + n, static_cast<int>(out.size()) - n);
    out.resize(static_cast<size_t>(n + std::max(m, 0)));
    // The first frame was reserved for the tag that tells the decoder the
    // encoder's delay and padding.
    unsigned char tag[4096];
    size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof(tag));
    if (tagSize > 0 && tagSize <= out.size())
        std::copy(tag, tag + tagSize, out.begin());
    lame_close(lame);
    return out;
}

// Collects seven bits at a time from the low end and writes them back in reverse, with the high
// bit set on all but the last byte. 480 becomes 83 60, and 0 is a single zero byte. Five bytes
// hold any 32-bit value.
void MidiDelta(Bytes& track, uint32_t ticks)
{
    uint8_t tmp[5];
    int n = 0;
    tmp[n++] = ticks & 0x7F;
    while (ticks >>= 7)
        tmp[n++] = static_cast<uint8_t>((ticks & 0x7F) | 0x80);
    while (n)
        track.push_back(tmp[--n]);
}

Bytes MidiFile(const Bytes& track)
{
    Bytes v;
    Tag(v, "MThd");
    Be32(v, 6);
    // Format 0, one track, and 0x01E0 = 480 ticks a beat. The track must bring its own end event,
    // as nothing is added to it.
    v.insert(v.end(), {0, 0, 0, 1, 0x01, 0xE0});
    Tag(v, "MTrk");
    Be32(v, static_cast<uint32_t>(track.size()));
    v.insert(v.end(), track.begin(), track.end());
    return v;
}

Bytes Midi(int notes, uint32_t beatTicks)
{
    Bytes track;
    auto vlq = [&track](uint32_t v) { MidiDelta(track, v); };
    vlq(0);
    track.insert(track.end(), {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});  // 500000 us a beat
    vlq(0);
    track.insert(track.end(), {0xC0, 0x00});
    for (int i = 0; i < notes; ++i) {
        vlq(0);
        track.insert(track.end(), {0x90, static_cast<uint8_t>(60 + i % 12), 0x64});
        // The wait stands before the note's end, and the next note starts with a delta of zero, so
        // notes follow without a gap. Pitches climb from 60 and repeat after twelve.
        vlq(beatTicks);
        track.insert(track.end(), {0x80, static_cast<uint8_t>(60 + i % 12), 0x40});
    }
    vlq(0);
    track.insert(track.end(), {0xFF, 0x2F, 0x00});
    return MidiFile(track);
}

// Counts samples, not frames, so stereo callers pass twice the frame count. A sine of amplitude
// 16000 gives about 0.35.
double Rms(const int16_t* samples, size_t count)
{
    if (count == 0)
        return 0;
    double sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum += (samples[i] / 32768.0) * (samples[i] / 32768.0);
    return std::sqrt(sum / static_cast<double>(count));
}

int Peak(const int16_t* samples, size_t count)
{
    int peak = 0;
    // Widened to int first, because the magnitude of -32768 does not fit 16 bits.
    for (size_t i = 0; i < count; ++i)
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    return peak;
}

bool WriteFile(const std::string& path, const Bytes& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The close comes first in the expression so that the file is closed even after a short write.
    // Its result counts, since buffered bytes may fail only then.
    return std::fclose(f) == 0 && ok;
}

Bytes Xseq(const Bytes& midi, const char* bankTag, const Bytes& bank)
{
    Bytes v;
    Tag(v, "FORM");
    Be32(v, 0);
    Tag(v, "XSEQ");
    // Lengths are big-endian, unlike RIFF, and leave out the byte that pads an odd body.
    auto chunk = [&v](const char* tag, const Bytes& body) {
        Tag(v, tag);
        Be32(v, static_cast<uint32_t>(body.size()));
        v.insert(v.end(), body.begin(), body.end());
        if (body.size() & 1)
            v.push_back(0);
    };
    chunk("SMF ", midi);
    if (bankTag)
        chunk(bankTag, bank);
    uint32_t len = static_cast<uint32_t>(v.size() - 8);
    for (int i = 0; i < 4; ++i)
        v[4 + i] = static_cast<uint8_t>(len >> (24 - 8 * i));
    return v;
}

Bytes Mls(const Bytes& bank)
{
    Bytes v;
    Tag(v, "MLSZ");
    // The size before compression, which tells the reader how much the stream should expand to.
    Le32(v, static_cast<uint32_t>(bank.size()));
    uLongf room = compressBound(static_cast<uLong>(bank.size()));
    v.resize(8 + room);
    // room goes in as the capacity and comes back as the length used, so the vector is cut to fit
    // afterwards.
    if (compress(v.data() + 8, &room, bank.data(), static_cast<uLong>(bank.size())) != Z_OK)
        return {};
    v.resize(8 + room);
    return v;
}

} // namespace msstest
