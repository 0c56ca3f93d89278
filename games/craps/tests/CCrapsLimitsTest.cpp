// The bet check: every row of the come point and don't come point tables,
// each position's rule, each limit with its message, the money, fixing, and
// the bound of what a table text carries.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "CCrapsLimits.h"
#include "xCrapsTableText.h"

namespace {

using TBets = std::map<long, double>;

// Limits 1-100 with odds 3 times (the first level of the staged script), or
// others given.
CCrapsLimits Limits(const double* values = nullptr)
{
    // The order is that of the limit indices SetLimits reads. A list that is too short would be
    // filled up with zeros without a word. The rows further down count on these numbers: 200 on
    // lay 4, 120 on lay 8, 50 on E, 25 on horn 12 and 3 as the odds multiple.
    static const double kLevel[kJzLimits]
        = { 1, 100, 1, 3, 200, 150, 120, 1, 100, 100, 50, 25, 100, 100, 100, 100, 100 };
    CCrapsLimits limits;
    // EXPECT rather than ASSERT, because an ASSERT cannot leave a function that returns a value. A
    // refused set is reported, and the test goes on with whatever limits the object holds.
    EXPECT_EQ(limits.SetLimits(values ? values : kLevel), 1);
    return limits;
}

// Turns a sparse map of amounts into a full table of tenths: a position that is not in the map
// becomes 0. The target must have room for kJzPositions entries.
void Fill(const TBets& bets, TJzTenths* table)
{
    std::fill(table, table + kJzPositions, 0);
    // Rounding matters: an amount such as 36.1 has no exact double, and a plain cast of a product
    // just under 361 would give 360 and miss the limit by a tenth.
    for (const auto& [position, amount] : bets)
        table[position] = static_cast<TJzTenths>(std::llround(amount * 10));
}

struct TResult {
    // The answer for the table as placed: 1 accepted, 0 refused. It says nothing about the table
    // after fixing.
    long valid;
    std::string message;
    // A position with nothing on it is left out, so an expected map must not list a position with
    // 0 or the comparison fails.
    TBets fixed; // the non-zero positions after fixing
    double total;
};

// By default a point of 6 stands, the last roll was a 6, and the money is far more than the rule
// and limit rows stake, so a refusal there comes from a rule or a limit and not from the cash.
struct TSituation {
    long comeOut = 0;
    long point = 6;
    long sum = 6;
    double money = 10000;
    long final = 0;
};

// Runs the same bets through the check twice, once only asking and once fixing, so a single result
// holds both the verdict on what the player placed and the table left to him.
TResult Check(CCrapsLimits& limits, const TBets& bets, const TBets& old, const TSituation& at)
{
    TJzTenths table[kJzPositions];
    TJzTenths oldTable[kJzPositions];
    Fill(bets, table);
    Fill(old, oldTable);
    TJzTenths total = 0;
    TResult result;
    // Unfixed first: the answer and the message; then fixed.
    TJzTenths unfixed[kJzPositions];
    // The first check works on a copy, so the fixing call starts from the table exactly as it was
    // placed.
    std::copy(table, table + kJzPositions, unfixed);
    // The last argument, 0, asks for the verdict without fixing.
    result.valid = limits.CheckBets(unfixed, oldTable, static_cast<TJzTenths>(std::llround(at.money * 10)), at.comeOut,
        at.point, at.sum, &total, at.final, 0);
    // Read before the second call, so that it is the message of the unfixed table.
    result.message = limits.GetMessage();
    limits.CheckAndFixBets(table, oldTable, static_cast<TJzTenths>(std::llround(at.money * 10)), at.comeOut, at.point,
        at.sum, &total, at.final);
    for (long i = 0; i < kJzPositions; ++i)
        if (table[i] != 0)
            result.fixed[i] = xJzAmount(table[i]);
    // The second call wrote this total, so it is the sum after fixing: a final table of 700 cut
    // back to its passline gives 500.
    result.total = xJzAmount(total);
    return result;
}

// The points run 4, 5, 6, 8, 9, 10 with no 7 between, so the 8 is the fourth and its offset is 3.
constexpr long kComePoint8 = kJzComePoint + 3;
constexpr long kDontCome8 = kJzDontComePoint + 3;

} // namespace

