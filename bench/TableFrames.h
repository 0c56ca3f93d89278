#pragma once
// What the table benchmarks share: the off-screen screen a table's window
// draws on (800 x 600, 24 bits) with the staged pictures, fonts and sounds
// beside the working folder, the frames of a round timed one by one, and a
// frame of the table at rest.
//
//   struct TTable {
//       CTableBenchScreen stage { "my-table-bench" };
//       bool ok;
//       bool Frame();                              // xHandler + both tables
//       bool Round(std::vector<double>* times);    // one scripted round
//   };
//   void BM_RoundFrames(benchmark::State& s) { xBenchRoundFrames(s, Table()); }
//   void BM_RestFrame(benchmark::State& s) { xBenchRestFrame(s, Table()); }
//
// Needs CASINO_STAGE_DIR (the build's stage folder) and the staged data.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "BenchScreen.h"
#include "common/testing/CScriptedDB.h"
#include "corekit/ansi/CJPGPic.h"
#include "corekit/base/CFont.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/win/CBMPPic.h"
#include "corekit/xHandler.h"
#include "corekitcomm/xComm.h"

class CBenchStillMouse : public CMouseBase {
public:
    long Init() override { return 1; }
};

// The process globals, a scratch folder of this process with links to the
// staged data, the screen, a mouse that never moves, a keyboard that never
// types and the windows' default font. A table bench keeps one for the
// process's life, made before its tables.
class CTableBenchScreen {
public:
    explicit CTableBenchScreen(const char* scratch)
    {
        namespace fs = std::filesystem;
        xEnsureProcessGlobals();
        // The start-up code's picture readers (they register themselves):
        // the table's pictures, fonts and cards are files.
        static CJPGPic jpegPictures;
        static CBMPPic bmpPictures;
        xEnterScratchFolder(scratch);
        for (const char* folder : { "xrs", "pics", "fonts", "sounds", "music" })
            if (!fs::exists(folder))
                fs::create_directory_symlink(fs::path(CASINO_STAGE_DIR) / folder, folder);
        if (!fs::exists("Xrs"))
            fs::create_directory_symlink(fs::path(CASINO_STAGE_DIR) / "xrs", "Xrs");
        xUseBenchScreen(screen, mouse, keyboard);
        font.Load("fonts/sans12.xbf", 0);
        glb->winCtrl->SetDefaultFont(&font);
        xCommDllSetGlobals(glb, sglb);
        fs::remove("c2user.db");
    }

    ~CTableBenchScreen()
    {
        glb->winCtrl->RemoveAll();
        glb->activeScreen = nullptr;
        glb->mouse = nullptr;
        glb->keyboard = nullptr;
    }

    CTableBenchScreen(const CTableBenchScreen&) = delete;
    CTableBenchScreen& operator=(const CTableBenchScreen&) = delete;

    CMemScreen screen;
    CBenchStillMouse mouse;
    CBenchQuietKeyboard keyboard;
    CFont font;
};

// Frames of `frame` until done() (for at most limitMs of real time), each
// one timed into times (in ms) when given; false when a frame fails or the
// time runs out first.
template <class Done, class Frame>
bool xRunTableFrames(const Done& done, int limitMs, std::vector<double>* times, const Frame& frame)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (std::chrono::steady_clock::now() < end) {
        if (done())
            return true;
        const auto start = std::chrono::steady_clock::now();
        if (!frame())
            return false;
        if (times)
            times->push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return done();
}

// False (and the benchmark skipped) when the table did not start.
template <class Table> bool xTableStarted(benchmark::State& state, const Table& table)
{
    if (!table.ok)
        state.SkipWithError("the table did not start");
    return table.ok;
}

