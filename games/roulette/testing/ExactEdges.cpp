/*
 * Generates the number list of every bet position by arithmetic and works out the house edge of
 * each bet family from it. The edge calculation walks the positions once and takes payout, family
 * and la partage share from the count of covered numbers alone. No state is kept between calls.
 */
#include "ExactEdges.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr long kDoubleZero = 37;

const long kRed[] = { 1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36 };

bool IsRed(long n)
{
    return std::find(std::begin(kRed), std::end(kRed), n) != std::end(kRed);
}

// Tests 1 to 36 only, so neither zero can enter an outside bet: 0 is not counted as even, nor as
// black for failing the red test.
template <class TRule> std::vector<long> NumbersWhere(TRule rule)
{
    std::vector<long> numbers;
    for (long n = 1; n <= 36; ++n)
        if (rule(n))
            numbers.push_back(n);
    return numbers;
}

} // namespace

std::vector<TWqExactPosition> xWqExactPositions(EWqVariant variant)
{
    std::vector<TWqExactPosition> positions;
    // The grid: row r holds x, y, z; its twelve positions in their order.
    for (long r = 0; r < 12; ++r) {
        const long x = 3 * r + 1;
        const long y = x + 1;
        const long z = x + 2;
        const long q = 32 + 12 * r;
        std::vector<std::vector<long>> row = { { x }, { x, y }, { y }, { y, z }, { z }, { x, y, z } };
        // The last row has no row after it; its bets across would cover 37 to 39. It ends at 169,
        // just before the columns at 170.
        if (r < 11) {
            const std::vector<std::vector<long>> across = { { x, x + 3 }, { x, y, x + 3, y + 3 }, { y, y + 3 },
                { y, z, y + 3, z + 3 }, { z, z + 3 }, { x, y, z, x + 3, y + 3, z + 3 } };
            row.insert(row.end(), across.begin(), across.end());
        }
        for (size_t i = 0; i < row.size(); ++i)
            positions.push_back({ q + static_cast<long>(i), row[i] });
    }
    // Number 34 gives 33 % 3 = 0 and so belongs to position 170.
    for (long column = 0; column < 3; ++column)
        positions.push_back({ 170 + column, NumbersWhere([column](long n) { return (n - 1) % 3 == column; }) });
    for (long dozen = 0; dozen < 3; ++dozen)
        positions.push_back({ 173 + dozen, NumbersWhere([dozen](long n) { return (n - 1) / 12 == dozen; }) });
    positions.push_back({ 176, NumbersWhere([](long n) { return n <= 18; }) });
    positions.push_back({ 177, NumbersWhere([](long n) { return n % 2 == 0; }) });
    positions.push_back({ 178, NumbersWhere([](long n) { return IsRed(n); }) });
    positions.push_back({ 179, NumbersWhere([](long n) { return !IsRed(n); }) });
    positions.push_back({ 180, NumbersWhere([](long n) { return n % 2 == 1; }) });
    positions.push_back({ 181, NumbersWhere([](long n) { return n >= 19; }) });
    if (variant == EWqVariant::American) {
        const std::vector<TWqExactPosition> zero = { { 182, { 0 } }, { 183, { 0, kDoubleZero } },
            { 184, { kDoubleZero } }, { 185, { 0, kDoubleZero, 1, 2, 3 } }, { 186, { 0, 1 } }, { 187, { 0, 1, 2 } },
            { 188, { 0, 2 } }, { 189, { 0, kDoubleZero, 2 } }, { 190, { kDoubleZero, 2 } },
            { 191, { kDoubleZero, 2, 3 } }, { 192, { kDoubleZero, 3 } } };
        positions.insert(positions.end(), zero.begin(), zero.end());
    } else {
        // Leaves out 183, 184, 188 and 190, so these positions add nothing to the family counts.
        const std::vector<TWqExactPosition> zero = { { 182, { 0 } }, { 185, { 0, 1, 2, 3 } }, { 186, { 0, 1 } },
            { 187, { 0, 1, 2 } }, { 189, { 0, 2 } }, { 191, { 0, 2, 3 } }, { 192, { 0, 3 } } };
        positions.insert(positions.end(), zero.begin(), zero.end());
    }
    return positions;
}

long xWqExactReturn(long covered)
{
    // The division truncates: five numbers return 36 / 5 = 7, the stake included. The test for
    // zero keeps an empty position from dividing by it.
    return covered > 0 ? 36 / covered : 0;
}

EWqFamily xWqExactFamily(long covered)
{
    // The count is enough because no two families share one; the European 0, 1, 2, 3 counts as a
    // corner. Any count not listed, not just 1, falls to Straight.
    switch (covered) {
    case 2:
        return EWqFamily::Split;
    case 3:
        return EWqFamily::Street;
    case 4:
        return EWqFamily::Corner;
    case 5:
        return EWqFamily::FiveNumber;
    case 6:
        return EWqFamily::SixLine;
    case 12:
        return EWqFamily::ColumnDozen;
    case 18:
        return EWqFamily::EvenChance;
    default:
        return EWqFamily::Straight;
    }
}

TWqExactEdges xWqExactEdges(EWqVariant variant, bool laPartage)
{
    const double pockets = variant == EWqVariant::American ? 38.0 : 37.0;
    double returns[kWqFamilies] = {};
    TWqExactEdges edges;
    for (const TWqExactPosition& entry : xWqExactPositions(variant)) {
        const auto covered = static_cast<long>(entry.numbers.size());
        // Each of the covered numbers comes once in `pockets` spins.
        double expected = static_cast<double>(covered * xWqExactReturn(covered)) / pockets;
        // La partage: on a zero half the stake of the even chances comes
        // back, and on the European table that of the columns and dozens.
        const bool evenChance = covered == 18;
        const bool columnOrDozen = covered == 12;
        // One zero in 37 spins returns half a unit, so an even chance rises from 36 / 37 to 36.5 /
        // 37 and its edge falls to about 1.35%.
        if (laPartage && variant != EWqVariant::American
            && (evenChance || (columnOrDozen && variant == EWqVariant::European)))
            expected += 0.5 / pockets;
        const auto family = static_cast<long>(xWqExactFamily(covered));
        // The family's value indexes both arrays, so it must stay below kWqFamilies.
        returns[family] += expected;
        ++edges.positions[family];
    }
    // A family without positions, such as the five number bet on a single-zero wheel, keeps its
    // initial 0 and is never divided by its zero count.
    for (long family = 0; family < kWqFamilies; ++family)
        if (edges.positions[family])
            edges.edge[family] = 1.0 - returns[family] / edges.positions[family];
    return edges;
}
