// The French call bets and neighbour bets: each call bet's positions against
// its own description, the neighbour lists against the wheel, and a bet laid
// as a whole or not at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CRouletteLayout.h"
#include "CRouletteLimits.h"
#include "TableFixture.h"
#include "corekit/testing/TestGlobals.h"
#include "xRouletteCallBets.h"

namespace {

using xWqCallBetsTest = CGlobalsTest;

// The numbers that count as red. 0 is left out, so a lookup gives 1 for a red number and 0 for a
// black one or for 0, which is why the colour test below leaves 0 aside.
const std::set<long> kRed = { 1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36 };

// The numbers of one line of a description ("0/2/3 (2 chips)",
// "25+28+26+29(2 chips)", "19") and its chips.
std::set<long> LineNumbers(std::string line, long* chips)
{
    *chips = 1;
    // The search text starts at the bracket, so the marker is found with or without a blank before
    // it, as in "0/2/3 (2 chips)" and "25+28+26+29(2 chips)".
    const size_t note = line.find("(2 chips)");
    if (note != std::string::npos) {
        *chips = 2;
        line = line.substr(0, note);
    }
    // Both separators become blanks for the stream. Left in place, the slash would end the reading
    // early: "0/2/3" would give 0 alone.
    std::replace(line.begin(), line.end(), '/', ' ');
    std::replace(line.begin(), line.end(), '+', ' ');
    std::istringstream in(line);
    std::set<long> numbers;
    // The loop ends at the first extraction that fails. Collecting into a set drops the order, so
    // "25+28+26+29" matches a position however the layout orders its numbers.
    for (long n = 0; in >> n;)
        numbers.insert(n);
    return numbers;
}

// The position of the French layout that covers exactly these numbers.
long PositionCovering(const std::set<long>& numbers)
{
    const CRouletteLayout& layout = CRouletteLayout::Of(EWqVariant::French);
    // A linear search that returns the first match. 0 serves as "no such position", and the caller
    // has to check for it before using the result.
    for (long p = kWqFirstPosition; p <= kWqLastPosition; ++p) {
        const TWqPosition& entry = layout.Position(p);
        // Entries without numbers are skipped; otherwise a line that gave no numbers would match
        // the first empty entry and look like a real position.
        if (entry.count > 0 && std::set<long>(entry.numbers, entry.numbers + entry.count) == numbers)
            return p;
    }
    return 0;
}

} // namespace

TEST_F(xWqCallBetsTest, EveryCallBetLaysWhatItsDescriptionSays)
{
    // The description is parsed back into positions and compared with the bet's own list, so a
    // mistake in either of the two shows up here.
    for (long index = 0; index < kWqCallBets; ++index) {
        const TWqCallBet* bet = xWqCallBet(index);
        ASSERT_NE(bet, nullptr);
        SCOPED_TRACE(bet->name);
        std::vector<long> expected;
        std::istringstream lines(bet->description);
        for (std::string line; std::getline(lines, line);) {
            long chips = 0;
            const long position = PositionCovering(LineNumbers(line, &chips));
            ASSERT_NE(position, 0) << line;
            // A position goes in once per chip: "0/2/3 (2 chips)" adds its position twice. The
            // bet's own list repeats a position in the same way, so the comparison covers the
            // chips as well as the places.
            expected.insert(expected.end(), static_cast<size_t>(chips), position);
        }
        std::vector<long> laid(bet->positions, bet->positions + bet->chips);
        // The order of the description's lines and that of the bet's positions need not agree, so
        // both lists are sorted. Sorting keeps the repeats, which a set would lose.
        std::sort(expected.begin(), expected.end());
        std::sort(laid.begin(), laid.end());
        EXPECT_EQ(laid, expected);
    }
    // An index on either side of the table gives null, not the nearest bet.
    EXPECT_EQ(xWqCallBet(-1), nullptr);
    EXPECT_EQ(xWqCallBet(kWqCallBets), nullptr);
    EXPECT_STREQ(xWqCallBet(0)->name, "Voisins du zero");
    EXPECT_STREQ(xWqCallBet(35)->name, "Finales a cheval: 9/12");
}

TEST_F(xWqCallBetsTest, TheWheelHoldsEveryNumberOnceWithTheColoursAlternating)
{
    // The set drops duplicates, so a size of 37 with 0 as the smallest and 36 as the largest means
    // that no number is missing.
    const std::set<long> numbers(std::begin(kWqWheelOrder), std::end(kWqWheelOrder));
    EXPECT_EQ(numbers.size(), 37u);
    EXPECT_EQ(*numbers.begin(), 0);
    EXPECT_EQ(*numbers.rbegin(), 36);
    EXPECT_EQ(kWqWheelOrder[0], 0);
    // The walk starts behind the 0 at index 0, which has no colour here, and stops one short of
    // the end because it looks at i + 1. The pair that closes the circle contains 0 and needs no
    // check.
    for (long i = 1; i + 1 < kWqEuropeanPockets; ++i)
        EXPECT_NE(kRed.count(kWqWheelOrder[i]), kRed.count(kWqWheelOrder[i + 1])) << kWqWheelOrder[i];
}

