// The client table: construction, set-up and take-down, the setters and the
// pass with its client states.
#include "common/table/client/CClientTableBase.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "common/chat/CChatClient.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/client/CClientCreateTable.h"
#include "common/table/client/xTableSilence.h"
#include "common/table/panel/CPanel.h"
#include "common/table/xTableItems.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/CTimeDiffClient.h"

// Runs a player's table one pass at a time. ClientHandler deals with a wish to close, looks at the
// nodes, takes in seat and player data and runs start-up and seat requests, then gives the rest of
// the pass to either AnimHandler or the step of the current clientState. A step that fails mostly
// ends the pass with 0 and leaves its reason in the current error. Init has to come first, since
// it sizes the per-seat vectors and makes the creator that the passes rely on; Exit releases them
// again. The setters mostly just store values that Init or a later pass picks up.
CClientTableBase* CClientTableBase::pClientTable = nullptr;

namespace {

// The pass fails with what, followed by the reason the failing step left in
// the current error: the game's reader knows what was wrong with the packet.
long FailedBecause(const char* what)
{
    // The reason is copied into a string first, because the xErrorf call below sets the current
    // error anew. With no glb, or with error code 0, the result is what alone; otherwise it reads
    // like "Couldn't handle bet: reason".
    const std::string reason = glb && glb->error.GetErrCode() != 0 ? glb->error.GetError(nullptr) : "";
    return reason.empty() ? xErrorf("%s", what) : xErrorf("%s: %s", what, reason.c_str());
}

// The longest bet time a "NewRound" may give (a day): a larger value is
// not a round's bet time.
constexpr long kMaxBetSeconds = 86400;

// Gives a copy the caller must release with delete[], or null when out of memory. The text itself
// must not be null.
char* CopyText(const char* text)
{
    const size_t length = std::strlen(text);
    char* copy = new (std::nothrow) char[length + 1];
    if (copy)
        std::memcpy(copy, text, length + 1);
    return copy;
}

} // namespace

// The start values describe a table that has not joined yet: hidden, its money unknown and
// reconnecting set, so IsAllowedToBet refuses every bet until the replay is over.
CClientTableBase::CClientTableBase()
    : botMode(0)
    , botParams {}
    , destroyServerMsg(0)
    , msgBoxCallback(nullptr)
    , messageRes(nullptr)
    , serverMsgBox(nullptr)
    , maxRoundBox(nullptr)
    , depositBox(nullptr)
    , serverMsgIcon(nullptr)
    , roundCount(0)
    , roundPlayed(0)
    , maxRounds(5)
    , boxAnswer(0)
    , money(-1.0)
    , reconnectEndTime(0)
    , depositDelay(30000)
    , timeDiffPasses(0)
    , logFileName(nullptr)
    , logStatus(0)
    , wantAllocSlot(0)
    , wantReserveSlot(0)
    , clientState(kClientStateCreate)
    , gameState(0)
    , animating(0)
    , playerId(0)
    , allocState(kAllocWaitStatus)
    , betFinished(0)
    , reinjecting(0)
    , createMode(0)
    , wantExit(0)
    , wantRestart(0)
    , wantCashier(0)
    , leaveSent(0)
    , closeRequested(0)
    , userName {}
    , tableCreator(nullptr)
    , currentChip(0)
    , requestId(0)
    , lastDeallocReason(0)
    , joined(0)
    , reconnecting(1)
    , reconnectEnded(0)
    , reconnectRequested(0)
    , timeDiffRequested(0)
    , timeDiffAnswered(0)
    , timeDiffDone(0)
    , timeDiffClient(nullptr)
    , tableHidden(1)
    , musicObj(nullptr)
    , maxIdle(5)
    , serverMsgRecord(nullptr)
    , commObj(nullptr)
    , vipLevel(0)
    , realMoney(0)
    , chatObj(nullptr)
    , panel(nullptr)
    , playerIdsReceived(0)
    , seatAnswer(0)
{
    pClientTable = this;
}

