// The cut of a new shoe: who is asked, what the clients are told, the
// cutting player's confirmation, and the wait of 19 s that keeps the
// previous cut index when nothing (or nothing valid) comes.
#include <gtest/gtest.h>

#include <algorithm>

#include "TableFixture.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/xTableItems.h"

namespace {

using TLines = std::vector<std::string>;

class CZqtCutTest : public CZqtTableTest {
protected:
    // The local player on the seats; the table runs until it waits for the
    // first cut. The lines of the table node until then are dropped.
    void SeatUntilTheCut(std::initializer_list<long> seats)
    {
        ASSERT_TRUE(client.RequestTimeDiff(local));
        ASSERT_TRUE(xRunPasses(server, 1));
        for (long seat : seats) {
            ASSERT_TRUE(client.SlotRequest(kChunkAllocateSlot, local, seat));
            ASSERT_TRUE(xRunPasses(server, 1));
        }
        RunToState(kZqtStateCutWait);
    }
    // Until the cut is over and the bets are open: how long the wait took.
    uint32_t WaitForTheBets()
    {
        const uint32_t start = FakeClock::Now();
        uint32_t cutDone = 0;
        RunUntil([&] {
            if (!cutDone && server.gameState != kZqtStateCutWait)
                cutDone = FakeClock::Now();
            return server.roundState == kRoundBets;
        });
        return cutDone - start;
    }
    static bool Has(const TLines& lines, const std::string& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

} // namespace

TEST_F(CZqtCutTest, TheFirstCycleAsksTheNextSeatedPlayerToCut)
{
    Start("");
    SeatUntilTheCut({ 2 });
    const TLines table = Table();
    const TLines expected = {
        "ChangeGameState 1",
        "ChangeGameState 5",
        "{PlayerData zqt_timeout {L} 2: TimeOut 15; ServerTime *}",
        "ChangeGameState 4",
        "{PlayerData zqt_cutreq {L} 2: }",
    };
    EXPECT_NE(std::search(table.begin(), table.end(), expected.begin(), expected.end()), table.end())
        << ::testing::PrintToString(table);
    EXPECT_EQ(server.cuttingSeat, 2);
    EXPECT_EQ(server.shoe.valid, 0);
}

TEST_F(CZqtCutTest, TheCuttersIndexIsToldToAllAndANewShoeIsCut)
{
    Start("");
    SeatUntilTheCut({ 2 });
    Table();
    ASSERT_TRUE(Cut(2, 150));
    EXPECT_LT(WaitForTheBets(), 1000u);
    EXPECT_TRUE(Has(Table(), "zqt_cutindex; Index 150"));
    EXPECT_EQ(server.cutIndex, 150);
    EXPECT_EQ(server.shoe.valid, 1);
    EXPECT_EQ(server.shoe.cardsDrawn, 0);
    EXPECT_GE(server.shoe.cutPosition, kZqtCutFirst);
    EXPECT_LT(server.shoe.cutPosition, kZqtCutFirst + kZqtCutSpread);
}

TEST_F(CZqtCutTest, WithoutAConfirmationTheWaitRunsOut19SecondsAndKeepsTheIndex)
{
    Start("", [](CMiniBaccaratServerTable& table) { table.cutIndex = 77; });
    SeatUntilTheCut({ 2 });
    Table();
    const uint32_t waited = WaitForTheBets();
    EXPECT_GE(waited, kZqtCutWaitMs);
    EXPECT_LT(waited, kZqtCutWaitMs + 300);
    EXPECT_TRUE(Has(Table(), "zqt_cutindex; Index 77"));
    EXPECT_EQ(server.cutIndex, 77);
    EXPECT_EQ(server.shoe.valid, 1);
}

TEST_F(CZqtCutTest, AConfirmationThatIsNotTheCuttersOrNotInTheShoeIsIgnored)
{
    Start("", [](CMiniBaccaratServerTable& table) { table.cutIndex = 77; });
    SeatUntilTheCut({ 2, 4 });
    ASSERT_EQ(server.cuttingSeat, 2);
    Table();
    // Another seat of the same player, another player's id, places beyond
    // either end of the shoe, a chunk without its index: none of them cut.
    ASSERT_TRUE(Cut(4, 100));
    ASSERT_TRUE(client.SendChunk(client.table, kChunkPrivatePlayerData, "zqt_cutconf", local + 1, 2,
        [](CCommNode& node) { return node.NewItem("Index", KLONG, 120L, KEND) != 0; }));
    ASSERT_TRUE(Cut(2, -1));
    ASSERT_TRUE(Cut(2, kZqtShoeCards + 1));
    ASSERT_TRUE(Request("zqt_cutconf", 2, [](CCommNode& node) { return node.NewItem("Other", KLONG, 5L, KEND) != 0; }));
    ASSERT_TRUE(xRunPasses(server, 8));
    EXPECT_EQ(server.gameState, kZqtStateCutWait);
    EXPECT_GE(WaitForTheBets(), kZqtCutWaitMs - 1000);
    EXPECT_EQ(server.cutIndex, 77);
}

TEST_F(CZqtCutTest, TheFrontOfTheShoeIsAValidPlace)
{
    // A cutter whose time runs out at his client confirms 0.
    Start("", [](CMiniBaccaratServerTable& table) { table.cutIndex = 77; });
    SeatUntilTheCut({ 2 });
    ASSERT_TRUE(Cut(2, 0));
    EXPECT_LT(WaitForTheBets(), 1000u);
    EXPECT_EQ(server.cutIndex, 0);
}

TEST_F(CZqtCutTest, TheBackOfTheShoeIsAValidPlace)
{
    Start("");
    SeatUntilTheCut({ 2 });
    ASSERT_TRUE(Cut(2, kZqtShoeCards));
    EXPECT_LT(WaitForTheBets(), 1000u);
    EXPECT_EQ(server.cutIndex, kZqtShoeCards);
}

TEST_F(CZqtCutTest, ACutterWhoLeavesEndsTheWait)
{
    Start("", [](CMiniBaccaratServerTable& table) { table.cutIndex = 33; });
    SeatUntilTheCut({ 2, 4 });
    ASSERT_TRUE(client.SlotRequest(kChunkDeAllocateSlot, local, 2));
    EXPECT_LT(WaitForTheBets(), 1000u);
    EXPECT_EQ(server.cutIndex, 33);
    EXPECT_EQ(server.shoe.valid, 1);
}

TEST_F(CZqtCutTest, TheCutGoesRoundThePlayingSeats)
{
    Start("");
    SeatUntilTheCut({ 0, 3 });
    EXPECT_EQ(server.cuttingSeat, 3);
    const long kNext[] = { 0, 3, 0 };
    for (long expected : kNext) {
        server.NextCutter();
        EXPECT_EQ(server.cuttingSeat, expected);
    }
}

TEST_F(CZqtCutTest, ASpentShoeIsCutAgainBeforeTheNextRound)
{
    Start("5c 3d 4h 3s Tc Td Th Ts 9c 9d");
    SeatUntilTheCut({ 2 });
    ASSERT_TRUE(Cut(2, 100));
    RunToNextRound();
    // The cut card comes out with the third card of the next coup.
    server.shoe.cutPosition = server.shoe.cardsDrawn + 3;
    ASSERT_TRUE(Bet(2, { 0, 10, 0 }, 1));
    RunToResult();
    EXPECT_EQ(server.shoe.valid, 0);
    Table();
    RunToState(kZqtStateCutWait);
    const TLines table = Table();
    EXPECT_TRUE(Has(table, "ChangeGameState 5")) << ::testing::PrintToString(table);
    EXPECT_EQ(std::find_if(table.begin(), table.end(),
                  [](const std::string& line) { return line.find("NewRound") != std::string::npos; }),
        table.end())
        << ::testing::PrintToString(table);
}

// A table restored while it waits for the cut: the replay told the cutter a
// time that has long run out, so the cut's time is told again, whole, to his
// seat, and the table waits its whole wait anew. A table restored anywhere
// else is told nothing.
TEST_F(CZqtCutTest, ARestoredCutIsAnnouncedAgainWithItsWholeTime)
{
    Start("");
    SeatUntilTheCut({ 2 });
    FakeClock::Advance(kZqtCutWaitMs + 5000);
    ASSERT_LT(server.TimeLeft(), 0);
    Table();
    EXPECT_EQ(server.RestoreGameAlterationCallback(), 1) << xCurrentErrorText();
    EXPECT_EQ(Table(), (TLines { "ChangeGameState 5", "{PlayerData zqt_timeout {L} 2: TimeOut 15; ServerTime *}",
                           "ChangeGameState 4" }));
    EXPECT_EQ(server.TimeLeft(), static_cast<long>(kZqtCutWaitMs));

    for (const long state : { kZqtStateNewGame, kZqtStateCut, kZqtStateRound, kZqtStateDeal, kZqtStateResult,
             kZqtStateEnd }) {
        server.gameState = state;
        EXPECT_EQ(server.RestoreGameAlterationCallback(), 1) << state;
        EXPECT_TRUE(Table().empty()) << state;
    }
    server.gameState = kZqtStateCutWait;
    server.roundState = kRoundBets;
    EXPECT_EQ(server.RestoreGameAlterationCallback(), 1);
    EXPECT_TRUE(Table().empty()) << "the bets of a round are no cut";
}
