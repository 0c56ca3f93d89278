// The poker reel machine's server table driven by the scripted client end of
// its player, with known stops: credits inserted, the bet raised and turned,
// the stake booked at the first spin, holds, the second spin that moves the
// reels not held, the win booked before it is broadcast, the cash-out, a
// player who leaves between the spins, a booking refused at either spin, the
// requests it refuses or passes over, and the store and restore.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "CMLSlotServer.h"
#include "CMLSlotServerPlayer.h"
#include "GamePlugin.h"
#include "common/testing/CCheatDeck.h"
#include "common/testing/GameSetupChecks.h"
#include "common/testing/TMachineTableHarness.h"
#include "common/testing/TableGameLoopChecks.h"

namespace {

using TLines = std::vector<std::string>;

// Ten stops: 0 Ac, 1 Ad, 2 Kh, 3 Kh, 4 Qs, 5 9d, 6 9d, 7 8c, 8 Tc, 9 Jc.
const char* const kStrip = "Ac Ad Kh Kh Qs 9d 9d 8c Tc Jc";

TQ7ReelData TestData()
{
    TQ7ReelData data;
    data.strip = xCardIds(kStrip);
    data.reelDelay = 100;
    // A class pays its number a coin bet.
    for (long coins = 1; coins <= kQ7MaxBet; ++coins)
        for (long c = 0; c < kQ7Classes; ++c)
            data.pays[coins - 1][c] = c * coins;
    return data;
}

// The draw that moves a reel from stop `from` to stop `to` on the second
// spin (the draw names the other stops in order).
long Move(long from, long to)
{
    return to < from ? to : to - 1;
}

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

class CQ7TableTest : public TMachineTableHarness<CMLSlotServer> {
protected:
    CQ7TableTest()
        : TMachineTableHarness(kQ7TableType, 7407)
    {
    }
    void OpenMachine(long seat = 1, long coinIndex = 0)
    {
        Open(seat, coinIndex, [](CMLSlotServer& table) { table.SetReelData(TestData()); });
    }
    bool Insert(long seat, long credits, long chip = 0)
    {
        return Send("MlMoneyInsert", seat, { { "MlCredits", credits }, { "MlChipSelected", chip } });
    }
    bool Bet(long seat) { return Send("MlBet", seat, {}); }
    // The spin with its flag as the client sends it (TRUE or FALSE).
    bool Spin(long seat, bool handlePull = false)
    {
        return client.SendChunk(client.table, kChunkPrivatePlayerData, "MlSpin", local, seat,
            [&](CCommNode& node) { return node.NewItem("MlSpinHandlePull", KBOOL, handlePull, KEND) != 0; });
    }
    bool Hold(long seat, long reel, bool status = true)
    {
        return client.SendChunk(client.table, kChunkPrivatePlayerData, "MlHoldButtonChange", local, seat,
            [&](CCommNode& node) {
                return node.NewItem("MlHoldButton", KLONG, reel, KEND)
                    && node.NewItem("MlHoldButtonStatus", KBOOL, status, KEND);
            });
    }
    TLines Broadcasts() { return BroadcastsOf("Ml"); }
    CMLSlotServerPlayer& MachineAt(long seat) { return *static_cast<CMLSlotServerPlayer*>(server.Machine(seat)); }
    std::vector<long> StopsAt(long seat)
    {
        long stops[kQ7Reels];
        MachineAt(seat).Reels().GetStops(stops);
        return std::vector<long>(stops, stops + kQ7Reels);
    }
    // Credits in, three coins bet.
    void ReadyToSpin(long credits = 20, long coins = 3)
    {
        ASSERT_TRUE(Insert(1, credits));
        for (long i = 0; i < coins; ++i)
            ASSERT_TRUE(Bet(1));
        ASSERT_TRUE(Pass(1 + coins + 1));
        Broadcasts();
    }
};

} // namespace

