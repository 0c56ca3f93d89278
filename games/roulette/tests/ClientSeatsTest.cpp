// The client's seat records: chips laid and taken off by the mouse and
// checked against the limits before anything is sent, the finish that
// cleans a refused table, the old bet, and the server's tables taken over.
#include <gtest/gtest.h>

#include <string>

#include "CRouletteClientSeats.h"
#include "CRouletteLayout.h"
#include "CRouletteLimits.h"
#include "corekit/testing/TestGlobals.h"

namespace {

using CRouletteClientSeatsTest = CGlobalsTest;

// Indices of positions in the layout, not numbers on the wheel: 94 is the straight bet on 17.
constexpr long kRed = 178;
constexpr long kStraight17 = 94;
constexpr long kFirstDozen = 173;

// MinTable 5, MaxTable 500, MinExtern 2, MinNr 1, MaxNr 100, Max2to1 100,
// MaxEven 200.
CRouletteLimits TestLimits()
{
    // The limits are set one by one, so the amounts in the tests can be checked against them: 100
    // on a number is just allowed and 105 is not.
    CRouletteLimits limits;
    limits.SetLayout(&CRouletteLayout::Of(EWqVariant::European));
    limits.minTable = 5;
    limits.maxTable = 500;
    limits.minExtern = 2;
    limits.minNr = 1;
    limits.maxNr = 100;
    limits.max2to1 = 100;
    limits.maxEven = 200;
    return limits;
}

// A press of the button, then its release.
EWqClick Press(CRouletteClientSeats& seats, long position, EWqButton button, double chip, double cash,
    CRouletteLimits& limits, double* stake = nullptr, const char** message = nullptr)
{
    double s = 0;
    const char* m = nullptr;
    const EWqClick click
        = seats.Click(1, position, button, chip, cash, limits, stake ? stake : &s, message ? message : &m);
    // The release is needed because a button still down counts as held, and the next press would
    // do nothing. Its results go into the local variables, so the caller keeps the stake and
    // message of the press.
    seats.Click(1, position, EWqButton::None, chip, cash, limits, &s, &m);
    return click;
}

} // namespace

TEST_F(CRouletteClientSeatsTest, ALeftClickLaysTheChipAndARightClickTakesOneOff)
{
    CRouletteLimits limits = TestLimits();
    CRouletteClientSeats seats;
    double stake = 0;
    EXPECT_EQ(Press(seats, kRed, EWqButton::Left, 25, 1000, limits, &stake), EWqClick::Laid);
    EXPECT_EQ(stake, 25);
    EXPECT_EQ(Press(seats, kRed, EWqButton::Left, 5, 1000, limits, &stake), EWqClick::Laid);
    EXPECT_EQ(stake, 30);
    EXPECT_EQ(seats.Seat(1).total, 30);
    // The chip in hand does not decide what a right click takes off. The stake of 30 is a 25 and a
    // 5, and the smaller chip goes, leaving 25 although a 25 is in hand. Taking off also reports
    // Laid.
    EXPECT_EQ(Press(seats, kRed, EWqButton::Right, 25, 1000, limits, &stake), EWqClick::Laid);
    EXPECT_EQ(stake, 25);
    EXPECT_EQ(seats.Seat(1).total, 25);
    // The cash passed in is the amount before the bets. What is shown is that less the seat's
    // total: 1000 - 25 = 975.
    EXPECT_EQ(seats.CashShown(1, 1000), 975);
    // 125 loses a 25, then 100 a 100.
    EXPECT_EQ(Press(seats, kRed, EWqButton::Left, 100, 1000, limits, &stake), EWqClick::Laid);
    EXPECT_EQ(stake, 125);
    EXPECT_EQ(Press(seats, kRed, EWqButton::Right, 5, 1000, limits, &stake), EWqClick::Laid);
    EXPECT_EQ(stake, 100);
    EXPECT_EQ(Press(seats, kRed, EWqButton::Right, 5, 1000, limits, &stake), EWqClick::Laid);
    EXPECT_EQ(stake, 0);
    EXPECT_EQ(seats.Seat(1).total, 0);
    // The other seats are untouched.
    EXPECT_EQ(seats.Seat(0).total, 0);
}

