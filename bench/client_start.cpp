// The program casino in a real window under a virtual X server:
//   BM_StartToFirstFrame  wall time from starting the program until the
//                         launcher's first frame is on the screen (warm disk
//                         cache: the first, unmeasured start warms it);
//                         goal under 1 s.
//   BM_IdleCpu            the processor time the client idling on the
//                         launcher takes over 10 s at its 20 ms frame time,
//                         as a share of one core; goal under 2 %.
//   BM_PlayForFunToLobby  wall time from the click on "Play for fun" until
//                         the lobby's first frame (the file check of every
//                         staged game lies on the way); goal under 1 s.
//   BM_LobbyIdleCpu       the same in the lobby for fun (its news line
//                         scrolling, the alert text typed in, its music
//                         playing on SDL's dummy audio device).
// Build with -DCMAKE_BUILD_TYPE=Release -DCASINO_SANITIZE=OFF to measure.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "corekit/testing/xvfb/XvfbSession.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The launcher's "Play for fun" button face, at (298, 416) of the window.
constexpr long kProbeX = 298;
constexpr long kProbeY = 416;
// The lobby's first game button (blackjack's red).
constexpr long kLobbyProbeX = 80;
constexpr long kLobbyProbeY = 160;

bool Near(const uint8_t* p, int r, int g, int b)
{
    return std::abs(p[0] - r) < 24 && std::abs(p[1] - g) < 24 && std::abs(p[2] - b) < 24;
}

class CClientRun {
public:
    bool Start(std::string& reason)
    {
        if (!s_server) {
            s_server = std::make_unique<CXvfbSession>();
            if (!s_server->Start(reason)) {
                s_server.reset();
                return false;
            }
        }
        const std::string folder = fs::absolute("client_start_run").string();
        fs::remove_all(folder);
        fs::create_directories(folder + "/run");
        fs::permissions(folder + "/run", fs::perms::owner_all);
        // The whole staged folder, so that the file check finds its lists and
        // the games; the files the client writes are copies.
        for (const fs::directory_entry& entry : fs::directory_iterator(CASINO_STAGE_DIR)) {
            const std::string name = entry.path().filename().string();
            if (name == "cam.cas" || name == "games.txt")
                fs::copy_file(entry.path(), folder + "/" + name);
            else
                fs::create_symlink(entry.path(), folder + "/" + name);
        }
        setenv("CASINO_WORKDIR", folder.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (folder + "/run").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        const std::string program = std::string(CASINO_STAGE_DIR) + "/casino";
        char* argv[] = { const_cast<char*>(program.c_str()), nullptr };
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        const int spawned = posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            reason = "casino cannot start";
            return false;
        }
        return true;
    }
    // Polls the screen until the launcher shows; false after 30 s.
    bool WaitForLauncher() { return WaitFor(kProbeX, kProbeY, 233, 204, 134); }
    // Presses "Play for fun" and waits for the lobby's first game button;
    // seconds, when given, is the time from the release of the button (the
    // click takes effect on it) until the lobby shows.
    bool GoToLobby(double* seconds = nullptr)
    {
        const std::string y = std::to_string(m_top + 422);
        for (const std::vector<std::string>& step :
             { std::vector<std::string>{ "mousemove", std::to_string(m_left + 360), y },
               std::vector<std::string>{ "mousemove", std::to_string(m_left + 400), y },
               std::vector<std::string>{ "mousedown", "1" } }) {
            if (!Xdotool(step))
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        const auto click = Clock::now();
        if (!Xdotool({ "mouseup", "1" }) || !WaitFor(kLobbyProbeX, kLobbyProbeY, 163, 60, 63))
            return false;
        if (seconds)
            *seconds = std::chrono::duration<double>(Clock::now() - click).count();
        return true;
    }
    static bool Xdotool(std::vector<std::string> argv)
    {
        argv.insert(argv.begin(), "xdotool");
        return RunProgram(argv, 20000) == 0;
    }
    bool WaitFor(long px, long py, int r, int g, int b)
    {
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (Clock::now() < deadline) {
            long w = 0, h = 0;
            std::vector<uint8_t> rgb;
            std::string reason;
            if (Screenshot(w, h, rgb, reason)) {
                m_left = (w - 800) / 2;
                m_top = (h - 600) / 2;
                if (Near(&rgb[((m_top + py) * w + m_left + px) * 3], r, g, b))
                    return true;
            }
        }
        return false;
    }
    // User and system time of the program so far, in seconds.
    double CpuSeconds() const
    {
        std::ifstream in("/proc/" + std::to_string(m_pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t close = text.rfind(')');
        if (close == std::string::npos)
            return 0;
        std::istringstream fields(text.substr(close + 2));
        std::string field;
        unsigned long long utime = 0, stime = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i == 14)
                utime = std::stoull(field);
            if (i == 15)
                stime = std::stoull(field);
        }
        return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    ~CClientRun()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }

private:
    pid_t m_pid = -1;
    long m_left = 0;
    long m_top = 0;
    // One server for every run; stopped when the program ends.
    static std::unique_ptr<CXvfbSession> s_server;
};

std::unique_ptr<CXvfbSession> CClientRun::s_server;

void BM_StartToFirstFrame(benchmark::State& state)
{
    {
        // Warms the disk cache and the generated 15-bit lookups.
        CClientRun warm;
        std::string reason;
        if (!warm.Start(reason) || !warm.WaitForLauncher()) {
            state.SkipWithError(reason.empty() ? "no launcher" : reason.c_str());
            return;
        }
    }
    for (auto _ : state) {
        CClientRun run;
        std::string reason;
        const auto start = Clock::now();
        if (!run.Start(reason) || !run.WaitForLauncher()) {
            state.SkipWithError(reason.empty() ? "no launcher" : reason.c_str());
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The click on "Play for fun" until the lobby's first frame: the offline file
// check of every staged file lies on this road; goal under 1 s.
void BM_PlayForFunToLobby(benchmark::State& state)
{
    for (auto _ : state) {
        CClientRun run;
        std::string reason;
        if (!run.Start(reason) || !run.WaitForLauncher()) {
            state.SkipWithError(reason.empty() ? "no launcher" : reason.c_str());
            return;
        }
        double seconds = 0;
        if (!run.GoToLobby(&seconds)) {
            state.SkipWithError("no lobby");
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_PlayForFunToLobby)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The idle client's share of one core over 10 s, on the launcher or, with
// lobby, in the lobby for fun.
void IdleCpu(benchmark::State& state, bool lobby)
{
    for (auto _ : state) {
        CClientRun run;
        std::string reason;
        if (!run.Start(reason) || !run.WaitForLauncher()) {
            state.SkipWithError(reason.empty() ? "no launcher" : reason.c_str());
            return;
        }
        if (lobby && !run.GoToLobby()) {
            state.SkipWithError("no lobby");
            return;
        }
        std::this_thread::sleep_for(std::chrono::seconds(lobby ? 5 : 1));
        const double before = run.CpuSeconds();
        const auto start = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(10));
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        state.counters["cpu_percent_of_one_core"] = 100.0 * (run.CpuSeconds() - before) / wall;
    }
}
void BM_IdleCpu(benchmark::State& state)
{
    IdleCpu(state, false);
}
BENCHMARK(BM_IdleCpu)->Iterations(1)->Unit(benchmark::kSecond);

void BM_LobbyIdleCpu(benchmark::State& state)
{
    IdleCpu(state, true);
}
BENCHMARK(BM_LobbyIdleCpu)->Iterations(1)->Unit(benchmark::kSecond);

}
