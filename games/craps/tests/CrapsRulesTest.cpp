// The rules without a table: roll codes, true odds, what every bet does on
// every kind of roll, the settlement of a seat (bets leaving, come bets
// travelling, come flags), the rounding of wins at the tenth against
// exact arithmetic, and every bet's edge from the table's pays on every roll
// against the exact edges worked out apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "CCrapsRules.h"
#include "ExactEdge.h"
#include "xCrapsTableText.h"

namespace {

// Units to tenths and back.
TJzTenths T(double units)
{
    return static_cast<TJzTenths>(std::llround(units * 10));
}
double U(TJzTenths tenths)
{
    return xJzAmount(tenths);
}

struct TCase {
    const char* name;
    long position;
    double stake;
    long die1, die2;
    long comeOut, point;
    double expected; // units, or -1, -2, -3
    long flag = 0; // the come (don't come) flag of the position's number
    long working = 0; // every working flag
};

double WinOf(const TCase& c)
{
    TJzSeatBook book;
    book.bets[c.position] = T(c.stake);
    // Odds stand on their line or point bet.
    if (c.position == kJzPassOdds)
        book.bets[kJzPassLine] = T(10);
    if (c.position == kJzDontPassOdds)
        book.bets[kJzDontPass] = T(10);
    if (c.flag) {
        const long start = xJzGroupStart(c.position);
        const long number = kJzPointNumbers[c.position - start];
        (start == kJzComePoint || start == kJzComeOdds ? book.comeFlags : book.dontComeFlags)[number] = 1;
    }
    book.working = { c.working, c.working, c.working, c.working };
    TJzRoll roll;
    roll.die1 = c.die1;
    roll.die2 = c.die2;
    roll.comeOut = c.comeOut;
    roll.point = c.point;
    return U(CCrapsRules::WinValue(book, c.position, roll));
}

} // namespace

TEST(CrapsRulesTest, RollCodesSetTheHardWaysApart)
{
    const long kCodes[7][7] = {
        {}, //
        { 0, 1, 2, 3, 5, 6, 8 }, //
        { 0, 2, 4, 5, 6, 8, 9 }, //
        { 0, 3, 5, 7, 8, 9, 11 }, //
        { 0, 5, 6, 8, 10, 11, 12 }, //
        { 0, 6, 8, 9, 11, 13, 14 }, //
        { 0, 8, 9, 11, 12, 14, 15 }, //
    };
    for (long a = 1; a <= 6; ++a)
        for (long b = 1; b <= 6; ++b)
            EXPECT_EQ(CCrapsRules::GetRollCode(a, b), kCodes[a][b]) << a << " " << b;
    EXPECT_EQ(CCrapsRules::GetRollCode(3, 3), 7);
    EXPECT_EQ(CCrapsRules::GetRollCode(2, 4), 6);
    EXPECT_EQ(CCrapsRules::GetRollCode(0, 4), 0);
    EXPECT_EQ(CCrapsRules::GetRollCode(7, 1), 0);
}

TEST(CrapsRulesTest, TrueOddsFactors)
{
    const struct {
        long number;
        double factor;
    } kCases[] = { { 4, 2.0 }, { 10, 2.0 }, { 5, 1.5 }, { 9, 1.5 }, { 6, 1.2 }, { 8, 1.2 }, { 7, 0 }, { 2, 0 } };
    for (const auto& c : kCases)
        EXPECT_DOUBLE_EQ(CCrapsRules::GetTrueOddsFactor(c.number).Value(), c.factor) << c.number;
}