TEST_F(CQ7TableTest, AHandBooksItsStakeAtTheFirstSpinAndItsWinAfterTheSecond)
{
    OpenMachine();
    ReadyToSpin();
    EXPECT_EQ(server.credits[1], 17);
    EXPECT_EQ(MachineAt(1).bet, 3);
    EXPECT_TRUE(CashLog().empty());
    // A bet placed and not spun holds none of his money: nothing of it is
    // stored for a restore or given back as a stake.
    EXPECT_EQ(server.GetPlayerTotalBet(local), 0.0);
    EXPECT_EQ(server.IsPlayerPlaying(local), 0);
    // Ac Ad Qs 9d 8c: a pair of aces; the aces held.
    Stops({ 0, 1, 4, 5, 7, Move(4, 1), Move(5, 2), Move(7, 3) });
    ASSERT_TRUE(Spin(1, true));
    ASSERT_TRUE(Pass());
    EXPECT_EQ(CashLog(), TLines({ "dec {L} 0.75 243" }));
    EXPECT_EQ(MachineAt(1).state, kQ7StateSpun);
    EXPECT_EQ(server.GetPlayerTotalBet(local), 0.75);
    TLines lines = Broadcasts();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(Has(lines[0], "MlSpinFirst {L} 1: MlReelPositions {0,1,4,5,7}; MlReelDelays")) << lines[0];
    EXPECT_TRUE(Has(lines[0], "MlSpinHandlePull TRUE; MlTotCredits 17; MlSpinBet 3; MlVirtualCash 995.000000}"))
        << lines[0];
    ASSERT_TRUE(Hold(1, 0));
    ASSERT_TRUE(Hold(1, 1, false)); // the server flips its own flag
    ASSERT_TRUE(Pass(2));
    EXPECT_EQ(Broadcasts(),
        TLines({ "{PlayerData MlHoldButtonChange {L} 1: MlHoldButton 0; MlHoldButtonStatus TRUE}",
            "{PlayerData MlHoldButtonChange {L} 1: MlHoldButton 1; MlHoldButtonStatus TRUE}" }));
    ASSERT_TRUE(Spin(1));
    ASSERT_TRUE(Pass());
    // Ac Ad Ad Kh Kh: a full house at three coins, 21 coins of 0.25.
    EXPECT_EQ(StopsAt(1), (std::vector<long> { 0, 1, 1, 2, 3 }));
    EXPECT_EQ(CashLog(), TLines({ "dec {L} 0.75 243", "inc {L} 5.25 244" }));
    lines = Broadcasts();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(Has(lines[0], "MlSpinAgain {L} 1: MlReelPositions {0,1,1,2,3}; MlReelDelays")) << lines[0];
    EXPECT_TRUE(Has(lines[0], "MlSpinHandlePull FALSE; MlWinID 7; MlWinAmount 21; MlTotCredits 38}")) << lines[0];
    EXPECT_EQ(MachineAt(1).state, kQ7StateReady);
    EXPECT_EQ(MachineAt(1).bet, 0);
    EXPECT_EQ(MachineAt(1).oldBet, 3);
    EXPECT_DOUBLE_EQ(xTestUserCash(local), 1004.5);
    // 1004.50 less the 38 credits in the machine.
    EXPECT_DOUBLE_EQ(server.virtualMoney[1], 995.0);
}

TEST_F(CQ7TableTest, TheBetRisesCoinByCoinAndTurnsFromFiveToOne)
{
    OpenMachine();
    ASSERT_TRUE(Insert(1, 10));
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(Bet(1));
    ASSERT_TRUE(Pass(8));
    EXPECT_EQ(MachineAt(1).bet, 1);
    EXPECT_EQ(server.credits[1], 9);
    const TLines lines = Broadcasts();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "{PlayerData MlMoneyInsert {L} 1: MlCredits 10; MlTotCredits 10; MlChipSelected 0; "
                        "MlVirtualCash 997.500000}");
    EXPECT_EQ(lines[5], "{PlayerData MlBet {L} 1: MlTotCredits 5}");
    EXPECT_EQ(lines[6], "{PlayerData MlBet {L} 1: MlTotCredits 9}");
    // A further insert adds to the credits.
    ASSERT_TRUE(Insert(1, 4, 3));
    ASSERT_TRUE(Pass());
    EXPECT_EQ(Broadcasts(),
        TLines({ "{PlayerData MlMoneyInsert {L} 1: MlCredits 4; MlTotCredits 13; MlChipSelected 3; "
                 "MlVirtualCash 996.500000}" }));
}

