#pragma once
// What the French table's two windows hold and do, without the windows: the
// announce window (one of the call bets, an amount per chip) and the
// neighbour window (a number of the wheel with one to four neighbours on
// each side, an amount per chip). An amount is changed only to one with
// which the bet, added to the player's table, still passes the limits; a
// bet is laid as a whole or not at all. The client table shows the texts
// and sends the table the bet was laid on.

#include <string>

#include "GameTables.h"

class CRouletteLimits;

enum class EWqCallForm { Announce, Neighbours };

class CRouletteCallBetForm {
public:
    explicit CRouletteCallBetForm(EWqCallForm form);

    // A window opened: amount 0; the first call bet, or centre 0 with one
    // neighbour.
    void Open();

    // The chosen call bet (0 to 35); the amount is tried again on it and
    // falls to 0 when it does not pass. 0 for an index of no call bet.
    long Choose(long index, const double* bets, double cash, CRouletteLimits& limits);
    // The neighbour bet's centre (0 to 36) and count (1 to 4); 0 for
    // either out of range (nothing changes).
    long SetCentre(long centre);
    long SetNeighbours(long count);
    // The amount up by the chip, or down by it (to 0 when the chip is
    // larger), when the bet passes with it; 1 when it changed.
    long Up(double chip, const double* bets, double cash, CRouletteLimits& limits);
    long Down(double chip, const double* bets, double cash, CRouletteLimits& limits);

    // Adds the bet to the table (kWqTableEntries stakes) and checks it as
    // still being laid: 1 and *total the table's; 0 (a bet of nothing, or
    // one the limits refuse, *message then their message) and the table as
    // it was.
    long Lay(double* bets, double cash, CRouletteLimits& limits, double* total, const char** message) const;

    // The positions the bet lays a chip of the amount on (a position twice
    // gets two chips); how many.
    long Positions(long* positions) const;
    long Chips() const;
    double Amount() const { return m_amount; }
    long Index() const { return m_index; }
    long Centre() const { return m_centre; }
    long Neighbours() const { return m_neighbours; }

    // The window's texts: the amount ("$5"), the chips ("9"), the total
    // ("$45"), the call bet's description, and the neighbour list for 1 to
    // 4 neighbours ("24,5,10").
    std::string AmountText() const;
    std::string ChipsText() const;
    std::string TotalText() const;
    std::string Description() const;
    std::string NeighbourText(long count) const;

private:
    // The amount becomes `amount` when the bet passes with it; else it
    // stays, or becomes `fallback`.
    long TryAmount(double amount, double fallback, const double* bets, double cash, CRouletteLimits& limits);

    EWqCallForm m_form;
    long m_index;
    double m_amount;
    long m_neighbours;
    long m_centre;
};