TEST(CrapsRulesTest, EveryBetOnEveryKindOfRoll)
{
    const TCase kCases[] = {
        // The line.
        { "pass: come-out 7", kJzPassLine, 10, 3, 4, 1, 0, 20 },
        { "pass: come-out 11", kJzPassLine, 10, 5, 6, 1, 0, 20 },
        { "pass: come-out 2", kJzPassLine, 10, 1, 1, 1, 0, -2 },
        { "pass: come-out 12", kJzPassLine, 10, 6, 6, 1, 0, -2 },
        { "pass: come-out 6 sets a point", kJzPassLine, 10, 2, 4, 1, 0, -1 },
        { "pass: point made", kJzPassLine, 10, 2, 4, 0, 6, 20 },
        { "pass: seven out", kJzPassLine, 10, 2, 5, 0, 6, -2 },
        { "pass: 11 during a point", kJzPassLine, 10, 5, 6, 0, 6, -1 },
        { "pass odds 10 on point 5", kJzPassOdds, 10, 1, 4, 0, 5, 25 },
        { "pass odds 10 on point 6", kJzPassOdds, 10, 1, 5, 0, 6, 22 },
        { "pass odds 10 on point 4", kJzPassOdds, 10, 1, 3, 0, 4, 30 },
        { "pass odds 5 on point 9: rounded", kJzPassOdds, 5, 4, 5, 0, 9, 12.5 },
        { "pass odds 3 on point 8: rounded", kJzPassOdds, 3, 4, 4, 0, 8, 6.6 },
        { "pass odds on a seven", kJzPassOdds, 10, 3, 4, 0, 8, -2 },
        { "pass odds on another number", kJzPassOdds, 10, 3, 3, 0, 8, -1 },
        { "pass odds on the come-out", kJzPassOdds, 10, 3, 4, 1, 0, -1 },
        { "don't pass: come-out 2 stays", kJzDontPass, 10, 1, 1, 1, 0, -1 },
        { "don't pass: come-out 3", kJzDontPass, 10, 1, 2, 1, 0, 20 },
        { "don't pass: come-out 12", kJzDontPass, 10, 6, 6, 1, 0, 20 },
        { "don't pass: come-out 7", kJzDontPass, 10, 3, 4, 1, 0, -2 },
        { "don't pass: come-out 11", kJzDontPass, 10, 5, 6, 1, 0, -2 },
        { "don't pass: seven out", kJzDontPass, 10, 3, 4, 0, 9, 20 },
        { "don't pass: point made", kJzDontPass, 10, 4, 5, 0, 9, -2 },
        { "don't pass odds 20 on point 4", kJzDontPassOdds, 20, 3, 4, 0, 4, 30 },
        { "don't pass odds 15 on point 5", kJzDontPassOdds, 15, 3, 4, 0, 5, 25 },
        { "don't pass odds 12 on point 6", kJzDontPassOdds, 12, 3, 4, 0, 6, 22 },
        { "don't pass odds 1 on point 6: rounded", kJzDontPassOdds, 1, 3, 4, 0, 6, 1.8 },
        { "don't pass odds on the point", kJzDontPassOdds, 12, 3, 3, 0, 6, -2 },
        { "come: 7", kJzCome, 10, 3, 4, 0, 6, 20 },
        { "come: 11", kJzCome, 10, 5, 6, 0, 6, 20 },
        { "come: 3", kJzCome, 10, 1, 2, 0, 6, -2 },
        { "come: 8 moves it", kJzCome, 10, 3, 5, 0, 6, -1 },
        { "come point 8 made", kJzComePoint + 3, 10, 3, 5, 0, 6, 20, 1 },
        { "come point 8 on a seven", kJzComePoint + 3, 10, 3, 4, 0, 6, -2, 1 },
        { "come point 8 made on the come-out", kJzComePoint + 3, 10, 3, 5, 1, 0, 20, 1 },
        { "come point 8 without its flag", kJzComePoint + 3, 10, 3, 5, 0, 6, -1, 0 },
        { "come odds 10 on 5", kJzComeOdds + 1, 10, 1, 4, 0, 6, 25, 1 },
        { "come odds 3 on 6: rounded", kJzComeOdds + 2, 3, 1, 5, 0, 8, 6.6, 1 },
        { "come odds on a seven", kJzComeOdds + 2, 3, 1, 6, 0, 8, -2, 1 },
        { "come odds made on the come-out, off", kJzComeOdds + 2, 10, 1, 5, 1, 0, -3, 1, 0 },
        { "come odds made on the come-out, working", kJzComeOdds + 2, 10, 1, 5, 1, 0, 22, 1, 1 },
        { "come odds on a come-out 7, off", kJzComeOdds + 2, 10, 1, 6, 1, 0, -3, 1, 0 },
        { "come odds on a come-out 7, working", kJzComeOdds + 2, 10, 1, 6, 1, 0, -2, 1, 1 },
        { "don't come: 7", kJzDontCome, 10, 3, 4, 0, 6, -2 },
        { "don't come: 12", kJzDontCome, 10, 6, 6, 0, 6, 20 },
        { "don't come: 2 stays", kJzDontCome, 10, 1, 1, 0, 6, -1 },
        { "don't come point 9 on a seven", kJzDontComePoint + 4, 10, 3, 4, 0, 6, 20, 1 },
        { "don't come point 9 made", kJzDontComePoint + 4, 10, 4, 5, 0, 6, -2, 1 },
        { "don't come odds 9 on a seven", kJzDontComeOdds + 4, 15, 3, 4, 0, 6, 25, 1 },
        { "don't come odds 4 on a seven", kJzDontComeOdds, 5, 3, 4, 1, 0, 7.5, 1 },
        { "don't come odds 9 made", kJzDontComeOdds + 4, 15, 4, 5, 0, 6, -2, 1 },
        // Big 6 and 8, the field.
        { "big 6", kJzBig6, 10, 2, 4, 0, 8, 20 },
        { "big 8 on a seven", kJzBig8, 10, 2, 5, 0, 8, -2 },
        { "big 8 on a 9", kJzBig8, 10, 4, 5, 0, 8, -1 },
        { "field 2", kJzField, 10, 1, 1, 0, 8, 30 },
        { "field 12", kJzField, 10, 6, 6, 1, 0, 30 },
        { "field 9", kJzField, 10, 4, 5, 0, 8, 20 },
        { "field 8", kJzField, 10, 4, 4, 0, 8, -2 },
        // Place, buy, lay.
        { "place 6 of 6", kJzPlace + 2, 6, 2, 4, 0, 8, 13 },
        { "place 6 of 5", kJzPlace + 2, 5, 2, 4, 0, 8, 10.8 },
        { "place 4 of 3", kJzPlace, 3, 2, 2, 0, 8, 8.4 },
        { "place 5 of 5", kJzPlace + 1, 5, 2, 3, 0, 8, 12 },
        { "place 6 on a seven", kJzPlace + 2, 6, 2, 5, 0, 8, -2 },
        { "place 6 on the come-out, off", kJzPlace + 2, 6, 2, 4, 1, 0, -1, 0, 0 },
        { "place 6 on a come-out 7, off", kJzPlace + 2, 6, 2, 5, 1, 0, -1, 0, 0 },
        { "place 6 on the come-out, working", kJzPlace + 2, 6, 2, 4, 1, 0, 13, 0, 1 },
        { "buy 4 of 20", kJzBuy, 20, 2, 2, 0, 8, 58 },
        { "buy 5 of 20", kJzBuy + 1, 20, 2, 3, 0, 8, 48.5 },
        { "buy 8 of 10", kJzBuy + 3, 10, 2, 6, 0, 9, 21.4 },
        { "buy 8 on the come-out, off", kJzBuy + 3, 10, 2, 6, 1, 0, -1, 0, 0 },
        { "buy 8 on a come-out 7, working", kJzBuy + 3, 10, 2, 5, 1, 0, -2, 0, 1 },
        { "lay 4 of 40 on a seven", kJzLay, 40, 3, 4, 0, 8, 59 },
        { "lay 6 of 24 on a seven", kJzLay + 2, 24, 3, 4, 0, 8, 43 },
        { "lay 5 of 30 on a come-out seven", kJzLay + 1, 30, 3, 4, 1, 0, 49 },
        { "lay 10 on its number", kJzLay + 5, 40, 5, 5, 1, 0, -2 },
        // One-roll bets and the hard ways.
        { "any 7", kJzAny7, 10, 3, 4, 0, 8, 50 },
        { "any 7 on a 6", kJzAny7, 10, 3, 3, 0, 8, -2 },
        { "hard 6", kJzHard6, 10, 3, 3, 0, 8, 100 },
        { "hard 4", kJzHard4, 10, 2, 2, 0, 8, 80 },
        { "hard 6 made easy", kJzHard6, 10, 2, 4, 0, 8, -2 },
        { "hard 10 on a seven", kJzHard10, 10, 2, 5, 0, 8, -2 },
        { "hard 8 on a 9", kJzHard8, 10, 4, 5, 0, 6, -1 },
        { "hard 6 on the come-out, off", kJzHard6, 10, 3, 3, 1, 0, -1, 0, 0 },
        { "hard 6 on a come-out 7, off", kJzHard6, 10, 3, 4, 1, 0, -1, 0, 0 },
        { "hard 6 on the come-out, working", kJzHard6, 10, 3, 3, 1, 0, 100, 0, 1 },
        { "horn 2", kJzHorn2, 10, 1, 1, 0, 6, 310 },
        { "horn 12 on a 2", kJzHorn12, 10, 1, 1, 0, 6, -2 },
        { "horn 3", kJzHorn3, 10, 1, 2, 0, 6, 160 },
        { "horn 11", kJzHorn11, 10, 5, 6, 0, 6, 160 },
        { "any craps on 12", kJzAnyCraps, 10, 6, 6, 0, 6, 80 },
        { "horn of 4 on a 12", kJzHorn, 4, 6, 6, 0, 6, 31 },
        { "horn of 4 on a 3", kJzHorn, 4, 1, 2, 0, 6, 16 },
        { "horn of 1 on a 2: rounded", kJzHorn, 1, 1, 1, 0, 6, 7.7 },
        { "horn on a 7", kJzHorn, 4, 3, 4, 0, 6, -2 },
        { "C on a 3", kJzC, 10, 1, 2, 0, 6, 80 },
        { "E on 11", kJzE, 10, 5, 6, 0, 6, 160 },
        { "C&E on a 2", kJzCESplit, 10, 1, 1, 0, 6, 40 },
        { "C&E on 11", kJzCESplit, 10, 5, 6, 0, 6, 80 },
        { "7/11 on a 7", kJz711Split, 10, 3, 4, 0, 6, 25 },
        { "7/11 of 1 on a 7", kJz711Split, 1, 3, 4, 0, 6, 2.5 },
        { "7/11 on 11", kJz711Split, 10, 5, 6, 0, 6, 80 },
        { "7/11 on 8", kJz711Split, 10, 4, 4, 0, 6, -2 },
    };
    for (const TCase& c : kCases)
        EXPECT_DOUBLE_EQ(WinOf(c), c.expected) << c.name;
}

