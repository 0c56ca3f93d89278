/*
 * Paints the pictures of a GUI test in code and writes them as BMP files, next to a copied script
 * and, if a font is given, three font files. xWriteGuiTestFiles runs the whole job with paths
 * relative to the current directory. The drawing helpers work from pixel positions and constants
 * alone, so repeated runs paint the same pictures. Save reads its failure text from the process
 * globals, which must therefore exist before anything is written.
 */
#include "corekit/testing/GuiScriptFiles.h"

#include <cmath>
#include <cstdint>
#include <filesystem>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/CPalette.h"
#include "corekit/base/CFont.h"

namespace {

const TRGBA kKey(255, 0, 255);
constexpr double kPi = 3.14159265358979;

// A deterministic grain for the felt.
uint8_t Grain(long x, long y)
{
    uint32_t h = static_cast<uint32_t>(x * 374761393 + y * 668265263);
    h = (h ^ (h >> 13)) * 1274126177u;
    // Keeps the low four bits, so the grain is 0 to 15.
    return static_cast<uint8_t>((h ^ (h >> 16)) & 0x0F);
}

std::unique_ptr<CBitmap> Rgb(long w, long h, const TRGBA& fill)
{
    auto b = std::make_unique<CBitmap>();
    b->CreateRGB(w, h, 24, 8, 8, 8, 16, 8, 0, 0);
    b->Fill(&fill);
    return b;
}

// Letters of 5 by 7 for the button's caption.
constexpr const char* kLetters[][7] = {
    { "####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####." },
    { "#####", "#....", "#....", "####.", "#....", "#....", "#####" },
    { ".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#" },
    { "#....", "#....", "#....", "#....", "#....", "#....", "#####" },
};

// A rounded red button with a gold rim and "DEAL" in cream, in one state.
void DrawButton(CBitmap& sheet, long left, long state)
{
    constexpr long w = 110, h = 34, radius = 10;
    const TRGBA faces[4] = { TRGBA(170, 26, 36), TRGBA(120, 14, 22), TRGBA(206, 44, 52), TRGBA(90, 80, 80) };
    const TRGBA rim = state == 3 ? TRGBA(140, 130, 120) : TRGBA(232, 190, 90);
    const TRGBA ink = state == 3 ? TRGBA(170, 165, 160) : TRGBA(250, 242, 225);
    for (long y = 0; y < h; ++y)
        for (long x = 0; x < w; ++x) {
            // cx and cy are 0 along the straight middle and grow to 10 towards the edges: x = 0
            // gives 10, x = 9 and x = 100 give 1, x = 109 gives 10. Pixel (0, 0) then has d of
            // about 14.1 and keeps the sheet's fill, which rounds the corner.
            const long cx = x < radius ? radius - x : (x >= w - radius ? x - (w - radius - 1) : 0);
            const long cy = y < radius ? radius - y : (y >= h - radius ? y - (h - radius - 1) : 0);
            const double d = std::sqrt(static_cast<double>(cx * cx + cy * cy));
            if (d > radius)
                continue;
            TRGBA c = d > radius - 2.5 || x < 2 || y < 2 || x > w - 3 || y > h - 3 ? rim : faces[state];
            // The upper 17 rows of the face are lightened, except in state 3, which stays flat.
            // The rim is left out by comparing the colour just chosen.
            if (c == faces[state] && y < h / 2 && state != 3)
                c = TRGBA(static_cast<uint8_t>(c.r + 20), static_cast<uint8_t>(c.g + 10), static_cast<uint8_t>(c.b + 10));
            sheet.PutPixel(left + x, y, &c);
        }
    const long shift = state == 1 ? 1 : 0;
    // Each '#' becomes a block of 3 by 3 pixels, k counting through its nine. Letters are 15 wide
    // and start 20 apart from column 17, so the last ends at 17 + 60 + 12 + 2 = 91, or 92 when
    // state 1 shifts the caption.
    for (long letter = 0; letter < 4; ++letter)
        for (long row = 0; row < 7; ++row)
            for (long col = 0; col < 5; ++col)
                if (kLetters[letter][row][col] == '#')
                    for (long k = 0; k < 9; ++k) {
                        const long px = left + 17 + letter * 20 + col * 3 + k % 3 + shift;
                        const long py = 7 + row * 3 + k / 3 + shift;
                        sheet.PutPixel(px, py, &ink);
                    }
}

// Two playing cards, the ace of hearts in front, on the felt.
std::unique_ptr<CBitmap> Logo()
{
    auto logo = Rgb(96, 48, TRGBA(22, 70, 46));
    auto card = [&](long left, long top, const TRGBA& edge) {
        for (long y = 0; y < 40; ++y)
            for (long x = 0; x < 28; ++x) {
                // Leaves 2 by 2 pixels unpainted at each corner, so whatever was drawn before
                // shows there.
                const bool corner = (x < 2 || x > 25) && (y < 2 || y > 37);
                if (corner)
                    continue;
                const bool border = x == 0 || x == 27 || y == 0 || y == 39;
                const TRGBA c = border ? edge : TRGBA(250, 248, 240);
                logo->PutPixel(left + x, top + y, &c);
            }
    };
    // The order matters: the second card covers part of the first, and the heart below uses the
    // second card's offset (40, 6).
    card(30, 3, TRGBA(60, 60, 70));
    card(40, 6, TRGBA(60, 60, 70));
    const TRGBA red(200, 20, 30);
    for (long y = 0; y < 40; ++y)
        for (long x = 0; x < 28; ++x) {
            // A heart: two discs and a point below them.
            const double hx = x - 13.5, hy = y - 18.0;
            const bool lobes = std::hypot(hx + 4, hy + 2) < 4.6 || std::hypot(hx - 4, hy + 2) < 4.6;
            // The point narrows by one pixel on each side per row: at hy = -1 it reaches hx = 9.5
            // either way, at hy = 8 just the two columns at 0.5 remain.
            const bool point = hy >= -1 && hy < 9 && std::abs(hx) < 8.6 - hy;
            if (lobes || point)
                logo->PutPixel(40 + x, 6 + y, &red);
        }
    return logo;
}

// A clock face for the time-out: a cream disc with a gold rim and twelve
// marks, on the key colour.
std::unique_ptr<CBitmap> Dial()
{
    auto dial = Rgb(48, 48, kKey);
    for (long y = 0; y < 48; ++y)
        for (long x = 0; x < 48; ++x) {
            const double dx = x + 0.5 - 24, dy = y + 0.5 - 24;
            const double r = std::sqrt(dx * dx + dy * dy);
            if (r > 23.5)
                continue;
            // Swapping the arguments measures the angle clockwise from the top, and 6 / pi scales
            // it to twelve units a turn. Taking away the nearest whole number leaves the distance
            // to the closest mark: 2.95 becomes -0.05, inside the 0.09 limit.
            double turn = std::atan2(dx, -dy) * 6 / kPi;
            turn -= std::floor(turn + 0.5);
            const bool mark = r > 17.5 && r < 21 && std::fabs(turn) < 0.09;
            const TRGBA c = r > 21 ? TRGBA(232, 190, 90) : mark ? TRGBA(120, 40, 40) : TRGBA(250, 244, 228);
            dial->PutPixel(x, y, &c);
        }
    return dial;
}

bool Save(CBitmap& bitmap, const std::string& path, std::string& reason)
{
    if (bitmap.Save(path.c_str(), nullptr, nullptr, nullptr, 0))
        return true;
    reason = "cannot write " + path + ": " + glb->error.GetError(nullptr);
    return false;
}

} // namespace

