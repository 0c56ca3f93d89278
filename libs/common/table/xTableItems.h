#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The items of the protocol between a client table and its server table: the
// keywords and values the table framework itself sends and reads on the four
// table nodes and the reconnect node, with builders and readers over the
// packet (a CKCBL; a comm node is one).
//
// Packets are read by keyword search forward, without wrap-around, so the
// builders write their items in the one order the readers expect. A list is a
// head item without values followed by one value item per seat (or a single
// one), read with the next-item step.
//
// Builders add behind the current item of the packet being built and take a
// `who` text for their failures: "<who> NewItem '<item>' failed" (who may be
// null). Readers start at the packet's current item, which the caller has
// positioned on the head item it found; they return 1, or 0 with the current
// error set where a text is given below (the client table's texts), else
// quietly so that the caller states its own.

#include <functional>

class CKCBL;

// Node names: the table node is named after the table-type code and the
// table id alone; the others add a suffix.
inline constexpr const char* kPlayerNodeSuffix = ":playerNode";
inline constexpr const char* kSlotStatusNodeSuffix = ":slotStatusNode";
inline constexpr const char* kSlotAllocNodeSuffix = ":slotAllocNode";
inline constexpr const char* kTimeDiffSuffix = ":timeDiff";
inline constexpr const char* kSubTypeClient = "Client";
inline constexpr const char* kSubTypeServer = "Server";
// Node ends given to InitCommNode.
constexpr long kNodeTypeServer = 2;
constexpr long kNodeTypeClient = 3;

// Per-player chunks: values kind, name, player id, seat.
inline constexpr const char* kChunkPlayerData = "PlayerData";
inline constexpr const char* kChunkPrivatePlayerData = "PrivatePlayerData";

// Seat-allocation node, client to server.
inline constexpr const char* kItemRequestTimeDiff = "RequestTimeDiff";
inline constexpr const char* kItemRequestReconnect = "RequestReconnect";
inline constexpr const char* kItemId = "Id";
// After "Id" of "RequestTimeDiff", from a client whose table runs in another
// process: KSTRING, the ticket the user process issued for the player and
// the table (CTableTicket.h). The server table binds the player to such a
// link only with a valid one; a client in the table's own process sends
// none.
inline constexpr const char* kItemTicket = "Ticket";
inline constexpr const char* kChunkAllocateSlot = "AllocateSlot"; // private, with "Slot"
inline constexpr const char* kChunkReserveSlot = "ReserveSlot"; // private, with "Slot"
inline constexpr const char* kChunkDeAllocateSlot = "DeAllocateSlot"; // private, with "Slot"
inline constexpr const char* kItemSlot = "Slot";
inline constexpr const char* kItemRequestAnswer = "RequestAnswer";
inline constexpr const char* kItemReserve = "Reserve"; // private-table creation
inline constexpr const char* kItemOptionsAnswer = "OptionsAnswer";
inline constexpr const char* kItemCntrl = "Cntrl";
constexpr long kSlotAny = -1; // "Slot" of "AllocateSlot": any free seat
constexpr long kSlotLeave = -1; // "Slot" of "DeAllocateSlot": leave the table

// Seat-allocation node, server to client.
inline constexpr const char* kItemRequestTimeDiffAnswer = "RequestTimeDiffAnswer";
inline constexpr const char* kItemRequestReconnectAnswer = "RequestReconnectAnswer";
inline constexpr const char* kItemAllocateSlotAnswer = "AllocateSlotAnswer";
inline constexpr const char* kItemReserveSlotAnswer = "ReserveSlotAnswer";
inline constexpr const char* kItemDeallocateSlot = "DeallocateSlot";
inline constexpr const char* kItemAnswer = "Answer";
inline constexpr const char* kItemReason = "Reason";
inline constexpr const char* kItemExit = "Exit";
inline constexpr const char* kItemTableId = "TableId";
inline constexpr const char* kChunkJoinRequest = "JoinRequest"; // private
inline constexpr const char* kItemRequestId = "RequestId";
inline constexpr const char* kItemName = "Name";
inline constexpr const char* kItemOptions = "Options";
inline constexpr const char* kItemOptionsTimeOut = "Options_TimeOut";
constexpr long kAnswerYes = 1;
constexpr long kAnswerNo = 0;
constexpr long kDeallocReasonFramework = 0;
constexpr int kJoinNameLength = 100;
constexpr int kJoinReasonLength = 1000;

// Seat-status node: "SlotAllocStatus", then one "SlotStatus" per seat: 0 free,
// 1 held, or the id of the player the seat is reserved for.
inline constexpr const char* kItemSlotAllocStatus = "SlotAllocStatus";
inline constexpr const char* kItemSlotStatus = "SlotStatus";
constexpr long kSlotStatusFree = 0;
constexpr long kSlotStatusHeld = 1;

