// The client's ticker: one step of the current main state per pass.
#include <cmath>
#include <cstring>

#include "CClientSteps.h"
#include "CMainClient.h"
#include "CMenu.h"
#include "CUPServer.h"
#include "common/chat/CChatClient.h"
#include "common/options/COptions.h"
#include "corekit/CArchive.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/xSystem.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CCommRemoteClient.h"
#include "xClientStartup.h"
#include "xClientSystem.h"

namespace {

// Each pass first serves the connection, the chat and the local user process, then runs one step
// of the main state, and last takes in news from the information node and a server's order to
// leave. The steps hand over through m_state alone, so a new state runs on the next pass. A step
// that fails sets either state 32, which says goodbye through StepQuit, or state 0, which makes
// Ticker return 0 at once without it.
constexpr const char* kOfflineLog = "offline.log";
constexpr const char* kOfflinePackage = "offline.pkt";
constexpr const char* kUserDatabase = "c2user.db";
constexpr const char* kGamesList = "games.txt";

}

long CMainClient::Ticker()
{
    // The link is served before the state's step, so a dead link ends the program whatever the
    // state. StepQuit is not run on this way out, as there is no link left to carry the quit.
    if (m_mode == kModeRealMoney && m_link && !m_link->NonBlockedHandler()) {
        if (glb->activeScreen)
            glb->activeScreen->SetFlipScreen(1);
        // The message box does not wait by itself, so xHandler is run here until the player closes
        // it or wants to quit.
        if (ClientMessageBox("You were disconnected", "Please restart the casino", 1))
            while (ClientMessageBoxOpen() && !xDoUserWantToQuit())
                xHandler();
        return 0;
    }
    // A chat link lost on the way leaves a line saying so; the casino goes on.
    if (m_chat)
        m_chat->Ticker();
    if (m_upServer)
        m_upServer->Process();

    switch (m_state) {
    case kStateLauncher:
        if (!m_steps->LauncherStep(*this))
            return 0;
        break;
    case kStateLauncherDown:
        StepLauncherDown();
        break;
    case kStateValidate:
        StepValidate();
        if (m_state == 0)
            return 0;
        break;
    case kStateConnect:
        StepConnect();
        break;
    case kStateCampaign: {
        char campaign[kCampaignBufferSize];
        // Only the success of the read counts here; the text is dropped at the end of the case.
        m_state = ReadCampaignFile(campaign) ? kStateLogin : kStateQuit;
        break;
    }
    case kStateLogin:
        StepLogin();
        if (m_state == 0)
            return 0;
        break;
    case kStateQuickGame:
        StepQuickGame();
        break;
    case kStateCreateLobby:
        StepCreateLobby();
        break;
    case kStateStartChat:
        m_steps->StartChat(*this);
        m_chatPasses = 0;
        m_state = kStateConnectChat;
        break;
    case kStateConnectChat:
        StepConnectChat();
        break;
    case kStateOfflineLog:
        StepOfflineLog();
        break;
    case kStateReconnect:
        StepReconnect();
        break;
    case kStateLobby:
        if (xDoUserWantToQuit())
            m_state = kStateQuitRequested;
        break;
    case kStateQuitRequested:
        // No question where no one can answer it.
        if (!m_lobbyReached || xDoQuitUnasked() || !m_steps->OpenConfirmDialog(*this)) {
            m_state = kStateQuit;
        } else {
            m_steps->ShowLobby(*this, 0);
            m_state = kStateQuestion;
        }
        break;
    case kStateQuestion:
        StepQuestion();
        break;
    case kStateQuit:
        return StepQuit();
    default:
        // States without a case of their own, such as 19, go to LobbyStep, whose result is the
        // next state. A state above 36 or a result of 0 ends the program.
        if (m_state > kStateLast)
            return 0;
        m_state = m_steps->LobbyStep(*this, m_state);
        if (m_state == 0)
            return 0;
        break;
    }

    // This tests the state after the step, so a step that has just moved to 22 already leaves the
    // news unread in this pass.
    if (m_state != 22) {
        TInfoNodeNews news;
        m_infoNode.Receive(news);
        if (news.receiveFailed) {
            ClientMessageBox(kInfoNodeErrorTitle, kInfoNodeErrorText, 0);
        } else {
            // The record's cash is what the join table and the infodesk
            // start from: it follows every answer.
            if (news.haveBalance && std::isfinite(news.cash))
                m_login.cash = news.cash;
            if (news.haveBalance || news.havePlayerInfo || news.haveUserList || news.haveReferral)
                m_steps->InfoNews(*this, news);
        }
    }
    TServerMsg* record = m_serverMessages.GetRecord();
    if (record && record->leave) {
        // With m_lobbyReached at 0 the quit request skips the question: from the lobby the states
        // run 13, 20, 32.
        m_lobbyReached = 0;
        xSetUserWantToQuit(1);
    }
    return 1;
}

// Without an active screen or a background picture the drawing is skipped, and validation still
// follows.
void CMainClient::StepLauncherDown()
{
    if (m_launcherWindow)
        m_launcherWindow->Destroy();
    m_launcherWindow.reset();
    StopSample(kSampleLauncherLoop);
    m_sound = 1;
    CScreenBase* screen = glb->activeScreen;
    if (screen && m_background) {
        screen->DrawBitmapPersistent(m_background.get(), 0, 0, 0, 0, 800, 600, 0, 0);
        screen->SetFlipScreen(0);
        screen->SetScreenToPersistentGrey();
        xHandler();
        screen->SetFlipScreen(1);
        xHandler();
        screen->CachePersistentBitmap();
    }
    m_state = kStateValidate;
}

