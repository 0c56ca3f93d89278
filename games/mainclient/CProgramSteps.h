#pragma once
// The program's own set of the state machine's steps: the launcher window
// with play for fun (the local user process and the client's information
// node), the road to real money up to the real-money start
// (xLauncherRealMoney.h), its options and web page; the lobby (CLobby) with
// its game menu, options and quit question; and the end. Lobby states whose
// windows are not built return to the lobby.

#include <memory>
#include <vector>

#include "CClientSteps.h"
#include "CGameStates.h"
#include "CJoinTableSteps.h"

class CConnect;
class CControlAnimator;
class CInfodesk;
class CLobby;
class CReconnect;

// The launcher's options window and web page.
constexpr long kLauncherOptionsWindow = 4030;
constexpr long kLauncherWebPageString = 10053;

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
constexpr long kLauncherOptionsOpen = 9;
constexpr long kLauncherOptionsShown = 10;
constexpr long kLauncherOptionsClosed = 11;
constexpr long kLauncherWebPageOpen = 12;
constexpr long kLauncherEnd = 14;

class CProgramSteps : public CClientSteps {
public:
    CProgramSteps();
    ~CProgramSteps() override;
    long LauncherStep(CMainClient& client) override;
    void LauncherEvent(CMainClient& client, long type, long windowId, long controlId, long value) override;
    long ValidateFiles(CMainClient& client) override;
    long LoadGameMenu(CMainClient& client) override;
    long Connect(CMainClient& client) override;
    long Login(CMainClient& client) override;
    long RunGame(CMainClient& client, long restoreGameId) override;
    void DrawBackground(CMainClient& client) override;
    long CreateLobby(CMainClient& client) override;
    void ShowLobby(CMainClient& client, long show) override;
    void EndLobby(CMainClient& client) override;
    void StartChat(CMainClient& client) override;
    long ConnectChat(CMainClient& client) override;
    long Reconnect(CMainClient& client, long* restore) override;
    long OpenConfirmDialog(CMainClient& client) override;
    long PollConfirmDialog(CMainClient& client) override;
    void InfoNews(CMainClient& client, const TInfoNodeNews& news) override;
    unsigned long LobbyStep(CMainClient& client, unsigned long state) override;

    // The lobby screen (made on first use).
    CLobby& Lobby(CMainClient& client);

    // The join table's states (21 to 23); the lobby names the game.
    CJoinTableSteps& GetJoinTable() { return m_joinTable; }

    // Main state 12 with the caller's question object.
    long Reconnect(CMainClient& client, CReconnect& reconnect, long* restore);

    // The real-money connection (null before main state 4); it owns the
    // link and node the client borrows, so it lives as long as the steps.
    CConnect* GetConnection() { return m_connect.get(); }

protected:
    // The module of the game the client's table plays (restore id 0: the
    // menu's current game); null while no game menu stands behind it.
    virtual const char* GameModule(CMainClient& client, long restoreGameId);

private:
    // Main state 33: the music folder browser for the options' folder.
    static constexpr unsigned long kStateMusicFolderStep = 33;
    static constexpr long kMusicFolderOption = 420015;
    unsigned long MusicFolderStep(CMainClient& client);
    long StartForFun(CMainClient& client);
    long LauncherOptionsStep(CMainClient& client);
    std::unique_ptr<CLobby> m_lobby;
    std::unique_ptr<CConnect> m_connect;
    std::vector<std::unique_ptr<CControlAnimator>> m_animators;
    long m_screenMode = 0;

    CGameStates m_games;
    CJoinTableSteps m_joinTable;
    // The infodesk and the member information (main states 14, 15, 18, 24).
    std::unique_ptr<CInfodesk> m_infodesk;
};
