/*
 * Loads the sound kit beside the code under test and drives its test entry points, so that a test
 * picks the device and mixes the output itself. SetUp resets static state of the sound classes,
 * then looks up the entry points; Hold and Render need a driver that the code under test has
 * opened since. TearDown puts the ordinary device back before it lets go of the handle and the
 * globals.
 */
#include "corekit/testing/sound/MilesTestKit.h"

#include <dlfcn.h>

#include "corekit/win/CMiles.h"
#include "corekit/win/CMilesFile.h"
#include "corekit/win/CMilesMusic.h"

void CMilesTest::SetUp()
{
    CGlobalsTest::SetUp();
    CMilesApi::SetKitPath(MSS32_KIT_PATH);
    CMiles::m_uBits = 16;
    CMiles::m_uChannels = 2;
    CMiles::m_ulRatesIndex = 0;
    CMilesFile::m_ulLastSweep = 0;
    CMilesMusic::ResetTicker();
    // The test's own handle keeps the kit loaded between sound objects (and,
    // like the framework's, for good), so that the test device set here is
    // the one the objects meet.
    m_kit = dlopen(MSS32_KIT_PATH, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    ASSERT_NE(m_kit, nullptr) << dlerror();
    m_setDevice = reinterpret_cast<decltype(m_setDevice)>(dlsym(m_kit, "MSS_TestSetDevice"));
    m_hold = reinterpret_cast<decltype(m_hold)>(dlsym(m_kit, "MSS_TestHoldDevice"));
    m_render = reinterpret_cast<decltype(m_render)>(dlsym(m_kit, "MSS_TestRender"));
    ASSERT_TRUE(m_setDevice && m_hold && m_render);
    m_setDevice(nullptr);
}

void CMilesTest::TearDown()
{
    // SetUp can stop at a failed assertion, so either pointer may still be null here.
    if (m_setDevice)
        m_setDevice(nullptr);
    if (m_kit)
        dlclose(m_kit);
    CMilesApi::SetKitPath(nullptr);
    CGlobalsTest::TearDown();
}

void CMilesTest::SetTestDevice(const TMssTestDevice* device)
{
    m_setDevice(device);
}

void CMilesTest::Hold()
{
    ASSERT_NE(CMiles::m_hDigDriver, nullptr);
    m_hold(CMiles::m_hDigDriver, 1);
}

std::vector<int16_t> CMilesTest::Render(uint32_t ms)
{
    std::vector<int16_t> out;
    if (!CMiles::m_hDigDriver)
        return out;
    // Two samples a frame: at a rate of 22050, 100 ms are 2205 frames, 4410 samples and 8820
    // bytes.
    out.resize(static_cast<size_t>(CMiles::GetRate() * ms / 1000) * 2);
    m_render(CMiles::m_hDigDriver, out.data(), static_cast<int32_t>(out.size() * 2));
    return out;
}

std::string CMilesTest::Write(const std::string& name, const msstest::Bytes& bytes)
{
    std::string path = ScratchDir() + "/" + name;
    EXPECT_TRUE(msstest::WriteFile(path, bytes));
    return path;
}
