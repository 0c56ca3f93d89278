#pragma once
// What the roulette plug-in's exports do. The table id chooses the variant
// (American, European or French); xMain then runs the table games' common
// frame and loop (common/game/xTableGameEntry.h) on the variant's client
// table and, in play for fun, its local server table made from the
// variant's limits script. Where roulette's loop departs from the card
// games': the client table's variant work runs before its pass, and a lost
// link or a failed client pass ends as a player who left (the lost link
// after its box, with roulette's own text).

#include "GameTables.h"
#include "common/game/xGameFlags.h"
#include "common/game/xGamePlugin.h"
#include "common/game/xTableGameLoop.h"

class CRouletteClientTable;
class CRouletteServerTable;

inline constexpr const char* kWqLinkLostText = kTableGameDisconnectedText;

// The game as its plug-in's entry runs it (common/game/xGamePlugin.h): a
// table id of no variant refused, the variant's client table, its local
// server table of play for fun and roulette's loop rules.
TGamePlugin xWqPlugin();

// Play for fun: the variant's local server table, set up from the limits
// script at `limitsScript` and initialised for the table (reserved for the
// player, restoring as the flags say). Null with the reason in the current
// error; the caller deletes it after ExitTable.
CRouletteServerTable* xWqCreateLocalServer(
    EWqVariant variant, const char* limitsScript, unsigned long playerId, long tableId, const TGameFlags& flags);

// Roulette's loop rules for the client table.
TTableGameLoopRules xWqLoopRules(CRouletteClientTable& client);
