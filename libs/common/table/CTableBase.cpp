/*
 * Holds what the games have in common: the seat records, the four communication nodes, the
 * listening server with its accepted links, the round timer, and the sending and reading of player
 * chunks. InitTable builds seats, listener and nodes before it calls the game's Init, and
 * ExitTable takes them down again. In between, TickComms drives the listener and the links that
 * AcceptLink puts into comms. Sent items are wrapped in a chunk naming seat and player; the
 * receiving side enters the same chunk, checks the seat against m_seats and leaves it again. Most
 * methods return 0 with the current error on failure.
 */
#include "common/table/CTableBase.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <new>
#include <vector>

#include "common/core/xListItems.h"
#include "common/core/xMessagesLog.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/xTableItems.h"
#include "corekit/CKCBL.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/CCommRemoteClient.h"
#include "corekitcomm/CCommRemoteServer.h"
#include "corekitcomm/SXPacket.h"

// The last table constructed. The packet log callbacks have no table of their own and read the id
// for their module text from here.
CTableBase* CTableBase::pTableBase = nullptr;

namespace {

// A seat count beyond any table: a game that reports more is broken.
constexpr long kMaxSeats = 1000;
// Passes given to a starting listening server and to the accepted links
// flushing their output at the end.
constexpr int kListenStartPasses = 1000;
constexpr int kFlushPasses = 5000;

// The packet log of the accepted links: node packets only.
long LogPacket(const char* direction, SXPacket* packet, SXPacketCNode* node)
{
    // Other packet types and packets without a node are passed over with 1, as they are no
    // failure.
    if (!packet || packet->GetPacketType() != kCommPacketNode || !node)
        return 1;
    const char* name = node->GetNodeName();
    const char* data = node->GetNodeDataPtr();
    if (!name || !data)
        return xErrorf("CTableBase: node packet of %ld bytes cannot be read for the packet log",
                       packet->GetPacketSize());
    char module[64];
    const unsigned long tableId =
        CTableBase::pTableBase ? static_cast<uint32_t>(CTableBase::pTableBase->tableId) : 0;
    std::snprintf(module, sizeof(module), "TableId %s %lu", direction, tableId);
    xMessagesLog(module, "Name: %s Id: %lu Session: %lu Data: %s", name, node->GetNodeId(),
                 node->GetNodeSessionIndex(), data);
    return 1;
}

long LogSentPacket(SXPacket* packet, SXPacketCNode* node, long*)
{
    return LogPacket(">>", packet, node);
}

long LogReceivedPacket(SXPacket* packet, SXPacketCNode* node, long*)
{
    return LogPacket("<<", packet, node);
}

// Takes a user-process link that the table's listening server accepted.
long AcceptLink(CCommRemoteServer* server, void* user, long)
{
    // This is the table that InitTable registered together with the callback.
    auto* table = static_cast<CTableBase*>(user);
    auto* link = new (std::nothrow) CCommRemoteClient;
    if (!link)
        return xErrorf("%s", "CTableBase::CServerCallback: Unable to allocate memory");
    // The first failing step sets the text and skips the rest. Inserting into comms is the last
    // step, so a link deleted below was never put into the list.
    const char* failure = nullptr;
    link->SetPacketTypes(0, 1);
    if (!link->SetLogFileName("C:\\LOG.LOG"))
        failure = "CTableBase::CServerCallback: CCommRemoteClient->SetLogFileName returned FALSE";
    if (!failure) {
        link->SetLog(0);
        link->SetNeverRouteNode_From_Server(1);
        link->SetNeverRouteNode_To_Client(1);
        // Set before SetConnectFromServer, so the log callbacks are in place when the link takes
        // over the connection.
        link->SetPacketCallbackSend(LogSentPacket);
        link->SetPacketCallbackRecv(LogReceivedPacket);
        if (!link->SetObjName("GameToUserProcess"))
            failure = "CTableBase::CServerCallback: CCommRemoteClient->SetObjName returned FALSE";
        else if (!link->Startup())
            failure = "CTableBase::CServerCallback: CCommRemoteClient->Startup returned FALSE";
        else if (!link->SetConnectFromServer(server))
            failure = "CTableBase::CServerCallback: CCommRemoteClient->SetConnectFromServer returned FALSE";
        else if (!table->comms.InsertLast(link))
            failure = "CTableBase::CServerCallback: CLList.InsertLast failed.\n";
    }
    if (failure) {
        delete link;
        return xErrorf("%s", failure);
    }
    return 1;
}

} // namespace

