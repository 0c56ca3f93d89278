#pragma once
// What the four-reel slot's plug-in builds in play for fun: its local server
// table, from its limits script. Its entry (xMain.cpp) is the
// framework's one (common/game/xGamePlugin.h).

#include "common/game/machine/xMachineGameEntry.h"
#include "common/game/xGameFlags.h"
#include "common/game/xGamePlugin.h"

class CX3QServerTable;

// The local server table, set up from "./xrs/x3q_limits.xrs" (its coin
// values; the options time-out stays the table's own), reserved for the
// player and initialised for the table. Null with the reason in the current
// error; the caller deletes it after ExitTable.
CX3QServerTable* xX3qCreateLocalServer(unsigned long playerId, long tableId, const TGameFlags& flags);

// The game as its plug-in's entry runs it: its client table, its local
// server table of play for fun, and the machines' frame with kX3qEntry.
TGamePlugin xX3qPlugin();

// The entry's words and habits for xRunMachineGameEntry: the VIP level is not played.
inline constexpr TMachineGameEntry kX3qEntry { "Running on remote server but got no g_pCommObj!", false };
