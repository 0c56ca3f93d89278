// The bet positions of the three variants against the layout's description
// (worked out again by the test support, not read from the game's tables):
// what each covers, what it pays, its bet group, the winning positions of
// every number, the straight-ups, and the variants the table ids choose.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "CRouletteLayout.h"
#include "ExactEdges.h"

namespace {

// The tests that loop over this array run every check once per variant, so a variant left out here
// would go unchecked by them without any failure.
const EWqVariant kVariants[] = { EWqVariant::American, EWqVariant::European, EWqVariant::French };

std::string Name(EWqVariant variant)
{
    return CRouletteLayout::Variant(variant).gameName;
}

// The first count entries of the position become a set, so the order in the game's table does not
// matter. A count of 0 gives an empty set, which is how the zero-area rows below express a
// position the wheel does not have.
std::set<long> Covered(const CRouletteLayout& layout, long position)
{
    const TWqPosition& entry = layout.Position(position);
    return std::set<long>(entry.numbers, entry.numbers + entry.count);
}

// The bet group a position belongs to by what it covers.
long GroupOf(size_t covered)
{
    // The group is not simply the size: 5 numbers share group 4 with the corners, 12 numbers map
    // to 7 and 18 to 8. Any other size gives 0.
    switch (covered) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 3:
        return 3;
    case 4:
    case 5: // the American five-number bet is checked as a corner
        return 4;
    case 6:
        return 6;
    case 12:
        return 7;
    case 18:
        return 8;
    default:
        return 0;
    }
}

} // namespace

TEST(CRouletteLayoutTest, EveryPositionCoversWhatTheLayoutDescribesAndPays36DivNumbersMinus1)
{
    for (EWqVariant variant : kVariants) {
        SCOPED_TRACE(Name(variant));
        const CRouletteLayout& layout = CRouletteLayout::Of(variant);
        // Remembers which positions the description names, so that the second loop can demand that
        // all the others are empty.
        std::set<long> described;
        for (const TWqExactPosition& entry : xWqExactPositions(variant)) {
            described.insert(entry.position);
            const std::set<long> expected(entry.numbers.begin(), entry.numbers.end());
            EXPECT_EQ(Covered(layout, entry.position), expected) << "position " << entry.position;
            // The division is in whole numbers and comes before the subtraction: 5 numbers give 36
            // / 5 = 7, less 1 is 6 to 1, and 18 numbers give 2 - 1 = 1. The description must
            // therefore never hold a position without numbers.
            EXPECT_EQ(layout.Odds(entry.position), 36 / static_cast<long>(expected.size()) - 1)
                << "position " << entry.position;
            EXPECT_EQ(layout.Group(entry.position), GroupOf(expected.size())) << "position " << entry.position;
        }
        // Runs from 0 to 199, past 192, the highest position these tests name, so the lookups must
        // also answer for numbers that are no position at all.
        for (long position = 0; position < 200; ++position) {
            if (described.count(position))
                continue;
            EXPECT_FALSE(layout.Has(position)) << "position " << position;
            EXPECT_EQ(layout.Odds(position), 0) << "position " << position;
            EXPECT_EQ(layout.Group(position), kWqGroupNone) << "position " << position;
        }
    }
}

