#pragma once
// The bet positions of one roulette variant: what each position covers, pays
// and which bet group it belongs to, which positions win on each number, and
// the la partage rule of a zero. The American layout comes from
// kWqAmericanPositions; the European and French layouts take their zero area
// from kWqEuropeanZeroArea and the rest from the American one. Plain data,
// built once per variant (Of) and shared by both halves of the table, the
// limits and the simulation.

#include "GameTables.h"

class CRouletteLayout {
public:
    // The layout of the variant; the object lives as long as the program.
    static const CRouletteLayout& Of(EWqVariant variant);
    // The variant's entry of kWqVariants.
    static const TWqVariant& Variant(EWqVariant variant);
    // The variant of a table id (its code, the id divided by 10000); null for
    // an id of no variant.
    static const TWqVariant* VariantOfTable(long tableId);

    explicit CRouletteLayout(EWqVariant variant);

    EWqVariant GetVariant() const { return m_variant; }
    // Numbers on the wheel: 38 (0 to 36 and 00 as 37) or 37.
    long Pockets() const { return m_pockets; }
    // The position's entry; a position outside 32 to 192 is one that covers
    // nothing.
    const TWqPosition& Position(long position) const;
    // The position is a bet of this variant.
    bool Has(long position) const { return Position(position).count > 0; }
    // What the position pays to 1; 0 for one the variant does not have.
    long Odds(long position) const { return Position(position).odds; }
    // The position's bet group; kWqGroupNone for one the variant does not have.
    long Group(long position) const { return Position(position).group; }
    // The position covers the number.
    bool Covers(long position, long number) const;
    // The i-th position (from 0, in rising order) that the number wins; 0
    // after the last, and for a number that is not on the wheel.
    long WinningPosition(long number, long i) const;
    // All of them, ending with 0; null for a number that is not on the wheel.
    const long* Winners(long number) const;
    // The straight-up position of a number (0 to 36, and 37 on the American
    // wheel); 0 for any other.
    long StraightPosition(long number) const;
    // The first of the positions up to 181 whose stakes come half back when
    // the ball falls on 0 and the table plays la partage; 0: none.
    long LaPartageStart() const { return m_laPartageStart; }

    // What the positions return when the ball falls on the number, per unit
    // staked: each position that covers it its odds and the stake itself,
    // handed to each(position, return, true); with la partage on a zero,
    // half the stake of each position from LaPartageStart to 181, handed to
    // each(position, 0.5, false).
    template <class TEach> void Returns(long number, long laPartage, TEach&& each) const
    {
        const long* winners = Winners(number);
        if (!winners)
            return;
        for (const long* position = winners; *position; ++position)
            each(*position, static_cast<double>(Odds(*position) + 1), true);
        if (number != 0 || !laPartage || !m_laPartageStart)
            return;
        for (long position = m_laPartageStart; position <= kWqLastEvenChance; ++position)
            each(position, 0.5, false);
    }

    // Winning positions of one number, at most (and the closing 0).
    static constexpr long kMaxWinners = 24;

private:
    EWqVariant m_variant;
    long m_pockets;
    long m_laPartageStart;
    const TWqPosition* m_zeroArea;
    long m_winners[kWqAmericanPockets][kMaxWinners + 1];
};
