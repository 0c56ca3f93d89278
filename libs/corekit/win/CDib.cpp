/*
 * Keeps a bitmap header with its colour table next to the pixels it describes. One Create makes a
 * platform surface and points m_bits into it; the other copies a given header and borrows the
 * caller's pixels. Exit releases whatever is held, and the colour queries work from the header
 * alone, giving 0 or null without one.
 */
#include "corekit/win/CDib.h"

#include <cerrno>
#include <cstddef>
#include <cstring>

#include "corekit/SGlobals.h"
#include "corekit/ansi/xMemory.h"

namespace {

constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kCoreHeaderSize = 12;

TPlatPixelFormat DibFormat(long bitsPerPixel)
{
    if (bitsPerPixel == 16)
        return { 16, 0x7C00, 0x03E0, 0x001F };
    if (bitsPerPixel == 24)
        return { 24, 0xFF0000, 0x00FF00, 0x0000FF };
    return { static_cast<int>(bitsPerPixel), 0, 0, 0 };
}

} // namespace

CDib::~CDib()
{
    Exit();
}

int CDib::Create(long width, long height, long bitsPerPixel)
{
    Exit();
    if (bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24) {
        glb->error.SetErrorf("Couldn't create dib section: %ld!", static_cast<long>(EINVAL));
        return 0;
    }
    size_t bytes = kInfoHeaderSize;
    // Depths below 24 get four bytes for each possible value: 40 + 1024 = 1064 bytes at 8 bits, 40
    // + 262144 at 16.
    if (bitsPerPixel < 24)
        bytes += 4u * (size_t { 1 } << (bitsPerPixel & 31));
    m_header = static_cast<TBitmapInfo*>(xAllocMem(bytes, __FILE__, __LINE__));
    if (!m_header) {
        m_errorText = "Out of memory";
        return static_cast<int>(xErrorTxt_Func(m_errorText, nullptr, 0));
    }
    std::memset(m_header, 0, bytes);
    TBitmapInfoHeader& h = m_header->header;
    h.size = kInfoHeaderSize;
    h.width = static_cast<int32_t>(width);
    // The negated height marks the top row as first in memory, so row y starts at y times the
    // pitch.
    h.height = static_cast<int32_t>(-height);
    h.planes = 1;
    h.bitCount = static_cast<uint16_t>(bitsPerPixel);
    h.compression = 0;
    h.clrUsed = bitsPerPixel < 24 ? (1u << (bitsPerPixel & 31)) : 0;
    h.clrImportant = 0;

    m_section = xPlatCreateSurface(
        static_cast<int>(width), static_cast<int>(height), DibFormat(bitsPerPixel), ESurfaceKind::Memory);
    int pitch = 0;
    // The surface is locked once and stays so; m_bits is valid until Exit frees the surface.
    m_bits = m_section ? xPlatLockSurface(m_section, &pitch) : nullptr;
    if (!m_bits) {
        glb->error.SetErrorf("Couldn't create dib section: %ld!", static_cast<long>(errno ? errno : EINVAL));
        return 0;
    }
    return 1;
}

int CDib::Create(const TBitmapInfo* info, uint8_t* bits)
{
    if (!info)
        return 0;
    int colours = NumDIBColorEntries(info);
    if (colours > 256)
        colours = 256;
    const size_t bytes = kInfoHeaderSize + 4u * static_cast<size_t>(colours);
    auto* header = static_cast<TBitmapInfo*>(xAllocMem(bytes, __FILE__, __LINE__));
    if (!header) {
        m_errorText = "Out of memory";
        return 0;
    }
    // Copied before the old header is freed, so info may even be this object's own header. Running
    // out of memory earlier leaves the present picture as it was.
    std::memcpy(header, info, bytes);
    if (m_header)
        xFreeMem(m_header, __FILE__, __LINE__);
    m_header = header;
    if (m_ownBits && m_bits)
        xFreeMem(m_bits, __FILE__, __LINE__);
    m_ownBits = 0;
    m_bits = bits;
    return 1;
}

void CDib::Exit()
{
    if (m_header) {
        xFreeMem(m_header, __FILE__, __LINE__);
        m_header = nullptr;
    }
    // Pixels are freed only when owned. Those inside the surface go with xPlatFreeSurface, and
    // borrowed ones remain the caller's.
    if (m_ownBits && m_bits)
        xFreeMem(m_bits, __FILE__, __LINE__);
    m_ownBits = 0;
    m_bits = nullptr;
    if (m_section) {
        xPlatFreeSurface(m_section);
        m_section = nullptr;
    }
}

int CDib::GetNumColorEntries() const
{
    return m_header ? NumDIBColorEntries(m_header) : 0;
}

TRGBQuad* CDib::GetColTabAddress() const
{
    return m_header ? m_header->colors : nullptr;
}

long CDib::GetWidth() const
{
    return m_header ? m_header->header.width : 0;
}

long CDib::GetHeight() const
{
    return m_header ? m_header->header.height : 0;
}

int CDib::IsWinDIB(const TBitmapInfoHeader* header)
{
    return header->size == kCoreHeaderSize ? 0 : 1;
}

int CDib::NumDIBColorEntries(const TBitmapInfo* info)
{
    const TBitmapInfoHeader* header = &info->header;
    uint16_t bitCount = header->bitCount;
    // The core header has its bit count at offset 10, where the 40-byte header has the upper half
    // of its height, so it is fetched by offset.
    if (!IsWinDIB(header))
        std::memcpy(&bitCount, reinterpret_cast<const uint8_t*>(header) + offsetof(TBitmapCoreHeader, bitCount),
            sizeof(bitCount));
    int colours = 0;
    switch (bitCount) {
    case 1:
        colours = 2;
        break;
    case 4:
        colours = 16;
        break;
    case 8:
        colours = 256;
        break;
    default:
        colours = 0;
        break;
    }
    // A colour count in the header takes precedence over the depth: 8 bits with clrUsed 16 gives
    // 16, with 0 it gives 256. The core header has no such field.
    if (IsWinDIB(header) && header->clrUsed != 0)
        colours = static_cast<int>(header->clrUsed);
    return colours;
}
