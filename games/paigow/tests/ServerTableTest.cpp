// Whole rounds of the pai gow server table with fixed deals: who banks (the
// dealer, a player who takes the offer, one who declines, lets it time out
// or cannot cover the table), the deal, the set hands (the player's, the
// house way's for a late or a bad hand), the settlement with its commission
// and one booking a seat, and what the table node says on the way.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "PaigowCards.h"
#include "TableFixture.h"
#include "common/testing/GameSetupChecks.h"
#include "common/table/CPlayerConnection.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/testing/TestGlobals.h"
#include "db/CDBConn.h"

namespace {

using TLines = std::vector<std::string>;

// A seat that beats the weak dealer in both hands: two aces in front of
// four kings (the house way sets it the same).
const char* const kStrong = "Ac Ad Kc Kd Kh Ks 2c";
// The dealer without a pair, straight or flush.
const char* const kWeakDealer = "3s 4h 6d 8c 9s Th Jd";
// A hand without a pair, straight or flush for a second seat.
const char* const kWeakSeat = "3c 4d 6h 8s 9c Td Jh";
// A dealer with two pairs (queens and fives).
const char* const kPairsDealer = "Qc Qd 5s 5h 7d 9h 2s";

TLines States(std::initializer_list<long> states)
{
    TLines lines;
    for (long state : states)
        lines.push_back("ChangeGameState " + std::to_string(state));
    return lines;
}

TLines Join(std::initializer_list<TLines> parts)
{
    TLines lines;
    for (const TLines& part : parts)
        lines.insert(lines.end(), part.begin(), part.end());
    return lines;
}

std::string Finished(const std::string& seat, long houseWay)
{
    return "{PlayerData qvFinished " + seat + ": qvHouseWay " + std::to_string(houseWay) + "}";
}

std::string Outcome(const std::string& seat, long first, long second, const char* win)
{
    return "{PlayerData qvOutcome " + seat + ": qvFirstHandRes " + std::to_string(first) + "; qvSecondHandRes "
        + std::to_string(second) + "; qvOutcome " + win + "}";
}

std::string HandLine(const std::string& seat, const char* cards)
{
    std::string line = "{PlayerData qvCards " + seat + ":";
    const char* separator = " ";
    for (long id : xQvCards(cards)) {
        line += separator + std::string("qvCard ") + std::to_string(id);
        separator = "; ";
    }
    return line + "}";
}

// The round's opening up to the bank: the six seat records, the start and
// the cash; then the bank as given.
const TLines kStart = States({ QVNEXT, QVSTARTPLAY });
const TLines kDealerBanks = Join({ States({ QVNEXT, QVBANKER }), { "qvBanker 5" } });
const TLines kDeal = States({ QVNEXT, QVSHUFFLE, QVNEXT, QVDEAL, QVNEXT, QVGETCARDS });
// The test table's first time level is 30 seconds.
const TLines kOpenHands = Join({ States({ QVGETTIMEOUT }), { "Command PlayerTimeOut; TimeOut 30; ServerTime *" },
    States({ QVNEXT, QVSETHANDS, QVNEXT, QVSETTIMER, QVWAITHANDS }) });
const TLines kRoundEnd = States({ QVNEXT, QVPAYOUT, QVNEXT, QVSHOWWINS, QVNEXT, QVCOLLECT, QVNEXT, QVCLEARCHIPS, QVNEXT,
    QVCLEARCARDS, QVNEXT, QVROUNDDONE, QVNEXT, QVNEWROUND });

TLines Offer(long seat, bool covers)
{
    const std::string banker = "qvBanker " + std::to_string(seat);
    const std::string timeOut = "Command PlayerTimeOut; TimeOut 30; ServerTime *";
    if (covers)
        return Join({ States({ QVNEXT, QVBANKER }), { banker }, States({ QVGETTIMEOUT }), { timeOut },
            States({ QVNEXT, QVBANKOFFER }) });
    return Join({ States({ QVNEXT, QVBANKER }), { banker }, States({ QVNEXT, QVCANNOTBANK, QVGETTIMEOUT }), { timeOut },
        States({ QVNEXT, QVCANNOTBANKOK }) });
}

class CQvServerTableTest : public CQvTableTest {
protected:
    // Seats, bets 10 (final) on each and runs to the bank's choice.
    void SeatAndBet(std::initializer_list<long> seats, double bet = 10)
    {
        Seat(seats);
        for (long seat : seats)
            ASSERT_TRUE(Bet(seat, bet, 1));
        RunToState(kQvStateBankerChoice);
    }
};

} // namespace

