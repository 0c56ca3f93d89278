// The screen's dirty rectangles: clear areas (restored from the persistent
// layer at the next frame), persistent clear areas (changes of the layer
// itself) and shadow areas (the windows draw them again), per page.
#include <cstdint>

#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/base/xScreenGui.h"

namespace {

// |right - left| x |bottom - top|, no +1; wide enough for any coordinates.
__int128 Area(const CRect& r)
{
    return static_cast<__int128>(r.Width()) * r.Height();
}

// Merges n into the list: an entry whose union with n is smaller than the
// two areas apart is retired (moved off screen, its slot kept) and n grows
// to the union. 0 when equalStop is set and an entry equals n.
long MergeIntoList(CRect* list, int32_t count, CRect& n, long equalStop)
{
    for (int32_t i = 0; i < count; ++i) {
        if (equalStop && list[i].IsEqual(&n))
            return 0;
        CRect a = list[i];
        CRect b = n;
        CRect u;
        u.Union(&a, &b);
        if (Area(u) - Area(list[i]) - Area(n) < 0) {
            list[i].SetXYWH(-100, -100, 0, 0);
            n = u;
        }
    }
    return 1;
}

// A retired entry, or any rectangle wholly left of or above the screen:
// nothing there to restore, draw or copy. A list keeps such an entry as it
// was recorded; the walks that hand entries on to another list pass it over.
bool OffScreen(const CRect& r)
{
    return (r.left < 0 && r.right < 0) || (r.top < 0 && r.bottom < 0);
}

// The 129th entry turns the list into one entry: the whole screen.
void AppendToList(CRect* list, int32_t* count, const CRect& n, const SVmode* mode)
{
    if (*count < kScreenAreas) {
        list[*count] = n;
    } else {
        long w = mode ? mode->width : 0;
        long h = mode ? mode->height : 0;
        list[0].Set(0, 0, w - 1, h - 1);
        *count = 0;
    }
    ++*count;
}

} // namespace

void CScreenBase::AddToAreaList(
    CRect* list, int32_t* count, long left, long top, long right, long bottom, long equalStop)
{
    CRect n(left, top, right, bottom);
    n.Normalize();
    if (MergeIntoList(list, *count, n, equalStop))
        AppendToList(list, count, n, m_mode);
}

long CScreenBase::AddClearArea(long left, long top, long right, long bottom)
{
    // Without the persistent layer there is nothing to restore an area from.
    if (m_persistentMode)
        AddToAreaList(m_clearAreas[m_page], &m_clearCount[m_page], left, top, right, bottom, 1);
    return 1;
}

long CScreenBase::AddClearAreaGui(long left, long top, long right, long bottom)
{
    const int32_t page = m_page;
    for (int32_t p = 0; p < kScreenPages; ++p) {
        m_page = p;
        AddClearArea(left, top, right, bottom);
    }
    m_page = page;
    return 1;
}

long CScreenBase::AddClearAreaPersistent(long left, long top, long right, long bottom)
{
    // A change of the layer must reach every page that is presented.
    CRect n(left, top, right, bottom);
    n.Normalize();
    MergeIntoList(m_persistentAreas[m_page], m_persistentCount[m_page], n, 0);
    for (int32_t p = 0; p < m_pageCount && p < kScreenPages; ++p)
        AppendToList(m_persistentAreas[p], &m_persistentCount[p], n, m_mode);
    return 1;
}

long CScreenBase::AddShadowArea(long left, long top, long right, long bottom)
{
    CRect wanted(left, top, right, bottom);
    CRect clip = m_clip;
    CRect meet;
    if (!meet.Intersect(&wanted, &clip))
        return 1;
    const int32_t page = m_page;
    for (int32_t p = 0; p < kScreenPages; ++p) {
        m_page = p;
        ASA(meet.left, meet.top, meet.right, meet.bottom);
    }
    m_page = page;
    return 1;
}

long CScreenBase::ASA(long left, long top, long right, long bottom)
{
    AddToAreaList(m_shadowAreas[m_page], &m_shadowCount[m_page], left, top, right, bottom, 1);
    return 1;
}

void CScreenBase::RestoreClearAreas(uint8_t* buffer, long pitch, CRect* blitList, int32_t* blitCount)
{
    const int32_t p = m_page;
    auto restore = [&](const CRect& area) {
        if (OffScreen(area))
            return;
        ASA(area.left, area.top, area.right, area.bottom);
        if (m_persistent)
            DrawBitmapToBuffer(buffer, pitch, m_persistent, area.left, area.top, area.left, area.top,
                static_cast<long>(area.right) - area.left + 1, static_cast<long>(area.bottom) - area.top + 1, 0);
        if (blitList)
            AddToAreaList(blitList, blitCount, area.left, area.top, area.right, area.bottom, 1);
    };
    for (int32_t i = 0; i < m_persistentCount[p]; ++i)
        restore(m_persistentAreas[p][i]);
    for (int32_t i = 0; i < m_clearCount[p]; ++i)
        restore(m_clearAreas[p][i]);
    m_persistentCount[p] = 0;
    m_clearCount[p] = 0;
}

void CScreenBase::ValidateAreas(CRect* blitList, int32_t* blitCount)
{
    const int32_t p = m_page;
    for (int32_t i = 0; i < m_clearCount[p]; ++i) {
        const CRect& area = m_clearAreas[p][i];
        if (!OffScreen(area))
            ASA(area.left, area.top, area.right, area.bottom);
    }
    for (int32_t i = 0; i < m_shadowCount[p]; ++i) {
        CRect area = m_shadowAreas[p][i];
        if (OffScreen(area))
            continue;
        if (xScreenValidateArea(&area, i) && blitList)
            AddToAreaList(blitList, blitCount, area.left, area.top, area.right, area.bottom, 1);
    }
    m_shadowCount[p] = 0;
}
