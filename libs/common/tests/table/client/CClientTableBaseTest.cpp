// The client table with the test game's server table in this process (play
// for fun): the start-up, the creation handshake in bot mode, rounds with
// their bookings, the replay for a client that joins mid-round, and the
// limits of the waits on the fake clock.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/table/CPlayerConnection.h"
#include "common/table/client/CClientCreateTable.h"
#include "common/table/server/CServerCreateTable.h"
#include "common/table/xTableItems.h"
#include "common/testing/CScriptedDB.h"
#include "common/testing/CTestGame.h"
#include "common/testing/ClientTableHarness.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CCommNode.h"
#include "db/CDBConn.h"

namespace {

std::vector<std::string> s_tableNodeLines;

long RecordTableNode(CCommNode* node, char** text, long* length, long* keep)
{
    s_tableNodeLines.push_back(xSummarizePacket(*text, *length));
    return CClientTableBase::RecvPacketCallbackTableNode(node, text, length, keep);
}

// Lines without the server's clock, which the fake clock makes exact but
// long to write.
std::vector<std::string> WithoutServerTime(std::vector<std::string> lines)
{
    for (std::string& line : lines) {
        const size_t at = line.find("; ServerTime ");
        if (at != std::string::npos)
            line.erase(at);
    }
    return lines;
}

} // namespace

namespace {

constexpr long kTableId = 77;
constexpr double kStartCash = 100.0;
constexpr uint32_t kStepMs = 50;

class CClientTableBaseTest : public CClientTableHarness<CTestGameServer, CTestGameClient> {
protected:
    CClientTableBaseTest()
        : CClientTableHarness({ "Ann", kStartCash, kTableId, 4000, kStepMs })
    {
    }

    void SetUp() override
    {
        CClientTableHarness::SetUp();
        if (HasFatalFailure())
            return;
        WriteFile("tg_bot.txt", "; the test game's options of a bot\n1 = 2\n");
    }

    static void WriteFile(const char* name, const char* text)
    {
        std::ofstream file(name, std::ios::binary);
        file << text;
    }

    // The server table, reserved for the player when `reserved`.
    void StartServer(bool reserved)
    {
        if (reserved)
            server.SetReserveId(player);
        server.SetLocalPlayer(player);
        server.SetBetTimeout(15);
        ASSERT_EQ(server.InitTable(kTableId, 0, 0, 0, 0), 1) << xCurrentErrorText();
        serverStarted = true;
    }

    // A client table of the player in bot mode (no window), in create mode
    // when `create`, taking seat `seat` when the seat buttons show.
    void StartClient(bool create, long seat, const char* botFile = "tg_bot.txt")
    {
        client = std::make_unique<CTestGameClient>();
        client->SetPlayerId(player);
        client->SetBotMode(1);
        client->autoSeat = seat;
        ASSERT_EQ(client->InitTable(kTableId, 0, 0, 0, 0), 1) << xCurrentErrorText();
        client->SetCreateMode(create ? 1 : 0);
        ASSERT_NE(client->tableCreator, nullptr);
        client->tableCreator->SetOptionsFile(botFile);
    }

    // The player's round stored as a crash stores it, in the bet time after
    // his bet; both halves go.
    void StoreARoundAfterTheBetAndDropBothHalves()
    {
        StartServer(false);
        StartClient(false, 1);
        ASSERT_TRUE(RunUntil(
            [&] { return client->rounds >= 1 && client->clientState == kClientStateCheckBets && client->betSent; },
            600));
        ASSERT_TRUE(xRunPasses(server, 1));
        ASSERT_EQ(server.StoreCrashedPlayer(player, 4096), 1) << xCurrentErrorText();
        client->ExitTable();
        client.reset();
        server.ExitTable();
        serverStarted = false;
    }

    // The stored table restored in `restored` and the player's client back
    // at his seat, both in restore mode.
    void RestoreTheTableAndRejoin(CTestGameServer& restored)
    {
        restored.SetLocalPlayer(player);
        restored.SetReserveId(player);
        restored.SetRestoreMode(1);
        restored.SetBetTimeout(15);
        ASSERT_EQ(restored.InitTable(kTableId, 0, 0, 0, 0), 1) << xCurrentErrorText();
        StartClient(false, 1);
        client->SetRestoreMode(1);
    }

