// The craps client table without a window against the real server table in
// this process (play for fun), with dice the test lays down: the shooter's
// question and throw style, bets placed as the mouse places them on each
// family of positions, a point set and made, the settlement on the layout
// (lost chips, wins, come moves) and the server's answers applied to the
// player's own bets.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "CCrapsClientTable.h"
#include "ClientFixture.h"
#include "TableFixture.h"
#include "common/options/COptions.h"
#include "common/options/CScriptNames.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/panel/CPanel.h"
#include "common/table/xTableItems.h"
#include "common/testing/ClientTableHarness.h"
#include "corekit/gui/CResData.h"
#include "xCrapsTableText.h"

namespace {

TEST_F(CJzClientTest, APassLineAndFieldBetThroughAPointSetAndMade)
{
    Start();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(client->comeOut, 1);
    Place(1, 5, 2); // "Passline" 10
    Place(33, 5, 1); // "Field" 5
    EXPECT_EQ(Own().bets[kJzPassLine], 10);
    EXPECT_EQ(Own().bets[kJzField], 5);
    EXPECT_EQ(Own().totalBet, 15);
    EXPECT_EQ(client->betDoneEnabled, 1);
    ASSERT_TRUE(RunUntil([&] { return server.players[kSeat]->book.bets[kJzField] == 50; }));

    // Six: the point is set, the field lost.
    Dice({ { 3, 3 } });
    Roll();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(client->shooter, kSeat);
    EXPECT_EQ(client->dice[0] + client->dice[1], 6);
    EXPECT_EQ(client->point, 6);
    EXPECT_EQ(client->comeOut, 0);
    EXPECT_EQ(client->lastLossStack, 5);
    EXPECT_EQ(Own().bets[kJzField], 0);
    EXPECT_EQ(Own().bets[kJzPassLine], 10);
    EXPECT_EQ(Own().totalBet, 10);
    ExpectServerTable();
    EXPECT_DOUBLE_EQ(ServerCash(), kCash - 5);
    // The roll decided the field only: its line says so until the next throw.
    EXPECT_EQ(client->OutcomeText(), "You lose $5.00");

    // The pass line is fixed now and its odds open; a right click takes one
    // chip of the odds down again.
    EXPECT_EQ(client->MayChangeBet(kSeat, kJzPassLine, 1), 0);
    Place(2, 5, 3); // "Passline odds" 15
    Click(2, 2);
    EXPECT_EQ(Own().bets[kJzPassOdds], 10);

    // The point is made: the line pays even money, the odds 6 to 5.
    Dice({ { 4, 2 } });
    Roll();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(client->point, 0);
    EXPECT_EQ(client->comeOut, 1);
    EXPECT_EQ(Own().bets[kJzPassLine], 0);
    EXPECT_EQ(Own().bets[kJzPassOdds], 0);
    EXPECT_EQ(Own().totalBet, 0);
    ExpectServerTable();
    EXPECT_DOUBLE_EQ(ServerCash(), kCash - 5 + 10 + 12);
    EXPECT_EQ(client->OutcomeText(), "You win $22.00");
    // What was shown arriving at the seat is the cash after the booking.
    EXPECT_DOUBLE_EQ(client->shownCash[kSeat], ServerCash());
}

TEST_F(CJzClientTest, AComeBetMovesToItsPointAndItsOddsOpen)
{
    Start();
    ASSERT_FALSE(HasFatalFailure());
    Place(1, 5, 2);
    Click(5, 1); // "Come" is closed on a come-out roll
    EXPECT_EQ(Own().bets[kJzCome], 0);
    Dice({ { 3, 3 } });
    Roll();
    ASSERT_FALSE(HasFatalFailure());
    // A point set decides no bet: no line.
    EXPECT_EQ(client->OutcomeText(), "");

    Place(5, 5, 2); // "Come" 10
    EXPECT_EQ(Own().bets[kJzCome], 10);
    Dice({ { 4, 4 } });
    Roll();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Own().bets[kJzCome], 0);
    EXPECT_EQ(Own().bets[kJzComePoint + 3], 10); // "Come point 8"
    EXPECT_EQ(Own().totalBet, 20);
    ExpectServerTable();
    // A click on the come box of 8 that holds the bet raises its odds.
    Place(9, 5, 2);
    EXPECT_EQ(Own().bets[kJzComeOdds + 3], 10);
    EXPECT_EQ(Own().bets[kJzComePoint + 3], 10);
    // The come box of 6 without a come bet tries the come point, which is refused.
    Click(8, 1);
    EXPECT_EQ(Own().bets[kJzComePoint + 2], 0);
    EXPECT_EQ(Own().bets[kJzComeOdds + 2], 0);
}

