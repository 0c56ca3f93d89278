#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The server half of a table of machines (the three-reel and four-reel
// slots, video poker, brimwave and the poker reels; CMachineClientTable's
// header says who uses which half of the skeleton): four seats,
// each with a machine of its own, every machine played on its own with no
// common round. The table keeps what the player has in each machine (its
// credits, in whole coins of the table's coin value) and outside it (the
// seat's virtual money), takes one request a pass off the table node, checks
// it and hands it to the game, books each play and broadcasts every money
// insert, play and cash-out to all clients at the table (they show the other
// machines too), and stores its state for a restore.
//
// Trust: the table's credits are the truth; a client's own count is never
// taken over. A request speaks for the player of the link it came on, for
// the seat he holds; one naming another player is ignored, one naming no
// seat of the table, a missing or out-of-range value, or a request the
// machine's state does not allow is bad client data: the player is handed
// on as crashed (CrashUser) and the table goes on. Only a packet that cannot
// be received, a broadcast that cannot be sent or a machine that fails
// fails the game handler.
//
// Money: coin values are whole cents; every amount is rounded to cents
// before it is compared, booked or shown. A play is booked before its
// outcome is sent; a refused booking voids the play and tells the player.
//
// A game derives from it, gives its constants (TMachineTableSpec), makes its
// machines (CreateMachine) and acts on its own requests (Act).

#include <cstdarg>
#include <memory>

#include "common/game/machine/xMachineMessages.h"
#include "common/table/server/CServerTableBase.h"

class CCommNode;
class CKCBL;
class CMachineServerBase;

constexpr long kMachineSeats = 4;
constexpr long kMachineCoinValues = 4;

// Machine states every machine game shares: no player, and a player who may
// play; a game adds its own above them.
constexpr long kMachineStateFree = 0;
constexpr long kMachineStateReady = 1;

// What acting on a request came to.
enum class EMachineAct {
    Done,
    Refused, // bad client data: the reason is in the current error
    Failed, // the table cannot go on: the reason is in the current error
};

// The names and numbers of one machine game's table.
struct TMachineTableSpec {
    const char* tableType; // names the nodes, e.g. "MVZ"
    const char* className; // names the table in the error texts
    long betLogId; // cash-log codes of the stakes and of the wins
    long winLogId;
    // The table option that picks the coin value: "Cntrl" (coinControl,
    // firstCoinChoice + index) for index 0 to 3.
    long coinControl;
    long firstCoinChoice;
    // The table asks for its creator's VIP level (only level 0 is played).
    bool asksVipLevel;
    // The shared requests, their items (credits, money-in choice), and the
    // money-in choices a money insert may name (0 to moneyChoices - 1).
    TMachineMessage moneyInsert;
    TMachineMessage cashOut;
    long moneyChoices;
    // The broadcasts of the shared requests and their items.
    const char* brcMoneyInsert;
    const char* brcCashOut;
    const char* itemVirtualMoney;
    // The table data for one player: the coin index, the VIP level (null:
    // not sent) and the four coin values, as a float array or, with
    // limitsAsDoubles, as one item of four doubles.
    const char* specCoinIndex;
    const char* specVip;
    const char* specLimits;
    bool limitsAsDoubles;
};

class CMachineServerTable : public CServerTableBase {
public:
    explicit CMachineServerTable(const TMachineTableSpec& spec);
    ~CMachineServerTable() override;

    const TMachineTableSpec& Spec() const { return m_spec; }

    // The four coin values of the limits script (money units), rounded to
    // cents. Before InitTable or at any time before the first play.
    void SetBetLimits(const double* coinValues);
    // The coin index 0 to 3 (the table options set it); -1: none.
    void SetCoinIndex(long index) { coinIndex = index; }
    // The coin value in play; 0 with "<class>::GetCoinValueInDollars(),
    // unable to determine coin value!" while no valid coin was chosen.
    double GetCoinValueInDollars();
    // The same without touching the current error.
    double CoinValue() const;
    // Cash-log codes of a stake and of a win.
    virtual long GetBetLogID() { return m_spec.betLogId; }
    virtual long GetWinLogID() { return m_spec.winLogId; }

    // The seat's player, -1 when the table has no seats.
    long GetSeatPlayerId(long seat) const;
    // The seat's machine (null outside the table or before ServerInit).
    CMachineServerBase* Machine(long seat) const;

    // Virtual operations of the server table.
    long GetSlotCount() override { return kMachineSeats; }
    const char* GetTableType() override { return m_spec.tableType; }
    long CreatePlayerGame(long seat, unsigned long playerId) override;
    long DeletePlayerGame(long seat) override;
    long ZeroTable() override;
    long ServerInit() override;
    long ServerExit() override;
    long GameHandler() override;
    long SendTableInfo() override { return 1; }
    long CheckIncomingBetData() override { return 1; }
    long SlotChanged(long seat) override;
    long HavePlayers() override { return 1; }
    long SendGameSpecData() override;
    long StoreGameData() override;
    long RestoreGameData() override;
    double GetPlayerTotalBet(unsigned long playerId) override;
    // A machine books the stake when the play is made: a stored play that
    // cannot be finished gives it back, as a voided play does.
    long RefundStoredStake(unsigned long playerId, double cash) override;
    long IsPlayerPlaying(unsigned long playerId) override;
    // Its plays stay stored while their booked stake is open.
    bool KeepsOpenPlaysStored() const override { return true; }

