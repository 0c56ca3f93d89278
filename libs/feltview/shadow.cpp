/*
 * Projects a polygon's corners from a lamp onto a horizontal surface and darkens the resulting
 * screen outline with a soft edge. Calc must succeed before anything is drawn or measured; it
 * leaves the cover and background alone, so these can be set before or after it. Drawing reports
 * the darkened area to the screen.
 */
#include "feltview/shadow.h"

#include <algorithm>
#include <cmath>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CScreenBase.h"
#include "feltview/CCamera.h"
#include "feltview/CLight.h"
#include "feltview/CPolygon.h"

namespace {

// A blur wider than this no longer reads as a shadow.
constexpr double kMaxRadius = 24.0;
// How far (screen pixels) a shadow may lie from its caster before it has
// lost half its darkness.
constexpr double kFadeDistance = 90.0;

} // namespace

long shadow::Calc(CPolygon* polygon, CLight* light, CCamera* camera)
{
    m_valid = 0;
    m_soft.shape.count = 0;
    if (!polygon || !light || !camera)
        return 0;
    const felt::TVec3 lamp { light->m_position[0], light->m_position[1], light->m_position[2] };
    const double surface = light->m_position[3];
    // Written as a negation so that a NaN height is refused too.
    if (!(lamp.y > surface))
        return 0;
    // The corners' shadows: cut corners do not show in a blurred outline.
    double distance = 0;
    for (int i = 0; i < 4; ++i) {
        const felt::TVec3& p = polygon->SceneCorner(i);
        // A ray from the lamp through a point at or above it never comes down to the surface.
        if (p.y >= lamp.y)
            return 0;
        felt::TVec3 s { p.x, surface, p.z };
        // With the lamp at height 10, the surface at 0 and a corner at 5, the factor is 10 / 5 =
        // 2, so the shadow lies twice as far from the lamp as the corner. Corners on or below the
        // surface keep their x and z.
        if (p.y > surface)
            s = felt::Lerp(lamp, p, (lamp.y - surface) / (lamp.y - p.y));
        double sx = 0, sy = 0, px = 0, py = 0;
        if (!camera->ProjectToScreen(s, &sx, &sy, nullptr) || !camera->ProjectToScreen(p, &px, &py, nullptr))
            return 0;
        m_soft.shape.Add(sx, sy);
        distance += std::hypot(sx - px, sy - py);
    }
    distance /= 4;
    m_soft.radius = std::min(kMaxRadius, light->m_shadowSoftness + light->m_shadowSpread * distance);
    // The farther the shadow lies from its caster, the fainter: at a mean distance of 90 pixels
    // the divisor is 2.
    m_soft.opacity = std::clamp(light->m_shadowOpacity, 0.0, 1.0) / (1.0 + distance / kFadeDistance);
    m_valid = m_soft.shape.count >= 3 ? 1 : 0;
    return m_valid;
}

long shadow::SetCover(const CPolygon* cover)
{
    m_soft.cover.count = 0;
    if (cover && cover->IsProjected())
        for (int i = 0; i < cover->OutlineCount(); ++i)
            m_soft.cover.Add(cover->OutlineScreenX(i), cover->OutlineScreenY(i));
    return 1;
}

long shadow::SetBackground(const CBitmap* background)
{
    m_soft.background = background;
    return 1;
}

long shadow::GetBounds(CRect* out) const
{
    if (!m_valid) {
        out->Set(0, 0, -1, -1);
        return 0;
    }
    return m_soft.shape.Bounds(m_soft.radius + 1.0, out);
}

long shadow::Draw(bool persistent)
{
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    if (!m_valid || !screen)
        return 0;
    felt::TPixelTarget target;
    const bool have = persistent ? felt::PersistentTarget(screen, &target) : felt::ScreenTarget(screen, &target);
    if (!have) {
        // The screen buffer is released on this path as well, even though no target was obtained.
        if (!persistent)
            screen->ReleaseScreenBuffer();
        return 1;
    }
    CRect covered;
    felt::DrawSoftShadow(target, screen->m_clip, m_soft, &covered);
    if (persistent) {
        screen->m_persistent->changed = 1;
        // An empty rectangle has left beyond right and is not reported.
        if (covered.left <= covered.right)
            screen->AddClearAreaPersistent(covered.left, covered.top, covered.right, covered.bottom);
    } else {
        screen->ReleaseScreenBuffer();
        if (covered.left <= covered.right)
            screen->AddClearArea(covered.left, covered.top, covered.right, covered.bottom);
    }
    return 1;
}

long shadow::DrawScreen()
{
    return Draw(false);
}

long shadow::DrawPersistent()
{
    return Draw(true);
}
