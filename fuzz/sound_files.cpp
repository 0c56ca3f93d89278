// Fuzz target: the sound kit's readers and converters (waves, IMA ADPCM,
// MIDI, the sequence form, compressed banks, MP3) on arbitrary file contents.
#include <cstdint>
#include <vector>

#include "mss32/Mss32.h"
#include "mss32/MssMidi.h"

namespace {

// Takes the pointer by reference and nulls it after freeing, so the caller's variable no longer
// points at the freed image.
void Release(void*& image)
{
    AIL_mem_free_lock(image);
    image = nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Inputs above 1 MiB (1,048,576 bytes) are skipped, which also guarantees that the narrowing
    // of size to 32 bits loses nothing.
    if (size > (1u << 20))
        return 0;
    // The kit reads files into images of exactly their size.
    std::vector<uint8_t> image(data, data + size);
    const auto n = static_cast<uint32_t>(size);
    void* out = nullptr;
    void* bank = nullptr;
    uint32_t outSize = 0, bankSize = 0;
    // The type found in the bytes picks a single branch, so one input exercises one converter.
    switch (AIL_file_type(image.data(), n)) {
    case AIL_FILE_WAVE_PCM:
    case AIL_FILE_WAVE_OTHER: {
        TAilWaveInfo info{};
        // The && order matters: info is decoded only after the header reader has accepted the
        // image and filled it in.
        if (AIL_WAV_info(image.data(), &info) && AIL_decompress_ADPCM(&info, &out, &outSize))
            Release(out);
        break;
    }
    case AIL_FILE_MIDI:
        if (AIL_MIDI_to_XMI(image.data(), n, &out, &outSize, 2))
            Release(out);
        break;
    case AIL_FILE_XMI: {
        mss::TSeqImage parts;
        mss::TMidiSong song;
        // parts.smf is parsed only after a successful split, and the parsed song is simply
        // dropped.
        if (mss::SplitSeqImage(image.data(), n, parts))
            mss::ParseSmf(parts.smf, parts.smfSize, song);
        break;
    }
    case AIL_FILE_XMI_DLS:
        // Success yields two separate images, so both are released.
        if (AIL_find_DLS(image.data(), n, &out, &outSize, &bank, &bankSize)) {
            Release(out);
            Release(bank);
        }
        break;
    case AIL_FILE_XMI_MLS:
    case AIL_FILE_MLS:
        if (AIL_extract_DLS(image.data(), n, &out, &outSize, &bank, &bankSize, nullptr)) {
            Release(out);
            Release(bank);
        }
        break;
    case AIL_FILE_MP3:
        if (AIL_decompress_ASI(image.data(), n, ".mp3", &out, &outSize, nullptr))
            Release(out);
        break;
    default:
        break;
    }
    return 0;
}
