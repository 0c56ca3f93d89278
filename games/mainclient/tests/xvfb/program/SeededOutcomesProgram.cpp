// The program casino with the outcome draws of the tables it serves itself
// (play for fun) taken from a repeatable sequence, for the window tests that
// walk a round whose outcome they must know: the seed is the number in the
// environment's CASINO_OUTCOME_SEED. Everything else is the program's own.
// Built with the tests only, and never staged beside the program.
#include <cstdlib>

#include "CProgramSteps.h"
#include "corekit/ansi/xWorkFolder.h"
#include "corekit/win/xStartup.h"
#include "corekit/xRandom.h"
#include "xClientRun.h"

long xProgramMain(long count, char** words)
{
    const char* seed = std::getenv("CASINO_OUTCOME_SEED");
    if (seed && *seed)
        xSeedOutcomeDraws(std::strtoull(seed, nullptr, 10));
    if (!xEnterWorkFolder())
        return 0;
    CProgramSteps steps;
    return xRunClientProgram(count, words, steps);
}
