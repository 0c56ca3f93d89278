// The poker reel machine's client table without a window against the real
// server table in this process (play for fun): a machine taken, money
// inserted, a round of two spins with holds, the result as the server sent
// it, the cash-out that gives the machine back; other seats' broadcasts
// written straight onto the table node: the look-ahead that keeps them
// queued while that seat's reels turn, chunks of seats and players that are
// not the table's, items missing, and the samples of the results.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>

#include "CMLSlotClient.h"
#include "CMLSlotHoldLamp.h"
#include "CMLSlotReelSpin.h"
#include "CMLSlotServer.h"
#include "CMLSlotServerPlayer.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/panel/CPanel.h"
#include "common/testing/CCheatDeck.h"
#include "common/testing/ClientTableHarness.h"
#include "common/testing/TMachineTableHarness.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekitcomm/CCommNode.h"

namespace {

constexpr long kTableId = 7407;
constexpr double kCash = 1000;
constexpr long kSeat = 2;
constexpr long kOther = 1; // in view, left of the own machine
constexpr long kFar = 0; // out of view

// Ten stops: 0 Ac, 1 Ad, 2 Kh, 3 Kh, 4 Qs, 5 9d, 6 9d, 7 8c, 8 Tc, 9 Jc.
const char* const kStrip = "Ac Ad Kh Kh Qs 9d 9d 8c Tc Jc";

TQ7ReelData TestData()
{
    TQ7ReelData data;
    data.strip = xCardIds(kStrip);
    data.reelDelay = 100;
    for (long coins = 1; coins <= kQ7MaxBet; ++coins)
        for (long c = 0; c < kQ7Classes; ++c)
            data.pays[coins - 1][c] = c * coins;
    return data;
}

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

class CQ7ClientTest : public CClientTableHarness<CMLSlotServer, CMLSlotClient> {
protected:
    CQ7ClientTest()
        : CClientTableHarness({ "Lumi", kCash, kTableId, 4000, 20 })
    {
    }

    // The server with the test coin values, the test strip and stops drawn
    // from `draws` in order (0 when used up; the machines' set-up draws
    // too, so a test fills it after Start); the player takes `seat`.
    void Start(long coinIndex = 0, long seat = kSeat)
    {
        server.SetBetLimits(kTestCoinValues);
        server.SetCoinIndex(coinIndex);
        server.SetReelData(TestData());
        server.SetStopDraw([this](long, long stops) {
            long value = 0;
            if (!draws.empty()) {
                value = draws.front();
                draws.pop_front();
            }
            return value < stops ? value : 0;
        });
        OpenTables();
        client->SetReelData(TestData());
        ASSERT_TRUE(RunUntil([&] { return client->playerIdsReceived && client->timeDiffDone == 1; }));
        ASSERT_EQ(client->SetWantToAllocSlot(seat + 1), 1) << xCurrentErrorText();
        ASSERT_TRUE(RunUntil([&] { return client->GetOwnSeat() == seat && Own().cash > 0; })) << xCurrentErrorText();
    }
    CMLSlotClientPlayer& Own() { return *client->Player(client->GetOwnSeat() >= 0 ? client->GetOwnSeat() : kSeat); }
    CMLSlotServerPlayer& ServerMachine(long seat) { return *static_cast<CMLSlotServerPlayer*>(server.Machine(seat)); }
    bool Idle() { return !Own().IsSpinning(); }

