#pragma once
// The pictures that the framework's test script (tests/data/xrs/guitest.xrs)
// names, drawn here: a palette picture, a felt tile, a sheet of a bitmap
// button's four states, a turning chip and a logo. The GUI tests write them
// into their working folder beside a copy of the script.

#include <memory>
#include <string>

class CBitmap;
class CFont;

// A casino chip turning: frames of 40 by 40 side by side, a red disc with
// white edge marks that move round, on the key colour.
std::unique_ptr<CBitmap> xTestChipStrip(long frames);

// Writes pics/*.bmp and xrs/guitest.xrs into the working folder, and, when
// font is given, that font as every XBF file the script names (fonts/).
// Needs the BMP picture type. false with the reason when a file cannot be
// written.
bool xWriteGuiTestFiles(CFont* font, std::string& reason);

// The script's source and the working-folder path the tests load.
std::string xGuiTestScriptSource();
constexpr const char* kGuiTestScript = "xrs/guitest.xrs";
