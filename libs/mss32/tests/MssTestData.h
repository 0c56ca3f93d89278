#pragma once
// The kit fixture of the tests: the kit started with one paused driver.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "mss32/Mss32.h"
#include "mss32/testing/MssSounds.h"

namespace msstest {

// A fresh empty folder for the current test under the working folder.
std::string ScratchFolder();

// The kit started with one paused 44100 Hz 16-bit stereo driver; the test
// renders the output itself.
class CKitTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // `frames` stereo frames of output.
    std::vector<int16_t> Render(int frames);

    TAilDigDriver* m_driver = nullptr;
};

TAilPcmFormat PcmFormat(uint32_t rate, int bits, int channels);

} // namespace msstest