CTableBase::CTableBase()
    : playerNode(nullptr), tableNode(nullptr), slotStatusNode(nullptr), slotAllocNode(nullptr),
      reconnectNode(nullptr), playerConnection(nullptr), tableId(0), timeoutTime(0), frozenTime(0), timerStart(0),
      restoreMode(0), restorePhase(0), timerFrozen(0), testMode(0), logFlag(0), listenServer(nullptr)
{
    pTableBase = this;
}

CTableBase::~CTableBase()
{
    if (pTableBase == this)
        pTableBase = nullptr;
    // Unlike ExitTable, this path calls neither DeletePlayer nor Exit, so a game that relies on
    // them has to go through ExitTable first. After ExitTable the pointers are null, and only
    // reconnectNode may be left to delete.
    if (playerConnection) {
        for (long seat = 0; seat < m_seats; ++seat)
            delete playerConnection[seat];
        delete[] playerConnection;
    }
    DeleteNodes();
    // DeleteNodes does not cover this node, so it outlives ExitTable and is deleted here.
    delete reconnectNode;
    xDeleteListItems<CCommRemoteClient>(comms);
    delete listenServer;
}

long CTableBase::CreatePlayer(long seat, unsigned long playerId)
{
    return CreatePlayerGame(seat, playerId);
}

long CTableBase::DeletePlayer(long seat)
{
    return DeletePlayerGame(seat);
}

long CTableBase::TimeLeft()
{
    // Subtracting in 32 bits stays right when the clock wraps: started at 4294967000 and now at
    // 704, 1000 have passed, and a timeoutTime of 5000 leaves 4000. The result turns negative once
    // the time is exceeded.
    const uint32_t passed = static_cast<uint32_t>(xGetTime()) - static_cast<uint32_t>(timerStart);
    return static_cast<long>(static_cast<uint32_t>(timeoutTime)) - static_cast<long>(passed);
}

