#pragma once
// The lobby screen: the background, the main lobby window 2000 with the
// game menu's buttons, the player's nick and cash, the news and the alert
// text; the second window 2002 with the lobby's other buttons; the options
// window 2001 that slides up from below the screen; the quit question 135
// and the refer-a-friend form 4500. Every button of these windows is
// answered here by a sound and the client's next main state; the lobby's own
// states (web pages 16 and 17, the menu scroll 25 and 26, refer a friend 34
// to 36) run in Step.
//
// The lobby belongs to the program's steps and borrows the client (and the
// client's game menu, options, sounds and music).

#include <memory>
#include <vector>

#include "common/options/CTranslate.h"
#include "common/table/panel/CDlgMove.h"

class CDialog;
class CMainClient;
class CMenu;
class CScrollText;
class CSlideShow;
struct TInfoNodeNews;

// Windows of the process script.
constexpr long kLobbyWindow = 2000;
constexpr long kLobbyOptionsWindow = 2001;
constexpr long kLobbySecondWindow = 2002;
constexpr long kQuitQuestionWindow = 135;
constexpr long kReferWindow = 4500;

// Controls of the lobby windows.
enum : long {
    kLobbyNick = 225,
    kLobbyCash = 226,
    kLobbyNews = 227,
    kLobbyRefer = 214,
    kLobbyOptions = 207,
    kLobbyOptionsClose = 235,
    kLobbyLabel = 301,
    kLobbySlideShow = 270,
    kLobbyInstaller = 236,
    kReferName = 4501,
    kReferMail = 4502,
    kReferPage = 4503,
    kReferSend = 4504,
    kReferClose = 4505,
};

// The options window while hidden lies just below the screen.
constexpr long kOptionsHiddenY = 600;
constexpr long kOptionsSlideSteps = 20;

// What the steps of the program hand the games list.
constexpr const char* kGamesFile = "games.txt";

class CLobby {
public:
    explicit CLobby(CMainClient& client);
    ~CLobby();

    // Main state 3: the game menu over games.txt; 0 ends the program.
    long LoadGameMenu();
    long DrawBackground();
    // CreateMyGUI: the windows, the menu's buttons, the news; 0 on failure.
    long Create();
    void Show(long show);
    long OpenConfirmDialog(long windowId);
    // 1 while the question waits for its answer; force closes it.
    long PollConfirmDialog(long force);
    void InfoNews(const TInfoNodeNews& news);
    // The lobby's own main states; the next main state, 0 ends the program.
    static bool OwnsState(unsigned long state);
    unsigned long Step(unsigned long state);
    CDialog* GetReferWindow() { return m_refer.get(); }
    // The lobby windows' events.
    void Event(long type, long windowId, long controlId, long value);
    // The options window's sounds, music and folder button; saves options.cfg.
    long ApplyOptions();
    long ShowBalance(const char* nick, double cash);
    long SelectMenuGame(long number);
    // Main state 21: the lobby steps back for the join table; its loop sound
    // and news stop.
    void EnterJoinTable();
    // Main state 23: the lobby comes back as the player left it: the news
    // and the alert start again, the options apply, the loop sound plays.
    void LeaveJoinTable();
    // A join table left without a table: the preview of the game button
    // pressed last goes when previews show on highlight.
    void HidePressedPreview();
    long SendReferAFriend();

    // What the tests read.
    CDialog* GetWindow() { return m_main.get(); }
    CDialog* GetSecondWindow() { return m_second.get(); }
    CDialog* GetOptionsWindow();
    CDialog* GetQuestion() { return m_question.get(); }
    long GetPressedButton() const { return m_pressedButton; }
    CScrollText* GetNews();
    const CDlgMove& GetMover() const { return m_mover; }
    long GetOptionsX() const { return m_optionsX; }
    long GetOptionsY() const { return m_optionsY; }

private:
    long CreateWindows();
    void SlideOptions(long up);
    unsigned long ReferStep(unsigned long state);
    void Click();
    void SetMusicFolderButton();
    // The news line: the welcome of play for fun, else the login's message.
    void StartNews();

    // The nick of the login answer; null before the login.
    const char* LoginNick();

    CMainClient& m_client;
    std::unique_ptr<CDialog> m_main;
    std::unique_ptr<CDialog> m_second;
    std::unique_ptr<CDialog> m_question;
    std::unique_ptr<CDialog> m_refer;
    std::vector<std::unique_ptr<CSlideShow>> m_slideShows;
    CDlgMove m_mover;
    CTranslate m_currency;
    long m_optionsX = 0;
    long m_optionsY = 0;
    long m_pressedButton = 0;
    long m_referSent = 0;
    long m_answered = 0;
    char m_cash[64] = {};
};

// Opens the web page of that string of the process script; when no browser
// takes it, the player is told the address. The main state that follows is
// the lobby's.
unsigned long ShowClientWebPage(long stringId);

// The callback of every lobby window; data is the CLobby.
void LobbyCallback(long type, long windowId, long controlId, long value, void* data);
