/*
 * Runs the lobby screen: it builds the lobby's windows from the client's resource script and turns
 * what the player does there into client states. LoadGameMenu has to succeed before Create, which
 * gives up without a menu. The windows report through LobbyCallback to Event, which mostly records
 * an answer or sets a state on the client instead of doing long work inside the callback. Step
 * then carries out the states that OwnsState accepts, a piece per call, and returns the state to
 * go on with. Menu, options, login record and current state are held by the client, so they are
 * fetched anew and tested for null where they may be absent.
 */
#include "CLobby.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <strings.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "CAlertMessage.h"
#include "CInfoNode.h"
#include "CMainClient.h"
#include "CMenu.h"
#include "common/options/COptions.h"
#include "common/options/xMoneyText.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/xShell.h"
#include "corekit/ansi/xWorkFolder.h"
#include "corekit/ansi/xSystem.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CScrollText.h"
#include "corekit/gui/CSlideShow.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/win/CMilesMusic.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "xClientSystem.h"

namespace {

// Ids of strings in the client's resource script, except kCommonTitleString, which is looked up in
// xrs/common.xrs, and kNewsInterval, which is passed to the news scroller's Start.
constexpr long kWebPageLobby = 10052;
constexpr long kWebPageLauncher = 10053;
constexpr long kBrowserString = 10058;
constexpr long kCurrencyString = 10080;
constexpr long kForFunNews = 10700;
constexpr long kReferPageString = 12100;
constexpr long kReferOnString = 12101;
constexpr long kCommonTitleString = 10000;
constexpr unsigned long kNewsInterval = 20;

// The installer: the one of the working folder (a made working folder links
// the program's own in), else the one beside the program's plug-ins (an
// installed casino); otherwise the one beside the program itself, which the
// shell finds by its name (a staged build).
std::string FindInstaller()
{
    // Order is priority: the first candidate that is a regular file wins.
    std::vector<std::string> candidates{ "install", "install.exe" };
    const std::string modules = xGetProgramModuleFolder();
    if (!modules.empty())
        candidates.push_back(modules + "/install");
    // With an error code passed in, is_regular_file answers false for a path it cannot examine
    // instead of throwing, so the search goes on to the next candidate.
    std::error_code error;
    // A bare name gets "./" in front, so "install" becomes "./install" and names the file in the
    // working folder. The plug-in candidate already holds a slash and is returned unchanged.
    for (const std::string& candidate : candidates)
        if (std::filesystem::is_regular_file(candidate, error))
            return candidate.find('/') == std::string::npos ? "./" + candidate : candidate;
    return "install";
}

// Starts the installer without arguments; a missing or failing one is said
// in a box.
void StartInstaller()
{
    const std::string installer = FindInstaller();
    // The box shows the current error's text, or the fixed sentence when no text can be made from
    // it. The error is cleared afterwards because the player has now been told.
    if (!xExecuteFile(installer.c_str(), "")) {
        char text[kErrorTextSize] = {};
        if (!glb->error.CreateErrorString(text, sizeof(text)))
            std::snprintf(text, sizeof(text), "The installer cannot be started.");
        ClientMessageBox("Error", text, 0);
        glb->error.Clear();
        return;
    }
    xSleep(250);
}

// Main states the lobby sends the client to.
enum : unsigned long {
    // The values are the client's own state numbers, shared with its other states such as
    // kStateLobby, so they can't be renumbered here alone. OwnsState also relies on the three
    // refer states being consecutive, 34 to 36.
    kStateInfodesk = 14,
    kStateWebLobby = 16,
    kStateWebLauncher = 17,
    kStateInfodeskClose = 18,
    kStateJoinTable = 21,
    kStateMemberInfo = 24,
    kStateScroll = 25,
    kStateScrolling = 26,
    kStateCashier = 28,
    kStateMusicFolder = 33,
    kStateReferOpen = 34,
    kStateReferShown = 35,
    kStateReferClose = 36,
};

// Takes null, so the result of a GetCtrl can be passed in untested.
void Redraw(CControlBase* control)
{
    if (!control)
        return;
    control->Invalidate();
    control->Validate();
}

// A null window or an id the window does not have is passed over. Callers rely on this when they
// hand in GetOptionsWindow() or m_second.get() unchecked.
void SetControlState(CDialog* window, long id, long state)
{
    if (CControlBase* control = window ? window->GetCtrl(id) : nullptr) {
        control->SetState(state);
        Redraw(control);
    }
}

// Two id ranges count as game buttons, 220 to 224 and 3500 to 3509, both ends included, plus the
// preview picture. Event must test this before its switch, as these ids have no case there.
bool IsGameButton(long id)
{
    return (id >= 220 && id <= 224) || id == kMenuPreview || (id >= 3500 && id <= 3509);
}

}

