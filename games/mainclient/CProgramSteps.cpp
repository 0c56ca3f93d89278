#include "CProgramSteps.h"

#include "CMainClient.h"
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

namespace {

constexpr long kTitleString = 10054;
constexpr long kForFunNewsString = 10700;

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
        client.SetLauncherState(kLauncherShow);
        return 1;
    case kLauncherShow:
        if (launcher) {
            for (long id : { kLauncherRealMoney, kLauncherOptions, kLauncherWebPage })
                if (CControlBase* control = launcher->GetCtrl(id))
                    control->SetState(XGUI_DISABLED);
            launcher->ShowWindow();
        }
        if (!client.GetAutoClick())
            client.PlaySample(kSampleWelcome, 0);
        client.PlaySample(kSampleLauncherLoop, 0);
        client.SetLauncherState(kLauncherIdle);
        return 1;
    case kLauncherForFunStart:
        if (!StartForFun(client))
            return 0;
        client.SetLauncherState(kLauncherHandedOver);
        client.SetState(kStateLauncherDown);
        return 1;
    default:
        // 13 and 14 end the program; the states of the real-money start and
        // the options are not offered.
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
    } else if (controlId == kLauncherClose) {
        client.PlaySample(kSampleClick, 0);
        client.SetLauncherState(kLauncherEnd);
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

long CProgramSteps::LoadGameMenu(CMainClient& /*client*/)
{
    return 1;
}

long CProgramSteps::Connect(CMainClient& /*client*/)
{
    return xErrorf("CProgramSteps: Real money is not offered");
}

long CProgramSteps::Login(CMainClient& client)
{
    return client.GetMode() == kModeForFun ? 1 : 0;
}

long CProgramSteps::RunGame(CMainClient& /*client*/, long /*flags*/)
{
    return 0;
}

void CProgramSteps::DrawBackground(CMainClient& client)
{
    CScreenBase* screen = glb->activeScreen;
    CBitmap* background = client.GetBackground();
    if (!screen || !background)
        return;
    screen->DrawBitmapPersistent(background, 0, 0, 0, 0, 800, 600, 0, 0);
    screen->CachePersistentBitmap();
}

long CProgramSteps::CreateLobby(CMainClient& client)
{
    // Until the lobby's windows exist, the welcome of play for fun (the news
    // text of the lobby) greets the player in the client's message window.
    CResData* script = ClientScript();
    if (client.GetMode() == kModeForFun)
        if (const char* news = script->GetResString(kForFunNewsString))
            ClientMessageBox(script->GetResString(kTitleString), news, 0);
    client.PlaySample(kSampleLobbyLoop, 0);
    return 1;
}

void CProgramSteps::ShowLobby(CMainClient& /*client*/, long /*show*/) {}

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

long CProgramSteps::OpenConfirmDialog(CMainClient& /*client*/)
{
    // Without the question the request ends the client at once.
    return 0;
}

long CProgramSteps::PollConfirmDialog(CMainClient& /*client*/)
{
    return 0;
}

void CProgramSteps::InfoNews(CMainClient& /*client*/, const TInfoNodeNews& /*news*/) {}

unsigned long CProgramSteps::LobbyStep(CMainClient& client, unsigned long state)
{
    if (state >= kStateJoinTableOpen && state <= kStateJoinTableLeave)
        return m_joinTable.Step(client, state);
    return kStateLobby;
}