    // One request off the table node a call (1 when nothing waits); 0 only
    // when the node fails or acting on the request failed.
    long ProcessIncommingData();
    // Acts on a request that passed the checks of the link, the seat and its
    // player, in the order the table looks for them: 0 the money insert, 1
    // to n the game's own (Messages), n + 1 the cash-out.
    EMachineAct ActOnRequest(long message, long seat, const long* values);

    // The seat's virtual money: the player's cash less the money in his
    // machine. A database that does not answer leaves the old value (1).
    long UpDateVirtualMoney(long seat);
    // Money that the player's machines at this table hold, seat `except`
    // left out (money units, cents).
    double MoneyInMachines(unsigned long playerId, long except) const;
    // The player's coins in the seat's machine: its credits and the coins
    // it holds unstaked.
    long CoinsIn(long seat) const;

    // Books a play of the seat in one settlement: the stake and the win
    // (coins) as money, under the table's codes. 1 booked; 0 refused (the
    // reason in the current error and the messages log, the player told).
    long BookPlay(long seat, long betCoins, long wonCoins, const char* who);
    // Books a stake alone (a two-step play's first step) or a win alone
    // (its last); coins 0 books nothing. 1 or 0 as BookPlay.
    long BookStake(long seat, long coins, const char* who);
    long BookWin(long seat, long coins, const char* who);
    // BookPlay with a jackpot (money) won on top of the coins: the stake
    // against the coins won plus the jackpot in the same one settlement,
    // under jackpotLogId instead of the win's code when a jackpot is paid.
    long BookPlayWithJackpot(
        long seat, long betCoins, long wonCoins, double jackpot, long jackpotLogId, const char* who);

    // A broadcast to everybody at the table: "PlayerData" of the seat (its
    // player, the message name) with what `items` adds. op names the
    // operation in the error texts ("BrCastSpin"). 1, or 0 with the reason.
    template <class TItems> long Broadcast(long seat, const char* name, const char* op, TItems&& items)
    {
        if (!BroadcastOpen(seat, name, op))
            return 0;
        if (!items(*tableNode))
            return 0;
        return BroadcastClose(op);
    }
    // Items of a broadcast, each failing with "<class>::<op>(), unable to
    // create VIVU item '<NAME>'!".
    long AddLong(CCommNode& node, const char* op, const char* name, long value);
    long AddDouble(CCommNode& node, const char* op, const char* name, double value);
    long AddLongs(CCommNode& node, const char* op, const char* name, const long* values, long count);

    long BrCastMoneyInsert(long seat, long credits, long choice);

    // A bad request: "<class>::<op>(), <text>" as the current error; Refused.
    EMachineAct Refuse(const char* op, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // A failure of the table: the same text; Failed.
    EMachineAct Fail(const char* op, const char* format, ...) __attribute__((format(printf, 3, 4)));
    long BrCastCashout(long seat, long credits);

    // The options of the table's creator ("Cntrl" items): the coin value,
    // and in creation mode the table's record in the database. 1, or 0 after
    // a database failure.
    static long ParseTableOptions(CKCBL* packet, long count, long* rejected, void* table);

    double coinValues[kMachineCoinValues] = {};
    long coinIndex = -1;
    // Per seat: the credits in its machine (whole coins) and the money the
    // player has outside it.
    long credits[kMachineSeats] = {};
    double virtualMoney[kMachineSeats] = {};

protected:
    // The game's machine for the seat (null: no memory).
    virtual CMachineServerBase* CreateMachine(long seat) = 0;
    // The game's own requests in the order they are looked for, after the
    // money insert and before the cash-out (at most 14).
    virtual const TMachineMessage* Messages(long* count) const = 0;
    // Acts on one of them (index into Messages).
    virtual EMachineAct Act(long message, long seat, const long* values) = 0;
    // The game's items of the table data after the coin index and VIP level.
    virtual long SendGameSpecExtra(CCommNode&) { return 1; }
    // A game whose packets are read cash-out first (a packet holding a
    // cash-out and a play serves the cash-out), then the money insert and
    // its own requests.
    virtual bool CashOutFirst() const { return false; }
    // What a cash-out broadcast says was paid: the count the client asked
    // for (at most the machine's credits), or for a game that pays what the
    // table holds, the table's credits of the seat.
    virtual long CashOutPaid(long seat, long asked) const
    {
        (void)seat;
        return asked;
    }
    // The shared money insert and cash-out (their items as the machine
    // games send them). A game whose requests mean otherwise (credits added rather than
    // the machine's new count) acts on them itself.
    virtual EMachineAct ActMoneyInsert(long seat, long newCredits, long choice)
    {
        return MoneyInsert(seat, newCredits, choice);
    }
    virtual EMachineAct ActCashOut(long seat, long paid) { return CashOut(seat, paid); }

private:
    // "<class>::<op>(), <text>" as the current error; `result`.
    EMachineAct Say(EMachineAct result, const char* op, const char* format, va_list args);
    EMachineAct MoneyInsert(long seat, long newCredits, long choice);
    EMachineAct CashOut(long seat, long paid);
    long BroadcastOpen(long seat, const char* name, const char* op);
    long BroadcastClose(const char* op);
    // The refused request's sender handed on as crashed.
    void RefuseSender(unsigned long sender);
    // settle: one settlement of both (made also for a win of 0); else the
    // stake or the win alone.
    // winLogId 0: the table's win code.
    long Book(long seat, double stake, double win, bool settle, const char* who, long winLogId = 0);

    TMachineTableSpec m_spec;
    std::unique_ptr<CMachineServerBase> m_machines[kMachineSeats];
};

COMMON_PUBLIC_END
