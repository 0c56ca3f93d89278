// The server table's round with the five-seat test game, the scripted client
// ends of this process's player and the fake clock.
#include <gtest/gtest.h>

#include "common/table/CPlayerConnection.h"
#include "common/table/server/CServerCreateTable.h"
#include "common/table/xTableItems.h"
#include "common/testing/ServerTableTestSupport.h"
#include "corekit/SGlobals.h"

namespace {

// Each test steps the round by hand: time moves only through FakeClock::Advance, and Passes(n)
// gives the server n turns. A step normally takes one pass, so the state moves from idle to new
// round, bets, time-outs, table info and game, then on to the next round. client.Take() hands out
// the packets gathered since the last call, so a test empties it before the step it wants to
// check.
class CServerTableRoundTest : public CServerTableTest {
protected:
    // From the round's start to betting.
    void OpenBetting()
    {
        Passes(1);
        ASSERT_EQ(server.roundState, kRoundBets);
        // Drops the opening packets, so that the next Take shows only what betting brings.
        client.Take();
    }
    // The bet time (20 s) plus 10 s pass, and one more millisecond.
    void RunOutOfTime()
    {
        FakeClock::Advance(30001);
        // This pass only closes betting. The missed bets are dealt with in the following pass, so
        // a caller needs one more before it looks at seats or time-out counts.
        Passes(1);
        ASSERT_EQ(server.roundState, kRoundTimeOuts);
    }
    const CPlayerConnection& SeatOf(long seat) const { return *server.playerConnection[seat]; }
};

// The packet carries the clock's reading at the pass that sent it, so `now` must be taken before
// the clock is advanced again.
std::string NewRoundLine(uint32_t now)
{
    return "table: Command NewRound; TimeOut 20; ServerTime " + std::to_string(now);
}

} // namespace

TEST_F(CServerTableRoundTest, RoundSendsItsPacketsInOrderAndClosesWhenAllHaveBet)
{
    Start();
    ASSERT_TRUE(client.RequestTimeDiff(local));
    Passes(1);
    client.Take();
    EXPECT_EQ(server.roundState, kRoundIdle);

    // The seat is granted, and in the same pass the idle table begins a round.
    ASSERT_TRUE(client.SlotRequest(kChunkAllocateSlot, local, 2));
    Passes(1);
    EXPECT_EQ(client.Take(),
        Ids({ "alloc: AllocateSlotAnswer; Slot 2; Id {L}; Answer 1", "player: MJ; D 2 100.000000",
            "player: T; D 0; D 0; D 1; D 0; D 0", "player: IC; D 2 5 2 local",
            "status: SlotAllocStatus; SlotStatus 0; SlotStatus 0; SlotStatus 1; SlotStatus 0; "
            "SlotStatus 0",
            "player: M; D 0.000000; D 0.000000; D 100.000000; D 0.000000; D 0.000000",
            "player: T; D 0; D 0; D 1; D 0; D 0" }));
    EXPECT_EQ(server.roundState, kRoundNewRound);
    EXPECT_EQ(server.zeroTables, 1);

    FakeClock::Advance(250);
    Passes(1);
    EXPECT_EQ(client.Take(),
        (std::vector<std::string> {
            "table: ChangeClientState 1", NewRoundLine(FakeClock::Now()), "table: ChangeClientState 2" }));
    EXPECT_EQ(server.roundState, kRoundBets);
    // Only the three table packets above are stored; the seat, player and status packets of the
    // earlier pass are not counted.
    EXPECT_EQ(server.storedPackets.GetCount(), 3u);

    // The only player bets: betting closes at once, long before the time.
    FakeClock::Advance(1000);
    ASSERT_TRUE(client.Bet(local, 2, 10));
    Passes(1);
    // Seat 2's entry went to 1 when the seat was taken and falls back to 0 with the bet.
    EXPECT_EQ(client.Take(), (std::vector<std::string> { "player: T; D 0; D 0; D 0; D 0; D 0" }));
    EXPECT_EQ(server.roundState, kRoundTimeOuts);
    EXPECT_EQ(server.HasChangedState(), 1);
    // About 29000 of the 30000 ms remain, so it was the bet that closed the betting and not the
    // clock.
    EXPECT_GT(server.TimeLeft(), 20000);

    Passes(1); // time-outs: he bet, nothing to say
    EXPECT_TRUE(client.Take().empty());
    EXPECT_EQ(server.roundState, kRoundTableInfo);
    EXPECT_EQ(SeatOf(2).timeOuts, 0);

    Passes(1);
    EXPECT_EQ(client.Take(),
        (std::vector<std::string> {
            "player: T; D 0; D 0; D 0; D 0; D 0", "table: ChangeClientState 3", "table: TableInfo" }));
    EXPECT_EQ(server.roundState, kRoundGame);

    Passes(1); // the game settles and begins the next round
    EXPECT_EQ(client.Take(),
        Ids({ "table: Settled 1", "player: M; D 0.000000; D 0.000000; D 100.000000; D 0.000000; D 0.000000",
            "player: T; D 0; D 0; D 1; D 0; D 0" }));
    // The 3 packets of the opening plus ChangeClientState 3, TableInfo and Settled 1 make 6. The
    // new round has begun, but its own opening has not been sent yet, so the old packets are still
    // there.
    EXPECT_EQ(server.storedPackets.GetCount(), 6u);
    EXPECT_EQ(SeatOf(2).betFlag, 0);

    Passes(1); // the store begins again with the new round
    EXPECT_EQ(client.Take().size(), 3u);
    // 3 and not 9: the opening replaces the last round's packets, and ChangeClientState 1 is the
    // first again.
    EXPECT_EQ(server.storedPackets.GetCount(), 3u);
    const std::string& first = server.storedPackets.Get(0);
    EXPECT_EQ(SummarizePacket(first.c_str(), static_cast<long>(first.size())), "ChangeClientState 1");
}

