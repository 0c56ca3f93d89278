// Pixel surfaces over SDL2: the windowed screen's picture, the full-screen
// screen's two pages and the bitmaps it keeps in the display's format. The
// pixels are ours (rows without padding); an SDL surface wraps them for
// copying and converting.
#include <algorithm>
#include <cstring>
#include <vector>

#include "corekit/win/xPlatformInternal.h"

// Keeps pixel surfaces in plain memory, each wrapped by an SDL surface over the same bytes, and
// carries them to the window. Windowed drawing copies blocks into the window surface with
// xPlatBlitToWindow, which notes the rectangles that xPlatPresentWindow later shows. Full-screen
// drawing goes to the back page of a flip chain, and xPlatFlip trades the pages and copies the new
// front out. Display surfaces are also listed in s_display, so that losing the display can mark
// them all; a marked one refuses locks, copies and flips until xPlatRestoreSurface takes it back.
struct SPlatformSurface {
    SDL_Surface* sdl = nullptr;
    uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
    ESurfaceKind kind = ESurfaceKind::Memory;
    // Set for display surfaces only, through s_display. The memory stays allocated while this is
    // set; restoring zeroes it.
    bool lost = false;
    // Flip chains: the front page knows its back page and its window.
    SPlatformSurface* back = nullptr;
    SPlatformWindow* window = nullptr;
    // The back page belongs to its front page: xPlatFreeSurface ignores it and destroys it
    // together with the front.
    bool isBack = false;
};

