// The roulette client table against the real server table in this process,
// without a window: chips laid through the layout map's positions (a
// straight, a split and a dozen on the American table, a call bet on the
// French one), taken off with the right button, the spin that brings the
// ball to rest in the drawn number's pocket, the result and the money, and
// a stake the server refused put back to what the server holds; the French
// table's call-bet and neighbour windows opened, used and closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>

#include "CFrenchRouletteClientTable.h"
#include "CRouletteCallBetForm.h"
#include "CRouletteClientTable.h"
#include "CRouletteClientView.h"
#include "CRouletteLayout.h"
#include "CRouletteLayoutMap.h"
#include "CRouletteServerTable.h"
#include "TableFixture.h"
#include "common/table/CPlayerConnection.h"
#include "common/testing/CScriptedDB.h"
#include "common/testing/ClientTableHarness.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/xErrorf.h"

namespace {

constexpr long kSeat = 1;
constexpr double kCash = 1000;

template <class TServer, class TClient> class TWqClientTest : public CClientTableHarness<TServer, TClient> {
protected:
    static constexpr EWqVariant kVariant = kWqVariantOf<TServer>;

    TWqClientTest()
        : CClientTableHarness<TServer, TClient>({ "Rosa", kCash, xWqTestTableId(kVariant), 6000, 20 })
    {
    }

    // The table spins `number` and takes a seat after `idleRounds` without
    // a bet; the player sits at kSeat and may bet.
    void SitDown(long number, long idleRounds = kWqMaxTimeOuts)
    {
        this->server.SetBetLimits(kWqTestBetLimits);
        this->server.SetBetTimes(kWqTestBetTimes);
        this->server.SetLimitLevel(0);
        this->server.SetMaxTimeOuts(idleRounds);
        this->server.SetWheel([number](long) { return number; });
        this->OpenTables();
        ASSERT_TRUE(this->RunUntil([&] { return this->client->playerIdsReceived && this->client->timeDiffDone == 1; }));
        ASSERT_EQ(this->client->SetWantToAllocSlot(kSeat + 1), 1) << xCurrentErrorText();
        ASSERT_TRUE(this->RunUntil([&] {
            return this->client->IsOwnSeat(kSeat) && this->client->clientState == kClientStateCheckBets
                && this->client->IsAllowedToBet() && !this->client->betFinished && this->client->gameSpecReceived;
        }));
    }

    // A click (press and release) of the button on the table point.
    void Click(long x, long y, EWqButton button = EWqButton::Left)
    {
        const long position = CRouletteLayoutMap::Of(kVariant).PositionAt(x, y);
        ASSERT_NE(position, 0) << x << ", " << y;
        ASSERT_EQ(this->client->PressPosition(position, button), 1) << xCurrentErrorText();
        ASSERT_EQ(this->client->PressPosition(0, EWqButton::None), 1);
        ASSERT_TRUE(this->Pass());
    }

    double Stake(long position) const { return this->client->seats.Seat(kSeat).bets[position]; }
    double ServerStake(long position) const { return this->server.players[kSeat]->bets[position]; }

    // Runs through the spin to the next round's bets.
    void RunSpin()
    {
        ASSERT_TRUE(this->RunUntil([&] { return this->client->spinShowing != 0; }));
        ASSERT_TRUE(this->RunUntil([&] { return this->client->spinShowing == 0; }));
    }

    // Chips of 5 laid on the positions.
    void Lay(std::initializer_list<long> positions)
    {
        this->client->currentChip = 5;
        for (long position : positions) {
            ASSERT_EQ(this->client->PressPosition(position, EWqButton::Left), 1) << xCurrentErrorText();
            ASSERT_EQ(this->client->PressPosition(0, EWqButton::None), 1);
            ASSERT_TRUE(this->Pass());
        }
    }

    // The player lays 5 on each position and the wheel spins the number: no
    // outcome line until the result shows, then the line, which stays
    // through the next bets and goes when the next spin comes.
    void Outcome(long number, std::initializer_list<long> positions, const std::string& line, double cash)
    {
        SitDown(number);
        Lay(positions);
        if (this->HasFatalFailure())
            return;
        ASSERT_TRUE(this->RunUntil([&] { return this->client->spinShowing != 0; }));
        EXPECT_EQ(this->client->OutcomeText(), "") << "not before the result shows";
        ASSERT_TRUE(this->RunUntil([&] { return this->client->result->State() == EWqResultState::Pause; }));
        EXPECT_EQ(this->client->OutcomeText(), line);
        ASSERT_TRUE(this->RunUntil([&] {
            return this->client->spinShowing == 0 && this->client->IsAllowedToBet() && !this->client->betFinished;
        }));
        EXPECT_EQ(this->client->OutcomeText(), line);
        EXPECT_DOUBLE_EQ(xTestUserCash(this->player), cash);
        Lay(positions);
        ASSERT_TRUE(this->RunUntil([&] { return this->client->spinShowing != 0; }));
        EXPECT_EQ(this->client->OutcomeText(), "") << "a new spin";
    }
};

using CWqAmericanClientTest = TWqClientTest<CRouletteServerTable, CRouletteClientTable>;
using CWqFrenchClientTest = TWqClientTest<CFrenchserverRouletteServerTable, CFrenchRouletteClientTable>;

const CRouletteLayout& American()
{
    return CRouletteLayout::Of(EWqVariant::American);
}

// The middle of a number's field on the grid and the lines around it.
long CellX(long column)
{
    return kWqGridLeft + column * kWqCellWidth + kWqCellWidth / 2;
}
long CellY(long rowFromTop)
{
    return kWqGridTop + rowFromTop * kWqCellHeight + kWqCellHeight / 2;
}

} // namespace

