// The card table at 800 x 600 on the off-screen screen, at 16 and 24 bits:
//  - a frame while all 52 cards of a deck fly between the shoe and eight
//    hands (every card drawn moving, with its shadow): the frame rate the
//    animated table can hold (at least 200 frames a second, a frame within
//    5 ms of the main loop's 20 ms);
//  - an idle pass of a dealt table (the card table's handler, the frame
//    presented and restored): what a table costs while nothing moves.
// Each frame is one pass of the main loop's drawing: the screen restores
// what the last frame drew, the card table draws, the frame is presented.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CMemScreen.h"
#include "corekit/testing/ProcessGlobals.h"
#include "corekit/win/CBMPPic.h"
#include "corekit/xShade.h"
#include "feltview/C3DMove.h"
#include "feltview/C3DMoveList.h"
#include "feltview/CCardTable.h"
#include "feltview/CObject.h"
#include "feltview/CPocket.h"
#include "feltview/testing/CardPainter.h"

namespace {

constexpr long kWidth = 800;
constexpr long kHeight = 600;
constexpr long kPockets = 8;
constexpr long kCards = 52;
constexpr long kFlightFrames = 240;

// Where card i of the deal lies: eight hands round the table's edge.
void Slot(long i, double* x, double* z, double* rz)
{
    const long hand = i % kPockets;
    const long k = i / kPockets;
    const double a = (hand - 3.5) * 0.33;
    *x = 3.2 * std::sin(a) + 0.22 * k * std::cos(a);
    *z = 2.6 - 2.9 * std::cos(a) + 0.22 * k * std::sin(a);
    *rz = -a * 57.29578 + 4.0 * (k - 3);
}

struct TTable {
    CMemScreen screen;
    std::unique_ptr<CBMPPic> bmp;
    std::unique_ptr<CBitmap> felt;
    CCardTable table;
    std::vector<std::unique_ptr<C3DMove>> moves;
    std::vector<std::unique_ptr<C3DMoveList>> lists;

    explicit TTable(long depth)
    {
        xEnterScratchFolder("feltview-bench");
        bmp = std::make_unique<CBMPPic>();
        screen.AddWindowVideoMode(kWidth, kHeight, depth, -1);
        screen.InitModeRez(kWidth, kHeight, depth, 1);
        const SVmode& m = *screen.GetActiveMode();
        if (depth == 16) {
            Set16Bit(m.redShift, 8 - m.redBits, m.greenShift, 8 - m.greenBits, m.blueShift, 8 - m.blueBits);
            PreCalcShade();
        }
        PreCalcShade24();
        glb->activeScreen = &screen;
        glb->updateTicks = 1;
        screen.SetPersistentMode(1);
        felt = feltest::PaintFelt(kWidth, kHeight);
        screen.MakeScreenFormat(felt.get(), 1);
        screen.DrawBitmapPersistent(felt.get(), 0, 0, 0, 0, -1, -1, 0, 0);
        feltest::SaveBmp(feltest::PaintCardSheet(72, 100).get(), "bench_cards.bmp");
        feltest::SaveBmp(feltest::PaintCardBack(72, 100).get(), "bench_back.bmp");
        table.Init(kPockets, 4, 13, 13);
        table.SetCardSize(72, 100);
        table.SetCardDimension(0.7, 1.0);
        table.LoadTextures("bench_cards.bmp", "bench_back.bmp");
        table.SetPersistent(felt.get());
        table.GetActiveCamera()->SetPosition(0, 5.2, -3.2);
        table.GetActiveCamera()->SetRotate(52, 0, 0);
        table.m_light.SetPosition(-3, 9, 3, -0.1);
        for (long i = 0; i < kCards; ++i)
            table.GetPocket(i % kPockets)->AddCard(i);
    }
    ~TTable() { glb->activeScreen = nullptr; }

    C3DMoveList* Flight(long i, bool out)
    {
        double x, z, rz;
        Slot(i, &x, &z, &rz);
        moves.push_back(std::make_unique<C3DMove>());
        C3DMove* m = moves.back().get();
        m->Init(nullptr, kFlightFrames);
        const double sx = out ? 0.0 : x, ex = out ? x : 0.0;
        const double sz = out ? 3.4 : z, ez = out ? z : 3.4;
        m->SetX(sx, 0, ex, 0);
        m->SetY(0, 0.8, 0, 0.8);
        m->SetZ(sz, 0, ez, 0);
        m->SetRotX(-90, 0, -90, 0);
        m->SetRotZ(out ? 0 : rz, 0, out ? rz : 0, 0);
        lists.push_back(std::make_unique<C3DMoveList>());
        lists.back()->Init(1, 1);
        lists.back()->AddMove(m);
        return lists.back().get();
    }
    CObject* CardObject(long i)
    {
        CObject* o = nullptr;
        table.GetPocket(i % kPockets)->GetCard(&o, i / kPockets + 1);
        return o;
    }
    // Every card on its way, out to the hands or back to the shoe.
    void Launch(bool out)
    {
        table.RemoveAllPolygons();
        moves.clear();
        lists.clear();
        for (long i = 0; i < kCards; ++i)
            table.StartAnim(Flight(i, out), CardObject(i));
    }
    void Frame()
    {
        screen.ClearBuffer();
        table.Handler();
        screen.FlipPage();
    }
};

void BM_AllCardsMoving(benchmark::State& state)
{
    xEnsureProcessGlobals();
    TTable t(state.range(0));
    // The cards pass through: nothing lands, every frame draws all 52.
    t.table.m_drawSwitch[kDrawTransient] = 1;
    bool out = true;
    t.Launch(out);
    for (auto _ : state) {
        if (!t.table.IsAnyPolyAnim())
            t.Launch(out = !out);
        t.Frame();
        benchmark::ClobberMemory();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_IdlePass(benchmark::State& state)
{
    xEnsureProcessGlobals();
    TTable t(state.range(0));
    // The deck dealt and landed.
    for (long i = 0; i < kCards; ++i)
        t.table.DrawLastFrame(t.Flight(i, true), t.CardObject(i));
    t.Frame();
    t.Frame();
    for (auto _ : state) {
        t.Frame();
        benchmark::ClobberMemory();
    }
}

void BM_DealLanding(benchmark::State& state)
{
    xEnsureProcessGlobals();
    TTable t(state.range(0));
    // A card's landing: drawn smoothed with its shadow into the persistent
    // picture and onto the screen.
    long i = 0;
    for (auto _ : state) {
        t.table.DrawLastFrame(t.Flight(i % kCards, true), t.CardObject(i % kCards));
        ++i;
        if (t.lists.size() > 512) {
            t.moves.clear();
            t.lists.clear();
        }
    }
}

} // namespace

BENCHMARK(BM_AllCardsMoving)->ArgName("bits")->Arg(16)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdlePass)->ArgName("bits")->Arg(16)->Arg(24)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DealLanding)->ArgName("bits")->Arg(16)->Arg(24)->Unit(benchmark::kMicrosecond);