TEST(CCrapsLimitsTest, EveryRowOfTheComePointTable)
{
    // B the new come point 8, O its old amount, C the old Come bet, s the sum.
    const struct {
        const char* name;
        double b, o, c;
        // The sum of the last roll. Only 7 and the point's own number, 8, decide a bet here; a 6
        // stands for a roll that leaves it alone.
        long s;
        long valid;
        // What fixing leaves on the point. It need not be the new or the old amount: in the first
        // row 5 is asked, 10 stood there, and the old Come bet of 3 is what remains.
        double fixedTo;
    } kRows[] = {
        { "changed on another number: the old Come bet", 5, 10, 3, 6, 0, 3 },
        { "no Come bet, nothing there", 0, 0, 0, 6, 1, 0 },
        { "no Come bet, unchanged, seven", 10, 10, 0, 7, 0, 0 },
        { "no Come bet, unchanged, its number", 10, 10, 0, 8, 0, 0 },
        { "no Come bet, unchanged", 10, 10, 0, 6, 1, 10 },
        { "no Come bet, changed", 5, 10, 0, 8, 0, 10 },
        { "a Come bet, the point empty", 0, 10, 10, 7, 1, 0 },
        { "a Come bet of another amount, changed", 5, 0, 10, 8, 0, 0 },
        { "a Come bet of another amount, unchanged, seven", 5, 5, 10, 7, 0, 0 },
        { "a Come bet of another amount, unchanged", 5, 5, 10, 6, 1, 5 },
        { "the Come bet moved in on its number", 10, 0, 10, 8, 1, 10 },
        { "the Come bet moved in on a seven", 10, 0, 10, 7, 0, 0 },
        { "the Come bet, unchanged, seven", 10, 10, 10, 7, 0, 0 },
        { "the Come bet, unchanged", 10, 10, 10, 8, 1, 10 },
    };
    CCrapsLimits limits = Limits();
    for (const auto& row : kRows) {
        TSituation at;
        at.sum = row.s;
        // The Come bet is only in the old table, because by now it has either travelled to the 8
        // or been decided.
        const TResult r = Check(limits, { { kComePoint8, row.b } }, { { kComePoint8, row.o }, { kJzCome, row.c } }, at);
        EXPECT_EQ(r.valid, row.valid) << row.name;
        const double fixed = r.fixed.count(kComePoint8) ? r.fixed.at(kComePoint8) : 0;
        EXPECT_EQ(fixed, row.fixedTo) << row.name;
        if (!row.valid) {
            // The message shows whole dollars, so the amounts in the refused rows must be whole
            // for this text to match.
            EXPECT_EQ(r.message,
                "Placing $" + std::to_string(static_cast<long>(row.b)) + " on the Come point 8 is not allowed")
                << row.name;
        }
    }
}

// Unlike a come point, a don't come point may be lowered while its number has not come: 10 down to
// 5 stands, but 5 up to 10 is refused and fixed back to 5. When the 8 rolls, a bet stays only if
// it equals the old Dont come bet, as 5 does in the row with O 10 and D 5.
TEST(CCrapsLimitsTest, EveryRowOfTheDontComePointTable)
{
    // B the new don't come point 8, O its old amount, D the old Dont come bet.
    const struct {
        const char* name;
        double b, o, d;
        long s;
        long valid;
        double fixedTo;
    } kRows[] = {
        { "no Dont come bet, lowered", 5, 10, 0, 6, 1, 5 },
        { "no Dont come bet, seven", 5, 10, 0, 7, 0, 0 },
        { "no Dont come bet, its number", 10, 10, 0, 8, 0, 0 },
        { "no Dont come bet, raised", 10, 5, 0, 6, 0, 5 },
        { "another amount, lowered", 5, 10, 3, 6, 1, 5 },
        { "another amount, its number", 5, 10, 3, 8, 0, 0 },
        { "the Dont come bet, unchanged", 5, 10, 5, 8, 1, 5 },
        { "the Dont come bet, seven", 5, 10, 5, 7, 0, 0 },
        { "moved in on its number", 5, 0, 5, 8, 1, 5 },
        { "raised on another number", 5, 0, 5, 6, 0, 0 },
    };
    CCrapsLimits limits = Limits();
    for (const auto& row : kRows) {
        TSituation at;
        at.sum = row.s;
        const TResult r
            = Check(limits, { { kDontCome8, row.b } }, { { kDontCome8, row.o }, { kJzDontCome, row.d } }, at);
        EXPECT_EQ(r.valid, row.valid) << row.name;
        const double fixed = r.fixed.count(kDontCome8) ? r.fixed.at(kDontCome8) : 0;
        EXPECT_EQ(fixed, row.fixedTo) << row.name;
    }
}

