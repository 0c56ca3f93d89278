// The client table's readers of what the server table sends: the table-node
// peek, the seat-allocation peek, the seat status list, the player node, and
// the reconnect replay with its backlog.
#include <cstring>
#include <iterator>
#include <new>
#include <string>

#include "common/table/CPlayerConnection.h"
#include "common/table/client/CClientTableBase.h"
#include "common/table/client/xTableSilence.h"
#include "common/table/xTableItems.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/SXPacket.h"

namespace {

// A table-node packet kept while the replay runs: its text, length and the
// session index it was stamped with.
struct TBacklogPacket {
    std::string text;
    unsigned long session;
};

// Puts the read position back on the first item of the main chunk. The lookups below start from
// here, since an earlier FindItem or GetItem may have left the position further on.
void Rewind(CKCBL& packet)
{
    packet.MainChunk();
    packet.FirstItem();
}

// On success the position stays on the found item, so a caller can follow with GetItem to read its
// value, as ReleaseBacklog does with "Hello".
bool Holds(CKCBL& packet, const char* keyword)
{
    Rewind(packet);
    return packet.FindItem(keyword) != 0;
}

} // namespace

// --- the table node -------------------------------------------------------------------

long CClientTableBase::PeekTableNode()
{
    // The framework's own packets at the head of the queue go at once, so
    // that the state machine never reads one of them as the game's; a state
    // change ends the peek, so that every state gets its pass.
    for (;;) {
        // Both flags start at zero on each turn, because PeekTableNodeHead sets them but does not
        // clear them.
        long changed = 0;
        long removed = 0;
        if (!PeekTableNodeHead(&removed, &changed))
            return 0;
        // Nothing removed means the queue is empty or its head is left for the state machine. A
        // removed packet without a state change lets the loop look at the next head.
        if (!removed || changed)
            return 1;
    }
}

// Looks at one packet by snooping, which leaves it in the queue until SnoopDeletePacket. Sets
// removed when the packet was deleted and changed when a state item was applied; both can be set
// together. The return value is zero only when the player seats could not be read.
long CClientTableBase::PeekTableNodeHead(long* removed, long* changed)
{
    tableNode->SnoopSetSnooping(1);
    if (!tableNode->SnoopIsDataAvailable())
        return 1;
    if (!tableNode->SnoopRecvVIVUPacket()) {
        // A packet that does not read is dropped; the table goes on.
        tableNode->SnoopDeletePacket();
        xErrorf("%s", "CClientTableBase::CheckChangeState couldn't recv packet");
        *removed = 1;
        return 1;
    }
    CKCBL& packet = *tableNode->GetRecvKCBL();
    // One packet may carry several of the items tested below, so this flag gathers the verdict and
    // the deletion waits until the tests are done.
    bool remove = Holds(packet, kItemHello);
    long value = 0;
    Rewind(packet);
    // A game state implies the client is in the game, so both states are set. If the same packet
    // also holds a client state, the next test overrides clientState and gameState keeps its new
    // value.
    if (packet.FindItem(kItemChangeGameState) && packet.GetItem(nullptr, KLONG, &value, KEND)) {
        clientState = kClientStateGame;
        gameState = value;
        remove = true;
        *changed = 1;
    }
    Rewind(packet);
    if (packet.FindItem(kItemChangeClientState) && packet.GetItem(nullptr, KLONG, &value, KEND)) {
        clientState = value;
        remove = true;
        *changed = 1;
    }
    // The reconnectEnded flag makes this run once: a later end marker does not repeat the handling
    // or delete the node again.
    if (!reconnectEnded && Holds(packet, kItemReconnectEnd)) {
        reconnecting = 0;
        reconnectEnded = 1;
        HandleReconnectEnd();
        // Taken after HandleReconnectEnd has returned. CheckMessages counts the delay before the
        // deposit box from this moment.
        reconnectEndTime = xGetTime();
        if (!botMode && glb && glb->activeScreen) {
            glb->activeScreen->SetFlipScreen(1);
            glb->activeScreen->SetSystemPalette();
        }
        delete reconnectNode;
        reconnectNode = nullptr;
        if (!restoreMode) {
            tableNode->SnoopFreeVIVU();
            tableNode->SnoopDeletePacket();
            *removed = 1;
            return 1;
        }
        // A restored table waits for this answer before it takes its round up again, so it goes
        // out before the timer is resumed. A failed send is logged and the client carries on.
        tableNode->SendInit();
        tableNode->NewItem(kItemReconnectEnd, KEND);
        if (!tableNode->SendVIVUPacket())
            xErrorf("%s", "CClientTableBase::CheckChangeState couldn't send ReconnectEnd");
        ResumeRestoredTimer();
        remove = true;
    }
    if (restoreMode && Holds(packet, kItemPlayerSeats)) {
        // Read before SnoopFreeVIVU, because packet refers to the node's own receive buffer. The
        // packet is deleted even when the read fails, so the next pass does not meet it again.
        const long read = ReadPlayerSeats(packet);
        tableNode->SnoopFreeVIVU();
        tableNode->SnoopDeletePacket();
        *removed = 1;
        return read;
    }
    // Frees what the snoop unpacked. Without remove, the packet itself stays at the head of the
    // queue for the game to receive in the normal way.
    tableNode->SnoopFreeVIVU();
    if (remove) {
        tableNode->SnoopDeletePacket();
        *removed = 1;
    }
    return 1;
}

