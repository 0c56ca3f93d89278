#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The common base of both halves of a game table, the client table that the
// player sees and the server table that deals, rolls or spins. It owns the
// seat records, the four named comm nodes over which the halves talk in VIVU
// packets (the table node, ":playerNode", ":slotStatusNode",
// ":slotAllocNode"), the reconnect node while a client joins, the table
// timer and the restore state. A game derives from one of the two halves and
// fills the virtual operations.
//
// Life: construct, InitTable, the half's handler passes, ExitTable (also after
// a failed InitTable), destroy. The halves and games read and write the
// members below directly.

#include "corekit/CLList.h"

class CCommNode;
class CCommRemoteClient;
class CCommRemoteServer;
class CPlayerConnection;

class CTableBase {
public:
    CTableBase();
    // Releases whatever ExitTable did not (without calling the virtual
    // operations).
    virtual ~CTableBase();
    CTableBase(const CTableBase&) = delete;
    CTableBase& operator=(const CTableBase&) = delete;

    // Virtual operations, in their slot order.
    // Called last by InitTable with its second to fourth arguments; nonzero
    // on success.
    virtual long Init(long b, long c, long d) = 0;
    // Called by ExitTable after the nodes are gone (its result is
    // ExitTable's), and by InitTable when a seat record cannot be made.
    virtual long Exit() = 0;
    // The number of seats; constant for the table's life.
    virtual long GetSlotCount() = 0;
    // The table-type code: names the nodes, the clock exchange and the options.
    virtual const char* GetTableType() = 0;
    // "Client" or "Server".
    virtual const char* GetTableSubType() = 0;
    // Forward to CreatePlayerGame / DeletePlayerGame.
    virtual long CreatePlayer(long seat, unsigned long playerId);
    virtual long DeletePlayer(long seat);
    // The game's state of a seat; CreatePlayerGame's 0 refuses the seat.
    virtual long CreatePlayerGame(long seat, unsigned long playerId) = 0;
    virtual long DeletePlayerGame(long seat) = 0;
    // 3 at the client end, 2 at the server end (given to InitCommNode).
    virtual long GetNodeType() = 0;
    // Resets the game for a new round.
    virtual long ZeroTable() = 0;
    // Milliseconds left on the table timer, negative once it has run out.
    virtual long TimeLeft();

    // Builds the seats and the nodes (and, with a nonzero port, a listening
    // server for user-process links), then calls Init (b, c, d).
    long InitTable(long tableId, long b, long c, long d, long port);
    // Frees the seats, deletes the player, table, seat-allocation and
    // seat-status nodes, calls Exit, then closes the accepted links and the
    // listening server. Returns Exit's result.
    long ExitTable();

    // Puts the player on the seat (AllocateConnection, then CreatePlayer):
    // 1 new, 2 a seat reserved for him taken back; 0 refused.
    long AllocateSlot(long seat, unsigned long playerId);
    // DeletePlayer, then DeallocateConnection; a seat outside the table is
    // ignored.
    long DeallocateSlot(long seat);
    long ZeroPlayerBetFlags();

    // Per-player chunks in the packet being built on the node: values
    // "PlayerData" (or "PrivatePlayerData"), name, player id, seat. Items
    // added next go inside until the matching exit.
    long SendEnterPlayerData(CCommNode* node, long seat, unsigned long playerId, const char* name);
    long SendEnterPrivatePlayerData(CCommNode* node, long seat, unsigned long playerId, const char* name);
    long SendExitPlayerData(CCommNode* node);
    long SendExitPrivatePlayerData(CCommNode* node);
    // Searches the received packet, from its current item, for the chunk of
    // that name. *seat is -1 when there is none (result 1); otherwise the
    // chunk is entered. A chunk whose values do not read fails.
    long RecvEnterPlayerData(CCommNode* node, long* seat, unsigned long* playerId, const char* name);
    long RecvEnterPrivatePlayerData(CCommNode* node, long* seat, unsigned long* playerId, const char* name);
    long RecvExitPlayerData(CCommNode* node);
    long RecvExitPrivatePlayerData(CCommNode* node);

    // The table timer. ms is the duration; second is kept in frozenTime
    // unless it is -1.
    long SetTimeoutTime(unsigned long ms, long second);
    long StartTimer();
    // 1 while a crashed game is being restored.
    long SetRestoreMode(long flag);

    // One pass of the accepted user-process links; 1 while all is well.
    long TickComms();

    // Private chunks "EnableButton" and "AccountSum" on the table node, each
    // one packet. The readers look in the table node's received packet; they
    // set *seat 0 and return 1 without reading when the chunk is absent.
    long Server_SendEnableButton(long seat, unsigned long playerId, long value);
    long Server_SendAccountSum(long seat, unsigned long playerId, double amount);
    long Client_RecvEnableButton(long* seat, unsigned long* playerId, long* value);
    long Client_RecvAccountSum(long* seat, unsigned long* playerId, double* amount);

    // The last table base constructed; the link callbacks use it.
    static CTableBase* pTableBase;

    // Owned; null before InitTable and after ExitTable.
    CCommNode* playerNode;
    CCommNode* tableNode;
    CCommNode* slotStatusNode;
    CCommNode* slotAllocNode;
    // Owned while a client joins (the halves create and delete it).
    CCommNode* reconnectNode;
    // One owned record per seat (GetSlotCount of them).
    CPlayerConnection** playerConnection;
    long tableId;
    unsigned long timeoutTime; // ms
    // What the client reports as its time left while timerFrozen is set.
    unsigned long frozenTime; // ms
    unsigned long timerStart; // framework time at StartTimer
    long restoreMode;
    long restorePhase; // 0 none, 1 waiting for the client's "ReconnectEnd", 2 restore due
    long timerFrozen;
    long testMode; // nonzero: a leaving player's state is stored for testing
    CLList comms; // accepted user-process links (owned CCommRemoteClient)
    long logFlag; // InitTable's fourth argument
    CCommRemoteServer* listenServer; // owned; only with a listening port

protected:
    // Seats of the records in playerConnection (GetSlotCount at InitTable).
    long SeatCount() const { return m_seats; }
    bool HasSeat(long seat) const { return playerConnection && seat >= 0 && seat < m_seats; }

private:
    long CreateNode(CCommNode** node, const char* label, const char* suffix);
    long RecvEnterChunk(CCommNode* node, const char* kind, long* seat, unsigned long* playerId, const char* name,
                        const char* corrupt);
    long SendPrivateItem(const char* name, long seat, unsigned long playerId, long isDouble, long value,
                         double amount);
    void FreeSeats();
    void DeleteNodes();
    void CloseLinks();

    long m_seats = 0;
};

COMMON_PUBLIC_END
