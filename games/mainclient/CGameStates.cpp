/*
 * Holds the steps of the client's state machine around a running game and the cashier; each
 * returns the number of the state to enter next. OpenCashier starts either the play-for-fun
 * cashier or the plugin, CashierRunning ticks it once a pass, and CloseCashier ends it and goes
 * back to the lobby. The two kinds share these states and are told apart by the client's mode and
 * by whether m_forFun is set.
 */
#include "CGameStates.h"

#include <new>

#include "CClientSteps.h"
#include "CForFunCashier.h"
#include "CMainClient.h"
#include "common/options/COptions.h"
#include "corekit/SGlobals.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CResData.h"
#include "corekit/xHandler.h"
#include "xClientChat.h"
#include "xClientSystem.h"

namespace {

void Flip(long on)
{
    // Does nothing when there is no active screen.
    if (glb && glb->activeScreen)
        glb->activeScreen->SetFlipScreen(on);
}

// The lobby's music (string 10751 of the process script), or none.
const char* LobbyMusic()
{
    constexpr long kLobbyMusicString = 10751;
    return ClientScript() ? ClientScript()->GetResString(kLobbyMusicString) : nullptr;
}

} // namespace

CGameStates::CGameStates() = default;

CGameStates::~CGameStates()
{
    // Both kinds are ended here, as the object may go while a cashier is still open.
    if (m_forFun)
        m_forFun->Exit();
    m_plugin.Exit();
}

unsigned long CGameStates::Game(CMainClient& client, CClientSteps& steps, const char* moduleName, long created)
{
    client.StopSample(kSampleLobbyLoop);
    if (!RunGame(client, moduleName, created))
        return kStateQuit;
    client.SendBalanceCheck();
    xHandler();
    // The game may have changed the options.
    if (COptions* options = client.GetOptions())
        options->Reset();
    // The order of the tests decides when several flags are set: restoring comes before a restart,
    // and a restart before the cashier. With none set, the player returns to the join table.
    unsigned long next = kStateJoinTable;
    if (client.GetRestoring()) {
        client.ApplyOptions();
        steps.ShowLobby(client, 1);
        client.SetRestoring(0);
        xChatToLobby(client);
        next = kStateLobby;
    } else if (client.GetRestartFlag()) {
        // A restart leaves at once with 0, before the lobby loop is started again below.
        return 0;
    } else if (client.GetOpenCashier()) {
        steps.ShowLobby(client, 1);
        client.SetOpenCashier(0);
        client.SetJoinTableMusic(LobbyMusic());
        next = kStateOpenCashier;
    } else {
        Flip(0);
        // Back at the same game's join table, to the lobby's music.
        client.SetJoinTableMusic(LobbyMusic());
    }
    client.PlaySample(kSampleLobbyLoop, 0);
    return next;
}

unsigned long CGameStates::OpenCashier(CMainClient& client, CClientSteps& steps)
{
    client.StopSample(kSampleLobbyLoop);
    if (client.GetMode() == kModeForFun) {
        // The constructor also runs Init. If that fails, the object still exists, its first Ticker
        // returns 0 and the cashier is closed in the normal way.
        m_forFun.reset(new (std::nothrow) CForFunCashier(ClientScript()));
        return m_forFun ? kStateCashier : kStateLobby;
    }
    client.GetInfoNode().SendNavigator(kPlaceCashier);
    const char* module = ClientScript() ? ClientScript()->GetResString(kCashierModuleString) : nullptr;
    TLoginRecord& login = client.GetLoginRecord();
    const std::vector<std::string> words =
        CashierArguments(client.GetCashierHost(), client.GetCashierPort(), client.GetProxies().GetProxyText(),
                         login.userName.c_str(), login.password.c_str());
    if (module) {
        // The lobby is hidden only once there is a module name to start; if the start fails, it is
        // shown again before the error box.
        steps.ShowLobby(client, 0);
        if (m_plugin.Start(module, client.GetMusic(), client.GetLogFlag(), words))
            return kStateCashier;
    }
    steps.ShowLobby(client, 1);
    ClientMessageBox("ERROR", kCashierFailedText, 0);
    return kStateLobby;
}

unsigned long CGameStates::CashierRunning(CMainClient& client)
{
    // A missing play-for-fun object counts as finished, so the state moves on to closing.
    const long running = client.GetMode() == kModeForFun ? (m_forFun ? m_forFun->Ticker() : 0) : m_plugin.Ticker();
    return running ? kStateCashier : kStateCloseCashier;
}

unsigned long CGameStates::CloseCashier(CMainClient& client, CClientSteps& steps)
{
    // The object itself is the test here, and the reset matters: were it left set, a later close
    // would take this branch again and not end the plugin.
    if (m_forFun) {
        m_forFun->Exit();
        m_forFun.reset();
    } else {
        m_plugin.Exit();
        steps.ShowLobby(client, 1);
    }
    client.PlaySample(kSampleLobbyLoop, 0);
    client.GetInfoNode().SendNavigator(kPlaceLobby);
    // The balance is asked for again because the player may have moved money in the cashier.
    client.SendBalanceCheck();
    steps.ShowLobby(client, 1);
    return kStateLobby;
}
