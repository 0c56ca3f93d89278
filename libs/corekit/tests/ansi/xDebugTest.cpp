/*
 * Tests the debug options file, the level bits and the replaceable output functions.
 * xGetDebugOptions splits the file into name and value pairs; the framework's own keys change
 * fields of glb, and other pairs go to a callback, here Collect, which stores them in s_seen.
 * Since s_seen and glb outlive a single call, tests reset them before each case.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/ansi/xDebug.h"
#include "corekit/testing/TestGlobals.h"

namespace {

// The callback is a plain function without a context argument, so what it receives has to be kept
// at file scope.
std::vector<std::pair<std::string, std::string>> s_seen;

void Collect(const char* name, const char* value)
{
    s_seen.emplace_back(name, value);
}

void WriteFile(const char* path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class xDebugTest : public CGlobalsTest {
protected:
    void SetUp() override
    {
        CGlobalsTest::SetUp();
        // s_seen outlives the fixture object, so pairs from an earlier test would otherwise still
        // be there.
        s_seen.clear();
    }
};

using TPairs = std::vector<std::pair<std::string, std::string>>;

} // namespace

TEST_F(xDebugTest, LinesReachingTheCallback)
{
    const std::string line150 = "k1=" + std::string(147, 'v');
    struct TCase {
        const char* name;
        std::string file;
        TPairs seen;
    };
    // A pair arrives only if the name has at least two characters and something is left of the
    // value after trimming. Both ends lose everything but letters and digits, while characters
    // inside stay, as in my_key. In the non-ASCII case the bytes of the accented letters and the
    // currency sign go the same way, leaving t and 5.
    const TCase cases[] = {
        { "plain", "ab=cd\n", { { "ab", "cd" } } },
        { "equals at the second position", "a=b\n", {} },
        { "equals first", "=abc\n", {} },
        { "one letter and equals", "a=\n", {} },
        { "nothing after equals", "abc=", {} },
        { "only a line break after equals", "abc=\n", {} },
        { "split at the last equals", "url=page=x\n", { { "url=page", "x" } } },
        { "ends trimmed, inner kept", "  \"my_key\" :\t= 'DBGL_MEMORY' ;\r\n", { { "my_key", "DBGL_MEMORY" } } },
        { "too short", "ab\n", {} },
        { "no equals", "just words\n", {} },
        { "value of punctuation only", "abc= ..\n", {} },
        { "several lines, last without break", "one=1\r\ntwo=2\nthree=3",
            { { "one", "1" }, { "two", "2" }, { "three", "3" } } },
        // 98 characters, then the remaining 52 with the line break: the
        // second piece has no equals sign.
        { "long line in two pieces", line150 + "\nx=yy\nxy=z\n", { { "k1", std::string(95, 'v') }, { "xy", "z" } } },
        { "long line whose rest holds a pair", std::string(98, '-') + "zz=9\n", { { "zz", "9" } } },
        { "non-ASCII ends trimmed",
            "\xC3\xA9t\xC3\xA9=\xE2\x82\xAC"
            "5\n",
            { { "t", "5" } } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        s_seen.clear();
        WriteFile("opts.cfg", c.file);
        xGetDebugOptions("opts.cfg", Collect);
        EXPECT_EQ(s_seen, c.seen);
    }
}

TEST_F(xDebugTest, FrameworkKeys)
{
    struct TCase {
        const char* file;
        int32_t stdDebug;
        uint32_t level;
        uint8_t skipValidation;
        int32_t debugScreen;
    };
    // Each case starts from: stdDebug 0, level 0x10, skipValidation 0, debugScreen 0.
    const TCase cases[] = {
        { "debugflag = on\r\n", 1, 0x10, 0, 0 },
        { "DebugFlag=ON\n", 1, 0x10, 0, 0 },
        { "debugflag=off\n", 0, 0x10, 0, 0 },
        { "validate=off\n", 0, 0x10, 1, 0 },
        { "validate=yes\n", 0, 0x10, 1, 0 },
        { "validate=on\n", 0, 0x10, 0, 0 },
        { "other=1\n", 0, 0x10, 0, 0 },
        { "debugscreen=on\n", 0, 0x10, 0, 1 },
        { "debuglevel=DBGL_MEMORY\n", 0, 1, 0, 0 },
        { "debuglevel=dbgl_resdata\n", 0, 2, 0, 0 },
        { "debuglevel=DBGL_VIVU\n", 0, 4, 0, 0 },
        { "debuglevel=DBGL_NONE\n", 0, 0, 0, 0 },
        { "debuglevel=DBGL_ALL\n", 0, 0xFFFFFFFF, 0, 0 },
        { "debuglevel=DBGL_MEMORY|DBGL_VIVU\n", 0, 0x10, 0, 0 },
        { "debuglevel=7\n", 0, 0x10, 0, 0 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.file);
        // The settings persist in glb between cases. Without this reset the level 0xFFFFFFFF from
        // DBGL_ALL would still stand where the next case expects 0x10.
        glb->stdDebug = 0;
        glb->debugLevel = 0x10;
        glb->skipValidation = 0;
        glb->debugScreen = 0;
        s_seen.clear();
        WriteFile("opts.cfg", c.file);
        xGetDebugOptions("opts.cfg", Collect);
        EXPECT_EQ(glb->stdDebug, c.stdDebug);
        EXPECT_EQ(glb->debugLevel, c.level);
        EXPECT_EQ(glb->skipValidation, c.skipValidation);
        EXPECT_EQ(glb->debugScreen, c.debugScreen);
        // Framework keys never reach the program.
        EXPECT_EQ(s_seen.empty(), std::string(c.file).rfind("other", 0) != 0);
    }
}

TEST_F(xDebugTest, MissingFileAndNoCallback)
{
    glb->skipValidation = 0;
    xGetDebugOptions("missing.cfg", Collect);
    xGetDebugOptions(nullptr, Collect);
    EXPECT_TRUE(s_seen.empty());
    EXPECT_EQ(glb->skipValidation, 0);
    WriteFile("opts.cfg", "other=1\nvalidate=off\n");
    // Without a callback the pair "other=1" is dropped, but the framework key on the next line
    // still takes effect.
    xGetDebugOptions("OPTS.CFG", nullptr); // found regardless of case
    EXPECT_EQ(glb->skipValidation, 1);
}

TEST_F(xDebugTest, DebugLevelBits)
{
    // The level is now 1 | 4 = 5. A query gives 1 as soon as one of the asked bits is set: 2 | 4 =
    // 6 shares bit 4 with it, while 2 alone shares none.
    xSetDebugLevel(DBGL_MEMORY | DBGL_VIVU);
    EXPECT_EQ(xGetDebugLevel(DBGL_MEMORY), 1);
    EXPECT_EQ(xGetDebugLevel(DBGL_RESDATA), 0);
    EXPECT_EQ(xGetDebugLevel(DBGL_RESDATA | DBGL_VIVU), 1);
    EXPECT_EQ(xGetDebugLevel(DBGL_NONE), 0);
    xStartStdDebug(1);
    EXPECT_EQ(glb->stdDebug, 1);
}

namespace {
// Kept at file scope for the same reason as s_seen: the hook gets nothing but the text.
std::vector<std::string> s_hooked;
void Hook(char* text)
{
    s_hooked.emplace_back(text);
}
} // namespace

TEST_F(xDebugTest, OutputHooksAndTheirFiles)
{
    char first[] = "first\n";
    char second[] = "second\n";
    // The default functions append to a file of their own, so the second line follows the first
    // instead of replacing it.
    glb->dbgStdOut(first);
    glb->dbgStdOut(second);
    glb->dbgLvlOut(first);
    EXPECT_EQ(ReadFile("DbgStd.txt"), "first\nsecond\n");
    EXPECT_EQ(ReadFile("DbgLevel.txt"), "first\n");

    s_hooked.clear();
    xSetDbgStdOut(Hook);
    xSetDbgLvlOut(Hook);
    glb->dbgStdOut(first);
    glb->dbgLvlOut(second);
    EXPECT_EQ(s_hooked, (std::vector<std::string> { "first\n", "second\n" }));

    xDeleteDbgFiles();
    EXPECT_FALSE(std::filesystem::exists("DbgStd.txt"));
    EXPECT_FALSE(std::filesystem::exists("DbgLevel.txt"));
    xDeleteDbgFiles(); // nothing left to delete
    xDebugTrace("ignored %d", 1);
}

TEST(xDebugNoGlobalsTest, NothingWithoutGlobals)
{
    // Depends on no fixture having left a glb behind. The setters must then return quietly, and
    // the level reads as 0 even though all bits were just asked for.
    ASSERT_EQ(glb, nullptr);
    xStartStdDebug(1);
    xSetDebugLevel(DBGL_ALL);
    EXPECT_EQ(xGetDebugLevel(DBGL_ALL), 0);
    xSetDbgStdOut(nullptr);
}
