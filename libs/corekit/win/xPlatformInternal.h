#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// State shared by the files of the platform layer (win/ only): the main
// window record and the last platform error.

#include <string>
#include <vector>

#include "corekit/win/Sdl.h"
#include "corekit/win/xPlatform.h"

struct SPlatformDC {
    SPlatformWindow* window;
};

struct SPlatformWindow {
    SDL_Window* sdl = nullptr;
    std::string title;
    SPlatformDC dc { this };
    bool dcTaken = false;
    uint32_t style = 0;
    // A paint message is queued and not yet served (the update region).
    bool paintPending = false;
    // The picture shown full screen by xPlatEnterFullScreen.
    bool fullScreen = false;
    // Blocks copied into the picture since it was last shown.
    std::vector<SDL_Rect> copied;
};

// The one main window of the process; null while there is none.
SPlatformWindow* xPlatMainWindow();
// True while a test's clock stands in for the real one.
bool xPlatClockReplaced();
void xPlatSetLastError(const std::string& text);
// Called by the window when the display is taken from the full-screen picture
// (the window was minimised or resized): every display surface is lost.
void xPlatDisplayLost();
// The surface that presents to the window, valid until the window changes.
SDL_Surface* xPlatWindowSurface(SPlatformWindow* window);
// The platform's pointers go with its video side.
void xPlatReleaseCursors();

// A main window on an X display may be destroyed by another client (a
// desktop or a session that ends it): the watch notices it from the server's
// notice or from the errors the next calls on it bring, which it takes
// instead of the process. Watch starts it for a new window (nothing on other
// video drivers); Seen takes the platform's window-manager events (true
// when it was one, which is consumed); Gone says the window is no more, once
// (the caller turns it into the close message); Forget ends the watch after
// the window was taken down.
void xPlatX11Watch(SDL_Window* window);
bool xPlatX11Seen(const SDL_Event& event);
bool xPlatX11Gone();
void xPlatX11Forget();
// The watched display's connection, for a wait that watches other
// descriptors beside it (-1: none); Queued tells whether events wait that
// were read off it already (the connection's output is sent on first).
int xPlatX11Descriptor();
bool xPlatX11Queued();
// UTF-8 to the framework's 8-bit (Latin-1) characters; others are dropped.
std::string xPlatLatin1(const char* text);

COREKIT_PUBLIC_END
