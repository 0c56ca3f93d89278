// The main window's watch on an X display: a window that another client
// destroys is noticed (its DestroyNotify, or the first error a call on it
// brings) and the errors of the calls that still name it are taken here
// instead of ending the process, as Xlib's default handler would.
#include <dlfcn.h>

#include "corekit/win/xPlatformInternal.h"

#include <SDL_syswm.h>

namespace {

using TErrorHandler = int (*)(Display*, XErrorEvent*);
using TSetErrorHandler = TErrorHandler (*)(TErrorHandler);
using TSync = int (*)(Display*, Bool);
using TConnectionNumber = int (*)(Display*);
using TEventsQueued = int (*)(Display*, int);

// X protocol error codes of a window or drawable that does not exist.
constexpr unsigned char kBadWindow = 3;
constexpr unsigned char kBadDrawable = 9;

TErrorHandler s_previous = nullptr;
TSync s_sync = nullptr;
TEventsQueued s_eventsQueued = nullptr;
Display* s_display = nullptr;
int s_descriptor = -1; // the display's connection
unsigned long s_watched = 0; // the X window, 0 when none is watched
// A watched window known destroyed: the errors that still come for it (or
// for what went with it) are answers to calls already on their way, also
// after the window record was taken down.
unsigned long s_dead = 0;
bool s_gone = false;
bool s_told = false;

int OnError(Display* display, XErrorEvent* error)
{
    const bool missing = error->error_code == kBadWindow || error->error_code == kBadDrawable;
    if (s_watched != 0 && missing && error->resourceid == s_watched) {
        s_gone = true;
        s_dead = s_watched;
        return 0;
    }
    if (s_dead != 0 && (error->resourceid == s_dead || missing))
        return 0;
    return s_previous ? s_previous(display, error) : 0;
}

} // namespace

void xPlatX11Watch(SDL_Window* window)
{
    s_watched = 0;
    s_dead = 0;
    s_gone = false;
    s_told = false;
    s_descriptor = -1;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    // The library SDL loaded for the display: its one error handler is the
    // process's.
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11)
        return;
    auto set = reinterpret_cast<TSetErrorHandler>(dlsym(x11, "XSetErrorHandler"));
    s_sync = reinterpret_cast<TSync>(dlsym(x11, "XSync"));
    const auto connection = reinterpret_cast<TConnectionNumber>(dlsym(x11, "XConnectionNumber"));
    s_eventsQueued = reinterpret_cast<TEventsQueued>(dlsym(x11, "XEventsQueued"));
    if (set && s_sync) {
        const TErrorHandler previous = set(OnError);
        if (previous != OnError)
            s_previous = previous;
        s_watched = static_cast<unsigned long>(info.info.x11.window);
        s_display = info.info.x11.display;
        if (connection && s_eventsQueued)
            s_descriptor = connection(s_display);
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    }
    dlclose(x11);
}

bool xPlatX11Seen(const SDL_Event& event)
{
    if (event.type != SDL_SYSWMEVENT)
        return false;
    const SDL_SysWMmsg* msg = event.syswm.msg;
    if (s_watched != 0 && msg && msg->subsystem == SDL_SYSWM_X11 && msg->msg.x11.event.type == DestroyNotify
        && msg->msg.x11.event.xdestroywindow.window == s_watched) {
        s_gone = true;
        s_dead = s_watched;
    }
    return true;
}

bool xPlatX11Gone()
{
    if (!s_gone || s_told)
        return false;
    s_told = true;
    return true;
}

void xPlatX11Forget()
{
    // The answers to the last calls on a destroyed window are fetched now,
    // while they still come here: the video side's end puts the display's
    // first handler back, which would end the process for them.
    if (s_dead != 0 && s_display && s_sync)
        s_sync(s_display, False);
    s_display = nullptr;
    s_descriptor = -1;
    s_watched = 0;
    s_gone = false;
    s_told = false;
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_EventState(SDL_SYSWMEVENT, SDL_IGNORE);
}

int xPlatX11Descriptor()
{
    return s_display ? s_descriptor : -1;
}

bool xPlatX11Queued()
{
    // What was read off the connection already waits in the library's
    // queue, where a wait on the connection would not see it.
    return s_display && s_eventsQueued && s_eventsQueued(s_display, QueuedAfterFlush) > 0;
}
