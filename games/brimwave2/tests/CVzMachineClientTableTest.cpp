// The pirate slot's client table without a window against the real server
// table in this process (play for fun): the machine taken, money inserted,
// bets and spins as the buttons make them, the win, the bonus, the mega
// jackpot, the cash-out and leaving; another player's machine following the
// server's messages; the money kept in cents everywhere.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "CVzMachineClientTable.h"
#include "CVzMachineServerTable.h"
#include "Zw2Draws.h"
#include "common/testing/ClientTableHarness.h"
#include "common/testing/TMachineTableHarness.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xRandom.h"
#include "corekitcomm/CCommNode.h"
#include "xZw2Outcome.h"

namespace {

constexpr long kTableId = 1090007;
constexpr double kCash = 1000;
constexpr long kSeat = 2;

// The chips: 0.25, 1, 5 and 20.
constexpr long kChipQuarter = 1;
constexpr long kChipOne = 2;
constexpr long kChipFive = 3;
constexpr long kChipTwenty = 4;

class CZw2ClientTest : public CClientTableHarness<CVzMachineServerTable, CVzMachineClientTable> {
protected:
    CZw2ClientTest()
        : CClientTableHarness({ "Vera", kCash, kTableId, 4000, 20 })
    {
    }

    // The server with the test coin values at `coinIndex`, its spins
    // drawing `draws` in turn; the player joins and takes machine `seat`.
    void Start(long coinIndex = 0, long seat = kSeat)
    {
        server.SetBetLimits(kTestCoinValues);
        server.SetCoinIndex(coinIndex);
        server.SetRandom([this](uint32_t bound) {
            if (m_draws.empty())
                return xRand(bound);
            const uint32_t value = m_draws.front();
            m_draws.pop_front();
            return value;
        });
        OpenTables();
        ASSERT_TRUE(RunUntil([&] { return client->playerIdsReceived && client->timeDiffDone == 1; }));
        if (seat == client->GetShownMachine()) {
            ASSERT_EQ(client->Press(122), 1) << xCurrentErrorText(); // take the machine in the middle
        } else {
            ASSERT_EQ(client->SetWantToAllocSlot(seat + 1), 1) << xCurrentErrorText();
        }
        ASSERT_TRUE(RunUntil([&] { return client->GetOwnMachine() == seat && Own().GetState() == kMachinePlaying; }));
        ASSERT_TRUE(RunUntil([&] { return client->GetVirtualMoney(seat) > 0; }));
    }
    void Draws(std::vector<uint32_t> values) { m_draws.assign(values.begin(), values.end()); }
    CClientMachine& Own()
    {
        return *client->Zw2Machine(client->GetOwnMachine() >= 0 ? client->GetOwnMachine() : kSeat);
    }
    long Insert(long chip)
    {
        client->SetCurrentChip(chip);
        return client->Press(kZw2CtlInsert);
    }
    // Presses `control` and runs until the spin has been shown.
    ::testing::AssertionResult SpinWith(long control)
    {
        const long seen = client->GetSpinsSeen();
        if (client->Press(control) != 1)
            return ::testing::AssertionFailure() << "press: " << xCurrentErrorText();
        return RunUntil([&] { return client->GetSpinsSeen() == seen + 1; });
    }
    // The server's credits of the player's machine, once it has taken every
    // request.
    ::testing::AssertionResult ServerCredits(long expected)
    {
        return RunUntil([&] { return server.credits[client->GetOwnMachine()] == expected; }, 50);
    }

private:
    std::deque<uint32_t> m_draws;
};

TEST_F(CZw2ClientTest, TakeInsertBetSpinToAWinCashOutAndLeave)
{
    Start();
    EXPECT_DOUBLE_EQ(client->GetVirtualMoney(kSeat), kCash);
    ASSERT_TRUE(RunUntil([&] { return client->GetJackpotSize() > 0; }, 50));
    EXPECT_DOUBLE_EQ(client->GetJackpotSize(), 5000);
    EXPECT_DOUBLE_EQ(Own().GetJackpotShown(), 5000);

    ASSERT_EQ(Insert(kChipFive), 1) << xCurrentErrorText(); // a bill: 20 coins of 0.25
    EXPECT_EQ(Own().GetCredits(), 20);
    EXPECT_DOUBLE_EQ(client->GetVirtualMoney(kSeat), 995);
    ASSERT_TRUE(ServerCredits(20));
    EXPECT_EQ(client->MayLeave(), 0);

    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(client->Press(kZw2CtlBetOne), 1);
    EXPECT_EQ(Own().GetBet(), 3);
    EXPECT_EQ(Own().GetCredits(), 17);
    // Three A at three coins: 30 coins.
    Draws({ kDrawThreeA, 0, 1, 0 });
    ASSERT_TRUE(SpinWith(kZw2CtlSpin)) << xCurrentErrorText();
    EXPECT_EQ(Own().GetWinId(), 103);
    EXPECT_EQ(Own().GetWinAmount(), 30);
    EXPECT_EQ(Own().GetCredits(), 20 - 3 + 30);
    EXPECT_EQ(Own().GetBet(), 0);
    EXPECT_EQ(Own().GetLastBet(), 3);
    EXPECT_EQ(Own().GetStop(0), 0);
    EXPECT_EQ(Own().GetStop(1), 14);
    EXPECT_EQ(Own().GetStop(2), 0);
    // The cash 1000 - 0.75 + 7.50 less the 47 coins in the machine.
    EXPECT_DOUBLE_EQ(client->GetVirtualMoney(kSeat), 995);

    ASSERT_EQ(client->Press(kZw2CtlCashOut), 1) << xCurrentErrorText();
    EXPECT_EQ(Own().GetCredits(), 0);
    EXPECT_DOUBLE_EQ(client->GetVirtualMoney(kSeat), 1006.75);
    EXPECT_EQ(client->MayLeave(), 1);
    ASSERT_TRUE(RunUntil([&] { return client->GetOwnMachine() == -1; })) << xCurrentErrorText();
    EXPECT_DOUBLE_EQ(xTestUserCash(player), 1006.75);
    EXPECT_EQ(client->Machine(kSeat)->GetState(), kMachineIdle);
}

TEST_F(CZw2ClientTest, BetMaxSpinsFourCoinsAtOnceAndRebetStakesTheLastBetAgain)
{
    Start();
    ASSERT_EQ(Insert(kChipOne), 1);
    ASSERT_EQ(Insert(kChipOne), 1);
    ASSERT_EQ(Own().GetCredits(), 8);
    Draws({ kDrawNoWin, xZw2Fill(kBlank, kBlank, kBlank) });
    ASSERT_TRUE(SpinWith(kZw2CtlBetMax)) << xCurrentErrorText();
    EXPECT_EQ(Own().GetWinId(), kZw2WinNone);
    EXPECT_EQ(Own().GetCredits(), 4);
    EXPECT_EQ(Own().GetLastBet(), 4);
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kCash - 1);

