// The kit as the framework meets it: exports, start-up, preferences and
// opening devices.
#include <dlfcn.h>

#include <string>

#include "MssTestData.h"

using namespace msstest;

namespace {

// Each name is looked up with dlsym as a plain string, so the compiler can't catch a misspelt or
// stale entry; only the export test does. That test also pins the number of entries, so adding or
// dropping a name means changing the count there too.
const char* const kEntryPoints[] = {
    "AIL_RegisterCasinoMemAllocCallback", "AIL_RegisterCasinoMemFreeCallback", "AIL_startup", "AIL_shutdown",
    "AIL_serve", "AIL_active_sample_count", "AIL_digital_configuration", "AIL_set_redist_directory",
    "AIL_last_error", "AIL_background", "AIL_mem_alloc_lock", "AIL_mem_free_lock", "AIL_file_type", "AIL_file_size",
    "AIL_file_read", "AIL_waveOutOpen", "AIL_waveOutClose", "AIL_get_preference", "AIL_set_preference",
    "AIL_midiOutOpen", "AIL_midiOutClose", "AIL_DLS_open", "AIL_DLS_close", "AIL_DLS_unload", "AIL_DLS_load_memory",
    "AIL_find_DLS", "AIL_extract_DLS", "AIL_DLS_compact", "AIL_allocate_sequence_handle",
    "AIL_release_sequence_handle", "AIL_init_sequence", "AIL_resume_sequence", "AIL_start_sequence",
    "AIL_stop_sequence", "AIL_end_sequence", "AIL_sequence_loop_count", "AIL_set_sequence_loop_count",
    "AIL_sequence_status", "AIL_sequence_volume", "AIL_set_sequence_volume", "AIL_set_sequence_ms_position",
    "AIL_sequence_ms_position", "AIL_register_sequence_callback", "AIL_set_sequence_user_data",
    "AIL_sequence_user_data", "AIL_open_stream", "AIL_close_stream", "AIL_start_stream", "AIL_pause_stream",
    "AIL_set_stream_ms_position", "AIL_stream_ms_position", "AIL_set_stream_volume", "AIL_stream_loop_count",
    "AIL_set_stream_loop_count", "AIL_stream_status", "AIL_stream_volume", "AIL_register_stream_callback",
    "AIL_set_stream_user_data", "AIL_stream_user_data", "AIL_init_sample", "AIL_set_sample_file",
    "AIL_allocate_sample_handle", "AIL_release_sample_handle", "AIL_start_sample", "AIL_stop_sample",
    "AIL_resume_sample", "AIL_end_sample", "AIL_sample_volume", "AIL_set_sample_volume", "AIL_sample_pan",
    "AIL_set_sample_pan", "AIL_sample_loop_count", "AIL_set_sample_loop_count", "AIL_sample_status",
    "AIL_register_EOS_callback", "AIL_set_sample_user_data", "AIL_sample_user_data", "AIL_set_sample_ms_position",
    "AIL_sample_ms_position", "AIL_WAV_info", "AIL_MIDI_to_XMI", "AIL_decompress_ASI", "AIL_decompress_ADPCM",
};

// The kit keeps its state in the process, so every test here ends by shutting it down, whatever
// the test itself left open. googletest runs TearDown even when an ASSERT has left the test body
// early.
class MssKitTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        AIL_shutdown();
        // A test's device is a local variable of that test and is already gone when this runs, so
        // the kit must not be left pointing at it for the next test.
        MSS_TestSetDevice(nullptr);
    }
};

} // namespace

