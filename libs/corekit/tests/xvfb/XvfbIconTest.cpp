// The window's icon in a real X server: what the window manager's property
// holds (read back with xprop) is the picture handed over, pixel for pixel
// with its transparency; an unusable picture is refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/testing/xvfb/XvfbSession.h"
#include "corekit/win/SSysGlobals.h"
#include "corekit/win/xPlatform.h"
#include "corekit/xHandler.h"

namespace {

// Each test gets its own virtual X server from the fixture, which starts the library in it and
// finds the main window's id by its title. The tests hand RGBA bytes to the platform layer, run
// the main loop briefly, then read the property back through a separate xprop process. So the
// comparison covers what the server holds, not what the program remembers.
constexpr int kWaitMs = 10000;
const char kTitle[] = "XvfbIcon";

// The output of a command line of fixed words.
std::string Output(const std::string& command)
{
    // If the pipe cannot be opened the text stays empty, the same as for a command that prints
    // nothing.
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            text.append(buffer, n);
        pclose(pipe);
    }
    return text;
}

// The numbers of the window's _NET_WM_ICON: width, height, then one
// 0xAARRGGBB word a pixel.
std::vector<unsigned long> IconProperty(const std::string& windowId)
{
    // The 32c format makes xprop print unsigned decimal numbers after an equals sign. Output
    // without that sign gives an empty list, which fails the comparisons.
    const std::string text = Output("xprop -id " + windowId + " -notype -f _NET_WM_ICON 32c _NET_WM_ICON");
    std::vector<unsigned long> values;
    const size_t equals = text.find('=');
    if (equals == std::string::npos)
        return values;
    std::string list = text.substr(equals + 1);
    // Reading a number stops at a comma, so "3, 2" would otherwise yield only the 3.
    for (char& c : list)
        if (c == ',')
            c = ' ';
    std::istringstream in(list);
    for (unsigned long v; in >> v;)
        values.push_back(v);
    return values;
}

class XvfbIconTest : public CGlobalsTest {
protected:
    void SetUp() override
    {
        CGlobalsTest::SetUp();
        std::string reason;
        if (!m_server.Start(reason))
            GTEST_SKIP() << "Xvfb cannot start: " << reason;
        SetApplicationName(kTitle);
        ASSERT_EQ(xInit(0, nullptr), 1) << glb->error.GetError(nullptr);
        ASSERT_NE(sglb->mainWindow, nullptr);
        xPlatShowWindow(sglb->mainWindow, true);
        PumpUntil([] { return false; }, 200);
        // The anchors demand the exact title, and --sync blocks until such a window exists.
        m_id = Output(std::string("xdotool search --sync --name ^") + kTitle + "$");
        // The trailing newline must go first, or the cut at the last newline below would leave an
        // empty id.
        while (!m_id.empty() && (m_id.back() == '\n' || m_id.back() == ' '))
            m_id.pop_back();
        ASSERT_FALSE(m_id.empty()) << "the window did not come";
        // With several matches the last one is kept; with one, rfind gives npos, and npos + 1
        // wraps to 0, keeping the whole string.
        m_id = m_id.substr(m_id.rfind('\n') + 1);
    }

    CXvfbSession m_server;
    std::string m_id;
};

} // namespace

TEST_F(XvfbIconTest, TheWindowManagerGetsThePictureWithItsTransparency)
{
    // Three by two: red, green, blue / clear, half-clear white, black.
    const uint8_t rgba[] = { 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
        0, 0, 0, 0, 255, 255, 255, 128, 0, 0, 0, 255 };
    ASSERT_EQ(xPlatSetWindowIcon(sglb->mainWindow, rgba, 3, 2), 1) << xPlatLastError();
    PumpUntil([] { return false; }, 200);
    // Alpha moves from the last byte to the top one: 255, 255, 255, 128 becomes 0x80FFFFFF.
    const std::vector<unsigned long> expected = { 3, 2, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x00000000, 0x80FFFFFF,
        0xFF000000 };
    // Index 5 is the clear pixel: two size words, then the three pixels of the first row.
    std::vector<unsigned long> got = IconProperty(m_id);
    // A clear pixel's colour carries no meaning.
    if (got.size() == expected.size() && (got[5] >> 24) == 0)
        got[5] = 0;
    EXPECT_EQ(got, expected);
}

TEST_F(XvfbIconTest, AnUnusablePictureIsRefusedAndTheWindowKeepsItsIcon)
{
    const uint8_t one[] = { 10, 20, 30, 255 };
    // A good icon goes in first, so the final check can tell a refused picture from one that
    // replaced or cleared it.
    ASSERT_EQ(xPlatSetWindowIcon(sglb->mainWindow, one, 1, 1), 1) << xPlatLastError();
    // The buffer really holds 600 by 600 pixels of four bytes, so only the size can be the ground
    // for refusal.
    const std::vector<uint8_t> big(600 * 4 * 600, 255);
    struct TCase {
        const char* name;
        XHWND window;
        const uint8_t* rgba;
        int width, height;
    };
    const TCase cases[] = {
        { "no window", nullptr, one, 1, 1 },
        { "no pixels", sglb->mainWindow, nullptr, 1, 1 },
        { "no width", sglb->mainWindow, one, 0, 1 },
        { "a negative height", sglb->mainWindow, one, 1, -1 },
        { "larger than any desktop shows", sglb->mainWindow, big.data(), 600, 600 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(xPlatSetWindowIcon(c.window, c.rgba, c.width, c.height), 0);
        EXPECT_STRNE(xPlatLastError(), "");
    }
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(IconProperty(m_id), (std::vector<unsigned long> { 1, 1, 0xFF0A141E }));
}