    ASSERT_EQ(client->Press(kZw2CtlRebet), 1);
    EXPECT_EQ(Own().GetBet(), 4);
    EXPECT_EQ(Own().GetCredits(), 0);
    EXPECT_EQ(Own().GetLastBet(), 0);
    // A fifth coin is no bet: the bet stays at four.
    EXPECT_EQ(client->Press(kZw2CtlBetOne), 0);
    EXPECT_NE(xCurrentErrorText().find("without credits"), std::string::npos) << xCurrentErrorText();
    EXPECT_EQ(Own().GetBet(), 4);
    Draws({ kDrawNoWin, xZw2Fill(kBlank, kBlank, kBlank) });
    ASSERT_TRUE(SpinWith(kZw2CtlHandle)) << xCurrentErrorText();
    EXPECT_EQ(Own().GetCredits(), 0);
    EXPECT_EQ(Own().GetLastBet(), 4);
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kCash - 2);

    // Neither bet max nor rebet without the credits for them.
    ASSERT_EQ(Insert(kChipQuarter), 1);
    client->Press(kZw2CtlRebet);
    client->Press(kZw2CtlBetMax);
    ASSERT_TRUE(Pass());
    EXPECT_EQ(Own().GetBet(), 0);
    EXPECT_EQ(Own().GetCredits(), 1);
    EXPECT_EQ(Own().IsSpinning(), 0);
}

