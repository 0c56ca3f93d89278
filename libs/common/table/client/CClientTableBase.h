#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The player's half of a game table. Every game derives its client table from
// it, builds it in its entry, and calls ClientHandler once per loop pass
// (after its local server table in play for fun). The base joins the table
// (clock measurement, the creation handshake for a reserved table, the
// replay of the running round), follows the client states the server sends,
// keeps every seat's status, money, think bubble, player id and icon, runs
// the seat-request machine behind the game's seat buttons, shows the
// server's messages and the max-round and deposit boxes, and calls the
// game's virtual operations at the right moments.
//
// Set-up by the plug-in, in this order: construct; SetPlayerId,
// SetServerMsgPointer, SetMusicObj; vipLevel; SetChatObj, SetCommObj;
// InitTable (table id, real money, 0, 0, 0); SetLogStatus, SetCreateMode,
// SetRestoreMode; SetUserName. Then ClientHandler each pass until it returns
// 0 or WantExit is set; ExitTable; delete.
//
// Waits: every wait of the start-up and of the seat requests has a limit
// (the k...WaitMs constants below, on the framework clock). A limit reached
// ends the pass with 0 and the limit's text as the current error, which the
// plug-in shows as its lost-connection message; the table never hangs.
//
// Who owns what: the host's server message record, music object, chat
// client and user-process link are lent (never freed here); the panel, the
// message script, the boxes, the icon, the creator, the clock client, the
// reconnect node and the backlog are owned.

#include <cstdint>
#include <string>
#include <vector>

#include "common/table/CTableBase.h"
#include "common/table/panel/CPanelTable.h"
#include "common/table/panel/CScrollHandler.h"
#include "corekit/CLList.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekitcomm/CCommNode.h"

class CBitmap;
class CChatClient;
class CClientCreateTable;
class CCommRemoteClient;
class CDialog;
class CMilesMusic;
class CPanel;
class CResData;
class CTimeDiffClient;
struct TServerMsg;

// Seat-request machine (allocState).
constexpr long kAllocWaitStatus = 0;
constexpr long kAllocOfferSeats = 1;
constexpr long kAllocWaitPlayer = 2;
constexpr long kAllocAskSeat = 3;
constexpr long kAllocAskReserve = 4;
constexpr long kAllocWaitAnswer = 5;
constexpr long kAllocWaitStatusAgain = 6;

// Client states (clientState).
constexpr long kClientStateCreate = 0;

// The message script and its windows.
inline constexpr const char* kMessageScript = "xrs/message.xrs";
constexpr long kServerMsgWindow = 10;
constexpr long kServerMsgIconCtrl = 11;
constexpr long kServerMsgTextCtrl = 12;
constexpr long kServerMsgTitleCtrl = 14;
constexpr long kServerMsgCloseCtrl = 13;
constexpr long kMaxRoundWindow = 20;
constexpr long kDepositWindow = 21;
constexpr long kBoxButtonYes = 101;
constexpr long kBoxButtonNo = 106;
constexpr long kServerMsgIconSize = 48;

class CClientTableBase : public CTableBase, public CPanelTable {
public:
    // Limits of the waits (ms of the framework clock) that have no count of
    // their own: the answer to "RequestReconnect", a seat or reservation
    // request, and the user-process link's flush after leaving.
    static constexpr unsigned long kReconnectAnswerWaitMs = 60000;
    static constexpr unsigned long kSeatAnswerWaitMs = 60000;
    static constexpr unsigned long kLeaveFlushWaitMs = 10000;
    // Passes of the wait for the clock measurement's answer.
    static constexpr long kTimeDiffAnswerPasses = 1500;

    CClientTableBase();
    ~CClientTableBase() override;

