/*
 * Carries a textured four-cornered polygon from its own coordinates to the screen. ResetCoords
 * copies the local corners into the scene corners, RotatePolygon turns, scales and moves those in
 * place, Project finds the screen points and Draw passes them to the active screen as quads. The
 * steps must run in that order, and a second RotatePolygon without ResetCoords would add to the
 * first. Changing the coordinates clears m_projected, and Draw refuses to work until Project
 * succeeds again.
 */
#include "feltview/CPolygon.h"

#include <algorithm>
#include <cmath>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CScreenBase.h"
#include "feltview/CCamera.h"
#include "feltview/xSoftShadow.h"

namespace {

// The longest cut keeps a sliver of each edge between two cut corners.
constexpr double kMaxCutShare = 0.45;
// Positions beyond this many pixels are no picture anyone draws; they are
// held there so that the half-pixel corners stay far inside a long.
constexpr double kFarPixels = 1e7;

// The three quadrilaterals of a polygon with cut corners, as indices into
// its eight-point outline (each clockwise in the polygon's own plane).
constexpr int kCutQuads[3][4] = { { 0, 1, 4, 5 }, { 7, 0, 5, 6 }, { 1, 2, 3, 4 } };
constexpr int kPlainQuad[4] = { 0, 1, 2, 3 };

// Converts pixels to whole half-pixel units: 10.3 becomes 20.6 and rounds to 21.
long HalfPixel(double v)
{
    return std::lround(2.0 * std::clamp(v, -kFarPixels, kFarPixels));
}

} // namespace

long CPolygon::Set3D(double x0, double y0, double z0, double x1, double y1, double z1, double x2, double y2, double z2,
    double x3, double y3, double z3)
{
    const double c[12] = { x0, y0, z0, x1, y1, z1, x2, y2, z2, x3, y3, z3 };
    return Set3D(c);
}

long CPolygon::Set3D(const double corners[12])
{
    for (int i = 0; i < 4; ++i)
        m_local[i] = { corners[3 * i], corners[3 * i + 1], corners[3 * i + 2] };
    // The cut shares depend on the edge lengths, and ResetCoords needs them to rebuild the
    // outline.
    BuildOutlineParams();
    return ResetCoords();
}

long CPolygon::SetTexture(CBitmap* texture, double u0, double v0, double u1, double v1)
{
    m_texture = texture;
    // A single picture replaces the whole set of levels, so none of an earlier picture's smaller
    // copies can be picked.
    m_levels.clear();
    if (texture)
        m_levels.push_back(texture);
    m_u0 = u0;
    m_v0 = v0;
    m_u1 = u1;
    m_v1 = v1;
    return 1;
}

long CPolygon::SetTextureLevels(CBitmap* const* levels, long count)
{
    m_levels.clear();
    // Null levels are skipped, and the first one left becomes the main texture. The texture range
    // set earlier stays.
    for (long i = 0; i < count; ++i)
        if (levels[i])
            m_levels.push_back(levels[i]);
    m_texture = m_levels.empty() ? nullptr : m_levels.front();
    return 1;
}

long CPolygon::ResetCoords()
{
    // Drops the last placement, so that the next RotatePolygon starts from the polygon's own
    // shape.
    for (int i = 0; i < 4; ++i)
        m_scene[i] = m_local[i];
    for (int i = 0; i < m_outlineCount; ++i)
        m_sceneOutline[i] = Point(m_scene, m_paramS[i], m_paramT[i]);
    m_projected = 0;
    return 1;
}

long CPolygon::SetPosition(double x, double y, double z)
{
    m_position = { x, y, z };
    return 1;
}

long CPolygon::SetRotate(double x, double y, double z)
{
    m_rotate = { x, y, z };
    return 1;
}

long CPolygon::SetScale(double scale)
{
    m_scale = scale;
    return 1;
}

long CPolygon::SetOneSided(long oneSided)
{
    m_oneSided = oneSided ? 1 : 0;
    return 1;
}

long CPolygon::SetCastsShadow(long casts)
{
    m_castsShadow = casts ? 1 : 0;
    return 1;
}

long CPolygon::SetCornerCut(double length)
{
    // The cut is a length in the polygon's own units, not a share; a negative one counts as none.
    m_cut = std::max(0.0, length);
    BuildOutlineParams();
    return ResetCoords();
}