CClientTableBase::~CClientTableBase()
{
    // Cleared only while it still names this table, so deleting an older table does not unhook a
    // newer one.
    if (pClientTable == this)
        pClientTable = nullptr;
    xForgetTableWatch(this);
    // What ExitTable did not take down (a table that was never set up).
    DestroyBox(&serverMsgBox);
    DestroyBox(&maxRoundBox);
    DestroyBox(&depositBox);
    ReleaseIcon();
    delete messageRes;
    delete tableCreator;
    delete timeDiffClient;
    FreeBacklog();
    delete reconnectNode;
    reconnectNode = nullptr;
    delete[] logFileName;
}

// --- set-up and take-down -----------------------------------------------------------

long CClientTableBase::Init(long realMoneyFlag, long, long)
{
    // Kept in the member even when there is no table node yet. Init overwrites a callback given
    // earlier, so a game's own SetPacketCallbackRecv has to follow it.
    m_tableCallback = RecvPacketCallbackTableNode;
    if (tableNode)
        tableNode->SetPacketCallbackRecv(m_tableCallback);
    const size_t seats = static_cast<size_t>(SeatCount());
    // Every seat starts as unknown (-1), which keeps AllocStatusDataAvailable at 0 until each one
    // has been given a status.
    slotStatus.assign(seats, -1);
    thinkFlags.assign(seats, 0);
    picIndexes.assign(seats, 0);
    iconFlags.assign(seats, 0);
    slotNames.assign(seats, std::string());
    seatMoney.assign(seats, 0.0);

    if (!CreatePanel())
        return 0;
    realMoney = realMoneyFlag;
    if (realMoney)
        xWatchTableNodes(*this);
    if (!tableNode || !slotAllocNode)
        return xErrorf("%s", "CClientTableBase::Init: The table has no nodes");
    tableNode->SetDebugSessionIndex(0);
    tableNode->SnoopSetSnooping(1);
    // DropOnePending depends on snooping on this node: it looks into a packet before deciding
    // whether to delete it.
    slotAllocNode->SnoopSetSnooping(1);

    if (!tableCreator) {
        tableCreator = new (std::nothrow) CClientCreateTable;
        if (!tableCreator)
            return xErrorf("%s", "CClientTableBase::Init: No memory for table creator");
    }
    // The creator gets the player id, VIP level and bot mode as they are now. Calling those
    // setters after Init changes this table's fields but not the creator's.
    tableCreator->Init(playerId, slotAllocNode, this, vipLevel);
    tableCreator->SetBotMode(botMode);

    // Any result other than 1 counts as failure. The seat vectors are emptied, while the panel and
    // the creator stay until Exit or the destructor.
    if (ClientInit() != 1) {
        FreeSeatArrays();
        return 0;
    }
    // Bots get no message script, so messageRes stays null for them and code that uses it must
    // allow for that.
    if (!botMode) {
        messageRes = new (std::nothrow) CResData;
        if (!messageRes || !messageRes->Load(kMessageScript)) {
            delete messageRes;
            messageRes = nullptr;
            return xErrorf("%s", "Couldn't load message res");
        }
    }
    DisableSlotAllocButtons();
    // The table stays hidden until CreateStep or WaitNewRound shows it.
    ShowTableGUI(0);
    return 1;
}

long CClientTableBase::Exit()
{
    DestroyDepositMsg();
    DestroyMaxRoundMsg();
    DestroyServerMsg();
    delete messageRes;
    messageRes = nullptr;
    if (tableCreator) {
        tableCreator->Exit();
        delete tableCreator;
        tableCreator = nullptr;
    }
    // From here on the seat vectors are empty, so during ClientExit GetCash gives 0.0 and
    // GetPanelPlayerName an empty text. The panel still exists then, as it is deleted only
    // afterwards.
    FreeSeatArrays();
    delete timeDiffClient;
    timeDiffClient = nullptr;
    delete reconnectNode;
    reconnectNode = nullptr;
    FreeBacklog();
    // The game's result is kept and returned at the end, so a failing ClientExit does not stop the
    // rest of the release. The owned pointers released here are set to null, which lets the
    // destructor run after this without freeing them twice.
    const long result = ClientExit();
    DeletePanel();
    if (chatObj)
        chatObj->ClearAllData();
    delete[] logFileName;
    logFileName = nullptr;
    return result;
}

void CClientTableBase::FreeSeatArrays()
{
    slotStatus.clear();
    thinkFlags.clear();
    picIndexes.clear();
    iconFlags.clear();
    slotNames.clear();
    seatMoney.clear();
}

