// Keno's rules without a table: the number set, the hits record, the seat
// record and the pay lookup.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "CKenoNumbers.h"
#include "CKenoPlayer.h"
#include "common/testing/CScriptedTableClient.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xRandom.h"
#include "xKenoPayTable.h"

namespace {

class CKenoRulesTest : public CGlobalsTest { };

// Makes a set of exactly these values in this order, repeats included. The capacity must cover the
// number of values, because SetCount returns null beyond it and the write below would go through
// that pointer; eleven values therefore need a capacity of 11 passed along.
CKenoNumbers Set(std::initializer_list<uint32_t> values, unsigned long capacity = 10)
{
    CKenoNumbers set;
    EXPECT_EQ(set.Alloc(capacity), 1);
    for (uint32_t v : values) {
        // Filled past Add so that a set with a value twice can be made.
        uint32_t* items = set.SetCount(set.GetCount() + 1);
        items[set.GetCount() - 1] = v;
    }
    return set;
}

std::vector<uint32_t> Values(const CKenoNumbers& set)
{
    return std::vector<uint32_t>(set.Items(), set.Items() + set.GetCount());
}

} // namespace

TEST_F(CKenoRulesTest, ADrawHoldsTwentyDistinctNumbersOfTheBoard)
{
    CKenoNumbers draw;
    ASSERT_EQ(draw.Alloc(20), 1);
    // The same set is drawn again and again, so the checks also show that a draw replaces the
    // earlier numbers instead of adding to them: the count stays 20.
    for (int round = 0; round < 200; ++round) {
        ASSERT_EQ(draw.Draw(), 1);
        ASSERT_EQ(draw.GetCount(), 20u);
        const std::set<uint32_t> distinct(draw.Items(), draw.Items() + 20);
        EXPECT_EQ(distinct.size(), 20u);
        EXPECT_GE(*distinct.begin(), 1u);
        EXPECT_LE(*distinct.rbegin(), 80u);
    }
    CKenoNumbers all;
    ASSERT_EQ(all.Alloc(80), 1);
    EXPECT_EQ(all.Draw(), 0);
    CKenoNumbers none;
    EXPECT_EQ(none.Draw(), 0);
}

TEST_F(CKenoRulesTest, EveryPlaceOfTheDrawIsUniformAndFollowsTheOneBefore)
{
    // A fixed sequence so that the bounds, set a million to one against
    // chance, hold every run. Counts: the number at each of the twenty
    // places, and the step from each number to the next (1 to 79 around
    // the board), which a place decoded from the wrong part of a shared
    // random value would skew.
    constexpr int kDraws = 16000;
    std::vector<std::vector<long>> places(20, std::vector<long>(81, 0));
    std::vector<std::vector<long>> steps(19, std::vector<long>(80, 0));
    xSetRandomSource(xDeterministicRand);
    xSeedRandomizer(9011);
    CKenoNumbers draw;
    ASSERT_EQ(draw.Alloc(20), 1);
    for (int round = 0; round < kDraws; ++round) {
        ASSERT_EQ(draw.Draw(), 1);
        for (int place = 0; place < 20; ++place) {
            ++places[place][draw.Items()[place]];
            // Place 0 has no number before it. Adding 80 before the subtraction keeps the unsigned
            // value from wrapping: from 79 to 3 the step is (3 + 80 - 79) % 80 = 4, where 3 - 79
            // alone would wrap and give 20.
            if (place > 0)
                ++steps[place - 1][(draw.Items()[place] + 80 - draw.Items()[place - 1]) % 80];
        }
    }
    xSetRandomSource(nullptr);
    // Sums (count - expected)^2 / expected over the cells from first on. With 16000 draws in 80
    // cells 200 are expected in each, so a cell with 220 adds 20 * 20 / 200 = 2. Uniform counts
    // come to about 79 over 80 cells, well below the bound of 150.
    const auto chiSquare = [](const std::vector<long>& counts, int first, int cells) {
        const double expected = static_cast<double>(kDraws) / cells;
        double sum = 0;
        for (int cell = first; cell < first + cells; ++cell)
            sum += (counts[cell] - expected) * (counts[cell] - expected) / expected;
        return sum;
    };
    for (int place = 0; place < 20; ++place) {
        EXPECT_EQ(places[place][0], 0) << place;
        EXPECT_LT(chiSquare(places[place], 1, 80), 150.0) << "place " << place;
    }
    for (int place = 0; place < 19; ++place) {
        // A step of 0 would be the same number twice running, which a draw must not hold; that
        // leaves 79 cells with about 202.5 counts expected in each.
        EXPECT_EQ(steps[place][0], 0) << place;
        EXPECT_LT(chiSquare(steps[place], 1, 79), 150.0) << "step after place " << place;
    }
}