TEST_F(CQvServerTableTest, AWinningBetOfTenReturnsNineteenFiftyWithTheDealerBanking)
{
    Start(std::string(kStrong) + " " + kWeakDealer);
    Seat({ 2 });
    Table();
    ASSERT_TRUE(Bet(2, 10, 1));
    RunToState(kQvStateCollectHands);
    const TLines dealt = Table();
    EXPECT_NE(std::find(dealt.begin(), dealt.end(),
                  "{PrivatePlayerData qvCards {L} 2: qvCard 0; qvCard 13; qvCard 12; qvCard 25; qvCard 38; qvCard 51; "
                  "qvCard 1}"),
        dealt.end())
        << ::testing::PrintToString(dealt);
    EXPECT_EQ(xQvKeep(dealt, { "qvCash" }), TLines({ "qvCash 0.000000 0.000000 1000.000000 0.000000 0.000000" }));
    EXPECT_EQ(xQvKeep(dealt, { "ChangeGameState", "qvBanker", "PlayerTimeOut" }),
        Join({ kStart, kDealerBanks, kDeal, kOpenHands }));
    // The first round's bank goes to the dealer unasked; the next is offered.
    EXPECT_EQ(server.dealerBanksNext, 0);

    ASSERT_TRUE(SetHand(2, "Ad Ac Ks Kh Kd Kc 2c"));
    RunToNextRound();
    const TLines settled = Table();
    EXPECT_EQ(xQvKeep(settled, { "ChangeGameState", "qvFinished", "qvOutcome", "qvCard" }),
        Join({ { Finished("{L} 2", 0), Finished("0 5", 0) }, States({ QVREVEALHANDS }),
            { HandLine("{L} 2", "Ad Ac Ks Kh Kd Kc 2c") }, States({ QVREVEALDEALER }),
            // The dealer's hand by the house way: the jack behind, ten and nine in front.
            { "qvCard 35; qvCard 47; qvCard 41; qvCard 29; qvCard 18; qvCard 7; qvCard 23" }, States({ QVOUTCOMES }),
            { Outcome("{L} 2", 1, 1, "10.000000"), Outcome("0 5", 0, 0, "-10.000000") }, States({ QVDEALEROUTCOME }),
            { "qvOutcome -10.000000" }, kRoundEnd }));
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 10.00 230 19.50 231" }));
    EXPECT_EQ(xTestUserCash(local), 1009.5);
}

