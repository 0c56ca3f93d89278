// Sequences on the software synthesizer, and instrument banks.
#include <atomic>
#include <filesystem>

#include "MssTestData.h"
#include "mss32/MssMidi.h"
#include "mss32/MssSynth.h"

using namespace msstest;

namespace {

// Raised by CountEnd when a sequence ends; the test resets it before starting.
std::atomic<int> s_ends{0};
void CountEnd(TAilSequence*)
{
    ++s_ends;
}

// Adds a MIDI device and one sequence handle to the started kit. The song cache switch belongs to
// the whole library, not to a sequence, so SetUp and TearDown both set it.
class MssSynthTest : public CKitTest {
protected:
    void SetUp() override
    {
        // The base fixture starts the kit and must come before the MIDI calls.
        CKitTest::SetUp();
        // Live unless a test asks for the songs rendered ahead.
        mss::EnableSongCache(false);
        ASSERT_EQ(AIL_midiOutOpen(&m_midi, nullptr, -1), 0) << AIL_last_error();
        m_seq = AIL_allocate_sequence_handle(m_midi);
        ASSERT_NE(m_seq, nullptr);
    }
    // Converts a standard MIDI file into the sequence image that AIL_init_sequence takes; bare
    // MIDI data is refused.
    Bytes Xmi(int notes)
    {
        Bytes midi = Midi(notes);
        return mss::BuildSeqImage(midi.data(), static_cast<uint32_t>(midi.size()));
    }
    // Measuring also plays: the song moves on by `frames` frames.
    double RmsOf(int frames)
    {
        std::vector<int16_t> out = Render(frames);
        return Rms(out.data(), out.size());
    }

    void TearDown() override
    {
        // Switched back on so that a test's choice does not reach the tests after it.
        mss::EnableSongCache(true);
        CKitTest::TearDown();
    }
    // Loads the song; with the cache, waits until it is rendered ahead.
    void Init(const Bytes& xmi, bool cached)
    {
        mss::EnableSongCache(cached);
        ASSERT_EQ(AIL_init_sequence(m_seq, xmi.data(), 0), 1) << AIL_last_error();
        // WaitForSongCache tells whether the song is rendered ahead, so it must be false for a
        // live song as well as true for a cached one.
        ASSERT_EQ(mss::WaitForSongCache(m_seq), cached);
    }
    // Loudness of each tenth of a second.
    std::vector<double> Envelope(int tenths)
    {
        // The tenths are rendered one after another, 4410 frames each, so the song plays on
        // through the whole call.
        std::vector<double> v;
        for (int i = 0; i < tenths; ++i)
            v.push_back(RmsOf(4410));
        return v;
    }

    TAilMidiDriver* m_midi = nullptr;
    TAilSequence* m_seq = nullptr;
};

// Every case once on the live synthesizer and once on the song rendered ahead.
class MssSynthPlayTest : public MssSynthTest, public ::testing::WithParamInterface<bool> {};

} // namespace

