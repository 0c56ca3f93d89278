#pragma once
// What the poker reel machine's plug-in builds in play for fun: its local
// server table, from its limits script (coin values, reels and pay table).
// Its entry (xMain.cpp) is the framework's one (common/game/xGamePlugin.h).

#include "common/game/machine/xMachineGameEntry.h"
#include "common/game/xGameFlags.h"
#include "common/game/xGamePlugin.h"

class CMLSlotServer;

// The local server table, set up from "xrs/q7_limits.xrs", reserved for the
// player and initialised for the table. Null with the reason in the current
// error; the caller deletes it after ExitTable.
CMLSlotServer* xQ7CreateLocalServer(unsigned long playerId, long tableId, const TGameFlags& flags);

// The game as its plug-in's entry runs it: its client table, its local
// server table of play for fun, and the machines' frame with kQ7Entry.
TGamePlugin xQ7Plugin();

// The entry's words and habits for xRunMachineGameEntry: no VIP level, and
// a lost table ends as in the card games (xMachineLoopRules).
inline constexpr TMachineGameEntry kQ7Entry { kMachineMissingLinkText, false, true };
