#pragma once
// The roulette server table's record of one seat: the seat's bet table and
// whether its player has finished it. It takes the player's bet requests
// (checked against the table's limits and what the player can stake), sends
// the seat's table to everybody, and works out the seat's part of a spin.
// The table owns four of them, of its variant's class, and books each
// player's spin once over all his seats.
//
// The variant classes (CEuroRouletteServerPlayer, CFrenchRouletteServerPlayer)
// differ in their zero area, through their layout, and in their cash-log
// codes.

#include "GameTables.h"

class CRouletteLayout;
class CRouletteServerTable;

// The seat's part of a spin, before it is booked.
struct TWqSeatResult {
    long playing = 0; // the seat takes part in the spin
    double stake = 0; // the whole table's stakes
    double payout = 0; // what comes back: winning stakes with their wins, la partage
    double winTable[kWqTableEntries] = {}; // the stake of every winning position
};

class CRouletteServerPlayer {
public:
    // table: the owner (not owned); slot 0 to 3.
    CRouletteServerPlayer(CRouletteServerTable* table, long slot);
    virtual ~CRouletteServerPlayer() = default;
    CRouletteServerPlayer(const CRouletteServerPlayer&) = default;
    CRouletteServerPlayer& operator=(const CRouletteServerPlayer&) = default;

    // Virtual operations, in slot order.
    // The i-th position (from 0) that wins on the number; 0 after the last.
    virtual long GetWinningPosition(long number, long i) const;
    virtual long GetStraightPosition(long number) const;
    // What the position pays to 1 (0: no bet of this variant).
    virtual long GetOdds(long position) const;
    virtual long GetWinLogId() const;
    virtual long GetBetLogId() const;

    // The bet table and the final flag cleared.
    void ResetSeat();
    // The sum of every entry of the bet table.
    double TotalBet() const;
    // A stake stands on a position of the layout.
    bool HasStakes() const;

    // A "WqPlayerBet" chunk of this seat, entered in the table node's
    // received packet, taken and answered. 0 (the table then drops the
    // player) for a corrupt request or a database failure.
    long GetIncomingBets();
    // The seat's "WqPlayerTableInfo" in a packet of its own: the whole table
    // (position 0) or one position with the stake standing on it.
    long SendTableToPlayers(long success, long position);
    // The seat's spin on the number, checked as a finished table (an empty
    // one passes) against what the player can stake: its stakes, the
    // winning positions with their stakes and the payout (the winning
    // stakes with their wins, and on a zero with la partage half the stakes
    // from the table's la partage start to 181). 0 with the check's message
    // as the current error.
    long Spin(long number, double cash, TWqSeatResult* result) const;
    // The seat's "WqPlayerSpin" chunk in the packet being built.
    long AddSpinChunk(const TWqSeatResult& result) const;

    // The seat in the table's variable store, and back: the bet table and
    // the final flag. Restore reads into *read and checks it; 0 when the
    // stored values do not make a seat of this variant.
    long Store() const;
    long Restore(CRouletteServerPlayer* read) const;

    // Fields, in order.
    double bets[kWqTableEntries];
    long slotIndex;
    long finalFlag;

protected:
    CRouletteServerPlayer(CRouletteServerTable* table, long slot, EWqVariant variant);

    unsigned long PlayerId() const;

    CRouletteServerTable* m_table;
    const CRouletteLayout* m_layout;
    const TWqVariant* m_variant;
};

class CEuroRouletteServerPlayer : public CRouletteServerPlayer {
public:
    CEuroRouletteServerPlayer(CRouletteServerTable* table, long slot)
        : CRouletteServerPlayer(table, slot, EWqVariant::European)
    {
    }
};

class CFrenchRouletteServerPlayer : public CRouletteServerPlayer {
public:
    CFrenchRouletteServerPlayer(CRouletteServerTable* table, long slot)
        : CRouletteServerPlayer(table, slot, EWqVariant::French)
    {
    }
};