void CPolygon::BuildOutlineParams()
{
    const double width = felt::Length(felt::Sub(m_local[1], m_local[0]));
    const double height = felt::Length(felt::Sub(m_local[2], m_local[1]));
    // A polygon without width or height takes the plain outline too, since the shares below divide
    // by both.
    if (m_cut <= 0 || width <= 0 || height <= 0) {
        m_outlineCount = 4;
        const double s[4] = { 0, 1, 1, 0 };
        const double t[4] = { 0, 0, 1, 1 };
        std::copy(s, s + 4, m_paramS);
        std::copy(t, t + 4, m_paramT);
        return;
    }
    // The same length is cut from both edges, so the shares differ: a cut of 0.00224 on a card of
    // 0.07 by 0.1 gives a = 0.032 and b = 0.0224.
    const double a = std::min(m_cut / width, kMaxCutShare);
    const double b = std::min(m_cut / height, kMaxCutShare);
    // Clockwise from the top edge: top, right, bottom, left, two points each.
    const double s[8] = { a, 1 - a, 1, 1, 1 - a, a, 0, 0 };
    const double t[8] = { 0, 0, b, 1 - b, 1, 1, 1 - b, b };
    m_outlineCount = 8;
    std::copy(s, s + 8, m_paramS);
    std::copy(t, t + 8, m_paramT);
}

felt::TVec3 CPolygon::Point(const felt::TVec3 (&c)[4], double s, double t) const
{
    // The corners run round the polygon, so the bottom edge is read from c[3] to c[2] to go the
    // same way as the top one.
    const felt::TVec3 top = felt::Lerp(c[0], c[1], s);
    const felt::TVec3 bottom = felt::Lerp(c[3], c[2], s);
    return felt::Lerp(top, bottom, t);
}

long CPolygon::RotatePolygon()
{
    const felt::TMat3 turn = felt::ObjectRotation(m_rotate.x, m_rotate.y, m_rotate.z);
    // The turn and scale work about the polygon's own origin, so the position has to be added
    // last.
    for (int i = 0; i < 4; ++i)
        m_scene[i] = felt::Add(m_position, felt::Scale(turn.Apply(m_scene[i]), m_scale));
    // The outline is worked out afresh from the moved corners, which keeps the cuts in proportion.
    for (int i = 0; i < m_outlineCount; ++i)
        m_sceneOutline[i] = Point(m_scene, m_paramS[i], m_paramT[i]);
    m_projected = 0;
    return 1;
}

long CPolygon::Project(CCamera* camera)
{
    // Cleared first, so that one point the camera cannot project leaves the whole polygon undrawn,
    // whatever points were already written.
    m_projected = 0;
    if (!camera)
        return 0;
    double depth = 0;
    for (int i = 0; i < m_outlineCount; ++i) {
        double d = 0;
        if (!camera->ProjectToScreen(m_sceneOutline[i], &m_screenX[i], &m_screenY[i], &d))
            return 0;
        depth += d;
    }
    m_depth = depth / m_outlineCount;
    m_projected = 1;
    return 1;
}

long CPolygon::IsFrontFacing() const
{
    // Sums twice the signed area. With y growing downwards a clockwise outline is positive: (0,0),
    // (10,0), (10,10), (0,10) gives 200. A polygon seen exactly edge on gives 0 and counts as its
    // back.
    double area = 0;
    for (int i = 0; i < m_outlineCount; ++i) {
        const int j = (i + 1) % m_outlineCount;
        area += m_screenX[i] * m_screenY[j] - m_screenX[j] * m_screenY[i];
    }
    return area > 0 ? 1 : 0;
}

long CPolygon::ScreenBounds(CRect* out) const
{
    felt::TOutline outline;
    // Without a valid projection no point is added, so old screen points are never measured.
    for (int i = 0; m_projected && i < m_outlineCount; ++i)
        outline.Add(m_screenX[i], m_screenY[i]);
    if (!outline.Bounds(0, out)) {
        out->Set(0, 0, -1, -1);
        return 0;
    }
    return 1;
}

