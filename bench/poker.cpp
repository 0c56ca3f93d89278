// Poker evaluation: hands per second of CPokerCalc::BestHand over random
// hands, set against the fastest published seven-card evaluators.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "common/CPokerCalc.h"

namespace {

// The fastest published seven-card evaluators (lookup tables over rank and
// suit patterns) evaluate tens of millions of random hands a second on one
// core, and more when enumerating hands in order.
constexpr double kFastestPublished = 50e6;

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
            cards.push_back({ deck[i] / 13, deck[i] % 13 });
        }
    }
    return cards;
}

void BM_BestHand(benchmark::State& state)
{
    const int cardsPerHand = static_cast<int>(state.range(0));
    constexpr size_t kHands = 1 << 16;
    const std::vector<cardarray> cards = MakeHands(kHands, cardsPerHand);
    CPokerCalc calc;
    size_t next = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        long category = 0;
        benchmark::DoNotOptimize(calc.BestHand(&cards[next * cardsPerHand], cardsPerHand, &category, 0));
        benchmark::DoNotOptimize(calc.GetRestValue());
        next = (next + 1) & (kHands - 1);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["hands/s"]
        = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    if (cardsPerHand == 7 && seconds > 0) {
        const double perSecond = static_cast<double>(state.iterations()) / seconds;
        char label[160];
        std::snprintf(label, sizeof label, "%.1fM/s: %.0fx slower than the fastest published (~%.0fM/s)",
            perSecond / 1e6, kFastestPublished / perSecond, kFastestPublished / 1e6);
        state.SetLabel(perSecond >= kFastestPublished ? std::string("on par with the fastest published evaluators")
                                                      : std::string(label));
    }
}

} // namespace

BENCHMARK(BM_BestHand)->Arg(5)->Arg(7);
