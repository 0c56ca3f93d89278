// The blackjack table's frames: both halves of a play-for-fun table with
// the table's window, panel, cards and chips on the off-screen screen at
// 800 x 600 (24 bits), playing scripted rounds (a seat, a bet, a hit, the
// dealer's play, the settlement and the cards gathered). Each frame is one
// pass of the plug-in's loop without its sleep: the framework's pass (the
// windows drawn, the frame presented), the server table's and the client
// table's. Reported: the slowest frame of a round and the mean frame, in
// milliseconds (every frame must stay within the loop's 20 ms), and the
// frame of the table at rest between rounds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CBlackJackClientTable.h"
#include "CBlackJackServerTable.h"
#include "common/CPlayerConnection.h"
#include "common/testing/CCheatDeck.h"
#include "common/testing/CScriptedDB.h"
#include "common/xTableItems.h"
#include "corekit/CFont.h"
#include "corekit/base/CKeyboardBase.h"
#include "corekit/ansi/CJPGPic.h"
#include "corekit/base/CMemScreen.h"
#include "corekit/base/CMouseBase.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/testing/ProcessGlobals.h"
#include "corekit/win/CBMPPic.h"
#include "corekit/win/SGlobals.h"
#include "corekit/win/xHandler.h"
#include "corekit/xShade.h"
#include "corekitcomm/xComm.h"

namespace {

namespace fs = std::filesystem;

class CStillMouse : public CMouseBase {
public:
    long Init() override { return 1; }
};

class CQuietKeyboard : public CKeyboardBase {
public:
    void AddKeyToQueue(unsigned short, short, short) override { }
    void SetKeyState(unsigned short, short) override { }
};

// Ten and six against a nine with an eight under it; the hit brings a five.
std::vector<long> RoundCards()
{
    return { 9, 5, 8, 7, 4 };
}

struct TTable {
    CMemScreen screen;
    CStillMouse mouse;
    CQuietKeyboard keyboard;
    CFont font;
    unsigned long player = 0;
    CBlackJackServerTable server;
    std::unique_ptr<CBlackJackClientTable> client;
    bool ok = false;

    TTable()
    {
        xEnsureProcessGlobals();
        // The start-up code's picture readers (they register themselves):
        // the table's pictures, fonts and cards are files.
        static CJPGPic jpegPictures;
        static CBMPPic bmpPictures;
        xEnterScratchFolder("blackjack-table-bench");
        for (const char* folder : { "xrs", "pics", "fonts", "sounds", "music" })
            if (!fs::exists(folder))
                fs::create_directory_symlink(fs::path(CASINO_STAGE_DIR) / folder, folder);
        if (!fs::exists("Xrs"))
            fs::create_directory_symlink(fs::path(CASINO_STAGE_DIR) / "xrs", "Xrs");
        screen.AddWindowVideoMode(800, 600, 24, -1);
        screen.InitModeRez(800, 600, 24, 1);
        PreCalcShade24();
        screen.SetPersistentMode(1);
        glb->activeScreen = &screen;
        glb->mouse = &mouse;
        glb->keyboard = &keyboard;
        glb->winCtrl->Create();
        font.Load("fonts/sans12.xbf", 0);
        glb->winCtrl->SetDefaultFont(&font);
        SetMinimumFrameTime(0);
        xCommDllSetGlobals(glb, sglb);
        fs::remove("c2user.db");
        player = xCreateTestUser("Ann", 1000000);
        static const long kBetLimits[kQjBetLimits] = { 5, 500, 10, 1000, 25, 2500 };
        static const long kTimeLimits[kQjTimeLimits] = { 20, 40 };
        server.SetBetLimits(kBetLimits);
        server.SetTimeLimits(kTimeLimits);
        server.SetShoe(new CCheatDeck(RoundCards()));
        server.SetLocalPlayer(player);
        if (!server.InitTable(1013, 0, 0, 0, 0))
            return;
        client = std::make_unique<CBlackJackClientTable>();
        client->SetPlayerId(player);
        if (!client->InitTable(1013, 0, 0, 0, 0))
            return;
        client->SetUserName("Ann");
        ok = Run([&] { return client->allocState == kAllocOfferSeats; }, 60000, nullptr)
            && client->SetWantToAllocSlot(3)
            && Run([&] { return client->IsOwnSeat(2) && client->clientState == kClientStateCheckBets; }, 60000,
                nullptr);
    }

    ~TTable()
    {
        if (client)
            client->ExitTable();
        client.reset();
        server.ExitTable();
        glb->winCtrl->RemoveAll();
        glb->activeScreen = nullptr;
        glb->mouse = nullptr;
        glb->keyboard = nullptr;
    }

    // Passes until done() (for at most `limitMs` of real time: the tables'
    // own waits run on the clock), each one timed into times.
    bool Run(const std::function<bool()>& done, int limitMs, std::vector<double>* times)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (std::chrono::steady_clock::now() < end) {
            if (done())
                return true;
            const auto start = std::chrono::steady_clock::now();
            xHandler();
            if (!server.ServerHandler() || !client->ClientHandler())
                return false;
            if (times)
                times->push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                                     .count());
        }
        return done();
    }

    // One round from the bet to the next round's bets; false when it stops.
    bool Round(std::vector<double>* times)
    {
        client->currentChip = 25;
        client->ChipClick(2, 1);
        client->FinishBet();
        if (!Run([&] { return client->gameState == QJDECIDE && client->hitStandShown && !client->animating; }, 60000,
                times))
            return false;
        client->OnControl(kQjWindowActions, kQjButtonHit);
        return Run([&] { return client->gameState == QJGETWIN; }, 60000, times)
            && Run([&] { return client->clientState == kClientStateCheckBets && !client->animating; }, 60000, times);
    }
};

TTable& Table()
{
    static TTable table;
    return table;
}

void BM_RoundFrames(benchmark::State& state)
{
    TTable& table = Table();
    if (!table.ok) {
        state.SkipWithError("the table did not start");
        return;
    }
    double slowest = 0;
    double sum = 0;
    size_t frames = 0;
    for (auto _ : state) {
        std::vector<double> times;
        if (!table.Round(&times)) {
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
BENCHMARK(BM_RoundFrames)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_RestFrame(benchmark::State& state)
{
    TTable& table = Table();
    if (!table.ok) {
        state.SkipWithError("the table did not start");
        return;
    }
    for (auto _ : state) {
        xHandler();
        table.server.ServerHandler();
        table.client->ClientHandler();
    }
}
BENCHMARK(BM_RestFrame)->Unit(benchmark::kMicrosecond);

} // namespace
