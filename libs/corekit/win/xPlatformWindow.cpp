// The main window and its messages over SDL2. SDL events are translated into
// the window messages of the framework by one table (TranslateEvent) and
// delivered through the window procedure of the registered class.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "corekit/win/Sdl.h"
#include "corekit/win/xPlatform.h"
#include "corekit/win/xWindowRegistry.h"

struct SPlatformDC {
    SPlatformWindow* window;
};

struct SPlatformWindow {
    SDL_Window* sdl = nullptr;
    std::string title;
    SPlatformDC dc{this};
    bool dcTaken = false;
};

namespace {

struct TClass {
    bool registered = false;
    std::string name;
    TWindowProc proc = nullptr;
};

TClass s_class;
SPlatformWindow* s_window = nullptr; // the one main window of the process
std::deque<TWinMessage> s_queue;
std::string s_lastError;
std::string s_cRuntime = "libc.so.6";

bool VideoStarted()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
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
    default: return 0;
    }
}

SDL_Keycode SdlKey(uint32_t vk)
{
    for (SDL_Keycode k : {SDLK_BACKSPACE, SDLK_TAB, SDLK_RETURN, SDLK_LSHIFT, SDLK_LCTRL, SDLK_LALT, SDLK_PAUSE,
                          SDLK_CAPSLOCK, SDLK_ESCAPE, SDLK_SPACE, SDLK_PAGEUP, SDLK_PAGEDOWN, SDLK_END, SDLK_HOME,
                          SDLK_LEFT, SDLK_UP, SDLK_RIGHT, SDLK_DOWN, SDLK_INSERT, SDLK_DELETE, SDLK_KP_0})
        if (VirtualKey(k) == vk)
            return k;
    if (vk >= 'A' && vk <= 'Z')
        return SDLK_a + static_cast<SDL_Keycode>(vk - 'A');
    if (vk >= '0' && vk <= '9')
        return SDLK_0 + static_cast<SDL_Keycode>(vk - '0');
    if (vk >= XVK_F1 && vk < XVK_F1 + 12)
        return SDLK_F1 + static_cast<SDL_Keycode>(vk - XVK_F1);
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

void Queue(uint32_t message, uint32_t wParam, int32_t lParam)
{
    s_queue.push_back({s_window, message, wParam, lParam});
}

// Decodes UTF-8 text input into character messages; characters outside
// Latin-1 have no code in the framework's 8-bit texts and are dropped.
void QueueText(const char* text)
{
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
        if (extra == 0 && c <= 0xFF)
            Queue(XWM_CHAR, c, 1);
    }
}

// The translation table from SDL events to window messages.
void TranslateEvent(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_QUIT:
        // SDL follows a window's close request with a quit event; one close
        // message is enough.
        if (s_queue.empty() || s_queue.back().message != XWM_CLOSE)
            Queue(XWM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: Queue(XWM_CLOSE, 0, 0); break;
        case SDL_WINDOWEVENT_EXPOSED: Queue(XWM_PAINT, 0, 0); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: Queue(XWM_ACTIVATEAPP, 1, 0); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: Queue(XWM_ACTIVATEAPP, 0, 0); break;
        case SDL_WINDOWEVENT_MINIMIZED:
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
        uint32_t lParam = 1u | (static_cast<uint32_t>(e.key.keysym.scancode & 0xFF) << 16);
        if (e.type == SDL_KEYUP)
            lParam |= (1u << 30) | (1u << 31);
        else if (e.key.repeat)
            lParam |= (1u << 30);
        Queue(e.type == SDL_KEYDOWN ? XWM_KEYDOWN : XWM_KEYUP, vk, static_cast<int32_t>(lParam));
        if (e.type == SDL_KEYDOWN) {
            if (int c = ControlCharacter(e.key))
                Queue(XWM_CHAR, static_cast<uint32_t>(c), static_cast<int32_t>(lParam));
        }
        break;
    }
    case SDL_TEXTINPUT:
        QueueText(e.text.text);
        break;
    case SDL_MOUSEMOTION:
        Queue(XWM_SETCURSOR, 0, MakeLParam(XHTCLIENT, XWM_MOUSEMOVE));
        Queue(XWM_MOUSEMOVE, MouseFlags(e.motion.state), MakeLParam(e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        uint32_t message = 0;
        if (e.button.button == SDL_BUTTON_LEFT)
            message = down ? XWM_LBUTTONDOWN : XWM_LBUTTONUP;
        else if (e.button.button == SDL_BUTTON_RIGHT)
            message = down ? XWM_RBUTTONDOWN : XWM_RBUTTONUP;
        else if (e.button.button == SDL_BUTTON_MIDDLE)
            message = down ? XWM_MBUTTONDOWN : XWM_MBUTTONUP;
        if (message)
            Queue(message, MouseFlags(SDL_GetMouseState(nullptr, nullptr)), MakeLParam(e.button.x, e.button.y));
        break;
    }
    case SDL_MOUSEWHEEL: {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        uint32_t delta = static_cast<uint16_t>(static_cast<int16_t>(e.wheel.y * 120));
        Queue(XWM_MOUSEWHEEL, (delta << 16) | MouseFlags(SDL_GetMouseState(nullptr, nullptr)), MakeLParam(x, y));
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
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        s_lastError = SDL_GetError();
        return 0;
    }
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
    xPlatPublishWindow(window->title.c_str(), s_class.name.c_str());
    return window;
}

void xPlatDestroyWindow(XHWND window)
{
    if (!window)
        return;
    if (window->sdl)
        SDL_DestroyWindow(window->sdl);
    // Messages still queued for the window die with it.
    std::erase_if(s_queue, [&](const TWinMessage& m) { return m.window == window; });
    if (s_window == window) {
        s_window = nullptr;
        xPlatWithdrawWindow();
    }
    delete window;
}

void xPlatShowWindow(XHWND window, bool show)
{
    if (!window || !window->sdl)
        return;
    if (show)
        SDL_ShowWindow(window->sdl);
    else
        SDL_HideWindow(window->sdl);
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

long xPlatDefWindowProc(XHWND window, uint32_t message, uint32_t wParam, int32_t /*lParam*/)
{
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

long xPlatPeekMessage(TWinMessage* out)
{
    if (s_queue.empty() && VideoStarted()) {
        if (s_window && s_window->sdl && xPlatTakeRaiseRequest())
            SDL_RaiseWindow(s_window->sdl);
        SDL_Event e;
        while (SDL_PollEvent(&e))
            TranslateEvent(e);
    }
    if (s_queue.empty())
        return 0;
    *out = s_queue.front();
    s_queue.pop_front();
    return 1;
}

void xPlatPostQuitMessage(int32_t code)
{
    s_queue.push_back({nullptr, XWM_QUIT, static_cast<uint32_t>(code), 0});
}

void xPlatPostMessage(XHWND window, uint32_t message, uint32_t wParam, int32_t lParam)
{
    s_queue.push_back({window, message, wParam, lParam});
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
    case EPlatEvent::KeyUp:
        e.type = event.kind == EPlatEvent::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = id;
        e.key.state = event.kind == EPlatEvent::KeyDown ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = SdlKey(event.virtualKey);
        e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
        if (e.key.keysym.sym == SDLK_UNKNOWN)
            return 0;
        break;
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