TEST_F(CZw2ClientTest, ThreeJBelowFourCoinsIsShownAndItsBetKept)
{
    Start();
    ASSERT_EQ(Insert(kChipOne), 1);
    ASSERT_EQ(client->Press(kZw2CtlBetOne), 1);
    Draws({ kDrawThreeJ });
    ASSERT_TRUE(SpinWith(kZw2CtlSpin)) << xCurrentErrorText();
    EXPECT_EQ(Own().GetWinId(), kZw2WinJackpot);
    EXPECT_EQ(Own().GetWinAmount(), 1000);
    EXPECT_EQ(Own().GetCredits(), 3 + 1000);
    EXPECT_EQ(Own().GetLastBet(), 1);
    EXPECT_EQ(Own().GetBet(), 0);
    EXPECT_DOUBLE_EQ(Own().GetMegaShown(), 0);
}

TEST_F(CZw2ClientTest, ThreeJAtFourCoinsShowsTheMegaJackpotNoticeUntilItIsClicked)
{
    Start();
    ASSERT_EQ(Insert(kChipOne), 1);
    Draws({ kDrawThreeJ });
    ASSERT_TRUE(SpinWith(kZw2CtlBetMax)) << xCurrentErrorText();
    ASSERT_TRUE(RunUntil([&] { return Own().GetMegaShown() > 0; }, 50));
    EXPECT_DOUBLE_EQ(Own().GetMegaShown(), 5000);
    EXPECT_EQ(Own().GetWinAmount(), 0);
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kCash - 1 + 5000);
    EXPECT_DOUBLE_EQ(client->GetVirtualMoney(kSeat), kCash - 1 + 5000);
    client->Press(kZw2CtlMegaNotice);
    EXPECT_DOUBLE_EQ(Own().GetMegaShown(), 0);
}

TEST_F(CZw2ClientTest, BonusItemsAreCollectedUntilTheBonusPaysThenTheReelsStartAgain)
{
    Start(1); // a coin of 0.50
    ASSERT_EQ(Insert(kChipFive), 1);
    ASSERT_EQ(Own().GetCredits(), 10);
    // Two X (reel 3 blank): two items collected.
    Draws({ kDrawTwoX, 2, kBlank });
    client->Press(kZw2CtlBetOne);
    client->Press(kZw2CtlBetOne);
    ASSERT_TRUE(SpinWith(kZw2CtlSpin)) << xCurrentErrorText();
    EXPECT_EQ(Own().GetBonusFlag(0), 1);
    EXPECT_EQ(Own().GetBonusFlag(1), 1);
    EXPECT_EQ(Own().GetBonusFlag(2), 0);
    EXPECT_EQ(Own().GetBonusId(), 0);
    // The third X brings a small chest: 100 bonus coins at two coins.
    Draws({ kDrawOneX, 2, xZw2Fill(kBlank, kBlank), kDrawBonus3 });
    ASSERT_EQ(client->Press(kZw2CtlRebet), 1);
    EXPECT_EQ(Own().GetBet(), 2);
    ASSERT_TRUE(SpinWith(kZw2CtlSpin)) << xCurrentErrorText();
    EXPECT_EQ(Own().GetBonusId(), 3);
    EXPECT_EQ(Own().GetBonusWin(), 100);
    EXPECT_EQ(Own().GetCredits(), 10 - 2 - 2 + 100);
    for (long reel = 0; reel < kZw2Reels; ++reel)
        EXPECT_EQ(Own().GetBonusFlag(reel), 0) << reel;
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kCash - 2 + 50);
}

TEST_F(CZw2ClientTest, AChipWorthLessThanOneCoinAddsNothingAndTakesNothing)
{
    Start(3); // a coin of 5
    ASSERT_EQ(Insert(kChipOne), 1);
    EXPECT_EQ(Own().GetCredits(), 0);
    EXPECT_DOUBLE_EQ(client->GetVirtualMoney(kSeat), kCash);
    ASSERT_EQ(Insert(kChipTwenty), 1);
    EXPECT_EQ(Own().GetCredits(), 4);
    EXPECT_DOUBLE_EQ(client->GetVirtualMoney(kSeat), kCash - 20);
    ASSERT_TRUE(ServerCredits(4));
    // No chip chosen: nothing goes in.
    ASSERT_EQ(Insert(5), 1);
    EXPECT_EQ(Own().GetCredits(), 4);
}