TEST(CRouletteLayoutTest, TheZeroAreasDifferByWheel)
{
    // An empty set with odds 0 marks a position missing on that wheel; 37 stands for 00. The same
    // position can mean different bets: 185 covers five numbers at 6 to 1 on the American wheel,
    // but four at 36 / 4 - 1 = 8 to 1 on the others.
    const struct {
        long position;
        std::set<long> american;
        long americanOdds;
        std::set<long> european;
        long europeanOdds;
    } kRows[] = {
        { 182, { 0 }, 35, { 0 }, 35 },
        { 183, { 0, 37 }, 17, {}, 0 },
        { 184, { 37 }, 35, {}, 0 },
        { 185, { 0, 37, 1, 2, 3 }, 6, { 0, 1, 2, 3 }, 8 },
        { 186, { 0, 1 }, 17, { 0, 1 }, 17 },
        { 187, { 0, 1, 2 }, 11, { 0, 1, 2 }, 11 },
        { 188, { 0, 2 }, 17, {}, 0 },
        { 189, { 0, 37, 2 }, 11, { 0, 2 }, 17 },
        { 190, { 37, 2 }, 17, {}, 0 },
        { 191, { 37, 2, 3 }, 11, { 0, 2, 3 }, 11 },
        { 192, { 37, 3 }, 17, { 0, 3 }, 17 },
    };
    const CRouletteLayout& american = CRouletteLayout::Of(EWqVariant::American);
    for (const auto& row : kRows) {
        EXPECT_EQ(Covered(american, row.position), row.american) << row.position;
        EXPECT_EQ(american.Odds(row.position), row.americanOdds) << row.position;
        // The French table shares the European zero area, so both are held to the same columns.
        for (EWqVariant variant : { EWqVariant::European, EWqVariant::French }) {
            const CRouletteLayout& layout = CRouletteLayout::Of(variant);
            EXPECT_EQ(Covered(layout, row.position), row.european) << Name(variant) << " " << row.position;
            EXPECT_EQ(layout.Odds(row.position), row.europeanOdds) << Name(variant) << " " << row.position;
        }
    }
}

TEST(CRouletteLayoutTest, EachNumberWinsThePositionsThatCoverItInRisingOrder)
{
    for (EWqVariant variant : kVariants) {
        SCOPED_TRACE(Name(variant));
        const CRouletteLayout& layout = CRouletteLayout::Of(variant);
        const std::vector<TWqExactPosition> positions = xWqExactPositions(variant);
        for (long number = 0; number < layout.Pockets(); ++number) {
            std::vector<long> expected;
            // Turns the description round, from numbers per position to positions per number. The
            // result is sorted afterwards because the comparison with the winners depends on
            // order.
            for (const TWqExactPosition& entry : positions)
                if (std::count(entry.numbers.begin(), entry.numbers.end(), number))
                    expected.push_back(entry.position);
            std::sort(expected.begin(), expected.end());
            std::vector<long> winners;
            // Position 0 ends the list, so 0 can never be a real position; without that end mark
            // this loop would not stop.
            for (long i = 0; layout.WinningPosition(number, i); ++i)
                winners.push_back(layout.WinningPosition(number, i));
            EXPECT_EQ(winners, expected) << "number " << number;
            EXPECT_EQ(layout.WinningPosition(number, static_cast<long>(expected.size())), 0);
        }
        // Numbers off the wheel have two answers: the list itself is null, while the lookup by
        // index gives 0.
        EXPECT_EQ(layout.Winners(layout.Pockets()), nullptr);
        EXPECT_EQ(layout.WinningPosition(-1, 0), 0);
    }
    // 00 pays its straight-up, the split with 0, the five-number bet and the
    // streets and splits that hold it.
    const CRouletteLayout& american = CRouletteLayout::Of(EWqVariant::American);
    std::vector<long> doubleZero;
    // Reads the raw list up to its closing 0. The pointer can be used unchecked because 37 is a
    // pocket of the American wheel.
    for (const long* p = american.Winners(kWqDoubleZero); *p; ++p)
        doubleZero.push_back(*p);
    EXPECT_EQ(doubleZero, (std::vector<long> { 183, 184, 185, 189, 190, 191, 192 }));
}