CLobby::CLobby(CMainClient& client)
    : m_client(client)
{
}

// What works on the windows ends before the windows do: first the mover that slides the options,
// then the slide shows, which were created on controls of m_main. The options window is not
// destroyed here because it is reached through COptions and not held by the lobby.
CLobby::~CLobby()
{
    m_mover.Exit();
    for (auto& show : m_slideShows)
        show->Stop();
    for (auto* window : { m_question.get(), m_refer.get(), m_second.get(), m_main.get() })
        if (window)
            window->Destroy();
}

// data is the lobby pointer given when the window or the menu's scroll was created; an event
// without it is dropped.
void LobbyCallback(long type, long windowId, long controlId, long value, void* data)
{
    if (auto* lobby = static_cast<CLobby*>(data))
        lobby->Event(type, windowId, controlId, value);
}

// The new menu is filled completely before it is handed to the client, so a failed load returns 0
// and leaves the client's present menu as it was.
long CLobby::LoadGameMenu()
{
    auto menu = std::make_unique<CMenu>();
    const std::vector<std::string>* installed = m_client.GetInstalledGames();
    // Until a file check has reported, every game of the list counts as
    // installed.
    std::vector<std::string> all;
    // The list is declared outside this block because installed points to it until LoadGames has
    // returned.
    if (!installed) {
        all = CMenu::ListNames(kGamesFile);
        installed = &all;
    }
    if (!menu->LoadGames(kGamesFile, installed, nullptr))
        return 0;
    m_client.SetMenu(std::move(menu));
    return 1;
}

// Paints the background into the screen's persistent layer at 800 by 600. Returns 0 when there is
// no active screen or background, or when the screen refuses persistent mode.
long CLobby::DrawBackground()
{
    CScreenBase* screen = glb->activeScreen;
    CBitmap* background = m_client.GetBackground();
    if (!screen || !background)
        return 0;
    if (screen->SetPersistent(1) != 1 || screen->SetPersistentMode(1) != 1)
        return 0;
    screen->DrawBitmapPersistent(background, 0, 0, 0, 0, 800, 600, 0, 0);
    screen->CachePersistentBitmap();
    return 1;
}

CDialog* CLobby::GetOptionsWindow()
{
    COptions* options = m_client.GetOptions();
    return options ? options->GetDialog() : nullptr;
}

// Creates the lobby's two windows and has the options store open the third. ApplyOptions comes
// last, since it also sets a button inside the options window. On failure, windows already made
// stay in their members until they are replaced or the lobby is destroyed.
long CLobby::CreateWindows()
{
    CResData* script = ClientScript();
    m_main.reset(new (std::nothrow) CDialog());
    if (!m_main || !m_main->Create(script, kLobbyWindow, LobbyCallback, 0, this))
        return xErrorf("CMainClient::CreateMyGUI: Unable to create the lobby window");
    m_second.reset(new (std::nothrow) CDialog());
    if (!m_second || !m_second->Create(script, kLobbySecondWindow, LobbyCallback, 0, this))
        return xErrorf("CMainClient::CreateMyGUI: Unable to create the second lobby window");
    COptions* options = m_client.GetOptions();
    if (!options || !options->ShowWin(script, kLobbyOptionsWindow, 0, 0, LobbyCallback, 0, this))
        return xErrorf("CMainClient::CreateMyGUI: Unable to create the options window");
    CDialog* window = options->GetDialog();
    SetControlState(window, kLobbyOptionsClose, XGUI_DISABLED);
    // The position from the script is kept as the place the options slide up to, so it must be
    // read before the next line moves the window out of view.
    window->GetPos(m_optionsX, m_optionsY);
    window->SetPos(m_optionsX, kOptionsHiddenY);
    ApplyOptions();
    return 1;
}