    // The bookings the test game makes for a bet on `seat` in rounds 1 to n.
    std::vector<std::string> ExpectedBookings(long seat, long rounds) const
    {
        std::vector<std::string> lines;
        for (long round = 1; round <= rounds; ++round) {
            char line[96];
            std::snprintf(line, sizeof(line), "settle %lu 5.00 %ld %s %ld", player, kTestGameCodeBet,
                xTestGameWins(round, seat) ? "10.00" : "0.00", kTestGameCodeWin);
            lines.emplace_back(line);
        }
        return lines;
    }
};

} // namespace

TEST_F(CClientTableBaseTest, ABotCreatesTheTableTakesASeatAndPlaysTwentyRoundsBookedInTheDatabase)
{
    StartServer(true);
    StartClient(true, 1);
    ASSERT_TRUE(RunUntil([&] { return client->rounds >= 20; }, 4000));
    EXPECT_EQ(server.optionsParsed, 1);
    EXPECT_EQ(server.optionsLevel, 2);
    EXPECT_EQ(server.reserveId, 0u);
    EXPECT_EQ(client->joined, 1);
    EXPECT_EQ(client->createMode, 0);
    EXPECT_EQ(client->minBet, kTestGameStake);
    EXPECT_EQ(client->playerConnection[1]->playerId, player);
    ASSERT_GE(client->events.size(), 1u);
    EXPECT_EQ(client->events.front(), "alloc 1 " + std::to_string(player) + " 1");

    EXPECT_EQ(xCashLogTexts(), ExpectedBookings(1, 20));
    double cash = kStartCash;
    for (long round = 1; round <= 20; ++round)
        cash += xTestGameWins(round, 1) ? kTestGameStake : -kTestGameStake;
    EXPECT_DOUBLE_EQ(xTestUserCash(player), cash);
    ASSERT_EQ(client->wins.size(), 20u);
    for (long round = 1; round <= 20; ++round)
        EXPECT_EQ(client->wins[static_cast<size_t>(round - 1)], xTestGameWins(round, 1) ? 10.0 : 0.0) << round;
}


TEST_F(CClientTableBaseTest, ARoundReachesTheClientInTheProtocolsOrder)
{
    StartServer(false);
    StartClient(false, 0);
    ASSERT_TRUE(RunUntil([&] { return client->rounds >= 1; }, 400));
    client->SetPacketCallbackRecv(RecordTableNode);
    s_tableNodeLines.clear();
    ASSERT_TRUE(RunUntil([&] { return client->rounds >= 2; }, 400));
    const std::string me = std::to_string(player);
    EXPECT_EQ(WithoutServerTime(s_tableNodeLines),
        (std::vector<std::string> { "ChangeClientState 1", "Command NewRound; TimeOut 15", "ChangeClientState 2",
            "ChangeClientState 3", "TableInfo 2", "ChangeGameState 1",
            "{PlayerData Result " + me + " 0: Win " + std::string(xTestGameWins(2, 0) ? "10" : "0") + ".000000}" }));
}

TEST_F(CClientTableBaseTest, AClientThatJoinsWithoutCreatingTakesTheSeatItsButtonAsksFor)
{
    StartServer(false);
    StartClient(false, 2);
    ASSERT_TRUE(RunUntil([&] { return client->rounds >= 3; }, 600));
    EXPECT_EQ(client->playerConnection[2]->playerId, player);
    EXPECT_EQ(client->slotStatus, (std::vector<long> { 0, 0, 1 }));
    EXPECT_EQ(client->allocState, kAllocOfferSeats) << "the one seat a player may take is taken";
    EXPECT_EQ(client->GetIndex(nullptr), 2);
    EXPECT_EQ(xCashLogTexts(), ExpectedBookings(2, 3));
    // The money list of every round says what the database holds.
    EXPECT_DOUBLE_EQ(client->seatMoney[2], xTestUserCash(player));
    EXPECT_EQ(client->reconnectEnds, 1);
    EXPECT_EQ(client->IsReconnecting(), 0);
}

