// The keno client table without a window against the real keno server table
// in this process (play for fun, a draw every second): picks sent and
// refused, a stake value and a play of three rounds, each draw shown on the
// sign and confirmed to the server, the wins paid and the balance the
// client shows matching the database, the own window back after the play,
// leaving refused while rounds remain, and a client that rejoins its table
// with its seat restored.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <vector>

#include "CKenoClient.h"
#include "CKenoClientView.h"
#include "CKenoServer.h"
#include "common/table/CPlayerConnection.h"
#include "common/testing/ClientTableHarness.h"
#include "common/testing/CurrentError.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/gui/CResData.h"
#include "xKenoClientData.h"
#include "xKenoLimits.h"
#include "xKenoPayTable.h"

namespace {

constexpr double kCash = 100;
constexpr long kTableId = 7611;

class CKenoClientTest : public CClientTableHarness<CKenoServer, CKenoClient> {
protected:
    CKenoClientTest()
        : CClientTableHarness({ "Kim", kCash, kTableId, 4000, 20 })
    {
    }

    void Open()
    {
        TQkLimits limits;
        const unsigned long speeds[kQkSpeeds] = { 1, 1, 1 };
        std::copy(speeds, speeds + kQkSpeeds, limits.roundSpeeds);
        std::copy(kQkDefaultValues, kQkDefaultValues + kQkValues, limits.values);
        limits.valueDefaultIndex = kQkDefaultValueIndex;
        std::copy(kQkDefaultPlayTimes, kQkDefaultPlayTimes + kQkPlayLengths, limits.playTimes);
        xQkDefaultPayTable(limits.payTable);
        xQkApplyLimits(server, limits);
        OpenTables();
        // A draw shown well within the second between two draws.
        client->times.sign = { 10, 60, 20 };
        client->times.waitRoundEnd = 200;
    }

    void Sit(long seat)
    {
        ASSERT_TRUE(RunUntil([&] { return client->playerIdsReceived && client->timeDiffDone == 1; }));
        ASSERT_EQ(client->SetWantToAllocSlot(seat + 1), 1) << xCurrentErrorText();
        ASSERT_TRUE(RunUntil([&] { return client->OwnSeat() == seat && client->replayEnded && client->specReceived; }));
    }

    // Picks sent one by one; until the server holds them.
    void Pick(long seat, const std::vector<uint32_t>& numbers)
    {
        for (uint32_t n : numbers)
            ASSERT_EQ(client->ToggleNumber(static_cast<long>(n)), 1) << xCurrentErrorText();
        ASSERT_TRUE(RunUntil([&] { return server.seats[seat].numbers.GetCount() == numbers.size(); }));
    }

