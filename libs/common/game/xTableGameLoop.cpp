#include "common/game/xTableGameLoop.h"

#include "common/table/client/CClientTableBase.h"
#include "common/table/server/CServerTableBase.h"
#include "corekit/SGlobals.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/CWindowBase.h"
#include "corekit/xHandler.h"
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

long xTableGameLinkLost(CClientTableBase& client)
{
    FlipOn();
    client.ShowServerMsg("Fatal Error!",
        "Connection to server lost. Please restart the casino and replay the game from the crashed location!", 1);
    while (client.ServerMsgShowing() && !client.WantToDestroyServerMsg() && !xDoUserWantToQuit())
        xHandler();
    client.DestroyServerMsg();
    xHandler();
    return 0;
}

long xRunTableGame(
    CClientTableBase& client, CServerTableBase* localServer, CCommRemoteClient* link, long realMoney, long failedServer)
{
    SetMinimumFrameTime(kFrameMs);
    SetUpdateTime(kFrameMs);
    for (;;) {
        xHandler();
        // A failed local server table ends the game as the game chooses;
        // its reason stays in the current error.
        if (localServer && !localServer->ServerHandler())
            return failedServer;
        if (!client.ClientHandler()) {
            if (realMoney && link)
                for (long pass = 0; pass < kFlushPasses && !link->IsFlushed(); ++pass)
                    xHandler();
            return xTableGameLinkLost(client);
        }
        if (client.WantExit()) {
            if (client.WantRestart())
                return 2;
            if (client.WantCashier())
                return 3;
            return 1;
        }
        if (realMoney && link && !link->NonBlockedHandler())
            return xTableGameLinkLost(client);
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