TEST(CCrapsLimitsTest, TheRuleOfEachPosition)
{
    const struct {
        const char* name;
        // Positions are plain numbers here: 0 passline, 1 its odds, 2 don't pass, 3 its odds, 4
        // come, from 5 the come points, from 11 their odds, 17 don't come, from 18 its points and
        // from 24 their odds.
        TBets bets;
        TBets old;
        long comeOut;
        // The number sets how far don't odds may go. At three times, 10 on don't pass with a 6
        // allows 10 * 3 * 6 / 5 = 36, while 10 on don't come 4 allows 10 * 3 * 2 = 60.
        long point;
        long valid;
        TBets fixed;
        const char* message;
    } kCases[] = {
        { "a new passline on the come-out", { { 0, 10 } }, {}, 1, 0, 1, { { 0, 10 } }, "" },
        { "a new passline during a point", { { 0, 10 } }, {}, 0, 6, 0, {},
            "Placing $10 on the Passline is not allowed" },
        { "the passline standing during a point", { { 0, 10 } }, { { 0, 10 } }, 0, 6, 1, { { 0, 10 } }, "" },
        { "the passline raised during a point", { { 0, 20 } }, { { 0, 10 } }, 0, 6, 0, { { 0, 10 } },
            "Placing $20 on the Passline is not allowed" },
        { "the passline lowered during a point", { { 0, 5 } }, { { 0, 10 } }, 0, 6, 0, { { 0, 10 } },
            "Placing $5 on the Passline is not allowed" },
        { "the passline taken down during a point", { { 32, 5 } }, { { 0, 10 } }, 0, 6, 0, { { 0, 10 }, { 32, 5 } },
            "Placing $0 on the Passline is not allowed" },
        { "the passline taken down on the come-out", { { 32, 5 } }, { { 0, 10 } }, 1, 0, 1, { { 32, 5 } }, "" },
        { "the don't pass lowered during a point", { { 2, 5 } }, { { 2, 10 } }, 0, 6, 1, { { 2, 5 } }, "" },
        { "the don't pass raised during a point", { { 2, 20 } }, { { 2, 10 } }, 0, 6, 0, { { 2, 10 } },
            "Placing $20 on the Dont pass is not allowed" },
        { "passline odds on the come-out", { { 0, 10 }, { 1, 10 } }, {}, 1, 0, 0, { { 0, 10 } },
            "Placing $10 on the Passline odds is not allowed" },
        { "passline odds without a passline", { { 1, 10 } }, {}, 0, 6, 0, {},
            "Placing $10 on the Passline odds is not allowed" },
        { "passline odds three times", { { 0, 10 }, { 1, 30 } }, { { 0, 10 } }, 0, 6, 1, { { 0, 10 }, { 1, 30 } }, "" },
        { "passline odds above three times", { { 0, 10 }, { 1, 31 } }, { { 0, 10 } }, 0, 6, 0, { { 0, 10 } },
            "The maximum bet on Passline odds is $30" },
        { "don't pass odds on the 6", { { 2, 10 }, { 3, 36 } }, { { 2, 10 } }, 0, 6, 1, { { 2, 10 }, { 3, 36 } }, "" },
        { "don't pass odds above the 6's", { { 2, 10 }, { 3, 36.1 } }, { { 2, 10 } }, 0, 6, 0, { { 2, 10 } },
            "The maximum bet on Dont pass odds is $36" },
        { "come and don't come on the come-out", { { 4, 10 }, { 17, 10 }, { 0, 10 } }, {}, 1, 0, 0, { { 0, 10 } },
            "Placing $10 on the Come is not allowed" },
        { "come and don't come during a point", { { 4, 10 }, { 17, 10 } }, {}, 0, 6, 1, { { 4, 10 }, { 17, 10 } }, "" },
        { "come odds on a come point", { { 5, 10 }, { 11, 30 } }, { { 5, 10 } }, 0, 6, 1, { { 5, 10 }, { 11, 30 } },
            "" },
        { "come odds above three times", { { 5, 10 }, { 11, 40 } }, { { 5, 10 } }, 0, 6, 0, { { 5, 10 } },
            "The maximum bet on Come odds is $30" },
        { "come odds without a come point", { { 11, 10 } }, {}, 0, 6, 0, {},
            "Placing $10 on the Come point odds 4 is not allowed" },
        { "don't come odds on the 4", { { 18, 10 }, { 24, 60 } }, { { 18, 10 } }, 0, 6, 1, { { 18, 10 }, { 24, 60 } },
            "" },
        { "don't come odds above", { { 18, 10 }, { 24, 61 } }, { { 18, 10 } }, 0, 6, 0, { { 18, 10 } },
            "The maximum bet on Dont come odds is $60" },
        { "lay 4 at its maximum", { { 45, 200 } }, {}, 0, 6, 1, { { 45, 200 } }, "" },
        { "lay 4 above", { { 45, 201 } }, {}, 0, 6, 0, {}, "The maximum bet on Lay 4 is $200" },
        { "lay 8 above", { { 48, 121 } }, {}, 0, 6, 0, {}, "The maximum bet on Lay 8 is $120" },
        { "horn 12 above", { { 57, 26 } }, {}, 0, 6, 0, {}, "The maximum bet on Horn 12 is $25" },
        { "E above", { { 63, 51 } }, {}, 0, 6, 0, {}, "The maximum bet on E is $50" },
        { "any craps at its maximum", { { 60, 100 } }, {}, 0, 6, 1, { { 60, 100 } }, "" },
        { "a field above the maximum bet", { { 32, 101 } }, {}, 0, 6, 0, {}, "The maximum bet is $100" },
        { "a field below the minimum bet", { { 32, 0.5 } }, {}, 0, 6, 0, {}, "The minimum bet is $1" },
        { "odds below the minimum", { { 0, 10 }, { 1, 0.5 } }, { { 0, 10 } }, 0, 6, 0, { { 0, 10 } },
            "The minimum bet on odds is $1" },
        { "a negative bet", { { 32, -5 } }, {}, 0, 6, 0, {}, "Placing $-5 on the Field is not allowed" },
        { "two limits broken: the first one's message", { { 32, 101 }, { 57, 30 } }, {}, 0, 6, 0, {},
            "The maximum bet is $100" },
        { "place, buy and big need no rule", { { 33, 100 }, { 39, 100 }, { 30, 100 } }, {}, 1, 0, 1,
            { { 33, 100 }, { 39, 100 }, { 30, 100 } }, "" },
    };
    CCrapsLimits limits = Limits();
    for (const auto& c : kCases) {
        TSituation at;
        at.comeOut = c.comeOut;
        at.point = c.point;
        // A 3 is neither a seven nor a point number, so the last roll decides no come or don't
        // come point in these rows. On a come-out the 0 stands for no roll.
        at.sum = c.point ? 3 : 0;
        const TResult r = Check(limits, c.bets, c.old, at);
        EXPECT_EQ(r.valid, c.valid) << c.name;
        // All rows share one object, so this also shows that an accepted table clears the message
        // a refused one left behind.
        EXPECT_EQ(r.message, c.message) << c.name;
        EXPECT_EQ(r.fixed, c.fixed) << c.name;
    }
}

