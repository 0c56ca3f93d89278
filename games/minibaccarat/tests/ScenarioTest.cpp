// Whole game cycles with fixed shoes, as the clients see them on the table
// node: the first cut, the bets, the deal, the results and the bookings of
// two seats, coup after coup, and a shoe that is spent mid-coup.
#include <gtest/gtest.h>

#include <algorithm>

#include "TableFixture.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/xTableItems.h"

namespace {

using TLines = std::vector<std::string>;

class CZqtScenarioTest : public CZqtTableTest {
protected:
    // The game's own lines of the table node (the framework's seat, money
    // and think-bubble lines left out).
    TLines GameLines()
    {
        TLines kept;
        for (const std::string& line : Table())
            if (line.find("zqt_") != std::string::npos || line.rfind("ChangeGameState", 0) == 0
                || line.find("NewRound") != std::string::npos)
                kept.push_back(line);
        return kept;
    }
    static std::string Cards(const char* text)
    {
        std::string list;
        for (long id : xCardIds(text))
            list += (list.empty() ? "" : ",") + std::to_string(id);
        return list;
    }
    // "zqt_deal" with banker's and player's cards (three each, "-1" filled).
    static std::string Deal(const char* banker, const char* player)
    {
        const auto three = [](const char* text) {
            std::string list = Cards(text);
            for (size_t n = xCardIds(text).size(); n < 3; ++n)
                list += ",-1";
            return list;
        };
        return "zqt_deal; Cards {" + three(banker) + "," + three(player) + "}";
    }
};

} // namespace

TEST_F(CZqtScenarioTest, TwoSeatsPlayTwoCoupsOfOneShoe)
{
    // Coup 1: player 5c 3d (8), banker 4h 3s (7): a natural, the player wins.
    // Coup 2: player 2c 3d (5) draws 5d (0), banker 4h Tc (4) draws 9s (3):
    // the banker wins.
    Start("5c 3d 4h 3s 2d 3h 4d Th 5s 9h");
    ASSERT_TRUE(client.RequestTimeDiff(local));
    ASSERT_TRUE(xRunPasses(server, 1));
    for (long seat : { 1, 4 }) {
        ASSERT_TRUE(client.SlotRequest(kChunkAllocateSlot, local, seat));
        ASSERT_TRUE(xRunPasses(server, 1));
    }
    RunToState(kZqtStateCutWait);
    ASSERT_TRUE(Cut(1, 200));
    RunToNextRound();
    EXPECT_EQ(GameLines(),
        TLines({
            "ChangeGameState 1",
            "ChangeGameState 5",
            "{PlayerData zqt_timeout {L} 1: TimeOut 15; ServerTime *}",
            "ChangeGameState 4",
            "{PlayerData zqt_cutreq {L} 1: }",
            "zqt_cutindex; Index 200",
            "Command NewRound; TimeOut 15; ServerTime *",
        }));

    ASSERT_TRUE(Bet(1, { 0, 0, 20 }, 1));
    ASSERT_TRUE(Bet(4, { 2, 30, 0 }, 1));
    RunToResult();
    EXPECT_EQ(GameLines(),
        TLines({
            "{PlayerData zqt_tableinfo {L} 1: SuccessFlag 1; Bet1 0.000000; Bet2 0.000000; Bet3 20.000000}",
            "{PlayerData zqt_tableinfo {L} 4: SuccessFlag 1; Bet1 2.000000; Bet2 30.000000; Bet3 0.000000}",
            "{PlayerData zqt_tableinfo {L} 1: SuccessFlag 1; Bet1 0.000000; Bet2 0.000000; Bet3 20.000000}; "
            "{PlayerData zqt_tableinfo {L} 4: SuccessFlag 1; Bet1 2.000000; Bet2 30.000000; Bet3 0.000000}",
            "ChangeGameState 2",
            Deal("4h 3s", "5c 3d"),
            "ChangeGameState 3",
            xZqtWinChunk(1, "20.000000", kZqtWinPlayer, "0.000000", "0.000000", "40.000000") + "; "
                + xZqtWinChunk(4, "0.000000", kZqtWinPlayer, "0.000000", "0.000000", "0.000000"),
        }));
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 20.00 62 40.00 63", "settle {L} 32.00 62 0.00 63" }));

    // The next coup starts without a cut: the shoe is still good.
    RunToNextRound();
    EXPECT_EQ(GameLines(), TLines({ "ChangeGameState 1", "Command NewRound; TimeOut 15; ServerTime *" }));
    ASSERT_TRUE(Bet(1, { 0, 0, 20 }, 1));
    ASSERT_TRUE(Bet(4, { 2, 30, 0 }, 1));
    RunToResult();
    const TLines second = GameLines();
    ASSERT_GE(second.size(), 3u);
    EXPECT_EQ(second[second.size() - 3], Deal("4d Th 9h", "2d 3h 5s"));
    EXPECT_EQ(second.back(),
        xZqtWinChunk(1, "0.000000", kZqtWinBanker, "0.000000", "0.000000", "0.000000") + "; "
            + xZqtWinChunk(4, "26.500000", kZqtWinBanker, "0.000000", "58.500000", "0.000000"));
    EXPECT_EQ(CashLog(),
        TLines({ "settle {L} 20.00 62 40.00 63", "settle {L} 32.00 62 0.00 63", "settle {L} 20.00 62 0.00 63",
            "settle {L} 32.00 62 58.50 63" }));
    EXPECT_EQ(xTestUserCash(local), kCash + 20 - 32 - 20 + 26.5);
    EXPECT_EQ(server.roundsDealt, 2);
}

