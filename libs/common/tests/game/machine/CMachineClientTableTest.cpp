// The machine skeleton's client half on the minimal reel game of these
// tests, headless against the skeleton's reel table in this process (play
// for fun): what every machine game's client does alike is tested here
// once. A machine taken, money in, a spin to a win, the cash-out and
// leaving; leaving refused while the machine holds credits; the row of
// machines in view as the player looks along it; broadcasts of machines the
// table does not have, and another player's spin with figures beyond the
// game, mended; the error texts naming the game's own machine class.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TtMachineGame.h"
#include "common/game/machine/CMachineClientMachine.h"
#include "common/game/machine/CMachineScreen.h"
#include "common/testing/CScriptedDB.h"
#include "common/testing/TMachineClientHarness.h"
#include "corekit/testing/TestGlobals.h"
#include "corekitcomm/CCommNode.h"

namespace {

constexpr long kTableId = 1090001;
constexpr double kCash = 1000;
constexpr long kSeat = 2;

class CMachineClientTableTest : public TMachineClientHarness<CTtReelServerTable, CTtClientTable> {
protected:
    CMachineClientTableTest()
        : TMachineClientHarness({ "Vera", kCash, kTableId, 4000, 20 })
    {
    }

    // A spin broadcast of machine `seat` written straight onto the server's
    // table node, as a broken or hostile peer could send it.
    void SendSpin(long seat, long bet, long credits, const long* stops)
    {
        CCommNode* node = server.tableNode;
        ASSERT_EQ(node->SendInit(), 1);
        ASSERT_EQ(server.SendEnterPlayerData(node, seat, player, "ttbrc_spin"), 1);
        ASSERT_EQ(node->NewItem("ttdata_spin_bet", KLONG, bet, KEND), 1);
        ASSERT_EQ(node->NewItem("ttdata_spin_credits", KLONG, credits, KEND), 1);
        ASSERT_EQ(node->NewItem("ttdata_spin_winid", KLONG, 0L, KEND), 1);
        ASSERT_EQ(node->NewItem("ttdata_spin_winamount", KLONG, 0L, KEND), 1);
        ASSERT_EQ(node->NewItem("ttdata_spin_handlepull", KLONG, 0L, KEND), 1);
        ASSERT_EQ(node->NewItem("ttdata_virtualmoney", KDOUBLE, 12.5, KEND), 1);
        ASSERT_EQ(
            node->NewItem("ttdata_spin_reel_positions", KLONG, stops[0], KLONG, stops[1], KLONG, stops[2], KEND), 1);
        ASSERT_EQ(server.SendExitPlayerData(node), 1);
        ASSERT_EQ(node->SendVIVUPacket(), 1);
    }
    // The places of machines 0 to 3 (the screen's placements).
    std::vector<long> Places()
    {
        std::vector<long> places;
        for (long machine = 0; machine < kMachineSeats; ++machine)
            places.push_back(client->Machine(machine)->GetPlacement());
        return places;
    }
};

TEST_F(CMachineClientTableTest, TakeInsertSpinToAWinCashOutAndLeave)
{
    Start(kTtStopOne);
    EXPECT_DOUBLE_EQ(client->GetVirtualMoney(kSeat), kCash);
    client->SetCurrentChip(3); // 5.00: twenty coins of 0.25
    ASSERT_EQ(client->Press(kCtlInsertMoney), 1) << xCurrentErrorText();
    EXPECT_EQ(Own().GetCredits(), 20);
    EXPECT_DOUBLE_EQ(client->GetVirtualMoney(kSeat), 995);
    // The server keeps the credits; money moves only with the plays.
    ASSERT_TRUE(RunUntil([&] { return server.credits[kSeat] == 20; }));

    ASSERT_EQ(client->Press(kCtlBetMax), 1);
    ASSERT_TRUE(RunUntil([&] { return client->GetSpinsSeen() == 1; })) << xCurrentErrorText();
    // Three 1s pay twice the bet: six coins for three.
    EXPECT_EQ(Own().GetWinId(), 1);
    EXPECT_EQ(Own().GetWinAmount(), 6);
    EXPECT_EQ(Own().GetCredits(), 20 - 3 + 6);
    EXPECT_EQ(Own().GetBet(), 0);
    EXPECT_EQ(Own().GetLastBet(), 3);
    for (long reel = 0; reel < kTtReels; ++reel)
        EXPECT_EQ(Own().GetStop(reel), kTtStopOne);
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kCash + 3 * 0.25);

    ASSERT_EQ(client->Press(kCtlCashOut), 1) << xCurrentErrorText();
    EXPECT_EQ(Own().GetCredits(), 0);
    EXPECT_DOUBLE_EQ(client->GetVirtualMoney(kSeat), 995 + 23 * 0.25);
    ASSERT_TRUE(RunUntil([&] { return client->GetOwnMachine() == -1; }));
    EXPECT_DOUBLE_EQ(xTestUserCash(player), 995 + 23 * 0.25);
    EXPECT_EQ(client->Machine(kSeat)->GetState(), kMachineIdle);
}

