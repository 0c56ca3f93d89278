#pragma once
// A fixture of the programs' in-process window tests: an off-screen 800 x 600
// screen of 24 bits as the active screen, the window manager created on it,
// the BMP picture type, and the staged scripts, pictures and fonts (xrs/,
// pics/, fonts/) seen from the test's own folder, as the programs find them
// in their working folder.

#include <memory>

#include "corekit/testing/ScreenTestSupport.h"

class CBMPPic;

class CStagedScreenTest : public CScreenTest {
protected:
    CStagedScreenTest();
    ~CStagedScreenTest() override;
    void SetUp() override;
    // Every window still registered is removed before the screen goes.
    void TearDown() override;

private:
    std::unique_ptr<CBMPPic> m_bmp;
};
