// The table's part of the game store: stored and read back in every step of
// the cycle, a booked coup that is never booked again, and damaged stores
// refused without a change.
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "TableFixture.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/xTableItems.h"
#include "common/testing/CCheatDeck.h"

namespace {

using TBytes = TStoreBytes;

// Two tables run here: the fixture's server, which plays, and a copy that Restore fills from the
// server's stored bytes. The tests open the copy before their first Restore.
class CZqtStoreTest : public TGameStoreHarness<CZqtTableTest, CMiniBaccaratServerTable> {
protected:
    // The copy stands beside the server under an id of its own. Its deck is given no cards, so a
    // card found in it after a restore came from the store.
    void OpenCopy()
    {
        OpenCopyAs(kZqtTestTableId + 1, [](CMiniBaccaratServerTable& table) {
            table.SetBetLimits(kZqtTestBetLimits);
            table.SetDeck(new CCheatDeck);
        });
    }
};

// Bytes of one seat record in the store: total bet, seat, final flag, three
// bets, settled, booked, the six amounts of its result.
constexpr size_t kRecordBytes = 8 + 4 + 4 + 3 * 8 + 4 + 4 + 6 * 8;
// Records are indexed by seat number and there is one for index 0, so seat 1 starts at byte 96.
constexpr size_t kRecords = kZqtSeats + 1;
// The table's values after the records: nine limits, player won, rounds
// dealt, six cards, then the shoe.
constexpr size_t kLimitsAt = kRecords * kRecordBytes;
// The limits take 72 bytes and the two longs after them 8, so the cards start 80 bytes past
// kLimitsAt.
constexpr size_t kCardsAt = kLimitsAt + 9 * 8 + 4 + 4;

} // namespace

TEST_F(CZqtStoreTest, EveryStepOfTheCycleStoresAndReadsBackWhole)
{
    Start("2c 3d 4h Tc 5d 9s 9c 9d");
    OpenCopy();
    ASSERT_TRUE(client.RequestTimeDiff(local));
    ASSERT_TRUE(xRunPasses(server, 1));
    for (long seat : { 1, 3 }) {
        ASSERT_TRUE(client.SlotRequest(kChunkAllocateSlot, local, seat));
        ASSERT_TRUE(xRunPasses(server, 1));
    }
    std::set<long> seen;
    bool bet = false;
    RunUntil([&] {
        if (server.roundState == kRoundGame) {
            seen.insert(server.gameState);
            // Comparing the stored bytes of both tables covers whatever the store holds, without a
            // check for each field.
            const TBytes bytes = Stored(server);
            EXPECT_EQ(Restore(bytes), 1) << xCurrentErrorText();
            EXPECT_EQ(Stored(copy), bytes) << "state " << server.gameState;
        }
        // Without the flag the bets would be sent again at each check while betting is open.
        if (server.roundState == kRoundBets && !bet) {
            bet = true;
            EXPECT_TRUE(Bet(1, { 5, 10, 0 }, 1));
            EXPECT_TRUE(Bet(3, { 0, 0, 25 }, 1));
        }
        // The table also passes kZqtStateNewGame before the deal, so the run may end there only
        // once a result has been seen.
        return seen.count(kZqtStateResult) && server.gameState == kZqtStateNewGame;
    });
    EXPECT_EQ(seen,
        std::set<long>({ kZqtStateNewGame, kZqtStateCut, kZqtStateCutWait, kZqtStateRound, kZqtStateDeal,
            kZqtStateResult, kZqtStateEnd }));
}