    CKenoPlayer& Own() { return client->records[client->OwnSeat()]; }
    static CKenoNumbers Numbers(std::initializer_list<uint32_t> list)
    {
        CKenoNumbers numbers;
        numbers.Alloc(kQkDrawn);
        for (uint32_t n : list)
            numbers.Add(n);
        return numbers;
    }
    long Count(const TQkSamplePlayed& sample) const
    {
        return static_cast<long>(std::count(client->samplesPlayed.begin(), client->samplesPlayed.end(), sample));
    }
};

TEST_F(CKenoClientTest, TakesTheGameSpecAndShowsEveryDraw)
{
    Open();
    Sit(2);
    EXPECT_EQ(client->values[1], kQkDefaultValues[1]);
    EXPECT_EQ(client->playTimes[2], kQkDefaultPlayTimes[2]);
    EXPECT_EQ(client->valueDefaultIndex, kQkDefaultValueIndex);
    double pays[kQkPayTableSize];
    xQkDefaultPayTable(pays);
    // The amounts shown are the server's own, the largest too.
    EXPECT_TRUE(std::equal(pays, pays + kQkPayTableSize, client->payTable));
    EXPECT_EQ(client->payTable[xQkPayIndex(2, 10, 10)], 50000.0);
    EXPECT_TRUE(client->ownShown);
    EXPECT_EQ(Own().valueIndex, static_cast<long>(kQkDefaultValueIndex));

    // Nobody plays and the draws come all the same; each is shown whole on
    // the sign, in its round, and confirmed.
    for (long shown = 1; shown <= 3; ++shown) {
        ASSERT_TRUE(RunUntil([&] { return client->drawsShown == shown; }));
        std::vector<long> lit;
        for (unsigned long index = 0; index < kQkNumbers; ++index)
            if (client->sign[index] == 1)
                lit.push_back(static_cast<long>(index + 1));
        std::vector<long> drawn(client->tableNumbers.Items(), client->tableNumbers.Items() + kQkDrawn);
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(lit, drawn);
        // The caller said every number of the draw.
        for (long n : drawn)
            EXPECT_GE(Count({ kQkContainerCalls, n - 1 }), 1) << n;
        EXPECT_EQ(client->signRound, std::to_string(client->shownRound));
        EXPECT_EQ(client->shownRound, static_cast<long>(client->roundNumber));
        EXPECT_EQ(client->readiesSent, shown);
        EXPECT_EQ(Own().presentationReady, 1);
    }
}

TEST_F(CKenoClientTest, AtTheFastestSpeedEveryDrawIsShownAndStandsToBeReadBeforeTheNext)
{
    // The table's fastest round speed and the room's own paces.
    TQkLimits limits;
    for (unsigned long& speed : limits.roundSpeeds)
        speed = kQkDefaultRoundSpeeds[kQkSpeeds - 1];
    std::copy(kQkDefaultValues, kQkDefaultValues + kQkValues, limits.values);
    limits.valueDefaultIndex = kQkDefaultValueIndex;
    std::copy(kQkDefaultPlayTimes, kQkDefaultPlayTimes + kQkPlayLengths, limits.playTimes);
    xQkDefaultPayTable(limits.payTable);
    xQkApplyLimits(server, limits);
    OpenTables();
    CResData script;
    ASSERT_EQ(script.Load((std::string(CASINO_STAGE_DIR) + "/" + kQkMainScript).c_str()), 1);
    TQkClientData data;
    ASSERT_EQ(xQkReadClientData(script, &data), 1) << xCurrentErrorText();
    client->times = data.times;
    Sit(1);
    // Frames of 20 ms; at every deal after the first draw the seat has
    // confirmed the draw before it, and the draw shown whole has stood long
    // enough to be read.
    long deals = 0;
    long shownFrame = -1;
    for (int frame = 0; frame < 4000 && deals < 3; ++frame) {
        const long ready = server.seats[1].presentationReady;
        const unsigned long round = server.roundNumber;
        const long shownBefore = client->drawsShown;
        ASSERT_TRUE(Pass());
        FakeClock::Advance(20);
        if (client->drawsShown != shownBefore)
            shownFrame = frame;
        if (server.roundNumber != round && shownBefore > 0) {
            EXPECT_EQ(ready, 1) << "round " << round;
            EXPECT_GE((frame - shownFrame) * 20, static_cast<long>(kQkReadResultMs)) << "round " << round;
            ++deals;
        }
    }
    EXPECT_EQ(deals, 3);
    EXPECT_GE(client->readiesSent, 3);
}

TEST_F(CKenoClientTest, PicksGoToTheServerAndAnEleventhIsRefused)
{
    Open();
    Sit(1);
    Pick(1, { 3, 14, 25, 36, 47, 58, 69, 80, 1, 2 });
    EXPECT_EQ(Own().numbers.GetCount(), 10u);
    const size_t linesBefore = client->scrollLines.size();
    EXPECT_EQ(client->ToggleNumber(40), 0);
    ASSERT_EQ(client->scrollLines.size(), linesBefore + 1);
    EXPECT_EQ(client->scrollLines.back(), client->texts.pickRefused);
    EXPECT_FALSE(Own().numbers.Contains(40));
    // A second click takes a pick back.
    ASSERT_EQ(client->ToggleNumber(80), 1);
    ASSERT_TRUE(RunUntil([&] { return server.seats[1].numbers.GetCount() == 9; }));
    EXPECT_FALSE(server.seats[1].numbers.Contains(80));
    EXPECT_EQ(client->ToggleNumber(0), 0);
    EXPECT_EQ(client->ToggleNumber(81), 0);
    // The server's echo of the picks leaves the player's own alone.
    ASSERT_TRUE(RunUntil([&] { return client->drawsShown >= 1; }));
    EXPECT_EQ(Own().numbers.GetCount(), 9u);
}

TEST_F(CKenoClientTest, RefusedPlaysSendNothing)
{
    Open();
    Sit(0);
    // One pick is no play.
    Pick(0, { 7 });
    EXPECT_FALSE(client->CanPlay(0));
    EXPECT_EQ(client->SetPlayIndex(0), 0);
    EXPECT_EQ(client->SetPlayIndex(3), 0);
    EXPECT_EQ(xCurrentErrorText(), std::string("CKenoClient::Play: Play index out of range."));
    EXPECT_EQ(client->SetValueIndex(3), 0);
    EXPECT_EQ(xCurrentErrorText(), std::string("CKenoClient::SetValueIndex: Value index out of range."));
    ASSERT_EQ(client->ToggleNumber(8), 1);
    ASSERT_TRUE(RunUntil([&] { return server.seats[0].numbers.GetCount() == 2; }));
    // Ten rounds at 2.00 take 20 of the cash; with less the play is not
    // sent.
    ASSERT_EQ(client->SetValueIndex(2), 1);
    ASSERT_TRUE(RunUntil([&] { return server.seats[0].valueIndex == 2; }));
    EXPECT_TRUE(client->CanPlay(2));
    client->seatMoney[0] = 19.99;
    EXPECT_FALSE(client->CanPlay(2));
    EXPECT_EQ(client->SetPlayIndex(2), 0);
    ASSERT_TRUE(RunUntil([&] { return client->drawsShown >= 1; }));
    EXPECT_FALSE(server.seats[0].IsPlaying());
    EXPECT_EQ(xTestUserCash(player), kCash);
}

TEST_F(CKenoClientTest, AThreeRoundPlayIsPaidAndTheBalanceIsRight)
{
    Open();
    Sit(3);
    Pick(3, { 1, 2, 3, 4, 5 });
    ASSERT_EQ(client->SetPlayIndex(1), 1) << xCurrentErrorText();
    // The play hides the own window, and the own seat plays at once.
    EXPECT_TRUE(Own().IsPlaying());
    EXPECT_EQ(client->ToggleNumber(9), 0);
    EXPECT_EQ(client->SetValueIndex(0), 0);
    const long roundsPlayed = static_cast<long>(kQkDefaultPlayTimes[1]);
    ASSERT_TRUE(RunUntil([&] { return server.seats[3].playTimes == kQkDefaultPlayTimes[1]; }));
    ASSERT_TRUE(RunUntil([&] { return !client->ownShown; }));
    // Leaving is refused while rounds remain.
    ASSERT_EQ(client->ExitGame(), 1);
    ASSERT_FALSE(client->chatLines.empty());
    EXPECT_EQ(client->chatLines.back(), "<Casino> " + client->texts.mayNotLeave);
    EXPECT_EQ(client->leaveSent, 0);

    ASSERT_TRUE(RunUntil([&] { return !Own().IsPlaying() && Own().hits.GetEntryCount() == roundsPlayed; }, 8000));
    // The last round is settled while its draw is still being shown: no
    // new play until the own window is back.
    ASSERT_FALSE(client->ownShown);
    for (long index = 0; index < kQkPlayLengths; ++index)
        EXPECT_FALSE(client->CanPlay(index)) << "play " << index << " before the last draw was shown";
    EXPECT_EQ(client->SetPlayIndex(0), 0);
    const double stake = kQkDefaultValues[kQkDefaultValueIndex] * roundsPlayed;
    EXPECT_DOUBLE_EQ(Own().totalBet, stake);
    // The winnings are the pay table's for each round's hits.
    double won = 0;
    const uint32_t* hits = Own().hits.GetArray();
    for (long round = 0; round < roundsPlayed; ++round)
        won += xQkPay(client->payTable, Own().valueIndex, 5, hits[2 * round + 1]);
    EXPECT_DOUBLE_EQ(Own().totalWon, won);
    EXPECT_EQ(Own().won != 0, won > 0);
    // The balance the client shows is the database's.
    ASSERT_TRUE(RunUntil([&] { return client->SeatCash(3) == xTestUserCash(player); }));
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kCash - stake + won);
    EXPECT_DOUBLE_EQ(client->GetCash(), kCash - stake + won);
    EXPECT_EQ(Count({ kQkContainerResult, kQkResultPlayed }), 1);
    EXPECT_EQ(Count({ kQkContainerResult, kQkResultLastRound }), 1);
    EXPECT_EQ(Count({ kQkContainerResult, kQkResultWon }) > 0, won > 0);
    // The own window comes back after the play's end, its last hits cleared.
    ASSERT_TRUE(RunUntil([&] { return client->ownShown; }));
    EXPECT_EQ(Own().correctNumbers.GetCount(), 0u);
    EXPECT_EQ(Own().numbers.GetCount(), 5u);
    // Now the player may stand up, and leave.
    ASSERT_EQ(client->Leave(), 1) << xCurrentErrorText();
    ASSERT_TRUE(RunUntil([&] { return client->OwnSeat() < 0; }, 200));
    EXPECT_FALSE(client->ownShown);
    ASSERT_EQ(client->ExitGame(), 1);
    EXPECT_EQ(client->leaveSent, 1);
}