    // Virtual operations, in slot order.
    long Init(long realMoney, long, long) override;
    long Exit() override;
    const char* GetTableSubType() override;
    long GetNodeType() override;
    long TimeLeft() override;
    virtual long ClientInit() = 0;
    virtual long ClientExit() = 0;
    virtual long ClientLoadBitmaps() { return 1; }
    virtual long ClientUnLoadBitmaps() { return 1; }
    virtual long ClientInitSound() { return 1; }
    virtual long ClientGetParams() { return 1; }
    virtual long ClientGUIInit() { return 1; }
    virtual long ClientGuiExit() { return 1; }
    const char* GetHelpURL() override;
    const char* GetHelpErrText() override;
    long ExitGame() override;
    // 1 when the player may leave now: no bet of the player's is on the
    // table. A close waits for it (the round settles the bets first).
    virtual long MayLeave() { return 1; }
    virtual long WantExit();
    virtual long WantRestart();
    virtual long WantCashier();
    virtual long SetRoundTimer(long totalMs, long elapsedMs) = 0;
    virtual long UpdatePlayerIcons() = 0;
    virtual long GetPlayerMoneyCallback(long seat);
    virtual long GameHandler() = 0;
    virtual long AnimHandler() = 0;
    virtual long RecvTableInfo() = 0;
    long FinishBet() override = 0;
    long SetOldBet() override;
    virtual long RecvGameSpecData() = 0;
    virtual long HandleDeallocate(long seat, unsigned long playerId) = 0;
    virtual long HandleAllocate(long seat, unsigned long playerId, long answer) = 0;
    virtual long HandleReserve(long seat, unsigned long playerId, long answer);
    virtual long HandleReconnectEnd() = 0;
    virtual long BetHandler() = 0;
    virtual long CheckIncomingBetData() = 0;
    virtual long HandleTimeLeft(long ms) = 0;
    virtual long IsSlotLimitReached() = 0;
    virtual long EnableSlotAllocButtons() = 0;
    virtual long DisableSlotAllocButtons() = 0;
    virtual long ShowTableGUI(long show) = 0;
    long RightUpCallback() override;
    virtual long UpdateCashTexts() { return 1; }
    // Whether the panel's rebet is offered now (1) or not (0): a game
    // offers it while the player has a last bet to lay again and has laid
    // nothing yet in this round. -1 leaves the button to the game.
    virtual long RebetOffered() { return -1; }
    virtual double GetClientPlayerTotalBet();
    virtual long NewChatMsg(char* text);
    virtual long IsNotRoundBased();
    long OptionsChanged() override;
    long PlayButtonSound() override { return 1; }
    virtual long DestroyServerMsg();
    virtual long CheckServerMsg();
    long ShowServerMsg(const char* title, const char* text, long icon) override;
    virtual long SetMaxRoundMsgData(long rounds);
    virtual long ShowMaxRoundMsg();
    virtual long DestroyMaxRoundMsg();
    virtual long SetDepositMsgData(long ms);
    virtual long ShowDepositMsg();
    virtual long DestroyDepositMsg();
    long RestartToForReal() override;
    virtual long SetBotParams(long a, long b, long c, long d);

    // What the panel asks of its table.
    long GetPanelTableId() override { return tableId; }
    const char* GetPanelTableType() override { return GetTableType(); }
    CChatClient* GetPanelChatClient() override { return chatObj; }
    long IsPanelRealMoney() override { return realMoney; }
    const char* GetPanelPlayerName() override;

    // One pass; 0 with the current error when the game has to end.
    long ClientHandler();

    // Setters.
    long SetCreateMode(long mode);
    long SetMusicObj(CMilesMusic* music);
    long SetChatObj(CChatClient* chat);
    long SetCommObj(CCommRemoteClient* link);
    // Copies at most 31 characters.
    long SetUserName(const char* name);
    const char* GetUserNameA() const { return userName; }
    long SetPlayerId(unsigned long id);
    long SetBotMode(long mode);
    long SetVipLevel(long level);
    long SetMsgBoxCallback(TWinCallback callback);
    long SetServerMsgPointer(TServerMsg* record);
    long SetLogFileName(const char* name);
    long SetLogStatus(long flag);
    long SetPacketCallbackRecv(TCommNodeCallback callback);
    // The user process's ticket for this player and table, sent with
    // "RequestTimeDiff" when the server table runs in another process.
    long SetTicket(const char* ticket);
    // Seat + 1; 0 with the current error while a wish is pending.
    long SetWantToAllocSlot(long seatPlusOne);
    long SetWantToReserveSlot(long seatPlusOne);

