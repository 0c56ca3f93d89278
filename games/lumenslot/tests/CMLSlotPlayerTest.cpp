// The poker reel machine's player model: a bet of 0 keeps the bet in force
// as the old bet; a reset empties the machine but keeps the seat and the
// cash of the last valued spin.
#include <gtest/gtest.h>

#include "CMLSlotClientPlayer.h"
#include "CMLSlotPlayer.h"

namespace {

TEST(CMLSlotPlayerTest, ABetOfNothingKeepsTheBetInForceAsTheOldBet)
{
    CMLSlotPlayer player;
    player.SetBet(3);
    EXPECT_EQ(player.bet, 3);
    EXPECT_EQ(player.oldBet, 0);
    player.SetBet(0);
    EXPECT_EQ(player.bet, 0);
    EXPECT_EQ(player.oldBet, 3);
    // Raising a bet leaves the old bet alone.
    player.SetBet(5);
    EXPECT_EQ(player.oldBet, 3);
}

TEST(CMLSlotPlayerTest, AResetEmptiesTheMachineButKeepsTheSeatAndTheSpinCash)
{
    CMLSlotPlayer player;
    player.SetSeat(2);
    player.credits = 40;
    player.cash = 12.5;
    player.spinCash = 99.0;
    player.bet = 5;
    player.oldBet = 4;
    player.winId = 7;
    player.winAmount = 25;
    player.playing = 1;
    player.spinState = 1;
    player.Reset();
    EXPECT_EQ(player.seat, 2);
    EXPECT_DOUBLE_EQ(player.spinCash, 99.0);
    EXPECT_EQ(player.credits, 0);
    EXPECT_DOUBLE_EQ(player.cash, -1.0);
    EXPECT_EQ(player.bet + player.oldBet + player.winId + player.winAmount + player.playing + player.spinState, 0);
    // A new seat starts empty too.
    player.credits = 3;
    player.SetSeat(1);
    EXPECT_EQ(player.seat, 1);
    EXPECT_EQ(player.credits, 0);
}

// The client's machine is the model with what it shows: its reset empties
// the model's figures as well.
TEST(CMLSlotPlayerTest, TheClientsMachineIsThePlayerModel)
{
    CMLSlotClientPlayer client;
    CMLSlotPlayer& model = client;
    model.credits = 9;
    model.bet = 2;
    client.cashPending = 1;
    client.Reset();
    EXPECT_EQ(model.credits, 0);
    EXPECT_EQ(model.bet, 0);
    EXPECT_EQ(client.cashPending, 0);
}

} // namespace
