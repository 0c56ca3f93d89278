/*
 * Registers the checker's default callbacks on a cleared list before a test, clears them
 * afterwards, and builds paths to module list fixtures.
 */
#include "FVersionTestSupport.h"

#include "common/FVersionCallbacks.h"

void CFVersionTest::SetUp()
{
    CGlobalsTest::SetUp();
    FVersion_ClearCallbacks();
    FVersion_SetDefaultCallbacks();
}

void CFVersionTest::TearDown()
{
    FVersion_ClearCallbacks();
    CGlobalsTest::TearDown();
}

std::string ModuleListFixture(const char* name)
{
    return std::string(CASINO_TEST_DATA) + "/modulelist/" + name;
}