TEST(CrapsRulesTest, NoPayIsMoreThanTheLargestReturnOfItsPosition)
{
    // MaxReturn bounds what a bet can win (the limits keep wins small enough
    // for a table text by it), and some roll reaches it.
    for (long position = 0; position < kJzPositions; ++position) {
        const TJzRatio most = CCrapsRules::MaxReturn(position);
        const TJzTenths stake = 600;
        TJzTenths best = 0;
        for (long comeOut = 0; comeOut <= 1; ++comeOut)
            for (long point : { 4L, 5L, 6L, 8L, 9L, 10L })
                for (long a = 1; a <= 6; ++a)
                    for (long b = 1; b <= 6; ++b) {
                        TJzSeatBook book;
                        std::fill(std::begin(book.bets), std::end(book.bets), stake);
                        std::fill(std::begin(book.comeFlags), std::end(book.comeFlags), 1);
                        std::fill(std::begin(book.dontComeFlags), std::end(book.dontComeFlags), 1);
                        book.working = { 1, 1, 1, 1 };
                        const TJzRoll roll { a, b, comeOut, comeOut ? 0 : point };
                        best = std::max(best, CCrapsRules::WinValue(book, position, roll));
                    }
        EXPECT_EQ(best, stake * most.num / most.den) << kJzPositionNames[position];
    }
}