    // Another player sits at `seat`, as the framework's allocation leaves it.
    void Seat(long seat, unsigned long id)
    {
        client->playerConnection[seat]->playerId = id;
        client->slotStatus[static_cast<size_t>(seat)] = 1;
        ASSERT_EQ(client->HandleAllocate(seat, id, 1), 1);
    }
    // One broadcast chunk per call of `add`, all in one packet on the
    // server's table node, as a server (or a broken peer) could send it.
    using TChunk = std::function<bool(CCommNode&)>;
    void SendChunks(const std::vector<std::tuple<long, unsigned long, const char*, TChunk>>& chunks)
    {
        CCommNode* node = server.tableNode;
        ASSERT_EQ(node->SendInit(), 1);
        for (const auto& [seat, id, name, add] : chunks) {
            ASSERT_EQ(server.SendEnterPlayerData(node, seat, id, name), 1);
            ASSERT_TRUE(add(*node));
            ASSERT_EQ(server.SendExitPlayerData(node), 1);
        }
        ASSERT_EQ(node->SendVIVUPacket(), 1);
    }
    static TChunk Bet(long credits)
    {
        return [credits](CCommNode& n) { return n.NewItem(kQ7ItemTotCredits, KLONG, credits, KEND) != 0; };
    }
    static TChunk Hold(long reel, bool status)
    {
        return [=](CCommNode& n) {
            return n.NewItem(kQ7ItemHoldReel, KLONG, reel, KEND) && n.NewItem(kQ7ItemHoldStatus, KBOOL, status, KEND);
        };
    }
    // A result's pay is three coins a class unless given.
    static TChunk Spin(const long* stops, long delay, bool again, long winId = 0, long credits = 10, long pay = -1)
    {
        std::vector<long> s(stops, stops + kQ7Reels);
        return [=](CCommNode& n) {
            long delays[kQ7Reels] = { delay, delay, delay, delay, delay };
            bool ok = n.NewItem(kQ7ItemPositions, KLONGARRAY, kQ7Reels, s.data(), KEND)
                && n.NewItem(kQ7ItemDelays, KLONGARRAY, kQ7Reels, delays, KEND)
                && n.NewItem(kQ7ItemHandlePull, KBOOL, false, KEND);
            if (again)
                return ok && n.NewItem(kQ7ItemWinId, KLONG, winId, KEND)
                    && n.NewItem(kQ7ItemWinAmount, KLONG, pay < 0 ? winId * 3 : pay, KEND)
                    && n.NewItem(kQ7ItemTotCredits, KLONG, credits, KEND);
            return ok && n.NewItem(kQ7ItemTotCredits, KLONG, credits, KEND)
                && n.NewItem(kQ7ItemSpinBet, KLONG, 3L, KEND) && n.NewItem(kQ7ItemVirtualCash, KDOUBLE, 50.0, KEND);
        };
    }
    long SamplesOf(long seat, long sample)
    {
        const auto& played = client->SamplesPlayed();
        return static_cast<long>(std::count(played.begin(), played.end(), std::make_pair(seat, sample)));
    }

