#include "CProgramSteps.h"

#include "CCampaign.h"
#include "CControlAnimator.h"
#include "CLobby.h"
#include "CMainClient.h"
#include "CMenu.h"
#include "common/COptions.h"
#include "xLoginStep.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/CKCBL.h"
#include "corekit/win/SGlobals.h"
#include "corekit/win/xHandler.h"
#include "corekit/xErrorf.h"
#include "xClientSystem.h"

CProgramSteps::CProgramSteps() = default;
CProgramSteps::~CProgramSteps() = default;

CLobby& CProgramSteps::Lobby(CMainClient& client)
{
    if (!m_lobby)
        m_lobby = std::make_unique<CLobby>(client);
    return *m_lobby;
}

long CProgramSteps::LauncherStep(CMainClient& client)
{
    CDialog* launcher = client.GetLauncherWindow();
    switch (client.GetLauncherState()) {
    case kLauncherIdle:
        if (const long id = client.GetAutoClick()) {
            client.SetAutoClick(0);
            LauncherEvent(client, kGuiReleased, kLauncherWindow, id, 0);
        } else if (xDoUserWantToQuit()) {
            client.SetLauncherState(kLauncherEnd);
        }
        return 1;
    case kLauncherCampaign:
        if (!CampaignStep(client))
            return 0;
        client.SetLauncherState(kLauncherShow);
        return 1;
    case kLauncherShow:
        if (launcher) {
            if (CControlBase* control = launcher->GetCtrl(kLauncherRealMoney))
                control->SetState(XGUI_DISABLED);
            launcher->ShowWindow();
            StartControlAnimators(launcher, ClientScript(), m_animators);
        }
        if (!client.GetAutoClick())
            client.PlaySample(kSampleWelcome, 0);
        client.PlaySample(kSampleLauncherLoop, 0);
        client.SetLauncherState(kLauncherIdle);
        return 1;
    case kLauncherForFunStart:
        if (!StartForFun(client))
            return 0;
        m_animators.clear();
        client.SetLauncherState(kLauncherHandedOver);
        client.SetState(kStateLauncherDown);
        return 1;
    case kLauncherOptionsOpen:
    case kLauncherOptionsShown:
    case kLauncherOptionsClosed:
        return LauncherOptionsStep(client);
    case kLauncherWebPageOpen:
        ShowClientWebPage(kLauncherWebPageString);
        client.SetLauncherState(kLauncherIdle);
        return 1;
    default:
        // 13 and 14 end the program; the states of the real-money start are
        // not offered.
        if (client.GetLauncherState() >= kLauncherHandedOver)
            return 0;
        client.SetLauncherState(kLauncherIdle);
        return 1;
    }
}

void CProgramSteps::LauncherEvent(CMainClient& client, long type, long windowId, long controlId, long /*value*/)
{
    if (type != kGuiReleased || windowId != kLauncherWindow || client.GetLauncherState() != kLauncherIdle)
        return;
    if (controlId == kLauncherForFun) {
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
        m_screenMode = 0;
        options->GetLong(kOptionScreenMode, &m_screenMode);
        if (!options->ShowWin(ClientScript(), kLauncherOptionsWindow, 101, 106, nullptr, 0, nullptr))
            return xErrorf("CMainClient::Ticker: Unable to open the options dlg");
        client.SetLauncherState(kLauncherOptionsShown);
        return 1;
    case kLauncherOptionsShown:
        if (options->UpdateWin())
            return 1;
        client.PlaySample(kSampleClick, 0);
        options->ExitWin();
        xHandler();
        if (launcher)
            launcher->ShowWindow();
        client.SetLauncherState(kLauncherOptionsClosed);
        return 1;
    default: {
        // The sounds follow the options at once; a new screen mode needs a
        // new start of the program.
        Lobby(client).ApplyOptions();
        client.PlaySample(kSampleLauncherLoop, 0);
        long mode = 0;
        options->GetLong(kOptionScreenMode, &mode);
        if (mode == m_screenMode) {
            client.SetLauncherState(kLauncherIdle);
            return 1;
        }
        options->Save();
        client.SetLauncherState(kLauncherHandedOver);
        return 1;
    }
    }
}

long CProgramSteps::StartForFun(CMainClient& client)
{
    client.SetMode(kModeForFun);
    CResData* script = ClientScript();
    unsigned long cash = 5000;
    double minimum = 0.0;
    if (!script->EnterDataChunk())
        return xErrorf("CProgramSteps: No \"Data\" chunk");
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
    // Play for fun runs on the files of the install; real money is not offered.
    return client.GetMode() == kModeForFun ? 1 : 0;
}

long CProgramSteps::LoadGameMenu(CMainClient& client)
{
    return Lobby(client).LoadGameMenu();
}

long CProgramSteps::Connect(CMainClient& /*client*/)
{
    return xErrorf("CProgramSteps: Real money is not offered");
}

long CProgramSteps::Login(CMainClient& client)
{
    return LoginStep(client);
}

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

void CProgramSteps::StartChat(CMainClient& /*client*/) {}

long CProgramSteps::ConnectChat(CMainClient& /*client*/)
{
    return kChatNone;
}

long CProgramSteps::Reconnect(CMainClient& /*client*/, long* restore)
{
    *restore = 0;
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

void CProgramSteps::InfoNews(CMainClient& client, const TInfoNodeNews& news)
{
    Lobby(client).InfoNews(news);
}

unsigned long CProgramSteps::LobbyStep(CMainClient& client, unsigned long state)
{
    if (CLobby::OwnsState(state))
        return Lobby(client).Step(state);
    if (state == kStateJoinTableOpen) {
        // The join table opens on the lobby's chosen game for the player of
        // the login answer.
        CMenu* menu = client.GetMenu();
        const char* resPath = menu ? menu->GetResPath() : nullptr;
        m_joinTable.SetGame(resPath ? resPath : "");
        const TLoginRecord& login = client.GetLoginRecord();
        TJoinPlayer player;
        player.nick = login.nick;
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
        if (state == kStateJoinTableOpen)
            Lobby(client).Show(0);
        const unsigned long next = m_joinTable.Step(client, state);
        if (next == kStateLobby)
            Lobby(client).Show(1);
        return next;
    }
    switch (state) {
    case kStateGame:
        // A restored game was not opened at the join table.
        if (client.GetRestoring())
            return m_games.Game(client, *this, GameModule(client, client.GetRestoreGameId()));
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
