// The three-reel slot's client table without a window against the real
// server table in this process (play for fun): the machine taken, money
// inserted, bets and spins as the buttons make them, the slot's own win, the
// cash-out and leaving the machine; the money kept in cents everywhere. What
// every machine's client does alike is the machine skeleton's test.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CVZClientTable.h"
#include "CVZServerTable.h"
#include "common/game/machine/CMachineClientMachine.h"
#include "common/testing/CScriptedDB.h"
#include "common/testing/TMachineClientHarness.h"
#include "corekit/testing/TestGlobals.h"

namespace {

constexpr long kTableId = 1080007;
constexpr double kCash = 1000;
constexpr long kSeat = 2;

class CVzClientTest : public TMachineClientHarness<CVZServerTable, CVZClientTable> {
protected:
    CVzClientTest()
        : TMachineClientHarness({ "Vera", kCash, kTableId, 4000, 20 })
    {
    }
};

TEST_F(CVzClientTest, TakeInsertSpinToAWinCashOutAndLeave)
{
    // Stop 21 is symbol 6 on every reel: three alike, win id 9, 5000 coins
    // for three coins.
    Start(21);
    EXPECT_DOUBLE_EQ(client->GetVirtualMoney(kSeat), kCash);
    client->SetCurrentChip(3);
    ASSERT_EQ(client->Press(kCtlInsertMoney), 1) << xCurrentErrorText();
    EXPECT_EQ(Own().GetCredits(), 20);
    EXPECT_DOUBLE_EQ(client->GetVirtualMoney(kSeat), 995);
    // The server keeps the credits; money moves only with the plays.
    ASSERT_TRUE(RunUntil([&] { return server.credits[kSeat] == 20; }));

    ASSERT_EQ(client->Press(kCtlBetMax), 1);
    ASSERT_TRUE(RunUntil([&] { return client->GetSpinsSeen() == 1; })) << xCurrentErrorText();
    EXPECT_EQ(Own().GetWinId(), 9);
    EXPECT_EQ(Own().GetWinAmount(), 5000);
    EXPECT_EQ(Own().GetCredits(), 20 - 3 + 5000);
    EXPECT_EQ(Own().GetBet(), 0);
    EXPECT_EQ(Own().GetLastBet(), 3);
    for (long reel = 0; reel < 3; ++reel)
        EXPECT_EQ(Own().GetStop(reel), 21);

    ASSERT_EQ(client->Press(kCtlCashOut), 1) << xCurrentErrorText();
    EXPECT_EQ(Own().GetCredits(), 0);
    EXPECT_DOUBLE_EQ(client->GetVirtualMoney(kSeat), 995 + 5017 * 0.25);
    ASSERT_TRUE(RunUntil([&] { return client->GetOwnMachine() == -1; }));
    EXPECT_DOUBLE_EQ(xTestUserCash(player), 995 + 5017 * 0.25);
    EXPECT_EQ(client->Machine(kSeat)->GetState(), kMachineIdle);
}

TEST_F(CVzClientTest, BetsFollowTheButtonsAndRefuseWhatTheCreditsCannotCover)
{
    Start(0);
    client->SetCurrentChip(1); // 0.25: one credit
    ASSERT_EQ(client->Press(kCtlInsertMoney), 1);
    ASSERT_EQ(Own().GetCredits(), 1);
    // Bet max needs three credits: refused.
    client->Press(kCtlBetMax);
    ASSERT_TRUE(RunUntil([&] { return Own().IsSpinRequested() == 0; }, 3));
    EXPECT_EQ(Own().GetBet(), 0);
    EXPECT_EQ(Own().GetCredits(), 1);
    client->Press(kCtlBetOne);
    client->Press(kCtlBetOne); // no credit left: nothing
    EXPECT_EQ(Own().GetBet(), 1);
    EXPECT_EQ(Own().GetCredits(), 0);
    client->Press(kCtlSpin);
    ASSERT_TRUE(RunUntil([&] { return client->GetSpinsSeen() == 1; })) << xCurrentErrorText();
    // Stop 0 is a blank everywhere: no win; the stake is gone.
    EXPECT_EQ(Own().GetWinId(), 0);
    EXPECT_EQ(Own().GetCredits(), 0);
    EXPECT_EQ(Own().GetLastBet(), 1);
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kCash - 0.25);
    // Repeat last bet without credits is refused.
    client->Press(kCtlRepeatBet);
    EXPECT_EQ(Own().GetBet(), 0);
}

TEST_F(CVzClientTest, CycleBetStartsAgainAtOneAndRepeatBetRestakes)
{
    Start(0);
    client->SetCurrentChip(2); // 1.00: four credits
    client->Press(kCtlInsertMoney);
    for (int i = 0; i < 3; ++i)
        client->Press(kCtlBetOne);
    EXPECT_EQ(Own().GetBet(), 3);
    EXPECT_EQ(Own().GetCredits(), 1);
    client->Press(kCtlBetOne);
    EXPECT_EQ(Own().GetBet(), 1);
    EXPECT_EQ(Own().GetCredits(), 3);
    client->Press(kCtlBetOne);
    client->Press(kCtlSpin);
    ASSERT_TRUE(RunUntil([&] { return client->GetSpinsSeen() == 1; })) << xCurrentErrorText();
    EXPECT_EQ(Own().GetLastBet(), 2);
    EXPECT_EQ(Own().GetCredits(), 2);
    client->Press(kCtlRepeatBet);
    EXPECT_EQ(Own().GetBet(), 2);
    EXPECT_EQ(Own().GetCredits(), 0);
    EXPECT_EQ(Own().GetLastBet(), 0);
}

} // namespace