TEST_F(CJzClientTest, DontPassAndPropositionsAndTheSevenOut)
{
    Start();
    ASSERT_FALSE(HasFatalFailure());
    Place(3, 5, 2); // "Dont pass" 10
    Place(52, 5, 1); // "Any 7" 5
    Place(65, 5, 1); // "C&E Split" 5
    EXPECT_EQ(Own().bets[kJzDontPass], 10);
    EXPECT_EQ(Own().bets[kJzAny7], 5);
    EXPECT_EQ(Own().bets[kJzCESplit], 5);
    // With "C&E Split" on the table "C" and "E" are closed.
    Click(63, 1);
    EXPECT_EQ(Own().bets[kJzC], 0);
    Dice({ { 5, 5 } });
    Roll();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(client->point, 10);
    EXPECT_EQ(client->OutcomeText(), "You lose $10.00") << "any 7 and the split";
    // During the point a left click on the don't pass area lays odds.
    Place(3, 5, 2);
    EXPECT_EQ(Own().bets[kJzDontPassOdds], 10);
    EXPECT_EQ(Own().bets[kJzDontPass], 10);
    Dice({ { 3, 4 } });
    Roll();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(client->point, 0);
    EXPECT_EQ(client->comeOut, 1);
    EXPECT_EQ(Own().totalBet, 0);
    ExpectServerTable();
    // Don't pass 10 wins 10, its odds 10 win 5; any 7 and the split lost.
    EXPECT_DOUBLE_EQ(ServerCash(), kCash - 10 + 10 + 5);
    EXPECT_EQ(client->OutcomeText(), "You win $15.00");
    EXPECT_DOUBLE_EQ(client->shownCash[kSeat], ServerCash());
}

TEST_F(CJzClientTest, TheRebetBringsBackTheLastRollsTableOnce)
{
    Start();
    ASSERT_FALSE(HasFatalFailure());
    Place(33, 5, 1); // "Field" 5
    Place(57, 1, 2); // "Horn 2" 2
    Dice({ { 1, 5 } });
    Roll();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Own().totalBet, 0);
    EXPECT_EQ(Own().savedTotalBet, 7);

    const double cash = client->seatMoney[kSeat];
    EXPECT_EQ(client->RebetOffered(), 1);
    ASSERT_EQ(client->SetOldBet(), 1);
    EXPECT_EQ(client->RebetOffered(), 0);
    EXPECT_EQ(Own().bets[kJzField], 5);
    EXPECT_EQ(Own().bets[kJzHorn2], 2);
    EXPECT_EQ(Own().totalBet, 7);
    // The seat's money shows the 7 laid again, as for chips laid by hand.
    EXPECT_DOUBLE_EQ(client->shownCash[kSeat], cash - 7);
    ASSERT_TRUE(RunUntil([&] { return server.players[kSeat]->book.bets[kJzHorn2] == 20; }));
    ExpectServerTable();
    // Once a round: a second press changes nothing.
    Click(33, 2);
    EXPECT_EQ(Own().bets[kJzField], 0);
    ASSERT_EQ(client->SetOldBet(), 1);
    EXPECT_EQ(Own().bets[kJzField], 0);
}

TEST_F(CJzClientTest, AFinalTableTheCheckRefusesIsCorrectedBeforeItIsSent)
{
    Start();
    ASSERT_FALSE(HasFatalFailure());
    // Odds on a come-out roll, as no press can place them.
    CCrapsClientPlayer& own = client->jzPlayers[kSeat];
    own.bets[kJzPassLine] = 10;
    own.bets[kJzPassOdds] = 10;
    own.totalBet = 20;
    ASSERT_EQ(client->FinishBet(), 1) << xCurrentErrorText();
    EXPECT_EQ(own.bets[kJzPassOdds], 0);
    EXPECT_EQ(own.bets[kJzPassLine], 10);
    EXPECT_EQ(own.totalBet, 10);
    ASSERT_FALSE(client->dealerLines.empty());
    EXPECT_EQ(client->samplesPlayed.back(), kJzSampleCorrected);
    EXPECT_EQ(client->betDoneEnabled, 0);
    ASSERT_TRUE(RunUntil([&] { return server.players[kSeat]->betFlag == 1; }));
    ExpectServerTable();
}