TEST_F(xWqCallBetsTest, NeighbourListsRunRoundTheWheel)
{
    // Lists worked out by hand. The rows for 0 and 26 cross the end of the wheel array: to the
    // left of 0, at index 0, come 3 and 26 from its far end.
    const struct {
        long centre;
        long count;
        std::vector<long> numbers;
    } kRows[] = {
        { 0, 2, { 3, 26, 0, 32, 15 } },
        { 7, 3, { 22, 18, 29, 7, 28, 12, 35 } },
        { 5, 1, { 24, 5, 10 } },
        { 26, 4, { 28, 12, 35, 3, 26, 0, 32, 15, 19 } },
        { 36, 1, { 11, 36, 13 } },
    };
    for (const auto& row : kRows) {
        // Room for the longest list: the most neighbours on both sides and the centre itself.
        long numbers[2 * kWqMaxNeighbours + 1] = {};
        ASSERT_EQ(xWqNeighbours(row.centre, row.count, numbers), 2 * row.count + 1) << row.centre;
        EXPECT_EQ(std::vector<long>(numbers, numbers + 2 * row.count + 1), row.numbers) << row.centre;
    }
    // Every list: the centre in the middle and each number beside the next
    // on the wheel.
    const auto place = [](long n) {
        // The index on the wheel. A number that is not there would give the array's length, but
        // the test above holds that 0 to 36 are all present.
        return std::find(std::begin(kWqWheelOrder), std::end(kWqWheelOrder), n) - std::begin(kWqWheelOrder);
    };
    for (long centre = 0; centre <= 36; ++centre) {
        for (long count = 1; count <= kWqMaxNeighbours; ++count) {
            long numbers[2 * kWqMaxNeighbours + 1] = {};
            ASSERT_EQ(xWqNeighbours(centre, count, numbers), 2 * count + 1);
            // With count numbers before it, the centre stands at index count: for 2 neighbours, at
            // index 2 of five.
            EXPECT_EQ(numbers[count], centre);
            for (long i = 0; i + 1 < 2 * count + 1; ++i) {
                // Adding 37 before the remainder keeps the step from going negative. From index 36
                // to index 0 it is (0 - 36 + 37) % 37 = 1, and one place backwards gives 36, so
                // both directions round the wheel pass.
                const long step = (place(numbers[i + 1]) - place(numbers[i]) + 37) % 37;
                EXPECT_TRUE(step == 1 || step == 36) << centre << " " << count;
            }
            long positions[2 * kWqMaxNeighbours + 1] = {};
            // The positions have to come in the same order as the numbers, since they are compared
            // index by index.
            ASSERT_EQ(xWqNeighbourPositions(centre, count, positions), 2 * count + 1);
            for (long i = 0; i < 2 * count + 1; ++i)
                EXPECT_EQ(positions[i], CRouletteLayout::Of(EWqVariant::French).StraightPosition(numbers[i]));
        }
    }
    long numbers[2 * kWqMaxNeighbours + 1] = {};
    // A centre off the wheel or a count outside the range returns 0, the same value a caller would
    // read as an empty list.
    EXPECT_EQ(xWqNeighbours(37, 1, numbers), 0);
    EXPECT_EQ(xWqNeighbours(-1, 1, numbers), 0);
    EXPECT_EQ(xWqNeighbours(5, 0, numbers), 0);
    EXPECT_EQ(xWqNeighbours(5, 5, numbers), 0);
}

TEST_F(xWqCallBetsTest, ABetIsLaidWholeOrNotAtAll)
{
    CRouletteLimits limits;
    limits.SetLayout(&CRouletteLayout::Of(EWqVariant::French));
    limits.SetLevel(kWqTestBetLimits, nullptr, 0);
    // A stake already stands on 178, so the test shows that laying adds to the table and that the
    // total includes what was there.
    std::vector<double> table = xWqTable({ { 178, 10 } });
    const TWqCallBet& voisins = *xWqCallBet(0);
    double total = 0;
    const char* message = nullptr;
    ASSERT_EQ(xWqLayPositions(limits, table.data(), voisins.positions, voisins.chips, 5, 1000, &total, &message), 1);
    // 191 and 135 each take two chips of 5 and the other five positions one, which is 45. With the
    // 10 on 178 the total is 55.
    EXPECT_EQ(table,
        xWqTable({ { 178, 10 }, { 191, 10 }, { 135, 10 }, { 50, 5 }, { 78, 5 }, { 102, 5 }, { 110, 5 }, { 160, 5 } }));
    EXPECT_EQ(total, 55);
    // Laid again with 60 a chip: 191 would hold 140, above MaxNr 100.
    const std::vector<double> before = table;
    EXPECT_EQ(xWqLayPositions(limits, table.data(), voisins.positions, voisins.chips, 60, 1000, &total, &message), 0);
    EXPECT_EQ(table, before);
    // The message is the text of the limit that was broken.
    EXPECT_STREQ(message, "100");
    // A neighbour bet beyond the cash.
    long positions[2 * kWqMaxNeighbours + 1] = {};
    const long count = xWqNeighbourPositions(0, 2, positions);
    // Five numbers at 10 are 50, and with the 55 already standing that makes 105, above the cash
    // of 100. The same bet passes below with 1000.
    EXPECT_EQ(xWqLayPositions(limits, table.data(), positions, count, 10, 100, &total, &message), 0);
    EXPECT_EQ(table, before);
    EXPECT_EQ(xWqLayPositions(limits, table.data(), positions, count, 10, 1000, &total, &message), 1);
    EXPECT_EQ(table[182], 10);
    EXPECT_EQ(total, 105);
    // A chip of 0 is refused, not laid as a bet that changes nothing.
    EXPECT_EQ(xWqLayPositions(limits, table.data(), positions, count, 0, 1000, &total, &message), 0);
}
