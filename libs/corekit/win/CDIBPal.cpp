/*
 * Builds an owned 256-entry logical palette from a CDib's colour table or from a CPalette. Both
 * Create methods fill a new block first and then swap it in through Exit, which also serves the
 * destructor.
 */
#include "corekit/win/CDIBPal.h"

#include <cstring>
#include <new>

#include "corekit/ansi/CPalette.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/win/CDib.h"

CDIBPal::~CDIBPal()
{
    Exit();
}

int CDIBPal::Create(CDib* dib)
{
    const int count = dib ? dib->GetNumColorEntries() : 0;
    const TRGBQuad* table = dib ? dib->GetColTabAddress() : nullptr;
    // More than 256 colours would overrun the entries: a 16-bit CDib reports 65536 and is refused.
    if (count <= 0 || count > 256 || !table)
        return 0;
    auto* palette = static_cast<TLogPalette*>(xAllocMem(sizeof(TLogPalette), __FILE__, __LINE__));
    if (!palette)
        return 0;
    std::memset(palette, 0, sizeof(*palette));
    palette->version = 0x300;
    palette->count = static_cast<uint16_t>(count);
    for (int i = 0; i < count; ++i)
        palette->entries[i] = { table[i].red, table[i].green, table[i].blue, 0 };
    // The earlier palette goes only when its successor is complete, so a failed Create leaves it
    // in place.
    Exit();
    m_palette = palette;
    return 1;
}

int CDIBPal::Create(CPalette* palette)
{
    if (!palette)
        return 0;
    auto* logical = static_cast<TLogPalette*>(xAllocMem(sizeof(TLogPalette), __FILE__, __LINE__));
    if (!logical)
        return 0;
    std::memset(logical, 0, sizeof(*logical));
    logical->version = 0x300;
    logical->count = 256;
    for (int i = 0; i < 256; ++i)
        logical->entries[i] = { palette->entries[i].r, palette->entries[i].g, palette->entries[i].b, 0 };
    Exit();
    m_palette = logical;
    return 1;
}

int CDIBPal::SetSysPalColors()
{
    return 0;
}

void CDIBPal::Exit()
{
    if (m_palette) {
        xFreeMem(m_palette, __FILE__, __LINE__);
        m_palette = nullptr;
    }
}
