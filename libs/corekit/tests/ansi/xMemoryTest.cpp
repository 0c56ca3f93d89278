/*
 * Tests the allocator that puts a tag in front of its blocks and keeps a record of the live ones.
 * xFreeMem and xIsAllocMemBlock must decide by that record, so a pointer that starts no live block
 * is refused without a look at the memory before it. The tests cover refused pointers and their
 * error texts, damaged tags, blocks of the CMemory tracker, and frees from several threads. Most
 * need the CGlobalsTest fixture for glb; the thread tests and the last two run without it. The
 * final test checks the small fill, copy and search helpers.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CMemory.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/testing/TestGlobals.h"

namespace {

class xMemoryTest : public CGlobalsTest {
protected:
    static std::string ErrorText() { return glb->error.GetError(nullptr); }
};

} // namespace

TEST_F(xMemoryTest, BlockIsTaggedAndAligned)
{
    void* p = xAllocMem(24, __FILE__, __LINE__);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t), 0u);
    EXPECT_EQ(std::memcmp(static_cast<char*>(p) - 4, "XFAL", 4), 0);
    EXPECT_EQ(xIsAllocMemBlock(p), 1);
    EXPECT_EQ(xFreeMem(p, __FILE__, __LINE__), 1);
    EXPECT_EQ(xIsAllocMemBlock(p), 0);
    // A size of 0 still gives a real block that has to be freed, so null always means failure
    // here.
    void* empty = xAllocMem(0, __FILE__, __LINE__);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(xFreeMem(empty, __FILE__, __LINE__), 1);
}

TEST_F(xMemoryTest, RefusedPointers)
{
    EXPECT_EQ(xFreeMem(nullptr, "a.cpp", 1), 0);
    EXPECT_EQ(ErrorText(), "xFreeMem: Invalid pointer (NULL pointer)");

    // A block of the standard heap: refused without reading in front of it.
    void* foreign = std::malloc(32);
    EXPECT_EQ(xFreeMem(foreign, "game.cpp", 42), 0);
    EXPECT_EQ(
        ErrorText(), "xFreeMem: invalid memory pointer (no XCAL or XFAL header)\nFreed in file game.cpp at line 42");
    std::free(foreign);

    // A second free of the same block, and a pointer into a live block.
    char* p = static_cast<char*>(xAllocMem(64, __FILE__, __LINE__));
    ASSERT_NE(p, nullptr);
    // The earlier refusal left the same text behind, so it is cleared to make sure that the text
    // found next comes from this call.
    glb->error.Clear();
    EXPECT_EQ(xFreeMem(p + 16, "inner.cpp", 3), 0);
    EXPECT_NE(ErrorText().find("no XCAL or XFAL header"), std::string::npos);
    EXPECT_EQ(xFreeMem(p, "first.cpp", 1), 1);
    glb->error.Clear();
    EXPECT_EQ(xFreeMem(p, "second.cpp", 2), 0);
    EXPECT_EQ(
        ErrorText(), "xFreeMem: invalid memory pointer (no XCAL or XFAL header)\nFreed in file second.cpp at line 2");
}

TEST_F(xMemoryTest, TagsPlantedInsideALiveBlockDoNotMakeABlock)
{
    // Bytes in front of a pointer that look like a header: only the record of
    // live blocks tells that the pointer is none.
    struct Case {
        const char* tag;
        size_t at;
    };
    // The tested pointer lies four bytes behind the planted tag, at 16, 32 and 64. These are
    // multiples of 16, so neither the alignment nor the tag gives the pointer away.
    const Case cases[] = { { "XFAL", 12 }, { "XCAL", 28 }, { "XFAL", 60 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        char* p = static_cast<char*>(xAllocMem(96, __FILE__, __LINE__));
        ASSERT_NE(p, nullptr);
        std::memset(p, 0, 96);
        std::memcpy(p + c.at, c.tag, 4);
        glb->error.Clear();
        EXPECT_EQ(xIsAllocMemBlock(p + c.at + 4), 0);
        EXPECT_EQ(xFreeMem(p + c.at + 4, "planted.cpp", 7), 0);
        EXPECT_NE(ErrorText().find("no XCAL or XFAL header"), std::string::npos) << ErrorText();
        // The block is untouched and still the caller's.
        EXPECT_EQ(std::memcmp(p + c.at, c.tag, 4), 0);
        EXPECT_EQ(xIsAllocMemBlock(p), 1);
        EXPECT_EQ(xFreeMem(p, __FILE__, __LINE__), 1);
    }
}

TEST_F(xMemoryTest, FreeMemFuncIsQuietAboutNull)
{
    glb->error.Clear();
    // Unlike xFreeMem, which records an error for null, this variant returns 0 and leaves the
    // error code untouched.
    EXPECT_EQ(xFreeMemFunc(nullptr, __FILE__, __LINE__), 0);
    EXPECT_EQ(glb->error.GetErrCode(), 0);
    void* p = xAllocMemFunc(8, __FILE__, __LINE__);
    EXPECT_EQ(xFreeMemFunc(p, __FILE__, __LINE__), 1);
}

TEST_F(xMemoryTest, SizeWhoseHeaderWouldOverflowIsRefused)
{
    // The header takes 16 bytes. Added to 0xFFFFFFF0 it gives exactly 2^32, which would wrap to 0
    // in 32 bits and yield a block far smaller than asked for. 0x100000000 would already be 0 when
    // cut to 32 bits.
    EXPECT_EQ(xAllocMem(0xFFFFFFFFul, __FILE__, __LINE__), nullptr);
    EXPECT_EQ(xAllocMem(0xFFFFFFF0ul, __FILE__, __LINE__), nullptr);
    EXPECT_EQ(xAllocMem(0x100000000ul, __FILE__, __LINE__), nullptr);
}

TEST_F(xMemoryTest, TrackerBlockWithoutTracker)
{
    void* p = glb->memory->Alloc(8, "t.cpp", 1);
    ASSERT_NE(p, nullptr);
    CMemory* tracker = glb->memory;
    // With the tracker gone its block cannot be returned, so the free is refused and the block
    // stays as it is. The pointer is put back before the second attempt, which then succeeds.
    glb->memory = nullptr;
    EXPECT_EQ(xFreeMem(p, __FILE__, __LINE__), 0);
    EXPECT_EQ(ErrorText(), "xFreemem: Memory was allocated with memory class but the memory object do not exists");
    glb->memory = tracker;
    EXPECT_EQ(xFreeMem(p, __FILE__, __LINE__), 1);
}

TEST_F(xMemoryTest, ManyBlocksInAnyOrder)
{
    std::vector<void*> blocks;
    for (unsigned i = 0; i < 20000; ++i) {
        // Sizes run from 0 to 96, so empty blocks are among them.
        void* p = xAllocMem(i % 97, __FILE__, __LINE__);
        ASSERT_NE(p, nullptr);
        blocks.push_back(p);
    }
    std::mt19937 rng(7);
    std::shuffle(blocks.begin(), blocks.end(), rng);
    // Free half, check that every block is still known exactly once, then the rest.
    for (size_t i = 0; i < blocks.size() / 2; ++i)
        ASSERT_EQ(xFreeMem(blocks[i], __FILE__, __LINE__), 1);
    // No block is allocated between the frees and this check; otherwise a freed address could be
    // handed out again and rightly count as live.
    for (size_t i = 0; i < blocks.size(); ++i)
        ASSERT_EQ(xIsAllocMemBlock(blocks[i]), i < blocks.size() / 2 ? 0 : 1) << i;
    for (size_t i = blocks.size() / 2; i < blocks.size(); ++i)
        ASSERT_EQ(xFreeMem(blocks[i], __FILE__, __LINE__), 1);
}

// Pointers that are no block's start are refused whatever they point at:
// into a block, at its header, off the alignment, and at the first byte of
// a page whose neighbour below cannot be read (a check that looked in front
// of the pointer would fault there).
TEST_F(xMemoryTest, RefusesPointersThatAreNoBlockStartWithoutReadingThem)
{
    char* p = static_cast<char*>(xAllocMem(256, __FILE__, __LINE__));
    ASSERT_NE(p, nullptr);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // Two neighbouring pages are mapped and the lower one is made unreadable. guarded is the first
    // byte of the upper page, so the 16 bytes where a header would be lie in the lower one.
    void* pages = mmap(nullptr, static_cast<size_t>(2 * pageSize), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
        -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    ASSERT_EQ(mprotect(pages, static_cast<size_t>(pageSize), PROT_NONE), 0);
    char* guarded = static_cast<char*>(pages) + pageSize;
    int onStack = 0;
    static int s_static = 0;

    struct Case {
        const char* name;
        void* pointer;
    };
    const Case cases[] = {
        {"inside, aligned", p + 16},
        {"inside, far", p + 240},
        {"inside, unaligned", p + 1},
        {"at the header", p - 16},
        {"at the tag", p - 4},
        {"just past the end", p + 256},
        {"page behind an unreadable one", guarded},
        {"on the stack", &onStack},
        {"static data", &s_static},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glb->error.Clear();
        EXPECT_EQ(xIsAllocMemBlock(c.pointer), 0);
        EXPECT_EQ(xFreeMem(c.pointer, "probe.cpp", 9), 0);
        // The text is the same for all these pointers: the caller learns where the free was
        // called, not what the pointer hit.
        EXPECT_EQ(ErrorText(), "xFreeMem: invalid memory pointer (no XCAL or XFAL header)\nFreed in file probe.cpp at line 9");
    }
    EXPECT_EQ(xIsAllocMemBlock(p), 1) << "refusals leave the block alone";
    EXPECT_EQ(xFreeMem(p, __FILE__, __LINE__), 1);
    munmap(pages, static_cast<size_t>(2 * pageSize));
}

// A block whose tag was overwritten is not freed and stays live.
TEST_F(xMemoryTest, DamagedTagIsRefusedAndTheBlockStays)
{
    char* p = static_cast<char*>(xAllocMem(32, __FILE__, __LINE__));
    ASSERT_NE(p, nullptr);
    // Turns the tag XFAL into XFAx. The record still lists the block, so it counts as live, but
    // the free is refused until the letter is put back.
    p[-1] = 'x';
    EXPECT_EQ(xFreeMem(p, "t.cpp", 5), 0);
    EXPECT_NE(ErrorText().find("no XCAL or XFAL header"), std::string::npos);
    EXPECT_EQ(xIsAllocMemBlock(p), 1);
    p[-1] = 'L';
    EXPECT_EQ(xFreeMem(p, __FILE__, __LINE__), 1);
}

// The sound kit makes and frees blocks on its own thread while the program
// does on the main thread: blocks made on one thread and freed on another all
// go back exactly once.
TEST(xMemoryThreadsTest, BlocksMadeAndFreedOnSeveralThreads)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 20000;
    std::vector<std::vector<void*>> made(kThreads);
    std::atomic<int> failures { 0 };
    std::vector<std::thread> threads;
    // The thread number is captured by value because the loop changes t while the threads are
    // running.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            std::mt19937 rng(static_cast<uint32_t>(t + 1));
            std::vector<void*> mine;
            for (int i = 0; i < kRounds; ++i) {
                void* p = xAllocMem(rng() % 200, __FILE__, __LINE__);
                if (!p) {
                    // Failures are counted and checked on the main thread, since a fatal assertion
                    // inside a thread would leave only that thread's function.
                    ++failures;
                    continue;
                }
                if (rng() % 2)
                    mine.push_back(p);
                else if (xFreeMem(p, __FILE__, __LINE__) != 1)
                    ++failures;
            }
            // The outer vector already has its full size and each thread writes just its own slot,
            // so no lock is needed.
            made[static_cast<size_t>(t)] = std::move(mine);
        });
    // The first group must be finished before the second starts, because the second reads the
    // lists that the first one stores.
    for (std::thread& t : threads)
        t.join();
    threads.clear();
    // Each thread frees what its neighbour kept.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Thread 0 frees the list of thread 1, and thread 3 wraps round to that of thread 0.
            // Each list has one reader, so each block is freed once.
            for (void* p : made[static_cast<size_t>((t + 1) % kThreads)])
                if (xFreeMem(p, __FILE__, __LINE__) != 1)
                    ++failures;
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    for (const auto& blocks : made)
        for (void* p : blocks)
            ASSERT_EQ(xIsAllocMemBlock(p), 0);
}

// Two threads freeing the same block at once: one gives it back, the other
// is refused.
TEST(xMemoryThreadsTest, RacingFreesOfOneBlockSucceedOnce)
{
    for (int round = 0; round < 500; ++round) {
        void* p = xAllocMem(48, __FILE__, __LINE__);
        ASSERT_NE(p, nullptr);
        std::atomic<bool> go { false };
        std::atomic<int> given { 0 };
        auto racer = [&] {
            // Both threads wait here until go is set, so that their frees fall as close together
            // as possible.
            while (!go.load())
                ;
            // Adds the result of 1 or 0. A sum of 2 would mean that the block was given back
            // twice, a sum of 0 that it was lost.
            given += xFreeMem(p, __FILE__, __LINE__);
        };
        std::thread a(racer);
        std::thread b(racer);
        go = true;
        a.join();
        b.join();
        ASSERT_EQ(given.load(), 1) << round;
    }
}

TEST(xMemoryNoGlobalsTest, SameResultsWithoutTexts)
{
    ASSERT_EQ(glb, nullptr);
    void* p = xAllocMem(16, __FILE__, __LINE__);
    ASSERT_NE(p, nullptr);
    // The second free is refused as it is with globals; just the error text has nowhere to go.
    EXPECT_EQ(xFreeMem(p, __FILE__, __LINE__), 1);
    EXPECT_EQ(xFreeMem(p, __FILE__, __LINE__), 0);
    EXPECT_EQ(xFreeMem(nullptr, __FILE__, __LINE__), 0);
}

TEST(xMemoryRawTest, Helpers)
{
    unsigned char buf[8];
    std::memset(buf, 0xEE, sizeof(buf));
    // The count is in cells of three bytes and the highest byte comes first: two cells fill 6
    // bytes, and the seventh keeps 0xEE. A count of 0 writes nothing.
    xMemset24(buf, 0x112233, 2);
    EXPECT_EQ(std::vector<unsigned char>(buf, buf + 7),
        (std::vector<unsigned char> { 0x11, 0x22, 0x33, 0x11, 0x22, 0x33, 0xEE }));
    xMemset24(buf, 0x445566, 0);
    EXPECT_EQ(buf[0], 0x11);

    std::memset(buf, 0xEE, sizeof(buf));
    xMemset16(buf + 1, 0xABCD, 2); // unaligned start
    // Read back through memcpy because the cells start at an odd address, where a uint16_t must
    // not be accessed directly.
    uint16_t cells[2];
    std::memcpy(cells, buf + 1, 4);
    EXPECT_EQ(cells[0], 0xABCD);
    EXPECT_EQ(cells[1], 0xABCD);
    EXPECT_EQ(buf[5], 0xEE);

    // Only the low byte of the value counts, so 0x1FF fills with 0xFF. The fourth byte still holds
    // 0xCD, the low half of the second cell written above.
    xMemset(buf, 0x1FF, 3);
    EXPECT_EQ(buf[0], 0xFF);
    EXPECT_EQ(buf[2], 0xFF);
    EXPECT_EQ(buf[3], 0xCD);
    xMemZero(buf, 2);
    EXPECT_EQ(buf[1], 0);
    EXPECT_EQ(buf[2], 0xFF);

    char text[] = "abcdef";
    // Source and target overlap by three bytes. A simple copy from front to back would read bytes
    // it had just written and give "aaaaaf".
    xMemcpy(text + 1, text, 4); // overlapping
    EXPECT_STREQ(text, "aabcdf");

    const unsigned char hi = 0x80, lo = 0x01;
    // Bytes compare as unsigned: as a signed char 0x80 would be -128 and come before 0x01. The
    // result is exactly 1 or -1, and a length of 0 counts as equal.
    EXPECT_EQ(xMemcmp(&hi, &lo, 1), 1);
    EXPECT_EQ(xMemcmp(&lo, &hi, 1), -1);
    EXPECT_EQ(xMemcmp(&lo, &hi, 0), 0);
    EXPECT_EQ(xMemcmp("abc", "abc", 3), 0);

    const char* s = "hello";
    // The first of the two matches is returned, and the character searched for is cut to one byte.
    // The o stands at index 4, just outside a length of 4.
    EXPECT_EQ(xMemchr(s, 'l', 5), s + 2);
    EXPECT_EQ(xMemchr(s, 'l' + 0x100, 5), s + 2);
    EXPECT_EQ(xMemchr(s, 'o', 4), nullptr);
    // The end pointer is exclusive, so s + 4 leaves out the o. The explicit uint32_t further down
    // selects the overload that takes a length instead of an end.
    EXPECT_EQ(xCheckForCharInBlock(s, s + 5, 'o'), 1);
    EXPECT_EQ(xCheckForCharInBlock(s, s + 4, 'o'), 0);
    EXPECT_EQ(xCheckForCharInBlock(s, uint32_t { 5 }, 'h'), 1);
    EXPECT_EQ(xCheckForCharInBlock(s, uint32_t { 0 }, 'h'), 0);
}