TEST_F(CServerTableRoundTest, BettingClosesWhenTheTimeIsUpAndTheLateSeatIsDropped)
{
    Start();
    Seat({ 0 });
    // Player A has no scripted client here, so the server seats him directly, and his bet flag is
    // set by hand below.
    ASSERT_EQ(server.SendAllocateSlot(1, playerA), 1) << CurrentError();
    OpenBetting();
    ASSERT_EQ(server.SetBetFlag(1, 1), 1); // A's bet, as the game takes it
    client.Take();

    // 29999 ms leaves 1 ms and 30000 leaves 0, both still open; betting closes at 30001. The
    // closing pass itself sends nothing.
    FakeClock::Advance(29999);
    Passes(1);
    FakeClock::Advance(1); // 30000 ms: exactly the time, not past it
    Passes(1);
    EXPECT_EQ(server.roundState, kRoundBets);
    FakeClock::Advance(1);
    Passes(1);
    EXPECT_EQ(server.roundState, kRoundTimeOuts);
    EXPECT_TRUE(client.Take().empty());

    // Seat 0 goes at its first missed bet, as no higher maximum of time-outs is set here. Seat 1
    // has its bet flag, so its count stays 0.
    Passes(1);
    EXPECT_EQ(client.Take(),
        Ids({ "alloc: DeallocateSlot; Slot 0; Id {L}; Reason 0",
            "status: SlotAllocStatus; SlotStatus 0; SlotStatus 1; SlotStatus 0; SlotStatus 0; "
            "SlotStatus 0" }));
    EXPECT_EQ(SeatOf(0).playerId, 0u);
    EXPECT_EQ(SeatOf(1).playerId, playerA);
    EXPECT_EQ(SeatOf(1).timeOuts, 0);
    EXPECT_EQ(server.roundState, kRoundTableInfo);
}

TEST_F(CServerTableRoundTest, SecondSeatsWithoutABetAreFreedAtHalfTime)
{
    Start();
    // The player's first seat is his main one; 1 and 3 become second seats. Seat 1 gets no bet,
    // which also keeps betting open until half time.
    Seat({ 0, 1, 3 });
    EXPECT_EQ(SeatOf(0).secondSeat, 0);
    EXPECT_EQ(SeatOf(1).secondSeat, 1);
    EXPECT_EQ(SeatOf(3).secondSeat, 1);
    OpenBetting();
    ASSERT_TRUE(client.Bet(local, 0, 10));
    ASSERT_TRUE(client.Bet(local, 3, 10));
    Passes(2);
    client.Take();

    // 10000 ms of betting leave 20000 ms: the half-time mark.
    FakeClock::Advance(9999);
    Passes(1);
    EXPECT_TRUE(client.Take().empty());
    EXPECT_EQ(server.HasChangedState(), 0);
    FakeClock::Advance(1);
    Passes(1);
    EXPECT_EQ(client.Take(),
        Ids({ "alloc: DeallocateSlot; Slot 1; Id {L}; Reason 0",
            "status: SlotAllocStatus; SlotStatus 1; SlotStatus 0; SlotStatus 0; SlotStatus 1; "
            "SlotStatus 0" }));
    EXPECT_EQ(server.halfwayDone, 1);
    EXPECT_EQ(SeatOf(3).playerId, local) << "a second seat with a bet stays";

    // With seat 1 gone only seats 0 and 3 are left, both with bets, so betting closes with 20000
    // ms still to run.
    Passes(1); // every seat left has bet
    EXPECT_EQ(server.roundState, kRoundTimeOuts);
}

