/*
 * Runs the choice of a table as a state machine that Handler moves on by one pass per call. Clicks
 * are only noted, in m_pendingTable and m_requestedRoom, and are taken up when the state is Idle.
 * OpenTable then starts creating or joining through m_creator, or first asks for a request text
 * when the table is reserved, and the waiting states poll for the answer until it comes or the
 * passes run out. Init must succeed before Handler is called, and JoinTableStep turns Handler's
 * result into the client's next main state.
 */
#include "CJoinTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "CMainClient.h"
#include "corekit/CKCBL.h"
#include "corekitcomm/CCommNode.h"
#include "corekit/xErrorf.h"

namespace {

constexpr const char* kFailureTitle = "JoinTable failure";
constexpr const char* kNotAvailableText = "The requested table is not available!";
constexpr const char* kZeroTitle = "Casino";
constexpr const char* kZeroText = "You can not create a game with a zero balance.";
constexpr const char* kInviteWaitText = "Waiting for invite answer";
constexpr const char* kCommErrorTitle = "JoinTable Communication Error";
constexpr const char* kCommErrorText = "Unable to recv VIVU Packet on InfoNode";
constexpr const char* kFatalTitle = "Error";
constexpr const char* kFatalText = "Jointable returned error! For security reason the casino will be shutdown.";
constexpr long kDefaultRooms = 3;
constexpr long kFirstVipButtonTable = 375;
constexpr long kVipTableStep = 25;

}

CJoinTable::~CJoinTable() = default;

long CJoinTable::Init(CCommNode* node, IJoinTableView* view, const TJoinTableSetup& setup)
{
    if (!node || !view)
        return xErrorf("CJoinTable::Init: No InfoNode or view");
    m_setup = setup;
    if (m_setup.rooms <= 0)
        m_setup.rooms = kDefaultRooms;
    if (m_setup.tablesPerRoom < 1 || m_setup.tablesPerRoom > kMaxRoomTables)
        return xErrorf("Couldn't get number of tables");
    if (m_setup.seats < 1 || m_setup.seats > kMaxTableSeats)
        return xErrorf("Couldn't get number of seats per table");
    // Every table number of the rooms lies below the VIP tables.
    if (m_setup.rooms > (kFirstVipTable - 1) / m_setup.tablesPerRoom)
        return xErrorf("CJoinTable::Init: %ld rooms of %ld tables", m_setup.rooms, m_setup.tablesPerRoom);
    m_node = node;
    m_view = view;
    m_vip = std::clamp(m_setup.vipLevel, 0L, 1L);
    m_balance = m_setup.balance;
    m_room = m_setup.room;
    // A room out of range becomes room 1, and so does room 0, the VIP room, when the player has no
    // VIP level or the VIP room is not enabled.
    if (m_room < 0 || m_room > m_setup.rooms || (m_room == 0 && !(m_vip && m_setup.vipEnable)))
        m_room = 1;
    m_state = EJoinState::Idle;
    m_passes = 0;
    // No request is -1 here because 0 is a real room; for the table 0 will do, since table numbers
    // begin at 1.
    m_requestedRoom = -1;
    m_pendingTable = 0;
    if (!m_listener.SetGameName(m_setup.gameName.c_str())
        || !m_listener.SetSizes(m_setup.rooms * m_setup.tablesPerRoom, m_setup.tablesPerRoom, m_setup.seats))
        return 0;
    if (!m_listener.Init(node, &m_tables, &m_users, m_setup.tableType, m_setup.online, 0, m_room))
        return xErrorf("Couldn't init listener");
    m_creator.Init(node, m_setup.tableType);
    // Set last, so that after a failed first Init Handler refuses to run and Exit does nothing.
    m_started = true;
    m_view->ShowRoom(m_room);
    m_view->ShowBalance(m_balance);
    return 1;
}

long CJoinTable::Exit(long launching)
{
    // A second Exit, or one before Init, is harmless and counts as success.
    if (!m_started)
        return 1;
    m_started = false;
    m_listener.Exit(launching);
    m_creator.Exit();
    m_users.clear();
    return 1;
}

long CJoinTable::TableNumber(long button) const
{
    // Room 0 is open only with m_vip at 1, so button 0 is table 375 + 25 = 400.
    if (m_room == 0)
        return kFirstVipButtonTable + kVipTableStep * m_vip + button;
    // Rooms count from 1 and buttons from 0: with 10 tables per room, button 3 of room 2 is table
    // 10 + 1 + 3 = 14.
    return (m_room - 1) * m_setup.tablesPerRoom + 1 + button;
}

long CJoinTable::ClickTable(long button)
{
    if (button < 0 || button >= m_setup.tablesPerRoom)
        return xErrorf("CJoinTable: No table button %ld", button);
    if (m_pendingTable)
        return xErrorf("A table request exists that is pending");
    // The number is worked out at the click, so a change of room before Handler takes it up does
    // not turn it into another table.
    m_pendingTable = TableNumber(button);
    return 1;
}