// Builds the lobby in order of need: windows first, since slide shows and menu attach to controls
// of m_main, and the news and balance at the end, since they write into those controls. Any
// failure returns through xErrorf or with 0 and stops the rest.
long CLobby::Create()
{
    CResData* script = ClientScript();
    CMenu* menu = m_client.GetMenu();
    if (!script || !menu)
        return xErrorf("CMainClient::CreateMyGUI: No game menu");
    if (!CreateWindows())
        return 0;
    long slideShows = 0;
    long visible = 0;
    // The two counts are read between entering and leaving the data chunk, and the chunk is left
    // before the slide shows and the menu use the same script.
    if (!script->EnterDataChunk())
        return xErrorf("Couldn't find datachunk in res script");
    script->GetItem("NUM_SLIDESHOWS", KLONG, &slideShows, KEND);
    script->GetItem("NUMVISIBLEGAMES", KLONG, &visible, KEND);
    if (!script->ExitDataChunk())
        return xErrorf("Couldn't exit data chunk");
    m_slideShows.clear();
    // Slide show i pairs the script entry SLIDESHOW_i with control kLobbySlideShow + i, so i = 2
    // joins SLIDESHOW_2 to kLobbySlideShow + 2. A show enters the list only once it is created and
    // started.
    for (long i = 0; i < slideShows; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "SLIDESHOW_%ld", i);
        auto show = std::make_unique<CSlideShow>();
        CControlBase* control = m_main->GetCtrl(kLobbySlideShow + i);
        if (!control || !show->Create(control, script, name, nullptr, nullptr))
            return xErrorf("CMainClient::CreateMyGUI: Unable to create slide show %ld", i);
        show->Start();
        m_slideShows.push_back(std::move(show));
    }
    menu->SetBackdrop(m_client.GetBackground());
    if (!menu->CreateScroll(visible, script, m_main.get(), LobbyCallback, this))
        return xErrorf("CMainClient::CreateMyGUI: Failed to create scroll.");
    menu->UpdateButtons();
    // The preview shows only while the pointer is over a table game.
    if (menu->GetIconPreMode() == 0)
        SetControlState(m_main.get(), kMenuPreview, XGUI_HIDDEN);
    menu->ShowFirstPreview();
    // Blanks the places that have no game. With 10 visible places and 7 games, i runs over 7, 8
    // and 9; with 10 games or more the loop does nothing.
    for (long i = menu->GetGameCount(); i < visible; ++i) {
        // The buttons sit in the menu's games window if it has one, else in the main window, while
        // the labels are looked up in the main window in both cases.
        CDialog* window = menu->GetGamesWindow() ? menu->GetGamesWindow() : m_main.get();
        for (CControlBase* control : { window->GetCtrl(CMenu::ButtonId(i)), m_main->GetCtrl(kLobbyLabel + i) }) {
            if (!control)
                continue;
            control->SetState(XGUI_DISABLED);
            // -1 has all bits set, so the old flags go before the transparent flag is set as the
            // sole one.
            control->RemoveFlag(-1);
            control->SetFlag(CNTRL_TRANSPARENT);
            Redraw(control);
        }
    }
    // The refer button stays visible only if the resource string reads "ON", in upper or lower
    // case, and the client plays for real money; a missing string hides it.
    const char* refer = script->GetResString(kReferOnString);
    if (!(refer && strcasecmp(refer, "ON") == 0 && m_client.GetMode() == kModeRealMoney))
        SetControlState(m_main.get(), kLobbyRefer, XGUI_HIDDEN);
    // Must come before ShowBalance below, which formats the cash with m_currency.
    m_currency.SetCurrency(script->GetResString(kCurrencyString));

    StartNews();
    ShowBalance(LoginNick(), m_client.GetLoginRecord().cash);
    return 1;
}

// The news control may be in either window, and the main one is tried first. The result is null if
// there is none or if the control is of another type, so callers test it.
CScrollText* CLobby::GetNews()
{
    CControlBase* news = m_main ? m_main->GetCtrl(kLobbyNews) : nullptr;
    if (!news && m_second)
        news = m_second->GetCtrl(kLobbyNews);
    return dynamic_cast<CScrollText*>(news);
}

// Play for fun shows the text from the resources, falling back to the login record's message if
// that string is missing; other modes use the message directly. An empty text is not set, but the
// scroller is started all the same.
void CLobby::StartNews()
{
    CScrollText* scroll = GetNews();
    if (!scroll)
        return;
    CResData* script = ClientScript();
    const char* welcome =
        m_client.GetMode() == kModeForFun && script ? script->GetResString(kForFunNews) : nullptr;
    // The control keeps its own copy; a stop frees it, so every start sets it.
    std::string text = welcome ? welcome : m_client.GetLoginRecord().message;
    if (!text.empty())
        scroll->SetText(text.data());
    scroll->Start(kNewsInterval);
}

