#pragma once
// What video poker's plug-in builds in play for fun: its local server table,
// from its limits script. Its entry (xMain.cpp) is the
// framework's one (common/game/xGamePlugin.h).

#include "common/game/machine/xMachineGameEntry.h"
#include "common/game/xGameFlags.h"
#include "common/game/xGamePlugin.h"

class CQFServerTable;

// The local server table, set up from "xrs/qf_limits.xrs", reserved for
// the player and initialised for the table. Null with the reason in the
// current error; the caller deletes it after ExitTable.
CQFServerTable* xQfCreateLocalServer(unsigned long playerId, long tableId, const TGameFlags& flags);

// The game as its plug-in's entry runs it: its client table, its local
// server table of play for fun, and the machines' frame with kQfEntry.
TGamePlugin xQfPlugin();

// The entry's words and habits for xRunMachineGameEntry: the VIP level goes to the client table.
inline constexpr TMachineGameEntry kQfEntry { kMachineMissingLinkText, true };
