#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The frame of a card game's xMain around its loop, the same for every table
// game: the client table gets the host's objects and joins its table, play
// for fun builds the local server table, page flipping and the chat channel
// follow the flags, xRunTableGame runs the loop, and both tables are taken
// down. The game builds its client table and says how to build its local
// server table.

#include <functional>

#include "common/game/xGameFlags.h"
#include "common/game/xTableGameLoop.h"

class CChatClient;
class CClientTableBase;
class CCommRemoteClient;
class CMilesMusic;
class CServerTableBase;
struct SGlobals;
struct SSysGlobals;
struct TServerMsg;

// What the host hands the game's xMain, lent for the call.
struct TTableGameHost {
    unsigned long playerId = 0;
    long tableId = 0;
    CChatClient* chat = nullptr;
    CCommRemoteClient* userProcess = nullptr;
    char* userName = nullptr;
    CMilesMusic* music = nullptr;
    TServerMsg* serverMsg = nullptr;
};

// Builds the local server table of play for fun, initialised for the table;
// null with the reason in the current error.
using TLocalServerMaker = std::function<CServerTableBase*()>;

// Runs the game on client (new'd by the caller, null when it could not be
// made; deleted here in every case) and returns what the host is told:
// 0 failure, 1 left, 2 restart, 3 cashier.
// rules: where the game's loop departs from the card games'.
long xRunTableGameEntry(CClientTableBase* client, const TTableGameHost& host, const TGameFlags& flags,
    const TLocalServerMaker& makeLocalServer, const TTableGameLoopRules& rules = {});

// The start of a table game's xMain: the debug output off, the debug options
// file read (the game acts on none beyond the framework's own; null: a game
// that reads none), the host's flags decoded and the communication library
// given the globals. 0 when the library does not take them.
long xStartTableGame(const char* debugOptions, long flags, TGameFlags* decoded);

// The plug-in's entry that takes over the host's framework globals (either
// may be null: that one stays). 1.
long xInheritCorekit(SGlobals* globals, SSysGlobals* sysGlobals);

// The rest of a local server table's making, once the game has built it
// (null: no memory) and applied its limits: the restore mode, the player it
// is reserved for and who speaks on this process's link, InitTable, then the
// log flag and the time-outs a seat may run up. 0 with the reason in the
// current error, the table then taken down and deleted.
long xStartLocalServer(
    CServerTableBase* server, unsigned long playerId, long tableId, const TGameFlags& flags, long maxTimeOuts);

COMMON_PUBLIC_END