namespace {

std::vector<SPlatformSurface*> s_display; // every display surface
// While set, xPlatFullScreenAvailable says no whatever the display offers, which also stops the
// mode list and entering full screen.
bool s_fullScreenRefused = false;

bool VideoStarted()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

// Whole-byte depths only, since Make divides by 8 for the pitch: 15 bits would come out as one
// byte per pixel.
bool ValidFormat(const TPlatPixelFormat& f)
{
    return f.bitsPerPixel == 8 || f.bitsPerPixel == 16 || f.bitsPerPixel == 24;
}

// A surface of the format over its own pixels.
SPlatformSurface* Make(int width, int height, const TPlatPixelFormat& format, ESurfaceKind kind)
{
    // The upper bound keeps the sums small: the widest row is 16384 * 3 = 49152 bytes, well inside
    // an int.
    if (width < 1 || height < 1 || width > 16384 || height > 16384 || !ValidFormat(format)) {
        xPlatSetLastError("bad surface size or format");
        return nullptr;
    }
    auto* s = new SPlatformSurface();
    s->width = width;
    s->height = height;
    // Rows follow each other without padding, so a 24-bit row of 101 pixels takes 303 bytes. SDL
    // is given this pitch and does not choose its own.
    s->pitch = width * (format.bitsPerPixel / 8);
    s->kind = kind;
    // The trailing parentheses zero the pixels, so a new surface starts with every byte 0.
    s->pixels = new (std::nothrow) uint8_t[static_cast<size_t>(s->pitch) * static_cast<size_t>(height)]();
    if (s->pixels) {
        if (format.bitsPerPixel == 8)
            s->sdl = SDL_CreateRGBSurfaceWithFormatFrom(s->pixels, width, height, 8, s->pitch, SDL_PIXELFORMAT_INDEX8);
        else
            s->sdl = SDL_CreateRGBSurfaceFrom(s->pixels, width, height, format.bitsPerPixel, s->pitch, format.redMask,
                format.greenMask, format.blueMask, 0);
    }
    // One exit for both failures: without pixels no SDL surface was tried, so sdl is still null
    // here too.
    if (!s->sdl) {
        xPlatSetLastError(s->pixels ? SDL_GetError() : "out of memory");
        delete[] s->pixels;
        delete s;
        return nullptr;
    }
    if (kind == ESurfaceKind::Display)
        s_display.push_back(s);
    return s;
}

void Destroy(SPlatformSurface* s)
{
    std::erase(s_display, s);
    // SDL does not own pixels it was handed, so the wrapper goes first and the array is deleted
    // separately.
    SDL_FreeSurface(s->sdl);
    delete[] s->pixels;
    delete s;
}

bool Minimised(SPlatformWindow* window)
{
    return window && window->sdl && (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_MINIMIZED);
}

// Shows the front page in the window's top-left corner.
long Present(SPlatformSurface* front)
{
    SDL_Surface* target = xPlatWindowSurface(front->window);
    if (!target)
        return 0;
    SDL_Rect dest { 0, 0, front->width, front->height };
    // An earlier xPlatBltSurface may have left a colour key on this surface; with it, pixels of
    // that colour would be skipped.
    SDL_SetColorKey(front->sdl, SDL_FALSE, 0);
    if (SDL_BlitSurface(front->sdl, nullptr, target, &dest) != 0 || SDL_UpdateWindowSurface(front->window->sdl) != 0) {
        xPlatSetLastError(SDL_GetError());
        return 0;
    }
    return 1;
}

// The picture's 24-bit pixels (blue, green, red in memory) into a 32-bit
// window surface of the same channel layout, as SDL's blit would put them,
// at a fraction of its cost: the window gets its frames this way. False
// when the formats are others (SDL converts those); else the block is
// clipped as SDL clips it and `to` becomes the block written.
bool CopyBgr24ToXrgb32(SDL_Surface* source, const SDL_Rect& from, SDL_Surface* target, SDL_Rect& to)
{
    const SDL_PixelFormat* sf = source->format;
    const SDL_PixelFormat* tf = target->format;
    if (sf->BytesPerPixel != 3 || tf->BytesPerPixel != 4 || sf->palette || sf->Rmask != 0xFF0000u
        || sf->Gmask != 0xFF00u || sf->Bmask != 0xFFu || tf->Rmask != 0xFF0000u || tf->Gmask != 0xFF00u
        || tf->Bmask != 0xFFu || SDL_MUSTLOCK(target))
        return false;
    // The source block inside the source, the destination moving with it.
    int sx = from.x, sy = from.y, w = from.w, h = from.h;
    int dx = to.x, dy = to.y;
    // A block that starts left of the source loses those columns and its destination moves right
    // by as many: sx -10, w 100, dx 5 become sx 0, w 90, dx 15.
    if (sx < 0) {
        w += sx;
        dx -= sx;
        sx = 0;
    }
    if (sy < 0) {
        h += sy;
        dy -= sy;
        sy = 0;
    }
    w = std::min(w, source->w - sx);
    h = std::min(h, source->h - sy);
    // Then inside the target's clip rectangle.
    const SDL_Rect& clip = target->clip_rect;
    // Here the source start moves instead: with the clip at 0, dx -4 cuts four columns and reads
    // from sx + 4.
    if (dx < clip.x) {
        w -= clip.x - dx;
        sx += clip.x - dx;
        dx = clip.x;
    }
    if (dy < clip.y) {
        h -= clip.y - dy;
        sy += clip.y - dy;
        dy = clip.y;
    }
    w = std::min(w, clip.x + clip.w - dx);
    h = std::min(h, clip.y + clip.h - dy);
    // Nothing is left to copy, but the case is handled: true with an empty block keeps the caller
    // from trying SDL's blit and from noting a rectangle.
    if (w <= 0 || h <= 0) {
        to = SDL_Rect { dx, dy, 0, 0 };
        return true;
    }
    // Zero when the target has no alpha channel; otherwise its full mask, which makes each pixel
    // written opaque.
    const uint32_t alpha = tf->Amask;
    for (int row = 0; row < h; ++row) {
        const auto* s = static_cast<const uint8_t*>(source->pixels) + static_cast<size_t>(sy + row) * source->pitch
            + static_cast<size_t>(sx) * 3;
        auto* d = reinterpret_cast<uint8_t*>(target->pixels) + static_cast<size_t>(dy + row) * target->pitch
            + static_cast<size_t>(dx) * 4;
        for (int x = 0; x < w; ++x) {
            // Bytes 10, 20, 30 in hex give 0x302010: blue lowest, red highest, matching the masks
            // checked above.
            const uint32_t v = static_cast<uint32_t>(s[3 * x]) | static_cast<uint32_t>(s[3 * x + 1]) << 8
                | static_cast<uint32_t>(s[3 * x + 2]) << 16 | alpha;
            std::memcpy(d + 4 * static_cast<size_t>(x), &v, 4);
        }
    }
    to = SDL_Rect { dx, dy, w, h };
    return true;
}

} // namespace

XHSURFACE xPlatCreateSurface(int width, int height, const TPlatPixelFormat& format, ESurfaceKind kind)
{
    return Make(width, height, format, kind);
}

void xPlatFreeSurface(XHSURFACE surface)
{
    // A back page handle is ignored here. Once its front is freed, that handle is no longer valid
    // either.
    if (!surface || surface->isBack)
        return;
    if (surface->back)
        Destroy(surface->back);
    Destroy(surface);
}

uint8_t* xPlatLockSurface(XHSURFACE surface, int* pitch)
{
    if (!surface || surface->lost)
        return nullptr;
    if (pitch)
        *pitch = surface->pitch;
    // The pointer holds until the surface is freed or flipped. xPlatFlip trades the pixel arrays,
    // so a pointer taken before it then belongs to the other page.
    return surface->pixels;
}

