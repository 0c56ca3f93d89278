// The steps the games' server tables share, on the five-seat test game: the
// stake a leaving player leaves behind, a seat taken into the round, the
// bets' intake, the seat's table information and the decision time-out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/table/CPlayerConnection.h"
#include "common/table/server/xCashBooking.h"
#include "common/table/xTableItems.h"
#include "common/testing/ServerTableTestSupport.h"
#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"

namespace {

constexpr long kBetCode = 50;
constexpr long kWinCode = 54;
// Passed to the booking calls as the caller's name; the tests look for it in the current error
// after a refusal.
inline constexpr const char* kWho = "CTestServerTable::SlotChanged:";

class CServerTableGameTest : public CServerTableTest {
protected:
    // Hides the base class's version, so the tests here can call it without an argument and then
    // work on seat 0.
    void SeatInGame() { CServerTableTest::SeatInGame(0); }
    std::vector<std::string> CashLog() const { return xCashLogTexts(); }
};

} // namespace

TEST_F(CServerTableGameTest, StakeLeftInTheGameIsBookedAsLostOnce)
{
    // The round state, the table's crash mark and the seat's bet flag when
    // the player leaves.
    struct TCase {
        const char* name;
        long roundState, crashing, betFlag;
        bool booked;
    };
    const TCase kCases[] = {
        { "a player in the game's part of the round", kRoundGame, 0, 1, true },
        { "before the game's part", kRoundBets, 0, 1, false },
        { "a crashed client keeps it for his restore", kRoundGame, 1, 1, false },
        { "a seat without a bet is not in the round", kRoundGame, 0, 0, false },
    };
    SeatInGame();
    // Runs on through the cases. Only the first one books, so the balance falls by 7.5 once and
    // must stay there for the other three.
    double cash = kLocalCash;
    for (const TCase& test : kCases) {
        SCOPED_TRACE(test.name);
        const size_t logged = CashLog().size();
        server.roundState = test.roundState;
        server.crashing = test.crashing;
        server.playerConnection[0]->betFlag = test.betFlag;
        // Keeping notes the stake as the player leaves, and booking then settles it against a win
        // of 0. That happens only if the round is in the game's part, the table isn't marked as
        // crashing and the seat has its bet flag; the cases after the first change one of these at
        // a time.
        server.KeepLeftStake(0, 7.5);
        server.BookLeftStake(0, kBetCode, kWinCode, kWho);
        server.BookLeftStake(0, kBetCode, kWinCode, kWho); // nothing twice
        const std::vector<std::string> log = CashLog();
        if (test.booked) {
            cash -= 7.5;
            ASSERT_EQ(log.size(), logged + 1);
            EXPECT_EQ(log.back(), Ids({ "settle {L} 7.50 50 0.00 54" })[0]);
        } else {
            EXPECT_EQ(log.size(), logged);
        }
        EXPECT_DOUBLE_EQ(xTestUserCash(local), cash);
    }
    server.crashing = 0;
}

TEST_F(CServerTableGameTest, StakesForgottenOrOfNoPlayerAreNotBooked)
{
    SeatInGame();
    server.KeepLeftStake(0, 4);
    // Drops the stake of 4 before it is booked, so the booking call after it finds nothing.
    server.ForgetLeftStakes();
    server.BookLeftStake(0, kBetCode, kWinCode, kWho);
    server.KeepLeftStake(0, 0); // nothing at stake
    server.BookLeftStake(0, kBetCode, kWinCode, kWho);
    // Seats below 0 and past the last one are passed over without a booking.
    server.BookLeftStake(-1, kBetCode, kWinCode, kWho);
    server.BookLeftStake(kGameSeats + 3, kBetCode, kWinCode, kWho);
    EXPECT_TRUE(CashLog().empty());
    EXPECT_DOUBLE_EQ(xTestUserCash(local), kLocalCash);
}

TEST_F(CServerTableGameTest, RefusedBookingOfALeftStakeIsReported)
{
    auto* db = new CFailingDB;
    // Holds the numbers of the bookings to refuse, counted from 1. A refused try is counted too,
    // which is why bookings is 1 at the end of this test.
    db->refuseBookings = { 1 };
    server.db = db;
    SeatInGame();
    server.KeepLeftStake(0, 3);
    server.BookLeftStake(0, kBetCode, kWinCode, kWho);
    EXPECT_NE(CurrentError().find(kWho), std::string::npos) << CurrentError();
    EXPECT_DOUBLE_EQ(xTestUserCash(local), kLocalCash);
    EXPECT_EQ(db->bookings, 1);
}

