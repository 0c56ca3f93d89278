// Pai gow's rules on one core: the house way's splits per second (the
// exhaustive run of every seven-card hand takes 154,143,080 of them), the
// five-card classifications and the comparisons of two set hands that a
// round's settlement makes. The hands are shuffled from a fixed seed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "GameTables.h"
#include "xPaigowHand.h"
#include "xPaigowHouseWay.h"

namespace {

constexpr size_t kHands = 1 << 16;

// kHands seven-card hands of the 53 cards, dealt in dealt order.
const std::vector<long>& Hands()
{
    static const std::vector<long> hands = [] {
        std::mt19937 shuffle(20240607);
        std::vector<long> deck(kQvDeckCards);
        std::iota(deck.begin(), deck.end(), 0);
        std::vector<long> out;
        out.reserve(kHands * kQvHandCards);
        for (size_t h = 0; h < kHands; ++h) {
            std::shuffle(deck.begin(), deck.end(), shuffle);
            out.insert(out.end(), deck.begin(), deck.begin() + kQvHandCards);
        }
        return out;
    }();
    return hands;
}

void BM_SetHouseWay(benchmark::State& state)
{
    const std::vector<long>& hands = Hands();
    size_t h = 0;
    long hand[kQvHandCards];
    for (auto _ : state) {
        std::copy_n(&hands[h * kQvHandCards], kQvHandCards, hand);
        benchmark::DoNotOptimize(SetHouseWay(hand));
        benchmark::ClobberMemory();
        h = (h + 1) % kHands;
    }
    state.counters["splits_per_s"]
        = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // The exhaustive run at this rate on eight cores.
    state.counters["every_hand_8_cores_s"] = benchmark::Counter(8.0 / 154143080.0,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ClassifyHighCards(benchmark::State& state)
{
    const std::vector<long>& hands = Hands();
    size_t h = 0;
    TQvHighValue value;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ClassifyHighCards(&hands[h * kQvHandCards], &value));
        h = (h + 1) % kHands;
    }
    state.counters["hands_per_s"]
        = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_CompareHands(benchmark::State& state)
{
    const std::vector<long>& hands = Hands();
    size_t h = 0;
    for (auto _ : state) {
        const size_t other = (h + 1) % kHands;
        long high = 0;
        long low = 0;
        benchmark::DoNotOptimize(
            CompareHands(&hands[h * kQvHandCards], &hands[other * kQvHandCards], &high, &low));
        h = other;
    }
    state.counters["compares_per_s"]
        = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_SetHouseWay)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_ClassifyHighCards)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_CompareHands)->Unit(benchmark::kNanosecond);
