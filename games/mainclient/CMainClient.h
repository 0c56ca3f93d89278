#pragma once
// The casino client's application object. main builds one, calls StartUp
// once and then Ticker after every xHandler pass until it returns 0. The
// ticker is a two-level state machine: main state 1 runs the launcher (whose
// own sub-state the launcher step keeps in the launcher state); the other
// main states take the player from the launcher's choice (real money or play
// for fun) through file validation, connection, login and chat to the lobby,
// and from there to the tables, the cashier and the end.
//
// Roads to the lobby:
//   real money  1 -> 2 -> 3 -> 4 -> 5 -> 6 -> 9 -> 10 -> 11 (-> 12) -> 7 -> 8 -> 13
//   for fun     1 -> 2 -> 3 -> 5 -> 6 -> 7 -> 8 -> 13
// Every way to the end passes state 32 (which tells the user process
// "UserQuit"), except a lost link, the steps that end the program directly
// and a restart asked for by a game.
//
// The client owns every object it makes (the for-fun local user process and
// information node, the message windows, the sounds); the real-money node and
// link are borrowed from the casino connection. The steps that other parts
// of the client supply come through CClientSteps (borrowed).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CInfoNode.h"
#include "common/core/CMessageBox.h"
#include "common/core/CProxySettings.h"
#include "common/options/CScriptNames.h"
#include "CServerMessages.h"
#include "TLoginRecord.h"
#include "corekit/ansi/CTimer.h"

class CBitmap;
class CChatClient;
class CClientSteps;
class CCommNode;
class CCommRemoteClient;
class CDialog;
class CMenu;
class CMilesMusic;
class CMilesSample;
class COptions;
class CResData;
class CSampleContainer;
class CUPServer;

// Modes of the client.
constexpr long kModeRealMoney = 1;
constexpr long kModeForFun = 2;

// Main states.
enum : unsigned long {
    kStateLauncher = 1,
    kStateLauncherDown = 2,
    kStateValidate = 3,
    kStateConnect = 4,
    kStateCampaign = 5,
    kStateLogin = 6,
    kStateQuickGame = 7,
    kStateCreateLobby = 8,
    kStateStartChat = 9,
    kStateConnectChat = 10,
    kStateOfflineLog = 11,
    kStateReconnect = 12,
    kStateLobby = 13,
    kStateGame = 19,
    kStateQuitRequested = 20,
    kStateQuestion = 31,
    kStateQuit = 32,
    kStateLast = 36,
};

// Launcher states the client itself sets.
constexpr long kLauncherCampaign = 2;
constexpr long kLauncherDirectStart = 8;
constexpr long kLauncherHandedOver = 13;

// The client's sounds.
enum : unsigned long {
    kSampleClick = 0,
    kSampleGoodbye = 1,
    kSampleWelcome = 2,
    kSampleLauncherLoop = 3,
    kSampleLobbyLoop = 4,
};

// Windows and strings of the process and message scripts.
constexpr long kLauncherWindow = 4000;
constexpr long kServerMessageWindow = 10;
constexpr long kOwnMessageWindow = 16;
constexpr long kBackgroundString = 10051;

class CMainClient : public CTimer {
public:
    // Registers the object as the process's client object.
    CMainClient();
    // Removes the timers, closes both message windows and deletes what the
    // client owns; for fun the local user process's database first.
    ~CMainClient() override;

    // steps: borrowed, lives as long as the client. The process script is
    // ClientScript(). 1 when ready to tick, else 0 with the current error.
    long StartUp(CClientSteps* steps, const char* casinoHost, long casinoPort, const char* chatHost, long chatPort,
                 const char* cashierHost, long cashierPort, const char* proxyText, long autoClick,
                 long directStart);
    // One pass; 0 ends the program.
    long Ticker();
    // Every 100 ms: shows a pending server message, closes the message
    // windows whose close buttons were pressed.
    void TimerHandler(unsigned long interval) override;

    // The process's client object (null when none).
    static CMainClient* Get();

    // Server and own messages in the message script's windows 10 and 16.
    long ShowServerMessage(const char* title, const char* text, long icon);
    long ShowOwnMessage(const char* title, const char* text, long icon);
    long CloseServerMessage();
    long CloseOwnMessage();
    long OwnMessageOpen() const { return m_ownBox.IsOpen() ? 1 : 0; }

    // Sounds (nothing while sound is off); see the client's sample table.
    long PlaySample(unsigned long id, long wait);
    long StopSample(unsigned long id);
    // Takes over the options that the client itself follows (sound).
    long ApplyOptions();
    long SendBalanceCheck();
    // Whether the launcher's options may offer full screen: the display
    // takes the client's full-screen picture. 1 or 0.
    long IsDirectXAvailable() const;

