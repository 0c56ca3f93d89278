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
#include "common/game/xGamePlugin.h"
#include "common/game/xTableGameLoop.h"

class CClientTableBase;
class CCrapsServerTable;

// The game as its plug-in's entry runs it (common/game/xGamePlugin.h): its
// client table, its local server table of play for fun and its loop rules.
TGamePlugin xJzPlugin();

// Craps' loop rules: a failed client pass or a lost link (after its box,
// "You were disconnected...") ends the stay as if the player left; a failed
// local server table ends it as a failure.
TTableGameLoopRules xJzLoopRules();

// Play for fun: the local server table, set up from the limits script and
// initialised for the table. Null with the reason in the current error; the
// caller deletes it after ExitTable.
CCrapsServerTable* xJzCreateLocalServer(unsigned long playerId, long tableId, const TGameFlags& flags);
