#pragma once
// What the pai gow plug-in's exports do. xMain decodes the flags, hands the
// communication library the host's globals and runs the table games' common
// frame and loop (common/xTableGameEntry.h) on its client table and, in play
// for fun, its local server table built from the limits script. A local
// server table that fails ends the stay as if the player had left.

#include "common/game/xGameFlags.h"

class CChatClient;
class CClientTableBase;
class CCommRemoteClient;
class CMilesMusic;
class CPaigowServerTable;
struct SGlobals;
struct SSysGlobals;
struct TServerMsg;

// The plug-in's DynamicLibraryInheritCorekit: xInheritCorekit. 1.
long xQvInheritCorekit(SGlobals* globals, SSysGlobals* sysGlobals, void* errorSlot);

// The game's entry on its client table (new'd by the caller, null when it
// could not be made; deleted here). Every other object stays the caller's.
long xQvMain(CClientTableBase* client, long playerId, long tableId, CChatClient* chat, CCommRemoteClient* userProcess,
    char* userName, CMilesMusic* music, TServerMsg* serverMsg, long flags);

// Play for fun: the local server table set up from the limits script and
// initialised for the table (reserved for the player, restoring as the
// flags say). Null with the reason in the current error; the caller deletes
// it after ExitTable.
CPaigowServerTable* xQvCreateLocalServer(unsigned long playerId, long tableId, const TGameFlags& flags);
