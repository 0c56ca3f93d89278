#pragma once
// The steps of the client's state machine that other parts of the client
// supply: the launcher, the file validation, the casino connection, the
// login, the chat, the lobby and everything reached from it. CMainClient
// fixes their order, what each is given and what it does with each result;
// an implementation of this interface does the step itself. The program's
// own set is CProgramSteps; the tests script theirs.
//
// All steps run on the client's one thread, from CMainClient::Ticker.

class CMainClient;
struct TInfoNodeNews;

// Answers of ConnectChat.
constexpr long kChatWaiting = 0;
constexpr long kChatLoggedIn = 1;
constexpr long kChatFailed = 2;
// There is no chat client: the road goes on without a word.
constexpr long kChatNone = 3;

class CClientSteps {
public:
    virtual ~CClientSteps() = default;

    // Main state 1: one step of the launcher's own state (the client's
    // launcher state); it hands over by setting main state 2. 0 ends the
    // program.
    virtual long LauncherStep(CMainClient& client) = 0;
    // The launcher window's events (window 4000 and its license window).
    virtual void LauncherEvent(CMainClient& client, long type, long windowId, long controlId, long value) = 0;

    // Main state 3: 1 when the files were validated, 0 when not.
    virtual long ValidateFiles(CMainClient& client) = 0;
    // Main state 3, after the validation: the game menu and games.txt; 0
    // ends the program.
    virtual long LoadGameMenu(CMainClient& client) = 0;
    // Main state 4: the casino connection; on success the step hands the
    // client its information node and user-process link (SetConnection).
    virtual long Connect(CMainClient& client) = 0;
    // Main state 6: the login (options are loaded and applied already).
    virtual long Login(CMainClient& client) = 0;
    // Main state 7 with a quick game: runs the game of the client's table id.
    virtual long RunGame(CMainClient& client, long restoreGameId) = 0;
    // The lobby's background drawn into the persistent layer.
    virtual void DrawBackground(CMainClient& client) = 0;
    // Main state 8: builds the lobby windows; 0 on failure.
    virtual long CreateLobby(CMainClient& client) = 0;
    virtual void ShowLobby(CMainClient& client, long show) = 0;
    // The client is going: the lobby's windows go before the scripts their
    // texts are drawn with (a frame after the client would draw them still).
    virtual void EndLobby(CMainClient&) { }
    // Main states 9 and 10: the chat client; ConnectChat answers kChat...
    virtual void StartChat(CMainClient& client) = 0;
    virtual long ConnectChat(CMainClient& client) = 0;
    // Main state 12: the question whether to restore an unfinished game.
    // 1 with *restore set when the player chose to restore, 0 on failure.
    virtual long Reconnect(CMainClient& client, long* restore) = 0;
    // Main states 20 and 31: the quit question. Poll returns 1 while it is
    // open and leaves the answer in the client (SetAnswer).
    virtual long OpenConfirmDialog(CMainClient& client) = 0;
    virtual long PollConfirmDialog(CMainClient& client) = 0;
    // What the idle receiver of the information node found in this pass
    // (the balance, player information, the user list, the referral
    // answer), for the lobby to show. A failed receive is shown by the client.
    virtual void InfoNews(CMainClient& client, const TInfoNodeNews& news) = 0;
    // Every main state of the lobby, the join table, the game, the cashier,
    // the infodesk, the member information and the options (14 to 19, 21 to
    // 30, 33 to 36): one step; the next main state, or 0 to end the program.
    virtual unsigned long LobbyStep(CMainClient& client, unsigned long state) = 0;
};
