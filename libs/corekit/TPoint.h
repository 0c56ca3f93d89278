#pragma once
// A point in pixels: sprite frame positions in a sheet, cursor hot spots.

#include <cstdint>

struct TPoint {
    int32_t x;
    int32_t y;
};