// Player node. One list a packet, to everybody or inside a private "PlNode"
// chunk for one joining player.
inline constexpr const char* kItemMoney = "M"; // then one "D" per seat: cash
inline constexpr const char* kItemMoneyJoin = "MJ"; // then one "D": seat, cash
inline constexpr const char* kItemThink = "T"; // then one "D" per seat: think flag
inline constexpr const char* kItemPlayerIds = "PI"; // then one "D" per seat: player id
inline constexpr const char* kItemIcon = "IC"; // then one "D": seat, picture, flags, name
inline constexpr const char* kItemData = "D";
inline constexpr const char* kItemServerMsg = "ServerMsg";
inline constexpr const char* kChunkPlNode = "PlNode";
inline constexpr const char* kChunkGameSpec = "GameSpec";
inline constexpr const char* kItemMaxIdle = "maxIdle";
inline constexpr const char* kItemGameSpecMoney = "Money";
constexpr long kIconFlagSecondSeat = 4;
constexpr int kServerMsgLineLength = 1000;

// Table node, server to client.
inline constexpr const char* kItemChangeClientState = "ChangeClientState";
inline constexpr const char* kItemChangeGameState = "ChangeGameState";
inline constexpr const char* kItemCommand = "Command";
inline constexpr const char* kCommandNewRound = "NewRound";
inline constexpr const char* kItemTimeOut = "TimeOut";
inline constexpr const char* kItemServerTime = "ServerTime";
inline constexpr const char* kItemHello = "Hello";
inline constexpr const char* kItemReconnectEnd = "ReconnectEnd";
inline constexpr const char* kChunkEnableButton = "EnableButton"; // private, with an item of its name
inline constexpr const char* kChunkAccountSum = "AccountSum"; // private, with an item of its name
// Values of "ChangeClientState"; "ChangeGameState" puts the client in state 4.
constexpr long kClientStateWaitNewRound = 1;
constexpr long kClientStateCheckBets = 2;
constexpr long kClientStateTableInfo = 3;
constexpr long kClientStateGame = 4;

// Reconnect node: "PlayerSeats", then one "S" per seat.
inline constexpr const char* kItemPlayerSeats = "PlayerSeats";
inline constexpr const char* kItemSeat = "S";

// One "S" row of "PlayerSeats".
struct TPlayerSeatRow {
    long playing;
    long betFlag;
    long secondSeat;
    unsigned long playerId;
};

// One seat's icon ('IC').
struct TSeatIcon {
    long seat;
    long picture;
    long flags;
    char name[31];
};

// Per-player chunks -------------------------------------------------------

// Opens a chunk (kind, name, id, seat) in the packet being built; items added
// next go inside it until ExitChunk.
long xEnterPlayerChunk(CKCBL& packet, const char* kind, const char* name, unsigned long id, long seat);
// Searches from the current item for a chunk of that kind and name. Absent:
// 1 with *seat -1. Found: reads id and seat, enters the chunk and returns 1.
// A chunk whose id or seat does not read gives 0 (quietly).
long xRecvEnterPlayerChunk(CKCBL& packet, const char* kind, const char* name, long* seat, unsigned long* id);

// Builders ----------------------------------------------------------------

// "RequestTimeDiff" or "RequestReconnect" (keyword), then "Id".
long xAddIdRequest(CKCBL& packet, const char* keyword, unsigned long id, const char* who);
// "RequestTimeDiff", "Id", then "Ticket" when a ticket is given (not null,
// not empty).
long xAddTimeDiffRequest(CKCBL& packet, unsigned long id, const char* ticket, const char* who);
// "RequestTimeDiffAnswer" or "RequestReconnectAnswer", then "Id", "Answer".
long xAddIdAnswer(CKCBL& packet, const char* keyword, unsigned long id, long answer, const char* who);
// A private chunk "AllocateSlot", "ReserveSlot" or "DeAllocateSlot" (player
// id, seat 0) holding "Slot". The packet is back at the top level after it.
long xAddSlotRequest(CKCBL& packet, const char* kind, unsigned long playerId, long slot, const char* who);
// "RequestAnswer" = request id, answer.
long xAddRequestAnswer(CKCBL& packet, long requestId, long answer, const char* who);
// "AllocateSlotAnswer" or "ReserveSlotAnswer", then "Slot", "Id", "Answer".
long xAddSlotAnswer(CKCBL& packet, const char* keyword, long seat, unsigned long id, long answer, const char* who);
// "DeallocateSlot", then "Slot", "Id", "Reason".
long xAddDeallocateSlot(CKCBL& packet, long seat, unsigned long id, long reason, const char* who);
// "Exit", then "Id".
long xAddExit(CKCBL& packet, unsigned long id, const char* who);
// A private chunk "JoinRequest" for the owner holding "RequestId", "Name",
// "Reason".
long xAddJoinRequest(CKCBL& packet, unsigned long ownerId, long requestId, const char* name, const char* reason,
                     const char* who);
