/*
 * Reads and writes one-byte flags in the process globals; each accessor goes through Flag, which
 * checks the index and the globals and stores an error under the accessor's name.
 */
#include "corekit/xGlobalFlags.h"

#include <cstdio>

#include "corekit/SGlobals.h"

namespace {

constexpr long kFirstFlag = 1;
constexpr long kLastFlag = kGlobalFlagCount - 1;

// The flag's byte, or null after storing why there is none.
uint8_t* Flag(long n, const char* function)
{
    char text[128];
    // The message spells out the range, so it has to change along with kGlobalFlagCount.
    if (n < kFirstFlag || n > kLastFlag) {
        std::snprintf(text, sizeof(text), "%s: Index is invalid (should be 1-4095)", function);
        xErrorTxt_Func(text, nullptr, 0);
        return nullptr;
    }
    if (!glb) {
        std::snprintf(text, sizeof(text), "%s: glb->globalVars is NULL.", function);
        xErrorTxt_Func(text, nullptr, 0);
        return nullptr;
    }
    return &glb->globalVars[n];
}

} // namespace

long GlobalVar_IsTrue(long n)
{
    const uint8_t* flag = Flag(n, "GlobalVar_IsTrue");
    return flag && *flag != 0 ? 1 : 0;
}

long GlobalVar_IsFalse(long n)
{
    const uint8_t* flag = Flag(n, "GlobalVar_IsFalse");
    // A null flag gives 0 here as in GlobalVar_IsTrue, so for index 0 both return 0 and neither is
    // the other's negation.
    return flag && *flag == 0 ? 1 : 0;
}

void GlobalVar_SetTrue(long n)
{
    if (uint8_t* flag = Flag(n, "GlobalVar_SetTrue"))
        *flag = 1;
}

void GlobalVar_SetFalse(long n)
{
    if (uint8_t* flag = Flag(n, "GlobalVar_SetFalse"))
        *flag = 0;
}
