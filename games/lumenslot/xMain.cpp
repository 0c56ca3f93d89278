// The exports of the poker reel machine plug-in "q7", and nothing else.
#include <new>

#include "CMLSlotClient.h"
#include "CMLSlotServer.h"
#include "GamePlugin.h"
#include "common/game/xTableGameEntry.h"

#define Q7_EXPORT extern "C" __attribute__((visibility("default")))

Q7_EXPORT long DynamicLibraryInheritCorekit(SGlobals* globals, SSysGlobals* sysGlobals, void*)
{
    return xInheritCorekit(globals, sysGlobals);
}

Q7_EXPORT long xMain(long playerId, long tableId, CChatClient* chat, CCommRemoteClient* userProcess, char* userName,
    CMilesMusic* music, TServerMsg* serverMsg, long flags)
{
    TGameFlags decoded {};
    if (!xStartTableGame(nullptr, flags, &decoded))
        return kGameResultFailed;
    const TTableGameHost host { static_cast<unsigned long>(playerId), tableId, chat, userProcess, userName, music,
        serverMsg };
    return xRunMachineGameEntry(new (std::nothrow) CMLSlotClient, host, decoded, kQ7Entry,
        [&]() -> CServerTableBase* { return xQ7CreateLocalServer(host.playerId, tableId, decoded); });
}
