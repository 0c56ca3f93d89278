// The exports of the mini baccarat plug-in "zqt", and nothing else.
#include <new>

#include "CMiniBaccaratClientTable.h"
#include "GamePlugin.h"

#define ZQT_EXPORT extern "C" __attribute__((visibility("default")))

ZQT_EXPORT long DynamicLibraryInheritCorekit(SGlobals* globals, SSysGlobals* sysGlobals, void* errorSlot)
{
    return xZqtInheritCorekit(globals, sysGlobals, errorSlot);
}

ZQT_EXPORT long xMain(long playerId, long tableId, CChatClient* chat, CCommRemoteClient* userProcess, char* userName,
    CMilesMusic* music, TServerMsg* serverMsg, long flags)
{
    return xZqtMain([]() -> CClientTableBase* { return new (std::nothrow) CMiniBaccaratClientTable; }, playerId,
        tableId, chat, userProcess, userName, music, serverMsg, flags);
}
