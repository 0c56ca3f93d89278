// The exports of the video poker plug-in "qf", and nothing else.
#include <new>

#include "CQFClientTable.h"
#include "CQFServerTable.h"
#include "GamePlugin.h"
#include "common/game/xTableGameEntry.h"

#define QF_EXPORT extern "C" __attribute__((visibility("default")))

QF_EXPORT long DynamicLibraryInheritCorekit(SGlobals* globals, SSysGlobals* sysGlobals, void*)
{
    return xInheritCorekit(globals, sysGlobals);
}

QF_EXPORT long xMain(long playerId, long tableId, CChatClient* chat, CCommRemoteClient* userProcess, char* userName,
    CMilesMusic* music, TServerMsg* serverMsg, long flags)
{
    TGameFlags decoded {};
    if (!xStartTableGame(nullptr, flags, &decoded))
        return kGameResultFailed;
    const TTableGameHost host { static_cast<unsigned long>(playerId), tableId, chat, userProcess, userName, music,
        serverMsg };
    return xRunMachineGameEntry(new (std::nothrow) CQFClientTable, host, decoded, kQfEntry,
        [&]() -> CServerTableBase* { return xQfCreateLocalServer(host.playerId, tableId, decoded); });
}
