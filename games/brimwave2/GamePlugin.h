#pragma once
// What the pirate slot's plug-in builds in play for fun: its local server
// table from the limits script. Its entry (xMain.cpp) is the
// framework's one (common/game/xGamePlugin.h).

#include "common/game/machine/xMachineGameEntry.h"
#include "common/game/xGameFlags.h"
#include "common/game/xGamePlugin.h"

class CVzMachineServerTable;

// The local server table, set up from kZw2LimitsScript (its coin values and
// the options' time-out), reserved for the player and initialised for the
// table. Null with the reason in the current error; the caller deletes it
// after ExitTable.
CVzMachineServerTable* xZw2CreateLocalServer(unsigned long playerId, long tableId, const TGameFlags& flags);

// The game as its plug-in's entry runs it: its client table, its local
// server table of play for fun, and the machines' frame with kZw2Entry.
TGamePlugin xZw2Plugin();

// The entry's words and habits for xRunMachineGameEntry: the VIP level
// reaches the client table, whose coin-value sign shows it.
inline constexpr TMachineGameEntry kZw2Entry { "xMain(), playing for real, but have no comm object!", true };
