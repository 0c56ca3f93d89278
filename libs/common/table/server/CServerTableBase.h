#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The server half of a game table: it runs the round (idle, new round, bets,
// time-outs, table information, the game's own part), keeps the seats with
// their money, think bubbles and icons on the clients, answers the clients'
// start-up and seat requests, keeps the round's table-node packets for
// joining players, and books through the table's database. A game derives
// from it and fills the virtual operations; in play for fun the plug-in
// builds one in its own process and calls ServerHandler once a loop pass,
// before its client table.
//
// Life: construct, SetReserveId / SetRestoreMode / settings, InitTable (with
// 0, 0, 0), ServerHandler once a pass until it returns 0 or the game ends,
// ExitTable, delete.
//
// Who asks: a request's player is the player of the link it came on, never
// only the id written in the packet. The link of this process (play for fun)
// belongs to the local player: the one given with SetLocalPlayer, else the
// reserved player at Init (not under a process manager, where the reserved
// player too comes over a link of another process), else the first player
// whose "RequestTimeDiff" comes on it. Any other link belongs to the first player whose
// "RequestTimeDiff" arrived on it with a valid ticket of the user process
// for him and this table (item "Ticket", CTableTicket.h; the key is set with
// SetTicketKeyFile or SetTicketKey; without one, no link of another process
// is bound); a ticket binds one link only, once. Requests naming another
// player, or no player (id 0), are refused. The answers to a link's own
// start-up requests ("RequestTimeDiffAnswer", "RequestReconnectAnswer") go
// to that link alone.
//
// The games read and write the public members directly (roundState,
// gameState, betTimeout, maxTimeOuts, thinkFlags, ...).

#include "common/table/CTableBase.h"
#include "common/table/CTableTicket.h"
#include "common/table/server/CPacketLog.h"
#include "common/table/server/CVarStore.h"
#include "corekit/CLList.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

class CCommNode;
class CDBConn;
class CKCBL;
class CProcessClient;
class CServerCreateTable;
struct c2dbUser;

// Round states (roundState).
constexpr long kRoundIdle = 0;
constexpr long kRoundNewRound = 1;
constexpr long kRoundBets = 2;
constexpr long kRoundTimeOuts = 3;
constexpr long kRoundTableInfo = 4;
constexpr long kRoundGame = 5;

// Texts of the database settings (SetDatabase) hold up to 50 characters.
constexpr int kDbSettingLength = 50;

// One join request waiting for the table owner's answer (requestQueue;
// process manager only).
struct TJoinRequest {
    unsigned long playerId;
    char nick[51];
    char reason[257];
};

class CServerTableBase : public CTableBase {
public:
    CServerTableBase();
    // Releases what ExitTable did not, without calling the virtual operations.
    ~CServerTableBase() override;

    // Virtual operations, in their slot order (GetSlotCount, GetTableType and
    // the player operations are the table base's).
    // InitTable's b, c, d: process-manager flag, a value kept in initValue,
    // log flag. See the .cpp for the steps.
    long Init(long managerFlag, long value, long logFlag) override;
    // Frees what Init made; ServerExit's result.
    long Exit() override;
    const char* GetTableSubType() override;
    long GetNodeType() override;
    // While timerFrozen is set and the table is not sleeping: timeoutTime;
    // else the time left, and the main loop is told not to sleep longer.
    long TimeLeft() override;
    // The game builds its state; 0 fails Init.
    virtual long ServerInit() = 0;
    // The game frees its state; the result is Exit's.
    virtual long ServerExit() = 0;
    // Default: the seat's bet flag.
    virtual long HasPlayerBet(long seat);
    // Default 1; a second seat for which this gives 0 at half time is freed.
    virtual long IsBetInSlot(long seat);
    // Round state 5, once a pass; 0 fails the pass.
    virtual long GameHandler() = 0;
    // Round state 4; 0 fails the pass.
    virtual long SendTableInfo() = 0;
    // Round state 2, for every received table-node packet (the packet is in
    // tableNode's receive document); the result is not looked at.
    virtual long CheckIncomingBetData() = 0;
    // Answers a seat request (no game replaces it).
    virtual long SendAllocateSlot(long seat, unsigned long playerId);
    // After a seat was granted or freed.
    virtual long SlotChanged(long seat) = 0;
    // Default: some seat has a player id (reserved seats count).
    virtual long HavePlayers();
    // Default nothing; called for every seat when betting ends.
    virtual long RemoveBetFlagForInvalidPlayers(long seat);
    // Default 1; called per seat while a money list is built, 0 fails it.
    virtual long AddPlayerMoneyCallback(long seat);
    // The game's items inside the "GameSpec" chunk of gameSpecPlayer.
    virtual long SendGameSpecData() = 0;
    // The game's part of the variable store.
    virtual long StoreGameData() = 0;
    virtual long RestoreGameData() = 0;
    // The player's pending bets in the running round.
    virtual double GetPlayerTotalBet(unsigned long playerId) = 0;
    // Settles a stored round of the player that cannot be taken up again,
    // once its records are gone: `cash` is what the store says he had in
    // it. Default nothing: a round game books the stake with the round's
    // result, so a round that never ended took nothing from him. A game
    // that books the stake when the play is made gives it back here.
    virtual long RefundStoredStake(unsigned long playerId, double cash);
    // Stores a crashed player's round (with saveReconnect), frees his seats and
    // sends him the exit signal.
    virtual long DoReconnect(unsigned long playerId);
    // Nonzero while the player has money in the running round.
    virtual long IsPlayerPlaying(unsigned long playerId) = 0;
    // Default nothing; after a seat was reserved.
    virtual long ReserveCallback(long seat);
    // Default 1; right after the round's bets open; 0 fails the pass.
    virtual long SendNewRoundData();
    // Default nothing; after a restore was applied.
    virtual long RestoreGameAlterationCallback();