    std::deque<long> draws;
    const unsigned long kOtherPlayer = 424242;
};

TEST_F(CQ7ClientTest, ARoundOfTwoSpinsWithHoldsShowsTheServersResultAndCashOutGivesTheMachineBack)
{
    // First spin: Ac Ad Kh Kh Qs; the four first held, the second spin moves
    // the fifth reel from stop 4 to stop 2 (the draw 2 of the other stops).
    Start();
    draws = { 0, 1, 2, 3, 4, 2 };
    EXPECT_DOUBLE_EQ(Own().cash, kCash);
    // The panel takes a chip the player's money outside the machine covers.
    EXPECT_DOUBLE_EQ(client->GetCash(), kCash);
    EXPECT_EQ(client->CheckCash(5), 1);
    EXPECT_EQ(client->CheckCash(kCash + 0.01), 0);
    client->SetCurrentChip(3); // $5: twenty 25-cent credits
    ASSERT_EQ(client->Press(kQ7CtlInsert), 1) << xCurrentErrorText();
    EXPECT_EQ(Own().credits, 20);
    EXPECT_DOUBLE_EQ(Own().cash, 995);
    EXPECT_DOUBLE_EQ(client->GetCash(), 995);
    ASSERT_TRUE(RunUntil([&] { return server.credits[kSeat] == 20; }));

    ASSERT_EQ(client->IsButtonEnabled(kQ7CtlHoldFirst), 0);
    // The hold lamps are dark between rounds and through the first spin,
    // pressable between the spins, and stand lit through the second.
    EXPECT_EQ(client->GetHoldLook(kSeat), CMLSlotHoldLamp::kOff);
    ASSERT_EQ(client->Press(kQ7CtlBetMax), 1) << xCurrentErrorText();
    EXPECT_EQ(Own().bet, 5);
    EXPECT_EQ(Own().credits, 15);
    // While the reels turn no button answers.
    EXPECT_TRUE(Own().IsSpinning());
    EXPECT_EQ(client->GetHoldLook(kSeat), CMLSlotHoldLamp::kOff);
    EXPECT_EQ(client->IsButtonEnabled(kQ7CtlSpin), 0);
    EXPECT_EQ(client->IsButtonEnabled(kQ7CtlCashOut), 0);
    ASSERT_TRUE(RunUntil([&] { return Idle() && Own().stops[4] == 4; })) << xCurrentErrorText();
    const long firstCards[kQ7Reels] = { 0, 1, 2, 3, 4 };
    for (long reel = 0; reel < kQ7Reels; ++reel) {
        EXPECT_EQ(Own().stops[reel], firstCards[reel]) << reel;
        EXPECT_EQ(Own().shownCards[reel], TestData().strip[static_cast<size_t>(firstCards[reel])]) << reel;
        EXPECT_EQ(Own().reels[reel].GetRestingCard(), firstCards[reel]) << reel;
    }
    EXPECT_EQ(client->GetResultsShown(), 0);
    // Between the spins only holds, spin, handle and the pay table answer.
    EXPECT_EQ(client->IsButtonEnabled(kQ7CtlCashOut), 0);
    EXPECT_EQ(client->IsButtonEnabled(kQ7CtlBetOne), 0);
    EXPECT_EQ(client->GetHoldLook(kSeat), CMLSlotHoldLamp::kPressable);
    // A seat nobody plays keeps its lamps dark.
    EXPECT_EQ(client->GetHoldLook(kOther), CMLSlotHoldLamp::kOff);
    for (long reel = 0; reel < 4; ++reel)
        ASSERT_EQ(client->Press(kQ7CtlHoldFirst + reel), 1);
    ASSERT_TRUE(RunUntil([&] { return ServerMachine(kSeat).Reels().IsReelHeld(3); }));

    ASSERT_EQ(client->Press(kQ7CtlSpin), 1) << xCurrentErrorText();
    EXPECT_TRUE(Own().IsSpinning());
    EXPECT_EQ(client->GetHoldLook(kSeat), CMLSlotHoldLamp::kShown);
    ASSERT_TRUE(RunUntil([&] { return client->GetResultsShown() == 1; })) << xCurrentErrorText();
    const CMLSlotServerPlayer& machine = ServerMachine(kSeat);
    EXPECT_EQ(Own().stops[4], 2);
    for (long reel = 0; reel < 4; ++reel)
        EXPECT_EQ(Own().stops[reel], firstCards[reel]) << reel;
    // The client shows the server's class and win, and the server's credits.
    EXPECT_EQ(Own().winId, machine.winId);
    EXPECT_EQ(Own().winAmount, machine.winAmount);
    EXPECT_GT(Own().winAmount, 0);
    EXPECT_EQ(Own().credits, server.credits[kSeat]);
    EXPECT_EQ(Own().credits, 15 + machine.winAmount);
    EXPECT_EQ(Own().bet, 0);
    EXPECT_EQ(Own().oldBet, 5);
    EXPECT_EQ(SamplesOf(kSeat, Own().winId > 3 ? kQ7SampleBigWin : kQ7SampleSmallWin), 1);
    // The holds go with the round; the pay table slides in with the win.
    for (long hold : Own().holds)
        EXPECT_EQ(hold, 0);
    EXPECT_EQ(client->GetHoldLook(kSeat), CMLSlotHoldLamp::kOff);
    EXPECT_EQ(client->Paytable(kSeat)->GetWinId(), Own().winId);
    EXPECT_TRUE(client->Paytable(kSeat)->IsDisplayDelayRunning());

    const long credits = Own().credits;
    ASSERT_EQ(client->Press(kQ7CtlCashOut), 1) << xCurrentErrorText();
    // The coins fall (a hundred at most); no machine is taken meanwhile.
    EXPECT_TRUE(client->IsCashoutBusy());
    EXPECT_EQ(client->Cashout().GetCoinsToDrop(), std::min(credits, 100L));
    ASSERT_TRUE(RunUntil([&] { return client->GetOwnSeat() == -1; })) << xCurrentErrorText();
    EXPECT_EQ(client->IsButtonEnabled(kQ7CtlTakeMiddle), client->IsCashoutBusy() ? 0 : 1);
    ASSERT_TRUE(RunUntil([&] { return !client->IsCashoutBusy(); })) << xCurrentErrorText();
    EXPECT_EQ(client->Cashout().GetCoinsDropped(), std::min(credits, 100L));
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kCash + (credits - 20) * 0.25);
    EXPECT_EQ(Own().credits, 0);
}

TEST_F(CQ7ClientTest, BetsFollowTheButtonsTheBetGoesRoundAndOldBetRestakes)
{
    Start();
    // No credits: no bet, no spin; cash-out and insert answer.
    EXPECT_EQ(client->IsButtonEnabled(kQ7CtlBetOne), 0);
    EXPECT_EQ(client->IsButtonEnabled(kQ7CtlBetMax), 0);
    EXPECT_EQ(client->IsButtonEnabled(kQ7CtlPaytable), 0);
    EXPECT_EQ(client->IsButtonEnabled(kQ7CtlInsert), 1);
    EXPECT_EQ(client->IsButtonEnabled(kQ7CtlCashOut), 1);
    client->Press(kQ7CtlBetOne);
    EXPECT_EQ(Own().bet, 0);
    EXPECT_EQ(Own().credits, 0);
    client->SetCurrentChip(2); // $1: four credits
    client->Press(kQ7CtlInsert);
    client->Press(kQ7CtlInsert);
    ASSERT_EQ(Own().credits, 8);
    EXPECT_EQ(client->IsButtonEnabled(kQ7CtlSpin), 0);
    for (int i = 0; i < 5; ++i)
        client->Press(kQ7CtlBetOne);
    EXPECT_EQ(Own().bet, 5);
    EXPECT_EQ(Own().credits, 3);
    // Bet one at five coins goes back to one and returns four credits.
    client->Press(kQ7CtlBetOne);
    EXPECT_EQ(Own().bet, 1);
    EXPECT_EQ(Own().credits, 7);
    client->Press(kQ7CtlBetOne);
    ASSERT_TRUE(RunUntil([&] { return ServerMachine(kSeat).bet == 2; })) << xCurrentErrorText();
    EXPECT_EQ(client->IsButtonEnabled(kQ7CtlOldBet), 0);
    client->Press(kQ7CtlSpin);
    ASSERT_TRUE(RunUntil([&] { return Idle() && Own().spinState == 1 && ServerMachine(kSeat).state == kQ7StateSpun; }))
        << xCurrentErrorText();
    client->Press(kQ7CtlSpin);
    ASSERT_TRUE(RunUntil([&] { return client->GetResultsShown() == 1; })) << xCurrentErrorText();
    EXPECT_EQ(Own().oldBet, 2);
    EXPECT_EQ(Own().credits, server.credits[kSeat]);
    // The old bet starts the next round at once with two coins.
    ASSERT_EQ(client->IsButtonEnabled(kQ7CtlOldBet), 1);
    const long before = Own().credits;
    client->Press(kQ7CtlOldBet);
    EXPECT_EQ(Own().bet, 2);
    EXPECT_EQ(Own().credits, before - 2);
    ASSERT_TRUE(RunUntil([&] { return Idle() && ServerMachine(kSeat).state == kQ7StateSpun; })) << xCurrentErrorText();
    EXPECT_EQ(Own().credits, server.credits[kSeat]);
}

