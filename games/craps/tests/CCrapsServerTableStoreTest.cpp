// The table's part of the game store: stored and read back in every table
// state, damaged stores refused, and a restore for a player who dropped in
// the middle of a point (his contract bets stand again).
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "TableFixture.h"

namespace {

using TBytes = TStoreBytes;
using TLines = std::vector<std::string>;

class CCrapsStoreTest : public TGameStoreHarness<CJzTableTest, CCrapsServerTable> {
protected:
    void OpenCopy(unsigned long reserved = 0)
    {
        OpenCopyAs(kJzTestTableId + 1, [reserved](CCrapsServerTable& table) {
            table.SetBetLimits(kJzTestBetLimits);
            table.SetTimeLimits(kJzTestTimeLimits);
            if (reserved)
                table.SetReserveId(reserved);
        });
    }
};

// Bytes of one seat record: three tables of 66 doubles, 26 flags, the bet
// flag, two amounts, the chips to move.
constexpr size_t kRecordBytes = 3 * 66 * 8 + 26 * 4 + 4 + 2 * 8 + 4;
constexpr size_t kLimitsAt = 4 * kRecordBytes;
constexpr size_t kLongsAt = kLimitsAt + kJzLimits * 8;

} // namespace

TEST_F(CCrapsStoreTest, EveryTableStateStoresAndReadsBackWhole)
{
    Start();
    OpenCopy();
    Seat({ 1, 3 });
    Dice({ { 2, 2 }, { 3, 4 } });
    ASSERT_TRUE(BetTable(1, { { kJzPassLine, 10 }, { kJzField, 5 } }, 1));
    ASSERT_TRUE(BetTable(3, { { kJzDontPass, 20 }, { kJzHard8, 2 } }, 1));
    std::set<long> seen;
    bool answered = false;
    bool styled = false;
    RunUntil([&] {
        if (server.roundState == kRoundGame) {
            seen.insert(server.gameState);
            const TBytes bytes = Stored(server);
            EXPECT_EQ(Restore(bytes), 1) << xCurrentErrorText();
            EXPECT_EQ(Stored(copy), bytes) << "state " << server.gameState;
        }
        if (server.gameState == kJzStateShootAnswer && !answered)
            answered = ShootState(server.shooter, "ShootResponce", 1);
        if (server.gameState == kJzStateShootStyle && !styled)
            styled = ShootState(server.shooter, "ShootStyle", 0);
        if (server.roundState == kRoundBets && server.point == 4 && !server.players[1]->betFlag) {
            // The second round: the bets as they stand, final again.
            EXPECT_TRUE(BetTable(1, { { kJzPassLine, 10 } }, 1));
            EXPECT_TRUE(BetTable(3, { { kJzDontPass, 20 } }, 1));
        }
        return server.point == 0 && server.oldDie1 == 3 && server.roundState == kRoundBets;
    });
    EXPECT_EQ(seen,
        std::set<long>({ kJzStateNewGame, kJzStateShooter, kJzStateShootAnswer, kJzStateShootStyle, kJzStateRoll,
            kJzStateSettle, kJzStateSettled, kJzStateSendDice, kJzStateSendWin, kJzStateEndRound }));
    EXPECT_EQ(copy.players[3]->book.wins[kJzDontPass], 400);
}

TEST_F(CCrapsStoreTest, DamagedStoresAreRefusedAndChangeNothing)
{
    Start();
    OpenCopy();
    Seat({ 1 });
    ASSERT_TRUE(BetTable(1, { { kJzPassLine, 10 } }, 0));
    ASSERT_TRUE(xRunPasses(server, 1));
    const TBytes good = Stored(server);
    const size_t seat1 = kRecordBytes;
    ExpectDamagesRefused(good,
        {
            { "a negative bet", seat1, true, -10 },
            { "a bet off the tenth", seat1, true, 0.05 },
            { "a bet no text carries", seat1 + 8, true, 20000 },
            { "a bet not a number", seat1, true, std::numeric_limits<double>::quiet_NaN() },
            { "a win code that is none", seat1 + 2 * 66 * 8, true, -4 },
            { "a come flag of 2", seat1 + 3 * 66 * 8, false, 2 },
            { "a bet flag of 5", seat1 + 3 * 66 * 8 + 26 * 4, false, 5 },
            { "a limit below 0", kLimitsAt, true, -1 },
            { "bet level 3", kLongsAt, false, 3 },
            { "a die of 7", kLongsAt + 4, false, 7 },
            { "a point of 7", kLongsAt + 6 * 4, false, 7 },
            { "a point on a come-out roll", kLongsAt + 6 * 4, false, 6 },
            { "the shooter at seat 4", kLongsAt + 8 * 4, false, 4 },
            { "a dice path of 12", kLongsAt + 10 * 4, false, 12 },
            { "a shoot style of 3", kLongsAt + 12 * 4, false, 3 },
        });
    TBytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() - 4));
    EXPECT_EQ(Restore(cut), 0);
    EXPECT_EQ(Restore(good), 1) << xCurrentErrorText();
    EXPECT_EQ(copy.players[1]->book.bets[kJzPassLine], 100);
}