TEST_F(CClientTableBaseTest, ACloseMidRoundLeavesOnceTheRoundHasSettledTheBetAndStaysForTheCasino)
{
    StartServer(false);
    StartClient(false, 0);
    ASSERT_TRUE(RunUntil([&] { return client->rounds >= 1 && client->betOpen != 0; }, 600));
    const long rounds = static_cast<long>(client->wins.size());
    xSetUserWantToQuit(1);
    ASSERT_TRUE(RunUntil([&] { return client->WantExit() != 0; }, 600));
    EXPECT_EQ(client->refusedExits, 1) << "refused once, with the bet on the table";
    EXPECT_EQ(static_cast<long>(client->wins.size()), rounds + 1) << "the round was played out, and no other";
    EXPECT_EQ(xCashLogTexts(), ExpectedBookings(0, rounds + 1));
    EXPECT_NE(xDoUserWantToQuit(), 0) << "the casino hears the close next";
    xSetUserWantToQuit(0);
}

TEST_F(CClientTableBaseTest, AFailingReaderOfTheBetsKeepsItsReasonInTheError)
{
    StartServer(false);
    StartClient(false, 1);
    ASSERT_TRUE(RunUntil([&] { return client->clientState == kClientStateCheckBets; }, 600));
    client->betDataFailure = "CTestGameClient::CheckIncomingBetData: seat 9 is no seat";
    ASSERT_EQ(server.ServerHandler(), 1);
    EXPECT_EQ(client->ClientHandler(), 0);
    EXPECT_EQ(xCurrentErrorText(),
        "Couldn't check incoming bet data: CTestGameClient::CheckIncomingBetData: seat 9 is no seat");
}

TEST_F(CClientTableBaseTest, RefusedOptionsMakeTheBotLeave)
{
    WriteFile("tg_refused.txt", "1 = 9\n");
    StartServer(true);
    StartClient(true, 0, "tg_refused.txt");
    ASSERT_TRUE(RunUntil([&] { return client->WantExit() != 0; }, 400));
    EXPECT_EQ(client->leaveSent, 1);
    EXPECT_EQ(client->joined, 0);
    EXPECT_EQ(server.reserveId, player);
    EXPECT_TRUE(xCashLogTexts().empty());
}

TEST_F(CClientTableBaseTest, ABotOptionsFileOfMoreThanTenOptionsIsRefused)
{
    std::string text;
    for (int i = 1; i <= 11; ++i)
        text += std::to_string(i) + " = 1\n";
    WriteFile("tg_long.txt", text.c_str());
    StartServer(true);
    StartClient(true, 0, "tg_long.txt");
    ASSERT_TRUE(RunUntil([&] { return client->WantExit() != 0; }, 400));
    EXPECT_EQ(client->createMode, 0);
    EXPECT_EQ(server.optionsParsed, 0);
}

TEST_F(CClientTableBaseTest, TheWaitForTheClockAnswerEndsAfterItsPasses)
{
    StartServer(false);
    StartClient(false, 0);
    for (long pass = 0; pass <= CClientTableBase::kTimeDiffAnswerPasses + 1; ++pass)
        ASSERT_EQ(client->ClientHandler(), 1) << pass;
    EXPECT_EQ(client->ClientHandler(), 0);
    EXPECT_EQ(xCurrentErrorText(), "CClientTableBase::WaitTimeDiffAnswer: Request Timeout!");
    EXPECT_EQ(client->limitReached, "CClientTableBase::WaitTimeDiffAnswer: Request Timeout!");
}

TEST_F(CClientTableBaseTest, TheWaitForTheReconnectAnswerHasALimit)
{
    StartServer(false);
    StartClient(false, 0);
    ASSERT_TRUE(RunUntil([&] { return client->reconnectRequested != 0; }, 200));
    // The server goes quiet.
    FakeClock::Advance(CClientTableBase::kReconnectAnswerWaitMs - kStepMs);
    ASSERT_EQ(client->ClientHandler(), 1) << xCurrentErrorText();
    FakeClock::Advance(1);
    EXPECT_EQ(client->ClientHandler(), 0);
    EXPECT_EQ(client->limitReached, "CClientTableBase::WaitReconnectAnswer: Request Timeout!");
}