TEST_F(CKenoRulesTest, TheSetRefusesATwiceAndAnEleventh)
{
    CKenoNumbers picks;
    ASSERT_EQ(picks.Alloc(10), 1);
    for (uint32_t v = 1; v <= 10; ++v)
        EXPECT_EQ(picks.Add(v), 1);
    // 11 is new to the set, so lack of room refuses it. After 4 is removed there is room again,
    // and 7 is refused as a repeat.
    EXPECT_EQ(picks.Add(11), 0);
    ASSERT_EQ(picks.Remove(4), 1);
    EXPECT_EQ(picks.Add(7), 0);
    EXPECT_EQ(picks.Remove(4), 0);
    // Removing 4 closes the gap and keeps the order, so 5 moves from place 4 to place 3 and the
    // last valid place is 8.
    EXPECT_EQ(Values(picks), (std::vector<uint32_t> { 1, 2, 3, 5, 6, 7, 8, 9, 10 }));
    uint32_t value = 0;
    EXPECT_EQ(picks.GetAt(8, &value), 1);
    EXPECT_EQ(value, 10u);
    EXPECT_EQ(picks.GetAt(9, &value), 0);
    EXPECT_EQ(picks.Find(5), 3u);
    EXPECT_EQ(picks.Find(4), static_cast<unsigned long>(-1));
    EXPECT_EQ(picks.SetCount(11), nullptr);
    EXPECT_EQ(picks.GetCount(), 9u);
}

TEST_F(CKenoRulesTest, UniquenessLooksAtEveryPair)
{
    const struct {
        const char* name;
        CKenoNumbers set;
        long unique;
    } kCases[] = {
        { "empty", Set({}), 1 },
        { "distinct", Set({ 7, 3, 80 }), 1 },
        { "twice in front", Set({ 7, 7, 3 }), 0 },
        { "twice apart", Set({ 7, 3, 9, 7 }), 0 },
        { "twice at the end", Set({ 1, 2, 3, 3 }), 0 },
    };
    for (const auto& c : kCases)
        EXPECT_EQ(c.set.IsUnique(), c.unique) << c.name;
}

TEST_F(CKenoRulesTest, CorrectNumbersFollowTheDrawsOrder)
{
    const CKenoNumbers draw = Set({ 40, 3, 77, 12, 5, 64, 1, 80 }, 20);
    // Besides the three hits 5, 12 and 40, the picks lie next to drawn numbers (41 by 40, 63 and
    // 65 by 64, 0 by 1, 79 by 80), so a lookup off by one would miscount.
    const CKenoNumbers picks = Set({ 5, 12, 40, 41, 63, 65, 0, 79 });
    EXPECT_EQ(draw.CountHits(&picks), 3u);
    EXPECT_EQ(draw.CountHits(&draw), 8u);
    EXPECT_EQ(draw.CountHits(nullptr), 0u);
    // Values off the board count only where both sets hold them.
    const CKenoNumbers odd = Set({ 200, 127, 128, 5, 4000000000u }, 20);
    // 5 alone is in both. A lookup that took values modulo 80 would turn 200 into 40, which was
    // drawn, and count 2.
    EXPECT_EQ(odd.CountHits(&draw), 1u);
    EXPECT_EQ(odd.CountHits(&odd), 5u);
    EXPECT_EQ(draw.CountHits(&odd), 1u);
    // No Alloc comes before GetCorrect, which makes the room itself. The result keeps the draw's
    // order 40, 12, 5, not the picks' 5, 12, 40.
    CKenoNumbers correct;
    ASSERT_EQ(draw.GetCorrect(&picks, &correct), 1);
    EXPECT_EQ(Values(correct), (std::vector<uint32_t> { 40, 12, 5 }));
    EXPECT_EQ(draw.GetCorrect(nullptr, &correct), 0);
}

TEST_F(CKenoRulesTest, AnOddHitsArrayKeepsItsWholePairs)
{
    CKenoHits hits;
    const uint32_t stored[] = { 998, 2, 999, 0, 0 };
    hits.SetFromArray(stored, 5);
    EXPECT_EQ(hits.GetArraySize(), 4u);
    EXPECT_EQ(std::vector<uint32_t>(hits.GetArray(), hits.GetArray() + 4), (std::vector<uint32_t> { 998, 2, 999, 0 }));
    hits.Add(0, 5);
    EXPECT_EQ(hits.GetArraySize(), 6u);
    EXPECT_EQ(hits.GetArray()[5], 5u);
    hits.Clear();
    EXPECT_EQ(hits.GetArraySize(), 0u);
}