TEST_F(CQvServerTableTest, APlayerBankerPlaysTheDealerAndTheOtherSeatsAndPaysCommissionOnHisNet)
{
    Start(std::string(kStrong) + " " + kWeakSeat + " " + kPairsDealer, [](CPaigowServerTable& table) {
        table.dealerBanksNext = 0;
    });
    SeatAndBet({ 0, 1 });
    Table();
    RunToState(kQvStateBankOffer);
    EXPECT_EQ(xQvKeep(Table(), { "ChangeGameState", "qvBanker", "PlayerTimeOut" }), Offer(0, true));
    EXPECT_EQ(server.thinkFlags[0], 1);
    ASSERT_TRUE(BankerWish(0, 1));
    RunToState(kQvStateCollectHands);
    EXPECT_EQ(server.bankerSeat, 0);
    EXPECT_EQ(server.bankerCandidate, 1);
    // An offer taken is followed by a dealer's round.
    EXPECT_EQ(server.dealerBanksNext, 1);
    EXPECT_EQ(xQvKeep(Table(), { "ChangeGameState", "qvBanker", "PlayerTimeOut" }), Join({ kDeal, kOpenHands }));

    ASSERT_TRUE(SetHand(0, kStrong));
    ASSERT_TRUE(SetHand(1, ""));
    RunToNextRound();
    EXPECT_EQ(Course(),
        Join({ { Finished("{L} 0", 0), Finished("{L} 1", 1), Finished("0 5", 0) },
            States({ QVREVEALHANDS, QVREVEALDEALER, QVOUTCOMES }),
            // The bank beats the dealer and the other seat: 20 before commission.
            { Outcome("{L} 0", 1, 1, "20.000000"), Outcome("{L} 1", 0, 0, "-10.000000"),
                Outcome("0 5", 0, 0, "-10.000000") },
            States({ QVDEALEROUTCOME }), { "qvOutcome -10.000000" }, kRoundEnd }));
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 10.00 230 29.00 231", "settle {L} 10.00 230 0.00 231" }));
    EXPECT_EQ(xTestUserCash(local), 1009);
}

TEST_F(CQvServerTableTest, APlayerBankersLossBeyondHisBetIsCollectedInFull)
{
    // The bank (seat 0) holds nothing; seat 1 and the dealer beat it.
    Start(std::string(kWeakSeat) + " " + kStrong + " " + kPairsDealer, [](CPaigowServerTable& table) {
        table.dealerBanksNext = 0;
    });
    SeatAndBet({ 0, 1 });
    RunToState(kQvStateBankOffer);
    ASSERT_TRUE(BankerWish(0, 1));
    RunToState(kQvStateCollectHands);
    ASSERT_TRUE(SetHand(0, ""));
    ASSERT_TRUE(SetHand(1, ""));
    Table();
    RunToNextRound();
    EXPECT_EQ(xQvKeep(Table(), { "qvOutcome" }),
        TLines({ Outcome("{L} 0", 0, 0, "-20.000000"), Outcome("{L} 1", 1, 1, "10.000000"),
            Outcome("0 5", 0, 0, "10.000000"), "qvOutcome 10.000000" }));
    // The bank loses 20 on a bet of 10: all 20 are taken, in one booking.
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 20.00 230 0.00 231", "settle {L} 10.00 230 19.50 231" }));
    EXPECT_EQ(xTestUserCash(local), 1000 - 20 + 9.5);
}

TEST_F(CQvServerTableTest, ADeclinedOfferGivesTheBankToTheDealer)
{
    Start(std::string(kStrong) + " " + kWeakSeat + " " + kWeakDealer, [](CPaigowServerTable& table) {
        table.dealerBanksNext = 0;
    });
    SeatAndBet({ 0, 1 });
    RunToState(kQvStateBankOffer);
    Table();
    ASSERT_TRUE(BankerWish(0, 0));
    RunToState(kQvStateCollectHands);
    EXPECT_EQ(xQvKeep(Table(), { "ChangeGameState", "qvBanker", "PlayerTimeOut" }),
        Join({ kDealerBanks, kDeal, kOpenHands }));
    EXPECT_EQ(server.bankerSeat, kQvDealer);
    EXPECT_EQ(server.bankerCandidate, 1);
    EXPECT_EQ(server.thinkFlags[0], 1); // thinking again: his hand is to set
    ASSERT_TRUE(SetHand(0, ""));
    ASSERT_TRUE(SetHand(1, ""));
    RunToNextRound();
    EXPECT_EQ(xQvKeep(Table(), { "qvOutcome" }),
        TLines({ Outcome("{L} 0", 1, 1, "10.000000"), Outcome("{L} 1", 0, 0, "-10.000000"),
            Outcome("0 5", 0, 0, "0.000000"), "qvOutcome 0.000000" }));
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 10.00 230 19.50 231", "settle {L} 10.00 230 0.00 231" }));
    // The next round the dealer banks unasked.
    EXPECT_EQ(server.dealerBanksNext, 1);
}

