// The kit binding and the device search.
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "corekit/SGlobals.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/testing/sound/MilesTestKit.h"
#include "corekit/win/CMilesMusic.h"
#include "corekit/win/CMilesSample.h"
#include "corekit/win/SSysGlobals.h"

namespace {

using CMilesDeviceTest = CMilesTest;

// A bare sound object, to choose the DirectSound argument.
class CProbeSound : public CMiles {
public:
    // The arguments go straight to CMiles and the overrides return 0, so creating and destroying a
    // probe exercises nothing but the base class. The tests read the outcome from the static
    // members of CMiles, not from the probe.
    explicit CProbeSound(int useDirectSound) : CMiles(nullptr, useDirectSound) {}
    long Start(int, int) override { return 0; }
    long Pause() override { return 0; }
    long Resume() override { return 0; }
    long Stop() override { return 0; }
    long IsPlaying() override { return 0; }
    long SetVolume(long) override { return 0; }
    long SetLoopCount(long) override { return 0; }
    long GetStatus() override { return 0; }
    long GetVolume() override { return 0; }
    long GetLoopCount() override { return 0; }
    long GetPosition() override { return 0; }
    long SetPosition(long) override { return 0; }
};

// Passes no wave name: the tests need the object itself, since constructing the first sound object
// is what binds the kit and opens the device.
std::unique_ptr<CMilesSample> NewSample()
{
    return std::make_unique<CMilesSample>(nullptr, nullptr);
}

} // namespace

TEST_F(CMilesDeviceTest, BindingFindsEveryEntryPointAndOpensTheDevice)
{
    // Must come before the checks below, which look at state that exists while a sound object
    // lives. The reset further down takes that state away again.
    auto sample = NewSample();
    EXPECT_EQ(CMilesApi::EntryPointCount(), 83);
    ASSERT_EQ(CMilesApi::IsBound(), 1);
    int missing = 0;
// The entry point list applies this macro to its names in turn, adding 1 for a null pointer, so a
// missing total of 0 means that the whole list was bound.
#define CHECK_BOUND(name) missing += CMilesApi::name ? 0 : 1;
    CASINO_MILES_ENTRY_POINTS(CHECK_BOUND)
#undef CHECK_BOUND
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(CMiles::m_bWaveDeviceOK, 1);
    EXPECT_EQ(CMiles::m_ulObjectCounter, 1u);
    EXPECT_EQ(CMiles::GetRate(), 44100u);
    EXPECT_EQ(CMiles::GetBits(), 16u);
    EXPECT_EQ(CMiles::GetChannels(), 2u);
    EXPECT_EQ(CMilesApi::AIL_get_preference(AIL_PREF_MIXER_CHANNELS), 100);
    EXPECT_EQ(CMilesApi::AIL_get_preference(AIL_PREF_USE_WAVEOUT), 0);
    EXPECT_NE(sample->GetLastError(), nullptr);

    // Images the kit makes come from the framework allocator.
    void* block = CMilesApi::AIL_mem_alloc_lock(64);
    ASSERT_NE(block, nullptr);
    // A result of 1 shows that the framework allocator knows the block, though the kit handed it
    // out.
    EXPECT_EQ(xFreeMem(block, __FILE__, __LINE__), 1);

    // Destroying the last object closes the device and unbinds the kit, so the static members
    // checked next must be back at their unbound values.
    sample.reset();
    EXPECT_EQ(CMiles::m_bWaveDeviceOK, 0);
    EXPECT_EQ(CMilesApi::IsBound(), 0);
    EXPECT_EQ(CMilesApi::m_hMilesDLL, nullptr);
    ASSERT_FALSE(FakeClock::Sleeps().empty());
    EXPECT_EQ(FakeClock::Sleeps().back(), 500u) << "sounds play out before the device closes";
}

TEST_F(CMilesDeviceTest, WithoutTheKitTheProgramRunsSilently)
{
    // The two rows fail at different steps: the first file cannot be loaded, while the math
    // library loads but has no kit functions, hence the different messages.
    struct {
        const char* name;
        std::string path;
        const char* error;
    } cases[] = {
        {"missing kit", ScratchDir() + "/mss32.so", "CMilesApi::LoadMilesDLL: Failed to load Miles DLL."},
        {"library without the entry points", "libm.so.6",
         "CMilesApi::LoadMilesDLL: The Miles DLL lacks AIL_RegisterCasinoMemAllocCallback."},
    };
    for (auto& c : cases) {
        glb->error.Clear();
        // The path has to be set before the sample is constructed, because construction of the
        // first object tries to bind the kit.
        CMilesApi::SetKitPath(c.path.c_str());
        // A real wave file is written so that the zeros below come from the missing device and not
        // from a missing sound.
        std::string wave = Write("click.wav", msstest::Wave16(1, 22050, msstest::Sine(1, 22050, 20, 5000)));
        auto sample = std::make_unique<CMilesSample>(wave.c_str(), nullptr);
        auto music = std::make_unique<CMilesMusic>(nullptr);
        long code = 0;
        EXPECT_STREQ(glb->error.GetError(&code), c.error) << c.name;
        EXPECT_EQ(CMilesApi::IsBound(), 0) << c.name;
        EXPECT_EQ(CMiles::m_bWaveDeviceOK, 0) << c.name;
        EXPECT_EQ(sample->SampleOK(), 0);
        EXPECT_EQ(sample->Load(wave.c_str()), 0);
        EXPECT_EQ(sample->Start(0, 0), 0);
        EXPECT_EQ(sample->GetVolume(), 0);
        EXPECT_EQ(sample->GetLastError(), nullptr);
        EXPECT_EQ(music->Load(wave.c_str()), 0);
        EXPECT_EQ(music->Start(0, 0), 0);
        EXPECT_EQ(sglb->music, nullptr) << "no process music without a device";
        EXPECT_EQ(music->Ticker(), 1);
    }
}

