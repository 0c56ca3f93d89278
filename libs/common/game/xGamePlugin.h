#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The one entry of every game plug-in. A game describes itself (TGamePlugin:
// its client table, its local server table of play for fun, its loop rules;
// a machine game through xDescribeMachinePlugin, game/machine/
// xMachineGameEntry.h) and its xMain.cpp states
// CASINO_GAME_PLUGIN_EXPORTS with the function that describes it; both
// exports the host looks up (DynamicLibraryInheritCorekit and xMain) are
// emitted from that, the same in every plug-in.

#include <functional>
#include <new>

#include "common/game/xTableGameEntry.h"

struct TGamePlugin {
    // The game's debug options file; null: it reads none.
    const char* debugOptions = nullptr;
    // A table id the game cannot play is refused before anything is made:
    // 0 with the reason in the current error. Unset: every table id.
    std::function<long(long tableId)> acceptTable;
    // The game's client table for the table (new'd; null when there is no
    // memory), made once the communication library has the globals.
    std::function<CClientTableBase*(long tableId)> makeClient;
    // Play for fun: the local server table for that client table, set up and
    // initialised for the table (reserved for the player, restoring as the
    // flags say); null with the reason in the current error.
    std::function<CServerTableBase*(
        CClientTableBase& client, unsigned long playerId, long tableId, const TGameFlags& flags)>
        makeLocalServer;
    // Where the game's loop departs from the card games' (unset: it does
    // not).
    std::function<TTableGameLoopRules(CClientTableBase& client)> loopRules;
    // The client table gets the player's VIP level (flag bits 4-5); a game
    // that does not play it gets 0.
    bool playsVipLevel = true;
    // The host's debug output settings go back to it when the game ends,
    // whatever the end (the game's own run has them off).
    bool restoresHostDebug = false;
};

// The plug-in's xMain on the game described: 0 failure (the reason in the
// current error), 1 left, 2 restart, 3 cashier. Every object given stays the
// caller's; the tables made are deleted here.
long xRunGamePlugin(const TGamePlugin& game, long playerId, long tableId, CChatClient* chat,
    CCommRemoteClient* userProcess, char* userName, CMilesMusic* music, TServerMsg* serverMsg, long flags);

// A table game's local server table of play for fun: its limits script
// read (nothing is made when it does not read; the reason is in the current
// error), the table made (`make`, or the game's own class when unset), the
// limits applied, then xStartLocalServer with the time-outs a seat may run
// up. Null with the reason in the current error; the caller deletes it
// after ExitTable.
template <class TServer, class TLimits>
TServer* xLocalServerFromLimits(const char* limitsScript, long (*readLimits)(const char*, TLimits*),
    void (*applyLimits)(TServer&, const TLimits&), long maxTimeOuts, unsigned long playerId, long tableId,
    const TGameFlags& flags, const std::function<TServer*()>& make = {})
{
    TLimits limits;
    if (!readLimits(limitsScript, &limits))
        return nullptr;
    TServer* server = make ? make() : new (std::nothrow) TServer;
    if (server)
        applyLimits(*server, limits);
    return xStartLocalServer(server, playerId, tableId, flags, maxTimeOuts) ? server : nullptr;
}

// The description of a game whose client table is its class made with
// new and whose local server table comes from `makeLocalServer`.
template <class TClient, class TServer>
TGamePlugin xDescribeGamePlugin(
    TServer* (*makeLocalServer)(unsigned long playerId, long tableId, const TGameFlags& flags))
{
    TGamePlugin game;
    game.makeClient = [](long) -> CClientTableBase* { return new (std::nothrow) TClient; };
    game.makeLocalServer
        = [makeLocalServer](CClientTableBase&, unsigned long playerId, long tableId,
              const TGameFlags& flags) -> CServerTableBase* { return makeLocalServer(playerId, tableId, flags); };
    return game;
}

COMMON_PUBLIC_END

// The two exports of a game plug-in, and nothing else: `describe` is the
// game's function that returns its TGamePlugin.
#define CASINO_GAME_PLUGIN_EXPORTS(describe)                                                                           \
    extern "C" __attribute__((visibility("default"))) long DynamicLibraryInheritCorekit(                               \
        SGlobals* globals, SSysGlobals* sysGlobals, void*)                                                             \
    {                                                                                                                  \
        return xInheritCorekit(globals, sysGlobals);                                                                   \
    }                                                                                                                  \
    extern "C" __attribute__((visibility("default"))) long xMain(long playerId, long tableId, CChatClient* chat,       \
        CCommRemoteClient* userProcess, char* userName, CMilesMusic* music, TServerMsg* serverMsg, long flags)         \
    {                                                                                                                  \
        return xRunGamePlugin(describe(), playerId, tableId, chat, userProcess, userName, music, serverMsg, flags);    \
    }
