/*
 * Sets up off-screen screens for tests and compares what was drawn with golden pictures.
 * MakeScreen and MakeScreenMode set a video mode, build the shade tables for it and make the
 * screen the active one in glb. After drawing, ScreenRgb turns the draw buffer into RGB bytes
 * through RgbAt, whatever the depth, and CompareGolden or CompareGoldenHalf hands them to
 * CompareWithGolden, which reads the PPM file or writes it when it cannot be read. An empty string
 * means a match; other text is the message for the failing test.
 */
#include "corekit/testing/ScreenTestSupport.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/testing/TestFiles.h"
#include "corekit/xShade.h"

namespace {

// Reads one pixel as 8-bit channels from a buffer in the mode's own layout: through the palette at
// depth 8, by the mode's shifts and bit counts at 16, and as three bytes per pixel otherwise. x
// and y are not checked against the mode.
TRGBA RgbAt(const SVmode& m, const CPalette& palette, const uint8_t* buffer, long x, long y)
{
    const uint8_t* row = buffer + y * m.pitch;
    if (m.depth == 8) {
        const TRGBA& e = palette.entries[row[x]];
        return TRGBA(e.r, e.g, e.b, 0);
    }
    if (m.depth == 16) {
        const uint32_t v = row[2 * x] | (row[2 * x + 1] << 8);
        // Moves a channel down, masks it and scales it to 8 bits with zeros in the low bits. With
        // 5 bits, the full value 31 becomes 31 << 3 = 248, so white does not read as 255.
        auto channel = [v](long bits, long shift) {
            return static_cast<uint8_t>(((v >> shift) & ((1u << bits) - 1)) << (8 - bits));
        };
        return TRGBA(
            channel(m.redBits, m.redShift), channel(m.greenBits, m.greenShift), channel(m.blueBits, m.blueShift), 0);
    }
    // A shift of 0 picks the third byte of the pixel and a shift of 16 the first, so with red,
    // green, blue shifts of 0, 8, 16 the bytes in memory run blue, green, red.
    return TRGBA(
        row[3 * x + 2 - m.redShift / 8], row[3 * x + 2 - m.greenShift / 8], row[3 * x + 2 - m.blueShift / 8], 0);
}

std::string GoldenPath(const std::string& name)
{
    return std::string(TestDataFolder()) + "/screen/" + name + ".ppm";
}

bool ReadPpm(const std::string& path, long& w, long& h, std::vector<uint8_t>& rgb)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string magic;
    long maxValue = 0;
    in >> magic >> w >> h >> maxValue;
    // Only binary PPM with 8-bit samples is taken, and sides are limited to 4096 so that a damaged
    // header cannot ask for a huge buffer.
    if (magic != "P6" || maxValue != 255 || w < 1 || h < 1 || w > 4096 || h > 4096)
        return false;
    // Passes the single blank after the maximum value; the samples start right behind it.
    in.get();
    rgb.resize(static_cast<size_t>(w * h * 3));
    in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    // A file cut short counts as unreadable.
    return static_cast<size_t>(in.gcount()) == rgb.size();
}

void WritePpm(const std::string& path, long w, long h, const std::vector<uint8_t>& rgb)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << w << " " << h << "\n255\n";
    out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
}

} // namespace

std::vector<uint8_t> ScreenRgb(CMemScreen& screen)
{
    const SVmode* m = screen.GetActiveMode();
    const uint8_t* buffer = screen.LockScreenBuffer();
    std::vector<uint8_t> rgb;
    // Without a mode or a buffer the result is empty.
    if (!m || !buffer)
        return rgb;
    for (long y = 0; y < m->height; ++y) {
        for (long x = 0; x < m->width; ++x) {
            const TRGBA c = RgbAt(*m, *screen.GetPalette(), buffer, x, y);
            rgb.push_back(c.r);
            rgb.push_back(c.g);
            rgb.push_back(c.b);
        }
    }
    return rgb;
}

namespace {

// The picture against the golden of the name: an empty string when they
// match, else what differs; a missing golden is written from the picture.
std::string CompareWithGolden(const std::vector<uint8_t>& actual, long width, long height, const std::string& name)
{
    long w = 0;
    long h = 0;
    std::vector<uint8_t> expected;
    // This branch is taken for each file ReadPpm rejects, not just an absent one, and the new
    // picture then replaces what was there. It returns text, so the test fails on this run and can
    // match on the next.
    if (!ReadPpm(GoldenPath(name), w, h, expected)) {
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(GoldenPath(name)).parent_path(), ignored);
        WritePpm(GoldenPath(name), width, height, actual);
        return "golden " + name + " was missing and has been written; look at it before committing";
    }
    if (w != width || h != height)
        return "golden " + name + " has another size";
    std::ostringstream diff;
    long count = 0;
    for (long i = 0; i < w * h; ++i) {
        if (actual[3 * i] == expected[3 * i] && actual[3 * i + 1] == expected[3 * i + 1]
            && actual[3 * i + 2] == expected[3 * i + 2])
            continue;
        // Each differing pixel is counted, but only the first five are listed. Index 325 in a
        // picture 320 wide is shown as (5,1).
        if (count++ < 5)
            diff << " (" << i % w << "," << i / w << ")";
    }
    if (count == 0)
        return "";
    return name + ": " + std::to_string(count) + " pixels differ, first at" + diff.str();
}

} // namespace

std::string CompareGolden(CMemScreen& screen, const std::string& name)
{
    const SVmode* m = screen.GetActiveMode();
    if (!m)
        return "no mode";
    return CompareWithGolden(ScreenRgb(screen), m->width, m->height, name);
}