TEST_F(CQ7TableTest, RequestsTheMachineCannotTakeAreRefused)
{
    OpenMachine();
    struct TStep {
        std::function<bool()> send;
        const char* reason;
    };
    const TStep steps[] = {
        { [&] { return Bet(1); }, "AddBet() not enough credits to add the bet." },
        { [&] { return Spin(1); }, "no bet is set in playerobject when trying to Spin!" },
        { [&] { return Hold(1, 2); }, "player in wrong state for holdbuttonchange" },
        { [&] { return Send("MlOldBet", 1, {}); }, "the oldBet is zero, cannot set bet to that." },
        { [&] { return Send("MlBetMax", 1, {}); }, "BetMax: unable to add the bet for the player." },
        { [&] { return Insert(1, 4001); }, "AddCredtits: player has not enough money." },
        { [&] { return Insert(1, -1); }, "type=MLMONEYINSERT;credits=-1" },
        { [&] { return Insert(1, 2, 4); }, "type=MLMONEYINSERT;chip=4" },
    };
    for (const TStep& step : steps) {
        ASSERT_TRUE(step.send());
        ASSERT_TRUE(Pass());
        EXPECT_TRUE(Has(xCurrentErrorText(), step.reason)) << step.reason << ": " << xCurrentErrorText();
    }
    EXPECT_TRUE(Broadcasts().empty());
    EXPECT_EQ(server.credits[1], 0);
    // Between the spins: no insert, bet, cash-out, reel 5 or bet max.
    ReadyToSpin(20, 1);
    Stops({ 0, 1, 2, 3, 4 });
    ASSERT_TRUE(Spin(1));
    ASSERT_TRUE(Pass());
    Broadcasts();
    const TStep between[] = {
        { [&] { return Insert(1, 1); }, "wrong state for inserting money" },
        { [&] { return Bet(1); }, "wrong state for betting" },
        { [&] { return Send("MlCashOut", 1, {}); }, "wrong state for a CashOut" },
        { [&] { return Hold(1, 5); }, "type=MLHOLDBUTTONCHANGE;lHoldReel=5" },
        { [&] { return Hold(1, -1); }, "type=MLHOLDBUTTONCHANGE;lHoldReel=-1" },
        { [&] { return Send("MlBetMax", 1, {}); }, "wrong state for a BetMax" },
        { [&] { return Send("MlOldBet", 1, {}); }, "wrong state for an OldBet" },
    };
    for (const TStep& step : between) {
        ASSERT_TRUE(step.send());
        ASSERT_TRUE(Pass());
        EXPECT_TRUE(Has(xCurrentErrorText(), step.reason)) << step.reason << ": " << xCurrentErrorText();
    }
    EXPECT_TRUE(Broadcasts().empty());
    EXPECT_EQ(server.credits[1], 19);
    EXPECT_EQ(MachineAt(1).state, kQ7StateSpun);
    EXPECT_EQ(CashLog(), TLines({ "dec {L} 0.25 243" }));
}

TEST_F(CQ7TableTest, ARequestOfAnotherPlayerOrMachineIsPassedOver)
{
    const unsigned long other = xCreateTestUser("other", kCash);
    ASSERT_NE(other, 0u);
    OpenMachine();
    ReadyToSpin();
    ASSERT_TRUE(SendAs(other, "MlBet", 1, {}));
    ASSERT_TRUE(Pass());
    ASSERT_TRUE(Bet(2));
    ASSERT_TRUE(Pass());
    EXPECT_TRUE(Has(xCurrentErrorText(), "does not play machine 2")) << xCurrentErrorText();
    EXPECT_TRUE(Broadcasts().empty());
    EXPECT_EQ(MachineAt(1).bet, 3);
}