// --- virtual operations with a framework default ------------------------------------

const char* CClientTableBase::GetTableSubType()
{
    return kSubTypeClient;
}

long CClientTableBase::GetNodeType()
{
    return kNodeTypeClient;
}

long CClientTableBase::TimeLeft()
{
    // While the timer is frozen the stored time is handed out unchanged, so the bet time does not
    // run down in BetStep.
    if (timerFrozen)
        return static_cast<long>(static_cast<uint32_t>(frozenTime));
    return CTableBase::TimeLeft();
}

const char* CClientTableBase::GetPanelPlayerName()
{
    const long seat = GetIndex(nullptr);
    // Covers both a player without a seat (-1) and the time when the names are not set up or
    // already cleared.
    if (seat < 0 || static_cast<size_t>(seat) >= slotNames.size())
        return "";
    return slotNames[static_cast<size_t>(seat)].c_str();
}

const char* CClientTableBase::GetHelpURL()
{
    return "";
}

const char* CClientTableBase::GetHelpErrText()
{
    return "";
}

long CClientTableBase::ExitGame()
{
    return SendLeaveMsg();
}

long CClientTableBase::WantExit()
{
    return wantExit;
}

long CClientTableBase::WantRestart()
{
    return wantRestart;
}

long CClientTableBase::WantCashier()
{
    return wantCashier;
}

long CClientTableBase::GetPlayerMoneyCallback(long)
{
    return 1;
}

long CClientTableBase::SetOldBet()
{
    return 1;
}

long CClientTableBase::HandleReserve(long, unsigned long, long)
{
    return 1;
}

long CClientTableBase::RightUpCallback() { return 1; }

double CClientTableBase::GetClientPlayerTotalBet()
{
    return 0.0;
}

long CClientTableBase::IsNotRoundBased()
{
    return 0;
}

long CClientTableBase::SetBotParams(long a, long b, long c, long d)
{
    botParams[0] = a;
    botParams[1] = b;
    botParams[2] = c;
    botParams[3] = d;
    return 1;
}

// --- setters ------------------------------------------------------------------------

long CClientTableBase::SetCreateMode(long mode)
{
    createMode = mode;
    return 1;
}

long CClientTableBase::SetMusicObj(CMilesMusic* music)
{
    musicObj = music;
    return 1;
}

long CClientTableBase::SetChatObj(CChatClient* chat)
{
    chatObj = chat;
    return 1;
}

long CClientTableBase::SetCommObj(CCommRemoteClient* link)
{
    commObj = link;
    return 1;
}

long CClientTableBase::SetUserName(const char* name)
{
    // A null name becomes an empty one. strncpy writes no terminator when the name fills the
    // space, so the last byte is set by hand: a name of 40 characters keeps its first 31.
    std::strncpy(userName, name ? name : "", sizeof(userName) - 1);
    userName[sizeof(userName) - 1] = '\0';
    return 1;
}

long CClientTableBase::SetPlayerId(unsigned long id)
{
    playerId = id;
    return 1;
}

long CClientTableBase::SetBotMode(long mode)
{
    botMode = mode;
    return 1;
}

long CClientTableBase::SetVipLevel(long level)
{
    vipLevel = level;
    return 1;
}

long CClientTableBase::SetMsgBoxCallback(TWinCallback callback)
{
    msgBoxCallback = callback;
    return 1;
}

long CClientTableBase::SetServerMsgPointer(TServerMsg* record)
{
    serverMsgRecord = record;
    return 1;
}

long CClientTableBase::SetLogFileName(const char* name)
{
    // The copy is made before the old name is freed, so the old one survives when memory runs out,
    // and passing in logFileName itself works too.
    char* copy = CopyText(name ? name : "");
    if (!copy)
        return xErrorf("%s", "CClientTableBase::SetLogFileName");
    delete[] logFileName;
    logFileName = copy;
    return 1;
}

long CClientTableBase::SetLogStatus(long flag)
{
    logStatus = flag;
    // A node's log is switched only after it has accepted a file name, so SetLogFileName has to
    // come before this call. A name set later reaches the nodes only when this is called again.
    for (CCommNode* node : { tableNode, playerNode, slotStatusNode, slotAllocNode })
        if (node && logFileName && node->SetLogFileName(logFileName))
            node->SetLog(flag);
    return 1;
}

