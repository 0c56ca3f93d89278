// The client table's start-up (clock measurement, reconnect request and
// answer), its leave, and the seat-request machine behind the game's seat
// buttons. Every wait here has a limit.
#include <new>
#include <string>

#include "common/table/client/CClientTableBase.h"
#include "common/table/xNodePeek.h"
#include "common/table/xTableItems.h"
#include "corekit/SGlobals.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/CCommRemoteClient.h"
#include "corekitcomm/CTimeDiffClient.h"

namespace {

// Sends the node's packet built by `add`; nothing reads it afterwards, so
// the server half in this process gets the document itself.
template <class TAdd> long SendOn(CCommNode* node, TAdd add)
{
    // The chain stops at the first step that fails, so a null node is never touched and a packet
    // whose add failed is not handed over.
    return node && node->SendInit() && add(*node) && node->HandOverVIVUPacket() ? 1 : 0;
}

} // namespace

// Takes one step of the start-up per call and returns, so it has to be called pass after pass. The
// flags are tested in the order the steps happen, and the first one not yet met picks the step.
// The leave is tested first because SendLeaveMsg clears joined, and without that test a client
// that left would fall through into the start-up again.
long CClientTableBase::StartUpOrLeave()
{
    if (leaveSent)
        return AfterLeave();
    if (joined)
        return 1;
    if (!timeDiffRequested)
        return RequestTimeDiff();
    if (!timeDiffAnswered)
        return WaitTimeDiffAnswer();
    // The measurement runs over as many passes as its client needs; until IsClientDone reports
    // true, no reconnect request goes out.
    if (!timeDiffDone) {
        if (!timeDiffClient->Handler())
            return xErrorf("%s", timeDiffClient->GetErrorMsg());
        if (timeDiffClient->IsClientDone())
            timeDiffDone = 1;
        return 1;
    }
    // The table joins only once its creation has ended.
    if (createMode == 1)
        return 1;
    if (!reconnectRequested)
        return RequestReconnect();
    return WaitReconnectAnswer();
}

long CClientTableBase::RequestTimeDiff()
{
    // Set before anything can fail, so the request is made once and a later pass does not repeat
    // it.
    timeDiffRequested = 1;
    delete timeDiffClient;
    timeDiffClient = new (std::nothrow) CTimeDiffClient;
    if (!timeDiffClient)
        return xErrorf("%s", "CClientTableBase::ClientHandler: No memory for the time difference client");
    const char* type = GetTableType();
    timeDiffClient->SetId(playerId);
    if (!timeDiffClient->SetName(type, kTimeDiffSuffix, tableId, 0, 0) || !timeDiffClient->SetObjName(type, kSubTypeClient)
        || !timeDiffClient->Init(logStatus))
        return xErrorf("%s", timeDiffClient->GetErrorMsg());
    // The request goes out last, once the measuring client is named and initialised, because
    // StartUpOrLeave calls its Handler as soon as the answer is in.
    if (!SendOn(slotAllocNode, [this](CCommNode& node) {
            return xAddTimeDiffRequest(node, playerId, m_ticket.c_str(), "CClientTableBase::RequestTimeDiff") != 0;
        }))
        return xErrorf("%s", "ClientHandler:WaitTimeDiff");
    return 1;
}

long CClientTableBase::WaitTimeDiffAnswer()
{
    // The limit counts calls, not time. The counter is compared before it is raised: with a limit
    // of 10, the first call compares 0, the eleventh compares 10 and still reads, and the twelfth
    // compares 11 and gives up.
    if (timeDiffPasses++ > kTimeDiffAnswerPasses)
        return WaitLimitReached("CClientTableBase::WaitTimeDiffAnswer: Request Timeout!");
    long answer = -1;
    if (!RecvIdAnswer(kItemRequestTimeDiffAnswer, &answer))
        return xErrorf("%s", "ClientHandler:WaitTimeDiff");
    // Other values, including the -1 for no answer yet, leave the flag alone, and the wait goes on
    // until the pass limit.
    if (answer == 1)
        timeDiffAnswered = 1;
    return 1;
}

