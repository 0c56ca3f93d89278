#pragma once
// What the three-reel slot's plug-in builds in play for fun: its local
// server table, from the limits script of the table id's variant. The entry
// itself (xMain.cpp) comes with the client table.

#include "common/game/machine/xMachineGameEntry.h"
#include "common/game/xGameFlags.h"

class CVZServerTable;

// The local server table, set up from "./xrs/" and the variant's limits
// script, reserved for the player and initialised for the table. Null with
// the reason in the current error (a table id of no variant has no limits
// script); the caller deletes it after ExitTable.
CVZServerTable* xVzCreateLocalServer(unsigned long playerId, long tableId, const TGameFlags& flags);

// The entry's words and habits for xRunMachineGameEntry: the VIP level is not played.
inline constexpr TMachineGameEntry kVzEntry { kMachineMissingLinkText, false };
