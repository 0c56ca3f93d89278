/*
 * Prepares a brightened copy of each seat's part of the table picture and paints it, or the plain
 * part, on the active screen. Init or InitWith must supply the spotlight picture before SetView
 * can build the copies for a view; LightOn and LightOff then only draw. The spotlight and lit
 * pictures are owned here, while the table picture is borrowed and must outlive its use by
 * LightOff.
 */
#include "CSpotlight.h"

#include <algorithm>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/xErrorf.h"

CSpotlight::CSpotlight() = default;

CSpotlight::~CSpotlight()
{
    Exit();
}

long CSpotlight::Init(const char* file)
{
    auto picture = std::make_unique<CBitmap>();
    if (!file || !picture->Load(file, 0))
        return 0;
    return InitWith(std::move(picture));
}

// A refused picture is freed and the former one stays. Three bytes per pixel are required because
// SetView steps through the rows by 3.
long CSpotlight::InitWith(std::unique_ptr<CBitmap> picture)
{
    if (!picture || picture->bytesPerPixel != 3)
        return 0;
    m_spot = std::move(picture);
    return 1;
}

void CSpotlight::Exit()
{
    m_spot.reset();
    for (auto& lit : m_lit)
        lit.reset();
    m_table = nullptr;
}

void CSpotlight::Area(long seat, long* x, long* y, long* w, long* h) const
{
    // Four numbers per seat, seats within views: view 2, seat 3 starts at (2 * 5 + 3) * 4 = 52.
    // The seat is not checked here, so callers must pass 0 to 4.
    const long* a = &spotCoords[(m_view * kSeats + seat) * 4];
    *x = a[0];
    *y = a[1];
    *w = a[2];
    *h = a[3];
}

CBitmap* CSpotlight::LitPicture(long seat) const
{
    return seat >= 0 && seat < kSeats ? m_lit[seat].get() : nullptr;
}

long CSpotlight::SetView(long view, CBitmap* table)
{
    if (!m_spot)
        return xErrorf("%s", "Spotlight bitmap not loaded");
    // Dropped first, so that no picture of the former view survives an early return.
    for (auto& lit : m_lit)
        lit.reset();
    m_view = std::clamp(view, 0L, kViews - 1);
    m_table = table;
    if (!table || table->bytesPerPixel != 3)
        return 1;
    const long sw = static_cast<long>(m_spot->width);
    const long sh = static_cast<long>(m_spot->height);
    const long tw = static_cast<long>(table->width);
    const long th = static_cast<long>(table->height);
    for (long seat = 0; seat < kSeats; ++seat) {
        long x, y, w, h;
        Area(seat, &x, &y, &w, &h);
        // An area reaching beyond the table picture is cut to it.
        const long x0 = std::max(0L, x), y0 = std::max(0L, y);
        const long x1 = std::min(tw, x + w), y1 = std::min(th, y + h);
        // A seat with nothing inside the table picture keeps a null lit picture.
        if (x1 <= x0 || y1 <= y0 || sw <= 0 || sh <= 0)
            continue;
        auto lit = std::make_unique<CBitmap>();
        // The copy has the full size of the area even when it is cut; pixels outside the table are
        // black, so its corner still matches (x, y).
        if (!lit->CreateRGB(w, h, 24, m_spot->redBits, m_spot->greenBits, m_spot->blueBits, m_spot->redShift,
                m_spot->greenShift, m_spot->blueShift, 0))
            return xErrorf("%s", "CSpotlight::SetView: no memory for a lit picture");
        for (long r = 0; r < h; ++r) {
            const long ty = y + r;
            // Scales the spotlight to the area by picking the nearest lower row: with 50 rows for
            // an area of 100, row 99 reads 49. As r stays below h, the result stays below sh.
            const uint8_t* spotRow = m_spot->data + static_cast<long>(m_spot->pitch) * (r * sh / h);
            uint8_t* out = lit->data + static_cast<long>(lit->pitch) * r;
            for (long c = 0; c < w; ++c) {
                const long tx = x + c;
                uint8_t* o = out + 3 * c;
                if (tx < x0 || tx >= x1 || ty < y0 || ty >= y1) {
                    o[0] = o[1] = o[2] = 0;
                    continue;
                }
                const uint8_t* t = table->data + static_cast<long>(table->pitch) * ty + 3 * tx;
                // One byte of the spotlight pixel, divided by 4, raises all three channels by the
                // same 0 to 63; 200 + 63 is capped to 255.
                const long l = spotRow[3 * (c * sw / w)] / 4;
                for (int k = 0; k < 3; ++k)
                    o[k] = static_cast<uint8_t>(std::min(255L, t[k] + l));
            }
        }
        if (glb && glb->activeScreen)
            glb->activeScreen->MakeScreenFormat(lit.get(), 2);
        m_lit[seat] = std::move(lit);
    }
    return 1;
}

long CSpotlight::Draw(CBitmap* picture, long seat, long* rect, bool lit)
{
    long x, y, w, h;
    Area(seat, &x, &y, &w, &h);
    // Filled before the screen is looked at, so the caller learns the area even when nothing can
    // be drawn.
    if (rect) {
        rect[0] = x;
        rect[1] = y;
        rect[2] = w;
        rect[3] = h;
    }
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    if (!screen || !picture)
        return 1;
    if (lit) {
        // A lit picture covers just the area and is read from (0, 0); the table picture below is
        // read from the area's own place.
        screen->DrawBitmapPersistent(picture, 0, 0, x, y, w, h, 0, 0);
    } else {
        screen->PushClip();
        screen->SetClip(0, 0, 800, 600);
        screen->DrawBitmapPersistent(picture, x, y, x, y, w, h, 0, 0);
        screen->PopClip();
    }
    return 1;
}

long CSpotlight::LightOn(long seat, long* rect)
{
    if (seat < 0 || seat >= kSeats)
        return 0;
    m_litSeat = seat;
    return Draw(m_lit[seat].get(), seat, rect, true);
}

long CSpotlight::LightOff(long seat, long* rect)
{
    if (seat < 0 || seat >= kSeats)
        return 1;
    // m_litSeat keeps its value here; SetLitSeat is the way to clear it.
    return Draw(m_table, seat, rect, false);
}
