// The program casino in a real window under a virtual X server:
//   BM_StartToFirstFrame  wall time from starting the program until the
//                         launcher's first frame is on the screen (warm disk
//                         cache: the first, unmeasured start warms it);
//                         goal under 1 s.
//   BM_IdleCpu            the processor time the client idling on the
//                         launcher takes at its 20 ms frame time, as a
//                         share of one core; goal under 1 %.
//   BM_PlayForFunToLobby  wall time from the click on "Play for fun" until
//                         the lobby's first frame (the file check of every
//                         staged game lies on the way); goal under 1 s;
//                         with an anchor stage, its time as anchor_ms.
//   BM_LobbyIdleCpu       the same in the lobby for fun (its news line
//                         scrolling, the alert text typed in, its music
//                         playing on SDL's dummy audio device).
//   BM_JoinTableIdleCpu   the same at blackjack's join table.
//   BM_TableIdleCpu/<m>   the same at a table of the game of module m,
//                         opened from its join table (no seat taken).
//   BM_RealMoneyLobbyIdleCpu  the same in the real-money lobby, logged in
//                         over TLS to the loopback casino and chat servers
//                         of the tests' peers (built with the tests).
//   Counters: cpu_percent, x_cpu_percent (the X server's share over the
//   same time), and stood_still (1 when the screen stood still while
//   measured, 0 where something keeps moving); with an anchor stage, the
//   same prefixed anchor_. The anchor stage (stage.anchor beside the stage,
//   a copy of an earlier one) is measured in turn with it, screen by screen.
//   The idle is measured as a player leaves the screen: CASINO_IDLE_SETTLE
//   seconds after it stood still (default 30), for CASINO_IDLE_SECONDS
//   (default 30); CASINO_IDLE_REPETITIONS runs of each (default 3).
// Build with -DCMAKE_BUILD_TYPE=Release -DCASINO_SANITIZE=OFF to measure.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "corekit/testing/xvfb/XvfbProgram.h"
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
// The real-money login's felt, and the lobby's wooden band.
constexpr long kLoginFeltX = 215, kLoginFeltY = 385;
constexpr long kWoodX = 60, kWoodY = 30;