// Undone by LeaveJoinTable, which fills and restarts the news and, through ApplyOptions, the loop
// sound.
void CLobby::EnterJoinTable()
{
    m_client.StopSample(kSampleLobbyLoop);
    if (CScrollText* scroll = GetNews())
        scroll->Stop();
}

void CLobby::LeaveJoinTable()
{
    StartNews();
    if (CMenu* menu = m_client.GetMenu())
        if (CAlertMessage* alert = menu->GetAlert())
            alert->Restart();
    // Plays the loop sound again as the options allow.
    ApplyOptions();
}

// m_pressedButton is the last game button Event saw, with a click on the preview stored as 220.
// Nothing is hidden unless the menu confirms both that this button has a preview and that previews
// follow the highlight.
void CLobby::HidePressedPreview()
{
    CMenu* menu = m_client.GetMenu();
    if (menu && menu->CheckPreview(m_pressedButton) == 1 && menu->IsPreviewOnHighlight() == 1)
        menu->HidePreview(m_pressedButton);
}

// Shows or hides the lobby as a whole. The options window follows the second window, and the
// menu's games window gets the same flag last in both directions.
void CLobby::Show(long show)
{
    CScreenBase* screen = glb->activeScreen;
    CDialog* options = GetOptionsWindow();
    if (show) {
        // The join table's or a game's script may have taken the default
        // font with it: the lobby's windows without a font of their own (the
        // quit question among them) would show no text.
        RestoreClientDefaults();
        DrawBackground();
        xHandler();
        if (m_main)
            m_main->ShowWindow();
        if (m_second) {
            m_second->ShowWindow();
            if (COptions* store = m_client.GetOptions())
                store->Reset();
            if (options)
                options->ShowWindow();
        }
    } else {
        if (screen)
            screen->SetScreenToPersistentGrey();
        xHandler();
        if (m_main)
            m_main->HideWindow();
        if (m_second) {
            m_second->HideWindow();
            if (options)
                options->HideWindow();
        }
    }
    if (CMenu* menu = m_client.GetMenu())
        menu->ShowGamesWindow(show);
}

// Both the lobby's flag and the client's answer are reset first, so a reply to an earlier question
// can't count for this one. If the window cannot be created, the forced poll clears it away and 0
// is returned.
long CLobby::OpenConfirmDialog(long windowId)
{
    m_answered = 0;
    m_client.SetAnswer(0);
    m_question.reset(new (std::nothrow) CDialog());
    if (m_question && m_question->Create(ClientScript(), windowId, LobbyCallback, 0, this))
        return 1;
    PollConfirmDialog(1);
    return 0;
}

// Returns 1 while the question is open and unanswered, and 0 once it is closed. Event only records
// the answer, so the dialog is destroyed here and not inside its own callback. With force the
// question is closed even without an answer.
long CLobby::PollConfirmDialog(long force)
{
    // An end that no one can be asked about (a terminate signal, a window
    // gone) answers the open question itself.
    if (m_question && !m_answered && xDoQuitUnasked()) {
        m_answered = 1;
        m_client.SetAnswer(1);
    }
    if (!m_answered && !force && m_question)
        return 1;
    if (m_question)
        m_question->Destroy();
    m_question.reset();
    return 0;
}

// Balance and referral news are independent and may come in the same call.
void CLobby::InfoNews(const TInfoNodeNews& news)
{
    if (news.haveBalance)
        ShowBalance(LoginNick(), news.cash);
    if (news.haveReferral) {
        CResData* script = ClientScript();
        const char* text = news.referralSent ? script->GetResString(12103) : news.referralText.c_str();
        ClientMessageBox(script->GetResString(12102), text, 0);
        // Only an open refer window is sent on to close. ReferStep then waits in kStateReferClose
        // until the client's message box is gone, so the player can read the result first.
        if (m_client.GetState() == kStateReferShown)
            m_client.SetState(kStateReferClose);
    }
}

// An empty nick becomes null, which ShowBalance turns into "FOR FUN". The pointer leads into the
// login record and holds only while the nick there is unchanged.
const char* CLobby::LoginNick()
{
    const std::string& nick = m_client.GetLoginRecord().nick;
    return nick.empty() ? nullptr : nick.c_str();
}