std::unique_ptr<CBitmap> xTestChipStrip(long frames)
{
    constexpr long kSide = 40;
    auto strip = Rgb(kSide * frames, kSide, kKey);
    for (long f = 0; f < frames; ++f)
        for (long y = 0; y < kSide; ++y)
            for (long x = 0; x < kSide; ++x) {
                const double dx = x - 19.5, dy = y - 19.5;
                const double r = std::sqrt(dx * dx + dy * dy);
                if (r > 19)
                    continue;
                // Each frame turns the marks by pi / 16. At angle 0, frame 1 has turn 0.196 and is
                // still in a mark, frame 2 has 0.393 and is not.
                const double turn = std::atan2(dy, dx) + f * kPi / 16;
                // The remainder repeats every pi / 3, giving six marks around the edge. Adding 6
                // pi, a multiple of that step, keeps the argument positive where atan2 is
                // negative; fmod would otherwise return a negative value, which always passes the
                // test.
                const bool mark = r > 14 && std::fmod(turn + 6 * kPi, kPi / 3) < 0.35;
                const bool ring = r > 9.5 && r < 11;
                const TRGBA c = mark ? TRGBA(245, 240, 230) : ring ? TRGBA(250, 210, 90) : TRGBA(176, 24, 36);
                strip->PutPixel(f * kSide + x, y, &c);
            }
    return strip;
}