TEST(CCrapsLimitsTest, OnAComeOutRollOnlyTheLineStays)
{
    CCrapsLimits limits = Limits();
    TSituation at;
    at.comeOut = 1;
    at.point = 0;
    at.sum = 7;
    // The odds go although their line bets are in the same table, and come and don't come go with
    // them. The two line bets are new, which a come-out allows.
    const TResult r = Check(limits, { { 0, 10 }, { 1, 10 }, { 3, 10 }, { 4, 10 }, { 17, 10 }, { 2, 10 } }, {}, at);
    EXPECT_EQ(r.valid, 0);
    EXPECT_EQ(r.fixed, (TBets { { 0, 10 }, { 2, 10 } }));
}

TEST(CCrapsLimitsTest, DontPassOddsOnASixWithAMultipleOfTwo)
{
    double values[kJzLimits];
    CCrapsLimits base = Limits();
    base.GetLimits(values);
    values[kJzOddsMultiple] = 2;
    CCrapsLimits limits = Limits(values);
    TSituation at;
    // 10 * 2 * 6 / 5 = 24, and the next check goes one tenth above it. The old table must hold the
    // don't pass too, since a new one during a point would be refused by itself.
    EXPECT_EQ(Check(limits, { { 2, 10 }, { 3, 24 } }, { { 2, 10 } }, at).valid, 1);
    EXPECT_EQ(Check(limits, { { 2, 10 }, { 3, 24.1 } }, { { 2, 10 } }, at).message,
        "The maximum bet on Dont pass odds is $24");
}