long CClientTableBase::RequestReconnect()
{
    reconnectRequested = 1;
    reconnecting = 1;
    m_replayArriving = 1;
    delete reconnectNode;
    reconnectNode = new (std::nothrow) CCommNode;
    if (!reconnectNode)
        return xErrorf("%s", "CClientTableBase::ClientHandler: No memory for the reconnect node");
    const char* type = GetTableType();
    reconnectNode->SetLog(logStatus);
    reconnectNode->SetId(playerId);
    if (!reconnectNode->SetName(type, tableId, 0, 0) || !reconnectNode->SetObjName(type, kSubTypeClient)
        || !reconnectNode->InitCommNode(kNodeTypeClient))
        return xErrorf("%s", "CClientTableBase::ClientHandler: Couldn't set up the reconnect node");
    // The receive side and its callback are in place before the request is sent, so that what the
    // table sends in return finds them ready.
    reconnectNode->GetRecvKCBL()->RestartMode(0);
    reconnectNode->SetPacketCallbackRecv(RecvPacketCallbackReconnectNode);
    // Starts the time limit that WaitReconnectAnswer checks.
    m_reconnectAskedAt = xGetTime();
    if (!SendOn(slotAllocNode, [this](CCommNode& node) {
            return xAddIdRequest(node, kItemRequestReconnect, playerId, "CClientTableBase::RequestReconnect") != 0;
        }))
        return xErrorf("%s", "ClientHandler:WaitReconnect");
    return 1;
}

long CClientTableBase::WaitReconnectAnswer()
{
    long answer = -1;
    if (!RecvIdAnswer(kItemRequestReconnectAnswer, &answer))
        return xErrorf("%s", "ClientHandler:WaitReconnect");
    if (answer == 1) {
        joined = 1;
        return 1;
    }
    // A table that cannot take the game up says so: waiting on would only
    // keep the player in front of a table that never comes. A restored game
    // the table refused is the casino's to explain (it goes back to its
    // lobby): no box of the table's comes before.
    if (answer == 0 && restoreMode) {
        // The reason is stored by hand because WaitLimitReached, which stores it in the other
        // cases, would also open the message box.
        limitReached = "CClientTableBase::WaitReconnectAnswer: The table refused to take the game up";
        return xErrorf("%s", limitReached.c_str());
    }
    if (answer == 0)
        return WaitLimitReached("CClientTableBase::WaitReconnectAnswer: The table refused to take the game up");
    // The difference is cut to 32 bits, so it stays right when the clock wraps: asked at
    // 0xFFFFFFF0 and checked at 0x10 gives 32 ms.
    if (static_cast<uint32_t>(xGetTime() - m_reconnectAskedAt) > kReconnectAnswerWaitMs)
        return WaitLimitReached("CClientTableBase::WaitReconnectAnswer: Request Timeout!");
    return 1;
}

// Takes waiting packets of this keyword until one carries the player's id or none is left. A
// return of 0 means an unreadable packet; a return of 1 with *answer still -1 means that no answer
// has come yet, so callers test both.
long CClientTableBase::RecvIdAnswer(const char* keyword, long* answer)
{
    *answer = -1;
    while (xTakeWaitingPacket(*slotAllocNode, keyword)) {
        unsigned long id = 0;
        long value = 0;
        const long read = xReadIdAnswer(*slotAllocNode->GetRecvKCBL(), &id, &value);
        // Freed before the result is tested, so the failing path releases the packet too.
        slotAllocNode->SnoopFreeVIVU();
        if (!read)
            return 0;
        // Every client of the table hears every answer; only its own counts.
        if (id == playerId) {
            *answer = value;
            return 1;
        }
    }
    return 1;
}

// --- leaving ----------------------------------------------------------------------------

long CClientTableBase::SendLeaveMsg()
{
    if (!slotAllocNode)
        return 0;
    if (!SendOn(slotAllocNode, [this](CCommNode& node) {
            return xAddSlotRequest(node, kChunkDeAllocateSlot, playerId, kSlotLeave, nullptr) != 0;
        }))
        return 0;
    // The state changes only after the send succeeded. Clearing joined stops RunSeatRequests,
    // leaveSent turns StartUpOrLeave over to AfterLeave, and m_leftAt starts the flush limit.
    joined = 0;
    leaveSent = 1;
    m_leftAt = xGetTime();
    return 1;
}