TEST_F(CQvServerTableTest, AnOfferNobodyAnswersGoesToTheDealerAfterThirtySeconds)
{
    Start(std::string(kStrong) + " " + kWeakSeat + " " + kWeakDealer, [](CPaigowServerTable& table) {
        table.dealerBanksNext = 0;
    });
    SeatAndBet({ 0, 1 });
    RunToState(kQvStateBankOffer);
    const uint32_t offered = FakeClock::Now();
    Table();
    RunToState(kQvStateCollectHands);
    EXPECT_GE(FakeClock::Now() - offered, 30000u);
    EXPECT_EQ(xQvKeep(Table(), { "ChangeGameState", "qvBanker", "PlayerTimeOut" }),
        Join({ kDealerBanks, kDeal, kOpenHands }));
    EXPECT_EQ(server.bankerSeat, kQvDealer);
    EXPECT_EQ(server.bankerCandidate, 1);
    ASSERT_TRUE(SetHand(0, ""));
    ASSERT_TRUE(SetHand(1, ""));
    RunToNextRound();
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 10.00 230 19.50 231", "settle {L} 10.00 230 0.00 231" }));
}

TEST_F(CQvServerTableTest, ACandidateWhoCannotCoverTheTableIsToldAndAcknowledges)
{
    // Seat 0's bet of 10 and seat 1's 990 at a table up to 1000 stake all
    // of his 1000; then 10 of it goes elsewhere: his 990 less his own 10
    // cannot cover 990.
    Start(std::string(kStrong) + " Qc Qd Qh Qs 7s 7h 3d " + kWeakDealer, [](CPaigowServerTable& table) {
        table.dealerBanksNext = 0;
        table.maxTable = 1000;
    });
    Seat({ 0, 1 });
    ASSERT_TRUE(Bet(0, 10, 1));
    ASSERT_TRUE(Bet(1, 990, 1));
    RunUntil([this] { return server.players[1]->bet == 990; }, 20);
    long ok = 0;
    ASSERT_EQ(db->DecUserCash(static_cast<long>(local), 10, 1, &ok, 0), 1);
    ASSERT_EQ(ok, 1);
    RunToState(kQvStateBankerChoice);
    Table();
    RunToState(kQvStateCannotBank);
    EXPECT_EQ(xQvKeep(Table(), { "ChangeGameState", "qvBanker", "PlayerTimeOut" }), Offer(0, false));
    ASSERT_TRUE(NonBankerOk(0));
    RunToState(kQvStateCollectHands);
    EXPECT_EQ(xQvKeep(Table(), { "ChangeGameState", "qvBanker", "PlayerTimeOut" }),
        Join({ kDealerBanks, kDeal, kOpenHands }));
    // He could not bank: the next seat is offered the bank next round.
    EXPECT_EQ(server.dealerBanksNext, 0);
    EXPECT_EQ(server.bankerCandidate, 1);
    ASSERT_TRUE(SetHand(0, kStrong));
    ASSERT_TRUE(SetHand(1, "Qc Qd Qh Qs 7s 7h 3d"));
    RunToNextRound();
    EXPECT_EQ(CashLog(),
        TLines({ "dec {L} 10.00 1", "settle {L} 10.00 230 19.50 231", "settle {L} 990.00 230 1930.50 231" }));
}

TEST_F(CQvServerTableTest, AHandNotSetInTimeIsSetByTheHouseWay)
{
    Start(std::string("Kc Ac Kd Kh Ad Ks 2c ") + kWeakDealer);
    Seat({ 2 });
    ASSERT_TRUE(Bet(2, 10, 1));
    RunToState(kQvStateCollectHands);
    Table();
    const uint32_t opened = FakeClock::Now();
    RunToNextRound();
    EXPECT_GE(FakeClock::Now() - opened, 30000u + kQvHandGraceMs);
    const TLines lines = Table();
    EXPECT_EQ(xQvKeep(lines, { "qvFinished" }), TLines({ Finished("{L} 2", 1), Finished("0 5", 0) }));
    // The house way keeps the four kings together and plays the aces.
    EXPECT_EQ(xQvKeep(lines, { "PlayerData qvCards" }), TLines({ HandLine("{L} 2", "Ac Ad Kc Kd Kh Ks 2c") }));
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 10.00 230 19.50 231" }));
}

