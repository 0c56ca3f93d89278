// The GUI's costs.
// - The window manager's passes over 50 framed windows of 8 controls each on
//   the off-screen screen at 800 x 600, in microseconds a pass: with nothing
//   to redraw (the idle frame of every program; it must cost far below 1% of
//   a 20 ms frame) and with one dirty rectangle that crosses several windows.
// - Loading a resource script of the client's size (hundreds of defines and
//   strings, thirty windows of controls with their look), as text and as a
//   packed "PRES" file, in milliseconds a load; and building one of its
//   windows as a dialog.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchScreen.h"
#include "corekit/CLzss.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/base/CMemScreen.h"
#include "corekit/base/CMouseBase.h"
#include "corekit/gui/CButton.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CStatic.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/CWindow.h"
#include "corekit/testing/ProcessGlobals.h"
#include "corekit/xShade.h"

namespace {

// Measures a desktop of windows that is built once per benchmark, and the reading of a generated
// resource script. TDesk creates the windows and their controls, adds them to the window manager
// in glb and runs three passes before any timing starts. Its destructor clears the global pointers
// again, so two desks must not overlap. TScripts writes one generated text to two temporary files,
// plain and packed, and LoadScript reads one of them anew in each iteration. BM_CreateDialog needs
// both: the script holds the dialog's definition, the desk the environment it is built in.
constexpr long kWindows = 50;
constexpr long kControls = 8;

// Its position is set by hand through Put, so movement of a real pointer cannot disturb the
// timings.
class CStillMouse : public CMouseBase {
public:
    long Init() override { return 1; }
    void Put(long x, long y) { m_x = static_cast<int32_t>(x), m_y = static_cast<int32_t>(y); }
};

struct TDesk {
    CMemScreen screen;
    CStillMouse mouse;
    CBenchQuietKeyboard keyboard;
    // The desk owns the windows and controls; the window manager and the windows are handed plain
    // pointers to them. These must therefore stay alive until the destructor's body has taken the
    // windows down.
    std::vector<std::unique_ptr<CWindow>> windows;
    std::vector<std::unique_ptr<CControlBase>> controls;
    char text[8] = "Bet";

    TDesk()
    {
        xUseBenchScreen(screen, mouse, keyboard);
        for (long w = 0; w < kWindows; ++w) {
            auto window = std::make_unique<CWindow>();
            // Ten columns 70 apart and five rows 100 apart, with windows 200 x 120, so neighbours
            // overlap. Window w = 37 lands at x = 7 * 70 = 490, y = 3 * 100 = 300.
            window->Create(w + 1, text, (w % 10) * 70, (w / 10) * 100, 200, 120,
                XWIN_TITLEBAR | XWIN_FRAME | XWIN_CLOSE | XWIN_BORDER);
            for (long c = 0; c < kControls; ++c) {
                std::unique_ptr<CControlBase> control;
                // Odd c makes a button and even c a label, four of each per window, in two rows of
                // four. For c = 6 the place is x = 10 + 2 * 45 = 100, y = 10 + 1 * 40 = 50.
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
        // The lowest row of windows starts at y = 400 and is 120 high, so it ends at 520 and the
        // pointer at y = 590 lies over none of them.
        mouse.Put(790, 590);
        // Everything drawn once: from here on a frame has nothing to do.
        for (int i = 0; i < 3; ++i) {
            screen.ClearBuffer();
            screen.FlipPage();
        }
    }
    // The manager lets go of the windows before they are destroyed, and the global pointers are
    // cleared last. The screen, mouse and keyboard are members, so they still exist while this
    // body runs.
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

// Sends one system message per iteration and presents no frame, which leaves the drawing to
// BM_DrawPassIdle.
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
        // Marked again before each flip, so every iteration has the same area to redraw. It meets
        // the windows in columns 0 to 4 (x from 0 to 280) of rows 1 and 2 (y from 100 and 200),
        // ten in all.
        desk.screen.AddShadowArea(150, 150, 349, 279);
        desk.screen.FlipPage();
    }
}
BENCHMARK(BM_DrawPassOneDirtyRectangle)->Unit(benchmark::kMicrosecond);

// A script of the client's size: what the main client's script holds.
std::string ClientSizedScript()
{
    std::string text = "; script\n{ = Defines\n";
    // The longest entry, a button in the last window, takes about 220 characters. A longer one
    // needs a larger buffer, because snprintf would cut it off without its closing brace.
    char line[256];
    for (int i = 0; i < 30; ++i) {
        std::snprintf(line, sizeof(line), "    IDW_WINDOW%d = %d\n", i, 3000 + i);
        text += line;
    }
    for (int i = 0; i < 300; ++i) {
        std::snprintf(line, sizeof(line), "    IDC_CONTROL%d = %d\n", i, 4000 + i);
        text += line;
    }
    text += "}\n{ = Strings\n";
    for (int i = 0; i < 400; ++i) {
        std::snprintf(line, sizeof(line), "    IDS_TEXT%d = %d, \"A line of text number %d, as the lobby shows it.\"\n", i,
            10000 + i, i);
        text += line;
    }
    text += "}\n{ = Values\n";
    for (int i = 0; i < 100; ++i) {
        std::snprintf(line, sizeof(line), "    VALUE%d = %d, %d\n", i, 20000 + i, i * 7);
        text += line;
    }
    text += "}\n{ = Colors\n";
    for (int i = 0; i < 40; ++i) {
        std::snprintf(line, sizeof(line),
            "    Scheme%d = \"%d 2 3 0\", \"4 5 6 0\", \"7 8 9 0\", \"1 2 3 0\", \"4 5 6 0\", \"7 8 9 0\", \"1 2 3 "
            "0\", "
            "\"4 5 6 0\"\n",
            i, i);
        text += line;
    }
    text += "}\n";
    for (int w = 0; w < 30; ++w) {
        std::snprintf(line, sizeof(line),
            "{ = Window, IDW_WINDOW%d\n    Create = \"Window %d\", 0, 0, 600, 400, "
            "XWIN_TITLEBAR|XWIN_FRAME|XWIN_CLOSE|XWIN_BORDER|XWIN_CENTER\n    FrameFlags = CNTRL_EXTRUDED\n",
            w, w);
        text += line;
        for (int c = 0; c < 10; ++c) {
            // Numbers the controls through all windows: window 29, control 9 gives 299, the last
            // of the 300 names defined above. More windows or controls need more defines. The
            // schemes used run from c to c + 3, at most Scheme12.
            const int id = w * 10 + c;
            std::snprintf(line, sizeof(line),
                "    { = %s, IDC_CONTROL%d\n        Create = \"Control %d\", %d, %d, 100, 24, %s%s\n"
                "        Colors = Scheme%d, Scheme%d, Scheme%d, Scheme%d\n        TextColor = \"250 240 200 0\"\n    "
                "}\n",
                c % 2 ? "Button" : "Static", id, id, 10 + (c % 4) * 120, 10 + (c / 4) * 40, c % 2 ? "XKEY_NONE, " : "",
                "CNTRL_EXTRUDED|CNTRL_CENTERV", c, c + 1, c + 2, c + 3);
            text += line;
        }
        text += "}\n";
    }
    return text;
}

struct TScripts {
    std::string text = xTempFileName("gui-bench-", ".xrs");
    std::string packed = xTempFileName("gui-bench-packed-", ".xrs");