std::string CompareGoldenHalf(CMemScreen& screen, long height, const std::string& name)
{
    const SVmode* m = screen.GetActiveMode();
    // At least two rows are needed for one output row, and the rows asked for must exist on the
    // screen.
    if (!m || height < 2 || height > m->height)
        return "no mode of that height";
    const std::vector<uint8_t> rgb = ScreenRgb(screen);
    // Halving rounds down, so an odd last column or row is left out.
    const long w = m->width / 2;
    const long h = height / 2;
    std::vector<uint8_t> half(static_cast<size_t>(3 * w * h));
    for (long y = 0; y < h; ++y)
        for (long x = 0; x < w; ++x)
            for (long c = 0; c < 3; ++c) {
                long sum = 0;
                for (long dy = 0; dy < 2; ++dy)
                    for (long dx = 0; dx < 2; ++dx)
                        sum += rgb[static_cast<size_t>(3 * ((2 * y + dy) * m->width + 2 * x + dx) + c)];
                // Adding 2 before the division rounds to the nearest value, halves upward: 10, 10,
                // 11, 11 sum to 42, and 44 / 4 gives 11.
                half[static_cast<size_t>(3 * (y * w + x) + c)] = static_cast<uint8_t>((sum + 2) / 4);
            }
    return CompareWithGolden(half, w, h, name);
}

// --- fixture ------------------------------------------------------------------------

void CScreenTest::TearDown()
{
    // glb holds a plain pointer, so it is cleared before the screen is freed, and only when it
    // points to this fixture's screen.
    if (glb && glb->activeScreen == m_screen.get())
        glb->activeScreen = nullptr;
    m_screen.reset();
    DeleteShade();
    // Comes last because it frees glb, which the lines above still use.
    CGlobalsTest::TearDown();
}

std::unique_ptr<CMemScreen> xMakeActiveScreen(long width, long height, long depth, long pages)
{
    auto screen = std::make_unique<CMemScreen>(pages);
    // The mode is registered before it is set; if either call fails, the new screen is freed here
    // and glb->activeScreen stays as it was.
    if (screen->AddWindowVideoMode(width, height, depth, -1) != 1 || screen->InitModeRez(width, height, depth, 1) != 1)
        return nullptr;
    const SVmode* m = screen->GetActiveMode();
    if (m && depth == 16) {
        // The second number of each pair is how many low bits a channel loses against 8: 3 for a
        // 5-bit channel, 2 for a 6-bit one.
        Set16Bit(m->redShift, 8 - m->redBits, m->greenShift, 8 - m->greenBits, m->blueShift, 8 - m->blueBits);
        PreCalcShade();
    }
    PreCalcShade24();
    glb->activeScreen = screen.get();
    return screen;
}

CMemScreen& CScreenTest::MakeScreen(long width, long height, long depth, long pages)
{
    m_screen = xMakeActiveScreen(width, height, depth, pages);
    EXPECT_NE(m_screen, nullptr);
    // The failure is already recorded, but a reference must be returned, so a screen without a
    // mode stands in and becomes the active one.
    if (!m_screen) {
        m_screen = std::make_unique<CMemScreen>(pages);
        glb->activeScreen = m_screen.get();
    }
    return *m_screen;
}

// Takes the channel layout from the caller's mode, where MakeScreen leaves it to
// AddWindowVideoMode. Failed calls are recorded as test failures and the screen is returned all
// the same.
CMemScreen& CScreenTest::MakeScreenMode(const SVmode& mode, long pages)
{
    m_screen = std::make_unique<CMemScreen>(pages);
    EXPECT_EQ(m_screen->AddVideoMode(mode), 1);
    EXPECT_EQ(m_screen->InitModeMode(const_cast<SVmode*>(&mode)), 1);
    if (mode.depth == 16) {
        Set16Bit(
            mode.redShift, 8 - mode.redBits, mode.greenShift, 8 - mode.greenBits, mode.blueShift, 8 - mode.blueBits);
        PreCalcShade();
    }
    PreCalcShade24();
    glb->activeScreen = m_screen.get();
    return *m_screen;
}

std::unique_ptr<CBitmap> CScreenTest::MakeBitmap(long width, long height, TRGBA fill)
{
    auto bitmap = std::make_unique<CBitmap>();
    const SVmode* m = m_screen ? m_screen->GetActiveMode() : nullptr;
    // An indexed screen, or none, has no direct-colour layout to copy, so the bitmap then becomes
    // 24-bit with red at shift 16 and blue at 0.
    if (m && !m->indexed)
        bitmap->CreateRGB(width, height, m->depth, m->redBits, m->greenBits, m->blueBits, m->redShift, m->greenShift,
            m->blueShift, 0);
    else
        bitmap->CreateRGB(width, height, 24, 8, 8, 8, 16, 8, 0, 0);
    bitmap->Fill(&fill);
    return bitmap;
}

// Needs a screen with a mode set, since neither the mode nor the palette is checked for null; the
// same holds for FrontPixel.
TRGBA CScreenTest::Pixel(long x, long y)
{
    return RgbAt(*m_screen->GetActiveMode(), *m_screen->GetPalette(), m_screen->LockScreenBuffer(), x, y);
}

TRGBA CScreenTest::FrontPixel(long x, long y)
{
    return RgbAt(*m_screen->GetActiveMode(), *m_screen->GetPalette(), m_screen->GetFrontBuffer(), x, y);
}
