// The exports of the keno plug-in "qk", and nothing else.
#include <new>

#include "CKenoClient.h"
#include "GamePlugin.h"

#define QK_EXPORT extern "C" __attribute__((visibility("default")))

QK_EXPORT long DynamicLibraryInheritCorekit(SGlobals* globals, SSysGlobals* sysGlobals, void* errorSlot)
{
    return xQkInheritCorekit(globals, sysGlobals, errorSlot);
}

QK_EXPORT long xMain(long playerId, long tableId, CChatClient* chat, CCommRemoteClient* userProcess, char* userName,
    CMilesMusic* music, TServerMsg* serverMsg, long flags)
{
    return xQkMain([]() -> CClientTableBase* { return new (std::nothrow) CKenoClient; }, playerId, tableId, chat,
        userProcess, userName, music, serverMsg, flags);
}
