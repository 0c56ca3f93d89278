// The exports of the craps plug-in "jz", and nothing else.
#include <new>

#include "CCrapsClientTable.h"
#include "GamePlugin.h"

#define JZ_EXPORT extern "C" __attribute__((visibility("default")))

JZ_EXPORT long DynamicLibraryInheritCorekit(SGlobals* globals, SSysGlobals* sysGlobals, void* errorSlot)
{
    return xJzInheritCorekit(globals, sysGlobals, errorSlot);
}

JZ_EXPORT long xMain(long playerId, long tableId, CChatClient* chat, CCommRemoteClient* userProcess, char* userName,
    CMilesMusic* music, TServerMsg* serverMsg, long flags)
{
    return xJzMain([]() -> CClientTableBase* { return new (std::nothrow) CCrapsClientTable; }, playerId, tableId,
        chat, userProcess, userName, music, serverMsg, flags);
}