// --- the settlement of a seat -----------------------------------------------------------

TEST(CrapsRulesTest, AComeBetTravelsToItsPointAndIsDecidedThere)
{
    TJzSeatBook book;
    book.bets[kJzCome] = T(10);
    book.bets[kJzPassLine] = T(5);
    CCrapsRules::CalcWin(book, TJzRoll { 3, 5, 0, 6 });
    EXPECT_EQ(book.wins[kJzCome], kJzNoDecision);
    EXPECT_EQ(book.bets[kJzCome], 0);
    EXPECT_EQ(book.bets[kJzComePoint + 3], T(10));
    EXPECT_EQ(book.comeFlags[8], 1);
    EXPECT_EQ(book.oldBets[kJzCome], T(10));
    EXPECT_EQ(book.chipsToMove, 0);
    EXPECT_EQ(book.winAmount, 0);
    EXPECT_EQ(book.looseAmount, 0);

    TJzSeatBook made = book;
    CCrapsRules::CalcWin(made, TJzRoll { 4, 4, 0, 6 });
    EXPECT_EQ(made.wins[kJzComePoint + 3], T(20));
    EXPECT_EQ(made.bets[kJzComePoint + 3], 0);
    EXPECT_EQ(made.winAmount, T(20));
    EXPECT_EQ(made.looseAmount, T(10));
    EXPECT_EQ(made.chipsToMove, 2);
    // No new Come bet travelled to the 8: its flag goes.
    EXPECT_EQ(made.comeFlags[8], 0);

    TJzSeatBook sevenOut = book;
    CCrapsRules::CalcWin(sevenOut, TJzRoll { 3, 4, 0, 6 });
    EXPECT_EQ(sevenOut.wins[kJzComePoint + 3], kJzLost);
    EXPECT_EQ(sevenOut.wins[kJzPassLine], kJzLost);
    EXPECT_EQ(sevenOut.looseAmount, T(15));
    EXPECT_EQ(sevenOut.winAmount, 0);
    EXPECT_EQ(sevenOut.chipsToMove, 2);
    for (long n = 0; n < 13; ++n)
        EXPECT_EQ(sevenOut.comeFlags[n], 0) << n;
}

