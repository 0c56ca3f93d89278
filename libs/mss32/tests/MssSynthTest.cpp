// Sequences on the software synthesizer, and instrument banks.
#include <atomic>
#include <filesystem>

#include "MssTestData.h"
#include "mss32/MssMidi.h"

using namespace msstest;

namespace {

std::atomic<int> s_ends{0};
void CountEnd(TAilSequence*)
{
    ++s_ends;
}

class MssSynthTest : public CKitTest {
protected:
    void SetUp() override
    {
        CKitTest::SetUp();
        ASSERT_EQ(AIL_midiOutOpen(&m_midi, nullptr, -1), 0) << AIL_last_error();
        m_seq = AIL_allocate_sequence_handle(m_midi);
        ASSERT_NE(m_seq, nullptr);
    }
    Bytes Xmi(int notes)
    {
        Bytes midi = Midi(notes);
        return mss::BuildSeqImage(midi.data(), static_cast<uint32_t>(midi.size()));
    }
    double RmsOf(int frames)
    {
        std::vector<int16_t> out = Render(frames);
        return Rms(out.data(), out.size());
    }

    TAilMidiDriver* m_midi = nullptr;
    TAilSequence* m_seq = nullptr;
};

} // namespace

TEST_F(MssSynthTest, SequencePlaysLoopsAndEnds)
{
    Bytes xmi = Xmi(2);  // one second
    EXPECT_EQ(AIL_sequence_status(m_seq), AIL_STATUS_FREE);
    ASSERT_EQ(AIL_init_sequence(m_seq, xmi.data(), 0), 1) << AIL_last_error();
    EXPECT_EQ(AIL_sequence_status(m_seq), AIL_STATUS_STOPPED);
    s_ends = 0;
    AIL_register_sequence_callback(m_seq, CountEnd);
    AIL_set_sequence_loop_count(m_seq, 2);

    AIL_start_sequence(m_seq);
    EXPECT_EQ(AIL_sequence_status(m_seq), AIL_STATUS_PLAYING);
    EXPECT_GT(RmsOf(44100 / 2), 0.005) << "the General MIDI piano sounds";
    int32_t total = 0, current = 0;
    AIL_sequence_ms_position(m_seq, &total, &current);
    EXPECT_EQ(total, 1000);
    EXPECT_NEAR(current, 500, 10);
    Render(44100);  // into the second play
    EXPECT_EQ(AIL_sequence_status(m_seq), AIL_STATUS_PLAYING);
    EXPECT_EQ(s_ends.load(), 0);
    Render(44100 / 2 + 1000);
    EXPECT_EQ(AIL_sequence_status(m_seq), AIL_STATUS_DONE);
    EXPECT_EQ(s_ends.load(), 1);
    Render(44100);  // the release dies away
    EXPECT_LT(RmsOf(4410), 0.0005);
}

TEST_F(MssSynthTest, PauseResumeVolumeAndPosition)
{
    Bytes xmi = Xmi(8);
    ASSERT_EQ(AIL_init_sequence(m_seq, xmi.data(), 0), 1);
    AIL_set_sequence_loop_count(m_seq, 0);
    AIL_start_sequence(m_seq);
    double loud = RmsOf(22050);
    AIL_stop_sequence(m_seq);
    EXPECT_EQ(AIL_sequence_status(m_seq), AIL_STATUS_STOPPED);
    Render(44100);
    EXPECT_LT(RmsOf(4410), loud / 50);
    int32_t total = 0, before = 0, after = 0;
    AIL_sequence_ms_position(m_seq, &total, &before);
    AIL_resume_sequence(m_seq);
    EXPECT_EQ(AIL_sequence_status(m_seq), AIL_STATUS_PLAYING);
    Render(4410);
    AIL_sequence_ms_position(m_seq, &total, &after);
    EXPECT_NEAR(after - before, 100, 10);

    AIL_set_sequence_volume(m_seq, 20, 0);
    EXPECT_EQ(AIL_sequence_volume(m_seq), 20);
    AIL_set_sequence_ms_position(m_seq, 2000);
    double soft = RmsOf(22050);
    EXPECT_LT(soft, loud / 3);
    AIL_set_sequence_volume(m_seq, 500, 0);
    EXPECT_EQ(AIL_sequence_volume(m_seq), 127);

    AIL_end_sequence(m_seq);
    EXPECT_EQ(AIL_sequence_status(m_seq), AIL_STATUS_DONE);
}

TEST_F(MssSynthTest, BadSequencesAreRefused)
{
    Bytes xmi = Xmi(1);
    EXPECT_EQ(AIL_init_sequence(m_seq, xmi.data(), 1), -1);
    Bytes midi = Midi(1);
    Bytes wrong = mss::BuildSeqImage(midi.data(), 20);  // MIDI data cut short
    EXPECT_EQ(AIL_init_sequence(m_seq, wrong.data(), 0), 0);
    Bytes bare = Midi(1);
    EXPECT_EQ(AIL_init_sequence(m_seq, bare.data(), 0), 0);
    EXPECT_EQ(AIL_sequence_status(m_seq), AIL_STATUS_FREE);
    AIL_start_sequence(m_seq);
    EXPECT_EQ(AIL_sequence_status(m_seq), AIL_STATUS_FREE);
}

TEST_F(MssSynthTest, BankLayerLoadsSoundFonts)
{
    TAilDlsDevice* dls = AIL_DLS_open(m_midi, m_driver, nullptr, 0, 44100, 16, 2);
    ASSERT_NE(dls, nullptr);
    EXPECT_EQ(AIL_DLS_open(m_midi, m_driver, nullptr, 0, 44100, 16, 2), nullptr) << "one layer a driver";
    Bytes junk{'R', 'I', 'F', 'F', 4, 0, 0, 0, 's', 'f', 'b', 'k'};
    EXPECT_EQ(AIL_DLS_load_memory(dls, junk.data(), 0), nullptr);
    Bytes notBank{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'};
    EXPECT_EQ(AIL_DLS_load_memory(dls, notBank.data(), 0), nullptr);

    // Any SoundFont serves as a bank; the system's General MIDI one is at hand.
    std::vector<uint8_t> font;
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
    ASSERT_EQ(AIL_init_sequence(m_seq, xmi.data(), 0), 1);
    AIL_start_sequence(m_seq);
    EXPECT_GT(RmsOf(22050), 0.005);
    AIL_DLS_unload(dls, bank);
    AIL_DLS_compact(dls);
    AIL_DLS_close(dls, 2);
    EXPECT_NE(AIL_DLS_open(m_midi, m_driver, nullptr, 0, 44100, 16, 2), nullptr) << "closed layers can reopen";
}
