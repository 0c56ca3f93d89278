#pragma once
// Support of the GUI tests: a mouse and a keyboard the test sets by hand,
// windows that record what reaches them, and a fixture with the window
// manager created over an off-screen screen.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "corekit/base/CKeyboardBase.h"
#include "corekit/base/CMouseBase.h"
#include "corekit/base/CMsgSys.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/CWindow.h"
#include "corekit/testing/FontTestFonts.h"
#include "corekit/testing/ScreenTestSupport.h"

// The pointer and buttons as the test puts them.
class CFakeMouse : public CMouseBase {
public:
    long Init() override { return 1; }
    void SetCursor(unsigned long id, long frame) override
    {
        CMouseBase::SetCursor(id, frame);
        lastCursor = id;
    }
    // buttons: bit 0 left, bit 1 right, bit 2 middle.
    void Put(long x, long y, long buttons)
    {
        m_x = static_cast<int32_t>(x);
        m_y = static_cast<int32_t>(y);
        UpdateButtons(buttons & 1, buttons & 2, buttons & 4);
    }
    unsigned long lastCursor = 0;
};

class CFakeKeyboard : public CKeyboardBase {
public:
    void AddKeyToQueue(unsigned short key, short flags, short /*addModifiers*/) override
    {
        PutEvent(key, static_cast<uint16_t>(flags));
    }
    void SetKeyState(unsigned short /*key*/, short /*down*/) override { }
    void Press(unsigned short key)
    {
        AddKeyToQueue(key, 1, 0);
        AddKeyToQueue(key, 0, 0);
    }
};

// One event as a window or a callback saw it.
struct TSeen {
    long who;
    long type;
    long a;
    long b;
    long value;
    bool operator==(const TSeen&) const = default;
};
std::ostream& operator<<(std::ostream& out, const TSeen& seen);

// A window that records every event (then routes it as any window does)
// and can answer the mouse itself.
class CRecordingWindow : public CWindow {
public:
    long GuiMsgHandler(long type, long a, long b, long value, void* data) override;
    std::vector<TSeen>* log = nullptr;
    // -1: route as a window does; else the answer to the mouse (type 8).
    long mouseAnswer = -1;
    std::function<void(long type)> onEvent;
};

// A control that records events and answers the mouse as told.
class CRecordingControl : public CControlBase {
public:
    long GuiMsgHandler(long type, long a, long b, long value, void* data) override;
    std::vector<TSeen>* log = nullptr;
    long mouseAnswer = 0;
    std::function<void(long type)> onEvent;
};

// Runs a function at the start of each input pass (before the window
// manager): the test's script of input.
class CInputScript : public CMsgSys {
public:
    explicit CInputScript(std::function<void(long pass)> step);
    ~CInputScript() override;
    long MsgHandler(unsigned long type, long a, long b) override;

private:
    std::function<void(long pass)> m_step;
    long m_pass = 0;
};

class CGuiTest : public CScreenTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A window registered with the manager (owned by the test).
    CRecordingWindow* AddWindow(long id, long x, long y, long w, long h, long flags, bool callback = true);
    // The ids of the registered windows, front to back.
    std::vector<long> Order();
    // Runs the input pass (as the screen's ClearBuffer does).
    void InputPass();
    void DrawPass();
    static void Callback(long type, long windowId, long controlId, long value, void* data);

    CFakeMouse m_mouse;
    CFakeKeyboard m_keyboard;
    CWinCtrl* m_manager = nullptr;
    std::vector<std::unique_ptr<CRecordingWindow>> m_windows;
    std::vector<TSeen> m_seen;
    static std::vector<TSeen>* s_callbacks;
    std::vector<TSeen> m_callbacks;
    TBoxFont m_font;
};

class CBMPPic;

// The GUI tests of scripts: the BMP picture type, and the test script with
// its pictures and the test font as its fonts in the working folder.
class CGuiScriptTest : public CGuiTest {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string Error();

    std::unique_ptr<CBMPPic> m_bmp;
};
