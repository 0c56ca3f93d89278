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

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Replaces each whole number `number` in the line by `mark`.
void ReplaceNumber(std::string& line, const std::string& number, const std::string& mark)
{
    for (size_t at = line.find(number); at != std::string::npos; at = line.find(number, at + 1)) {
        const size_t end = at + number.size();
        if ((at > 0 && IsDigit(line[at - 1])) || (end < line.size() && IsDigit(line[end])))
            continue;
        line.replace(at, number.size(), mark);
    }
}

std::vector<std::string> Normalize(std::vector<std::string> lines, unsigned long local)
{
    static const std::string kTime = "ServerTime ";
    for (std::string& line : lines) {
        const size_t at = line.find(kTime);
        if (at != std::string::npos) {
            size_t end = at + kTime.size();
            while (end < line.size() && (IsDigit(line[end]) || line[end] == '-'))
                ++end;
            line.replace(at + kTime.size(), end - at - kTime.size(), "*");
        }
        ReplaceNumber(line, std::to_string(local), "{L}");
    }
    return lines;
}

} // namespace

std::vector<std::string> CQjTableTest::TakeLines(const char* label)
{
    for (std::string& line : client.Take())
        m_pending.push_back(std::move(line));
    const std::string prefix = std::string(label) + ": ";
    std::vector<std::string> taken;
    std::vector<std::string> rest;
    for (std::string& line : m_pending) {
        if (line.rfind(prefix, 0) == 0)
            taken.push_back(line.substr(prefix.size()));
        else
            rest.push_back(std::move(line));
    }
    m_pending.swap(rest);
    return Normalize(taken, local);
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
    std::vector<std::string> texts = xCashLogTexts();
    return Normalize(texts, local);
}