long CLobby::ShowBalance(const char* nick, double cash)
{
    if (!m_main)
        return 0;
    m_main->PutText(kLobbyNick, nick ? nick : "FOR FUN");
    char* buffer = m_main->GetTextBuffer(kLobbyCash, 0);
    const long size = m_main->GetTextBufferSize(kLobbyCash);
    // The amount is written straight into the control's own buffer, which is why a redraw has to
    // follow. A buffer under 10 characters is left alone, and 1 is still returned.
    if (buffer && size >= 10) {
        buffer[0] = 0;
        xCreateMoneyStr(m_currency, buffer, static_cast<size_t>(size), cash);
        Redraw(m_main->GetCtrl(kLobbyCash));
    }
    return 1;
}

long CLobby::SelectMenuGame(long number)
{
    CMenu* menu = m_client.GetMenu();
    // number counts the visible buttons from 1. With GetFirst() at 4, button 2 selects game 4 + 2
    // - 1 = 5, so the choice follows the scroll position.
    return menu ? menu->SelectGame(menu->GetFirst() + number - 1) : 0;
}

void CLobby::Click()
{
    m_client.PlaySample(kSampleClick, 0);
}

// Goes by the stored music source; a missing store or value disables the button. Event sets the
// same button directly while the player is still choosing, before the choice is stored.
void CLobby::SetMusicFolderButton()
{
    COptions* options = m_client.GetOptions();
    long source = 0;
    const bool folder = options && options->GetLong(kOptionMusicSource, &source) && source == kOptionMusicFolderChoice;
    SetControlState(GetOptionsWindow(), kOptionMusicFolder, folder ? XGUI_RELEASED : XGUI_DISABLED);
}

// Brings music, sounds and the folder button in line with the stored options, then saves them. It
// runs when the windows are made, on return from the join table and when the options are closed.
long CLobby::ApplyOptions()
{
    COptions* options = m_client.GetOptions();
    if (!options)
        return 0;
    if (CMilesMusic* music = m_client.GetMusic()) {
        long source = 0;
        options->GetLong(kOptionMusicSource, &source);
        // Source and folder are set before the music is resumed or paused below.
        music->SetJukebox(source == kOptionMusicFolderChoice ? 1 : 0);
        if (const char* folder = options->GetString(kOptionMusicFolder))
            music->SetExtraMusicPath(folder);
        bool on = true;
        options->GetBool(kOptionMusicOn, &on);
        if (on)
            music->Resume();
        else
            music->Pause();
    }
    SetMusicFolderButton();
    bool sound = true;
    options->GetBool(kOptionSoundOn, &sound);
    if (!sound) {
        // The loops stop while the client still counts sound on.
        m_client.StopSample(kSampleLauncherLoop);
        m_client.StopSample(kSampleLobbyLoop);
    }
    m_client.ApplyOptions();
    // Started after the client has applied its own options, the reverse of the stopping order
    // above. From kLauncherHandedOver onwards the lobby's loop plays, before that the launcher's.
    if (sound)
        m_client.PlaySample(m_client.GetLauncherState() >= kLauncherHandedOver ? kSampleLobbyLoop
                                                                                 : kSampleLauncherLoop,
                            0);
    options->Save();
    return 1;
}

void CLobby::SlideOptions(long up)
{
    CDialog* window = GetOptionsWindow();
    if (!window)
        return;
    // The lobby's window covers the screen and stands in front once it was
    // clicked: its buttons under the options (the cashier's) would show over
    // them and take their clicks. While up, the options stand in front and
    // a click on the lobby leaves the lobby behind them.
    CWinCtrl* manager = glb ? glb->winCtrl : nullptr;
    if (up && manager)
        manager->PutInFront(window);
    if (m_main) {
        if (up)
            m_main->SetFlag(XWIN_STAYBEHIND);
        else
            m_main->RemoveFlag(XWIN_STAYBEHIND);
    }
    // Only the height changes: up goes to the saved m_optionsY, down to kOptionsHiddenY. The two
    // buttons swap below, so the opener is disabled while the options are up and the closer while
    // they are down.
    m_mover.MoveWindow(window, m_optionsX, up ? m_optionsY : kOptionsHiddenY, kOptionsSlideSteps);
    SetControlState(m_second.get(), kLobbyOptions, up ? XGUI_DISABLED : XGUI_RELEASED);
    SetControlState(window, kLobbyOptionsClose, up ? XGUI_RELEASED : XGUI_DISABLED);
}