TEST_F(CQ7ClientTest, ASecondSpinWithEveryReelHeldIsSilentAndStillShowsTheResult)
{
    Start();
    client->SetCurrentChip(3);
    client->Press(kQ7CtlInsert);
    client->Press(kQ7CtlBetMax);
    ASSERT_TRUE(RunUntil([&] { return Idle() && ServerMachine(kSeat).state == kQ7StateSpun; })) << xCurrentErrorText();
    long stops[kQ7Reels] = {};
    for (long reel = 0; reel < kQ7Reels; ++reel) {
        stops[reel] = Own().stops[reel];
        ASSERT_EQ(client->Press(kQ7CtlCardFirst + reel), 1);
    }
    ASSERT_TRUE(RunUntil([&] { return ServerMachine(kSeat).Reels().IsReelHeld(4); }));
    const long spins = SamplesOf(kSeat, kQ7SampleSpin);
    const long slowdowns = SamplesOf(kSeat, kQ7SampleSlowdown);
    const long reelStops = SamplesOf(kSeat, kQ7SampleReelStop);
    ASSERT_EQ(client->Press(kQ7CtlSpin), 1);
    ASSERT_TRUE(RunUntil([&] { return client->GetResultsShown() == 1; })) << xCurrentErrorText();
    EXPECT_EQ(SamplesOf(kSeat, kQ7SampleSpin), spins);
    EXPECT_EQ(SamplesOf(kSeat, kQ7SampleSlowdown), slowdowns);
    EXPECT_EQ(SamplesOf(kSeat, kQ7SampleReelStop), reelStops);
    for (long reel = 0; reel < kQ7Reels; ++reel)
        EXPECT_EQ(Own().stops[reel], stops[reel]) << reel;
    EXPECT_EQ(Own().winId, ServerMachine(kSeat).winId);
    EXPECT_EQ(Own().credits, server.credits[kSeat]);
}

// The length of a round's animation, counted in the reels' 30 ms ticks by
// the fake clock: with the game's own strip (30 cards) and delays below a
// tick, each spin lasts as long as its slowest reel: the turn until the card
// 26 before its target comes to the top (3 ticks a card), one tick to start
// the deceleration, its 150 ticks and the tick that rests. Nothing waits
// beyond that: the round of two spins below takes 2 x 152 ticks and the
// turns, 13.6 seconds.
TEST_F(CQ7ClientTest, ARoundsAnimationLastsTheReelsTurnsAndTwoDecelerationsOnly)
{
    TQ7ReelData real;
    ASSERT_EQ(xLoadQ7ReelData(CASINO_TEST_DATA "/../../../../data/xrs/q7_limits.xrs", &real), 1) << xCurrentErrorText();
    ASSERT_EQ(real.strip.size(), 30u);
    real.reelDelay = CMLSlotReelSpin::kTickMs; // every delay below one tick
    Start();
    server.SetReelData(real);
    client->SetReelData(real);
    client->SetCurrentChip(3);
    ASSERT_EQ(client->Press(kQ7CtlInsert), 1) << xCurrentErrorText();
    constexpr uint32_t kTick = CMLSlotReelSpin::kTickMs;
    const auto turn = [](long from, long to) { return 3 * (((from - to - 26) % 30 + 30) % 30); };
    // The first spin's stops, then the second's draws among each reel's
    // other stops.
    const long draws1[kQ7Reels] = { 3, 17, 29, 8, 12 };
    const long draws2[kQ7Reels] = { 20, 4, 9, 25, 0 };
    long round = 0;
    for (const auto& [press, stops] : { std::pair { kQ7CtlBetMax, draws1 }, std::pair { kQ7CtlSpin, draws2 } }) {
        long from[kQ7Reels] = {};
        for (long reel = 0; reel < kQ7Reels; ++reel) {
            from[reel] = Own().reels[reel].GetRestingCard();
            ASSERT_GE(from[reel], 0) << reel;
            draws.push_back(stops[reel]);
        }
        const uint32_t start = FakeClock::Now();
        ASSERT_EQ(client->Press(press), 1) << xCurrentErrorText();
        ASSERT_TRUE(RunUntil([&] { return Idle(); }, 0, kTick)) << xCurrentErrorText();
        const long ticks = static_cast<long>((FakeClock::Now() - start) / kTick);
        long served[kQ7Reels] = {};
        ServerMachine(kSeat).Reels().GetStops(served);
        long slowest = 0;
        for (long reel = 0; reel < kQ7Reels; ++reel) {
            EXPECT_EQ(Own().stops[reel], served[reel]) << reel;
            slowest = std::max(slowest, turn(from[reel], Own().stops[reel]));
        }
        EXPECT_EQ(ticks, slowest + CMLSlotReelSpin::kDecelTicks + 2);
        round += ticks;
    }
    EXPECT_EQ(client->GetResultsShown(), 1);
    EXPECT_EQ(round, 454);
}