TEST(CrapsRulesTest, ElevenDuringAPointPaysTheComeBetAndKeepsTheFlags)
{
    TJzSeatBook book;
    book.bets[kJzCome] = T(10);
    book.bets[kJzComePoint] = T(5);
    book.comeFlags[4] = 1;
    CCrapsRules::CalcWin(book, TJzRoll { 5, 6, 0, 6 });
    EXPECT_EQ(book.wins[kJzCome], T(20));
    EXPECT_EQ(book.wins[kJzComePoint], kJzNoDecision);
    EXPECT_EQ(book.comeFlags[4], 1);
    EXPECT_EQ(book.bets[kJzComePoint], T(5));
}

TEST(CrapsRulesTest, ADontComeBetTravelsToItsPoint)
{
    TJzSeatBook book;
    book.bets[kJzDontCome] = T(10);
    CCrapsRules::CalcWin(book, TJzRoll { 1, 3, 0, 6 });
    EXPECT_EQ(book.bets[kJzDontCome], 0);
    EXPECT_EQ(book.bets[kJzDontComePoint], T(10));
    EXPECT_EQ(book.dontComeFlags[4], 1);
    CCrapsRules::CalcWin(book, TJzRoll { 3, 4, 0, 6 });
    EXPECT_EQ(book.wins[kJzDontComePoint], T(20));
    EXPECT_EQ(book.bets[kJzDontComePoint], 0);
}

TEST(CrapsRulesTest, ReturnedOddsLeaveTheBookWithNeitherWinNorLoss)
{
    TJzSeatBook book;
    book.bets[kJzComePoint + 2] = T(10);
    book.bets[kJzComeOdds + 2] = T(10);
    book.comeFlags[6] = 1;
    CCrapsRules::CalcWin(book, TJzRoll { 3, 3, 1, 0 });
    EXPECT_EQ(book.wins[kJzComePoint + 2], T(20));
    EXPECT_EQ(book.wins[kJzComeOdds + 2], kJzReturned);
    EXPECT_EQ(book.bets[kJzComeOdds + 2], 0);
    EXPECT_EQ(book.winAmount, T(20));
    EXPECT_EQ(book.looseAmount, T(10));
    EXPECT_EQ(book.chipsToMove, 3);
}

