// Whole rounds of the caribbean stud server table with fixed deals: what the
// table node says, what the cash log books (one settlement a seat), the
// jackpot's wins, folds and time-outs, the intake of bets and who may ask.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TableFixture.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/xTableItems.h"

namespace {

using TLines = std::vector<std::string>;

// Plays rounds on the server table from the player's side and compares what the table tells, what
// the cash log books and what the account holds afterwards. Start fixes the cards, SeatBetAndDeal
// brings the table to its open decisions, Action answers for a seat and RunToNextRound lets the
// round settle. Table hands over the lines told since its last call, so a bare call drops whatever
// came before the part under test. A settlement line names the stake first and the payout second,
// and the payout includes any stake that comes back.
class CVqServerTableTest : public CVqTableTest {
protected:
    // One seat (2) with an ante, the deal of `seat` and `dealer` (five cards
    // each, the dealer's first shown at the deal), the decision, the round to
    // its end; the seat's "VqPlayerWin" line.
    std::string PlayRound(const std::string& seat, const std::string& dealer, double ante, long bonus, long action)
    {
        // The deck deals in the order of the text, so the seat's five cards must stand before the
        // dealer's.
        Start(seat + " " + dealer);
        SeatBetAndDeal({ 2 }, ante, bonus);
        // A failed ASSERT inside SeatBetAndDeal leaves only that helper, so the state is checked
        // again here. It has to be an EXPECT, because the ASSERT macros return without a value and
        // this method returns a string.
        EXPECT_EQ(server.gameState, kVqStateDecisions);
        Table();
        EXPECT_TRUE(Action(2, action));
        RunToNextRound();
        // Whatever stands before the player data in the line is cut off, so that the result can be
        // compared whole with the text from Win.
        for (const std::string& line : Table())
            if (line.find("VqPlayerWin") != std::string::npos)
                return line.substr(line.find("{PlayerData VqPlayerWin"));
        // With no win line the empty text matches nothing that Win builds, so the caller's
        // comparison fails.
        return "";
    }
};

// Builds the expected win line for seat 2. The amounts are passed as text with six decimals
// because the comparison is textual. The closing brace follows the ante directly when no jackpot
// part is given, so a jackpot win nobody expected also breaks the match.
std::string Win(const char* anteWin, const char* betWin, long condition, const char* ante, const char* jackpot = "")
{
    return std::string("{PlayerData VqPlayerWin {L} 2: AnteWin ") + anteWin + "; BetWin " + betWin + "; WinCondition "
        + std::to_string(condition) + "; Ante " + ante + jackpot + "}";
}

} // namespace

TEST_F(CVqServerTableTest, TheDealSendsHiddenCardsToAllAndTheRealOnesPrivately)
{
    // Seat 2 gets the first five cards and the dealer the last five, which makes 9d the dealer's
    // open card.
    Start("Kc Kd 7h 4s 2c 9d 3h 5s 6c Jd");
    SeatBetAndDeal({ 2 }, 10);
    const TLines table = Table();
    const std::vector<long> seat = xCardIds("Kc Kd 7h 4s 2c");
    const std::string real = std::to_string(seat[0]) + " " + std::to_string(seat[1]) + " " + std::to_string(seat[2])
        + " " + std::to_string(seat[3]) + " " + std::to_string(seat[4]);
    // The seat's line carries its cards twice: as five times 100 in the part for the table, and
    // with the real ids in the private part. The dealer's line counts one card and fills the four
    // still hidden places with 0.
    const TLines expected = {
        "ChangeGameState 1",
        "ChangeGameState 2",
        "{PlayerData Cards {L} 2: Numcards 5; Cards 100 100 100 100 100}; {PrivatePlayerData PrivateCards {L} 2: "
        "Numcards 5; Cards "
            + real + "}",
        "Numcards 1; DealerCards " + std::to_string(xCardIds("9d")[0]) + " 0 0 0 0",
    };
    // The search wants these lines next to each other and in this order, but lets other lines
    // stand before and after them.
    auto at = std::search(table.begin(), table.end(), expected.begin(), expected.end());
    EXPECT_NE(at, table.end()) << ::testing::PrintToString(table);
    // The decisions open with the decision time and its grace on the timer.
    EXPECT_EQ(server.gameState, kVqStateDecisions);
    EXPECT_EQ(server.thinkFlags[2], 1);
}

TEST_F(CVqServerTableTest, DealerWithoutQualificationPaysTheAnteAndGivesTheCallBack)
{
    // The dealer's ten high is below ace-king and does not qualify. The stake is 10 + 20 = 30 and
    // the payout is that 30 plus 10 for the ante, so the account goes from 1000 to 1010.
    const std::string win = PlayRound("Kc Kd 7h 4s 2c", "Td 8h 6s 4c 2d", 10, 0, kVqActionCall);
    EXPECT_EQ(win, Win("10.000000", "0.000000", kVqWinWon, "10.000000"));
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 30.00 70 40.00 71" }));
    EXPECT_EQ(xTestUserCash(local), 1010);
}

