/*
 * Starts the client, loads what the lobby needs and owns the sounds, messages and for-fun server.
 * StartUp reads the options first, then either opens the launcher or takes the given hosts and
 * skips it, and loads the lobby's resources in both cases. Later the connection is set from
 * outside by SetConnection or made locally by StartForFun; both end in m_infoNode. The free
 * functions at the top reach the one current client through s_client, which the constructor sets
 * and the destructor clears.
 */
#include "CMainClient.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "CClientSteps.h"
#include "CMenu.h"
#include "CUPServer.h"
#include "common/chat/CChatClient.h"
#include "common/options/COptions.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/win/CMiles.h"
#include "corekit/win/CMilesMusic.h"
#include "corekit/win/CMilesSample.h"
#include "corekit/win/CSampleContainer.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CCommRemoteClient.h"
#include "xClientStartup.h"
#include "xClientSystem.h"

namespace {

CMainClient* s_client = nullptr;

constexpr unsigned long kTimerInterval = 100;
constexpr unsigned long kSampleGap = 110;
constexpr long kMusicString = 10751;
// The position is the sample's id: LoadSamples loads entry 0 as sample 0, and so on.
constexpr long kSampleStrings[3] = { 10750, 10752, 12065 };
constexpr long kPlayerIconsString = 10511;
constexpr const char* kMessageScript = "xrs/message.xrs";
constexpr long kMaxSampleFile = 259;

// The message windows' close buttons.
constexpr long kServerClose = 13;
constexpr long kOwnClose = 15;

// The client's data items; the chunk is left at once.
struct TDataReader {
    // Enters the script's data chunk and leaves it at the end of the scope, so each early return
    // leaves it too. Callers must test entered before they read; the chunk is left only if it was
    // entered.
    CResData* script;
    bool entered;
    explicit TDataReader(CResData* s)
        : script(s)
        , entered(s && s->EnterDataChunk())
    {
    }
    ~TDataReader()
    {
        if (entered)
            script->ExitDataChunk();
    }
    bool Long(const char* name, long* out) { return script->GetItem(name, KLONG, out, KEND) != 0; }
};

}

// Notes which message window was closed and does nothing else. The server's window and the
// client's own have different close controls, so the control's id alone tells them apart.
void MessageWindowCallback(long type, long /*windowId*/, long controlId, long /*value*/, void* data)
{
    CMainClient* client = static_cast<CMainClient*>(data);
    if (!client || type != kGuiReleased)
        return;
    if (controlId == kServerClose)
        client->m_serverClosed = 1;
    else if (controlId == kOwnClose)
        client->m_ownClosed = 1;
}

// Passes the launcher's events on to the steps unchanged. Events that come while there are no
// steps are dropped.
void LauncherCallback(long type, long windowId, long controlId, long value, void* data)
{
    CMainClient* client = static_cast<CMainClient*>(data);
    if (client && client->m_steps)
        client->m_steps->LauncherEvent(*client, type, windowId, controlId, value);
}

// Lets code without a client pointer, such as the login, show a message. Without a client it
// answers 0 and shows nothing.
long ClientMessageBox(const char* title, const char* text, long icon)
{
    return s_client ? s_client->ShowOwnMessage(title, text, icon) : 0;
}

long ClientMessageBoxOpen()
{
    return s_client ? s_client->OwnMessageOpen() : 0;
}

CMainClient::CMainClient()
{
    s_client = this;
}

CMainClient::~CMainClient()
{
    // The lobby goes first because it borrows this client with its options, sounds and music,
    // which must still exist while it ends.
    if (m_steps)
        m_steps->EndLobby(*this);
    RemoveAllTimers();
    CloseMessage(true);
    CloseMessage(false);
    CloseLicenseWindow();
    if (m_launcherWindow)
        m_launcherWindow->Destroy();
    // The local user process is told to exit before it is freed, and after that the node lets go
    // of what it borrowed.
    if (m_upServer)
        m_upServer->Exit();
    m_upServer.reset();
    m_infoNode.Borrow(nullptr);
    if (m_samples) {
        m_samples->Stop(kSampleLauncherLoop);
        m_samples->Stop(kSampleLobbyLoop);
    }
    // The receiver is a member of this object, so the pointer to it must be gone before the
    // members are.
    CServerMessages::SetProcessReceiver(nullptr);
    // Cleared only while it still names this client; a client made later keeps its own entry.
    if (s_client == this)
        s_client = nullptr;
}