long CClientTableBase::SetPacketCallbackRecv(TCommNodeCallback callback)
{
    m_tableCallback = callback;
    if (tableNode)
        tableNode->SetPacketCallbackRecv(callback);
    return 1;
}

long CClientTableBase::SetTicket(const char* ticket)
{
    m_ticket = ticket ? ticket : "";
    return 1;
}

long CClientTableBase::SetWantToAllocSlot(long seatPlusOne)
{
    // A wish still pending is not overwritten. Seat 0 is stored as 1, which leaves 0 free to mean
    // no wish.
    if (wantAllocSlot)
        return xErrorf("%s", "CClientTableBase::SetWantToAllocSlot");
    wantAllocSlot = seatPlusOne;
    return 1;
}

long CClientTableBase::SetWantToReserveSlot(long seatPlusOne)
{
    if (wantReserveSlot)
        return xErrorf("%s", "CClientTableBase::SetWantToReserveSlot");
    wantReserveSlot = seatPlusOne;
    return 1;
}

long CClientTableBase::SetCurrentChip(long index)
{
    currentChip = index;
    return 1;
}

long CClientTableBase::BeginAnimation(long value)
{
    animating = value;
    return 1;
}

long CClientTableBase::EndAnimation()
{
    animating = 0;
    return 1;
}

// --- seats and money ----------------------------------------------------------------

long CClientTableBase::HaveSlot()
{
    for (long seat = 0; seat < SeatCount(); ++seat)
        if (playerConnection[seat]->playerId == playerId)
            return 1;
    return 0;
}

// Goes through all seats without stopping at the first match, so the array is filled completely. A
// player on seats 1 and 3 of four gets 3 back and the array 0, 1, 0, 1.
long CClientTableBase::GetIndex(long* seats)
{
    long last = -1;
    for (long seat = 0; seat < SeatCount(); ++seat) {
        const bool his = playerConnection[seat]->playerId == playerId;
        if (his)
            last = seat;
        if (seats)
            seats[seat] = his ? 1 : 0;
    }
    return last;
}

double CClientTableBase::GetCash()
{
    const long seat = GetIndex(nullptr);
    if (seat < 0 || static_cast<size_t>(seat) >= seatMoney.size())
        return 0.0;
    // Takes the bets of the whole table from the money of the player's last seat. Rounding to
    // whole cents removes the binary remainder of the subtraction, so 100.10 less 0.30 counts as
    // 99.80.
    return std::round((seatMoney[static_cast<size_t>(seat)] - GetClientPlayerTotalBet()) * 100.0) / 100.0;
}

long CClientTableBase::CheckCash(double amount)
{
    // Both sides are compared as whole cents, since 0.29 * 100 comes out slightly below 29 in a
    // double and a plain comparison could refuse an exact amount. Without a seat the cash is 0.0,
    // so a bet of one cent already fails.
    return std::round(GetCash() * 100.0) >= std::round(amount * 100.0) ? 1 : 0;
}

long CClientTableBase::IsAllowedToBet()
{
    // No bets while a box waits for an answer or the round is still being replayed. Otherwise one
    // seat of his that is playing is enough.
    if (maxRoundBox || depositBox || reconnecting)
        return 0;
    for (long seat = 0; seat < SeatCount(); ++seat) {
        const CPlayerConnection* record = playerConnection[seat];
        if (record->playerId == playerId && record->playing == 1)
            return 1;
    }
    return 0;
}

long CClientTableBase::AllocStatusDataAvailable()
{
    // none_of is true for an empty range, so without this test a table with no seats set up would
    // pass as fully known.
    if (slotStatus.empty())
        return 0;
    return std::none_of(slotStatus.begin(), slotStatus.end(), [](long status) { return status == -1; }) ? 1 : 0;
}

long CClientTableBase::DiscardPendingPacket(CCommNode* node)
{
    if (!node || !node->RecvVIVUPacket())
        return xErrorf("%s", "Couldn't discard pending packet");
    node->RecvVIVUFree();
    return 1;
}

// --- the pass -----------------------------------------------------------------------