TEST_F(CKenoClientTest, APlayWhoseLastDrawTheNextDrawCutsShortGivesTheOwnWindowBack)
{
    Open();
    Sit(1);
    Pick(1, { 1, 2, 3, 4, 5 });
    ASSERT_EQ(client->SetPlayIndex(0), 1) << xCurrentErrorText();
    ASSERT_TRUE(RunUntil([&] { return !client->ownShown; }));
    ASSERT_TRUE(RunUntil([&] { return !Own().IsPlaying() && Own().hits.GetEntryCount() == 1; }));
    const long drawsShown = client->drawsShown;
    // A machine too slow for its table: a pass every 150 ms, and the sign
    // takes a step a pass, so each draw takes the place of the one still
    // being shown and none is shown whole. The next draw ends the showing
    // of the play's last one: the own window comes back and the player may
    // play again.
    ASSERT_TRUE(RunUntil([&] { return client->ownShown; }, 40, 150));
    EXPECT_EQ(client->drawsShown, drawsShown) << "no draw was shown whole";
    EXPECT_TRUE(client->CanPlay(0));
    ASSERT_EQ(client->SetPlayIndex(0), 1) << xCurrentErrorText();
    ASSERT_TRUE(RunUntil([&] { return server.seats[1].IsPlaying(); }));
}

