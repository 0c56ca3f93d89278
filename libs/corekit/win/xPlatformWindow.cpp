// The main window and its messages over SDL2. SDL events are translated into
// the window messages of the framework by one table (TranslateEvent) and
// delivered through the window procedure of the registered class. Key
// messages pass the keyboard hooks as the pump takes them, and the pump keeps
// the key and pointer state that the hooks and the mouse read.
#include <dlfcn.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "corekit/ansi/xWorkFolder.h"
#include "corekit/win/xPlatformInternal.h"
#include "corekit/win/xWindowRegistry.h"
#include "corekit/xLoopRest.h"

struct SPlatformHook {
    TKeyboardHook proc;
};

namespace {

struct TClass {
    bool registered = false;
    std::string name;
    TWindowProc proc = nullptr;
};

// A queued message and what the translation knew about it.
struct TQueued {
    TWinMessage msg;
    uint32_t sideKey = 0;  // key messages: the left or right virtual key
    uint8_t chars[2] = {}; // key messages: the characters the key produced
    int charCount = 0;
};

constexpr int kKeyStates = 256;
constexpr int kScancodes = SDL_NUM_SCANCODES;

TClass s_class;
SPlatformWindow* s_window = nullptr; // the one main window of the process
std::deque<TQueued> s_queue;
std::string s_lastError;
std::string s_cRuntime = "libc.so.6";

std::vector<SPlatformHook*> s_hooks; // oldest first
const TQueued* s_hooked = nullptr;   // the key message the hooks look at
bool s_keyHeld[kKeyStates] = {};
// The character each key produced when it went down, for its release.
uint8_t s_pressChar[kScancodes] = {};
uint32_t s_buttons = 0; // SDL button mask as of the events translated so far
int s_cursorX = 0;
int s_cursorY = 0;
uint16_t s_injectedMods = 0;
bool s_polled = false; // the platform's events were fetched in this round
// Rounds of the pump until the next look for a request to come forward: a
// look is a file system call, and a request may well wait a few frames.
constexpr int kRaiseLookRounds = 5;
int s_raiseLookIn = 0;
// Events held back to the next round: a release that follows its press
// within one round, and everything after it (see xPlatPeekMessage).
std::deque<SDL_Event> s_heldBack;
TPlatInputWaitFn s_inputWait = nullptr;
// A terminate signal: 0 none, 1 come and not yet queued, 2 queued as the
// close. A second signal ends the process at once, as if none was caught.
volatile sig_atomic_t s_terminate = 0;
constexpr int kTerminateSignals[] = { SIGTERM, SIGINT, SIGHUP };

extern "C" void OnTerminateSignal(int sig)
{
    if (s_terminate != 0) {
        signal(sig, SIG_DFL);
        raise(sig);
        return;
    }
    s_terminate = 1;
}

// The program hears a terminate signal as a close that cannot be asked about
// and ends on its own road (its files written, the tables left), instead of
// dying in the middle or, as SDL would have it, asking a question.
void CatchTerminateSignals(bool on)
{
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = on ? OnTerminateSignal : SIG_DFL;
    for (int sig : kTerminateSignals)
        sigaction(sig, &action, nullptr);
    s_terminate = 0;
}

bool VideoStarted()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

int16_t Signed16(int32_t value)
{
    return static_cast<int16_t>(value & 0xFFFF);
}

int32_t MakeLParam(int lo, int hi)
{
    return static_cast<int32_t>((static_cast<uint32_t>(hi & 0xFFFF) << 16) | static_cast<uint32_t>(lo & 0xFFFF));
}

// SDL key codes to the virtual-key codes the keyboard expects.
uint32_t VirtualKey(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z)
        return 'A' + static_cast<uint32_t>(key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return '0' + static_cast<uint32_t>(key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return XVK_F1 + static_cast<uint32_t>(key - SDLK_F1);
    if (key >= SDLK_F13 && key <= SDLK_F24)
        return XVK_F13 + static_cast<uint32_t>(key - SDLK_F13);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return XVK_NUMPAD0 + 1 + static_cast<uint32_t>(key - SDLK_KP_1);
    switch (key) {
    case SDLK_KP_0: return XVK_NUMPAD0;
    case SDLK_BACKSPACE: return XVK_BACK;
    case SDLK_TAB: return XVK_TAB;
    case SDLK_RETURN: case SDLK_KP_ENTER: return XVK_RETURN;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return XVK_SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return XVK_CONTROL;
    case SDLK_LALT: case SDLK_RALT: return XVK_MENU;
    case SDLK_PAUSE: return XVK_PAUSE;
    case SDLK_CAPSLOCK: return XVK_CAPITAL;
    case SDLK_ESCAPE: return XVK_ESCAPE;
    case SDLK_SPACE: return XVK_SPACE;
    case SDLK_PAGEUP: return XVK_PRIOR;
    case SDLK_PAGEDOWN: return XVK_NEXT;
    case SDLK_END: return XVK_END;
    case SDLK_HOME: return XVK_HOME;
    case SDLK_LEFT: return XVK_LEFT;
    case SDLK_UP: return XVK_UP;
    case SDLK_RIGHT: return XVK_RIGHT;
    case SDLK_DOWN: return XVK_DOWN;
    case SDLK_PRINTSCREEN: return XVK_SNAPSHOT;
    case SDLK_INSERT: return XVK_INSERT;
    case SDLK_DELETE: return XVK_DELETE;
    case SDLK_KP_MULTIPLY: return XVK_MULTIPLY;
    case SDLK_KP_PLUS: return XVK_ADD;
    case SDLK_KP_MINUS: return XVK_SUBTRACT;
    case SDLK_KP_PERIOD: return XVK_DECIMAL;
    case SDLK_KP_DIVIDE: return XVK_DIVIDE;
    case SDLK_NUMLOCKCLEAR: return XVK_NUMLOCK;
    case SDLK_SCROLLLOCK: return XVK_SCROLL;
    case SDLK_SEMICOLON: return XVK_OEM_1;
    case SDLK_EQUALS: return XVK_OEM_PLUS;
    case SDLK_COMMA: return XVK_OEM_COMMA;
    case SDLK_MINUS: return XVK_OEM_MINUS;
    case SDLK_PERIOD: return XVK_OEM_PERIOD;
    case SDLK_SLASH: return XVK_OEM_2;
    case SDLK_BACKQUOTE: return XVK_OEM_3;
    case SDLK_LEFTBRACKET: return XVK_OEM_4;
    case SDLK_BACKSLASH: return XVK_OEM_5;
    case SDLK_RIGHTBRACKET: return XVK_OEM_6;
    case SDLK_QUOTE: return XVK_OEM_7;
    case SDLK_LGUI: return XVK_LWIN;
    case SDLK_RGUI: return XVK_RWIN;
    case SDLK_APPLICATION: return XVK_APPS;
    case SDLK_KP_COMMA: return XVK_SEPARATOR;
    default:
        // Other keys that stand for a character (layouts beyond US English)
        // go as an OEM key; keys without a character have no virtual key.
        return (key & SDLK_SCANCODE_MASK) == 0 && key > 0 ? static_cast<uint32_t>(XVK_OEM_8) : 0u;
    }
}

// The left or right virtual key of a modifier key; 0 for other keys.
uint32_t SideKey(SDL_Keycode key)
{
    switch (key) {
    case SDLK_LSHIFT: return XVK_LSHIFT;
    case SDLK_RSHIFT: return XVK_RSHIFT;
    case SDLK_LCTRL: return XVK_LCONTROL;
    case SDLK_RCTRL: return XVK_RCONTROL;
    case SDLK_LALT: return XVK_LMENU;
    case SDLK_RALT: return XVK_RMENU;
    default: return 0;
    }
}

SDL_Keycode SdlKey(uint32_t vk)
{
    for (SDL_Keycode k : {SDLK_LSHIFT, SDLK_RSHIFT, SDLK_LCTRL, SDLK_RCTRL, SDLK_LALT, SDLK_RALT})
        if (SideKey(k) == vk)
            return k;
    for (SDL_Keycode k : {SDLK_BACKSPACE, SDLK_TAB, SDLK_RETURN, SDLK_LSHIFT, SDLK_LCTRL, SDLK_LALT, SDLK_PAUSE,
                          SDLK_CAPSLOCK, SDLK_ESCAPE, SDLK_SPACE, SDLK_PAGEUP, SDLK_PAGEDOWN, SDLK_END, SDLK_HOME,
                          SDLK_LEFT, SDLK_UP, SDLK_RIGHT, SDLK_DOWN, SDLK_INSERT, SDLK_DELETE, SDLK_KP_0,
                          SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4, SDLK_KP_5, SDLK_KP_6, SDLK_KP_7, SDLK_KP_8,
                          SDLK_KP_9, SDLK_KP_MULTIPLY, SDLK_KP_PLUS, SDLK_KP_MINUS, SDLK_KP_PERIOD, SDLK_KP_DIVIDE,
                          SDLK_NUMLOCKCLEAR, SDLK_SCROLLLOCK, SDLK_PRINTSCREEN, SDLK_LGUI, SDLK_RGUI,
                          SDLK_SEMICOLON, SDLK_EQUALS, SDLK_COMMA, SDLK_MINUS, SDLK_PERIOD, SDLK_SLASH,
                          SDLK_BACKQUOTE, SDLK_LEFTBRACKET, SDLK_BACKSLASH, SDLK_RIGHTBRACKET, SDLK_QUOTE})
        if (VirtualKey(k) == vk)
            return k;
    if (vk >= 'A' && vk <= 'Z')
        return SDLK_a + static_cast<SDL_Keycode>(vk - 'A');
    if (vk >= '0' && vk <= '9')
        return SDLK_0 + static_cast<SDL_Keycode>(vk - '0');
    if (vk >= XVK_F1 && vk < XVK_F1 + 12)
        return SDLK_F1 + static_cast<SDL_Keycode>(vk - XVK_F1);
    if (vk >= XVK_F13 && vk < XVK_F13 + 12)
        return SDLK_F13 + static_cast<SDL_Keycode>(vk - XVK_F13);
    return SDLK_UNKNOWN;
}

// Characters that Windows derives from key presses and SDL's text input does
// not carry: control keys and Ctrl+letter.
int ControlCharacter(const SDL_KeyboardEvent& key)
{
    switch (key.keysym.sym) {
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN: case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    default: break;
    }
    if ((key.keysym.mod & KMOD_CTRL) && key.keysym.sym >= SDLK_a && key.keysym.sym <= SDLK_z)
        return 1 + (key.keysym.sym - SDLK_a);
    return 0;
}

uint32_t MouseFlags(uint32_t buttons)
{
    uint32_t flags = 0;
    if (buttons & SDL_BUTTON_LMASK)
        flags |= XMK_LBUTTON;
    if (buttons & SDL_BUTTON_RMASK)
        flags |= XMK_RBUTTON;
    if (buttons & SDL_BUTTON_MMASK)
        flags |= XMK_MBUTTON;
    SDL_Keymod mod = SDL_GetModState();
    if (mod & KMOD_SHIFT)
        flags |= XMK_SHIFT;
    if (mod & KMOD_CTRL)
        flags |= XMK_CONTROL;
    return flags;
}

TQueued& Queue(uint32_t message, uint32_t wParam, int32_t lParam)
{
    TQueued q;
    q.msg = {s_window, message, wParam, lParam};
    s_queue.push_back(q);
    return s_queue.back();
}

} // namespace

// Characters outside Latin-1 have no code in the framework's 8-bit texts.
std::string xPlatLatin1(const char* text)
{
    std::string out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        uint32_t c = *p++;
        int extra = 0;
        if (c >= 0xF0) { c &= 0x07; extra = 3; }
        else if (c >= 0xE0) { c &= 0x0F; extra = 2; }
        else if (c >= 0xC0) { c &= 0x1F; extra = 1; }
        else if (c >= 0x80) continue;
        for (; extra > 0 && (*p & 0xC0) == 0x80; --extra)
            c = (c << 6) | (*p++ & 0x3F);
        if (extra == 0 && c <= 0xFF && c != 0)
            out.push_back(static_cast<char>(c));
    }
    return out;
}