void xPlatUnlockSurface(XHSURFACE /*surface*/) { }

void xPlatSurfaceSize(XHSURFACE surface, int* width, int* height, int* pitch)
{
    if (width)
        *width = surface ? surface->width : 0;
    if (height)
        *height = surface ? surface->height : 0;
    if (pitch)
        *pitch = surface ? surface->pitch : 0;
}

long xPlatSetSurfaceColors(XHSURFACE surface, int first, int count, const uint8_t* rgb)
{
    // Only 8-bit surfaces have a palette. The range must end within 256 entries: first 250 takes 6
    // colours, not 7.
    if (!surface || !rgb || !surface->sdl->format->palette || first < 0 || count < 0 || first + count > 256)
        return 0;
    SDL_Color colours[256];
    for (int i = 0; i < count; ++i)
        colours[i] = SDL_Color { rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2], 255 };
    return SDL_SetPaletteColors(surface->sdl->format->palette, colours, first, count) == 0 ? 1 : 0;
}

long xPlatSurfaceLost(XHSURFACE surface)
{
    return surface && surface->lost ? 1 : 0;
}

long xPlatRestoreSurface(XHSURFACE surface)
{
    if (!surface)
        return 0;
    // A surface that is not lost counts as restored and keeps its picture.
    if (!surface->lost)
        return 1;
    // Only flip chain pages know their window; other display surfaces go by the main one.
    SPlatformWindow* window = surface->window ? surface->window : xPlatMainWindow();
    if (Minimised(window))
        return 0;
    // The old picture is not brought back: the caller has to draw it again. Each page of a flip
    // chain is restored by its own call.
    std::memset(surface->pixels, 0, static_cast<size_t>(surface->pitch) * static_cast<size_t>(surface->height));
    surface->lost = false;
    return 1;
}

long xPlatBltSurface(
    XHSURFACE dest, int dx, int dy, XHSURFACE source, int sx, int sy, int width, int height, const uint32_t* key)
{
    if (!dest || !source || dest->lost || source->lost)
        return 0;
    // The key stays on the SDL surface after the call, so it is set or cleared on every copy. It
    // is a pixel value in the source's format.
    SDL_SetColorKey(source->sdl, key ? SDL_TRUE : SDL_FALSE, key ? *key : 0);
    SDL_Rect from { sx, sy, width, height };
    SDL_Rect to { dx, dy, width, height };
    if (SDL_BlitSurface(source->sdl, &from, dest->sdl, &to) != 0) {
        xPlatSetLastError(SDL_GetError());
        return 0;
    }
    return 1;
}

void xPlatLoseDisplaySurfaces()
{
    for (SPlatformSurface* s : s_display)
        s->lost = true;
}

void xPlatDisplayLost()
{
    xPlatLoseDisplaySurfaces();
}

long xPlatBlitToWindow(XHWND window, XHSURFACE source, int sx, int sy, int width, int height, int dx, int dy)
{
    if (!window || !source)
        return 0;
    SDL_Surface* target = xPlatWindowSurface(window);
    if (!target)
        return 0;
    SDL_SetColorKey(source->sdl, SDL_FALSE, 0);
    SDL_Rect from { sx, sy, width, height };
    SDL_Rect to { dx, dy, width, height };
    // SDL's blit runs only when the quick copy declines the formats, and the quick copy leaves the
    // rectangle untouched then. Either way it ends up clipped.
    if (!CopyBgr24ToXrgb32(source->sdl, from, target, to) && SDL_BlitSurface(source->sdl, &from, target, &to) != 0) {
        xPlatSetLastError(SDL_GetError());
        return 0;
    }
    // The block clipped to the window: that part is what changed.
    if (to.w > 0 && to.h > 0)
        window->copied.push_back(to);
    return 1;
}

long xPlatPresentWindow(XHWND window)
{
    if (!window || !window->sdl)
        return 0;
    // Nothing was copied since the last show, which is a success without any work on the display.
    if (window->copied.empty())
        return 1;
    if (!xPlatWindowSurface(window))
        return 0;
    int result
        = SDL_UpdateWindowSurfaceRects(window->sdl, window->copied.data(), static_cast<int>(window->copied.size()));
    // The list is emptied whether or not the update worked, so a failed show does not repeat its
    // blocks next time.
    window->copied.clear();
    if (result != 0) {
        xPlatSetLastError(SDL_GetError());
        return 0;
    }
    return 1;
}