// Every game books through xBookPlayer: one record of the cash log a
// booking, and a refusal that leaves the money as it was, reported to the
// current error, the messages log and the player.
TEST_F(CServerTableGameTest, ABookingIsOneCashLogRecordOfItsKind)
{
    using EKind = ECashBooking;
    // change is what the player's money must move by, win less stake: 2 - 7.5 = -5.5 in the first
    // case. The kind decides the record, with both amounts for a settlement, the stake alone after
    // "dec" and the win alone after "inc".
    struct TCase {
        const char* name;
        EKind kind;
        double stake, win;
        const char* record;
        double change;
    };
    // In the second case each amount is rounded to cents by itself: 1.004 becomes 1.00 and 3.006
    // becomes 3.01, so the money moves by 2.01, where the unrounded amounts would give 2.002.
    const TCase kCases[] = {
        { "a settlement, stake against win", EKind::Settle, 7.5, 2, "settle {L} 7.50 50 2.00 54", -5.5 },
        { "a settlement in whole cents", EKind::Settle, 1.004, 3.006, "settle {L} 1.00 50 3.01 54", 2.01 },
        { "a stake alone", EKind::Stake, 4.25, 0, "dec {L} 4.25 50", -4.25 },
        { "a win alone", EKind::Win, 0, 6, "inc {L} 6.00 54", 6 },
    };
    SeatInGame();
    double cash = kLocalCash;
    for (const TCase& test : kCases) {
        SCOPED_TRACE(test.name);
        ASSERT_EQ(xBookPlayer(server, local, 0, { test.stake, kBetCode, test.win, kWinCode, test.kind }, kWho, "no"), 1)
            << CurrentError();
        cash += test.change;
        EXPECT_EQ(CashLog().back(), Ids({ test.record })[0]);
        // Sums of cents are not exact in binary floating point, so a tiny difference is allowed.
        EXPECT_NEAR(xTestUserCash(local), cash, 1e-9);
    }
    EXPECT_EQ(CashLog().size(), std::size(kCases));
    // A booking that goes through sends the player no message; that is kept for refusals.
    EXPECT_TRUE(client.TakeNode("player").empty());
}

TEST_F(CServerTableGameTest, ARefusedBookingKeepsTheMoneyAndIsReported)
{
    using EKind = ECashBooking;
    // The seat the log line names (-1 none), whether the player is told.
    struct TCase {
        const char* name;
        EKind kind;
        long seat;
        // Null when the player isn't to be told; otherwise the text his ServerMsg must start with.
        const char* refused;
        const char* line;
    };
    const TCase kCases[] = {
        { "a seat's settlement, its player told", EKind::Settle, 0, "Not booked",
            "seat 0 player {L}: the settlement of 7.50 against 2.00 was refused" },
        { "a player's settlement over his seats", EKind::Settle, -1, "Not booked",
            "player {L}: the settlement of 7.50 against 2.00 was refused" },
        { "a stake of a player nobody tells", EKind::Stake, 0, nullptr,
            "seat 0 player {L}: the stake of 7.50 was refused" },
        { "a win", EKind::Win, 0, "Not paid", "seat 0 player {L}: the win of 2.00 was refused" },
    };
    auto* db = new CFailingDB;
    server.db = db;
    SeatInGame();
    for (const TCase& test : kCases) {
        SCOPED_TRACE(test.name);
        // Refuses just the next booking: tries are counted whether or not they succeed, so it will
        // have the number bookings + 1.
        db->refuseBookings = { db->bookings + 1 };
        // Removed before each case so that a line found below was written by this case and not by
        // an earlier one. A file that doesn't exist is no error here.
        std::filesystem::remove("messages.log");
        // Every case passes both a stake of 7.5 and a win of 2, but the logged line names only the
        // amounts its kind books.
        EXPECT_EQ(
            xBookPlayer(server, local, test.seat, { 7.5, kBetCode, 2, kWinCode, test.kind }, kWho, test.refused), 0);
        // rfind with position 0 gives 0 only if the error begins with this text.
        EXPECT_EQ(CurrentError().rfind(std::string(kWho) + " db call returned error:", 0), 0u) << CurrentError();
        EXPECT_DOUBLE_EQ(xTestUserCash(local), kLocalCash);
        EXPECT_TRUE(CashLog().empty());
        std::ifstream in("messages.log");
        // Reads the whole file. The extra parentheses around the first iterator keep the line from
        // being parsed as a function declaration.
        const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(log.find("Table " + std::to_string(kTestTableId) + " " + Ids({ test.line })[0]), std::string::npos)
            << log;
        const std::vector<std::string> told = client.TakeNode("player");
        if (test.refused) {
            ASSERT_EQ(told.size(), 1u);
            EXPECT_NE(told[0].find(std::string("ServerMsg ") + test.refused), std::string::npos) << told[0];
        } else {
            EXPECT_TRUE(told.empty());
        }
    }

    // Without a player nothing reaches the database and nobody is told.
    const long asked = db->bookings;
    EXPECT_EQ(xBookPlayer(server, 0, 1, { 1, kBetCode, 0, kWinCode }, kWho, "Not booked"), 0);
    EXPECT_EQ(db->bookings, asked);
    EXPECT_TRUE(client.TakeNode("player").empty());
    // The seat's settlement books for the seat's player.
    EXPECT_EQ(server.BookSettlement(0, 3, kBetCode, 1, kWinCode, kWho, "Not booked"), 1) << CurrentError();
    EXPECT_EQ(CashLog(), Ids({ "settle {L} 3.00 50 1.00 54" }));
}

