#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The platform layer: the only door from the framework to the operating
// system's window, input, clock and message-box services. Everything behind it
// lives in win/ (SDL2 and POSIX); everything above it speaks in the window
// messages and virtual-key codes the framework was written for.

#include <cstdint>
#include <string>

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

// XWM_CLOSE's wParam when no one can answer a question about the close: a
// terminate signal, a window destroyed from outside, a window never shown
// (the dummy video driver). A user's close has 0.
constexpr uint32_t kCloseUnasked = 1;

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
    XVK_LWIN = 0x5B, XVK_RWIN = 0x5C, XVK_APPS = 0x5D, XVK_SEPARATOR = 0x6C, XVK_F13 = 0x7C,
    XVK_NUMLOCK = 0x90, XVK_SCROLL = 0x91,
    XVK_LSHIFT = 0xA0, XVK_RSHIFT = 0xA1, XVK_LCONTROL = 0xA2, XVK_RCONTROL = 0xA3, XVK_LMENU = 0xA4,
    XVK_RMENU = 0xA5,
    XVK_OEM_1 = 0xBA, XVK_OEM_PLUS = 0xBB, XVK_OEM_COMMA = 0xBC, XVK_OEM_MINUS = 0xBD,
    XVK_OEM_PERIOD = 0xBE, XVK_OEM_2 = 0xBF, XVK_OEM_3 = 0xC0, XVK_OEM_4 = 0xDB,
    XVK_OEM_5 = 0xDC, XVK_OEM_6 = 0xDD, XVK_OEM_7 = 0xDE, XVK_OEM_8 = 0xDF,
};

// One window message. wParam and lParam are 32-bit as on 32-bit Windows.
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

// Window styles: a window with none of them is a bare pop-up without
// decorations. The window manager of the desktop draws the decorations outside
// the client area, so the frame metrics of xPlatGetSystemMetric are 0.
enum : uint32_t {
    XWS_MAXIMIZEBOX = 0x00010000,
    XWS_MINIMIZEBOX = 0x00020000,
    XWS_THICKFRAME = 0x00040000,
    XWS_SYSMENU = 0x00080000,
    XWS_CAPTION = 0x00C00000,
    XWS_OVERLAPPEDWINDOW = XWS_CAPTION | XWS_SYSMENU | XWS_THICKFRAME | XWS_MINIMIZEBOX | XWS_MAXIMIZEBOX,
};

// Show commands of xPlatShowWindowCmd.
enum : int { XSW_HIDE = 0, XSW_SHOWNORMAL = 1, XSW_MINIMIZE = 6, XSW_RESTORE = 9, XSW_SHOWDEFAULT = 10 };

// Flags of xPlatSetWindowPos.
enum : uint32_t { XSWP_NOSIZE = 0x0001, XSWP_NOMOVE = 0x0002, XSWP_NOZORDER = 0x0004 };

