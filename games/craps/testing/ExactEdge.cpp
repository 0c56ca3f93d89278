#include "ExactEdge.h"

#include <numeric>
#include <utility>

namespace {

using F = TJzFraction;

F Make(__int128 num, __int128 den)
{
    if (den < 0) {
        num = -num;
        den = -den;
    }
    __int128 a = num < 0 ? -num : num;
    __int128 b = den;
    while (b != 0) {
        const __int128 t = a % b;
        a = b;
        b = t;
    }
    const __int128 g = a == 0 ? 1 : a;
    return F { static_cast<int64_t>(num / g), static_cast<int64_t>(den / g) };
}

F Whole(int64_t n)
{
    return F { n, 1 };
}

// Ways of rolling each sum with two dice, of 36.
int64_t Ways(int sum)
{
    int64_t ways = 0;
    for (int a = 1; a <= 6; ++a)
        for (int b = 1; b <= 6; ++b)
            if (a + b == sum)
                ++ways;
    return ways;
}
F Chance(int sum)
{
    return Make(Ways(sum), 36);
}
// The chance that `ways` ways come before the `against` ways.
F Race(int64_t ways, int64_t against)
{
    return Make(ways, ways + against);
}

// What a stake gets back as a share of it: the stake times the factor,
// rounded down to the tenth (stakes are whole tenths).
struct TPays {
    int64_t stake;
    F Back(F factor) const
    {
        const __int128 tenths = static_cast<__int128>(stake) * factor.num / factor.den;
        return Make(tenths, stake);
    }
    // The stake and its winnings, the winnings rounded down.
    F StakeAnd(F winnings) const { return Whole(1) + Back(winnings); }
};

// A bet's decisions: each a chance and what comes back per stake.
class CDecisions {
public:
    void Add(F chance, F back)
    {
        m_chance = m_chance + chance;
        m_back = m_back + chance * back;
    }
    // The mean loss per stake over the decisions.
    F Edge() const { return Whole(1) - m_back / m_chance; }

private:
    F m_chance {};
    F m_back {};
};

const int kPoints[] = { 4, 5, 6, 8, 9, 10 };

// True odds of a point: what the 7's six ways pay against its ways.
F TrueOdds(int n)
{
    return Make(6, Ways(n));
}

// A line bet: even money on the come-out's naturals (or craps for the
// don't), then the point's race. The don't side pushes on 2.
F LineEdge(bool dont)
{
    CDecisions bet;
    const F even = Whole(2);
    for (int s = 2; s <= 12; ++s) {
        const bool natural = s == 7 || s == 11;
        const bool craps = s == 2 || s == 3 || s == 12;
        if (natural)
            bet.Add(Chance(s), dont ? Whole(0) : even);
        else if (craps && !(dont && s == 2))
            bet.Add(Chance(s), dont ? even : Whole(0));
        else if (!craps) {
            const F made = Race(Ways(s), 6);
            bet.Add(Chance(s) * made, dont ? Whole(0) : even);
            bet.Add(Chance(s) * (Whole(1) - made), dont ? even : Whole(0));
        }
    }
    return bet.Edge();
}

// Odds on a point, each point weighted by how often it is made a point.
F OddsEdge(const TPays& pays, bool laid)
{
    CDecisions bet;
    for (int n : kPoints) {
        const F made = Race(Ways(n), 6);
        if (laid)
            bet.Add(Chance(n) * (Whole(1) - made), pays.StakeAnd(Whole(1) / TrueOdds(n)));
        else
            bet.Add(Chance(n) * made, pays.StakeAnd(TrueOdds(n)));
        bet.Add(Chance(n) * (laid ? made : Whole(1) - made), Whole(0));
    }
    return bet.Edge();
}

// A bet on the number before the 7 that gives `back` (per stake), or on the
// 7 before the number.
F NumberEdge(int n, F back, bool onSeven)
{
    CDecisions bet;
    const F made = Race(Ways(n), 6);
    bet.Add(onSeven ? Whole(1) - made : made, back);
    bet.Add(onSeven ? made : Whole(1) - made, Whole(0));
    return bet.Edge();
}

// A bet that one roll decides: what each sum gives back per stake.
F OneRollEdge(const std::vector<std::pair<int, F>>& wins)
{
    CDecisions bet;
    for (int s = 2; s <= 12; ++s) {
        F back = Whole(0);
        for (const auto& [sum, pays] : wins)
            if (sum == s)
                back = pays;
        bet.Add(Chance(s), back);
    }
    return bet.Edge();
}

} // namespace

TJzFraction xJzFraction(int64_t num, int64_t den)
{
    return Make(num, den);
}

