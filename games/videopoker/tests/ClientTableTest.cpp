// Video poker's client table without a window against the real server table
// in this process (play for fun): the machine taken, money inserted, the
// deal, the holds, the draw and its pay, the cash-out, the buttons the
// player is offered in each state, other players' hands, and requests that
// cannot be sent leaving the machine as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CQFClientMachine.h"
#include "CQFClientTable.h"
#include "CQFServerMachine.h"
#include "CQFServerTable.h"
#include "QfBroadcasts.h"
#include "common/testing/CCheatDeck.h"
#include "common/testing/ClientTableHarness.h"
#include "common/testing/TMachineTableHarness.h"
#include "corekit/testing/TestGlobals.h"
#include "corekitcomm/CCommNode.h"

namespace {

constexpr long kTableId = 7003;
constexpr double kCash = 1000;
constexpr long kSeat = 2;
// A pair of jacks first; held, the draw brings a third jack.
constexpr const char* kJacks = "Jd Jc 2h 5s 8c Jh 9s 4d";

class CQfClientTest : public CClientTableHarness<CQFServerTable, CQFClientTable> {
protected:
    CQfClientTest()
        : CClientTableHarness({ "Quinn", kCash, kTableId, 4000, 20 })
    {
    }

    // The server with the test coin values (0.25 first) dealing `cards` in
    // order; the player joins and takes machine kSeat.
    void Start(const char* cards = kJacks)
    {
        const std::vector<long> ids = xCardIds(cards);
        server.SetDeckMaker([ids] { return new CCheatDeck(ids); });
        server.SetBetLimits(kTestCoinValues);
        server.SetCoinIndex(0);
        OpenTables();
        ASSERT_TRUE(RunUntil([&] { return client->playerIdsReceived && client->timeDiffDone == 1; }));
        ASSERT_EQ(client->SetWantToAllocSlot(kSeat + 1), 1) << xCurrentErrorText();
        ASSERT_TRUE(RunUntil([&] { return client->GetOwnMachine() == kSeat && Own().GetState() == kMachinePlaying; }));
        ASSERT_TRUE(RunUntil([&] { return client->GetVirtualMoney(kSeat) > 0; }));
    }
    // A $5 chip: 20 credits of 0.25, kept by the server.
    void Insert20()
    {
        client->SetCurrentChip(3);
        ASSERT_EQ(client->Press(kCtlInsertMoney), 1) << xCurrentErrorText();
        ASSERT_TRUE(RunUntil([&] { return server.credits[kSeat] == 20; }));
    }
    // Presses `control` and runs until the cards of a request have turned.
    void PressAndWait(long control)
    {
        const long seen = client->GetSpinsSeen();
        ASSERT_EQ(client->Press(control), 1) << xCurrentErrorText();
        ASSERT_TRUE(RunUntil([&] { return client->GetSpinsSeen() > seen; })) << xCurrentErrorText();
    }
    CQFClientMachine& Own() { return *client->QfMachine(kSeat); }
    std::vector<long> Cards(long machine)
    {
        std::vector<long> cards;
        for (long i = 0; i < kQfHandCards; ++i)
            cards.push_back(client->QfMachine(machine)->GetCard(i));
        return cards;
    }
    // The enabled machine buttons among those a player may see.
    std::string Enabled()
    {
        std::string out;
        const long ids[] = { kCtlRepeatBet, kCtlSpin, kCtlBetOne, kCtlBetMax, kCtlInsertMoney, kCtlCashOut, 210, 211,
            212, 213, 214, 215, 219 };
        for (long id : ids)
            if (client->IsMachineButtonEnabled(id))
                out += (out.empty() ? "" : " ") + std::to_string(id);
        return out;
    }
    // Broadcasts of another player's machine `seat`.
    void SendDealFirst(long seat, long bet, long credits, long winId, const long* cards)
    {
        ASSERT_EQ(xSendQfDealFirst(server, { seat, player + 100 }, bet, credits, winId, cards), 1);
    }
    void SendDealFinal(long seat, long credits, long winId, long won, double money, const long* cards)
    {
        ASSERT_EQ(xSendQfDealFinal(server, { seat, player + 100 }, credits, winId, won, money, cards), 1);
    }
    void SendHold(long seat, long flags) { ASSERT_EQ(xSendQfHold(server, { seat, player + 100 }, flags), 1); }
};

TEST_F(CQfClientTest, InsertBetMaxHoldTwoDrawToThreeJacksAndCashOut)
{
    Start();
    Insert20();
    EXPECT_EQ(Own().GetCredits(), 20);
    EXPECT_DOUBLE_EQ(client->GetVirtualMoney(kSeat), kCash - 5);

    PressAndWait(kCtlBetMax);
    EXPECT_EQ(Own().GetState(), kQfClientHolding);
    EXPECT_EQ(Own().GetBet(), 5);
    EXPECT_EQ(Own().GetCredits(), 15);
    EXPECT_EQ(Cards(kSeat), xCardIds("Jd Jc 2h 5s 8c"));
    EXPECT_EQ(Own().GetWinId(), kQfWinJacksOrBetter); // the dealt hand's class, lit before the draw

    // Holding the two jacks: the first two cards' bits.
    ASSERT_EQ(client->Press(kQfCtlHold + 0), 1) << xCurrentErrorText();
    ASSERT_EQ(client->Press(kQfCtlCard + 1), 1) << xCurrentErrorText();
    EXPECT_EQ(Own().GetHolds(), 0x18);
    ASSERT_TRUE(RunUntil([&] { return static_cast<CQFServerMachine*>(server.Machine(kSeat))->holds == 0x18; }, 20));

    PressAndWait(kCtlSpin);
    EXPECT_EQ(Own().GetState(), kMachinePlaying);
    EXPECT_EQ(Cards(kSeat), xCardIds("Jd Jc Jh 9s 4d"));
    EXPECT_EQ(Own().GetWinId(), 4); // three of a kind
    EXPECT_EQ(Own().GetWinAmount(), 15);
    EXPECT_EQ(Own().GetCredits(), 15 + 15);
    EXPECT_EQ(Own().GetBet(), 0);
    EXPECT_EQ(Own().GetLastBet(), 5);
    EXPECT_EQ(Own().GetHolds(), 0);
    // The stake booked at the deal, the win at the draw.
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kCash - 1.25 + 3.75);

