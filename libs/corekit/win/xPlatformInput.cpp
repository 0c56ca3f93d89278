// The clipboard and the mouse pointer's look over SDL2.
#include <string>

#include "corekit/win/xPlatformInternal.h"

struct SPlatformCursor {
    SDL_SystemCursor kind;
    // Made when first shown: SDL needs its video side for it.
    SDL_Cursor* sdl = nullptr;
};

namespace {

SPlatformCursor s_arrow { SDL_SYSTEM_CURSOR_ARROW };
SPlatformCursor s_hand { SDL_SYSTEM_CURSOR_HAND };
SPlatformCursor s_ibeam { SDL_SYSTEM_CURSOR_IBEAM };
SPlatformCursor* s_current = &s_arrow;
bool s_shown = true;

bool VideoStarted()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

void Apply()
{
    if (!VideoStarted())
        return;
    if (s_current && !s_current->sdl)
        s_current->sdl = SDL_CreateSystemCursor(s_current->kind);
    // The GUI names the pointer every frame; only a change goes to the
    // display, since each setting is a request to the X server and a flush.
    // A driver without system pointers keeps its default one.
    if (s_current && s_current->sdl && SDL_GetCursor() != s_current->sdl)
        SDL_SetCursor(s_current->sdl);
    const int shown = s_shown && s_current ? SDL_ENABLE : SDL_DISABLE;
    if (SDL_ShowCursor(SDL_QUERY) != shown)
        SDL_ShowCursor(shown);
}

std::string Utf8(const char* text)
{
    std::string out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p < 0x80) {
            out.push_back(static_cast<char>(*p));
        } else {
            out.push_back(static_cast<char>(0xC0 | (*p >> 6)));
            out.push_back(static_cast<char>(0x80 | (*p & 0x3F)));
        }
    }
    return out;
}

} // namespace

void xPlatReleaseCursors()
{
    for (SPlatformCursor* c : { &s_arrow, &s_hand, &s_ibeam }) {
        if (c->sdl)
            SDL_FreeCursor(c->sdl);
        c->sdl = nullptr;
    }
    s_current = &s_arrow;
    s_shown = true;
}

long xPlatGetClipboardText(XHWND window, std::string& out)
{
    out.clear();
    if (!window || !VideoStarted() || !SDL_HasClipboardText())
        return 0;
    char* text = SDL_GetClipboardText();
    if (!text) {
        xPlatSetLastError(SDL_GetError());
        return 0;
    }
    out = xPlatLatin1(text);
    SDL_free(text);
    return 1;
}

long xPlatSetClipboardText(const char* text)
{
    if (!text || !VideoStarted())
        return 0;
    if (SDL_SetClipboardText(Utf8(text).c_str()) != 0) {
        xPlatSetLastError(SDL_GetError());
        return 0;
    }
    return 1;
}

XHCURSOR xPlatLoadCursor(EPlatCursor kind)
{
    switch (kind) {
    case EPlatCursor::Arrow:
        return &s_arrow;
    case EPlatCursor::Hand:
        return &s_hand;
    case EPlatCursor::IBeam:
        return &s_ibeam;
    }
    return nullptr;
}

XHCURSOR xPlatLoadCursorResource(unsigned long /*id*/)
{
    return nullptr;
}

void xPlatSetCursor(XHCURSOR cursor)
{
    s_current = cursor;
    Apply();
}

XHCURSOR xPlatGetCursor()
{
    return s_current;
}

void xPlatShowCursor(bool show)
{
    s_shown = show;
    Apply();
}

long xPlatCursorShown()
{
    return s_shown && s_current ? 1 : 0;
}

long xPlatMousePresent()
{
    return VideoStarted() ? 1 : 0;
}
