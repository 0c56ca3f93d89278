/*
 * Checks a palette of 256 colours: the grey ramp it starts with, access to entries, copying, the
 * search for the nearest colour and loading from a RIFF file. The tests pin down who touches an
 * entry's fourth byte: GetIndex, SetIndex and Load keep the target's value, while SetPalette and
 * Clone copy it. Searches stay between firstIndex and lastIndex, a range that Clone takes over and
 * Load leaves alone. The load tests compare against ramp.pal and against damaged copies of it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CPalette.h"
#include "corekit/testing/TestFiles.h"
#include "corekit/testing/TestGlobals.h"

namespace {

class CPaletteTest : public CGlobalsTest { };

const std::string kRamp = std::string(CASINO_TEST_DATA) + "/pal/ramp.pal";

} // namespace

TEST_F(CPaletteTest, NewPaletteIsAGreyRamp)
{
    CPalette p;
    EXPECT_EQ(p.firstIndex, 0);
    EXPECT_EQ(p.lastIndex, 255);
    EXPECT_STREQ(p.fileName, ".pal");
    TRGBA c;
    // A value the palette does not hold, so that an untouched alpha can be told from a zeroed one.
    c.a = 77;
    EXPECT_EQ(p.GetIndex(&c, 200), 1);
    EXPECT_EQ(c, TRGBA(200, 200, 200, 77)); // alpha untouched
    // A bad index returns 0 and also turns the colour black, again without touching alpha.
    EXPECT_EQ(p.GetIndex(&c, 256), 0);
    EXPECT_EQ(c, TRGBA(0, 0, 0, 77));
    EXPECT_EQ(p.GetIndex(&c, -1), 0);
}

TEST_F(CPaletteTest, SetIndexKeepsFlagsAndIgnoresBadIndex)
{
    CPalette p;
    p.entries[9].a = 255;
    TRGBA red(255, 0, 0, 3);
    EXPECT_EQ(p.SetIndex(&red, 9), 1);
    EXPECT_EQ(p.entries[9], TRGBA(255, 0, 0, 255));
    // Unlike GetIndex, a bad index is reported as success here.
    EXPECT_EQ(p.SetIndex(&red, 300), 1);
    EXPECT_EQ(p.SetIndex(&red, -4), 1);
}

TEST_F(CPaletteTest, SetPaletteCopiesAllFourBytes)
{
    TRGBA colours[256];
    const TRGBA* list[256];
    for (int i = 0; i < 256; ++i) {
        // Each channel follows its own rule, so swapped channels would show. Entry 10 becomes 255
        // - 10 = 245, then 10, 7 and 10 / 2 = 5.
        colours[i].Set(static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i), 7, static_cast<uint8_t>(i / 2));
        // SetPalette takes an array of 256 pointers to colours, not the colours themselves.
        list[i] = &colours[i];
    }
    CPalette p;
    EXPECT_EQ(p.SetPalette(list), 1);
    EXPECT_EQ(p.entries[10], TRGBA(245, 10, 7, 5));
}

TEST_F(CPaletteTest, FindMatchTable)
{
    CPalette p;
    p.entries[10].Set(250, 0, 250); // magenta-ish
    p.entries[11].Set(250, 0, 250); // the same colour again
    p.entries[12].Set(240, 0, 240);
    struct Case {
        const char* name;
        int first, last;
        TRGBA colour;
        long match, second;
    };
    // For (244, 0, 244), entry 12 is off by 4 in red and blue and entries 10 and 11 by 6, so the
    // answers are 12 and then 10, the lower of the twins. A range starting at 11 shuts out entry
    // 10. When the range holds one index, or first lies above last, both searches return
    // firstIndex.
    const Case cases[] = {
        { "exact last entry", 0, 255, TRGBA(255, 255, 255), 255, 254 },
        { "tie: lowest index wins", 0, 255, TRGBA(250, 0, 250), 10, 11 },
        { "nearest", 0, 255, TRGBA(244, 0, 244), 12, 10 },
        { "grey between", 0, 255, TRGBA(100, 101, 100), 100, 101 },
        { "range excludes", 11, 200, TRGBA(250, 0, 250), 11, 12 },
        { "one index", 40, 40, TRGBA(0, 0, 0), 40, 40 },
        { "first above last", 90, 80, TRGBA(0, 0, 0), 90, 90 },
    };
    for (const Case& c : cases) {
        p.firstIndex = static_cast<uint8_t>(c.first);
        p.lastIndex = static_cast<uint8_t>(c.last);
        EXPECT_EQ(p.FindMatch(&c.colour), c.match) << c.name;
        EXPECT_EQ(p.FindSecondBest(&c.colour), c.second) << c.name;
    }
}

TEST_F(CPaletteTest, CloneCopiesRangeEntriesAndName)
{
    CPalette a, b;
    a.firstIndex = 3;
    a.lastIndex = 200;
    a.entries[5].Set(1, 2, 3, 4);
    EXPECT_EQ(b.Clone(&a), 1);
    EXPECT_EQ(b.firstIndex, 3);
    EXPECT_EQ(b.lastIndex, 200);
    EXPECT_EQ(b.entries[5], TRGBA(1, 2, 3, 4));
    EXPECT_STREQ(b.fileName, ".pal");
    EXPECT_NE(b.fileName, a.fileName); // its own copy
    EXPECT_EQ(b.Clone(nullptr), 0);
    EXPECT_EQ(b.Clone(&b), 1);
}

TEST_F(CPaletteTest, LoadReadsTheRiffPalette)
{
    CPalette p;
    p.entries[7].a = 99;
    p.firstIndex = 2;
    ASSERT_EQ(p.Load(kRamp.c_str()), 1);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(p.entries[i].r, i);
        // Green wraps at 256: entry 100 holds 300 & 255 = 44. The three channels differ, so a
        // wrong byte order is noticed.
        EXPECT_EQ(p.entries[i].g, (i * 3) & 255);
        EXPECT_EQ(p.entries[i].b, 255 - i);
    }
    EXPECT_EQ(p.entries[7].a, 99); // the file's flags byte is not taken
    EXPECT_EQ(p.firstIndex, 2);
    EXPECT_STREQ(p.fileName, kRamp.c_str());
}

TEST_F(CPaletteTest, BadPaletteFilesAreRefusedAndChangeNothing)
{
    const std::vector<uint8_t> good = ReadTestFile(kRamp);
    // 24 bytes of header and 256 entries of 4 bytes.
    ASSERT_EQ(good.size(), 1048u);
    struct Case {
        const char* name;
        size_t keep; // bytes kept from the good file
        size_t offset; // one byte changed (offset 0: none)
        uint8_t value;
    };
    // Each case either cuts the file or alters one byte at full length. Keeping 1000 bytes leaves
    // 976 behind the header, which is 244 entries.
    const Case cases[] = {
        { "empty", 0, 0, 0 },
        { "header only", 24, 0, 0 },
        { "ends early (244 entries)", 1000, 0, 0 },
        { "one byte short", 1047, 0, 0 },
        { "not RIFF", 1048, 3, 'X' },
        { "RIFF size too small", 1048, 5, 0 },
        { "not a palette", 1048, 8, 'W' },
        { "no data chunk", 1048, 12, 'f' },
        { "data size", 1048, 16, 0 },
        { "version", 1048, 21, 1 },
        { "16 entries", 1048, 23, 0 },
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes(good.begin(), good.begin() + static_cast<long>(c.keep));
        if (c.offset)
            bytes[c.offset] = c.value;
        WriteTestFile("bad.pal", bytes);
        CPalette p;
        // Cleared in each round, so that the code checked below comes from this load and not from
        // the case before.
        glb->error.Clear();
        EXPECT_EQ(p.Load("bad.pal"), 0) << c.name;
        EXPECT_NE(glb->error.GetErrCode(), 0) << c.name;
        EXPECT_STREQ(p.fileName, ".pal") << c.name;
        // The entries must still be the grey ramp, even where the file was good up to the cut: a
        // load may not store colours before the whole file has passed.
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(p.entries[i], TRGBA(i, i, i, 0)) << c.name << " entry " << i;
    }
    CPalette p;
    EXPECT_EQ(p.Load("missing.pal"), 0);
    EXPECT_STREQ(glb->error.GetError(nullptr), "Palette - Unable to open file");
}
