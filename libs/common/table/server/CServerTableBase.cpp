/*
 * Builds and takes down a server table, keeps its settings, decides which player each link speaks
 * for, and reads player records through a small cache. The settings are stored first; Init then
 * uses them to connect the database, bind the local player's link and start the game through
 * ServerInit. Later requests are judged by m_linkPlayers, which maps a link to its player, and
 * ForgetGoneLinks removes entries whose link has gone and lets their players go. Exit undoes Init
 * with the game's help, while the destructor frees what is left without calling the game.
 */
#include "common/table/server/CServerTableBase.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "common/core/xListItems.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/server/CServerCreateTable.h"
#include "common/table/xTableItems.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "corekit/xRandom.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/CCommRemoteClient.h"
#include "corekitcomm/CTimeDiffServer.h"
#include "db/CDBConn.h"

CServerTableBase* CServerTableBase::pServerTable = nullptr;

namespace {

// The table timer that a reserved player has to arrive within.
constexpr unsigned long kCreatorWaitMs = 120000;
// Players whose database records are kept for the seat and icon data.
constexpr long kMaxCachedUsers = 256;
// Requests that may wait on the seat-allocation node from one link: more
// than a client ever has outstanding, few enough that a pass that peeks at
// all of them stays short whatever a flooding peer sends.
constexpr unsigned long kMaxWaitingRequests = 64;

// The target must hold kDbSettingLength + 1 characters. strncpy writes no terminator when the text
// fills the length, so a text of 60 characters is cut to 50 and ended at index 50; null gives an
// empty text.
void CopySetting(char* to, const char* from)
{
    std::strncpy(to, from ? from : "", kDbSettingLength);
    to[kDbSettingLength] = '\0';
}

// A copy of the text on the standard heap (null when out of memory).
char* CopyText(const char* text)
{
    const size_t length = std::strlen(text);
    char* copy = new (std::nothrow) char[length + 1];
    if (copy)
        std::memcpy(copy, text, length + 1);
    return copy;
}

} // namespace

CServerTableBase::CServerTableBase()
    : processClient(nullptr)
    , saveReconnect(1)
    , joinDataPending(0)
    , db(nullptr)
    , crashing(0)
    , requestQueue(nullptr)
    , dbName {}
    , dbUser {}
    , dbPassword {}
    , dbDatabase {}
    , dbValue(0)
    , logFileName(nullptr)
    , logStatus(0)
    , roundState(kRoundIdle)
    , gameState(0)
    , passRoundState(0)
    , passGameState(0)
    , thinkFlags(nullptr)
    , picIndexes(nullptr)
    , slotsex(nullptr)
    , betTimeout(0)
    , halfwayTime(0)
    , halfwayDone(0)
    , sleeping(0)
    , storePackets(0)
    , reserveId(0)
    , tableCreator(nullptr)
    , mode(0)
    , requestId(0)
    , tableOwner(0)
    , maxTimeOuts(1)
    , reservedTimeOut(0)
    , initValue(0)
    , gameSpecPlayer(0)
    , tableVipLevel(0)
    , creatorArrived(0)
    , managerAddress(nullptr)
    , managerPort(0)
    , commsDead(0)
    , roundEnabled(1)
    , optionsTimeOut(30000)
    , keepOthersOnRestore(0)
{
    xSeedRandomizer(static_cast<long>(xGetTime()));
    // The table constructed last takes the pointer over from an earlier one.
    pServerTable = this;
}

CServerTableBase::~CServerTableBase()
{
    // A table constructed later may own the pointer by now, and it must keep it.
    if (pServerTable == this)
        pServerTable = nullptr;
    // The derived game is already destroyed at this point, so ServerExit, a pure virtual here,
    // cannot be called.
    FreeOwned();
}

// Can run after Exit: the pointers Exit freed are null by then and its lists are empty. The
// manager's address is freed here and not in Exit, so that setting outlives an Exit.
void CServerTableBase::FreeOwned()
{
    FreeRequestQueue();
    CreatorExit();
    ManagerExit();
    FreeRoundState();
    delete db;
    db = nullptr;
    xDeleteListItems<c2dbUser>(userCache);
    delete[] managerAddress;
    managerAddress = nullptr;
    m_linkPlayers.clear();
}

void CServerTableBase::FreeRequestQueue()
{
    if (!requestQueue)
        return;
    // The entries go first, since deleting the list object alone is not relied on to free them.
    xDeleteListItems<TJoinRequest>(*requestQueue);
    delete requestQueue;
    requestQueue = nullptr;
}