TEST_F(CMachineClientTableTest, LeavingTheTableWithCreditsIsRefusedUntilCashedOut)
{
    Start(kTtStopBlank);
    client->SetCurrentChip(2);
    client->Press(kCtlInsertMoney);
    EXPECT_EQ(client->MayLeave(), 0);
    client->Press(kCtlCashOut);
    EXPECT_EQ(client->MayLeave(), 1);
    ASSERT_TRUE(RunUntil([&] { return client->GetOwnMachine() == -1; }));
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kCash);
}

TEST_F(CMachineClientTableTest, ABroadcastOfAMachineBeyondTheTableIsDroppedAndPlayGoesOn)
{
    Start(kTtStopBlank);
    const long stops[kTtReels] = { 1, 2, 3 };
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

TEST_F(CMachineClientTableTest, AnotherPlayersSpinPlaysOnHisMachineWithOutOfRangeFiguresMended)
{
    Start(kTtStopBlank);
    // Machine 1 in play as another player's (the framework's allocation).
    ASSERT_EQ(client->HandleAllocate(1, player + 100, 1), 1);
    // A bet beyond bet max, negative credits and a stop beyond the strip.
    const long stops[kTtReels] = { 30, 2, 3 };
    SendSpin(1, 9, -4, stops);
    ASSERT_TRUE(
        RunUntil([&] { return client->Machine(1)->GetLastBet() == 0 && client->Machine(1)->GetStop(1) == 2; }, 50))
        << xCurrentErrorText();
    CMachineClientMachine& other = *client->Machine(1);
    EXPECT_EQ(other.GetBet(), kTtMaxBet);
    EXPECT_EQ(other.GetCredits(), 0);
    EXPECT_EQ(other.GetStop(0), 0);
    EXPECT_EQ(other.GetStop(2), 3);
    EXPECT_DOUBLE_EQ(client->GetVirtualMoney(1), 12.5);
    // The player's own machine is untouched.
    EXPECT_EQ(Own().GetCredits(), 0);
}

TEST_F(CMachineClientTableTest, TheViewScrollsOneMachineAtATimeBetweenTheEndsUntilAMachineIsTaken)
{
    OpenTables();
    ASSERT_TRUE(RunUntil([&] { return client->playerIdsReceived && client->timeDiffDone == 1; }));
    constexpr long kOff = kScreenOffWindow, kLeft = kScreenLeft, kRight = kScreenRight, kMiddle = kScreenMiddle;
    struct TStep {
        long press;
        long shown;
        std::vector<long> places;
    };
    // The scroll-up button looks to the right (the next higher machine),
    // scroll-down to the left.
    const TStep steps[] = {
        { 0, 1, { kLeft, kMiddle, kRight, kOff } }, { kCtlScrollUp, 2, { kOff, kLeft, kMiddle, kRight } },
        { kCtlScrollUp, 3, { kOff, kOff, kLeft, kMiddle } },
        { kCtlScrollUp, 3, { kOff, kOff, kLeft, kMiddle } }, // the last machine: it stays
        { kCtlScrollDown, 2, { kOff, kLeft, kMiddle, kRight } },
        { kCtlScrollDown, 1, { kLeft, kMiddle, kRight, kOff } }, { kCtlScrollDown, 0, { kMiddle, kRight, kOff, kOff } },
        { kCtlScrollDown, 0, { kMiddle, kRight, kOff, kOff } }, // the first machine: it stays
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.press);
        if (step.press)
            client->Press(step.press);
        EXPECT_EQ(client->GetShownMachine(), step.shown);
        EXPECT_EQ(client->GetViewMachine(), step.shown);
        EXPECT_EQ(Places(), step.places);
    }
    // Machine 0 taken: it stays in the middle and the view no longer
    // scrolls.
    ASSERT_EQ(client->Press(kCtlTakeMachine), 1) << xCurrentErrorText();
    ASSERT_TRUE(RunUntil([&] { return client->GetOwnMachine() == 0; }));
    client->Press(kCtlScrollUp);
    EXPECT_EQ(client->GetViewMachine(), 0);
    EXPECT_EQ(Places(), (std::vector<long> { kMiddle, kRight, kOff, kOff }));
}

TEST_F(CMachineClientTableTest, AMachinesErrorTextsNameTheGamesOwnMachineClass)
{
    Start(kTtStopBlank);
    CMachineClientMachine& empty = *client->Machine(3);
    ASSERT_EQ(empty.GetState(), kMachineIdle);
    EXPECT_EQ(empty.SpinClickHandler(), 0);
    EXPECT_EQ(xCurrentErrorText().rfind("CTtClientMachine::SpinClickHandler(), ", 0), 0u) << xCurrentErrorText();
}

} // namespace
