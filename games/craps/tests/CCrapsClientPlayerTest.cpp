// The client's seat record: what the digest of a win table leaves for the
// settlement on the table, and the rebet's saved bets.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "CCrapsClientPlayer.h"

namespace {

// Copies a position list up to its end mark, which is left out, so that a whole list can be
// compared in one check, order included. The bound on i ends the copy even if the mark is never
// met.
std::vector<long> List(const long* list)
{
    std::vector<long> positions;
    for (long i = 0; i <= kJzPositions && list[i] != kJzListEnd; ++i)
        positions.push_back(list[i]);
    return positions;
}

} // namespace

TEST(CCrapsClientPlayerTest, TheDigestSortsPaidLostAndMovingBets)
{
    CCrapsClientPlayer seat;
    ASSERT_EQ(seat.Init(nullptr, 2), 1);
    EXPECT_EQ(seat.seat, 2);
    seat.bets[kJzCome] = 10;
    seat.bets[kJzDontCome] = 5;
    seat.bets[kJzField] = 4;
    seat.bets[kJzPlace + 3] = 6;
    seat.bets[kJzComeOdds + 2] = 10;
    seat.bets[kJzAny7] = 2;
    // The win table holds codes as well as amounts: -1 for a bet that moves to its point, -2 for a
    // lost one, -3 for one returned. A positive value is what the bet gets back.
    seat.wins[kJzCome] = -1;
    seat.wins[kJzDontCome] = -1;
    seat.wins[kJzField] = -2;
    seat.wins[kJzPlace + 3] = 13;
    seat.wins[kJzComeOdds + 2] = -3;
    seat.wins[kJzAny7] = -2;
    // Two fours make 8, the fourth of the point numbers 4, 5, 6, 8, 9 and 10, hence the offset 3
    // in both targets below.
    seat.DigestWins(4, 4);
    EXPECT_EQ(seat.comeMoveAmount, 10);
    EXPECT_EQ(seat.comeMoveTarget, kJzComePoint + 3);
    EXPECT_EQ(seat.dontComeMoveAmount, 5);
    EXPECT_EQ(seat.dontComeMoveTarget, kJzDontComePoint + 3);
    // The moving code is used up by the digest, so the come bet is neither in the paid list nor in
    // the lost one.
    EXPECT_EQ(seat.wins[kJzCome], 0);
    EXPECT_EQ(List(seat.lostPositions), (std::vector<long> { kJzField, kJzAny7 }));
    EXPECT_EQ(List(seat.paidPositions), (std::vector<long> { kJzComeOdds + 2, kJzPlace + 3 }));
    // The field's 4 and the any 7's 2.
    EXPECT_EQ(seat.lostTotal, 6);
    // The returned odds come back as their bet, outside the paid total.
    EXPECT_EQ(seat.wins[kJzComeOdds + 2], 10);
    EXPECT_EQ(seat.paidTotal, 13);
}

// The roll's result of a seat, from its bets and the undigested win table:
// wins count less their stakes, lost bets count against, bets that stay,
// move or come back count for nothing.
TEST(CCrapsClientPlayerTest, TheRollsResultIsTheWinsLessStakesLessTheLostBets)
{
    struct TCase {
        const char* name;
        std::vector<std::pair<long, double>> bets; // position, bet
        // A win value includes the stake: the place bet of 5 that wins 7 has 12 here and nets 7.
        std::vector<std::pair<long, double>> wins; // position, win value
        // True once a bet is won or lost, even when the two cancel out to a net of 0; returned and
        // moving bets alone leave it false.
        bool acted;
        double net;
    };
    const TCase cases[] = {
        { "nothing on the layout", {}, {}, false, 0 },
        { "a pass line that stays on its point", { { kJzPassLine, 10 } }, { { kJzPassLine, 0 } }, false, 0 },
        { "a place five paid 7 for 5", { { kJzPlace + 1, 5 } }, { { kJzPlace + 1, 12 } }, true, 7 },
        { "a lost field", { { kJzField, 5 } }, { { kJzField, -2 } }, true, -5 },
        { "a field lost and a pass line paid", { { kJzField, 5 }, { kJzPassLine, 10 } },
            { { kJzField, -2 }, { kJzPassLine, 20 } }, true, 5 },
        { "a win that only covers a loss", { { kJzField, 10 }, { kJzBig6, 10 } }, { { kJzField, -2 }, { kJzBig6, 20 } },
            true, 0 },
        { "returned odds and a moving come bet", { { kJzComeOdds + 2, 10 }, { kJzCome, 5 } },
            { { kJzComeOdds + 2, -3 }, { kJzCome, -1 } }, false, 0 },
    };
    for (const TCase& c : cases) {
        CCrapsClientPlayer seat;
        ASSERT_EQ(seat.Init(nullptr, 0), 1);
        // Clearing zeroes the wins, so it has to come before the case's values are laid.
        seat.ClearRound();
        for (const auto& [position, bet] : c.bets)
            seat.bets[position] = bet;
        for (const auto& [position, win] : c.wins)
            seat.wins[position] = win;
        // No case expects -1, so a call that leaves net unwritten fails even where the result is
        // 0.
        double net = -1;
        EXPECT_EQ(seat.RollResult(&net), c.acted) << c.name;
        EXPECT_DOUBLE_EQ(net, c.net) << c.name;
    }
}

TEST(CCrapsClientPlayerTest, AComeBetWithoutAPointNumberDoesNotMove)
{
    CCrapsClientPlayer seat;
    seat.bets[kJzCome] = 10;
    seat.wins[kJzCome] = -1;
    // Two ones make 2, which is no point number, so the bet gets no target and its code stays in
    // the win table.
    seat.DigestWins(1, 1);
    EXPECT_EQ(seat.comeMoveTarget, 0);
    EXPECT_EQ(seat.comeMoveAmount, 0);
    EXPECT_EQ(seat.wins[kJzCome], -1);
    EXPECT_TRUE(List(seat.paidPositions).empty());
}

TEST(CCrapsClientPlayerTest, SavedBetsComeBackAndClearingEmptiesTheRound)
{
    CCrapsClientPlayer seat;
    seat.bets[kJzPassLine] = 10;
    seat.totalBet = 10;
    seat.SaveBets();
    // Emptied by hand, so that the values checked below can only come from the saved copy.
    seat.bets[kJzPassLine] = 0;
    seat.totalBet = 0;
    seat.RestoreBets();
    EXPECT_EQ(seat.bets[kJzPassLine], 10);
    EXPECT_EQ(seat.totalBet, 10);
    seat.wins[3] = 5;
    seat.paidTotal = 5;
    seat.looseAmount = 3;
    // Both words are set to show that clearing the round resets the first and keeps the second.
    seat.stateWords[0] = seat.stateWords[1] = 7;
    seat.ClearRound();
    EXPECT_EQ(seat.wins[3], 0);
    EXPECT_EQ(seat.paidTotal, 0);
    EXPECT_EQ(seat.looseAmount, 0);
    EXPECT_EQ(seat.stateWords[0], 0);
    EXPECT_EQ(seat.stateWords[1], 7);
    // Unlike clearing the round, this drops the saved bet along with the current one.
    seat.ClearBets();
    EXPECT_EQ(seat.bets[kJzPassLine], 0);
    EXPECT_EQ(seat.savedBets[kJzPassLine], 0);
}