void CServerTableBase::FreeRoundState()
{
    delete[] logFileName;
    logFileName = nullptr;
    xDeleteListItems<CTimeDiffServer>(timeDiffServers);
    ErasePackets();
    delete[] thinkFlags;
    delete[] picIndexes;
    delete[] slotsex;
    // Nulled because both Exit and the destructor come through here, and a second delete[] must
    // find null.
    thinkFlags = picIndexes = slotsex = nullptr;
}

// --- set-up and take-down ---------------------------------------------------------

long CServerTableBase::Init(long managerFlag, long value, long logFlag)
{
    // A step that fails returns at once and leaves what was already made in the members, for Exit
    // or the destructor to free.
    initValue = value;
    if (managerFlag != 0 && !ManagerInit(managerFlag, logFlag))
        return 0;
    if (!requestQueue) {
        requestQueue = new (std::nothrow) CLList;
        if (!requestQueue)
            return xErrorf("%s", "CServerTableBase::Init: No memory for request queue");
    }
    if (!tableNode || !slotAllocNode)
        return xErrorf("%s", "CServerTableBase::Init: The table has no nodes");
    tableNode->SetUseSessionIndex(1);
    // This callback's signature carries no table pointer, so it has to go through pServerTable;
    // the link filter below is handed this table directly.
    tableNode->SetPacketCallbackSend(SendPacketCallback);
    tableNode->SetLinkFilter(TableNodeLinkFilter, this);
    if (!CreatorInit())
        return 0;

    // Each array gets one element more than there are seats, and the trailing () sets them to
    // zero: 7 seats give 8 longs, all 0.
    const long seats = SeatCount();
    thinkFlags = new (std::nothrow) long[static_cast<size_t>(seats) + 1]();
    if (!thinkFlags)
        return xErrorf("%s", "CServerTableBase::Init: No memory for thinkFlags");
    picIndexes = new (std::nothrow) long[static_cast<size_t>(seats) + 1]();
    if (!picIndexes)
        return xErrorf("%s", "CServerTableBase::Init: No memory for picIndexes");
    slotsex = new (std::nothrow) long[static_cast<size_t>(seats) + 1]();
    if (!slotsex)
        return xErrorf("%s", "CServerTableBase::Init: No memory for slotsex");

    slotAllocNode->SnoopSetSnooping(1);
    slotAllocNode->SetMaxWaitingPerLink(kMaxWaitingRequests);

    // A connection object supplied beforehand is kept, but it still goes through Init, Connect and
    // Use below.
    if (!db) {
        db = new (std::nothrow) CDBConn;
        if (!db)
            return xErrorf("%s", "CServerTableBase::Init: No memory for db");
    }
    if (!db->Init())
        return xErrorf("%s", "CServerTableBase::Init: Couldn't init db");
    // The error text names the database and the user and leaves the password out.
    if (!db->Connect(dbName, dbUser, dbPassword, GetTableType()))
        return xErrorf("CServerTableBase::Init: Db couldn't connect %s %s", dbName, dbUser);
    if (!db->Use(dbDatabase))
        return xErrorf("CServerTableBase::Init: Db couldn't use %s.", dbDatabase);

    // The link of this process speaks for the local player: the one named,
    // else the player the table is reserved for. A table under a process
    // manager has no player in its own process: its reserved player comes
    // over a link of his user process with his ticket, as every other does.
    if (!m_localPlayer && mode == 0)
        m_localPlayer = reserveId;
    // Link 0 stands for this process. Without a local player nothing is bound yet, and LinkPlayer
    // answers 0 for it.
    if (m_localPlayer)
        m_linkPlayers.push_back(TLinkPlayer { 0, m_localPlayer });

    if (restoreMode) {
        if (!LoadAndFilterReconnectLog())
            return xErrorf("%s", "CServerTableBase::Init: Couldn't load and filter reconnect log");
        roundEnabled = 0;
    }

    // Set before the call, so that Exit runs ServerExit even when ServerInit fails halfway; a
    // game's ServerExit must therefore cope with state that is only partly built.
    m_serverInitCalled = true;
    if (!ServerInit())
        return xErrorf("%s", "CServerTableBase::Init: ServerInit failed");
    SendJoinTableTrig();
    // The timer is set last, so the time spent connecting and building the game does not count
    // against the awaited player.
    SetTimeoutTime(kCreatorWaitMs, -1);
    StartTimer();
    return 1;
}