void CJoinTable::ClickPreviousRoom()
{
    // Can ask for room 0; SetRoom decides whether the player may enter it.
    if (m_room > 0)
        m_requestedRoom = m_room - 1;
}

void CJoinTable::ClickNextRoom()
{
    if (m_room < m_setup.rooms)
        m_requestedRoom = m_room + 1;
}

long CJoinTable::SetRoom(long room)
{
    // Cleared before the checks, so a refused room is not tried again on every pass.
    m_requestedRoom = -1;
    if (room < 0 || room > m_setup.rooms)
        return xErrorf("CJoinTable::SetRoom: No room %ld", room);
    if (room == 0 && !(m_vip && m_setup.vipEnable)) {
        OpenNoticeOrGoBack(kJoinVipWindow);
        return 1;
    }
    // m_room follows only when the listener has taken the room, which keeps the buttons' table
    // numbers in step with the lists.
    if (!m_listener.SetRoom(room))
        return 0;
    m_room = room;
    m_view->ShowRoom(room);
    return 1;
}

void CJoinTable::Enter(EJoinState state, const char* waitText)
{
    m_view->OpenWait(waitText);
    m_state = state;
    // Each wait gets the full number of passes.
    m_passes = 0;
}

void CJoinTable::GoBack()
{
    m_view->CloseWait();
    m_state = EJoinState::Idle;
    m_passes = 0;
}

void CJoinTable::OpenNoticeOrGoBack(long window)
{
    m_view->CloseWait();
    // If the notice cannot be opened the state goes back to Idle, as Notice would wait for an
    // answer nobody can give.
    m_state = m_view->OpenNotice(window) ? EJoinState::Notice : EJoinState::Idle;
}

bool CJoinTable::TimedOut()
{
    // Counts calls, not time. With a limit of 100 the first 101 calls return false and the 102nd
    // returns true.
    if (m_passes > m_setup.maxCreateTicks)
        return true;
    ++m_passes;
    return false;
}

long CJoinTable::OpenTable(long number)
{
    if (number < 1 || number > kMaxTableNumber) {
        m_view->ShowMessage(kFailureTitle, kNotAvailableText, 0);
        return 1;
    }
    // A click on a table the lists do not hold (the button of a table whose
    // record is gone) is refused; the join table goes on.
    TTableInfo* table = CListener::FindTable(m_tables, number);
    if (!table)
        return xErrorf("Table doesn't exist");
    const auto zeroBalance = [&] {
        // Refuses below 0.01, so 0.009 is too little and 0.01 is enough. It applies to creating
        // and to joining, and only when the setup asks for the check.
        if (!(m_setup.balanceCheck && m_balance < 0.01))
            return false;
        m_view->ShowMessageAndWait(m_view->GetString(kJoinZeroTitleString, kZeroTitle),
                                   m_view->GetString(kJoinZeroTextString, kZeroText), 1);
        return true;
    };
    if (table->state == kTableFree) {
        if (zeroBalance())
            return 1;
        m_creator.CreateTable(number);
        Enter(EJoinState::Creating, m_view->GetString(kJoinCreateWaitString, ""));
    } else if (table->state == kTableRunning) {
        if (zeroBalance())
            return 1;
        const long access = table->options[1];
        // A user id of 0 means none; without this test a seat with id 0 would pass for the
        // player's own.
        const bool mine = m_setup.userId != 0
            && std::any_of(table->seats.begin(), table->seats.end(),
                           [&](const TTableSeat& seat) { return seat.id == m_setup.userId; });
        if (access == kAccessOpen || (access == kAccessReserved && mine)) {
            m_creator.JoinTable(number);
            Enter(EJoinState::Joining, m_view->GetString(kJoinJoinWaitString, ""));
        } else if (access == kAccessReserved) {
            // Nothing is sent yet. The number is kept until the player has written the text of his
            // request.
            m_askedTable = number;
            Enter(EJoinState::Request, nullptr);
        }
    }
    return 1;
}

bool CJoinTable::TakeAnsweredBalance(double* cash)
{
    if (!m_balanceAnswered)
        return false;
    // Each answered balance is handed out once, even when the caller passes null for cash.
    m_balanceAnswered = false;
    if (cash)
        *cash = m_answeredBalance;
    return true;
}

void CJoinTable::TakeBalance()
{
    // Empties the node in one go, so of several balances the last one counts. Packets with
    // anything else are read and dropped.
    while (m_node->IsDataAvailable()) {
        if (!m_node->RecvVIVUPacket()) {
            m_view->ShowMessage(kCommErrorTitle, kCommErrorText, 0);
            return;
        }
        CKCBL* packet = m_node->GetRecvKCBL();
        packet->MainChunk();
        packet->FirstItem();
        packet->RestartMode(1);
        double cash = 0.0;
        if (packet->FindItem("BalanceCheck") && packet->GetItem("Success", KDOUBLE, &cash, KEND)
            && std::isfinite(cash)) {
            // Shown, and handed on to the client's cash record; the
            // zero-balance test keeps the balance the join table was opened
            // with.
            m_view->ShowBalance(cash);
            m_balanceAnswered = true;
            m_answeredBalance = cash;
        }
        m_node->RecvVIVUFree();
    }
}

