#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// What of the program stands over a point of the screen: a surface that
// reads the mouse for itself (a table's betting spots) leaves a click to the
// windows in front of it.

class CWindowBase;

// Whether a shown window of the window manager lies in front of own where
// (x, y) is, or a shown modal window stands at the front (it takes every
// click wherever it lands). Windows behind own do not count; own may be null
// (every shown window counts) or a window the manager does not hold.
bool xWindowInFrontAt(const CWindowBase* own, long x, long y);
// Whether a shown window other than own holds (x, y), in front of own or
// behind it: for a surface drawn in the screen's background, under every
// window, which a window behind own's see-through window still covers.
bool xWindowShownAt(const CWindowBase* own, long x, long y);
// Whether a click at (x, y) belongs to a window and not to a table's betting
// spot drawn under own's see-through window: a window in front of own there
// (or a modal one at the front), or a shown window behind own that the panel
// keeps under the table (its options, user list and chat) covering the spot.
bool xWindowOverSpotAt(const CWindowBase* own, long x, long y);

COREKIT_PUBLIC_END