TEST_F(CServerTableRoundTest, PlayerIsDroppedAfterTheMaximumOfRoundsWithoutABet)
{
    server.SetMaxTimeOuts(2);
    // With hold set the table stays in the game state until BeginNewRound is called, so each turn
    // of the loop is exactly one round.
    server.hold = 1;
    Start();
    Seat({ 0 });
    // Rounds: no bet, a bet, no bet, no bet.
    const bool bets[] = { false, true, false, false };
    // The expected count after each round, -1 for a freed seat. With a maximum of 2, a miss gives
    // 1, the bet sets it back to 0, the next miss gives 1 again and the second in a row reaches 2
    // and frees the seat. Only misses in a row add up.
    const long counts[] = { 1, 0, 1, -1 };
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        // Seating the player already began the first round.
        if (round > 0) {
            ASSERT_EQ(server.BeginNewRound(), 1);
        }
        OpenBetting();
        if (bets[round]) {
            ASSERT_TRUE(client.Bet(local, 0, 5));
            Passes(1);
        } else {
            RunOutOfTime();
        }
        // Both branches end with betting closed, by the bet or by the clock; this pass counts the
        // miss or clears the count.
        Passes(1);
        if (counts[round] >= 0) {
            EXPECT_EQ(SeatOf(0).playerId, local);
            EXPECT_EQ(SeatOf(0).timeOuts, counts[round]);
        } else {
            EXPECT_EQ(SeatOf(0).playerId, 0u);
            EXPECT_EQ(client.Take().front(), Ids({ "alloc: DeallocateSlot; Slot 0; Id {L}; Reason 0" })[0]);
        }
        // One pass for the table info and one for the game's turn, which hold keeps from starting
        // another round.
        Passes(2);
        ASSERT_EQ(server.roundState, kRoundGame);
    }
}

TEST_F(CServerTableRoundTest, SeatsSwapWhenOnlyTheSecondSeatHasABet)
{
    auto* db = new CFailingDB;
    server.db = db;
    // With a maximum of 3, one miss would not cost a seat. Seat 0 is therefore freed because it
    // ends up as a second seat without a bet.
    server.SetMaxTimeOuts(3);
    Start();
    Seat({ 0, 2 });
    // Forgets the writes made while seating, so that only those of the swap and the freeing
    // remain.
    db->updates.clear();
    OpenBetting();
    ASSERT_TRUE(client.Bet(local, 2, 10));
    Passes(1);
    RunOutOfTime();
    client.Take();

    Passes(1);
    // The seats swap roles (the icons say so), then the unbet one, now the
    // second seat, is freed.
    EXPECT_EQ(client.Take(),
        Ids({ "player: IC; D 0 5 6 local", "player: IC; D 2 5 2 local",
            "alloc: DeallocateSlot; Slot 0; Id {L}; Reason 0",
            "status: SlotAllocStatus; SlotStatus 0; SlotStatus 0; SlotStatus 1; SlotStatus 0; "
            "SlotStatus 0" }));
    const std::string table = std::to_string(kTestTableId);
    // Each entry is table, seat and player, with 0 for nobody: seat 0 is emptied, seat 2 written
    // for the player, and seat 0 emptied once more when it is freed.
    EXPECT_EQ(db->updates,
        (std::vector<std::string> { table + " 0 0", table + " 2 " + std::to_string(local), table + " 0 0" }));
    EXPECT_EQ(SeatOf(2).playerId, local);
    EXPECT_EQ(SeatOf(2).secondSeat, 0);
    EXPECT_EQ(SeatOf(0).playerId, 0u);
}