// A stored game that does not read back: the restoring table refuses the
// returning player's join and ends, and his client leaves through its
// lost-link box at once rather than waiting for a replay that never comes.
TEST_F(CClientTableBaseTest, ARestoreTheTableCannotMakeEndsTheClientAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(StoreARoundAfterTheBetAndDropBothHalves());
    CDBConn db;
    ASSERT_TRUE(db.Init());
    long ok = 0;
    const char damaged[] = "xx";
    db.DeleteRaw(static_cast<long>(player), "varStore", 0, &ok);
    ok = 0;
    ASSERT_TRUE(db.WriteRaw(static_cast<long>(player), kTableId, "varStore", 0, damaged, 2, &ok) && ok);

    CTestGameServer restored;
    ASSERT_NO_FATAL_FAILURE(RestoreTheTableAndRejoin(restored));
    long serverResult = 1;
    long clientResult = 1;
    for (int pass = 0; pass < 400 && clientResult == 1; ++pass) {
        if (serverResult == 1)
            serverResult = restored.ServerHandler();
        clientResult = client->ClientHandler();
        FakeClock::Advance(kStepMs);
    }
    EXPECT_EQ(serverResult, 0) << "the table took up a game it cannot read";
    EXPECT_EQ(clientResult, 0) << "the client still waits";
    EXPECT_EQ(client->joined, 0);
    EXPECT_EQ(client->limitReached, "CClientTableBase::WaitReconnectAnswer: The table refused to take the game up");
    // The round is settled (the test game books nothing before its result)
    // and its records are gone: it is never offered or refused again.
    for (const auto& [record, key2] :
        { std::pair { "varStore", 0L }, std::pair { "pendingCash", 1L }, std::pair { "tableId", 2L } }) {
        long exists = 1;
        EXPECT_TRUE(db.CheckExistingRaw(static_cast<long>(player), record, key2, &exists));
        EXPECT_EQ(exists, 0) << record;
    }
    db.Exit();
    client->ExitTable();
    client.reset();
    restored.ExitTable();
}

TEST_F(CClientTableBaseTest, TheWaitForASeatAnswerHasALimit)
{
    StartServer(false);
    StartClient(false, -1);
    ASSERT_TRUE(RunUntil([&] { return client->allocState == kAllocWaitPlayer; }, 200));
    ASSERT_EQ(client->SetWantToAllocSlot(1), 1);
    EXPECT_EQ(client->SetWantToAllocSlot(2), 0) << "one wish at a time";
    ASSERT_EQ(client->ClientHandler(), 1);
    ASSERT_EQ(client->ClientHandler(), 1);
    ASSERT_EQ(client->allocState, kAllocWaitAnswer);
    FakeClock::Advance(CClientTableBase::kSeatAnswerWaitMs + 1);
    EXPECT_EQ(client->ClientHandler(), 0);
    EXPECT_EQ(client->limitReached, "CClientTableBase::CheckWantAlloc: The seat request was not answered");
}

TEST_F(CClientTableBaseTest, TheCreatorsWaitForTheAnswerToItsOptionsHasALimit)
{
    StartServer(true);
    StartClient(true, 0);
    ASSERT_TRUE(RunUntil([&] { return client->tableCreator->createState == 4; }, 200));
    // The server never answers.
    FakeClock::Advance(CClientCreateTable::kAnswerWaitMs + 1);
    ASSERT_EQ(client->ClientHandler(), 1);
    EXPECT_EQ(client->limitReached, "CClientCreateTable::Handler: The server did not answer the options");
    EXPECT_EQ(client->createMode, 0);
    EXPECT_EQ(client->leaveSent, 1);
    ASSERT_EQ(client->ClientHandler(), 1);
    EXPECT_EQ(client->WantExit(), 1);
}