TEST_F(CKenoClientTest, EachDrawOfThePlayersPlayReadsInOneLineOnceItHasBeenShown)
{
    Open();
    Sit(3);
    Pick(3, { 1, 2, 3, 4, 5 });
    EXPECT_EQ(client->OutcomeText(), "") << "no draw of the player's yet";
    ASSERT_EQ(client->SetPlayIndex(1), 1) << xCurrentErrorText();
    const long rounds = static_cast<long>(kQkDefaultPlayTimes[1]);
    const double value = kQkDefaultValues[kQkDefaultValueIndex];
    for (long round = 0; round < rounds; ++round) {
        // The draw that settled this round of the play has been shown whole.
        ASSERT_TRUE(RunUntil([&] {
            return static_cast<long>(Own().hits.GetEntryCount()) > round
                && client->shownRound == static_cast<long>(Own().hits.GetArray()[2 * round]);
        }, 8000)) << round;
        const uint32_t hits = Own().hits.GetArray()[2 * round + 1];
        const double net = xQkPay(client->payTable, Own().valueIndex, 5, hits) - value;
        char amount[32];
        std::snprintf(amount, sizeof(amount), "$%.2f", std::fabs(net));
        const std::string expected = net > 0 ? std::string("You win ") + amount
            : net < 0                        ? std::string("You lose ") + amount
                                             : std::string("Push: your bets are back");
        EXPECT_EQ(client->OutcomeText(), expected) << "round " << round << ", " << hits << " hits";
    }
    // The next draw, which the player does not play, takes the line away.
    const long shown = client->drawsShown;
    ASSERT_TRUE(RunUntil([&] { return client->drawsShown > shown; }, 8000));
    EXPECT_EQ(client->OutcomeText(), "");
}

TEST_F(CKenoClientTest, AClientThatFellBehindShowsTheNewestDraw)
{
    Open();
    Sit(1);
    // The client stalls while the server deals three draws.
    const unsigned long round = server.roundNumber;
    for (int pass = 0; pass < 400 && server.roundNumber < round + 3; ++pass) {
        ASSERT_EQ(server.ServerHandler(), 1) << xCurrentErrorText();
        FakeClock::Advance(20);
    }
    ASSERT_EQ(server.roundNumber, round + 3);
    const long shownBefore = client->drawsShown;
    // It takes them all, shows the newest alone and goes on.
    ASSERT_TRUE(RunUntil([&] { return client->drawsShown > shownBefore; }, 200));
    EXPECT_EQ(client->drawsShown, shownBefore + 1);
    EXPECT_EQ(client->shownRound, static_cast<long>(round + 2));
    EXPECT_EQ(Own().presentationReady, 1);
    ASSERT_TRUE(RunUntil([&] { return client->drawsShown == shownBefore + 2; }));
}