TEST_F(CZw2ClientTest, LeavingWithCreditsOrAStakeIsRefusedUntilCashedOut)
{
    Start(0, 1); // the machine shown in the middle, taken by its button
    ASSERT_EQ(Insert(kChipQuarter), 1);
    ASSERT_EQ(client->Press(kZw2CtlBetOne), 1);
    ASSERT_EQ(Own().GetCredits(), 0);
    EXPECT_EQ(client->MayLeave(), 0); // the staked coin is in the machine
    ASSERT_EQ(client->Press(kZw2CtlCashOut), 1);
    EXPECT_EQ(client->MayLeave(), 1);
    ASSERT_TRUE(RunUntil([&] { return client->GetOwnMachine() == -1; }));
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kCash);
}

TEST_F(CZw2ClientTest, AnotherPlayersMachineFollowsTheServersMessages)
{
    Start();
    // Machine 1 in play as another player's (the framework's allocation).
    const unsigned long other = player + 100;
    ASSERT_EQ(client->HandleAllocate(1, other, 1), 1);
    server.credits[1] = 40;
    server.virtualMoney[1] = 12.5;
    TZw2Spin spin;
    spin.stops[0] = 0;
    spin.stops[1] = 14;
    spin.stops[2] = 0;
    spin.winId = 103;
    spin.pay = 20;
    ASSERT_EQ(server.BrCastSpinResult(1, spin, 2, 5, 1), 1) << xCurrentErrorText();
    CClientMachine& machine = *client->Zw2Machine(1);
    ASSERT_TRUE(RunUntil([&] { return machine.GetWinId() == 103; }, 50)) << xCurrentErrorText();
    EXPECT_EQ(machine.GetCredits(), 40);
    EXPECT_EQ(machine.GetBet(), 2);
    EXPECT_EQ(machine.GetWinAmount(), 20);
    EXPECT_EQ(machine.GetStop(1), 14);
    EXPECT_EQ(machine.GetBonusFlag(0), 1);
    EXPECT_EQ(machine.GetBonusFlag(1), 0);
    EXPECT_EQ(machine.GetBonusFlag(2), 1);
    EXPECT_DOUBLE_EQ(client->GetVirtualMoney(1), 12.5);
    EXPECT_EQ(client->GetSpinsSeen(), 0); // not the player's spin

    // Its cash-out empties it; the player's own machine is untouched.
    server.credits[1] = 0;
    ASSERT_EQ(client->Press(kZw2CtlInsert), 1);
    const long ownCredits = Own().GetCredits();
    CCommNode* node = server.tableNode;
    ASSERT_EQ(node->SendInit(), 1);
    ASSERT_EQ(server.SendEnterPlayerData(node, 1, other, "CashOut"), 1);
    ASSERT_EQ(node->NewItem("NumCredits", KLONG, 40L, KEND), 1);
    ASSERT_EQ(server.SendExitPlayerData(node), 1);
    ASSERT_EQ(node->SendVIVUPacket(), 1);
    ASSERT_TRUE(RunUntil([&] { return machine.GetCredits() == 0; }, 50)) << xCurrentErrorText();
    EXPECT_EQ(machine.GetBet(), 0);
    EXPECT_EQ(Own().GetCredits(), ownCredits);
}

