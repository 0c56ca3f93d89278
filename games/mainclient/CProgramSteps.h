#pragma once
// The program's own set of the state machine's steps. It holds what the
// client can do today: the launcher window with play for fun (the local user
// process and the client's information node), the lobby's background and
// the end. Steps whose windows come with later work of the client (the
// campaign code, real money and its license, the options, the file check,
// the login window, the lobby's windows and everything reached from them)
// are not offered yet: the launcher shows their buttons disabled, and for
// fun the road goes on to the lobby's background, where closing the window
// ends the client.

#include "CClientSteps.h"
#include "CJoinTableSteps.h"

// Launcher controls.
constexpr long kLauncherRealMoney = 4001;
constexpr long kLauncherForFun = 4002;
constexpr long kLauncherOptions = 207;
constexpr long kLauncherWebPage = 206;
constexpr long kLauncherClose = 1002;

// Launcher states.
constexpr long kLauncherIdle = 1;
constexpr long kLauncherShow = 3;
constexpr long kLauncherForFunStart = 5;
constexpr long kLauncherEnd = 14;

class CProgramSteps : public CClientSteps {
public:
    long LauncherStep(CMainClient& client) override;
    void LauncherEvent(CMainClient& client, long type, long windowId, long controlId, long value) override;
    long ValidateFiles(CMainClient& client) override;
    long LoadGameMenu(CMainClient& client) override;
    long Connect(CMainClient& client) override;
    long Login(CMainClient& client) override;
    long RunGame(CMainClient& client, long flags) override;
    void DrawBackground(CMainClient& client) override;
    long CreateLobby(CMainClient& client) override;
    void ShowLobby(CMainClient& client, long show) override;
    void StartChat(CMainClient& client) override;
    long ConnectChat(CMainClient& client) override;
    long Reconnect(CMainClient& client, long* restore) override;
    long OpenConfirmDialog(CMainClient& client) override;
    long PollConfirmDialog(CMainClient& client) override;
    void InfoNews(CMainClient& client, const TInfoNodeNews& news) override;
    unsigned long LobbyStep(CMainClient& client, unsigned long state) override;

    // The join table's states (21 to 23); the lobby names the game.
    CJoinTableSteps& GetJoinTable() { return m_joinTable; }

private:
    long StartForFun(CMainClient& client);

    CJoinTableSteps m_joinTable;
};