TEST_F(CWqAmericanClientTest, StraightSplitAndDozenLaidOnTheLayoutSettleOnSeventeen)
{
    SitDown(17);
    client->currentChip = 5;
    const CRouletteLayout& layout = client->Layout();
    // 17 is the middle number of the sixth column; the split with 20 lies on
    // the line to the seventh; the first dozen under the first four columns.
    Click(CellX(5), CellY(1));
    Click(kWqGridLeft + 6 * kWqCellWidth, CellY(1));
    Click(kWqGridLeft + 2 * kWqCellWidth, kWqGridBottom + kWqDozenHeight / 2);
    const long straight = layout.StraightPosition(17);
    const long split
        = CRouletteLayoutMap::Of(EWqVariant::American).PositionAt(kWqGridLeft + 6 * kWqCellWidth, CellY(1));
    ASSERT_TRUE(layout.Covers(split, 17) && layout.Covers(split, 20));
    EXPECT_EQ(layout.Odds(split), 17);
    EXPECT_EQ(Stake(straight), 5);
    EXPECT_EQ(Stake(split), 5);
    EXPECT_EQ(Stake(kWqFirstColumnDozen + 3), 5);
    EXPECT_EQ(client->seats.Seat(kSeat).total, 15);
    EXPECT_EQ(client->cashTexts[kSeat], "$985.00");
    // Every chip reached the server's book.
    EXPECT_EQ(ServerStake(straight), 5);
    EXPECT_EQ(ServerStake(split), 5);
    EXPECT_EQ(ServerStake(kWqFirstColumnDozen + 3), 5);

    RunSpin();
    EXPECT_EQ(client->winningNumber, 17);
    // The ball rests in the pocket of 17.
    EXPECT_EQ(client->wheel->BallSlot(), client->wheel->PocketSlot(17));
    // The straight pays 35 and the split 17 to 1, with their stakes: 270;
    // the win shown is the payout less the winning stakes that came back.
    EXPECT_EQ(client->seats.Seat(kSeat).payout, 0); // a new round cleared it
    EXPECT_EQ(xTestUserCash(player), kCash - 15 + 270);
    EXPECT_EQ(client->SeatCash(kSeat), kCash - 15 + 270);
    EXPECT_EQ(client->cashTexts[kSeat], "$1255.00");
    EXPECT_NE(client->resultText.find("17"), std::string::npos) << client->resultText;
    // The result text and the line at a glance give the same net: the
    // lost dozen counts in both.
    EXPECT_NE(client->resultText.find("You won: $255.00\nReceived: $270.00\n"), std::string::npos)
        << client->resultText;
    EXPECT_EQ(client->OutcomeText(), "You win $255.00");
    EXPECT_EQ(client->handouts.size(), 0u); // cleared with the new round
    EXPECT_EQ(client->history.Entries()[0], 17u);
    // The old bet is offered in the new round and lays the same table.
    ASSERT_TRUE(client->OldBetOffered());
    ASSERT_EQ(client->SetOldBet(), 1);
    ASSERT_TRUE(Pass());
    EXPECT_EQ(Stake(straight), 5);
    EXPECT_EQ(ServerStake(split), 5);
}