enum class EPlatMetric { ScreenWidth, ScreenHeight, FrameX, FrameY, FixedFrameX, FixedFrameY, Caption };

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
void xPlatSetWindowTitle(XHWND window, const char* title);
// The picture the desktop shows for the window (task bar, switcher): width x
// height pixels of four bytes r, g, b, alpha, rows top to bottom. 0 (reason
// in xPlatLastError) without a window or with an empty or too large picture.
long xPlatSetWindowIcon(XHWND window, const uint8_t* rgba, int width, int height);
void xPlatGetWindowRect(XHWND window, int* x, int* y, int* width, int* height);
void xPlatGetClientSize(XHWND window, int* width, int* height);
void xPlatShowWindowCmd(XHWND window, int command);
void xPlatSetWindowStyle(XHWND window, uint32_t style);
uint32_t xPlatGetWindowStyle(XHWND window);
void xPlatSetWindowPos(XHWND window, int x, int y, int width, int height, uint32_t flags);
// Desktop size in pixels and the frame metrics (0 here).
long xPlatGetSystemMetric(EPlatMetric metric);
// Bits per pixel of the desktop.
long xPlatGetDesktopDepth();
// Marks the whole window for painting: a paint message follows.
void xPlatInvalidateWindow(XHWND window);
// Serves a pending paint at once (the paint message goes straight to the
// window procedure).
void xPlatUpdateWindow(XHWND window);
long xPlatHasUpdateRegion(XHWND window);
// Painting: BeginPaint erases the background (an erase message the window
// may handle; unhandled, the window turns black) and ends the pending paint;
// EndPaint shows the window's new contents.
void xPlatBeginPaint(XHWND window);
void xPlatEndPaint(XHWND window);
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
// Whether input can end a wait early: a window on a display that reports its
// events (or a wait a test put in place). Where it cannot, the main loop keeps
// to its frame.
long xPlatInputWakes();
// Waits up to ms for the next input event of the main window; returns at once
// when a message or an event is already waiting. Without a window that can
// wake it, this is the plain sleep.
void xPlatWaitForInput(uint32_t ms);
// Replaces the wait for input (tests stand in for the display); null
// restores the real one.
using TPlatInputWaitFn = void (*)(uint32_t ms);
void xPlatSetInputWait(TPlatInputWaitFn wait);
// Waits up to ms until the display's descriptor (-1: none) or one of the
// descriptors the loop watches (xWatchLoopDescriptor) can be read (or, one
// still connecting, written), has hung up or failed; what ended the wait. A
// watched descriptor that ends it is noted as work of the loop: whoever
// owns it takes its data in this pass, and one whose data stays does not
// turn the rests into a busy loop.
enum class EPlatWake { TimedOut, Display, Watched };
EPlatWake xPlatWaitForDescriptors(int display, uint32_t ms);

// --- keyboard ----------------------------------------------------------------
// A keyboard hook sees every key message of the main window as the pump takes
// it, before the window procedure does: code 0 for a message being removed
// from the queue, 3 for one that stays. keyData is the message's lParam (bit
// 31 set for a release). Returning 0 passes the event on to the next hook and
// to the window; the newest hook is asked first.
enum : int { XHC_ACTION = 0, XHC_NOREMOVE = 3 };
struct SPlatformHook;
using XHHOOK = SPlatformHook*;
using TKeyboardHook = long (*)(int code, uint32_t virtualKey, int32_t keyData);
XHHOOK xPlatSetKeyboardHook(TKeyboardHook hook);
void xPlatUnhookKeyboard(XHHOOK hook);
// The characters (8-bit) the key event being hooked produces under the
// keyboard's state and layout: 0, 1 or 2 of them in out.
int xPlatKeyToChars(uint32_t virtualKey, int32_t keyData, uint8_t out[2]);
// Whether the key (generic or left/right virtual key) is down, as of the key
// messages taken from the queue so far.
long xPlatKeyHeld(uint32_t virtualKey);

// --- clipboard ---------------------------------------------------------------
// The clipboard's text in the framework's 8-bit characters (characters beyond
// Latin-1 are dropped); 0 when it holds no text or cannot be read.
long xPlatGetClipboardText(XHWND window, std::string& out);
long xPlatSetClipboardText(const char* text);

// --- mouse pointer -------------------------------------------------------------
struct SPlatformCursor;
using XHCURSOR = SPlatformCursor*;
enum class EPlatCursor { Arrow, Hand, IBeam };
// The platform's own pointers; null when the platform has no such pointer.
XHCURSOR xPlatLoadCursor(EPlatCursor kind);
// A pointer from the program's resources; programs here carry none: null.
XHCURSOR xPlatLoadCursorResource(unsigned long id);
// Sets the pointer shown over the main window; null shows none.
void xPlatSetCursor(XHCURSOR cursor);
XHCURSOR xPlatGetCursor();
void xPlatShowCursor(bool show);
long xPlatCursorShown();
long xPlatMousePresent();
// The pointer in desktop coordinates: where the mouse message being delivered
// (or the last one) found it, or where xPlatSetCursorPos put it.
void xPlatGetCursorPos(int* x, int* y);
void xPlatSetCursorPos(int x, int y);

