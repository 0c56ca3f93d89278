/*
 * Drives a craps server table from the client's side. Start gives the table fixed limits and a
 * random source that takes dice from a queue and other draws from a counter, so a run repeats
 * exactly. The bet helpers and ShootState then send chunks as a client would, and PlayRoll passes
 * the table through one round while answering for the shooter. Dice have to be queued before the
 * roll that uses them, because a draw from an empty queue fails the test.
 */
#include "TableFixture.h"

#include <algorithm>

#include "common/table/CPlayerConnection.h"
#include "common/table/xTableItems.h"
#include "xCrapsTableText.h"

const long kJzTestBetLimits[kJzBetLimits] = {
    1, 100, 1, 3, 200, 150, 120, 1, 100, 100, 50, 25, 100, 100, 100, 100, 100, //
    1, 100, 1, 3, 200, 150, 120, 1, 100, 100, 50, 25, 100, 100, 100, 100, 100, //
    1, 100, 1, 3, 200, 150, 120, 1, 100, 100, 50, 25, 100, 100, 100, 100, 100, //
};
const long kJzTestTimeLimits[kJzTimeLimits] = { 20, 30, 45 };

void xJzFillBets(const TJzBets& bets, TJzTenths* table)
{
    // The map names only some positions and BetTable passes an uninitialised array, so the rest
    // must be zeroed first.
    std::fill(table, table + kJzPositions, 0);
    // The cast cuts toward zero, so half a tenth is added away from zero to round to the nearest.
    // At ten tenths a unit, -2.5 becomes -25.5 and then -25; adding 0.5 instead would give -24.
    for (const auto& [position, amount] : bets)
        table[position] = static_cast<TJzTenths>(amount * kJzTenthsPerUnit + (amount < 0 ? -0.5 : 0.5));
}

void CJzTableTest::Start(const std::function<void(CCrapsServerTable&)>& adjust)
{
    // These come before StartTable so that `adjust` can still replace them, as the options test
    // does with its own maximums.
    server.SetBetLimits(kJzTestBetLimits);
    server.SetTimeLimits(kJzTestTimeLimits);
    server.ChooseBetLevel(0);
    server.SetRandom([this](uint32_t bound) -> uint32_t {
        if (bound == 6) {
            EXPECT_FALSE(dice.empty()) << "the table rolled more dice than the test laid down";
            // EXPECT_FALSE records the failure but carries on, and front() on an empty deque is
            // undefined, so the draw ends here as a die showing 1.
            if (dice.empty())
                return 0;
            const long die = dice.front();
            dice.pop_front();
            return static_cast<uint32_t>(die - 1);
        }
        // One counter serves all other bounds: from 0, successive draws with bound 4 give 0, 1, 2,
        // 3, 0.
        return static_cast<uint32_t>(drawn++ % static_cast<long>(bound));
    });
    StartTable(adjust);
    // As the plug-in sets it: a player may sit out a round of bets.
    server.SetMaxTimeOuts(kJzMaxTimeOuts);
}

void CJzTableTest::Dice(std::initializer_list<std::pair<long, long>> rolls)
{
    for (const auto& [a, b] : rolls) {
        dice.push_back(a);
        dice.push_back(b);
    }
}

bool CJzTableTest::BetTableText(long seat, const std::string& text, long length, long final)
{
    // Text and length travel exactly as given, so a test can send a pair that does not match.
    return Request("JzPlayerBet", seat, [&](CCommNode& node) {
        if (!node.NewItem("bet", KSTRING, text.c_str(), KEND) || !node.NewItem("TableLen", KLONG, length, KEND)
            || !node.NewItem("finalFlag", KLONG, final, KEND))
            return false;
        if (!final)
            return true;
        for (const char* item : { "BuyWorking", "PlaceWorking", "ComeOddsWorking", "HardWorking" })
            if (!node.NewItem(item, KBOOL, true, KEND))
                return false;
        return true;
    });
}

bool CJzTableTest::BetTable(long seat, const TJzBets& bets, long final, long working)
{
    TJzTenths table[kJzPositions];
    xJzFillBets(bets, table);
    char text[kJzTableTextSize];
    // A length of 0 means the table could not be encoded; the helper then returns false and sends
    // nothing.
    const long length = xJzEncodeTable(table, text, sizeof(text));
    if (!length)
        return false;
    return Request("JzPlayerBet", seat, [&](CCommNode& node) {
        if (!node.NewItem("bet", KSTRING, text, KEND) || !node.NewItem("TableLen", KLONG, length, KEND)
            || !node.NewItem("finalFlag", KLONG, final, KEND))
            return false;
        if (!final)
            return true;
        for (const char* item : { "BuyWorking", "PlaceWorking", "ComeOddsWorking", "HardWorking" })
            if (!node.NewItem(item, KBOOL, working != 0, KEND))
                return false;
        return true;
    });
}

bool CJzTableTest::BetPosition(long seat, long index, double amount)
{
    return Request("JzPlayerBet", seat, [&](CCommNode& node) {
        return node.NewItem("index", KLONG, index, KEND) && node.NewItem("bet", KDOUBLE, amount, KEND);
    });
}

bool CJzTableTest::ShootState(long seat, const char* item, long value, unsigned long player)
{
    // A `player` of 0 stands for the local player; another id sends the answer for this seat under
    // that player's name.
    return client.SendChunk(client.table, kChunkPlayerData, "JzShootState", player ? player : local, seat,
        [&](CCommNode& node) { return node.NewItem(item, KLONG, value, KEND) != 0; });
}

void CJzTableTest::RunToGame()
{
    RunUntil([this] { return server.roundState == kRoundGame; });
}

void CJzTableTest::PlayRoll(const std::function<bool()>& stop)
{
    // The round may still be at its bets, and the default stop condition below would then hold
    // before anything was rolled.
    RunToGame();
    // The condition runs on every pass, so these flags keep each answer to one successful send; a
    // send that fails is tried again on the next pass.
    bool answered = false;
    bool styled = false;
    RunUntil([&] {
        if (server.gameState == kJzStateShootAnswer && !answered)
            answered = ShootState(server.shooter, "ShootResponce", 1);
        if (server.gameState == kJzStateShootStyle && !styled)
            styled = ShootState(server.shooter, "ShootStyle", 1);
        return stop ? stop() : server.roundState == kRoundBets;
    });
}

double CJzTableTest::Bet(long seat, long position) const
{
    // The book keeps tenths, so the amount is converted to units. The seat must be taken, as its
    // player is dereferenced unchecked.
    return xJzAmount(server.players[seat]->book.bets[position]);
}

std::vector<std::string> CJzTableTest::TableLinesWith(const std::string& text)
{
    std::vector<std::string> found;
    for (const std::string& line : Table())
        if (line.find(text) != std::string::npos)
            found.push_back(line);
    return found;
}