TEST(CCrapsLimitsTest, ATableTheMoneyDoesNotCoverKeepsOnlyThePasslineWhenFinal)
{
    double values[kJzLimits];
    CCrapsLimits base = Limits();
    base.GetLimits(values);
    // The passline of 500 has to pass the maximum bet, so that the money is the only thing wrong
    // with the table.
    values[kJzMaxBet] = 500;
    values[kJzMaxAny7] = 100;
    CCrapsLimits limits = Limits(values);
    TSituation at;
    at.comeOut = 1;
    at.point = 0;
    at.sum = 0;
    at.money = 600;
    const TBets bets = { { 0, 500 }, { 32, 100 }, { 51, 100 } };
    TResult r = Check(limits, bets, {}, at);
    EXPECT_EQ(r.valid, 0);
    EXPECT_EQ(r.message, "Not enough money to bet $700");
    // Not final: fixing changes nothing the rules allow.
    EXPECT_EQ(r.fixed, bets);
    EXPECT_EQ(r.total, 700);
    // The 600 would cover the passline and one of the other bets, but fixing does not look for a
    // mix that fits: everything except the passline goes.
    at.final = 1;
    r = Check(limits, bets, {}, at);
    EXPECT_EQ(r.fixed, (TBets { { 0, 500 } }));
    EXPECT_EQ(r.total, 500);
    // Money equal to the total is enough.
    at.money = 700;
    EXPECT_EQ(Check(limits, bets, {}, at).valid, 1);
}

TEST(CCrapsLimitsTest, NoBetMayWinMoreThanATableTextCarries)
{
    // The defaults limit nothing below 100000, yet a horn 2 of 529 would win
    // 16399.
    CCrapsLimits limits;
    TSituation at;
    // A horn 2 returns 31 times its stake: 528 gives 16368, which still fits.
    EXPECT_EQ(Check(limits, { { kJzHorn2, 528 } }, {}, at).valid, 1);
    const TResult r = Check(limits, { { kJzHorn2, 529 } }, {}, at);
    EXPECT_EQ(r.valid, 0);
    EXPECT_EQ(r.message, "The maximum bet is $528");
    // In tenths, so 528.4, which the message above shows as $528. 5284 * 31 is 163804, while one
    // tenth more gives 163835 and is too much; the field's 54610 on the next line is a third of
    // 163830.
    EXPECT_EQ(limits.MaxStake(kJzHorn2), 5284);
    EXPECT_EQ(limits.MaxStake(kJzField), 54610);
    long position = -1;
    TJzTenths largest = 0;
    // Returns 0 when the limits themselves would let through a stake whose win no text carries,
    // and names a position where that happens. The start value of -1 makes sure the position was
    // really written.
    EXPECT_EQ(limits.CheckTravel(&position, &largest), 0);
    EXPECT_EQ(position, kJzPassLine);
    CCrapsLimits level = Limits();
    EXPECT_EQ(level.CheckTravel(&position, &largest), 1);
}

TEST(CCrapsLimitsTest, LimitsAreAmountsOnTheTenth)
{
    CCrapsLimits limits = Limits();
    double values[kJzLimits];
    limits.GetLimits(values);
    EXPECT_EQ(values[kJzMaxHorn2And12], 25);
    // Below zero, half a tenth, not a number, and far too large to hold in tenths.
    for (double bad : { -1.0, 0.05, std::numeric_limits<double>::quiet_NaN(), 1e300 }) {
        double changed[kJzLimits];
        // Each round starts from the good values, so the maximum bet is the only wrong entry.
        std::copy(values, values + kJzLimits, changed);
        changed[kJzMaxBet] = bad;
        EXPECT_EQ(limits.SetLimits(changed), 0) << bad;
    }
    // A refused set changes nothing: the maximum is still 100, given here in tenths, whereas
    // GetLimits gives amounts.
    EXPECT_EQ(limits.Limit(kJzMaxBet), 1000);
}

TEST(CCrapsLimitsTest, TablesOfDoublesAreCheckedAsTheirTenths)
{
    CCrapsLimits limits = Limits();
    double bets[kJzPositions] = {};
    double old[kJzPositions] = {};
    bets[kJzField] = 10;
    bets[kJzBig6] = 0.15; // off the tenth: refused as a negative bet
    double total = 0;
    // The last argument asks for fixing, yet the answer is still 0, as it judges the table that
    // came in. The corrected amounts are written back into the caller's doubles, and the total
    // counts only what is left.
    EXPECT_EQ(limits.CheckBets(bets, old, 100.0, 0, 6, 6, &total, 0, 1), 0);
    EXPECT_EQ(bets[kJzBig6], 0);
    EXPECT_EQ(bets[kJzField], 10);
    EXPECT_EQ(total, 10);
}
