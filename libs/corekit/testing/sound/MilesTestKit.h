#pragma once
// Fixture of the sound layer's tests: fresh globals, the staged sound kit,
// its test device, and the output mixed by hand while the kit's audio
// thread is held, so that sounds end when the test says so.
#include <cstdint>
#include <string>
#include <vector>

#include "corekit/testing/TestGlobals.h"
#include "mss32/Mss32.h"
#include "mss32/testing/MssSounds.h"

class CMilesTest : public CGlobalsTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Shapes the sound card the next device search meets (null: ordinary).
    void SetTestDevice(const TMssTestDevice* device);
    // Holds the kit's audio thread; Render then mixes `ms` milliseconds of
    // the open device's output by hand (16-bit stereo frames).
    void Hold();
    std::vector<int16_t> Render(uint32_t ms);
    // Writes the bytes to a file of the scratch folder; returns its name.
    std::string Write(const std::string& name, const msstest::Bytes& bytes);

private:
    void* m_kit = nullptr;
    void (*m_setDevice)(const TMssTestDevice*) = nullptr;
    void (*m_hold)(TAilDigDriver*, int32_t) = nullptr;
    void (*m_render)(TAilDigDriver*, void*, int32_t) = nullptr;
};
