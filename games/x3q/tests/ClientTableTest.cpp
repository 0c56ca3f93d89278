// The four-reel slot's client table without a window against the real
// server table in this process (play for fun): bets of one to five coins
// that the server hears of at every press, a spin to a win, the cash-out,
// repeat bet from the credits and the bet, the second money-in button, and
// other players' bets and spins as a player and a spectator see them.
#include <gtest/gtest.h>

#include <vector>

#include "CX3QClientMachine.h"
#include "CX3QClientTable.h"
#include "CX3QServerTable.h"
#include "common/testing/ClientTableHarness.h"
#include "common/testing/TMachineTableHarness.h"
#include "corekit/testing/TestGlobals.h"
#include "corekitcomm/CCommNode.h"

namespace {

constexpr long kTableId = 3004;
constexpr double kCash = 1000;
constexpr long kSeat = 2;

// The server table, keeping the bets its player sent.
class CX3qHearingServer : public CX3QServerTable {
public:
    std::vector<long> bets;

protected:
    EMachineAct ActOwn(long message, long seat, const long* values) override
    {
        if (message == kX3qMessageBet)
            bets.push_back(values[0]);
        return CX3QServerTable::ActOwn(message, seat, values);
    }
};

class CX3qClientTest : public CClientTableHarness<CX3qHearingServer, CX3QClientTable> {
protected:
    CX3qClientTest()
        : CClientTableHarness({ "Xena", kCash, kTableId, 4000, 20 })
    {
    }

    // Reels stopping at `stop` each; the player joins and, unless he only
    // watches, takes machine kSeat.
    void Start(long stop, bool take = true)
    {
        server.SetBetLimits(kTestCoinValues);
        server.SetCoinIndex(0);
        server.SetStopDraw([stop](long, long) { return stop; });
        OpenTables();
        ASSERT_TRUE(RunUntil([&] { return client->playerIdsReceived && client->timeDiffDone == 1; }));
        if (!take)
            return;
        ASSERT_EQ(client->SetWantToAllocSlot(kSeat + 1), 1) << xCurrentErrorText();
        ASSERT_TRUE(RunUntil([&] { return client->GetOwnMachine() == kSeat && Own().GetState() == kMachinePlaying; }));
        ASSERT_TRUE(RunUntil([&] { return client->GetVirtualMoney(kSeat) > 0; }));
    }
    void Insert(long chip, long credits)
    {
        client->SetCurrentChip(chip);
        ASSERT_EQ(client->Press(kCtlInsertMoney), 1) << xCurrentErrorText();
        ASSERT_TRUE(RunUntil([&] { return server.credits[kSeat] == credits; }));
    }
    void Spin()
    {
        const long seen = client->GetSpinsSeen();
        ASSERT_EQ(client->Press(kCtlSpin), 1);
        ASSERT_TRUE(RunUntil([&] { return client->GetSpinsSeen() > seen; })) << xCurrentErrorText();
    }
    void HearBets(size_t count)
    {
        ASSERT_TRUE(RunUntil([&] { return server.bets.size() >= count; }, 50)) << xCurrentErrorText();
    }
    CX3QClientMachine& Own() { return *client->X3qMachine(kSeat); }

    // Broadcasts of machine `seat` written straight onto the server's table
    // node, as another player's machine makes them.
    void SendBet(long seat, long bet)
    {
        CCommNode* node = server.tableNode;
        ASSERT_EQ(node->SendInit(), 1);
        ASSERT_EQ(server.SendEnterPlayerData(node, seat, player + 100, "x3q_brc_bet"), 1);
        ASSERT_EQ(node->NewItem("x3q_data_co_bet", KLONG, bet, KEND), 1);
        ASSERT_EQ(server.SendExitPlayerData(node), 1);
        ASSERT_EQ(node->SendVIVUPacket(), 1);
    }
    void SendSpin(long seat, long bet, long credits, long winId = 0, long firstStop = 1)
    {
        CCommNode* node = server.tableNode;
        ASSERT_EQ(node->SendInit(), 1);
        ASSERT_EQ(server.SendEnterPlayerData(node, seat, player + 100, "x3q_bcast_spin"), 1);
        ASSERT_EQ(node->NewItem("x3q_data_spin_bet", KLONG, bet, KEND), 1);
        ASSERT_EQ(node->NewItem("x3q_data_spin_credits", KLONG, credits, KEND), 1);
        ASSERT_EQ(node->NewItem("x3q_data_spin_winid", KLONG, winId, KEND), 1);
        ASSERT_EQ(node->NewItem("x3q_data_spin_winamount", KLONG, 0L, KEND), 1);
        ASSERT_EQ(node->NewItem("x3q_data_spin_handlepull", KLONG, 0L, KEND), 1);
        ASSERT_EQ(node->NewItem("x3q_data_special_virtualmoney", KDOUBLE, 40.0, KEND), 1);
        ASSERT_EQ(node->NewItem("x3q_data_spin_reel_positions", KLONG, firstStop, KLONG, 2L, KLONG, 3L, KLONG, 19L, KEND),
            1);
        ASSERT_EQ(server.SendExitPlayerData(node), 1);
        ASSERT_EQ(node->SendVIVUPacket(), 1);
    }
};

TEST_F(CX3qClientTest, InsertBetFiveSpinToFourAlikeAndCashOut)
{
    // Stop 0 shows symbol 0 on every reel: four alike, 10000 coins for five.
    Start(0);
    Insert(3, 20);
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(client->Press(kCtlBetOne), 1) << xCurrentErrorText();
    EXPECT_EQ(Own().GetBet(), 5);
    EXPECT_EQ(Own().GetCredits(), 15);
    HearBets(5);
    EXPECT_EQ(server.bets, std::vector<long>({ 1, 2, 3, 4, 5 }));
    Spin();
    EXPECT_EQ(Own().GetWinId(), 13);
    EXPECT_EQ(Own().GetWinAmount(), 10000);
    EXPECT_EQ(Own().GetCredits(), 15 + 10000);
    EXPECT_EQ(Own().GetLastBet(), 5);
    for (long reel = 0; reel < 4; ++reel)
        EXPECT_EQ(Own().GetStop(reel), 0) << reel;
    ASSERT_EQ(client->Press(kCtlCashOut), 1);
    ASSERT_TRUE(RunUntil([&] { return client->GetOwnMachine() == -1; }));
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kCash - 1.25 + 2500);
}

