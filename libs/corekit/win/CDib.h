#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The windowed screen's picture: a device-independent bitmap (header, colour
// table and top-down rows of pixels) whose pixels the program addresses
// directly, kept in a platform surface that can be copied to the window.

#include <cstdint>

#include "corekit/win/xPlatform.h"

// The bitmap information header of the Windows DIB format (40 bytes).
struct TBitmapInfoHeader {
    uint32_t size;
    int32_t width;
    // Negative for rows top to bottom.
    int32_t height;
    uint16_t planes;
    uint16_t bitCount;
    uint32_t compression;
    uint32_t sizeImage;
    int32_t xPelsPerMeter;
    int32_t yPelsPerMeter;
    uint32_t clrUsed;
    uint32_t clrImportant;
};
static_assert(sizeof(TBitmapInfoHeader) == 40);

// The OS/2 core header (12 bytes).
struct TBitmapCoreHeader {
    uint32_t size;
    uint16_t width;
    uint16_t height;
    uint16_t planes;
    uint16_t bitCount;
};
static_assert(sizeof(TBitmapCoreHeader) == 12);

struct TRGBQuad {
    uint8_t blue;
    uint8_t green;
    uint8_t red;
    uint8_t reserved;
};
static_assert(sizeof(TRGBQuad) == 4);

// A header followed by its colour table.
struct TBitmapInfo {
    TBitmapInfoHeader header;
    TRGBQuad colors[1];
};

class CDib {
public:
    CDib() = default;
    ~CDib();
    CDib(const CDib&) = delete;
    CDib& operator=(const CDib&) = delete;

    // A top-down picture of 8, 16 (5-5-5) or 24 bits (blue, green, red in
    // memory); any earlier picture is let go. 0 with the current error set.
    int Create(long width, long height, long bitsPerPixel);
    // Takes a copy of the header (at most 256 colours) and the caller's
    // pixels, which stay the caller's.
    int Create(const TBitmapInfo* info, uint8_t* bits);
    void Exit();

    int GetNumColorEntries() const;
    TRGBQuad* GetColTabAddress() const;
    long GetWidth() const;
    // As stored: negative for the top-down pictures Create makes.
    long GetHeight() const;

    TBitmapInfo* m_header = nullptr;
    uint8_t* m_bits = nullptr;
    // The surface that holds the pixels and is copied to the window.
    XHSURFACE m_section = nullptr;
    int32_t m_ownBits = 0;
    const char* m_errorText = nullptr;

private:
    static int IsWinDIB(const TBitmapInfoHeader* header);
    static int NumDIBColorEntries(const TBitmapInfo* info);
};

COREKIT_PUBLIC_END