TEST_F(CJzClientTest, TheServersAnswerReplacesARefusedOwnBet)
{
    Start();
    ASSERT_FALSE(HasFatalFailure());
    // A "Come" bet on a come-out roll, as a client that skips its own check
    // would send it: the server refuses it and the client shows what the
    // server holds.
    CCrapsClientPlayer& own = client->jzPlayers[kSeat];
    own.bets[kJzCome] = 10;
    own.totalBet = 10;
    ASSERT_EQ(client->SendBetPosition(kSeat, own.bets, kJzCome), 1);
    ASSERT_TRUE(RunUntil([&] { return own.bets[kJzCome] == 0; }));
    EXPECT_EQ(own.totalBet, 0);
}

TEST_F(CJzClientTest, ThePlayerWhoPassesTheDiceIsNeverAskedAndTheHouseRolls)
{
    Start();
    ASSERT_FALSE(HasFatalFailure());
    client->options[kJzOptionPassDice - kJzOptionFirst] = 1;
    answer = -1;
    long asked = 0;
    Place(1, 5, 2);
    Dice({ { 1, 1 } });
    const auto watch = play;
    play = [&] {
        watch();
        asked |= client->shooterAsked;
    };
    Roll();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(client->shooter, -1);
    EXPECT_EQ(client->comeOut, 1);
    EXPECT_EQ(Own().bets[kJzPassLine], 0);
}

TEST_F(CJzClientTest, AShooterWhoLetsTheTimeRunOutPassesTheDice)
{
    Start();
    ASSERT_FALSE(HasFatalFailure());
    answer = -1;
    Place(1, 5, 2);
    Dice({ { 6, 5 } });
    Roll();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(client->shootResponse, 0);
    EXPECT_EQ(client->shooter, -1);
    // A come-out eleven pays the line and leaves the come-out flag set.
    EXPECT_EQ(client->comeOut, 1);
    EXPECT_DOUBLE_EQ(ServerCash(), kCash + 10);
}

// The shooter's client goes down while he is asked to shoot (a pass line
// bet makes him the shooter), and a new one restores the roll: the
// question's meter counts down from the replay's end, and the roll, left
// unanswered, is thrown by the house and settled.
TEST_F(CJzClientTest, ARollRestoredAtTheShootersQuestionCountsItsTimeDown)
{
    Start();
    ASSERT_FALSE(HasFatalFailure());
    answer = -1;
    Place(1, 5, 2); // "Passline" 10
    Dice({ { 6, 5 } });
    ASSERT_EQ(client->FinishBet(), 1) << xCurrentErrorText();
    ASSERT_TRUE(RunUntil([&] { return client->shooterAsked != 0; }));
    ASSERT_NO_FATAL_FAILURE(RejoinRestoring());
    ASSERT_TRUE(RunUntil([&] { return client->reconnectEnded != 0; }));
    ASSERT_TRUE(RunUntil([&] { return client->gameState == kJzGameShootAnswer && client->meterValue > 0; }, 50));
    ASSERT_NO_FATAL_FAILURE(ExpectMeterCounts([&] { return client->meterValue; }));
    // A come-out eleven pays the line.
    ASSERT_TRUE(RunUntil([&] { return BetsOpen() && !client->animating && client->bettingStarts == 0; }));
    EXPECT_DOUBLE_EQ(ServerCash(), kCash + 10);
}

TEST(CJzClientRules, TheComeOutFlagFollowsTheThrow)
{
    const struct {
        long total, before, flag, expected;
    } kCases[] = {
        { 7, 0, 1, 1 }, { 11, 0, 1, 1 }, { 2, 0, 1, 1 }, { 6, 0, 1, 0 }, // come-out rolls
        { 6, 6, 0, 1 }, { 7, 6, 0, 1 }, // the point made, the seven-out
        { 2, 6, 0, 0 }, { 3, 6, 0, 0 }, { 12, 6, 0, 0 }, { 8, 6, 0, 0 }, // during a point
    };
    for (const auto& c : kCases)
        EXPECT_EQ(CCrapsClientTable::NextComeOut(c.total, c.before, c.flag), c.expected)
            << c.total << " after " << c.before << " with " << c.flag;
}

