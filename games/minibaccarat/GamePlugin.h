#pragma once
// What the mini baccarat plug-in's exports do. xMain hands the communication
// library the globals, decodes the flags and runs the table games' common
// frame and loop (common/xTableGameEntry.h) on its client table and, in play
// for fun, on its local server table, built from the limits script. The
// plug-in has no debug options file.

#include <functional>

#include "common/game/xGameFlags.h"
#include "common/game/xTableGameLoop.h"

class CClientTableBase;
class CMiniBaccaratServerTable;
class CChatClient;
class CCommRemoteClient;
class CMilesMusic;
struct SGlobals;
struct SSysGlobals;
struct TServerMsg;

// The plug-in's DynamicLibraryInheritCorekit: xInheritCorekit. 1.
long xZqtInheritCorekit(SGlobals* globals, SSysGlobals* sysGlobals, void* errorSlot);

// Makes the game's client table (new, null when it cannot); called once the
// communication library has the globals.
using TZqtClientMaker = std::function<CClientTableBase*()>;

// The game's entry, the client table made by `makeClient`: 0 failure (the
// reason in the current error), 1 left, 2 restart, 3 cashier. Every object
// given stays the caller's; the client table is deleted here.
long xZqtMain(const TZqtClientMaker& makeClient, long playerId, long tableId, CChatClient* chat,
    CCommRemoteClient* userProcess, char* userName, CMilesMusic* music, TServerMsg* serverMsg, long flags);

// Mini baccarat's loop rules, the card games': a failed client pass or a lost
// link ends the game as a failure after the box "Connection to server
// lost...", and so does a failed local server table (its reason in the
// current error).
TTableGameLoopRules xZqtLoopRules();

// Play for fun: the local server table, set up from the limits script and
// initialised for the table (reserved for the player, restoring as the flags
// say, two time-outs a seat). Null with the reason in the current error; the
// caller deletes it after ExitTable.
CMiniBaccaratServerTable* xZqtCreateLocalServer(unsigned long playerId, long tableId, const TGameFlags& flags);