TEST_F(MssKitTest, TheSharedLibraryExportsEveryEntryPoint)
{
    ASSERT_EQ(sizeof(kEntryPoints) / sizeof(kEntryPoints[0]), 83u);
    // RTLD_NOW binds every function the library needs at load time, so an unresolved one fails
    // here with dlerror's text instead of at a later call. RTLD_LOCAL keeps its symbols out of the
    // global scope; the lookups below go through the handle.
    void* kit = dlopen(MSS32_KIT_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(kit, nullptr) << dlerror();
    for (const char* name : kEntryPoints)
        EXPECT_NE(dlsym(kit, name), nullptr) << name;
    // The leading underscore and "@0" are the 32-bit Windows stdcall decoration; callers here link
    // to the plain names.
    EXPECT_EQ(dlsym(kit, "_AIL_startup@0"), nullptr);
    EXPECT_EQ(dlsym(kit, "Render"), nullptr) << "only the interface is exported";
    dlclose(kit);
}

TEST_F(MssKitTest, StartupRestoresPreferences)
{
    ASSERT_EQ(AIL_startup(), 1);
    EXPECT_EQ(AIL_get_preference(AIL_PREF_USE_WAVEOUT), 0);
    // Setting returns the value that was there before, hence 0 here and 1 from the read that
    // follows.
    EXPECT_EQ(AIL_set_preference(AIL_PREF_USE_WAVEOUT, 1), 0);
    EXPECT_EQ(AIL_get_preference(AIL_PREF_USE_WAVEOUT), 1);
    // AIL_PREF_COUNT is not a preference itself, and an index out of range answers -1.
    EXPECT_EQ(AIL_set_preference(AIL_PREF_COUNT, 5), -1);
    AIL_shutdown();
    // The 1 set above must not survive a shutdown and a new start: the preference reads 0 again.
    ASSERT_EQ(AIL_startup(), 1);
    EXPECT_EQ(AIL_get_preference(AIL_PREF_USE_WAVEOUT), 0);
    EXPECT_EQ(std::string(AIL_set_redist_directory("/opt/kit")), "/opt/kit");
}

TEST_F(MssKitTest, OutputFormatsOpenOrAreRefused)
{
    TAilDigDriver* d = nullptr;
    TAilPcmFormat f = PcmFormat(44100, 16, 2);
    EXPECT_NE(AIL_waveOutOpen(&d, nullptr, -1, &f), 0) << "not started";
    ASSERT_EQ(AIL_startup(), 1);
    // The three refused formats each differ from the accepted 44100 Hz, 16-bit stereo in one
    // property only: sample width, rate or channel count.
    struct {
        TAilPcmFormat format;
        bool opens;
    } cases[] = {
        {PcmFormat(44100, 16, 2), true}, {PcmFormat(11025, 8, 1), true}, {PcmFormat(22050, 8, 2), true},
        {PcmFormat(44100, 24, 2), false}, {PcmFormat(4000, 16, 2), false}, {PcmFormat(44100, 16, 6), false},
    };
    for (auto& c : cases) {
        int32_t rc = AIL_waveOutOpen(&d, nullptr, -1, &c.format);
        EXPECT_EQ(rc == 0, c.opens) << c.format.samplesPerSec << " Hz " << c.format.bitsPerSample << " bits";
        // Closing takes the driver by value and can't clear `d`, so after the third case it still
        // holds a closed driver. The refused open that follows has to write null itself, or the
        // block below would use that driver again.
        EXPECT_EQ(d != nullptr, c.opens);
        if (d) {
            int32_t rate = 0, format = 0;
            char name[AIL_DEVICE_NAME_SIZE];
            AIL_digital_configuration(d, &rate, &format, name);
            EXPECT_EQ(rate, static_cast<int32_t>(c.format.samplesPerSec));
            // The format word has the bits in its low byte and the channels in the next: 16-bit
            // stereo gives 16 | (2 << 8) = 528, 8-bit mono gives 264.
            EXPECT_EQ(format, c.format.bitsPerSample | (c.format.channels << 8));
            EXPECT_NE(std::string(name).find("DirectSound"), std::string::npos);
            AIL_waveOutClose(d);
        }
    }
    TAilPcmFormat f2 = PcmFormat(44100, 16, 2);
    EXPECT_NE(AIL_waveOutOpen(&d, nullptr, 3, &f2), 0) << "only the default device";
}

TEST_F(MssKitTest, TestDeviceShapesTheSearch)
{
    ASSERT_EQ(AIL_startup(), 1);
    TMssTestDevice dev{};
    dev.emulatedDirectSound = 1;
    dev.formatCount = 1;
    // The device's one format is 8 bits at 11025 Hz, so `hi` is refused and `lo` opens although it
    // asks for stereo: the entry names no channel count.
    dev.formats[0] = {8, 11025};
    MSS_TestSetDevice(&dev);
    TAilDigDriver* d = nullptr;
    TAilPcmFormat hi = PcmFormat(44100, 16, 2);
    TAilPcmFormat lo = PcmFormat(11025, 8, 2);
    EXPECT_NE(AIL_waveOutOpen(&d, nullptr, -1, &hi), 0);
    ASSERT_EQ(AIL_waveOutOpen(&d, nullptr, -1, &lo), 0);
    char name[AIL_DEVICE_NAME_SIZE];
    // Rate and format may be null when only the name is wanted.
    AIL_digital_configuration(d, nullptr, nullptr, name);
    EXPECT_NE(std::string(name).find("Emulated"), std::string::npos);
    AIL_waveOutClose(d);
    // The same device and format are opened again with only the preference changed, so the
    // different name comes from the preference. It is set before the open that should follow it.
    AIL_set_preference(AIL_PREF_USE_WAVEOUT, 1);
    ASSERT_EQ(AIL_waveOutOpen(&d, nullptr, -1, &lo), 0);
    AIL_digital_configuration(d, nullptr, nullptr, name);
    EXPECT_EQ(std::string(name).find("Emulated"), std::string::npos);
    AIL_waveOutClose(d);
}

// The sequence, DLS and sample handles are made without being kept, so nothing but closing the
// digital driver can free them.
TEST_F(MssKitTest, ClosingADriverReleasesItsHandles)
{
    ASSERT_EQ(AIL_startup(), 1);
    TAilDigDriver* d = nullptr;
    TAilPcmFormat f = PcmFormat(22050, 16, 2);
    ASSERT_EQ(AIL_waveOutOpen(&d, nullptr, -1, &f), 0);
    TAilMidiDriver* midi = nullptr;
    ASSERT_EQ(AIL_midiOutOpen(&midi, nullptr, 0), 0) << AIL_last_error();
    EXPECT_NE(AIL_allocate_sequence_handle(midi), nullptr);
    EXPECT_NE(AIL_DLS_open(midi, d, nullptr, 0, 22050, 16, 2), nullptr);
    EXPECT_NE(AIL_allocate_sample_handle(d), nullptr);
    AIL_waveOutClose(d);  // LeakSanitizer sees whether everything went
    TAilMidiDriver* none = nullptr;
    // Opening a MIDI driver takes no digital driver as an argument, yet depends on one being open:
    // it worked above while `d` was open and must fail now.
    EXPECT_NE(AIL_midiOutOpen(&none, nullptr, -1), 0) << "no digital driver left";
}