TEST_F(CMilesDeviceTest, WithoutADeviceOneLineSaysSoAndTheProgramRunsSilently)
{
    // ALSA with a configuration that knows no card: every open fails, and
    // ALSA itself would report each failure on the console.
    std::string config = ScratchDir() + "/no-card.conf";
    // Creates the configuration as an empty file; the temporary stream closes it at the end of the
    // statement.
    std::ofstream(config).flush();
    const char* oldDriver = std::getenv("SDL_AUDIODRIVER");
    // Copied into a string because the pointer from getenv may no longer be valid once setenv
    // replaces the variable.
    std::string savedDriver = oldDriver ? oldDriver : "";
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
    // Capturing starts before the probe is built, because the failed device search in its
    // constructor is what writes to the console.
    testing::internal::CaptureStderr();
    {
        CProbeSound sound(1);
        EXPECT_EQ(CMiles::m_bWaveDeviceOK, 0);
        EXPECT_EQ(CMiles::m_hDigDriver, nullptr);
        EXPECT_EQ(sound.GetLastError(), nullptr);
    }
    std::string console = testing::internal::GetCapturedStderr();
    // The environment is put back before the second probe is built; otherwise its search would
    // meet the same failing setup.
    unsetenv("ALSA_CONFIG_PATH");
    if (oldDriver)
        setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");

    std::istringstream lines(console);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        // A reverse search limited to position 0 is a test for a prefix. Together with the count
        // of 1 below, it fails on a line printed by ALSA as well as on a repeated message.
        EXPECT_EQ(line.rfind("No sound device (", 0), 0u) << line;
        EXPECT_NE(line.find("): playing without sound."), std::string::npos) << line;
    }
    EXPECT_EQ(count, 1) << console;
    EXPECT_EQ(CMiles::GetRate(), 44100u) << "no format was given up for a missing device";
    EXPECT_EQ(CMiles::GetBits(), 16u);

    // A device that turns up later is found by the next first object.
    CProbeSound later(1);
    EXPECT_EQ(CMiles::m_bWaveDeviceOK, 1);
}

TEST_F(CMilesDeviceTest, DeviceSearchFollowsTheSoundCard)
{
    // The inner lists hold {bits, rate} pairs the card accepts. With 16 bits at 22050 Hz the
    // search gives up 44100 Hz and opens. With 8 bits at 22050 Hz it opens nothing and ends at
    // 11025 Hz and 8 bits, so that pair is passed over although the card offers it.
    struct {
        const char* name;
        TMssTestDevice device;
        int useDirectSound;
        int opened;
        uint32_t rate;
        unsigned bits;
        int32_t waveOut;
    } cases[] = {
        {"ordinary", {}, 1, 1, 44100, 16, 0},
        {"emulated DirectSound", {1, 0, 0, {}}, 1, 1, 44100, 16, 1},
        {"DirectSound fails", {0, 1, 0, {}}, 1, 1, 44100, 16, 1},
        {"DirectSound not wanted", {}, 0, 1, 44100, 16, 1},
        {"22050 Hz 16 bits only", {0, 0, 1, {{16, 22050}}}, 1, 1, 22050, 16, 1},
        {"8 bits at 22050 Hz only", {0, 0, 1, {{8, 22050}}}, 1, 0, 11025, 8, 1},
        {"8 bits at 11025 Hz only", {0, 0, 1, {{8, 11025}}}, 1, 1, 11025, 8, 1},
    };
    for (auto& c : cases) {
        // Bits and rate index are static and outlive the probe. Without this reset, the row after
        // the 22050 Hz one would begin its search at 22050 Hz.
        CMiles::m_uBits = 16;
        CMiles::m_ulRatesIndex = 0;
        SetTestDevice(&c.device);
        // Dies at the end of the round, which brings the object count back to 0 and lets the next
        // probe search anew.
        CProbeSound sound(c.useDirectSound);
        EXPECT_EQ(CMiles::m_bWaveDeviceOK, c.opened) << c.name;
        EXPECT_EQ(CMiles::GetRate(), c.rate) << c.name;
        EXPECT_EQ(CMiles::GetBits(), c.bits) << c.name;
        if (c.opened)
            EXPECT_EQ(CMilesApi::AIL_get_preference(AIL_PREF_USE_WAVEOUT), c.waveOut) << c.name;
        else
            EXPECT_EQ(CMiles::m_hDigDriver, nullptr) << c.name;
    }
}

TEST_F(CMilesDeviceTest, ASecondSearchStartsWhereTheFirstEnded)
{
    TMssTestDevice lowOnly{0, 0, 1, {{8, 11025}}};
    SetTestDevice(&lowOnly);
    {
        // The inner scope ends this object before the second search; the format it found stays in
        // the static members.
        CProbeSound first(1);
        EXPECT_EQ(CMiles::m_bWaveDeviceOK, 1);
        EXPECT_EQ(CMiles::GetRate(), 11025u);
    }
    EXPECT_EQ(CMiles::m_bWaveDeviceOK, 0);
    // The card now takes anything; the search still starts at what it found.
    SetTestDevice(nullptr);
    {
        CProbeSound second(1);
        EXPECT_EQ(CMiles::m_bWaveDeviceOK, 1);
        EXPECT_EQ(CMiles::GetRate(), 11025u);
        EXPECT_EQ(CMiles::GetBits(), 8u);
        CProbeSound third(1);  // not the first object: no new search
        // Counts the two living objects, second and third; the first one has already left the
        // count.
        EXPECT_EQ(CMiles::m_ulObjectCounter, 2u);
    }
    EXPECT_EQ(CMiles::m_ulObjectCounter, 0u);
}