long CTableBase::InitTable(long id, long b, long c, long d, long port)
{
    // A non-null array marks the table as set up; FreeSeats resets it, so InitTable can run again
    // after ExitTable.
    if (playerConnection)
        return xErrorf("%s", "CTableBase::InitTable: Table is set up already");
    const long seats = GetSlotCount();
    // Zero seats pass: new[] of length 0 still returns a non-null pointer, and the seat loops
    // simply do not run.
    if (seats < 0 || seats > kMaxSeats)
        return xErrorf("CTableBase::InitTable: The game reports %ld seats", seats);
    playerConnection = new (std::nothrow) CPlayerConnection*[static_cast<size_t>(seats)]();
    if (!playerConnection)
        return xErrorf("%s", "CTableBase::InitTable: No memory for playerConnections");
    m_seats = seats;
    for (long seat = 0; seat < seats; ++seat) {
        playerConnection[seat] = new (std::nothrow) CPlayerConnection(seat);
        if (!playerConnection[seat]) {
            // Only the seats below the failing one exist. Array and count are reset together,
            // since the destructor and the seat loops rely on both.
            for (long made = 0; made < seat; ++made)
                delete playerConnection[made];
            delete[] playerConnection;
            playerConnection = nullptr;
            m_seats = 0;
            Exit();
            return xErrorf("%s", "CTableBase::InitTable: No memory for playerConnection");
        }
    }

    // Cleared before the nodes are made: if CreateNode stops halfway, the ones not reached are
    // null and can be deleted without harm.
    playerNode = tableNode = slotStatusNode = slotAllocNode = nullptr;
    tableId = id;
    logFlag = d;

    // Port 0 means a table that accepts no links; listenServer stays null and TickComms then
    // counts listening as good.
    if (port != 0) {
        listenServer = new (std::nothrow) CCommRemoteServer;
        if (!listenServer)
            return xErrorf("%s", "CTableBase::InitTable Unable to allocate memory");
        if (!listenServer->SetPortA(port) || !listenServer->SetCallbackFunction(AcceptLink, this, 0) ||
            !listenServer->Startup() || !listenServer->StartListen())
            return xErrorf("%s", listenServer->GetErrorMessage());
        // Starting takes several handler passes. The loop gives up after kListenStartPasses of
        // them, so a port that never opens cannot hang the process.
        for (int pass = 0; !listenServer->RemoteServerRunning(); ++pass) {
            if (pass == kListenStartPasses)
                return xErrorf("CTableBase::InitTable: Listening on port %ld did not start", port);
            if (!listenServer->NonBlockedStartListenHandler())
                return xErrorf("%s", listenServer->GetErrorMessage());
        }
    }

    // Stops at the first node that fails. CreateNode has set the current error by then, so a plain
    // 0 is enough. tableNode is the one without a suffix in its name.
    if (!CreateNode(&playerNode, "playerNode", kPlayerNodeSuffix) ||
        !CreateNode(&tableNode, "tableNode", nullptr) ||
        !CreateNode(&slotStatusNode, "slotStatusNode", kSlotStatusNodeSuffix) ||
        !CreateNode(&slotAllocNode, "slotAllocNode", kSlotAllocNodeSuffix))
        return 0;

    // The game's own set-up comes last, when seats, listener and nodes are in place for it to use.
    if (!Init(b, c, d))
        return xErrorf("%s", "CTableBase::InitTable: Init failed");
    return 1;
}

long CTableBase::CreateNode(CCommNode** node, const char* label, const char* suffix)
{
    *node = new (std::nothrow) CCommNode;
    // The node is already stored in the table's member, so a failure in a later step leaks
    // nothing: DeleteNodes will find it.
    CCommNode* made = *node;
    if (!made)
        return xErrorf("CTableBase::InitTable: No memory for %s", label);
    made->SetLog(0);
    made->SetId(0);
    const char* type = GetTableType();
    // Type and table id, with the suffix if there is one, make up the name, so the nodes of one
    // table differ by suffix and those of two tables by id.
    const long named = suffix ? made->SetName(type, suffix, tableId, 0, 0) : made->SetName(type, tableId, 0, 0);
    if (!named)
        return xErrorf("CTableBase::InitTable: %s setname failed", label);
    if (!made->SetObjName(type, GetTableSubType()))
        return xErrorf("CTableBase::InitTable: %s setobjname failed", label);
    if (!made->InitCommNode(GetNodeType()))
        return xErrorf("CTableBase::InitTable: %s init failed", label);
    // Readers of the framework search forward only; senders keep the order.
    made->GetRecvKCBL()->RestartMode(0);
    return 1;
}

long CTableBase::ExitTable()
{
    // Seats go first, because freeing them calls the game's DeletePlayer, which comes before its
    // Exit and while the nodes still exist. The links close last, so that whatever was queued
    // until then can still go out. The result is that of Exit alone.
    FreeSeats();
    DeleteNodes();
    const long result = Exit();
    CloseLinks();
    return result;
}

void CTableBase::FreeSeats()
{
    if (!playerConnection)
        return;
    for (long seat = 0; seat < m_seats; ++seat) {
        // Needs the record and m_seats intact, so it comes before the delete. It runs for free
        // seats too.
        DeallocateSlot(seat);
        delete playerConnection[seat];
        playerConnection[seat] = nullptr;
    }
    delete[] playerConnection;
    playerConnection = nullptr;
    m_seats = 0;
}