// "SlotAllocStatus", then one "SlotStatus" per seat.
long xAddSlotStatusList(CKCBL& packet, const unsigned long* status, long seats, const char* who);
// 'M', then one 'D' per seat; afterEach (may be empty) is called after each
// 'D' with its seat and must return nonzero.
long xAddMoneyList(CKCBL& packet, const double* cash, long seats, const std::function<long(long seat)>& afterEach,
                   const char* who);
// 'MJ', then one 'D' = seat, cash.
long xAddMoneyJoin(CKCBL& packet, long seat, double cash, const char* who);
// 'T' or 'PI' (keyword), then one 'D' per seat.
long xAddSeatList(CKCBL& packet, const char* keyword, const long* values, long seats, const char* who);
// 'IC', then one 'D' = seat, picture, flags, name.
long xAddIcon(CKCBL& packet, const TSeatIcon& icon, const char* who);
// "maxIdle" and "Money" at the head of a "GameSpec" chunk.
long xAddGameSpec(CKCBL& packet, long maxIdle, double money, const char* who);
// "Command" = "NewRound", "TimeOut" = seconds, "ServerTime" = ms.
long xAddNewRound(CKCBL& packet, long betSeconds, unsigned long serverTime, const char* who);
// "PlayerSeats", then one "S" per seat.
long xAddPlayerSeats(CKCBL& packet, const TPlayerSeatRow* rows, long seats, const char* who);

// Readers -----------------------------------------------------------------

// After "RequestTimeDiffAnswer" or "RequestReconnectAnswer": "Id" ("Can't get
// id"), "Answer" ("Can't get answer").
long xReadIdAnswer(CKCBL& packet, unsigned long* id, long* answer);
// Inside a slot request chunk: "Slot" (quiet).
long xReadSlot(CKCBL& packet, long* slot);
// After "AllocateSlotAnswer", "ReserveSlotAnswer" ("Answer") or
// "DeallocateSlot" ("Reason"): "Slot", "Id" and the third item, quietly.
long xReadSlotAnswer(CKCBL& packet, const char* thirdItem, long* seat, unsigned long* id, long* value);
// Inside "JoinRequest": "RequestId", "Name" (up to 100 characters kept),
// "Reason" (up to 1000); buffers of those sizes plus one. Quiet.
long xReadJoinRequest(CKCBL& packet, long* requestId, char* name, char* reason);
// After "SlotAllocStatus": one "SlotStatus" per seat
// ("CClientTableBase::CheckAllocStatusData couldn't get slotstatus").
long xReadSlotStatusList(CKCBL& packet, long* status, long seats);
// After 'M': one 'D' per seat, each handed to store (seat, cash) before the
// next is read ("Can't get money on playernode"; store returning 0:
// "Callback failed: Can't get money on playernode").
long xReadMoneyList(CKCBL& packet, long seats, const std::function<long(long seat, double cash)>& store);
// After 'MJ': its 'D' ("Can't get money (join) on playernode"; a store that
// returns 0: "Callback failed: Can't get money (join) on playernode"). A seat
// outside the table is ignored (1, store not called).
long xReadMoneyJoin(CKCBL& packet, long seats, const std::function<long(long seat, double cash)>& store);
// After 'T': one 'D' per seat ("Can't get thinkbubble on playernode").
long xReadThinkList(CKCBL& packet, long* flags, long seats);
// After 'PI': one 'D' per seat ("Can't get player ids on playernode").
long xReadPlayerIdList(CKCBL& packet, unsigned long* ids, long seats);
// After 'IC': its 'D' ("Can't get icon on playernode"); the name is cut at 30
// characters. *inTable says whether the seat lies in the table (a seat
// outside is to be ignored).
long xReadIcon(CKCBL& packet, long seats, TSeatIcon* icon, long* inTable);
// "ServerMsg" text, cut at 1000 characters (buffer of 1001). Quiet.
long xReadServerMsg(CKCBL& packet, char* text);
// Inside "GameSpec": "maxIdle" ("Couldn't get max idle time in game spec
// packet"), then, when money is not null, "Money" ("Couldn't get money in game
// spec packet").
long xReadGameSpec(CKCBL& packet, long* maxIdle, double* money);
// After "Command" = "NewRound": "TimeOut" ("Couldn't extract timeout time in
// newround") and "ServerTime" ("Couldn't extract servertime time in newround").
long xReadNewRound(CKCBL& packet, long* betSeconds, unsigned long* serverTime);
// After "PlayerSeats": one "S" row per seat. Quiet.
long xReadPlayerSeats(CKCBL& packet, TPlayerSeatRow* rows, long seats);

COMMON_PUBLIC_END
