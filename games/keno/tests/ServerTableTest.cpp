// The keno server table driven by the scripted client end of its player:
// draws that come whether or not anybody plays, picks, stakes and plays
// checked before the stake is taken, each draw settled and counted down,
// the rounds of a player who leaves given back, and the requests it refuses
// or passes over.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "TableFixture.h"
#include "common/testing/GameSetupChecks.h"
#include "xKenoPayTable.h"
#include "corekit/testing/TestGlobals.h"

namespace {

using TLines = std::vector<std::string>;

// Adds text helpers to the keno table fixture. The tests send requests through the scripted
// client, let the server work with Pass or RunToDraw, then read back the table's lines and the
// cash log. The cash log keeps its earlier entries, so the expected lists grow over a test.
class CKenoServerTest : public CKenoTableFixture {
protected:
    // The numbers of the last draw line among `lines`.
    static std::vector<uint32_t> Drawn(const TLines& lines)
    {
        // The list is emptied at each draw line, so with several the last one counts, and without
        // one the result is empty. From "QkWinNumbers 3 {5,17,80}" the text between the braces
        // gives 5, 17, 80 in the draw's order.
        std::vector<uint32_t> numbers;
        for (const std::string& line : lines) {
            if (line.rfind("QkWinNumbers ", 0) != 0)
                continue;
            numbers.clear();
            std::string list = line.substr(line.find('{') + 1);
            list = list.substr(0, list.find('}'));
            std::stringstream in(list);
            std::string number;
            while (std::getline(in, number, ','))
                numbers.push_back(static_cast<uint32_t>(std::stoul(number)));
        }
        return numbers;
    }
    static std::string Money(double amount)
    {
        // Two decimals, as the cash log writes amounts. The seat records carry six, so the tests
        // append 0000 to compare with them.
        char text[32];
        std::snprintf(text, sizeof(text), "%.2f", amount);
        return text;
    }
};

} // namespace

TEST_F(CKenoServerTest, DrawsComeWithNobodyPlaying)
{
    Open(2);
    for (unsigned long round = 0; round < 3; ++round) {
        RunToDraw();
        const TLines draws = LinesWith("QkWinNumbers");
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].rfind("QkWinNumbers " + std::to_string(round) + " {", 0), 0u) << draws[0];
    }
    EXPECT_EQ(server.roundNumber, 3u);
    EXPECT_TRUE(CashLog().empty());
    // Only the newest draw stays for a joining client.
    long stored = 0;
    for (size_t index = 0; index < server.storedPackets.GetCount(); ++index)
        stored += server.storedPackets.Get(index).find("QkWinNumbers") != std::string::npos;
    EXPECT_EQ(stored, 1);
}

