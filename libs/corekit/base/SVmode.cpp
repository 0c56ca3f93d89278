/*
 * Builds a zero-filled mode record and derives its row size and channel layout from the width and
 * depth.
 */
#include "corekit/base/SVmode.h"

#include <cstdio>
#include <cstring>

#include "corekit/ansi/xMemory.h"

SVmode* xNewWindowMode(long width, long height, long depth, long kind, long id, const char* name)
{
    auto* mode = static_cast<SVmode*>(xAllocMem(sizeof(SVmode), __FILE__, __LINE__));
    if (!mode)
        return nullptr;
    std::memset(mode, 0, sizeof(SVmode));
    mode->width = static_cast<int32_t>(width);
    mode->height = static_cast<int32_t>(height);
    mode->depth = static_cast<int32_t>(depth);
    mode->bytesPerPixel = static_cast<int32_t>(depth / 8);
    // Rows carry no padding: 640 pixels at 24 bits take 640 * 3 = 1920 bytes.
    mode->pitch = static_cast<int32_t>(width * mode->bytesPerPixel);
    if (depth == 8) {
        mode->indexed = 1;
    } else if (depth == 16) {
        mode->redBits = mode->greenBits = mode->blueBits = 5;
        mode->redShift = 10;
        mode->greenShift = 5;
        mode->blueShift = 0;
    } else {
        // Blue, green, red in memory: the byte order of a 24-bit DIB.
        mode->redBits = mode->greenBits = mode->blueBits = 8;
        // Byte24 in xScreenPixel.h turns shift 0 into byte 2, so red is the last byte.
        mode->redShift = 0;
        mode->greenShift = 8;
        mode->blueShift = 16;
    }
    mode->windowKind = static_cast<int32_t>(kind);
    mode->id = static_cast<int32_t>(id);
    // Longer names are cut to 127 characters plus the terminator.
    std::snprintf(mode->name, sizeof(mode->name), "%s", name ? name : "");
    return mode;
}