long CServerTableBase::Exit()
{
    FreeRequestQueue();
    // Sent while the manager link is still up; ManagerExit below takes it down.
    SendJoinTableTrig();
    CreatorExit();
    // From here thinkFlags, picIndexes and slotsex are null, so a game's ServerExit, which runs
    // later, must not use them.
    FreeRoundState();
    ManagerExit();
    // A game whose ServerInit never ran has nothing to free.
    long result = 1;
    if (m_serverInitCalled) {
        // Cleared before the call, so a second Exit skips the game's part and returns 1.
        m_serverInitCalled = false;
        result = ServerExit();
    }
    // The database is closed after ServerExit, which leaves the game its connection while it shuts
    // down.
    if (db) {
        db->Disconnect();
        db->Exit();
        delete db;
        db = nullptr;
    }
    xDeleteListItems<c2dbUser>(userCache);
    m_linkPlayers.clear();
    return result;
}

// --- virtual operations with a framework default ----------------------------------

const char* CServerTableBase::GetTableSubType()
{
    return kSubTypeServer;
}

long CServerTableBase::GetNodeType()
{
    return kNodeTypeServer;
}

long CServerTableBase::TimeLeft()
{
    // A frozen timer holds its remaining time in timeoutTime itself, so nothing is subtracted, and
    // the main loop's wait is not capped on this path.
    if (timerFrozen && !sleeping)
        return static_cast<long>(static_cast<uint32_t>(timeoutTime));
    const long left = CTableBase::TimeLeft();
    // A deadline ahead caps the main loop's wait; one already passed gives no
    // reason to wake sooner (what the table waits for then is a packet or
    // the player, which wake the loop themselves).
    if (left >= 0)
        xSetXHandlerMaxWaitTime(left);
    return left;
}

long CServerTableBase::HasPlayerBet(long seat)
{
    // HasSeat comes first and guards the index, so a seat out of range simply has no bet.
    return HasSeat(seat) && playerConnection[seat]->betFlag ? 1 : 0;
}

long CServerTableBase::IsBetInSlot(long)
{
    return 1;
}

long CServerTableBase::HavePlayers()
{
    for (long seat = 0; seat < SeatCount(); ++seat)
        if (playerConnection[seat]->playerId != 0)
            return 1;
    return 0;
}

long CServerTableBase::RemoveBetFlagForInvalidPlayers(long)
{
    return 1;
}

long CServerTableBase::AddPlayerMoneyCallback(long)
{
    return 1;
}

long CServerTableBase::ReserveCallback(long)
{
    return 1;
}

long CServerTableBase::SendNewRoundData()
{
    return 1;
}

long CServerTableBase::RestoreGameAlterationCallback()
{
    return 1;
}

// --- settings ---------------------------------------------------------------------

long CServerTableBase::SetBetTimeout(long seconds)
{
    betTimeout = seconds;
    return 1;
}

long CServerTableBase::SetMaxTimeOuts(long rounds)
{
    maxTimeOuts = rounds;
    return 1;
}

long CServerTableBase::SetReservedTimeOut(long passes)
{
    reservedTimeOut = passes;
    return 1;
}

long CServerTableBase::SetOptionsTimeOut(long ms)
{
    optionsTimeOut = ms;
    return 1;
}

long CServerTableBase::SetReserveId(unsigned long playerId)
{
    reserveId = playerId;
    // The handshake keeps its own copy of the id, so a change must reach it too. The link bindings
    // are not touched: after Init, the local link keeps the player it was bound to.
    if (tableCreator)
        tableCreator->SetReserveId(playerId);
    return 1;
}

long CServerTableBase::SetTableVipLevel(long level)
{
    tableVipLevel = level;
    return 1;
}

long CServerTableBase::SetSaveReconnect(long flag)
{
    saveReconnect = flag;
    return 1;
}

long CServerTableBase::SetManagerIPPort(const char* address, long port)
{
    // The copy is made before the old text is freed, so running out of memory leaves the former
    // address and port in force.
    char* copy = CopyText(address ? address : "");
    if (!copy)
        return xErrorf("%s", "CServerTableBase::SetManagerIPPort: No memory for the address");
    delete[] managerAddress;
    managerAddress = copy;
    managerPort = port;
    return 1;
}

long CServerTableBase::SetDatabase(
    const char* name, const char* user, const char* password, const char* database, long value)
{
    // These are only stored. Init reads them when it connects, so a change made after that does
    // not move an open connection.
    CopySetting(dbName, name);
    CopySetting(dbUser, user);
    CopySetting(dbPassword, password);
    CopySetting(dbDatabase, database);
    dbValue = value;
    return 1;
}