void CTableBase::DeleteNodes()
{
    for (CCommNode** node : {&playerNode, &tableNode, &slotAllocNode, &slotStatusNode}) {
        // Deleting null does nothing, so the destructor may call this again after ExitTable.
        delete *node;
        *node = nullptr;
    }
}

void CTableBase::CloseLinks()
{
    // Whatever the links still have to say goes out first; a link that breaks
    // has nothing more to send.
    for (int pass = 0; pass < kFlushPasses; ++pass) {
        // Each pass looks for the first link with unsent output and drives that one only; the loop
        // ends early when none is found. The passes are a total for all links, not a number for
        // each.
        CCommRemoteClient* pending = nullptr;
        for (comms.First(); comms.Exists() && !pending; comms.Next()) {
            auto* link = static_cast<CCommRemoteClient*>(comms.Get());
            if (link && !link->IsFlushed())
                pending = link;
        }
        if (!pending)
            break;
        if (!pending->NonBlockedHandler()) {
            // The link leaves the list before it is deleted, so that the next search and the final
            // clean-up do not meet a dead pointer. No sleep is needed here, as the next pass turns
            // to another link.
            comms.DeleteItem(pending);
            delete pending;
            continue;
        }
        xSleep(1);
    }
    // Deletes the links that remain, including those that did not get everything out in time.
    xDeleteListItems<CCommRemoteClient>(comms);
    delete listenServer;
    listenServer = nullptr;
}

long CTableBase::TickComms()
{
    // The links get their pass whatever the listening server says: a link
    // whose peer left must give its descriptor back, so that accepting can
    // go on.
    const long listening = !listenServer || listenServer->NonBlockedHandler();
    // Works on a copy of the list, because broken links are removed from comms during the loop and
    // that would disturb a walk over the list itself.
    std::vector<CCommRemoteClient*> links;
    for (comms.First(); comms.Exists(); comms.Next())
        links.push_back(static_cast<CCommRemoteClient*>(comms.Get()));
    for (CCommRemoteClient* link : links) {
        if (link && link->NonBlockedHandler() && link->IsConnected())
            continue;
        comms.DeleteItem(link);
        delete link;
        // The last link has gone: this reports 0 even if the listener is well. A table that had no
        // links to begin with never gets here and returns the listener's state.
        if (comms.GetNumNodes() == 0)
            return 0;
    }
    return listening;
}

long CTableBase::AllocateSlot(long seat, unsigned long playerId)
{
    if (!HasSeat(seat) || !playerConnection[seat])
        return xErrorf("CTableBase::AllocateSlot: No seat %ld at this table", seat);
    // Looked up before the seat is allocated, otherwise the new seat would match its own player.
    // Reserved seats do not count: a player returning to his reserved seat, with no other, gets
    // second = 0.
    long second = 0;
    for (long other = 0; other < m_seats; ++other) {
        const CPlayerConnection* held = playerConnection[other];
        if (held && held->playerId == playerId && held->reservedFor == 0)
            second = 1;
    }
    CPlayerConnection* record = playerConnection[seat];
    const long result = record->AllocateConnection(playerId);
    if (!result)
        return xErrorf("%s", "CTableBase::AllocateSlot: AllocateConnection failed");
    // The record already carries the player when the game creates him. If the game refuses, the
    // seat is freed again, so no seat stays held without a player in the game.
    if (!CreatePlayer(seat, playerId)) {
        record->DeallocateConnection();
        return xErrorf("%s", "CTableBase::AllocateSlot: CreatePlayer failed");
    }
    // Set only now, because AllocateConnection clears secondSeat through DeallocateConnection.
    record->secondSeat = second;
    return result;
}