    // One pass of the table; 1, or 0 with the current error set (the plug-in
    // then ends its game loop).
    long ServerHandler();

    // Settings, each storing one member.
    long SetBetTimeout(long seconds);
    long SetMaxTimeOuts(long rounds);
    long SetReservedTimeOut(long passes);
    long SetOptionsTimeOut(long ms);
    long GetOptionsTimeOut() const { return optionsTimeOut; }
    long SetReserveId(unsigned long playerId);
    unsigned long GetReserveId() const { return reserveId; }
    long SetTableVipLevel(long level);
    long GetTableVipLevel() const { return tableVipLevel; }
    long SetSaveReconnect(long flag);
    long GetSaveReconnect() const { return saveReconnect; }
    long SetManagerIPPort(const char* address, long port);
    // Texts are cut at 50 characters.
    long SetDatabase(const char* name, const char* user, const char* password, const char* database, long value);
    long GetMode() const { return mode; }
    // The player of this process's own client table (play for fun): the link
    // of this process speaks for him. Before Init.
    long SetLocalPlayer(unsigned long playerId);
    // The key the user process issues its tickets with (a setting both
    // share; CTableTicket). 0 with the current error when it does not read.
    long SetTicketKeyFile(const char* path);
    long SetTicketKey(const uint8_t* key, size_t length);
    long SetLogFileName(const char* name);
    long SetLogStatus(long flag);
    long SetPacketCallbackSend(long (*callback)(CCommNode* node, char** text, long* length, long* keep));

    // The round.
    long BeginNewRound();
    // Holds the round machine (and so GameHandler) for ms milliseconds.
    long ServerSleep(unsigned long ms);
    long SetThinking(long seat);
    long ClearThinking(long seat);
    // Bet flag = value, think flag = !value; think bubbles to everybody.
    long SetBetFlag(long seat, long value);
    long HasAllPlayersBet();
    long HasPlayerBetInAllSlots(long seat);
    // 1 when roundState or gameState changed during this pass.
    long HasChangedState();
    long SendChangeClientState(long state);
    long SendChangeGameState(long state);
    long SendChangeClientStateReconnect(long state, CCommNode* node);

    // Who asks: the player of the link the node's last received (or peeked)
    // packet came on; 0 when that link has no player yet. Games check the
    // player chunks of their own requests with it.
    unsigned long GetRequestPlayer(CCommNode* node) const;
    // 1 when the node's last received packet came from that player's link.
    long IsRequestFrom(CCommNode* node, unsigned long playerId) const;

    // A seat takes part in the round: a player, active, and his bet is in.
    bool IsInRound(long seat) const;
    // A request's chunk names a seat held by its player, who sent it on his
    // own link (the table node's last received packet), and the seat is active.
    bool IsOwnActiveSeat(long seat, unsigned long playerId) const;
    // Hands each "PrivatePlayerData" chunk of that name in the table node's
    // received packet, entered, to `each` (seat, player id as written) until
    // it returns false; 0 when a chunk does not read.
    long ForEachPrivateRequest(const char* name, const std::function<bool(long, unsigned long)>& each);

