#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The server half of one machine of a machine table (CMachineServerTable):
// its seat, its state and the coins of the play under way. The machine's
// credits are the table's (credits[seat]): the table is the one keeper of
// the money. A game derives from it with its own play (spin, deal and draw)
// and its own part of the game store.
//
// The store is read in two steps so that a damaged store changes nothing:
// ReadState reads and checks the machine's part into a pending copy, and
// TakeState makes it the machine's once every machine and the table's own
// values have read back.

class CMachineServerTable;

class CMachineServerBase {
public:
    CMachineServerBase(CMachineServerTable& table, long seat);
    virtual ~CMachineServerBase();
    CMachineServerBase(const CMachineServerBase&) = delete;
    CMachineServerBase& operator=(const CMachineServerBase&) = delete;

    CMachineServerTable& Table() const { return m_table; }
    long Seat() const { return m_seat; }

    // No play under way, no credits, state 0; the table's credits and
    // virtual money of the seat 0. 0 with the reason when the game's part
    // cannot be made.
    virtual long Clear();
    // A player takes the seat: Clear, state 1.
    long Start();
    // The seat's player goes (he left, the table goes down, or his client
    // crashed): what his play left under way is finished by the game's
    // rule. The table then clears the machine.
    virtual void Leave() { }
    // The per-pass step; 1. A state the machine does not know goes to the
    // debug trace.
    virtual long MachineHandler();
    // The coins at stake in a play that is under way (0 between plays).
    virtual long OpenStake() const { return 0; }
    // Whether the player may take his credits now.
    virtual bool MayCashOut() const { return true; }
    // Coins of the player's that the machine holds outside its credits and
    // that no booking has taken yet (a bet placed before its play): they
    // count with the credits against the player's cash.
    virtual long UnstakedCoins() const { return 0; }

    // The machine's part of the game store: state and bet, then the game's.
    long StoreState();
    // 1 when the stored part reads back whole and holds a machine state;
    // nothing changes until TakeState.
    long ReadState();
    void TakeState();

    long state = 0;
    long bet = 0; // coins of the play under way, 0 between plays

protected:
    // The highest state of the game's machine (1 for a one-step play).
    virtual long LastState() const { return 1; }
    // The largest bet in coins.
    virtual long MaxBet() const = 0;
    virtual long StoreGame() { return 1; }
    virtual long ReadGame() { return 1; }
    virtual void TakeGame() { }
    // The game's text for the debug trace ("CVZServerMachine").
    virtual const char* Name() const = 0;

private:
    CMachineServerTable& m_table;
    long m_seat;
    long m_readState = 0;
    long m_readBet = 0;
};

COMMON_PUBLIC_END