struct TDenominationCase {
    long coinIndex; // coin 0.25, 0.5, 1.0, 5.0
    long asked;
    long chip; // what the table makes of it
    long credits; // what one insert adds
};

class CQ7DenominationTest : public CQ7ClientTest, public ::testing::WithParamInterface<TDenominationCase> { };

TEST_P(CQ7DenominationTest, DenominationsFollowTheCoinValue)
{
    const TDenominationCase& c = GetParam();
    Start(c.coinIndex);
    client->SetCurrentChip(c.asked);
    client->UpdateChipButtons();
    EXPECT_EQ(client->GetCurrentChip(), c.chip);
    ASSERT_EQ(client->Press(kQ7CtlInsert), 1);
    EXPECT_EQ(Own().credits, c.credits);
    EXPECT_DOUBLE_EQ(Own().cash, kCash - client->DenominationValue(c.chip));
    ASSERT_TRUE(RunUntil([&] { return server.credits[kSeat] == c.credits; })) << xCurrentErrorText();
    EXPECT_DOUBLE_EQ(server.virtualMoney[kSeat], Own().cash);
}

INSTANTIATE_TEST_SUITE_P(ByCoin, CQ7DenominationTest,
    ::testing::Values(
        TDenominationCase { 0, 1, 1, 1 }, // 25 cents, one coin
                                          // A 25-cent denomination is not offered at a 50-cent coin: $1 is two.
        TDenominationCase { 1, 1, 2, 2 }, TDenominationCase { 2, 2, 2, 1 },
        // A $5 coin takes $5 and $20 only.
        TDenominationCase { 3, 1, 3, 1 }, TDenominationCase { 3, 4, 4, 4 }));

// The chip values of a main script's "Data" chunk; 0 with the error text.
long ReadChips(CKCBL& script, float out[kQ7Chips])
{
    script.MainChunk();
    script.RestartMode(1);
    if (!script.FindSubChunk("Data") || !script.EnterChunk())
        return 0;
    return xReadMachineChipValues(script, "chips:", out);
}

// The panel shows the same chips at every table; with the main script's
// values each of the four puts in, one after another, the money its picture
// shows, as credits of the coin, and the server holds the same money.
TEST_F(CQ7ClientTest, EachPanelChipOfTheMainScriptPutsInTheMoneyItsPictureShows)
{
    CKCBL script;
    ASSERT_EQ(script.Load(CASINO_TEST_DATA "/../../../../data/xrs/q7_main.xrs"), 1) << xCurrentErrorText();
    float values[kQ7Chips] = {};
    ASSERT_EQ(ReadChips(script, values), 1) << xCurrentErrorText();
    Start();
    client->SetChipValues(values);
    const CPanel panel; // the faces of its chip pictures
    const double coin = kTestCoinValues[0];
    double cash = kCash;
    long credits = 0;
    for (long chip = 1; chip <= kQ7Chips; ++chip) {
        SCOPED_TRACE(chip);
        const double face = panel.GetChipValue(chip - 1);
        client->SetCurrentChip(chip);
        client->UpdateChipButtons();
        ASSERT_EQ(client->GetCurrentChip(), chip);
        ASSERT_EQ(client->Press(kQ7CtlInsert), 1) << xCurrentErrorText();
        cash -= face;
        credits += static_cast<long>(face / coin);
        EXPECT_DOUBLE_EQ(Own().cash, cash);
        EXPECT_EQ(Own().credits, credits);
        ASSERT_TRUE(RunUntil([&] { return server.credits[kSeat] == credits; })) << xCurrentErrorText();
        EXPECT_DOUBLE_EQ(server.virtualMoney[kSeat], cash);
    }
}