TEST_F(CZqtStoreTest, ABookedCoupComesBackBookedAndIsNotBookedAgain)
{
    Start("2c 3d 4h Tc 5d 9s");
    OpenCopy();
    Seat({ 2 });
    ASSERT_TRUE(Bet(2, { 0, 20, 0 }, 1));
    RunUntil([this] { return server.gameState == kZqtStateResult; });
    const std::vector<std::string> booked = CashLog();
    // The player's 2, 3 and 5 make 0, the banker's 4, ten and 9 make 3. The 20 on the banker wins
    // 19 after the five percent commission, and 39 comes back with the stake.
    ASSERT_EQ(booked, std::vector<std::string>({ "settle {L} 20.00 62 39.00 63" }));
    ASSERT_EQ(Restore(Stored(server)), 1) << xCurrentErrorText();
    const CMiniBaccaratServerPlayer& record = *copy.players[2];
    EXPECT_EQ(record.settled, 1);
    EXPECT_EQ(record.booked, 1);
    EXPECT_EQ(record.result.winAmount, 19);
    EXPECT_EQ(record.result.paid.banker, 39);
    EXPECT_EQ(copy.coup.banker[2], xCardIds("9s")[0]);
    // Settling the restored record again still reports success; a second payout would show as a
    // new line in the log.
    EXPECT_EQ(copy.players[2]->Settle(kZqtWinBanker), 1);
    EXPECT_EQ(CashLog(), booked);
    EXPECT_EQ(copy.GetPlayerTotalBet(local), 0);
}

TEST_F(CZqtStoreTest, DamagedStoresAreRefusedAndChangeNothing)
{
    Start("2c 3d 4h Tc 5d 9s");
    OpenCopy();
    Seat({ 1 });
    ASSERT_TRUE(Bet(1, { 5, 10, 0 }, 1));
    // The coup runs to its result first, so the store holds dealt cards and a settled, booked
    // record to damage.
    RunUntil([this] { return server.gameState == kZqtStateResult; });
    const TBytes good = Stored(server);
    const size_t seat1 = kRecordBytes;
    const size_t end = good.size();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // An entry holds a name, a byte offset, true for an 8-byte double or false for a 4-byte long,
    // and the bad value. The third bet, for example, lies at 8 + 4 + 4 + 16 = 32 in its record.
    // The shoe's fields are counted back from the end.
    ExpectDamagesRefused(good, {
        { "negative bet", seat1 + 16, true, -10 },
        { "bet not a number", seat1 + 24, true, nan },
        { "bet off the chip grid", seat1 + 32, true, 2.5 },
        { "wrong seat", seat1 + 8, false, 4 },
        { "final flag 2", seat1 + 12, false, 2 },
        { "settled 2", seat1 + 40, false, 2 },
        { "booked -1", seat1 + 44, false, -1 },
        { "a negative win", seat1 + 56, true, -19.5 },
        { "a limit not a number", kLimitsAt + 16, true, nan },
        { "minimum above maximum", kLimitsAt, true, 1e9 },
        { "player won 2", kLimitsAt + 72, false, 2 },
        { "card 52", kCardsAt, false, 52 },
        { "card -2", kCardsAt + 20, false, -2 },
        { "cutting seat 6", end - 16, false, 6 },
        { "cut index 313", end - 12, false, 313 },
        { "cards drawn beyond the shoe", end - 8, false, 313 },
        { "cut position -1", end - 4, false, -1 },
    });
}

TEST_F(CZqtStoreTest, AnUnknownBetLevelReadsAsTheFirstAndTheShoeIsCutAgain)
{
    Start("");
    OpenCopy();
    Seat({ 2 });
    TBytes bytes = Stored(server);
    // The bet level is the fifth long from the end, hence 20 bytes. The test limits hold three
    // levels, so 7 matches none of them.
    xPutStoreLong(bytes, bytes.size() - 20, 7);
    ASSERT_EQ(Restore(bytes), 1) << xCurrentErrorText();
    EXPECT_EQ(copy.betSign, 0);
    EXPECT_EQ(server.shoe.valid, 1);
    EXPECT_EQ(copy.shoe.valid, 0);
    EXPECT_EQ(copy.shoe.cutPosition, server.shoe.cutPosition);
}