TEST_F(CVqServerTableTest, AQualifiedDealerLosesToAPair)
{
    // Ace-king high is enough to qualify, so the call is paid as well: 30 staked, 10 won on the
    // ante and 20 on the call, 60 paid out.
    const std::string win = PlayRound("5c 5d 7h 4s 2c", "Ad Kh 7s 4c 2d", 10, 0, kVqActionCall);
    EXPECT_EQ(win, Win("10.000000", "20.000000", kVqWinWon, "10.000000"));
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 30.00 70 60.00 71" }));
}

TEST_F(CVqServerTableTest, EqualHandsPayAsAWin)
{
    // Both hands are a pair of fives with nine, four and two. The condition says tie, yet the
    // amounts are those of a win, 60 for a stake of 30.
    const std::string win = PlayRound("5c 5d 9h 4s 2c", "5h 5s 9d 4c 2d", 10, 0, kVqActionCall);
    EXPECT_EQ(win, Win("10.000000", "20.000000", kVqWinTie, "10.000000"));
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 30.00 70 60.00 71" }));
}

TEST_F(CVqServerTableTest, TheDealerAheadTakesAnteAndCall)
{
    // The sixes beat the fives. A lost call shows as a BetWin of 0, not as a negative amount, and
    // the loss appears only in the stake of 30 that is booked with no payout.
    const std::string win = PlayRound("5c 5d 9h 4s 2c", "6h 6s 9d 4c 2d", 10, 0, kVqActionCall);
    EXPECT_EQ(win, Win("0.000000", "0.000000", kVqWinLost, "10.000000"));
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 30.00 70 0.00 71" }));
    EXPECT_EQ(xTestUserCash(local), 970);
}

TEST_F(CVqServerTableTest, ALosingFlushStillWinsFromTheJackpot)
{
    // The flush loses to the dealer's full house. BetWin is the jackpot's 50 less the lost call of
    // 20, which is 30, while the booking shows the whole 50 against the stake of 31: 1000 - 31 +
    // 50 = 1019.
    const std::string win = PlayRound("2c 5c 9c Jc Kc", "6h 6s 6d 4c 4d", 10, kVqBonusJackpot, kVqActionCall);
    // Ante, call and jackpot bet (31) against the jackpot's 50; the
    // jackpot's win counts into the call's net win.
    EXPECT_EQ(win,
        Win("0.000000", "30.000000", kVqWinLost, "10.000000",
            "; JpWinAmount 50.000000; JpWinName local; JpWinLocation "));
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 31.00 70 50.00 71" }));
    EXPECT_EQ(xTestUserCash(local), 1019);
}

TEST_F(CVqServerTableTest, ARoyalFlushWinsTheWholeLocalJackpotAndTheCallsHundred)
{
    // The payout of 7040 is made of the ante and call coming back (30), the ante's win (10), the
    // call's 2000 and the jackpot's 5000. The jackpot bet of 1 is not given back even when it
    // wins.
    const std::string win = PlayRound("Ac Kc Qc Jc Tc", "Ad Kh 7s 4c 2d", 10, kVqBonusJackpotToo, kVqActionCall);
    // The call pays 100 to 1 (2000); the jackpot 5000.
    EXPECT_EQ(win,
        Win("10.000000", "7000.000000", kVqWinWon, "10.000000",
            "; JpWinAmount 5000.000000; JpWinName local; JpWinLocation "));
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 31.00 70 7040.00 71" }));
    // The local jackpot neither grows nor shrinks.
    EXPECT_EQ(server.GetMegaJPSize(), 5000);
}

TEST_F(CVqServerTableTest, ThePayoutLimitCutsAStraightFlushOfAnAnteOf250)
{
    // The limit of 25000 covers the winnings on ante and call together: 250 + 24750 = 25000. The
    // stake of 250 + 500 = 750 comes back on top of it, hence 25750.
    Start("5d 6d 7d 8d 9d Ah Ks 7c 4h 2s");
    SeatBetAndDeal({ 2 }, 250);
    Table();
    ASSERT_TRUE(Action(2, kVqActionCall));
    RunToNextRound();
    TLines lines = Table();
    const std::string expected = Win("250.000000", "24750.000000", kVqWinWon, "250.000000");
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                  [&](const std::string& line) { return line.find(expected) != std::string::npos; }),
        lines.end())
        << ::testing::PrintToString(lines);
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 750.00 70 25750.00 71" }));
}