TEST_F(CWqAmericanClientTest, AStraightThatWinsReadsAsItsWinningsAtAGlance)
{
    Outcome(17, { American().StraightPosition(17) }, "You win $175.00", kCash + 175);
}

TEST_F(CWqAmericanClientTest, AStraightThatLosesReadsAsTheLostStake)
{
    Outcome(0, { American().StraightPosition(1) }, "You lose $5.00", kCash - 5);
}

TEST_F(CWqAmericanClientTest, TwoEvenChancesThatCancelOutReadAsBreakingEvenNotAsBetsBack)
{
    // The first and the last of the even chances share no number: one is
    // lost, the other paid; nothing came back as it was laid.
    ASSERT_TRUE(American().Covers(kWqFirstEvenChance, 17) != American().Covers(kWqLastEvenChance, 17));
    Outcome(17, { kWqFirstEvenChance, kWqLastEvenChance }, "You break even", kCash);
}

TEST_F(CWqAmericanClientTest, TheSpinPlaysTheCallTheResultAndEveryHandoutBeforeTheNextRound)
{
    SitDown(0);
    client->currentChip = 5;
    Click(CellX(0), CellY(2)); // 1: loses on 0
    ASSERT_TRUE(RunUntil([&] { return client->spinShowing != 0; }));
    ASSERT_TRUE(RunUntil([&] { return client->result->State() == EWqResultState::Pause; }));
    EXPECT_EQ(client->handouts.size(), static_cast<size_t>(kWqSeats));
    // The ball ran round the track in a loop that ended when it fell.
    const std::vector<long>& played = client->samplesPlayed;
    const auto rolled = std::find(played.begin(), played.end(), kWqSampleRolling);
    ASSERT_NE(rolled, played.end());
    EXPECT_NE(std::find(rolled, played.end(), kWqSampleFalling), played.end());
    EXPECT_EQ(std::count(played.begin(), played.end(), kWqSampleRolling), 1);
    EXPECT_EQ(client->rollingSounds, 0);
    EXPECT_EQ(client->call, std::vector<long>({ 0 }));
    EXPECT_EQ(client->showWins, 1);
    EXPECT_EQ(client->markerDue, 1);
    EXPECT_NE(client->resultText.find("Total Bet: $5.00"), std::string::npos) << client->resultText;
    EXPECT_EQ(client->resultText.find("You won"), std::string::npos) << client->resultText;
    // The stakes stay on the cash text until the next round.
    EXPECT_EQ(client->cashTexts[kSeat], "$995.00");
    RunSpin();
    EXPECT_EQ(xTestUserCash(player), kCash - 5);
    EXPECT_EQ(client->cashTexts[kSeat], "$995.00");
}

