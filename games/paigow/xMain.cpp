// The exports of the pai gow poker plug-in "qv", and nothing else.
#include <new>

#include "CPaigowClientTable.h"
#include "GamePlugin.h"

#define QV_EXPORT extern "C" __attribute__((visibility("default")))

QV_EXPORT long DynamicLibraryInheritCorekit(SGlobals* globals, SSysGlobals* sysGlobals, void* errorSlot)
{
    return xQvInheritCorekit(globals, sysGlobals, errorSlot);
}

QV_EXPORT long xMain(long playerId, long tableId, CChatClient* chat, CCommRemoteClient* userProcess, char* userName,
    CMilesMusic* music, TServerMsg* serverMsg, long flags)
{
    return xQvMain([]() -> CClientTableBase* { return new (std::nothrow) CPaigowClientTable; }, playerId, tableId,
        chat, userProcess, userName, music, serverMsg, flags);
}
