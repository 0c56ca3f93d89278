#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The views of a 3D card table: the seat a player looks from. Each view has
// its own table picture (the cloth seen through the view's camera) and its
// own click map (an 8-bit picture at half the screen's resolution whose
// value names the betting spot under a point), both named by a pair of
// script strings: first + 2 x view and first + 2 x view + 1.
//
// And the chip piles of a table drawn as statics: a pile lower on the screen
// stands nearer the player, so it must be drawn over the piles behind it.

#include <memory>

class CBitmap;
class CResData;
class CStatic;
class CWindowBase;

struct TTableViewPictures {
    std::unique_ptr<CBitmap> table;
    std::unique_ptr<CBitmap> clickMap;
};

// Frees the pictures held, then loads those of the view. 0 with the current
// error when a string is missing or a picture cannot be loaded; nothing is
// held then.
long xLoadTableView(CResData& script, long firstString, long view, TTableViewPictures& pictures);
void xFreeTableView(TTableViewPictures& pictures);

// The click map's value under a screen point; -1 outside the map's double
// size or without an 8-bit map.
long xClickMapValue(const CBitmap* map, long x, long y);

// Moves statics[i] to points[i] (x, y), invalidates it, and puts all of them
// back into the window in the order of their y, smallest first, so that a
// pile lower on the screen is drawn after the ones above it. Equal y keep
// the order given. Null statics are skipped. 0 when a static cannot be put
// back.
long xPlaceStaticsByY(CWindowBase& window, CStatic* const* statics, const long (*points)[2], long count);

// Paints the screen's background black from row top down: the strip
// between a table's picture and its panel shows nothing of what the screen
// held before the table (the join table, darkened under the table's
// options window).
void xClearPersistentBelow(long top);

COMMON_PUBLIC_END
