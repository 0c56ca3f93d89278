// The bet check that both halves of the table make: every limit in its
// order, the minimums only for a final bet, the correction of bets that
// break their spot's limits, the limit texts and what counts as an amount.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "TableFixture.h"
#include "corekit/testing/TestGlobals.h"
#include "xMiniBaccaratBetLimits.h"

namespace {

using CZqtBetLimitsTest = CGlobalsTest;

// Limits that tell every test apart.
TZqtTableLimits Limits()
{
    // In order: table 10 to 300, player 5 to 200, banker 5 to 200, lone tie from 5, tie 2 to 50. A
    // bet can thus keep its spot's limits and still miss the table's.
    static const long kLevel[kZqtLimitsPerLevel] = { 10, 300, 5, 200, 5, 200, 5, 2, 50 };
    return TZqtTableLimits::FromLevel(kLevel);
}

} // namespace

// The rows also fix the order of the checks, as several break more than one limit. Bets of 200 and
// 150 exceed both the table's 300 and the cash of 250, and the table maximum is named; a lone tie
// of 3 is below both the lone tie's 5 and the table's 10, and the lone tie is named. Reordering
// the checks changes these texts.
TEST_F(CZqtBetLimitsTest, TheFirstLimitABetBreaksIsTheRefusal)
{
    const struct {
        const char* name;
        TZqtBets bets; // tie, banker, player
        long final;
        const char* refusal; // null: the bets stand
    } kCases[] = {
        { "banker above its maximum", { 0, 201, 0 }, 0, "The maximum banker bet is $200" },
        { "banker and player above, the banker first", { 0, 201, 201 }, 0, "The maximum banker bet is $200" },
        { "player above its maximum", { 0, 0, 201 }, 0, "The maximum player bet is $200" },
        { "tie above its maximum", { 51, 0, 0 }, 0, "The maximum tie bet is $50" },
        { "tie below its minimum", { 1, 10, 0 }, 1, "The minimum tie bet is $2" },
        { "banker below its minimum", { 0, 3, 10 }, 1, "The minimum banker bet is $5" },
        { "player below its minimum", { 0, 10, 3 }, 1, "The minimum player bet is $5" },
        { "a lone tie below its minimum", { 3, 0, 0 }, 1, "The minimum lone tie bet is $5" },
        { "below the table minimum", { 0, 5, 0 }, 1, "The table minimum is $10" },
        { "above the table maximum", { 0, 200, 150 }, 0, "The table maximum is $300" },
        { "more than the cash", { 0, 200, 60 }, 0, "Not enough money $250" },
        { "a tie beside a banker bet", { 3, 10, 0 }, 1, nullptr },
        { "a lone tie at its minimum", { 10, 0, 0 }, 1, nullptr },
        { "everything at its maximum but the table's", { 50, 200, 0 }, 1, nullptr },
        { "all the cash", { 0, 125, 125 }, 1, nullptr },
        { "not final: below the minimums", { 1, 3, 3 }, 0, nullptr },
        { "not final: nothing yet", { 0, 0, 0 }, 0, nullptr },
        { "final: nothing at all", { 0, 0, 0 }, 1, "The table minimum is $10" },
    };
    for (const auto& row : kCases) {
        // Starting from a text that is not null proves that a passing check clears the pointer,
        // rather than leaving it alone.
        const char* text = "unchanged";
        const long stands = CheckBetLimits(row.bets, 250, Limits(), row.final, &text);
        if (!row.refusal) {
            EXPECT_EQ(stands, 1) << row.name << ": " << (text ? text : "");
            EXPECT_EQ(text, nullptr) << row.name;
            continue;
        }
        // The text may be null if the check fails to set it, so it is replaced by an empty string
        // before std::string is built, which must not be given null.
        EXPECT_EQ(stands, 0) << row.name;
        EXPECT_EQ(std::string(text ? text : ""), row.refusal) << row.name;
    }
}

TEST_F(CZqtBetLimitsTest, AmountsAreComparedInCents)
{
    // A cash of 24.999 reads as 25.00: a bet of 25 is covered.
    TZqtTableLimits limits = Limits();
    limits.minTable = 0;
    EXPECT_EQ(CheckBetLimits({ 0, 25, 0 }, 24.999, limits, 1, nullptr), 1);
    // 24.99 is 2499 cents, one short of the 2500 staked. Both calls also show that a caller who
    // does not want the refusal text may pass null.
    EXPECT_EQ(CheckBetLimits({ 0, 25, 0 }, 24.99, limits, 1, nullptr), 0);
}