// The player's client goes down in the bet time after his chips, and a new
// one restores the round: the stakes are back, the bet time's meter counts
// down, the spin settles them, and the next round's old bet lays them again
// though this client never laid them.
TEST_F(CWqAmericanClientTest, ARoundRestoredInTheBetTimeCountsItsTimeDownAndItsStakesAreTheNextOldBet)
{
    SitDown(17);
    const long straight = American().StraightPosition(17);
    Lay({ straight, kWqFirstEvenChance });
    ASSERT_TRUE(RunUntil([&] { return ServerStake(straight) == 5 && ServerStake(kWqFirstEvenChance) == 5; }));
    ASSERT_NO_FATAL_FAILURE(RejoinRestoring());
    ASSERT_TRUE(RunUntil([&] { return client->reconnectEnded != 0; }));
    ASSERT_EQ(client->clientState, kClientStateCheckBets);
    EXPECT_EQ(Stake(straight), 5) << "the stakes are back on the layout";
    ASSERT_TRUE(RunUntil([&] { return client->meterValue > 0; }, 3));
    ASSERT_NO_FATAL_FAILURE(ExpectMeterCounts([&] { return client->meterValue; }));

    RunSpin();
    ASSERT_TRUE(RunUntil([&] { return client->clientState == kClientStateCheckBets && client->IsAllowedToBet(); }));
    EXPECT_EQ(Stake(straight), 0);
    EXPECT_EQ(client->RebetOffered(), 1) << "the restored round's stakes are not offered again";
    ASSERT_EQ(client->SetOldBet(), 1);
    EXPECT_EQ(Stake(straight), 5);
    EXPECT_EQ(Stake(kWqFirstEvenChance), 5);
    ASSERT_TRUE(RunUntil([&] { return ServerStake(straight) == 5 && ServerStake(kWqFirstEvenChance) == 5; }));
}

TEST_F(CWqAmericanClientTest, APlayerWhoLostHisSeatIsToldWhyAndOfferedTheSeatsOnceHeClosesTheNotice)
{
    // One round without a bet costs the seat.
    SitDown(36, 1);
    ASSERT_TRUE(RunUntil([&] { return client->noticeShown != 0; }));
    EXPECT_EQ(client->OwnSeat(), -1);
    EXPECT_EQ(client->noticeText, "You lost your seat after 1 round without a bet.");
    EXPECT_EQ(client->IsSlotLimitReached(), 1);
    for (int pass = 0; pass < 20; ++pass)
        ASSERT_TRUE(Pass());
    EXPECT_EQ(client->joinButtons, 0) << "no seat is offered under the notice";
    client->OnGuiEvent(kGuiReleased, kWqCtrlNoticeClose);
    EXPECT_EQ(client->noticeShown, 0);
    ASSERT_TRUE(RunUntil([&] { return client->joinButtons == 1; }));
}

TEST_F(CWqAmericanClientTest, TheRightButtonTakesOffTheLargestChipTheStakeIsAMultipleOf)
{
    SitDown(36);
    const long straight = client->Layout().StraightPosition(2);
    client->currentChip = 25;
    Click(CellX(0), CellY(1));
    client->currentChip = 5;
    Click(CellX(0), CellY(1));
    EXPECT_EQ(Stake(straight), 30);
    // 30 is no multiple of 25: a 5 comes off.
    Click(CellX(0), CellY(1), EWqButton::Right);
    EXPECT_EQ(Stake(straight), 25);
    EXPECT_EQ(ServerStake(straight), 25);
    Click(CellX(0), CellY(1), EWqButton::Right);
    EXPECT_EQ(Stake(straight), 0);
    EXPECT_EQ(ServerStake(straight), 0);
    // Holding the button lays one chip only.
    ASSERT_EQ(client->PressPosition(straight, EWqButton::Left), 1);
    ASSERT_EQ(client->PressPosition(straight, EWqButton::Left), 1);
    EXPECT_EQ(Stake(straight), 5);
}

TEST_F(CWqAmericanClientTest, AStakeTheServerRefusesGoesBackToWhatItsBookHolds)
{
    SitDown(36);
    // The client believes a higher straight-up maximum than the table's 100.
    client->limits.maxNr = 1000;
    client->currentChip = 150;
    const long straight = client->Layout().StraightPosition(2);
    Click(CellX(0), CellY(1));
    ASSERT_TRUE(RunUntil([&] { return Stake(straight) == 0; }, 50));
    EXPECT_EQ(ServerStake(straight), 0);
    EXPECT_EQ(client->seats.Seat(kSeat).total, 0);
    EXPECT_EQ(client->cashTexts[kSeat], "$1000.00");
}