    TScripts()
    {
        xEnsureProcessGlobals();
        const std::string script = ClientSizedScript();
        xWriteWholeFile(text, reinterpret_cast<const uint8_t*>(script.data()), script.size());
        CLzss lzss;
        // Goes in as the size of the text and comes back as the size of the packed body, so the
        // header must be built after the call.
        unsigned long length = static_cast<unsigned long>(script.size());
        char* body = lzss.CompressBuffer(script.data(), &length);
        std::vector<uint8_t> file = { 'P', 'R', 'E', 'S' };
        // Both sizes follow the four letters, packed size first, each with its lowest byte first:
        // 0x00012345 is stored as 45 23 01 00. The body thus starts at byte 12.
        for (uint32_t v : { static_cast<uint32_t>(length), static_cast<uint32_t>(script.size()) })
            for (int i = 0; i < 4; ++i)
                file.push_back(static_cast<uint8_t>(v >> (8 * i)));
        file.insert(file.end(), body, body + length);
        xFreeMem(body, __FILE__, __LINE__);
        xWriteWholeFile(packed, file.data(), file.size());
    }
    ~TScripts()
    {
        std::remove(text.c_str());
        std::remove(packed.c_str());
    }
};

// The CResData is created and destroyed inside the loop, so each iteration loads into an empty
// object and its teardown counts in the time.
void LoadScript(benchmark::State& state, bool packed)
{
    TScripts scripts;
    for (auto _ : state) {
        CResData script;
        if (!script.Load((packed ? scripts.packed : scripts.text).c_str()))
            state.SkipWithError(glb->error.GetError(nullptr));
    }
}

void BM_LoadScriptText(benchmark::State& state)
{
    LoadScript(state, false);
}
BENCHMARK(BM_LoadScriptText)->Unit(benchmark::kMillisecond);

void BM_LoadScriptPres(benchmark::State& state)
{
    LoadScript(state, true);
}
BENCHMARK(BM_LoadScriptPres)->Unit(benchmark::kMillisecond);

void BM_CreateDialog(benchmark::State& state)
{
    TScripts scripts;
    TDesk desk;
    CResData script;
    // Loaded once before the loop, so the timing covers the dialog's creation and destruction but
    // not the parsing.
    script.Load(scripts.text.c_str());
    for (auto _ : state) {
        CDialog dialog;
        // 3029 is IDW_WINDOW29 (3000 + 29), the last window of the generated script, with ten
        // controls.
        if (!dialog.Create(&script, 3029, nullptr, 0, nullptr))
            state.SkipWithError(glb->error.GetError(nullptr));
    }
}
BENCHMARK(BM_CreateDialog)->Unit(benchmark::kMicrosecond);

} // namespace
