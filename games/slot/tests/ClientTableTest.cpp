// The three-reel slot's client table without a window against the real
// server table in this process (play for fun): the machine taken, money
// inserted, bets and spins as the buttons make them, the win, the cash-out
// and leaving the machine; the money kept in cents everywhere.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CVZClientTable.h"
#include "CVZServerTable.h"
#include "common/game/machine/CMachineClientMachine.h"
#include "common/testing/CScriptedDB.h"
#include "common/testing/ClientTableHarness.h"
#include "common/testing/TMachineTableHarness.h"
#include "corekit/testing/TestGlobals.h"
#include "corekitcomm/CCommNode.h"

namespace {

constexpr long kTableId = 1080007;
constexpr double kCash = 1000;
constexpr long kSeat = 2;

class CVzClientTest : public CClientTableHarness<CVZServerTable, CVZClientTable> {
protected:
    CVzClientTest()
        : CClientTableHarness({ "Vera", kCash, kTableId, 4000, 20 })
    {
    }

    // The server with the test coin values (0.25 first) and reels that stop
    // at `stop` each; the player joins and takes machine `seat`.
    void Start(long stop, long seat = kSeat)
    {
        server.SetBetLimits(kTestCoinValues);
        server.SetCoinIndex(0);
        server.SetStopDraw([stop](long, long) { return stop; });
        OpenTables();
        ASSERT_TRUE(RunUntil([&] { return client->playerIdsReceived && client->timeDiffDone == 1; }));
        ASSERT_EQ(client->SetWantToAllocSlot(seat + 1), 1) << xCurrentErrorText();
        ASSERT_TRUE(RunUntil([&] { return client->GetOwnMachine() == seat && Own().GetState() == kMachinePlaying; }));
        ASSERT_TRUE(RunUntil([&] { return client->GetVirtualMoney(seat) > 0; }));
    }
    // A spin broadcast of machine `seat` written straight onto the server's
    // table node, as a broken or hostile peer could send it.
    void SendSpin(long seat, long bet, long credits, const long* stops)
    {
        CCommNode* node = server.tableNode;
        ASSERT_EQ(node->SendInit(), 1);
        ASSERT_EQ(server.SendEnterPlayerData(node, seat, player, "vzbrc_spin"), 1);
        ASSERT_EQ(node->NewItem("vzdata_spin_bet", KLONG, bet, KEND), 1);
        ASSERT_EQ(node->NewItem("vzdata_spin_credits", KLONG, credits, KEND), 1);
        ASSERT_EQ(node->NewItem("vzdata_spin_winid", KLONG, 0L, KEND), 1);
        ASSERT_EQ(node->NewItem("vzdata_spin_winamount", KLONG, 0L, KEND), 1);
        ASSERT_EQ(node->NewItem("vzdata_spin_handlepull", KLONG, 0L, KEND), 1);
        ASSERT_EQ(node->NewItem("vzdata_special_virtualmoney", KDOUBLE, 12.5, KEND), 1);
        ASSERT_EQ(
            node->NewItem("vzdata_spin_reel_positions", KLONG, stops[0], KLONG, stops[1], KLONG, stops[2], KEND), 1);
        ASSERT_EQ(server.SendExitPlayerData(node), 1);
        ASSERT_EQ(node->SendVIVUPacket(), 1);
    }
    CMachineClientMachine& Own()
    {
        return *client->Machine(client->GetOwnMachine() >= 0 ? client->GetOwnMachine() : kSeat);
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

TEST_F(CVzClientTest, LeavingTheTableWithCreditsIsRefusedUntilCashedOut)
{
    Start(0);
    client->SetCurrentChip(2);
    client->Press(kCtlInsertMoney);
    EXPECT_EQ(client->MayLeave(), 0);
    client->Press(kCtlCashOut);
    EXPECT_EQ(client->MayLeave(), 1);
    ASSERT_TRUE(RunUntil([&] { return client->GetOwnMachine() == -1; }));
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kCash);
}

TEST_F(CVzClientTest, ABroadcastOfAMachineBeyondTheTableIsDroppedAndPlayGoesOn)
{
    Start(0);
    const long stops[3] = { 1, 2, 3 };
    SendSpin(7, 1, 10, stops);
    SendSpin(-2, 1, 10, stops);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(Pass());
    EXPECT_NE(xCurrentErrorText().find("packet with a bad machine dropped"), std::string::npos) << xCurrentErrorText();
    for (long machine = 0; machine < kMachineSeats; ++machine)
        EXPECT_EQ(client->Machine(machine)->GetCredits(), 0) << machine;
    // The table still plays.
    client->SetCurrentChip(2);
    client->Press(kCtlInsertMoney);
    client->Press(kCtlBetOne);
    client->Press(kCtlSpin);
    ASSERT_TRUE(RunUntil([&] { return client->GetSpinsSeen() == 1; })) << xCurrentErrorText();
}

TEST_F(CVzClientTest, AnotherPlayersSpinPlaysOnHisMachineWithOutOfRangeFiguresMended)
{
    Start(0);
    // Machine 1 in play as another player's (the framework's allocation).
    ASSERT_EQ(client->HandleAllocate(1, player + 100, 1), 1);
    const long stops[3] = { 30, 4, 5 };
    SendSpin(1, 9, -4, stops);
    ASSERT_TRUE(
        RunUntil([&] { return client->Machine(1)->GetLastBet() == 0 && client->Machine(1)->GetStop(1) == 4; }, 50))
        << xCurrentErrorText();
    CMachineClientMachine& other = *client->Machine(1);
    EXPECT_EQ(other.GetBet(), 3);
    EXPECT_EQ(other.GetCredits(), 0);
    EXPECT_EQ(other.GetStop(0), 0);
    EXPECT_DOUBLE_EQ(client->GetVirtualMoney(1), 12.5);
    // The player's own machine is untouched.
    EXPECT_EQ(Own().GetCredits(), 0);
}

} // namespace
