// Throughput of the framework's CRC-32 against zlib's crc32 on the same
// buffer. The polynomials differ (zlib's is the reflected CRC-32); the work
// per byte is the same kind.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

#include "corekit/testing/ProcessGlobals.h"
#include "corekit/xCrc.h"

namespace {

std::vector<unsigned char> Buffer(size_t size)
{
    std::vector<unsigned char> bytes(size);
    uint32_t x = 0x12345678;
    for (unsigned char& b : bytes) {
        x = x * 1664525u + 1013904223u;
        b = static_cast<unsigned char>(x >> 24);
    }
    return bytes;
}

void BM_xCalcCrc(benchmark::State& state)
{
    xEnsureProcessGlobals();
    const auto bytes = Buffer(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        uint32_t crc = 0;
        xCalcCrc(bytes.data(), static_cast<unsigned long>(bytes.size()), &crc, kCrcPolynomial);
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_zlibCrc32(benchmark::State& state)
{
    const auto bytes = Buffer(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        uLong crc = crc32(0L, Z_NULL, 0);
        crc = crc32(crc, bytes.data(), static_cast<uInt>(bytes.size()));
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

} // namespace

BENCHMARK(BM_xCalcCrc)->Arg(64)->Arg(4096)->Arg(1 << 20);
BENCHMARK(BM_zlibCrc32)->Arg(64)->Arg(4096)->Arg(1 << 20);