TEST_F(CRouletteClientSeatsTest, NothingChangesWithoutAChipAPositionOrAStake)
{
    CRouletteLimits limits = TestLimits();
    CRouletteClientSeats seats;
    // In turn: no chip in hand, position 0, a position beyond the layout, and a right click where
    // nothing lies. These give Nothing, not Refused, because no bet was put to the limits.
    EXPECT_EQ(Press(seats, kRed, EWqButton::Left, 0, 1000, limits), EWqClick::Nothing);
    EXPECT_EQ(Press(seats, 0, EWqButton::Left, 5, 1000, limits), EWqClick::Nothing);
    EXPECT_EQ(Press(seats, 200, EWqButton::Left, 5, 1000, limits), EWqClick::Nothing);
    EXPECT_EQ(Press(seats, kRed, EWqButton::Right, 5, 1000, limits), EWqClick::Nothing);
    EXPECT_EQ(seats.Seat(1).total, 0);
    EXPECT_EQ(seats.Seat(1).bets[kRed], 0);
}

TEST_F(CRouletteClientSeatsTest, HoldingTheButtonLaysOneChipOnly)
{
    CRouletteLimits limits = TestLimits();
    CRouletteClientSeats seats;
    double stake = 0;
    const char* message = nullptr;
    // Click is called directly here, without the helper's release, to play the passes during which
    // the button stays down.
    EXPECT_EQ(seats.Click(1, kRed, EWqButton::Left, 5, 1000, limits, &stake, &message), EWqClick::Laid);
    for (int pass = 0; pass < 5; ++pass)
        EXPECT_EQ(seats.Click(1, kRed, EWqButton::Left, 5, 1000, limits, &stake, &message), EWqClick::Nothing);
    EXPECT_EQ(seats.Seat(1).bets[kRed], 5);
    // A pass with no button ends the hold. Without it the next left click would be one more held
    // pass and the stake would stay at 5.
    seats.Click(1, kRed, EWqButton::None, 5, 1000, limits, &stake, &message);
    EXPECT_EQ(seats.Click(1, kRed, EWqButton::Left, 5, 1000, limits, &stake, &message), EWqClick::Laid);
    EXPECT_EQ(seats.Seat(1).bets[kRed], 10);
}

TEST_F(CRouletteClientSeatsTest, AChipTheLimitsRefuseLeavesTheTableAsItWasWithTheMessage)
{
    CRouletteLimits limits = TestLimits();
    CRouletteClientSeats seats;
    const char* message = nullptr;
    // 100 is exactly MaxNr and still allowed, so the 5 that follows is the first chip above it.
    ASSERT_EQ(Press(seats, kStraight17, EWqButton::Left, 100, 1000, limits), EWqClick::Laid);
    // Above MaxNr.
    EXPECT_EQ(Press(seats, kStraight17, EWqButton::Left, 5, 1000, limits, nullptr, &message), EWqClick::Refused);
    ASSERT_NE(message, nullptr);
    EXPECT_NE(std::string(message), "");
    EXPECT_EQ(seats.Seat(1).bets[kStraight17], 100);
    EXPECT_EQ(seats.Seat(1).total, 100);
    // More than his cash.
    EXPECT_EQ(Press(seats, kRed, EWqButton::Left, 25, 110, limits), EWqClick::Refused);
    EXPECT_EQ(seats.Seat(1).bets[kRed], 0);
    EXPECT_EQ(seats.Seat(1).total, 100);
}

TEST_F(CRouletteClientSeatsTest, AFinishTheLimitsRefuseCleansTheTableAndKeepsItAsThePreviousRound)
{
    CRouletteLimits limits = TestLimits();
    CRouletteClientSeats seats;
    // 1 on a dozen is below MinExtern at the finish, and below MinTable.
    ASSERT_EQ(Press(seats, kFirstDozen, EWqButton::Left, 1, 1000, limits), EWqClick::Laid);
    ASSERT_EQ(Press(seats, kStraight17, EWqButton::Left, 5, 1000, limits), EWqClick::Laid);
    bool cleaned = false;
    std::string message;
    // The dozen with 1 is below MinExtern 2 and is taken off. The 5 on the number stays and makes
    // a total of 5, which just meets MinTable.
    seats.Finish(1, 1000, limits, &cleaned, &message);
    EXPECT_TRUE(cleaned);
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(seats.Seat(1).bets[kFirstDozen], 0);
    EXPECT_EQ(seats.Seat(1).bets[kStraight17], 5);
    EXPECT_EQ(seats.Seat(1).total, 5);
    // The previous round is stored after the cleaning: it is 5, not the 6 that was laid, so the
    // old bet can be put back later without the refused stake.
    EXPECT_EQ(seats.Seat(1).previousTotal, 5);
    EXPECT_EQ(seats.Seat(1).previousBets[kStraight17], 5);

    // A table that passes is finished as it is.
    CRouletteClientSeats good;
    // The total is a field of its own beside the bets, so a test that writes the stakes directly
    // sets both.
    good.Seat(1).bets[kRed] = 10;
    good.Seat(1).total = 10;
    good.Finish(1, 1000, limits, &cleaned, &message);
    EXPECT_FALSE(cleaned);
    EXPECT_TRUE(message.empty());
    EXPECT_EQ(good.Seat(1).previousTotal, 10);
}

