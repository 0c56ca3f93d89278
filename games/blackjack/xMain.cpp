// The exports of the blackjack plug-in "qj", and nothing else.
#include "GamePlugin.h"

#define QJ_EXPORT extern "C" __attribute__((visibility("default")))

QJ_EXPORT long DynamicLibraryInheritCorekit(SGlobals* globals, SSysGlobals* sysGlobals, void* errorSlot)
{
    return xQjInheritCorekit(globals, sysGlobals, errorSlot);
}

QJ_EXPORT long xMain(long playerId, long tableId, CChatClient* chat, CCommRemoteClient* userProcess, char* userName,
    CMilesMusic* music, TServerMsg* serverMsg, long flags)
{
    return xQjMain(playerId, tableId, chat, userProcess, userName, music, serverMsg, flags);
}
