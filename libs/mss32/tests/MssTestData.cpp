/*
 * Gives each test a started kit with a paused 44100 Hz stereo driver and renders its output on
 * demand. SetUp opens and pauses the driver, Render then pulls frames from the mixer on the
 * calling thread, and TearDown shuts the kit down and clears the device and memory hooks a test
 * may have set.
 */
#include "MssTestData.h"

#include <filesystem>

#include "mss32/MssMixer.h"

namespace msstest {

std::string ScratchFolder()
{
    namespace fs = std::filesystem;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string leaf = std::string(info->test_suite_name()) + "." + info->name();
    // Names of parameterised tests contain slashes, which would otherwise make nested folders.
    for (char& c : leaf)
        if (c == '/')
            c = '_';
    fs::path dir = fs::current_path() / "scratch" / leaf;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

TAilPcmFormat PcmFormat(uint32_t rate, int bits, int channels)
{
    TAilPcmFormat f{};
    f.formatTag = 1;
    f.channels = static_cast<uint16_t>(channels);
    f.samplesPerSec = rate;
    f.bitsPerSample = static_cast<uint16_t>(bits);
    // Bytes per frame: 2 channels of 16 bits give 4, and 44100 Hz then gives 176400 bytes a
    // second.
    f.blockAlign = static_cast<uint16_t>(channels * bits / 8);
    f.avgBytesPerSec = rate * f.blockAlign;
    return f;
}

void CKitTest::SetUp()
{
    ASSERT_EQ(AIL_startup(), 1) << AIL_last_error();
    TAilPcmFormat f = PcmFormat(44100, 16, 2);
    ASSERT_EQ(AIL_waveOutOpen(&m_driver, nullptr, -1, &f), 0) << AIL_last_error();
    mss::PauseDevice(m_driver, true);
}

void CKitTest::TearDown()
{
    AIL_shutdown();
    MSS_TestSetDevice(nullptr);
    AIL_RegisterCasinoMemAllocCallback(nullptr);
    AIL_RegisterCasinoMemFreeCallback(nullptr);
}

std::vector<int16_t> CKitTest::Render(int frames)
{
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    mss::Render(m_driver, reinterpret_cast<uint8_t*>(out.data()), frames * 4);
    return out;
}

} // namespace msstest