TEST_F(CKenoServerTest, APlayIsPaidAtOnceAndEachDrawPaysItsHits)
{
    Open(1);
    const std::vector<uint32_t> picks = { 5, 17, 33, 80, 41 };
    ASSERT_TRUE(SendPicks(1, { 5, 17, 33, 80, 41 }));
    // Value index 2 is a stake of 2 and play index 1 is 5 rounds, so 2 * 5 = 10.00 leaves the cash
    // in one booking under code 190 before a draw is dealt.
    ASSERT_TRUE(SendValue(1, 2));
    ASSERT_TRUE(SendPlay(1, 1));
    Pass();
    const TLines played = LinesWith("QkSound 3");
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(xItemOf(played[0], "QkBet"), "10.000000");
    EXPECT_EQ(xItemOf(played[0], "QkPlayTimes"), "5");
    TLines expected = { "dec {L} 10.00 190" };
    EXPECT_EQ(CashLog(), expected);
    EXPECT_EQ(server.IsPlayerPlaying(local), 1);
    EXPECT_EQ(server.GetPlayerTotalBet(local), 10.0);
    double won = 0;
    // Five draws, counted by the rounds left after each: 4 down to 0. The loop leaves by the break
    // at its end, since an unsigned counter has nothing below 0 to test for.
    for (unsigned long left = 4;; --left) {
        RunToDraw();
        const TLines lines = Table();
        const std::vector<uint32_t> drawn = Drawn(lines);
        ASSERT_EQ(drawn.size(), 20u);
        long hits = 0;
        std::string correct;
        // The drawn numbers run in the outer loop, so the hits are listed in the draw's order, the
        // order the record sends them in.
        for (uint32_t number : drawn)
            for (uint32_t pick : picks)
                if (number == pick) {
                    ++hits;
                    correct += (correct.empty() ? "" : ",") + std::to_string(number);
                }
        // The stake 2 times the multiple of 5 picks.
        const double win = 2.0 * static_cast<double>(kQkPayMultiples[5][hits]);
        if (win > 0)
            expected.push_back("inc {L} " + Money(win) + " 191");
        won += win;
        EXPECT_EQ(CashLog(), expected) << hits << " hits";
        std::string record;
        for (const std::string& line : lines)
            if (line.find("{PlayerData QkPlayerChange") != std::string::npos)
                record = line;
        ASSERT_FALSE(record.empty());
        EXPECT_EQ(xItemOf(record, "QkPlayTimes"), std::to_string(left));
        // The bet shown is the stake of the rounds still to come: with 4 left, 2 * 4 gives
        // 8.000000.
        EXPECT_EQ(xItemOf(record, "QkBet"), Money(2.0 * static_cast<double>(left)) + "0000");
        EXPECT_EQ(xItemOf(record, "QkPlayerNumbersCorrect"), "{" + correct + "}");
        // Sound 6 goes with a win, 5 with hits that pay nothing and -1 with no hit.
        EXPECT_EQ(xItemOf(record, "QkSound"), std::to_string(win > 0 ? 6 : (hits ? 5 : -1)));
        EXPECT_EQ(xItemOf(record, "QkTotalWon"), Money(won) + "0000");
        if (left == 0)
            break;
    }
    EXPECT_EQ(server.IsPlayerPlaying(local), 0);
    EXPECT_EQ(server.GetPlayerTotalBet(local), 0.0);
    // The last round's hits were sent, then cleared.
    EXPECT_EQ(server.seats[1].correctNumbers.GetCount(), 0u);
    // Each of the five draws leaves one pair of values in the hits record, and the end of the play
    // does not clear it.
    EXPECT_EQ(server.seats[1].hits.GetArraySize(), 10u);
    EXPECT_DOUBLE_EQ(Cash(), kCash - 10 + won);
    // No client confirmed a draw: none of them was held up for it.
    EXPECT_EQ(server.playerConnection[1]->playerId, local);
}

TEST_F(CKenoServerTest, BadRequestsAreRefusedBeforeAnythingIsBooked)
{
    Open(0);
    const struct {
        const char* name;
        std::function<bool()> send;
        const char* error;
    } kCases[] = {
        { "eleven picks", [&] { return SendPicks(0, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }); },
            "Failed to set keno numbers" },
        { "a pick twice", [&] { return SendPicks(0, { 4, 9, 4 }); }, "Failed to set keno numbers" },
        { "a pick off the board", [&] { return SendPicks(0, { 4, 81 }); }, "Failed to set keno numbers" },
        { "a pick of 0", [&] { return SendPicks(0, { 0, 8 }); }, "Failed to set keno numbers" },
        { "value index 3", [&] { return SendValue(0, 3); }, "Value index out of range" },
        { "play index -1", [&] { return SendPlay(0, -1); }, "Play index out of range. (lPlayIndex = -1" },
        { "play index 3", [&] { return SendPlay(0, 3); }, "Play index out of range. (lPlayIndex = 3" },
        { "a play of one pick", [&] { return SendPicks(0, { 12 }) && SendPlay(0, 0); }, "Incorrect numbers" },
        { "a play of no picks", [&] { return SendPicks(0, {}) && SendPlay(0, 0); }, "Incorrect numbers" },
    };
    for (const auto& c : kCases) {
        // A true result means that the request went out; the refusal comes while the server
        // handles it in Pass. The play index cases run while no picks are held, yet fail on the
        // index, so the index is checked before the picks.
        ASSERT_TRUE(c.send()) << c.name;
        Pass();
        EXPECT_NE(xCurrentErrorText().find(c.error), std::string::npos) << c.name << ": " << xCurrentErrorText();
        EXPECT_EQ(server.seats[0].IsPlaying(), false) << c.name;
    }
    EXPECT_TRUE(CashLog().empty());
    EXPECT_EQ(server.seats[0].valueIndex, 1);
    // The single pick 12 was accepted, as the minimum of two applies to a play and not to the
    // picks themselves; the last case then replaced it with none.
    EXPECT_EQ(server.seats[0].numbers.GetCount(), 0u);
    // While playing, picks, values and plays are refused.
    ASSERT_TRUE(SendPicks(0, { 1, 2 }));
    // Play index 0 buys one round and the stake is still 1, hence the 1.00 booked. No draw is
    // awaited after it, so the three requests that follow meet a seat still playing.
    ASSERT_TRUE(SendPlay(0, 0));
    Pass();
    EXPECT_EQ(CashLog(), TLines({ "dec {L} 1.00 190" }));
    ASSERT_TRUE(SendPicks(0, { 3, 4 }));
    Pass();
    EXPECT_NE(xCurrentErrorText().find("Recieved 'QKPLAYERNUMBERS' while playing"), std::string::npos);
    ASSERT_TRUE(SendValue(0, 0));
    Pass();
    EXPECT_NE(xCurrentErrorText().find("Recieved 'QKVALUEINDEXCHANGE' while playing"), std::string::npos);
    ASSERT_TRUE(SendPlay(0, 0));
    Pass();
    EXPECT_NE(xCurrentErrorText().find("Recieved 'QKPLAY' while playing"), std::string::npos);
    EXPECT_EQ(CashLog(), TLines({ "dec {L} 1.00 190" }));
    EXPECT_EQ(server.seats[0].numbers.GetCount(), 2u);
    EXPECT_EQ(server.seats[0].numbers.Items()[0], 1u);
}

