// The keno table's game store: what a table writes reads back into a second
// table, a damaged store changes nothing, and only the returning player's
// seat comes back with the rounds its ticket has left.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "TableFixture.h"

namespace {

class CKenoStoreTest : public TGameStoreHarness<CKenoTableFixture, CKenoServer> {
protected:
    // The local player at seat 0 plays a ticket of 5 draws on 1 and 2 at the
    // third value, and two of its draws are dealt.
    void PlayTwoDrawsOfATicket()
    {
        Open(0);
        ASSERT_TRUE(SendPicks(0, { 1, 2 }));
        ASSERT_TRUE(SendValue(0, 2));
        ASSERT_TRUE(SendPlay(0, 1));
        Pass();
        RunToDraw();
        RunToDraw();
    }
};

} // namespace

TEST_F(CKenoStoreTest, AStoreReadsBackAndADamagedOneChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(PlayTwoDrawsOfATicket());
    const TStoreBytes good = Stored(server);
    OpenCopyAs(7611, [](CKenoServer&) {});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Round number, speed index, then seat 0: bet, total bet, total won,
    // rounds left, value index, the picks' count and picks.
    ExpectDamagesRefused(good, {
        { "round 1000", 0, 1000 },
        { "speed index 3", 4, 3 },
        { "a negative bet", 8, true, -1 },
        { "a total bet not a number", 16, true, nan },
        { "a negative win", 24, true, -5 },
        { "1001 rounds", 32, 1001 },
        { "value index 3", 36, 3 },
        { "eleven picks", 40, 11 },
        { "a pick of 81", 44, 81 },
        { "a pick twice", 48, 1 },
    });
    const CKenoServerPlayer& seat = copy.seats[0];
    EXPECT_EQ(copy.roundNumber, 2u);
    EXPECT_EQ(std::vector<uint32_t>(seat.numbers.Items(), seat.numbers.Items() + 2), (std::vector<uint32_t> { 1, 2 }));
    EXPECT_EQ(seat.valueIndex, 2);
    EXPECT_EQ(seat.totalBet, 10.0);
    EXPECT_EQ(seat.totalWon, server.seats[0].totalWon);
    EXPECT_EQ(seat.won, server.seats[0].totalWon > 0 ? 1 : 0);
    EXPECT_EQ(seat.correctNumbers.GetCount(), server.seats[0].correctNumbers.GetCount());
    ASSERT_EQ(seat.hits.GetArraySize(), 4u);
    CKenoHits hits = server.seats[0].hits;
    CKenoHits restored = seat.hits;
    EXPECT_EQ(std::vector<uint32_t>(restored.GetArray(), restored.GetArray() + 4),
        std::vector<uint32_t>(hits.GetArray(), hits.GetArray() + 4));
    // A seat the returning player does not hold here takes up no ticket.
    EXPECT_EQ(server.seats[0].playTimes, 3u);
    EXPECT_EQ(seat.playTimes, 0u);
    EXPECT_EQ(seat.bet, 0.0);
    EXPECT_FALSE(seat.IsPlaying());
}

// The returning player's seat takes his ticket up with the draws it paid for
// and did not play (the stored seat gave nothing back when it went), so that
// the restored table plays them and the last one settles the ticket.
TEST_F(CKenoStoreTest, TheReturningPlayersTicketComesBackWithTheDrawsItHasLeft)
{
    ASSERT_NO_FATAL_FAILURE(PlayTwoDrawsOfATicket());
    ASSERT_EQ(server.seats[0].playTimes, 3u);
    const TStoreBytes good = Stored(server);
    OpenCopyAs(7613, [](CKenoServer&) {});
    // The restore has put his seat back before the game's part is read.
    copy.playerConnection[0]->playerId = static_cast<uint32_t>(server.SeatPlayer(0));
    copy.playerConnection[0]->playing = 1;
    ASSERT_EQ(Restore(good), 1) << xCurrentErrorText();
    const CKenoServerPlayer& seat = copy.seats[0];
    EXPECT_EQ(seat.playTimes, 3u);
    EXPECT_EQ(seat.bet, server.seats[0].bet);
    EXPECT_TRUE(seat.IsPlaying());
    EXPECT_EQ(copy.GetPlayerTotalBet(server.SeatPlayer(0)), server.seats[0].bet);
    for (long other = 1; other < kQkSeats; ++other)
        EXPECT_EQ(copy.seats[other].playTimes, 0u) << other;
}

TEST_F(CKenoStoreTest, AnEmptyTableReadsBack)
{
    Open(0);
    const TStoreBytes good = Stored(server);
    // Two longs, then five seats of three doubles and five longs.
    EXPECT_EQ(good.size(), 8u + 5 * (24 + 20));
    OpenCopyAs(7612, [](CKenoServer&) {});
    EXPECT_EQ(Restore(good), 1) << xCurrentErrorText();
    EXPECT_EQ(Stored(copy), good);
}
