#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The loop of a table game's plug-in, the same for every card game: each
// pass the framework's pass, the local server table (play for fun), the
// client table, its wish to leave, and in real-money play the user-process
// link. A lost link ends with the fatal message box.

class CClientTableBase;
class CCommRemoteClient;
class CServerTableBase;

// What the game tells the host: 0 failure, 1 left, 2 restart through the
// updater, 3 the cashier. A local server table that fails ends the game with
// failedServer (the game's choice: 0 shuts the client down, 1 treats it as a
// player who left).
long xRunTableGame(CClientTableBase& client, CServerTableBase* localServer, CCommRemoteClient* link, long realMoney,
    long failedServer = 0);

// The lost-link exit: the message box until the player closes it; 0.
long xTableGameLinkLost(CClientTableBase& client);

// Hides every window with the host's loading-window id (3000): a game does
// so once its client table stands, before it sets up its tables. The host
// destroys the window after the game returns.
void xHideHostLoadingWindow();

COMMON_PUBLIC_END