    // What the steps read and set.
    unsigned long GetState() const { return m_state; }
    void SetState(unsigned long state) { m_state = state; }
    long GetLauncherState() const { return m_launcherState; }
    void SetLauncherState(long state) { m_launcherState = state; }
    long GetMode() const { return m_mode; }
    void SetMode(long mode) { m_mode = mode; }
    long GetAutoClick() const { return m_autoClick; }
    void SetAutoClick(long id) { m_autoClick = id; }
    long GetShowLicense() const { return m_showLicense; }
    long GetLogFlag() const { return m_logFlag; }
    void SetLogFlag(long on) { m_logFlag = on; }
    long GetRestartFlag() const { return m_restart; }
    void SetRestartFlag(long on) { m_restart = on; }
    // What the updater is started with after the shut-down when the restart
    // flag is set; empty: "IDB_REAL" (a game asked for the restart).
    const std::string& GetUpdaterText() const { return m_updaterText; }
    void SetUpdaterText(std::string text) { m_updaterText = std::move(text); }
    long GetLobbyReached() const { return m_lobbyReached; }
    void SetAnswer(long answer) { m_answer = answer; }
    long GetTableId() const { return m_tableId; }
    void SetTableId(long id) { m_tableId = id; }
    long GetRestoring() const { return m_restoring; }
    void SetRestoring(long on) { m_restoring = on; }
    long GetUnfinishedGame() const { return m_unfinishedGame; }
    void SetUnfinishedGame(long on) { m_unfinishedGame = on; }
    long GetQuickGame() const { return m_quickGame; }
    long GetSoundOn() const { return m_soundOn; }
    const char* GetCasinoHost() const { return m_casinoHost.c_str(); }
    long GetCasinoPort() const { return m_casinoPort; }
    const char* GetChatHost() const { return m_chatHost.c_str(); }
    long GetChatPort() const { return m_chatPort; }
    const char* GetCashierHost() const { return m_cashierHost.c_str(); }
    long GetCashierPort() const { return m_cashierPort; }
    CProxySettings& GetProxies() { return m_proxies; }
    CDialog* GetLauncherWindow() { return m_launcherWindow.get(); }
    CResData* GetMessageScript() { return m_messageScript.get(); }
    CBitmap* GetBackground() { return m_background.get(); }
    COptions* GetOptions() { return m_options.get(); }
    CMilesMusic* GetMusic() { return m_music.get(); }
    // The music the join table plays: none when the player comes from the
    // lobby, the lobby's music (string 10751) when a game returns to it.
    const std::string& GetJoinTableMusic() const { return m_joinTableMusic; }
    void SetJoinTableMusic(const char* file) { m_joinTableMusic = file ? file : ""; }
    TServerMsg* GetServerMsg() { return m_serverMessages.GetRecord(); }
    CServerMessages& GetServerMessages() { return m_serverMessages; }
    CInfoNode& GetInfoNode() { return m_infoNode; }
    CUPServer* GetLocalUserProcess() { return m_upServer.get(); }
    // The chat client of real money (null without one, and always for fun):
    // made in main state 9, dropped when it cannot reach its server; the
    // client ticks it each pass and lends it to the join table and the games.
    CChatClient* GetChat() { return m_chat.get(); }
    void SetChat(std::unique_ptr<CChatClient> chat);
    CCommRemoteClient* GetLink() { return m_link; }
    TLoginRecord& GetLoginRecord() { return m_login; }
    // The game and cashier states' own values (see xGameLaunch.h).
    long GetOpenCashier() const { return m_openCashier; }
    void SetOpenCashier(long on) { m_openCashier = on; }
    long GetRestoreGameId() const { return m_restoreGameId; }
    void SetRestoreGameId(long id) { m_restoreGameId = id; }

    // The game menu, made in main state 3, and the names of the games that
    // the file check found installed (null until it reported).
    CMenu* GetMenu() { return m_menu.get(); }
    void SetMenu(std::unique_ptr<CMenu> menu);
    const std::vector<std::string>* GetInstalledGames() const { return m_haveInstalled ? &m_installed : nullptr; }
    void SetInstalledGames(std::vector<std::string> names)
    {
        m_installed = std::move(names);
        m_haveInstalled = true;
    }