long CJoinTable::Handler(long* done, long* tableId, long* created)
{
    *done = 0;
    *tableId = 0;
    *created = 0;
    if (!m_started)
        return xErrorf("CJoinTable::Handler: Not started");
    // Leaves from whatever state the table is in; with tableId still 0, JoinTableStep takes it as
    // leaving without a game.
    if (m_view->WantsExit()) {
        *done = 1;
        return 1;
    }
    m_view->ShowChatLines();
    long changed = 0;
    // Runs in every state, so the lists stay current during a wait too.
    if (!m_listener.Handler(&changed))
        return xErrorf("Error in listener handler");
    if (changed)
        m_view->ListsChanged();

    long found = 0;
    switch (m_state) {
    case EJoinState::Idle:
        if (m_requestedRoom >= 0)
            SetRoom(m_requestedRoom);
        // The state is tested again before each step, because the one before may have opened a
        // notice or begun a wait.
        if (m_state == EJoinState::Idle && m_pendingTable) {
            const long number = m_pendingTable;
            // Cleared first, so a table that is refused is not tried again on the next pass.
            m_pendingTable = 0;
            OpenTable(number);
        }
        // Only while Idle: TakeBalance drops packets it does not know, which during a wait could
        // be the answer m_creator is looking for.
        if (m_state == EJoinState::Idle)
            TakeBalance();
        if (m_state == EJoinState::Idle && m_view->QuitRequested())
            *done = 1;
        break;
    case EJoinState::Creating:
        if (TimedOut()) {
            GoBack();
            break;
        }
        if (!m_creator.WaitCreated(&found))
            return 0;
        // An answer that came but is negative goes back without a notice, unlike a refused join.
        // Only this state reports created as 1.
        if (found && m_creator.GetAnswer()) {
            m_view->CloseWait();
            *tableId = m_creator.GetTableId();
            *created = 1;
            *done = 1;
        } else if (found) {
            GoBack();
        }
        break;
    case EJoinState::Joining:
        if (TimedOut()) {
            GoBack();
            break;
        }
        if (!m_creator.WaitAnswer(&found))
            return 0;
        if (found && m_creator.GetAnswer()) {
            m_view->CloseWait();
            *tableId = m_creator.GetTableId();
            *done = 1;
        } else if (found) {
            OpenNoticeOrGoBack(kJoinRefusedWindow);
        }
        break;
    case EJoinState::Request: {
        std::string text;
        switch (m_view->PollRequestWindow(&text)) {
        case ERequestWindow::Open:
            break;
        case ERequestWindow::Failed:
            return xErrorf("CJoinTable: Couldn't create request window");
        case ERequestWindow::Cancelled:
            GoBack();
            break;
        case ERequestWindow::Sent:
            // An empty text sends no request and ends like a cancel.
            if (text.empty()) {
                GoBack();
                break;
            }
            m_view->SetWaitText(m_view->GetString(kJoinRequestWaitString, ""));
            m_creator.RequestJoin(m_askedTable, text.c_str());
            // Set directly and not through Enter, which would open the wait window anew; here only
            // its text changes.
            m_state = EJoinState::Requested;
            m_passes = 0;
            break;
        }
        break;
    }
    case EJoinState::Requested:
        if (TimedOut()) {
            GoBack();
            break;
        }
        if (!m_creator.WaitPending(&found))
            return 0;
        if (found && m_creator.GetAnswer()) {
            m_view->SetWaitText(m_view->GetString(kJoinRequestWaitString, kInviteWaitText));
            // A request is answered in two parts: this first answer says it is pending, and
            // Joining then waits for the decision with a fresh count of passes.
            m_state = EJoinState::Joining;
            m_passes = 0;
        } else if (found) {
            OpenNoticeOrGoBack(kJoinRefusedWindow);
        }
        break;
    case EJoinState::Notice:
        if (m_view->NoticeAnswered())
            GoBack();
        break;
    }
    return 1;
}

unsigned long JoinTableStep(CJoinTable& table, IJoinTableView& view, long* tableId, long* created, long* room)
{
    long done = 0;
    long id = 0;
    long made = 0;
    // Handler returns 0 only for errors that end the client; a refused room or table is dealt with
    // inside it and returns 1.
    if (!table.Handler(&done, &id, &made)) {
        view.ShowMessageAndWait(kFatalTitle, kFatalText, 1);
        return kStateQuit;
    }
    if (!done)
        return kStateJoinTableRun;
    // Done without a table means the player is leaving. The three outputs are then not written,
    // and Exit is not called here.
    if (!id)
        return kStateJoinTableLeave;
    *room = table.GetRoom();
    *tableId = id;
    *created = made;
    table.Exit(1);
    return kStateGame;
}
