#include "TableFixture.h"


#include "common/CPlayerConnection.h"
#include "common/testing/CCheatDeck.h"
#include "common/xTableItems.h"

std::vector<long> xQjCards(const std::string& text)
{
    static const std::string kValues = "A23456789TJQK";
    std::vector<long> ids;
    int seen[13] = {};
    for (char c : text) {
        const size_t value = kValues.find(c);
        if (value == std::string::npos)
            continue;
        ids.push_back(static_cast<long>(seen[value]++ % 4 * 13 + value));
    }
    return ids;
}

void CQjTableTest::SetUp()
{
    CServerTableHarness::SetUp();
    local = xCreateTestUser("local", kCash);
    ASSERT_NE(local, 0u);
}

void CQjTableTest::TearDown()
{
    if (started)
        server.ExitTable();
    CServerTableHarness::TearDown();
}

void CQjTableTest::Start(const std::string& cards, const std::function<void(CBlackJackServerTable&)>& adjust)
{
    static const long kBetLimits[kQjBetLimits] = { 5, 500, 10, 1000, 25, 2500 };
    static const long kTimeLimits[kQjTimeLimits] = { 20, 40 };
    server.SetBetLimits(kBetLimits);
    server.SetTimeLimits(kTimeLimits);
    server.SetShoe(new CCheatDeck(xQjCards(cards)));
    db = new CScriptedDB;
    server.db = db;
    server.SetLocalPlayer(local);
    if (adjust)
        adjust(server);
    ASSERT_EQ(server.InitTable(kQjTestTableId, 0, 0, 0, 0), 1) << xCurrentErrorText();
    started = true;
    ASSERT_TRUE(client.Open()) << xCurrentErrorText();
}

void CQjTableTest::Seat(std::initializer_list<long> seats)
{
    ASSERT_TRUE(client.RequestTimeDiff(local));
    ASSERT_TRUE(xRunPasses(server, 1));
    for (long seat : seats) {
        ASSERT_TRUE(client.SlotRequest(kChunkAllocateSlot, local, seat));
        ASSERT_TRUE(xRunPasses(server, 1));
        ASSERT_EQ(server.playerConnection[seat]->playerId, local);
    }
    RunUntil([this] { return server.roundState == kRoundBets; });
}

void CQjTableTest::SeatBetAndDeal(std::initializer_list<long> seats, double bet)
{
    Seat(seats);
    for (long seat : seats)
        ASSERT_TRUE(Bet(seat, bet, 1));
    RunUntil([this] { return server.roundState == kRoundGame && server.gameState != kQjStateDeal && !server.sleeping; });
}

bool CQjTableTest::Bet(long seat, double amount, long final)
{
    return client.SendChunk(client.table, kChunkPrivatePlayerData, "QjPlayerBet", local, seat, [&](CCommNode& node) {
        return node.NewItem("Bet", KDOUBLE, amount, KEND) && node.NewItem("finalFlag", KLONG, final, KEND);
    });
}

bool CQjTableTest::Action(long seat, long action)
{
    return client.SendChunk(client.table, kChunkPrivatePlayerData, "QjPlayerAction", local, seat,
        [&](CCommNode& node) { return node.NewItem("Action", KLONG, action, KEND) != 0; });
}

void CQjTableTest::Play(long seat, long action)
{
    ASSERT_TRUE(Action(seat, action));
    ASSERT_TRUE(xRunPasses(server, 1));
    RunToDecision();
}

bool CQjTableTest::Insure(long seat, long answer)
{
    return client.SendChunk(client.table, kChunkPrivatePlayerData, "QjInsurance", local, seat,
        [&](CCommNode& node) { return node.NewItem("Insurance", KLONG, answer, KEND) != 0; });
}

void CQjTableTest::RunUntil(const std::function<bool()>& until, int limit)
{
    ASSERT_TRUE(xRunUntil(server, until, limit, 100));
}

void CQjTableTest::RunToDecision()
{
    RunUntil([this] {
        const bool deciding = server.roundState == kRoundGame && server.gameState == kQjStateAction
            && !server.sleeping && server.IsInRound(server.currentSeat)
            && server.players[server.currentSeat]->Current().Low() <= kQjBlackjack;
        return deciding || server.roundState == kRoundBets;
    });
}

void CQjTableTest::RunToNextRound()
{
    RunUntil([this] { return server.roundState == kRoundBets; });
}

std::vector<std::string> CQjTableTest::TakeLines(const char* label)
{
    return xNormalizeLines(client.TakeNodeKeepOthers(label), local);
}

std::vector<std::string> CQjTableTest::Table()
{
    return TakeLines("table");
}

std::vector<std::string> CQjTableTest::Player()
{
    return TakeLines("player");
}

std::vector<std::string> CQjTableTest::CashLog()
{
    return xNormalizeLines(xCashLogTexts(), local);
}
