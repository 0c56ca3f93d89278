#include "TableFixture.h"

#include "common/CPlayerConnection.h"
#include "common/testing/CCheatDeck.h"
#include "common/xTableItems.h"

const long kVqTestBetLimits[kVqBetLimits] = { 5, 100, 10, 200 };
const long kVqTestTimeLimits[kVqTimeLimits] = { 20, 40 };

std::vector<long> xVqCards(const std::string& text)
{
    static const std::string kValues = "A23456789TJQK";
    static const std::string kSuits = "shdc";
    std::vector<long> ids;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        const size_t value = kValues.find(text[i]);
        const size_t suit = kSuits.find(text[i + 1]);
        if (value == std::string::npos || suit == std::string::npos)
            continue;
        ids.push_back(static_cast<long>(suit * 13 + value));
        ++i;
    }
    return ids;
}

void CVqTableTest::SetUp()
{
    CServerTableHarness::SetUp();
    local = xCreateTestUser("local", kCash);
    ASSERT_NE(local, 0u);
}

void CVqTableTest::TearDown()
{
    if (started)
        server.ExitTable();
    CServerTableHarness::TearDown();
}

void CVqTableTest::Start(const std::string& cards, const std::function<void(CCaribbeanPokerServerTable&)>& adjust)
{
    server.SetBetLimits(kVqTestBetLimits);
    server.SetTimeLimits(kVqTestTimeLimits);
    server.SetLocalJackpot(1);
    server.SetDeck(new CCheatDeck(xVqCards(cards)));
    db = new CScriptedDB;
    server.db = db;
    server.SetLocalPlayer(local);
    if (adjust)
        adjust(server);
    ASSERT_EQ(server.InitTable(kVqTestTableId, 0, 0, 0, 0), 1) << xCurrentErrorText();
    started = true;
    ASSERT_TRUE(client.Open()) << xCurrentErrorText();
}

void CVqTableTest::Seat(std::initializer_list<long> seats)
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

void CVqTableTest::SeatBetAndDeal(std::initializer_list<long> seats, double ante, long bonus)
{
    Seat(seats);
    for (long seat : seats)
        ASSERT_TRUE(Bet(seat, ante, bonus, 1));
    RunToDecisions();
}

bool CVqTableTest::Bet(long seat, double ante, long bonus, long final)
{
    return client.SendChunk(client.table, kChunkPrivatePlayerData, "VqPlayerBet", local, seat, [&](CCommNode& node) {
        return node.NewItem("Ante", KDOUBLE, ante, KEND) && node.NewItem("Bonus", KLONG, bonus, KEND)
            && node.NewItem("finalFlag", KLONG, final, KEND);
    });
}

bool CVqTableTest::Action(long seat, long action)
{
    return client.SendChunk(client.table, kChunkPrivatePlayerData, "VqPlayerAction", local, seat,
        [&](CCommNode& node) { return node.NewItem("Action", KLONG, action, KEND) != 0; });
}

void CVqTableTest::RunUntil(const std::function<bool()>& until, int limit)
{
    ASSERT_TRUE(xRunUntil(server, until, limit, 100));
}

void CVqTableTest::RunToDecisions()
{
    RunUntil([this] {
        return server.roundState == kRoundGame && server.gameState == kVqStateDecisions && !server.sleeping;
    });
}

void CVqTableTest::RunToNextRound()
{
    RunUntil([this] { return server.roundState == kRoundBets; });
}

std::vector<std::string> CVqTableTest::TakeLines(const char* label)
{
    return xNormalizeLines(client.TakeNodeKeepOthers(label), local);
}

std::vector<std::string> CVqTableTest::Table()
{
    return TakeLines("table");
}

std::vector<std::string> CVqTableTest::Player()
{
    return TakeLines("player");
}

std::vector<std::string> CVqTableTest::CashLog()
{
    return xNormalizeLines(xCashLogTexts(), local);
}
