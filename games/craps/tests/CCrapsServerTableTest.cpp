// Whole rolls of the craps server table with fixed dice: what the table node
// says, what the cash log books (one booking a player a roll), naturals and
// craps on the come-out, points made and missed, come bets travelling, odds
// off and on, the shooter's search, house rolls, pauses, a refused booking,
// and a player who leaves in the middle of a point.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "TableFixture.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/xTableItems.h"
#include "xCrapsTableText.h"

namespace {

using TLines = std::vector<std::string>;

class CCrapsServerTableTest : public CJzTableTest {
protected:
    // Seats the local player at `seat` with a final table of `bets` and
    // plays one roll of the dice.
    void SeatBetAndRoll(long seat, const TJzBets& bets, long die1, long die2)
    {
        Start();
        Seat({ seat });
        Dice({ { die1, die2 } });
        ASSERT_TRUE(BetTable(seat, bets, 1));
        PlayRoll();
    }
    // The next roll with the seat's bets as they stand (plus `more`), final.
    void RollAgain(long seat, long die1, long die2, const TJzBets& more = {})
    {
        TJzBets bets;
        for (long i = 0; i < kJzPositions; ++i)
            if (server.players[seat]->book.bets[i])
                bets[i] = Bet(seat, i);
        for (const auto& [position, amount] : more)
            bets[position] = amount;
        Dice({ { die1, die2 } });
        ASSERT_TRUE(BetTable(seat, bets, 1));
        PlayRoll();
    }
    TJzTenths Win(long seat, long position) const { return server.players[seat]->book.wins[position]; }
};

} // namespace

TEST_F(CCrapsServerTableTest, AComeOutNaturalAsksTheShooterPaysThePassAndTakesTheField)
{
    SeatBetAndRoll(1, { { kJzPassLine, 10 }, { kJzField, 5 } }, 3, 4);
    const TLines table = Table();
    const TLines expected = {
        "ChangeGameState 4",
        "ChangeGameState 3",
        "Command PlayerTimeOut; TimeOut 10; ServerTime *",
        "ChangeGameState 5",
        "JzShootRequest 1",
        "ChangeGameState 9",
        "ChangeGameState 11",
        "ChangeGameState 3",
        "Command PlayerTimeOut; TimeOut 10; ServerTime *",
        "ChangeGameState 2",
        "Shooter 1",
        "ChangeGameState 10",
        "ChangeGameState 12",
        "ChangeGameState 6",
    };
    const auto at = std::search(table.begin(), table.end(), expected.begin(), expected.end());
    ASSERT_NE(at, table.end()) << ::testing::PrintToString(table);
    const auto dice = at + static_cast<long>(expected.size());
    ASSERT_NE(dice, table.end());
    EXPECT_EQ(dice->rfind("JzDices 3 4; Shooter 1; UseDice -1 -1; ShootStyle 1; DicePath ", 0), 0u) << *dice;
    EXPECT_EQ(*(dice + 1), "ChangeGameState 7");
    EXPECT_NE((dice + 2)->find("{PlayerData JzPlayerWin {L} 1: WinAmount 20.000000; LooseAmount 15.000000"),
        std::string::npos)
        << *(dice + 2);
    EXPECT_NE((dice + 2)->find("; Point 0"), std::string::npos) << *(dice + 2);

    EXPECT_EQ(Win(1, kJzPassLine), 200);
    EXPECT_EQ(Win(1, kJzField), kJzLost);
    EXPECT_EQ(Bet(1, kJzPassLine), 0);
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 15.00 120 20.00 121" }));
    EXPECT_EQ(xTestUserCash(local), 1005);
    // A natural keeps the dice with the shooter, and the come-out goes on.
    EXPECT_EQ(server.comeOutRoll, 1);
    EXPECT_EQ(server.shooter, 1);
    EXPECT_EQ(server.shooterKeepsDice, 1);
    EXPECT_EQ(server.oldDie1 + server.oldDie2, 7);
}

