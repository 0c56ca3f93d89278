#pragma once
// What the blackjack plug-in's exports do. xMain starts the table game
// (the debug options, the flags, the communication library) and runs the
// table games' common frame and loop (common/xTableGameEntry.h) on its client
// table and, in play for fun, its local server table.

#include "common/game/xGameFlags.h"
#include "common/game/xGamePlugin.h"
#include "common/game/xTableGameLoop.h"

class CBlackJackServerTable;

// The game as its plug-in's entry runs it (common/game/xGamePlugin.h): its
// client table, its local server table of play for fun and its loop rules.
TGamePlugin xQjPlugin();

// Blackjack's loop rules, the card games': a failed client pass or a lost
// link ends the game as a failure after the box "Connection to server
// lost...", and so does a failed local server table (its reason in the
// current error).
TTableGameLoopRules xQjLoopRules();

// Play for fun: the local server table, set up from the limits script and
// initialised for the table (reserved for the player, restoring as the flags
// say). Null with the reason in the current error; the caller deletes it
// after ExitTable.
CBlackJackServerTable* xQjCreateLocalServer(unsigned long playerId, long tableId, const TGameFlags& flags);

// One pass of the local server table in the game loop: 1 while it runs, 0
// when it failed (the game then ends with a failure).
long xQjLocalServerPass(CBlackJackServerTable& server);