long xPlatReadWindowPixel(XHWND window, int x, int y, uint8_t rgb[3])
{
    SDL_Surface* surface = xPlatWindowSurface(window);
    if (!surface || !rgb || x < 0 || y < 0 || x >= surface->w || y >= surface->h)
        return 0;
    const uint8_t* p
        = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * surface->format->BytesPerPixel;
    // Starts at zero because a pixel may fill fewer than four bytes.
    uint32_t value = 0;
    std::memcpy(&value, p, surface->format->BytesPerPixel);
    SDL_GetRGB(value, surface->format, &rgb[0], &rgb[1], &rgb[2]);
    return 1;
}

long xPlatFullScreenSupported()
{
    // Counts the drivers built into SDL, so it can answer before video is started;
    // xPlatFullScreenAvailable asks about the running display.
    return SDL_GetNumVideoDrivers() > 0 ? 1 : 0;
}

long xPlatFullScreenAvailable()
{
    return !s_fullScreenRefused && VideoStarted() && SDL_GetNumVideoDisplays() > 0 ? 1 : 0;
}

void xPlatSetFullScreenRefused(bool refused)
{
    s_fullScreenRefused = refused;
}

long xPlatGetDisplayModes(TPlatDisplayMode* modes, int capacity, int* count)
{
    if (count)
        *count = 0;
    if (!xPlatFullScreenAvailable())
        return 0;
    int n = SDL_GetNumDisplayModes(0);
    if (n < 0) {
        xPlatSetLastError(SDL_GetError());
        return 0;
    }
    int stored = 0;
    for (int i = 0; i < n && stored < capacity; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) != 0)
            continue;
        // The list holds each size once per refresh rate and format.
        bool known = false;
        // Sizes 1920x1080 at 60 Hz, 1920x1080 at 50 Hz and 1280x720 are stored as two entries. The
        // search covers only what is stored so far.
        for (int k = 0; k < stored; ++k)
            known = known || (modes[k].width == mode.w && modes[k].height == mode.h);
        if (!known)
            modes[stored++] = { mode.w, mode.h };
    }
    if (count)
        *count = stored;
    return 1;
}

long xPlatEnterFullScreen(XHWND window, int width, int height)
{
    if (!window || !window->sdl || !xPlatFullScreenAvailable())
        return 0;
    SDL_DisplayMode wanted {};
    wanted.w = width;
    wanted.h = height;
    SDL_DisplayMode mode;
    // SDL may answer with a larger mode than asked, so only an exact match is taken: 800x600
    // offered for 640x480 is refused.
    if (!SDL_GetClosestDisplayMode(0, &wanted, &mode) || mode.w != width || mode.h != height) {
        xPlatSetLastError("no display mode of that size");
        return 0;
    }
    SDL_SetWindowSize(window->sdl, width, height);
    if (SDL_SetWindowDisplayMode(window->sdl, &mode) != 0
        || SDL_SetWindowFullscreen(window->sdl, SDL_WINDOW_FULLSCREEN) != 0) {
        xPlatSetLastError(SDL_GetError());
        return 0;
    }
    // From here on, minimise and size events that the pump translates mark the display surfaces
    // lost.
    window->fullScreen = true;
    SDL_ShowWindow(window->sdl);
    return 1;
}

void xPlatLeaveFullScreen(XHWND window)
{
    if (!window || !window->sdl || !window->fullScreen)
        return;
    window->fullScreen = false;
    SDL_SetWindowFullscreen(window->sdl, 0);
}

long xPlatCreateFlipChain(
    XHWND window, int width, int height, const TPlatPixelFormat& format, XHSURFACE* front, XHSURFACE* back)
{
    if (!window || !front || !back)
        return 0;
    SPlatformSurface* f = Make(width, height, format, ESurfaceKind::Display);
    SPlatformSurface* b = f ? Make(width, height, format, ESurfaceKind::Display) : nullptr;
    // Covers both failures, since the back page is tried only after the front was made.
    if (!b) {
        if (f)
            Destroy(f);
        return 0;
    }
    f->back = b;
    f->window = window;
    b->window = window;
    b->isBack = true;
    *front = f;
    *back = b;
    return 1;
}

long xPlatFlip(XHSURFACE front)
{
    if (!front || !front->back || front->lost || front->back->lost)
        return 0;
    SPlatformSurface* back = front->back;
    // The handles keep their roles and only the contents trade places: the caller goes on drawing
    // to the same back handle, which now holds the picture shown before. An 8-bit page's palette
    // moves along with its pixels.
    std::swap(front->sdl, back->sdl);
    std::swap(front->pixels, back->pixels);
    if (!Present(front)) {
        // The pages stay as they were.
        std::swap(front->sdl, back->sdl);
        std::swap(front->pixels, back->pixels);
        return 0;
    }
    return 1;
}