// Only the limits of the spots count here: a lone tie of 5 stays although the table minimum is 10,
// so trimmed bets can still be refused by CheckBetLimits. A bet that breaks a limit goes to zero
// and is not lowered to the maximum, as the banker's 300 shows.
TEST_F(CZqtBetLimitsTest, TrimmingSetsToZeroEveryBetThatBreaksItsSpot)
{
    const struct {
        const char* name;
        TZqtBets bets;
        TZqtBets trimmed;
    } kCases[] = {
        { "nothing to trim", { 2, 10, 10 }, { 2, 10, 10 } },
        { "player below", { 2, 10, 3 }, { 2, 10, 0 } },
        { "banker below", { 2, 4, 10 }, { 2, 0, 10 } },
        { "tie below", { 1, 10, 10 }, { 0, 10, 10 } },
        { "player above", { 0, 10, 201 }, { 0, 10, 0 } },
        { "banker above", { 0, 300, 10 }, { 0, 0, 10 } },
        { "tie above", { 60, 10, 0 }, { 0, 10, 0 } },
        // Once the banker bet goes for its maximum the tie stands alone,
        // below the lone tie's minimum.
        { "a tie left alone", { 3, 201, 0 }, { 0, 0, 0 } },
        { "a lone tie at its minimum stays", { 5, 0, 0 }, { 5, 0, 0 } },
    };
    for (const auto& row : kCases) {
        // Trimming works in place, so each row is copied first and stays as the reference.
        TZqtBets bets = row.bets;
        // The result is 1 whether or not anything was trimmed, even when no bet is left.
        EXPECT_EQ(TrimBetsToLimits(&bets, Limits()), 1);
        EXPECT_EQ(bets, row.trimmed) << row.name;
    }
}

// A whole amount has no decimals, any other has two, rounded: 1234.567 becomes 1234.57. With a
// null prefix the amount stands alone.
TEST_F(CZqtBetLimitsTest, LimitTextsShowCentsOnlyWhenThereAreAny)
{
    EXPECT_STREQ(FormatLimitText("The minimum tie bet is $", 2.5), "The minimum tie bet is $2.50");
    EXPECT_STREQ(FormatLimitText("The minimum tie bet is $", 5), "The minimum tie bet is $5");
    EXPECT_STREQ(FormatLimitText("Not enough money $", 1234.567), "Not enough money $1234.57");
    EXPECT_STREQ(FormatLimitText(nullptr, 7), "7");
}

// An amount must be finite, not negative and a multiple of the bet unit 1, so 2.5 and 0.01 fail on
// the grid alone. One bad spot rejects the whole set, and each spot has at least one such row.
TEST_F(CZqtBetLimitsTest, BetsAreAmountsOnTheChipGrid)
{
    // NaN gets its own row because every ordered comparison with it is false, so a test for below
    // zero alone would let it through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        TZqtBets bets;
        bool amounts;
    } kCases[] = {
        { { 0, 0, 0 }, true },
        { { 1, 25, 500 }, true },
        { { -1, 0, 0 }, false },
        { { 0, nan, 0 }, false },
        { { 0, 0, inf }, false },
        { { 0, 0, -inf }, false },
        { { 0, 2.5, 0 }, false },
        { { 0.01, 0, 0 }, false },
    };
    for (const auto& row : kCases)
        EXPECT_EQ(xZqtBetsAreAmounts(row.bets), row.amounts)
            << row.bets.tie << " " << row.bets.banker << " " << row.bets.player;
}

TEST_F(CZqtBetLimitsTest, ALevelIsItsNineNumbersInOrder)
{
    // The levels lie end to end in one array, so an offset of nine numbers selects the second
    // level.
    const TZqtTableLimits l = TZqtTableLimits::FromLevel(kZqtTestBetLimits + kZqtLimitsPerLevel);
    const std::vector<double> got { l.minTable, l.maxTable, l.minPlayer, l.maxPlayer, l.minBanker, l.maxBanker,
        l.minLoneTie, l.minTie, l.maxTie };
    // The order is that of kZqtMinTable to kZqtMaxTie; the lone tie's minimum comes before the
    // tie's own pair, 2 and 200.
    EXPECT_EQ(got, (std::vector<double> { 10, 1000, 10, 1000, 10, 1000, 10, 2, 200 }));
}
