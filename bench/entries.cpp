// The text-entry controls' costs.
// - CMultiEdit::SetTextBuffer breaking a log of 2000 lines (about 130 KB,
//   each line wrapped by width) into lines, in milliseconds a load: a chat
//   or game log is filled this way in one frame, which lasts 20 ms.
// - One key in a multi-line CEdit holding 4000 characters of wrapped text,
//   in microseconds a key, typing a character and taking it back: each
//   change lays the whole text out again.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CFont.h"
#include "corekit/base/CKeyboardBase.h"
#include "corekit/base/CMemScreen.h"
#include "corekit/gui/CEdit.h"
#include "corekit/gui/CMultiEdit.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/CWindow.h"
#include "corekit/testing/ProcessGlobals.h"
#include "corekit/xShade.h"

namespace {

struct TDesk {
    CMemScreen screen;
    CBitmap sheet;
    std::vector<TCharData> glyphs;
    CFont font;
    CWindow window;

    TDesk()
    {
        xEnsureProcessGlobals();
        screen.AddWindowVideoMode(800, 600, 24, -1);
        screen.InitModeRez(800, 600, 24, 1);
        PreCalcShade24();
        glb->activeScreen = &screen;
        glb->winCtrl->Create();
        sheet.CreateRGB(96 * 7, 12, 24, 8, 8, 8, 16, 8, 0, 0);
        const TRGBA ink(0, 0, 220);
        sheet.Fill(&ink);
        for (int16_t c = 0; c < 96; ++c)
            glyphs.push_back({ static_cast<int16_t>(c * 7), 0, static_cast<int16_t>(5 + c % 3) });
        glyphs.push_back({ 0, 0, -1 });
        font.SetFont(&sheet, glyphs.data(), 32, 12, 1);
        font.SetBasic('\r', kFontLineBreak, 14);
        glb->winCtrl->SetDefaultFont(&font);
        static char title[] = "Bench";
        window.Create(1, title, 0, 0, 800, 600, 0);
    }
};

TDesk& Desk()
{
    static TDesk* desk = new TDesk();
    return *desk;
}

std::string Log(long lines)
{
    std::string text;
    for (long i = 0; i < lines; ++i)
        text += "Player " + std::to_string(i % 7) + " bets 25 on red and the wheel spins to black seventeen\n";
    return text;
}

void BM_SetTextBufferOfALongLog(benchmark::State& state)
{
    Desk();
    std::string text = Log(2000);
    CMultiEdit log;
    static char empty[] = "";
    log.Create(1, empty, 0, 0, 300, 200, 256, CNTRL_EDITVSLIDER);
    for (auto _ : state) {
        benchmark::DoNotOptimize(log.SetTextBuffer(text.data(), 0));
        benchmark::DoNotOptimize(log.GetNumRows());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SetTextBufferOfALongLog)->Unit(benchmark::kMillisecond);

void BM_KeyInALongWrappedEdit(benchmark::State& state)
{
    TDesk& desk = Desk();
    CEdit edit;
    edit.Create(2, nullptr, 0, 0, 300, 200, 5000, CNTRL_MULTILINE);
    char* buffer = edit.AllocBuffer(5001);
    const std::string text = Log(60).substr(0, 4000);
    for (size_t i = 0; i < text.size(); ++i)
        buffer[i] = text[i] == '\n' ? '\r' : text[i];
    buffer[text.size()] = '\0';
    desk.window.AddCntrl(&edit);
    desk.window.SetFocus(&edit);
    TQueueChar end { XKEY_END, kKeyFlagDown };
    edit.GuiMsgHandler(kGuiKey, 0, 0, reinterpret_cast<long>(&end), nullptr);
    long code = 'x';
    for (auto _ : state) {
        TQueueChar key { static_cast<uint16_t>(code), kKeyFlagDown };
        edit.GuiMsgHandler(kGuiKey, 0, 0, reinterpret_cast<long>(&key), nullptr);
        code = code == 'x' ? static_cast<long>(XKEY_BSPACE) : 'x';
    }
    desk.window.RemoveCntrl(&edit);
}
BENCHMARK(BM_KeyInALongWrappedEdit)->Unit(benchmark::kMicrosecond);

} // namespace