void CClientTableBase::ResumeRestoredTimer()
{
    // The flag is cleared below, so a second call leaves a running timer alone.
    if (!timerFrozen)
        return;
    // The replay's times were the crashed table's, long run out, so the
    // timer stood still while it ran. The table takes the restored round up
    // again at this answer with the whole time of its step (and tells a
    // pending decision again): the player's meter counts that time down from
    // here, and every later round's as usual.
    timerFrozen = 0;
    SetTimeoutTime(frozenTime, -1);
    StartTimer();
    SetRoundTimer(static_cast<long>(frozenTime), 0);
}

// Takes back the seats this player held. Every row is read, but only rows with his id are applied;
// he may hold more than one, and other players' rows are passed over.
long CClientTableBase::ReadPlayerSeats(CKCBL& packet)
{
    std::vector<TPlayerSeatRow> rows(static_cast<size_t>(SeatCount()));
    Rewind(packet);
    packet.FindItem(kItemPlayerSeats);
    if (!xReadPlayerSeats(packet, rows.data(), SeatCount()))
        return xErrorf("%s", "CClientTableBase::CheckChangeState couldn't read PlayerSeats");
    bool any = false;
    for (long seat = 0; seat < SeatCount(); ++seat) {
        const TPlayerSeatRow& row = rows[static_cast<size_t>(seat)];
        // A playerId of zero matches no row; otherwise a client without an id would claim each row
        // whose id is zero.
        if (row.playerId != playerId || !playerId)
            continue;
        CPlayerConnection* record = playerConnection[seat];
        // When the connection cannot be allocated, the seat is skipped with its flags unchanged,
        // and the remaining rows are still tried.
        if (!record->AllocateConnection(playerId))
            continue;
        record->playing = row.playing;
        record->betFlag = row.betFlag;
        record->secondSeat = row.secondSeat;
        any = true;
    }
    if (any)
        DisableSlotAllocButtons();
    return 1;
}

// --- the seat-allocation node -----------------------------------------------------------

long CClientTableBase::PeekSlotAllocNode()
{
    CCommNode* node = slotAllocNode;
    node->SnoopSetSnooping(1);
    while (node->SnoopIsDataAvailable()) {
        if (!node->SnoopRecvVIVUPacket()) {
            node->SnoopDeletePacket();
            xErrorf("%s", "CClientTableBase::CheckSlotAlloc couldn't recv packet");
            continue;
        }
        CKCBL& packet = *node->GetRecvKCBL();
        bool remove = false;
        long result = 1;

        Rewind(packet);
        long seat = -1;
        unsigned long id = 0;
        // The request box is shown only to the player the request names, but the packet is taken
        // off the queue either way, also when its content does not read.
        if (xRecvEnterPlayerChunk(packet, kChunkPrivatePlayerData, kChunkJoinRequest, &seat, &id) && seat != -1) {
            long request = 0;
            char name[kJoinNameLength + 1] = {};
            char reason[kJoinReasonLength + 1] = {};
            if (id == playerId && xReadJoinRequest(packet, &request, name, reason))
                ShowRequestBox(request, name, reason);
            remove = true;
        }
        if (!remove && Holds(packet, kItemDeallocateSlot)) {
            remove = true;
            long reason = 0;
            if (!xReadSlotAnswer(packet, kItemReason, &seat, &id, &reason)) {
                result = xErrorf("%s", "CClientTableBase::CheckSlotAlloc couldn't read DeallocateSlot");
            } else {
                // Stored before the seat check and the handlers, so HandleDeallocate already finds
                // the new reason, and a seat outside the table still updates it.
                lastDeallocReason = reason;
                if (HasSeat(seat)) {
                    DeallocateSlot(seat);
                    HandleDeallocate(seat, id);
                }
            }
        }
        for (const char* keyword : { kItemAllocateSlotAnswer, kItemReserveSlotAnswer }) {
            // Once remove is set, the other keyword is skipped, so a packet is handled as one kind
            // of message at most.
            if (remove || !Holds(packet, keyword))
                continue;
            remove = true;
            result = SeatAnswer(packet, keyword == kItemReserveSlotAnswer);
        }
        node->SnoopFreeVIVU();
        if (remove)
            node->SnoopDeletePacket();
        // Checked after the packet is freed and deleted, so a bad packet ends this pass but does
        // not block the next one.
        if (!result)
            return 0;
    }
    return 1;
}

