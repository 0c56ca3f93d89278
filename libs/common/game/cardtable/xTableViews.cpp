/*
 * Holds the picture and click map of one table view, reads the map under a screen point, restacks
 * the chip statics and blacks out the strip under the table picture. The functions share no state
 * of their own: the caller keeps the pictures and passes the click map back in for each lookup.
 */
#include "common/game/cardtable/xTableViews.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/CPalette.h"
#include "corekit/ansi/TRGBA.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CStatic.h"
#include "corekit/gui/CWindowBase.h"
#include "corekit/xErrorf.h"

void xFreeTableView(TTableViewPictures& pictures)
{
    pictures.table.reset();
    pictures.clickMap.reset();
}

long xLoadTableView(CResData& script, long firstString, long view, TTableViewPictures& pictures)
{
    xFreeTableView(pictures);
    // With firstString 100, view 2 uses strings 104 (picture) and 105 (click map).
    const long tableId = firstString + 2 * view;
    const long mapId = tableId + 1;
    const char* tableFile = script.GetResString(tableId);
    const char* mapFile = script.GetResString(mapId);
    if (!tableFile || !mapFile)
        return xErrorf("The table view %ld has no picture (string %ld) or no click map (string %ld)", view,
            tableId, mapId);
    // Both bitmaps load into locals first, so a failure of the second leaves pictures empty and
    // not half filled.
    auto table = std::make_unique<CBitmap>();
    auto map = std::make_unique<CBitmap>();
    if (!table->Load(tableFile, 0))
        return xErrorf("The table picture %s cannot be loaded", tableFile);
    if (!map->Load(mapFile, 0))
        return xErrorf("The click map %s cannot be loaded", mapFile);
    pictures.table = std::move(table);
    pictures.clickMap = std::move(map);
    return 1;
}

long xClickMapValue(const CBitmap* map, long x, long y)
{
    // Negative points must go before the halving, since -1 / 2 is 0 and would read the map's first
    // column or row.
    if (!map || !map->data || map->bytesPerPixel != 1 || x < 0 || y < 0)
        return -1;
    // Screen point (301, 95) reads map pixel (150, 47).
    const long mx = x / 2, my = y / 2;
    if (mx >= static_cast<long>(map->width) || my >= static_cast<long>(map->height))
        return -1;
    return map->data[static_cast<long>(map->pitch) * my + mx];
}

long xPlaceStaticsByY(CWindowBase& window, CStatic* const* statics, const long (*points)[2], long count)
{
    if (count <= 0)
        return 1;
    std::vector<long> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0L);
    // Sorts indices, not the statics, so each static keeps its own point: y values 300, 120, 300
    // give the order 1, 0, 2.
    std::stable_sort(order.begin(), order.end(), [&](long a, long b) { return points[a][1] < points[b][1]; });
    // All statics come off before the first goes back, otherwise those still in the window would
    // keep their old place in the drawing order.
    for (long i = 0; i < count; ++i)
        if (statics[i])
            window.RemoveCntrl(statics[i]);
    long ok = 1;
    for (long i : order) {
        CStatic* chip = statics[i];
        if (!chip)
            continue;
        chip->SetPos(points[i][0], points[i][1]);
        chip->Invalidate();
        // A failed add only marks the result; the remaining statics are still placed.
        if (!window.AddCntrl(chip))
            ok = 0;
    }
    return ok;
}

void xClearPersistentBelow(long top)
{
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    if (!screen || top < 0)
        return;
    CBitmap* persistent = screen->LockPersistentBitmap(0, 0, 0, 0);
    long bottom = 0;
    if (persistent && persistent->data && persistent->height > top) {
        const TRGBA black { 0, 0, 0, 0 };
        // In an 8-bit bitmap a byte is a palette index, so black has to be looked up; at other
        // depths zero bytes are black.
        const int fill = persistent->depth == 8 && persistent->palette
            ? static_cast<int>(persistent->palette->FindMatch(&black))
            : 0;
        std::memset(persistent->data + static_cast<size_t>(persistent->pitch) * static_cast<size_t>(top), fill,
            static_cast<size_t>(persistent->pitch) * static_cast<size_t>(persistent->height - top));
        persistent->changed = 1;
        // Stays 0 when nothing was painted, which skips the clear area below.
        bottom = persistent->height - 1;
    }
    screen->UnlockPersistentBitmap();
    if (bottom > 0)
        screen->AddClearAreaPersistent(0, top, 799, bottom);
}
