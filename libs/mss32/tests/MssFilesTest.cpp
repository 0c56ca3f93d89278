// Reading, identifying and converting images.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <random>

#include "MssTestData.h"
#include "mss32/MssMidi.h"
#include "mss32/MssWave.h"

using namespace msstest;

namespace {

struct TypeCase {
    const char* name;
    Bytes image;
    int32_t type;
};

// Leaves the header alone, so the image ends up shorter than it claims. cut must not exceed the
// size.
Bytes Truncated(Bytes b, size_t cut)
{
    b.resize(b.size() - cut);
    return b;
}

// The smallest bank that passes for one: the RIFF length of 4 covers just the form type "sfbk", 12
// bytes in all.
Bytes SoundFontStub()
{
    Bytes v{'R', 'I', 'F', 'F', 4, 0, 0, 0, 's', 'f', 'b', 'k'};
    return v;
}

// Blocks handed out and not yet returned, with the size asked for. It is empty again once the kit
// has given everything back.
std::map<void*, uint32_t> s_blocks;
void* CountingAlloc(uint32_t bytes)
{
    void* p = std::malloc(bytes);
    s_blocks[p] = bytes;
    return p;
}
void CountingFree(void* p)
{
    // A pointer that is not in the map fails the test and returns before free, so a foreign block
    // is not released here.
    ASSERT_EQ(s_blocks.erase(p), 1u) << "block not made by the registered allocator";
    std::free(p);
}

class MssFilesTest : public ::testing::Test {
protected:
    // The callbacks hold for the whole process. Clearing them here also covers a test that stopped
    // at a failed ASSERT, so the next test does not allocate through the counters.
    void TearDown() override
    {
        AIL_RegisterCasinoMemAllocCallback(nullptr);
        AIL_RegisterCasinoMemFreeCallback(nullptr);
    }
};

// Runs the call in a child process and tells how far its peak resident
// memory grew (KiB), or -1 when the call succeeded or the child failed.
long PeakGrowthOfFailingCall(const std::function<int32_t()>& call)
{
    // Peak resident memory never falls, so growth in one call would hide behind an earlier peak. A
    // child for each call keeps the measurements apart.
    pid_t child = ::fork();
    if (child == 0) {
        rusage before{};
        ::getrusage(RUSAGE_SELF, &before);
        int32_t ok = call();
        rusage after{};
        ::getrusage(RUSAGE_SELF, &after);
        // ru_maxrss is in KiB on Linux, so the growth returned is in whole MiB. The exit status
        // has only eight bits: growth is capped at 254, and 255 says that the call succeeded.
        long grown = (after.ru_maxrss - before.ru_maxrss) / 1024; // MiB
        ::_exit(ok ? 255 : static_cast<int>(std::min(grown, 254L)));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal has no exit status and counts as failed too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 255)
        return -1;
    return WEXITSTATUS(status);
}

// "MLSZ", the claimed size and a zlib stream of the data.
Bytes Claiming(uint32_t claimed, const Bytes& data)
{
    // claimed is written as given, whatever the data's real size. The stream is stored without
    // compression, so its length follows directly from the data.
    uLongf room = compressBound(static_cast<uLong>(data.size()));
    Bytes v{'M', 'L', 'S', 'Z'};
    for (int i = 0; i < 4; ++i)
        v.push_back(static_cast<uint8_t>(claimed >> (8 * i)));
    v.resize(8 + room);
    compress2(v.data() + 8, &room, data.data(), static_cast<uLong>(data.size()), Z_NO_COMPRESSION);
    v.resize(8 + room);
    return v;
}

Bytes Noise(size_t n)
{
    // The fixed seed gives the same bytes on every run, and random bytes hardly compress.
    std::mt19937 rng(5);
    Bytes b(n);
    for (auto& x : b)
        x = static_cast<uint8_t>(rng());
    return b;
}

} // namespace

