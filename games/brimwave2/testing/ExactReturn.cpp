#include "ExactReturn.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double kDraws = 100000001.0; // 0 to 100000000
constexpr long kScale = 100000000;

struct TWin {
    long id;
    long odds;
    long pays[4];
    // What it does to the flags: +1 sets, -1 clears; on how many reels
    // (one, two or three, the reels chosen at random).
    int flagChange;
    int reels;
};

const TWin kWins[] = {
    { 101, 7, { 2, 4, 6, 8 }, 0, 0 },
    { 102, 35, { 5, 10, 15, 20 }, 0, 0 },
    { 103, 150, { 10, 20, 30, 40 }, 0, 0 },
    { 104, 35, { 5, 10, 15, 20 }, 0, 0 },
    { 105, 150, { 10, 20, 30, 40 }, 0, 0 },
    { 106, 750, { 25, 50, 75, 100 }, 0, 0 },
    { 107, 1500, { 50, 100, 150, 200 }, 0, 0 },
    { 108, 20, { 0, 0, 0, 0 }, 1, 1 },
    { 109, 220, { 0, 0, 0, 0 }, 1, 2 },
    { 110, 2000, { 0, 0, 0, 0 }, 1, 3 },
    { 111, 100, { 0, 0, 0, 0 }, -1, 1 },
    { 112, 1000, { 0, 0, 0, 0 }, -1, 2 },
    { 113, 10000, { 250, 500, 750, 1000 }, -1, 3 },
    { 123, 250000, { 1000, 2000, 3000, 0 }, 0, 0 },
};

// A bonus pays this many coins a coin bet, bonus ids 1 to 4.
constexpr long kBonusCoins[4] = { 5, 10, 50, 100 };

double Chance(const TWin& win)
{
    return static_cast<double>(kScale / win.odds) / kDraws;
}

// The chances of bonus ids 1 to 4: bonus 4 from 100000000 down, each range
// below it 100000000 / odds wide, bonus 1 the rest from 0.
std::array<double, 4> BonusChances()
{
    const long width4 = kScale / 120;
    const long width3 = kScale / 50;
    const long width2 = static_cast<long>(static_cast<double>(kScale) / 1.5);
    // Bonus 4 holds its lower bound up to 100000000 itself.
    const double count4 = static_cast<double>(width4 + 1);
    const double count3 = static_cast<double>(width3);
    const double count2 = static_cast<double>(width2);
    const double count1 = kDraws - count4 - count3 - count2;
    return { count1 / kDraws, count2 / kDraws, count3 / kDraws, count4 / kDraws };
}

// The flags (bit per reel) after a change on `reels` reels chosen at random,
// as chances over the eight flag states.
void Apply(int from, const TWin& win, double chance, std::array<double, 8>& to)
{
    if (win.flagChange == 0) {
        to[static_cast<size_t>(from)] += chance;
        return;
    }
    // The reels touched: one reel (3 ways), all but one reel (3 ways), or all.
    const int sets[3][3] = { { 1, 2, 4 }, { 6, 5, 3 }, { 7, 7, 7 } };
    for (int way = 0; way < 3; ++way) {
        const int mask = sets[win.reels - 1][way];
        const int next = win.flagChange > 0 ? (from | mask) : (from & ~mask);
        to[static_cast<size_t>(next)] += chance / 3.0;
    }
}

} // namespace

double xZw2ExactChance(long winId)
{
    double paying = 0;
    for (const TWin& win : kWins) {
        if (win.id == winId)
            return Chance(win);
        paying += Chance(win);
    }
    return winId == 100 ? 1.0 - paying : 0.0;
}

TZw2Exact xZw2ExactReturn(long coins, double coinValue)
{
    // One spin's move of the flags: from each state to the next, where all
    // three set is a bonus that clears them (state 0); the chance of the
    // bonus from each state.
    double move[8][8] = {};
    double bonusFrom[8] = {};
    const double none = xZw2ExactChance(100);
    for (int from = 0; from < 7; ++from) {
        std::array<double, 8> to {};
        to[static_cast<size_t>(from)] += none;
        for (const TWin& win : kWins)
            Apply(from, win, Chance(win), to);
        bonusFrom[from] = to[7];
        to[0] += to[7];
        to[7] = 0;
        for (int next = 0; next < 8; ++next)
            move[from][next] = to[static_cast<size_t>(next)];
    }
    // The chain's lasting share of each state, from state 0 until it holds.
    std::array<double, 8> share {};
    share[0] = 1;
    for (int step = 0; step < 200000; ++step) {
        std::array<double, 8> next {};
        for (int from = 0; from < 7; ++from)
            for (int to = 0; to < 8; ++to)
                next[static_cast<size_t>(to)] += share[static_cast<size_t>(from)] * move[from][to];
        double change = 0;
        for (size_t state = 0; state < 8; ++state)
            change = std::max(change, std::fabs(next[state] - share[state]));
        share = next;
        if (change < 1e-16)
            break;
    }
    TZw2Exact exact;
    for (int from = 0; from < 7; ++from)
        exact.bonusRate += share[static_cast<size_t>(from)] * bonusFrom[from];

    const size_t bet = static_cast<size_t>(coins - 1);
    double won = 0;
    for (const TWin& win : kWins)
        won += Chance(win) * static_cast<double>(win.pays[bet]);
    if (coins == 4 && coinValue > 0) {
        const double mega = std::round(std::max(5000.0, 4000.0 * coinValue) * 100.0) / 100.0;
        won += xZw2ExactChance(123) * mega / coinValue;
    }
    const std::array<double, 4> bonus = BonusChances();
    double perBonus = 0;
    for (size_t id = 0; id < 4; ++id)
        perBonus += bonus[id] * static_cast<double>(kBonusCoins[id] * coins);
    won += exact.bonusRate * perBonus;
    exact.returnPerCoin = won / static_cast<double>(coins);
    return exact;
}

long xZw2ExactPay(long winId, long coins)
{
    if (coins < 1 || coins > 4)
        return 0;
    for (const TWin& win : kWins)
        if (win.id == winId)
            return win.pays[coins - 1];
    return 0;
}

long xZw2ExactBonusCoins(long bonusId, long coins)
{
    if (bonusId < 1 || bonusId > 4 || coins < 1 || coins > 4)
        return 0;
    return kBonusCoins[bonusId - 1] * coins;
}
