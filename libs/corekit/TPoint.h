#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// A point in pixels: sprite frame positions in a sheet, cursor hot spots.

#include <cstdint>

struct TPoint {
    int32_t x;
    int32_t y;
};

COREKIT_PUBLIC_END