TEST(CJzClientRules, PathNumbersAreMadeTheClientsOwnAndDistinct)
{
    const struct {
        long a, b, count, ea, eb;
    } kCases[] = { { 15, 3, 4, 3, 0 }, { 8, 2, 3, 2, 0 }, { 5, 5, 12, 5, 6 }, { 11, 11, 12, 11, 0 } };
    for (const auto& c : kCases) {
        long paths[2] = { c.a, c.b };
        CCrapsClientTable::OwnPaths(paths, c.count);
        EXPECT_EQ(paths[0], c.ea) << c.a << " " << c.b;
        EXPECT_EQ(paths[1], c.eb) << c.a << " " << c.b;
    }
}

TEST(CJzClientRules, TheStickmanCallsEachThrow)
{
    using TSamples = std::vector<long>;
    const struct {
        long die1, die2, comeOut, point;
        TSamples expected;
    } kCases[] = {
        { 3, 4, 1, 0, { 5, 27, 5 } }, // a come-out seven
        { 3, 4, 0, 6, { 29, 17, 28 } }, // the seven-out
        { 3, 3, 0, 6, { 33, 4, 25, 27, 4 } }, // six the hard way, the point
        { 2, 4, 1, 0, { 4, 24, 4, 23, 4 } }, // a come-out six
        { 4, 5, 0, 6, { 7, 30, 7 } },
        { 1, 1, 1, 0, { 0, 16, 0, 17, 19, 20 } },
        { 5, 6, 0, 8, { 31, 9, 32, 31, 9 } },
        { 6, 6, 0, 8, { 10, 16, 10, 18, 21, 20 } },
    };
    for (const auto& c : kCases)
        EXPECT_EQ(CCrapsClientTable::CallSequence(c.die1, c.die2, c.comeOut, c.point), c.expected)
            << c.die1 << "+" << c.die2;
}

TEST(CJzClientRules, AStackCountsItsWholeChips)
{
    EXPECT_EQ(CCrapsClientTable::CountChips(5999), 26);
    EXPECT_EQ(CCrapsClientTable::CountChips(2.5), 2);
    EXPECT_EQ(CCrapsClientTable::CountChips(0), 0);
    EXPECT_EQ(CCrapsClientTable::CountChips(-5), 0);
}

TEST(CJzClientRules, WhichPositionsMayChangeOnAComeOutRollAndDuringAPoint)
{
    CCrapsClientTable table;
    CCrapsClientPlayer& seat = table.jzPlayers[0];
    const auto may = [&](long position, long add) { return table.MayChangeBet(0, position, add); };
    table.comeOut = 1;
    EXPECT_EQ(may(kJzPassLine, 1), 1);
    EXPECT_EQ(may(kJzPassOdds, 1), 0);
    EXPECT_EQ(may(kJzCome, 1), 0);
    EXPECT_EQ(may(kJzCome, 0), 1);
    EXPECT_EQ(may(kJzDontPass, 1), 1);
    EXPECT_EQ(may(kJzField, 1), 1);
    EXPECT_EQ(may(kJzComePoint, 1), 0);
    table.comeOut = 0;
    seat.bets[kJzPassLine] = 10;
    EXPECT_EQ(may(kJzPassLine, 0), 0);
    EXPECT_EQ(may(kJzPassOdds, 1), 1);
    EXPECT_EQ(may(kJzCome, 1), 1);
    EXPECT_EQ(may(kJzDontCome, 1), 1);
    // Don't pass during a point: only taken down; its odds may be laid.
    seat.bets[kJzDontPass] = 10;
    EXPECT_EQ(may(kJzDontPass, 1), 1); // the press that raises lays odds
    EXPECT_EQ(table.AreaPosition(3, 0, 1), kJzDontPassOdds);
    EXPECT_EQ(table.AreaPosition(3, 0, 0), kJzDontPass);
    EXPECT_EQ(may(kJzDontPass, 0), 1);
    // A don't come point may only be taken down, and only when it holds a bet.
    EXPECT_EQ(may(kJzDontComePoint, 0), 0);
    seat.bets[kJzDontComePoint] = 10;
    EXPECT_EQ(may(kJzDontComePoint, 0), 1);
    EXPECT_EQ(may(kJzDontComePoint, 1), 0);
    EXPECT_EQ(may(kJzDontComeOdds, 1), 1);
    seat.bets[kJzC] = 5;
    EXPECT_EQ(may(kJzCESplit, 1), 0);
    EXPECT_EQ(may(kJzE, 1), 1);
}

