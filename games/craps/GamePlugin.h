#pragma once
// What the craps plug-in's exports do. xMain hands the communication
// library the globals, decodes the flags and runs the table games' common
// frame and loop (common/xTableGameEntry.h) on its client table and, in play
// for fun, on its local server table, built from the limits script. The
// debug options file "jzserver_debugoptions.cfg" is read with the
// framework's keys only; the host's debug output and level, which the start
// switches off, are the host's again when xMain returns. The loop is the
// layout games' (xJzLoopRules).

#include <functional>

#include "GameTables.h"
#include "common/game/xGameFlags.h"
#include "common/game/xTableGameLoop.h"

class CClientTableBase;
class CCrapsServerTable;
class CChatClient;
class CCommRemoteClient;
class CMilesMusic;
struct SGlobals;
struct SSysGlobals;
struct TServerMsg;


// The plug-in's DynamicLibraryInheritCorekit: xInheritCorekit. 1.
long xJzInheritCorekit(SGlobals* globals, SSysGlobals* sysGlobals, void* errorSlot);

// Makes the game's client table (new, null when it cannot); called once the
// communication library has the globals.
using TJzClientMaker = std::function<CClientTableBase*()>;

// The game's entry, the client table made by `makeClient`: 0 failure (the
// reason in the current error), 1 left, 2 restart, 3 cashier. Every object
// given stays the caller's; the client table is deleted here.
long xJzMain(const TJzClientMaker& makeClient, long playerId, long tableId, CChatClient* chat,
    CCommRemoteClient* userProcess, char* userName, CMilesMusic* music, TServerMsg* serverMsg, long flags);

// Craps' loop rules: a failed client pass or a lost link (after its box,
// "You were disconnected...") ends the stay as if the player left; a failed
// local server table ends it as a failure.
TTableGameLoopRules xJzLoopRules();

// Play for fun: the local server table, set up from the limits script and
// initialised for the table. Null with the reason in the current error; the
// caller deletes it after ExitTable.
CCrapsServerTable* xJzCreateLocalServer(unsigned long playerId, long tableId, const TGameFlags& flags);