TEST_F(CClientTableBaseTest, SeatsAndCountsFromPacketsAreCheckedBeforeTheyIndexAnything)
{
    StartServer(false);
    StartClient(false, -1);
    ASSERT_TRUE(RunUntil([&] { return client->allocState == kAllocWaitPlayer; }, 200));
    const auto send = [&](CCommNode* node, const std::function<bool(CCommNode&)>& add) {
        return node->SendInit() && add(*node) && node->SendVIVUPacket();
    };
    const long before = client->iconUpdates;
    // A seat beyond the table in every list that names one.
    ASSERT_TRUE(send(server.slotAllocNode,
        [&](CCommNode& n) { return xAddSlotAnswer(n, kItemAllocateSlotAnswer, 99, player, 1, nullptr) != 0; }));
    ASSERT_TRUE(send(server.slotAllocNode,
        [&](CCommNode& n) { return xAddDeallocateSlot(n, -5, player, 0, nullptr) != 0; }));
    ASSERT_TRUE(send(server.playerNode, [&](CCommNode& n) { return xAddMoneyJoin(n, 99, 12.5, nullptr) != 0; }));
    TSeatIcon icon { 40, 1, 0, "Far" };
    ASSERT_TRUE(send(server.playerNode, [&](CCommNode& n) { return xAddIcon(n, icon, nullptr) != 0; }));
    ASSERT_EQ(client->ClientHandler(), 1) << xCurrentErrorText();
    EXPECT_EQ(client->events.back(), "alloc 99 " + std::to_string(player) + " 0");
    EXPECT_EQ(client->seatAnswer, -1) << "the player's request is over";
    EXPECT_GT(client->iconUpdates, before);
    // A seat status list shorter than the table fails the pass with its text.
    ASSERT_TRUE(send(server.slotStatusNode, [&](CCommNode& n) {
        return n.NewItem(kItemSlotAllocStatus, KEND) && n.NewItem(kItemSlotStatus, KLONG, 0, KEND);
    }));
    EXPECT_EQ(client->ClientHandler(), 0);
    EXPECT_EQ(xCurrentErrorText(), "CClientTableBase::CheckAllocStatusData couldn't get slotstatus");
    // The table goes on.
    EXPECT_EQ(client->ClientHandler(), 1) << xCurrentErrorText();
}

TEST_F(CClientTableBaseTest, AClientThatRejoinsMidRoundGetsTheRoundReplayedAndEndsInTheSameState)
{
    StartServer(false);
    StartClient(false, 1);
    ASSERT_TRUE(RunUntil(
        [&] { return client->rounds >= 2 && client->clientState == kClientStateCheckBets && client->betSent; }, 600));
    // The player's client goes away in the middle of the round, after its
    // bet, without leaving; a new one of the same player joins.
    const std::vector<long> status = client->slotStatus;
    const double cash = client->GetCash();
    const long state = client->clientState;
    client->ExitTable();
    client.reset();
    StartClient(false, 1);
    // Round packets sent while no client was there wait for the new one's
    // table node, and come again in the replay: each is seen once.
    client->SetPacketCallbackRecv(RecordTableNode);
    s_tableNodeLines.clear();
    ASSERT_TRUE(RunUntil([&] { return client->reconnectEnds == 1; }, 200));
    EXPECT_EQ(client->IsReconnecting(), 0);
    EXPECT_EQ(client->clientState, state);
    EXPECT_EQ(client->slotStatus, status);
    EXPECT_EQ(client->playerConnection[1]->playerId, player);
    // The join's money list holds the seat's money net of the bet in play.
    EXPECT_EQ(client->seatMoney[1], cash);
    EXPECT_EQ(client->backlog.GetNumNodes(), 0);
    // The seat taken again thinks until the client bets, which it may only
    // once the replay has been read: the next pass brings the bet to the
    // server and its think list back.
    EXPECT_EQ(client->betSent, 1);
    ASSERT_TRUE(RunUntil([&] { return client->thinkFlags == std::vector<long> { 0, 0, 0 }; }, 3));
    // The third round ended while the new client joined: it sees the fourth
    // from its start (in the replay) and plays on, every result once.
    ASSERT_TRUE(RunUntil([&] { return client->rounds >= 2; }, 600));
    EXPECT_EQ(client->wins, (std::vector<double> { xTestGameWins(4, 1) * 10.0, xTestGameWins(5, 1) * 10.0 }));
    EXPECT_EQ(xCashLogTexts(), ExpectedBookings(1, 5));
}

TEST(CClientTableBaseIconTest, TheServerMessagesIconIsClampedToTheStrip)
{
    struct TCase {
        long icon;
        long stripWidth;
        long expected;
    };
    const TCase cases[] = { { 0, 480, 0 }, { 9, 480, 9 }, { 10, 480, 0 }, { 12, 480, 0 }, { 255, 480, 0 },
        { 300, 480, 0 }, { -1, 480, 0 }, { 3, 96, 0 }, { 1, 96, 1 } };
    for (const TCase& c : cases)
        EXPECT_EQ(CClientTableBase::ServerMsgIconIndex(c.icon, c.stripWidth), c.expected)
            << c.icon << " in " << c.stripWidth;
}

