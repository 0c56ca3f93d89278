/*
 * Shapes a five-sided box to the number of cards left and draws it into the persistent picture.
 * Init keeps the full-size corners in m_base; each change of the card count derives m_shaped from
 * them afresh, so rounding errors never build up. Changing the count or position draws nothing:
 * DrawDeck must follow, which first restores the background under the last drawing and then
 * records the rectangle it covered for the next ClearDeck.
 */
#include "common/game/cardtable/CPolyDeck.h"

#include <algorithm>
#include <cstring>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/xErrorf.h"
#include "feltview/CPolygon.h"

CPolyDeck::CPolyDeck() = default;

CPolyDeck::~CPolyDeck()
{
    Exit();
}

long CPolyDeck::Init(const char* sideTextureFile, CBitmap* topTexture, CCamera* camera,
                     const double corners[kPolygons][12], double thickness)
{
    Exit();
    if (!corners)
        return xErrorf("%s", "CPolyDeck::Init: no corners");
    auto side = std::make_unique<CBitmap>();
    if (!sideTextureFile || !side->Load(sideTextureFile, 0))
        return 0;
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    if (!screen || !screen->MakeScreenFormat(side.get(), 1))
        return xErrorf("CPolyDeck::Init: the side picture %s cannot take the screen's format", sideTextureFile);
    m_side = side.release();
    m_top = topTexture;
    m_camera = camera;
    m_thickness = thickness;
    // Copies all 60 values, so the caller's table must hold five complete polygons.
    std::memcpy(m_base, corners, sizeof(m_base));
    double top = m_base[0][1], bottom = m_base[0][1];
    // Only the four sides are measured, not the top. As y points down, the smallest y is the upper
    // edge and the largest the floor.
    for (long p = 0; p < kPolygons - 1; ++p)
        for (long c = 0; c < 4; ++c) {
            top = std::min(top, m_base[p][c * 3 + 1]);
            bottom = std::max(bottom, m_base[p][c * 3 + 1]);
        }
    m_bottom = bottom;
    m_height = bottom - top;
    // The polygons must exist before SetNumCardsLeft below, because Shape passes over missing ones
    // and they would get no corners or texture.
    for (auto& polygon : m_polygons)
        polygon = std::make_unique<CPolygon>();
    // Init puts the deck back at the origin, so SetPosition has to come after it.
    std::fill(m_pos, m_pos + 3, 0.0);
    std::fill(m_rot, m_rot + 3, 0.0);
    m_hasDrawn = false;
    return SetNumCardsLeft(kCards);
}

long CPolyDeck::Exit()
{
    for (auto& polygon : m_polygons)
        polygon.reset();
    delete m_side;
    m_side = nullptr;
    m_hasDrawn = false;
    return 1;
}

void CPolyDeck::Shape()
{
    std::memcpy(m_shaped, m_base, sizeof(m_shaped));
    // With the floor at 0, a height of 10 and 26 cards left, the fraction is 0.5 and the sink 5: a
    // side corner at -10 moves to -5, one on the floor stays at 0, and a top corner at -10 also
    // moves to -5, meeting the sides.
    const double sink = (1.0 - m_fraction) * m_height;
    for (long p = 0; p < kPolygons; ++p) {
        for (long c = 0; c < 4; ++c) {
            double& y = m_shaped[p][c * 3 + 1];
            if (p < kPolygons - 1)
                y = m_bottom - (m_bottom - y) * m_fraction; // the sides shorten toward the floor
            else
                y += sink; // the top sinks with them
        }
        if (!m_polygons[p])
            continue;
        m_polygons[p]->Set3D(m_shaped[p]);
        // The texture's start moves with the fraction, to 0.5 at 26 cards, so the side picture is
        // cut off as the side shortens instead of being squeezed into it.
        if (p < kPolygons - 1)
            m_polygons[p]->SetTexture(m_side, 0, 1.0 - m_fraction, 1, 1);
        else
            m_polygons[p]->SetTexture(m_top, 0, 0, 1, 1);
    }
}

long CPolyDeck::SetNumCardsLeft(long cards)
{
    if (cards < 0 || cards > kCards)
        return 1;
    m_fraction = static_cast<double>(cards) / kCards;
    Shape();
    return 1;
}

long CPolyDeck::SetPosition(double x, double y, double z, double rx, double ry, double rz)
{
    m_pos[0] = x;
    m_pos[1] = y;
    m_pos[2] = z;
    m_rot[0] = rx;
    m_rot[1] = ry;
    m_rot[2] = rz;
    return 1;
}

long CPolyDeck::GetTopCardPos(double* x, double* y, double* z, double* rx, double* ry, double* rz) const
{
    // The smallest y is the highest point of the top. It is taken from the corners before
    // rotation; the caller gets the rotations separately.
    double top = m_shaped[kPolygons - 1][1];
    for (long c = 1; c < 4; ++c)
        top = std::min(top, m_shaped[kPolygons - 1][c * 3 + 1]);
    if (x)
        *x = m_pos[0];
    if (y)
        *y = m_pos[1] + top;
    if (z)
        *z = m_pos[2];
    if (rx)
        *rx = m_rot[0];
    if (ry)
        *ry = m_rot[1];
    if (rz)
        *rz = m_rot[2];
    return 1;
}

const double* CPolyDeck::GetCorners(long polygon) const
{
    return polygon >= 0 && polygon < kPolygons ? m_shaped[polygon] : nullptr;
}

long CPolyDeck::DrawDeck()
{
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    // Checking the first polygon is enough, as Init creates all five together and Exit drops them
    // together.
    if (!screen || !m_camera || !m_polygons[0])
        return 0;
    // Must run while m_drawn still describes the previous drawing; a deck that shrank or moved
    // would otherwise leave its old outline behind.
    ClearDeck();
    screen->SetPolygonMode(1, 1);
    CRect all;
    bool any = false;
    for (auto& polygon : m_polygons) {
        polygon->ResetCoords();
        polygon->SetPosition(m_pos[0], m_pos[1], m_pos[2]);
        polygon->SetRotate(m_rot[0], m_rot[1], m_rot[2]);
        polygon->RotatePolygon();
        if (!polygon->Project(m_camera))
            continue;
        CRect covered;
        polygon->DrawPersistent(&covered);
        if (covered.IsEmpty())
            continue;
        // The first covered rectangle starts the union, so the initial value of `all` plays no
        // part in it.
        if (!any) {
            all = covered;
            any = true;
        } else {
            // The union reads from a copy because its result is written into `all` itself.
            CRect a = all;
            all.Union(&a, &covered);
        }
    }
    // When no polygon covered anything, m_drawn keeps its old value and this flag stops ClearDeck
    // from using it.
    m_hasDrawn = any;
    if (any) {
        all.Inflate(2, 2);
        m_drawn = all;
    }
    return 1;
}

long CPolyDeck::ClearDeck()
{
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    if (!screen || !m_background || !m_hasDrawn)
        return 1;
    // Right and bottom are counted as inside the rectangle: left 10 and right 19 give a width of
    // 10.
    const long w = m_drawn.right - m_drawn.left + 1;
    const long h = m_drawn.bottom - m_drawn.top + 1;
    screen->DrawBitmapPersistent(m_background, m_drawn.left, m_drawn.top, m_drawn.left, m_drawn.top, w, h, 0, 0);
    return 1;
}