long CLobby::SendReferAFriend()
{
    if (m_referSent || !m_refer)
        return 0;
    const char* name = m_refer->GetTextBuffer(kReferName, 0);
    const char* mail = m_refer->GetTextBuffer(kReferMail, 0);
    if (!name || !name[0] || !mail || std::strlen(mail) <= 5 || !std::strchr(mail, '@'))
        return 0;
    if (!m_client.GetInfoNode().SendReferAFriend(name, mail))
        return 0;
    // Set only after a successful send, so a failed one can be tried again. Once set, further
    // sends are refused until ReferStep opens a new window.
    m_referSent = 1;
    return 1;
}

// Entry point for the events of the lobby's windows and the menu. The menu sees each event first,
// whatever its type; after that the lobby acts on music source changes and on released controls.
void CLobby::Event(long type, long windowId, long controlId, long value)
{
    CMenu* menu = m_client.GetMenu();
    if (menu)
        menu->GuiEvent(type, windowId, controlId, value);
    const unsigned long state = m_client.GetState();
    if ((type == kGuiCheckedEvent || type == kGuiUncheckedEvent || type == kGuiRadioChecked) && (controlId == kOptionOwnMusic || controlId == kOptionMusicFolderChoice)
        && state == kStateLobby) {
        // The event says what the choice becomes: a radio button takes its
        // new state only after it told the window, so its flags still show
        // the old choice here.
        const bool checked = type != kGuiUncheckedEvent;
        // Each of the two radio buttons implies the other's state: kOptionOwnMusic being unchecked
        // gives checked = false and therefore folder = true, the same result as the folder choice
        // being checked.
        const bool folder = controlId == kOptionMusicFolderChoice ? checked : !checked;
        SetControlState(GetOptionsWindow(), kOptionMusicFolder, folder ? XGUI_RELEASED : XGUI_DISABLED);
        return;
    }
    if (type != kGuiReleased)
        return;
    if (IsGameButton(controlId)) {
        // The preview has no place of its own in the list, so it stands for button 220.
        // SelectMenuGame counts from 1, hence the + 1 on the index.
        m_pressedButton = controlId == kMenuPreview ? 220 : controlId;
        Click();
        if (menu)
            SelectMenuGame(CMenu::ButtonIndex(m_pressedButton) + 1);
        m_client.SetJoinTableMusic(nullptr);
        m_client.SetState(kStateJoinTable);
        return;
    }
    switch (controlId) {
    case 101:
    case 106:
        Click();
        // 101 answers 1 and 106 answers 2; 0 means not answered yet. PollConfirmDialog closes the
        // window once m_answered is set.
        m_client.SetAnswer(controlId == 101 ? 1 : 2);
        m_answered = 1;
        break;
    case 201:
    case 208:
        Click();
        m_client.SetState(kStateInfodesk);
        break;
    case 202:
    case 209:
        Click();
        if (state != kStateCashier)
            m_client.SetState(kStateCashier);
        break;
    case 203:
    case 213:
        Click();
        m_client.SetState(kStateWebLobby);
        break;
    case 206:
        Click();
        m_client.SetState(kStateWebLauncher);
        break;
    case kLobbyOptions:
        Click();
        SlideOptions(1);
        break;
    case kLobbyRefer:
        Click();
        m_client.SetState(kStateReferOpen);
        break;
    case kLobbyOptionsClose:
        Click();
        // The dialog's choices are taken over before ApplyOptions, which reads them back from the
        // store and saves them.
        if (COptions* options = m_client.GetOptions())
            options->GetDlgState();
        SlideOptions(0);
        ApplyOptions();
        break;
    case kLobbyInstaller: {
        Click();
        CResData common;
        if (common.Load("xrs/common.xrs")) {
            const char* title = common.GetResString(kCommonTitleString);
            // An installer window that is already open is brought to the front instead of starting
            // a second one. title points into common, so it is used while common is still alive.
            if (title && xFindWindow(title)) {
                xSetForegroundWindow(title);
            } else {
                StartInstaller();
            }
        }
        break;
    }
    case kMenuBack:
    case kMenuForward:
        Click();
        if (menu) {
            // This only sets the direction, 1 for forward and 0 for back; Step draws the movement
            // over the following calls.
            menu->Scroll(controlId == kMenuForward ? 1 : 0);
            m_client.SetState(kStateScroll);
        }
        break;
    case XCNTRL_CLOSE:
        // A close is ignored once quitting has been requested, asked about or decided, so repeated
        // clicks don't start the question over.
        if (state != kStateQuitRequested && state != kStateQuestion && state != kStateQuit) {
            Click();
            m_client.SetState(kStateQuitRequested);
        }
        break;
    case 3101:
        Click();
        m_client.SetState(kStateInfodeskClose);
        break;
    case 3102:
        Click();
        m_client.SetState(kStateMemberInfo);
        break;
    case kMenuSlideGames:
        Click();
        if (menu)
            menu->MoveGamesWindow();
        break;
    case kReferPage:
        xShowURL(ClientScript()->GetResString(kReferPageString));
        break;
    case kReferSend:
        if (!m_client.OwnMessageOpen())
            SendReferAFriend();
        break;
    case kReferClose:
        m_client.SetState(kStateReferClose);
        break;
    case kOptionMusicFolder:
        if (state == kStateLobby) {
            Click();
            m_client.SetState(kStateMusicFolder);
        }
        break;
    default:
        break;
    }
}

