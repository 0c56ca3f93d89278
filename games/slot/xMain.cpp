// The exports of the three-reel slot plug-in "vz", and nothing else.
#include <new>

#include "CVZClientTable.h"
#include "CVZServerTable.h"
#include "GamePlugin.h"
#include "common/game/xTableGameEntry.h"

#define VZ_EXPORT extern "C" __attribute__((visibility("default")))

VZ_EXPORT long DynamicLibraryInheritCorekit(SGlobals* globals, SSysGlobals* sysGlobals, void*)
{
    return xInheritCorekit(globals, sysGlobals);
}

VZ_EXPORT long xMain(long playerId, long tableId, CChatClient* chat, CCommRemoteClient* userProcess, char* userName,
    CMilesMusic* music, TServerMsg* serverMsg, long flags)
{
    TGameFlags decoded {};
    if (!xStartTableGame(nullptr, flags, &decoded))
        return kGameResultFailed;
    const TTableGameHost host { static_cast<unsigned long>(playerId), tableId, chat, userProcess, userName, music,
        serverMsg };
    return xRunMachineGameEntry(new (std::nothrow) CVZClientTable, host, decoded, kVzEntry,
        [&]() -> CServerTableBase* { return xVzCreateLocalServer(host.playerId, tableId, decoded); });
}
