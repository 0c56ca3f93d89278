// The exports of the four-reel slot plug-in "x3q", and nothing else.
#include <new>

#include "CX3QClientTable.h"
#include "CX3QServerTable.h"
#include "GamePlugin.h"
#include "common/game/xTableGameEntry.h"

#define X3Q_EXPORT extern "C" __attribute__((visibility("default")))

X3Q_EXPORT long DynamicLibraryInheritCorekit(SGlobals* globals, SSysGlobals* sysGlobals, void*)
{
    return xInheritCorekit(globals, sysGlobals);
}

X3Q_EXPORT long xMain(long playerId, long tableId, CChatClient* chat, CCommRemoteClient* userProcess, char* userName,
    CMilesMusic* music, TServerMsg* serverMsg, long flags)
{
    TGameFlags decoded {};
    if (!xStartTableGame(nullptr, flags, &decoded))
        return kGameResultFailed;
    const TTableGameHost host { static_cast<unsigned long>(playerId), tableId, chat, userProcess, userName, music,
        serverMsg };
    return xRunMachineGameEntry(new (std::nothrow) CX3QClientTable, host, decoded, kX3qEntry,
        [&]() -> CServerTableBase* { return xX3qCreateLocalServer(host.playerId, tableId, decoded); });
}