TEST_F(CCrapsStoreTest, ARestoredPlayerFindsThePointAndTheContractBetsHisCrashLeftStanding)
{
    Start();
    Seat({ 1 });
    Dice({ { 3, 3 }, { 4, 4 } });
    ASSERT_TRUE(BetTable(1, { { kJzPassLine, 10 } }, 1));
    PlayRoll();
    ASSERT_TRUE(BetTable(1, { { kJzPassLine, 10 }, { kJzPassOdds, 20 }, { kJzCome, 5 }, { kJzPlace + 4, 5 } }, 1));
    PlayRoll();
    ASSERT_EQ(Bet(1, kJzComePoint + 3), 5);
    // His client goes: the store is written, then his seat freed as a
    // crashed player's. No roll decided his contract bets: nothing is booked.
    const TBytes bytes = Stored(server);
    server.crashing = 1;
    ASSERT_EQ(server.SendDeallocateSlot(1, local, kDeallocReasonFramework), 1) << xCurrentErrorText();
    server.crashing = 0;
    EXPECT_EQ(server.playerConnection[1]->playerId, 0u);
    EXPECT_TRUE(CashLog().empty()) << ::testing::PrintToString(CashLog());
    EXPECT_EQ(xTestUserCash(local), kCash);

    OpenCopy(local);
    // The restore puts his seat back before the game's part.
    copy.playerConnection[1]->playerId = local;
    ASSERT_EQ(Restore(bytes), 1) << xCurrentErrorText();
    EXPECT_EQ(copy.point, 6);
    EXPECT_EQ(copy.comeOutRoll, 0);
    EXPECT_EQ(copy.oldDie1 + copy.oldDie2, 8);
    const TJzSeatBook& book = copy.players[1]->book;
    EXPECT_EQ(book.bets[kJzPassLine], 100);
    EXPECT_EQ(book.bets[kJzPassOdds], 200);
    EXPECT_EQ(book.bets[kJzComePoint + 3], 50);
    EXPECT_EQ(book.bets[kJzPlace + 4], 50);
    EXPECT_EQ(book.winAmount, 0);
    EXPECT_EQ(book.looseAmount, 0);
    // They stand for the next roll as they stood when he went.
    EXPECT_EQ(copy.players[1]->ContractBets(), 150);
    copy.playerConnection[1]->playerId = 0;
}

// A round restored while the shooter is asked (to take the dice, or how to
// throw them): the replay told him a time that has long run out, so the
// question's time is told again, whole, and the table waits that long anew.
// A round restored anywhere else is told nothing.
TEST_F(CCrapsStoreTest, ARestoredShootersQuestionIsAnnouncedAgainWithItsWholeTime)
{
    Start();
    Seat({ 1 });
    Dice({ { 3, 4 } });
    ASSERT_TRUE(BetTable(1, { { kJzPassLine, 10 } }, 1));
    RunUntil([&] { return server.roundState == kRoundGame && server.gameState == kJzStateShootAnswer; });
    const struct {
        long gameState;
        long decideState; // 0: nothing is told
    } kCases[] = {
        { kJzStateShootAnswer, kJzGameShootAnswer },
        { kJzStateShootStyle, kJzGameShootStyle },
        { kJzStateShooter, 0 },
        { kJzStateRoll, 0 },
        { kJzStateSettle, 0 },
        { kJzStateEndRound, 0 },
    };
    for (const auto& c : kCases) {
        server.gameState = c.gameState;
        FakeClock::Advance(kJzShooterWaitMs + 5000);
        ASSERT_LT(server.TimeLeft(), 0);
        Table();
        EXPECT_EQ(server.RestoreGameAlterationCallback(), 1) << xCurrentErrorText();
        const std::vector<std::string> table = Table();
        if (!c.decideState) {
            EXPECT_TRUE(table.empty()) << c.gameState << ": " << ::testing::PrintToString(table);
            continue;
        }
        ASSERT_EQ(table.size(), 3u) << c.gameState << ": " << ::testing::PrintToString(table);
        EXPECT_EQ(table[0], "ChangeGameState " + std::to_string(kJzGameTimeOut));
        EXPECT_EQ(table[1].rfind("Command PlayerTimeOut; TimeOut " + std::to_string(kJzShooterSeconds) + ";", 0), 0u)
            << table[1];
        EXPECT_EQ(table[2], "ChangeGameState " + std::to_string(c.decideState));
        EXPECT_EQ(server.TimeLeft(), static_cast<long>(kJzShooterWaitMs)) << c.gameState;
    }
    server.gameState = kJzStateShootAnswer;
    server.roundState = kRoundBets;
    Table();
    EXPECT_EQ(server.RestoreGameAlterationCallback(), 1);
    EXPECT_TRUE(Table().empty()) << "the bets of a new round are no question";
}
