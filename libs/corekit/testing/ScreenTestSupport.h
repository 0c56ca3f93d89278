#pragma once
// Support of the screen tests: a fixture with an off-screen screen as the
// active screen, and golden pictures: small binary PPM files in
// tests/data/screen/. A missing golden is written from the screen and the
// test fails, so that a new picture is looked at before it is committed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "corekit/ansi/TRGBA.h"
#include "corekit/base/CMemScreen.h"
#include "corekit/testing/TestGlobals.h"

class CBitmap;

class CScreenTest : public CGlobalsTest {
protected:
    void TearDown() override;
    // A width x height mode of the given depth (16: 5-5-5, 24: shifts 0, 8,
    // 16 as the windowed screen's) set on a new active screen, with the
    // program's colour tables built for it.
    CMemScreen& MakeScreen(long width, long height, long depth, long pages = 1);
    // A mode of any layout, e.g. 5-6-5.
    CMemScreen& MakeScreenMode(const SVmode& mode, long pages = 1);
    // A direct-colour bitmap in the screen's format (24-bit if the screen
    // is 8-bit), filled with a colour.
    std::unique_ptr<CBitmap> MakeBitmap(long width, long height, TRGBA fill);
    // Reads one screen pixel (draw buffer) as RGB.
    TRGBA Pixel(long x, long y);
    TRGBA FrontPixel(long x, long y);

    std::unique_ptr<CMemScreen> m_screen;
};

// A width x height mode of the given depth (as CScreenTest::MakeScreen) on a
// new screen that becomes the active screen, with the program's colour
// tables built for it. The caller owns the screen and clears the active
// screen before it goes; null when the mode cannot be set.
std::unique_ptr<CMemScreen> xMakeActiveScreen(long width, long height, long depth, long pages = 1);

// The screen's draw buffer as RGB bytes, rows top to bottom.
std::vector<uint8_t> ScreenRgb(CMemScreen& screen);
// Compares the draw buffer with tests/data/screen/<name>.ppm; an empty
// string when they match, else what differs.
std::string CompareGolden(CMemScreen& screen, const std::string& name);
// The same for the top `height` rows of the draw buffer at half size (each
// pixel the mean of four): small goldens of a table above its panel.
std::string CompareGoldenHalf(CMemScreen& screen, long height, const std::string& name);