    // Seats.
    long SendReserveSlot(long seat, unsigned long playerId);
    long SendDeallocateSlot(long seat, unsigned long playerId, long reason);
    long SendExitSignal(unsigned long playerId);
    // A seat whose rounds ran out without a bet is freed; a game may free
    // it otherwise (craps hands a player with bets standing on as crashed).
    virtual long PlayerTimeOut(long seat);
    long IsPlayerSeated(unsigned long playerId);
    long SetTableOwner(unsigned long playerId);
    long GetCreateVip(long* level);
    // "TableId" on the seat-allocation node: the table id, or 0 for flag 0.
    long SendTableId(long flag);
    // Records the seat in the database (the player, or 0 for a second seat);
    // a failed call frees the seat.
    long WriteUserToDb(long seat);
    // Ends the player's reservation in the database.
    long RemoveReservedStatus(unsigned long playerId);

    // The database's pending errors, each set as the current error with
    // "<who> db call returned error:%s" (who names the operation, as in
    // "CServerTableBase::SendExitSignal:").
    void LogDbErrors(const char* who);
    // The player's database record: from userCache, else read and cached.
    // Null after a failed read (logged under who). Valid until the next call.
    const c2dbUser* FindUser(unsigned long playerId, const char* who);

    // A line for one player's chat (a "ServerMsg" in a private "PlNode"
    // chunk on the player node); who names the caller in the error.
    long TellPlayer(unsigned long playerId, const char* text, const char* who);

    // Player data to the clients: to everybody (player id 0) or inside a
    // private "PlNode" chunk for one player.
    long SendMoneyData(long seat, unsigned long playerId);
    long SendThinkBubbles(unsigned long playerId);
    long SendPlayerIds(unsigned long playerId);
    long SendIconData(long seat, unsigned long playerId);
    long SendSlotStatusData();
    // What a seat's new holder changes for everybody: its money, the think
    // bubbles, its icon and the seat status; a failure names who sent it.
    long SendSeatData(long seat, const char* who);
    long SendPlayerNodeReconnectData(unsigned long playerId);
    long SendJoinTableTrig();
    long SendJoinTableData();

    // The round's stored table-node packets. The table node's send callback
    // (installed by Init) keeps a copy of every packet sent while storing.
    static long SendPacketCallback(CCommNode* node, char** text, long* length, long* keep);
    // The table node's filter for each link: a player's private chunks reach
    // only the link that speaks for him (CPacketLog::PacketForPlayer).
    static long TableNodeLinkFilter(CCommNode* node, uint64_t link, const char* text, long length, std::string* out,
        void* table);
    // The seat-allocation node's filter while an answer goes to the link
    // that asked (SendToAsker): every other destination gets nothing.
    static long AskerLinkFilter(CCommNode* node, uint64_t link, const char* text, long length, std::string* out,
        void* table);
    long StartPacketStore();
    long StopPacketStore();
    long ErasePackets();

    // A player whose client is gone: handed to the process manager, which
    // lets DoReconnect store his round; without a manager nothing happens.
    long CrashUser(unsigned long playerId);
    long CrashAllUsers();

    // The last server table constructed; the table node's send callback uses it.
    static CServerTableBase* pServerTable;