// The level whose size is nearest the polygon's on the screen: about one
// texel a pixel for plain drawing, two for smoothed drawing (which samples
// each pixel four times).
const CBitmap* CPolygon::PickLevel(bool filtered) const
{
    if (m_levels.size() < 2)
        return m_texture;
    auto span = [this](int a, int b) { return std::hypot(m_screenX[b] - m_screenX[a], m_screenY[b] - m_screenY[a]); };
    // Across and down, from the outline's middle points.
    const int n = m_outlineCount;
    // In the cut outline opposite points span the full size, such as 7 at (0, b) and 2 at (1, b).
    // The longer of the two spans counts, so the nearer side of a tilted polygon decides.
    const double across = n == 8 ? std::max(span(7, 2), span(6, 3)) : std::max(span(0, 1), span(3, 2));
    const double down = n == 8 ? std::max(span(0, 5), span(1, 4)) : std::max(span(0, 3), span(1, 2));
    const double wanted = filtered ? 2.0 : 1.0;
    const CBitmap* best = m_levels.front();
    const double texW = std::abs(m_u1 - m_u0) * best->width;
    const double texH = std::abs(m_v1 - m_v0) * best->height;
    // The direction that is shrunk less decides, so that neither loses detail. Spans under a pixel
    // count as one, which avoids dividing by zero when the polygon is edge on.
    const double ratio = std::min(texW / std::max(across, 1.0), texH / std::max(down, 1.0)) / wanted;
    // Written as a negation so that a ratio that is not a number also gives the largest level.
    if (!(ratio > 1.0))
        return best;
    // Each level is taken as half the size of the one before. 400 texels over 50 pixels give ratio
    // 8 and level 3 in plain drawing, ratio 4 and level 2 when smoothed. The 0.3 moves to the
    // smaller level a little early, from a ratio of about 1.62.
    const long level = std::clamp<long>(
        static_cast<long>(std::floor(std::log2(ratio) + 0.3)), 0, static_cast<long>(m_levels.size()) - 1);
    return m_levels[static_cast<size_t>(level)];
}

long CPolygon::Draw(bool persistent, CRect* covered)
{
    if (covered)
        covered->Set(0, 0, -1, -1);
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    if (!screen || !m_projected)
        return 0;
    const bool front = IsFrontFacing();
    // A hidden back or a missing picture counts as success with nothing drawn, unlike the missing
    // screen or projection above.
    if ((!front && m_oneSided) || !m_texture)
        return 1;
    const CBitmap* texture = PickLevel(screen->m_polyFilter != 0);
    // Texture coordinates count 65536 to a texel. Taking one off keeps the far edge inside the
    // picture: at width 79, u = 1 gives 5177343, which still lies in texel 78.
    const double uScale = texture->width * 65536.0 - 1.0;
    const double vScale = texture->height * 65536.0 - 1.0;
    screen->SetTexture(const_cast<CBitmap*>(texture));

    // The screen takes four corners at a time, so an outline of eight points is drawn as three
    // quads.
    const bool cut = m_outlineCount == 8;
    const int quads = cut ? 3 : 1;
    bool any = false;
    CRect all;
    for (int q = 0; q < quads; ++q) {
        const int* idx = cut ? kCutQuads[q] : kPlainQuad;
        // Seen from behind, the corners run the other way round.
        const int order[4] = { idx[0], front ? idx[1] : idx[3], idx[2], front ? idx[3] : idx[1] };
        long uv[8];
        long xy[8];
        for (int k = 0; k < 4; ++k) {
            const int i = order[k];
            // Texture and screen points use the same index, so the picture stays in place on the
            // polygon when the order is reversed.
            uv[2 * k] = std::lround((m_u0 + (m_u1 - m_u0) * m_paramS[i]) * uScale);
            uv[2 * k + 1] = std::lround((m_v0 + (m_v1 - m_v0) * m_paramT[i]) * vScale);
            xy[2 * k] = HalfPixel(m_screenX[i]);
            xy[2 * k + 1] = HalfPixel(m_screenY[i]);
        }
        screen->SetTextureCoords(uv[0], uv[1], uv[2], uv[3], uv[4], uv[5], uv[6], uv[7]);
        // All corners share the polygon's mean depth, so it does not vary across the quads.
        const auto z = static_cast<float>(m_depth);
        screen->SetPolygon(xy[0], xy[1], z, xy[2], xy[3], z, xy[4], xy[5], z, xy[6], xy[7], z);
        // A quad wholly off the screen's rows draws nothing; that is no
        // failure here.
        CRect bounds;
        if (persistent)
            screen->DrawPolygonPersistent(&bounds);
        else
            screen->DrawPolygonScreen(&bounds);
        if (!any) {
            // The first quad's bounds start the total, so the initial value of all never enters
            // it.
            all = bounds;
            any = true;
        } else {
            CRect a = all;
            all.Union(&a, &bounds);
        }
    }
    if (covered && any)
        *covered = all;
    return 1;
}

long CPolygon::DrawScreen(CRect* covered)
{
    return Draw(false, covered);
}

// Drawing leaves the projection valid, so one Project serves both this and DrawScreen.
long CPolygon::DrawPersistent(CRect* covered)
{
    return Draw(true, covered);
}
