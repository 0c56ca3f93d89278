#pragma once
// What the keno plug-in's exports do. xMain hands the communication library
// the globals, decodes the flags and runs the table games' common frame and
// loop (common/game/xTableGameEntry.h) on its client table and, in play for
// fun, on its local server table, built from the limits script. The plug-in
// has no debug options file.

#include <functional>

#include "common/game/xGameFlags.h"
#include "common/game/xGamePlugin.h"
#include "common/game/xTableGameLoop.h"

class CClientTableBase;
class CKenoServer;

// The game as its plug-in's entry runs it (common/game/xGamePlugin.h): its
// client table, its local server table of play for fun and its loop rules.
TGamePlugin xQkPlugin();

// Keno's loop rules, the card games': a failed client pass or a lost
// link ends the game as a failure after the box "Connection to server
// lost...", and so does a failed local server table (its reason in the
// current error).
TTableGameLoopRules xQkLoopRules();

// Play for fun: the local server table, set up from the limits script and
// initialised for the table (reserved for the player, restoring as the flags
// say, three time-outs a seat). Null with the reason in the current error;
// the caller deletes it after ExitTable.
CKenoServer* xQkCreateLocalServer(unsigned long playerId, long tableId, const TGameFlags& flags);