    // Owned; null unless Init's first argument is nonzero.
    CProcessClient* processClient;
    long saveReconnect;
    long joinDataPending;
    // Owned. Given before Init, it is used (and owned) instead of a new one.
    CDBConn* db;
    long crashing;
    // While a crashed player's seats are freed: 1 when his round was stored
    // whole for a restore (what is in it stays there), 0 when it was not
    // (what is in it is settled or given back now, as for any leaving
    // player who is not made to forfeit).
    long roundStored = 0;
    // Owned TJoinRequest entries (process manager only).
    CLList* requestQueue;
    char dbName[kDbSettingLength + 1];
    char dbUser[kDbSettingLength + 1];
    char dbPassword[kDbSettingLength + 1];
    char dbDatabase[kDbSettingLength + 1];
    long dbValue;
    char* logFileName; // owned
    long logStatus;
    long roundState;
    long gameState;
    // Asked before each new round begins (null: never): true holds the
    // round back, no bet time running, for as long as it stays true. A
    // table for fun waits so for the box its player's table opens between
    // rounds.
    std::function<bool()> holdNewRound;
    long passRoundState; // roundState at the start of the pass
    long passGameState; // gameState at the start of the pass
    // One per seat (owned arrays): think bubble on/off, the seat player's
    // picture index, the seat's icon flags.
    long* thinkFlags;
    long* picIndexes;
    long* slotsex;
    long betTimeout; // seconds
    long halfwayTime; // ms left on the table timer when second seats without a bet go
    long halfwayDone;
    long sleeping;
    long storePackets;
    CLList timeDiffServers; // owned CTimeDiffServer objects
    unsigned long reserveId;
    CServerCreateTable* tableCreator; // owned
    long mode; // 1 under a process manager
    long requestId;
    unsigned long tableOwner;
    long maxTimeOuts;
    long reservedTimeOut; // server passes
    long initValue;
    unsigned long gameSpecPlayer;
    long tableVipLevel;
    long creatorArrived;
    char* managerAddress; // owned
    long managerPort;
    CLList userCache; // owned c2dbUser records
    long commsDead;
    long roundEnabled;
    long optionsTimeOut; // ms
    long keepOthersOnRestore;

private:
    struct TLinkPlayer {
        uint64_t link; // 0: this process
        unsigned long playerId;
    };

    // Steps of a pass.
    long CheckCommsAlive();
    long CountDownReservedSeats();
    long TickTimeDiffServers();
    long CheckForClientRequests();
    long CheckWantAlloc();
    long RunRoundState();
    long RoundIdle();
    long RoundNewRound();
    long RoundBets();
    long RoundTimeOuts();
    long RoundTableInfo();
    // ticket: the request's "Ticket" ("" when it had none).
    long StartTimeDiff(unsigned long playerId, const char* ticket);
    // Sends the packet built by add on the seat-allocation node to the link
    // that asked (0: this process) only; who names the step in the error.
    long SendToAsker(uint64_t link, const char* who, const std::function<long(CKCBL&)>& add);

    // Who asks.
    uint64_t RecvLink(CCommNode* node) const;
    unsigned long LinkPlayer(uint64_t link) const;
    void ForgetGoneLinks();
    void LetGoOfLinklessPlayer(unsigned long playerId);
    // 1 when the node's last received packet came from the link of the player
    // that the request names; else 0 with the refusal in the current error.
    long CheckRequester(CCommNode* node, unsigned long named, const char* what);

    // The process-manager link (process manager only).
    long ManagerInit(long managerFlag, long logFlag);
    long ManagerPass();
    long ManagerUserCommand(const char* command, unsigned long playerId);
    long ManagerRequestAnswer(long request, long answer);
    long ManagerCommand(const char* command);
    void ManagerExit();
    // The server half of the private-table creation.
    long CreatorInit();
    long CreatorPass(long* done);
    void CreatorExit();

    void FreeOwned();
    // The pieces that both FreeOwned and Exit take down.
    void FreeRequestQueue();
    void FreeRoundState();

    std::vector<TLinkPlayer> m_linkPlayers;
    // The destination of the answer being sent by SendToAsker.
    uint64_t m_askerLink = 0;
    unsigned long m_localPlayer = 0;
    CTableTicket m_tickets;
    bool m_serverInitCalled = false;

    // --- The game store, the join replay and the restore (CServerTableStore.cpp) ---
public:
    // The stored round packets: every "Hello" item goes, and as asked the
    // "PlayerData" / "PrivatePlayerData" chunks of that player (Except: of
    // every other player, "Hello" kept). Packets left empty go.
    long ErasePacketsForPlayer(unsigned long playerId, long withPlayerData, long withPrivateData);
    long ErasePacketsExceptForPlayer(unsigned long playerId, long withPlayerData, long withPrivateData);
    // The "GameSpec" chunk for the player on the player node.
    long TrigSendGameSpecData(unsigned long playerId);
    // "PlayerSeats" on the reconnect node.
    long SendPlayerSeats();

    // The variable store; the games' StoreGameData and RestoreGameData use
    // the SS operations. A read beyond what was stored fails (0, value 0).
    long InitVarStore(long bytes);
    long SSAddLong(long value);
    long SSAddDouble(double value);
    long SSAddString(const char* text);
    long SSGetLong(long* value);
    long SSGetDouble(double* value);
    // The same, giving the value (0 beyond what was stored; the store then
    // counts as failed and a restore that reads it fails).
    long SSGetLong();
    double SSGetDouble();
    // The next text, cut to size - 1 characters.
    long SSGetString(char* buffer, long size);

