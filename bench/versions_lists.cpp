// Reading and writing a full-form module list of 2 000 modules with 20 000
// files (ten each, every second module also naming a shared file), in
// milliseconds per list.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "common/versions/CFVModuleHandler.h"
#include "common/versions/FVersionCallbacks.h"
#include "corekit/testing/ProcessGlobals.h"

namespace {

// Times a module list being parsed and being saved. Prepare builds the list in memory and writes
// it to the temporary file named by ListFile; both benchmarks call it first, and it does its work
// once per process. The read case then parses that file in every pass, while the write case loads
// it once, untimed, and saves it repeatedly to a second file.
constexpr long kModules = 2000;
constexpr long kFilesPerModule = 10;

// Removed when the program ends.
struct TListFile {
    std::string path = xTempFileName("bench_versions_", ".lst");
    ~TListFile() { std::remove(path.c_str()); }
};

// The path is chosen on the first call and then stays the same, so Prepare and both benchmarks
// meet at one file.
const std::string& ListFile()
{
    static const TListFile file;
    return file.path;
}

void Prepare()
{
    static bool done = false;
    if (done)
        return;
    xEnsureProcessGlobals();
    FVersion_SetDefaultCallbacks();
    CFVModuleHandler h;
    h.AddModule("Shared", "Files of several games", "Shared", "modules/Shared.zpk", 4096, 1, 2, 0);
    h.AddNormalFile("Shared", 1, "shared/cards.bmp", 1, 7, 1, 8, 1, "shared/cards.bmp.zpk", 1, 9, 1, 10);
    char name[64], file[96], packed[112];
    for (long m = 0; m < kModules; ++m) {
        std::snprintf(name, sizeof(name), "Game module %ld", m);
        std::snprintf(file, sizeof(file), "modules/game_%ld.zpk", m);
        // The product is cut to 32 bits and the factor is odd, so each module gets a different
        // value: module 1 has 2654435761, module 2 has 1013904226.
        h.AddModule(name, "A game of the casino", "Game", file, 100000 + m, static_cast<uint32_t>(m * 2654435761u),
                    1, m % 7 == 0);
        for (long f = 0; f < kFilesPerModule; ++f) {
            std::snprintf(file, sizeof(file), "games/g%ld/file_%ld.%s", m, f, f % 2 ? "xrs" : "bmp");
            std::snprintf(packed, sizeof(packed), "%s.zpk", file);
            h.AddNormalFile(name, 1, file, 1, static_cast<uint32_t>(m * 31 + f), 1, static_cast<uint32_t>(1000 + f), 1,
                            packed, 1, static_cast<uint32_t>(f * 17 + m), 1, static_cast<uint32_t>(500 + f));
        }
        // Even-numbered modules refer to the file the Shared module holds: 1000 references, but no
        // further normal file.
        if (m % 2 == 0)
            h.AddIndirectFile(name, "shared/cards.bmp");
    }
    if (!h.WriteModuleList(ListFile().c_str(), 1))
        std::abort();
    done = true;
}

void BM_ReadModuleList(benchmark::State& state)
{
    Prepare();
    for (auto _ : state) {
        // A new handler for each pass starts empty; making and destroying it is timed too.
        CFVModuleHandler h;
        if (!h.ReadModuleList(ListFile().c_str(), 1))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(h.GetNumNormalFiles());
    }
    // 2000 * 10 files plus the one in Shared: 20001.
    state.counters["files"] = kModules * kFilesPerModule + 1;
}
BENCHMARK(BM_ReadModuleList)->Unit(benchmark::kMillisecond);

void BM_WriteModuleList(benchmark::State& state)
{
    Prepare();
    CFVModuleHandler h;
    if (!h.ReadModuleList(ListFile().c_str(), 1))
        std::abort();
    const std::string out = xTempFileName("bench_versions_out_", ".lst");
    for (auto _ : state) {
        if (!h.WriteModuleList(out.c_str(), 1))
            state.SkipWithError("write failed");
    }
    std::remove(out.c_str());
}
BENCHMARK(BM_WriteModuleList)->Unit(benchmark::kMillisecond);

} // namespace