TEST_F(CKenoServerTest, APlayMustBeCoveredByTheCash)
{
    Open(4);
    long ok = 0;
    // Leaves 19.99, a cent less than ten rounds at a stake of 2 cost.
    ASSERT_EQ(server.db->DecUserCash(static_cast<long>(local), kCash - 19.99, 1, &ok, 0), 1);
    CashLog();
    ASSERT_TRUE(SendPicks(4, { 10, 20, 30 }));
    ASSERT_TRUE(SendValue(4, 2));
    ASSERT_TRUE(SendPlay(4, 2));
    Pass();
    EXPECT_NE(xCurrentErrorText().find("Tried to play without enough money. (ulPlayTimes = 10, dValue = 2.000000"),
        std::string::npos)
        << xCurrentErrorText();
    EXPECT_EQ(CashLog(), TLines({ "dec {L} 980.01 1" }));
    // With the cent added the cash equals the 20.00 asked for, which is enough. The refused play
    // kept the picks and the stake, so the play alone is sent again.
    ASSERT_EQ(server.db->IncUserCash(static_cast<long>(local), 0.01, 1, &ok, 0), 1);
    ASSERT_TRUE(SendPlay(4, 2));
    Pass();
    EXPECT_EQ(CashLog(), TLines({ "dec {L} 980.01 1", "inc {L} 0.01 1", "dec {L} 20.00 190" }));
    EXPECT_EQ(Cash(), 0.0);
}

TEST_F(CKenoServerTest, RoundsLeftGoBackWhenTheSeatGoes)
{
    Open(3);
    ASSERT_TRUE(SendPicks(3, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }));
    ASSERT_TRUE(SendPlay(3, 2));
    Pass();
    RunToDraw();
    const std::vector<uint32_t> drawn = Drawn(Table());
    long hits = 0;
    for (uint32_t number : drawn)
        hits += number <= 10;
    const double win = static_cast<double>(kQkPayMultiples[10][hits]);
    // One of the ten rounds is used up by now. Leaving pays back the other nine at the stake of 1,
    // 9.00 under code 192, after the booking of a win.
    LeaveSeat(3);
    TLines expected = { "dec {L} 10.00 190" };
    if (win > 0)
        expected.push_back("inc {L} " + Money(win) + " 191");
    expected.push_back("inc {L} 9.00 192");
    EXPECT_EQ(CashLog(), expected);
    EXPECT_DOUBLE_EQ(Cash(), kCash - 1 + win);
    EXPECT_FALSE(server.seats[3].IsPlaying());
}