TEST(CRouletteLayoutTest, StraightUpPositions)
{
    const CRouletteLayout& american = CRouletteLayout::Of(EWqVariant::American);
    const CRouletteLayout& european = CRouletteLayout::Of(EWqVariant::European);
    for (long number = 1; number <= 36; ++number) {
        const long position = american.StraightPosition(number);
        EXPECT_EQ(Covered(american, position), std::set<long>({ number })) << number;
        // The numbers 1 to 36 keep their positions on both wheels; only the zeros differ.
        EXPECT_EQ(european.StraightPosition(number), position);
    }
    EXPECT_EQ(american.StraightPosition(1), 32);
    EXPECT_EQ(american.StraightPosition(36), 168);
    EXPECT_EQ(american.StraightPosition(0), 182);
    EXPECT_EQ(american.StraightPosition(37), 184);
    // A return of 0 means no such straight-up: 37 has one on the American wheel only.
    EXPECT_EQ(european.StraightPosition(37), 0);
    EXPECT_EQ(american.StraightPosition(38), 0);
    EXPECT_EQ(american.StraightPosition(-1), 0);
}

TEST(CRouletteLayoutTest, TheTableIdChoosesTheVariant)
{
    // Each variant owns a block of 10000 table ids, tested at its first and last id and just
    // outside. The negative row makes sure the sign is not dropped.
    const struct {
        long tableId;
        const char* type; // null: no variant
    } kRows[] = {
        { 1010000, "MWQ" },
        { 1019999, "MWQ" },
        { 2010000, "MEURO" },
        { 2019999, "MEURO" },
        { 1100000, "MFWQ" },
        { 1109999, "MFWQ" },
        { 1009999, nullptr },
        { 1020000, nullptr },
        { 1110000, nullptr },
        { 2020000, nullptr },
        { 0, nullptr },
        { -1010000, nullptr },
    };
    for (const auto& row : kRows) {
        const TWqVariant* variant = CRouletteLayout::VariantOfTable(row.tableId);
        // Rows without a type must end here, since the checks below read through the pointer.
        if (!row.type) {
            EXPECT_EQ(variant, nullptr) << row.tableId;
            continue;
        }
        // An assertion rather than an expectation: it leaves the test before a null variant is
        // dereferenced.
        ASSERT_NE(variant, nullptr) << row.tableId;
        EXPECT_STREQ(variant->tableType, row.type) << row.tableId;
    }
}

TEST(CRouletteLayoutTest, TheVariantsTellThemselvesApart)
{
    const struct {
        EWqVariant variant;
        long pockets;
        const char* game;
        const char* limits;
        long betLog, winLog, spin, drop0, drop1, partage;
    } kRows[] = {
        { EWqVariant::American, 38, "Roulette", "Xrs/wq_limits.xrs", 100, 101, 19, 36, 36, 0 },
        { EWqVariant::European, 37, "EuroRoulette", "Xrs/euro_limits.xrs", 210, 211, 19, 36, 36, 170 },
        { EWqVariant::French, 37, "French Roulette", "Xrs/fwq_limits.xrs", 110, 111, 31, 40, 60, 176 },
    };
    for (const auto& row : kRows) {
        const TWqVariant& v = CRouletteLayout::Variant(row.variant);
        EXPECT_EQ(v.pockets, row.pockets);
        EXPECT_EQ(CRouletteLayout::Of(row.variant).Pockets(), row.pockets);
        EXPECT_STREQ(v.gameName, row.game);
        EXPECT_STREQ(v.limitsScript, row.limits);
        EXPECT_EQ(v.betLogId, row.betLog);
        EXPECT_EQ(v.winLogId, row.winLog);
        EXPECT_EQ(v.spinFrames, row.spin);
        EXPECT_EQ(v.dropFrames[0], row.drop0);
        EXPECT_EQ(v.dropFrames[1], row.drop1);
        // The position from which half the stake comes back on zero, 0 for none. From 170 it takes
        // in the dozens, such as 173, as well as red at 178; from 176 it leaves the dozens out.
        EXPECT_EQ(CRouletteLayout::Of(row.variant).LaPartageStart(), row.partage);
        // Compares addresses, not contents: looking up the base table id must lead to the very
        // same entry, so v has to stay a reference and not a copy.
        EXPECT_EQ(CRouletteLayout::VariantOfTable(v.baseTableId), &v);
    }
}
