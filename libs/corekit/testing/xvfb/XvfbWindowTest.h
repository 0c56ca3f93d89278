#pragma once
// The common ground of the tests that show the framework's 800 x 600 window
// on an X server of their own: the server, the window up and focused, the
// persistent screen with the window manager and a default font, and the
// means to drive and look at it (xdotool, the frame buffer as RGB rows).
//
//   class CMyTest : public CXvfbWindowTest {
//   public:
//       CMyTest() : CXvfbWindowTest({ "MyTitle", { "xrs", "pics" }, "sans12b.xbf" }) {}
//   };
//
// A derived SetUp calls this one first and stops when it skipped or failed
// (Ready()); a derived TearDown frees its windows and tables, then calls this
// one.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "corekit/base/CFont.h"
#include "corekit/base/CMsgSys.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/testing/xvfb/XvfbSession.h"

class CDibScreen;
class CDialog;

struct TXvfbWindowSetup {
    // The window's title: xdotool finds the window by it.
    const char* title = "";
    // Folders of the staged data the test's scratch folder links to, so that
    // relative names ("xrs/...", "pics/...") find them as a program would.
    std::vector<const char*> staged;
    // The window manager's default font, a file of the staged fonts folder.
    const char* font = "sans12.xbf";
    // The framework's clock follows real time instead of the fake clock
    // (games whose pauses and time-outs the test waits for).
    bool realClock = false;
};

class CXvfbWindowTest : public CGlobalsTest {
protected:
    explicit CXvfbWindowTest(TXvfbWindowSetup setup);
    void SetUp() override;
    void TearDown() override;

    // SetUp neither skipped nor failed.
    bool Ready() { return !IsSkipped() && !HasFatalFailure(); }

    // Runs xdotool with args; its exit status.
    static int Tool(std::vector<std::string> args);
    // Moves the pointer to a point of the picture.
    static void MoveTo(long x, long y);
    // A click at a point of the picture (button 1 the left, 3 the right):
    // move, press and release, with passes of Idle between them, so that
    // the window manager sees each.
    void ClickAt(long x, long y, int button = 1);
    // A tap at a point of the picture: the pointer moved there, then the
    // press and its release given at once (a touchpad's tap), so that the
    // program meets both in the same round of its input.
    void TapAt(long x, long y);
    // Moves the window so that the middle of its control lies at (x, y) of
    // the picture, as a player who drags a box by its title bar; false
    // without the window or the control.
    static bool PutControlAt(CDialog* window, long control, long x, long y);
    // A step's end for a window that slides away from where it stood (its
    // top at restY): true once it stands still elsewhere, two passes in the
    // same place; (*x, *y) follow where it stands.
    static std::function<bool()> CameToRest(CDialog* window, long restY, long* x, long* y);
    // A point of the picture on a control of the window where `where` holds
    // (a betting spot under it, say), scanned row by row; false when the
    // control has none or is missing.
    static bool PointOnControlWhere(
        CDialog* window, long control, const std::function<bool(long, long)>& where, long* x, long* y);
    // The passes between the steps of a click; a test whose tables run in
    // its own loop runs them here.
    virtual void Idle(int ms);

    // The frame buffer as RGB rows, 800 x 600.
    std::vector<uint8_t> Frame();
    // A static of a window as the player sees it: shown, holding the text,
    // and drawn: some pixels inside its frame on the screen are of the
    // text's colour (0xRRGGBB; a few steps off for the screen's depth).
    void ExpectLineShown(CDialog* dialog, long control, const std::string& text, uint32_t colour);

    CXvfbSession m_xvfb;
    CDibScreen* m_screen = nullptr;
    CFont m_font;

private:
    TXvfbWindowSetup m_setup;
};

// Runs a step at every input pass, before the window manager: after the
// screen took back its persistent picture, so what it draws shows this
// frame. The step gets the number of the pass, from 0.
class CPassHook : public CMsgSys {
public:
    explicit CPassHook(std::function<void(long)> step);
    explicit CPassHook(std::function<void()> step);
    ~CPassHook() override;
    CPassHook(const CPassHook&) = delete;
    CPassHook& operator=(const CPassHook&) = delete;
    long MsgHandler(unsigned long type, long, long) override;

private:
    std::function<void(long)> m_step;
    long m_pass = 0;
};