long CClientTableBase::ClientHandler()
{
    // A close leaves the table as its Exit does; with bets on it, as soon as
    // the round has settled them. The request stays for the casino, which
    // asks its quit question next (or ends, when no one can be asked).
    if (xDoUserWantToQuit() && !closeRequested) {
        // Lets the first branch run for one pass only. If ExitGame held the leave back, leaveSent
        // is still 0, and the second branch calls it again in a later pass once MayLeave agrees.
        closeRequested = 1;
        if (!leaveSent)
            ExitGame();
    } else if (closeRequested && !leaveSent && MayLeave()) {
        ExitGame();
    }
    CheckMessages();
    if (!tableNode) {
        ExitTable();
        return xErrorf("%s", "CClientTableBase::ClientHandler: The table has no table node");
    }
    if (!xCheckTableSilence(*this))
        return 0;
    // During an animation the table node is left alone, so its packets wait until the animation
    // has ended.
    if (!animating && !PeekTableNode())
        return 0;
    if (chatObj) {
        chatObj->Ticker();
        // Each line belongs to this loop and is freed right after NewChatMsg, so an override that
        // wants to keep the text has to copy it.
        while (char* line = chatObj->GetNewLine()) {
            NewChatMsg(line);
            delete[] line;
        }
    }
    // The order matters: each check runs only if the one before it succeeded, and the first
    // failure ends the pass with its own error.
    if (!PeekSlotAllocNode() || !CheckAllocStatusData() || !CheckPlayerStatusData())
        return 0;
    if (!StartUpOrLeave())
        return 0;
    // Which seats are his is judged by the player ids in playerConnection, so seat requests wait
    // until those have arrived.
    if (playerIdsReceived && !RunSeatRequests())
        return 0;
    if (panel && !botMode) {
        const long offered = RebetOffered();
        if (offered >= 0)
            panel->ShowRebet(offered != 0);
    }

    long result = 1;
    // A client state runs only when nothing is animating, the clock measurement is done and the
    // player has joined. Create mode is let through before joining, because the handshake comes
    // first. In all other cases AnimHandler's result becomes that of the pass.
    if (animating || !(joined || createMode == 1) || timeDiffDone != 1) {
        result = AnimHandler();
    } else {
        long skipDrop = 0;
        result = RunClientState(&skipDrop);
        if (skipDrop)
            return result;
    }
    // Also reached when the step above returned 0, so a failed pass still drops its packet.
    DropOnePending();
    return result;
}

long CClientTableBase::RunClientState(long* skipDrop)
{
    switch (clientState) {
    case kClientStateCreate:
        return CreateStep();
    case kClientStateWaitNewRound:
        return WaitNewRound();
    case kClientStateCheckBets:
        return BetStep();
    case kClientStateTableInfo:
        if (!RecvTableInfo())
            return xErrorf("%s", "Couldn't recieve table info");
        return 1;
    case kClientStateGame:
        return GameHandler();
    default:
        *skipDrop = 1;
        return 1;
    }
}

long CClientTableBase::CreateStep()
{
    if (createMode != 1) {
        clientState = kClientStateWaitNewRound;
        ShowTableGUI(1);
        return 1;
    }
    long done = 0;
    long leave = 0;
    // A failed handshake does not fail the pass: the leave is sent and 1 returned. With createMode
    // cleared the handshake is not run again, and IsAwaited no longer holds back its answers.
    if (!tableCreator || !tableCreator->Handler(&done, &leave)) {
        createMode = 0;
        SendLeaveMsg();
        return 1;
    }
    // Until done is set the state stays as it is, and the creator gets its next step in the next
    // pass.
    if (done) {
        createMode = 0;
        if (leave) {
            SendLeaveMsg();
        } else {
            clientState = kClientStateWaitNewRound;
            ShowTableGUI(1);
        }
    }
    return 1;
}