TEST_F(CKenoClientTest, ARestoredClientFindsItsPlayRunning)
{
    Open();
    Sit(4);
    Pick(4, { 11, 22, 33 });
    ASSERT_EQ(client->SetPlayIndex(2), 1) << xCurrentErrorText();
    ASSERT_TRUE(RunUntil([&] { return server.seats[4].IsPlaying() && Own().hits.GetEntryCount() >= 1; }));

    // The client goes down; a new one joins in restore mode.
    client->ExitTable();
    client = std::make_unique<CKenoClient>();
    client->SetPlayerId(player);
    client->SetBotMode(1);
    ASSERT_EQ(client->InitTable(kTableId, 0, 0, 0, 0), 1) << xCurrentErrorText();
    client->SetCreateMode(0);
    client->SetRestoreMode(1);
    client->times.sign = { 10, 60, 20 };
    client->times.waitRoundEnd = 200;
    ASSERT_TRUE(RunUntil([&] { return client->reconnectEnded != 0 && client->specReceived; }));
    EXPECT_TRUE(client->samplesPlayed.empty()) << "a sample sounded during the replay";
    ASSERT_EQ(client->OwnSeat(), 4);
    ASSERT_TRUE(RunUntil([&] { return Own().IsPlaying(); }, 200));
    EXPECT_EQ(Own().numbers.GetCount(), 3u);
    // The play runs to its end and the balance is the database's.
    ASSERT_TRUE(RunUntil([&] { return !server.seats[4].IsPlaying() && !Own().IsPlaying(); }, 20000));
    ASSERT_TRUE(RunUntil([&] { return client->SeatCash(4) == xTestUserCash(player); }));
    EXPECT_DOUBLE_EQ(xTestUserCash(player),
        kCash - kQkDefaultValues[kQkDefaultValueIndex] * kQkDefaultPlayTimes[2] + server.seats[4].totalWon);
    EXPECT_EQ(Own().hits.GetEntryCount(), kQkDefaultPlayTimes[2]);
}

TEST_F(CKenoClientTest, AnotherSeatsRecordsAreShownInItsWindow)
{
    Open();
    Sit(2);
    // Seat 3 is someone else's, seated at the server alone.
    const unsigned long other = xCreateTestUser("Lou", 50);
    ASSERT_NE(other, 0u);
    ASSERT_TRUE(server.playerConnection[3]);
    server.playerConnection[3]->playerId = other;
    client->playerConnection[3]->playerId = other;
    ASSERT_EQ(server.seats[3].numbers.Alloc(kQkMaxPicks), 1);
    server.seats[3].numbers.Add(10);
    server.seats[3].numbers.Add(20);
    server.seats[3].valueIndex = 2;
    ASSERT_EQ(server.SendToPlayers(0, 3, other, kQkSoundPicks, -1), 1) << xCurrentErrorText();
    ASSERT_TRUE(RunUntil([&] { return client->records[3].numbers.GetCount() == 2; }));
    EXPECT_EQ(client->records[3].valueIndex, 2);
    EXPECT_EQ(client->SeatWindow(3), 2);
    EXPECT_EQ(client->WindowSeat(0), 1);
    // The other's cash is hidden by the table.
    EXPECT_LT(client->SeatCash(3), 0);
    EXPECT_EQ(Count({ 3, kQkSamplePick }), 1);
    // A record whose id is not the seat's player is passed over.
    const unsigned long stranger = xCreateTestUser("Max", 50);
    server.playerConnection[3]->playerId = stranger;
    server.seats[3].numbers.Add(30);
    ASSERT_EQ(server.SendToPlayers(0, 3, stranger, kQkSoundPicks, -1), 1) << xCurrentErrorText();
    ASSERT_TRUE(RunUntil([&] { return client->drawsShown >= 1; }));
    EXPECT_EQ(client->records[3].numbers.GetCount(), 2u);
    server.playerConnection[3]->playerId = 0;
}

