// Seven-card poker evaluation: hands per second of CPokerCalc::BestHand over a
// fixed set of random hands, set against the fastest published evaluators.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>
#include <vector>

#include "common/CPokerCalc.h"

namespace {

// The fastest published seven-card evaluators (lookup tables over rank and
// suit patterns) reach a few hundred million hands a second on one core for
// sequential enumeration and tens of millions for random hands.
constexpr double kFastRandomHandsPerSecond = 50e6;

std::vector<cardarray> MakeHands(size_t count, int cardsPerHand)
{
    std::mt19937 rng(7);
    std::vector<int> deck(52);
    std::iota(deck.begin(), deck.end(), 0);
    std::vector<cardarray> cards;
    cards.reserve(count * cardsPerHand);
    for (size_t h = 0; h < count; ++h) {
        for (int i = 0; i < cardsPerHand; ++i) {
            std::uniform_int_distribution<int> pick(i, 51);
            std::swap(deck[i], deck[pick(rng)]);
            cards.push_back({deck[i] / 13, deck[i] % 13});
        }
    }
    return cards;
}

void ReportStanding(benchmark::State& state)
{
    const double perSecond = state.iterations() > 0 ? state.counters["hands/s"].value : 0;
    if (perSecond > 0)
        state.SetLabel(perSecond >= kFastRandomHandsPerSecond ? "on par with the fastest published evaluators"
                                                               : "slower than the fastest published evaluators (~"
                           + std::to_string(static_cast<int>(kFastRandomHandsPerSecond / 1e6)) + "M random hands/s)");
}

void BM_BestHand(benchmark::State& state)
{
    const int cardsPerHand = static_cast<int>(state.range(0));
    constexpr size_t kHands = 1 << 16;
    const std::vector<cardarray> cards = MakeHands(kHands, cardsPerHand);
    CPokerCalc calc;
    size_t next = 0;
    for (auto _ : state) {
        long category = 0;
        benchmark::DoNotOptimize(calc.BestHand(&cards[next * cardsPerHand], cardsPerHand, &category, 0));
        benchmark::DoNotOptimize(calc.GetRestValue());
        next = (next + 1) & (kHands - 1);
    }
    state.counters["hands/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    ReportStanding(state);
}

} // namespace

BENCHMARK(BM_BestHand)->Arg(5)->Arg(7);
