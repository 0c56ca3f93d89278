// The exports of the caribbean stud plug-in "vq", and nothing else.
#include "GamePlugin.h"

#define VQ_EXPORT extern "C" __attribute__((visibility("default")))

VQ_EXPORT long DynamicLibraryInheritCorekit(SGlobals* globals, SSysGlobals* sysGlobals, void* errorSlot)
{
    return xVqInheritCorekit(globals, sysGlobals, errorSlot);
}

VQ_EXPORT long xMain(long playerId, long tableId, CChatClient* chat, CCommRemoteClient* userProcess, char* userName,
    CMilesMusic* music, TServerMsg* serverMsg, long flags)
{
    return xVqMain(playerId, tableId, chat, userProcess, userName, music, serverMsg, flags);
}