TEST_F(CZw2ClientTest, FiguresBeyondTheGameAreShownAsNothingAndABadJackpotSizeIsAnError)
{
    Start();
    ASSERT_EQ(client->HandleAllocate(1, player + 100, 1), 1);
    CCommNode* node = server.tableNode;
    ASSERT_EQ(node->SendInit(), 1);
    ASSERT_EQ(server.SendEnterPlayerData(node, 1, player + 100, "SpinnResult"), 1);
    const long stops[3] = { 40, -1, 4 };
    ASSERT_EQ(node->NewItem("WinAmount", KLONG, -7L, KEND), 1);
    ASSERT_EQ(node->NewItem("ReelPos", KLONG, stops[0], KLONG, stops[1], KLONG, stops[2], KEND), 1);
    ASSERT_EQ(node->NewItem("WinID", KLONG, 999L, KEND), 1);
    ASSERT_EQ(node->NewItem("BonusID", KLONG, 9L, KEND), 1);
    ASSERT_EQ(node->NewItem("BonusWinAmount", KLONG, -1L, KEND), 1);
    ASSERT_EQ(node->NewItem("Credits", KLONG, -3L, KEND), 1);
    ASSERT_EQ(node->NewItem("CoinsBetted", KLONG, 9L, KEND), 1);
    ASSERT_EQ(node->NewItem("BonusItemsCollected", KLONG, 0L, KEND), 1);
    ASSERT_EQ(node->NewItem("HandlePull", KLONG, 0L, KEND), 1);
    ASSERT_EQ(node->NewItem("qfdata_special_virtualmoney", KDOUBLE, -5.0, KEND), 1);
    ASSERT_EQ(server.SendExitPlayerData(node), 1);
    ASSERT_EQ(node->SendVIVUPacket(), 1);
    CClientMachine& machine = *client->Zw2Machine(1);
    ASSERT_TRUE(RunUntil([&] { return machine.GetBet() != 0; }, 50)) << xCurrentErrorText();
    EXPECT_EQ(machine.GetBet(), 4);
    EXPECT_EQ(machine.GetWinId(), kZw2WinNone);
    EXPECT_EQ(machine.GetWinAmount(), 0);
    EXPECT_EQ(machine.GetBonusId(), 0);
    EXPECT_EQ(machine.GetBonusWin(), 0);
    EXPECT_EQ(machine.GetCredits(), 0);
    EXPECT_EQ(machine.GetStop(0), 0);
    EXPECT_EQ(machine.GetStop(1), 0);
    EXPECT_EQ(machine.GetStop(2), 4);
    EXPECT_DOUBLE_EQ(client->GetVirtualMoney(1), 0);

    // A negative jackpot size is dropped with its text; the size stays and
    // the table plays on.
    ASSERT_EQ(node->SendInit(), 1);
    ASSERT_EQ(server.SendEnterPlayerData(node, 0, 0, "MegaJackpotSize"), 1);
    ASSERT_EQ(node->NewItem("JackPotSize", KDOUBLE, -1.0, KEND), 1);
    ASSERT_EQ(server.SendExitPlayerData(node), 1);
    ASSERT_EQ(node->SendVIVUPacket(), 1);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(Pass());
    EXPECT_NE(xCurrentErrorText().find("MegaJackpot size"), std::string::npos) << xCurrentErrorText();
    EXPECT_DOUBLE_EQ(client->GetJackpotSize(), 5000);
    EXPECT_DOUBLE_EQ(client->Zw2Machine(0)->GetJackpotShown(), 5000);
    ASSERT_EQ(Insert(kChipOne), 1);
    Draws({ kDrawNoWin, xZw2Fill(kBlank, kBlank, kBlank) });
    ASSERT_TRUE(SpinWith(kZw2CtlBetMax)) << xCurrentErrorText();
}

} // namespace

namespace {

TEST_F(CZw2ClientTest, TheJackpotTextCountsUpToABiggerSizeInItsStepsAndJumpsDown)
{
    Start();
    ASSERT_TRUE(RunUntil([&] { return client->GetJackpotSize() > 0; }, 50));
    CClientMachine& machine = *client->Zw2Machine(0);
    ASSERT_DOUBLE_EQ(machine.GetJackpotShown(), 5000);
    // Four steps over two seconds: one each 500 ms.
    machine.SetJackpotCounting(4, 2000);
    ASSERT_EQ(machine.SetJackpotSize(5100.01), 1);
    EXPECT_DOUBLE_EQ(machine.GetJackpotShown(), 5000);
    ASSERT_TRUE(RunUntil([&] { return machine.GetJackpotShown() > 5000; }, 100));
    EXPECT_DOUBLE_EQ(machine.GetJackpotShown(), 5025);
    ASSERT_TRUE(RunUntil([&] { return machine.GetJackpotShown() >= 5100; }, 200));
    EXPECT_DOUBLE_EQ(machine.GetJackpotShown(), 5100.01);
    // It stops there.
    for (int i = 0; i < 60; ++i) {
        ASSERT_TRUE(Pass());
        FakeClock::Advance(20);
    }
    EXPECT_DOUBLE_EQ(machine.GetJackpotShown(), 5100.01);
    // A smaller size is shown at once; a size that is no amount is refused.
    ASSERT_EQ(machine.SetJackpotSize(20), 1);
    EXPECT_DOUBLE_EQ(machine.GetJackpotShown(), 20);
    EXPECT_EQ(machine.SetJackpotSize(-1), 0);
    EXPECT_DOUBLE_EQ(machine.GetJackpotShown(), 20);
}

} // namespace

