/*
 * Tests the object pool, which keeps freed blocks in a ring and hands them out again. The pool
 * gets MakeBlock and DestroyBlock as its memory functions and two hooks that only log, and the
 * tests compare s_log, s_live and the free count with what the calls should have caused. Time is
 * moved by hand through FakeClock. A pool has to be gone before TearDown, which expects no live
 * block.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corekit/CLList.h"
#include "corekit/CObjPool.h"
#include "corekit/SGlobals.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xHandler.h"

namespace {

// Blocks are counted and every call of the pool's four functions is logged.
int s_live = 0;
// The order of the entries matters, so tests clear the log just before the calls they want to look
// at.
std::vector<std::string> s_log;

void* MakeBlock()
{
    ++s_live;
    s_log.push_back("alloc");
    return new char[16];
}

void DestroyBlock(void* block)
{
    --s_live;
    s_log.push_back("free");
    delete[] static_cast<char*>(block);
}

void OnHandOut(void*)
{
    s_log.push_back("onAlloc");
}

void OnTakeBack(void*)
{
    s_log.push_back("onFree");
}

class CObjPoolTest : public CGlobalsTest {
protected:
    void SetUp() override
    {
        CGlobalsTest::SetUp();
        s_live = 0;
        s_log.clear();
    }
    void TearDown() override
    {
        // This runs after the test body, so pools local to it are already destroyed and have given
        // back the blocks waiting in their rings.
        EXPECT_EQ(s_live, 0) << "every block goes back to the free function";
        CGlobalsTest::TearDown();
    }
    static long Init(CObjPool& pool, unsigned long stock, long trimDelay, unsigned long capacity)
    {
        return pool.Init(stock, trimDelay, capacity, MakeBlock, DestroyBlock, OnHandOut, OnTakeBack);
    }
};

} // namespace

TEST_F(CObjPoolTest, RingOfCapacityFourHoldsThreeBlocks)
{
    CObjPool pool;
    ASSERT_EQ(Init(pool, 0, -1, 4), 1);
    void* blocks[4];
    for (void*& b : blocks)
        b = pool.Alloc();
    s_log.clear();
    for (void* b : blocks)
        pool.Free(b);
    EXPECT_EQ(pool.GetFreeCount(), 3u);
    // The hook runs for all four blocks, the one that finds the ring full included; that one then
    // goes to the free function, which leaves 4 - 1 = 3 alive.
    EXPECT_EQ(s_log, (std::vector<std::string> { "onFree", "onFree", "onFree", "onFree", "free" }));
    EXPECT_EQ(s_live, 3);
}

TEST_F(CObjPoolTest, AllocTakesFromRingFirstInOrder)
{
    CObjPool pool;
    ASSERT_EQ(Init(pool, 0, -1, 8), 1);
    // On an empty ring this returns null and makes no block, as the log checked after the next
    // call shows.
    EXPECT_EQ(pool.Alloc_FromPool(), nullptr);
    void* a = pool.Alloc();
    EXPECT_EQ(s_log, (std::vector<std::string> { "alloc", "onAlloc" }));
    void* b = pool.Alloc();
    pool.Free(a);
    pool.Free(b);
    s_log.clear();
    // First in, first out, and no new block while the ring has one.
    EXPECT_EQ(pool.Alloc(), a);
    EXPECT_EQ(pool.Alloc(), b);
    EXPECT_EQ(s_log, (std::vector<std::string> { "onAlloc", "onAlloc" }));
    pool.Free(a);
    pool.Free(b);
}

TEST_F(CObjPoolTest, InitStockMustFitTheRing)
{
    CObjPool fits;
    EXPECT_EQ(Init(fits, 3, -1, 8), 1);
    EXPECT_EQ(fits.GetFreeCount(), 3u);

    CObjPool tooBig;
    // Init reports 0 for a stock of 10 but has filled the ring up to 8 - 1 = 7. The pool still
    // owns those blocks and must free them when it is destroyed.
    EXPECT_EQ(Init(tooBig, 10, -1, 8), 0);
    EXPECT_EQ(tooBig.GetFreeCount(), 7u);
}

TEST_F(CObjPoolTest, DegenerateRingsHoldNothing)
{
    // Capacity 1 leaves 1 - 1 = 0 places, and 0 must act the same instead of wrapping below zero.
    // Free passes the block straight on to DestroyBlock.
    for (unsigned long capacity : { 0ul, 1ul }) {
        CObjPool pool;
        ASSERT_EQ(Init(pool, 0, -1, capacity), 1);
        void* block = pool.Alloc();
        ASSERT_NE(block, nullptr);
        pool.Free(block);
        EXPECT_EQ(pool.GetFreeCount(), 0u);
        EXPECT_EQ(s_live, 0);
    }
}

TEST_F(CObjPoolTest, HandlerStocksUpOneBlockPerCall)
{
    CObjPool pool;
    ASSERT_EQ(Init(pool, 2, -1, 8), 1);
    void* a = pool.Alloc();
    void* b = pool.Alloc();
    EXPECT_EQ(pool.GetFreeCount(), 0u);
    pool.Handler();
    EXPECT_EQ(pool.GetFreeCount(), 1u);
    pool.Handler();
    // The third call finds the stock of 2 reached and adds nothing.
    pool.Handler();
    EXPECT_EQ(pool.GetFreeCount(), 2u);
    pool.Free(a);
    pool.Free(b);
}

TEST_F(CObjPoolTest, TrimGivesBackOneBlockPerDelayDownToTheStock)
{
    CObjPool pool;
    ASSERT_EQ(Init(pool, 2, 1000, 8), 1);
    void* blocks[5];
    for (void*& b : blocks)
        b = pool.Alloc();
    for (void* b : blocks)
        pool.Free(b);
    ASSERT_EQ(pool.GetFreeCount(), 5u);

    std::vector<unsigned long> counts;
    // Exactly the delay is not enough; one millisecond more is.
    FakeClock::Advance(1000);
    pool.Handler();
    counts.push_back(pool.GetFreeCount());
    FakeClock::Advance(1);
    pool.Handler();
    // The call before took one block and started the delay again, so a second call at the same
    // time takes none.
    pool.Handler();
    counts.push_back(pool.GetFreeCount());
    for (int i = 0; i < 4; ++i) {
        FakeClock::Advance(1001);
        pool.Handler();
        counts.push_back(pool.GetFreeCount());
    }
    EXPECT_EQ(counts, (std::vector<unsigned long> { 5, 4, 3, 2, 2, 2 }));
}

TEST_F(CObjPoolTest, MainLoopServesOnlyTrimmingPools)
{
    SetMinimumFrameTime(0);
    auto* plain = new CObjPool;
    auto* trimming = new CObjPool;
    ASSERT_EQ(Init(*plain, 0, -1, 8), 1);
    ASSERT_EQ(Init(*trimming, 0, 10, 8), 1);
    ASSERT_NE(glb->objPools, nullptr);
    EXPECT_EQ(glb->objPools->IsItemInList(plain), 0);
    EXPECT_EQ(glb->objPools->IsItemInList(trimming), 1);
    // A second Init does not list the pool twice.
    ASSERT_EQ(Init(*trimming, 0, 10, 8), 1);
    EXPECT_EQ(glb->objPools->GetNumNodes(), 1);

    void* p = plain->Alloc();
    void* t = trimming->Alloc();
    plain->Free(p);
    trimming->Free(t);
    FakeClock::Advance(11);
    // Eleven milliseconds exceed the delay of 10, so one pass of the main loop empties the
    // trimming pool. The plain pool is not in the list and keeps its block.
    xHandler();
    EXPECT_EQ(plain->GetFreeCount(), 1u);
    EXPECT_EQ(trimming->GetFreeCount(), 0u);

    // The destructor must take the pool off the global list, or a later pass of the main loop
    // would reach a deleted object.
    delete trimming;
    EXPECT_EQ(glb->objPools->GetNumNodes(), 0);
    delete plain;
}

TEST_F(CObjPoolTest, DestructorReturnsWaitingBlocks)
{
    {
        CObjPool pool;
        ASSERT_EQ(Init(pool, 3, -1, 8), 1);
        EXPECT_EQ(s_live, 3);
    }
    EXPECT_EQ(s_live, 0);
}