// The time group's choice (0 none answered, -1 none answered and limits
// without times) and the seconds it gives; the test table's time limits are
// 30 and 60 seconds.
struct TQvHandTimeCase {
    long choice;
    long seconds;
};

class CQvHandTimeTest : public CQvServerTableTest, public ::testing::WithParamInterface<TQvHandTimeCase> {};

TEST_P(CQvHandTimeTest, TheHandSettingTimeIsTheOneTheTableChoseAnnouncedAndWaitedFor)
{
    const TQvHandTimeCase c = GetParam();
    Start(std::string("Kc Ac Kd Kh Ad Ks 2c ") + kWeakDealer, [&](CPaigowServerTable& table) {
        if (c.choice < 0) {
            const long none[kQvTimeLimits] = {};
            table.SetTimeLimits(none);
        }
        if (c.choice <= 0)
            return;
        TOptionsAnswer options({ { kQvGroupTime, c.choice } });
        long rejected = 0;
        ASSERT_EQ(ParseTableOptions(&options.packet, options.count, &rejected, &table), 1);
    });
    Seat({ 2 });
    ASSERT_TRUE(Bet(2, 10, 1));
    RunToState(kQvStateCollectHands);
    EXPECT_EQ(xQvKeep(Table(), { "PlayerTimeOut" }),
        TLines({ "Command PlayerTimeOut; TimeOut " + std::to_string(c.seconds) + "; ServerTime *" }));
    const uint32_t from = FakeClock::Now();
    RunToNextRound();
    // Not a second less than announced: the house way sets the hand only
    // once the whole time (and the table's grace) is over.
    EXPECT_GE(FakeClock::Now() - from, static_cast<uint32_t>(c.seconds * 1000 + kQvHandGraceMs));
    EXPECT_EQ(xQvKeep(Table(), { "qvFinished" }), TLines({ Finished("{L} 2", 1), Finished("0 5", 0) }));
}

INSTANTIATE_TEST_SUITE_P(Choices, CQvHandTimeTest,
    ::testing::Values(TQvHandTimeCase { -1, kQvHandWaitSeconds }, TQvHandTimeCase { 0, 30 }, TQvHandTimeCase { 120, 30 }, TQvHandTimeCase { 121, 60 }));

TEST_F(CQvServerTableTest, AHandWithASwappedCardIsRefusedAndTheHouseWaySetsIt)
{
    Start(std::string(kStrong) + " " + kWeakDealer);
    Seat({ 2 });
    ASSERT_TRUE(Bet(2, 10, 1));
    RunToState(kQvStateCollectHands);
    Table();
    // The deuce swapped for an ace he was never dealt.
    ASSERT_TRUE(SetHand(2, "Ac Ad Kc Kd Kh Ks Ah"));
    ASSERT_TRUE(xRunPasses(server, 3));
    EXPECT_EQ(server.players[2]->handIn, 0);
    EXPECT_TRUE(xQvKeep(Table(), { "qvFinished" }).empty());
    EXPECT_EQ(std::vector<long>(server.players[2]->cards, server.players[2]->cards + kQvHandCards),
        xQvCards(kStrong));
    // A set hand without its "qvHouseWay" is refused the same way.
    ASSERT_TRUE(Request("qvCards", 2, [](CCommNode&) { return true; }));
    ASSERT_TRUE(xRunPasses(server, 2));
    EXPECT_EQ(server.players[2]->handIn, 0);
    RunToNextRound();
    EXPECT_EQ(xQvKeep(Table(), { "qvFinished" }), TLines({ Finished("{L} 2", 1), Finished("0 5", 0) }));
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 10.00 230 19.50 231" }));
}

