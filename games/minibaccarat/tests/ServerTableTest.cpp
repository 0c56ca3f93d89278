// The mini baccarat server table around its coups: the intake of bets (what
// may stand, who may ask), the check when the bets close, the bookings and
// the results they show, a player who leaves, the pauses, and what the
// framework asks of the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "TableFixture.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/xTableItems.h"

namespace {

using TLines = std::vector<std::string>;

// The shoe of most tests: the player draws to 5 and loses to a banker 9...
// (5c 3d | 4h 3s: a natural 8 against 7, the player wins) and 9c 9d as
// spare cards.
const char* const kPlayerNatural = "5c 3d 4h 3s 9c 9d";
// 3c 3d | 4h 2s: 6 against 6, a tie without third cards.
const char* const kTie = "3c 3d 4h 2s 9c 9d";
// 4c 3d | 2h Ac 6s: the player stands on 7, the banker draws on 3 to 9.
const char* const kBankerDraws = "4c 3d 2h Ac 6s 9d";

class CZqtServerTableTest : public CZqtTableTest {
protected:
    // Seats the local player (through the first cut) and bets on each seat.
    void SeatAndBet(std::initializer_list<long> seats, const TZqtBets& bets, long final = 1)
    {
        Seat(seats);
        for (long seat : seats)
            ASSERT_TRUE(Bet(seat, bets, final));
    }
    // The seat's table information after one pass.
    std::string TableInfoAfterAPass()
    {
        EXPECT_TRUE(xRunPasses(server, 1));
        std::string found;
        for (const std::string& line : Table())
            if (line.find("zqt_tableinfo") != std::string::npos)
                found = line;
        return found;
    }
    // How long the table sleeps once every seat on `seats` with a final bet
    // was told its result.
    unsigned long PauseAfterTheResult(const char* shoe, std::initializer_list<long> seats)
    {
        Start(shoe);
        SeatAndBet(seats, { 0, 10, 0 });
        RunUntil([this] { return server.gameState == kZqtStateEnd; });
        EXPECT_EQ(server.sleeping, 1);
        return server.timeoutTime;
    }
    static std::string Info(long seat, const char* tie, const char* banker, const char* player)
    {
        return "{PlayerData zqt_tableinfo {L} " + std::to_string(seat) + ": SuccessFlag 1; Bet1 " + tie + "; Bet2 "
            + banker + "; Bet3 " + player + "}";
    }
};

} // namespace

TEST_F(CZqtServerTableTest, AcceptedBetsAreToldToEveryClient)
{
    Start("");
    Seat({ 2 });
    Table();
    ASSERT_TRUE(Bet(2, { 5, 10, 0 }, 0));
    EXPECT_EQ(TableInfoAfterAPass(), Info(2, "5.000000", "10.000000", "0.000000"));
    EXPECT_EQ(server.players[2]->finalFlag, 0);
    EXPECT_EQ(server.playerConnection[2]->betFlag, 0);
    ASSERT_TRUE(Bet(2, { 5, 10, 0 }, 1));
    EXPECT_EQ(TableInfoAfterAPass(), Info(2, "5.000000", "10.000000", "0.000000"));
    EXPECT_EQ(server.players[2]->finalFlag, 1);
    EXPECT_EQ(server.playerConnection[2]->betFlag, 1);
}