// Files that fail the check lead to the orderly quit, while a menu that cannot be loaded sets
// state 0 and ends the program in the same pass.
void CMainClient::StepValidate()
{
    if (!m_steps->ValidateFiles(*this)) {
        m_state = kStateQuit;
        return;
    }
    m_serverMessages.MakeRecord();
    if (!m_steps->LoadGameMenu(*this)) {
        m_state = 0;
        return;
    }
    m_state = m_mode == kModeRealMoney ? kStateConnect : kStateCampaign;
}

void CMainClient::StepConnect()
{
    m_state = m_steps->Connect(*this) ? kStateCampaign : kStateQuit;
}

// The options are loaded and applied before the login, so the sound setting already holds while it
// runs. Failing options end the program at once; a failed login goes through state 32.
void CMainClient::StepLogin()
{
    if (!m_options->Load(m_names.get(), "Main", nullptr)) {
        m_state = 0;
        return;
    }
    ApplyOptions();
    if (!m_steps->Login(*this)) {
        m_state = kStateQuit;
        return;
    }
    m_state = m_mode == kModeForFun ? kStateQuickGame : kStateStartChat;
}

void CMainClient::StepQuickGame()
{
    if (m_quickGame) {
        m_tableId = m_quickGame;
        // The launch takes the menu's current game; an id the list does not
        // hold falls to its first game, as the lobby's own buttons would.
        if (m_menu)
            m_menu->SelectGame(m_menu->GetGamePosition(m_quickGame) + 1);
        // The state is set after RunGame returns, so it replaces any state set during the game,
        // and the program ends without ever making the lobby.
        m_steps->RunGame(*this, 0);
        m_state = kStateQuit;
        return;
    }
    m_steps->DrawBackground(*this);
    // From here on a quit request asks the player first.
    m_lobbyReached = 1;
    m_state = kStateCreateLobby;
}

// When a game is being restored the lobby is made but hidden at once, and the game state follows
// directly.
void CMainClient::StepCreateLobby()
{
    if (!m_steps->CreateLobby(*this)) {
        m_state = kStateQuit;
        return;
    }
    if (m_restoring) {
        m_steps->ShowLobby(*this, 0);
        m_state = kStateGame;
    } else {
        m_state = kStateLobby;
    }
}

void CMainClient::StepConnectChat()
{
    const long answer = m_steps->ConnectChat(*this);
    // The counter starts at 0 in state 9 and is compared before it grows. With a limit of 3, three
    // waiting answers return here and the fourth counts as a failure. kChatNone is no failure and
    // passes without a message.
    if (answer == kChatWaiting && m_chatPasses++ != static_cast<long>(ClientValues().networkMaxTimeout))
        return;
    if (answer != kChatLoggedIn && answer != kChatNone) {
        ClientMessageBox("MainClient Error!", "Unable to connect to chatserver", 0);
        // The lobby opens without chat: nothing waits on a link that never came.
        m_chat.reset();
    }
    m_state = kStateOfflineLog;
}

// Replaces the chat client and deletes the one held before; null leaves the client without chat.
void CMainClient::SetChat(std::unique_ptr<CChatClient> chat)
{
    m_chat = std::move(chat);
}

void CMainClient::StepOfflineLog()
{
    if (ClientValues().offlineLog && xFileExists(kOfflineLog)) {
        CArchive archive;
        if (archive.OpenNew(kOfflinePackage) && archive.AddFile(kUserDatabase, kUserDatabase)
            && archive.AddFile(kGamesList, kGamesList))
            archive.AddFile(kOfflineLog, kOfflineLog);
        archive.Close();
        xFileDelete(kOfflinePackage);
        xFileDelete(kOfflineLog);
    }
    m_state = m_unfinishedGame ? kStateReconnect : kStateQuickGame;
}

// A restore is only noted here; StepCreateLobby acts on it two states later. With nothing to
// restore, the balance is asked for instead.
void CMainClient::StepReconnect()
{
    long restore = 0;
    if (!m_steps->Reconnect(*this, &restore)) {
        m_state = kStateQuit;
        return;
    }
    if (restore)
        m_restoring = 1;
    else
        SendBalanceCheck();
    m_state = kStateQuickGame;
}

void CMainClient::StepQuestion()
{
    // A result other than 0 means the question is still open, so the state stays as it is.
    if (m_steps->PollConfirmDialog(*this))
        return;
    if (m_answer == 1) {
        m_state = kStateQuit;
    } else {
        m_steps->ShowLobby(*this, 1);
        m_state = kStateLobby;
    }
    m_answer = 0;
    // Without this, a player who chose to stay would be asked again on the next pass, because the
    // lobby state tests the same request.
    xSetUserWantToQuit(0);
}

// The order matters: the quit message is sent first, then the link is given time to drain, and
// only then may the goodbye sound hold things up.
long CMainClient::StepQuit()
{
    StopSample(kSampleLobbyLoop);
    xHandler();
    m_infoNode.SendUserQuit();
    if (m_mode == kModeRealMoney && m_link) {
        // The quit must reach the user process, but a link that never drains
        // cannot hold the program forever.
        const long limit = static_cast<long>(ClientValues().networkMaxTimeout);
        // Stops early once the link is flushed or its handler reports it lost; a limit of 0 gives
        // no draining pass at all.
        for (long pass = 0; pass < limit; ++pass) {
            if (m_link->IsFlushed() || !m_link->NonBlockedHandler())
                break;
            xHandler();
        }
    }
    // The chat server sees the player leave now, not after the goodbye.
    m_chat.reset();
    // An end no one asked for (a terminate signal, a window gone) does not
    // wait for the goodbye to be heard.
    if (!xDoQuitUnasked())
        PlaySample(kSampleGoodbye, 1);
    return 0;
}