TEST_F(CKenoServerTest, ARefusedCreditIsKeptAndBookedLater)
{
    Open(2);
    ASSERT_TRUE(SendPicks(2, { 7, 8 }));
    ASSERT_TRUE(SendPlay(2, 1));
    Pass();
    // The refund of the five rounds is the second booking.
    db->refuseBookings = { 2 };
    LeaveSeat(2);
    EXPECT_EQ(CashLog(), TLines({ "dec {L} 5.00 190" }));
    // The seat is given up and the refund not booked, so the amount waits in owed until a later
    // attempt succeeds.
    ASSERT_EQ(server.owed.size(), 1u);
    EXPECT_EQ(server.owed[0].amount, 5.0);
    RunToDraw();
    RunToDraw();
    EXPECT_EQ(CashLog(), TLines({ "dec {L} 5.00 190", "inc {L} 5.00 192" }));
    EXPECT_TRUE(server.owed.empty());
    EXPECT_EQ(Cash(), kCash);
}

TEST_F(CKenoServerTest, RequestsOfAnotherPlayerOrSeatArePassedOver)
{
    const unsigned long other = xCreateTestUser("other", kCash);
    ASSERT_NE(other, 0u);
    Open(1);
    // Seat 1 is the local player's, but this chunk names the other user. The picks sent after it
    // are for seat 2, where the local player does not sit. Neither may change a seat or bring a
    // record to the table.
    ASSERT_TRUE(client.SendChunk(client.table, kChunkPrivatePlayerData, "QkPlayerNumbers", other, 1, [](CCommNode& node) {
        const uint32_t numbers[] = { 3, 4 };
        return node.NewItem("QkPlayerNumbersCount", KULONG, 2, KEND)
            && node.NewItem("QkNumbers", KULONGARRAY, 2, numbers, KEND) && node.NewItem("QkSound", KLONG, 1, KEND);
    }));
    ASSERT_TRUE(SendPicks(2, { 3, 4 }));
    Pass();
    EXPECT_EQ(server.seats[1].numbers.GetCount(), 0u);
    EXPECT_EQ(server.seats[2].numbers.GetCount(), 0u);
    EXPECT_TRUE(LinesWith("QkPlayerChange").empty());
}

TEST_F(CKenoServerTest, OtherPlayersCashShowsOnlyWhenTheTableShowsIt)
{
    Open(1);
    ASSERT_TRUE(SendPicks(1, { 3, 4 }));
    Pass();
    TLines lines = LinesWith("QkPlayerChange");
    ASSERT_EQ(lines.size(), 1u);
    // Everybody gets the seat with no cash, its player his own.
    EXPECT_NE(lines[0].find("{PlayerData QkPlayerChange {L} 1: QkPlayerCash -1.000000;"), std::string::npos);
    EXPECT_NE(lines[0].find("{PrivatePlayerData QkPlayerChange {L} 1: QkPlayer 1 {L}; QkPlayerCash 1000.000000;"),
        std::string::npos);
    server.SetShowOtherCash(true);
    ASSERT_TRUE(SendPicks(1, { 3, 5 }));
    Pass();
    lines = LinesWith("QkPlayerChange");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("{PlayerData QkPlayerChange {L} 1: QkPlayerCash 1000.000000;"), std::string::npos);
    EXPECT_EQ(lines[0].find("PrivatePlayerData"), std::string::npos);
}

TEST_F(CKenoServerTest, TheReplayOfTheSeatsAndTheHideShowAnswerGoToTheSender)
{
    Open(1);
    TakeSeat(3);
    // With false the request brings no record; with true the taken seats are replayed to the
    // sender in private chunks, 1 before 3.
    ASSERT_TRUE(SendPlayersTo(1, false));
    Pass();
    EXPECT_TRUE(LinesWith("QkPlayerChange").empty());
    ASSERT_TRUE(SendPlayersTo(1, true));
    Pass();
    const TLines records = LinesWith("QkPlayerChange");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_NE(records[0].find("{PrivatePlayerData QkPlayerChange {L} 1: QkPlayer 1 {L};"), std::string::npos);
    EXPECT_NE(records[1].find("{PrivatePlayerData QkPlayerChange {L} 3: QkPlayer 3 {L};"), std::string::npos);
    for (const std::string& record : records)
        EXPECT_EQ(xItemOf(record, "QkSound"), "-1");
    ASSERT_TRUE(SendShow(3, false));
    Pass();
    EXPECT_EQ(LinesWith("QkHideShowPlayer"), TLines({ "{PrivatePlayerData QkHideShowPlayer {L} 3: QkShow FALSE}" }));
}

