#pragma once
// The headless stage of the GUI's fuzz targets: a scratch working folder,
// the BMP picture type, a 320 x 240 off-screen screen with the window
// manager, and a small font written there as f.xbf (a block for each
// printable ASCII character, Enter a line break). Made once per process.

#include <cstdint>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/base/CFont.h"
#include "corekit/base/CMemScreen.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/testing/ProcessGlobals.h"
#include "corekit/win/CBMPPic.h"
#include "corekit/xShade.h"

struct TGuiFuzzStage {
    CBMPPic* bmp;
    CMemScreen screen;
    CBitmap sheet;
    std::vector<TCharData> glyphs;

    explicit TGuiFuzzStage(const char* folder)
    {
        xEnterScratchFolder(folder);
        bmp = XNEW(CBMPPic());
        screen.AddWindowVideoMode(320, 240, 24, -1);
        screen.InitModeRez(320, 240, 24, 1);
        PreCalcShade24();
        screen.SetPersistentMode(1);
        glb->activeScreen = &screen;
        glb->winCtrl->Create();
        sheet.CreateRGB(96 * 4, 8, 24, 8, 8, 8, 16, 8, 0, 0);
        const TRGBA ink(0, 0, 220);
        sheet.Fill(&ink);
        for (int16_t c = 0; c < 96; ++c)
            glyphs.push_back({ static_cast<int16_t>(c * 4), 0, 3 });
        glyphs.push_back({ 0, 0, -1 });
        CFont font;
        font.SetFont(&sheet, glyphs.data(), 32, 8, 1);
        font.SetBasic('\r', kFontLineBreak, 10);
        font.Save("f.xbf", 0);
    }
};
