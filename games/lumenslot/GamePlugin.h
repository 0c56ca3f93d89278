#pragma once
// What the poker reel machine's plug-in builds in play for fun: its local
// server table, from its limits script (coin values, reels and pay table).
// The entry itself (xMain.cpp) comes with the client table.

#include "common/game/machine/xMachineGameEntry.h"
#include "common/game/xGameFlags.h"

class CMLSlotServer;

// The local server table, set up from "xrs/q7_limits.xrs", reserved for the
// player and initialised for the table. Null with the reason in the current
// error; the caller deletes it after ExitTable.
CMLSlotServer* xQ7CreateLocalServer(unsigned long playerId, long tableId, const TGameFlags& flags);

// The entry's words and habits for xRunMachineGameEntry: no VIP level, and
// a lost table ends as in the card games (xMachineLoopRules).
inline constexpr TMachineGameEntry kQ7Entry { kMachineMissingLinkText, false, true };
