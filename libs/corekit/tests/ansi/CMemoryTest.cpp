/*
 * Exercises the block tracker CMemory through the pointers it hands out: the tests write into and
 * read around a block's bytes, then check return values, the error object and the byte count. A
 * block has a tag in front of the caller's bytes, two guard bytes behind them and then the file
 * name if one was given, so the tests reach these by offset. Some tests use a tracker of their
 * own, others the one in glb, which xFreeMem works on. Errors are read from glb->error in both
 * cases.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CMemory.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/testing/TestGlobals.h"

namespace {

class CMemoryTest : public CGlobalsTest {
protected:
    static std::string ErrorText() { return glb->error.GetError(nullptr); }
    static std::string ReadFile(const char* path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static std::string Line(const char* format, long a, long b = 0, long c = 0, const char* s = "")
    {
        char buf[256];
        std::snprintf(buf, sizeof(buf), format, a, b, c, s);
        return buf;
    }
};

// The fixed lines of the list, exact to the byte: the tests compare the whole file, so one changed
// space in the layout fails them.
const char* const kRule = "+------+----------+----------+----------+----------->\n";
const char* const kHead = "| Nr.  | Adress   | Size     | Line nr  | Allocated in file\n";
const char* const kEnd = "+------+----------+----------+----------+\n";

} // namespace

TEST_F(CMemoryTest, MadeWithTheGlobals)
{
    ASSERT_NE(glb->memory, nullptr);
    EXPECT_EQ(glb->memory->GetBytesAlloc(), 0u);
}

TEST_F(CMemoryTest, BlockLayoutAndCount)
{
    CMemory tracker;
    auto* p = static_cast<unsigned char*>(tracker.Alloc(10, "unit.cpp", 5));
    ASSERT_NE(p, nullptr);
    // The tag in front must not spoil the alignment: the caller's pointer has to suit a type of
    // the strictest standard alignment.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t), 0u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(p) - 4, 4), "XCAL");
    EXPECT_EQ(p[10], 0x00);
    EXPECT_EQ(p[11], 0xFF);
    EXPECT_STREQ(reinterpret_cast<char*>(p + 12), "unit.cpp");
    // The count covers the caller's 10 bytes and the 2 guards. The tag and the file name are left
    // out.
    EXPECT_EQ(tracker.GetBytesAlloc(), 12u);
    // A request for zero bytes still gives a block of its own, and its guards raise the count from
    // 12 to 14.
    void* q = tracker.Alloc(0, nullptr, 0);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(tracker.GetBytesAlloc(), 14u);
    EXPECT_EQ(tracker.Free(p, __FILE__, __LINE__), 1);
    EXPECT_EQ(tracker.GetBytesAlloc(), 2u);
    // q is left to the destructor (LeakSanitizer checks that it goes).
}

TEST_F(CMemoryTest, DamagedGuardGivesError16AndStillFrees)
{
    auto* p = static_cast<char*>(glb->memory->Alloc(8, "x.cpp", 1));
    ASSERT_NE(p, nullptr);
    p[8] = '!'; // one byte past the caller's size
    glb->error.Clear();
    // The 0 reports the damage only. The block is released all the same, as the count of 0 below
    // shows.
    EXPECT_EQ(xFreeMem(p, __FILE__, __LINE__), 0);
    EXPECT_EQ(glb->error.GetErrCode(), 16);
    EXPECT_EQ(ErrorText(), "The overflow bytes have been changed!");
    EXPECT_EQ(glb->memory->GetBytesAlloc(), 0u);
    EXPECT_EQ(xIsAllocMemBlock(p), 0);
    // Gone: a second free is refused without touching it.
    EXPECT_EQ(xFreeMem(p, "again.cpp", 9), 0);
    EXPECT_NE(ErrorText().find("no XCAL or XFAL header"), std::string::npos);
}

TEST_F(CMemoryTest, SecondGuardByteToo)
{
    auto* p = static_cast<unsigned char*>(glb->memory->Alloc(3, nullptr, 0));
    ASSERT_NE(p, nullptr);
    // With 3 bytes asked for, the guards are p[3] and p[4]. Only the second is changed here, so a
    // check that stopped at the first would miss it.
    p[4] = 0xFE;
    EXPECT_EQ(glb->memory->Free(p, nullptr, 0), 0);
    EXPECT_EQ(glb->error.GetErrCode(), 16);
    EXPECT_EQ(glb->memory->GetBytesAlloc(), 0u);
}

TEST_F(CMemoryTest, EntryNotFound)
{
    CMemory tracker;
    // With nothing tracked the tracker has nothing to say.
    int local = 0;
    EXPECT_EQ(tracker.Free(&local, "f.cpp", 1), 1);
    void* p = tracker.Alloc(4, nullptr, 0);
    ASSERT_NE(p, nullptr);
    // Now that one block is tracked, an address that is not in the list is an error and no longer
    // passes.
    EXPECT_EQ(tracker.Free(&local, "f.cpp", 7), 0);
    EXPECT_EQ(ErrorText(), "Memory entry not found in file \"f.cpp\" at line 7");
    // Without a file name the message drops the whole place, even though a line number is given.
    EXPECT_EQ(tracker.Free(&local, nullptr, 7), 0);
    EXPECT_EQ(ErrorText(), "Memory entry not found");
    // A null pointer counts as success, also while blocks are tracked. None of the failed calls
    // changed the count, which stays at 4 + 2 = 6.
    EXPECT_EQ(tracker.Free(nullptr, nullptr, 0), 1);
    EXPECT_EQ(tracker.GetBytesAlloc(), 6u);
}

TEST_F(CMemoryTest, DamagedTagKeepsTheBlockUntilTheTrackerGoes)
{
    auto* tracker = new CMemory;
    auto* p = static_cast<char*>(tracker->Alloc(4, nullptr, 0));
    ASSERT_NE(p, nullptr);
    // Overwrites the last letter of the tag, which sits directly in front of the caller's bytes.
    p[-1] = 'X';
    EXPECT_EQ(tracker->Free(p, nullptr, 0), 0);
    EXPECT_EQ(ErrorText(), "Memory entry header is incorrect (not XCAL)");
    // Unlike a damaged guard, a damaged tag stops the release: the block stays tracked with its 4
    // + 2 bytes until FreeAll, which takes it regardless of the tag.
    EXPECT_EQ(tracker->GetBytesAlloc(), 6u);
    EXPECT_EQ(tracker->FreeAll(), 1);
    EXPECT_EQ(tracker->GetBytesAlloc(), 0u);
    delete tracker;
}

TEST_F(CMemoryTest, CreationSiteWinsOverCaller)
{
    // A site set beforehand replaces the file passed to Alloc. It is cleared straight after the
    // call, so that later allocations are not booked under it.
    xSetAllocSite("site.cpp", 77);
    void* p = glb->memory->Alloc(4, "caller.cpp", 1);
    xClearAllocSite();
    ASSERT_NE(p, nullptr);
    // The name starts behind 4 caller bytes and 2 guards, hence offset 6.
    EXPECT_STREQ(static_cast<char*>(p) + 6, "site.cpp");
    EXPECT_EQ(glb->allocFile, nullptr);
    EXPECT_EQ(glb->allocLine, 0);
    EXPECT_EQ(xFreeMem(p, __FILE__, __LINE__), 1);
}

TEST_F(CMemoryTest, GetAvailIsNotProvided)
{
    unsigned long avail = 0;
    EXPECT_EQ(glb->memory->GetAvail(&avail), 0);
    EXPECT_EQ(glb->error.GetErrCode(), 1);
}

TEST_F(CMemoryTest, OversizedRequest)
{
    // A refused request returns null, sets the error and must leave nothing behind in the count.
    EXPECT_EQ(glb->memory->Alloc(0xFFFFFFFFul, "big.cpp", 1), nullptr);
    EXPECT_EQ(glb->error.GetErrCode(), 14);
    EXPECT_EQ(glb->memory->GetBytesAlloc(), 0u);
}

TEST_F(CMemoryTest, PrintMemListEmpty)
{
    ASSERT_EQ(glb->memory->PrintMemList("mem.txt"), 1);
    // With no blocks there are no rows, so two rules follow each other directly, and both total
    // lines are still printed.
    const std::string expected = std::string(kRule) + kHead + kRule + kRule
        + "|    0 |        0 |        0 |          |\n" + "|   -  |        0 |        0 |          |\n" + kEnd;
    EXPECT_EQ(ReadFile("mem.txt"), expected);
}

TEST_F(CMemoryTest, PrintMemListBlocks)
{
    CMemory tracker;
    void* a = tracker.Alloc(100, "alpha.cpp", 12);
    void* b = tracker.Alloc(9000, nullptr, 0);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(tracker.PrintMemList("mem.txt"), 1);
    char row[2][256];
    // Rows are numbered from 0 in the order of allocation. The address varies from run to run, so
    // the expected rows are built from the real pointers.
    std::snprintf(row[0], sizeof(row[0]), "|    0 | %8lx |      100 |       12 | alpha.cpp\n",
        static_cast<unsigned long>(reinterpret_cast<uintptr_t>(a)));
    std::snprintf(row[1], sizeof(row[1]), "|    1 | %8lx |     9000 |        0 | <File info missing>\n",
        static_cast<unsigned long>(reinterpret_cast<uintptr_t>(b)));
    // 100 bytes count one page, 9000 bytes two whole pages.
    const std::string expected = std::string(kRule) + kHead + kRule + row[0] + row[1] + kRule
        + "|    2 |        0 |     9104 |          |\n" + "|   -  |        0 |    12288 |          |\n" + kEnd;
    // The total of 9104 includes the guards: 102 + 9002. The last line is three pages of 4096
    // bytes: one for the small block and two for the large one, whose remainder is not counted.
    EXPECT_EQ(ReadFile("mem.txt"), expected);
}

TEST_F(CMemoryTest, PrintMemListUnwritable)
{
    EXPECT_EQ(glb->memory->PrintMemList("no/such/folder/mem.txt"), 0);
    EXPECT_EQ(glb->error.GetErrCode(), 4);
}