    long HaveSlot();
    // The last seat of playerId or -1; with an array of one long per seat,
    // each is set to 1 for his seats and 0 for the others.
    long GetIndex(long* seats);
    double GetCash() override;
    long CheckCash(double amount) override;
    long SetCurrentChip(long index) override;
    long GetCurrentChip() const override { return currentChip; }
    // 1 while the round is replayed: until "ReconnectEnd" has been read in
    // order with the replayed packets, not only until it arrived, so a
    // restored round neither moves nor sounds and keeps the player's bet.
    long IsReconnecting() const { return reconnecting ? 1 : 0; }
    long BeginAnimation(long value);
    long EndAnimation();
    long IsAllowedToBet();
    long AllocStatusDataAvailable();
    // The player-node reader (the machine games also call it themselves).
    long CheckPlayerStatusData();
    long SendLeaveMsg();
    long DiscardPendingPacket(CCommNode* node);

    // Messages and dialogs.
    long WantDestroyServerMsg();
    long WantToDestroyServerMsg() const { return destroyServerMsg; }
    long ServerMsgShowing() const { return serverMsgBox ? 1 : 0; }
    long CheckMaxRound();
    // Between two rounds: a round the player played counts toward the
    // max-round box, which opens now when it is due. 1 while the box is
    // open (the next round waits for the answer when the table can wait).
    long BetweenRounds();
    long ShowRequestBox(long request, const char* name, const char* reason);
    long SendRequestAnswer(long answer) override;
    long DisableBtn(CDialog* dialog, long id);
    long EnableBtn(CDialog* dialog, long id);
    long HideBtn(CDialog* dialog, long id);
    long SetTextBuffer(CDialog* dialog, long id, const char* text);
    long ClientInitScroll();
    long ClientExitScroll();
    // The window callback of the max-round and deposit boxes (user pointer:
    // the table).
    static void BoxCallback(long event, long window, long control, long value, void* user);
    // The server message box's callback for a game that gives none of its
    // own: its OK closes the box at the next pass (user pointer: the table).
    static void ServerMsgCallback(long event, long window, long control, long value, void* user);
    // The square of the icon strip a server message's icon takes: icons
    // beyond the ten of the strip, or beyond its width, take the first.
    static long ServerMsgIconIndex(long icon, long stripWidth);

    // The last client table constructed; the node receive callbacks use it.
    static CClientTableBase* pClientTable;
    // The table node's receive callback (a callback given with
    // SetPacketCallbackRecv calls it on, or the replay is lost).
    static long RecvPacketCallbackTableNode(CCommNode* node, char** text, long* length, long* keep);

    long botMode;
    long botParams[4];
    long destroyServerMsg;
    TWinCallback msgBoxCallback;
    CResData* messageRes; // owned
    CDialog* serverMsgBox; // owned while open
    CDialog* maxRoundBox; // owned while open
    CDialog* depositBox; // owned while open
    CBitmap* serverMsgIcon; // owned
    long roundCount;
    long roundPlayed; // the player's bet stood when the last bets closed, not yet counted
    long maxRounds;
    long boxAnswer;
    double money; // -1.0 while unknown
    unsigned long reconnectEndTime; // ms
    long depositDelay; // ms
    long timeDiffPasses;
    char* logFileName; // owned
    long logStatus;
    // One entry per seat.
    std::vector<long> slotStatus; // -1 unknown, 0 free, 1 held, else reserved-for id
    std::vector<long> thinkFlags;
    std::vector<long> picIndexes;
    std::vector<long> iconFlags;
    std::vector<std::string> slotNames;
    std::vector<double> seatMoney;
    long wantAllocSlot; // seat + 1, 0 none
    long wantReserveSlot; // seat + 1, 0 none
    long clientState;
    long gameState;
    long animating;
    unsigned long playerId;
    long allocState;
    long betFinished;
    long reinjecting;
    long createMode;
    long wantExit;
    long wantRestart;
    long wantCashier;
    long leaveSent;
    // The window's close, or the program's end, came while at the table.
    long closeRequested;
    char userName[32];
    CClientCreateTable* tableCreator; // owned
    long currentChip;
    long requestId;
    long lastDeallocReason;
    long joined;
    long reconnecting;
    long reconnectEnded;
    long reconnectRequested;
    long timeDiffRequested;
    long timeDiffAnswered;
    long timeDiffDone;
    CTimeDiffClient* timeDiffClient; // owned
    long tableHidden;
    CLList backlog; // owned TBacklogPacket records
    CMilesMusic* musicObj; // lent
    long maxIdle;
    TServerMsg* serverMsgRecord; // lent
    CCommRemoteClient* commObj; // lent; null in play for fun
    long vipLevel;
    long realMoney;
    CChatClient* chatObj; // lent
    CPanel* panel; // owned
    // Feeds the panel's scroll text (ClientInitScroll binds it).
    CScrollHandler scrollHandler;
    long playerIdsReceived;
    // The answer to this player's last seat or reservation request, for the
    // seat-request machine (0 none).
    long seatAnswer;
    // The text of the last wait limit reached (empty while none was).
    std::string limitReached;

