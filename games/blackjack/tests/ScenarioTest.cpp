// Whole rounds with fixed deals through the table framework and the scripted
// client of the local player: what the table node says, in order, and what
// the cash log books.
#include <gtest/gtest.h>

#include "TableFixture.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/xTableItems.h"
#include "common/testing/CCheatDeck.h"

namespace {

using TLines = std::vector<std::string>;

// These tests see a round from outside: a shoe string fixes the deal, the scripted client acts,
// and the lines the table sent are compared in order, so a message out of place fails like a wrong
// amount. Table() and Player() hand over what has arrived since their last call, which is why a
// bare Table() call serves to drop lines. CashLog() keeps growing through a test, so later checks
// repeat the earlier entries.
class CQjScenarioTest : public CQjTableTest {};

// The lines of a seat's turn announced with its decision time.
TLines Turn(long seat, long split, long seconds)
{
    // Split is 0 for an unsplit hand; after a split, hand 2 is announced as 2 and hand 1 as 1. A
    // seat's first decision is announced with 30 seconds, one after a further card or a split with
    // 31. ServerTime is compared as a literal *, so the clock's value plays no part.
    return { "ChangeGameState 4", "{PlayerData Turn {L} " + std::to_string(seat) + ": Split " + std::to_string(split) + "}",
        "ChangeGameState 10", "Command PlayerTimeOut; TimeOut " + std::to_string(seconds) + "; ServerTime *",
        "ChangeGameState 5" };
}

// The left side comes by value, so a chain such as TLines(...) + Turn(...) + kNextRound grows a
// vector of its own and leaves the shared constant as it is.
TLines operator+(TLines a, const TLines& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The opening of a betting phase. It follows the first seating as well as a settled round, so a
// transcript ending with it shows that the table went on to a new round.
const TLines kNextRound = { "ChangeClientState 1", "Command NewRound; TimeOut 20; ServerTime *", "ChangeClientState 2" };

// The amount is the gain without the stake: a won bet of 10 has WinAmount 10 here but a payout of
// 20.00 in the cash log, and a push has 0 against 10.00. Amounts are passed as whole numbers
// because the decimals are appended as text, and the first hand's bet is fixed at 10.
std::string Win(long seat, const char* amount, long condition, const char* bet2 = "0", long split = 0)
{
    return "{PlayerData QjPlayerWin {L} " + std::to_string(seat) + ": WinAmount " + amount
        + ".000000; WinCondition " + std::to_string(condition) + "; Bet 10.000000; BetHand2 " + bet2
        + ".000000; Split " + std::to_string(split) + "}";
}

} // namespace

// The shoe is dealt from left to right: ten and nine to the seat, seven face up and eight face
// down to the dealer, then the six as his draw. Card ids run from 0 for the ace to 12 for the
// king, so the ten is Card 9 and the seven DealerCard 6. The seat's 19 loses to 7 + 8 + 6 = 21.
TEST_F(CQjScenarioTest, OneSeatBetsIsDealtStandsAndLosesToTheDealersDraws)
{
    Start("T9 7 8 6");
    Seat({ 2 });
    ASSERT_EQ(Table(), kNextRound);
    ASSERT_TRUE(Bet(2, 10, 1));
    RunUntil([this] { return server.roundState == kRoundGame; });
    RunToDecision();
    EXPECT_EQ(Table(),
        TLines({ "{PlayerData QjPlayerTableInfo {L} 2: SuccessFlag 1; Bet 10.000000; BetHand2 0.000000}",
            "ChangeClientState 3",
            "{PlayerData QjPlayerTableInfo {L} 2: SuccessFlag 1; Bet 10.000000; BetHand2 0.000000}",
            "ChangeGameState 1", "ChangeGameState 2", "{PlayerData Card {L} 2: Card 9; Split 0}",
            "ChangeGameState 3", "ChangeGameState 2", "{PlayerData Card {L} 2: Card 8; Split 0}", "DealerCard 6" })
            + Turn(2, 0, 30));
    // The stand turns the hole card, DealerCard 7, and 15 makes the dealer draw the six,
    // DealerCard 5. State 2 comes before both cards.
    Play(2, kQjActionStand);
    EXPECT_EQ(Table(),
        TLines({ "ChangeGameState 2", "DealerCard 7", "ChangeGameState 2", "DealerCard 5", "ChangeGameState 6",
            Win(2, "0", kQjWinLost) })
            + kNextRound);
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 10.00 50 0.00 54" }));
    // 1000 less the lost stake of 10; the settlement books stake and payout together, here 10.00
    // and 0.00.
    EXPECT_EQ(xTestUserCash(local), 990);
}

TEST_F(CQjScenarioTest, DealerBlackjackUnderAnAcePaysTheInsuranceAndTakesTheHand)
{
    // Ten and nine for the seat, an ace face up and a king below it. The ace makes the table ask
    // for insurance before it looks at the hole card.
    Start("T9AK");
    SeatBetAndDeal({ 2 }, 10);
    Table();
    RunUntil([this] { return server.gameState == kQjStateInsuranceAnswers; });
    EXPECT_EQ(Table(),
        TLines({ "ChangeGameState 16", "ChangeGameState 10", "Command PlayerTimeOut; TimeOut 32; ServerTime *",
            "ChangeGameState 11" }));
    ASSERT_TRUE(Insure(2, 1));
    RunToNextRound();
    // The hole card, king 12, is shown in the insurance packet itself, so no DealerCard line
    // follows. The round goes straight to settlement, without a turn for the seat.
    EXPECT_EQ(Table(),
        TLines({ "Slot 2; Insurance 1", "ChangeGameState 12",
            "{PlayerData QjInsuranceWin {L} 2: WinAmount 10.000000}; Pays 1; Card 12", "ChangeGameState 6",
            Win(2, "0", kQjWinLost) })
            + kNextRound);
    // The hand loses 10 and the insurance wins 10: even money.
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 10.00 50 10.00 54" }));
    EXPECT_EQ(xTestUserCash(local), 1000);
}

TEST_F(CQjScenarioTest, TheTenScanFindsTheDealersBlackjack)
{
    // The seat's 17 meets a ten with an ace below it. The scan that finds the blackjack names the
    // hole card by its id, 0 for the ace, and the hand is settled without a decision.
    Start("98TA");
    SeatBetAndDeal({ 2 }, 10);
    Table();
    RunToNextRound();
    EXPECT_EQ(Table(),
        TLines({ "ChangeGameState 13", "ScanCard 0", "ChangeGameState 6", Win(2, "0", kQjWinLost) }) + kNextRound);
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 10.00 50 0.00 54" }));
}

TEST_F(CQjScenarioTest, TheTenScanMissesAndPlayGoesOn)
{
    // The same hand and up card as in the test before, but with a seven below. The scan then
    // reports -1, which tells the client that there is no blackjack without giving the seven away.
    Start("98T7");
    SeatBetAndDeal({ 2 }, 10);
    Table();
    RunToDecision();
    EXPECT_EQ(Table(), TLines({ "ChangeGameState 13", "ScanCard -1" }) + Turn(2, 0, 30));
    EXPECT_EQ(server.tenScanDone, 1);
    Play(2, kQjActionStand);
    // The seven turns up as DealerCard 6. Ten and seven make 17 against the seat's nine and eight,
    // so the stake of 10 goes back as the payout.
    EXPECT_EQ(Table(),
        TLines({ "ChangeGameState 2", "DealerCard 6", "ChangeGameState 6", Win(2, "0", kQjWinPush) }) + kNextRound);
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 10.00 50 10.00 54" }));
}

TEST_F(CQjScenarioTest, BlackjacksArePaidAtOnceSeatFourFirst)
{
    // Seats 4, 2 and 0: ace-king, ace-queen, nine-eight; the dealer six-ten
    // draws a two.
    Start("AA9KQ86T2");
    // The first three cards go round seats 4, 2 and 0, the next three go round again in that
    // order, and the dealer's cards come last.
    SeatBetAndDeal({ 4, 2, 0 }, 10);
    Table();
    RunToDecision();
    EXPECT_EQ(Table(),
        TLines({ "ChangeGameState 4", "{PlayerData Turn {L} 4: Split 0}", "ChangeGameState 7",
            "{PlayerData QjPlayerWin {L} 4: WinAmount 15.000000; WinCondition 3; Bet 10.000000; BetHand2 0.000000; "
            "Split 0}",
            "ChangeGameState 4", "{PlayerData Turn {L} 2: Split 0}", "ChangeGameState 7",
            "{PlayerData QjPlayerWin {L} 2: WinAmount 15.000000; WinCondition 3; Bet 10.000000; BetHand2 0.000000; "
            "Split 0}" })
            + Turn(0, 0, 30));
    // Both blackjacks are booked while seat 0 is still to decide: 10 pays 15, so the payout with
    // the stake is 25.00.
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 10.00 50 25.00 54", "settle {L} 10.00 50 25.00 54" }));
    EXPECT_EQ(server.playerConnection[4]->betFlag, 0) << "a paid blackjack takes no further part";
    Play(0, kQjActionStand);
    // Seat 0 stands on 17 and the dealer's 6 + 10 + 2 = 18 beats it. The closing packet names seat
    // 0 alone; the paid seats are not announced or booked a second time.
    EXPECT_EQ(Table(),
        TLines({ "ChangeGameState 2", "DealerCard 9", "ChangeGameState 2", "DealerCard 1", "ChangeGameState 6",
            Win(0, "0", kQjWinLost) })
            + kNextRound);
    EXPECT_EQ(CashLog(),
        TLines({ "settle {L} 10.00 50 25.00 54", "settle {L} 10.00 50 25.00 54", "settle {L} 10.00 50 0.00 54" }));
    // 1000 + 15 + 15 - 10.
    EXPECT_EQ(xTestUserCash(local), 1020);
}

TEST_F(CQjScenarioTest, SplitEightsPlayHandTwoFirstAndSettleBoth)
{
    // Two eights against a six with a ten below it; then a three for hand 2, a ten for hand 1 and
    // a nine for the dealer.
    Start("886T3T9");
    SeatBetAndDeal({ 2 }, 10);
    RunToDecision();
    Table();
    Play(2, kQjActionSplit);
    EXPECT_EQ(Table(),
        TLines({ "ChangeGameState 8", "{PlayerData Split {L} 2: }", "ChangeGameState 2",
            "{PlayerData Card {L} 2: Card 2; Split 2}" })
            + Turn(2, 2, 31));
    Play(2, kQjActionStand);
    // Hand 1 gets its second card when hand 2 is finished, not at the split. Card 22 is a ten too:
    // it is the second ten of the shoe, and a repeated rank takes the id 13 higher (9 + 13).
    EXPECT_EQ(Table(), TLines({ "ChangeGameState 2", "{PlayerData Card {L} 2: Card 22; Split 1}" }) + Turn(2, 1, 31));
    Play(2, kQjActionStand);
    // The dealer reaches 6 + 10 + 9 = 25, so even hand 2 wins, standing on 11. Both results travel
    // in one packet, hand 2 before hand 1, and therefore form one line.
    EXPECT_EQ(Table(),
        TLines({ "ChangeGameState 2", "DealerCard 9", "ChangeGameState 2", "DealerCard 8", "ChangeGameState 6",
            Win(2, "10", kQjWinWon, "10", 2) + "; " + Win(2, "10", kQjWinWon, "10", 1) })
            + kNextRound);
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 10.00 50 20.00 54", "settle {L} 10.00 50 20.00 54" }));
    EXPECT_EQ(xTestUserCash(local), 1020);
}

TEST_F(CQjScenarioTest, AllHandsBustTheHoleCardShowsAndTheDealerDrawsNothing)
{
    // Ten and six hit the king and make 26. The dealer holds 7 + 9 = 16, on which he would draw if
    // a hand were still in play.
    Start("T679K");
    SeatBetAndDeal({ 2 }, 10);
    RunToDecision();
    Table();
    Play(2, kQjActionHit);
    RunToNextRound();
    // The busting card is still followed by the usual turn lines; the bust comes after them. One
    // DealerCard line, the nine, then leads directly to settlement.
    EXPECT_EQ(Table(),
        TLines({ "ChangeGameState 2", "{PlayerData Card {L} 2: Card 12; Split 0}" }) + Turn(2, 0, 31)
            + TLines({ "ChangeGameState 14", "{PlayerData Bust {L} 2: }", "ChangeGameState 2", "DealerCard 8",
                "ChangeGameState 6", Win(2, "0", kQjWinLost) })
            + kNextRound);
    // Booked once, when the hand went bust.
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 10.00 50 0.00 54" }));
}

TEST_F(CQjScenarioTest, ASeatOutOfTimeIsCrashedAndItsHandBust)
{
    Start("T679K");
    SeatBetAndDeal({ 2 }, 10);
    RunToDecision();
    Table();
    // The client is told 30 s; the table waits 17 s more.
    FakeClock::Advance(46900);
    // At 46.9 s the seat may still act. The next 200 ms pass the limit of 30 + 17 = 47 s, so the
    // two checks enclose it closely.
    ASSERT_TRUE(xRunPasses(server, 1));
    EXPECT_EQ(server.gameState, kQjStateAction);
    FakeClock::Advance(200);
    RunToNextRound();
    // The hand goes bust on its dealt 16: no card is sent, but the rest of the round runs as after
    // a real bust.
    EXPECT_EQ(Table(),
        TLines({ "ChangeGameState 14", "{PlayerData Bust {L} 2: }", "ChangeGameState 2", "DealerCard 8",
            "ChangeGameState 6", Win(2, "0", kQjWinLost) })
            + kNextRound);
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 10.00 50 0.00 54" }));
}

TEST_F(CQjScenarioTest, APlayerLeavingWhileBustTakesNoStakeAway)
{
    // Seat 4 (ten-eight) hits a king and busts; seat 2 (nine-six) is still
    // to play when the player leaves the table.
    Start("T98679K");
    SeatBetAndDeal({ 4, 2 }, 10);
    RunToDecision();
    Table();
    Play(4, kQjActionHit);
    EXPECT_EQ(Table(),
        TLines({ "ChangeGameState 2", "{PlayerData Card {L} 4: Card 12; Split 0}" }) + Turn(4, 0, 31)
            + TLines({ "ChangeGameState 14", "{PlayerData Bust {L} 4: }" }) + Turn(2, 0, 30));
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 10.00 50 0.00 54" }));
    EXPECT_EQ(server.IsPlayerPlaying(local), 1) << "seat 2 still has its stake in the round";

    // Giving up the slot ends the live hand of seat 2 as a loss. With no hand left to pay, the
    // hole card (the second nine, 8 + 13 = 21) is shown, no win line is sent, and the table goes
    // idle instead of opening a new betting phase.
    ASSERT_TRUE(client.SlotRequest(kChunkDeAllocateSlot, local, kSlotLeave));
    RunUntil([this] { return server.roundState == kRoundIdle; });
    EXPECT_EQ(Table(), TLines({ "ChangeGameState 2", "DealerCard 21", "ChangeGameState 6", "ChangeGameState 15" }));
    // The bust hand was booked when it busted, the live one when he left.
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 10.00 50 0.00 54", "settle {L} 10.00 50 0.00 54" }));
    // Two stakes of 10 are gone. A second booking of the bust hand would leave 970.
    EXPECT_EQ(xTestUserCash(local), 980);
}

TEST_F(CQjScenarioTest, ARefusedBookingStopsTheHandAndTellsThePlayer)
{
    Start("T98679K");
    SeatBetAndDeal({ 4, 2 }, 10);
    RunToDecision();
    db->refuseBookings = { 1 }; // seat 4's bust
    Table();
    Player();
    // The king takes seat 4 to 28, and the booking of that bust is the first one, which the
    // scripted database refuses. Seat 2 still gets its turn afterwards.
    Play(4, kQjActionHit);
    EXPECT_EQ(Player(),
        TLines({ "{PrivatePlayerData PlNode {L} 0: ServerMsg <Dealer> Your hand could not be booked to your account "
                 "and has been stopped. Please contact support.}",
            "T; D 0; D 0; D 0; D 0; D 0", "T; D 0; D 0; D 1; D 0; D 0" }));
    Table();
    Play(2, kQjActionStand);
    RunToNextRound();
    // The stopped hand is announced as lost and books nothing; seat 2 is paid.
    EXPECT_EQ(Table(),
        TLines({ "ChangeGameState 2", "DealerCard 21", "ChangeGameState 2", "DealerCard 9", "ChangeGameState 6",
            Win(2, "10", kQjWinWon) + "; " + Win(4, "0", kQjWinLost) })
            + kNextRound);
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 10.00 50 20.00 54" }));
}

TEST_F(CQjScenarioTest, ARefusedSettlementAnnouncesNoWin)
{
    Start("886T3T9");
    SeatBetAndDeal({ 2 }, 10);
    RunToDecision();
    Play(2, kQjActionSplit);
    Play(2, kQjActionStand);
    db->refuseBookings = { 1 }; // hand 2's settlement
    Table();
    Play(2, kQjActionStand);
    const TLines lines = Table();
    ASSERT_GE(lines.size(), 6u);
    // Hand 2 has won against 25, yet it is announced as lost with nothing won, because its payout
    // was not booked. Hand 1 is settled as usual, hence 1010 in the end.
    EXPECT_EQ(lines[5], Win(2, "0", kQjWinLost, "10", 2) + "; " + Win(2, "10", kQjWinWon, "10", 1));
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 10.00 50 20.00 54" }));
    EXPECT_EQ(xTestUserCash(local), 1010);
}

TEST_F(CQjScenarioTest, ARoundRestoredInTheDecisionPhaseGoesOnWhereItStopped)
{
    // Eights split; hand 2 (eight-king) hits a six and busts; hand 1 gets a
    // ten and is to decide when the client crashes.
    const char* kDeal = "88 7 9 K 6 T 5";
    Start(kDeal);
    SeatBetAndDeal({ 2 }, 10);
    RunToDecision();
    Play(2, kQjActionSplit);
    Play(2, kQjActionHit);
    ASSERT_EQ(server.players[2]->currentHand, 1);
    // Index 1 of the seat's arrays is hand 2, index 0 hand 1, whereas currentHand counts from 1.
    ASSERT_EQ(server.players[2]->bust[1], 1);
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 10.00 50 0.00 54" }));
    const long storedHole = server.holeCard;

    // The crash store, as a process manager has it made; the seat goes.
    ASSERT_EQ(server.DoReconnect(local), 1) << xCurrentErrorText();
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 10.00 50 0.00 54" })) << "a crashed player's stake waits";
    // The fixture's table is ended here by hand, and its started flag is cleared along with it.
    server.ExitTable();
    started = false;

    CBlackJackServerTable restored;
    // The same cards are loaded, but dealing has to go on after the seven already used; a shoe
    // starting afresh would give an eight as the hole card.
    restored.SetShoe(new CCheatDeck(xQjCards(kDeal)));
    restored.db = new CScriptedDB;
    restored.SetRestoreMode(1);
    restored.SetReserveId(local);
    ASSERT_EQ(restored.InitTable(kQjTestTableId, 0, 0, 0, 0), 1) << xCurrentErrorText();
    ASSERT_TRUE(client.OpenReconnect(local));
    client.Take();
    ASSERT_TRUE(client.RequestTimeDiff(local));
    ASSERT_TRUE(xRunPasses(restored, 1));
    ASSERT_TRUE(client.RequestReconnect(local));
    ASSERT_TRUE(xRunPasses(restored, 1));
    // The restore is a conversation: time difference, reconnect request, then this end mark, with
    // table passes in between. The phase is checked for 0 after the end mark has been handled.
    ASSERT_TRUE(client.Send(client.table, [](CCommNode& node) { return node.NewItem(kItemReconnectEnd, KEND) != 0; }));
    ASSERT_TRUE(xRunPasses(restored, 2));
    EXPECT_EQ(restored.restorePhase, 0);
    EXPECT_EQ(restored.roundState, kRoundGame);
    EXPECT_EQ(restored.gameState, kQjStateAction);
    EXPECT_EQ(restored.currentSeat, 2);
    const CBlackJackServerPlayer& seat = *restored.players[2];
    EXPECT_EQ(seat.split, 1);
    EXPECT_EQ(seat.currentHand, 1);
    EXPECT_EQ(seat.bust[1], 1);
    // The Booked mark comes back with the seat and keeps the settlement from charging hand 2
    // again.
    EXPECT_EQ(seat.stake[1], EQjStake::Booked);
    EXPECT_EQ(seat.hand[0].Count(), 2);
    EXPECT_EQ(seat.hand[1].Count(), 3);
    // A new face-down card: the next of the restored shoe, a five.
    EXPECT_NE(restored.holeCard, storedHole);
    EXPECT_EQ(restored.holeCard, xQjCards("5")[0]);
    client.Take();

    ASSERT_TRUE(Action(2, kQjActionStand));
    ASSERT_TRUE(xRunUntil(restored, [&] { return restored.roundState == kRoundIdle; }, 5000, 100));
    const TLines table = Table();
    ASSERT_GE(table.size(), 6u);
    // Seven and the new five make 12, and the shoe, starting over, adds its first eight: 20. What
    // the table sends after the settlement is left open.
    EXPECT_EQ(TLines(table.begin(), table.begin() + 6),
        TLines({ "ChangeGameState 2", "DealerCard 4", "ChangeGameState 2", "DealerCard 7", "ChangeGameState 6",
            Win(2, "0", kQjWinLost, "10", 2) + "; " + Win(2, "0", kQjWinLost, "10", 1) }));
    // Hand 2 stays booked once; hand 1 (18 against 20) is booked now.
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 10.00 50 0.00 54", "settle {L} 10.00 50 0.00 54" }));
    restored.ExitTable();
}