long CServerTableBase::SetTicketKeyFile(const char* path)
{
    return m_tickets.LoadKeyFile(path);
}

long CServerTableBase::SetTicketKey(const uint8_t* key, size_t length)
{
    return m_tickets.SetKey(key, length);
}

long CServerTableBase::SetLocalPlayer(unsigned long playerId)
{
    m_localPlayer = playerId;
    return 1;
}

long CServerTableBase::SetLogFileName(const char* name)
{
    if (!name)
        return xErrorf("%s", "CServerTableBase::SetLogFileName: logFileName parameter was NULL");
    char* copy = CopyText(name);
    if (!copy)
        return xErrorf("%s", "CServerTableBase::SetLogFileName: No memory for logFileName");
    // Exit frees this name through FreeRoundState, so it has to be set again before a table is
    // initialised a second time.
    delete[] logFileName;
    logFileName = copy;
    return 1;
}

long CServerTableBase::SetLogStatus(long flag)
{
    logStatus = flag;
    // The name must already be set, since without one no node is switched. A node that is absent
    // or does not take the file name is passed over, and the result is still 1.
    for (CCommNode* node : { tableNode, slotStatusNode, slotAllocNode })
        if (node && logFileName && node->SetLogFileName(logFileName))
            node->SetLog(flag);
    return 1;
}

long CServerTableBase::SetPacketCallbackSend(long (*callback)(CCommNode*, char**, long*, long*))
{
    if (!tableNode)
        return xErrorf("%s", "CServerTableBase::SetPacketCallbackSend: The table has no table node");
    // The callback takes the place of SendPacketCallback, which keeps the round's packets; one set
    // before Init is itself replaced there.
    return tableNode->SetPacketCallbackSend(callback);
}

// --- client states ----------------------------------------------------------------

namespace {

// Sends a packet with a single long item. The caller's name leads each error text, so the shared
// steps can be told apart in a log.
long SendState(CCommNode* node, const char* item, long state, const char* who)
{
    if (!node || !node->SendInit())
        return xErrorf("%s: SendInit failed", who);
    if (!node->NewItem(item, KLONG, state, KEND))
        return xErrorf("%s: New Item failed", who);
    if (!node->SendVIVUPacket())
        return xErrorf("%s: SendVIVUPacket failed", who);
    return 1;
}

} // namespace

long CServerTableBase::SendChangeClientState(long state)
{
    return SendState(tableNode, kItemChangeClientState, state, "CServerTableBase::SendChangeClientState");
}

long CServerTableBase::SendChangeGameState(long state)
{
    return SendState(tableNode, kItemChangeGameState, state, "CServerTableBase::SendChangeGameState");
}

long CServerTableBase::SendChangeClientStateReconnect(long state, CCommNode* node)
{
    return SendState(node, kItemChangeClientState, state, "CServerTableBase::SendChangeClientStateReconnect");
}

// --- who asks -----------------------------------------------------------------------

uint64_t CServerTableBase::RecvLink(CCommNode* node) const
{
    return node ? node->GetRecvLink() : 0;
}

unsigned long CServerTableBase::LinkPlayer(uint64_t link) const
{
    // Bindings are compared by link, so one player may hold several links. The result 0 means that
    // nobody is bound.
    for (const TLinkPlayer& bound : m_linkPlayers)
        if (bound.link == link)
            return bound.playerId;
    return 0;
}

unsigned long CServerTableBase::GetRequestPlayer(CCommNode* node) const
{
    // The null test cannot be left to RecvLink: its 0 for a missing node is also the number of
    // this process's link and would give the local player.
    return node ? LinkPlayer(node->GetRecvLink()) : 0;
}

long CServerTableBase::IsRequestFrom(CCommNode* node, unsigned long playerId) const
{
    // An unbound link also yields player 0, so without the first test a request for id 0 would
    // match it.
    return playerId != 0 && GetRequestPlayer(node) == playerId ? 1 : 0;
}

long CServerTableBase::CheckRequester(CCommNode* node, unsigned long named, const char* what)
{
    const unsigned long owner = GetRequestPlayer(node);
    // The id written in a request counts only when it agrees with the link: player 12 named on the
    // link of player 15 is refused.
    if (named != 0 && owner == named)
        return 1;
    if (owner == 0)
        return xErrorf("CServerTableBase: %s for player %lu refused: its link speaks for no player", what, named);
    return xErrorf(
        "CServerTableBase: %s for player %lu refused: it came on the link of player %lu", what, named, owner);
}

