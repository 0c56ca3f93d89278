#pragma once
// The craps server table's record of one seat: the seat's bet book (its bets,
// the bets as they stood at the last roll, the last win table, the come
// flags, the working flags), its bet flag, the intake of the player's bet
// requests and the table messages that carry the seat's tables. The table
// owns four and settles them after every roll.
//
// Money: bets stand on the table without being taken; the check of every
// accepted table holds them to the player's cash over all his seats. A
// roll's settlement is booked by the table, one booking per player.

#include "CCrapsRules.h"
#include "GameTables.h"

class CCrapsServerTable;
struct TJzBetRequest;

class CCrapsServerPlayer {
public:
    // table: the owning table (not owned); seat 0-3. The record starts clear.
    CCrapsServerPlayer(CCrapsServerTable* table, long seat);

    // Clears the bets, old bets, wins, both flag sets, the bet flag and the
    // chips to move.
    void Reset();
    // The name TServerSeats knows it by.
    void ResetSeat() { Reset(); }

    // Settles the seat for the table's current roll (its dice, come-out flag
    // and point). 1.
    long CalcWin();
    // A settlement that could not be booked: the roll neither costs nor pays
    // the seat, and every bet that stood before it leaves the table returned.
    void VoidRoll();

    // The sum of the seat's bets.
    TJzTenths TotalBet() const;
    // What a leaving player loses: the contract bets that stood through the
    // last roll ("Passline", "Come" and the come points with no decision).
    TJzTenths ContractBets() const;
    // Takes out of the book what a crashed player's leaving booked: the
    // amounts of a roll not yet booked then (his contract bets stay).
    void ForgetRollBookedOnLeaving();

    // A "JzPlayerBet" chunk of this seat, entered in the table node's
    // received packet: checked and, as far as it passes, taken; the answer
    // goes to every client. 0 when the request is bad data (its player is
    // then dropped).
    long GetIncomingBets();

    // The seat's "JzPlayerTableInfo" chunk on the table node; with ownPacket
    // in a packet of its own.
    long SendWholeTable(long ownPacket, long success, long final);
    long SendOldTableToPlayers(long ownPacket, long success);
    long SendTableToPlayers(long ownPacket, long success, long position);
    // The seat's "JzPlayerWin" chunk in the packet being built.
    long SendWin();

    // The record in the table's variable store, and back (0 when the stored
    // values do not make a record; nothing changes then).
    long Store();
    long Restore();

    // Fields.
    TJzSeatBook book;
    long seatIndex;
    long betFlag; // the final flag of the last accepted table: the seat plays the coming roll

private:
    unsigned long PlayerId() const;
    long TakeSingle(const TJzBetRequest& request, TJzTenths money);
    long TakeTable(const TJzBetRequest& request, TJzTenths money);
    // Positions the player cannot set come from the book: the come points
    // stand as the rolls left them, the don't come points may only come
    // down, and outside a come-out roll so may the line bets.
    void KeepBookedPositions(TJzTenths* bets) const;
    bool MayChange(long position, TJzTenths amount) const;
    long AddTable(const char* item, const char* lengthItem, const TJzTenths* table, const char* who);

    CCrapsServerTable* m_table;
};