TEST_F(CKenoClientTest, ScrollingAndTheWindowsAroundTheReferenceSeat)
{
    Open();
    ASSERT_TRUE(RunUntil([&] { return client->playerIdsReceived && client->timeDiffDone == 1; }));
    ASSERT_EQ(client->Scroll(0), 1);
    EXPECT_EQ(client->WindowSeat(0), -1);
    EXPECT_EQ(client->WindowSeat(1), 0);
    EXPECT_EQ(client->WindowSeat(2), 1);
    EXPECT_EQ(client->Scroll(-1), 0);
    EXPECT_EQ(client->viewPosition, 0);
    ASSERT_EQ(client->Scroll(4), 1);
    EXPECT_EQ(client->WindowSeat(2), -1);
    EXPECT_EQ(client->Scroll(5), 0);
    EXPECT_EQ(client->viewPosition, 4);
    client->OnGuiEvent(kQkEventPressed, kQkCtrlScrollLeft);
    EXPECT_EQ(client->viewPosition, 3);
    // The seats' sounds come from their places around the view, the
    // draw's from the side of the sign its ball is at.
    const long pans[kQkSeats] = { -192, -128, -64, 0, 64 };
    for (long seat = 0; seat < kQkSeats; ++seat)
        EXPECT_EQ(client->SeatPan(seat), pans[seat]) << seat;
    client->signSide = 0;
    EXPECT_EQ(client->DrawPan(), -32);
    client->signSide = 1;
    EXPECT_EQ(client->DrawPan(), 32);
    // A watcher's picks go nowhere.
    EXPECT_EQ(client->ToggleNumber(5), 0);
}

TEST_F(CKenoClientTest, ASeatsBoardAndWordsFollowItsRecordAndTheSign)
{
    Open();
    Sit(2);
    // Seat 3 is someone else's: picks 10, 20 and 30, of which the draw hit
    // 10 and 20; the sign has revealed 10 and 30 so far.
    const unsigned long other = xCreateTestUser("Lou", 50);
    ASSERT_NE(other, 0u);
    client->playerConnection[3]->playerId = other;
    CKenoPlayer& record = client->records[3];
    ASSERT_TRUE(record.SetNumbers(Numbers({ 10, 20, 30 })));
    ASSERT_TRUE(record.SetCorrectNumbers(Numbers({ 10, 20 })));
    std::fill(std::begin(client->sign), std::end(client->sign), 0);
    client->sign[9] = 1;
    client->sign[29] = 1;
    client->sign[40] = 1;
    struct TCase {
        long seat;
        unsigned long number;
        long state;
    };
    const TCase cases[] = {
        { 3, 10, CKenoDisplayNumbers::kStateHit }, // hit and revealed
        { 3, 20, CKenoDisplayNumbers::kStatePicked }, // hit, not yet revealed
        { 3, 30, CKenoDisplayNumbers::kStatePicked }, // revealed, not hit
        { 3, 41, CKenoDisplayNumbers::kStateNormal }, // revealed, not picked
        { 3, 81, CKenoDisplayNumbers::kStateNormal }, // off the board
        { 4, 10, CKenoDisplayNumbers::kStateNormal }, // a free seat
        { -1, 10, CKenoDisplayNumbers::kStateNormal }, // no seat
    };
    for (const TCase& c : cases)
        EXPECT_EQ(client->SeatNumberState(c.seat, c.number - 1), c.state) << c.seat << " " << c.number;
    // A free seat keeps no picks on show.
    ASSERT_TRUE(client->records[4].SetNumbers(Numbers({ 10 })));
    EXPECT_EQ(client->SeatNumberState(4, 9), CKenoDisplayNumbers::kStateNormal);

    // The words of the seat in the right window (seat 3) through its play.
    EXPECT_EQ(client->WindowSeat(2), 3);
    EXPECT_EQ(client->WindowStatusText(2), "Seat 4");
    record.playTimes = 1;
    record.bet = 1;
    record.totalBet = 1;
    EXPECT_EQ(client->WindowStatusText(2), "Seat 4: 1 left");
    record.playTimes = 0;
    record.bet = 0;
    record.totalWon = 20.004;
    EXPECT_EQ(client->WindowStatusText(2), "Seat 4: won 20.00");
    record.totalWon = 0;
    EXPECT_EQ(client->WindowStatusText(2), "Seat 4: won 0.00");
    client->playerConnection[3]->playerId = 0;
    EXPECT_EQ(client->WindowStatusText(2), "Seat 4: free");
    EXPECT_EQ(client->WindowStatusText(1), "Seat 3");
    EXPECT_EQ(client->WindowStatusText(3), "");

    // Hits belong to their draw: once the next draw comes, an idle seat
    // (which gets no record with it) shows its picks without them.
    client->playerConnection[3]->playerId = other;
    ASSERT_TRUE(record.SetCorrectNumbers(Numbers({ 10, 20 })));
    client->sign[19] = 1;
    EXPECT_EQ(client->SeatNumberState(3, 19), CKenoDisplayNumbers::kStateHit);
    const long shown = client->drawsShown;
    ASSERT_TRUE(RunUntil([&] { return client->drawsShown > shown; }));
    EXPECT_EQ(record.correctNumbers.GetCount(), 0u);
    for (unsigned long n : { 10ul, 20ul })
        EXPECT_EQ(client->SeatNumberState(3, n - 1), CKenoDisplayNumbers::kStatePicked) << n;
    client->playerConnection[3]->playerId = 0;
}