void CServerTableBase::ForgetGoneLinks()
{
    // The players are collected first and let go only after erase_if has finished, because
    // LetGoOfLinklessPlayer walks m_linkPlayers and calls into the game.
    std::vector<unsigned long> gone;
    std::erase_if(m_linkPlayers, [this, &gone](const TLinkPlayer& bound) {
        // This process has no entry among the remote clients, so its binding would otherwise be
        // dropped on the first call.
        if (bound.link == 0)
            return false;
        // The search moves the list's own cursor, so this must not be called from inside another
        // walk over comms.
        for (comms.First(); comms.Exists(); comms.Next()) {
            auto* link = static_cast<CCommRemoteClient*>(comms.Get());
            if (link && link->GetLinkSerial() == bound.link)
                return false;
        }
        gone.push_back(bound.playerId);
        return true;
    });
    for (const unsigned long player : gone)
        LetGoOfLinklessPlayer(player);
}

void CServerTableBase::LetGoOfLinklessPlayer(unsigned long playerId)
{
    // Under a process manager, a player with no link left can neither play
    // nor leave: his client is gone. With money in the round he is crashed
    // (his round stored for his return); else his seats are freed as the
    // time-out frees them (a game settles what stands on them by its rule),
    // so that the others see him go and a table with nobody left can end.
    if (!processClient || !playerId || restoreMode || !IsPlayerSeated(playerId))
        return;
    // Works only once the gone link is out of the list. A player bound to links 5 and 9 who loses
    // 5 is still found on 9 and stays.
    for (const TLinkPlayer& bound : m_linkPlayers)
        if (bound.playerId == playerId)
            return;
    if (IsPlayerPlaying(playerId)) {
        CrashUser(playerId);
        return;
    }
    for (long seat = 0; seat < SeatCount(); ++seat) {
        const CPlayerConnection* record = playerConnection[seat];
        // Seats with reservedFor set are passed over and keep their state.
        if (record->playerId == playerId && !record->reservedFor)
            PlayerTimeOut(seat);
    }
    // He may still hold a seat that was skipped above or that the game's PlayerTimeOut kept; then
    // no exit signal is sent.
    if (!IsPlayerSeated(playerId))
        SendExitSignal(playerId);
}

// --- the database -------------------------------------------------------------------

void CServerTableBase::LogDbErrors(const char* who)
{
    if (!db)
        return;
    // Takes the errors out one by one and frees each. The last one read remains the current error.
    while (TDBError* entry = db->GetNextError()) {
        // Ends the text inside its array even if the message filled it completely.
        entry->text[sizeof(entry->text) - 1] = '\0';
        xErrorf("%s db call returned error:%s", who, entry->text);
        delete entry;
    }
}

const c2dbUser* CServerTableBase::FindUser(unsigned long playerId, const char* who)
{
    // A hit is returned without asking the database again, so the record shows the values of its
    // first read; current cash must be read elsewhere.
    for (userCache.First(); userCache.Exists(); userCache.Next()) {
        const auto* user = static_cast<const c2dbUser*>(userCache.Get());
        // Compared as 32-bit values, so a large id matches whether or not it was stored signed:
        // 3000000000 and -1294967296 have the same low 32 bits.
        if (static_cast<uint32_t>(user->id) == static_cast<uint32_t>(playerId))
            return user;
    }
    auto* user = new (std::nothrow) c2dbUser {};
    if (!user) {
        xErrorf("%s no memory for c2dbuser", who);
        return nullptr;
    }
    // The call gets the address of a second pointer, so user still names the allocation to free
    // whatever the call does to buffer.
    c2dbUser* buffer = user;
    long ok = 0;
    if (!db || !db->GetUserInfo(static_cast<long>(playerId), &buffer, &ok) || !ok
        || static_cast<uint32_t>(user->id) != static_cast<uint32_t>(playerId)) {
        // A call that succeeds but leaves a record with another id counts as a failure too, and
        // nothing is cached, so the next request tries again.
        LogDbErrors(who);
        delete user;
        return nullptr;
    }
    if (!userCache.InsertLast(user)) {
        delete user;
        xErrorf("%s no memory for c2dbuser", who);
        return nullptr;
    }
    // The 257th record pushes out the oldest by insertion, not by use. The new one sits at the end
    // and survives, but a pointer returned earlier may now be dead.
    if (userCache.GetNumNodes() > kMaxCachedUsers) {
        userCache.First();
        delete static_cast<c2dbUser*>(userCache.Get());
        userCache.Delete();
    }
    return user;
}
