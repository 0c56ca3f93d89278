#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// One video mode of a screen. A plain record, owned by the screen's mode list
// or, for the mode that is set, by the screen's active-mode copy.

#include <cstdint>

constexpr int kModeNameSize = 128;

// Window kinds of a mode.
constexpr long kModeFullScreen = 0;
constexpr long kModeWindow = 1;
// A window covering the whole desktop, the picture centred in it.
constexpr long kModeDesktopWindow = 2;

struct SVmode {
    int32_t width;
    // Bytes per row of the screen buffer.
    int32_t pitch;
    int32_t height;
    int32_t bytesPerPixel;
    int32_t depth;
    // Bit counts and shifts in the pixel layout of the bitmaps; 0 for 8 bits.
    int32_t redBits, greenBits, blueBits;
    int32_t redShift, greenShift, blueShift;
    int32_t indexed;
    int32_t windowKind;
    // Programs may store it to find the mode again; -1 for full-screen modes.
    int32_t id;
    // Shown to the player in mode lists; always terminated.
    char name[kModeNameSize];
};

// A new window mode from the framework allocator (the owner frees it with
// xFreeMem), in the layout the window screens draw in: 8 bits indexed,
// 16 bits 5-5-5, 24 bits blue, green, red in memory. Null when out of memory.
SVmode* xNewWindowMode(long width, long height, long depth, long kind, long id, const char* name);

COREKIT_PUBLIC_END