TEST_F(CCrapsServerTableTest, ComeOutCrapsTakesThePassAndPaysTheDontPass)
{
    SeatBetAndRoll(0, { { kJzPassLine, 10 }, { kJzDontPass, 5 } }, 1, 2);
    EXPECT_EQ(Win(0, kJzPassLine), kJzLost);
    EXPECT_EQ(Win(0, kJzDontPass), 100);
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 15.00 120 10.00 121" }));
    EXPECT_EQ(xTestUserCash(local), 995);
}

TEST_F(CCrapsServerTableTest, APointIsSetThenMadeWithTheOddsAndNoQuestionBetween)
{
    SeatBetAndRoll(2, { { kJzPassLine, 10 } }, 2, 2);
    EXPECT_EQ(server.point, 4);
    EXPECT_EQ(server.comeOutRoll, 0);
    EXPECT_EQ(server.newShooterWanted, 0);
    EXPECT_EQ(Win(2, kJzPassLine), kJzNoDecision);
    EXPECT_TRUE(CashLog().empty());
    Table();

    RollAgain(2, 3, 1, { { kJzPassOdds, 30 } });
    EXPECT_TRUE(TableLinesWith("JzShootRequest").empty());
    EXPECT_EQ(Win(2, kJzPassLine), 200);
    EXPECT_EQ(Win(2, kJzPassOdds), 900);
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 40.00 120 110.00 121" }));
    EXPECT_EQ(server.point, 0);
    EXPECT_EQ(server.comeOutRoll, 1);
    // The shooter made his point: the dice stay with him.
    EXPECT_EQ(server.shooterKeepsDice, 1);
    EXPECT_EQ(server.newShooterWanted, 1);
}

TEST_F(CCrapsServerTableTest, ASevenOutTakesThePassTheComePointsAndPassesTheDice)
{
    SeatBetAndRoll(1, { { kJzPassLine, 10 } }, 3, 3);
    RollAgain(1, 4, 4, { { kJzCome, 5 } });
    EXPECT_EQ(Bet(1, kJzComePoint + 3), 5);
    EXPECT_EQ(Bet(1, kJzCome), 0);
    EXPECT_EQ(server.players[1]->book.comeFlags[8], 1);
    EXPECT_TRUE(CashLog().empty());
    RollAgain(1, 5, 2);
    EXPECT_EQ(Win(1, kJzPassLine), kJzLost);
    EXPECT_EQ(Win(1, kJzComePoint + 3), kJzLost);
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 15.00 120 0.00 121" }));
    EXPECT_EQ(server.shooterKeepsDice, 0);
    EXPECT_EQ(server.newShooterWanted, 1);
    EXPECT_EQ(xTestUserCash(local), 985);
}

TEST_F(CCrapsServerTableTest, AComeBetTravelsAndIsPaidOnItsNumber)
{
    SeatBetAndRoll(1, { { kJzPassLine, 10 } }, 3, 3);
    RollAgain(1, 4, 4, { { kJzCome, 10 } });
    EXPECT_EQ(Win(1, kJzCome), kJzNoDecision);
    EXPECT_EQ(Bet(1, kJzComePoint + 3), 10);
    // The client's table no longer holds the moved bet; the book keeps it.
    Dice({ { 6, 2 } });
    ASSERT_TRUE(BetTable(1, { { kJzPassLine, 10 }, { kJzComeOdds + 3, 20 } }, 1));
    PlayRoll();
    EXPECT_EQ(Win(1, kJzComePoint + 3), 200);
    EXPECT_EQ(Win(1, kJzComeOdds + 3), 440);
    EXPECT_EQ(Bet(1, kJzComePoint + 3), 0);
}

