#pragma once
// What the pai gow plug-in's exports do. xMain decodes the flags, hands the
// communication library the host's globals and runs the table games' common
// frame and loop (common/xTableGameEntry.h) on its client table and, in play
// for fun, its local server table built from the limits script. The loop is
// the card games' (xQvLoopRules).

#include <functional>

#include "common/game/xGameFlags.h"
#include "common/game/xTableGameLoop.h"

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

// Makes the game's client table (new, null when it cannot); called once the
// communication library has the globals.
using TQvClientMaker = std::function<CClientTableBase*()>;

// The game's entry, the client table made by `makeClient` and deleted here:
// 0 failure (the reason in the current error), 1 left, 2 restart, 3
// cashier. Every other object stays the caller's.
long xQvMain(const TQvClientMaker& makeClient, long playerId, long tableId, CChatClient* chat, CCommRemoteClient* userProcess,
    char* userName, CMilesMusic* music, TServerMsg* serverMsg, long flags);

// Pai gow's loop rules, the card games': a failed client pass or a lost
// link ends the game as a failure after the box "Connection to server
// lost...", and so does a failed local server table (its reason in the
// current error).
TTableGameLoopRules xQvLoopRules();

// Play for fun: the local server table set up from the limits script and
// initialised for the table (reserved for the player, restoring as the
// flags say). Null with the reason in the current error; the caller deletes
// it after ExitTable.
CPaigowServerTable* xQvCreateLocalServer(unsigned long playerId, long tableId, const TGameFlags& flags);