// A player who lets the bet time run out sends an empty final table each
// round: the table counts those rounds as sat out, rolls no dice for
// nobody, and frees the seat after its idle rounds; the client says why and
// offers no seat until its window is closed.
TEST_F(CJzClientTest, AnIdlePlayerLosesHisSeatAndIsToldWhy)
{
    Start();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(client->maxIdle, kJzMaxTimeOuts);
    ASSERT_TRUE(RunUntil([&] { return client->removedShown != 0; }, 20000))
        << "seat " << client->OwnSeat() << " server seat " << server.SeatPlayer(kSeat);
    EXPECT_EQ(server.SeatPlayer(kSeat), 0);
    EXPECT_EQ(client->OwnSeat(), -1);
    EXPECT_EQ(client->removedText, "You have sat out 2 rounds and lost your seat.");
    EXPECT_EQ(client->betDoneEnabled, 0);
    EXPECT_DOUBLE_EQ(ServerCash(), kCash);
    // No seat is offered under the window.
    EXPECT_EQ(client->IsSlotLimitReached(), 1);
    EXPECT_FALSE(RunUntil([&] { return client->joinButtons != 0; }, 200));
    const size_t sounds = client->samplesPlayed.size();
    client->CloseRemoved();
    EXPECT_EQ(client->removedShown, 0);
    ASSERT_EQ(client->samplesPlayed.size(), sounds + 1);
    EXPECT_EQ(client->samplesPlayed.back(), kJzSampleButton);
    ASSERT_TRUE(RunUntil([&] { return client->joinButtons == 1; }));
    // A seat taken again is a seat like any other.
    ASSERT_EQ(client->SetWantToAllocSlot(kSeat + 1), 1);
    ASSERT_TRUE(RunUntil([&] { return client->OwnSeat() == kSeat && server.SeatPlayer(kSeat) != 0; }));
}

// Chips left standing on the layout are a bet every roll: a player whose
// pass line waits on its point keeps his seat however many rounds he lets
// the bet time run out.
TEST_F(CJzClientTest, StandingChipsKeepTheSeatThroughRoundsWithoutAClick)
{
    StartWithAPassLineOnSix();
    ASSERT_FALSE(HasFatalFailure());
    // Three rolls that neither make the point nor seven out.
    Dice({ { 2, 2 }, { 5, 5 }, { 4, 5 } });
    ASSERT_TRUE(RunUntil([&] { return dice.empty() && BetsOpen() && !client->animating; }, 20000));
    EXPECT_EQ(client->removedShown, 0);
    EXPECT_EQ(client->OwnSeat(), kSeat);
    EXPECT_NE(server.SeatPlayer(kSeat), 0);
    EXPECT_EQ(Own().bets[kJzPassLine], 10);
    ExpectServerTable();
}

