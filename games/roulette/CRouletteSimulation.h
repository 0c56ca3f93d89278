#pragma once
// Roulette played headless by the table's rules, for the house edge of every
// family of bets: each spin stakes one unit on one position of every family
// (the player's choice, each of the family's positions alike, from a
// generator of the simulation's own), draws the number as the server table
// does (xRand of the wheel's pockets), and each stake returns what the
// layout pays on the number (la partage included when the table plays it).
// A family's edge is the mean share of its stake that the house keeps.

#include <cstdint>

#include "CRouletteLayout.h"

// The families of bets whose edges are told apart: by bet group, with the
// American five-number bet (0, 00, 1, 2, 3) on its own.
enum class EWqFamily { Straight, Split, Street, Corner, FiveNumber, SixLine, ColumnDozen, EvenChance };
constexpr long kWqFamilies = 8;
const char* xWqFamilyName(EWqFamily family);
// The family of a position of the layout (Straight for one it does not have).
EWqFamily xWqFamilyOf(const CRouletteLayout& layout, long position);

class CRouletteSimulation {
public:
    CRouletteSimulation(EWqVariant variant, long laPartage);

    // One spin; its results go into the sums.
    void Spin();
    void Play(long spins);

    long Spins() const { return m_spins; }
    // Positions of the family on this layout (0: the family has none here).
    long Stakes(EWqFamily family) const { return m_stakes[static_cast<long>(family)]; }
    // The family's house edge: 1 minus the mean return per unit staked.
    double Edge(EWqFamily family) const;
    double StandardError(EWqFamily family) const;

private:
    // The player's choice: a position of the family, each alike.
    long Choose(long family);

    const CRouletteLayout& m_layout;
    long m_laPartage;
    long m_family[kWqTableEntries];
    long m_stakes[kWqFamilies];
    long m_positions[kWqFamilies][kWqPositionCount];
    uint64_t m_choice = 0x9E3779B97F4A7C15ull;
    long m_spins = 0;
    double m_sum[kWqFamilies] = {};
    double m_squares[kWqFamilies] = {};
};
