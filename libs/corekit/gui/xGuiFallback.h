#pragma once
// Bitmaps the window manager draws itself for defaults that no resource
// script has named yet: the close button's cross, the sliders' arrows and the
// check boxes' tick.

#include <vector>

class CBitmap;

// Appends the four close bitmaps (released, pressed, highlight, disabled),
// 14 by 14, 24 bits, the key colour in the corners; the caller owns them.
// false when they cannot be made (nothing appended).
bool xMakeFallbackClose(std::vector<CBitmap*>& out);

// Appends the four up-arrow bitmaps, then the four down-arrow bitmaps, 14 by
// 14 as the close bitmaps; the caller owns them. false when they cannot be
// made (nothing appended).
bool xMakeFallbackArrows(std::vector<CBitmap*>& out);

// The tick of a checked box, 10 by 10 on the key colour; the caller owns
// it. Null when it cannot be made.
CBitmap* xMakeFallbackCheck();
