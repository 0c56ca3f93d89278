// The table's part of the game store: stored and read back in every table
// state (the seats' decisions included), and damaged stores refused.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <set>

#include "TableFixture.h"
#include "common/testing/CCheatDeck.h"

namespace {

using TBytes = TStoreBytes;

class CVqStoreTest : public TGameStoreHarness<CVqTableTest, CCaribbeanPokerServerTable> {
protected:
    void OpenCopy()
    {
        OpenCopyAs(kVqTestTableId + 1, [](CCaribbeanPokerServerTable& table) { table.SetDeck(new CCheatDeck); });
    }
};

// Bytes of one seat record in the store: ante, bonus, total bet, seat,
// final flag, card count, folded, five cards, win condition, three wins,
// settlement mark, decision, settled.
constexpr size_t kRecordBytes = 8 + 4 + 8 + 4 * 4 + 5 * 4 + 4 + 3 * 8 + 3 * 4;

} // namespace

TEST_F(CVqStoreTest, EveryTableStateStoresAndReadsBackWhole)
{
    Start("5c 5d 7h 4s 2c Ad Kh 7s 4c 2d 9c 9d 9h 3s 3c Qd Qh 7c 4d 2h");
    OpenCopy();
    Seat({ 1, 3 });
    ASSERT_TRUE(Bet(1, 10, kVqBonusJackpot, 1));
    ASSERT_TRUE(Bet(3, 20, 0, 1));
    std::set<long> seen;
    bool decided = false;
    RunUntil([&] {
        if (server.roundState == kRoundGame) {
            seen.insert(server.gameState);
            const TBytes bytes = Stored(server);
            EXPECT_EQ(Restore(bytes), 1) << xCurrentErrorText();
            EXPECT_EQ(Stored(copy), bytes) << "state " << server.gameState;
            if (server.gameState == kVqStateDecisions && !server.sleeping && !decided) {
                decided = true;
                EXPECT_TRUE(Action(1, kVqActionCall));
                EXPECT_TRUE(Action(3, kVqActionFold));
            }
        }
        return seen.count(kVqStateSettle) && server.roundState == kRoundBets;
    });
    EXPECT_EQ(seen, std::set<long>({ kVqStateDeal, kVqStateOpenDecisions, kVqStateDecisions, kVqStateDealerCards,
                        kVqStateEvaluate, kVqStateSettle, kVqStateEndRound }));
}

TEST_F(CVqStoreTest, TheDecisionsComeBackWithTheRecords)
{
    Start("5c 5d 7h 4s 2c 9c 9d 9h 3s 3c Ad Kh 7s 4c 2d");
    OpenCopy();
    SeatBetAndDeal({ 1, 3 }, 10);
    ASSERT_TRUE(Action(1, kVqActionCall));
    ASSERT_TRUE(Action(3, kVqActionFold));
    RunUntil([this] { return server.players[1]->decision && server.players[3]->decision; });
    ASSERT_EQ(Restore(Stored(server)), 1) << xCurrentErrorText();
    EXPECT_EQ(copy.players[1]->decision, kVqActionCall);
    EXPECT_EQ(copy.players[3]->decision, kVqActionFold);
    EXPECT_EQ(copy.players[3]->folded, 1);
    EXPECT_EQ(copy.players[1]->ante, 10);
    EXPECT_EQ(copy.players[1]->cardCount, 5);
}

TEST_F(CVqStoreTest, DamagedStoresAreRefusedAndChangeNothing)
{
    Start("5c 5d 7h 4s 2c 9c 9d 9h 3s 3c Ad Kh 7s 4c 2d");
    OpenCopy();
    SeatBetAndDeal({ 1 }, 10);
    const TBytes good = Stored(server);
    const size_t seat1 = kRecordBytes;
    ExpectDamagesRefused(good, {
        { "negative ante", seat1, true, -10 },
        { "ante not a number", seat1, true, std::numeric_limits<double>::quiet_NaN() },
        { "wrong seat", seat1 + 20, false, 4 },
        { "final flag 2", seat1 + 24, false, 2 },
        { "six cards", seat1 + 28, false, 6 },
        { "card 52", seat1 + 36, false, 52 },
        { "decision 3", seat1 + kRecordBytes - 8, false, 3 },
        { "minimum above maximum", 6 * kRecordBytes, true, 1e9 },
    });
}

// A round restored at the decisions: the replay told the returning player a
// time that has long run out, so the decision is told again with the whole
// time and the table waits that long anew. A round restored anywhere else
// is told nothing.
TEST_F(CVqStoreTest, ARestoredDecisionIsAnnouncedAgainWithItsWholeTime)
{
    Start("5c 5d 7h 4s 2c Ad Kh 7s 4c 2d");
    SeatBetAndDeal({ 2 }, 10);
    // The crashed table's wait has run out by the time he is back.
    FakeClock::Advance(static_cast<uint32_t>(server.decisionTime + kVqDecisionGraceSeconds) * 1000 + 5000);
    ASSERT_LT(server.TimeLeft(), 0);
    Table();
    EXPECT_EQ(server.RestoreGameAlterationCallback(), 1) << xCurrentErrorText();
    const std::vector<std::string> table = Table();
    ASSERT_EQ(table.size(), 3u) << ::testing::PrintToString(table);
    EXPECT_EQ(table[0], "ChangeGameState " + std::to_string(VQGETTIMEOUTTIME));
    EXPECT_EQ(table[1].rfind("Command PlayerTimeOut; TimeOut " + std::to_string(server.decisionTime) + ";", 0), 0u)
        << table[1];
    EXPECT_EQ(table[2], "ChangeGameState " + std::to_string(VQDECIDE));
    EXPECT_EQ(server.TimeLeft(), (server.decisionTime + kVqDecisionGraceSeconds) * 1000);

    for (const long state : { kVqStateDeal, kVqStateOpenDecisions, kVqStateDealerCards, kVqStateEvaluate,
             kVqStateSettle, kVqStateEndRound }) {
        server.gameState = state;
        EXPECT_EQ(server.RestoreGameAlterationCallback(), 1) << state;
        EXPECT_TRUE(Table().empty()) << state;
    }
    server.gameState = kVqStateDecisions;
    server.roundState = kRoundBets;
    EXPECT_EQ(server.RestoreGameAlterationCallback(), 1);
    EXPECT_TRUE(Table().empty()) << "the bets of a new round are no decision";
}