// Turns the server's answer into the value the handlers get. Yes for a seat in the table gives 1
// if it is this player's, 0 if another's. Yes for a seat outside gives 0. A refusal of his own
// request for a seat in the table gives -1. Other refusals pass on unchanged.
long CClientTableBase::SeatAnswer(CKCBL& packet, bool reservation)
{
    long seat = -1;
    unsigned long id = 0;
    long answer = 0;
    if (!xReadSlotAnswer(packet, kItemAnswer, &seat, &id, &answer))
        return xErrorf("CClientTableBase::CheckSlotAlloc couldn't read %s",
            reservation ? kItemReserveSlotAnswer : kItemAllocateSlotAnswer);
    const bool mine = id == playerId;
    const bool inTable = HasSeat(seat);
    if (answer == kAnswerYes && inTable) {
        if (reservation) {
            // A reservation does not allocate the seat. Clearing the id lets a later id list fill
            // it, because ReadPlayerList writes an id only where it finds zero.
            playerConnection[seat]->playerId = 0;
        } else if (!AllocateSlot(seat, id)) {
            return xErrorf("CClientTableBase::CheckSlotAlloc couldn't take seat %ld for player %lu", seat, id);
        }
        answer = mine ? 1 : 0;
    } else if (answer == kAnswerYes) {
        answer = 0;
    } else if (inTable && mine) {
        answer = -1;
    }
    // For example, a yes to this player for a seat outside the table has become answer 0 above,
    // and so seatAnswer is -1.
    if (mine) {
        // Whatever is not a seat granted ends this player's request: an
        // answer for a seat outside the table must not leave the
        // seat-request machine waiting.
        seatAnswer = answer == 1 ? 1 : -1;
    }
    if (reservation)
        HandleReserve(seat, id, answer);
    else
        HandleAllocate(seat, id, answer);
    return 1;
}

// --- the seat-status node -------------------------------------------------------------

long CClientTableBase::CheckAllocStatusData()
{
    // Handles one packet per call; further ones wait for the next pass.
    if (!slotStatusNode || !slotStatusNode->IsDataAvailable())
        return 1;
    if (!slotStatusNode->RecvVIVUPacket())
        return xErrorf("%s", "CClientTableBase::CheckAllocStatusData couldn't get slotstatus");
    CKCBL& packet = *slotStatusNode->GetRecvKCBL();
    long result = 1;
    if (Holds(packet, kItemSlotAllocStatus)) {
        // Read into a separate list that starts at -1 for each seat, so a failed read leaves the
        // previous statuses and icons as they were.
        std::vector<long> status(slotStatus.size(), -1);
        result = xReadSlotStatusList(packet, status.data(), SeatCount());
        if (result) {
            slotStatus = status;
            UpdatePlayerIcons();
        }
    }
    slotStatusNode->RecvVIVUFree();
    return result;
}

// --- the player node ----------------------------------------------------------------