// A chip that is no whole number of coins puts in the coins it holds; the
// rest stays the player's, as the server counts it.
TEST_F(CQ7ClientTest, AChipOfNoWholeNumberOfCoinsTakesOnlyTheCoinsWorth)
{
    Start(2); // a dollar a coin
    const float values[kQ7Chips] = { 1.0f, 2.5f, 25.0f, 100.0f };
    client->SetChipValues(values);
    client->SetCurrentChip(2);
    ASSERT_EQ(client->Press(kQ7CtlInsert), 1) << xCurrentErrorText();
    EXPECT_EQ(Own().credits, 2);
    EXPECT_DOUBLE_EQ(Own().cash, kCash - 2);
    ASSERT_TRUE(RunUntil([&] { return server.credits[kSeat] == 2; })) << xCurrentErrorText();
    EXPECT_DOUBLE_EQ(server.virtualMoney[kSeat], Own().cash);
}

TEST_F(CQ7ClientTest, AnotherSeatsNextPacketWaitsWhileItsReelsTurnAndTheQueueBehindIt)
{
    Start();
    Seat(kOther, kOtherPlayer);
    const long stops[kQ7Reels] = { 5, 6, 7, 8, 9 };
    SendChunks({ { kOther, kOtherPlayer, kQ7BrcSpinFirst, Spin(stops, 90, false) } });
    SendChunks({ { kOther, kOtherPlayer, kQ7BrcBet, Bet(33) } });
    ASSERT_TRUE(RunUntil([&] { return client->Player(kOther)->IsSpinning() != 0; }, 10));
    CMLSlotClientPlayer& other = *client->Player(kOther);
    // The own insert queues behind the waiting packet: its broadcast too.
    client->SetCurrentChip(2);
    ASSERT_EQ(client->Press(kQ7CtlInsert), 1);
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(Pass());
    EXPECT_TRUE(other.IsSpinning());
    EXPECT_EQ(other.credits, 0);
    EXPECT_EQ(other.bet, 0);
    // The bet is read once the reels rest on the result, not before.
    ASSERT_TRUE(RunUntil([&] { return other.credits == 33; })) << xCurrentErrorText();
    EXPECT_FALSE(other.IsSpinning());
    for (long reel = 0; reel < kQ7Reels; ++reel)
        EXPECT_EQ(other.reels[reel].GetRestingCard(), stops[reel]) << reel;
    EXPECT_EQ(other.bet, 1);
    ASSERT_TRUE(RunUntil([&] { return server.credits[kSeat] == 4 && Own().credits == 4; }));
    // A seat out of view turns no reels and holds nothing up.
    Seat(kFar, kOtherPlayer + 1);
    SendChunks({ { kFar, kOtherPlayer + 1, kQ7BrcSpinFirst, Spin(stops, 90, false) } });
    SendChunks({ { kFar, kOtherPlayer + 1, kQ7BrcBet, Bet(12) } });
    ASSERT_TRUE(
        RunUntil([&] { return client->Player(kFar)->IsSpinning() == 0 && client->Player(kFar)->credits == 12; }, 4));
    EXPECT_EQ(client->Player(kFar)->shownCards[0], TestData().strip[5]);
}

TEST_F(CQ7ClientTest, WhileReplayingThePacketIsReadAtOnceAndTheReelsArePlaced)
{
    Start();
    Seat(kOther, kOtherPlayer);
    const long stops[kQ7Reels] = { 5, 6, 7, 8, 9 };
    client->reconnecting = 1;
    SendChunks({ { kOther, kOtherPlayer, kQ7BrcSpinFirst, Spin(stops, 90, false, 0, 21) } });
    SendChunks({ { kOther, kOtherPlayer, kQ7BrcBet, Bet(20) } });
    ASSERT_TRUE(Pass());
    ASSERT_TRUE(Pass());
    client->reconnecting = 0;
    CMLSlotClientPlayer& other = *client->Player(kOther);
    EXPECT_EQ(other.IsSpinning(), 0);
    EXPECT_EQ(other.credits, 20);
    EXPECT_EQ(other.shownCards[4], TestData().strip[9]);
    EXPECT_EQ(SamplesOf(kOther, kQ7SampleSpin), 0) << "silent while replaying";
}