TEST_F(CKenoServerTest, TheDeadlineHoldsAcrossTheClocksWrap)
{
    Open(0);
    RunToDraw();
    Table();
    // The next deadline, a second on, lies beyond the clock's wrap.
    FakeClock::Set(0xFFFFFE00u);
    // The clock stands 0x200 = 512 ms before its wrap, so a deadline 1000 ms on is about 488. A
    // plain now >= deadline would hold at once and deal in the three passes below; the round must
    // not move until the clock has wrapped.
    const unsigned long round = server.roundNumber;
    ASSERT_TRUE(xRunPasses(server, 3));
    EXPECT_EQ(server.roundNumber, round) << "dealt before its time";
    RunUntil([this, round] { return server.roundNumber != round; }, 30);
    EXPECT_EQ(server.roundNumber, round + 1);
    EXPECT_LT(FakeClock::Now(), 0x1000u);
}

TEST_F(CKenoServerTest, TheRoundNumberRunsToNineHundredNinetyNine)
{
    Open(0);
    // Set by hand to reach the end of the range: 999 is still dealt under its own number, and the
    // counter then returns to 0.
    server.roundNumber = 999;
    RunToDraw();
    EXPECT_EQ(LinesWith("QkWinNumbers").at(0).rfind("QkWinNumbers 999 {", 0), 0u);
    EXPECT_EQ(server.roundNumber, 0u);
}

TEST_F(CKenoServerTest, TheOptionsChooseTheOwnerAndTheRoundSpeed)
{
    Open(0);
    // The reserve id is set before the answers are read, because it is the owner that the first
    // answer puts in.
    server.SetReserveId(local);
    TOptionsAnswer answer({ { 114, 113 }, { 118, 117 } });
    long rejected = -1;
    ASSERT_EQ(CKenoServer::ParseTableOptions(&answer.packet, answer.count, &rejected, &server), 1);
    EXPECT_EQ(rejected, 0);
    EXPECT_EQ(server.speedIndex, 2);
    EXPECT_EQ(server.tableOwner, local);
    // A second reading overwrites the first: the speed goes back to 0 and the table has no owner,
    // although the reserve id is still set.
    TOptionsAnswer open({ { 114, 111 }, { 118, 115 } });
    ASSERT_EQ(CKenoServer::ParseTableOptions(&open.packet, open.count, &rejected, &server), 1);
    EXPECT_EQ(server.speedIndex, 0);
    EXPECT_EQ(server.tableOwner, 0u);
}

TEST_F(CKenoServerTest, ARefusedWinIsOwedAndTheRoundStands)
{
    Open(1);
    // Every hit of ten picks pays 1 at the middle stake: nearly every draw
    // wins.
    for (long hits = 1; hits <= 10; ++hits)
        server.payTable[xQkPayIndex(1, 10, hits)] = 1;
    ASSERT_TRUE(SendPicks(1, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }));
    ASSERT_TRUE(SendPlay(1, 1));
    Pass();
    // The first win is the second booking.
    db->refuseBookings = { 2 };
    long winning = 0;
    // A draw without a hit books nothing, so the refused booking is the first win whichever draw
    // brings it, and the later wins go through.
    bool owed = false;
    for (int draw = 0; draw < 5; ++draw) {
        RunToDraw();
        long hits = 0;
        for (uint32_t number : Drawn(Table()))
            hits += number <= 10;
        winning += hits > 0;
        if (hits > 0 && !owed) {
            // Refused: kept, and the round counted all the same.
            ASSERT_EQ(server.owed.size(), 1u);
            EXPECT_EQ(server.owed[0].amount, 1.0);
            EXPECT_EQ(server.owed[0].code, kQkCodeWin);
            owed = true;
        }
        EXPECT_EQ(server.seats[1].playTimes, static_cast<unsigned long>(4 - draw));
    }
    ASSERT_TRUE(owed) << "no draw hit";
    // A sixth draw, with the play over, gives the server the time to book what it still owes.
    RunToDraw();
    EXPECT_TRUE(server.owed.empty());
    long credits = 0;
    for (const std::string& line : CashLog())
        credits += line == "inc {L} 1.00 191";
    // As many credits as winning draws: the refused win was booked once, neither lost nor doubled.
    EXPECT_EQ(credits, winning);
    EXPECT_DOUBLE_EQ(Cash(), kCash - 5 + static_cast<double>(winning));
    EXPECT_EQ(server.seats[1].totalWon, static_cast<double>(winning));
}