TEST_F(CQvServerTableTest, AFoulLosesBothHandsAndTheTablePlaysOn)
{
    Start(std::string("Ac Kd 3h 5s 7c 9d Jh ") + kWeakDealer);
    Seat({ 2 });
    ASSERT_TRUE(Bet(2, 10, 1));
    RunToState(kQvStateCollectHands);
    ASSERT_TRUE(SetHand(2, "Ac Kd 3h 5s 7c 9d Jh"));
    Table();
    RunToNextRound();
    const TLines lines = Table();
    EXPECT_EQ(xQvKeep(lines, { "qvFinished" }), TLines({ Finished("{L} 2", 0), Finished("0 5", 0) }));
    EXPECT_EQ(xQvKeep(lines, { "qvOutcome" }),
        TLines({ Outcome("{L} 2", 0, 0, "-10.000000"), Outcome("0 5", 0, 0, "10.000000"), "qvOutcome 10.000000" }));
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 10.00 230 0.00 231" }));
    EXPECT_EQ(server.roundState, kRoundBets);
}

TEST_F(CQvServerTableTest, EveryBetKeepsTheLimitsAndOnlyAFinalOnePlays)
{
    Start(std::string(kStrong) + " " + kWeakDealer);
    Seat({ 1, 2 });
    Table();
    ASSERT_TRUE(Bet(1, 900, 0)); // above the maximum of 500, not final
    ASSERT_TRUE(xRunPasses(server, 1));
    EXPECT_EQ(server.players[1]->bet, 500);
    ASSERT_TRUE(Bet(2, 3, 1)); // final below the minimum: no bet
    ASSERT_TRUE(xRunPasses(server, 1));
    EXPECT_EQ(server.players[2]->bet, 0);
    ASSERT_TRUE(Bet(2, 1500, 0)); // he has 1000... but the maximum comes first
    ASSERT_TRUE(xRunPasses(server, 1));
    EXPECT_EQ(server.players[2]->bet, 0) << "a final bet stays";
    EXPECT_EQ(xQvKeep(Table(), { "qvPlayerTableInfo" }),
        TLines({ "{PlayerData qvPlayerTableInfo {L} 1: SuccessFlag 1; finalFlag 0; Bet 500.000000}",
            "{PlayerData qvPlayerTableInfo {L} 2: SuccessFlag 1; finalFlag 1; Bet 0.000000}",
            "{PlayerData qvPlayerTableInfo {L} 2: SuccessFlag 0; finalFlag 1; Bet 0.000000}" }));
    // The bets close: the bet never made final does not play, nor is any
    // money booked for it.
    RunUntil([this] { return server.roundState == kRoundGame; });
    EXPECT_EQ(server.players[1]->bet, 0);
    RunToNextRound();
    EXPECT_TRUE(CashLog().empty());
}

TEST_F(CQvServerTableTest, ABetAboveThePlayersCashIsRefused)
{
    Start(std::string(kStrong) + " " + kWeakDealer, [](CPaigowServerTable& table) { table.maxTable = 5000; });
    Seat({ 2 });
    Table();
    ASSERT_TRUE(Bet(2, 1000.01, 1));
    ASSERT_TRUE(xRunPasses(server, 1));
    EXPECT_EQ(xQvKeep(Table(), { "qvPlayerTableInfo" }),
        TLines({ "{PlayerData qvPlayerTableInfo {L} 2: SuccessFlag 0; finalFlag 0; Bet 0.000000}" }));
    ASSERT_TRUE(Bet(2, 1000, 1));
    ASSERT_TRUE(xRunPasses(server, 1));
    EXPECT_EQ(server.players[2]->bet, 1000);
}