TEST_F(CX3qClientTest, BetOneGoesRoundFromFiveAndIsSentEvenWhenNothingChanged)
{
    Start(1);
    Insert(2, 4); // 1.00: four credits
    for (int i = 0; i < 5; ++i)
        client->Press(kCtlBetOne);
    EXPECT_EQ(Own().GetBet(), 4);
    EXPECT_EQ(Own().GetCredits(), 0);
    HearBets(5);
    EXPECT_EQ(server.bets, std::vector<long>({ 1, 2, 3, 4, 4 }));
    // The second money-in button inserts as the first.
    client->SetCurrentChip(1);
    ASSERT_EQ(client->Press(kX3qCtlInsertMoney2), 1);
    EXPECT_EQ(Own().GetCredits(), 1);
    client->Press(kCtlBetOne);
    client->Press(kCtlBetOne);
    EXPECT_EQ(Own().GetBet(), 1);
    EXPECT_EQ(Own().GetCredits(), 4);
    HearBets(7);
    EXPECT_EQ(server.bets.back(), 1);
}

TEST_F(CX3qClientTest, RepeatBetTakesTheCreditsAndTheBetOnTheMachine)
{
    // Stop 1 pays nothing.
    Start(1);
    Insert(2, 4);
    client->SetCurrentChip(1);
    client->Press(kCtlInsertMoney);
    ASSERT_EQ(Own().GetCredits(), 5);
    client->Press(kCtlBetMax);
    ASSERT_TRUE(RunUntil([&] { return client->GetSpinsSeen() == 1; })) << xCurrentErrorText();
    ASSERT_EQ(Own().GetCredits(), 0);
    ASSERT_EQ(Own().GetLastBet(), 5);
    client->SetCurrentChip(2);
    client->Press(kCtlInsertMoney);
    EXPECT_EQ(Own().RepeatBet(), 0) << "four credits do not cover five";
    EXPECT_EQ(Own().GetBet(), 0);
    client->Press(kCtlBetOne);
    client->Press(kCtlBetOne);
    client->SetCurrentChip(1);
    client->Press(kCtlInsertMoney);
    ASSERT_EQ(Own().GetCredits(), 3);
    EXPECT_EQ(Own().RepeatBet(), 1);
    EXPECT_EQ(Own().GetBet(), 5);
    EXPECT_EQ(Own().GetCredits(), 0);
    EXPECT_EQ(Own().GetLastBet(), 5);
    Spin();
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kCash - 2.5);
}

TEST_F(CX3qClientTest, APlayerSeesOtherBetsOnlyOnTheMachineLeftOfHisOwn)
{
    Start(1);
    for (long seat : { 1L, 3L })
        ASSERT_EQ(client->HandleAllocate(seat, player + 100, 1), 1);
    SendBet(1, 3);
    SendBet(3, 4);
    SendBet(1, 9);
    ASSERT_TRUE(RunUntil([&] { return client->X3qMachine(1)->GetShownBet() == 5; }, 50)) << xCurrentErrorText();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Pass());
    EXPECT_EQ(client->X3qMachine(3)->GetShownBet(), 0);
    // The machine's own figures stay as the server last told them.
    EXPECT_EQ(client->X3qMachine(1)->GetBet(), 0);
    EXPECT_EQ(client->X3qMachine(1)->GetCredits(), 0);
    // His spin makes his bet his last bet.
    SendSpin(1, 4, 16);
    ASSERT_TRUE(RunUntil([&] { return client->X3qMachine(1)->GetLastBet() == 4; }, 50)) << xCurrentErrorText();
    EXPECT_EQ(client->X3qMachine(1)->GetBet(), 0);
    EXPECT_EQ(client->X3qMachine(1)->GetCredits(), 16);
}