TEST_F(CWqAmericanClientTest, AChipTheLimitsRefuseIsNotSentAndTheDealerSaysWhy)
{
    SitDown(36);
    client->currentChip = 500;
    Click(CellX(0), CellY(1));
    EXPECT_EQ(Stake(client->Layout().StraightPosition(2)), 0);
    ASSERT_FALSE(client->chatLines.empty());
    EXPECT_EQ(client->chatLines.back().rfind("<Dealer> ", 0), 0u);
    EXPECT_EQ(client->samplesPlayed.back(), kWqSampleRefused);
}

TEST_F(CWqFrenchClientTest, ACallBetIsLaidAsAWholeAndSettledByTheServer)
{
    SitDown(26);
    client->currentChip = 5;
    CRouletteCallBetForm form(EWqCallForm::Neighbours);
    form.Open();
    ASSERT_EQ(form.SetCentre(26), 1);
    ASSERT_EQ(form.SetNeighbours(1), 1);
    ASSERT_EQ(form.Up(5, client->seats.Seat(kSeat).bets, kCash, client->limits), 1);
    long positions[kWqTableEntries] = {};
    const long count = form.Positions(positions);
    ASSERT_EQ(count, 3);
    ASSERT_EQ(client->LayCallBet(form), 1);
    ASSERT_TRUE(Pass());
    for (long i = 0; i < count; ++i) {
        EXPECT_EQ(Stake(positions[i]), 5);
        EXPECT_EQ(ServerStake(positions[i]), 5);
    }
    RunSpin();
    // 26 straight up pays 35 to 1: 180 back of the 15 staked.
    EXPECT_EQ(xTestUserCash(player), kCash - 15 + 180);
    EXPECT_EQ(client->wheel->BallSlot(), client->wheel->PocketSlot(26));
}

// The call-bet window as the player uses it: opened by its button at the
// next pass, the amount raised by the panel's chip, the bet laid whole and
// the window gone.
TEST_F(CWqFrenchClientTest, TheCallBetWindowLaysVoisinsDuZeroWholeAndClosesAtTheNextPass)
{
    SitDown(0);
    client->currentChip = 5;
    client->OnGuiEvent(kGuiReleased, kWqCtrlAnnounceButton);
    EXPECT_EQ(client->WindowState(EWqCallForm::Announce), EWqWindowState::Opening);
    client->VariantHandler();
    ASSERT_EQ(client->WindowState(EWqCallForm::Announce), EWqWindowState::Open);
    EXPECT_TRUE(client->CallWindowOpen());
    EXPECT_FALSE(client->CallButtonsOffered());
    EXPECT_EQ(client->Text(EWqCallForm::Announce, kWqCtrlCallAmount), "$0");
    EXPECT_EQ(client->Text(EWqCallForm::Announce, kWqCtrlCallDescription),
        "0/2/3 (2 chips)\n4/7\n12/15\n18/21\n19/22\n25+28+26+29(2 chips)\n32/35");
    // The other window waits while this one is open.
    client->OnGuiEvent(kGuiReleased, kWqCtrlNeighbourButton);
    client->VariantHandler();
    EXPECT_EQ(client->WindowState(EWqCallForm::Neighbours), EWqWindowState::Closed);
    // The player stays at the table while the window is open.
    ASSERT_EQ(client->ExitGame(), 1);
    EXPECT_EQ(client->leaveSent, 0);

    client->OnWindowEvent(kGuiReleased, kWqWindowAnnounce, kWqCtrlCallUp, 0);
    EXPECT_EQ(client->Text(EWqCallForm::Announce, kWqCtrlCallAmount), "$5");
    EXPECT_EQ(client->Text(EWqCallForm::Announce, kWqCtrlCallChips), "9");
    EXPECT_EQ(client->Text(EWqCallForm::Announce, kWqCtrlCallTotal), "$45");
    EXPECT_EQ(client->seats.Seat(kSeat).total, 0) << "nothing is laid before the bet is placed";
    client->OnWindowEvent(kGuiReleased, kWqWindowAnnounce, kWqCtrlCallLay, 0);
    EXPECT_EQ(client->WindowState(EWqCallForm::Announce), EWqWindowState::Closing);
    client->VariantHandler();
    EXPECT_EQ(client->WindowState(EWqCallForm::Announce), EWqWindowState::Closed);
    ASSERT_TRUE(Pass());
    // Two chips on 0/2/3 and on the corner 25/26/28/29, one on each split.
    const std::pair<long, double> laid[]
        = { { 191, 10 }, { 135, 10 }, { 50, 5 }, { 78, 5 }, { 102, 5 }, { 110, 5 }, { 160, 5 } };
    for (const auto& [position, stake] : laid) {
        EXPECT_EQ(Stake(position), stake) << position;
        EXPECT_EQ(ServerStake(position), stake) << position;
    }
    EXPECT_EQ(client->seats.Seat(kSeat).total, 45);
    EXPECT_EQ(client->cashTexts[kSeat], "$955.00");
    // 0 with two neighbours a side on top of it.
    client->OnGuiEvent(kGuiReleased, kWqCtrlNeighbourButton);
    client->VariantHandler();
    client->OnWindowEvent(kGuiReleased, kWqWindowNeighbours, kWqCtrlNeighbourCount + 1, 0);
    client->OnWindowEvent(kGuiReleased, kWqWindowNeighbours, kWqCtrlCallUp, 0);
    client->OnWindowEvent(kGuiReleased, kWqWindowNeighbours, kWqCtrlCallLay, 0);
    client->VariantHandler();
    ASSERT_TRUE(Pass());
    for (long number : { 3, 26, 0, 32, 15 })
        EXPECT_EQ(ServerStake(client->Layout().StraightPosition(number)), 5)
            << number << (client->chatLines.empty() ? "" : client->chatLines.back());
    EXPECT_EQ(client->seats.Seat(kSeat).total, 70);
    RunSpin();
    // 0 straight up pays 35 to 1 (180 back for 5) and lies in the trio
    // 0/2/3, which pays 11 to 1 (120 back for 10).
    EXPECT_EQ(xTestUserCash(player), kCash - 70 + 180 + 120);
}

