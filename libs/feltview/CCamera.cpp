/*
 * Turns scene points into screen pixels for a camera with a position and three turns.
 * ProjectToScreen moves the point into camera axes with the inverse of Orientation, then scales by
 * the field of view shared by all cameras and the picture size from ViewSize.
 */
#include "feltview/CCamera.h"

#include <cmath>

#include "corekit/SGlobals.h"
#include "corekit/base/CScreenBase.h"

namespace {

constexpr double kNear = 1e-6;
constexpr long kDefaultWidth = 800;
constexpr long kDefaultHeight = 600;

// One field of view for the process, as every plug-in shares one copy of the
// library.
double s_fovH = 60.0;
// At 800 x 600 this gives nearly the same scale as the horizontal angle, about 693 pixels, so
// squares stay square.
double s_fovV = 46.826766;

} // namespace

long SetCameraFOV(double horizontal, double vertical)
{
    // Written as a negated range test so that NaN is refused too; either both angles change or
    // neither does.
    if (!(horizontal >= 1.0 && horizontal <= 179.0 && vertical >= 1.0 && vertical <= 179.0))
        return 0;
    s_fovH = horizontal;
    s_fovV = vertical;
    return 1;
}

void GetCameraFOV(double* horizontal, double* vertical)
{
    if (horizontal)
        *horizontal = s_fovH;
    if (vertical)
        *vertical = s_fovV;
}

long CCamera::SetPosition(double x, double y, double z)
{
    m_position = { x, y, z };
    return 1;
}

long CCamera::SetRotate(double x, double y, double z)
{
    m_rotate = { x, y, z };
    return 1;
}

long CCamera::GetPosition(double* x, double* y, double* z) const
{
    if (x)
        *x = m_position.x;
    if (y)
        *y = m_position.y;
    if (z)
        *z = m_position.z;
    return 1;
}

long CCamera::GetRotate(double* x, double* y, double* z) const
{
    if (x)
        *x = m_rotate.x;
    if (y)
        *y = m_rotate.y;
    if (z)
        *z = m_rotate.z;
    return 1;
}

// Columns: the camera's right, up and forward directions in the scene.
felt::TMat3 CCamera::Orientation() const
{
    using namespace felt;
    // The rightmost matrix acts first, which gives roll, tilt, turn; swapping factors changes the
    // picture as soon as two angles are non-zero.
    return Multiply(RotY(m_rotate.y), Multiply(RotX(-m_rotate.x), RotZ(-m_rotate.z)));
}

void CCamera::ViewSize(long* width, long* height)
{
    long w = kDefaultWidth;
    long h = kDefaultHeight;
    if (glb && glb->activeScreen) {
        const SVmode* m = glb->activeScreen->GetActiveMode();
        if (m && m->width > 0 && m->height > 0) {
            w = m->width;
            h = m->height;
        }
    }
    *width = w;
    *height = h;
}

long CCamera::ProjectToScreen(const felt::TVec3& point, double* screenX, double* screenY, double* depth) const
{
    const felt::TVec3 c = Orientation().ApplyInverse(felt::Sub(point, m_position));
    if (depth)
        *depth = c.z;
    // The depth is already stored here, but the screen position stays untouched on this return.
    // The negated test also stops NaN.
    if (!(c.z > kNear))
        return 0;
    long w = 0;
    long h = 0;
    ViewSize(&w, &h);
    // Pixels per unit of sideways offset at depth 1. With 800 pixels and 60 degrees this is about
    // 692.8, so a point 1 to the right at depth 10 lands at x = 469.3.
    const double fx = (w / 2.0) / std::tan(s_fovH * felt::kDegree / 2.0);
    const double fy = (h / 2.0) / std::tan(s_fovV * felt::kDegree / 2.0);
    *screenX = w / 2.0 + c.x / c.z * fx;
    *screenY = h / 2.0 - c.y / c.z * fy;
    return std::isfinite(*screenX) && std::isfinite(*screenY) ? 1 : 0;
}