TEST_F(CVqServerTableTest, AFoldLosesTheAnteAndTheJackpotBetAndWinsNothingFromTheJackpot)
{
    // This is the deal of the losing flush above, which would take 50 from the jackpot if it
    // called. After the fold no call is staked, so 10 + 1 = 11 is booked and 989 remains. The win
    // line then gives the ante as 0 too.
    const std::string win = PlayRound("2c 5c 9c Jc Kc", "6h 6s 6d 4c 4d", 10, kVqBonusJackpot, kVqActionFold);
    EXPECT_EQ(win, Win("0.000000", "0.000000", kVqWinLost, "0.000000"));
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 11.00 70 0.00 71" }));
    EXPECT_EQ(xTestUserCash(local), 989);
}

TEST_F(CVqServerTableTest, AllSeatsFoldAndTheDealerStillShowsHisCards)
{
    // Ten cards go to the two seats, and the dealer's hand is the last five.
    Start("2c 5c 9c Jc Kh 3c 6c 8c Qc Kd 6h 6s 6d 4c 4d");
    SeatBetAndDeal({ 4, 1 }, 10);
    Table();
    ASSERT_TRUE(Action(4, kVqActionFold));
    ASSERT_TRUE(Action(1, kVqActionFold));
    RunToNextRound();
    const TLines lines = Table();
    // The status line has one place for each seat, and the folded seats 1 and 4 show 2.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "PlayerStatus 0 2 0 0 2"), lines.end())
        << ::testing::PrintToString(lines);
    // One dealer card was already open at the deal, so four are left to be shown although nobody
    // is in the round any more.
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                  [](const std::string& line) { return line.rfind("Numcards 4; DealerCards", 0) == 0; }),
        lines.end());
    // Both seats belong to the same player, yet each is settled in a booking of its own.
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 10.00 70 0.00 71", "settle {L} 10.00 70 0.00 71" }));
}

TEST_F(CVqServerTableTest, ASeatThatDoesNotDecideInTimeFolds)
{
    Start("5c 5d 7h 4s 2c Ad Kh 7s 4c 2d");
    SeatBetAndDeal({ 2 }, 10);
    Table();
    // No action is sent, so the decision can only come from the table itself once the time has run
    // out.
    RunUntil([this] { return server.players[2]->decision != kVqActionNone; }, 600);
    EXPECT_EQ(server.players[2]->folded, 1);
    RunToNextRound();
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 10.00 70 0.00 71" }));
}

TEST_F(CVqServerTableTest, ARefusedSettlementPaysNothing)
{
    // The same hands pay 60 when the booking goes through, so the missing win below comes from the
    // refusal alone.
    Start("5c 5d 7h 4s 2c Ad Kh 7s 4c 2d");
    db->refuseBookings = { 1 };
    SeatBetAndDeal({ 2 }, 10);
    Table();
    ASSERT_TRUE(Action(2, kVqActionCall));
    RunToNextRound();
    const TLines lines = Table();
    // The seat is told of a loss, but its stake is not taken either: the log stays empty and the
    // account keeps its full amount. The player gets a separate message that the round could not
    // be booked.
    const std::string expected = Win("0.000000", "0.000000", kVqWinLost, "10.000000");
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                  [&](const std::string& line) { return line.find(expected) != std::string::npos; }),
        lines.end())
        << ::testing::PrintToString(lines);
    EXPECT_TRUE(CashLog().empty());
    EXPECT_EQ(xTestUserCash(local), kCash);
    const TLines told = Player();
    EXPECT_NE(std::find_if(told.begin(), told.end(),
                  [](const std::string& line) { return line.find("could not be booked") != std::string::npos; }),
        told.end());
}

TEST_F(CVqServerTableTest, BetsAreRefusedWhenNoAmountOffTheGridAboveTheMaximumOrNotCovered)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The table's maximum is set after the limits, through the adjusting function, so that 301 is
    // just above it.
    Start("", [](CCaribbeanPokerServerTable& table) { table.maxTable = 300; });
    Seat({ 1, 3 });
    Table();
    // The rows run in order on one table and build on each other: seat 1's accepted 300 must still
    // stand when seat 3 bets. The final flag stays 0 so that the bets remain open throughout. An
    // ante has to be covered three times because the call costs twice the ante.
    const struct {
        const char* name;
        long seat;
        double ante;
        long bonus;
        long success;
    } kCases[] = {
        { "negative", 1, -5, 0, 0 },
        { "not a number", 1, nan, 0, 0 },
        { "infinite", 1, inf, 0, 0 },
        { "off the chip grid", 1, 7.5, 0, 0 },
        { "above the maximum", 1, 301, 0, 0 },
        { "not covered three times", 1, 334, 0, 0 },
        { "covered three times", 1, 300, 0, 1 },
        // 900 of the 1000 are held for seat 1's ante and call: 100 left,
        // 3 x 33 + 1 = 100 covered, 3 x 34 not.
        { "the other seat's stake counts", 3, 34, 0, 0 },
        { "covered with the jackpot bet", 3, 33, kVqBonusJackpot, 1 },
    };
    for (const auto& row : kCases) {
        ASSERT_TRUE(Bet(row.seat, row.ante, row.bonus, 0));
        ASSERT_TRUE(xRunPasses(server, 1));
        const TLines lines = Table();
        ASSERT_FALSE(lines.empty()) << row.name;
        // The answer to a bet is the last line the table sends in that pass.
        EXPECT_NE(lines.back().find("SuccessFlag " + std::to_string(row.success)), std::string::npos)
            << row.name << ": " << ::testing::PrintToString(lines);
    }
    EXPECT_EQ(server.players[3]->ante, 33);
    EXPECT_EQ(server.IsPlayerPlaying(local), 1);
}

