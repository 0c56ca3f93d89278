#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The frame of a machine game's xMain (three-reel and four-reel slots, video
// poker and the machine games after them): the table games' frame with the
// machines' own words and habits. A lost user-process link tells the player
// he was disconnected; a client table whose handler fails ends the game at
// once (it has set the reason); a real-money game without a link says so;
// the VIP level reaches the client table only in a game that plays it.

#include <new>

#include "common/game/xGamePlugin.h"
#include "common/game/xTableGameEntry.h"

struct TMachineGameEntry {
    // The current error of a real-money game without a link.
    const char* missingLinkText;
    // The client table gets the player's VIP level (flag bits 4-5).
    bool keepsVipLevel;
    // The game ends a lost table as the card games do (their words, and a
    // failed client pass through the box) instead of the machines' way.
    bool cardGameLoop = false;
};

inline constexpr const char* kMachineLostLinkText = kTableGameDisconnectedText;
inline constexpr const char* kMachineMissingLinkText = "Running on remote server but got no commObj!";

// The loop rules of the machine game of `entry`.
TTableGameLoopRules xMachineLoopRules(const TMachineGameEntry& entry);

// Runs the machine game on client (new'd by the caller, null when it could
// not be made; deleted here in every case); the local server of play for fun
// comes from makeLocalServer (xStartMachineLocalServer). The host's result:
// 0 failure, 1 left, 2 restart, 3 cashier.
long xRunMachineGameEntry(CClientTableBase* client, const TTableGameHost& host, TGameFlags flags,
    const TMachineGameEntry& entry, const TLocalServerMaker& makeLocalServer);

// The description of a machine game for the plug-in entry: the client table
// its class made with new, the local server table from `makeLocalServer`,
// and the entry's words and habits (`entry`, which outlives the plug-in's
// run).
template <class TClient, class TServer>
TGamePlugin xDescribeMachinePlugin(
    TServer* (*makeLocalServer)(unsigned long playerId, long tableId, const TGameFlags& flags),
    const TMachineGameEntry& entry)
{
    TGamePlugin game = xDescribeGamePlugin<TClient>(makeLocalServer);
    game.playsVipLevel = entry.keepsVipLevel;
    game.loopRules = [&entry](CClientTableBase&) { return xMachineLoopRules(entry); };
    return game;
}

COMMON_PUBLIC_END