    // A wait's limit reached: the text in the current error and in
    // limitReached and, unless in bot mode, in a message box; 0.
    long WaitLimitReached(const char* text);

private:
    // Steps of a pass.
    long CheckMessages();
    long PeekTableNode();
    long PeekTableNodeHead(long* removed, long* changed);
    long PeekSlotAllocNode();
    long CheckAllocStatusData();
    long StartUpOrLeave();
    long StartUp();
    long AfterLeave();
    long RunSeatRequests();
    // skipDrop: set for a client state the base does not know (the pass
    // then ends without dropping a seat-allocation packet).
    long RunClientState(long* skipDrop);
    void DropOnePending();
    bool IsAwaited(CKCBL& packet);
    // The panel (made by Init, deleted by Exit).
    long CreatePanel();
    void DeletePanel();
    long CreateStep();
    long WaitNewRound();
    long BetStep();
    // The player-node lists.
    long ReadPlayerList(CKCBL& packet);
    long ReadGameSpec(CKCBL& packet, unsigned long id);
    // "AllocateSlotAnswer" or "ReserveSlotAnswer" (the packet positioned on it).
    long SeatAnswer(CKCBL& packet, bool reservation);
    // A "ServerMsg" line: into the panel's chat.
    void ShowServerLine(const char* text);
    long ReadPlayerSeats(CKCBL& packet);
    // The end of a restore's replay: the timer that stood still while it
    // ran starts again with the whole time of the round's step.
    void ResumeRestoredTimer();
    // Start-up steps.
    long RequestTimeDiff();
    long WaitTimeDiffAnswer();
    long RequestReconnect();
    long WaitReconnectAnswer();
    // Reads one answer of "keyword" for this player from the seat-allocation
    // node: 1 and *answer when one came, 1 and *answer -1 when none, 0 on a
    // reading failure.
    long RecvIdAnswer(const char* keyword, long* answer);
    long SendSlotWish(const char* kind, long seat);
    // The reconnect replay.
    static long RecvPacketCallbackReconnectNode(CCommNode* node, char** text, long* length, long* keep);
    long OnTableNodePacket(char** text, long* length, long* keep);
    long ReleaseBacklog();
    long HandOver(const char* text, long length, unsigned long session);
    void FreeBacklog();
    void FreeSeatArrays();
    void ReleaseIcon();
    long CreateBox(CDialog** box, long window, TWinCallback callback);
    void DestroyBox(CDialog** box);

    // The replay's packets still arrive (until "ReconnectEnd" arrives): the
    // nodes' callbacks hand them over and hold back what comes directly.
    long m_replayArriving = 1;
    unsigned long m_reconnectAskedAt = 0;
    unsigned long m_seatAskedAt = 0;
    unsigned long m_leftAt = 0;
    std::string m_ticket;
    TCommNodeCallback m_tableCallback = nullptr;
};

COMMON_PUBLIC_END