    ASSERT_EQ(client->Press(kCtlCashOut), 1) << xCurrentErrorText();
    EXPECT_EQ(Own().GetCredits(), 0);
    EXPECT_DOUBLE_EQ(client->GetVirtualMoney(kSeat), kCash + 2.5);
    ASSERT_TRUE(RunUntil([&] { return client->GetOwnMachine() == -1; }));
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kCash + 2.5);
    EXPECT_EQ(client->QfMachine(kSeat)->GetState(), kMachineIdle);
}

TEST_F(CQfClientTest, TheButtonsFollowTheMachinesState)
{
    // Nothing pays, before or after the draw.
    Start("2d 7c 9h 4s Kc 3h 8s 5d Qh 6c");
    EXPECT_EQ(Enabled(), "157 158") << "ready without credits: money in and cash out";
    Insert20();
    EXPECT_EQ(Enabled(), "151 152 157 158");
    client->Press(kCtlBetOne);
    EXPECT_EQ(Enabled(), "150 151 152 157 158");
    PressAndWait(kCtlSpin);
    EXPECT_EQ(Enabled(), "150 210 211 212 213 214 215 219") << "holding: the draw and the holds only";
    // What the buttons refuse in this state changes nothing.
    const long refused[] = { kCtlBetOne, kCtlBetMax, kCtlRepeatBet, kCtlCashOut, kCtlInsertMoney };
    for (long control : refused)
        client->Press(control);
    EXPECT_EQ(Own().GetBet(), 1);
    EXPECT_EQ(Own().GetCredits(), 19);
    EXPECT_EQ(Own().GetState(), kQfClientHolding);
    PressAndWait(kCtlSpin);
    // No win: the last bet can be staked again.
    EXPECT_EQ(Own().GetWinId(), 0);
    EXPECT_EQ(Enabled(), "123 151 152 157 158");
    client->Press(kCtlRepeatBet);
    EXPECT_EQ(Own().GetBet(), 1);
    EXPECT_EQ(Own().GetCredits(), 18);
    EXPECT_EQ(Enabled(), "150 151 152 157 158");
    // While a request is on its way every machine button is off.
    ASSERT_EQ(client->Press(kCtlSpin), 1);
    ASSERT_TRUE(Pass());
    ASSERT_EQ(Own().IsSpinning(), 1);
    EXPECT_EQ(Enabled(), "");
}