// --- pixel surfaces ------------------------------------------------------------
// A block of pixels the platform can show. Rows are width x bytes per pixel
// apart (no padding). 8 bits: palette indices; 16 bits: little-endian words
// by the masks; 24 bits: three bytes, the masks naming the channels of the
// little-endian 24-bit value (red 0xFF0000 keeps blue in the first byte).
struct SPlatformSurface;
using XHSURFACE = SPlatformSurface*;
struct TPlatPixelFormat {
    int bitsPerPixel;
    uint32_t redMask, greenMask, blueMask;
};
// Memory surfaces keep their pixels; display surfaces (the full-screen pages
// and the pictures kept beside them) are lost when the display is taken away
// and come back empty.
enum class ESurfaceKind { Memory, Display };
// null on failure (reason in xPlatLastError).
XHSURFACE xPlatCreateSurface(int width, int height, const TPlatPixelFormat& format, ESurfaceKind kind);
// Freeing the front page of a flip chain frees its back page too.
void xPlatFreeSurface(XHSURFACE surface);
// The first pixel and the row pitch; null while the surface is lost.
uint8_t* xPlatLockSurface(XHSURFACE surface, int* pitch);
void xPlatUnlockSurface(XHSURFACE surface);
void xPlatSurfaceSize(XHSURFACE surface, int* width, int* height, int* pitch);
// 8-bit surfaces: palette entries first .. first + count - 1, three bytes
// (red, green, blue) each.
long xPlatSetSurfaceColors(XHSURFACE surface, int first, int count, const uint8_t* rgb);
long xPlatSurfaceLost(XHSURFACE surface);
// Gets a lost surface back, its pixels cleared; 0 while the display is not
// ours (the window is minimised).
long xPlatRestoreSurface(XHSURFACE surface);
// Copies a block between surfaces of one format; with a key, source pixels
// of that value stay undrawn. 0 when either surface is lost.
long xPlatBltSurface(XHSURFACE dest, int dx, int dy, XHSURFACE source, int sx, int sy, int width, int height,
    const uint32_t* key);
// Display loss as the platform causes it when the player switches away; for
// tests of the repaint.
void xPlatLoseDisplaySurfaces();

// --- the window's picture -----------------------------------------------------
// Copies a block of a surface into the window (converted to the window's
// format); it shows at the next xPlatPresentWindow, which shows exactly the
// blocks copied since the last one. 0 when the window has no picture surface.
long xPlatBlitToWindow(XHWND window, XHSURFACE source, int sx, int sy, int width, int height, int dx, int dy);
long xPlatPresentWindow(XHWND window);
// What the window's picture holds at (x, y): red, green, blue.
long xPlatReadWindowPixel(XHWND window, int x, int y, uint8_t rgb[3]);

// --- full screen ------------------------------------------------------------------
struct TPlatDisplayMode {
    int width;
    int height;
};
// Whether a full-screen picture can be shown on this machine at all (checked
// before the video side starts) and now (a display is there).
long xPlatFullScreenSupported();
long xPlatFullScreenAvailable();
// Tests: a machine whose display refuses full screen.
void xPlatSetFullScreenRefused(bool refused);
// The display's sizes; 0 when none can be read.
long xPlatGetDisplayModes(TPlatDisplayMode* modes, int capacity, int* count);
// The window covers the display in that size; 0 on failure.
long xPlatEnterFullScreen(XHWND window, int width, int height);
void xPlatLeaveFullScreen(XHWND window);
// Two display surfaces of the window's full-screen picture: the front shows,
// the back is drawn; xPlatFlip makes them change places and shows the new
// front. 0 when a page is lost or the window cannot show it.
long xPlatCreateFlipChain(XHWND window, int width, int height, const TPlatPixelFormat& format, XHSURFACE* front,
    XHSURFACE* back);
long xPlatFlip(XHSURFACE front);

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
    uint32_t held = 0;         // MouseMove: buttons held (1 left, 2 middle, 4 right)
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

COREKIT_PUBLIC_END
