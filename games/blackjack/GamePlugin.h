#pragma once
// What the blackjack plug-in's exports do. xMain's frame runs in its order:
// the debug options, the flags and the communication library, the client
// table, the local server table of play for fun, the game loop, the
// take-down.

#include "common/xGameFlags.h"

class CBlackJackServerTable;
class CChatClient;
class CCommRemoteClient;
class CMilesMusic;
struct SGlobals;
struct SSysGlobals;
struct TServerMsg;

// The host's process globals become the plug-in's (one corekit serves the
// whole process, so they already are). 1.
long xQjInheritCorekit(SGlobals* globals, SSysGlobals* sysGlobals, void* errorSlot);

// The game's entry; see GamePlugin.cpp. Every object stays the caller's.
long xQjMain(long playerId, long tableId, CChatClient* chat, CCommRemoteClient* userProcess, char* userName,
    CMilesMusic* music, TServerMsg* serverMsg, long flags);

// Play for fun: the local server table, set up from the limits script and
// initialised for the table (reserved for the player, restoring as the flags
// say). Null with the reason in the current error; the caller deletes it
// after ExitTable.
CBlackJackServerTable* xQjCreateLocalServer(unsigned long playerId, long tableId, const TGameFlags& flags);

// One pass of the local server table in the game loop: 1 while it runs, 0
// when it failed (the game then ends with a failure).
long xQjLocalServerPass(CBlackJackServerTable& server);
