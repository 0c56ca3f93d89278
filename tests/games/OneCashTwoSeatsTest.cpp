// A player on two seats of one table stakes one cash: what his other seats
// hold is not his to bet again. One table of every game whose player may
// take more than one seat; each game's tests run its own row, on the game's
// own table fixture.
#include <gtest/gtest.h>

#include "common/testing/CScriptedDB.h"
#include "corekit/testing/TestGlobals.h"

// The row of the game: its name, the player's cash, the bet made first on
// the higher seat and the bet then asked for on the lower one, which would
// stake more than the cash (each alone is within the table's limits).
struct TOneCashRow {
    const char* game;
    double cash;
    double first;
    double second;
};

#if defined(CASINO_ONE_CASH_QJ)
#define ONE_CASH_SUITE CQjOneCashTwoSeatsTest
#include "TableFixture.h"
using TGameTest = CQjTableTest;
constexpr TOneCashRow kRow { "blackjack", 300, 200, 150 };
#elif defined(CASINO_ONE_CASH_VQ)
#define ONE_CASH_SUITE CVqOneCashTwoSeatsTest
#include "TableFixture.h"
using TGameTest = CVqTableTest;
// An ante holds room for its call, three antes in all.
constexpr TOneCashRow kRow { "caribbean stud", 300, 80, 30 };
#elif defined(CASINO_ONE_CASH_QV)
#define ONE_CASH_SUITE CQvOneCashTwoSeatsTest
#include "TableFixture.h"
using TGameTest = CQvTableTest;
constexpr TOneCashRow kRow { "pai gow", 300, 200, 150 };
#elif defined(CASINO_ONE_CASH_ZQT)
#define ONE_CASH_SUITE CZqtOneCashTwoSeatsTest
#include "TableFixture.h"
using TGameTest = CZqtTableTest;
constexpr TOneCashRow kRow { "mini baccarat", 300, 200, 150 };
#elif defined(CASINO_ONE_CASH_WQ)
#define ONE_CASH_SUITE CWqOneCashTwoSeatsTest
#include "TableFixture.h"
using TGameTest = CWqAmericanTest;
constexpr TOneCashRow kRow { "roulette", 300, 200, 150 };
#elif defined(CASINO_ONE_CASH_JZ)
#define ONE_CASH_SUITE CJzOneCashTwoSeatsTest
#include "TableFixture.h"
using TGameTest = CJzTableTest;
constexpr TOneCashRow kRow { "craps", 150, 100, 60 };
#else
#error "OneCashTwoSeatsTest.cpp is built into one game's tests"
#endif

namespace {

constexpr long kLowSeat = 1;
constexpr long kHighSeat = 2;

class COneCashTwoSeatsTest : public TGameTest {
protected:
    void SetUp() override
    {
        TGameTest::SetUp();
        local = xCreateTestUser("two seats", kRow.cash);
        ASSERT_NE(local, 0u);
    }
    // The table started for the test's player, his bet of that amount on
    // the seat, final.
    void StartGame();
    bool BetOn(long seat, double amount);
};

#if defined(CASINO_ONE_CASH_QJ)
void COneCashTwoSeatsTest::StartGame()
{
    Start("");
}
bool COneCashTwoSeatsTest::BetOn(long seat, double amount)
{
    return Bet(seat, amount, 1);
}
#elif defined(CASINO_ONE_CASH_VQ)
void COneCashTwoSeatsTest::StartGame()
{
    Start("");
}
bool COneCashTwoSeatsTest::BetOn(long seat, double amount)
{
    return Bet(seat, amount, 0, 1);
}
#elif defined(CASINO_ONE_CASH_QV)
void COneCashTwoSeatsTest::StartGame()
{
    Start("");
}
bool COneCashTwoSeatsTest::BetOn(long seat, double amount)
{
    return Bet(seat, amount, 1);
}
#elif defined(CASINO_ONE_CASH_ZQT)
void COneCashTwoSeatsTest::StartGame()
{
    Start("");
}
bool COneCashTwoSeatsTest::BetOn(long seat, double amount)
{
    TZqtBets bets;
    bets.banker = amount;
    return Bet(seat, bets, 1);
}
#elif defined(CASINO_ONE_CASH_WQ)
void COneCashTwoSeatsTest::StartGame()
{
    Start({});
}
bool COneCashTwoSeatsTest::BetOn(long seat, double amount)
{
    // Red on one seat, black on the other.
    return BetOne(seat, seat == kHighSeat ? 178 : 179, amount);
}
#elif defined(CASINO_ONE_CASH_JZ)
void COneCashTwoSeatsTest::StartGame()
{
    Start();
}
bool COneCashTwoSeatsTest::BetOn(long seat, double amount)
{
    return BetPosition(seat, kJzField, amount);
}
#endif

// Each game's copy has a suite name of its own: a test's scratch folder is
// named after its suite and case, and the games' copies run side by side.
using ONE_CASH_SUITE = COneCashTwoSeatsTest;

TEST_F(ONE_CASH_SUITE, TheSecondSeatCannotStakeWhatTheFirstHolds)
{
    SCOPED_TRACE(kRow.game);
    StartGame();
    Seat({ kLowSeat, kHighSeat });
    ASSERT_TRUE(BetOn(kHighSeat, kRow.first));
    ASSERT_TRUE(xRunPasses(server, 1));
    EXPECT_DOUBLE_EQ(server.GetPlayerTotalBet(local), kRow.first) << "the first bet stands";
    // The second would take him beyond his cash: refused, and the table
    // counts the first seat's bet as all he has at stake, whichever seat
    // it looks at first.
    ASSERT_TRUE(BetOn(kLowSeat, kRow.second));
    ASSERT_TRUE(xRunPasses(server, 1));
    EXPECT_DOUBLE_EQ(server.GetPlayerTotalBet(local), kRow.first);
}

} // namespace