TEST_F(CKenoClientTest, ASeatsLampsShowItsStakeAndThePlaysItsPicksAndCashAllow)
{
    Open();
    Sit(2);
    // Seat 3, in the right window, is someone else's; the stakes are 0.50,
    // 1.00 and 2.00 and the plays 1, 5 and 10 rounds.
    const unsigned long other = xCreateTestUser("Lou", 50);
    ASSERT_NE(other, 0u);
    ASSERT_EQ(client->WindowSeat(2), 3);
    CKenoPlayer& record = client->records[3];
    struct TCase {
        bool seated;
        uint32_t picks;
        long valueIndex;
        double cash;
        unsigned long playing;
        bool plays[kQkPlayLengths];
        const char* what;
    };
    const TCase cases[] = {
        { true, 5, 1, 5.00, 0, { true, true, false }, "five rounds at 1.00 take the whole 5.00" },
        { true, 5, 1, 4.99, 0, { true, false, false }, "a cent short of five rounds" },
        { true, 2, 2, 20.00, 0, { true, true, true }, "two picks are enough" },
        { true, 10, 0, 5.00, 0, { true, true, true }, "ten picks at the least stake" },
        { true, 1, 2, 20.00, 0, { false, false, false }, "one pick is too few" },
        { true, 0, 0, 20.00, 0, { false, false, false }, "no picks" },
        { true, 5, 1, 20.00, 3, { false, false, false }, "a seat at play plays no more" },
        { true, 5, 1, -1.0, 0, { false, false, false }, "cash the table does not show" },
        { true, 5, 0, 0.49, 0, { false, false, false }, "cash below the least play" },
        { false, 5, 1, 20.00, 0, { false, false, false }, "a free seat's lamps are dark" },
    };
    for (const TCase& c : cases) {
        client->playerConnection[3]->playerId = c.seated ? other : 0;
        CKenoNumbers numbers;
        numbers.Alloc(kQkMaxPicks);
        for (uint32_t n = 1; n <= c.picks; ++n)
            numbers.Add(n * 7);
        ASSERT_TRUE(record.SetNumbers(numbers));
        record.valueIndex = c.valueIndex;
        record.playTimes = c.playing;
        client->seatMoney[3] = c.cash;
        for (long lamp = 0; lamp < kQkPlayLengths; ++lamp)
            EXPECT_EQ(client->IsPlayLampLit(2, lamp), c.plays[lamp]) << c.what << ", play " << lamp;
        // The stake's lamp is lit whatever the seat can afford.
        for (long lamp = 0; lamp < kQkValues; ++lamp)
            EXPECT_EQ(client->IsValueLampLit(2, lamp), c.seated && lamp == c.valueIndex) << c.what << ", stake " << lamp;
    }
    record.playTimes = 0;
    // Lamps out of range and windows without a seat stay dark.
    client->playerConnection[3]->playerId = other;
    EXPECT_FALSE(client->IsPlayLampLit(2, kQkPlayLengths));
    EXPECT_FALSE(client->IsValueLampLit(2, kQkValues));
    EXPECT_FALSE(client->IsValueLampLit(3, 1));
    // The own seat in the middle window has its lamps too.
    client->seatMoney[2] = 20.0;
    Pick(2, { 1, 2, 3 });
    EXPECT_TRUE(client->IsPlayLampLit(1, 2));
    EXPECT_TRUE(client->IsValueLampLit(1, Own().valueIndex));
    client->playerConnection[3]->playerId = 0;
}

