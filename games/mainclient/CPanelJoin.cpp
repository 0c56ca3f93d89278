/*
 * Runs the frame windows around the join table: three dialogs made from one panel script, plus an
 * optional chat box and an optional sliding options window. Init has to come first, since it
 * stores the script and the callbacks the other methods use. Window events come in through
 * PanelCallback, which hands them to Event with the panel as its data pointer. Event then runs the
 * caller's callbacks, slides the options window or raises the exit flag that the owner polls. Exit
 * takes everything down again and forgets the borrowed script.
 */
#include "CPanelJoin.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "common/options/COptions.h"
#include "common/options/CScriptNames.h"
#include "common/table/panel/CChatDisplay.h"
#include "corekit/SGlobals.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/xErrorf.h"

namespace {

constexpr long kRoomUsersString = 450;
constexpr long kVipUsersString = 451;
// These built-in texts step in when the script's string is missing or its conversions do not fit
// the values.
constexpr const char* kRoomUsersText = "Room %ld Users %ld";
constexpr const char* kVipUsersText = "VIP Room Users %ld";
// The user count line needs room for its longest form.
constexpr long kMinUsersBuffer = 20;
// The options window waits just below the screen.
constexpr long kOptionsHiddenY = 600;

// Copies the pattern and replaces each "%ld" with the next value: "Room %ld Users %ld" with 3 and
// 12 gives "Room 3 Users 12". The pattern comes from a script, so it is parsed here and not given
// to printf, where a wrong conversion would read arguments that are not there. out is written only
// on success.
bool FillLongs(const char* pattern, std::initializer_list<long> values, std::string* out)
{
    if (!pattern)
        return false;
    std::string text;
    auto next = values.begin();
    for (const char* p = pattern; *p; ++p) {
        if (*p != '%') {
            text += *p;
        } else if (p[1] == '%') {
            text += '%';
            ++p;
        } else if (p[1] == 'l' && p[2] == 'd' && next != values.end()) {
            // The loop's own ++p skips the '%', so two more steps pass the "ld".
            text += std::to_string(*next++);
            p += 2;
        } else {
            // Reached by a foreign conversion, a lone '%' at the end, or one "%ld" more than there
            // are values.
            return false;
        }
    }
    // Values left over mean the pattern has too few places, and it is refused as well.
    if (next != values.end())
        return false;
    *out = text;
    return true;
}

// data is the this pointer that Init and MakeOptions pass along when they create the windows.
void PanelCallback(long type, long windowId, long controlId, long /*value*/, void* data)
{
    static_cast<CPanelJoin*>(data)->Event(type, windowId, controlId);
}

}

CPanelJoin::CPanelJoin() = default;

// Needs a successful script from Init. If the display cannot start it is dropped again, so
// UpdateChat keeps answering 0 and Hide and Show pass it by.
long CPanelJoin::StartChat(CChatClient* chat)
{
    if (!m_script || !chat)
        return xErrorf("CPanelJoin::StartChat: No panel or chat client");
    m_chat = std::make_unique<CChatDisplay>();
    if (!m_chat->Init(m_script, kPanelChatWindow, chat, nullptr)) {
        m_chat.reset();
        return 0;
    }
    return 1;
}

long CPanelJoin::UpdateChat(const char* line)
{
    return m_chat ? m_chat->UpdateChat(line) : 0;
}

CPanelJoin::~CPanelJoin()
{
    Exit();
}

// When a window cannot be created the ones made before it stay in their members until Exit or the
// destructor destroys them.
long CPanelJoin::Init(CResData* script, void (*help)(void*), void (*click)(void*), void* user)
{
    if (!script)
        return xErrorf("Couldn't load panel resdata");
    m_script = script;
    m_help = help;
    m_click = click;
    m_user = user;
    m_exit = 0;
    m_scroll = std::make_unique<CDialog>();
    m_users = std::make_unique<CDialog>();
    m_buttons = std::make_unique<CDialog>();
    if (!m_scroll->Create(script, kPanelScrollWindow, PanelCallback, 0, this)
        || !m_buttons->Create(script, kPanelButtonsWindow, PanelCallback, 0, this)
        || !m_users->Create(script, kPanelUsersWindow, PanelCallback, 0, this))
        return 0;
    // A script without the options window is valid; the options button then does nothing beyond
    // the click callback.
    return script->GetResName(kPanelOptionsWindow) ? MakeOptions() : 1;
}

// Reads the raised position from the script, loads the option store and parks the window off
// screen with its close button disabled.
long CPanelJoin::MakeOptions()
{
    long upY = 0;
    const bool data = m_script->EnterDataChunk();
    const bool found = data && m_script->GetItem("PANELRIGHTUPY", KLONG, &upY, KEND);
    // The chunk is left before the result is judged, so an absent item does not leave the script
    // inside it.
    if (data)
        m_script->ExitDataChunk();
    if (!found)
        return xErrorf("CPanelJoin: No \"PANELRIGHTUPY\" in the panel script");
    m_upY = upY;
    // A store of its own for the window; the choice goes to the caller,
    // who keeps the options (it never writes the options file itself).
    m_names = std::make_unique<CScriptNames>(m_script);
    m_options = std::make_unique<COptions>();
    if (!m_options->Load(m_names.get(), "JoinTable", "")
        || !m_options->ShowWin(m_script, kPanelOptionsWindow, 0, 0, PanelCallback, 0, this))
        return 0;
    CDialog* window = m_options->GetDialog();
    long y = 0;
    // Only x is kept from the script's placement, since the slide is purely vertical; y is
    // replaced by the hidden position.
    window->GetPos(m_optionsX, y);
    window->SetPos(m_optionsX, kOptionsHiddenY);
    if (CControlBase* close = window->GetCtrl(kPanelOptionsClose))
        close->SetState(XGUI_DISABLED);
    m_optionsUp = 0;
    return 1;
}