TEST_F(CQfClientTest, BetOneCyclesAtFiveAndHoldsAreRefusedOutsideAHand)
{
    Start();
    Insert20();
    for (int i = 0; i < 5; ++i)
        client->Press(kCtlBetOne);
    EXPECT_EQ(Own().GetBet(), 5);
    EXPECT_EQ(Own().GetCredits(), 15);
    client->Press(kCtlBetOne);
    EXPECT_EQ(Own().GetBet(), 1);
    EXPECT_EQ(Own().GetCredits(), 19);
    EXPECT_EQ(client->Press(kQfCtlHold + 2), 0);
    EXPECT_NE(xCurrentErrorText().find("HoldClick(), wrong state!"), std::string::npos) << xCurrentErrorText();
    EXPECT_EQ(Own().GetHolds(), 0);
}

TEST_F(CQfClientTest, HoldingTheFirstAndLastCardsSendsTheirBitsAndTheServerKeepsThem)
{
    Start();
    Insert20();
    client->Press(kCtlBetOne);
    PressAndWait(kCtlSpin);
    client->Press(kQfCtlHold + 0);
    client->Press(kQfCtlHold + 4);
    client->Press(kQfCtlHold + 2);
    client->Press(kQfCtlHold + 2); // marked and cleared again
    EXPECT_EQ(Own().GetHolds(), 0x11);
    PressAndWait(kCtlSpin);
    // The first and last cards stayed; the three between came from the deck.
    EXPECT_EQ(Cards(kSeat), xCardIds("Jd Jh 9s 4d 8c"));
}

TEST_F(CQfClientTest, RequestsThatCannotBeSentLeaveTheMachineAndTheMoneyAsTheyWere)
{
    Start();
    Insert20();
    CCommNode* node = client->tableNode;
    client->tableNode = nullptr;
    // Money in: the chip stays outside the machine.
    client->SetCurrentChip(2);
    EXPECT_EQ(client->Press(kCtlInsertMoney), 0);
    EXPECT_EQ(Own().GetCredits(), 20);
    EXPECT_DOUBLE_EQ(client->GetVirtualMoney(kSeat), kCash - 5);
    // Cash-out: the coins stay in the machine.
    client->Press(kCtlBetOne);
    EXPECT_EQ(client->Press(kCtlCashOut), 0);
    EXPECT_EQ(Own().GetCredits(), 19);
    EXPECT_EQ(Own().GetBet(), 1);
    EXPECT_DOUBLE_EQ(client->GetVirtualMoney(kSeat), kCash - 5);
    EXPECT_EQ(client->IsMachineButtonEnabled(kCtlCashOut), 1);
    // The deal: nothing asked, the old cards still shown.
    client->tableNode = node;
    PressAndWait(kCtlSpin);
    const std::vector<long> dealt = Cards(kSeat);
    client->Press(kQfCtlHold + 1);
    client->tableNode = nullptr;
    EXPECT_EQ(client->Press(kQfCtlHold + 3), 0);
    EXPECT_EQ(Own().GetHolds(), 0x08) << "the mark that was not sent is taken back";
    ASSERT_EQ(client->Press(kCtlSpin), 1);
    EXPECT_EQ(Own().SpinClickHandler(), 0);
    EXPECT_EQ(Cards(kSeat), dealt);
    EXPECT_EQ(Own().GetHolds(), 0x08);
    EXPECT_EQ(Own().IsSpinning(), 0);
    EXPECT_EQ(client->IsMachineButtonEnabled(kCtlSpin), 1);
    client->tableNode = node;
    PressAndWait(kCtlSpin);
    EXPECT_EQ(Own().GetState(), kMachinePlaying);
    EXPECT_NEAR(server.credits[kSeat] * 0.25 + client->GetVirtualMoney(kSeat), xTestUserCash(player), 0.001)
        << "the money outside the machine and its credits add up to the account";
}

