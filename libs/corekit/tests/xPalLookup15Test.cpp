#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "corekit/ansi/CPalette.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/testing/TestFiles.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/win/SGlobals.h"
#include "corekit/xPalLookup15.h"

namespace {

class xPalLookup15Test : public CGlobalsTest {
protected:
    // What a screen does when its palette changes: the table goes.
    static void DropTable()
    {
        if (glb->paletteLookup15)
            xFreeMem(glb->paletteLookup15, __FILE__, __LINE__);
        glb->paletteLookup15 = nullptr;
    }
};

// The table as the rules give it: the nearest entry (lowest index on a tie)
// of each 5-5-5 colour with its levels times 8.
std::vector<uint8_t> ExpectedTable(const CPalette& p)
{
    std::vector<uint8_t> t(32768);
    for (int v = 0; v < 32768; ++v) {
        int r = ((v >> 10) & 31) * 8, g = ((v >> 5) & 31) * 8, b = (v & 31) * 8;
        long best = -1;
        for (int i = p.firstIndex; i <= p.lastIndex; ++i) {
            long dr = p.entries[i].r - r, dg = p.entries[i].g - g, db = p.entries[i].b - b;
            long d = dr * dr + dg * dg + db * db;
            if (best < 0 || d < best) {
                best = d;
                t[v] = static_cast<uint8_t>(i);
            }
        }
    }
    return t;
}

std::vector<uint8_t> Table()
{
    return std::vector<uint8_t>(glb->paletteLookup15, glb->paletteLookup15 + 32768);
}

void Colourful(CPalette& p)
{
    std::mt19937 rng(7);
    for (auto& e : p.entries)
        e.Set(static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()));
    p.firstIndex = 1;
    p.lastIndex = 250;
    const char* name = "colours.pal";
    xFreeMem(p.fileName, __FILE__, __LINE__);
    p.fileName = static_cast<char*>(xAllocMem(std::strlen(name) + 1, __FILE__, __LINE__));
    std::strcpy(p.fileName, name);
}

} // namespace

TEST_F(xPalLookup15Test, BuildsAndWritesTheCacheFile)
{
    CPalette p;
    Colourful(p);
    const std::vector<uint8_t> expected = ExpectedTable(p);
    ASSERT_EQ(xPaletteLookup15(&p), 1);
    EXPECT_EQ(Table(), expected);
    EXPECT_EQ(ReadTestFile("colours.pal.tab"), expected);
    EXPECT_EQ(glb->error.GetErrCode(), 0); // the missing cache left no error behind
}

TEST_F(xPalLookup15Test, ACacheThatChecksOutIsUsedAsStored)
{
    CPalette p;
    Colourful(p);
    std::vector<uint8_t> cache = ExpectedTable(p);
    // Entry 1 is not among the entries searched again; a different index
    // there shows that the file was read and not rebuilt.
    cache[1] = cache[1] == 5 ? 6 : 5;
    WriteTestFile("colours.pal.tab", cache);
    ASSERT_EQ(xPaletteLookup15(&p), 1);
    EXPECT_EQ(Table(), cache);
    EXPECT_EQ(ReadTestFile("colours.pal.tab"), cache);
}

TEST_F(xPalLookup15Test, BadCachesAreRebuilt)
{
    CPalette p;
    Colourful(p);
    const std::vector<uint8_t> expected = ExpectedTable(p);
    CPalette grey;
    std::vector<uint8_t> otherPalette = ExpectedTable(grey);
    std::vector<uint8_t> outOfRange = expected;
    outOfRange[3] = 255; // last index is 250
    std::vector<uint8_t> longer = expected;
    longer.push_back(0);
    std::vector<uint8_t> garbage(32768);
    std::mt19937 rng(3);
    for (auto& b : garbage)
        b = static_cast<uint8_t>(1 + rng() % 250);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        { "empty", {} },
        { "short", std::vector<uint8_t>(expected.begin(), expected.begin() + 100) },
        { "one byte long", longer },
        { "another palette", otherPalette },
        { "index out of range", outOfRange },
        { "garbage", garbage },
    };
    for (const Case& c : cases) {
        DropTable();
        WriteTestFile("colours.pal.tab", c.bytes);
        EXPECT_EQ(xPaletteLookup15(&p), 1) << c.name;
        EXPECT_EQ(Table(), expected) << c.name;
        EXPECT_EQ(ReadTestFile("colours.pal.tab"), expected) << c.name;
        EXPECT_EQ(glb->error.GetErrCode(), 0) << c.name;
    }
}

TEST_F(xPalLookup15Test, UnwritableCacheStillGivesTheTable)
{
    CPalette p;
    Colourful(p);
    xFreeMem(p.fileName, __FILE__, __LINE__);
    p.fileName = static_cast<char*>(xAllocMem(32, __FILE__, __LINE__));
    std::strcpy(p.fileName, "no/such/folder/x.pal");
    ASSERT_EQ(xPaletteLookup15(&p), 1);
    EXPECT_EQ(Table(), ExpectedTable(p));
    EXPECT_EQ(glb->error.GetErrCode(), 0);
    EXPECT_FALSE(std::filesystem::exists("no"));

    // An error pending from before stays pending.
    DropTable();
    xErrorTxt_Func("earlier failure", __FILE__, __LINE__);
    ASSERT_EQ(xPaletteLookup15(&p), 1);
    EXPECT_NE(glb->error.GetErrCode(), 0);
}

TEST_F(xPalLookup15Test, UnnamedPaletteWritesNoCache)
{
    CPalette p;
    xFreeMem(p.fileName, __FILE__, __LINE__);
    p.fileName = nullptr;
    ASSERT_EQ(xPaletteLookup15(&p), 1);
    EXPECT_EQ(Table(), ExpectedTable(p));
    EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::current_path()));
}

TEST_F(xPalLookup15Test, AnotherPaletteGetsItsOwnTable)
{
    CPalette a, b;
    Colourful(a);
    ASSERT_EQ(xPaletteLookup15(&a), 1);
    b.entries[0].Set(255, 255, 255); // the grey ramp with white at 0
    ASSERT_EQ(xPaletteLookup15(&b), 1);
    EXPECT_EQ(Table(), ExpectedTable(b));
    ASSERT_EQ(xPaletteLookup15(&a), 1);
    EXPECT_EQ(Table(), ExpectedTable(a));
}