TEST_F(CCrapsServerTableTest, ComeOddsThatDoNotWorkAreReturnedAndLeaveTheBook)
{
    SeatBetAndRoll(1, { { kJzPassLine, 10 } }, 3, 3);
    RollAgain(1, 4, 4, { { kJzCome, 10 } });
    RollAgain(1, 4, 3, { { kJzComeOdds + 3, 10 } });
    // The seven-out took the come point 8 and its working odds.
    EXPECT_EQ(Win(1, kJzComeOdds + 3), kJzLost);
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 30.00 120 0.00 121" }));

    // A new point; a come bet to 5 with odds; the point is made; the next
    // come-out hits the 5 with the odds off. (A seat with nothing on the
    // layout sits a round out: a new pass line brings it back.)
    RollAgain(1, 3, 3, { { kJzPassLine, 10 } });
    RollAgain(1, 2, 3, { { kJzCome, 10 } });
    EXPECT_EQ(Bet(1, kJzComePoint + 1), 10);
    TJzBets bets { { kJzPassLine, 10 }, { kJzComePoint + 1, 10 }, { kJzComeOdds + 1, 10 } };
    Dice({ { 4, 2 } });
    ASSERT_TRUE(BetTable(1, bets, 1, 1));
    PlayRoll();
    EXPECT_EQ(server.comeOutRoll, 1);
    Dice({ { 1, 4 } });
    ASSERT_TRUE(BetTable(1, { { kJzPassLine, 10 }, { kJzComePoint + 1, 10 }, { kJzComeOdds + 1, 10 } }, 1, 0));
    PlayRoll();
    EXPECT_EQ(Win(1, kJzComePoint + 1), 200);
    EXPECT_EQ(Win(1, kJzComeOdds + 1), kJzReturned);
    EXPECT_EQ(Bet(1, kJzComeOdds + 1), 0);
    // The returned odds are neither lost nor won.
    const TLines log = CashLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "settle {L} 10.00 120 20.00 121");
}

TEST_F(CCrapsServerTableTest, APlayerLeavingMidPointLosesHisContractBets)
{
    SeatBetAndRoll(1, { { kJzPassLine, 10 } }, 3, 3);
    RollAgain(1, 4, 4, { { kJzCome, 5 }, { kJzPlace + 4, 5 } });
    EXPECT_EQ(Bet(1, kJzComePoint + 3), 5);
    EXPECT_TRUE(CashLog().empty());
    EXPECT_EQ(server.players[1]->ContractBets(), 150);
    ASSERT_TRUE(client.SlotRequest(kChunkDeAllocateSlot, local, kSlotLeave));
    RunUntil([this] { return server.playerConnection[1]->playerId == 0; });
    // The passline and the come bet that travelled are lost; the place bet
    // was never taken and simply goes back.
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 15.00 120 0.00 121" }));
    EXPECT_EQ(xTestUserCash(local), 985);
    EXPECT_EQ(server.players[1]->TotalBet(), 0);
}

// A seat that lets its rounds pass with a pass line on the point (its
// client gone) is freed, and the pass line no roll decided goes back to
// its player: nothing is booked.
TEST_F(CCrapsServerTableTest, ASeatTimedOutWithContractBetsStandingGetsThemBack)
{
    SeatBetAndRoll(1, { { kJzPassLine, 10 } }, 3, 3);
    ASSERT_EQ(server.players[1]->ContractBets(), 100);
    EXPECT_TRUE(CashLog().empty());
    TableLinesWith("JzDices");
    RunUntil([this] { return server.playerConnection[1]->playerId == 0; });
    EXPECT_TRUE(TableLinesWith("JzDices").empty()) << "a roll without him";
    EXPECT_TRUE(CashLog().empty()) << ::testing::PrintToString(CashLog());
    EXPECT_EQ(xTestUserCash(local), kCash);
}

TEST_F(CCrapsServerTableTest, APlayerLeavingBetweenTheRollAndItsBookingTakesTheRollWithHim)
{
    Start();
    Seat({ 1 });
    Dice({ { 3, 4 } });
    ASSERT_TRUE(BetTable(1, { { kJzPassLine, 10 }, { kJzField, 5 } }, 1));
    PlayRoll([this] { return server.gameState == kJzStateSettle; });
    ASSERT_TRUE(client.SlotRequest(kChunkDeAllocateSlot, local, kSlotLeave));
    RunUntil([this] { return server.playerConnection[1]->playerId == 0; });
    RunUntil([this] { return server.gameState == kJzStateEndRound; });
    // One booking: the natural's win and the field's loss, when he left.
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 15.00 120 20.00 121" }));
    EXPECT_EQ(xTestUserCash(local), 1005);
}

