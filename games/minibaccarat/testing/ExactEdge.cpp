/*
 * Walks every order of baccarat values a coup can take from a full shoe and adds up the chance of
 * each result. xZqtExactOdds deals the four first cards, Coup decides on the player's third card,
 * BankerThird on the banker's, and Score books the finished hand. They all work on one shared
 * shoe, so each Take is undone by a Put of the same value before the next value is tried.
 */
#include "ExactEdge.h"

namespace {

// The dealer's chart: rows the banker's two-card total 0 to 7, columns the
// value of the player's third card 0 to 9; 'D' draws, 'S' stands.
const char* const kChart[8] = {
    "DDDDDDDDDD", // 0
    "DDDDDDDDDD", // 1
    "DDDDDDDDDD", // 2
    "DDDDDDDDSD", // 3
    "SSDDDDDDSS", // 4
    "SSSSDDDDSS", // 5
    "SSSSSSDDSS", // 6
    "SSSSSSSSSS", // 7
};

struct TShoe {
    long count[10]; // cards of each baccarat value 0 to 9
    long left;

    // The chance of drawing the value next, and the shoe without it.
    double Take(long value)
    {
        // The chance is taken before the counts drop: from six decks a first zero-value card has
        // 96/312, a second 95/311. Callers skip values with no cards left, or the count would go
        // negative.
        const double chance = static_cast<double>(count[value]) / static_cast<double>(left);
        --count[value];
        --left;
        return chance;
    }
    void Put(long value)
    {
        ++count[value];
        ++left;
    }
};

struct TCounter {
    TShoe shoe;
    double player = 0;
    double banker = 0;
    double tie = 0;
    long compositions = 0;

    void Score(long playerTotal, long bankerTotal, double chance)
    {
        // Counts finished sequences of values, not of single cards, so it does not grow with the
        // chance each one carries.
        ++compositions;
        if (playerTotal > bankerTotal)
            player += chance;
        else if (bankerTotal > playerTotal)
            banker += chance;
        else
            tie += chance;
    }

    // The banker's part once the player's hand is complete.
    void BankerThird(long playerTotal, long bankerTotal, long playerThird, double chance)
    {
        // The player's total is final here; only the banker's can still change, and playerThird is
        // looked up by its value, not by the new total.
        if (!xZqtChartBankerDraws(bankerTotal, playerThird)) {
            Score(playerTotal, bankerTotal, chance);
            return;
        }
        for (long v = 0; v < 10; ++v) {
            if (!shoe.count[v])
                continue;
            const double c = shoe.Take(v);
            Score(playerTotal, (bankerTotal + v) % 10, chance * c);
            shoe.Put(v);
        }
    }

    void Coup(long p, long b, double chance)
    {
        // A natural on either side ends the coup before any third card.
        if (p >= 8 || b >= 8) {
            Score(p, b, chance);
            return;
        }
        // A player who stands on 6 or 7 has no third card; -1 makes the banker draw on 0 to 5.
        if (p >= 6) {
            BankerThird(p, b, -1, chance);
            return;
        }
        for (long v = 0; v < 10; ++v) {
            if (!shoe.count[v])
                continue;
            const double c = shoe.Take(v);
            BankerThird((p + v) % 10, b, v, chance * c);
            shoe.Put(v);
        }
    }
};

} // namespace

bool xZqtChartBankerDraws(long bankerTotal, long playerThird)
{
    if (bankerTotal < 0 || bankerTotal > 7)
        return false;
    if (playerThird < 0)
        return bankerTotal <= 5;
    // The column must be 0 to 9: a banker 3 stands against an 8 but draws against a 9.
    return kChart[bankerTotal][playerThird] == 'D';
}

TZqtExactOdds xZqtExactOdds(long decks)
{
    TCounter counter;
    // Per deck: four tens and faces of each suit count 0 (sixteen), four of
    // each of ace to nine.
    for (long v = 0; v < 10; ++v)
        counter.shoe.count[v] = (v == 0 ? 16 : 4) * decks;
    counter.shoe.left = 52 * decks;
    TShoe& shoe = counter.shoe;
    for (long p1 = 0; p1 < 10; ++p1) {
        const double c1 = shoe.Take(p1);
        for (long p2 = 0; p2 < 10; ++p2) {
            if (!shoe.count[p2])
                continue;
            const double c2 = shoe.Take(p2);
            for (long b1 = 0; b1 < 10; ++b1) {
                if (!shoe.count[b1])
                    continue;
                const double c3 = shoe.Take(b1);
                for (long b2 = 0; b2 < 10; ++b2) {
                    if (!shoe.count[b2])
                        continue;
                    const double c4 = shoe.Take(b2);
                    counter.Coup((p1 + p2) % 10, (b1 + b2) % 10, c1 * c2 * c3 * c4);
                    shoe.Put(b2);
                }
                shoe.Put(b1);
            }
            shoe.Put(p2);
        }
        shoe.Put(p1);
    }
    TZqtExactOdds odds;
    odds.player = counter.player;
    odds.banker = counter.banker;
    odds.tie = counter.tie;
    odds.tieEdge = -(8.0 * odds.tie - (1.0 - odds.tie));
    // Ties push and so drop out: with banker and player at 0.45 each, the edge is 0.45 - 0.4275 =
    // 0.0225.
    odds.bankerEdge = -(0.95 * odds.banker - odds.player);
    odds.playerEdge = -(odds.player - odds.banker);
    odds.compositions = counter.compositions;
    return odds;
}
