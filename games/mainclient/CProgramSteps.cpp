/*
 * Carries out the client's launcher, connection and lobby steps, one short piece of work per call.
 * LauncherEvent only turns clicks into a new launcher state, which is kept in the client, and the
 * next LauncherStep does the work for it. LobbyStep takes a main state, passes it to the lobby,
 * join table, infodesk or game object that handles it, and returns the state to go to next. The
 * lobby and the infodesk are made when first needed, while the connection is made by Connect and
 * stays owned here because the client borrows its node and link.
 */
#include "CProgramSteps.h"

#include "CBrowseFolder.h"
#include "CCampaign.h"
#include "CConnect.h"
#include "common/core/CControlAnimator.h"
#include "CInfodesk.h"
#include "CLobby.h"
#include "CMainClient.h"
#include "CMenu.h"
#include "CReconnect.h"
#include "CValidate.h"
#include "common/options/COptions.h"
#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "xClientChat.h"
#include "xClientSystem.h"
#include "xLauncherRealMoney.h"
#include "xLoginStep.h"

// Constructor and destructor are defined here because the header only forward-declares the classes
// held by unique_ptr, and deleting them needs their full definitions.
CProgramSteps::CProgramSteps() = default;
CProgramSteps::~CProgramSteps() = default;

// After EndLobby the next call builds a fresh lobby, so a reference from an earlier call must not
// be kept across it.
CLobby& CProgramSteps::Lobby(CMainClient& client)
{
    if (!m_lobby)
        m_lobby = std::make_unique<CLobby>(client);
    return *m_lobby;
}

// Returns 1 to be called again and 0 to end. A state that finishes its work sets the following
// one, so each call does one stage.
long CProgramSteps::LauncherStep(CMainClient& client)
{
    CDialog* launcher = client.GetLauncherWindow();
    switch (client.GetLauncherState()) {
    case kLauncherIdle:
        // The automatic click is cleared before it is used, so it fires once, and it runs through
        // LauncherEvent like a click by the player. A wish to quit is looked at only when no such
        // click is waiting.
        if (const long id = client.GetAutoClick()) {
            client.SetAutoClick(0);
            if (id == kLauncherRealMoney)
                SetLauncherAutoStarted(true);
            LauncherEvent(client, kGuiReleased, kLauncherWindow, id, 0);
        } else if (xDoUserWantToQuit()) {
            client.SetLauncherState(kLauncherEnd);
        }
        return 1;
    // Shows the launcher only after the campaign step has succeeded; a failure there ends the
    // launcher.
    case kLauncherCampaign:
        if (!CampaignStep(client))
            return 0;
        client.SetLauncherState(kLauncherShow);
        return 1;
    case kLauncherShow:
        if (launcher) {
            launcher->ShowWindow();
            StartControlAnimators(launcher, ClientScript(), m_animators);
        }
        // A waiting automatic click leaves the launcher at once, so the welcome sample is left
        // out.
        if (!client.GetAutoClick())
            client.PlaySample(kSampleWelcome, 0);
        client.PlaySample(kSampleLauncherLoop, 0);
        client.SetLauncherState(kLauncherIdle);
        return 1;
    case kLauncherForFunStart:
        if (!StartForFun(client))
            return 0;
        // The animators were started on the launcher's window, so they go before the launcher is
        // taken down. The new main state matters too: another LauncherStep call with
        // kLauncherHandedOver would return 0.
        m_animators.clear();
        client.SetLauncherState(kLauncherHandedOver);
        client.SetState(kStateLauncherDown);
        return 1;
    case kLauncherNetworkCheck:
    case kLauncherLicenseOpen:
    case kLauncherRealMoneyStart:
        return LauncherRealMoneyStep(client);
    case kLauncherOptionsOpen:
    case kLauncherOptionsShown:
    case kLauncherOptionsClosed:
        return LauncherOptionsStep(client);
    case kLauncherWebPageOpen:
        ShowClientWebPage(kLauncherWebPageString);
        client.SetLauncherState(kLauncherIdle);
        return 1;
    // States below kLauncherHandedOver that have no case fall back to idle.
    default:
        // 13 and 14 end the program.
        if (client.GetLauncherState() >= kLauncherHandedOver)
            return 0;
        client.SetLauncherState(kLauncherIdle);
        return 1;
    }
}