TEST_F(CQ7ClientTest, WhileReplayingTheOwnMachineTakesTheServersFigures)
{
    Start();
    const long stops[kQ7Reels] = { 9, 8, 7, 6, 5 };
    client->reconnecting = 1;
    SendChunks({ { kSeat, player, kQ7BrcSpinFirst, Spin(stops, 90, false, 0, 17) } });
    ASSERT_TRUE(RunUntil([&] { return Own().credits == 17; }, 10));
    client->reconnecting = 0;
    // Replayed, the first spin stands at its result, the bet and money as
    // the server kept them; the second spin is the player's to make.
    EXPECT_FALSE(Own().IsSpinning());
    EXPECT_EQ(Own().bet, 3);
    EXPECT_DOUBLE_EQ(Own().cash, 50.0);
    EXPECT_EQ(Own().spinState, 1);
    EXPECT_EQ(Own().shownCards[0], TestData().strip[9]);
    EXPECT_EQ(client->IsButtonEnabled(kQ7CtlSpin), 1);
    EXPECT_EQ(client->IsButtonEnabled(kQ7CtlHoldFirst), 1);
    EXPECT_EQ(client->IsButtonEnabled(kQ7CtlCashOut), 0);
}

TEST_F(CQ7ClientTest, TwoMessagesInOnePacketAreReadInTheFixedOrderAndABetOfFiveGoesToOne)
{
    Start();
    Seat(kOther, kOtherPlayer);
    CMLSlotClientPlayer& other = *client->Player(kOther);
    other.bet = 5;
    // The hold comes first in the packet, the bet (which clears holds) is
    // read first all the same: the hold stands.
    SendChunks({ { kOther, kOtherPlayer, kQ7BrcHold, Hold(3, true) }, { kOther, kOtherPlayer, kQ7BrcBet, Bet(7) } });
    ASSERT_TRUE(RunUntil([&] { return other.credits == 7; }, 10));
    EXPECT_EQ(other.bet, 1);
    EXPECT_EQ(other.holds[3], 1);
}

TEST_F(CQ7ClientTest, ChunksOfSeatsOrPlayersNotAtTheTableAreDroppedAndPlayGoesOn)
{
    Start();
    Seat(kOther, kOtherPlayer);
    const long stops[kQ7Reels] = { 1, 1, 1, 1, 1 };
    const long beyond[kQ7Reels] = { 1, 1, 10, 1, 1 }; // the strip has ten stops
    SendChunks({ { 7, kOtherPlayer, kQ7BrcBet, Bet(9) } });
    SendChunks({ { -2, kOtherPlayer, kQ7BrcBet, Bet(9) } });
    // A seat that changed hands: the old player's messages are not shown.
    SendChunks({ { kOther, kOtherPlayer + 5, kQ7BrcBet, Bet(9) } });
    SendChunks({ { kOther, kOtherPlayer, kQ7BrcBet, Bet(-3) } });
    SendChunks({ { kOther, kOtherPlayer, kQ7BrcHold, Hold(5, true) } });
    SendChunks({ { kOther, kOtherPlayer, kQ7BrcSpinFirst, Spin(beyond, 90, false) } });
    SendChunks({ { kOther, kOtherPlayer, kQ7BrcSpinAgain, Spin(stops, 90, true, 99) } });
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(Pass());
    CMLSlotClientPlayer& other = *client->Player(kOther);
    EXPECT_EQ(other.credits, 0);
    EXPECT_EQ(other.bet, 0);
    EXPECT_EQ(other.winId, 0);
    EXPECT_EQ(other.IsSpinning(), 0);
    for (long seat = 0; seat < kQ7Seats; ++seat) {
        if (seat != kSeat) {
            EXPECT_EQ(client->Player(seat)->credits, 0) << seat;
        }
    }
    // The table still plays.
    client->SetCurrentChip(2);
    client->Press(kQ7CtlInsert);
    ASSERT_TRUE(RunUntil([&] { return server.credits[kSeat] == 4; })) << xCurrentErrorText();
}

TEST_F(CQ7ClientTest, AMissingItemEndsTheGameWithItsText)
{
    Start();
    Seat(kOther, kOtherPlayer);
    SendChunks({ { kOther, kOtherPlayer, kQ7BrcCashOut, [](CCommNode&) { return true; } } });
    ::testing::AssertionResult passed = ::testing::AssertionSuccess();
    for (int i = 0; i < 5 && passed; ++i)
        passed = Pass();
    ASSERT_FALSE(passed);
    EXPECT_TRUE(Has(xCurrentErrorText(), "Unable to recieve deal data")) << xCurrentErrorText();
}

