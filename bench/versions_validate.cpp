// The offline validation pass over an installation of 2 000 program files and
// scripts (dll, exe and xrs, 16 KiB each, in 200 modules), whose CRC-32 the
// pass reads on disk, in MB/s, against xCalcFileCrc over the same files.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/versions/CFVModuleHandler.h"
#include "common/versions/FVersionCallbacks.h"
#include "common/versions/FVersionValidate.h"
#include "corekit/CKCBL.h"
#include "corekit/testing/ProcessGlobals.h"
#include "corekit/xCrc.h"

namespace {

// Measures a validation pass over files on disk beside the bare CRC calculation over the same
// files. Prepare writes the files, the two module lists and the status list into a scratch folder,
// once per process, and records the file names in s_files. Both benchmarks open these by relative
// name, so the current folder must stay the scratch folder while they run.
constexpr long kModules = 200;
constexpr long kFilesPerModule = 10;
constexpr size_t kFileBytes = 16 * 1024;

std::vector<std::string> s_files;

// The installation is made in a scratch folder that goes when the program ends.
struct TScratch {
    std::filesystem::path folder;
    ~TScratch()
    {
        // With an error code, a folder that cannot be removed does not throw out of the destructor
        // at program exit. The path is still empty if Prepare never ran, and then nothing is
        // removed.
        std::error_code ec;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ec);
    }
} s_scratch;

void Prepare()
{
    // The filled name list doubles as the mark that the installation exists; a failed write
    // aborts, so no later call meets a half-made one.
    if (!s_files.empty())
        return;
    xEnsureProcessGlobals();
    xEnterScratchFolder("bench_versions_validate");
    s_scratch.folder = std::filesystem::current_path();
    FVersion_SetDefaultCallbacks();
    static const char* const s_extensions[] = {"dll", "exe", "xrs"};
    CFVModuleHandler list;
    CKCBL status;
    std::vector<uint8_t> bytes(kFileBytes);
    char module[32], name[64];
    for (long m = 0; m < kModules; ++m) {
        std::snprintf(module, sizeof(module), "game%ld", m);
        list.AddModule(module, "A game", "Game", nullptr, -1, 0, 1, 0);
        status.NewItem("modstatus", KSTRING, module, KLONG, 1, KEND);
        for (long f = 0; f < kFilesPerModule; ++f) {
            std::snprintf(name, sizeof(name), "g%ld_%ld.%s", m, f, s_extensions[f % 3]);
            // The content depends on the module and file numbers: file 3 of module 2 begins with
            // 17, 48, 79.
            for (size_t i = 0; i < bytes.size(); ++i)
                bytes[i] = static_cast<uint8_t>(i * 31 + m * 7 + f);
            if (!xWriteWholeFile(name, bytes.data(), bytes.size()))
                std::abort();
            uint32_t crc = 0;
            // The CRC is taken from the file just written, so the list entry below agrees with
            // what the pass reads from disk.
            xCalcFileCrc(name, &crc, kCrcPolynomial);
            const std::string packed = std::string(name) + ".zpk";
            list.AddNormalFile(module, 1, name, 1, crc, 1, kFileBytes, 1, packed.c_str(), 1, 1, 1, 1);
            s_files.push_back(name);
        }
    }
    // One list is saved under both names, so the two lists the pass is given hold the same
    // entries.
    if (!list.WriteModuleList("srvmap.lst", 1) || !list.WriteModuleList("filemap.lst", 1)
        || !status.Save("modstatus.lst"))
        std::abort();
}

void BM_OfflinePass(benchmark::State& state)
{
    Prepare();
    for (auto _ : state) {
        if (!FVersion_ValidateFiles("srvmap.lst", "filemap.lst", "modstatus.lst", 0, 0))
            state.SkipWithError("the pass failed");
    }
    // One pass counts 2000 * 16384 = 32768000 bytes. BM_CalcFileCrcAlone counts the same, so the
    // two rates compare directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(s_files.size() * kFileBytes));
}
BENCHMARK(BM_OfflinePass)->Unit(benchmark::kMillisecond);

void BM_CalcFileCrcAlone(benchmark::State& state)
{
    Prepare();
    for (auto _ : state) {
        for (const std::string& file : s_files) {
            uint32_t crc = 0;
            xCalcFileCrc(file.c_str(), &crc, kCrcPolynomial);
            benchmark::DoNotOptimize(crc);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(s_files.size() * kFileBytes));
}
BENCHMARK(BM_CalcFileCrcAlone)->Unit(benchmark::kMillisecond);

} // namespace