TEST_F(CQ7TableTest, BetMaxAndOldBetBetAndSpinInOne)
{
    OpenMachine();
    ReadyToSpin(20, 2);
    // Bet max: five coins and the first spin; then a second spin with no
    // holds moves every reel.
    Stops({ 0, 1, 2, 3, 4, Move(0, 5), Move(1, 6), Move(2, 7), Move(3, 8), Move(4, 9) });
    ASSERT_TRUE(Send("MlBetMax", 1, {}));
    ASSERT_TRUE(Pass());
    EXPECT_EQ(MachineAt(1).bet, 5);
    EXPECT_EQ(server.credits[1], 15);
    TLines lines = Broadcasts();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(Has(lines[0], "MlBetMax {L} 1: MlReelPositions {0,1,2,3,4}; MlReelDelays")) << lines[0];
    EXPECT_TRUE(Has(lines[0], "MlTotCredits 15; MlVirtualCash 995.000000}")) << lines[0];
    ASSERT_TRUE(Spin(1));
    ASSERT_TRUE(Pass());
    // 9d 9d 8c Tc Jc: nothing.
    EXPECT_EQ(StopsAt(1), (std::vector<long> { 5, 6, 7, 8, 9 }));
    EXPECT_EQ(MachineAt(1).winId, kQ7Nothing);
    EXPECT_EQ(CashLog(), TLines({ "dec {L} 1.25 243" }));
    EXPECT_EQ(MachineAt(1).oldBet, 5);
    // The old bet: five coins again.
    Stops({ 2, 3, 2, 3, 2 });
    Broadcasts();
    ASSERT_TRUE(Send("MlOldBet", 1, {}));
    ASSERT_TRUE(Pass());
    lines = Broadcasts();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(Has(lines[0], "MlOldBet {L} 1: MlReelPositions {2,3,2,3,2}; MlReelDelays")) << lines[0];
    EXPECT_TRUE(Has(lines[0], "MlTotCredits 10; MlSpinBet 5; MlVirtualCash")) << lines[0];
    // Five kings of hearts held: five identical cards, 14 a coin.
    for (long reel = 0; reel < kQ7Reels; ++reel)
        ASSERT_TRUE(Hold(1, reel));
    ASSERT_TRUE(Spin(1));
    ASSERT_TRUE(Pass(7));
    EXPECT_EQ(StopsAt(1), (std::vector<long> { 2, 3, 2, 3, 2 }));
    EXPECT_EQ(MachineAt(1).winId, kQ7FiveIdentical);
    EXPECT_EQ(MachineAt(1).winAmount, 70);
    EXPECT_EQ(server.credits[1], 80);
    EXPECT_EQ(CashLog(), TLines({ "dec {L} 1.25 243", "dec {L} 1.25 243", "inc {L} 17.50 244" }));
    // A new round's request drops nothing the table needs.
    ASSERT_TRUE(Send("MlNewRound", 1, {}));
    ASSERT_TRUE(Pass());
}

TEST_F(CQ7TableTest, ACashOutEmptiesTheMachineWithoutABooking)
{
    OpenMachine();
    ReadyToSpin(20, 2);
    ASSERT_TRUE(Send("MlCashOut", 1, {}));
    ASSERT_TRUE(Pass());
    EXPECT_EQ(Broadcasts(), TLines({ "{PlayerData MlCashOut {L} 1: MlVirtualCash 1000.000000}" }));
    EXPECT_EQ(server.credits[1], 0);
    EXPECT_EQ(MachineAt(1).bet, 0);
    EXPECT_EQ(MachineAt(1).oldBet, 2);
    EXPECT_TRUE(CashLog().empty());
    EXPECT_DOUBLE_EQ(xTestUserCash(local), 1000.0);
}

TEST_F(CQ7TableTest, APlayerWhoLeavesBetweenTheSpinsHasHisHandSpunAndBooked)
{
    OpenMachine();
    ReadyToSpin(20, 2);
    // Kh Kh Kh Qs 9d with the kings held: the second spin brings Kh Kh.
    Stops({ 2, 3, 2, 4, 5, Move(4, 3), Move(5, 2) });
    ASSERT_TRUE(Spin(1));
    for (long reel = 0; reel < 3; ++reel)
        ASSERT_TRUE(Hold(1, reel));
    ASSERT_TRUE(Pass(5));
    Leave(1);
    // Five identical kings at two coins: 28 coins of 0.25.
    EXPECT_EQ(CashLog(), TLines({ "dec {L} 0.50 243", "inc {L} 7.00 244" }));
    EXPECT_DOUBLE_EQ(xTestUserCash(local), 1006.5);
}