TEST_F(CServerTableGameTest, SeatIntoRoundBooksWhatWasLeftThenStartsAHeldSeat)
{
    SeatInGame();
    int resets = 0;
    const auto reset = [&resets] { ++resets; };

    // The player leaves; the freed seat books his stake and stays out.
    server.KeepLeftStake(0, 2.5);
    // Clearing the id frees the seat, and it has to come after KeepLeftStake. The record below
    // still names the local player, so the kept stake is booked for the one who left and not for
    // whoever holds the seat at the time.
    server.playerConnection[0]->playerId = 0;
    EXPECT_EQ(server.SeatIntoRound(0, kBetCode, kWinCode, kWho, reset), 0);
    EXPECT_EQ(CashLog(), Ids({ "settle {L} 2.50 50 0.00 54" }));
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(server.SeatIntoRound(-1, kBetCode, kWinCode, kWho, reset), 0);
    // kGameSeats is the first number past the last seat. Such a seat gives 0 like a free one, and
    // the reset isn't called.
    EXPECT_EQ(server.SeatIntoRound(kGameSeats, kBetCode, kWinCode, kWho, reset), 0);
    EXPECT_EQ(resets, 0);

    // A held seat: its record reset, active and thinking.
    CPlayerConnection& record = *server.playerConnection[0];
    record.playerId = local;
    record.playing = 0;
    server.thinkFlags[0] = 0;
    EXPECT_EQ(server.SeatIntoRound(0, kBetCode, kWinCode, kWho, reset), 1);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(record.playing, 1);
    EXPECT_EQ(server.thinkFlags[0], 1);
    // Still the one record from above: the kept stake was used up when the free seat was booked,
    // so the seat's new start doesn't book it again.
    EXPECT_EQ(CashLog().size(), 1u);
}

TEST_F(CServerTableGameTest, PlayerTimeOutCarriesTheSecondsAndTheServerClock)
{
    SeatInGame();
    ASSERT_EQ(server.SendPlayerTimeOut(12, "CTestServerTable::SendTimeOutTime:"), 1) << CurrentError();
    // The fake clock stands still between the send and this line, so the server time can be
    // compared exactly.
    EXPECT_EQ(client.TakeNode("table"),
        (std::vector<std::string> {
            "Command PlayerTimeOut; TimeOut 12; ServerTime " + std::to_string(FakeClock::Now()) }));
}

TEST_F(CServerTableGameTest, SeatInfoFramesTheGamesItems)
{
    SeatInGame();
    // The game's part of the chunk, written through a callback. Its items come after the
    // SuccessFlag that SendSeatInfo writes itself, hence "SuccessFlag 1; Bet 25" below.
    const auto items = [](CCommNode* node) { return node->NewItem("Bet", KLONG, 25L, KEND); };
    ASSERT_EQ(server.SendSeatInfo(0, "XPlayerTableInfo", 1, 1, "CTestServerPlayer::SendTableToPlayers:", items), 1)
        << CurrentError();
    const std::vector<std::string> sent = client.TakeNode("table");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("XPlayerTableInfo"), std::string::npos) << sent[0];
    EXPECT_NE(sent[0].find("SuccessFlag 1; Bet 25"), std::string::npos) << sent[0];

    // Items that fail stop the chunk with the game's own error; nothing goes.
    const auto failing = [](CCommNode*) { return 0L; };
    EXPECT_EQ(server.SendSeatInfo(0, "XPlayerTableInfo", 1, 0, "who:", failing), 0);
    // Without a packet of its own the chunk waits for the caller's send.
    ASSERT_TRUE(server.tableNode->SendInit());
    ASSERT_EQ(server.SendSeatInfo(0, "XPlayerTableInfo", 0, 0, "who:", items), 1) << CurrentError();
    EXPECT_TRUE(client.TakeNode("table").empty());
    ASSERT_TRUE(server.tableNode->SendVIVUPacket());
    const std::vector<std::string> later = client.TakeNode("table");
    ASSERT_EQ(later.size(), 1u);
    EXPECT_NE(later[0].find("SuccessFlag 0; Bet 25"), std::string::npos) << later[0];
}