CMainClient* CMainClient::Get()
{
    return s_client;
}

// Null when the sample set is not loaded yet or does not know the id, so callers have to test the
// result.
CMilesSample* CMainClient::FindSample(unsigned long id)
{
    return m_samples ? m_samples->FindSample(id) : nullptr;
}

// Returns 0 at the first step that fails and leaves what was already made to the destructor. A
// null or empty casinoHost selects the launcher; with a host the launcher is skipped and the
// client goes on as if it had handed over a real-money choice.
long CMainClient::StartUp(CClientSteps* steps, const char* casinoHost, long casinoPort, const char* chatHost,
                          long chatPort, const char* cashierHost, long cashierPort, const char* proxyText,
                          long autoClick, long directStart)
{
    m_steps = steps;
    CResData* script = ClientScript();
    if (!m_steps || !script)
        return xErrorf("CMainClient::StartUp: No steps or process script");
    m_names.reset(new (std::nothrow) CScriptNames(script));
    m_options.reset(new (std::nothrow) COptions());
    // The names are made before the options because Load looks the options up through them.
    if (!m_names || !m_options || !m_options->Load(m_names.get(), nullptr, nullptr))
        return 0;
    if (CScreenBase* screen = glb->activeScreen) {
        long x = 0, y = 0, w = 0, h = 0;
        screen->GetScreenPos(&x, &y, &w, &h);
        screen->FillRect(x, y, w, h, TRGBA{ 0, 0, 0, 0 });
    }
    if (!casinoHost || !casinoHost[0]) {
        if (!StartLauncher(proxyText, autoClick, directStart))
            return 0;
    } else {
        m_proxies.ParseProxyText(proxyText);
        if (proxyText)
            m_proxies.SetProxyText(proxyText);
        m_casinoHost = casinoHost;
        m_casinoPort = casinoPort;
        // A null host becomes an empty text, since a std::string must not be assigned from null.
        m_chatHost = chatHost ? chatHost : "";
        m_chatPort = chatPort;
        m_cashierHost = cashierHost ? cashierHost : "";
        m_cashierPort = cashierPort;
        m_state = kStateLauncherDown;
        m_launcherState = kLauncherHandedOver;
        m_mode = kModeRealMoney;
    }
    if (!LoadLobbyResources())
        return 0;
    m_messageScript.reset(new (std::nothrow) CResData());
    if (!m_messageScript || !m_messageScript->Load(kMessageScript))
        return xErrorf("Couldn't load message res");
    // Registered only now, so a start that fails on the resources above leaves no receiver behind.
    CServerMessages::SetProcessReceiver(&m_serverMessages);
    AddTimer(kTimerInterval);
    // Comes after the resources, because it switches the sample set that LoadLobbyResources makes.
    ApplyOptions();
    return 1;
}

// Makes the launcher window, leaves it hidden and sets the first launcher state. The steps take
// over from there, through m_state and LauncherCallback.
long CMainClient::StartLauncher(const char* proxyText, long autoClick, long directStart)
{
    CResData* script = ClientScript();
    m_proxies.ParseProxyText(proxyText);
    m_launcherWindow.reset(new (std::nothrow) CDialog());
    if (!m_launcherWindow)
        return xErrorf("CMainClient::StartUp: Failed to create launcher dialogs.");
    if (!m_launcherWindow->Create(script, kLauncherWindow, LauncherCallback, 0, this)) {
        m_launcherWindow.reset();
        return xErrorf("CMainClient::StartUp: Failed to create launcher window.");
    }
    if (CScreenBase* screen = glb->activeScreen) {
        // Flipping is off only while the screen turns grey and the window is hidden, with one
        // handler pass after each of the two. It has to be switched on again before this block
        // ends.
        screen->SetFlipScreen(0);
        screen->SetScreenToPersistentGrey();
        xHandler();
        m_launcherWindow->HideWindow();
        xHandler();
        screen->SetFlipScreen(1);
    }
    TDataReader data(script);
    if (!data.entered)
        return xErrorf("CMainClient::StartUp: Unable to leave VIVU data chunk");
    char define[64] = {};
    // The script gives the name of a control, not its number; GetResId turns it into the id. An
    // unknown name leaves m_autoClick as it was.
    if (script->GetItem("AUTOCLICK", KSTRING, sizeof(define), define, KEND)) {
        long id = 0;
        if (script->GetResId(define, &id))
            m_autoClick = id;
    }
    int on = 0;
    if (script->GetItem("SHOW_LICENSE", KBOOL, &on, KEND))
        m_showLicense = on ? 1 : 0;
    if (script->GetItem("SOUND", KBOOL, &on, KEND))
        m_sound = on ? 1 : 0;
    // Comes after the script's value so that the caller's choice wins; 0 means no choice.
    if (autoClick)
        m_autoClick = autoClick;
    m_state = kStateLauncher;
    m_launcherState = directStart ? kLauncherDirectStart : kLauncherCampaign;
    return 1;
}

