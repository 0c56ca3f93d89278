// The program casino: the client with the program's own steps, run in the
// player's working folder.
#include "CProgramSteps.h"
#include "corekit/ansi/xWorkFolder.h"
#include "corekit/win/xStartup.h"
#include "xClientRun.h"

long xProgramMain(long count, char** words)
{
    // A start that cannot reach its files ends here, before any window; the
    // start-up's error box says why on the terminal and in the log.
    if (!xEnterWorkFolder())
        return 0;
    CProgramSteps steps;
    return xRunClientProgram(count, words, steps);
}
