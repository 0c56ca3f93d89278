// The exports of the pirate slot plug-in "zw2", and nothing else.
#include <new>

#include "CVzMachineClientTable.h"
#include "CVzMachineServerTable.h"
#include "GamePlugin.h"
#include "common/game/xTableGameEntry.h"

#define ZW2_EXPORT extern "C" __attribute__((visibility("default")))

ZW2_EXPORT long DynamicLibraryInheritCorekit(SGlobals* globals, SSysGlobals* sysGlobals, void*)
{
    return xInheritCorekit(globals, sysGlobals);
}

ZW2_EXPORT long xMain(long playerId, long tableId, CChatClient* chat, CCommRemoteClient* userProcess, char* userName,
    CMilesMusic* music, TServerMsg* serverMsg, long flags)
{
    TGameFlags decoded {};
    if (!xStartTableGame(nullptr, flags, &decoded))
        return kGameResultFailed;
    const TTableGameHost host { static_cast<unsigned long>(playerId), tableId, chat, userProcess, userName, music,
        serverMsg };
    return xRunMachineGameEntry(new (std::nothrow) CVzMachineClientTable, host, decoded, kZw2Entry,
        [&]() -> CServerTableBase* { return xZw2CreateLocalServer(host.playerId, tableId, decoded); });
}