TJzFraction operator+(TJzFraction a, TJzFraction b)
{
    return Make(static_cast<__int128>(a.num) * b.den + static_cast<__int128>(b.num) * a.den,
        static_cast<__int128>(a.den) * b.den);
}
TJzFraction operator-(TJzFraction a, TJzFraction b)
{
    return a + TJzFraction { -b.num, b.den };
}
TJzFraction operator*(TJzFraction a, TJzFraction b)
{
    return Make(static_cast<__int128>(a.num) * b.num, static_cast<__int128>(a.den) * b.den);
}
TJzFraction operator/(TJzFraction a, TJzFraction b)
{
    return Make(static_cast<__int128>(a.num) * b.den, static_cast<__int128>(a.den) * b.num);
}

bool operator==(const TJzFraction& a, const TJzFraction& b)
{
    return a.num == b.num && a.den == b.den;
}

std::vector<TJzExactEdge> xJzExactEdges(int64_t stakeTenths)
{
    const TPays pays { stakeTenths };
    std::vector<TJzExactEdge> edges;
    const auto add = [&edges](std::string name, F edge) { edges.push_back(TJzExactEdge { std::move(name), edge }); };

    add("Passline", LineEdge(false));
    add("Come", LineEdge(false));
    add("Dont pass", LineEdge(true));
    add("Dont come", LineEdge(true));
    add("Passline odds", OddsEdge(pays, false));
    add("Come point odds", OddsEdge(pays, false));
    add("Dont pass odds", OddsEdge(pays, true));
    add("Dont come odds", OddsEdge(pays, true));
    add("Big 6", NumberEdge(6, Whole(2), false));
    add("Big 8", NumberEdge(8, Whole(2), false));

    for (int n : kPoints) {
        const std::string number = std::to_string(n);
        // Place: 9 to 5 on 4 and 10, 7 to 5 on 5 and 9, 7 to 6 on 6 and 8,
        // the stake and the winnings rounded down together.
        const F placeOdds = n == 4 || n == 10 ? Make(9, 5) : n == 5 || n == 9 ? Make(7, 5) : Make(7, 6);
        add("Place win " + number, NumberEdge(n, pays.Back(Whole(1) + placeOdds), false));
        // Buy and lay: true odds less 5 per cent of the win.
        const F commission = Make(95, 100);
        add("Buy " + number, NumberEdge(n, pays.StakeAnd(TrueOdds(n) * commission), false));
        add("Lay " + number, NumberEdge(n, pays.StakeAnd(Whole(1) / TrueOdds(n) * commission), true));
    }

    add("Field",
        OneRollEdge({ { 2, Whole(3) }, { 3, Whole(2) }, { 4, Whole(2) }, { 9, Whole(2) }, { 10, Whole(2) },
            { 11, Whole(2) }, { 12, Whole(3) } }));
    add("Any 7", OneRollEdge({ { 7, Whole(5) } }));
    // The hard ways: the number made with a pair before it comes another way
    // or a 7 comes: 9 to 1 on 6 and 8, 7 to 1 on 4 and 10.
    for (int n : { 6, 8, 10, 4 }) {
        CDecisions bet;
        const F hard = Race(1, Ways(n) - 1 + 6);
        bet.Add(hard, Whole(n == 6 || n == 8 ? 10 : 8));
        bet.Add(Whole(1) - hard, Whole(0));
        add("Hard " + std::to_string(n), bet.Edge());
    }
    add("Horn 2", OneRollEdge({ { 2, Whole(31) } }));
    add("Horn 12", OneRollEdge({ { 12, Whole(31) } }));
    add("Horn 3", OneRollEdge({ { 3, Whole(16) } }));
    add("Horn 11", OneRollEdge({ { 11, Whole(16) } }));
    add("Any craps", OneRollEdge({ { 2, Whole(8) }, { 3, Whole(8) }, { 12, Whole(8) } }));
    // The horn: a quarter of the stake on each of 2, 3, 11 and 12.
    const F horn212 = pays.Back(Make(31, 4));
    add("Horn", OneRollEdge({ { 2, horn212 }, { 3, Whole(4) }, { 11, Whole(4) }, { 12, horn212 } }));
    add("C", OneRollEdge({ { 2, Whole(8) }, { 3, Whole(8) }, { 12, Whole(8) } }));
    add("E", OneRollEdge({ { 11, Whole(16) } }));
    add("C&E Split", OneRollEdge({ { 2, Whole(4) }, { 3, Whole(4) }, { 12, Whole(4) }, { 11, Whole(8) } }));
    add("7/11 Split", OneRollEdge({ { 7, pays.Back(Make(5, 2)) }, { 11, Whole(8) } }));
    return edges;
}

void PrintTo(const TJzFraction& fraction, std::ostream* out)
{
    *out << fraction.num << "/" << fraction.den;
}

TJzExactEdge xJzExactEdge(const std::vector<TJzExactEdge>& edges, const std::string& name)
{
    for (const TJzExactEdge& edge : edges)
        if (edge.name == name)
            return edge;
    return TJzExactEdge {};
}
