/*
 * Chooses how a machine game's loop words and handles its end, then runs it in the table games'
 * frame.
 */
#include "common/game/machine/xMachineGameEntry.h"

TTableGameLoopRules xMachineLoopRules(const TMachineGameEntry& entry)
{
    TTableGameLoopRules rules;
    rules.missingLinkText = entry.missingLinkText;
    // Such a game keeps the default rules apart from its missing-link text.
    if (entry.cardGameLoop)
        return rules;
    rules.linkLostText = kMachineLostLinkText;
    rules.clientFailureShowsBox = false;
    return rules;
}

long xRunMachineGameEntry(CClientTableBase* client, const TTableGameHost& host, TGameFlags flags,
    const TMachineGameEntry& entry, const TLocalServerMaker& makeLocalServer)
{
    if (!entry.keepsVipLevel)
        flags.vipLevel = 0;
    return xRunTableGameEntry(client, host, flags, makeLocalServer, xMachineLoopRules(entry));
}