namespace {

bool Headless();

void QueueText(const char* text)
{
    for (char c : xPlatLatin1(text))
        Queue(XWM_CHAR, static_cast<uint8_t>(c), 1);
}

// The translation table from SDL events to window messages. next is the
// event that follows (null at the end of the batch): a key press is followed
// by the text it typed, which is the key's character.
void TranslateEvent(const SDL_Event& e, const SDL_Event* next)
{
    switch (e.type) {
    case SDL_QUIT:
        // SDL follows a window's close request with a quit event; one close
        // message is enough.
        if (s_queue.empty() || s_queue.back().msg.message != XWM_CLOSE)
            Queue(XWM_CLOSE, Headless() ? kCloseUnasked : 0, 0);
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: Queue(XWM_CLOSE, Headless() ? kCloseUnasked : 0, 0); break;
        case SDL_WINDOWEVENT_EXPOSED:
            if (s_window)
                xPlatInvalidateWindow(s_window);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: Queue(XWM_ACTIVATEAPP, 1, 0); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: Queue(XWM_ACTIVATEAPP, 0, 0); break;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (s_window && s_window->fullScreen)
                xPlatDisplayLost();
            Queue(XWM_SYSCOMMAND, XSC_MINIMIZE, 0);
            Queue(XWM_SIZE, XSIZE_MINIMIZED, 0);
            break;
        case SDL_WINDOWEVENT_RESTORED: {
            int w = 0, h = 0;
            if (s_window && s_window->sdl)
                SDL_GetWindowSize(s_window->sdl, &w, &h);
            Queue(XWM_SYSCOMMAND, XSC_RESTORE, 0);
            Queue(XWM_SIZE, XSIZE_RESTORED, MakeLParam(w, h));
            break;
        }
        case SDL_WINDOWEVENT_MAXIMIZED: Queue(XWM_SIZE, XSIZE_MAXIMIZED, 0); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (s_window && s_window->fullScreen)
                xPlatDisplayLost();
            Queue(XWM_SIZE, XSIZE_RESTORED, MakeLParam(e.window.data1, e.window.data2));
            break;
        default: break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        uint32_t vk = VirtualKey(e.key.keysym.sym);
        if (vk == 0)
            break;
        int scancode = e.key.keysym.scancode;
        bool down = e.type == SDL_KEYDOWN;
        uint32_t lParam = 1u | (static_cast<uint32_t>(scancode & 0xFF) << 16);
        if (!down)
            lParam |= (1u << 30) | (1u << 31);
        else if (e.key.repeat)
            lParam |= (1u << 30);
        // The key's character: a control character, or the text the press
        // typed; a release gives the character of its press.
        int control = down ? ControlCharacter(e.key) : 0;
        uint8_t c = static_cast<uint8_t>(control);
        bool known = scancode >= 0 && scancode < kScancodes;
        if (down && control == 0 && next && next->type == SDL_TEXTINPUT) {
            std::string text = xPlatLatin1(next->text.text);
            if (text.size() == 1)
                c = static_cast<uint8_t>(text[0]);
        }
        if (!down && known)
            c = s_pressChar[scancode];
        if (known)
            s_pressChar[scancode] = down ? c : 0;
        TQueued& key = Queue(down ? XWM_KEYDOWN : XWM_KEYUP, vk, static_cast<int32_t>(lParam));
        key.sideKey = SideKey(e.key.keysym.sym);
        if (c != 0) {
            key.chars[0] = c;
            key.charCount = 1;
        }
        if (control != 0)
            Queue(XWM_CHAR, c, static_cast<int32_t>(lParam));
        break;
    }
    case SDL_TEXTINPUT:
        QueueText(e.text.text);
        break;
    case SDL_MOUSEMOTION:
        s_buttons = e.motion.state;
        Queue(XWM_SETCURSOR, 0, MakeLParam(XHTCLIENT, XWM_MOUSEMOVE));
        Queue(XWM_MOUSEMOVE, MouseFlags(s_buttons), MakeLParam(e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        // The state as of this event: a click may come with its release in
        // one batch, after which SDL's own state no longer shows it.
        if (e.button.button >= 1 && e.button.button <= 5) {
            if (down)
                s_buttons |= SDL_BUTTON(e.button.button);
            else
                s_buttons &= ~SDL_BUTTON(e.button.button);
        }
        uint32_t message = 0;
        if (e.button.button == SDL_BUTTON_LEFT)
            message = down ? XWM_LBUTTONDOWN : XWM_LBUTTONUP;
        else if (e.button.button == SDL_BUTTON_RIGHT)
            message = down ? XWM_RBUTTONDOWN : XWM_RBUTTONUP;
        else if (e.button.button == SDL_BUTTON_MIDDLE)
            message = down ? XWM_MBUTTONDOWN : XWM_MBUTTONUP;
        if (message)
            Queue(message, MouseFlags(s_buttons), MakeLParam(e.button.x, e.button.y));
        break;
    }
    case SDL_MOUSEWHEEL: {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        uint32_t delta = static_cast<uint16_t>(static_cast<int16_t>(e.wheel.y * 120));
        Queue(XWM_MOUSEWHEEL, (delta << 16) | MouseFlags(s_buttons), MakeLParam(x, y));
        break;
    }
    default:
        break;
    }
}

bool Headless()
{
    const char* driver = VideoStarted() ? SDL_GetCurrentVideoDriver() : nullptr;
    if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0))
        return true;
    const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
    return wanted && (std::strcmp(wanted, "dummy") == 0 || std::strcmp(wanted, "offscreen") == 0);
}

} // namespace