TEST_F(CQ7TableTest, AHandOpenWhenTheTableGoesDownIsSpunToo)
{
    OpenMachine();
    ReadyToSpin(20, 1);
    Stops({ 0, 1, 7, 8, 9, Move(0, 1), Move(1, 0), Move(7, 0), Move(8, 1), Move(9, 0) });
    ASSERT_TRUE(Spin(1));
    ASSERT_TRUE(Pass());
    server.ExitTable();
    started = false;
    // Ad Ac Ac Ad Ac: five of a kind, 12 coins.
    EXPECT_EQ(CashLog(), TLines({ "dec {L} 0.25 243", "inc {L} 3.00 244" }));
}

TEST_F(CQ7TableTest, ARefusedStakeSpinsNothingAndARefusedWinVoidsTheHand)
{
    OpenMachine();
    ReadyToSpin(20, 1);
    db->refuseBookings = { 1, 3 };
    Stops({ 2, 3, 2, 3, 2, 2, 3, 2, 3, 2 });
    ASSERT_TRUE(Spin(1));
    ASSERT_TRUE(Pass());
    EXPECT_TRUE(Broadcasts().empty());
    EXPECT_EQ(MachineAt(1).state, kQ7StateReady);
    EXPECT_EQ(MachineAt(1).bet, 1);
    EXPECT_TRUE(CashLog().empty());
    // The second try books the stake; five kings of hearts held win 14
    // coins, whose booking is refused: the hand is void, its stake booked
    // back, and it cannot be spun again.
    ASSERT_TRUE(Spin(1));
    for (long reel = 0; reel < kQ7Reels; ++reel)
        ASSERT_TRUE(Hold(1, reel));
    ASSERT_TRUE(Pass(6));
    Broadcasts();
    ASSERT_TRUE(Spin(1));
    ASSERT_TRUE(Pass());
    EXPECT_TRUE(Has(xCurrentErrorText(), "DoSpin: unable to make transaction.")) << xCurrentErrorText();
    EXPECT_TRUE(Broadcasts().empty());
    EXPECT_EQ(CashLog(), TLines({ "dec {L} 0.25 243", "inc {L} 0.25 244" }));
    EXPECT_EQ(MachineAt(1).state, kQ7StateReady);
    EXPECT_EQ(MachineAt(1).bet, 0);
    EXPECT_EQ(MachineAt(1).winAmount, 0);
    EXPECT_EQ(server.credits[1], 19);
    EXPECT_DOUBLE_EQ(xTestUserCash(local), 1000.0);
    ASSERT_TRUE(Spin(1));
    ASSERT_TRUE(Pass());
    EXPECT_TRUE(Has(xCurrentErrorText(), "no bet is set")) << xCurrentErrorText();
    const TLines told = Player();
    EXPECT_EQ(std::count_if(told.begin(), told.end(), [](const std::string& line) { return Has(line, "could not be booked"); }),
        2)
        << ::testing::PrintToString(told);
}

TEST_F(CQ7TableTest, TheTableDataAndTheCoinChoice)
{
    OpenMachine(1, 2);
    TOptionsAnswer answer({ { 124, 121 } });
    long rejected = 1;
    EXPECT_EQ(CMachineServerTable::ParseTableOptions(&answer.packet, answer.count, &rejected, &server), 1);
    EXPECT_EQ(server.coinIndex, 1);
    EXPECT_EQ(server.GetCoinValueInDollars(), 0.5);
    Player();
    ASSERT_EQ(server.TrigSendGameSpecData(local), 1) << xCurrentErrorText();
    const TLines lines = Player();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(Has(lines.back(), "MlCoinValue 1; MlBetLimits {0.250000,0.500000,1.000000,5.000000}}")) << lines.back();
    EXPECT_EQ(server.GetSlotCount(), 4);
    EXPECT_STREQ(server.GetTableType(), "MQ7");
}

namespace {

class CQ7StoreTest : public TGameStoreHarness<CQ7TableTest, CMLSlotServer> { };

} // namespace

