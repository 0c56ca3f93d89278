/*
 * Builds a roulette server table for the wheel variant that the table id selects, with that
 * variant's limits script.
 */
#include <new>
#include <vector>

#include "CRouletteLayout.h"
#include "CRouletteServerTable.h"
#include "xRouletteLimits.h"
#include "xTableProcessGames.h"

long xTableProcessMaxTimeOuts()
{
    return kWqMaxTimeOuts;
}

// One program a wheel, each built from this: the table id chooses the wheel.
CServerTableBase* xMakeTableProcessServer(long tableId, const std::vector<long>&)
{
    const TWqVariant* variant = CRouletteLayout::VariantOfTable(tableId);
    // With no variant the code "roulette" is passed, which no listed game has, so the check fails
    // and variant is not null below.
    if (!xIsTableOfGame(tableId, variant ? variant->tableType : "roulette"))
        return nullptr;
    TWqLimits limits;
    if (!xWqReadLimits(variant->limitsScript, &limits))
        return nullptr;
    CRouletteServerTable* server = xWqNewServerTable(variant->variant);
    if (server)
        xWqApplyLimits(*server, limits);
    return server;
}