namespace {

// The places of machines 0 to 3: 0 hidden, 1 left, 2 right, 3 middle.
std::vector<long> Places(CVzMachineClientTable& table)
{
    std::vector<long> places;
    for (long machine = 0; machine < 4; ++machine)
        places.push_back(table.ScreenPlace(machine));
    return places;
}

TEST_F(CZw2ClientTest, TheViewScrollsOneMachineAtATimeBetweenTheEndsUntilAMachineIsTaken)
{
    OpenTables();
    ASSERT_TRUE(RunUntil([&] { return client->playerIdsReceived && client->timeDiffDone == 1; }));
    // 155 looks to the right, 156 to the left.
    const long kRight = 155;
    const long kLeft = 156;
    struct TStep {
        long press;
        long shown;
        std::vector<long> places;
    };
    const TStep steps[] = {
        { 0, 1, { 1, 3, 2, 0 } }, { kRight, 2, { 0, 1, 3, 2 } }, { kRight, 3, { 0, 0, 1, 3 } },
        { kRight, 3, { 0, 0, 1, 3 } }, // the last machine: it stays
        { kLeft, 2, { 0, 1, 3, 2 } }, { kLeft, 1, { 1, 3, 2, 0 } }, { kLeft, 0, { 3, 2, 0, 0 } },
        { kLeft, 0, { 3, 2, 0, 0 } }, // the first machine: it stays
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.press);
        if (step.press)
            client->Press(step.press);
        EXPECT_EQ(client->GetShownMachine(), step.shown);
        EXPECT_EQ(Places(*client), step.places);
    }
    // Machine 0 taken by its button: it stays in the middle and the view
    // no longer scrolls.
    ASSERT_EQ(client->Press(122), 1);
    ASSERT_TRUE(RunUntil([&] { return client->GetOwnMachine() == 0; }));
    client->Press(kRight);
    EXPECT_EQ(Places(*client), (std::vector<long> { 3, 2, 0, 0 }));
}

} // namespace

namespace {

TEST_F(CZw2ClientTest, ASpinTheServerPassesOverGivesTheButtonsBackWithStakeAndCredits)
{
    Start();
    ASSERT_EQ(Insert(kChipOne), 1);
    ASSERT_TRUE(ServerCredits(4));
    ASSERT_EQ(client->Press(kZw2CtlBetOne), 1);
    ASSERT_EQ(client->Press(kZw2CtlBetOne), 1);
    // The machine on the server holds fewer coins than the stake: it passes
    // the spin over without a word.
    server.credits[kSeat] = 1;
    ASSERT_EQ(client->Press(kZw2CtlSpin), 1);
    EXPECT_EQ(Own().IsSpinning(), 1);
    ASSERT_TRUE(RunUntil([&] { return Own().IsSpinning() == 0; }, 400, 50)) << xCurrentErrorText();
    EXPECT_NE(xCurrentErrorText().find("no answer to the spin"), std::string::npos) << xCurrentErrorText();
    EXPECT_EQ(Own().GetBet(), 2);
    EXPECT_EQ(Own().GetCredits(), 2);
    EXPECT_EQ(client->GetSpinsSeen(), 0);
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kCash);
    // With the machines back in step the same stake spins.
    server.credits[kSeat] = 4;
    Draws({ kDrawNoWin, xZw2Fill(kBlank, kBlank, kBlank) });
    ASSERT_TRUE(SpinWith(kZw2CtlSpin)) << xCurrentErrorText();
    EXPECT_EQ(Own().GetCredits(), 2);
    EXPECT_EQ(Own().GetLastBet(), 2);
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kCash - 0.5);
}

} // namespace