TEST_F(CRouletteClientSeatsTest, TheOldBetIsOfferedOnlyBeforeAChipWithinTheCashAndComesBackWhole)
{
    CRouletteLimits limits = TestLimits();
    CRouletteClientSeats seats;
    seats.Seat(1).bets[kRed] = 20;
    seats.Seat(1).bets[kStraight17] = 5;
    seats.Seat(1).total = 25;
    bool cleaned = false;
    std::string message;
    // The finish stores the table as the previous round and the new round then empties it. In the
    // other order there would be nothing left to store.
    seats.Finish(1, 1000, limits, &cleaned, &message);
    seats.NewRound();
    EXPECT_EQ(seats.Seat(1).total, 0);
    EXPECT_EQ(seats.Seat(1).bets[kRed], 0);

    struct TCase {
        const char* name;
        bool changed;
        bool spinning;
        double cash;
        bool offered;
    };
    // The last three refusals differ from the first case in one value. The previous total is 25,
    // so a cash of 25 is enough and 24.99 is not.
    const TCase cases[] = {
        { "a new round", false, false, 1000, true },
        { "a chip laid this round", true, false, 1000, false },
        { "the spin showing", false, true, 1000, false },
        { "the cash just enough", false, false, 25, true },
        { "the previous total above the cash", false, false, 24.99, false },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(seats.OldBetOffered(1, c.changed, c.spinning, c.cash), c.offered) << c.name;
    EXPECT_FALSE(seats.OldBetOffered(2, false, false, 1000)) << "a seat with no previous bet";

    // Both the stakes and the total come back, so the seat is as it was before the new round.
    seats.PutOldBet(1);
    EXPECT_EQ(seats.Seat(1).bets[kRed], 20);
    EXPECT_EQ(seats.Seat(1).bets[kStraight17], 5);
    EXPECT_EQ(seats.Seat(1).total, 25);
}

TEST_F(CRouletteClientSeatsTest, TheServersTablesReplaceTheSeatsAndNameWhatChanged)
{
    CRouletteClientSeats seats;
    // The total is left at 0 here on purpose: taking over a table adds it up anew from the stakes.
    seats.Seat(2).bets[kRed] = 10;
    double table[kWqTableEntries] = {};
    table[kRed] = 10;
    table[kStraight17] = 2.5;
    table[kFirstDozen] = 4;
    long changed[kWqTableEntries] = {};
    // The return value is the number of entries written to changed, in rising order of position.
    // Red held 10 before and after, so it is not listed, and the total is 10 + 2.5 + 4 = 16.5.
    ASSERT_EQ(seats.TakeTable(2, table, changed), 2);
    EXPECT_EQ(changed[0], kStraight17);
    EXPECT_EQ(changed[1], kFirstDozen);
    EXPECT_EQ(seats.Seat(2).total, 16.5);
    // The same table again changes nothing, so the list is empty.
    EXPECT_EQ(seats.TakeTable(2, table, changed), 0);

    // The stake replaces the old one and is not added to it: 16.5 - 10 + 15 = 21.5. That is why
    // the same call again returns 0.
    EXPECT_EQ(seats.TakeStake(2, kRed, 15), 1);
    EXPECT_EQ(seats.Seat(2).total, 21.5);
    EXPECT_EQ(seats.TakeStake(2, kRed, 15), 0);
    EXPECT_EQ(seats.TakeStake(2, 5, 15), 0);
    EXPECT_EQ(seats.Seat(2).total, 21.5);

    double won[kWqTableEntries] = {};
    won[kStraight17] = 2.5;
    // The payout is taken as given, while returned is the sum of the stakes in the winning table,
    // here 2.5.
    seats.TakeSpin(2, 90, won);
    EXPECT_EQ(seats.Seat(2).payout, 90);
    EXPECT_EQ(seats.Seat(2).returned, 2.5);
    seats.NewRound();
    EXPECT_EQ(seats.Seat(2).payout, 0);
    EXPECT_EQ(seats.Seat(2).winTable[kStraight17], 0);
}