// Loads the background, the infodesk's measures, the sounds and the player pictures, and stops at
// the first required one that is missing.
long CMainClient::LoadLobbyResources()
{
    CResData* script = ClientScript();
    const char* backgroundFile = script->GetResString(kBackgroundString);
    m_background.reset(new (std::nothrow) CBitmap());
    // The conversion to the screen's format is asked for only when there is a screen, so a client
    // without one still loads its pictures.
    if (!backgroundFile || !m_background || !m_background->Load(backgroundFile, 0)
        || (glb->activeScreen && !glb->activeScreen->MakeScreenFormat(m_background.get(), 1)))
        return xErrorf("CMainClient::StartUp: Unable to load the background");
    {
        // This reader has a scope of its own so that the chunk is left before LoadSamples enters
        // it again.
        TDataReader data(script);
        if (!data.entered)
            return xErrorf("Couldn't find datachunk in res script");
        if (!data.Long("INFODESK_NUMLINES", &m_infodeskRows))
            return xErrorf("Couldn't find number of infodesk lines");
        if (!data.Long("INFODESK_LINESPACE", &m_infodeskSpacing))
            return xErrorf("Couldn't find number of infodesk linespace");
    }
    // Both must exist before LoadSamples, which uses them without a test.
    m_music.reset(new (std::nothrow) CMilesMusic(nullptr));
    m_samples.reset(new (std::nothrow) CSampleContainer(kSampleGap));
    if (!m_music || !m_samples)
        return xErrorf("CMainClient::StartUp: No music player or sample set");
    if (!LoadSamples())
        return 0;
    TDataReader data(script);
    if (!data.entered)
        return xErrorf("Couldn't find datachunk in res script");
    if (!data.Long("PLAYERICONS_WIDTH", &m_pictureWidth))
        return xErrorf("Couldn't find picture width");
    if (!data.Long("PLAYERICONS_HEIGHT", &m_pictureHeight))
        return xErrorf("Couldn't find picture height");
    if (!data.Long("PLAYERICONS_MALE", &m_picturesMale))
        return xErrorf("Couldn't find picture number of male pictures");
    if (!data.Long("PLAYERICONS_FEMALE", &m_picturesFemale))
        return xErrorf("Couldn't find picture number of female pictures");
    if (!data.Long("PLAYERICONS_OTHER", &m_picturesOther) || !data.Long("NUMVISIBLEGAMES", &m_visibleGames))
        return xErrorf("Couldn't find picture number of other picture");
    // The one optional item here: when it is missing, the value is 0 and the start goes on.
    if (!data.Long("QUICKGAMESTART", &m_quickGame))
        m_quickGame = 0;
    const char* iconsFile = script->GetResString(kPlayerIconsString);
    m_playerIcons.reset(new (std::nothrow) CBitmap());
    if (!iconsFile || !m_playerIcons || !m_playerIcons->Load(iconsFile, 0)
        || (glb->activeScreen && !glb->activeScreen->MakeScreenFormat(m_playerIcons.get(), 1)))
        return xErrorf("CMainClient::StartUp: Unable to load the player icons");
    return 1;
}

