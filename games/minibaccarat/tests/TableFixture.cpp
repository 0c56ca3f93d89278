/*
 * Configures the server table with the test limits and a fixed shoe, plays the client's part and
 * runs the table to chosen steps. Start comes first, since it sets the table up before starting
 * it. Bet and Cut then send a seat's requests, while the RunTo methods let the table run until its
 * round and game states match.
 */
#include "TableFixture.h"

#include <algorithm>

#include "common/table/CPlayerConnection.h"
#include "common/table/xTableItems.h"
#include "common/testing/CCheatDeck.h"

// Nine values a level: three pairs of minimum and maximum, the minimum of a lone tie, then the
// tie's own minimum and maximum.
const long kZqtTestBetLimits[kZqtBetLimits] = { 5, 500, 5, 500, 5, 500, 5, 1, 100, 10, 1000, 10, 1000, 10, 1000, 10, 2,
    200, 25, 2500, 25, 2500, 25, 2500, 25, 5, 500 };
const long kZqtTestTimeLimits[kZqtTimeLimits] = { 15, 20, 30 };

std::string xZqtWinChunk(
    long seat, const char* winAmount, long condition, const char* tie, const char* banker, const char* player)
{
    return "{PlayerData zqt_windata {L} " + std::to_string(seat) + ": WinAmount " + winAmount + "; WinCondition "
        + std::to_string(condition) + "; Bet1 " + tie + "; Bet2 " + banker + "; Bet3 " + player + "}";
}

void CZqtTableTest::Start(const std::string& cards, const std::function<void(CMiniBaccaratServerTable&)>& adjust)
{
    server.SetBetLimits(kZqtTestBetLimits);
    server.SetTimeLimits(kZqtTestTimeLimits);
    server.SetDeck(new CCheatDeck(xCardIds(cards)));
    server.SetMaxTimeOuts(kZqtMaxTimeOuts);
    // The setters above have already run when adjust is handed on, so it can override them.
    StartTable(adjust);
}

bool CZqtTableTest::Bet(long seat, const TZqtBets& bets, long final)
{
    return Request("BaPlayerBet", seat, [&](CCommNode& node) {
        return node.NewItem("Bet1", KDOUBLE, bets.tie, KEND) && node.NewItem("Bet2", KDOUBLE, bets.banker, KEND)
            && node.NewItem("Bet3", KDOUBLE, bets.player, KEND) && node.NewItem("finalFlag", KLONG, final, KEND);
    });
}

bool CZqtTableTest::Cut(long seat, long index)
{
    return Request(
        "zqt_cutconf", seat, [&](CCommNode& node) { return node.NewItem("Index", KLONG, index, KEND) != 0; });
}

void CZqtTableTest::RunToState(long state)
{
    // gameState counts only while roundState is kRoundGame, so both are checked.
    RunUntil(
        [this, state] { return server.roundState == kRoundGame && server.gameState == state && !server.sleeping; });
}

void CZqtTableTest::RunToResult()
{
    RunUntil([this] { return server.roundState == kRoundGame && server.gameState == kZqtStateEnd; });
}

std::string CZqtTableTest::WinLine()
{
    std::string found;
    for (const std::string& line : Table())
        if (line.find("zqt_windata") != std::string::npos)
            found = line;
    return found;
}