TEST_F(CCrapsServerTableTest, ARefusedBookingVoidsTheRollForThatPlayer)
{
    Start();
    Seat({ 1 });
    db->refuseBookings = { 1 };
    Dice({ { 3, 4 } });
    ASSERT_TRUE(BetTable(1, { { kJzPassLine, 10 }, { kJzField, 5 } }, 1));
    PlayRoll();
    EXPECT_TRUE(CashLog().empty());
    EXPECT_EQ(xTestUserCash(local), kCash);
    EXPECT_EQ(Win(1, kJzPassLine), kJzReturned);
    EXPECT_EQ(Win(1, kJzField), kJzReturned);
    EXPECT_EQ(server.players[1]->TotalBet(), 0);
    const TLines wins = TableLinesWith("JzPlayerWin");
    ASSERT_EQ(wins.size(), 1u);
    EXPECT_NE(wins[0].find("WinAmount 0.000000; LooseAmount 0.000000"), std::string::npos) << wins[0];
    const TLines told = Player();
    EXPECT_TRUE(std::any_of(told.begin(), told.end(),
        [](const std::string& line) { return line.find("could not be booked") != std::string::npos; }));
}

TEST_F(CCrapsServerTableTest, ARoundWithoutAFinalTableRollsNoDice)
{
    Start();
    Seat({ 0 });
    ASSERT_TRUE(BetTable(0, { { kJzField, 5 } }, 0));
    RunToGame();
    RunUntil([this] { return server.roundState == kRoundBets; });
    EXPECT_TRUE(TableLinesWith("JzDices").empty());
    EXPECT_EQ(server.die1, 0);
    EXPECT_EQ(Bet(0, kJzField), 5);
}

TEST_F(CCrapsServerTableTest, OnlyAFinalTableWithChipsOnItCountsAsABet)
{
    Start();
    // The second seat never bets, so the bets stay open through every case.
    Seat({ 1, 2 });
    const struct {
        const char* name;
        TJzBets bets;
        long final;
        long flag;
    } kCases[] = {
        { "an empty final table (the bet time ran out)", {}, 1, 0 },
        { "a pass line, final", { { kJzPassLine, 10 } }, 1, 1 },
        { "a pass line, not yet final", { { kJzPassLine, 10 } }, 0, 0 },
        { "the pass line taken down again, final", {}, 1, 0 },
        { "a field bet, final", { { kJzField, 5 } }, 1, 1 },
    };
    for (const auto& c : kCases) {
        ASSERT_TRUE(BetTable(1, c.bets, c.final)) << c.name;
        ASSERT_TRUE(xRunPasses(server, 1)) << c.name;
        EXPECT_EQ(server.players[1]->betFlag, c.flag) << c.name;
        EXPECT_EQ(server.playerConnection[1]->betFlag, c.flag) << c.name;
    }
}

TEST_F(CCrapsServerTableTest, WithoutALineBetTheHouseRolls)
{
    Start();
    Seat({ 0, 2 });
    Dice({ { 6, 5 } });
    ASSERT_TRUE(BetTable(0, { { kJzField, 5 } }, 1));
    ASSERT_TRUE(BetTable(2, { { kJzAny7, 2 } }, 1));
    PlayRoll();
    const TLines table = Table();
    EXPECT_TRUE(std::none_of(table.begin(), table.end(),
        [](const std::string& line) { return line.find("JzShootRequest") != std::string::npos; }));
    const auto dice = std::find_if(
        table.begin(), table.end(), [](const std::string& line) { return line.rfind("JzDices", 0) == 0; });
    ASSERT_NE(dice, table.end());
    EXPECT_EQ(dice->rfind("JzDices 6 5; Shooter -1; UseDice 0 1; ShootStyle ", 0), 0u) << *dice;
    EXPECT_EQ(server.shooter, -1);
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 7.00 120 10.00 121" }));
}

