#include <new>
#include <string>
#include <vector>

#include "CVZServerTable.h"
#include "common/game/machine/xMachineLimits.h"
#include "xTableProcessGames.h"

long xTableProcessMaxTimeOuts()
{
    return kMachineMaxTimeOuts;
}

// The table id chooses the variant's limits (its coin values).
CServerTableBase* xMakeTableProcessServer(long tableId, const std::vector<long>&)
{
    if (!xIsTableOfGame(tableId, kVzTableType))
        return nullptr;
    const char* name = CVZServerTable::GetLimitsFileName(tableId);
    TMachineLimits limits;
    if (!name || !xReadMachineLimits((std::string(kVzLimitsFolder) + name).c_str(), true, &limits))
        return nullptr;
    auto* server = new (std::nothrow) CVZServerTable;
    if (server) {
        server->SetBetLimits(limits.coinValues);
        server->SetOptionsTimeOut(limits.optionsTimeOut);
        // A table that nobody reserves gets no creator's options: it plays
        // its first coin value. A creator's options choose another.
        server->SetCoinIndex(0);
    }
    return server;
}
