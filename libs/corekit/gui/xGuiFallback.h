#pragma once
// Bitmaps the window manager draws itself for defaults that no resource
// script has named yet: the close button's cross.

#include <vector>

class CBitmap;

// Appends the four close bitmaps (released, pressed, highlight, disabled),
// 14 by 14, 24 bits, the key colour in the corners; the caller owns them.
// false when they cannot be made (nothing appended).
bool xMakeFallbackClose(std::vector<CBitmap*>& out);