TEST_F(CServerTableRoundTest, ServerSleepHoldsTheGameAndCapsTheLoopWait)
{
    Start();
    Seat({ 1 });
    OpenBetting();
    ASSERT_TRUE(client.Bet(local, 1, 10));
    server.sleepOnce = 5000;
    // Three passes lead through the close of betting, the time-outs and the table info; the
    // fourth, below, is the game's first turn, which starts the sleep.
    Passes(3);
    ASSERT_EQ(server.roundState, kRoundGame);
    Passes(1);
    EXPECT_EQ(server.gameHandlerCalls, 1);
    EXPECT_EQ(server.sleeping, 1);

    FakeClock::Advance(4999);
    // Cleared first, so that the cap seen below comes from this pass: 5000 - 4999 leaves 1 ms.
    glb->maxWaitSet = 0;
    Passes(1);
    EXPECT_EQ(server.gameHandlerCalls, 1);
    EXPECT_EQ(glb->maxWaitSet, 1);
    EXPECT_EQ(glb->maxWait, 1) << "the loop does not sleep past the table's time";

    FakeClock::Advance(2);
    Passes(1); // the sleep ends; the game's turn comes with the next pass
    EXPECT_EQ(server.sleeping, 0);
    EXPECT_EQ(server.gameHandlerCalls, 1);
    Passes(1);
    EXPECT_EQ(server.gameHandlerCalls, 2);
}

TEST_F(CServerTableRoundTest, FrozenTimerReportsItsFullTime)
{
    Start();
    // In restore mode TimeLeft ignores the 3000 ms gone by and gives the full 7000. During a sleep
    // it counts down all the same: 7000 - 3000 = 4000.
    server.SetRestoreMode(1);
    server.SetTimeoutTime(7000, -1);
    server.StartTimer();
    FakeClock::Advance(3000);
    EXPECT_EQ(server.TimeLeft(), 7000);
    server.sleeping = 1;
    EXPECT_EQ(server.TimeLeft(), 4000);
}

TEST_F(CServerTableRoundTest, OnlyADeadlineAheadCapsTheLoopWait)
{
    // A deadline already passed must not hold the loop to short waits while
    // the table waits for a player.
    struct Case {
        uint32_t elapsed;
        long maxWaitSet;
        long maxWait;
    };
    const Case cases[] = { { 0, 1, 7000 }, { 6990, 1, 10 }, { 7000, 1, 0 }, { 7001, 0, 0 }, { 60000, 0, 0 } };
    for (const Case& c : cases) {
        // The timer starts afresh for each case, so the elapsed times do not add up.
        server.SetTimeoutTime(7000, -1);
        server.StartTimer();
        FakeClock::Advance(c.elapsed);
        glb->maxWaitSet = 0;
        glb->maxWait = 0;
        // No pass runs here: the TimeLeft call itself sets the cap, so the two fields must be
        // cleared before it. At 7000 ms the time left is 0 and still caps the wait; at 7001 it is
        // -1 and sets nothing.
        EXPECT_EQ(server.TimeLeft(), 7000 - static_cast<long>(c.elapsed)) << c.elapsed;
        EXPECT_EQ(glb->maxWaitSet, c.maxWaitSet) << c.elapsed;
        EXPECT_EQ(glb->maxWait, c.maxWait) << c.elapsed;
    }
}

TEST_F(CServerTableRoundTest, ReservedTableEndsWhenItsCreatorNeverArrives)
{
    server.SetReserveId(playerA);
    Start();
    FakeClock::Advance(120000);
    Passes(1);
    EXPECT_EQ(server.roundState, kRoundIdle);
    FakeClock::Advance(1);
    // Called directly because the result matters: 0 means the table ends. At exactly 120000 ms it
    // was still waiting.
    EXPECT_EQ(server.ServerHandler(), 0);
    EXPECT_EQ(CurrentError(), "CServerTableBase::ServerHandler: Going down since client timed out when creating table");
    EXPECT_EQ(client.Take(),
        Ids({ "alloc: Exit; Id {A}",
            "status: SlotAllocStatus; SlotStatus 0; SlotStatus 0; SlotStatus 0; SlotStatus 0; "
            "SlotStatus 0" }));
}

TEST_F(CServerTableRoundTest, ACreatorWhoArrivedHasTheHandshakesWaitNotTheArrivalsWait)
{
    server.SetReserveId(local);
    Start();
    // The request in the creator's own name is what marks him as arrived; from then on
    // kStartWaitMs is the limit.
    ASSERT_TRUE(client.RequestTimeDiff(local));
    Passes(1);
    EXPECT_EQ(server.creatorArrived, 1);
    // The limit is exact here too: the table still waits at kStartWaitMs and ends one millisecond
    // later.
    FakeClock::Advance(CServerCreateTable::kStartWaitMs);
    Passes(1);
    EXPECT_EQ(server.roundState, kRoundIdle);
    FakeClock::Advance(1);
    EXPECT_EQ(server.ServerHandler(), 0);
    // The creator's own reason stays in the error.
    EXPECT_EQ(CurrentError(),
        "CServerTableBase::ServerHandler: Error in tableCreator->Handler: "
        "CServerCreateTable::Handler: Creator did not handshake within the maximum wait time!");
}