long xPlatRegisterClass(const char* className, TWindowProc proc)
{
    if (s_class.registered)
        return 0;
    // The framework draws the picture itself: the window's surface is copied
    // to the display as it is, without a 3D renderer in between.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        s_lastError = SDL_GetError();
        return 0;
    }
    CatchTerminateSignals(true);
    s_class.registered = true;
    s_class.name = className ? className : "";
    s_class.proc = proc;
    return 1;
}

void xPlatUnregisterClass()
{
    if (!s_class.registered)
        return;
    s_class = TClass{};
    s_queue.clear();
    std::fill(std::begin(s_keyHeld), std::end(s_keyHeld), false);
    std::fill(std::begin(s_pressChar), std::end(s_pressChar), 0);
    s_buttons = 0;
    s_injectedMods = 0;
    s_polled = false;
    s_heldBack.clear();
    CatchTerminateSignals(false);
    xPlatReleaseCursors();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

XHWND xPlatCreateWindow(const char* title, int x, int y, int width, int height)
{
    if (!s_class.registered || s_window)
        return nullptr;
    auto* window = new SPlatformWindow();
    window->title = title ? title : "";
    window->sdl = SDL_CreateWindow(window->title.c_str(), x, y, width, height, SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
    if (!window->sdl) {
        s_lastError = SDL_GetError();
        delete window;
        return nullptr;
    }
    s_window = window;
    xPlatX11Watch(window->sdl);
    xPlatPublishWindow(window->title.c_str(), s_class.name.c_str());
    // A request that came before the window is taken at its first round.
    s_raiseLookIn = 0;
    return window;
}

void xPlatDestroyWindow(XHWND window)
{
    if (!window)
        return;
    if (window->sdl)
        SDL_DestroyWindow(window->sdl);
    if (s_window == window)
        xPlatX11Forget();
    // Messages still queued for the window die with it.
    std::erase_if(s_queue, [&](const TQueued& q) { return q.msg.window == window; });
    if (s_window == window) {
        s_window = nullptr;
        xPlatWithdrawWindow();
    }
    delete window;
}

void xPlatShowWindow(XHWND window, bool show)
{
    xPlatShowWindowCmd(window, show ? XSW_SHOWDEFAULT : XSW_HIDE);
}

void xPlatShowWindowCmd(XHWND window, int command)
{
    if (!window || !window->sdl)
        return;
    switch (command) {
    case XSW_HIDE: SDL_HideWindow(window->sdl); break;
    case XSW_MINIMIZE: SDL_MinimizeWindow(window->sdl); break;
    case XSW_RESTORE:
        SDL_ShowWindow(window->sdl);
        SDL_RestoreWindow(window->sdl);
        break;
    default:
        if (!(SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_SHOWN)) {
            SDL_ShowWindow(window->sdl);
            // A window that appears has everything to paint.
            xPlatInvalidateWindow(window);
        }
        break;
    }
}

XHDC xPlatGetDC(XHWND window)
{
    if (!window || window->dcTaken)
        return nullptr;
    window->dcTaken = true;
    return &window->dc;
}

void xPlatReleaseDC(XHWND window, XHDC dc)
{
    if (window && dc == &window->dc)
        window->dcTaken = false;
}

const char* xPlatWindowTitle(XHWND window)
{
    return window ? window->title.c_str() : "";
}

void xPlatSetWindowTitle(XHWND window, const char* title)
{
    if (!window || !title)
        return;
    window->title = title;
    if (window->sdl)
        SDL_SetWindowTitle(window->sdl, title);
    // The register of our windows lists the title under which others find us.
    xPlatPublishWindow(title, s_class.name.c_str());
}

long xPlatSetWindowIcon(XHWND window, const uint8_t* rgba, int width, int height)
{
    // Desktops scale icons down; a larger picture only wastes their memory.
    constexpr int kMaxIconSide = 512;
    if (!window || !window->sdl || !rgba || width <= 0 || height <= 0 || width > kMaxIconSide
        || height > kMaxIconSide) {
        s_lastError = "no window or no usable icon picture";
        return 0;
    }
    // SDL copies the pixels into the window's icon: the surface only wraps
    // the caller's rows for the call.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32,
        width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) {
        s_lastError = SDL_GetError();
        return 0;
    }
    SDL_SetWindowIcon(window->sdl, icon);
    SDL_FreeSurface(icon);
    return 1;
}

void xPlatGetWindowRect(XHWND window, int* x, int* y, int* width, int* height)
{
    int px = 0, py = 0, w = 0, h = 0;
    if (window && window->sdl) {
        SDL_GetWindowPosition(window->sdl, &px, &py);
        SDL_GetWindowSize(window->sdl, &w, &h);
    }
    if (x) *x = px;
    if (y) *y = py;
    if (width) *width = w;
    if (height) *height = h;
}

void xPlatGetClientSize(XHWND window, int* width, int* height)
{
    xPlatGetWindowRect(window, nullptr, nullptr, width, height);
}

void xPlatSetWindowStyle(XHWND window, uint32_t style)
{
    if (!window || !window->sdl)
        return;
    window->style = style;
    bool framed = (style & (XWS_CAPTION | XWS_THICKFRAME)) != 0;
    SDL_SetWindowBordered(window->sdl, framed ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowResizable(window->sdl, (style & XWS_THICKFRAME) ? SDL_TRUE : SDL_FALSE);
}

uint32_t xPlatGetWindowStyle(XHWND window)
{
    return window ? window->style : 0;
}

void xPlatSetWindowPos(XHWND window, int x, int y, int width, int height, uint32_t flags)
{
    if (!window || !window->sdl)
        return;
    if (!(flags & XSWP_NOSIZE) && width > 0 && height > 0)
        SDL_SetWindowSize(window->sdl, width, height);
    if (!(flags & XSWP_NOMOVE))
        SDL_SetWindowPosition(window->sdl, x, y);
}

long xPlatGetSystemMetric(EPlatMetric metric)
{
    if (metric != EPlatMetric::ScreenWidth && metric != EPlatMetric::ScreenHeight)
        return 0;
    SDL_DisplayMode mode;
    if (!VideoStarted() || SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return 0;
    return metric == EPlatMetric::ScreenWidth ? mode.w : mode.h;
}

long xPlatGetDesktopDepth()
{
    SDL_DisplayMode mode;
    if (!VideoStarted() || SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return 0;
    return SDL_BITSPERPIXEL(mode.format);
}

void xPlatInvalidateWindow(XHWND window)
{
    if (!window || window->paintPending)
        return;
    window->paintPending = true;
    s_queue.push_back(TQueued{{window, XWM_PAINT, 0, 0}});
}

void xPlatUpdateWindow(XHWND window)
{
    if (!window || !window->paintPending)
        return;
    std::erase_if(s_queue, [&](const TQueued& q) { return q.msg.window == window && q.msg.message == XWM_PAINT; });
    if (s_class.proc)
        s_class.proc(window, XWM_PAINT, 0, 0);
    window->paintPending = false;
}

long xPlatHasUpdateRegion(XHWND window)
{
    return window && window->paintPending ? 1 : 0;
}

void xPlatBeginPaint(XHWND window)
{
    if (!window)
        return;
    long erased = s_class.proc ? s_class.proc(window, XWM_ERASEBKGND, 0, 0) : 0;
    if (!erased) {
        if (SDL_Surface* surface = xPlatWindowSurface(window))
            SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    }
    window->paintPending = false;
}

void xPlatEndPaint(XHWND window)
{
    if (window && window->sdl && xPlatWindowSurface(window)) {
        SDL_UpdateWindowSurface(window->sdl);
        window->copied.clear();
    }
}

SDL_Surface* xPlatWindowSurface(SPlatformWindow* window)
{
    if (!window || !window->sdl)
        return nullptr;
    SDL_Surface* surface = SDL_GetWindowSurface(window->sdl);
    if (!surface)
        s_lastError = SDL_GetError();
    return surface;
}

SPlatformWindow* xPlatMainWindow()
{
    return s_window;
}

void xPlatSetLastError(const std::string& text)
{
    s_lastError = text;
}

long xPlatDefWindowProc(XHWND window, uint32_t message, uint32_t wParam, int32_t /*lParam*/)
{
    if (message == XWM_PAINT) {
        xPlatBeginPaint(window);
        xPlatEndPaint(window);
        return 0;
    }
    if (message == XWM_SYSCOMMAND && window && window->sdl) {
        switch (wParam & 0xFFF0) {
        case XSC_CLOSE:
            return s_class.proc ? s_class.proc(window, XWM_CLOSE, 0, 0) : 0;
        case XSC_MINIMIZE:
            SDL_MinimizeWindow(window->sdl);
            return 0;
        case XSC_RESTORE:
            SDL_RestoreWindow(window->sdl);
            return 0;
        default:
            return 0;
        }
    }
    return 0;
}

long xPlatDispatch(const TWinMessage& msg)
{
    if (!s_class.proc)
        return 0;
    return s_class.proc(msg.window, msg.message, msg.wParam, msg.lParam);
}

const char* xPlatLastError()
{
    return s_lastError.c_str();
}

namespace {

// What taking a message from the queue changes: the key state and the
// keyboard hooks for key messages, the pointer for mouse messages. true when
// a hook swallowed the message.
bool Deliver(const TQueued& q)
{
    const TWinMessage& m = q.msg;
    if (m.message == XWM_KEYDOWN || m.message == XWM_KEYUP) {
        bool down = m.message == XWM_KEYDOWN;
        uint32_t vk = m.wParam;
        if (q.sideKey != 0)
            s_keyHeld[q.sideKey] = down;
        // A generic modifier is down while either of its sides is.
        if (q.sideKey != 0 && vk == XVK_SHIFT)
            s_keyHeld[vk] = s_keyHeld[XVK_LSHIFT] || s_keyHeld[XVK_RSHIFT];
        else if (q.sideKey != 0 && vk == XVK_CONTROL)
            s_keyHeld[vk] = s_keyHeld[XVK_LCONTROL] || s_keyHeld[XVK_RCONTROL];
        else if (q.sideKey != 0 && vk == XVK_MENU)
            s_keyHeld[vk] = s_keyHeld[XVK_LMENU] || s_keyHeld[XVK_RMENU];
        else if (vk < kKeyStates)
            s_keyHeld[vk] = down;
        // The newest hook first; a hook may remove itself or others.
        s_hooked = &q;
        std::vector<SPlatformHook*> hooks(s_hooks.rbegin(), s_hooks.rend());
        bool swallowed = false;
        for (SPlatformHook* hook : hooks) {
            if (std::find(s_hooks.begin(), s_hooks.end(), hook) == s_hooks.end())
                continue;
            if (hook->proc(XHC_ACTION, m.wParam, m.lParam) != 0) {
                swallowed = true;
                break;
            }
        }
        s_hooked = nullptr;
        return swallowed;
    }
    if (m.message >= XWM_MOUSEMOVE && m.message <= XWM_MBUTTONUP && m.window) {
        int wx = 0, wy = 0;
        xPlatGetWindowRect(m.window, &wx, &wy, nullptr, nullptr);
        s_cursorX = wx + Signed16(m.lParam);
        s_cursorY = wy + Signed16(m.lParam >> 16);
    }
    return false;
}

} // namespace

long xPlatPeekMessage(TWinMessage* out)
{
    for (;;) {
        // The platform's events are fetched once per round of the pump (a
        // round ends when no message is left): what the handlers cause, such
        // as the motion of a pointer they move, waits for the next round.
        if (s_queue.empty() && VideoStarted() && !s_polled) {
            s_polled = true;
            if (--s_raiseLookIn <= 0) {
                s_raiseLookIn = kRaiseLookRounds;
                if (s_window && s_window->sdl && xPlatTakeRaiseRequest())
                    SDL_RaiseWindow(s_window->sdl);
            }
            std::vector<SDL_Event> batch(s_heldBack.begin(), s_heldBack.end());
            s_heldBack.clear();
            SDL_Event e;
            while (SDL_PollEvent(&e))
                if (!xPlatX11Seen(e))
                    batch.push_back(e);
            // The framework reads the buttons and the pointer once a frame:
            // a press released within the same round (a tap, a quick click)
            // would never be seen held, a release followed by a move would
            // be seen away from where it happened, and a pointer that
            // arrives and presses in one round would be seen pressed where
            // it never was seen up (a box or button takes only a press that
            // begins over it). The frame takes the pointer before the keys:
            // a click that comes after typing in the round would act first
            // (take the focus from the edit typed in, press "Save" before
            // the name is whole). A button's change ends the round, and one
            // that follows a move or a key in the round starts the next;
            // what comes after waits for the next round, in order.
            size_t i = 0;
            bool moved = false;
            bool keyed = false;
            while (i < batch.size()) {
                const SDL_Event& event = batch[i];
                const bool button = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP;
                if (button && (moved || keyed))
                    break;
                moved = moved || event.type == SDL_MOUSEMOTION;
                keyed = keyed || event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_TEXTINPUT;
                TranslateEvent(event, i + 1 < batch.size() ? &batch[i + 1] : nullptr);
                ++i;
                if (button)
                    break;
            }
            s_heldBack.assign(batch.begin() + static_cast<std::ptrdiff_t>(i), batch.end());
            // A window destroyed from outside closes as the user's close
            // would: the program ends on its own road.
            if (s_window && xPlatX11Gone())
                Queue(XWM_CLOSE, kCloseUnasked, 0);
            if (s_terminate == 1) {
                s_terminate = 2;
                Queue(XWM_CLOSE, kCloseUnasked, 0);
            }
        }
        if (s_queue.empty()) {
            s_polled = false;
            return 0;
        }
        TQueued q = s_queue.front();
        s_queue.pop_front();
        if (Deliver(q))
            continue;
        *out = q.msg;
        return 1;
    }
}

long xPlatInputWakes()
{
    if (s_inputWait)
        return 1;
    // A display without its own wait makes SDL poll every millisecond, and a
    // test's clock does not move while the real one waits.
    if (!s_window || !s_window->sdl || !VideoStarted() || xPlatClockReplaced())
        return 0;
    // A held button sends nothing while it is held still, yet the frame
    // repeats what it holds down.
    if (SDL_GetMouseState(nullptr, nullptr) != 0)
        return 0;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0)
        return 0;
    // Open sockets are watched beside the display's connection.
    return xLoopDescriptorCount() == 0 || xPlatX11Descriptor() >= 0 ? 1 : 0;
}

void xPlatWaitForInput(uint32_t ms)
{
    if (!s_queue.empty() || !s_heldBack.empty())
        return;
    if (s_inputWait) {
        s_inputWait(ms);
        return;
    }
    if (!xPlatInputWakes()) {
        xPlatSleep(ms);
        return;
    }
    if (xLoopDescriptorCount() != 0) {
        // SDL's wait cannot watch the sockets: the display's connection is
        // watched with them, once what came on it already has been taken.
        SDL_FlushEvent(SDL_POLLSENTINEL);
        SDL_PumpEvents();
        SDL_FlushEvent(SDL_POLLSENTINEL);
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || xPlatX11Queued())
            return;
        xPlatWaitForDescriptors(xPlatX11Descriptor(), ms);
        return;
    }
    // The event stays queued for the next round of the pump. The wait may
    // leave the mark of a poll's end ahead of it, which would end that round
    // before the event.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
    SDL_FlushEvent(SDL_POLLSENTINEL);
}

void xPlatSetInputWait(TPlatInputWaitFn wait)
{
    s_inputWait = wait;
}

void xPlatPostQuitMessage(int32_t code)
{
    s_queue.push_back(TQueued{{nullptr, XWM_QUIT, static_cast<uint32_t>(code), 0}});
}

void xPlatPostMessage(XHWND window, uint32_t message, uint32_t wParam, int32_t lParam)
{
    s_queue.push_back(TQueued{{window, message, wParam, lParam}});
}

XHHOOK xPlatSetKeyboardHook(TKeyboardHook hook)
{
    if (!hook)
        return nullptr;
    auto* h = new SPlatformHook{hook};
    s_hooks.push_back(h);
    return h;
}

void xPlatUnhookKeyboard(XHHOOK hook)
{
    auto it = std::find(s_hooks.begin(), s_hooks.end(), hook);
    if (it == s_hooks.end())
        return;
    s_hooks.erase(it);
    delete hook;
}

int xPlatKeyToChars(uint32_t virtualKey, int32_t keyData, uint8_t out[2])
{
    if (!s_hooked || !out || s_hooked->msg.wParam != virtualKey || s_hooked->msg.lParam != keyData)
        return 0;
    for (int i = 0; i < s_hooked->charCount; ++i)
        out[i] = s_hooked->chars[i];
    return s_hooked->charCount;
}

long xPlatKeyHeld(uint32_t virtualKey)
{
    return virtualKey < kKeyStates && s_keyHeld[virtualKey] ? 1 : 0;
}

void xPlatGetCursorPos(int* x, int* y)
{
    if (x)
        *x = s_cursorX;
    if (y)
        *y = s_cursorY;
}

void xPlatSetCursorPos(int x, int y)
{
    s_cursorX = x;
    s_cursorY = y;
    if (s_window && s_window->sdl && VideoStarted()) {
        int wx = 0, wy = 0;
        SDL_GetWindowPosition(s_window->sdl, &wx, &wy);
        SDL_WarpMouseInWindow(s_window->sdl, x - wx, y - wy);
    }
}

long xPlatInjectEvent(XHWND window, const TPlatEvent& event)
{
    if (!window || !window->sdl || !VideoStarted())
        return 0;
    SDL_Event e;
    SDL_zero(e);
    Uint32 id = SDL_GetWindowID(window->sdl);
    switch (event.kind) {
    case EPlatEvent::Close:
    case EPlatEvent::FocusGained:
    case EPlatEvent::FocusLost:
    case EPlatEvent::Exposed:
    case EPlatEvent::Minimized:
    case EPlatEvent::Restored:
    case EPlatEvent::Resized:
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = id;
        e.window.event = event.kind == EPlatEvent::Close         ? SDL_WINDOWEVENT_CLOSE
                         : event.kind == EPlatEvent::FocusGained ? SDL_WINDOWEVENT_FOCUS_GAINED
                         : event.kind == EPlatEvent::FocusLost   ? SDL_WINDOWEVENT_FOCUS_LOST
                         : event.kind == EPlatEvent::Exposed     ? SDL_WINDOWEVENT_EXPOSED
                         : event.kind == EPlatEvent::Minimized   ? SDL_WINDOWEVENT_MINIMIZED
                         : event.kind == EPlatEvent::Restored    ? SDL_WINDOWEVENT_RESTORED
                                                                 : SDL_WINDOWEVENT_SIZE_CHANGED;
        e.window.data1 = event.x;
        e.window.data2 = event.y;
        break;
    case EPlatEvent::KeyDown:
    case EPlatEvent::KeyUp: {
        bool down = event.kind == EPlatEvent::KeyDown;
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = id;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = SdlKey(event.virtualKey);
        e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
        if (e.key.keysym.sym == SDLK_UNKNOWN)
            return 0;
        // The modifiers the injected keys hold, as SDL keeps them for real ones.
        uint16_t mod = 0;
        switch (e.key.keysym.sym) {
        case SDLK_LSHIFT: mod = KMOD_LSHIFT; break;
        case SDLK_RSHIFT: mod = KMOD_RSHIFT; break;
        case SDLK_LCTRL: mod = KMOD_LCTRL; break;
        case SDLK_RCTRL: mod = KMOD_RCTRL; break;
        case SDLK_LALT: mod = KMOD_LALT; break;
        case SDLK_RALT: mod = KMOD_RALT; break;
        default: break;
        }
        if (down)
            s_injectedMods |= mod;
        else
            s_injectedMods &= static_cast<uint16_t>(~mod);
        e.key.keysym.mod = s_injectedMods;
        break;
    }
    case EPlatEvent::Text:
        if (!event.text || std::strlen(event.text) >= sizeof(e.text.text))
            return 0;
        e.type = SDL_TEXTINPUT;
        e.text.windowID = id;
        std::strcpy(e.text.text, event.text);
        break;
    case EPlatEvent::MouseMove:
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = id;
        e.motion.x = event.x;
        e.motion.y = event.y;
        e.motion.state = event.held;
        break;
    case EPlatEvent::MouseDown:
    case EPlatEvent::MouseUp:
        e.type = event.kind == EPlatEvent::MouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = id;
        e.button.button = static_cast<Uint8>(event.button);
        e.button.state = event.kind == EPlatEvent::MouseDown ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = event.x;
        e.button.y = event.y;
        break;
    case EPlatEvent::Wheel:
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = id;
        e.wheel.y = event.y;
        break;
    }
    if (SDL_PushEvent(&e) < 0) {
        s_lastError = SDL_GetError();
        return 0;
    }
    return 1;
}

void xPlatMessageBox(const char* text, const char* title)
{
    if (!text)
        text = "";
    if (!title)
        title = "";
    std::fprintf(stderr, "%s: %s\n", title, text);
    xWriteProgramLog((std::string(title) + ": " + text).c_str());
    if (Headless())
        return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title, text, s_window ? s_window->sdl : nullptr);
}

long xPlatCRuntimeAvailable()
{
    void* handle = dlopen(s_cRuntime.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        handle = dlopen(s_cRuntime.c_str(), RTLD_LAZY);
    if (!handle)
        return 0;
    dlclose(handle);
    return 1;
}

void xPlatSetCRuntimeName(const char* name)
{
    s_cRuntime = name ? name : "libc.so.6";
}