TEST_F(CZqtServerTableTest, BetsThatBreakALimitOrAreNotCoveredLeaveTheStandingOnes)
{
    Start("");
    Seat({ 1, 3 });
    // Seat 1's bet stays open, so the bets do not close.
    ASSERT_TRUE(Bet(1, { 0, 400, 0 }, 0));
    ASSERT_TRUE(xRunPasses(server, 1));
    Table();
    const struct {
        const char* name;
        long seat;
        TZqtBets bets;
        long final;
        const char* tie; // the seat's bets told afterwards
        const char* banker;
        const char* player;
    } kCases[] = {
        { "a banker bet above its maximum", 1, { 0, 501, 0 }, 0, "0.000000", "400.000000", "0.000000" },
        { "a tie above its maximum", 1, { 101, 10, 0 }, 0, "0.000000", "400.000000", "0.000000" },
        { "a final lone tie below 5", 3, { 1, 0, 0 }, 1, "0.000000", "0.000000", "0.000000" },
        { "not final, a lone tie may stand", 3, { 1, 0, 0 }, 0, "1.000000", "0.000000", "0.000000" },
        { "final beside a banker bet", 3, { 1, 5, 0 }, 1, "1.000000", "5.000000", "0.000000" },
        // 400 of the 1000 stand on seat 1.
        { "more than the other seat leaves", 3, { 0, 0, 601 }, 0, "1.000000", "5.000000", "0.000000" },
        { "all the other seat leaves", 3, { 0, 0, 500 }, 1, "0.000000", "0.000000", "500.000000" },
        { "the table maximum", 3, { 1, 0, 500 }, 0, "0.000000", "0.000000", "500.000000" },
    };
    for (const auto& row : kCases) {
        ASSERT_TRUE(Bet(row.seat, row.bets, row.final));
        EXPECT_EQ(TableInfoAfterAPass(), Info(row.seat, row.tie, row.banker, row.player)) << row.name;
    }
    EXPECT_EQ(server.IsPlayerPlaying(local), 1);
    EXPECT_EQ(server.GetPlayerTotalBet(local), 900);
}

TEST_F(CZqtServerTableTest, BetsThatAreNoAmountsAreBadDataAndChangeNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    Start("");
    Seat({ 2 });
    ASSERT_TRUE(Bet(2, { 0, 20, 0 }, 0));
    ASSERT_TRUE(xRunPasses(server, 1));
    Table();
    const struct {
        const char* name;
        TZqtBets bets;
        long final;
        const char* error;
    } kCases[] = {
        { "negative", { 0, -20, 0 }, 1, "are no amounts" },
        { "not a number", { nan, 0, 0 }, 1, "are no amounts" },
        { "infinite", { 0, 0, inf }, 0, "are no amounts" },
        { "off the chip grid", { 0, 12.5, 0 }, 1, "are no amounts" },
        { "a final flag of 2", { 0, 20, 0 }, 2, "finalFlag 2 is neither 0 nor 1" },
    };
    for (const auto& row : kCases) {
        ASSERT_TRUE(Bet(2, row.bets, row.final));
        EXPECT_EQ(TableInfoAfterAPass(), "") << row.name;
        EXPECT_NE(xCurrentErrorText().find(row.error), std::string::npos) << row.name << ": " << xCurrentErrorText();
        EXPECT_EQ(server.players[2]->bets, (TZqtBets { 0, 20, 0 })) << row.name;
    }
    // A chunk without its bets.
    ASSERT_TRUE(
        Request("BaPlayerBet", 2, [](CCommNode& node) { return node.NewItem("Bet1", KDOUBLE, 5.0, KEND) != 0; }));
    EXPECT_EQ(TableInfoAfterAPass(), "");
    EXPECT_NE(
        xCurrentErrorText().find("CMiniBaccaratServerPlayer::GetIncomingBets: GetItem 'Bet' failed"), std::string::npos)
        << xCurrentErrorText();
    EXPECT_EQ(server.roundState, kRoundBets);
}

TEST_F(CZqtServerTableTest, ABetForAnotherPlayersSeatOrAnEmptySeatIsIgnored)
{
    Start("");
    Seat({ 2 });
    Table();
    ASSERT_TRUE(
        client.SendChunk(client.table, kChunkPrivatePlayerData, "BaPlayerBet", local + 1, 2, [](CCommNode& node) {
            return node.NewItem("Bet1", KDOUBLE, 0.0, KEND) && node.NewItem("Bet2", KDOUBLE, 50.0, KEND)
                && node.NewItem("Bet3", KDOUBLE, 0.0, KEND) && node.NewItem("finalFlag", KLONG, 1L, KEND);
        }));
    EXPECT_EQ(TableInfoAfterAPass(), "");
    ASSERT_TRUE(Bet(4, { 0, 50, 0 }, 1));
    EXPECT_EQ(TableInfoAfterAPass(), "");
    EXPECT_EQ(server.players[2]->bets, TZqtBets {});
    EXPECT_EQ(server.players[4]->bets, TZqtBets {});
}