// Must agree with Step: a state added to one needs its place in the other, because Step passes
// whatever it has no case for to ReferStep, whose default closes the refer window.
bool CLobby::OwnsState(unsigned long state)
{
    return state == kStateWebLobby || state == kStateWebLauncher || state == kStateScroll
        || state == kStateScrolling || (state >= kStateReferOpen && state <= kStateReferClose);
}

// Returns the lobby state whether or not the page opened. On failure the box includes the page's
// address, and missing strings are replaced by "" since a null may not be passed for %s.
unsigned long ShowClientWebPage(long stringId)
{
    CResData* script = ClientScript();
    const char* page = script->GetResString(stringId);
    if (!page || !xShowURL(page)) {
        const char* browser = script->GetResString(kBrowserString);
        char text[1024];
        std::snprintf(text, sizeof(text), "%s %s", browser ? browser : "", page ? page : "");
        ClientMessageBox("Failed to find browser", text, 0);
    }
    return kStateLobby;
}

// Takes the refer window from open through shown to close. The lobby is hidden while the window is
// up and shown again on both ways out, including when the window cannot be created.
unsigned long CLobby::ReferStep(unsigned long state)
{
    switch (state) {
    case kStateReferOpen:
        Show(0);
        m_refer.reset(new (std::nothrow) CDialog());
        if (m_refer && m_refer->Create(ClientScript(), kReferWindow, LobbyCallback, 0, this)) {
            m_referSent = 0;
            return kStateReferShown;
        }
        ClientMessageBox("Error creating \"refer-a-friend\" window", "Resource data is missing!", 0);
        Show(1);
        m_refer.reset();
        return kStateLobby;
    case kStateReferShown:
        // Stays here from call to call until an event or InfoNews sets kStateReferClose, or the
        // player wants to quit, which closes this window first.
        return xDoUserWantToQuit() ? kStateReferClose : kStateReferShown;
    default:
        if (m_client.OwnMessageOpen())
            return kStateReferClose;
        if (m_refer)
            m_refer->Destroy();
        m_refer.reset();
        Show(1);
        m_client.GetInfoNode().SendNavigator(1);
        return kStateLobby;
    }
}

// Does one piece of work for the given state and returns the state for the next call; returning
// the same state means there is more to do.
unsigned long CLobby::Step(unsigned long state)
{
    CMenu* menu = m_client.GetMenu();
    switch (state) {
    case kStateWebLobby:
        return ShowClientWebPage(kWebPageLobby);
    case kStateWebLauncher:
        return ShowClientWebPage(kWebPageLauncher);
    case kStateScroll:
        if (!menu)
            return kStateLobby;
        // The buttons are hidden for the whole scroll and come back when ScrollStep returns 0.
        // Leaving kStateScrolling by another way would skip RestoreButtons.
        menu->HideButtons();
        menu->DrawScroll();
        return kStateScrolling;
    case kStateScrolling:
        if (!menu)
            return kStateLobby;
        menu->DrawScroll();
        if (menu->ScrollStep() != 0)
            return kStateScrolling;
        menu->RestoreButtons();
        return kStateLobby;
    default:
        return ReferStep(state);
    }
}