TEST_F(CZqtScenarioTest, TheCutCardInTheMiddleOfACoupEndsTheShoeAfterIt)
{
    // Both hands draw: six cards; the cut card comes out with the fifth.
    Start("2c 3d 4h Tc 5d 9s 7c 7d");
    Seat({ 3 });
    server.shoe.cutPosition = server.shoe.cardsDrawn + 5;
    ASSERT_TRUE(Bet(3, { 0, 10, 0 }, 1));
    GameLines();
    RunToResult();
    const TLines coup = GameLines();
    // The coup is finished from the same shoe: both third cards.
    EXPECT_NE(std::find(coup.begin(), coup.end(), Deal("4h Tc 9s", "2c 3d 5d")), coup.end())
        << ::testing::PrintToString(coup);
    EXPECT_EQ(server.shoe.valid, 0);
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 10.00 62 19.50 63" }));
    // The next game cuts first, then opens its bets.
    RunToNextRound();
    const TLines next = GameLines();
    const TLines expected = { "ChangeGameState 1", "ChangeGameState 5",
        "{PlayerData zqt_timeout {L} 3: TimeOut 15; ServerTime *}", "ChangeGameState 4",
        "{PlayerData zqt_cutreq {L} 3: }", "zqt_cutindex; Index 0", "Command NewRound; TimeOut 15; ServerTime *" };
    EXPECT_EQ(next, expected);
    EXPECT_EQ(server.shoe.valid, 1);
    EXPECT_EQ(server.shoe.cardsDrawn, 0);
}

TEST_F(CZqtScenarioTest, APlayerWhoSitsDownLaterWaitsForTheNextGame)
{
    Start("5c 3d 4h 3s 9c 9d");
    ASSERT_TRUE(client.RequestTimeDiff(local));
    // Without players the cycle goes round quietly: no cut, no round.
    for (int pass = 0; pass < 50; ++pass) {
        ASSERT_TRUE(xRunPasses(server, 1));
        FakeClock::Advance(100);
    }
    EXPECT_EQ(server.roundState, kRoundGame);
    EXPECT_EQ(GameLines(), TLines({}));
    ASSERT_TRUE(client.SlotRequest(kChunkAllocateSlot, local, 0));
    RunToState(kZqtStateCutWait);
    const TLines lines = GameLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "ChangeGameState 1");
    EXPECT_EQ(server.cuttingSeat, 0);
}
