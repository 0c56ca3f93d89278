// Throughput of the framework's CRC-32 against zlib's crc32 on the same
// buffer, and of the file checksum against reading the same file in 64 KiB
// blocks and running zlib over them. The polynomials differ (zlib's is the
// reflected CRC-32); the work per byte is the same kind.
//
//   build-rel/bench/crc --benchmark_repetitions=5
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "corekit/testing/ProcessGlobals.h"
#include "corekit/xCrc.h"

namespace {

// Fills the buffer from a 32-bit linear congruential generator with a fixed seed, so the same size
// gives the same bytes on each call and both sides of a comparison work on equal data.
std::vector<unsigned char> Buffer(size_t size)
{
    std::vector<unsigned char> bytes(size);
    uint32_t x = 0x12345678;
    for (unsigned char& b : bytes) {
        x = x * 1664525u + 1013904223u;
        // The top byte is used because the low bits of a generator modulo 2^32 repeat after very
        // few steps; the lowest bit merely alternates.
        b = static_cast<unsigned char>(x >> 24);
    }
    return bytes;
}

void BM_xCalcCrc(benchmark::State& state)
{
    xEnsureProcessGlobals();
    const auto bytes = Buffer(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        // Starting again from zero makes each iteration compute the same checksum instead of
        // continuing the previous one.
        uint32_t crc = 0;
        xCalcCrc(bytes.data(), static_cast<unsigned long>(bytes.size()), &crc, kCrcPolynomial);
        // Keeps the result observable; otherwise the compiler could drop work whose outcome nobody
        // reads.
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_zlibCrc32(benchmark::State& state)
{
    const auto bytes = Buffer(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        // With a null buffer zlib returns its required starting value, which the next call then
        // continues from.
        uLong crc = crc32(0L, Z_NULL, 0);
        crc = crc32(crc, bytes.data(), static_cast<uInt>(bytes.size()));
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// A file of the given size in the system's temporary folder, removed at exit.
const std::string& TestFile(size_t size)
{
    struct TFile {
        std::string path;
        ~TFile() { std::filesystem::remove(path); }
    };
    // The statics let both file benchmarks share one file: each asks for 16 << 20 = 16777216
    // bytes, so the second call finds s_size equal and skips the writing. Another size would
    // rewrite the same path. The process id in the name keeps simultaneous runs apart.
    static TFile s_file;
    static size_t s_size = 0;
    if (s_size != size) {
        s_file.path = (std::filesystem::temp_directory_path()
            / ("casino-bench-crc-" + std::to_string(getpid()) + ".bin")).string();
        const auto bytes = Buffer(size);
        std::FILE* f = std::fopen(s_file.path.c_str(), "wb");
        if (f) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        s_size = size;
    }
    return s_file.path;
}

void BM_xCalcFileCrc(benchmark::State& state)
{
    xEnsureProcessGlobals();
    // Called before the loop, so creating the file is not part of the measured time.
    const std::string& path = TestFile(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        uint32_t crc = 0;
        if (!xCalcFileCrc(path.c_str(), &crc, kCrcPolynomial))
            state.SkipWithError("xCalcFileCrc failed");
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_zlibFileCrc32(benchmark::State& state)
{
    const std::string& path = TestFile(static_cast<size_t>(state.range(0)));
    // Allocated once, outside the loop, so that the iterations measure reading and checksumming
    // but no allocation.
    std::vector<unsigned char> block(64 * 1024);
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) {
            state.SkipWithError("cannot open the file");
            break;
        }
        uLong crc = crc32(0L, Z_NULL, 0);
        size_t got = 0;
        // Only the got bytes just read are fed in, since the last block may be short. For 16 MiB
        // that is 256 full blocks, then a read of 0 ends the loop.
        while ((got = std::fread(block.data(), 1, block.size(), f)) > 0)
            crc = crc32(crc, block.data(), static_cast<uInt>(got));
        std::fclose(f);
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

} // namespace

BENCHMARK(BM_xCalcCrc)->Arg(64)->Arg(4096)->Arg(1 << 20);
BENCHMARK(BM_zlibCrc32)->Arg(64)->Arg(4096)->Arg(1 << 20);
BENCHMARK(BM_xCalcFileCrc)->Arg(16 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_zlibFileCrc32)->Arg(16 << 20)->Unit(benchmark::kMillisecond);
CASINO_BENCH_RATIO(BM_xCalcCrc, BM_zlibCrc32);
CASINO_BENCH_RATIO(BM_xCalcFileCrc, BM_zlibFileCrc32);
CASINO_BENCH_MAIN();