// Reads at most one packet a pass and throws away anything that is not a "NewRound". The timer is
// then set to what is left of the bet time, less the part that passed while the packet was on its
// way.
long CClientTableBase::WaitNewRound()
{
    if (tableHidden)
        ShowTableGUI(1);
    if (!tableNode->IsDataAvailable())
        return 1;
    if (!tableNode->RecvVIVUPacket())
        return xErrorf("%s", "CClientTableBase::ClientHandler: couldn't recv packet");
    CKCBL& packet = *tableNode->GetRecvKCBL();
    packet.MainChunk();
    packet.FirstItem();
    // A packet without any string is treated like one with another command and dropped.
    const char* first = packet.GetNumStrings() >= 1 ? packet.GetString(0) : nullptr;
    if (!first || std::strcmp(first, kCommandNewRound) != 0) {
        tableNode->RecvVIVUFree();
        return 1;
    }
    long betSeconds = 0;
    unsigned long serverTime = 0;
    const long read = xReadNewRound(packet, &betSeconds, &serverTime);
    // Freed before the result is tested, so a packet that could not be read is released as well.
    // The two values are already in locals.
    tableNode->RecvVIVUFree();
    if (!read)
        return 0;
    // Clamped before the multiplication, so the product is at most 86400000 and fits a 32-bit
    // long. A negative time becomes 0.
    betSeconds = std::clamp(betSeconds, 0L, kMaxBetSeconds);
    const long total = betSeconds * 1000;
    const long elapsed = timeDiffClient ? static_cast<long>(timeDiffClient->GetTimeDiff(serverTime)) : 0;
    // With 20 seconds to bet and 3500 ms gone, 16500 ms are left and the round timer starts at
    // 3500. If 25000 ms have gone, they are cut to 20000 and nothing is left. Without a clock
    // client the whole time is given.
    const long left = std::max(0L, total - std::min(elapsed, total));
    SetTimeoutTime(static_cast<unsigned long>(left), total);
    SetRoundTimer(total, total - left);
    StartTimer();
    // A table that could not wait for the box between the rounds opens it
    // now (a played round not yet counted).
    BetweenRounds();
    ZeroTable();
    // Arms BetStep again, which calls FinishBet only while this is 0.
    betFinished = 0;
    if (!CheckServerMsg())
        return xErrorf("%s", "Couldn't show servermsg dialog");
    return 1;
}

long CClientTableBase::BetStep()
{
    if (!CheckIncomingBetData())
        return FailedBecause("Couldn't check incoming bet data");
    if (IsAllowedToBet() && !BetHandler())
        return FailedBecause("Couldn't handle bet");
    // Whether he plays this round: his bet as the bets close.
    roundPlayed = GetClientPlayerTotalBet() > 0 ? 1 : 0;
    // Read once, so both tests below judge the same moment. At exactly 0 HandleTimeLeft and
    // FinishBet both run, below 0 only FinishBet. Nothing in this method sets betFinished, so
    // FinishBet is called again in each pass until it is set.
    const long left = TimeLeft();
    if (left >= 0)
        HandleTimeLeft(left);
    if (left <= 0 && !betFinished)
        FinishBet();
    return 1;
}

void CClientTableBase::DropOnePending()
{
    // One packet that nobody read is dropped each pass, but never one that
    // a wait of this pass is still to read.
    if (!slotAllocNode)
        return;
    slotAllocNode->SnoopSetSnooping(1);
    if (!slotAllocNode->SnoopIsDataAvailable())
        return;
    // A packet that cannot be read this way is not checked for a waiting reader but falls through
    // to the deletion below.
    if (slotAllocNode->SnoopRecvVIVUPacket()) {
        // Has to be decided before SnoopFreeVIVU releases the packet being searched.
        const bool awaited = IsAwaited(*slotAllocNode->GetRecvKCBL());
        slotAllocNode->SnoopFreeVIVU();
        if (awaited)
            return;
    }
    slotAllocNode->SnoopDeletePacket();
}

bool CClientTableBase::IsAwaited(CKCBL& packet)
{
    // Goes back to the first item before each search, so the keywords are found whatever their
    // order in the packet and whatever was searched before.
    const auto holds = [&packet](const char* keyword) {
        packet.MainChunk();
        packet.FirstItem();
        return packet.FindItem(keyword) != 0;
    };
    // An answer is held back only while its wait is open. Once the flags say it was taken, or the
    // player has left, a late or repeated one is dropped like any other packet.
    if (timeDiffRequested && !timeDiffAnswered && holds(kItemRequestTimeDiffAnswer))
        return true;
    if (reconnectRequested && !joined && !leaveSent && holds(kItemRequestReconnectAnswer))
        return true;
    return createMode == 1 && (holds(kItemOptions) || holds(kItemOptionsTimeOut));
}