    // The crash store, each for the player's id as the records' key.
    long StoreServer();
    long SaveVarStore(unsigned long playerId);
    long SaveReconnectLog(unsigned long playerId);
    long SavePendingCashAndTableId(unsigned long playerId);
    // A store of `bytes`, StoreServer and the three saves: what DoReconnect
    // does for a crashed player (and the exit signal in test mode). Whole, it
    // is announced to the process manager ("UserCrashed") when `announce`
    // is set; broken off, what it wrote is deleted again.
    long StoreCrashedPlayer(unsigned long playerId, long bytes, bool announce = true);
    // Test mode's exit signal: the leaving player's round stored the same way,
    // then his seats freed.
    long StoreLeavingPlayer(unsigned long playerId);
    // A play whose stake is booked before it settles (a machine's deal and
    // draw, a keno ticket of several draws) stays stored while it is open:
    // under a process manager, each time the money open in it changes, the
    // player's round is written as a crash store is (not announced: he is
    // still here), and once nothing of his is open its records go. A table
    // process that dies (killed, or ended by a failure) so leaves the
    // records of what it held open, and the manager, which sees the table's
    // link go, offers them to the player for a restore. A crash store takes
    // the place of this one. 1, or 0 with the reason when no store could be
    // made (the play then goes on unstored).
    long KeepOpenPlayStored(unsigned long playerId);
    // Whether this game keeps its open plays stored (KeepOpenPlayStored, as
    // the machines and keno do). A restored open play of such a game keeps
    // the store it was restored from, which is the play as it stands, until
    // its next change: a table that dies right after the restore leaves it
    // to be restored again. A round game books nothing before its
    // settlement, and its restored round is not stored again.
    virtual bool KeepsOpenPlaysStored() const { return false; }
    // Around the booking of an open play's stake (xBookPlayer), for a game
    // that keeps its open plays stored: before it, the play is stored as it
    // stands, marked with the stake and the player's cash before the
    // booking; after it, the game stores the play again as it changed
    // (KeepOpenPlayStored), or, the booking refused, StakeNotBooked puts
    // the store back as it was. A table process that dies between the two
    // leaves the marked store, which is never played on: its settlement
    // gives the stake back when the player's cash shows it taken, and
    // nothing when it shows it untouched. 1, or 0 with the reason when the
    // store cannot be made (the booking then goes on unstored).
    long StoreBeforeStake(unsigned long playerId, double stake);
    void StakeNotBooked(unsigned long playerId);

    // The restore, for the player the table is reserved for.
    long LoadVarStore();
    long LoadAndFilterReconnectLog();
    // Puts the stored seats and table values back, then the game's part;
    // 0 with the current error when the store does not read back whole.
    long RestoreServerPlayerConnections();
    long DeleteRestore();
    // Every record of the player's stored round.
    long DeleteStoredRecords(unsigned long playerId);
    // A stored round that does not read back: its records go, then its
    // stake is settled (RefundStoredStake), so that it is settled once and
    // never stands in the way of a later store.
    long SettleUnrestorableRound(unsigned long playerId);

    // Owned: the round's stored table-node packets (bounded) and the
    // variable store of the crash store.
    CPacketLog storedPackets;
    CVarStore variableStore;

private:
    // The join replay for the "RequestReconnect" peeked on the seat-allocation
    // node (it is dropped); 0 fails the pass.
    long ReplayToJoiningPlayer();
    // link: the one the player asked on, which alone gets the answer.
    long ReplayRound(unsigned long playerId, uint64_t link);
    // The restore's phases, once a pass in restore mode; 0 fails the pass.
    long RestorePass();
    void EmptyOtherPlayersSeats(unsigned long playerId);
    // The nine table values of the store, in their order.
    void SetTableValues(const long* values);
    // The table's values that the restore puts back once the client's
    // "ReconnectEnd" has come.
    struct TRestoredTimer {
        unsigned long timeoutTime;
        unsigned long timerStart;
        long roundState;
        long gameState;
    };
    TRestoredTimer m_restoredTimer{};
    // Players whose open play this table keeps stored (KeepOpenPlayStored).
    std::set<unsigned long> m_openPlayStores;
    // The mark of the store StoreBeforeStake writes: the stake about to be
    // booked and the player's cash before it (stake 0: no mark).
    struct TStakeMark {
        double stake = 0;
        double cashBefore = 0;
    };
    TStakeMark m_stakeMark;
    // The mark follows the store's last value: the stake and the cash
    // (doubles), then this tag (a long), which no game state ever is.
    static constexpr long kStakeMarkTag = 0x4B415453;
    static constexpr long kStakeMarkBytes = 8 + 8 + 4;
    // The mark at the end of a stored variable store; false when it holds none.
    static bool ReadStakeMark(const uint8_t* data, long length, TStakeMark* mark);
    // The process manager's join-data trigger: last sent (framework ms).
    unsigned long m_lastJoinDataTrig = 0;
    bool m_joinDataTrigSent = false;