TEST_F(CX3qClientTest, AnotherSpinKeepsTheFourReelWinIdsAndMendsStopsBeyondTheStrip)
{
    Start(1);
    ASSERT_EQ(client->HandleAllocate(1, player + 100, 1), 1);
    SendSpin(1, 5, 10, 13, 20);
    ASSERT_TRUE(RunUntil([&] { return client->X3qMachine(1)->GetLastBet() == 5; }, 50)) << xCurrentErrorText();
    EXPECT_EQ(client->X3qMachine(1)->GetWinId(), 13);
    EXPECT_EQ(client->X3qMachine(1)->GetStop(0), 0);
    EXPECT_EQ(client->X3qMachine(1)->GetStop(3), 19);
    SendSpin(1, 5, 10, 14, 1);
    ASSERT_TRUE(RunUntil([&] { return client->X3qMachine(1)->GetStop(0) == 1; }, 50)) << xCurrentErrorText();
    EXPECT_EQ(client->X3qMachine(1)->GetWinId(), 0);
}

TEST_F(CX3qClientTest, ASpectatorSeesEveryOtherBet)
{
    Start(1, false);
    for (long seat : { 1L, 3L })
        ASSERT_EQ(client->HandleAllocate(seat, player + 100, 1), 1);
    SendBet(1, 3);
    SendBet(3, 4);
    ASSERT_TRUE(RunUntil([&] {
        return client->X3qMachine(1)->GetShownBet() == 3 && client->X3qMachine(3)->GetShownBet() == 4;
    }, 50)) << xCurrentErrorText();
}

// The money-in buttons and the middle win buttons (183 to 186) as the
// player's seat and the machine in view stand.
TEST_F(CX3qClientTest, ASpectatorPutsNoMoneyInAndSeesOneWinButtonOverAPlayedMachine)
{
    Start(1, false);
    const long view = client->GetViewMachine();
    const auto winButtons = [&] {
        std::vector<long> shown;
        for (long id : { 183L, 184L, 185L, 186L })
            shown.push_back(client->IsControlVisible(id));
        return shown;
    };
    // Beside an empty machine: no money in, the win buttons dark.
    client->SetControlVisible(184, 1);
    ASSERT_EQ(client->UpdatePlayerIcons(), 1);
    EXPECT_EQ(client->IsMachineButtonEnabled(kCtlInsertMoney), 0);
    EXPECT_EQ(client->IsMachineButtonEnabled(kX3qCtlInsertMoney2), 0);
    EXPECT_EQ(winButtons(), (std::vector<long> { 0, 0, 0, 0 }));
    // Another player takes the machine in view: 185 lights, the others
    // stay as they were.
    client->SetControlVisible(184, 1);
    ASSERT_EQ(client->HandleAllocate(view, player + 100, 1), 1);
    ASSERT_EQ(client->UpdatePlayerIcons(), 1);
    EXPECT_EQ(winButtons(), (std::vector<long> { 0, 1, 1, 0 }));
    EXPECT_EQ(client->IsMachineButtonEnabled(kCtlInsertMoney), 0);
}

TEST_F(CX3qClientTest, APlayersOwnWinButtonsStayAsHisScreenLeavesThem)
{
    Start(1);
    Insert(3, 20);
    EXPECT_EQ(client->IsMachineButtonEnabled(kCtlInsertMoney), 1);
    EXPECT_EQ(client->IsMachineButtonEnabled(kX3qCtlInsertMoney2), 1);
    client->SetControlVisible(183, 1);
    ASSERT_EQ(client->UpdatePlayerIcons(), 1);
    EXPECT_EQ(client->IsControlVisible(183), 1);
    EXPECT_EQ(client->IsControlVisible(185), 0);
    EXPECT_EQ(client->IsMachineButtonEnabled(kCtlInsertMoney), 1);
}

} // namespace

// The shared machine's error texts name the four-reel slot's own machine.
TEST_F(CX3qClientTest, AMachinesErrorTextsNameTheGamesOwnMachineClass)
{
    Start(1);
    CX3QClientMachine& empty = *client->X3qMachine(3);
    ASSERT_EQ(empty.GetState(), kMachineIdle);
    EXPECT_EQ(empty.SpinClickHandler(), 0);
    EXPECT_EQ(xCurrentErrorText().rfind("CX3QClientMachine::SpinClickHandler(), ", 0), 0u) << xCurrentErrorText();
}