// A scripted round an iteration: the slowest frame of all the rounds and
// the mean frame (ms; every frame must stay within the loop's 20 ms) and the
// frames of a round.
template <class Table> void xBenchRoundFrames(benchmark::State& state, Table& table)
{
    if (!xTableStarted(state, table))
        return;
    double slowest = 0;
    double sum = 0;
    size_t frames = 0;
    for (auto _ : state) {
        std::vector<double> times;
        if (!table.Round(&times) || times.empty()) {
            state.SkipWithError("the round stopped");
            return;
        }
        for (double t : times)
            sum += t;
        frames += times.size();
        slowest = std::max(slowest, *std::max_element(times.begin(), times.end()));
    }
    state.counters["slowest_frame_ms"] = slowest;
    state.counters["mean_frame_ms"] = frames ? sum / static_cast<double>(frames) : 0;
    state.counters["frames_a_round"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}

// A frame of the table at rest between rounds an iteration (the time
// column, in us); also the slowest of them. This is the tables' own work of
// a frame only: the share of a core the program takes at rest (the loop's
// wake-ups, the presentation to X, the sound mixing) is measured on the
// real program, by client_start's BM_TableIdleCpu.
template <class Table> void xBenchRestFrame(benchmark::State& state, Table& table)
{
    if (!xTableStarted(state, table))
        return;
    double slowest = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        table.Frame();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        slowest = std::max(slowest, ms);
    }
    state.counters["slowest_rest_frame_ms"] = slowest;
}

// Both halves of a play-for-fun table on the bench's screen, run as the
// plug-in's loop runs them: the framework's pass, whose sleep moves the fake
// clock on to the next 20 ms frame, the server table's and the client
// table's. A server table about to act asks for no sleep at all; the real
// loop's frame still takes its own time then, here a millisecond. A game's
// bench derives, seats its player once `opened` and sets `ok`.
template <class TServer, class TClient> struct TTableFrames {
    static constexpr long kFrameMs = 20;
    static constexpr int kLimitMs = 60000;

    CTableBenchScreen stage;
    unsigned long player = 0;
    TServer server;
    std::unique_ptr<TClient> client;
    bool opened = false;
    bool ok = false;
    // The real time a Run may take.
    int limitMs = kLimitMs;

    // setUp prepares the server table (limits, deck, draw) before it opens;
    // one that returns false keeps the tables closed. The player `name` has
    // a million to play with.
    template <class SetUp>
    TTableFrames(const char* scratch, long tableId, const char* name, const SetUp& setUp)
        : stage(scratch)
    {
        FakeClock::Install();
        SetMinimumFrameTime(kFrameMs);
        SetUpdateTime(kFrameMs);
        glb->offlineLog = 1;
        player = xCreateTestUser(name, 1000000);
        if constexpr (std::is_same_v<std::invoke_result_t<const SetUp&, TServer&>, bool>) {
            if (!setUp(server))
                return;
        } else {
            setUp(server);
        }
        server.SetLocalPlayer(player);
        if (!server.InitTable(tableId, 0, 0, 0, 0))
            return;
        client = std::make_unique<TClient>();
        client->SetPlayerId(player);
        client->SetUserName(name);
        if (!client->InitTable(tableId, 0, 0, 0, 0))
            return;
        client->SetCreateMode(0);
        opened = true;
    }

    ~TTableFrames()
    {
        if (client)
            client->ExitTable();
        client.reset();
        server.ExitTable();
        FakeClock::Uninstall();
    }

    TTableFrames(const TTableFrames&) = delete;
    TTableFrames& operator=(const TTableFrames&) = delete;

    bool Frame()
    {
        const uint32_t start = FakeClock::Now();
        xHandler();
        const bool ran = server.ServerHandler() && client->ClientHandler();
        if (FakeClock::Now() == start)
            FakeClock::Advance(1);
        FakeClock::ClearSleeps();
        return ran;
    }

    bool Run(const std::function<bool()>& done, std::vector<double>* times)
    {
        return xRunTableFrames(done, limitMs, times, [this] { return Frame(); });
    }
};