// Clicks on the launcher count only in the idle state, so a second click while a step is pending
// is ignored. The license window is tested first because its clicks arrive in a state other than
// idle.
void CProgramSteps::LauncherEvent(CMainClient& client, long type, long windowId, long controlId, long /*value*/)
{
    if (type == kGuiReleased && windowId == kLicenseWindow && client.GetLauncherState() == kLauncherLicenseOpen) {
        client.PlaySample(kSampleClick, 0);
        LauncherLicenseEvent(client, controlId);
        return;
    }
    if (type != kGuiReleased || windowId != kLauncherWindow || client.GetLauncherState() != kLauncherIdle)
        return;
    if (controlId == kLauncherRealMoney) {
        client.PlaySample(kSampleClick, 0);
        client.SetLauncherState(kLauncherNetworkCheck);
    } else if (controlId == kLauncherForFun) {
        client.PlaySample(kSampleClick, 0);
        client.SetLauncherState(kLauncherForFunStart);
    } else if (controlId == kLauncherOptions || controlId == kLauncherWebPage) {
        client.PlaySample(kSampleClick, 0);
        client.SetLauncherState(controlId == kLauncherOptions ? kLauncherOptionsOpen : kLauncherWebPageOpen);
    } else if (controlId == kLauncherClose) {
        client.PlaySample(kSampleClick, 0);
        client.SetLauncherState(kLauncherEnd);
    }
}

// Handles three states in turn: open the window, keep it updated until it closes, then apply what
// was chosen. Without an option store it returns 0, which ends the launcher.
long CProgramSteps::LauncherOptionsStep(CMainClient& client)
{
    CDialog* launcher = client.GetLauncherWindow();
    COptions* options = client.GetOptions();
    if (!options)
        return 0;
    switch (client.GetLauncherState()) {
    case kLauncherOptionsOpen:
        client.StopSample(kSampleLauncherLoop);
        if (launcher)
            launcher->HideWindow();
        // The mode at opening is kept in a member because the comparison happens several calls
        // later. It is zeroed first so that a failed read does not leave the value of an earlier
        // visit.
        m_screenMode = 0;
        options->GetLong(kOptionScreenMode, &m_screenMode);
        if (!options->ShowWin(ClientScript(), kLauncherOptionsWindow, 101, 106, nullptr, 0, nullptr))
            return xErrorf("CMainClient::Ticker: Unable to open the options dlg");
        // A display that cannot take the full-screen picture leaves the
        // player only the window.
        if (!client.IsDirectXAvailable()) {
            // Besides disabling full screen, the windowed choice is checked, so the pair still
            // shows a valid selection.
            options->SetCntrlState(kOptionFullScreen, XGUI_DISABLED);
            options->SetCntrlState(kOptionWindowed, kGuiChecked);
        }
        client.SetLauncherState(kLauncherOptionsShown);
        return 1;
    case kLauncherOptionsShown:
        // A result other than 0 means the window is still open, and the state stays as it is.
        if (options->UpdateWin())
            return 1;
        client.PlaySample(kSampleClick, 0);
        options->ExitWin();
        xHandler();
        if (launcher)
            launcher->ShowWindow();
        client.SetLauncherState(kLauncherOptionsClosed);
        return 1;
    // Reached with kLauncherOptionsClosed.
    default: {
        // The sounds follow the options at once; a new screen mode needs a
        // new start of the program.
        Lobby(client).ApplyOptions();
        // The loop was stopped when the options opened and starts again here with the new sound
        // settings applied.
        client.PlaySample(kSampleLauncherLoop, 0);
        long mode = 0;
        options->GetLong(kOptionScreenMode, &mode);
        // Mode 1 before and 1 after goes back to idle; 1 before and 2 after saves the options and
        // asks for a restart.
        if (mode == m_screenMode) {
            client.SetLauncherState(kLauncherIdle);
            return 1;
        }
        // Saved before the restart is requested, so that the new start can find the new mode. The
        // handed-over state makes the next LauncherStep return 0.
        options->Save();
        client.SetLauncherState(kLauncherHandedOver);
        client.SetUpdaterText(UpdaterScreenModeText());
        client.SetRestartFlag(1);
        return 1;
    }
    }
}

// Takes the starting cash and the minimum from the script's data chunk. Either item may be absent,
// but a missing chunk, or a failure to leave it, stops the start.
long CProgramSteps::StartForFun(CMainClient& client)
{
    client.SetMode(kModeForFun);
    CResData* script = ClientScript();
    unsigned long cash = 5000;
    double minimum = 0.0;
    if (!script->EnterDataChunk())
        return xErrorf("CProgramSteps: No \"Data\" chunk");
    // The default is set again after a failed read, so nothing GetItem may have left in the
    // variable is used.
    if (!script->GetItem("FORFUNCASH", KULONG, &cash, KEND))
        cash = 5000;
    if (!script->GetItem("MINFORFUNCASH", KDOUBLE, &minimum, KEND))
        minimum = 0.0;
    if (!script->ExitDataChunk())
        return 0;
    return client.StartForFun(cash, minimum);
}