TEST_F(CKenoRulesTest, TheSeatRecordChecksItsPicksAndResets)
{
    CKenoPlayer player;
    ASSERT_EQ(player.Init(3), 1);
    EXPECT_EQ(player.SetNumbers(Set({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }, 11)), 0);
    EXPECT_NE(xCurrentErrorText().find("CKenoClient::SetNumbers: Too many numbers."), std::string::npos);
    EXPECT_EQ(player.SetNumbers(Set({ 9, 9 })), 0);
    EXPECT_NE(xCurrentErrorText().find("CKenoClient::SetNumbers: Not unique numbers."), std::string::npos);
    ASSERT_EQ(player.SetNumbers(Set({ 9, 19 })), 1);
    ASSERT_EQ(player.SetCorrectNumbers(Set({ 19 })), 1);
    player.bet = 4;
    player.playTimes = 4;
    EXPECT_TRUE(player.IsPlaying());
    // Reset empties the picks and ends the play but leaves the last round's correct numbers
    // standing; those need ClearCorrectNumbers.
    player.Reset();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.numbers.GetCount(), 0u);
    EXPECT_EQ(player.correctNumbers.GetCount(), 1u);
    EXPECT_EQ(player.presentationReady, 1);
    EXPECT_EQ(player.ClearCorrectNumbers(), 1);
    EXPECT_EQ(player.correctNumbers.GetCount(), 0u);
    EXPECT_EQ(player.Exit(), 1);
}

TEST_F(CKenoRulesTest, ThePayLookupReadsItsEntry)
{
    // Each entry is filled with 1000 plus its own index, so a pay of 1132 shows that entry 132 was
    // read.
    double table[kQkPayTableSize];
    for (long index = 0; index < kQkPayTableSize; ++index)
        table[index] = 1000 + index;
    const struct {
        long value;
        unsigned long picks;
        unsigned long hits;
        double pay;
    } kCases[] = {
        { 1, 4, 3, 1132 },
        { 2, 10, 10, 1299 },
        { 0, 2, 1, 1010 },
        { 0, 2, 0, 0 }, // no hits pay nothing
        { 0, 2, 3, 0 }, // more hits than picks
        { 3, 2, 1, 0 },
        { -1, 2, 1, 0 },
        { 0, 11, 1, 0 },
    };
    for (const auto& c : kCases)
        EXPECT_EQ(xQkPay(table, c.value, c.picks, c.hits), c.pay) << c.value << " " << c.picks << " " << c.hits;
    // The index is value * 100 + (picks - 1) * 10 + (hits - 1): for 1, 4, 3 that is 100 + 30 + 2 =
    // 132.
    EXPECT_EQ(xQkPayIndex(1, 4, 3), 132);
    EXPECT_EQ(xQkPayIndex(2, 10, 10), 299);
    EXPECT_EQ(xQkPayIndex(0, 2, 1), 10);
}

TEST_F(CKenoRulesTest, ThePayTableTextCarriesHalves)
{
    double table[kQkPayTableSize];
    xQkDefaultPayTable(table);
    char text[kQkPayTextSize];
    const long length = xQkEncodePayTable(table, text, sizeof(text));
    ASSERT_GT(length, 1) << xCurrentErrorText();
    EXPECT_EQ(text[0], 'Z');
    double read[kQkPayTableSize] = {};
    ASSERT_EQ(xQkDecodePayTable(text, length, read), 1) << xCurrentErrorText();
    for (long index = 0; index < kQkPayTableSize; ++index)
        EXPECT_EQ(read[index], table[index]) << index;

    // Amounts off the half go as the halves they hold; the largest amount
    // travels; one above it, or a negative one, does not.
    table[0] = 0.75;
    table[299] = kQkMaxPayAmount;
    ASSERT_GT(xQkEncodePayTable(table, text, sizeof(text)), 1);
    ASSERT_EQ(xQkDecodePayTable(text, static_cast<long>(std::strlen(text)), read), 1);
    EXPECT_EQ(read[0], 0.5);
    EXPECT_EQ(read[299], kQkMaxPayAmount);
    // The first amount is one half step too high; 0.001 holds no whole half and is refused instead
    // of travelling as 0.
    for (double bad : { kQkMaxPayAmount + 0.5, -1.0, 0.001 }) {
        table[5] = bad;
        EXPECT_EQ(xQkEncodePayTable(table, text, sizeof(text)), 0) << bad;
    }
    // A text cut short leaves the table as it was.
    xQkDefaultPayTable(table);
    // This encodes because the default table has just replaced the refused amount left in entry 5.
    // The 42 below is a mark that the failed decode must not overwrite.
    const long full = xQkEncodePayTable(table, text, sizeof(text));
    read[0] = 42;
    EXPECT_EQ(xQkDecodePayTable(text, full / 2, read), 0);
    EXPECT_EQ(read[0], 42);
    EXPECT_EQ(xQkDecodePayTable("Z", 1, read), 0);
}
