#pragma once
// What the caribbean stud plug-in's exports do. xMain's frame runs in its
// order: the debug options, the flags and the communication library, the
// local server table of play for fun, the client table, the game loop (the
// frame, the server's pass, the jackpot scroll, the client's pass and its
// window), the take-down.

#include "common/xGameFlags.h"

class CCaribbeanPokerServerTable;
class CChatClient;
class CCommRemoteClient;
class CMilesMusic;
struct SGlobals;
struct SSysGlobals;
struct TServerMsg;

// The host's process globals become the plug-in's (one corekit serves the
// whole process, so they already are). 1.
long xVqInheritCorekit(SGlobals* globals, SSysGlobals* sysGlobals, void* errorSlot);

// The game's entry; see GamePlugin.cpp. Every object stays the caller's.
long xVqMain(long playerId, long tableId, CChatClient* chat, CCommRemoteClient* userProcess, char* userName,
    CMilesMusic* music, TServerMsg* serverMsg, long flags);

// Play for fun: the local server table with its local jackpot, set up from
// the limits script and initialised for the table (reserved for the player,
// restoring as the flags say). Null with the reason in the current error;
// the caller deletes it after ExitTable.
CCaribbeanPokerServerTable* xVqCreateLocalServer(unsigned long playerId, long tableId, const TGameFlags& flags);

// One pass of the local server table in the game loop: kGameResultLeft
// while it runs on; kGameResultFailed when it failed, and the game then ends
// with that failure (never as a player who left).
long xVqLocalServerPass(CCaribbeanPokerServerTable& server);