long CTableBase::DeallocateSlot(long seat)
{
    if (!HasSeat(seat) || !playerConnection[seat])
        return 1;
    // The game drops its player first, while the record still holds the player id and flags;
    // afterwards they are 0.
    DeletePlayer(seat);
    playerConnection[seat]->DeallocateConnection();
    return 1;
}

long CTableBase::ZeroPlayerBetFlags()
{
    for (long seat = 0; seat < m_seats && playerConnection; ++seat)
        if (playerConnection[seat])
            playerConnection[seat]->betFlag = 0;
    return 1;
}

long CTableBase::SendEnterPlayerData(CCommNode* node, long seat, unsigned long playerId, const char* name)
{
    if (!node || !xEnterPlayerChunk(*node, kChunkPlayerData, name, playerId, seat))
        return xErrorf("%s", "CTableBase::SendEnterPlayerData: NewChunk failed");
    return 1;
}

long CTableBase::SendEnterPrivatePlayerData(CCommNode* node, long seat, unsigned long playerId, const char* name)
{
    if (!node || !xEnterPlayerChunk(*node, kChunkPrivatePlayerData, name, playerId, seat))
        return xErrorf("%s", "CTableBase::SendEnterPrivatePlayerData: NewChunk failed");
    return 1;
}

long CTableBase::SendExitPlayerData(CCommNode* node)
{
    // Closes the chunk opened by SendEnterPlayerData. Each successful enter needs one exit, or
    // later items land inside this player's chunk.
    return node ? node->ExitChunk() : 0;
}

long CTableBase::SendExitPrivatePlayerData(CCommNode* node)
{
    return node ? node->ExitChunk() : 0;
}

long CTableBase::RecvEnterChunk(CCommNode* node, const char* kind, long* seat, unsigned long* playerId,
                                const char* name, const char* corrupt)
{
    *seat = -1;
    if (!node)
        return xErrorf("%s", corrupt);
    long found = -1;
    unsigned long id = 0;
    if (!xRecvEnterPlayerChunk(*node->GetRecvKCBL(), kind, name, &found, &id))
        return xErrorf("%s", corrupt);
    // Not an error: the result is 1 while *seat stays -1, so callers have to test the seat as well
    // as the result. No exit call belongs to this case.
    if (found == -1)
        return 1;
    // Callers index their seat arrays with it.
    if (found < 0 || found >= m_seats) {
        // The chunk was entered, but the caller gets 0 and will not leave it, so it is left here.
        // With 7 seats, 0 to 6 pass and 7 counts as corrupt. *playerId stays untouched.
        node->GetRecvKCBL()->ExitChunk();
        return xErrorf("%s", corrupt);
    }
    *playerId = id;
    *seat = found;
    return 1;
}

long CTableBase::RecvEnterPlayerData(CCommNode* node, long* seat, unsigned long* playerId, const char* name)
{
    return RecvEnterChunk(node, kChunkPlayerData, seat, playerId, name,
                          "CTableBase::RecvEnterPlayerData: VIVU data was corrupt");
}

long CTableBase::RecvEnterPrivatePlayerData(CCommNode* node, long* seat, unsigned long* playerId, const char* name)
{
    return RecvEnterChunk(node, kChunkPrivatePlayerData, seat, playerId, name,
                          "CTableBase::RecvEnterPrivatePlayerData: VIVU data was corrupt");
}

long CTableBase::RecvExitPlayerData(CCommNode* node)
{
    return node ? node->GetRecvKCBL()->ExitChunk() : 0;
}

long CTableBase::RecvExitPrivatePlayerData(CCommNode* node)
{
    return node ? node->GetRecvKCBL()->ExitChunk() : 0;
}

long CTableBase::SetTimeoutTime(unsigned long ms, long second)
{
    timeoutTime = ms;
    // -1 means that frozenTime keeps its value; any other number replaces it.
    if (second != -1)
        frozenTime = static_cast<unsigned long>(second);
    return 1;
}

