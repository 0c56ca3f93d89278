/*
 * Tests the numbered on/off flags in glb->globalVars through the functions that set, clear and
 * query them. Numbers from 1 to 4095 are valid; any other number, or a null glb, must change
 * nothing and make both queries answer 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "corekit/SGlobals.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xGlobalFlags.h"

class xGlobalFlagsTest : public CGlobalsTest {
protected:
    std::string ErrorText() { return glb->error.GetError(nullptr); }
};

TEST_F(xGlobalFlagsTest, SetAndClear)
{
    // 1 and 4095 are the two ends of the valid range.
    for (long n : {1L, 2L, 4095L}) {
        EXPECT_EQ(GlobalVar_IsFalse(n), 1) << n;
        EXPECT_EQ(GlobalVar_IsTrue(n), 0) << n;
        GlobalVar_SetTrue(n);
        EXPECT_EQ(GlobalVar_IsTrue(n), 1) << n;
        EXPECT_EQ(GlobalVar_IsFalse(n), 0) << n;
        EXPECT_EQ(glb->globalVars[n], 1) << n;
        GlobalVar_SetFalse(n);
        EXPECT_EQ(GlobalVar_IsTrue(n), 0) << n;
    }
    EXPECT_EQ(glb->error.GetErrCode(), 0);
}

TEST_F(xGlobalFlagsTest, IndexOutsideTheRangeIsRefused)
{
    const long bad[] = {0, 4096, -1, 100000};
    for (long n : bad) {
        // Both queries answer 0 for a bad number, so a 0 from one of them does not prove the
        // opposite state.
        EXPECT_EQ(GlobalVar_IsTrue(n), 0);
        EXPECT_EQ(ErrorText(), "GlobalVar_IsTrue: Index is invalid (should be 1-4095)");
        EXPECT_EQ(GlobalVar_IsFalse(n), 0);
        EXPECT_EQ(ErrorText(), "GlobalVar_IsFalse: Index is invalid (should be 1-4095)");
        GlobalVar_SetTrue(n);
        EXPECT_EQ(ErrorText(), "GlobalVar_SetTrue: Index is invalid (should be 1-4095)");
        GlobalVar_SetFalse(n);
        EXPECT_EQ(ErrorText(), "GlobalVar_SetFalse: Index is invalid (should be 1-4095)");
    }
    for (int i = 0; i < kGlobalFlagCount; ++i)
        ASSERT_EQ(glb->globalVars[i], 0) << i;
}

TEST_F(xGlobalFlagsTest, WithoutGlobalsNothingIsSet)
{
    SGlobals* saved = glb;
    glb = nullptr;
    EXPECT_EQ(GlobalVar_IsTrue(5), 0);
    EXPECT_EQ(GlobalVar_IsFalse(5), 0);
    GlobalVar_SetTrue(5);
    // glb has to be back before the check, which reads the flag through it.
    glb = saved;
    EXPECT_EQ(glb->globalVars[5], 0);
}