// Call it after Init: without the options window only the callback is stored and the two values
// are dropped. An option that SetBool does not accept is entered as a user-level default instead.
void CPanelJoin::SetApply(void (*apply)(void*, long, long), long music, long sound)
{
    m_apply = apply;
    if (!m_options)
        return;
    // The window is the store's; what it shows is the caller's.
    for (const auto& [id, on] : { std::pair<long, long> { kOptionMusicOn, music }, { kOptionSoundOn, sound } })
        if (!m_options->SetBool(id, on != 0))
            m_options->SetDefaultBool(id, on != 0, COptions::kLevelUser);
    m_options->RefreshWin();
}

CDialog* CPanelJoin::GetOptionsWindow()
{
    return m_options ? m_options->GetDialog() : nullptr;
}

// Moves the window to m_upY or back to y 600 and swaps the buttons: while it is up the panel's
// options button is disabled and the close button works, and the other way round when it is down.
void CPanelJoin::SlideOptions(long up)
{
    CDialog* window = GetOptionsWindow();
    if (!window)
        return;
    // The room under it stays behind (a click on it does not lift it).
    if (up && glb && glb->winCtrl)
        glb->winCtrl->PutInFront(window);
    m_mover.MoveWindow(window, m_optionsX, up ? m_upY : kOptionsHiddenY, kPanelOptionsSlideSteps);
    if (CControlBase* options = m_buttons ? m_buttons->GetCtrl(kPanelOptions) : nullptr)
        options->SetState(up ? XGUI_DISABLED : XGUI_RELEASED);
    if (CControlBase* close = window->GetCtrl(kPanelOptionsClose))
        close->SetState(up ? XGUI_RELEASED : XGUI_DISABLED);
    m_optionsUp = up;
}


// The mover goes first because it was given the options window, and the options go before m_names,
// whose raw pointer they were loaded with. The destructor calls this again after an explicit Exit,
// hence the checks and resets.
long CPanelJoin::Exit()
{
    m_mover.Exit();
    if (m_options) {
        m_options->Exit();
        m_options.reset();
    }
    m_names.reset();
    if (m_chat)
        m_chat->Exit();
    m_chat.reset();
    for (auto* dialog : { &m_users, &m_buttons, &m_scroll })
        if (*dialog) {
            (*dialog)->Destroy();
            dialog->reset();
        }
    m_script = nullptr;
    return 1;
}

long CPanelJoin::Hide()
{
    for (auto* dialog : { &m_users, &m_buttons, &m_scroll })
        if (*dialog)
            (*dialog)->HideWindow();
    if (CDialog* chat = m_chat ? m_chat->GetDialog() : nullptr)
        chat->HideWindow();
    if (CDialog* options = GetOptionsWindow())
        options->HideWindow();
    return 1;
}

long CPanelJoin::Show()
{
    for (auto* dialog : { &m_users, &m_buttons, &m_scroll })
        if (*dialog)
            (*dialog)->ShowWindow();
    if (CDialog* chat = m_chat ? m_chat->GetDialog() : nullptr)
        chat->ShowWindow();
    if (CDialog* options = GetOptionsWindow())
        options->ShowWindow();
    return 1;
}

// Room 0 stands for the VIP room, which shows only the user count. A missing window or a text
// buffer under 20 characters counts as nothing to do and still returns 1.
long CPanelJoin::SetRoomUsers(long room, long users)
{
    if (!m_users || m_users->GetTextBufferSize(kPanelUsersText) < kMinUsersBuffer)
        return 1;
    std::string text = room != 0
        ? xFormatLongs(m_script->GetResString(kRoomUsersString), kRoomUsersText, { room, users })
        : xFormatLongs(m_script->GetResString(kVipUsersString), kVipUsersText, { users });
    return xPutControlText(m_users.get(), kPanelUsersText, text);
}

void CPanelJoin::Event(long type, long windowId, long controlId)
{
    if (type == kGuiReleased && windowId == kPanelOptionsWindow && controlId == kPanelOptionsClose && m_options) {
        if (m_click)
            m_click(m_user);
        // The window's state is taken before the options are read, so apply gets what the player
        // last set. Both values start as true and stay so if GetBool does not fill them.
        m_options->GetDlgState();
        SlideOptions(0);
        bool music = true;
        bool sound = true;
        m_options->GetBool(kOptionMusicOn, &music);
        m_options->GetBool(kOptionSoundOn, &sound);
        if (m_apply)
            m_apply(m_user, music ? 1 : 0, sound ? 1 : 0);
        return;
    }
    if (type != kGuiReleased || windowId != kPanelButtonsWindow)
        return;
    // Other controls of the window are dropped before the click callback, so they make no click.
    if (controlId != kPanelHelp && controlId != kPanelOptions && controlId != kPanelExit)
        return;
    if (m_click)
        m_click(m_user);
    // Exit only sets a flag for WantsExit; the panel is not destroyed inside its own window's
    // event. A click on options while the window is up changes nothing.
    if (controlId == kPanelHelp && m_help)
        m_help(m_user);
    else if (controlId == kPanelOptions && !m_optionsUp)
        SlideOptions(1);
    else if (controlId == kPanelExit)
        m_exit = 1;
}

// Returns an empty string when neither text fits the values.
std::string xFormatLongs(const char* pattern, const char* fallback, std::initializer_list<long> values)
{
    std::string text;
    if (FillLongs(pattern, values, &text) || FillLongs(fallback, values, &text))
        return text;
    return {};
}

long xPutControlText(CDialog* dialog, long controlId, const std::string& text)
{
    return dialog ? dialog->PutText(controlId, text.c_str()) : 0;
}