std::string xGuiTestScriptSource()
{
    // A test fixture, kept out of data/ so that it is neither staged nor
    // shipped with the working folder.
    return std::string(COREKIT_TEST_DATA) + "/xrs/guitest.xrs";
}

// Stops at the first failure it detects and sets reason; files already written stay. A null font
// skips the font files.
bool xWriteGuiTestFiles(CFont* font, std::string& reason)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories("pics", error);
    fs::create_directories("xrs", error);
    fs::copy_file(xGuiTestScriptSource(), kGuiTestScript, fs::copy_options::overwrite_existing, error);
    // Each successful call clears error, so this tests the copy alone. A pics folder that could
    // not be made shows up later as a failed Save.
    if (error) {
        reason = "cannot copy the test script: " + error.message();
        return false;
    }
    if (font) {
        fs::create_directories("fonts", error);
        // The same font goes out under all three names.
        for (const char* name : { "fonts/sans12.xbf", "fonts/sans16b.xbf", "fonts/sans12b.xbf" })
            if (!font->Save(name, 0)) {
                reason = std::string("cannot write ") + name;
                return false;
            }
    }

    CPalette grey;
    CBitmap palette;
    palette.CreateIndex(16, 16, 8, &grey, 0);
    // Writes each of the 256 palette indices once, from 0 at the top left to 15 * 16 + 15 = 255 at
    // the bottom right. Rows are addressed by pitch, which can be larger than the width.
    for (long y = 0; y < 16; ++y)
        for (long x = 0; x < 16; ++x)
            palette.data[y * palette.pitch + x] = static_cast<uint8_t>(y * 16 + x);

    auto felt = Rgb(32, 32, TRGBA(22, 70, 46));
    for (long y = 0; y < 32; ++y)
        for (long x = 0; x < 32; ++x) {
            const uint8_t g = Grain(x, y);
            // With g from 0 to 15, red stays within 16 to 23, green within 64 to 79 and blue
            // within 42 to 49, so no cast can wrap.
            const TRGBA c(static_cast<uint8_t>(16 + g / 2), static_cast<uint8_t>(64 + g), static_cast<uint8_t>(42 + g / 2));
            felt->PutPixel(x, y, &c);
        }

    // Four states side by side, 4 * 110 = 440; the step must match the width in DrawButton.
    auto buttons = Rgb(440, 34, kKey);
    for (long state = 0; state < 4; ++state)
        DrawButton(*buttons, state * 110, state);

    auto dial = Dial();
    if (!Save(*dial, "pics/dial.bmp", reason))
        return false;
    auto chip = xTestChipStrip(8);
    auto logo = Logo();
    // The chain ends at the first failed Save, so reason names that file.
    return Save(palette, "pics/palette.bmp", reason) && Save(*felt, "pics/felt.bmp", reason)
        && Save(*buttons, "pics/buttons.bmp", reason) && Save(*chip, "pics/chip.bmp", reason)
        && Save(*logo, "pics/logo.bmp", reason);
}