// The player's client goes down in the bet time after its bet, and the round
// is stored; both halves start again long after. The restored round takes up
// with its whole bet time from the end of the replay: the client neither
// ends the bets at once nor lets its time stand still, but counts that time
// down with the table, and every later round's time too.
TEST_F(CClientTableBaseTest, ARoundRestoredInTheBetTimeCountsItsWholeBetTimeDownAndSoDoTheNextRounds)
{
    ASSERT_NO_FATAL_FAILURE(StoreARoundAfterTheBetAndDropBothHalves());
    FakeClock::Advance(60000);

    CTestGameServer restored;
    ASSERT_NO_FATAL_FAILURE(RestoreTheTableAndRejoin(restored));
    // The stored bet stands; the player lays nothing more this round.
    client->betting = 0;
    const auto runUntil = [&](const std::function<bool()>& until, int limit) {
        for (int pass = 0; pass < limit && !until(); ++pass) {
            if (restored.ServerHandler() != 1 || client->ClientHandler() != 1)
                return ::testing::AssertionFailure() << xCurrentErrorText();
            FakeClock::Advance(kStepMs);
        }
        return until() ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "not reached";
    };
    ASSERT_TRUE(runUntil([&] { return client->reconnectEnds == 1 && restored.restoreMode == 0; }, 400));
    ASSERT_EQ(client->clientState, kClientStateCheckBets);
    ASSERT_TRUE(runUntil([&] { return client->timeLeft >= 0; }, 2));
    const uint32_t restoredAt = FakeClock::Now();
    const long first = client->timeLeft;
    EXPECT_EQ(client->finishBets, 0) << "the restored bet time ended at once";
    EXPECT_EQ(client->roundTimerTotal, 15000);
    EXPECT_GE(first, 15000 - 3 * static_cast<long>(kStepMs));
    EXPECT_LE(first, 15000);
    ASSERT_TRUE(runUntil([&] { return FakeClock::Now() - restoredAt >= 5000; }, 200));
    EXPECT_NEAR(client->timeLeft, first - 5000, 500) << "the restored bet time does not count down";
    ASSERT_TRUE(runUntil([&] { return client->finishBets > 0; }, 400));
    EXPECT_GE(FakeClock::Now() - restoredAt, 15000u - 3 * kStepMs) << "the bets ended before the bet time";

    // The next round's bet time counts down as well (the player lays
    // nothing, so his time is shown till its end).
    ASSERT_TRUE(runUntil(
        [&] { return client->rounds >= 1 && client->clientState == kClientStateCheckBets && client->timeLeft > 0; },
        600));
    const long next = client->timeLeft;
    const uint32_t nextAt = FakeClock::Now();
    ASSERT_TRUE(runUntil([&] { return FakeClock::Now() - nextAt >= 1000; }, 40));
    EXPECT_LE(client->timeLeft, next - 500) << "the next round's bet time stands still";
    client->ExitTable();
    client.reset();
    restored.ExitTable();
}

TEST_F(CClientTableBaseTest, AClientInRestoreModeGetsItsSeatsAndTheStoredRoundAndAnswersTheReplaysEnd)
{
    ASSERT_NO_FATAL_FAILURE(StoreARoundAfterTheBetAndDropBothHalves());

    CTestGameServer restored;
    ASSERT_NO_FATAL_FAILURE(RestoreTheTableAndRejoin(restored));
    client->timerFrozen = 0;
    long passes = 0;
    for (; passes < 400 && !(client->reconnectEnds == 1 && restored.restoreMode == 0); ++passes) {
        ASSERT_EQ(restored.ServerHandler(), 1) << xCurrentErrorText();
        ASSERT_EQ(client->ClientHandler(), 1) << xCurrentErrorText();
        FakeClock::Advance(kStepMs);
    }
    EXPECT_EQ(client->reconnectEnds, 1);
    EXPECT_EQ(restored.restoreMode, 0) << "the client's ReconnectEnd completed the restore";
    EXPECT_EQ(client->playerConnection[1]->playerId, player);
    EXPECT_EQ(client->playerConnection[1]->playing, 1);
    EXPECT_EQ(restored.bets[1], kTestGameStake);
    // The restored round ends and books the stored bet.
    for (int pass = 0; pass < 600 && client->rounds < 1; ++pass) {
        ASSERT_EQ(restored.ServerHandler(), 1) << xCurrentErrorText();
        ASSERT_EQ(client->ClientHandler(), 1) << xCurrentErrorText();
        FakeClock::Advance(kStepMs);
    }
    EXPECT_EQ(client->rounds, 1);
    client->ExitTable();
    client.reset();
    restored.ExitTable();
}