long CTableBase::StartTimer()
{
    timerStart = xGetTime();
    return 1;
}

long CTableBase::SetRestoreMode(long flag)
{
    restoreMode = flag;
    // Mode 1 starts the restore phases from 0 and freezes the timer, mode 0 releases it and leaves
    // restorePhase as it is. Other values are stored without touching either.
    if (flag == 1) {
        restorePhase = 0;
        timerFrozen = 1;
    } else if (flag == 0) {
        timerFrozen = 0;
    }
    return 1;
}

long CTableBase::SendPrivateItem(const char* name, long seat, unsigned long playerId, long isDouble, long value,
                                 double amount)
{
    if (!tableNode || !tableNode->SendInit())
        return xErrorf("CTableBase::Server_Send%s: tableNode SendInit failed", name);
    if (!SendEnterPrivatePlayerData(tableNode, seat, playerId, name))
        return 0;
    // The type tag and the argument behind it have to agree, so the long and the double form need
    // separate calls; the unused one of value and amount is ignored.
    const long added = isDouble ? tableNode->NewItem(name, KDOUBLE, amount, KEND)
                                : tableNode->NewItem(name, KLONG, value, KEND);
    // Leaves the chunk before the result is checked, so that it is closed on failure too.
    SendExitPrivatePlayerData(tableNode);
    if (!added)
        return xErrorf("CTableBase::Server_Send%s: tableNode NewItem '%s' failed", name, name);
    if (!tableNode->SendVIVUPacket())
        return xErrorf("CTableBase::Server_Send%s: tableNode SendVIVUPacket failed", name);
    return 1;
}

long CTableBase::Server_SendEnableButton(long seat, unsigned long playerId, long value)
{
    // The constant serves as chunk name and item name alike; Client_RecvEnableButton reads it back
    // under the same two names.
    return SendPrivateItem(kChunkEnableButton, seat, playerId, 0, value, 0);
}

long CTableBase::Server_SendAccountSum(long seat, unsigned long playerId, double amount)
{
    return SendPrivateItem(kChunkAccountSum, seat, playerId, 1, 0, amount);
}

namespace {

// A private chunk of the table node's received packet holding one item of
// its own name, read by `read`.
long RecvPrivateItem(CTableBase& table, const char* name, long* seat, unsigned long* playerId,
                     const std::function<long(CKCBL&)>& read, const char* corrupt)
{
    *seat = 0;
    long found = -1;
    if (!table.RecvEnterPrivatePlayerData(table.tableNode, &found, playerId, name))
        return 0;
    if (found == -1)
        return 1;
    // The reader runs inside the entered chunk. Its result is checked only after the exit, so a
    // bad item does not leave the packet's read position inside the chunk.
    const long done = read(*table.tableNode->GetRecvKCBL());
    table.RecvExitPrivatePlayerData(table.tableNode);
    if (!done)
        return xErrorf("%s", corrupt);
    *seat = found;
    return 1;
}

} // namespace

long CTableBase::Client_RecvEnableButton(long* seat, unsigned long* playerId, long* value)
{
    // The lambda carries only the pointer to the caller's variable, and the item is read straight
    // into it. Its type tag must be the one used for sending, KLONG here and KDOUBLE for the
    // account sum.
    return RecvPrivateItem(
        *this, kChunkEnableButton, seat, playerId,
        [value](CKCBL& packet) { return packet.GetItem(kChunkEnableButton, KLONG, value, KEND); },
        "CTableBase::Client_RecvEnableButton: VIVU data was corrupt");
}

long CTableBase::Client_RecvAccountSum(long* seat, unsigned long* playerId, double* amount)
{
    return RecvPrivateItem(
        *this, kChunkAccountSum, seat, playerId,
        [amount](CKCBL& packet) { return packet.GetItem(kChunkAccountSum, KDOUBLE, amount, KEND); },
        "CTableBase::Client_RecvAccountSum: VIVU data was corrupt");
}