TEST_F(CZqtServerTableTest, AFinishedBetIsDealtBookedOnceAndItsResultShown)
{
    Start(kBankerDraws);
    SeatAndBet({ 2 }, { 5, 10, 0 });
    Table();
    RunToResult();
    const TLines table = Table();
    const std::vector<long> cards = xCardIds("4c 3d 2h Ac 6s");
    const std::string deal = "zqt_deal; Cards {" + std::to_string(cards[2]) + "," + std::to_string(cards[3]) + ","
        + std::to_string(cards[4]) + "," + std::to_string(cards[0]) + "," + std::to_string(cards[1]) + ",-1}";
    const TLines expected = {
        "ChangeGameState 2",
        deal,
        "ChangeGameState 3",
        xZqtWinChunk(2, "4.500000", kZqtWinBanker, "0.000000", "19.500000", "0.000000"),
    };
    EXPECT_NE(std::search(table.begin(), table.end(), expected.begin(), expected.end()), table.end())
        << ::testing::PrintToString(table);
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 15.00 62 19.50 63" }));
    EXPECT_EQ(xTestUserCash(local), 1004.5);
    EXPECT_EQ(server.roundsDealt, 1);
    EXPECT_EQ(server.playerWon, 0);
    // The table is cleared for the next coup.
    EXPECT_EQ(server.players[2]->bets, TZqtBets {});
    EXPECT_EQ(server.coup.player[0], kZqtNoCard);
}

TEST_F(CZqtServerTableTest, ATiePaysTheTieAndLeavesTheOtherBets)
{
    Start(kTie);
    SeatAndBet({ 2 }, { 5, 10, 0 });
    RunToResult();
    EXPECT_EQ(WinLine(), xZqtWinChunk(2, "40.000000", kZqtWinTie, "45.000000", "0.000000", "0.000000"));
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 5.00 62 45.00 63" }));
    EXPECT_EQ(xTestUserCash(local), 1040);
}

TEST_F(CZqtServerTableTest, APlayerWinPaysNothingToABankerBet)
{
    Start(kPlayerNatural);
    SeatAndBet({ 2 }, { 0, 20, 0 });
    RunToResult();
    EXPECT_EQ(WinLine(), xZqtWinChunk(2, "0.000000", kZqtWinPlayer, "0.000000", "0.000000", "0.000000"));
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 20.00 62 0.00 63" }));
    EXPECT_EQ(server.playerWon, 1);
}

TEST_F(CZqtServerTableTest, ARefusedBookingShowsNoWinAndTellsThePlayer)
{
    Start(kTie);
    db->refuseBookings = { 1 };
    SeatAndBet({ 2 }, { 5, 10, 0 });
    RunToResult();
    EXPECT_EQ(WinLine(), xZqtWinChunk(2, "0.000000", kZqtWinTie, "0.000000", "0.000000", "0.000000"));
    EXPECT_TRUE(CashLog().empty());
    EXPECT_EQ(xTestUserCash(local), kCash);
    const TLines told = Player();
    EXPECT_NE(std::find_if(told.begin(), told.end(),
                  [](const std::string& line) { return line.find("could not be booked") != std::string::npos; }),
        told.end())
        << ::testing::PrintToString(told);
}

TEST_F(CZqtServerTableTest, EachSeatIsBookedOnItsOwn)
{
    Start(kBankerDraws);
    db->refuseBookings = { 2 };
    Seat({ 1, 4 });
    ASSERT_TRUE(Bet(1, { 0, 0, 30 }, 1));
    ASSERT_TRUE(Bet(4, { 0, 40, 0 }, 1));
    RunToResult();
    // Seat 1's player bet lost, seat 4's banker bet would have won but was
    // refused.
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 30.00 62 0.00 63" }));
    const std::string line = WinLine();
    EXPECT_NE(
        line.find(xZqtWinChunk(1, "0.000000", kZqtWinBanker, "0.000000", "0.000000", "0.000000")), std::string::npos)
        << line;
    EXPECT_NE(
        line.find(xZqtWinChunk(4, "0.000000", kZqtWinBanker, "0.000000", "0.000000", "0.000000")), std::string::npos)
        << line;
}

TEST_F(CZqtServerTableTest, BetsThatWereNeverFinishedAreNotSettled)
{
    Start(kBankerDraws);
    Seat({ 1, 2 });
    ASSERT_TRUE(Bet(1, { 5, 10, 0 }, 0));
    ASSERT_TRUE(Bet(2, { 0, 10, 0 }, 1));
    RunToResult();
    // Only seat 2's banker bet is booked; seat 1 ends the bets with none
    // (and, as its player's idle second seat, is freed by the round).
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 10.00 62 19.50 63" }));
    EXPECT_EQ(server.players[1]->bets, TZqtBets {});
    EXPECT_EQ(xTestUserCash(local), kCash + 9.5);
}

