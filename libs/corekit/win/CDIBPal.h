#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The logical palette of the windowed screen's 8-bit modes: the colours the
// picture's indices stand for when it is copied to the window.

#include <cstdint>

class CDib;
class CPalette;

struct TPaletteEntry {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint8_t flags;
};

// A logical palette: version 0x300 and its entries.
struct TLogPalette {
    uint16_t version;
    uint16_t count;
    TPaletteEntry entries[256];
};

class CDIBPal {
public:
    CDIBPal() = default;
    ~CDIBPal();
    CDIBPal(const CDIBPal&) = delete;
    CDIBPal& operator=(const CDIBPal&) = delete;

    // The picture's colour table; 0 when it has none (or more than 256).
    int Create(CDib* dib);
    // 256 entries from the framework palette.
    int Create(CPalette* palette);
    // Builds an identity palette on palette devices; the displays here all
    // show direct colour, so there is nothing to do: 0.
    int SetSysPalColors();
    void Exit();

    // Owned, null when none.
    TLogPalette* m_palette = nullptr;
};

COREKIT_PUBLIC_END