TEST_F(CVqServerTableTest, AJackpotBetNeedsAJackpot)
{
    // The function runs after Start has switched the local jackpot on, so it has the last word. An
    // ante of 10 is accepted elsewhere, which leaves the jackpot bet as the reason for the
    // refusal.
    Start("", [](CCaribbeanPokerServerTable& table) { table.SetLocalJackpot(0); });
    Seat({ 2 });
    Table();
    ASSERT_TRUE(Bet(2, 10, kVqBonusJackpot, 0));
    ASSERT_TRUE(xRunPasses(server, 1));
    const TLines lines = Table();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("SuccessFlag 0"), std::string::npos) << lines.back();
}

TEST_F(CVqServerTableTest, IsPlayerPlayingLooksAtEverySeatOfThePlayer)
{
    // The bet lies on the player's second seat. A check that stopped at his first seat, which has
    // no ante, would report him as not playing.
    Start("");
    Seat({ 0, 3 });
    ASSERT_TRUE(Bet(3, 10, 0, 0));
    ASSERT_TRUE(xRunPasses(server, 1));
    EXPECT_EQ(server.players[0]->ante, 0);
    EXPECT_EQ(server.IsPlayerPlaying(local), 1);
    EXPECT_EQ(server.IsPlayerPlaying(local + 1000), 0);
}

TEST_F(CVqServerTableTest, ADecisionForAnotherPlayersSeatIsIgnored)
{
    Start("5c 5d 7h 4s 2c Ad Kh 7s 4c 2d");
    SeatBetAndDeal({ 2 }, 10);
    Table();
    // The player's id written in the chunk is someone else's.
    ASSERT_TRUE(client.SendChunk(client.table, kChunkPrivatePlayerData, "VqPlayerAction", local + 1, 2,
        [](CCommNode& node) { return node.NewItem("Action", KLONG, kVqActionFold, KEND) != 0; }));
    ASSERT_TRUE(xRunPasses(server, 3));
    EXPECT_EQ(server.players[2]->decision, kVqActionNone);
}

TEST_F(CVqServerTableTest, EachGameSpecAlternatesTheCardBack)
{
    Start("");
    CCommNode& node = *server.playerNode;
    // The back changes with each spec that is sent and not with the round, so three specs in a row
    // give 0, 1, 0.
    for (long expected : { 0L, 1L, 0L }) {
        ASSERT_TRUE(node.SendInit());
        ASSERT_EQ(server.SendGameSpecData(), 1);
        long back = -1;
        ASSERT_TRUE(node.GetItem("Cardback", KLONG, &back, KEND));
        EXPECT_EQ(back, expected);
        double bet = 0;
        double size = 0;
        ASSERT_TRUE(node.GetItem("JPBet", KDOUBLE, &bet, KEND));
        ASSERT_TRUE(node.GetItem("JackPotSize", KDOUBLE, &size, KEND));
        EXPECT_EQ(bet, 1);
        EXPECT_EQ(size, 5000);
    }
}

TEST_F(CVqServerTableTest, APlayerLeavingAfterHisCallLeavesAnteCallAndJackpotBetBehind)
{
    // The pair of fives would beat the dealer's ace-king, so the payout of 0 comes from leaving
    // and not from the cards.
    Start("5c 5d 7h 4s 2c Ad Kh 7s 4c 2d");
    SeatBetAndDeal({ 2 }, 10, kVqBonusJackpot);
    ASSERT_TRUE(Action(2, kVqActionCall));
    // The call must have reached the table before the player gives up the seat, otherwise the
    // stake would not yet hold the 20: 10 + 20 + 1 = 31.
    RunUntil([this] { return server.players[2]->decision == kVqActionCall; });
    EXPECT_EQ(server.players[2]->Stake(), 31);
    ASSERT_TRUE(client.SlotRequest(kChunkDeAllocateSlot, local, kSlotLeave));
    RunUntil([this] { return server.roundState == kRoundIdle; });
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 31.00 70 0.00 71" }));
    EXPECT_EQ(xTestUserCash(local), 969);
}
