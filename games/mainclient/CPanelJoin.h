#pragma once
// The join panel: the frame around the join table with the user count of
// the room, the scrolling text, the chat box of real money, and the help,
// options and exit buttons. Its
// windows come from the panel script that the game's lobby script names
// (string 11000); exit sends the player back to the lobby.

#include <initializer_list>
#include <memory>
#include <string>

#include "common/table/panel/CDlgMove.h"

class CChatClient;
class CChatDisplay;
class CDialog;
class COptions;
class CResData;
class CScriptNames;
class IJoinTableView;

// Panel windows and controls.
constexpr long kPanelScrollWindow = 300;
constexpr long kPanelUsersWindow = 302;
constexpr long kPanelButtonsWindow = 303;
constexpr long kPanelChatWindow = 304;
constexpr long kPanelHelp = 410;
constexpr long kPanelOptions = 411;
constexpr long kPanelExit = 412;
constexpr long kPanelScrollText = 414;
constexpr long kPanelUsersText = 430;
// The options window (music and sound) that slides in from below the
// screen, and its button that sends it back.
constexpr long kPanelOptionsWindow = 306;
constexpr long kPanelOptionsClose = 401;
constexpr long kPanelOptionsSlideSteps = 20;

class CPanelJoin {
public:
    CPanelJoin();
    ~CPanelJoin();
    CPanelJoin(const CPanelJoin&) = delete;
    CPanelJoin& operator=(const CPanelJoin&) = delete;

    // script: the panel script, borrowed until Exit. help() runs on the help
    // button, click() on every button. A script that defines the options
    // window (306) has it made. 1, or 0 with the reason.
    long Init(CResData* script, void (*help)(void*), void (*click)(void*), void* user);
    // The options window shows music and sound as given; apply(user, music,
    // sound) runs with the player's choice when "Close" sends it back.
    void SetApply(void (*apply)(void*, long music, long sound), long music, long sound);
    CDialog* GetOptionsWindow();
    const CDlgMove& GetMover() const { return m_mover; }
    long IsOptionsUp() const { return m_optionsUp; }
    long Exit();
    long Hide();
    long Show();
    // "Room %ld Users %ld" (string 450) or "VIP Room Users %ld" (string 451).
    long SetRoomUsers(long room, long users);
    long WantsExit() const { return m_exit; }
    // The chat box (window 304) on the chat client, borrowed until Exit; only
    // the real-money join table has one. 1, or 0 with the reason.
    long StartChat(CChatClient* chat);
    // A chat line for the chat box; 0 without one.
    long UpdateChat(const char* line);
    CChatDisplay* GetChatDisplay() { return m_chat.get(); }
    // The panel windows' events.
    void Event(long type, long windowId, long controlId);
    CDialog* GetScrollWindow() { return m_scroll.get(); }
    CDialog* GetUsersWindow() { return m_users.get(); }
    CDialog* GetButtonsWindow() { return m_buttons.get(); }

private:
    CResData* m_script = nullptr;
    std::unique_ptr<CDialog> m_scroll;
    std::unique_ptr<CDialog> m_users;
    std::unique_ptr<CDialog> m_buttons;
    std::unique_ptr<CChatDisplay> m_chat;
    std::unique_ptr<CScriptNames> m_names;
    std::unique_ptr<COptions> m_options;
    CDlgMove m_mover;
    long m_optionsX = 0;
    long m_upY = 0;
    long m_optionsUp = 0;
    void (*m_apply)(void*, long, long) = nullptr;
    void (*m_help)(void*) = nullptr;
    void (*m_click)(void*) = nullptr;
    void* m_user = nullptr;
    long m_exit = 0;

    long MakeOptions();
    void SlideOptions(long up);
};

// A script's text with "%ld" where numbers go ("Room %ld Users %ld"): the
// numbers put in, in order. A text whose conversions are anything but
// exactly that many "%ld" (and "%%") is not used: fallback takes its place.
std::string xFormatLongs(const char* pattern, const char* fallback, std::initializer_list<long> values);

// Copies text into the control's own text buffer, cut to the buffer, and
// redraws it when it changed; 0 when the control has no buffer.
long xPutControlText(CDialog* dialog, long controlId, const std::string& text);
