#pragma once
// A game's join table: the rooms with their tables and seats and the players
// of the game. The player creates a free table, joins an open one, or asks
// the owner of a reserved table to be let in; when the user process grants a
// seat, the join table reports the table id, and the client state machine
// launches the game. Made fresh each time the player enters a game's join
// table, deleted when he leaves or a game starts.
//
// CJoinTable holds the decisions: rooms, table numbers, the zero-balance
// test, the requests and their answers, the waits and their pass limit. What
// the player sees (window 110 and its room view, the wait window 130, the
// request window 230, the notices 232 and 233, the panel) is the view's,
// behind IJoinTableView, so that the whole road runs without a screen.
//
// Handler states:
//   0 idle        a requested room, a clicked table, "BalanceCheck" answers
//   1 creating    waits for "ProcessCreated" (pass limit)
//   2 joining     waits for "RequestAnswer" (pass limit)
//   3 request     the request window is open
//   4 requested   waits for "RequestPending" (pass limit)
//   5 notice      window 232 or 233 until it is answered

#include <memory>
#include <string>

#include "CCreator.h"
#include "CListener.h"

class CCommNode;

// Windows of the join table.
constexpr long kJoinTableWindow = 110;
constexpr long kJoinWaitWindow = 130;
constexpr long kJoinRequestWindow = 230;
constexpr long kJoinRefusedWindow = 232;
constexpr long kJoinVipWindow = 233;

// Strings of the game's lobby script.
constexpr long kJoinCreateWaitString = 12000;
constexpr long kJoinJoinWaitString = 12001;
constexpr long kJoinRequestWaitString = 12002;
constexpr long kJoinZeroTitleString = 12008;
constexpr long kJoinZeroTextString = 12009;

// Main states of the client state machine that belong to the join table.
constexpr unsigned long kStateJoinTableOpen = 21;
constexpr unsigned long kStateJoinTableRun = 22;
constexpr unsigned long kStateJoinTableLeave = 23;

// The join table's handler states.
enum class EJoinState : long { Idle = 0, Creating = 1, Joining = 2, Request = 3, Requested = 4, Notice = 5 };

// Results of the request window.
enum class ERequestWindow : long { Open, Sent, Cancelled, Failed };

// What the join table shows; the program's view draws windows, the tests record.
class IJoinTableView {
public:
    virtual ~IJoinTableView() = default;
    // A string of the game's lobby script, or fallback when it has none.
    virtual const char* GetString(long id, const char* fallback) = 0;
    // Greys the screen, shows the wait window with text (none: empty) and
    // hides the join table window and the panel.
    virtual void OpenWait(const char* text) = 0;
    virtual void SetWaitText(const char* text) = 0;
    // Closes the wait window and shows the join table window and the panel.
    virtual void CloseWait() = 0;
    // Window 232 or 233; false when it cannot be made.
    virtual bool OpenNotice(long window) = 0;
    // True once the open notice was answered; it is closed then.
    virtual bool NoticeAnswered() = 0;
    // The request window (made on the first call); with Sent, *text holds
    // what the player wrote (not empty, at most 100 characters).
    virtual ERequestWindow PollRequestWindow(std::string* text) = 0;
    // A message box that does not wait, and one that waits until it is closed.
    virtual void ShowMessage(const char* title, const char* text, long icon) = 0;
    virtual void ShowMessageAndWait(const char* title, const char* text, long icon) = 0;
    // The room shown changed; the lists changed; the balance to show.
    virtual void ShowRoom(long room) = 0;
    virtual void ListsChanged() = 0;
    virtual void ShowBalance(double balance) = 0;
    // The lines the chat received since the last pass go to the chat box
    // (nothing without chat).
    virtual void ShowChatLines() {}
    // The panel's exit button was pressed; the player asked to quit.
    virtual bool WantsExit() = 0;
    virtual bool QuitRequested() = 0;
};

// What the join table is given: the game's sizes from its lobby script, the
// player from the login answer, the client's settings.
struct TJoinTableSetup {
    std::string gameName;
    long rooms = 3;
    long tablesPerRoom = 0;
    long seats = 0;
    long tableType = 0;
    long vipEnable = 0;
    long vipLevel = 0;
    long userId = 0;
    double balance = 0.0;
    long balanceCheck = 0;
    long maxCreateTicks = 100;
    long online = 0;
    long room = 1;
};

class CJoinTable {
public:
    CJoinTable() = default;
    // Touches neither the node nor the view: the owner calls Exit while both live.
    ~CJoinTable();
    CJoinTable(const CJoinTable&) = delete;
    CJoinTable& operator=(const CJoinTable&) = delete;

    // node and view: borrowed until Exit. 1, or 0 with the reason in the
    // current error.
    long Init(CCommNode* node, IJoinTableView* view, const TJoinTableSetup& setup);
    // One pass. 0 on a fatal error; else 1 with *done, the table id to
    // launch (0 when the player left) and *created.
    long Handler(long* done, long* tableId, long* created);
    long Exit(long launching);

    // A click on table button `button` (0 to tables per room - 1): the table
    // waits for the idle state. 0 with "A table request exists that is
    // pending" while another waits.
    long ClickTable(long button);
    // Clicks on the previous and next room buttons: the room is applied by
    // the idle state.
    void ClickPreviousRoom();
    void ClickNextRoom();
    // Shows room r (0 is the VIP room) at once; a player without the VIP
    // room gets window 233 and stays where he is.
    long SetRoom(long room);

    // The table number of button `button` in the room shown.
    long TableNumber(long button) const;
    long GetRoom() const { return m_room; }
    long GetVip() const { return m_vip; }
    EJoinState GetState() const { return m_state; }
    double GetBalance() const { return m_balance; }
    // The cash of the last "BalanceCheck" answer the join table took off the
    // InfoNode since the last call, for the client's cash record, which the
    // next join table and the infodesk start from; false when none came.
    bool TakeAnsweredBalance(double* cash);
    const TTableList& GetTables() const { return m_tables; }
    const TGameUserList& GetUsers() const { return m_users; }
    long GetRooms() const { return m_setup.rooms; }
    const TJoinTableSetup& GetSetup() const { return m_setup; }

private:
    long OpenTable(long number);
    void Enter(EJoinState state, const char* waitText);
    void GoBack();
    void OpenNoticeOrGoBack(long window);
    bool TimedOut();
    void TakeBalance();

    TJoinTableSetup m_setup;
    CCommNode* m_node = nullptr;
    IJoinTableView* m_view = nullptr;
    CListener m_listener;
    CCreator m_creator;
    TTableList m_tables;
    TGameUserList m_users;
    EJoinState m_state = EJoinState::Idle;
    long m_passes = 0;
    long m_room = 1;
    long m_requestedRoom = -1;
    long m_pendingTable = 0;
    long m_askedTable = 0;
    long m_vip = 0;
    double m_balance = 0.0;
    bool m_balanceAnswered = false;
    double m_answeredBalance = 0.0;
    bool m_started = false;
};

// The client state machine's join-table step (main state 22): runs one
// handler pass and names the next main state: kept (22), the game (19), back
// to the lobby (23), or the end (32) after telling the player. *tableId and
// *room get the table to launch and the room to come back to.
unsigned long JoinTableStep(CJoinTable& table, IJoinTableView& view, long* tableId, long* created, long* room);
