// The program casino: the client with the program's own steps.
#include "CProgramSteps.h"
#include "corekit/win/xStartup.h"
#include "xClientRun.h"

long xProgramMain(long count, char** words)
{
    CProgramSteps steps;
    return xRunClientProgram(count, words, steps);
}