TEST_F(CServerTableGameTest, BetRequestsReachTheIntakeOnlyFromTheSeatsOwnPlayer)
{
    std::vector<long> taken;
    server.checkBets = [this, &taken] {
        return server.TakeBetRequests("XBet", "CTestServerTable::CheckIncomingBetData:", [&taken](long seat) {
            taken.push_back(seat);
            return 1L;
        });
    };
    Start();
    Seat({ 0, 1 });
    Passes(1);
    ASSERT_EQ(server.roundState, kRoundBets);
    // The request needs no items, since the intake here looks only at the player and the seat of
    // the chunk.
    const auto nothing = [](CCommNode&) { return true; };
    ASSERT_TRUE(client.SendChunk(client.table, kChunkPrivatePlayerData, "XBet", local, 1, nothing));
    Passes(1);
    ASSERT_TRUE(client.SendChunk(client.table, kChunkPrivatePlayerData, "XBet", playerA, 0, nothing));
    Passes(1);
    ASSERT_TRUE(client.SendChunk(client.table, kChunkPrivatePlayerData, "XBet", local, 3, nothing));
    Passes(1);
    // The local player holds seats 0 and 1, so his request for seat 1 is taken. The one from
    // playerA for seat 0 and his own for seat 3, which he doesn't hold, never reach the callback.
    EXPECT_EQ(taken, (std::vector<long> { 1 }));
}

TEST_F(CServerTableGameTest, BetRequestsFinalFlagAndThePlayersCashAreRead)
{
    auto* db = new CFailingDB;
    server.db = db;
    std::vector<std::string> read;
    server.checkBets = [this, &read] {
        return server.TakeBetRequests("XBet", "CTestServerTable::CheckIncomingBetData:", [this, &read](long seat) {
            // Both start at -1, so a value that was reported as read but not written would show up
            // in the text.
            long final = -1;
            double cash = -1;
            const long ok = server.ReadBetFinalAndCash(seat, &final, &cash, "CTestServerPlayer::GetIncomingBets:");
            // On failure the error is copied at once, as a later call could replace the current
            // error.
            read.push_back(ok ? std::to_string(final) + " " + std::to_string(cash) : CurrentError());
            return ok;
        });
    };
    Start();
    Seat({ 2 });
    Passes(1);
    ASSERT_EQ(server.roundState, kRoundBets);
    const auto final = [](CCommNode& node) { return node.NewItem("finalFlag", KLONG, 1L, KEND) != 0; };
    ASSERT_TRUE(client.SendChunk(client.table, kChunkPrivatePlayerData, "XBet", local, 2, final));
    Passes(1);
    // This request lacks the finalFlag item, so the read fails there and the text names the
    // missing item.
    ASSERT_TRUE(client.SendChunk(client.table, kChunkPrivatePlayerData, "XBet", local, 2, [](CCommNode&) { return true; }));
    Passes(1);
    // Lets the flag be read but not the money, so the third request fails one step later than the
    // second.
    db->failCash = true;
    ASSERT_TRUE(client.SendChunk(client.table, kChunkPrivatePlayerData, "XBet", local, 2, final));
    Passes(1);
    // to_string prints a double with six decimals, so a final flag of 1 and a cash of 100 read "1
    // 100.000000". With a pass after each request the three results stay in the order sent.
    EXPECT_EQ(read, Ids({ "1 100.000000", "CTestServerPlayer::GetIncomingBets: GetItem 'finalFlag' failed",
                        "CTestServerPlayer::GetIncomingBets: cash of player {L} cannot be read" }));
}

TEST_F(CServerTableGameTest, TableLimitsLeadTheGameSpecificData)
{
    SeatInGame();
    // SendTableLimits only adds its items, so the caller has to open the packet before it and send
    // it afterwards.
    ASSERT_TRUE(server.playerNode->SendInit());
    ASSERT_EQ(server.SendTableLimits(5, 250.5, "CTestServerTable::SendGameSpecData:"), 1) << CurrentError();
    ASSERT_TRUE(server.playerNode->SendVIVUPacket());
    const std::vector<std::string> sent = client.TakeNode("player");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("MinTable 5"), std::string::npos) << sent[0];
    EXPECT_NE(sent[0].find("MaxTable 250.5"), std::string::npos) << sent[0];
    // The order counts as well as the values: the lower limit must come before the upper one.
    EXPECT_LT(sent[0].find("MinTable"), sent[0].find("MaxTable"));
}