// A program this benchmark started, ended and reaped (none: -1).
void EndProcess(pid_t pid)
{
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

// User and system time of a process so far, in seconds (0 when it is gone).
double ProcessCpuSeconds(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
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

// The X server this benchmark started (its child named Xvfb); -1 when none
// is found.
pid_t XServerPid()
{
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream in(entry.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t open = text.find('(');
        const size_t close = text.rfind(')');
        if (open == std::string::npos || close == std::string::npos || text.substr(open + 1, close - open - 1) != "Xvfb")
            continue;
        std::istringstream fields(text.substr(close + 2));
        std::string state;
        long parent = 0;
        if (fields >> state >> parent && parent == getpid())
            return static_cast<pid_t>(std::stol(name));
    }
    return -1;
}

long EnvSeconds(const char* name, long otherwise)
{
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : otherwise;
}

bool Near(const uint8_t* p, int r, int g, int b)
{
    return std::abs(p[0] - r) < 24 && std::abs(p[1] - g) < 24 && std::abs(p[2] - b) < 24;
}

class CClientRun {
public:
    // The program of the stage given (the build's own by default), with
    // the words given.
    bool Start(std::string& reason, const std::string& stage = CASINO_STAGE_DIR,
        const std::vector<std::string>& words = {})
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
        for (const fs::directory_entry& entry : fs::directory_iterator(stage)) {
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
        const std::string program = stage + "/casino";
        std::vector<char*> argv { const_cast<char*>(program.c_str()) };
        for (const std::string& word : words)
            argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        const int spawned = posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            reason = "casino cannot start";
            return false;
        }
        return true;
    }
    // Polls the screen until the launcher shows; false after 30 s.
    bool WaitForLauncher() { return WaitFor(kProbeX, kProbeY, 233, 204, 134); }
    // Once the real-money login stands: the player's name and password
    // typed into its fields, "Login", and the lobby's wooden band.
    bool LogInToLobby(const char* name, const char* password)
    {
        if (!WaitFor(kLoginFeltX, kLoginFeltY, 26, 74, 50))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        return Click(450, 254) && Xdotool({ "type", "--delay", "60", name }) && Click(450, 291)
            && Xdotool({ "type", "--delay", "60", password }) && Click(275, 348)
            && WaitFor(kWoodX, kWoodY, 84, 40, 15);
    }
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
    // A click at (x, y) of the window, the pointer coming from the side so
    // that the control sees it arrive.
    bool Click(long x, long y)
    {
        const std::string row = std::to_string(m_top + y);
        for (const std::vector<std::string>& step :
            { std::vector<std::string> { "mousemove", std::to_string(m_left + x - 30), row },
                std::vector<std::string> { "mousemove", std::to_string(m_left + x), row },
                std::vector<std::string> { "mousedown", "1" }, std::vector<std::string> { "mouseup", "1" } }) {
            if (!Xdotool(step))
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return true;
    }
    // The pointer off the window (the screen is larger), so that no control
    // is hovered and no motion reaches the program.
    static bool PointerAway() { return Xdotool({ "mousemove", "4", "4" }); }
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
    pid_t Pid() const { return m_pid; }
    // User and system time of the program so far, in seconds.
    double CpuSeconds() const { return ProcessCpuSeconds(m_pid); }
    ~CClientRun()
    {
        EndProcess(m_pid);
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

// The build's stage, and before it, where a folder named as the stage with
// ".anchor" appended holds another build's program, that anchor: each
// repetition measures both, so that a change is read beside its anchor under
// the same load. Pairs of stage and counter prefix.
std::vector<std::pair<std::string, std::string>> MeasuredStages()
{
    const std::string anchor = std::string(CASINO_STAGE_DIR) + ".anchor";
    std::vector<std::pair<std::string, std::string>> stages;
    if (fs::exists(anchor + "/casino"))
        stages.emplace_back(anchor, "anchor_");
    stages.emplace_back(CASINO_STAGE_DIR, "");
    return stages;
}

// The click on "Play for fun" until the lobby's first frame: the offline file
// check of every staged file lies on this road; goal under 1 s. The anchor's
// time is the counter anchor_ms.
void BM_PlayForFunToLobby(benchmark::State& state)
{
    double anchorSeconds = 0;
    for (auto _ : state) {
        for (const auto& [stage, prefix] : MeasuredStages()) {
            CClientRun run;
            std::string reason;
            if (!run.Start(reason, stage) || !run.WaitForLauncher()) {
                state.SkipWithError((prefix + (reason.empty() ? "no launcher" : reason)).c_str());
                return;
            }
            double seconds = 0;
            if (!run.GoToLobby(&seconds)) {
                state.SkipWithError((prefix + "no lobby").c_str());
                return;
            }
            if (prefix.empty())
                state.SetIterationTime(seconds);
            else
                anchorSeconds += seconds;
        }
    }
    if (anchorSeconds > 0)
        state.counters["anchor_ms"] = benchmark::Counter(1000 * anchorSeconds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlayForFunToLobby)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// --- the program at rest ------------------------------------------------------
//
// Each screen is reached as a player reaches it, the pointer is taken off
// the window, what moves in comes to rest (the screen stands still), and then the program's processor
// time over 10 s is its share of one core, on the anchor's program too where
// one stands beside the stage.

// One game's road from the lobby to an opened table of its own: the strip's
// steps on until its tile shows, the tile, its options window's "Open the
// table" (a point of its wood face) and a pixel that shows the table.
struct TTableRoad {
    const char* module;
    int forwardSteps;
    long tileX;
    long optionsX, optionsY;
    long tableX, tableY;
    int r, g, b;
};

constexpr long kTileRow = 210;
constexpr int kWood[3] = { 104, 52, 24 };

// A game joins the measure with its row here.
const TTableRoad kTableRoads[] = {
    { "qj", 0, 126, 268, 469, 20, 17, 104, 52, 24 },
    { "vq", 0, 262, 268, 457, 760, 14, 104, 52, 24 },
    { "qv", 0, 398, 268, 481, 760, 14, 104, 52, 24 },
    { "zqt", 0, 535, 268, 481, 758, 76, 104, 52, 24 },
    { "jz", 0, 671, 268, 481, 760, 14, 104, 52, 24 },
    { "wq", 1, 671, 300, 482, 135, 340, 230, 196, 106 },
    { "qk", 3, 671, 268, 423, 760, 14, 104, 52, 24 },
    { "vz", 4, 671, 300, 350, 420, 14, 104, 52, 24 },
    { "x3q", 5, 671, 300, 350, 415, 14, 24, 40, 104 },
    { "zw2", 6, 671, 300, 350, 415, 14, 96, 56, 22 },
    { "qf", 7, 671, 300, 350, 391, 14, 24, 52, 104 },
    { "q7", 8, 671, 300, 350, 105, 556, 104, 52, 24 },
};

enum class EScreen : uint8_t { Launcher, Lobby, JoinTable, Table, RealMoneyLobby };

// The lobby's forward arrow, the first table of a join table and the room
// digit's gold plate that shows a join table.
constexpr long kForwardX = 762, kForwardY = 216;
constexpr long kFirstTableX = 60, kFirstTableY = 215;
constexpr long kRoomDigitX = 400, kRoomDigitY = 20;

// The window as it stands, as a PPM picture at the path given, so that what
// was measured can be looked at.
void SaveWindow(const std::string& path)
{
    std::vector<uint8_t> rgb;
    long left = 0, top = 0;
    std::string reason;
    if (!CenteredWindowShot(800, 600, rgb, left, top, reason))
        return;
    std::ofstream out(path, std::ios::binary);
    out << "P6\n800 600\n255\n";
    out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
}

// A part of the window (x, y, width, height).
struct TWindowPart {
    long x, y, w, h;
};

constexpr TWindowPart kWholeWindow { 0, 0, 800, 600 };
// The panel's news line, through which a table's greeting runs.
constexpr TWindowPart kNewsLine { 310, 536, 180, 20 };

// Waits until `shots` pictures of `part` of the window, a second apart,
// are the same; false when they still differ after 20 s (a screen that never
// stands still, such as a machine's blinking lamps, is measured as it is).
bool WaitUntilStill(const TWindowPart& part = kWholeWindow, int shots = 2)
{
    std::vector<uint8_t> last;
    int same = 1;
    for (int tried = 0; tried < 20; ++tried) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        std::vector<uint8_t> rgb;
        long left = 0, top = 0;
        std::string reason;
        if (!CenteredWindowShot(800, 600, rgb, left, top, reason))
            return false;
        std::vector<uint8_t> cut;
        for (long y = part.y; y < part.y + part.h; ++y) {
            const auto row = rgb.begin() + (y * 800 + part.x) * 3;
            cut.insert(cut.end(), row, row + part.w * 3);
        }
        same = cut == last ? same + 1 : 1;
        if (same >= shots)
            return true;
        last = std::move(cut);
    }
    return false;
}

// The player the peers open an account for.
constexpr char kPlayer[] = "ann";
constexpr char kPassword[] = "s3cret-Pw";

// The tests' loopback casino server, user processes and chat server, in a
// fresh folder of their own (their database) for each run; the words that
// start the client against them. The client trusts their test authority.
class CLoopbackPeers {
public:
    bool Start(std::vector<std::string>& clientWords, std::string& reason)
    {
#ifdef CASINO_PEERS_PROGRAM
        const std::string folder = fs::absolute("client_start_peers").string();
        fs::remove_all(folder);
        fs::create_directories(folder);
        const std::vector<std::string> ports = SpawnPrinting(folder,
            { CASINO_PEERS_PROGRAM, CASINO_TLS_DIR "/server.pem", CASINO_TLS_DIR "/server.key", folder, "120", "0",
                "0", std::string(kPlayer) + ":" + kPassword },
            m_pid);
        if (ports.size() < 3)
            return reason = "the peers did not start", false;
        setenv("SSL_CERT_FILE", CASINO_TLS_DIR "/ca.pem", 1);
        clientWords = { "127.0.0.1", ports[0], "127.0.0.1", ports[2], "127.0.0.1", "1" };
        return true;
#else
        (void)clientWords;
        return reason = "built without the tests' peers", false;
#endif
    }
    ~CLoopbackPeers()
    {
        EndProcess(m_pid);
    }

private:
    pid_t m_pid = -1;
};

// The program of the stage on the screen, at rest: its share of one core in
// per cent, or a negative number with the reason; `still` tells whether the
// screen stood still. The window as measured is kept as `shot`.
double IdleShare(const std::string& stage, EScreen screen, const TTableRoad& road, const std::string& shot, bool& still,
    double& xShare, std::string& reason)
{
    CLoopbackPeers peers;
    CClientRun run;
    if (screen == EScreen::RealMoneyLobby) {
        std::vector<std::string> words;
        if (!peers.Start(words, reason) || !run.Start(reason, stage, words))
            return -1;
        if (!run.LogInToLobby(kPlayer, kPassword))
            return reason = "no real-money lobby", -1;
    } else {
        if (!run.Start(reason, stage) || !run.WaitForLauncher())
            return reason.empty() ? (reason = "no launcher", -1) : -1;
        if (screen != EScreen::Launcher && !run.GoToLobby())
            return reason = "no lobby", -1;
    }
    if (screen == EScreen::JoinTable || screen == EScreen::Table) {
        for (int step = 0; step < road.forwardSteps; ++step) {
            if (!run.Click(kForwardX, kForwardY))
                return reason = "no step on", -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        }
        if (!run.Click(road.tileX, kTileRow) || !run.WaitFor(kRoomDigitX, kRoomDigitY, 200, 154, 60))
            return reason = std::string("no join table of ") + road.module, -1;
    }
    if (screen == EScreen::Table) {
        if (!run.Click(kFirstTableX, kFirstTableY)
            || !run.WaitFor(road.optionsX, road.optionsY, kWood[0], kWood[1], kWood[2])
            || !CClientRun::Xdotool({ "key", "Return" })
            || !run.WaitFor(road.tableX, road.tableY, road.r, road.g, road.b))
            return reason = std::string("no table of ") + road.module, -1;
    }
    if (!CClientRun::PointerAway())
        return reason = "xdotool", -1;
    // The lobby's news line scrolls for ever; elsewhere what moves in (a
    // table's welcome line, a slide) has passed once two frames a second
    // apart are the same.
    still = false;
    if (screen == EScreen::Lobby || screen == EScreen::RealMoneyLobby)
        std::this_thread::sleep_for(std::chrono::seconds(5));
    else
        still = WaitUntilStill();
    // A machine's lamps never let its window stand: the measure starts once
    // the greeting has left the news line (three pictures of it alike, two
    // seconds, so that a pause between two messages does not count).
    if (screen == EScreen::Table && !still)
        WaitUntilStill(kNewsLine, 3);
    // While it is measured, the program's pid stands in idle_measured.pid,
    // for a profiler to attach to.
    {
        std::ofstream pid("idle_measured.pid");
        pid << run.Pid() << "\n";
    }
    std::this_thread::sleep_for(std::chrono::seconds(EnvSeconds("CASINO_IDLE_SETTLE", 30)));
    const pid_t xServer = XServerPid();
    const double before = run.CpuSeconds();
    const double xBefore = xServer > 0 ? ProcessCpuSeconds(xServer) : 0;
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(EnvSeconds("CASINO_IDLE_SECONDS", 30)));
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double share = 100.0 * (run.CpuSeconds() - before) / wall;
    xShare = xServer > 0 ? 100.0 * (ProcessCpuSeconds(xServer) - xBefore) / wall : -1;
    fs::remove("idle_measured.pid");
    SaveWindow(shot);
    return share;
}

// Goal: under 1 % of one core on every screen.
void IdleCpu(benchmark::State& state, const std::string& name, EScreen screen, const TTableRoad& road)
{
    std::string shot = "idle_" + name + ".ppm";
    for (char& c : shot)
        c = c == '/' ? '_' : c;
    const auto stages = MeasuredStages();
    for (auto _ : state) {
        for (const auto& [stage, prefix] : stages) {
            std::string reason;
            bool still = false;
            double xShare = -1;
            const double share = IdleShare(stage, screen, road, prefix + shot, still, xShare, reason);
            if (share < 0) {
                state.SkipWithError((prefix + reason).c_str());
                return;
            }
            state.counters[prefix + "cpu_percent"] = share;
            state.counters[prefix + "x_cpu_percent"] = xShare;
            state.counters[prefix + "stood_still"] = still ? 1 : 0;
        }
    }
}

// The launcher, the lobby for fun (its news line scrolling, its music
// playing on SDL's dummy audio device), blackjack's join table, and each
// game's first table opened (no seat taken).
const bool s_registered = [] {
    const auto add = [](const std::string& name, EScreen screen, const TTableRoad& road) {
        benchmark::RegisterBenchmark(
            name.c_str(), [name, screen, road](benchmark::State& state) { IdleCpu(state, name, screen, road); })
            ->Iterations(1)
            ->Repetitions(static_cast<int>(std::max(1L, EnvSeconds("CASINO_IDLE_REPETITIONS", 3))))
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kSecond);
    };
    add("BM_IdleCpu", EScreen::Launcher, kTableRoads[0]);
    add("BM_LobbyIdleCpu", EScreen::Lobby, kTableRoads[0]);
    add("BM_JoinTableIdleCpu", EScreen::JoinTable, kTableRoads[0]);
    for (const TTableRoad& road : kTableRoads)
        add(std::string("BM_TableIdleCpu/") + road.module, EScreen::Table, road);
#ifdef CASINO_PEERS_PROGRAM
    add("BM_RealMoneyLobbyIdleCpu", EScreen::RealMoneyLobby, kTableRoads[0]);
#endif
    return true;
}();

}
