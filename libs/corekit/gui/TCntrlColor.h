#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// A colour scheme of the GUI: eight colours, entries 0 to 7. Which entry
// paints which part is each control's drawing's choice. Every control keeps
// four schemes (and four bitmaps) indexed by state: 0 released, 1 pressed,
// 2 highlight, 3 disabled; check boxes and radio buttons read 0 as unchecked
// and 1 as checked.

#include "corekit/ansi/TRGBA.h"

struct TCntrlColor {
    TRGBA color[8];
};
static_assert(sizeof(TCntrlColor) == 32, "eight colours in a row");

// Index of a state's bitmap and scheme: released 0, pressed 1, highlight 2,
// disabled 3; checked 1 and unchecked 0; -1 for a state without a look.
long xGuiLookIndex(long state);

COREKIT_PUBLIC_END
