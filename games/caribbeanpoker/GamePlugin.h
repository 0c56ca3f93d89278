#pragma once
// What the caribbean stud plug-in's exports do. xMain sets the debug options,
// the flags and the communication library, then runs the table games' common
// frame and loop (common/xTableGameEntry.h) on its client table and, in play
// for fun, its local server table. The client table's own per-pass work (the
// jackpot scroll's watch and its window) runs on its 20 ms timer tick, which
// the framework's pass serves before the client's pass.

#include "common/game/xGameFlags.h"
#include "common/game/xGamePlugin.h"
#include "common/game/xTableGameLoop.h"

class CCaribbeanPokerServerTable;

// The game as its plug-in's entry runs it (common/game/xGamePlugin.h): its
// client table, its local server table of play for fun and its loop rules.
TGamePlugin xVqPlugin();

// Caribbean stud's loop rules, the card games': a failed client pass or a lost
// link ends the game as a failure after the box "Connection to server
// lost...", and so does a failed local server table (its reason in the
// current error).
TTableGameLoopRules xVqLoopRules();

// Play for fun: the local server table with its local jackpot, set up from
// the limits script and initialised for the table (reserved for the player,
// restoring as the flags say). Null with the reason in the current error;
// the caller deletes it after ExitTable.
CCaribbeanPokerServerTable* xVqCreateLocalServer(unsigned long playerId, long tableId, const TGameFlags& flags);