TEST(CrapsRulesTest, ASeatWhoseBetsAllStayMovesNothing)
{
    TJzSeatBook book;
    book.bets[kJzPassLine] = T(10);
    book.bets[kJzPlace + 2] = T(6);
    book.bets[kJzHard8] = T(5);
    CCrapsRules::CalcWin(book, TJzRoll { 4, 5, 0, 4 });
    EXPECT_EQ(book.winAmount, 0);
    EXPECT_EQ(book.looseAmount, 0);
    EXPECT_EQ(book.chipsToMove, 0);
    EXPECT_EQ(book.bets[kJzPassLine], T(10));
    EXPECT_EQ(book.wins[kJzPassLine], kJzNoDecision);
    EXPECT_EQ(book.wins[kJzField], 0);
}

// --- rounding at the tenth -----------------------------------------------------------------

namespace {

// A decimal factor as the pay tables state it ("2.8", "0.95"), exactly.
struct TDecimal {
    int64_t num;
    int64_t den;
};
TDecimal Parse(const std::string& text)
{
    TDecimal d { 0, 1 };
    bool fraction = false;
    for (char c : text) {
        if (c == '.') {
            fraction = true;
            continue;
        }
        d.num = d.num * 10 + (c - '0');
        if (fraction)
            d.den *= 10;
    }
    return d;
}
TDecimal Times(TDecimal a, TDecimal b)
{
    return { a.num * b.num, a.den * b.den };
}
// floor(stake (tenths) times the factor) in tenths.
TJzTenths Floor(TJzTenths stake, TDecimal factor)
{
    return stake * factor.num / factor.den;
}

} // namespace

TEST(CrapsRulesTest, WinsRoundDownToTheTenthExactlyForEveryStakeUpTo200)
{
    // Each rounded pay: the position, a roll that pays it, and the exact
    // return for a stake of B tenths, as the pay table states it.
    const TDecimal p95 = Parse("0.95");
    const struct {
        const char* name;
        long position;
        TJzRoll roll;
        std::function<TJzTenths(TJzTenths)> exact;
    } kPays[] = {
        { "passline odds 5", kJzPassOdds, { 1, 4, 0, 5 }, [](TJzTenths b) { return Floor(b, Parse("2.5")); } },
        { "passline odds 6", kJzPassOdds, { 1, 5, 0, 6 }, [](TJzTenths b) { return Floor(b, Parse("2.2")); } },
        { "dont pass odds 5", kJzDontPassOdds, { 3, 4, 0, 5 }, [](TJzTenths b) { return b + b * 2 / 3; } },
        { "dont pass odds 6", kJzDontPassOdds, { 3, 4, 0, 6 }, [](TJzTenths b) { return b + b * 5 / 6; } },
        { "dont come odds 10", kJzDontComeOdds + 5, { 3, 4, 0, 6 }, [](TJzTenths b) { return b + b / 2; } },
        { "place 4", kJzPlace, { 2, 2, 0, 6 }, [](TJzTenths b) { return Floor(b, Parse("2.8")); } },
        { "place 9", kJzPlace + 4, { 4, 5, 0, 6 }, [](TJzTenths b) { return Floor(b, Parse("2.4")); } },
        { "place 8", kJzPlace + 3, { 4, 4, 0, 6 }, [](TJzTenths b) { return (b * 7 + b * 6) / 6; } },
        { "buy 4", kJzBuy, { 2, 2, 0, 6 }, [p95](TJzTenths b) { return b + Floor(b, Times(p95, Parse("2"))); } },
        { "buy 5", kJzBuy + 1, { 2, 3, 0, 6 }, [p95](TJzTenths b) { return b + Floor(b, Times(p95, Parse("1.5"))); } },
        { "buy 6", kJzBuy + 2, { 2, 4, 0, 8 }, [p95](TJzTenths b) { return b + Floor(b, Times(p95, Parse("1.2"))); } },
        { "lay 4", kJzLay, { 3, 4, 0, 6 }, [p95](TJzTenths b) { return b + Floor(b, Times(p95, Parse("0.5"))); } },
        { "lay 5", kJzLay + 1, { 3, 4, 0, 6 }, [](TJzTenths b) { return b + b * 2 * 95 / 300; } },
        { "lay 8", kJzLay + 3, { 3, 4, 0, 6 }, [](TJzTenths b) { return b + b * 5 * 95 / 600; } },
        { "come odds 5", kJzComeOdds + 1, { 1, 4, 0, 6 }, [](TJzTenths b) { return Floor(b, Parse("2.5")); } },
        { "come odds 8", kJzComeOdds + 3, { 4, 4, 0, 6 }, [](TJzTenths b) { return Floor(b, Parse("2.2")); } },
        { "horn on 12", kJzHorn, { 6, 6, 0, 6 }, [](TJzTenths b) { return Floor(b, Parse("7.75")); } },
        { "7/11 on 7", kJz711Split, { 3, 4, 0, 6 }, [](TJzTenths b) { return Floor(b, Parse("2.5")); } },
    };
    for (const auto& pay : kPays) {
        for (TJzTenths stake = 1; stake <= 2000; ++stake) {
            TJzSeatBook book;
            book.bets[pay.position] = stake;
            book.bets[kJzPassLine] = book.bets[kJzDontPass] = 1;
            std::fill(std::begin(book.comeFlags), std::end(book.comeFlags), 1);
            std::fill(std::begin(book.dontComeFlags), std::end(book.dontComeFlags), 1);
            const TJzTenths won = CCrapsRules::WinValue(book, pay.position, pay.roll);
            ASSERT_EQ(won, pay.exact(stake)) << pay.name << " of " << U(stake);
        }
    }
    // What the old double arithmetic got wrong: 2.8 x 3.0 is 8.3999...
    EXPECT_EQ(static_cast<int>(2.8 * 3.0 * 10) / 10.0, 8.3);
    TJzSeatBook book;
    book.bets[kJzPlace] = T(3);
    EXPECT_EQ(CCrapsRules::WinValue(book, kJzPlace, TJzRoll { 2, 2, 0, 6 }), T(8.4));
}

