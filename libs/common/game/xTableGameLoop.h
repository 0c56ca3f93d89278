#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The loop of a table game's plug-in, the same for every table game: each
// pass the framework's pass, the local server table (play for fun), the
// game's own per-pass work, the client table, its wish to leave, and in
// real-money play the user-process link. A lost link ends with the fatal
// message box. A failed local server table ends the game as the game
// chooses (a failure unless it says otherwise).

#include <functional>

class CClientTableBase;
class CCommRemoteClient;
class CServerTableBase;

// The lost-link box's text of the card games.
inline constexpr const char* kTableGameLinkLostText
    = "Connection to server lost. Please restart the casino and replay the game from the crashed location!";
// The lost-link box's text of the layout games (craps, roulette) and the
// machines.
inline constexpr const char* kTableGameDisconnectedText
    = "You were disconnected. Please restart the casino and replay the game from the crashed location!";

// Where a game's loop departs from the card games'.
struct TTableGameLoopRules {
    // The lost-link box's text, and what the game tells the host after it.
    const char* linkLostText = kTableGameLinkLostText;
    long linkLostResult = 0;
    // A failed client-table pass: through the lost-link box (after the
    // link has sent what it holds), or straight to this result.
    bool clientFailureShowsBox = true;
    long clientFailureResult = 0;
    // The current error when a real-money game got no user-process link
    // (null: none of its own).
    const char* missingLinkText = nullptr;
    // Once a pass, after the local server table and before the client table.
    std::function<void()> beforeClient = {};
    // What the game tells the host when its local server table fails (its
    // reason stays in the current error).
    long serverFailureResult = 0;
};

// The layout games' loop (craps, roulette): a table that fails ends the
// stay as if the player left, a failed client pass at once and without a
// box, a lost link after the box with their own text.
TTableGameLoopRules xLayoutGameLoopRules();

// What the game tells the host: 0 failure, 1 left, 2 restart through the
// updater, 3 the cashier.
long xRunTableGame(CClientTableBase& client, CServerTableBase* localServer, CCommRemoteClient* link, long realMoney,
    const TTableGameLoopRules& rules = {});

// The lost-link exit: the message box until the player closes it; 0.
long xTableGameLinkLost(CClientTableBase& client);
// The same with the game's text; its result.
long xTableGameLinkLost(CClientTableBase& client, const TTableGameLoopRules& rules);

// Hides every window with the host's loading-window id (3000), the whole
// window list walked: the entry does so before its client table starts.
// The host destroys the window after the game returns.
void xHideHostLoadingWindow();

COMMON_PUBLIC_END
