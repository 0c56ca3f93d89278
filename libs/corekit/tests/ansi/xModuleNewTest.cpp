#include <gtest/gtest.h>

#include <cstring>

#include "../probe/NewProbe.h"
#include "corekit/CLList.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CTimer.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/testing/TestGlobals.h"

// This test program itself is not routed: its new stays with the standard heap.
class xModuleNewTest : public CGlobalsTest { };

TEST_F(xModuleNewTest, RoutedModuleMakesFrameworkBlocks)
{
    int* p = NewProbeMakeInt(5);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(*p, 5);
    EXPECT_EQ(xIsAllocMemBlock(p), 1);
    EXPECT_EQ(std::memcmp(reinterpret_cast<char*>(p) - 4, "XFAL", 4), 0);
    NewProbeDeleteInt(p);
    EXPECT_EQ(xIsAllocMemBlock(p), 0);

    char* a = NewProbeMakeArray(40);
    EXPECT_EQ(xIsAllocMemBlock(a), 1);
    // What the module made with new, the framework's xFreeMem takes back.
    EXPECT_EQ(xFreeMem(a, __FILE__, __LINE__), 1);

    EXPECT_EQ(NewProbeMakeArrayNothrow(0x100000000ul), nullptr);
    // The module's containers may run template code of this program (the
    // dynamic linker picks one copy); their frees still find the right heap.
    EXPECT_EQ(NewProbeGrowContainers(), 400);
}

TEST_F(xModuleNewTest, EveryBlockGoesBackToItsAllocator)
{
    // The routed module deletes a block of the standard heap (made here) and
    // a block of the framework allocator; the sanitizer checks both roads.
    int* standard = new int(3);
    EXPECT_EQ(xIsAllocMemBlock(standard), 0);
    NewProbeDeleteInt(standard);

    char* framework = static_cast<char*>(xAllocMem(16, __FILE__, __LINE__));
    NewProbeDeleteArray(framework);
    EXPECT_EQ(xIsAllocMemBlock(framework), 0);
    NewProbeDeleteArray(nullptr);
}

TEST_F(xModuleNewTest, CorekitKeepsTheStandardHeapAndDeletesAnyBlock)
{
    // corekit's own objects come from the standard heap ...
    ASSERT_NE(glb->memory, nullptr);
    EXPECT_EQ(xIsAllocMemBlock(glb->memory), 0);
    // ... and its deletes take a routed module's objects back: the virtual
    // destructor of a corekit class frees with corekit's delete.
    CTimer* timer = NewProbeMakeTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(xIsAllocMemBlock(timer), 1);
    EXPECT_EQ(timer->AddTimer(10), 1);
    delete timer;
    EXPECT_EQ(xIsAllocMemBlock(timer), 0);
    EXPECT_EQ(glb->pendingTimers->GetNumNodes(), 0);
}