long CProgramSteps::ValidateFiles(CMainClient& client)
{
    // Both roads: a damaged or missing file of a game takes the game out of
    // the lobby, one of the client itself ends the program.
    CValidate validate;
    // On failure the client's list of installed games is left untouched.
    if (!validate.Validate(ClientScript()))
        return 0;
    // With the check switched off the list is empty and the game menu
    // offers every game.
    client.SetInstalledGames(validate.GetGames());
    return 1;
}

long CProgramSteps::LoadGameMenu(CMainClient& client)
{
    return Lobby(client).LoadGameMenu();
}

// Builds a new connection object on each call, which destroys the one before it. Both proxy
// settings, for the server and for the user process, are handed over together with the casino
// address.
long CProgramSteps::Connect(CMainClient& client)
{
    m_connect = std::make_unique<CConnect>();
    // Hosts other than the casino server's own that may hold the user
    // process come from the signed-off script only.
    CResData* script = ClientScript();
    char trusted[256] = {};
    if (script && script->EnterDataChunk()) {
        // A missing item leaves an empty text, so no additional hosts are passed on.
        if (!script->GetItem("USERPROCESS_HOSTS", KSTRING, sizeof(trusted), trusted, KEND))
            trusted[0] = 0;
        script->ExitDataChunk();
    }
    m_connect->SetTrustedHosts(trusted);
    const TProxySetting& server = client.GetProxies().Get(EProxyKey::Server);
    const TProxySetting& user = client.GetProxies().Get(EProxyKey::UserProcess);
    // A proxy entry without a host is passed as an empty string, since the pointer may be null.
    if (!m_connect->Start(client.GetCasinoHost(), client.GetCasinoPort(), server.use, server.crypt,
                          server.host ? server.host->c_str() : "", server.port, user.use, user.crypt,
                          user.host ? user.host->c_str() : "", user.port, client.GetLogFlag()))
        return 0;
    // The client gets the borrowed node and link only after a successful start. They belong to
    // m_connect and are gone when it is replaced or destroyed.
    client.SetConnection(m_connect->GetNode(), m_connect->GetLink());
    return 1;
}

long CProgramSteps::Login(CMainClient& client)
{
    return LoginStep(client);
}

// The leading :: picks the free function; without it the member of the same name would be found.
// The module is null when there is no game menu.
long CProgramSteps::RunGame(CMainClient& client, long restoreGameId)
{
    return ::RunGame(client, GameModule(client, restoreGameId), 0);
}

const char* CProgramSteps::GameModule(CMainClient& client, long restoreGameId)
{
    CMenu* menu = client.GetMenu();
    return menu ? menu->GetModule(restoreGameId) : nullptr;
}

void CProgramSteps::DrawBackground(CMainClient& client)
{
    Lobby(client).DrawBackground();
}

long CProgramSteps::CreateLobby(CMainClient& client)
{
    return Lobby(client).Create();
}

void CProgramSteps::ShowLobby(CMainClient& client, long show)
{
    Lobby(client).Show(show);
}

// Destroys the lobby object; the client itself is not needed for that.
void CProgramSteps::EndLobby(CMainClient&)
{
    m_lobby.reset();
}

void CProgramSteps::StartChat(CMainClient& client)
{
    xStartClientChat(client);
}

long CProgramSteps::ConnectChat(CMainClient& client)
{
    return xConnectClientChat(client);
}

long CProgramSteps::Reconnect(CMainClient& client, long* restore)
{
    CReconnect reconnect;
    return Reconnect(client, reconnect, restore);
}

// A return of 1 with *restore at 0 means the player gave the old game up and can go on without it.
// Table and game id are set in the client only when a game was restored, and 0 means the reconnect
// failed or was left.
long CProgramSteps::Reconnect(CMainClient& client, CReconnect& reconnect, long* restore)
{
    *restore = 0;
    if (!reconnect.Run(client.GetLink(), client.GetInfoNode().GetNode(), client.GetMenu()))
        return 0;
    if (reconnect.GetRestore()) {
        client.SetTableId(reconnect.GetTableId());
        client.SetRestoreGameId(reconnect.GetGameId());
        *restore = 1;
    }
    return 1;
}

long CProgramSteps::OpenConfirmDialog(CMainClient& client)
{
    return Lobby(client).OpenConfirmDialog(kQuitQuestionWindow);
}

long CProgramSteps::PollConfirmDialog(CMainClient& client)
{
    return Lobby(client).PollConfirmDialog(0);
}