TEST_F(CQfClientTest, AnotherPlayersHandPlaysOnHisMachineWithOutOfRangeFiguresMended)
{
    Start();
    ASSERT_EQ(client->HandleAllocate(1, player + 100, 1), 1);
    const long cards[5] = { 0, 13, 60, -7, 51 };
    SendDealFirst(1, 7, -3, 99, cards);
    ASSERT_TRUE(RunUntil([&] { return client->QfMachine(1)->GetState() == kQfClientHolding; }, 50))
        << xCurrentErrorText();
    CQFClientMachine& other = *client->QfMachine(1);
    EXPECT_EQ(other.GetBet(), 5);
    EXPECT_EQ(other.GetCredits(), 0);
    EXPECT_EQ(other.GetWinId(), 0);
    EXPECT_EQ(Cards(1), std::vector<long>({ 0, 13, -1, -1, 51 }));
    // His holds show on his machine; the player's own are untouched.
    SendHold(1, 0x1f | 0x40);
    ASSERT_TRUE(RunUntil([&] { return other.GetHolds() != 0; }, 50)) << xCurrentErrorText();
    EXPECT_EQ(other.GetHolds(), 0x1f);
    EXPECT_EQ(Own().GetHolds(), 0);
    EXPECT_EQ(Own().GetCredits(), 0);
}

TEST_F(CQfClientTest, TheNeighboursTakenSeatsLightTheirSignsAndNeverTheHoldLampsOfCardsZeroAndOne)
{
    Start();
    ASSERT_EQ(client->GetViewMachine(), kSeat);
    ASSERT_EQ(client->HandleAllocate(kSeat + 1, player + 100, 1), 1);
    ASSERT_EQ(client->UpdatePlayerIcons(), 1);
    EXPECT_EQ(client->IsControlVisible(161), 1) << "the right seat's sign";
    EXPECT_EQ(client->IsControlVisible(160), 0);
    ASSERT_EQ(client->HandleAllocate(kSeat - 1, player + 101, 1), 1);
    ASSERT_EQ(client->UpdatePlayerIcons(), 1);
    EXPECT_EQ(client->IsControlVisible(160), 1) << "the left seat's sign";
    for (long lamp : { 162L, 163L })
        EXPECT_EQ(client->IsControlVisible(lamp), 0) << lamp;
    ASSERT_EQ(client->HandleDeallocate(kSeat + 1, player + 100), 1);
    EXPECT_EQ(client->IsControlVisible(161), 0);
}

TEST_F(CQfClientTest, ABroadcastInTheWrongStateIsAnError)
{
    Start();
    ASSERT_EQ(client->HandleAllocate(1, player + 100, 1), 1);
    SendHold(1, 3);
    ASSERT_TRUE(server.ServerHandler());
    xUpdateObjTimers();
    ASSERT_EQ(client->tableNode->IsDataAvailable(), 1);
    EXPECT_EQ(client->ProcessIncommingData(), 0);
    EXPECT_NE(xCurrentErrorText().find("machine didn't process message correct!"), std::string::npos)
        << xCurrentErrorText();
    EXPECT_EQ(client->QfMachine(1)->GetHolds(), 0);
    EXPECT_EQ(client->QfMachine(1)->GetState(), kMachinePlaying);
}

} // namespace

