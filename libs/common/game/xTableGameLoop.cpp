#include "common/game/xTableGameLoop.h"

#include "common/game/xGameFlags.h"
#include "common/table/client/CClientTableBase.h"
#include "common/table/client/xTableSilence.h"
#include "common/table/server/CServerTableBase.h"
#include "corekit/SGlobals.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/CWindowBase.h"
#include "corekit/xHandler.h"
#include "corekit/xLoopRest.h"
#include "corekitcomm/CCommRemoteClient.h"

#include <vector>

namespace {

constexpr long kFrameMs = 20;
// Passes of the wait for the link's last bytes before the lost-link exit.
constexpr long kFlushPasses = 500;

void FlipOn()
{
    if (glb && glb->activeScreen)
        glb->activeScreen->SetFlipScreen(1);
}

} // namespace

TTableGameLoopRules xLayoutGameLoopRules()
{
    TTableGameLoopRules rules;
    rules.linkLostText = kTableGameDisconnectedText;
    rules.linkLostResult = kGameResultLeft;
    rules.clientFailureShowsBox = false;
    rules.clientFailureResult = kGameResultLeft;
    return rules;
}

long xTableGameLinkLost(CClientTableBase& client)
{
    return xTableGameLinkLost(client, TTableGameLoopRules {});
}

long xTableGameLinkLost(CClientTableBase& client, const TTableGameLoopRules& rules)
{
    FlipOn();
    client.ShowServerMsg("Fatal Error!", rules.linkLostText, 1);
    while (client.ServerMsgShowing() && !client.WantToDestroyServerMsg() && !xDoUserWantToQuit())
        xHandler();
    client.DestroyServerMsg();
    xHandler();
    return rules.linkLostResult;
}

long xRunTableGame(CClientTableBase& client, CServerTableBase* localServer, CCommRemoteClient* link, long realMoney,
    const TTableGameLoopRules& rules)
{
    SetMinimumFrameTime(kFrameMs);
    SetUpdateTime(kFrameMs);
    // The local table of a game for fun waits between its rounds for the
    // player to answer the box his table opens then: no bet time runs out
    // under it.
    struct THold {
        CServerTableBase* server;
        ~THold()
        {
            if (server)
                server->holdNewRound = nullptr;
        }
    } hold { realMoney ? nullptr : localServer };
    if (hold.server)
        hold.server->holdNewRound = [&client] { return client.BetweenRounds() != 0; };
    for (;;) {
        // The table waits for the player, the clock and packets; the server's
        // deadline caps the wait (CServerTableBase::TimeLeft).
        xSetXHandlerMayRest();
        xHandler();
        if (localServer && !localServer->ServerHandler())
            return rules.serverFailureResult;
        if (rules.beforeClient)
            rules.beforeClient();
        if (!client.ClientHandler()) {
            // What the table still has to say (a leave among it) goes out
            // before the game ends. Only the link's own pass sends what it
            // holds; a link that breaks has nothing more to send, and one
            // whose peer stops reading does not hold the player for ever.
            if (realMoney && link)
                for (long pass = 0; pass < kFlushPasses && !link->IsFlushed(); ++pass) {
                    xHandler();
                    if (!link->NonBlockedHandler())
                        break;
                }
            // A restored game that never took its seat again (its table
            // refused the stored game, or never answered) is a failed game
            // whatever the game's rules: the casino tells the player and
            // goes on from its lobby.
            if (client.restoreMode && !client.joined && !client.leaveSent)
                return kGameResultFailed;
            // A table that fell silent has lost its link in all but name:
            // the player hears of it as of a lost link, in every game.
            if (xTableSilent(client))
                return xTableGameLinkLost(client, rules);
            if (!rules.clientFailureShowsBox)
                return rules.clientFailureResult;
            return xTableGameLinkLost(client, rules);
        }
        if (client.WantExit()) {
            if (client.WantRestart())
                return kGameResultRestart;
            if (client.WantCashier())
                return kGameResultCashier;
            return kGameResultLeft;
        }
        if (realMoney && link && !link->NonBlockedHandler())
            return xTableGameLinkLost(client, rules);
    }
}

void xHideHostLoadingWindow()
{
    constexpr long kLoadingWindow = 3000;
    if (!glb || !glb->winCtrl)
        return;
    // Collected first: hiding a window may walk the same list.
    std::vector<CWindowBase*> loading;
    CWinCtrl* windows = glb->winCtrl;
    for (windows->First(); windows->Exists(); windows->Next()) {
        CWindowBase* window = windows->GetWindow();
        if (window && window->GetID() == kLoadingWindow)
            loading.push_back(window);
    }
    for (CWindowBase* window : loading)
        window->HideWindow();
}
