// One full frame of typical work on the off-screen screen at 800 x 600, in
// frames per second: the persistent background restored under what moved,
// a dozen moving 64 x 64 sprites (saved, drawn, restored), two textured
// quads (one plain, one filtered), and the frame presented through the blit
// list. A second case draws the whole background into every frame as well,
// the most a frame ever changes. BM_FrameRatio draws a 16-bit and a 24-bit
// frame in turn and reports how many times the 24-bit frame's time the
// 16-bit frame takes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "ThreadSeconds.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CMemScreen.h"
#include "corekit/base/CSprite.h"
#include "corekit/testing/ProcessGlobals.h"
#include "corekit/xShade.h"

namespace {

constexpr long kWidth = 800;
constexpr long kHeight = 600;
constexpr long kSprites = 12;
constexpr long kSpriteSide = 64;

// A picture in the mode's format with a pattern of the given seed.
std::unique_ptr<CBitmap> Picture(const SVmode& m, long width, long height, uint32_t seed)
{
    auto b = std::make_unique<CBitmap>();
    b->CreateRGB(width, height, m.depth, m.redBits, m.greenBits, m.blueBits, m.redShift, m.greenShift, m.blueShift, 0);
    for (long y = 0; y < height; ++y)
        for (long x = 0; x < width; ++x) {
            const TRGBA c(static_cast<uint8_t>(x * 3 + seed), static_cast<uint8_t>(y * 5 + seed * 7),
                static_cast<uint8_t>((x ^ y) + seed));
            b->PutPixel(x, y, &c);
        }
    return b;
}

struct TStage {
    CMemScreen screen;
    std::unique_ptr<CBitmap> background;
    std::unique_ptr<CBitmap> sheet;
    std::unique_ptr<CBitmap> texture;
    std::vector<std::unique_ptr<CSprite>> sprites;

    explicit TStage(long depth)
    {
        screen.AddWindowVideoMode(kWidth, kHeight, depth, -1);
        screen.InitModeRez(kWidth, kHeight, depth, 1);
        const SVmode& m = *screen.GetActiveMode();
        if (depth == 16) {
            Set16Bit(m.redShift, 8 - m.redBits, m.greenShift, 8 - m.greenBits, m.blueShift, 8 - m.blueBits);
            PreCalcShade();
        }
        PreCalcShade24();
        glb->activeScreen = &screen;
        screen.SetPersistentMode(1);
        background = Picture(m, kWidth, kHeight, 1);
        screen.DrawBitmapPersistent(background.get(), 0, 0, 0, 0, -1, -1, 0, 0);
        sheet = Picture(m, 4 * kSpriteSide, kSpriteSide, 5);
        texture = Picture(m, 128, 128, 9);
        screen.SetTexture(texture.get());
        for (long i = 0; i < kSprites; ++i) {
            sprites.push_back(std::make_unique<CSprite>());
            sprites.back()->Create(
                sheet.get(), nullptr, kSpriteSide, kSpriteSide, 40 + i * 60, 30 + i * 40, kSpriteAnimLoop, 2, 1);
        }
    }
    ~TStage()
    {
        sprites.clear();
        glb->activeScreen = nullptr;
        DeleteShade();
    }

    void Quad(long x, long y, long size, long filter)
    {
        const long one = 1L << 16;
        screen.SetPolygonMode(1, filter);
        screen.SetPolygon(2 * (x + size / 2), 2 * y, 0, 2 * (x + size), 2 * (y + size / 2), 0, 2 * (x + size / 2),
            2 * (y + size), 0, 2 * x, 2 * (y + size / 2), 0);
        screen.SetTextureCoords(0, 0, 127 * one, 0, 127 * one, 127 * one, 0, 127 * one);
        screen.DrawPolygonScreen(nullptr);
    }

    // One pass of the main loop's drawing: start the frame, let the program
    // draw, present.
    void Frame(long n, bool wholeBackground)
    {
        screen.ClearBuffer();
        if (wholeBackground)
            screen.DrawBitmapScreen(background.get(), 0, 0, 0, 0, -1, -1, 0, 0);
        for (long i = 0; i < kSprites; ++i) {
            const long step = (n + i * 7) % 120;
            sprites[i]->SetPosition(40 + i * 60 + (step < 60 ? step : 120 - step), 30 + i * 40);
        }
        Quad(100 + n % 200, 200, 160, 0);
        Quad(450, 150 + n % 100, 200, 1);
        screen.FlipPage();
    }
};

void BM_TypicalFrame(benchmark::State& state)
{
    xEnsureProcessGlobals();
    TStage stage(state.range(0));
    long n = 0;
    for (auto _ : state) {
        stage.Frame(n++, false);
        benchmark::ClobberMemory();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_WholeBackgroundFrame(benchmark::State& state)
{
    xEnsureProcessGlobals();
    TStage stage(state.range(0));
    long n = 0;
    for (auto _ : state) {
        stage.Frame(n++, true);
        benchmark::ClobberMemory();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FrameRatio(benchmark::State& state)
{
    xEnsureProcessGlobals();
    const bool wholeBackground = state.range(0) != 0;
    double sixteen = 0, twentyFour = 0;
    long n = 0;
    // One screen at a time: the tables of the 16-bit layout are process
    // globals, so each stage is built for its own frames (untimed).
    auto timeFrames = [&state, &n, wholeBackground](long depth) {
        state.PauseTiming();
        TStage stage(depth);
        state.ResumeTiming();
        const double t0 = ThreadSeconds();
        for (int i = 0; i < 20; ++i)
            stage.Frame(n + i, wholeBackground);
        benchmark::ClobberMemory();
        return 1e6 * (ThreadSeconds() - t0);
    };
    for (auto _ : state) {
        sixteen += timeFrames(16);
        twentyFour += timeFrames(24);
        n += 20;
    }
    const double frames = double(n);
    state.counters["frame16_us"] = sixteen / frames;
    state.counters["frame24_us"] = twentyFour / frames;
    state.counters["ratio16to24"] = twentyFour > 0 ? sixteen / twentyFour : 0;
}

} // namespace

BENCHMARK(BM_FrameRatio)->ArgName("whole")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypicalFrame)->ArgName("bits")->Arg(16)->Arg(24)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeBackgroundFrame)->ArgName("bits")->Arg(16)->Arg(24)->Unit(benchmark::kMicrosecond);