TEST_F(CWqFrenchClientTest, TheNeighbourWindowLaysTheNumberInTheMiddleWithItsNeighbours)
{
    SitDown(36);
    client->currentChip = 5;
    client->OnGuiEvent(kGuiReleased, kWqCtrlNeighbourButton);
    client->VariantHandler();
    ASSERT_EQ(client->WindowState(EWqCallForm::Neighbours), EWqWindowState::Open);
    EXPECT_EQ(client->MarkedCount(), 1);
    EXPECT_EQ(client->Text(EWqCallForm::Neighbours, kWqCtrlNeighbourList), "26,0,32");
    // 7 in the middle, three on each side.
    client->OnWindowEvent(kGuiSliderChanged, kWqWindowNeighbours, kWqCtrlCentreSlider, 7);
    client->OnWindowEvent(kGuiReleased, kWqWindowNeighbours, kWqCtrlNeighbourCount + 2, 0);
    EXPECT_EQ(client->MarkedCount(), 3);
    EXPECT_EQ(client->Text(EWqCallForm::Neighbours, kWqCtrlNeighbourList + 2), "22,18,29,7,28,12,35");
    EXPECT_EQ(client->Text(EWqCallForm::Neighbours, kWqCtrlCallChips), "7");
    client->OnWindowEvent(kGuiReleased, kWqWindowNeighbours, kWqCtrlCallUp, 0);
    client->OnWindowEvent(kGuiReleased, kWqWindowNeighbours, kWqCtrlCallUp, 0);
    client->OnWindowEvent(kGuiReleased, kWqWindowNeighbours, kWqCtrlCallDown, 0);
    EXPECT_EQ(client->Text(EWqCallForm::Neighbours, kWqCtrlCallTotal), "$35");
    client->OnWindowEvent(kGuiReleased, kWqWindowNeighbours, kWqCtrlCallLay, 0);
    client->VariantHandler();
    ASSERT_TRUE(Pass());
    for (long number : { 22, 18, 29, 7, 28, 12, 35 })
        EXPECT_EQ(ServerStake(client->Layout().StraightPosition(number)), 5) << number;
    EXPECT_EQ(client->seats.Seat(kSeat).total, 35);
}

