#pragma once
// Window-test checks of a table that stays hidden while a new table's
// options window is up: the screen behind that window must stay as the
// table found it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/TRGBA.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CWindowBase.h"

// The grey the screen's background is painted before the table opens.
constexpr uint8_t kHiddenTableGrey = 90;

// Paints the screen's background that grey: what the program shows there
// is the join table, darkened under its wait window. 1 when it was painted.
inline long PaintScreenBackgroundGrey()
{
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    if (!screen)
        return 0;
    CBitmap* persistent = screen->LockPersistentBitmap(0, 0, 0, 0);
    const TRGBA grey { kHiddenTableGrey, kHiddenTableGrey, kHiddenTableGrey, 0 };
    const long painted = persistent && persistent->Fill(&grey) == 1 ? 1 : 0;
    screen->UnlockPersistentBitmap();
    screen->AddClearAreaPersistent(0, 0, 799, 599);
    return painted;
}

// The pixels of two 800 by 600 frames that differ outside the window.
inline long PixelsChangedOutside(
    const std::vector<uint8_t>& before, const std::vector<uint8_t>& after, CWindowBase& window)
{
    long x = 0, y = 0, width = 0, height = 0;
    window.GetPos(x, y);
    window.GetSize(width, height);
    long changed = 0;
    for (long py = 0; py < 600; ++py)
        for (long px = 0; px < 800; ++px) {
            if (px >= x && px < x + width && py >= y && py < y + height)
                continue;
            const size_t at = static_cast<size_t>(3 * (py * 800 + px));
            changed += before[at] != after[at] || before[at + 1] != after[at + 1] || before[at + 2] != after[at + 2];
        }
    return changed;
}

// The pixels of the rows from top to bottom (inclusive) that still show
// the grey painted before the table.
inline long GreyLeftInRows(const std::vector<uint8_t>& frame, long top, long bottom)
{
    long grey = 0;
    for (long py = top; py <= bottom; ++py)
        for (long px = 0; px < 800; ++px) {
            const size_t at = static_cast<size_t>(3 * (py * 800 + px));
            grey += frame[at] == kHiddenTableGrey && frame[at + 1] == kHiddenTableGrey
                && frame[at + 2] == kHiddenTableGrey;
        }
    return grey;
}
