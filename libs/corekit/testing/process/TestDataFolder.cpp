// Compiled into every test program: the data folder of the program's own
// tests (its golden pictures), which the shared test support reads.
#include "corekit/testing/TestFiles.h"

const char* TestDataFolder()
{
#ifdef CASINO_TEST_DATA
    return CASINO_TEST_DATA;
#else
    return ".";
#endif
}