TEST_F(CWqFrenchClientTest, AWindowClosesWhenTheBetsAreFinishedAndACancelLaysNothing)
{
    SitDown(36);
    client->currentChip = 5;
    // Cancelled: nothing laid.
    client->OnGuiEvent(kGuiReleased, kWqCtrlAnnounceButton);
    client->VariantHandler();
    client->OnWindowEvent(kGuiReleased, kWqWindowAnnounce, kWqCtrlCallUp, 0);
    client->OnWindowEvent(kGuiReleased, kWqWindowAnnounce, kWqCtrlCallCancel, 0);
    client->VariantHandler();
    EXPECT_EQ(client->WindowState(EWqCallForm::Announce), EWqWindowState::Closed);
    EXPECT_EQ(client->seats.Seat(kSeat).total, 0);
    // The bets finished under an open window: it goes at the next passes.
    Click(CellX(0), CellY(1));
    client->OnGuiEvent(kGuiReleased, kWqCtrlNeighbourButton);
    client->VariantHandler();
    ASSERT_EQ(client->WindowState(EWqCallForm::Neighbours), EWqWindowState::Open);
    ASSERT_EQ(client->FinishBet(), 1);
    client->VariantHandler();
    EXPECT_EQ(client->WindowState(EWqCallForm::Neighbours), EWqWindowState::Closing);
    client->VariantHandler();
    EXPECT_EQ(client->WindowState(EWqCallForm::Neighbours), EWqWindowState::Closed);
    // No window opens on finished bets.
    client->OnGuiEvent(kGuiReleased, kWqCtrlAnnounceButton);
    client->VariantHandler();
    EXPECT_EQ(client->WindowState(EWqCallForm::Announce), EWqWindowState::Closed);
}

// The bet time runs out while the neighbour window stands open over what
// the player laid a moment before: the time-out's final table carries the
// neighbours laid, a "Place bet" pressed after it lays nothing more, the
// window goes at the next passes and the spin pays what stood.
TEST_F(CWqFrenchClientTest, TheTimeRunningOutUnderTheNeighbourWindowKeepsWhatWasLaidAndLaysNoMore)
{
    SitDown(0);
    client->currentChip = 5;
    const auto layNeighbours = [&](long count) {
        client->OnGuiEvent(kGuiReleased, kWqCtrlNeighbourButton);
        client->VariantHandler();
        ASSERT_EQ(client->WindowState(EWqCallForm::Neighbours), EWqWindowState::Open);
        client->OnWindowEvent(kGuiReleased, kWqWindowNeighbours, kWqCtrlNeighbourCount + count - 1, 0);
        client->OnWindowEvent(kGuiReleased, kWqWindowNeighbours, kWqCtrlCallUp, 0);
    };
    // 0 with two a side, laid just before the time runs out.
    ASSERT_NO_FATAL_FAILURE(layNeighbours(2));
    client->OnWindowEvent(kGuiReleased, kWqWindowNeighbours, kWqCtrlCallLay, 0);
    client->VariantHandler();
    client->VariantHandler();
    ASSERT_EQ(client->WindowState(EWqCallForm::Neighbours), EWqWindowState::Closed);
    // The window again, four a side this time, and the clock runs out
    // under it before the player lays.
    ASSERT_NO_FATAL_FAILURE(layNeighbours(4));
    ASSERT_TRUE(RunUntil([&] { return client->betFinished != 0; }));
    ASSERT_EQ(client->WindowState(EWqCallForm::Neighbours), EWqWindowState::Open);
    client->OnWindowEvent(kGuiReleased, kWqWindowNeighbours, kWqCtrlCallLay, 0);
    EXPECT_EQ(client->seats.Seat(kSeat).total, 25) << "a bet laid after the time ran out";
    client->VariantHandler();
    client->VariantHandler();
    EXPECT_EQ(client->WindowState(EWqCallForm::Neighbours), EWqWindowState::Closed);
    RunSpin();
    // 0 straight up pays 35 to 1: 180 back of the 25 staked on 3, 26, 0,
    // 32 and 15.
    EXPECT_EQ(xTestUserCash(player), kCash - 25 + 180);
    EXPECT_EQ(client->SeatCash(kSeat), kCash - 25 + 180);
}