long CClientTableBase::CheckPlayerStatusData()
{
    if (!playerNode)
        return 1;
    bool any = false;
    while (playerNode->IsDataAvailable()) {
        if (!playerNode->RecvVIVUPacket())
            return xErrorf("%s", "CClientTableBase::CheckPlayerStatusData couldn't recv packet");
        CKCBL& packet = *playerNode->GetRecvKCBL();
        // The lists of the player node are found wherever they stand.
        packet.RestartMode(1);
        Rewind(packet);
        long seat = -1;
        unsigned long id = 0;
        long result = 1;
        // The game spec is expected under seat 0 with a real player id. Anything else is rewound
        // and tried as a player list, with seat set back to -1 because the first attempt may have
        // changed it.
        if (xRecvEnterPlayerChunk(packet, kChunkPrivatePlayerData, kChunkGameSpec, &seat, &id) && seat == 0 && id > 0) {
            result = ReadGameSpec(packet, id);
        } else {
            Rewind(packet);
            seat = -1;
            if (!xRecvEnterPlayerChunk(packet, kChunkPrivatePlayerData, kChunkPlNode, &seat, &id)) {
                result = xErrorf("%s", "CClientTableBase::CheckPlayerStatusData: Couldn't enter private chunk.");
            } else {
                ReadPlayerList(packet);
                // A seat still at -1 means there is no private chunk to leave.
                if (seat != -1)
                    packet.ExitChunk();
                any = true;
            }
        }
        // Undone for each packet, also after a failed read, before the result is checked; an early
        // return above this would leave the packet unfreed.
        packet.RestartMode(0);
        playerNode->RecvVIVUFree();
        if (!result)
            return 0;
    }
    // The icons are refreshed once after the queue is drained, not for each list received.
    if (any)
        UpdatePlayerIcons();
    return 1;
}

long CClientTableBase::ReadGameSpec(CKCBL& packet, unsigned long id)
{
    // Working copies: a failed read leaves maxIdle and money untouched. For another player's id no
    // cash is read, so cash still holds the old money and storing it changes nothing.
    long idle = maxIdle;
    double cash = money;
    if (!xReadGameSpec(packet, &idle, id == playerId ? &cash : nullptr))
        return 0;
    maxIdle = idle;
    money = cash;
    // Called while the private chunk is still open; the chunk is left only afterwards.
    if (!RecvGameSpecData())
        return xErrorf("%s", "Couldn't parse game spec data");
    if (!packet.ExitChunk())
        return xErrorf("%s", "CClientTableBase::CheckPlayerStatusData: Failed to exit private chunk.");
    return 1;
}

// Applies one list per packet. The index of the first keyword found selects the case, so the order
// of kLists and the case numbers must change together. A packet holding both money and think lists
// gives index 1, and only the money is read.
long CClientTableBase::ReadPlayerList(CKCBL& packet)
{
    const long seats = SeatCount();
    const auto store = [this](long seat, double cash) {
        // A seat the callback refuses keeps its old amount, and the reader is told so by a zero.
        if (!GetPlayerMoneyCallback(seat))
            return 0L;
        seatMoney[static_cast<size_t>(seat)] = cash;
        return 1L;
    };
    const size_t at = [&packet]() {
        // The first list the packet holds, in the order of the keywords.
        const char* const kLists[] = { kItemServerMsg, kItemMoney, kItemMoneyJoin, kItemThink, kItemPlayerIds,
            kItemIcon };
        for (size_t i = 0; i < std::size(kLists); ++i) {
            if (packet.FindItem(kLists[i]))
                return i;
        }
        return std::size(kLists);
    }();
    switch (at) {
    case 0: {
        char text[kServerMsgLineLength + 1] = {};
        if (xReadServerMsg(packet, text))
            ShowServerLine(text);
        return 1;
    }
    case 1:
        return xReadMoneyList(packet, seats, store);
    case 2:
        return xReadMoneyJoin(packet, seats, store);
    case 3:
        return xReadThinkList(packet, thinkFlags.data(), seats);
    case 4: {
        std::vector<unsigned long> ids(static_cast<size_t>(seats), 0);
        if (!xReadPlayerIdList(packet, ids.data(), seats))
            return 0;
        // Fills only seats without an id; one already set, for instance by a seat answer, is not
        // overwritten by this list.
        for (long seat = 0; seat < seats; ++seat)
            if (!playerConnection[seat]->playerId)
                playerConnection[seat]->playerId = ids[static_cast<size_t>(seat)];
        playerIdsReceived = 1;
        return 1;
    }
    case 5: {
        TSeatIcon icon {};
        long inTable = 0;
        if (!xReadIcon(packet, seats, &icon, &inTable))
            return 0;
        // An icon for a seat outside the table is not an error, but it must stop here: the seat is
        // used as an index below.
        if (!inTable)
            return 1;
        const size_t seat = static_cast<size_t>(icon.seat);
        picIndexes[seat] = icon.picture;
        iconFlags[seat] = icon.flags;
        slotNames[seat] = icon.name;
        playerConnection[icon.seat]->secondSeat = (icon.flags & kIconFlagSecondSeat) ? 1 : 0;
        return 1;
    }
    default:
        return 1;
    }
}

