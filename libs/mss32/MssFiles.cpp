// The kit's file functions: reading, identifying and converting images.
#include <sys/stat.h>

#include <cctype>
#include <cstring>
#include <string>

#include "mss32/MssKit.h"
#include "mss32/MssMidi.h"
#include "mss32/MssMp3.h"
#include "mss32/MssWave.h"

namespace {

// Compares only the last four characters, lower-cased, so a bare ".mp3" and a name such as
// "Theme.MP3" both pass. A null hint or one shorter than four characters is refused before the
// subtraction from n could wrap.
bool HintIsMp3(const char* hint)
{
    if (!hint)
        return false;
    size_t n = std::strlen(hint);
    if (n < 4)
        return false;
    std::string tail(hint + n - 4);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char above 127 may have.
    for (char& c : tail)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".mp3";
}

// Hands a new image to the caller's pointers; 1, or 0 when out of memory.
int32_t GiveImage(const std::vector<uint8_t>& bytes, void** out, uint32_t* outSize)
{
    // A null `out` means the caller does not want this image: that counts as success, and outSize
    // is left as it was.
    if (!out)
        return 1;
    void* image = mss::CopyImage(bytes);
    if (!image)
        return 0;
    *out = image;
    if (outSize)
        *outSize = static_cast<uint32_t>(bytes.size());
    return 1;
}

// The exported conversions call this before their first check, so a failed call leaves null and 0
// behind. The old pointer is overwritten, not freed; a caller that reuses a variable must release
// its block first.
void Clear(void** out, uint32_t* outSize)
{
    if (out)
        *out = nullptr;
    if (outSize)
        *outSize = 0;
}

// Splits a sequence with a bank chunk into the sequence alone and the bank
// (expanded when it is compressed).
int32_t SplitBank(const void* image, uint32_t size, bool compressed, void** xmi, uint32_t* xmiSize, void** dls,
                  uint32_t* dlsSize)
{
    mss::TSeqImage parts;
    if (!mss::SplitSeqImage(static_cast<const uint8_t*>(image), size, parts))
        return 0;
    const uint8_t* bank = compressed ? parts.mls : parts.dls;
    uint32_t bankSize = compressed ? parts.mlsSize : parts.dlsSize;
    if (!bank)
        return mss::Fail("The sequence holds no %s bank", compressed ? "compressed" : "plain");
    // The bank is copied or expanded before any output is handed over, so a failure up to here has
    // nothing to undo.
    std::vector<uint8_t> bankBytes;
    if (compressed) {
        if (!mss::ExpandMls(bank, bankSize, bankBytes))
            return 0;
    } else {
        bankBytes.assign(bank, bank + bankSize);
    }
    // Rebuilt from the MIDI part alone, which is what drops the bank from the sequence.
    std::vector<uint8_t> seq = mss::BuildSeqImage(parts.smf, parts.smfSize);
    if (!GiveImage(seq, xmi, xmiSize))
        return 0;
    // The caller gets both images or neither: if the bank cannot be handed over, the sequence
    // already given is freed and its outputs are cleared again.
    if (!GiveImage(bankBytes, dls, dlsSize)) {
        if (xmi) {
            mss::FreeImage(*xmi);
            Clear(xmi, xmiSize);
        }
        return 0;
    }
    return 1;
}

} // namespace

