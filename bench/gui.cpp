// The window manager's passes over 50 framed windows of 8 controls each on
// the off-screen screen at 800 x 600, in microseconds a pass: with nothing to
// redraw (the idle frame of every program; it must cost far below 1% of a
// 20 ms frame) and with one dirty rectangle that crosses several windows.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "corekit/base/CKeyboardBase.h"
#include "corekit/base/CMemScreen.h"
#include "corekit/base/CMouseBase.h"
#include "corekit/gui/CButton.h"
#include "corekit/gui/CStatic.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/CWindow.h"
#include "corekit/testing/ProcessGlobals.h"
#include "corekit/win/SGlobals.h"
#include "corekit/xShade.h"

namespace {

constexpr long kWindows = 50;
constexpr long kControls = 8;

class CStillMouse : public CMouseBase {
public:
    long Init() override { return 1; }
    void Put(long x, long y) { m_x = static_cast<int32_t>(x), m_y = static_cast<int32_t>(y); }
};

class CQuietKeyboard : public CKeyboardBase {
public:
    void AddKeyToQueue(unsigned short, short, short) override { }
    void SetKeyState(unsigned short, short) override { }
};

struct TDesk {
    CMemScreen screen;
    CStillMouse mouse;
    CQuietKeyboard keyboard;
    std::vector<std::unique_ptr<CWindow>> windows;
    std::vector<std::unique_ptr<CControlBase>> controls;
    char text[8] = "Bet";

    TDesk()
    {
        xEnsureProcessGlobals();
        screen.AddWindowVideoMode(800, 600, 24, -1);
        screen.InitModeRez(800, 600, 24, 1);
        PreCalcShade24();
        screen.SetPersistentMode(1);
        glb->activeScreen = &screen;
        glb->mouse = &mouse;
        glb->keyboard = &keyboard;
        glb->winCtrl->Create();
        for (long w = 0; w < kWindows; ++w) {
            auto window = std::make_unique<CWindow>();
            window->Create(w + 1, text, (w % 10) * 70, (w / 10) * 100, 200, 120,
                XWIN_TITLEBAR | XWIN_FRAME | XWIN_CLOSE | XWIN_BORDER);
            for (long c = 0; c < kControls; ++c) {
                std::unique_ptr<CControlBase> control;
                if (c % 2) {
                    auto button = std::make_unique<CButton>();
                    button->Create(c + 1, text, 10 + (c % 4) * 45, 10 + (c / 4) * 40, 40, 20, 0, CNTRL_EXTRUDED);
                    control = std::move(button);
                } else {
                    auto label = std::make_unique<CStatic>();
                    label->Create(text, 10 + (c % 4) * 45, 10 + (c / 4) * 40, 40, 20, 0);
                    control = std::move(label);
                }
                window->AddCntrl(control.get());
                controls.push_back(std::move(control));
            }
            glb->winCtrl->AddWindow(window.get(), nullptr, nullptr);
            windows.push_back(std::move(window));
        }
        mouse.Put(790, 590);
        // Everything drawn once: from here on a frame has nothing to do.
        for (int i = 0; i < 3; ++i) {
            screen.ClearBuffer();
            screen.FlipPage();
        }
    }
    ~TDesk()
    {
        glb->winCtrl->RemoveAll();
        for (auto& window : windows)
            window->Destroy();
        glb->activeScreen = nullptr;
        glb->mouse = nullptr;
        glb->keyboard = nullptr;
        DeleteShade();
    }
};

void BM_InputPassIdle(benchmark::State& state)
{
    TDesk desk;
    for (auto _ : state)
        SendMsgSys(3, 0, 0);
}
BENCHMARK(BM_InputPassIdle)->Unit(benchmark::kMicrosecond);

void BM_DrawPassIdle(benchmark::State& state)
{
    TDesk desk;
    for (auto _ : state)
        desk.screen.FlipPage();
}
BENCHMARK(BM_DrawPassIdle)->Unit(benchmark::kMicrosecond);

void BM_DrawPassOneDirtyRectangle(benchmark::State& state)
{
    TDesk desk;
    for (auto _ : state) {
        desk.screen.AddShadowArea(150, 150, 349, 279);
        desk.screen.FlipPage();
    }
}
BENCHMARK(BM_DrawPassOneDirtyRectangle)->Unit(benchmark::kMicrosecond);

} // namespace