TEST_F(CZqtServerTableTest, NoFinishedBetNoCoup)
{
    Start(kTie);
    Seat({ 2 });
    ASSERT_TRUE(Bet(2, { 0, 10, 0 }, 0));
    Table();
    RunUntil([this] { return server.gameState == kZqtStateEnd; });
    const TLines table = Table();
    EXPECT_EQ(std::find_if(table.begin(), table.end(),
                  [](const std::string& line) { return line.find("zqt_deal") != std::string::npos; }),
        table.end())
        << ::testing::PrintToString(table);
    EXPECT_EQ(server.roundsDealt, 0);
    EXPECT_TRUE(CashLog().empty());
    // The unfinished bet is gone and told so.
    EXPECT_EQ(server.players[2]->bets, TZqtBets {});
}

TEST_F(CZqtServerTableTest, WhenTheBetsCloseBetsThatNoLongerPassAreTrimmed)
{
    Start(kBankerDraws);
    // Seat 3 does not bet: the bets stay open until their time is up.
    Seat({ 2, 3 });
    ASSERT_TRUE(Bet(2, { 5, 100, 0 }, 1));
    ASSERT_TRUE(xRunPasses(server, 1));
    // The banker's maximum falls below the bet before the bets close: the
    // banker bet goes, the tie of 5 may stand alone and loses.
    server.limits.maxBanker = 50;
    Table();
    RunToResult();
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 5.00 62 0.00 63" }));
}

TEST_F(CZqtServerTableTest, WhenTheBetsCloseBetsThatCannotBeCheckedAreVoid)
{
    Start(kBankerDraws);
    Seat({ 2, 3 });
    ASSERT_TRUE(Bet(2, { 5, 100, 0 }, 1));
    ASSERT_TRUE(xRunPasses(server, 1));
    db->failCash = true;
    RunUntil([this] { return server.gameState == kZqtStateEnd; });
    EXPECT_TRUE(CashLog().empty());
    EXPECT_EQ(server.roundsDealt, 0);
    EXPECT_EQ(server.players[2]->bets, TZqtBets {});
}

TEST_F(CZqtServerTableTest, APlayerWhoLeavesAfterTheCardsHasHisCoupBooked)
{
    Start(kPlayerNatural);
    SeatAndBet({ 2 }, { 0, 30, 0 });
    RunUntil([this] { return server.gameState == kZqtStateResult; });
    ASSERT_TRUE(client.SlotRequest(kChunkDeAllocateSlot, local, kSlotLeave));
    RunToResult();
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 30.00 62 0.00 63" }));
    EXPECT_EQ(xTestUserCash(local), 970);
    EXPECT_EQ(WinLine(), "");
}

TEST_F(CZqtServerTableTest, APlayerWhoLeavesBeforeTheCardsLeavesNoBetBehind)
{
    Start(kPlayerNatural);
    SeatAndBet({ 2 }, { 0, 30, 0 });
    ASSERT_TRUE(client.SlotRequest(kChunkDeAllocateSlot, local, kSlotLeave));
    RunUntil([this] { return server.roundState == kRoundIdle || server.gameState == kZqtStateEnd; });
    EXPECT_TRUE(CashLog().empty());
    EXPECT_EQ(xTestUserCash(local), kCash);
    EXPECT_EQ(server.roundsDealt, 0);
}

TEST_F(CZqtServerTableTest, ThePauseAfterANaturalIs18SecondsAndOnePerSeat)
{
    EXPECT_EQ(PauseAfterTheResult(kPlayerNatural, { 2 }), 18000u + 1000u);
}

TEST_F(CZqtServerTableTest, ThePauseGrowsWithTheBankersThirdCardAndEverySeat)
{
    EXPECT_EQ(PauseAfterTheResult(kBankerDraws, { 1, 2, 5 }), 18000u + 2000u + 3000u);
}

TEST_F(CZqtServerTableTest, ThePauseGrowsWithBothThirdCards)
{
    EXPECT_EQ(PauseAfterTheResult("2c 3d 4h Tc 5d 9s", { 2 }), 18000u + 2000u + 2000u + 1000u);
}