TEST_F(CCrapsServerTableTest, ARefusalOrASilenceAsksTheNextSeatThenTheHouseRolls)
{
    Start();
    Seat({ 0, 1, 3 });
    Dice({ { 2, 3 } });
    for (long seat : { 0L, 1L, 3L })
        ASSERT_TRUE(BetTable(seat, { { seat == 1 ? kJzField : kJzPassLine, 10 } }, 1));
    RunToGame();
    RunUntil([this] { return server.gameState == kJzStateShootAnswer; });
    EXPECT_EQ(server.shooter, 0);
    ASSERT_TRUE(ShootState(0, "ShootResponce", 0));
    // Seat 1 has no line bet: seat 3 is asked next.
    RunUntil([this] { return server.gameState == kJzStateShootAnswer && server.shooter == 3; });
    // An answer for seat 3 from the wrong seat's chunk changes nothing.
    ASSERT_TRUE(ShootState(1, "ShootResponce", 1));
    ASSERT_TRUE(xRunPasses(server, 2));
    EXPECT_EQ(server.gameState, kJzStateShootAnswer);
    // Seat 3 lets the time run out; seat 0 was looked at already, and so were
    // all four seats: the house rolls.
    RunUntil([this] { return server.gameState != kJzStateShootAnswer; }, 400);
    RunUntil([this] { return server.roundState == kRoundBets; });
    EXPECT_EQ(server.seatsAsked, 4);
    const TLines dice = TableLinesWith("JzDices");
    ASSERT_EQ(dice.size(), 1u);
    EXPECT_NE(dice[0].find("Shooter -1; UseDice 0 1"), std::string::npos) << dice[0];
    EXPECT_EQ(server.point, 5);
}

TEST_F(CCrapsServerTableTest, TheTablePausesForTheChipsThatMove)
{
    Start();
    Seat({ 0, 1, 2, 3 });
    Dice({ { 3, 4 } });
    // Seat 0: two wins and a loss (5 chips); seat 1: a loss (1); seat 2: one
    // win (2); seat 3: nothing decided (0).
    ASSERT_TRUE(BetTable(0, { { kJzPassLine, 10 }, { kJzAny7, 1 }, { kJzField, 1 } }, 1));
    ASSERT_TRUE(BetTable(1, { { kJzHorn2, 1 } }, 1));
    ASSERT_TRUE(BetTable(2, { { kJz711Split, 2 } }, 1));
    ASSERT_TRUE(BetTable(3, { { kJzPlace + 2, 6 } }, 1, 0));
    PlayRoll([this] { return server.gameState == kJzStateEndRound; });
    EXPECT_EQ(server.players[0]->book.chipsToMove, 5);
    EXPECT_EQ(server.players[1]->book.chipsToMove, 1);
    EXPECT_EQ(server.players[2]->book.chipsToMove, 2);
    EXPECT_EQ(server.players[3]->book.chipsToMove, 0);
    // One booking for the player over his four seats.
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 15.00 120 30.00 121" }));
}

TEST_F(CCrapsServerTableTest, ThePauseIs210MsAChipAndSixSeconds)
{
    Start();
    Seat({ 0 });
    Dice({ { 3, 4 } });
    ASSERT_TRUE(BetTable(0, { { kJzPassLine, 10 }, { kJzAny7, 1 }, { kJzField, 1 } }, 1));
    RunToGame();
    bool answered = false;
    bool styled = false;
    RunUntil([&] {
        if (server.gameState == kJzStateShootAnswer && !answered)
            answered = ShootState(0, "ShootResponce", 1);
        if (server.gameState == kJzStateShootStyle && !styled)
            styled = ShootState(0, "ShootStyle", 2);
        return server.gameState == kJzStateEndRound;
    });
    EXPECT_EQ(server.sleeping, 1);
    EXPECT_EQ(server.timeoutTime, 210ul * 5 + 6000);
    EXPECT_EQ(server.shootStyle, 2);
}

