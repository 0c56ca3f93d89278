// The framework allocator against the system heap it sits on: the price of
// the tag and of knowing the live blocks, with 10 thousand and 3 million
// blocks alive around the measured ones.
//
//   Churn: a random live block is freed and a new one made in its place, so
//          every step lands somewhere else in a large heap (cache misses).
//   Batch: 4096 blocks made and freed again in order, behind the live set.
//
//   build-rel/bench/memory --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "BenchRatio.h"
#include "ThreadCpuClock.h"
#include "corekit/ansi/xMemory.h"

namespace {

constexpr int kBatch = 4096;

struct TSystemHeap {
    static void* Alloc(size_t size) { return std::malloc(size); }
    static void Free(void* p) { std::free(p); }
};

struct TFrameworkHeap {
    static void* Alloc(size_t size) { return xAllocMem(static_cast<unsigned long>(size), __FILE__, __LINE__); }
    static void Free(void* p) { xFreeMem(p, __FILE__, __LINE__); }
};

// Sizes of small objects, list nodes and item records: 16 to 128 bytes.
inline size_t SizeOf(uint64_t x)
{
    return 16 + ((x >> 40) & 7) * 16;
}

inline uint64_t NextRandom(uint64_t x)
{
    return x * 6364136223846793005ull + 1442695040888963407ull;
}

template <class Heap> std::vector<void*> MakeLive(size_t count)
{
    std::vector<void*> live(count);
    uint64_t x = 7;
    for (void*& p : live) {
        x = NextRandom(x);
        p = Heap::Alloc(SizeOf(x));
    }
    return live;
}

template <class Heap> void FreeLive(std::vector<void*>& live)
{
    for (void* p : live)
        Heap::Free(p);
}

template <class Heap> void Churn(benchmark::State& state)
{
    std::vector<void*> live = MakeLive<Heap>(static_cast<size_t>(state.range(0)));
    uint64_t x = 11;
    for (auto _ : state) {
        for (int k = 0; k < kBatch; ++k) {
            x = NextRandom(x);
            const size_t i = static_cast<size_t>((x >> 20) % live.size());
            Heap::Free(live[i]);
            live[i] = Heap::Alloc(SizeOf(x));
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    FreeLive<Heap>(live);
}

template <class Heap> void Batch(benchmark::State& state)
{
    std::vector<void*> live = MakeLive<Heap>(static_cast<size_t>(state.range(0)));
    std::vector<void*> blocks(kBatch);
    uint64_t x = 13;
    for (auto _ : state) {
        for (void*& b : blocks) {
            x = NextRandom(x);
            b = Heap::Alloc(SizeOf(x));
        }
        for (void* b : blocks)
            Heap::Free(b);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    FreeLive<Heap>(live);
}

// One churn step of each heap's own live set in turn, a batch at a time: both
// see the same moments of a shared machine, so their ratio holds still where
// the two benchmarks above, run one after the other, drift apart.
template <class Heap> void ChurnSteps(std::vector<void*>& live, uint64_t& x)
{
    for (int k = 0; k < kBatch; ++k) {
        x = NextRandom(x);
        const size_t i = static_cast<size_t>((x >> 20) % live.size());
        Heap::Free(live[i]);
        live[i] = Heap::Alloc(SizeOf(x));
    }
}

void BM_ChurnInTurn(benchmark::State& state)
{
    std::vector<void*> system = MakeLive<TSystemHeap>(static_cast<size_t>(state.range(0)));
    std::vector<void*> framework = MakeLive<TFrameworkHeap>(static_cast<size_t>(state.range(0)));
    uint64_t xSystem = 11;
    uint64_t xFramework = 11;
    double systemSeconds = 0;
    double frameworkSeconds = 0;
    for (auto _ : state) {
        const double t0 = xBenchThreadCpuSeconds();
        ChurnSteps<TSystemHeap>(system, xSystem);
        const double t1 = xBenchThreadCpuSeconds();
        ChurnSteps<TFrameworkHeap>(framework, xFramework);
        const double t2 = xBenchThreadCpuSeconds();
        systemSeconds += t1 - t0;
        frameworkSeconds += t2 - t1;
    }
    const double steps = static_cast<double>(state.iterations()) * kBatch;
    state.counters["system_ns_per_step"] = steps > 0 ? systemSeconds / steps * 1e9 : 0;
    state.counters["framework_ns_per_step"] = steps > 0 ? frameworkSeconds / steps * 1e9 : 0;
    state.counters["ratio"] = systemSeconds > 0 ? frameworkSeconds / systemSeconds : 0;
    FreeLive<TSystemHeap>(system);
    FreeLive<TFrameworkHeap>(framework);
}

void BM_ChurnSystem(benchmark::State& state)
{
    Churn<TSystemHeap>(state);
}

void BM_ChurnFramework(benchmark::State& state)
{
    Churn<TFrameworkHeap>(state);
}

void BM_BatchSystem(benchmark::State& state)
{
    Batch<TSystemHeap>(state);
}

void BM_BatchFramework(benchmark::State& state)
{
    Batch<TFrameworkHeap>(state);
}

} // namespace

BENCHMARK(BM_ChurnSystem)->Arg(10000)->Arg(3000000);
BENCHMARK(BM_ChurnFramework)->Arg(10000)->Arg(3000000);
BENCHMARK(BM_ChurnInTurn)->Arg(10000)->Arg(3000000);
BENCHMARK(BM_BatchSystem)->Arg(10000)->Arg(3000000);
BENCHMARK(BM_BatchFramework)->Arg(10000)->Arg(3000000);
CASINO_BENCH_RATIO(BM_ChurnFramework, BM_ChurnSystem);
CASINO_BENCH_RATIO(BM_BatchFramework, BM_BatchSystem);
CASINO_BENCH_MAIN();
