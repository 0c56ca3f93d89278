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

// How a family of games ends its loop when something is lost.
struct TTableGameStyle {
    // The text of the "Fatal Error!" box of a lost link.
    const char* lostLinkText;
    // The current error when a real-money game got no user-process link
    // (null: none of its own).
    const char* missingLinkText;
    // A client table whose handler fails: the lost-link box first (true),
    // or the failure at once (false).
    bool boxOnClientFailure;
};

// The card games' style.
inline constexpr TTableGameStyle kTableGameStyle {
    "Connection to server lost. Please restart the casino and replay the game from the crashed location!", nullptr, true
};

// What the game tells the host: 0 failure, 1 left, 2 restart through the
// updater, 3 the cashier.
long xRunTableGame(CClientTableBase& client, CServerTableBase* localServer, CCommRemoteClient* link, long realMoney,
    const TTableGameStyle& style = kTableGameStyle);

// The lost-link exit: the message box (the style's text) until the player
// closes it; 0.
long xTableGameLinkLost(CClientTableBase& client, const TTableGameStyle& style = kTableGameStyle);

// Hides every window with the host's loading-window id (3000): a game does
// so once its client table stands, before it sets up its tables. The host
// destroys the window after the game returns.
void xHideHostLoadingWindow();

COMMON_PUBLIC_END
