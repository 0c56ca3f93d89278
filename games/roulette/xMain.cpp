// The exports of the roulette plug-in "wq", and nothing else.
#include "GamePlugin.h"

#define WQ_EXPORT extern "C" __attribute__((visibility("default")))

WQ_EXPORT long DynamicLibraryInheritCorekit(SGlobals* globals, SSysGlobals* sysGlobals, void* errorSlot)
{
    return xWqInheritCorekit(globals, sysGlobals, errorSlot);
}

WQ_EXPORT long xMain(long playerId, long tableId, CChatClient* chat, CCommRemoteClient* userProcess, char* userName,
    CMilesMusic* music, TServerMsg* serverMsg, long flags)
{
    return xWqMain(playerId, tableId, chat, userProcess, userName, music, serverMsg, flags);
}