TEST_F(CQ7StoreTest, AStoredHandBetweenTheSpinsReadsBackWithItsHolds)
{
    OpenMachine();
    ReadyToSpin(20, 3);
    Stops({ 2, 3, 2, 4, 5 });
    ASSERT_TRUE(Spin(1));
    ASSERT_TRUE(Hold(1, 0));
    ASSERT_TRUE(Hold(1, 2));
    ASSERT_TRUE(Pass(4));
    const TStoreBytes good = Stored(server);
    OpenCopyAs(7408, [](CMLSlotServer& table) { table.SetReelData(TestData()); });
    // Machine 1's part: state, bet, old bet, win, win id, then each reel's
    // stop and hold flag (4 bytes each), after machine 0's 60 bytes.
    ExpectDamagesRefused(good,
        { { "a state past the second spin", 60, 3 }, { "a bet of six", 64, 6 }, { "an old bet of nine", 68, 9 },
            { "a negative win", 72, -1 }, { "win id 15", 76, 15 }, { "a stop off the strip", 80, 10 },
            { "a hold flag of 2", 84, 2 } });
    auto& machine = *static_cast<CMLSlotServerPlayer*>(copy.Machine(1));
    EXPECT_EQ(machine.state, kQ7StateSpun);
    EXPECT_EQ(machine.bet, 3);
    EXPECT_EQ(copy.credits[1], 17);
    long stops[kQ7Reels];
    machine.Reels().GetStops(stops);
    EXPECT_EQ(std::vector<long>(stops, stops + kQ7Reels), (std::vector<long> { 2, 3, 2, 4, 5 }));
    EXPECT_TRUE(machine.Reels().IsReelHeld(0));
    EXPECT_FALSE(machine.Reels().IsReelHeld(1));
    EXPECT_TRUE(machine.Reels().IsReelHeld(2));
    // The table that stored it spins the hand on: the reels not held move.
    Stops({ Move(3, 2), Move(4, 3), Move(5, 2) });
    ASSERT_TRUE(Spin(1));
    ASSERT_TRUE(Pass());
    EXPECT_EQ(StopsAt(1), (std::vector<long> { 2, 2, 2, 3, 2 }));
    EXPECT_EQ(MachineAt(1).winId, kQ7FiveIdentical);
    EXPECT_EQ(CashLog(), TLines({ "dec {L} 0.75 243", "inc {L} 10.50 244" }));
}

TEST_F(CQ7TableTest, ThePlugInsLocalServerReadsItsReelsFromTheLimitsScript)
{
    struct TScript {
        std::string path;
        const char* refusal; // null: the table is made
    };
    const TScript scripts[] = {
        { std::string(CASINO_TEST_DATA) + "/../../../../data/xrs/q7_limits.xrs", nullptr },
        { std::string(CASINO_TEST_DATA) + "/xrs/one_stop.xrs", "REELSIZE 1 is no reel" },
    };
    std::filesystem::create_directory("xrs");
    for (const TScript& script : scripts) {
        SCOPED_TRACE(script.path);
        std::filesystem::copy_file(
            script.path, "xrs/q7_limits.xrs", std::filesystem::copy_options::overwrite_existing);
        CMLSlotServer* made = xQ7CreateLocalServer(local, 3010, xDecodeGameFlags(0));
        if (script.refusal) {
            EXPECT_EQ(made, nullptr);
            EXPECT_TRUE(Has(xCurrentErrorText(), "could not load res file")) << xCurrentErrorText();
            EXPECT_TRUE(Has(xCurrentErrorText(), script.refusal)) << xCurrentErrorText();
            continue;
        }
        ASSERT_NE(made, nullptr) << xCurrentErrorText();
        EXPECT_EQ(made->ReelData().strip.size(), 30u);
        EXPECT_EQ(made->ReelData().pays[4][kQ7FiveIdentical], 1500);
        EXPECT_DOUBLE_EQ(made->coinValues[0], 0.25);
        EXPECT_DOUBLE_EQ(made->coinValues[3], 5.0);
        EXPECT_EQ(made->GetBetLogID(), kQ7BetLogId);
        EXPECT_EQ(made->GetWinLogID(), kQ7WinLogId);
        made->ExitTable();
        delete made;
    }
}

TEST_F(CQ7TableTest, TheLoopRulesOfPokerReels)
{
    xExpectTableGameLoop(xMachineLoopRules(kQ7Entry),
        { kGameResultFailed, kGameResultFailed, kTableGameLinkLostText, kGameResultFailed, kTableGameLinkLostText });
}