TEST_F(CQvServerTableTest, WithOneActiveSeatTheDealerBanksAndTheCandidateMovesOn)
{
    Start(std::string(kStrong) + " " + kWeakDealer, [](CPaigowServerTable& table) { table.dealerBanksNext = 0; });
    SeatAndBet({ 2 });
    RunToState(kQvStateDeal);
    EXPECT_EQ(server.bankerSeat, kQvDealer);
    EXPECT_EQ(server.bankerCandidate, 1);
    EXPECT_EQ(server.dealerBanksNext, 1);
}

TEST_F(CQvServerTableTest, WithoutPlayersMayBankTheDealerAlwaysBanks)
{
    Start(std::string(kStrong) + " " + kWeakSeat + " " + kWeakDealer, [](CPaigowServerTable& table) {
        table.SetPlayerMayBank(0);
        table.dealerBanksNext = 0;
    });
    for (int round = 0; round < 2; ++round) {
        SeatAndBet(round == 0 ? std::initializer_list<long> { 0, 1 } : std::initializer_list<long> {});
        if (round == 1) {
            ASSERT_TRUE(Bet(0, 10, 1));
            ASSERT_TRUE(Bet(1, 10, 1));
        }
        RunToState(kQvStateCollectHands);
        EXPECT_EQ(server.bankerSeat, kQvDealer);
        EXPECT_EQ(server.dealerBanksNext, 1);
        ASSERT_TRUE(SetHand(0, ""));
        ASSERT_TRUE(SetHand(1, ""));
        RunToNextRound();
    }
}

TEST_F(CQvServerTableTest, ARoundWithoutBetsGoesStraightToTheNext)
{
    Start(std::string(kStrong) + " " + kWeakDealer);
    Seat({ 2 });
    Table();
    RunUntil([this] { return server.roundState == kRoundGame; });
    RunToNextRound();
    EXPECT_EQ(xQvKeep(Table(), { "ChangeGameState", "qvBanker" }), Join({ kStart, States({ QVNEXT, QVNEWROUND }) }));
    EXPECT_TRUE(CashLog().empty());
}

TEST_F(CQvServerTableTest, ThePauseAfterTheSettlementGrowsWithTheActiveSeats)
{
    Start(std::string(kStrong) + " " + kWeakSeat + " 5c 5d 6s 7s 8h Qs Kd " + kWeakDealer);
    SeatAndBet({ 0, 1, 3 });
    RunToState(kQvStateCollectHands);
    for (long seat : { 0, 1, 3 })
        ASSERT_TRUE(SetHand(seat, ""));
    RunUntil([this] { return server.gameState == kQvStateCleanUp; });
    EXPECT_EQ(server.sleeping, 1);
    EXPECT_EQ(server.timeoutTime, 3 * 6000 + 10000u);
}

namespace {

// The stake of the player's round as his crash store holds it; -1 when the
// store holds none.
double StoredStake(CDBConn& db, unsigned long player)
{
    void* data = nullptr;
    long length = 0;
    long ok = 0;
    double stake = -1;
    if (db.ReadRaw(static_cast<long>(player), "pendingCash", 1, &data, &length, &ok) && ok && length == 8)
        std::memcpy(&stake, data, sizeof(stake));
    if (data)
        xFreeMem(data, __FILE__, __LINE__);
    return stake;
}

// Where a player's client goes in his round: while the bank is chosen,
// while the hands are set, or in the pause after his round was booked.
struct TQvCrashCase {
    const char* name;
    long state;
    bool atStake;
};

void PrintTo(const TQvCrashCase& c, std::ostream* out)
{
    *out << c.name;
}

class CQvCrashTest : public CQvServerTableTest, public ::testing::WithParamInterface<TQvCrashCase> { };

} // namespace