// The generator gives test names ending in Live or Cached, where gtest would otherwise number
// them.
INSTANTIATE_TEST_SUITE_P(LiveAndCached, MssSynthPlayTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Cached" : "Live"; });

// The driver's rate is halved only while the result stays at 22050 or more: 48000 gives 24000, but
// 32000 would give 16000 and is kept. Lower rates such as 11025 are not raised.
TEST(MssSynthRateTest, HalfTheDriverRateDownTo22050)
{
    const int32_t cases[][2] = {{44100, 22050}, {48000, 24000}, {32000, 32000}, {22050, 22050}, {11025, 11025}};
    for (const auto& c : cases)
        EXPECT_EQ(mss::SynthRate(c[0]), c[1]) << c[0];
}

TEST_P(MssSynthPlayTest, SequencePlaysLoopsAndEnds)
{
    Bytes xmi = Xmi(2);  // one second
    EXPECT_EQ(AIL_sequence_status(m_seq), AIL_STATUS_FREE);
    Init(xmi, GetParam());
    EXPECT_EQ(AIL_sequence_status(m_seq), AIL_STATUS_STOPPED);
    s_ends = 0;
    AIL_register_sequence_callback(m_seq, CountEnd);
    // Two plays of one second each; the callback is due after the second, not after each.
    AIL_set_sequence_loop_count(m_seq, 2);

    AIL_start_sequence(m_seq);
    EXPECT_EQ(AIL_sequence_status(m_seq), AIL_STATUS_PLAYING);
    EXPECT_GT(RmsOf(44100 / 2), 0.005) << "the General MIDI piano sounds";
    int32_t total = 0, current = 0;
    AIL_sequence_ms_position(m_seq, &total, &current);
    // The total is the length of one play, whatever the loop count.
    EXPECT_EQ(total, 1000);
    EXPECT_NEAR(current, 500, 10);
    Render(44100);  // into the second play
    EXPECT_EQ(AIL_sequence_status(m_seq), AIL_STATUS_PLAYING);
    EXPECT_EQ(s_ends.load(), 0);
    // 0.5 + 1 + 0.5 seconds reach the end of the second play, and 1000 frames more go just past
    // it.
    Render(44100 / 2 + 1000);
    EXPECT_EQ(AIL_sequence_status(m_seq), AIL_STATUS_DONE);
    EXPECT_EQ(s_ends.load(), 1);
    // A done sequence can still sound, because its last notes fade out after the end; silence is
    // checked a second later.
    Render(44100);  // the release dies away
    EXPECT_LT(RmsOf(4410), 0.0005);
}

TEST_P(MssSynthPlayTest, PauseResumeVolumeAndPosition)
{
    Bytes xmi = Xmi(8);
    Init(xmi, GetParam());
    // 0 loops without end, so the song cannot finish during the measurements.
    AIL_set_sequence_loop_count(m_seq, 0);
    AIL_start_sequence(m_seq);
    double loud = RmsOf(22050);
    AIL_stop_sequence(m_seq);
    EXPECT_EQ(AIL_sequence_status(m_seq), AIL_STATUS_STOPPED);
    // Stopping releases the notes instead of cutting them off, hence a second for the fade before
    // the level is compared.
    Render(44100);
    EXPECT_LT(RmsOf(4410), loud / 50);
    // The position is read before resuming and again after 4410 frames, which must add about 100
    // ms: the song continues from where it stopped.
    int32_t total = 0, before = 0, after = 0;
    AIL_sequence_ms_position(m_seq, &total, &before);
    AIL_resume_sequence(m_seq);
    EXPECT_EQ(AIL_sequence_status(m_seq), AIL_STATUS_PLAYING);
    Render(4410);
    AIL_sequence_ms_position(m_seq, &total, &after);
    EXPECT_NEAR(after - before, 100, 10);

    // 20 of 127 is about 0.16 of full volume, well below the third allowed. The jump to 2000 ms
    // also shows that a new position keeps the volume.
    AIL_set_sequence_volume(m_seq, 20, 0);
    EXPECT_EQ(AIL_sequence_volume(m_seq), 20);
    AIL_set_sequence_ms_position(m_seq, 2000);
    double soft = RmsOf(22050);
    EXPECT_LT(soft, loud / 3);
    // Values above 127 are cut to 127.
    AIL_set_sequence_volume(m_seq, 500, 0);
    EXPECT_EQ(AIL_sequence_volume(m_seq), 127);

    AIL_end_sequence(m_seq);
    EXPECT_EQ(AIL_sequence_status(m_seq), AIL_STATUS_DONE);
}

TEST_F(MssSynthTest, BadSequencesAreRefused)
{
    Bytes xmi = Xmi(1);
    // The image holds one sequence, number 0. Asking for number 1 gives -1, while unusable data
    // gives 0.
    EXPECT_EQ(AIL_init_sequence(m_seq, xmi.data(), 1), -1);
    Bytes midi = Midi(1);
    // 20 bytes cover the 14-byte MIDI header chunk and only 6 of the 8 bytes that head the first
    // track.
    Bytes wrong = mss::BuildSeqImage(midi.data(), 20);  // MIDI data cut short
    EXPECT_EQ(AIL_init_sequence(m_seq, wrong.data(), 0), 0);
    Bytes bare = Midi(1);
    EXPECT_EQ(AIL_init_sequence(m_seq, bare.data(), 0), 0);
    EXPECT_EQ(AIL_sequence_status(m_seq), AIL_STATUS_FREE);
    // Without a song, starting leaves the handle free.
    AIL_start_sequence(m_seq);
    EXPECT_EQ(AIL_sequence_status(m_seq), AIL_STATUS_FREE);
}

TEST_F(MssSynthTest, BankLayerLoadsSoundFonts)
{
    TAilDlsDevice* dls = AIL_DLS_open(m_midi, m_driver, nullptr, 0, 44100, 16, 2);
    ASSERT_NE(dls, nullptr);
    EXPECT_EQ(AIL_DLS_open(m_midi, m_driver, nullptr, 0, 44100, 16, 2), nullptr) << "one layer a driver";
    // The right RIFF form but no chunks in it, so there is no bank to load; the next one is
    // complete as a header but of the wrong form.
    Bytes junk{'R', 'I', 'F', 'F', 4, 0, 0, 0, 's', 'f', 'b', 'k'};
    EXPECT_EQ(AIL_DLS_load_memory(dls, junk.data(), 0), nullptr);
    Bytes notBank{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'};
    EXPECT_EQ(AIL_DLS_load_memory(dls, notBank.data(), 0), nullptr);

    // Any SoundFont serves as a bank; the system's General MIDI one is at hand.
    std::vector<uint8_t> font;
    // The first font that exists is used; the test fails if neither is installed.
    for (const char* path : {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2"}) {
        FILE* f = std::fopen(path, "rb");
        if (!f)
            continue;
        font.resize(std::filesystem::file_size(path));
        ASSERT_EQ(std::fread(font.data(), 1, font.size(), f), font.size());
        std::fclose(f);
        break;
    }
    ASSERT_FALSE(font.empty());
    TAilDlsBank* bank = AIL_DLS_load_memory(dls, font.data(), 0);
    ASSERT_NE(bank, nullptr) << AIL_last_error();
    Bytes xmi = Xmi(2);
    // The song is set up after the bank is loaded, then must sound with the bank in place.
    ASSERT_EQ(AIL_init_sequence(m_seq, xmi.data(), 0), 1);
    AIL_start_sequence(m_seq);
    EXPECT_GT(RmsOf(22050), 0.005);
    // The bank is unloaded before its layer closes, and `font` outlives both.
    AIL_DLS_unload(dls, bank);
    AIL_DLS_compact(dls);
    AIL_DLS_close(dls, 2);
    EXPECT_NE(AIL_DLS_open(m_midi, m_driver, nullptr, 0, 44100, 16, 2), nullptr) << "closed layers can reopen";
}

TEST_F(MssSynthTest, SongRenderedAheadSoundsLikeTheLiveSynthesizer)
{
    // Strings held for half a second in a song of 0.6 s, looped: every pass
    // starts while the last one's note still dies away.
    Bytes smf{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0,
              'M', 'T', 'r', 'k', 0, 0, 0, 16,
              0, 0xC0, 48, 0, 0x90, 60, 100, 0x83, 0x60, 0x80, 60, 64, 0x60, 0xFF, 0x2F, 0};
    Bytes xmi = mss::BuildSeqImage(smf.data(), static_cast<uint32_t>(smf.size()));
    std::vector<double> loudness[2];
    // The bool doubles as the index: the live run fills loudness[0] and the cached one
    // loudness[1].
    for (bool cached : {false, true}) {
        Init(xmi, cached);
        AIL_set_sequence_loop_count(m_seq, 0);
        AIL_set_sequence_volume(m_seq, 90, 0);
        AIL_start_sequence(m_seq);
        // 2.4 seconds are four passes of the 0.6 second song, so three loop seams are compared
        // too.
        loudness[cached] = Envelope(24);
        AIL_stop_sequence(m_seq);
        // A second of rendering lets the tail die away, so it does not leak into the next run's
        // first tenth.
        Render(44100);
    }
    // The margin is 10 percent of the live loudness plus a small floor for near silence: at 0.05
    // it is 0.0055.
    for (size_t i = 0; i < loudness[0].size(); ++i)
        EXPECT_NEAR(loudness[1][i], loudness[0][i], 0.1 * loudness[0][i] + 0.0005) << "tenth " << i;
}

TEST_F(MssSynthTest, BanksOfTheirOwnKeepTheSongLive)
{
    TAilDlsDevice* dls = AIL_DLS_open(m_midi, m_driver, nullptr, 0, 44100, 16, 2);
    ASSERT_NE(dls, nullptr);
    Bytes xmi = Xmi(2);
    // With the layer open but no bank loaded, the song is still rendered ahead.
    Init(xmi, true);
    std::vector<uint8_t> font;
    FILE* f = std::fopen("/usr/share/sounds/sf2/TimGM6mb.sf2", "rb");
    ASSERT_NE(f, nullptr);
    font.resize(std::filesystem::file_size("/usr/share/sounds/sf2/TimGM6mb.sf2"));
    ASSERT_EQ(std::fread(font.data(), 1, font.size(), f), font.size());
    std::fclose(f);
    ASSERT_NE(AIL_DLS_load_memory(dls, font.data(), 0), nullptr);
    EXPECT_FALSE(mss::WaitForSongCache(m_seq)) << "a bank loaded later drops the cache";
    // The cache is on, so the refusal below comes from the bank and not from the switch.
    mss::EnableSongCache(true);
    ASSERT_EQ(AIL_init_sequence(m_seq, xmi.data(), 0), 1);
    EXPECT_FALSE(mss::WaitForSongCache(m_seq)) << "a song on a bank is not rendered ahead";
    AIL_start_sequence(m_seq);
    EXPECT_GT(RmsOf(22050), 0.005);
    AIL_DLS_close(dls, 0);
}