TEST_F(CKenoClientTest, TheAttractLampsRunExactlyInTheWindowsOfFreeSeats)
{
    Open();
    ASSERT_TRUE(RunUntil([&] { return client->playerIdsReceived && client->timeDiffDone == 1; }));
    // A watcher turned to seat 3: seats 2 to 4, all free.
    ASSERT_EQ(client->Scroll(2), 1);
    for (long window = 0; window < kQkRemoteWindows; ++window)
        EXPECT_TRUE(client->IsAttractRunning(window)) << window;
    // Turned to the first seat, the left window has none and stays dark.
    ASSERT_EQ(client->Scroll(0), 1);
    EXPECT_FALSE(client->IsAttractRunning(0));
    EXPECT_TRUE(client->IsAttractRunning(1));
    EXPECT_FALSE(client->IsAttractRunning(3));
    // The player sits at seat 3 and someone else at seat 4: their windows
    // stop, the window of the free seat 2 runs on.
    ASSERT_EQ(client->Scroll(2), 1);
    Sit(2);
    const unsigned long other = xCreateTestUser("Lou", 50);
    ASSERT_NE(other, 0u);
    client->playerConnection[3]->playerId = other;
    EXPECT_TRUE(client->IsAttractRunning(0));
    EXPECT_FALSE(client->IsAttractRunning(1));
    EXPECT_FALSE(client->IsAttractRunning(2));
    // Seat 4 stands free again: its window runs again.
    client->playerConnection[3]->playerId = 0;
    EXPECT_TRUE(client->IsAttractRunning(2));
}

TEST_F(CKenoClientTest, EachWinningRoundOfAnotherSeatIsToldWithWhatItAdded)
{
    Open();
    Sit(2);
    const unsigned long other = xCreateTestUser("Lou", 50);
    ASSERT_NE(other, 0u);
    server.playerConnection[3]->playerId = other;
    client->playerConnection[3]->playerId = other;
    CKenoServerPlayer& seat = server.seats[3];
    ASSERT_EQ(seat.numbers.Alloc(kQkMaxPicks), 1);
    seat.numbers.Add(10);
    seat.numbers.Add(20);
    // A play of three rounds: the first wins 20, the second nothing, the
    // third 2.50; the records come as the server sends them.
    struct TRound {
        unsigned long left;
        double totalWon;
        long sound;
        long toldWins;
        double lastWin;
    };
    const TRound rounds[] = {
        { 3, 0, kQkSoundPlay, 0, 0 },
        { 2, 20, kQkSoundWon, 1, 20 },
        { 1, 20, kQkSoundHits, 1, 20 },
        { 0, 22.5, kQkSoundWon, 2, 2.5 },
    };
    for (const TRound& round : rounds) {
        seat.playTimes = round.left;
        seat.bet = round.left > 0 ? 1 : 0;
        seat.totalBet = 3;
        seat.totalWon = round.totalWon;
        ASSERT_EQ(server.SendToPlayers(round.left, 3, other, round.sound, -1), 1) << xCurrentErrorText();
        ASSERT_TRUE(RunUntil([&] { return client->records[3].playTimes == round.left; })) << round.left;
        EXPECT_EQ(client->winsTold[3], round.toldWins) << round.left;
        EXPECT_DOUBLE_EQ(client->lastWin[3], round.lastWin) << round.left;
    }
    EXPECT_EQ(client->WindowStatusText(2), "Seat 4: won 22.50");
    server.playerConnection[3]->playerId = 0;
    client->playerConnection[3]->playerId = 0;
}

} // namespace

// The seat choice slides in while the player may choose a seat and out
// while he sits; a mode already held changes nothing, the replay and a
// hidden table do not slide.
TEST_F(CKenoClientTest, PanelModesSlideOnlyOutsideTheReplay)
{
    CKenoClient table;
    struct TStep {
        const char* what;
        std::function<void()> act;
        long mode;
        bool slides;
    };
    const TStep steps[] = {
        { "seated in the replay", [&] { table.reconnecting = 1, table.DisableSlotAllocButtons(); }, 1, false },
        { "free to choose", [&] { table.reconnecting = 0, table.EnableSlotAllocButtons(); }, 2, true },
        { "choosing still, in a replay", [&] { table.reconnecting = 1, table.EnableSlotAllocButtons(); }, 2, true },
        { "seated", [&] { table.reconnecting = 0, table.DisableSlotAllocButtons(); }, 1, true },
        { "free again, then hidden", [&] { table.EnableSlotAllocButtons(), table.ShowTableGUI(0); }, 1, false },
    };
    EXPECT_EQ(table.panelMode, 0);
    for (const TStep& step : steps) {
        step.act();
        EXPECT_EQ(table.panelMode, step.mode) << step.what;
        EXPECT_EQ(table.panelSlides, step.slides) << step.what;
    }
}