int32_t AIL_file_size(const char* name)
{
    // A negative st_size turns into a huge number through the unsigned cast and fails the limit
    // too. The limit, 256 MiB, keeps the size within int32_t. An empty file gives 0, not -1.
    struct stat st {};
    if (!name || stat(name, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > AIL_MAX_FILE_SIZE)
        return -1;
    return static_cast<int32_t>(st.st_size);
}

// An empty file succeeds when `dest` is given, with nothing written, but fails when a new block is
// wanted.
void* AIL_file_read(const char* name, void* dest)
{
    std::vector<uint8_t> bytes;
    if (!mss::ReadWholeFile(name, bytes))
        return nullptr;
    if (dest) {
        if (!bytes.empty())
            std::memcpy(dest, bytes.data(), bytes.size());
        return dest;
    }
    if (bytes.empty()) {
        mss::Fail("File is empty: %s", name);
        return nullptr;
    }
    return mss::CopyImage(bytes);
}

int32_t AIL_file_type(const void* image, uint32_t size)
{
    return mss::FileType(static_cast<const uint8_t*>(image), size);
}

// No size is passed in, so the limit for the parser comes from RiffBound, which has only the image
// to go by. `info` is written only after parsing has succeeded.
int32_t AIL_WAV_info(const void* image, TAilWaveInfo* info)
{
    if (!image || !info)
        return mss::Fail("No wave image");
    const auto* bytes = static_cast<const uint8_t*>(image);
    mss::TWave wave;
    if (!mss::ParseWave(bytes, mss::RiffBound(bytes), wave))
        return 0;
    info->format = wave.format;
    info->data = wave.data;
    info->dataSize = wave.dataSize;
    info->rate = wave.rate;
    info->bits = wave.bits;
    info->channels = wave.channels;
    info->blockAlign = wave.blockAlign;
    info->samplesPerBlock = wave.samplesPerBlock;
    info->frames = wave.frames;
    return 1;
}

int32_t AIL_decompress_ADPCM(const TAilWaveInfo* info, void** pcm, uint32_t* pcmSize)
{
    Clear(pcm, pcmSize);
    if (!info || !pcm)
        return mss::Fail("No wave to decompress");
    if (info->format != mss::kWaveImaAdpcm)
        return mss::Fail("Wave format %d is not IMA ADPCM", info->format);
    // The description is checked again rather than trusted.
    mss::TWave wave;
    wave.format = info->format;
    wave.channels = info->channels;
    wave.rate = info->rate;
    wave.bits = info->bits;
    wave.blockAlign = info->blockAlign;
    wave.data = static_cast<const uint8_t*>(info->data);
    wave.dataSize = info->dataSize;
    // Each channel has a 4-byte header at the start of a block: 4 bytes for mono, 8 for stereo.
    uint32_t header = 4u * static_cast<uint32_t>(wave.channels);
    // The order of the tests matters: the channel check keeps `header` from being 0 in the
    // remainder, and the blockAlign check keeps the unsigned subtraction from wrapping.
    if (wave.channels < 1 || wave.channels > 2 || wave.blockAlign <= header || wave.blockAlign > 65536 ||
        (wave.blockAlign - header) % header != 0 || wave.rate < 1000 || wave.rate > 192000)
        return mss::Fail("IMA ADPCM description out of range");
    // Every 4-bit code gives one sample, and the header holds one more. Mono with 256-byte blocks:
    // (256 - 4) * 8 / 4 + 1 = 505; stereo with 512-byte blocks also gives 505.
    wave.samplesPerBlock = (wave.blockAlign - header) * 8 / header + 1;
    // The added block makes room for an incomplete last one: 1000 bytes in 256-byte mono blocks
    // count as 3 + 1 blocks, 2020 frames. The caller's own `frames` and `samplesPerBlock` are not
    // used.
    wave.frames = static_cast<uint32_t>(static_cast<uint64_t>(wave.dataSize / wave.blockAlign + 1) * wave.samplesPerBlock);
    std::vector<int16_t> samples;
    if (!mss::DecodeImaAdpcm(wave, samples))
        return 0;
    return GiveImage(mss::MakeWave16(wave.channels, wave.rate, samples.data(), samples.size()), pcm, pcmSize);
}

int32_t AIL_decompress_ASI(const void* image, uint32_t size, const char* typeHint, void** pcm, uint32_t* pcmSize,
                           TAilProgressFn progress)
{
    Clear(pcm, pcmSize);
    if (!image || !pcm)
        return mss::Fail("No data to decompress");
    if (!HintIsMp3(typeHint))
        return mss::Fail("No decoder for \"%s\"", typeHint ? typeHint : "");
    if (progress && !progress(0))
        return mss::Fail("Decompression cancelled");
    std::vector<int16_t> samples;
    int32_t channels = 0;
    uint32_t rate = 0;
    if (!mss::DecodeMp3(static_cast<const uint8_t*>(image), size, samples, channels, rate))
        return 0;
    // Progress is reported only at 0 and 100. Cancelling here discards the decoded samples before
    // an image exists, so the outputs stay null and 0.
    if (progress && !progress(100))
        return mss::Fail("Decompression cancelled");
    return GiveImage(mss::MakeWave16(channels, rate, samples.data(), samples.size()), pcm, pcmSize);
}

int32_t AIL_MIDI_to_XMI(const void* midi, uint32_t size, void** xmi, uint32_t* xmiSize, int32_t /*flags*/)
{
    Clear(xmi, xmiSize);
    if (!midi || !xmi)
        return mss::Fail("No MIDI data to convert");
    // The song is parsed only to reject bad data; the sequence is then built from the original
    // MIDI bytes.
    mss::TMidiSong song;
    if (!mss::ParseSmf(static_cast<const uint8_t*>(midi), size, song))
        return 0;
    return GiveImage(mss::BuildSeqImage(static_cast<const uint8_t*>(midi), size), xmi, xmiSize);
}

int32_t AIL_find_DLS(const void* image, uint32_t size, void** xmi, uint32_t* xmiSize, void** dls, uint32_t* dlsSize)
{
    Clear(xmi, xmiSize);
    Clear(dls, dlsSize);
    if (!image)
        return mss::Fail("No sequence image");
    return SplitBank(image, size, false, xmi, xmiSize, dls, dlsSize);
}

int32_t AIL_extract_DLS(const void* image, uint32_t size, void** xmi, uint32_t* xmiSize, void** dls,
                        uint32_t* dlsSize, TAilProgressFn progress)
{
    Clear(xmi, xmiSize);
    Clear(dls, dlsSize);
    if (!image)
        return mss::Fail("No bank image");
    if (progress && !progress(0))
        return mss::Fail("Extraction cancelled");
    // The type found in the image picks the route: a sequence is split and its bank expanded,
    // while a bare compressed bank is only expanded and leaves the sequence outputs cleared.
    int32_t type = mss::FileType(static_cast<const uint8_t*>(image), size);
    if (type == AIL_FILE_XMI_MLS)
        return SplitBank(image, size, true, xmi, xmiSize, dls, dlsSize);
    if (type != AIL_FILE_MLS)
        return mss::Fail("Not a compressed bank (type %d)", type);
    std::vector<uint8_t> bank;
    if (!mss::ExpandMls(static_cast<const uint8_t*>(image), size, bank))
        return 0;
    return GiveImage(bank, dls, dlsSize);
}