long CClientTableBase::AfterLeave()
{
    if (wantExit)
        return 1;
    if (!tableHidden) {
        ShowTableGUI(0);
        if (!botMode)
            xHandler();
    }
    // Without a link there is nothing to flush, so the exit is granted at once.
    if (!commObj || commObj->IsFlushed()) {
        wantExit = 1;
        return 1;
    }
    if (static_cast<uint32_t>(xGetTime() - m_leftAt) > kLeaveFlushWaitMs) {
        // The link could not send the leave: the game ends all the same.
        wantExit = 1;
        // The 0 it returns is dropped on purpose: the exit is already granted, and the pass still
        // counts as a success.
        WaitLimitReached("CClientTableBase::SendLeaveMsg: The link did not send the leave message in time");
    }
    return 1;
}

// --- the seat-request machine -------------------------------------------------------------

long CClientTableBase::RunSeatRequests()
{
    if (!joined || createMode == 1)
        return 1;
    // At most one state is handled per call. The usual round is wait for status, offer the seats,
    // wait for the player, ask, wait for the answer, then offer again, or wait for status again
    // once the slot limit is reached.
    switch (allocState) {
    case kAllocWaitStatus:
        if (AllocStatusDataAvailable())
            allocState = kAllocOfferSeats;
        return 1;
    case kAllocOfferSeats:
        if (IsSlotLimitReached())
            return 1;
        if (!EnableSlotAllocButtons())
            return xErrorf("%s", "Error in enable slot alloc buttons");
        allocState = kAllocWaitPlayer;
        // A wish to reserve that already stands skips the wait for the player, so the buttons just
        // enabled are disabled again in the same pass.
        if (wantReserveSlot) {
            DisableSlotAllocButtons();
            allocState = kAllocAskReserve;
        }
        return 1;
    case kAllocWaitPlayer:
        if (wantAllocSlot) {
            DisableSlotAllocButtons();
            allocState = kAllocAskSeat;
        } else if (IsSlotLimitReached()) {
            DisableSlotAllocButtons();
            allocState = kAllocWaitStatusAgain;
        }
        return 1;
    case kAllocAskSeat:
        // The wish holds the seat number plus one, so that 0 can mean no wish: a value of 3 asks
        // for seat 2. It is cleared only after the send succeeded.
        if (!SendSlotWish(kChunkAllocateSlot, wantAllocSlot - 1))
            return xErrorf("%s", "Error in send want alloc");
        wantAllocSlot = 0;
        return 1;
    case kAllocAskReserve:
        if (!SendSlotWish(kChunkReserveSlot, wantReserveSlot - 1))
            return xErrorf("%s", "Error in send want alloc");
        wantReserveSlot = 0;
        return 1;
    case kAllocWaitAnswer:
        // Both values end the wait alike; the slot limit, not the answer, decides whether seats
        // are offered again.
        if (seatAnswer == 1 || seatAnswer == -1) {
            seatAnswer = 0;
            allocState = IsSlotLimitReached() ? kAllocWaitStatusAgain : kAllocOfferSeats;
            return 1;
        }
        if (static_cast<uint32_t>(xGetTime() - m_seatAskedAt) > kSeatAnswerWaitMs)
            return WaitLimitReached("CClientTableBase::CheckWantAlloc: The seat request was not answered");
        return 1;
    case kAllocWaitStatusAgain:
        // This leads back to kAllocWaitStatus, which asks the same question again, so status data
        // must be reported on two passes before seats are offered.
        if (AllocStatusDataAvailable())
            allocState = kAllocWaitStatus;
        return 1;
    default:
        allocState = kAllocWaitStatus;
        return 1;
    }
}

long CClientTableBase::SendSlotWish(const char* kind, long seat)
{
    // Cleared before the send, so that an answer left from an earlier request is not taken for
    // this one's.
    seatAnswer = 0;
    if (!SendOn(slotAllocNode,
            [&](CCommNode& node) { return xAddSlotRequest(node, kind, playerId, seat, nullptr) != 0; }))
        return 0;
    // Reached only when the request went out; after a failed send the machine stays in its asking
    // state with the wish still set.
    allocState = kAllocWaitAnswer;
    m_seatAskedAt = xGetTime();
    return 1;
}

// Records why a wait was given up, in the log and in limitReached, and tells a human player with a
// box. It returns 0 in every case, so callers can hand its result straight on as their failure.
long CClientTableBase::WaitLimitReached(const char* text)
{
    xErrorf("%s", text);
    limitReached = text;
    if (!botMode && glb && glb->winCtrl && glb->msgBoxWindow) {
        std::string title = "Connection";
        std::string body = text;
        xMessageBox(title.data(), body.data(), 0);
        // The box's own failure does not replace the reason.
        xErrorf("%s", text);
    }
    return 0;
}
