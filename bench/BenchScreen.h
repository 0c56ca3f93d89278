#pragma once
// The off-screen screen of the window benchmarks: 800 x 600 at 24 bits,
// keeping what is drawn between frames, as the framework's screen with the
// benchmark's mouse and keyboard, and the window control made.
#include "corekit/SGlobals.h"
#include "corekit/base/CKeyboardBase.h"
#include "corekit/base/CMemScreen.h"
#include "corekit/base/CMouseBase.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/testing/ProcessGlobals.h"
#include "corekit/xShade.h"

// A keyboard that never types.
class CBenchQuietKeyboard : public CKeyboardBase {
public:
    void AddKeyToQueue(unsigned short, short, short) override { }
    void SetKeyState(unsigned short, short) override { }
};

// Makes the process globals when there are none yet, then `screen` the
// framework's screen with `mouse` and `keyboard`.
inline void xUseBenchScreen(CMemScreen& screen, CMouseBase& mouse, CKeyboardBase& keyboard)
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
}
