// Poker evaluation: hands per second of CPokerCalc::BestHand over random
// hands, beside two anchors measured in the same run: the step-by-step
// evaluation over sorted card lists that every derived evaluator takes, and
// the evaluation by bit masks alone (xPokerMasks.h, what BestHand did for
// seven cards before the tables), doing the same copying of the cards and
// results. BM_BestHandRatio and BM_BestHandRatioMasks evaluate the same hands
// with BestHand and with the anchor in turn and report how many times faster
// BestHand is; the ratio lines after the table compare the separate runs.
// BM_SevenBatch evaluates seven-card hands a batch at a time
// (poker::EvaluateSevens) beside one BestHand call per hand, BM_SevenBatchBy
// by each way the batch can take (one hand at a time, AVX2, AVX-512);
// BM_SevenBitsBatch
// does the same for hands given as bits, one word a hand.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "ThreadSeconds.h"
#include "common/cards/CPokerCalc.h"
#include "common/cards/xPokerMasks.h"
#include "common/cards/xPokerTables.h"

namespace {

// Any class derived from CPokerCalc is evaluated step by step.
class CStepsCalc : public CPokerCalc { };

constexpr size_t kHands = 1 << 16;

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

// The same deals as MakeHands, each hand kept as the bits of its cards, as a
// dealer that deals bits keeps them.
std::vector<uint64_t> MakeHandBits(size_t count)
{
    std::mt19937 rng(7);
    std::vector<int> deck(52);
    std::iota(deck.begin(), deck.end(), 0);
    std::vector<uint64_t> hands;
    hands.reserve(count);
    for (size_t h = 0; h < count; ++h) {
        uint64_t bits = 0;
        for (int i = 0; i < 7; ++i) {
            std::uniform_int_distribution<int> pick(i, 51);
            std::swap(deck[i], deck[pick(rng)]);
            bits |= poker::kCardBits.bit[4 * (deck[i] % 13) + deck[i] / 13];
        }
        hands.push_back(bits);
    }
    return hands;
}

template <class TCalc> void BestHands(benchmark::State& state)
{
    const int cardsPerHand = static_cast<int>(state.range(0));
    const std::vector<cardarray> cards = MakeHands(kHands, cardsPerHand);
    TCalc calc;
    size_t next = 0;
    for (auto _ : state) {
        long category = 0;
        benchmark::DoNotOptimize(calc.BestHand(&cards[next * cardsPerHand], cardsPerHand, &category, 0));
        benchmark::DoNotOptimize(calc.GetRestValue());
        next = (next + 1) & (kHands - 1);
    }
    state.counters["hands/s"]
        = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The bit masks alone, with what BestHand does around them: the cards copied,
// the results kept.
struct TMaskCalc {
    cardarray cards[7];
    long score = 0;
    long rest = 0;
    [[gnu::noinline]] long BestHand(const cardarray* given, long count, long* category, long /*flag*/)
    {
        uint64_t bits = 0;
        const uint64_t bad = poker::Gather(given, count, bits);
        const uint64_t suitCounts = poker::SuitCounts(bits);
        if (bad || poker::Total(suitCounts) != count)
            return 0;
        const poker::TEval e = poker::Evaluate(bits, suitCounts, count);
        std::copy(given, given + count, cards);
        score = e.score;
        rest = e.rest;
        if (category)
            *category = e.category;
        return score;
    }
    long GetRestValue() const { return rest; }
};

void BM_BestHandMasks(benchmark::State& state)
{
    BestHands<TMaskCalc>(state);
}

void BM_BestHand(benchmark::State& state)
{
    BestHands<CPokerCalc>(state);
}

void BM_BestHandSteps(benchmark::State& state)
{
    BestHands<CStepsCalc>(state);
}

// All kHands hands with BestHand, then with the anchor, in turn within each
// iteration: a machine whose load drifts between benchmarks still compares
// like with like. Reports both rates and how many times faster BestHand is.
template <class TAnchor> void BestHandAgainst(benchmark::State& state)
{
    const int cardsPerHand = static_cast<int>(state.range(0));
    const std::vector<cardarray> cards = MakeHands(kHands, cardsPerHand);
    CPokerCalc calc;
    TAnchor anchor;
    double mine = 0, theirs = 0;
    long sum = 0;
    for (auto _ : state) {
        const auto t0 = ThreadSeconds();
        for (size_t h = 0; h < kHands; ++h)
            sum += calc.BestHand(&cards[h * cardsPerHand], cardsPerHand, nullptr, 0) + calc.GetRestValue();
        const auto t1 = ThreadSeconds();
        for (size_t h = 0; h < kHands; ++h)
            sum -= anchor.BestHand(&cards[h * cardsPerHand], cardsPerHand, nullptr, 0) + anchor.GetRestValue();
        const auto t2 = ThreadSeconds();
        mine += t1 - t0;
        theirs += t2 - t1;
    }
    const double hands = double(state.iterations()) * double(kHands);
    state.counters["besthand_Mhands_s"] = mine > 0 ? hands / mine / 1e6 : 0;
    state.counters["anchor_Mhands_s"] = theirs > 0 ? hands / theirs / 1e6 : 0;
    state.counters["times_faster"] = mine > 0 ? theirs / mine : 0;
    // Both ways add up to the same scores: they did the same work.
    state.counters["same_scores"] = sum == 0 ? 1 : 0;
}

// The anchor: the step-by-step evaluation.
void BM_BestHandRatio(benchmark::State& state)
{
    BestHandAgainst<CStepsCalc>(state);
}

// The anchor: the bit masks alone.
void BM_BestHandRatioMasks(benchmark::State& state)
{
    BestHandAgainst<TMaskCalc>(state);
}

// The anchor of the seven-card batches: one BestHand call per hand, batch by
// batch; the sum over the batches of the last hand's score and kicker score.
long BestHandBatches(CPokerCalc& calc, const std::vector<cardarray>& cards, size_t batchHands)
{
    long sum = 0;
    for (size_t first = 0; first < kHands; first += batchHands) {
        long last = 0;
        for (size_t h = first; h < first + batchHands; ++h)
            last = calc.BestHand(&cards[h * 7], 7, nullptr, 0) + calc.GetRestValue();
        sum += last;
    }
    return sum;
}

// Seven-card hands by the batch (poker::EvaluateSevensBy the given way, a
// batch of kBatchHands at a time) and, as the anchor, one BestHand call per
// hand, over the same hands in turn within each iteration. Reports both
// rates against the goal and checks that both found the same scores.
void SevenBatch(benchmark::State& state, poker::TBatchWay way)
{
    constexpr size_t kBatchHands = 4096;
    constexpr double kGoal = 250e6;
    const std::vector<cardarray> cards = MakeHands(kHands, 7);
    const poker::TTables& tables = poker::Tables();
    std::vector<poker::TEval> results(kBatchHands);
    CPokerCalc calc;
    double batch = 0, single = 0;
    long sum = 0;
    for (auto _ : state) {
        const auto t0 = ThreadSeconds();
        for (size_t first = 0; first < kHands; first += kBatchHands) {
            poker::EvaluateSevensBy(way, tables, &cards[first * 7], kBatchHands, results.data());
            sum += results[kBatchHands - 1].score + results[kBatchHands - 1].rest;
        }
        const auto t1 = ThreadSeconds();
        sum -= BestHandBatches(calc, cards, kBatchHands);
        const auto t2 = ThreadSeconds();
        batch += t1 - t0;
        single += t2 - t1;
    }
    const double hands = double(state.iterations()) * double(kHands);
    const double batchRate = batch > 0 ? hands / batch : 0;
    const double singleRate = single > 0 ? hands / single : 0;
    state.counters["batch_Mhands_s"] = batchRate / 1e6;
    state.counters["besthand_Mhands_s"] = singleRate / 1e6;
    state.counters["times_faster"] = batch > 0 ? single / batch : 0;
    state.counters["same_scores"] = sum == 0 ? 1 : 0;
    char label[96];
    std::snprintf(label, sizeof(label), "batch %.0f M/s, BestHand %.0f M/s (goal %.0f M/s)", batchRate / 1e6,
        singleRate / 1e6, kGoal / 1e6);
    state.SetLabel(label);
}

// The way the batch takes on this processor, the widest it has.
void BM_SevenBatch(benchmark::State& state)
{
    SevenBatch(state, poker::BestBatchWay());
}

// Each way by its number: 0 one hand at a time, 1 AVX2, 2 AVX-512.
void BM_SevenBatchBy(benchmark::State& state)
{
    const auto way = static_cast<poker::TBatchWay>(state.range(0));
    if (!poker::BatchWayAvailable(way)) {
        state.SkipWithError("this processor lacks the way");
        return;
    }
    SevenBatch(state, way);
}

// Seven-card hands as a dealer that deals bits keeps them: one word a hand,
// each card's bit added as it is dealt (MakeHandBits, from the same deals as
// MakeHands). Three ways in turn within each iteration: the batch on the
// bits (poker::EvaluateSevenBitsBatch), the card records turned into bits
// (poker::SevenCardBits) and then that batch, and one BestHand call per hand
// on the records. The turning into bits alone is reported too (convert),
// measured inside the second way.
void BM_SevenBitsBatch(benchmark::State& state)
{
    constexpr size_t kBatchHands = 4096;
    constexpr double kGoal = 250e6;
    const std::vector<cardarray> cards = MakeHands(kHands, 7);
    const std::vector<uint64_t> dealt = MakeHandBits(kHands);
    const poker::TTables& tables = poker::Tables();
    std::vector<poker::TEval> results(kBatchHands);
    std::vector<uint64_t> bits(kBatchHands);
    CPokerCalc calc;
    double fromBits = 0, convert = 0, fromCards = 0, single = 0;
    // Last scores of each batch: added by the bits, taken by the records;
    // added by the records, taken by BestHand.
    long bitsLessRecords = 0, recordsLessSingle = 0;
    bool sameBits = true;
    for (auto _ : state) {
        const auto t0 = ThreadSeconds();
        for (size_t first = 0; first < kHands; first += kBatchHands) {
            poker::EvaluateSevenBitsBatch(tables, &dealt[first], kBatchHands, results.data());
            bitsLessRecords += results[kBatchHands - 1].score + results[kBatchHands - 1].rest;
        }
        const auto t1 = ThreadSeconds();
        double converting = 0;
        for (size_t first = 0; first < kHands; first += kBatchHands) {
            const auto c0 = ThreadSeconds();
            poker::SevenCardBits(&cards[first * 7], kBatchHands, bits.data());
            converting += ThreadSeconds() - c0;
            poker::EvaluateSevenBitsBatch(tables, bits.data(), kBatchHands, results.data());
            bitsLessRecords -= results[kBatchHands - 1].score + results[kBatchHands - 1].rest;
            recordsLessSingle += results[kBatchHands - 1].score + results[kBatchHands - 1].rest;
            sameBits = sameBits && bits[kBatchHands - 1] == dealt[first + kBatchHands - 1];
        }
        const auto t2 = ThreadSeconds();
        recordsLessSingle -= BestHandBatches(calc, cards, kBatchHands);
        const auto t3 = ThreadSeconds();
        fromBits += t1 - t0;
        convert += converting;
        fromCards += t2 - t1;
        single += t3 - t2;
    }
    const double hands = double(state.iterations()) * double(kHands);
    auto rate = [hands](double seconds) { return seconds > 0 ? hands / seconds : 0; };
    state.counters["bits_Mhands_s"] = rate(fromBits) / 1e6;
    state.counters["convert_Mhands_s"] = rate(convert) / 1e6;
    state.counters["records_Mhands_s"] = rate(fromCards) / 1e6;
    state.counters["besthand_Mhands_s"] = rate(single) / 1e6;
    state.counters["times_faster"] = fromBits > 0 ? single / fromBits : 0;
    // The three ways found the same last scores, the dealt bits are the
    // records' bits.
    state.counters["same_scores"] = bitsLessRecords == 0 && recordsLessSingle == 0 && sameBits ? 1 : 0;
    char label[128];
    std::snprintf(label, sizeof(label), "bits %.0f M/s, records %.0f M/s, BestHand %.0f M/s (goal %.0f M/s)",
        rate(fromBits) / 1e6, rate(fromCards) / 1e6, rate(single) / 1e6, kGoal / 1e6);
    state.SetLabel(label);
}

} // namespace

BENCHMARK(BM_SevenBatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SevenBatchBy)
    ->Arg(static_cast<int>(poker::TBatchWay::kSingly))
    ->Arg(static_cast<int>(poker::TBatchWay::kAvx2))
    ->Arg(static_cast<int>(poker::TBatchWay::kAvx512))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SevenBitsBatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BestHand)->Arg(5)->Arg(7);
BENCHMARK(BM_BestHandMasks)->Arg(5)->Arg(7);
BENCHMARK(BM_BestHandSteps)->Arg(5)->Arg(7);
BENCHMARK(BM_BestHandRatio)->Arg(5)->Arg(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BestHandRatioMasks)->Arg(5)->Arg(7)->Unit(benchmark::kMillisecond);

CASINO_BENCH_RATIO(BM_BestHand, BM_BestHandMasks);
CASINO_BENCH_RATIO(BM_BestHand, BM_BestHandSteps);
CASINO_BENCH_MAIN();
