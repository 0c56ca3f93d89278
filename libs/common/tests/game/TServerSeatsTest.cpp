// The seat records of a game's server table, on the five-seat test game with
// a record that counts its resets and stores one value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/game/TServerSeats.h"
#include "common/table/CPlayerConnection.h"
#include "common/testing/ServerTableTestSupport.h"

namespace {

// The smallest record these tests can hang into TServerSeats: it supplies the reset, store,
// restore, send and final flag that the container works with, and remembers enough to show which
// of them ran.
struct TTestRecord {
    TTestRecord(CServerTableBase* owner, long seat) : table(owner), index(seat) {}
    // Counts its calls besides clearing, so a test can tell a reset from a stake that was 0
    // anyway.
    void ResetSeat()
    {
        ++resets;
        stake = 0;
        finalFlag = 0;
    }
    long Store() { return table->SSAddDouble(stake); }
    long Restore() { return table->SSGetDouble(&stake); }
    double Stake() const { return stake; }
    // Succeeds only for flag 0 and success 1, so the table information test also checks the
    // arguments handed on. With failSend set it returns before a chunk is added.
    long SendTableToPlayers(long packetFlag, long success)
    {
        if (failSend)
            return 0;
        return packetFlag == 0 && success == 1 && table->tableNode->NewItem("Seat", KLONG, index, KEND) ? 1 : 0;
    }

    // Not owned, and null for the records of the failed creation test, which therefore must not
    // store, restore or send.
    CServerTableBase* table;
    long index;
    long finalFlag = 0;
    double stake = 0;
    long resets = 0;
    bool failSend = false;
};

using TTestSeats = TServerSeats<TTestRecord, kGameSeats>;

class TServerSeatsTest : public CServerTableTest {
protected:
    void SetUp() override
    {
        CServerTableTest::SetUp();
        ASSERT_EQ(seats.Create([this](long seat) { return new TTestRecord(&server, seat); }, "no memory"), 1);
    }
    TTestSeats seats;
};

} // namespace

TEST_F(TServerSeatsTest, CreatesARecordPerSeatAndTheDealersAfterThem)
{
    long count = 0;
    // The indexes run from 0 to kGameSeats without a gap; the last one is the dealer's record.
    for (auto& record : seats) {
        ASSERT_TRUE(record);
        EXPECT_EQ(record->index, count++);
    }
    EXPECT_EQ(count, kGameSeats + 1);

    TTestSeats none;
    long made = 0;
    // The factory gives null for seat 2 and counts just the records it makes. A count of 2 (seats
    // 0 and 1) shows that Create stops at the first failure and asks for no later seat.
    EXPECT_EQ(none.Create([&made](long seat) { return seat == 2 ? nullptr : (++made, new TTestRecord(nullptr, seat)); },
                  "CGameTable::ServerInit: No memory for player"),
        0);
    EXPECT_EQ(CurrentError(), "CGameTable::ServerInit: No memory for player");
    EXPECT_EQ(made, 2);
    none.Free();
    EXPECT_FALSE(none[0]);
}

TEST_F(TServerSeatsTest, FinalBetsCountOnlyTheSeats)
{
    seats[1]->finalFlag = 1;
    seats[4]->finalFlag = 1;
    seats[kGameSeats]->finalFlag = 1; // the dealer's never counts
    EXPECT_EQ(seats.CountFinalBets(), 2);
    // An empty slot is passed over: the flag of seat 1 goes with its record and seat 4 alone is
    // counted.
    seats[1].reset();
    EXPECT_EQ(seats.CountFinalBets(), 1);
}

TEST_F(TServerSeatsTest, ZeroingGoesThroughTheTablesSlotChangedAndResetsTheDealer)
{
    Start();
    // Drops what was noted during Start, so the list below holds the calls of ZeroSeats alone.
    server.changed.clear();
    EXPECT_EQ(seats.ZeroSeats(server), 1);
    EXPECT_EQ(server.changed, (std::vector<long> { 0, 1, 2, 3, 4 }));
    EXPECT_EQ(seats[kGameSeats]->resets, 1);
    EXPECT_EQ(seats[0]->resets, 0); // the test game's SlotChanged leaves them
}

TEST_F(TServerSeatsTest, AGameWithoutADealerHasASeatRecordEach)
{
    // The third argument 0 leaves out the dealer's record, so the range has five entries and
    // ZeroSeats has nothing to reset itself.
    TServerSeats<TTestRecord, kGameSeats, 0> noDealer;
    ASSERT_EQ(noDealer.Create([this](long seat) { return new TTestRecord(&server, seat); }, "no memory"), 1);
    EXPECT_EQ(noDealer.end() - noDealer.begin(), kGameSeats);
    Start();
    server.changed.clear();
    EXPECT_EQ(noDealer.ZeroSeats(server), 1);
    EXPECT_EQ(server.changed, (std::vector<long> { 0, 1, 2, 3, 4 }));
    for (auto& record : noDealer)
        EXPECT_EQ(record->resets, 0);
}

