#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The colour record of every drawing call: red, green, blue, alpha bytes in
// that order. Palettes reuse the fourth byte as a per-entry flags byte.

#include <cstdint>

struct TRGBA {
    // Bytes are left unset, like a plain record.
    TRGBA() = default;
    TRGBA(uint8_t red, uint8_t green, uint8_t blue)
        : r(red)
        , g(green)
        , b(blue)
        , a(0)
    {
    }
    TRGBA(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
        : r(red)
        , g(green)
        , b(blue)
        , a(alpha)
    {
    }
    TRGBA(const TRGBA&) = default;

    void Set(uint8_t red, uint8_t green, uint8_t blue) { r = red, g = green, b = blue, a = 0; }
    void Set(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) { r = red, g = green, b = blue, a = alpha; }

    void operator=(const TRGBA& o) { r = o.r, g = o.g, b = o.b, a = o.a; }
    long operator==(const TRGBA& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    long operator!=(const TRGBA& o) const { return !(*this == o); }

    uint8_t r;
    uint8_t g;
    uint8_t b;
    uint8_t a;
};
static_assert(sizeof(TRGBA) == 4, "TRGBA is four bytes, as palettes store it");

COREKIT_PUBLIC_END