TEST_P(CQvCrashTest, APlayerCrashedWithHisBetInTheRoundIsStoredAtOnceAndNothingOfHisIsBookedHere)
{
    const TQvCrashCase& c = GetParam();
    Start(std::string(kStrong) + " " + kWeakDealer, [](CPaigowServerTable& table) { table.SetSaveReconnect(1); });
    Seat({ 2, 3 });
    ASSERT_TRUE(Bet(2, 10, 1));
    if (!c.atStake) {
        RunToState(kQvStateCollectHands);
        ASSERT_TRUE(SetHand(2, ""));
        RunUntil([this] { return server.gameState == kQvStateCleanUp; });
        // Booked: his going is a plain leave, nothing is stored for it.
        EXPECT_EQ(CashLog(), TLines({ "settle {L} 10.00 230 19.50 231" }));
        EXPECT_EQ(server.IsPlayerPlaying(local), 0);
        return;
    }
    RunToState(c.state);
    EXPECT_EQ(server.IsPlayerPlaying(local), 1);
    ASSERT_EQ(server.DoReconnect(local), 1);
    // Both his seats go at once, the one with the bet too, and his round
    // waits stored with his stake.
    EXPECT_EQ(server.playerConnection[2]->playerId, 0u);
    EXPECT_EQ(server.playerConnection[3]->playerId, 0u);
    long exists = 0;
    ASSERT_EQ(server.db->CheckExistingRaw(static_cast<long>(local), "varStore", 0, &exists), 1);
    EXPECT_EQ(exists, 1);
    EXPECT_EQ(StoredStake(*server.db, local), 10.0);
    // The round ends without him and books nothing of his: the stake is the
    // store's, settled where he comes back.
    RunUntil([this] { return server.roundState != kRoundGame; });
    EXPECT_EQ(CashLog(), TLines {});
}

INSTANTIATE_TEST_SUITE_P(Moments, CQvCrashTest,
    ::testing::Values(TQvCrashCase { "TheBankIsChosen", kQvStateBankerChoice, true },
        TQvCrashCase { "TheHandsAreSet", kQvStateCollectHands, true },
        TQvCrashCase { "HisRoundIsBooked", kQvStateCleanUp, false }),
    [](const ::testing::TestParamInfo<TQvCrashCase>& info) { return std::string(info.param.name); });

TEST_F(CQvServerTableTest, ABankersFouledHandIsSetByTheHouseWayAndOnlyTheCandidateAnswersTheOffer)
{
    Start("Ac Kd 3h 5s 7c 9d Jh 2d 4s 6c 8h Ts Qh Ks " + std::string(kPairsDealer),
        [](CPaigowServerTable& table) { table.dealerBanksNext = 0; });
    SeatAndBet({ 0, 1 });
    RunToState(kQvStateBankOffer);
    // Seat 1 is not the candidate: its answer changes nothing.
    ASSERT_TRUE(BankerWish(1, 1));
    ASSERT_TRUE(xRunPasses(server, 2));
    EXPECT_EQ(server.gameState, kQvStateBankOffer);
    ASSERT_TRUE(BankerWish(0, 1));
    RunToState(kQvStateCollectHands);
    ASSERT_EQ(server.bankerSeat, 0);
    // Ace and king in front of nothing: a foul, which the bank may not play.
    ASSERT_TRUE(SetHand(0, "Ac Kd 3h 5s 7c 9d Jh"));
    ASSERT_TRUE(SetHand(1, ""));
    Table();
    RunToNextRound();
    const TLines lines = Table();
    EXPECT_EQ(xQvKeep(lines, { "PlayerData qvCards {L} 0" }), TLines({ HandLine("{L} 0", "Kd Jh Ac 3h 5s 7c 9d") }));
    // The dealer's two pairs beat the bank; the bank beats seat 1.
    EXPECT_EQ(xQvKeep(lines, { "qvOutcome" }),
        TLines({ Outcome("{L} 0", 0, 0, "0.000000"), Outcome("{L} 1", 0, 0, "-10.000000"),
            Outcome("0 5", 0, 0, "10.000000"), "qvOutcome 10.000000" }));
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 10.00 230 10.00 231", "settle {L} 10.00 230 0.00 231" }));
}
