/*
 * Finishes a machine table from its limits script and takes it over: the table comes back set to
 * coin index 0, or is deleted.
 */
#include "xTableProcessMachine.h"

#include "common/game/machine/CMachineServerTable.h"
#include "common/game/machine/xMachineLimits.h"
#include "corekit/xErrorf.h"

CServerTableBase* xSetUpMachineTable(CMachineServerTable* server, const char* path, bool readOptionsTimeOut)
{
    TMachineLimits limits;
    // A null server short-circuits, so no script is read.
    if (!server || !xReadMachineLimits(path, readOptionsTimeOut, &limits)) {
        if (!server)
            xErrorf("%s", "no memory for the machine table");
        delete server;
        return nullptr;
    }
    server->SetBetLimits(limits.coinValues);
    if (readOptionsTimeOut)
        server->SetOptionsTimeOut(limits.optionsTimeOut);
    server->SetCoinIndex(0);
    return server;
}
