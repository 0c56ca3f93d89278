// The framework allocator against the system heap it sits on: the price of
// the tag and of the record of live blocks.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "corekit/ansi/xMemory.h"

namespace {

constexpr int kBlocks = 4096;

void SystemHeap(benchmark::State& state)
{
    std::vector<void*> blocks(kBlocks);
    for (auto _ : state) {
        for (void*& b : blocks)
            b = std::malloc(static_cast<size_t>(state.range(0)));
        for (void* b : blocks)
            std::free(b);
    }
    state.SetItemsProcessed(state.iterations() * kBlocks);
}

void FrameworkAllocator(benchmark::State& state)
{
    std::vector<void*> blocks(kBlocks);
    for (auto _ : state) {
        for (void*& b : blocks)
            b = xAllocMem(static_cast<unsigned long>(state.range(0)), __FILE__, __LINE__);
        for (void* b : blocks)
            xFreeMem(b, __FILE__, __LINE__);
    }
    state.SetItemsProcessed(state.iterations() * kBlocks);
}

} // namespace

BENCHMARK(SystemHeap)->Arg(16)->Arg(256);
BENCHMARK(FrameworkAllocator)->Arg(16)->Arg(256);