TEST_F(MssFilesTest, FileTypesOfEveryForm)
{
    Bytes midi = Midi(2);
    Bytes sfont = SoundFontStub();
    Bytes mls = mss::CompressMls(sfont.data(), static_cast<uint32_t>(sfont.size()));
    const std::vector<int16_t> tone = Sine(1, 22050, 50, 8000);
    // The refused images each break one rule: a RIFF or FORM length beyond the bytes present, a
    // sample width PCM does not allow, no known tag, or too few bytes for one. MS ADPCM is still a
    // wave by type, although the kit does not decode it, and the ID3 tag alone is enough for an
    // MP3.
    const TypeCase cases[] = {
        {"pcm16", Wave16(1, 22050, tone), AIL_FILE_WAVE_PCM},
        {"pcm8", Wave8(1, 22050, tone), AIL_FILE_WAVE_PCM},
        {"ima adpcm", ImaAdpcmWave(1, 22050, tone), AIL_FILE_WAVE_OTHER},
        {"ms adpcm", WaveWithTag(2, 1, 22050, 4, 256, Bytes(256, 0)), AIL_FILE_WAVE_OTHER},
        {"midi", midi, AIL_FILE_MIDI},
        {"xmi", mss::BuildSeqImage(midi.data(), static_cast<uint32_t>(midi.size())), AIL_FILE_XMI},
        {"xmi+dls", mss::BuildSeqImage(midi.data(), static_cast<uint32_t>(midi.size()), "DLS ", sfont.data(), 12),
         AIL_FILE_XMI_DLS},
        {"xmi+mls",
         mss::BuildSeqImage(midi.data(), static_cast<uint32_t>(midi.size()), "MLS ", mls.data(),
                            static_cast<uint32_t>(mls.size())),
         AIL_FILE_XMI_MLS},
        {"bank", sfont, AIL_FILE_DLS},
        {"compressed bank", mls, AIL_FILE_MLS},
        {"mp3", Mp3(1, 22050, tone), AIL_FILE_MP3},
        {"id3", Bytes{'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0}, AIL_FILE_MP3},
        {"riff longer than the image", Truncated(Wave16(1, 22050, tone), 10), AIL_FILE_UNKNOWN},
        {"form longer than the image", Truncated(mss::BuildSeqImage(midi.data(), 30), 4), AIL_FILE_UNKNOWN},
        {"pcm 12 bits", WaveWithTag(1, 1, 22050, 12, 2, Bytes(4, 0)), AIL_FILE_UNKNOWN},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', '!'}, AIL_FILE_UNKNOWN},
        {"tiny", Bytes{'R', 'I'}, AIL_FILE_UNKNOWN},
    };
    for (const TypeCase& c : cases)
        EXPECT_EQ(AIL_file_type(c.image.data(), static_cast<uint32_t>(c.image.size())), c.type) << c.name;
    // A null image must be answered with the unknown type, not read.
    EXPECT_EQ(AIL_file_type(nullptr, 0), AIL_FILE_UNKNOWN);
}

TEST_F(MssFilesTest, FileSizeAndReadThroughTheRegisteredAllocator)
{
    std::string dir = ScratchFolder();
    Bytes wave = Wave16(2, 44100, Sine(2, 44100, 10, 1000));
    ASSERT_TRUE(WriteFile(dir + "/a.wav", wave));
    EXPECT_EQ(AIL_file_size((dir + "/a.wav").c_str()), static_cast<int32_t>(wave.size()));
    EXPECT_EQ(AIL_file_size((dir + "/missing.wav").c_str()), -1);
    // A directory exists but has no file size, so it gets the same -1 as a missing file.
    EXPECT_EQ(AIL_file_size(dir.c_str()), -1);
    EXPECT_EQ(AIL_file_read((dir + "/missing.wav").c_str(), nullptr), nullptr);
    EXPECT_NE(std::string(AIL_last_error()), "");

    // Registered only now, so the map sees the one block made for the file's contents.
    AIL_RegisterCasinoMemAllocCallback(CountingAlloc);
    AIL_RegisterCasinoMemFreeCallback(CountingFree);
    void* image = AIL_file_read((dir + "/a.wav").c_str(), nullptr);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(s_blocks.count(image), 1u);
    // The block is exactly as large as the file, with no spare bytes behind it.
    EXPECT_EQ(s_blocks[image], wave.size());
    EXPECT_EQ(std::memcmp(image, wave.data(), wave.size()), 0);
    // Must go back through the registered free function, which takes the block out of the map.
    AIL_mem_free_lock(image);
    EXPECT_TRUE(s_blocks.empty());
}

TEST_F(MssFilesTest, ImaAdpcmDecodesCloseToTheOriginal)
{
    for (int channels : {1, 2}) {
        std::vector<int16_t> tone = Sine(channels, 22050, 200, 12000, 300);
        Bytes adpcm = ImaAdpcmWave(channels, 22050, tone);
        TAilWaveInfo info{};
        ASSERT_EQ(AIL_WAV_info(adpcm.data(), &info), 1);
        EXPECT_EQ(info.format, 0x11);
        EXPECT_EQ(info.channels, channels);
        EXPECT_EQ(info.rate, 22050u);
        void* pcm = nullptr;
        uint32_t pcmSize = 0;
        // The compressed data is reached through info, which describes the wave in adpcm, so that
        // vector has to stay alive until here.
        ASSERT_EQ(AIL_decompress_ADPCM(&info, &pcm, &pcmSize), 1) << AIL_last_error();
        ASSERT_EQ(AIL_file_type(pcm, pcmSize), AIL_FILE_WAVE_PCM);
        TAilWaveInfo out{};
        ASSERT_EQ(AIL_WAV_info(pcm, &out), 1);
        EXPECT_EQ(out.channels, channels);
        EXPECT_EQ(out.bits, 16);
        // At least as many, not equal, because the encoder fills its last block with silence: 4410
        // mono frames take nine blocks of 505, which decode to 4545.
        ASSERT_GE(out.frames * channels, tone.size());
        const auto* decoded = static_cast<const int16_t*>(out.data);
        // The first block starts from the smallest step and needs a few
        // samples to catch up with the wave.
        double err = 0;
        // Skips 32 frames. The samples are interleaved, so the start is scaled by the channel
        // count.
        for (size_t i = 32 * static_cast<size_t>(channels); i < tone.size(); ++i)
            err = std::max(err, std::abs(static_cast<double>(decoded[i]) - tone[i]));
        EXPECT_LT(err, 1500) << channels << " channels";
        AIL_mem_free_lock(pcm);
    }
}

TEST_F(MssFilesTest, BadWavesAreRefused)
{
    TAilWaveInfo info{};
    // A format that can be described but not decoded: reading its header succeeds, and only the
    // decompression is refused.
    Bytes msAdpcm = WaveWithTag(2, 1, 22050, 4, 256, Bytes(256, 0));
    ASSERT_EQ(AIL_WAV_info(msAdpcm.data(), &info), 1);
    void* pcm = nullptr;
    uint32_t size = 0;
    EXPECT_EQ(AIL_decompress_ADPCM(&info, &pcm, &size), 0);
    EXPECT_EQ(pcm, nullptr);

    Bytes bad = ImaAdpcmWave(1, 22050, Sine(1, 22050, 20, 1000));
    // 20 ms are 441 samples, which fit one block of 505, so the last 256 bytes of the image are
    // that block. Its third byte is the step index, and 89 is one past the highest.
    bad[bad.size() - 256 + 2] = 89;  // step index of the first block out of range
    // The headers are intact, so the damage shows only once the block is decoded.
    ASSERT_EQ(AIL_WAV_info(bad.data(), &info), 1);
    EXPECT_EQ(AIL_decompress_ADPCM(&info, &pcm, &size), 0);
    EXPECT_EQ(pcm, nullptr);

    // A well-formed RIFF header with no chunks at all, so both format and data are absent.
    Bytes noData{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'};
    EXPECT_EQ(AIL_WAV_info(noData.data(), &info), 0);
}

TEST_F(MssFilesTest, Mp3DecompressesToAWaveOfTheSameLengthAndLevel)
{
    std::vector<int16_t> tone = Sine(2, 44100, 500, 16000);
    Bytes mp3 = Mp3(2, 44100, tone);
    ASSERT_FALSE(mp3.empty());
    void* pcm = nullptr;
    uint32_t size = 0;
    // The same bytes are refused under another extension and accepted under ".MP3" in capitals:
    // the extension selects the decoder, and its case does not matter.
    EXPECT_EQ(AIL_decompress_ASI(mp3.data(), static_cast<uint32_t>(mp3.size()), ".wav", &pcm, &size, nullptr), 0);
    ASSERT_EQ(AIL_decompress_ASI(mp3.data(), static_cast<uint32_t>(mp3.size()), ".MP3", &pcm, &size, nullptr), 1)
        << AIL_last_error();
    TAilWaveInfo info{};
    ASSERT_EQ(AIL_WAV_info(pcm, &info), 1);
    EXPECT_EQ(info.rate, 44100u);
    EXPECT_EQ(info.channels, 2);
    // 500 ms are 22050 frames. The margin is a little over one MP3 frame of 1152 samples.
    EXPECT_NEAR(static_cast<double>(info.frames), 22050.0, 1200.0);
    const auto* s = static_cast<const int16_t*>(info.data);
    // Rms counts samples, so the stereo frame count is doubled.
    EXPECT_NEAR(Rms(s, info.frames * 2), Rms(tone.data(), tone.size()), 0.02);
    AIL_mem_free_lock(pcm);

    // No byte is 0xFF, so no frame header can be found anywhere in it.
    Bytes junk(4000, 0x55);
    EXPECT_EQ(AIL_decompress_ASI(junk.data(), static_cast<uint32_t>(junk.size()), ".mp3", &pcm, &size, nullptr), 0);
    // pcm still held the address freed above, so this also shows that a failed call clears the
    // pointer.
    EXPECT_EQ(pcm, nullptr);
}

TEST_F(MssFilesTest, MidiConvertsToTheSequenceForm)
{
    Bytes midi = Midi(4);
    void* xmi = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(AIL_MIDI_to_XMI(midi.data(), static_cast<uint32_t>(midi.size()), &xmi, &size, 2), 1);
    EXPECT_EQ(AIL_file_type(xmi, size), AIL_FILE_XMI);
    mss::TSeqImage parts;
    ASSERT_TRUE(mss::SplitSeqImage(static_cast<const uint8_t*>(xmi), size, parts));
    mss::TMidiSong song;
    ASSERT_TRUE(mss::ParseSmf(parts.smf, parts.smfSize, song));
    EXPECT_NEAR(song.lengthMs, 2000.0, 0.01);  // four beats at 120 a minute
    EXPECT_EQ(song.events.size(), 9u);         // program change and four notes on and off
    AIL_mem_free_lock(xmi);

    // Every truncation of the file is refused or parsed, never read past.
    for (size_t n = 0; n < midi.size(); ++n) {
        // A vector of exactly n bytes, so that a memory checker can notice a read beyond the cut.
        Bytes cut(midi.begin(), midi.begin() + static_cast<long>(n));
        void* out = nullptr;
        if (AIL_MIDI_to_XMI(cut.data(), static_cast<uint32_t>(cut.size()), &out, &size, 0))
            AIL_mem_free_lock(out);
    }
    Bytes running = midi;
    // The headers take 22 bytes and the tempo event 7; the program change's delta is at 29 and its
    // status at 30. No channel event comes before it, so there is no running status to fall back
    // on and the file must be refused.
    running[30] = 0x00;  // the program change loses its status byte
    EXPECT_EQ(AIL_MIDI_to_XMI(running.data(), static_cast<uint32_t>(running.size()), &xmi, &size, 0), 0);
}

TEST_F(MssFilesTest, BanksSplitAndExpand)
{
    Bytes midi = Midi(1);
    Bytes bank = SoundFontStub();
    bank.resize(64, 7);
    // The RIFF length of the enlarged bank: 64 bytes less the 8 of tag and length.
    bank[4] = 56;
    Bytes mls = mss::CompressMls(bank.data(), static_cast<uint32_t>(bank.size()));
    struct {
        const char* name;
        Bytes image;
        bool compressed;
    } cases[] = {
        {"dls", mss::BuildSeqImage(midi.data(), static_cast<uint32_t>(midi.size()), "DLS ", bank.data(), 64), false},
        {"mls",
         mss::BuildSeqImage(midi.data(), static_cast<uint32_t>(midi.size()), "MLS ", mls.data(),
                            static_cast<uint32_t>(mls.size())),
         true},
    };
    for (auto& c : cases) {
        void *xmi = nullptr, *dls = nullptr;
        uint32_t xmiSize = 0, dlsSize = 0;
        auto size = static_cast<uint32_t>(c.image.size());
        // A plain bank is only located, a compressed one has to be expanded, but both calls must
        // return the same sequence and the same bank bytes.
        int32_t ok = c.compressed ? AIL_extract_DLS(c.image.data(), size, &xmi, &xmiSize, &dls, &dlsSize, nullptr)
                                  : AIL_find_DLS(c.image.data(), size, &xmi, &xmiSize, &dls, &dlsSize);
        ASSERT_EQ(ok, 1) << c.name << ": " << AIL_last_error();
        // The sequence that comes back must no longer carry its bank, or its type would still be
        // one of the combined ones.
        EXPECT_EQ(AIL_file_type(xmi, xmiSize), AIL_FILE_XMI) << c.name;
        ASSERT_EQ(dlsSize, bank.size()) << c.name;
        EXPECT_EQ(std::memcmp(dls, bank.data(), bank.size()), 0) << c.name;
        AIL_mem_free_lock(xmi);
        AIL_mem_free_lock(dls);
    }
    void* dls = nullptr;
    uint32_t dlsSize = 0;
    // A compressed bank on its own has no sequence, so the outputs for one may be null.
    ASSERT_EQ(AIL_extract_DLS(mls.data(), static_cast<uint32_t>(mls.size()), nullptr, nullptr, &dls, &dlsSize, nullptr),
              1);
    EXPECT_EQ(dlsSize, bank.size());
    AIL_mem_free_lock(dls);

    Bytes damaged = mls;
    damaged[damaged.size() / 2] ^= 0xFF;
    damaged[damaged.size() - 1] ^= 0xFF;
    EXPECT_EQ(AIL_extract_DLS(damaged.data(), static_cast<uint32_t>(damaged.size()), nullptr, nullptr, &dls, &dlsSize,
                              nullptr),
              0);
    // dls still held the block freed above, so a null here means that the failed call reset it.
    EXPECT_EQ(dls, nullptr);
}

TEST_F(MssFilesTest, BankSizeClaimsTakeNoMemoryBeyondTheData)
{
    struct Case {
        const char* name;
        Bytes image;
    };
    const Case cases[] = {
        // 124 bytes claiming 241 MiB: beyond what any stream of that size gives.
        { "claim beyond the ratio", Claiming(252641292, Noise(105)) },
        // A claim the ratio allows, but the stream ends after 300 KiB.
        { "stream shorter than its claim", Claiming(200u << 20, Noise(300 * 1024)) },
    };
    // 8 bytes of tag and size, 105 of data, and 11 that zlib adds to a single stored block: 2 of
    // header, 5 for the block and 4 of checksum.
    ASSERT_EQ(cases[0].image.size(), 124u);
    for (const Case& c : cases) {
        // Runs in the child, so whatever the call allocates is gone with that process and does not
        // weigh on the next case.
        const long grown = PeakGrowthOfFailingCall([&c]() {
            void* dls = nullptr;
            uint32_t dlsSize = 0;
            return AIL_extract_DLS(
                c.image.data(), static_cast<uint32_t>(c.image.size()), nullptr, nullptr, &dls, &dlsSize, nullptr);
        });
        // Has to be checked before the limit below, which -1 would meet as well.
        ASSERT_GE(grown, 0) << c.name << ": the bank was accepted or the child failed";
        // Far below the 241 and 200 MiB claimed, with room for the data itself and for normal
        // allocation noise.
        EXPECT_LT(grown, 16) << c.name << ": MiB taken";
    }
    // Honest banks of every size still expand, in one block or many.
    for (size_t size : { size_t(1), size_t(64 * 1024), size_t(64 * 1024 + 1), size_t(3 << 20) }) {
        Bytes bank = Noise(size);
        // Noise stays about as large when compressed, so the bigger sizes make both a long stream
        // and a long result.
        Bytes image = mss::CompressMls(bank.data(), static_cast<uint32_t>(size));
        std::vector<uint8_t> out;
        ASSERT_TRUE(mss::ExpandMls(image.data(), static_cast<uint32_t>(image.size()), out)) << size;
        EXPECT_EQ(out, bank) << size;
        // A stream that holds more than it claims is damaged.
        image[4] = static_cast<uint8_t>(image[4] - 1);
        EXPECT_FALSE(mss::ExpandMls(image.data(), static_cast<uint32_t>(image.size()), out)) << size;
    }
}
