/*
 * Tests the table that maps each 15-bit colour to the nearest palette entry, and the cache file
 * stored under the palette's name plus ".tab". The tests work out the expected table and file
 * bytes on their own, call xPaletteLookup15, and compare glb->paletteLookup15 and the file with
 * them. A cache that fails a check must be rebuilt and replaced, while one that cannot be written
 * must not stop the table from being made. The table stays in glb after a call, so tests free it
 * with DropTable when the same palette has to go through its file again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CPalette.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/testing/TestFiles.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xPalLookup15.h"

namespace {

class xPalLookup15Test : public CGlobalsTest {
protected:
    // What a screen does when its palette changes: the table goes.
    static void DropTable()
    {
        if (glb->paletteLookup15)
            xFreeMem(glb->paletteLookup15, __FILE__, __LINE__);
        // Without this reset the pointer would still look like a table and the next DropTable
        // would free it a second time.
        glb->paletteLookup15 = nullptr;
    }
};

// The table as the rules give it: the nearest entry (lowest index on a tie)
// of each 5-5-5 colour with its levels times 8.
std::vector<uint8_t> ExpectedTable(const CPalette& p)
{
    std::vector<uint8_t> t(32768);
    for (int v = 0; v < 32768; ++v) {
        // Red is in bits 10 to 14, green in 5 to 9 and blue in 0 to 4. The highest level, 31,
        // becomes 248, so v = 32767 looks for the entry nearest to (248, 248, 248).
        int r = ((v >> 10) & 31) * 8, g = ((v >> 5) & 31) * 8, b = (v & 31) * 8;
        // -1 means that nothing has been compared yet, so the first entry is taken whatever its
        // distance.
        long best = -1;
        for (int i = p.firstIndex; i <= p.lastIndex; ++i) {
            long dr = p.entries[i].r - r, dg = p.entries[i].g - g, db = p.entries[i].b - b;
            long d = dr * dr + dg * dg + db * db;
            // The comparison is strict, so a later entry at the same distance does not replace an
            // earlier one.
            if (best < 0 || d < best) {
                best = d;
                t[v] = static_cast<uint8_t>(i);
            }
        }
    }
    return t;
}

// CRC-32 as the cache's trailer uses it: MSB first, polynomial 0x04C11DB7,
// start 0xFFFFFFFF, final complement.
uint32_t Crc(const std::vector<uint8_t>& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t b : bytes) {
        crc ^= static_cast<uint32_t>(b) << 24;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return ~crc;
}

void PutBe32(std::vector<uint8_t>& out, uint32_t v)
{
    // The most significant byte goes first: 0x04C11DB7 is stored as 04 C1 1D B7.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (24 - 8 * i)));
}

// The cache file of a table: the table, "XP15", the palette's sum and the
// table's sum.
std::vector<uint8_t> CacheFile(const std::vector<uint8_t>& table, const CPalette& p, uint32_t tableSum)
{
    // The palette's sum covers the index range as well as the colours, so a changed range alone
    // makes a cache stale.
    std::vector<uint8_t> colours = { p.firstIndex, p.lastIndex };
    for (const auto& e : p.entries) {
        colours.push_back(e.r);
        colours.push_back(e.g);
        colours.push_back(e.b);
    }
    // The finished file has 32768 + 4 + 4 + 4 = 32780 bytes.
    std::vector<uint8_t> file = table;
    file.insert(file.end(), { 'X', 'P', '1', '5' });
    PutBe32(file, Crc(colours));
    PutBe32(file, tableSum);
    return file;
}

std::vector<uint8_t> CacheFile(const std::vector<uint8_t>& table, const CPalette& p)
{
    // The sum is taken from the table as passed, so a table altered beforehand still gets a
    // matching sum.
    return CacheFile(table, p, Crc(table));
}

std::vector<uint8_t> Table()
{
    // This reads 32768 bytes through glb's pointer, so a table must have been made first.
    return std::vector<uint8_t>(glb->paletteLookup15, glb->paletteLookup15 + 32768);
}

void Colourful(CPalette& p)
{
    // The fixed seed gives all palettes filled here the same colours, so they can share expected
    // results. The range set below leaves out 0 and 251 to 255, which therefore must not appear in
    // a table.
    std::mt19937 rng(7);
    for (auto& e : p.entries)
        e.Set(static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()));
    p.firstIndex = 1;
    p.lastIndex = 250;
    const char* name = "colours.pal";
    xFreeMem(p.fileName, __FILE__, __LINE__);
    // The name is released with xFreeMem, so its replacement has to come from xAllocMem and not be
    // the literal itself. The extra byte holds the closing zero.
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
    EXPECT_EQ(ReadTestFile("colours.pal.tab"), CacheFile(expected, p));
    EXPECT_EQ(glb->error.GetErrCode(), 0); // the missing cache left no error behind
}

TEST_F(xPalLookup15Test, ACacheThatChecksOutIsUsedAsStored)
{
    CPalette p;
    Colourful(p);
    std::vector<uint8_t> table = ExpectedTable(p);
    // A different index whose sums match shows that the file was read and
    // not rebuilt.
    table[1] = table[1] == 5 ? 6 : 5;
    const std::vector<uint8_t> cache = CacheFile(table, p);
    WriteTestFile("colours.pal.tab", cache);
    ASSERT_EQ(xPaletteLookup15(&p), 1);
    EXPECT_EQ(Table(), table);
    EXPECT_EQ(ReadTestFile("colours.pal.tab"), cache);
}

TEST_F(xPalLookup15Test, BadCachesAreRebuilt)
{
    CPalette p;
    Colourful(p);
    const std::vector<uint8_t> expected = ExpectedTable(p);
    const std::vector<uint8_t> good = CacheFile(expected, p);
    // The cache made from this default palette is consistent in itself; it is the palette's sum
    // that does not fit p.
    CPalette grey;
    std::vector<uint8_t> otherPalette = CacheFile(ExpectedTable(grey), grey);
    std::vector<uint8_t> outOfRange = expected;
    outOfRange[3] = 255; // last index is 250
    std::vector<uint8_t> changedEntry = good;
    // 5 and 6 both lie within 1 to 250, so the index range cannot reveal the change; the table's
    // sum, still that of the old bytes, has to.
    changedEntry[1] = changedEntry[1] == 5 ? 6 : 5;
    std::vector<uint8_t> wrongTag = good;
    // The tag begins right after the 32768 table bytes.
    wrongTag[32768] = 'Y';
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    // The garbage has the right length and, with values from 1 to 250, valid indices, so neither
    // of those gives it away.
    std::vector<uint8_t> garbage(32768 + 12);
    std::mt19937 rng(3);
    for (auto& b : garbage)
        b = static_cast<uint8_t>(1 + rng() % 250);
    std::vector<uint8_t> oldChanged = expected; // a bare table, as caches once were
    oldChanged[1] = oldChanged[1] == 5 ? 6 : 5;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        { "empty", {} },
        { "short", std::vector<uint8_t>(good.begin(), good.begin() + 100) },
        { "without its sums", std::vector<uint8_t>(good.begin(), good.begin() + 32768) },
        { "bare table with one entry changed", oldChanged },
        { "one byte long", longer },
        { "another palette", otherPalette },
        { "one entry changed", changedEntry },
        { "wrong tag", wrongTag },
        { "index out of range with matching sums", CacheFile(outOfRange, p) },
        { "garbage", garbage },
    };
    for (const Case& c : cases) {
        // With a table still in glb the call could answer from memory and never look at the file.
        DropTable();
        WriteTestFile("colours.pal.tab", c.bytes);
        EXPECT_EQ(xPaletteLookup15(&p), 1) << c.name;
        EXPECT_EQ(Table(), expected) << c.name;
        EXPECT_EQ(ReadTestFile("colours.pal.tab"), good) << c.name;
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
    // The failed write must not have created the missing folders either.
    EXPECT_FALSE(std::filesystem::exists("no"));

    // An error pending from before stays pending.
    DropTable();
    // The cache write fails here too, and hiding that failure must not wipe the error recorded
    // before it.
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
    // This holds only if the working directory was empty when the test began.
    EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::current_path()));
}

TEST_F(xPalLookup15Test, AnotherPaletteGetsItsOwnTable)
{
    CPalette a, b;
    Colourful(a);
    // DropTable is not called between the three calls: xPaletteLookup15 itself has to notice that
    // the table in glb belongs to the other palette.
    ASSERT_EQ(xPaletteLookup15(&a), 1);
    b.entries[0].Set(255, 255, 255); // the grey ramp with white at 0
    ASSERT_EQ(xPaletteLookup15(&b), 1);
    EXPECT_EQ(Table(), ExpectedTable(b));
    ASSERT_EQ(xPaletteLookup15(&a), 1);
    EXPECT_EQ(Table(), ExpectedTable(a));
}
