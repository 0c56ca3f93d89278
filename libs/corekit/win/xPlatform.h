#pragma once
// The platform layer: the only door from the framework to the operating
// system's window, input, clock and message-box services. Everything behind it
// lives in win/ (SDL2 and POSIX); everything above it speaks in the window
// messages and virtual-key codes the framework was written for.

#include <cstdint>

struct SPlatformWindow;
struct SPlatformDC;
using XHWND = SPlatformWindow*;
using XHDC = SPlatformDC*;

// Window message numbers the framework uses.
enum : uint32_t {
    XWM_SIZE = 5,
    XWM_PAINT = 15,
    XWM_CLOSE = 16,
    XWM_QUIT = 18,
    XWM_ERASEBKGND = 20,
    XWM_ACTIVATEAPP = 28,
    XWM_SETCURSOR = 32,
    XWM_KEYDOWN = 256,
    XWM_KEYUP = 257,
    XWM_CHAR = 258,
    XWM_SYSCOMMAND = 274,
    XWM_MOUSEMOVE = 512,
    XWM_LBUTTONDOWN = 513,
    XWM_LBUTTONUP = 514,
    XWM_LBUTTONDBLCLK = 515,
    XWM_RBUTTONDOWN = 516,
    XWM_RBUTTONUP = 517,
    XWM_MBUTTONDOWN = 519,
    XWM_MBUTTONUP = 520,
    XWM_MOUSEWHEEL = 522,
    XWM_QUERYNEWPALETTE = 783,
    XWM_PALETTECHANGED = 785,
};

// wParam values of XWM_SIZE and XWM_SYSCOMMAND, mouse button flags.
enum : uint32_t {
    XSIZE_RESTORED = 0,
    XSIZE_MINIMIZED = 1,
    XSIZE_MAXIMIZED = 2,
    XSC_MINIMIZE = 0xF020,
    XSC_MAXIMIZE = 0xF030,
    XSC_CLOSE = 0xF060,
    XSC_RESTORE = 0xF120,
    XMK_LBUTTON = 0x01,
    XMK_RBUTTON = 0x02,
    XMK_SHIFT = 0x04,
    XMK_CONTROL = 0x08,
    XMK_MBUTTON = 0x10,
    XHTCLIENT = 1,
};

// Virtual-key codes of the keys the framework names.
enum : uint32_t {
    XVK_LBUTTON = 0x01, XVK_RBUTTON = 0x02, XVK_MBUTTON = 0x04,
    XVK_BACK = 0x08, XVK_TAB = 0x09, XVK_RETURN = 0x0D, XVK_SHIFT = 0x10, XVK_CONTROL = 0x11,
    XVK_MENU = 0x12, XVK_PAUSE = 0x13, XVK_CAPITAL = 0x14, XVK_ESCAPE = 0x1B, XVK_SPACE = 0x20,
    XVK_PRIOR = 0x21, XVK_NEXT = 0x22, XVK_END = 0x23, XVK_HOME = 0x24, XVK_LEFT = 0x25,
    XVK_UP = 0x26, XVK_RIGHT = 0x27, XVK_DOWN = 0x28, XVK_SNAPSHOT = 0x2C, XVK_INSERT = 0x2D,
    XVK_DELETE = 0x2E, XVK_NUMPAD0 = 0x60, XVK_MULTIPLY = 0x6A, XVK_ADD = 0x6B,
    XVK_SUBTRACT = 0x6D, XVK_DECIMAL = 0x6E, XVK_DIVIDE = 0x6F, XVK_F1 = 0x70,
    XVK_NUMLOCK = 0x90, XVK_SCROLL = 0x91,
    XVK_OEM_1 = 0xBA, XVK_OEM_PLUS = 0xBB, XVK_OEM_COMMA = 0xBC, XVK_OEM_MINUS = 0xBD,
    XVK_OEM_PERIOD = 0xBE, XVK_OEM_2 = 0xBF, XVK_OEM_3 = 0xC0, XVK_OEM_4 = 0xDB,
    XVK_OEM_5 = 0xDC, XVK_OEM_6 = 0xDD, XVK_OEM_7 = 0xDE,
};

// One window message. wParam and lParam are 32-bit as on the original platform.
struct TWinMessage {
    XHWND window;
    uint32_t message;
    uint32_t wParam;
    int32_t lParam;
};

using TWindowProc = long (*)(XHWND window, uint32_t message, uint32_t wParam, int32_t lParam);

// --- clock -----------------------------------------------------------------
// Milliseconds of a monotonic clock, wrapping at 2^32.
uint32_t xPlatGetTime();
void xPlatSleep(uint32_t ms);
// Replace the clock and the sleep (tests drive the main loop with a fake
// clock); null restores the real one.
using TPlatClockFn = uint32_t (*)();
using TPlatSleepFn = void (*)(uint32_t ms);
void xPlatSetClock(TPlatClockFn clock, TPlatSleepFn sleep);

// --- window ----------------------------------------------------------------
// "Registering the window class" starts the video side of the platform.
long xPlatRegisterClass(const char* className, TWindowProc proc);
void xPlatUnregisterClass();
// A borderless top-level window; null on failure (reason in xPlatLastError).
XHWND xPlatCreateWindow(const char* title, int x, int y, int width, int height);
void xPlatDestroyWindow(XHWND window);
void xPlatShowWindow(XHWND window, bool show);
XHDC xPlatGetDC(XHWND window);
void xPlatReleaseDC(XHWND window, XHDC dc);
const char* xPlatWindowTitle(XHWND window);
void xPlatGetWindowRect(XHWND window, int* x, int* y, int* width, int* height);
// Default handling of a message nobody registered for.
long xPlatDefWindowProc(XHWND window, uint32_t message, uint32_t wParam, int32_t lParam);
// Calls the procedure of the window's class.
long xPlatDispatch(const TWinMessage& msg);
const char* xPlatLastError();

// --- messages --------------------------------------------------------------
// Takes the next pending message of the process (translating platform events
// first); 0 when none is waiting.
long xPlatPeekMessage(TWinMessage* out);
// Queues a quit message that ends the current xHandler pass with `code`.
void xPlatPostQuitMessage(int32_t code);
// Queues a message for delivery by the next pump.
void xPlatPostMessage(XHWND window, uint32_t message, uint32_t wParam, int32_t lParam);

// --- platform events for tests ----------------------------------------------
// Feeds a real platform event into the platform's own queue, so that the
// translation into window messages runs as it does for a person at the keys.
enum class EPlatEvent { Close, KeyDown, KeyUp, Text, MouseMove, MouseDown, MouseUp, Wheel,
                        FocusGained, FocusLost, Exposed, Minimized, Restored, Resized };
struct TPlatEvent {
    EPlatEvent kind;
    uint32_t virtualKey = 0;  // KeyDown/KeyUp
    const char* text = nullptr; // Text (UTF-8)
    int x = 0, y = 0;          // mouse position, wheel steps in y, new size
    int button = 1;            // 1 left, 2 middle, 3 right
};
long xPlatInjectEvent(XHWND window, const TPlatEvent& event);

// --- message box -------------------------------------------------------------
// Shows a modal message box; without a display the text goes to stderr.
void xPlatMessageBox(const char* text, const char* title);

// --- C runtime -----------------------------------------------------------------
// Whether the C runtime library of this platform can be loaded; the name is
// replaceable for tests.
long xPlatCRuntimeAvailable();
void xPlatSetCRuntimeName(const char* name);