// A hand of a class the pay table pays nothing for (two pairs) is no win:
// no sample, no pay table row lit.
TEST_F(CQ7ClientTest, AnotherSeatsResultPlaysTheSampleOfItsClassOnceItsReelsStop)
{
    struct TCase {
        long winId;
        long pay;
        long sample; // -1 none
    };
    const TCase cases[] = { { 5, 15, kQ7SampleBigWin }, { 2, 6, kQ7SampleSmallWin }, { 0, 0, -1 }, { 1, 0, -1 } };
    Start();
    Seat(kOther, kOtherPlayer);
    const long stops[kQ7Reels] = { 2, 3, 4, 5, 6 };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.winId);
        const long big = SamplesOf(kOther, kQ7SampleBigWin);
        const long small = SamplesOf(kOther, kQ7SampleSmallWin);
        const long shown = client->GetResultsShown();
        SendChunks({ { kOther, kOtherPlayer, kQ7BrcSpinAgain, Spin(stops, 30, true, c.winId, 10, c.pay) } });
        ASSERT_TRUE(RunUntil([&] { return client->GetResultsShown() == shown + 1; })) << xCurrentErrorText();
        EXPECT_EQ(client->Player(kOther)->winId, c.winId);
        EXPECT_EQ(client->Player(kOther)->ShownWin(), c.pay > 0 ? c.winId : 0);
        EXPECT_EQ(client->Paytable(kOther)->GetWinId(), c.pay > 0 ? c.winId : 0);
        EXPECT_EQ(SamplesOf(kOther, kQ7SampleBigWin) - big, c.sample == kQ7SampleBigWin ? 1 : 0);
        EXPECT_EQ(SamplesOf(kOther, kQ7SampleSmallWin) - small, c.sample == kQ7SampleSmallWin ? 1 : 0);
    }
}

TEST_F(CQ7ClientTest, LeavingTheTableWhileSeatedIsRefusedUntilCashedOut)
{
    Start();
    client->SetCurrentChip(2);
    client->Press(kQ7CtlInsert);
    EXPECT_EQ(client->MayLeave(), 0);
    ASSERT_EQ(client->ExitGame(), 1);
    EXPECT_EQ(client->leaveSent, 0);
    client->Press(kQ7CtlCashOut);
    ASSERT_TRUE(RunUntil([&] { return client->GetOwnSeat() == -1; })) << xCurrentErrorText();
    EXPECT_EQ(client->MayLeave(), 1);
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kCash);
    EXPECT_EQ(client->Scroll(4), 0);
    EXPECT_EQ(client->Scroll(-1), 0);
}

} // namespace

namespace {

// Another player's buttons on the centre machine, which show what he may
// press (the coin value 25 cents).
TEST_F(CQ7ClientTest, AnotherPlayersMachineShowsTheButtonsHisStateAllows)
{
    Start();
    using C = CMLSlotClient;
    struct TCase {
        const char* name;
        long playing, credits, bet, spinState;
        double cash;
        bool spinning;
        // spin, bet one, bet max, insert, cash out, pay table
        long shown[6];
    };
    const TCase cases[] = {
        { "no player", 0, 10, 1, 0, 5.0, false, { 0, 0, 0, 0, 0, 0 } },
        { "idle without credits", 1, 0, 0, 0, 5.0, false, { 0, 0, 0, 1, 1, 0 } },
        { "credits, no bet", 1, 3, 0, 0, 5.0, false, { 0, 1, 0, 1, 1, 1 } },
        { "credits for bet max", 1, 5, 0, 0, 5.0, false, { 0, 1, 1, 1, 1, 1 } },
        { "a bet of two", 1, 3, 2, 0, 0.0, false, { 1, 1, 1, 0, 1, 1 } },
        { "the whole bet, no credits", 1, 0, 5, 0, 0.1, false, { 1, 1, 1, 0, 1, 0 } },
        { "cash not known yet", 1, 0, 0, 0, -1.0, false, { 0, 0, 0, 1, 1, 0 } },
        { "after the first spin", 1, 7, 1, 1, 5.0, false, { 1, 0, 0, 0, 0, 1 } },
    };
    const long offsets[6] = { C::kMirrorSpin, C::kMirrorBetOne, C::kMirrorBetMax, C::kMirrorInsert,
        C::kMirrorCashOut, C::kMirrorPaytable };
    CMLSlotClientPlayer& p = *client->Player(kFar);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        p.playing = c.playing;
        p.credits = c.credits;
        p.bet = c.bet;
        p.spinState = c.spinState;
        p.cash = c.cash;
        for (long i = 0; i < 6; ++i)
            EXPECT_EQ(client->IsMirrorShown(kFar, offsets[i]), c.shown[i]) << "offset " << offsets[i];
    }
    // While his reels turn nothing shows; nor for a seat that is none.
    p.playing = 1;
    p.credits = 9;
    p.bet = 1;
    p.spinState = 0;
    ASSERT_EQ(client->IsMirrorShown(kFar, C::kMirrorCashOut), 1);
    ASSERT_EQ(client->StartReels(kFar), 1);
    ASSERT_TRUE(p.IsSpinning());
    for (long offset : offsets)
        EXPECT_EQ(client->IsMirrorShown(kFar, offset), 0);
    EXPECT_EQ(client->IsMirrorShown(-1, C::kMirrorCashOut), 0);
    EXPECT_EQ(client->IsMirrorShown(4, C::kMirrorCashOut), 0);
}

} // namespace
