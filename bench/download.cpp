// The download client's throughput: one 100 MB file fetched from the
// loopback FTP site over TLS, by CDownloadClient driven as the client's
// loop drives it (Update, then a wait on its connections), and by the curl
// program fetching the same file from the same site in the same run.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CFtpSite.h"
#include "corekit/testing/ProcessGlobals.h"
#include "corekitcomm/CDownloadClient.h"
#include "corekitcomm/testing/TestPki.h"
#include "corekitcomm/xComm.h"

// POSIX leaves this declaration to the program; posix_spawn below needs it to hand curl this
// process's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// 104857600 bytes. It must stay a multiple of the 1 MiB block in Setup, which writes whole blocks:
// otherwise the file would come out larger than this and the size checks after each fetch would
// fail.
constexpr size_t kFileBytes = 100u << 20;
constexpr const char* kUser = "bench";
constexpr const char* kPassword = "bench-Password";

struct TSetup {
    std::string folder;
    std::string caFile;
    CFtpSite site;
    bool ready = false;
};

// Builds the site on the first call and returns the same object afterwards. If the start fails,
// ready stays false and the next call goes through the steps again, so callers must test ready
// before using the site.
TSetup& Setup()
{
    static TSetup setup;
    if (setup.ready)
        return setup;
    xEnsureProcessGlobals();
    xCommStartup(glb, sglb);
    static TTestPki pki = MakeTestPki();
    // Both contenders get the same CA: this library as PEM text here, curl as the ca.pem file
    // written below.
    xCommSetTrustPem(pki.caPem.c_str());
    setup.folder = (fs::current_path() / "download-bench").string();
    fs::remove_all(setup.folder);
    fs::create_directories(setup.folder + "/site");
    {
        // Bytes that do not repeat in short runs, so no layer can shortcut them.
        std::ofstream out(setup.folder + "/site/big.bin", std::ios::binary);
        std::vector<char> block(1u << 20);
        uint32_t state = 12345;
        // The generator's state carries over from block to block, so the 100 blocks are not copies
        // of one another.
        for (size_t written = 0; written < kFileBytes; written += block.size()) {
            for (char& c : block) {
                state = state * 1664525u + 1013904223u;
                c = static_cast<char>(state >> 24);
            }
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
        }
    }
    setup.caFile = setup.folder + "/ca.pem";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // curl reads it.
    std::ofstream(setup.caFile) << pki.caPem;
    TFtpSiteOptions options;
    options.root = setup.folder + "/site";
    options.users = {{kUser, kPassword}};
    if (!CFtpSite::WriteServerFiles(pki, setup.folder, options.certFile, options.keyFile)
        || !setup.site.Start(options)) {
        std::fprintf(stderr, "download bench: %s\n", setup.site.Error().c_str());
        return setup;
    }
    setup.ready = true;
    return setup;
}

// Uses a new client for each fetch, so connecting and logging in count towards the time, as they
// do for a new curl process. Succeeds only if the target ends up with the full size.
bool FetchWithClient(TSetup& setup, const std::string& target)
{
    std::unique_ptr<CDownloadClient> client(CDownloadClient::New(setup.site.Address().c_str()));
    if (!client || !client->Startup() || !client->Connect(setup.site.Address().c_str())
        || !client->SetLoginName(kUser) || !client->SetLoginPassword(kPassword))
        return false;
    bool queued = false;
    // A stalled transfer ends in failure after two minutes instead of hanging the benchmark; the
    // steady clock is unaffected by changes to the system time.
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (std::chrono::steady_clock::now() < end) {
        if (!client->Update())
            return false;
        // The queued flag makes sure the file is requested once, and it also tells the idle state
        // before the request from the one after it, which means the transfer is over.
        if (!queued && client->IsWaitingForUserCommands()) {
            client->SetDownloadSize(kFileBytes);
            if (!client->RetrieveFile(target.c_str(), "big.bin"))
                return false;
            queued = true;
        } else if (queued && !client->IsUserCommands()) {
            return fs::file_size(target) == kFileBytes;
        }
        client->Wait(20);
    }
    return false;
}

bool FetchWithCurl(TSetup& setup, const std::string& target)
{
    const std::string url = "ftp://" + setup.site.Address() + "/big.bin";
    const std::string login = std::string(kUser) + ":" + kPassword;
    // argv will point into these strings, so args must not be changed or destroyed before the
    // spawn. No shell is involved, so nothing needs quoting.
    std::vector<std::string> args = {CASINO_CURL, "--silent", "--show-error", "--ssl-reqd", "--cacert", setup.caFile,
                                     "--user", login, "--output", target, url};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    // The argument array must end with a null pointer.
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn does not search PATH, so CASINO_CURL has to name the program by its path.
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    // The exit code is meaningful only after a normal exit, and the size is looked up only once
    // curl has reported success.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && fs::file_size(target) == kFileBytes;
}

void BM_DownloadClient(benchmark::State& state)
{
    TSetup& setup = Setup();
    if (!setup.ready) {
        state.SkipWithError("the loopback FTP site did not start");
        return;
    }
    const std::string target = setup.folder + "/client.bin";
    for (auto _ : state) {
        // A full-size file left by the previous iteration would otherwise pass the size check even
        // if nothing was fetched. Removing a missing file is not an error.
        fs::remove(target);
        if (!FetchWithClient(setup, target)) {
            state.SkipWithError("the download failed");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
}

void BM_CurlProgram(benchmark::State& state)
{
    TSetup& setup = Setup();
    if (!setup.ready) {
        state.SkipWithError("the loopback FTP site did not start");
        return;
    }
    const std::string target = setup.folder + "/curl.bin";
    for (auto _ : state) {
        fs::remove(target);
        if (!FetchWithCurl(setup, target)) {
            state.SkipWithError("curl failed");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
}

// Wall time is used because curl's work happens in another process, which this process's processor
// time would miss. Three iterations move 314572800 bytes.
BENCHMARK(BM_DownloadClient)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CurlProgram)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
