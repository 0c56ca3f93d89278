/*
 * Ties the shared reel server table to the slot's twenty variants. Limits script, booking codes
 * and the check at start all come from Variant, so they agree on which ids belong to the game.
 */
#include "CVZServerTable.h"

#include <new>

#include "corekit/xErrorf.h"

CVZServerTable::CVZServerTable()
    : CReelServerTable(kVzTableSpec, kVzReelSpec)
{
}

const TVzVariant* CVZServerTable::Variant(long id)
{
    if (id < 0)
        return nullptr;
    // Table 2120042 rounds down to 2120000 and so books with codes 252 and 253.
    const long base = id / 1000 * 1000;
    for (const TVzVariant& variant : kVzVariants)
        if (variant.tableBase == base)
            return &variant;
    return nullptr;
}

const char* CVZServerTable::GetLimitsFileName(long id)
{
    const TVzVariant* variant = Variant(id);
    if (!variant) {
        xErrorf("%s", "CVZServerTable::GetLimitsFileName(), unable to return limits filename!");
        return nullptr;
    }
    return variant->limits;
}

long CVZServerTable::GetBetLogID()
{
    const TVzVariant* variant = Variant(tableId);
    return variant ? variant->betLogId : xErrorf("%s", "CVZServerTable::GetBetLogID(), unable to return const!");
}

long CVZServerTable::GetWinLogID()
{
    const TVzVariant* variant = Variant(tableId);
    return variant ? variant->winLogId : xErrorf("%s", "CVZServerTable::GetWinLogID(), unable to return const!");
}

long CVZServerTable::ServerInit()
{
    // Checked before the shared initialisation, so a table without booking codes never gets that
    // far.
    if (!Variant(tableId))
        return xErrorf("CVZServerTable::ServerInit(), table id %ld is none of the game's variants!", tableId);
    return CReelServerTable::ServerInit();
}

CMachineServerBase* CVZServerTable::CreateMachine(long seat)
{
    // Failed allocation gives null here instead of an exception.
    return new (std::nothrow) CVZServerMachine(*this, seat);
}