// Loads the music, the three short samples and the two loops. A music or short sample that does
// not load is passed over; a launcher loop that fails to load on a working sound device ends the
// start.
long CMainClient::LoadSamples()
{
    CResData* script = ClientScript();
    if (const char* music = script->GetResString(kMusicString))
        m_music->Load(music);
    // Without a sound device nothing loads; the client then runs silent.
    const bool device = CMiles::m_bWaveDeviceOK != 0;
    for (unsigned long id = 0; id < 3; ++id) {
        if (const char* file = script->GetResString(kSampleStrings[id]))
            m_samples->Load(id, file);
    }
    TDataReader data(script);
    if (!data.entered)
        return xErrorf("Couldn't find datachunk in res script");
    struct TLoop {
        const char* item;
        unsigned long id;
        long* loop;
    };
    // Ties each script item to its sample id and to the member that keeps its loop value, so one
    // loop below serves both.
    const TLoop loops[] = { { "LC_SFX", kSampleLauncherLoop, &m_launcherLoop },
                            { "MENU_SFX", kSampleLobbyLoop, &m_lobbyLoop } };
    for (const TLoop& l : loops) {
        char file[kMaxSampleFile + 1] = {};
        long volume = 0;
        long loop = 0;
        // An item that is missing skips the sample and leaves its loop value alone. With the item
        // present, the loop value is stored even if the file then does not load.
        if (!script->GetItem(l.item, KSTRING, sizeof(file), file, KLONG, &volume, KLONG, &loop, KEND))
            continue;
        *l.loop = loop;
        if (!m_samples->Load(l.id, file)) {
            if (device && l.id == kSampleLauncherLoop)
                return xErrorf("CMainClient::StartUp: Failed to load sample (%s)", file);
            continue;
        }
        // The volume belongs to the loaded sample, so it can be set only after Load.
        if (CMilesSample* sample = m_samples->FindSample(l.id))
            sample->SetVolume(volume);
    }
    return 1;
}

void CMainClient::SetMenu(std::unique_ptr<CMenu> menu)
{
    m_menu = std::move(menu);
}

// The node is borrowed, so it must outlive its use here. The server messages get the same link, so
// that both change together.
void CMainClient::SetConnection(CCommNode* node, CCommRemoteClient* link)
{
    m_infoNode.Borrow(node);
    m_link = link;
    m_serverMessages.SetLink(link);
}

// Starts the local user process and then creates the information node under the same id, which is
// how the two find each other. If only the node fails, the process stays until the destructor ends
// it.
long CMainClient::StartForFun(unsigned long forFunCash, double minForFunCash)
{
    m_upServer.reset(new (std::nothrow) CUPServer());
    if (!m_upServer)
        return xErrorf("CMainClient: Unable to make the local user process");
    // Both cash values are set before Start.
    m_upServer->SetForFunCash(forFunCash);
    m_upServer->SetMinForFunCash(minForFunCash);
    if (!m_upServer->Start(111111, kForFunInfoNodeId)) {
        // A half-made local user process serves nothing; its reason stays.
        m_upServer->Exit();
        m_upServer.reset();
        return 0;
    }
    return m_infoNode.Create(kForFunInfoNodeId, m_logFlag);
}

// Despite the name, the answer is whether full screen is offered.
long CMainClient::IsDirectXAvailable() const
{
    return FullScreenOffered();
}

// Takes the player's sound choice over; without the option the former value stays. Sound needs
// both switches: with m_soundOn 1 and m_sound 0 the samples are disabled.
long CMainClient::ApplyOptions()
{
    bool on = true;
    if (m_options && m_options->GetBool(kOptionSoundOn, &on))
        m_soundOn = on ? 1 : 0;
    if (m_samples)
        m_samples->Enable(m_soundOn && m_sound ? 1 : 0);
    return 1;
}

// Plays a sample, or answers 0 when sound is off or no set is loaded. The two loops are treated
// apart: one that is already playing is left running and counts as a success, so repeated calls do
// not restart it.
long CMainClient::PlaySample(unsigned long id, long wait)
{
    if (!m_samples || !m_soundOn || !m_sound)
        return 0;
    if (id == kSampleLauncherLoop || id == kSampleLobbyLoop) {
        if (m_samples->IsPlaying(id))
            return 1;
        // The two loop values are read differently: with 2 the launcher's sample repeats, since
        // anything but 0 does, while the lobby's plays once, since only 1 repeats.
        const int loop = id == kSampleLauncherLoop ? (m_launcherLoop ? 1 : 0) : (m_lobbyLoop == 1 ? 1 : 0);
        return m_samples->Play(id, loop, static_cast<int>(wait));
    }
    return m_samples->Play(id, 0, static_cast<int>(wait));
}

// Only the two loop samples can be stopped here; for another id, or with sound off, the answer is
// 0 and nothing is stopped.
long CMainClient::StopSample(unsigned long id)
{
    if (!m_samples || !m_soundOn || !m_sound)
        return 0;
    if (id != kSampleLauncherLoop && id != kSampleLobbyLoop)
        return 0;
    return m_samples->Stop(id);
}

long CMainClient::SendBalanceCheck()
{
    return m_infoNode.SendBalanceCheck();
}
