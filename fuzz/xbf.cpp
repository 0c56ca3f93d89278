// Fuzz target: the XBF font reader on arbitrary file contents; a font that
// loads is drawn with, coloured, saved and loaded again.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CFont.h"
#include "corekit/testing/ProcessGlobals.h"
#include "corekit/win/CBMPPic.h"

// Each input goes through a temporary file, because the font is loaded by path. The file is read
// into a font, and only a font that loads goes on to drawing, measuring and the save and reload.
// Results of drawing and reloading are not checked, so a failure shows only as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    xEnsureProcessGlobals();
    static CBMPPic* bmp = new CBMPPic(); // registered for the whole run
    (void)bmp;
    static const std::string dir = std::filesystem::temp_directory_path().string();
    // The process id keeps fuzzers running side by side off each other's files.
    static const std::string path = dir + "/xbf-fuzz-" + std::to_string(::getpid()) + ".xbf";
    static const std::string again = dir + "/xbf-fuzz-" + std::to_string(::getpid()) + "-again.xbf";
    if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    } else {
        return 0;
    }
    CFont font;
    if (font.Load(path.c_str(), 0)) {
        CBitmap target;
        target.CreateRGB(64, 32, 24, 8, 8, 8, 16, 8, 0, 0);
        const TRGBA gold(255, 200, 0);
        font.CreateColor(gold);
        // The space after \xa3 ends the hex escape; a digit there would be read into it.
        font.Text(&target, "Hello, World! \xa3 12", 1, 1, 62, 30, &gold, nullptr, kTextCentre);
        font.Text(&target, "A\nB C\tD", -5, 20, -1, -1, nullptr, nullptr, 0);
        font.GetTextSize("The quick brown fox", 30, -1, 0);
        if (font.Save(again.c_str(), 0)) {
            CFont reloaded;
            reloaded.Load(again.c_str(), 0);
        }
    }
    std::remove(path.c_str());
    // Without a successful save this file may not exist; remove then just returns an error that is
    // ignored.
    std::remove(again.c_str());
    return 0;
}
