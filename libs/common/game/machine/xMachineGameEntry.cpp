#include "common/game/machine/xMachineGameEntry.h"

long xRunMachineGameEntry(CClientTableBase* client, const TTableGameHost& host, TGameFlags flags,
    const TMachineGameEntry& entry, const TLocalServerMaker& makeLocalServer)
{
    if (!entry.keepsVipLevel)
        flags.vipLevel = 0;
    TTableGameLoopRules rules;
    rules.linkLostText = kMachineLostLinkText;
    rules.missingLinkText = entry.missingLinkText;
    rules.clientFailureShowsBox = false;
    return xRunTableGameEntry(client, host, flags, makeLocalServer, rules);
}