namespace {

class CQfRestoreTest : public CQfClientTest {
protected:
    // The player's client goes down; a new one joins the running table in
    // restore mode and replays what the table showed.
    void Crash()
    {
        client->ExitTable();
        client.reset();
        client = std::make_unique<CQFClientTable>();
        client->SetPlayerId(player);
        client->SetBotMode(1);
        ASSERT_EQ(client->InitTable(kTableId, 0, 0, 0, 0), 1) << xCurrentErrorText();
        client->SetCreateMode(0);
        client->SetRestoreMode(1);
    }
};

TEST_F(CQfRestoreTest, AHandRestoredWhileHoldingShowsItsCardsAndHoldsAndDrawsOn)
{
    Start();
    Insert20();
    client->Press(kCtlBetOne);
    client->Press(kCtlBetOne);
    PressAndWait(kCtlSpin);
    client->Press(kQfCtlHold + 0);
    client->Press(kQfCtlHold + 1);
    ASSERT_TRUE(RunUntil([&] { return static_cast<CQFServerMachine*>(server.Machine(kSeat))->holds == 0x18; }, 20));

    Crash();
    ASSERT_TRUE(RunUntil([&] { return client->reconnectEnded != 0; })) << xCurrentErrorText();
    EXPECT_EQ(client->IsReconnecting(), 0);
    ASSERT_EQ(client->GetOwnMachine(), kSeat);
    EXPECT_EQ(Own().GetState(), kQfClientHolding);
    EXPECT_EQ(Cards(kSeat), xCardIds("Jd Jc 2h 5s 8c"));
    EXPECT_EQ(Own().GetHolds(), 0x18);
    EXPECT_EQ(Own().GetBet(), 2);
    EXPECT_EQ(Own().GetCredits(), 18);
    EXPECT_EQ(client->IsMachineButtonEnabled(kCtlSpin), 1);
    EXPECT_EQ(client->IsMachineButtonEnabled(kCtlCashOut), 0);

    PressAndWait(kCtlSpin);
    EXPECT_EQ(Cards(kSeat), xCardIds("Jd Jc Jh 9s 4d"));
    EXPECT_EQ(Own().GetWinAmount(), 6);
    EXPECT_EQ(Own().GetCredits(), 24);
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kCash - 0.5 + 1.5);
}

} // namespace

namespace {

TEST_F(CQfRestoreTest, AfterARestoreTheMoneyOutsideTheMachineLeavesOutTheStakesAlreadyBooked)
{
    Start();
    Insert20();
    client->Press(kCtlBetOne);
    client->Press(kCtlBetOne);
    PressAndWait(kCtlSpin);
    ASSERT_EQ(client->GetVirtualMoney(kSeat), kCash - 5);

    // Restored while holding: the stake of 2 coins is booked, 18 credits
    // stay in the machine.
    Crash();
    ASSERT_TRUE(RunUntil([&] { return client->reconnectEnded != 0; })) << xCurrentErrorText();
    ASSERT_EQ(Own().GetState(), kQfClientHolding);
    EXPECT_DOUBLE_EQ(client->GetVirtualMoney(kSeat), kCash - 5);
    PressAndWait(kCtlSpin);
    EXPECT_DOUBLE_EQ(client->GetVirtualMoney(kSeat), kCash - 5);

    // Restored after the hand.
    Crash();
    ASSERT_TRUE(RunUntil([&] { return client->reconnectEnded != 0; })) << xCurrentErrorText();
    EXPECT_EQ(Own().GetCredits(), 24);
    EXPECT_DOUBLE_EQ(client->GetVirtualMoney(kSeat), kCash - 5);
}

TEST_F(CQfClientTest, AtTheReplaysEndAnotherPlayersMoneyOutsideHisMachineLeavesOutTheBetOfHisLastHand)
{
    Start();
    // He has $40 outside and 8 credits in machine 1; his hand of 5 coins
    // (booked at its deal) pays nothing and his machine keeps showing the
    // bet. The server's money list then holds $40 + 8 x 0.25 for him.
    ASSERT_EQ(client->HandleAllocate(1, player + 100, 1), 1);
    const long cards[5] = { 0, 13, 30, 44, 51 };
    SendDealFirst(1, 5, 8, 0, cards);
    ASSERT_TRUE(RunUntil([&] { return client->QfMachine(1)->GetState() == kQfClientHolding; }, 50));
    SendDealFinal(1, 8, 0, 0, 40.0, cards);
    ASSERT_TRUE(RunUntil([&] { return client->QfMachine(1)->GetState() == kMachinePlaying; }, 50));
    ASSERT_EQ(client->QfMachine(1)->GetBet(), 5);
    ASSERT_DOUBLE_EQ(client->GetVirtualMoney(1), 40.0);
    client->slotStatus[1] = 1;
    client->seatMoney[1] = 42.0;
    ASSERT_EQ(client->HandleReconnectEnd(), 1) << xCurrentErrorText();
    EXPECT_DOUBLE_EQ(client->GetVirtualMoney(1), 40.0);
}

} // namespace
