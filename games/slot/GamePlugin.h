#pragma once
// What the three-reel slot's plug-in builds in play for fun: its local
// server table, from the limits script of the table id's variant. Its entry
// (xMain.cpp) is the framework's one (common/game/xGamePlugin.h).

#include "common/game/machine/xMachineGameEntry.h"
#include "common/game/xGameFlags.h"
#include "common/game/xGamePlugin.h"

class CVZServerTable;

// The local server table, set up from "./xrs/" and the variant's limits
// script, reserved for the player and initialised for the table. Null with
// the reason in the current error (a table id of no variant has no limits
// script); the caller deletes it after ExitTable.
CVZServerTable* xVzCreateLocalServer(unsigned long playerId, long tableId, const TGameFlags& flags);

// The game as its plug-in's entry runs it: its client table, its local
// server table of play for fun, and the machines' frame with kVzEntry.
TGamePlugin xVzPlugin();

// The entry's words and habits for xRunMachineGameEntry: the VIP level is not played.
inline constexpr TMachineGameEntry kVzEntry { kMachineMissingLinkText, false };