// The table's eight options live in the player's options under the names
// of the table's script, with their defaults at first; what the player
// chose survives the store being saved and read again, and the table
// follows it.
TEST_F(CJzClientTest, TheTablesOptionsAreKeptAndFollowed)
{
    for (const char* folder : { "xrs", "pics", "fonts" })
        std::filesystem::create_directory_symlink(std::string(CASINO_STAGE_DIR) + "/" + folder, folder);
    CResData script;
    CResData panelScript;
    ASSERT_EQ(script.Load("xrs/jz_main.xrs"), 1) << xCurrentErrorText();
    ASSERT_EQ(panelScript.Load(script.GetResString(CPanel::kPanelScriptString)), 1) << xCurrentErrorText();
    // As the table's panel names them: its own script first.
    CScriptNames names(&panelScript, &script);
    const long kIds[kJzOptionCount] = { kJzOptionDealer, kJzOptionAutoStyle, kJzOptionMarkers, kJzOptionBuyWorking,
        kJzOptionPlaceWorking, kJzOptionComeOddsWorking, kJzOptionHardWorking, kJzOptionPassDice };
    const long kDefaults[kJzOptionCount] = { 1, 0, 1, 0, 0, 0, 0, 0 };
    {
        COptions store;
        ASSERT_EQ(store.Load(&names, kJzTableType, ""), 1);
        CCrapsClientTable::AddOptionDefaults(&store);
        for (long n = 0; n < kJzOptionCount; ++n) {
            bool on = kDefaults[n] == 0;
            ASSERT_EQ(store.GetBool(kIds[n], &on), 1) << kIds[n] << ": " << xCurrentErrorText();
            EXPECT_EQ(on, kDefaults[n] != 0) << kIds[n];
        }
        ASSERT_EQ(store.SetBool(kJzOptionDealer, false), 1);
        ASSERT_EQ(store.SetBool(kJzOptionPassDice, true), 1);
        ASSERT_EQ(store.SetBool(kJzOptionHardWorking, true), 1);
        ASSERT_EQ(store.Save(), 1) << xCurrentErrorText();
    }
    COptions store;
    ASSERT_EQ(store.Load(&names, kJzTableType, ""), 1);
    // The defaults do not hide what the player chose.
    CCrapsClientTable::AddOptionDefaults(&store);
    CCrapsClientTable table;
    table.ReadOptions(&store);
    EXPECT_EQ(std::vector<long>(table.options, table.options + kJzOptionCount),
        (std::vector<long> { 0, 0, 1, 0, 0, 0, 1, 1 }));
    // With the dealer's lines off only forced lines reach the chat.
    EXPECT_EQ(table.AddDealerMessage("Place your bets"), 1);
    EXPECT_TRUE(table.dealerLines.empty());
}

// Without a window no question can be asked: the player who leaves between
// rolls goes at once and his pass line on the point is lost; during a roll
// only the dealer's word comes, even with the dealer's lines switched off.
TEST_F(CJzClientTest, WithoutAWindowALeaveBetweenRollsGoesAtOnceButNeverDuringOne)
{
    StartWithAPassLineOnSix();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_DOUBLE_EQ(ServerCash(), kCash);

    client->options[kJzOptionDealer - kJzOptionFirst] = 0;
    const size_t lines = client->dealerLines.size();
    EXPECT_EQ(client->AddDealerMessage("Place your bets"), 1);
    EXPECT_EQ(client->dealerLines.size(), lines);
    EXPECT_EQ(client->AddDealerMessage(nullptr), 0);
    ASSERT_EQ(client->dealerLines.size(), lines + 1);
    EXPECT_EQ(client->dealerLines.back(), "<Dealer> -- ERROR: Real message was invalid --");

    Dice({ { 2, 3 } });
    ASSERT_EQ(client->FinishBet(), 1);
    ASSERT_TRUE(RunUntil([&] { return client->gameRunning != 0; }));
    ASSERT_EQ(client->ExitGame(), 1);
    EXPECT_EQ(client->leaveSent, 0);
    EXPECT_EQ(client->leaveState, kJzLeaveNone);
    ASSERT_EQ(client->dealerLines.size(), lines + 2);
    EXPECT_EQ(client->dealerLines.back(), "<Dealer> You cannot leave the table while the dice are rolling.");
    // A close of the window waits for the roll too.
    EXPECT_EQ(client->MayLeave(), 0);
    ASSERT_TRUE(RunUntil([&] { return BetsOpen() && !client->animating && client->gameRunning == 0; }));
    EXPECT_EQ(client->MayLeave(), 1);
    EXPECT_EQ(Own().bets[kJzPassLine], 10);

    ASSERT_EQ(client->ExitGame(), 1);
    EXPECT_EQ(client->leaveSent, 1);
    EXPECT_EQ(client->leaveState, kJzLeaveSent);
    ASSERT_TRUE(RunUntil([&] { return server.SeatPlayer(kSeat) == 0; }));
    EXPECT_DOUBLE_EQ(ServerCash(), kCash - 10);
}

} // namespace