    // The real-money connection's node and link (borrowed).
    void SetConnection(CCommNode* node, CCommRemoteClient* link);
    // The license window of the real-money start (null while closed) and the
    // player's answer: 0 none yet, 1 accepted, 2 declined.
    CDialog* GetLicenseWindow() { return m_licenseWindow.get(); }
    long OpenLicenseWindow();
    void CloseLicenseWindow();
    long GetLicenseAnswer() const { return m_licenseAnswer; }
    void SetLicenseAnswer(long answer) { m_licenseAnswer = answer; }
    // Writes the license window's text as a web page; 1, or 0 with the reason
    // in the current error.
    long DumpLicenseToHtml(const char* fileName);
    // The servers of real money as the real-money start learnt them.
    void SetServers(const char* casinoHost, long casinoPort, const char* chatHost, long chatPort,
                    const char* cashierHost, long cashierPort);
    // A loaded sound of the client (null when none), for windows that play it.
    CMilesSample* FindSample(unsigned long id);
    // Play for fun: the local user process and the client's own end of the
    // information node, made with the two play-money amounts. 1, or 0 with
    // the reason in the current error.
    long StartForFun(unsigned long forFunCash, double minForFunCash);

private:
    long StartLauncher(const char* proxyText, long autoClick, long directStart);
    long LoadLobbyResources();
    long LoadSamples();
    void StepLauncherDown();
    void StepValidate();
    void StepConnect();
    void StepLogin();
    void StepQuickGame();
    void StepCreateLobby();
    void StepConnectChat();
    void StepOfflineLog();
    void StepReconnect();
    void StepQuestion();
    long StepQuit();
    long ShowMessage(bool server, const char* title, const char* text, long icon);
    long CloseMessage(bool server);

    CClientSteps* m_steps = nullptr;
    std::unique_ptr<CScriptNames> m_names;
    std::unique_ptr<COptions> m_options;
    std::unique_ptr<CUPServer> m_upServer;
    std::unique_ptr<CChatClient> m_chat;
    std::unique_ptr<CMilesMusic> m_music;
    std::unique_ptr<CSampleContainer> m_samples;
    std::unique_ptr<CDialog> m_launcherWindow;
    std::unique_ptr<CDialog> m_licenseWindow;
    long m_licenseAnswer = 0;
    std::unique_ptr<CResData> m_messageScript;
    std::unique_ptr<CBitmap> m_background;
    std::unique_ptr<CBitmap> m_playerIcons;
    CMessageBox m_serverBox;
    CMessageBox m_ownBox;
    std::unique_ptr<CMenu> m_menu;
    std::vector<std::string> m_installed;
    bool m_haveInstalled = false;
    CInfoNode m_infoNode;
    CServerMessages m_serverMessages;
    CProxySettings m_proxies;
    CCommRemoteClient* m_link = nullptr;
    TLoginRecord m_login;
    long m_openCashier = 0;

    unsigned long m_state = 0;
    long m_launcherState = 0;
    long m_mode = 0;
    long m_quickGame = 0;
    long m_chatPasses = 0;
    long m_lobbyReached = 0;
    long m_answer = 0;
    long m_tableId = 0;
    long m_restoreGameId = 0;
    long m_restoring = 0;
    long m_unfinishedGame = 0;
    long m_room = 1;
    long m_soundOn = 1;
    long m_logFlag = 0;
    long m_autoClick = 0;
    long m_showLicense = 1;
    long m_sound = 1;
    long m_restart = 0;
    std::string m_updaterText;
    long m_launcherLoop = 0;
    long m_lobbyLoop = 0;
    long m_infodeskRows = 0;
    long m_infodeskSpacing = 0;
    long m_pictureWidth = 0;
    long m_pictureHeight = 0;
    long m_picturesMale = 0;
    long m_picturesFemale = 0;
    long m_picturesOther = 0;
    long m_visibleGames = 0;
    long m_serverClosed = 0;
    long m_ownClosed = 0;
    std::string m_casinoHost;
    long m_casinoPort = 0;
    std::string m_chatHost;
    long m_chatPort = 0;
    std::string m_cashierHost;
    long m_cashierPort = 0;
    std::string m_joinTableMusic;

    friend void MessageWindowCallback(long type, long windowId, long controlId, long value, void* data);
    friend void LauncherCallback(long type, long windowId, long controlId, long value, void* data);
};

// The own message window on the process's client object: 0 without one or
// when the window cannot be made. It does not wait: callers that need the
// answer run xHandler while ClientMessageBoxOpen returns 1.
long ClientMessageBox(const char* title, const char* text, long icon);
long ClientMessageBoxOpen();
// The launcher window's callback: hands the events to the client's steps.
void LauncherCallback(long type, long windowId, long controlId, long value, void* data);