// --- the reconnect replay -------------------------------------------------------------

long CClientTableBase::RecvPacketCallbackTableNode(CCommNode*, char** text, long* length, long* keep)
{
    if (!pClientTable)
        return 1;
    xNoteTableSpoke(pClientTable);
    return pClientTable->OnTableNodePacket(text, length, keep);
}

long CClientTableBase::RecvPacketCallbackReconnectNode(CCommNode*, char** text, long* length, long* keep)
{
    *keep = 0;
    CClientTableBase* table = pClientTable;
    if (!table)
        return 1;
    xNoteTableSpoke(table);
    // Replay packets count only while the replay is arriving and there is a table node to receive
    // them; otherwise they are dropped.
    if (!table->m_replayArriving || !table->tableNode)
        return 1;
    // HandOver feeds the packet to the table node as if it had come from the network, which brings
    // it to OnTableNodePacket. The flag tells that method to let it through instead of putting it
    // in the backlog.
    table->reinjecting = 1;
    table->HandOver(*text, *length, table->tableNode->GetSessionIndex());
    table->reinjecting = 0;
    return 1;
}

long CClientTableBase::OnTableNodePacket(char** text, long* length, long* keep)
{
    // Outside a replay, packets pass straight on without being unpacked here.
    if (!m_replayArriving)
        return 1;
    CKCBL packet;
    if (!packet.Import(*text, *length))
        return xErrorf("%s", "ClientTableBase::RecvPacketCallbackTableNode:Couldn't import rawData");
    // Tested before reinjecting, since the end marker may itself come through the replay. The flag
    // must fall before ReleaseBacklog runs: the packets it hands over pass through this method
    // again and would otherwise go back into the backlog.
    if (Holds(packet, kItemReconnectEnd)) {
        m_replayArriving = 0;
        return ReleaseBacklog();
    }
    if (reinjecting)
        return 1;
    // Came on the table node while the replay runs: kept until the replay
    // has ended, so that nothing is seen twice or out of order.
    auto* copy = new (std::nothrow) TBacklogPacket;
    // The list holds plain pointers and FreeBacklog deletes them, so a copy that could not be
    // inserted must be deleted here.
    if (!copy || !backlog.InsertLast(copy)) {
        delete copy;
        return xErrorf("%s", "Can't allocate memory for packet in log");
    }
    // Copied by length, since the text belongs to the caller and may contain zero bytes.
    copy->text.assign(*text, static_cast<size_t>(*length));
    copy->session = tableNode->GetSessionIndex();
    *keep = 0;
    return 1;
}

long CClientTableBase::ReleaseBacklog()
{
    // Everything before this player's own "Hello" is part of the replay
    // already; from there on the packets are new to him.
    bool handing = false;
    // For player 7, a backlog of A, Hello 5, Hello 7, B hands over Hello 7 and B. Without his own
    // Hello nothing is handed over, and the whole backlog is still freed.
    for (backlog.First(); backlog.Exists(); backlog.Next()) {
        auto* stored = static_cast<TBacklogPacket*>(backlog.Get());
        if (!handing) {
            CKCBL packet;
            unsigned long hello = 0;
            if (packet.Import(stored->text.c_str(), static_cast<long>(stored->text.size())) && Holds(packet, kItemHello)
                && packet.GetItem(nullptr, KULONG, &hello, KEND) && hello == playerId)
                handing = true;
        }
        if (handing)
            HandOver(stored->text.c_str(), static_cast<long>(stored->text.size()), stored->session);
    }
    FreeBacklog();
    return 1;
}

// Rebuilds a packet addressed to the table node and passes it in by the incoming path. The session
// is a parameter so that a backlog packet keeps the index it arrived with. The built packet is
// freed here whatever the node returns.
long CClientTableBase::HandOver(const char* text, long length, unsigned long session)
{
    SXPacket* built = CCommNode::BuildPacket(
        2, tableNode->GetId(), tableNode->GetName(), tableNode->GetNodeType(), session, text, length);
    if (!built)
        return 0;
    const long result = tableNode->RecvIncomingFromComm(built);
    xFreeMem(built, __FILE__, __LINE__);
    return result;
}

void CClientTableBase::FreeBacklog()
{
    // The entries are deleted before KillAll empties the list, as their pointers would be lost
    // afterwards. The cast is needed so that the destructor releases the text.
    for (backlog.First(); backlog.Exists(); backlog.Next())
        delete static_cast<TBacklogPacket*>(backlog.Get());
    backlog.KillAll();
}