// --- every pay against the exact edges -------------------------------------------------------

namespace {

// Where a bet stands: its position and the table's roll (come-out, point).
struct TStand {
    long position;
    long comeOut;
    long point;
};

// Where a bet that a roll of this sum did not decide stands next.
using TNext = std::function<TStand(const TStand&, long sum)>;

TStand Stays(const TStand& at, long)
{
    return at;
}

// What the table gives back per stake when its rule decides the bet on the
// roll (every bet working on the come-out, every come and don't come point
// standing), or false when the bet stays.
bool Decides(const TStand& at, long die1, long die2, TJzTenths stake, TJzFraction* back)
{
    TJzSeatBook book;
    book.bets[at.position] = stake;
    // Odds stand on their line bets.
    if (book.bets[kJzPassLine] == 0)
        book.bets[kJzPassLine] = stake;
    if (book.bets[kJzDontPass] == 0)
        book.bets[kJzDontPass] = stake;
    std::fill(std::begin(book.comeFlags), std::end(book.comeFlags), 1);
    std::fill(std::begin(book.dontComeFlags), std::end(book.dontComeFlags), 1);
    book.working = { 1, 1, 1, 1 };
    const TJzTenths win = CCrapsRules::WinValue(book, at.position, TJzRoll { die1, die2, at.comeOut, at.point });
    if (win == kJzNoDecision)
        return false;
    *back = win == kJzLost ? TJzFraction { 0, 1 } : win == kJzReturned ? TJzFraction { 1, 1 } : xJzFraction(win, stake);
    return true;
}

// The mean of what the bet gives back per stake at its decision, from where
// it stands, over the 36 rolls of two dice: the rolls that decide it, the
// rolls that move it on (worked out from where it stands next) and the rolls
// that leave it where it is (which only wait).
TJzFraction MeanBack(const TStand& at, const TNext& next, TJzTenths stake)
{
    TJzFraction sum { 0, 1 };
    int64_t waiting = 0;
    for (long a = 1; a <= 6; ++a)
        for (long b = 1; b <= 6; ++b) {
            TJzFraction back;
            if (Decides(at, a, b, stake, &back)) {
                sum = sum + back;
                continue;
            }
            const TStand then = next(at, a + b);
            if (then.position == at.position && then.comeOut == at.comeOut && then.point == at.point)
                ++waiting;
            else
                sum = sum + MeanBack(then, next, stake);
        }
    return sum / TJzFraction { 36 - waiting, 1 };
}

TJzFraction Edge(TJzFraction meanBack)
{
    return TJzFraction { 1, 1 } - meanBack;
}

// Ways of rolling the sum with two dice.
int64_t Ways(long sum)
{
    int64_t ways = 0;
    for (long a = 1; a <= 6; ++a)
        for (long b = 1; b <= 6; ++b)
            ways += a + b == sum ? 1 : 0;
    return ways;
}

// Odds on each point, each point weighted by how often the dice make it a
// point: odds on the line stand on the table's point, odds on a come (don't
// come) point at that point's own position.
enum class EOddsOn { TheTablesPoint, TheirOwnPoint };

TJzFraction OddsEdge(long position, EOddsOn on, TJzTenths stake)
{
    TJzFraction sum { 0, 1 };
    int64_t weight = 0;
    for (long offset = 0; offset < kJzPointCount; ++offset) {
        const long number = kJzPointNumbers[offset];
        const TStand at
            = on == EOddsOn::TheTablesPoint ? TStand { position, 0, number } : TStand { position + offset, 0, 6 };
        sum = sum + TJzFraction { Ways(number), 1 } * MeanBack(at, Stays, stake);
        weight += Ways(number);
    }
    return Edge(sum / TJzFraction { weight, 1 });
}

// A line bet: the come-out roll, then the point it set.
TJzFraction LineEdge(long position, TJzTenths stake)
{
    const TNext next = [](const TStand& at, long sum) {
        return at.comeOut && CCrapsRules::PointOffset(sum) >= 0 ? TStand { at.position, 0, sum } : at;
    };
    return Edge(MeanBack(TStand { position, 1, 0 }, next, stake));
}

// A come (don't come) bet: its first roll, then the point it travelled to.
TJzFraction ComeEdge(long position, long pointStart, TJzTenths stake)
{
    const TNext next = [position, pointStart](const TStand& at, long sum) {
        const long offset = CCrapsRules::PointOffset(sum);
        return at.position == position && offset >= 0 ? TStand { pointStart + offset, 0, at.point } : at;
    };
    return Edge(MeanBack(TStand { position, 0, 6 }, next, stake));
}

// Every bet's edge as the table pays it, by the simulation's names.
std::vector<TJzExactEdge> TableEdges(TJzTenths stake)
{
    std::vector<TJzExactEdge> edges {
        { "Passline", LineEdge(kJzPassLine, stake) },
        { "Dont pass", LineEdge(kJzDontPass, stake) },
        { "Come", ComeEdge(kJzCome, kJzComePoint, stake) },
        { "Dont come", ComeEdge(kJzDontCome, kJzDontComePoint, stake) },
        { "Passline odds", OddsEdge(kJzPassOdds, EOddsOn::TheTablesPoint, stake) },
        { "Dont pass odds", OddsEdge(kJzDontPassOdds, EOddsOn::TheTablesPoint, stake) },
        { "Come point odds", OddsEdge(kJzComeOdds, EOddsOn::TheirOwnPoint, stake) },
        { "Dont come odds", OddsEdge(kJzDontComeOdds, EOddsOn::TheirOwnPoint, stake) },
    };
    // Every other position is a bet of its own whose rolls never move it.
    for (long position = kJzBig6; position < kJzPositions; ++position)
        edges.push_back({ kJzPositionNames[position], Edge(MeanBack(TStand { position, 0, 6 }, Stays, stake)) });
    return edges;
}

} // namespace

TEST(CrapsRulesTest, EveryBetPaidByTheTableOnEveryRollHasItsExactEdge)
{
    // Each pay entry decides some rolls of its bet, so one wrong entry moves
    // that bet's edge off the exact one. Odd stakes bring in the rounding.
    for (TJzTenths stake : { 1, 7, 25, 33, 600 }) {
        const std::vector<TJzExactEdge> exact = xJzExactEdges(stake);
        const std::vector<TJzExactEdge> table = TableEdges(stake);
        ASSERT_EQ(table.size(), exact.size());
        for (const TJzExactEdge& bet : table) {
            const TJzExactEdge expected = xJzExactEdge(exact, bet.name);
            ASSERT_EQ(expected.name, bet.name) << "no exact edge for " << bet.name;
            EXPECT_EQ(bet.edge, expected.edge) << bet.name << " at a stake of " << stake << " tenths";
        }
    }
}