    // --- Steps the games' tables share (CServerTableGame.cpp) ---
public:
    // The player of a seat, 0 for an empty seat or one out of range.
    unsigned long SeatPlayer(long seat) const;
    // The player's cash from the database; 0 with the database's errors
    // logged under `who` (and cash 0) when it cannot be read.
    long ReadUserCash(unsigned long playerId, double* cash, const char* who);

    // A player who leaves while his cards are out leaves his stake behind,
    // booked as lost once the seat is free. Kept only for a seat in the
    // game's part of the round: one whose client crashed keeps it for the
    // restore of his round, and a table going down books nothing.
    void KeepLeftStake(long seat, double stake);
    // Books what the seat's last player left (the stake under betCode, nothing
    // won under winCode); a refusal goes to the current error (the database's
    // errors under `who`) and to the game's messages log.
    void BookLeftStake(long seat, long betCode, long winCode, const char* who);
    void ForgetLeftStakes();
    // What a game's SlotChanged does: the left stake booked, then for an
    // occupied seat its record reset (`reset`), the seat active and thinking.
    // 0 for an empty seat.
    long SeatIntoRound(long seat, long betCode, long winCode, const char* who, const std::function<void()>& reset);

    // One booking of a seat's round: the stake against the win, in cents, in
    // one step of the database (DecIncUserCash with the two codes). 1 when
    // booked; else 0, the database's errors under `who`, a line in the
    // game's messages log, and the seat's player told `refused` (a dealer's
    // line of his chat).
    long BookSettlement(long seat, double stake, long betCode, double win, long winCode, const char* who,
        const char* refused);

    // "Command" "PlayerTimeOut" with "TimeOut" (seconds) and "ServerTime" in
    // one packet on the table node; the errors begin with `who`.
    long SendPlayerTimeOut(long seconds, const char* who);
    // A restored round's timed decision told again, for a game's
    // RestoreGameAlterationCallback: the replay gave the returning client the
    // crashed table's announcement, whose time has long run out. Game state
    // timeState, "PlayerTimeOut" with the whole seconds, game state
    // decideState; the table's own wait starts again at waitMs.
    long AnnounceRestoredDecision(long timeState, long seconds, long decideState, unsigned long waitMs);
    // What a game's CheckIncomingBetData does: each private bet chunk of that
    // name from the seat's own player on his own link, on an active seat, goes
    // to `take` (the seat record's intake) until one is refused; a failed
    // intake crashes its player. A chunk that does not read is an error "<who>
    // RecvEnterPrivatePlayerData failed".
    long TakeBetRequests(const char* chunk, const char* who, const std::function<long(long seat)>& take);
    // The seat's chunk of that name with "SuccessFlag" and the game's `items`
    // on the table node; with packetFlag in a packet of its own. The errors
    // begin with `who`.
    long SendSeatInfo(long seat, const char* chunk, long packetFlag, long success, const char* who,
        const std::function<long(CCommNode* node)>& items);
    // A bet request's "finalFlag" (read after the game's own items in the
    // table node's received chunk) and the cash of the seat's player. 0 with
    // "<who> GetItem 'finalFlag' failed" or "<who> cash of player <id> cannot
    // be read".
    long ReadBetFinalAndCash(long seat, long* final, double* cash, const char* who);
    // "MinTable" and "MaxTable" first in the game-specific data on the
    // player node; the errors begin with `who`.
    long SendTableLimits(double minimum, double maximum, const char* who);

private:
    struct TLeftStake {
        unsigned long playerId;
        double amount;
    };
    std::vector<TLeftStake> m_leftStakes;
};

COMMON_PUBLIC_END