TEST_F(TServerSeatsTest, ALeavingPlayersStakeStaysForTheBookingAndTheSeatIsEmptied)
{
    SeatInGame(3);
    CPlayerConnection& record = *server.playerConnection[3];
    seats[3]->stake = 12.5;
    seats[3]->finalFlag = 1;
    // The stake has to be read through the given member function before the reset clears it. The
    // record shows 0 afterwards, yet the booking below still finds 12.50.
    EXPECT_EQ(seats.Leave(server, 3, &TTestRecord::Stake), 1);
    EXPECT_EQ(seats[3]->stake, 0);
    EXPECT_EQ(seats[3]->finalFlag, 0);

    // The freed seat books it; the seat of nobody is not taken into the round.
    record.playerId = 0;
    // With no player the result is 0 and the record is not reset again: its count stays at the 1
    // from Leave.
    EXPECT_EQ(seats.SeatIntoRound(server, 3, 50, 54, "CGameTable::SlotChanged:"), 0);
    EXPECT_EQ(xCashLogTexts(), Ids({ "settle {L} 12.50 50 0.00 54" }));
    EXPECT_EQ(seats[3]->resets, 1); // when he left

    // A held seat is reset and active.
    record.playerId = local;
    // Cleared first, so the 1 found below can only come from SeatIntoRound. The log still has one
    // entry after it, so the stake is not booked twice.
    record.playing = 0;
    EXPECT_EQ(seats.SeatIntoRound(server, 3, 50, 54, "CGameTable::SlotChanged:"), 1);
    EXPECT_EQ(seats[3]->resets, 2);
    EXPECT_EQ(record.playing, 1);
    EXPECT_EQ(xCashLogTexts().size(), 1u);
}

TEST_F(TServerSeatsTest, StoredRecordsComeBackOnlyWhenAllRead)
{
    for (auto& record : seats)
        record->stake = 1.5 * static_cast<double>(record->index);
    ASSERT_EQ(server.InitVarStore(256), 1);
    ASSERT_EQ(seats.Store(), 1);
    // Overwrites the stored values, so the right stakes can appear again only by way of the store.
    for (auto& record : seats)
        record->stake = -1;

    server.variableStore.Rewind();
    std::vector<TTestRecord> copies;
    // Reading goes into copies and Take moves them over in a second step, so a read that fails
    // halfway cannot leave the table with some seats restored and others not.
    ASSERT_EQ(seats.RestoreCopies(&copies, "CGameTable::RestoreGameData:"), 1) << CurrentError();
    EXPECT_EQ(seats[2]->stake, -1); // nothing taken yet
    seats.Take(copies);
    for (auto& record : seats)
        EXPECT_EQ(record->stake, 1.5 * static_cast<double>(record->index));

    // A store that ends early leaves every record as it was.
    ASSERT_EQ(server.InitVarStore(256), 1);
    // One value for six records: the first copy could be read, the second finds nothing. Seat 0
    // must keep its 1.5 * 0 = 0 and not show the 9.
    ASSERT_EQ(server.SSAddDouble(9), 1);
    server.variableStore.Rewind();
    EXPECT_EQ(seats.RestoreCopies(&copies, "CGameTable::RestoreGameData:"), 0);
    EXPECT_EQ(seats[0]->stake, 0);

    // A missing record is a table not set up; so is its store.
    seats[5].reset();
    // Slot 5 is the dealer's on this five-seat table, so a missing dealer fails the store just as
    // a missing seat would.
    EXPECT_EQ(seats.Store(), 0);
    EXPECT_EQ(seats.RestoreCopies(&copies, "CGameTable::RestoreGameData:"), 0);
    EXPECT_EQ(CurrentError(), "CGameTable::RestoreGameData: the table is not set up");
}

TEST_F(TServerSeatsTest, TableInformationHoldsTheOccupiedSeatsInOnePacket)
{
    Start();
    Seat({ 3, 1 });
    // Takes away what the seating sent, so the next look at the client sees the table packet
    // alone.
    client.Take();
    ASSERT_EQ(seats.SendTableInfo(server, "CGameTable::SendTableInfo:"), 1) << CurrentError();
    // The seats come in index order, not in the order 3, 1 in which they were taken.
    EXPECT_EQ(client.TakeNode("table"), (std::vector<std::string> { "Seat 1; Seat 3" }));

    // A seat whose chunk fails stops the packet with the table's error.
    seats[3]->failSend = true;
    // Seat 1 has already added its chunk when seat 3 fails; the whole call still returns 0, and
    // the error is the caller's prefix with the failed step behind it.
    EXPECT_EQ(seats.SendTableInfo(server, "CGameTable::SendTableInfo:"), 0);
    EXPECT_EQ(CurrentError(), "CGameTable::SendTableInfo: SendTableToPlayers failed");
}