// --- bets --------------------------------------------------------------------------------

TEST_F(CCrapsServerTableTest, SinglePositionsAreCheckedAndAnswered)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Start();
    Seat({ 1, 3 });
    Table();
    const struct {
        const char* name;
        long seat;
        long index;
        double amount;
        long success;
        const char* standing;
    } kCases[] = {
        { "a field bet", 1, kJzField, 10, 1, "10.000000" },
        { "not a number", 1, kJzField, nan, 0, "10.000000" },
        { "negative", 1, kJzBig6, -5, 0, "0.000000" },
        { "off the tenth", 1, kJzBig6, 2.25, 0, "0.000000" },
        { "a tenth", 1, kJzBig6, 2.5, 1, "2.500000" },
        { "above the maximum", 1, kJzBig8, 101, 0, "0.000000" },
        { "more than a text carries", 1, kJzBig8, 20000, 0, "0.000000" },
        { "a come bet on the come-out", 1, kJzCome, 5, 0, "0.000000" },
        { "a come point cannot be set", 1, kJzComePoint, 5, 0, "0.000000" },
        { "a passline", 3, kJzPassLine, 100, 1, "100.000000" },
    };
    for (const auto& c : kCases) {
        ASSERT_TRUE(BetPosition(c.seat, c.index, c.amount)) << c.name;
        ASSERT_TRUE(xRunPasses(server, 1));
        const TLines lines = Table();
        ASSERT_FALSE(lines.empty()) << c.name;
        const std::string expected = "SuccessFlag " + std::to_string(c.success) + "; index " + std::to_string(c.index)
            + " " + c.standing + "}";
        EXPECT_NE(lines.back().find(expected), std::string::npos) << c.name << ": " << lines.back();
    }
    // The cash (1000) covers the player's seats together: of the 12.5 on
    // seat 1 and the 1080 on seat 3 it no longer covers any more.
    server.players[3]->book.bets[kJzPlace] = 9800;
    ASSERT_TRUE(BetPosition(1, kJzHard4, 1));
    ASSERT_TRUE(xRunPasses(server, 1));
    EXPECT_EQ(Bet(1, kJzHard4), 0);
    EXPECT_EQ(Bet(1, kJzField), 10);
}

TEST_F(CCrapsServerTableTest, AnIndexOutsideTheTableIsBadData)
{
    Start();
    Seat({ 1 });
    Table();
    ASSERT_TRUE(BetPosition(1, kJzPositions, 5));
    ASSERT_TRUE(xRunPasses(server, 1));
    EXPECT_NE(xCurrentErrorText().find("index 66 is no bet position"), std::string::npos) << xCurrentErrorText();
    EXPECT_TRUE(TableLinesWith("JzPlayerTableInfo").empty());
}

TEST_F(CCrapsServerTableTest, AComeBetSentOnTheComeOutIsRemovedAndTheTableAccepted)
{
    Start();
    Seat({ 2 });
    Table();
    ASSERT_TRUE(BetTable(2, { { kJzPassLine, 10 }, { kJzCome, 5 } }, 0));
    ASSERT_TRUE(xRunPasses(server, 1));
    const TLines lines = TableLinesWith("JzPlayerTableInfo");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("SuccessFlag 1; FinalFlag 0"), std::string::npos) << lines[0];
    EXPECT_EQ(Bet(2, kJzCome), 0);
    EXPECT_EQ(Bet(2, kJzPassLine), 10);
}

TEST_F(CCrapsServerTableTest, ATableTheCashDoesNotCoverIsRefusedAndTheStandingBetsStay)
{
    SeatBetAndRoll(1, { { kJzPassLine, 100 } }, 3, 3);
    Table();
    // 1300 against the cash of 1000, not final: the correction cannot clear it.
    TJzBets bets = { { kJzPassLine, 100 } };
    for (long offset = 0; offset < kJzPointCount; ++offset)
        bets[kJzPlace + offset] = bets[kJzBuy + offset] = 100;
    ASSERT_TRUE(BetTable(1, bets, 0));
    ASSERT_TRUE(xRunPasses(server, 1));
    const TLines lines = TableLinesWith("JzPlayerTableInfo");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("SuccessFlag 0; FinalFlag 0"), std::string::npos) << lines[0];
    EXPECT_EQ(server.players[1]->TotalBet(), 1000); // tenths: the passline alone
    EXPECT_EQ(Bet(1, kJzPassLine), 100);
    EXPECT_EQ(server.players[1]->betFlag, 0);
}

