#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// Bitmaps the window manager draws itself for defaults that no resource
// script has named yet: the close button's cross, the arrows of sliders and
// combo boxes, the tick of check boxes.

#include <vector>

class CBitmap;

// Appends the four close bitmaps (released, pressed, highlight, disabled),
// 14 by 14, 24 bits, the key colour in the corners; the caller owns them.
// false when they cannot be made (nothing appended).
bool xMakeFallbackClose(std::vector<CBitmap*>& out);

// Appends four arrow bitmaps (released, pressed, highlight, disabled), 11 by
// 11, 24 bits, a filled triangle pointing up or down on the key colour; the
// caller owns them. The sliders' buttons and the combo box's drop button
// show them until a script names their bitmaps. false when they cannot be
// made (nothing appended).
bool xMakeFallbackArrows(std::vector<CBitmap*>& out, bool up);

// The tick of a checked box, 10 by 10 on the key colour; the caller owns
// it. Null when it cannot be made.
CBitmap* xMakeFallbackCheck();

COREKIT_PUBLIC_END