// The lobby gets the news in any case and is created for it if need be, while an infodesk that was
// never opened is not created just for news.
void CProgramSteps::InfoNews(CMainClient& client, const TInfoNodeNews& news)
{
    Lobby(client).InfoNews(news);
    if (m_infodesk)
        m_infodesk->News(news);
}

// The lobby's own states are tried first, then the join table, the music folder, the infodesk and
// last the game and cashier. A state nobody handles returns kStateLobby.
unsigned long CProgramSteps::LobbyStep(CMainClient& client, unsigned long state)
{
    if (CLobby::OwnsState(state))
        return Lobby(client).Step(state);
    if (state == kStateJoinTableOpen) {
        // The join table opens on the lobby's chosen game for the player of
        // the login answer, with the balance the lobby shows.
        CMenu* menu = client.GetMenu();
        const char* resPath = menu ? menu->GetResPath() : nullptr;
        // Game and player are set again at each opening, so a changed game or balance is picked
        // up. Without a resource path the game is an empty string.
        m_joinTable.SetGame(resPath ? resPath : "");
        const TLoginRecord& login = client.GetLoginRecord();
        TJoinPlayer player;
        player.nick = login.nick;
        // The record's cash follows every balance answer (the client's idle receiver).
        player.balance = login.cash;
        player.gender = login.gender;
        player.icon = login.icon;
        player.vipLevel = login.vipLevel;
        player.userId = login.userId;
        m_joinTable.SetPlayer(player);
    }
    if (state >= kStateJoinTableOpen && state <= kStateJoinTableLeave) {
        // The join table and the game stand alone on the screen; the lobby
        // comes back when the player leaves the join table.
        if (state == kStateJoinTableOpen) {
            // The lobby is hidden before the join table's first step runs, so the two do not share
            // the screen.
            Lobby(client).Show(0);
            Lobby(client).EnterJoinTable();
        }
        const unsigned long next = m_joinTable.Step(client, state);
        // The preview is hidden at the change from running to leaving, before the lobby is shown
        // again.
        if (state == kStateJoinTableRun && next == kStateJoinTableLeave)
            Lobby(client).HidePressedPreview();
        // Undoes the hiding and EnterJoinTable of the opening state, whichever of the three states
        // leads back to the lobby.
        if (next == kStateLobby) {
            Lobby(client).Show(1);
            Lobby(client).LeaveJoinTable();
        }
        return next;
    }
    if (state == kStateMusicFolderStep)
        return MusicFolderStep(client);
    if (state == CInfodesk::kStateOpen || state == CInfodesk::kStateShown || state == CInfodesk::kStateClose
        || state == CInfodesk::kStateMemberInfo) {
        // Kept after closing, so later visits and InfoNews reach the same object.
        if (!m_infodesk)
            m_infodesk = std::make_unique<CInfodesk>(client, *this);
        return m_infodesk->Step(state);
    }
    switch (state) {
    case kStateGame:
        // A restored game was not opened at the join table.
        if (client.GetRestoring())
            return m_games.Game(client, *this, GameModule(client, client.GetRestoreGameId()));
        // A game opened from the join table also gets what that table created; a restored one
        // above has no such object and is found by its game id.
        return m_games.Game(client, *this, GameModule(client, 0), m_joinTable.GetCreated());
    case kStateOpenCashier:
        return m_games.OpenCashier(client, *this);
    case kStateCashier:
        return m_games.CashierRunning(client);
    case kStateCloseCashier:
        return m_games.CloseCashier(client, *this);
    default:
        return kStateLobby;
    }
}

// Lets the player pick a music folder and always returns to the lobby, whether or not a folder was
// chosen.
unsigned long CProgramSteps::MusicFolderStep(CMainClient& client)
{
    COptions* options = client.GetOptions();
    if (!options)
        return kStateLobby;
    // The open options window is read and applied first, so changes made before the browser was
    // opened are not lost.
    options->GetDlgState();
    client.ApplyOptions();
    const char* folder = options->GetString(kMusicFolderOption);
    // Both early returns come before the lobby is hidden, so there is nothing to show again.
    if (!folder)
        return kStateLobby;
    Lobby(client).Show(0);
    CBrowseFolder browser;
    CMainClient* owner = &client;
    // The option is written only when the browser ran and gave a folder; otherwise the old folder
    // stays.
    if (browser.Init(ClientScript(), [owner] { owner->PlaySample(kSampleClick, 0); }, folder) && browser.GetFolder()) {
        options->SetString(kMusicFolderOption, browser.GetFolder());
        client.ApplyOptions();
    }
    Lobby(client).Show(1);
    return kStateLobby;
}