TEST_F(CCrapsServerTableTest, ATableTextThatDoesNotHoldEveryPositionIsBadData)
{
    Start();
    Seat({ 2 });
    Table();
    TJzTenths table[kJzPositions] = {};
    table[kJzField] = 50;
    char text[kJzTableTextSize];
    const long length = xJzEncodeTable(table, text, sizeof(text));
    ASSERT_GT(length, 0);
    // Claims its whole length, but half the characters came.
    ASSERT_TRUE(BetTableText(2, std::string(text, static_cast<size_t>(length / 2)), length, 0));
    ASSERT_TRUE(xRunPasses(server, 1));
    EXPECT_NE(xCurrentErrorText().find("Unable to get all bet positions"), std::string::npos) << xCurrentErrorText();
    EXPECT_EQ(Bet(2, kJzField), 0);
}

TEST_F(CCrapsServerTableTest, AtTheCloseOfBetsATableTheCashNoLongerCoversKeepsItsContractBets)
{
    SeatBetAndRoll(1, { { kJzPassLine, 100 } }, 3, 3);
    Table();
    ASSERT_TRUE(BetTable(1, { { kJzPassLine, 100 }, { kJzPlace + 3, 60 }, { kJzField, 50 } }, 0));
    ASSERT_TRUE(xRunPasses(server, 1));
    EXPECT_EQ(Bet(1, kJzField), 50);
    // The cash falls below the table's 210 before the bets close.
    long ok = 0;
    ASSERT_TRUE(db->DecIncUserCash(static_cast<long>(local), 850, 1, 0, 2, &ok));
    RunToGame();
    EXPECT_EQ(Bet(1, kJzField), 0);
    EXPECT_EQ(Bet(1, kJzPlace + 3), 0);
    EXPECT_EQ(Bet(1, kJzPassLine), 100);
    // The clients hear of the corrected table.
    EXPECT_FALSE(TableLinesWith("FinalFlag 1").empty());
}

TEST_F(CCrapsServerTableTest, TheGameDataCarriesTheLimitsAndTheBetLevel)
{
    Start();
    server.ChooseBetLevel(2);
    CCommNode& node = *server.playerNode;
    ASSERT_TRUE(node.SendInit());
    ASSERT_EQ(server.SendGameSpecData(), 1);
    double limits[kJzLimits] = {};
    long sign = -1;
    ASSERT_TRUE(node.GetItem("Limits", KDOUBLEARRAY, kJzLimits, limits, KEND));
    ASSERT_TRUE(node.GetItem("betSign", KLONG, &sign, KEND));
    EXPECT_EQ(sign, 2);
    EXPECT_EQ(limits[kJzMaxBet], 100);
    EXPECT_EQ(limits[kJzMaxHorn2And12], 25);
}

TEST_F(CCrapsServerTableTest, TheNewRoundDataCarriesTheDiceThePointAndEverySeatsTables)
{
    SeatBetAndRoll(1, { { kJzPassLine, 10 } }, 4, 5);
    const TLines lines = TableLinesWith("HaveOldBet");
    ASSERT_FALSE(lines.empty());
    const std::string& last = lines.back();
    EXPECT_EQ(last.rfind("HaveOldBet; oldDice 4 5; ComeOutRoll 0; point 9; shootStyle 1; dpPathNr ", 0), 0u) << last;
    EXPECT_NE(last.find("{PlayerData JzPlayerTableInfo {L} 1: SuccessFlag 1; Table Z"), std::string::npos) << last;
    EXPECT_NE(last.find("OldTable Z"), std::string::npos) << last;
}
