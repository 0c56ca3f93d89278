// The roulette client table against the real server table in this process,
// without a window: chips laid through the layout map's positions (a
// straight, a split and a dozen on the American table, a call bet on the
// French one), taken off with the right button, the spin that brings the
// ball to rest in the drawn number's pocket, the result and the money, and
// a stake the server refused put back to what the server holds.
#include <gtest/gtest.h>

#include <string>

#include "CRouletteCallBetForm.h"
#include "CRouletteClientTable.h"
#include "CRouletteLayout.h"
#include "CRouletteLayoutMap.h"
#include "CRouletteServerTable.h"
#include "TableFixture.h"
#include "common/table/CPlayerConnection.h"
#include "common/testing/CScriptedDB.h"
#include "common/testing/ClientTableHarness.h"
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

    // The table spins `number`; the player sits at kSeat and may bet.
    void SitDown(long number)
    {
        this->server.SetBetLimits(kWqTestBetLimits);
        this->server.SetBetTimes(kWqTestBetTimes);
        this->server.SetLimitLevel(0);
        this->server.SetMaxTimeOuts(kWqMaxTimeOuts);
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
};

using CWqAmericanClientTest = TWqClientTest<CRouletteServerTable, CRouletteClientTable>;
using CWqFrenchClientTest = TWqClientTest<CFrenchserverRouletteServerTable, CFrenchRouletteClientTable>;

// The middle of a number's field on the grid and the lines around it.
long CellX(long column) { return kWqGridLeft + column * kWqCellWidth + kWqCellWidth / 2; }
long CellY(long rowFromTop) { return kWqGridTop + rowFromTop * kWqCellHeight + kWqCellHeight / 2; }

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
    const long split = CRouletteLayoutMap::Of(EWqVariant::American).PositionAt(kWqGridLeft + 6 * kWqCellWidth, CellY(1));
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
    EXPECT_NE(client->resultText.find("You won: $260.00"), std::string::npos) << client->resultText;
    EXPECT_EQ(client->handouts.size(), 0u); // cleared with the new round
    EXPECT_EQ(client->history.Entries()[0], 17u);
    // The old bet is offered in the new round and lays the same table.
    ASSERT_TRUE(client->OldBetOffered());
    ASSERT_EQ(client->SetOldBet(), 1);
    ASSERT_TRUE(Pass());
    EXPECT_EQ(Stake(straight), 5);
    EXPECT_EQ(ServerStake(split), 5);
}

TEST_F(CWqAmericanClientTest, TheSpinPlaysTheCallTheResultAndEveryHandoutBeforeTheNextRound)
{
    SitDown(0);
    client->currentChip = 5;
    Click(CellX(0), CellY(2)); // 1: loses on 0
    ASSERT_TRUE(RunUntil([&] { return client->spinShowing != 0; }));
    ASSERT_TRUE(RunUntil([&] { return client->result->State() == EWqResultState::Pause; }));
    EXPECT_EQ(client->handouts.size(), static_cast<size_t>(kWqSeats));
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
