/*
 * Decides pixel by pixel whether a point lies in an elliptical pie, and paints those that do.
 * xFillPie walks the box cut down to the clip and asks xPieHolds about each pixel, so painting and
 * hit testing agree on the shape.
 */
#include "corekit/gui/xPie.h"

#include <cmath>

#include "corekit/ansi/CBitmap.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

// The clockwise angle of (dx, dy) with y downward, in [0, 2 pi).
double Angle(double dx, double dy)
{
    double a = std::atan2(dy, dx);
    return a < 0 ? a + kTwoPi : a;
}

} // namespace

bool xPieHolds(
    long x, long y, long left, long top, long right, long bottom, long startX, long startY, long endX, long endY)
{
    const double rx = (right - left) / 2.0;
    const double ry = (bottom - top) / 2.0;
    if (rx <= 0 || ry <= 0)
        return false;
    const double cx = (left + right) / 2.0;
    const double cy = (top + bottom) / 2.0;
    const double dx = x + 0.5 - cx;
    const double dy = y + 0.5 - cy;
    if ((dx * dx) / (rx * rx) + (dy * dy) / (ry * ry) > 1.0)
        return false;
    if (startX == endX && startY == endY)
        return true;
    const double from = Angle(startX - cx, startY - cy);
    const double to = Angle(endX - cx, endY - cy);
    double sweep = to - from;
    // An arc that passes angle 0 gets a full turn added: from 3 pi / 2 to pi / 2 gives -pi, then
    // pi. A sweep of exactly 0, from two points on one ray, becomes the whole ellipse.
    if (sweep <= 0)
        sweep += kTwoPi;
    double at = Angle(dx, dy) - from;
    if (at < 0)
        at += kTwoPi;
    return at <= sweep;
}

void xFillPie(CBitmap& target, long left, long top, long right, long bottom, long startX, long startY, long endX,
    long endY, const TRGBA& colour)
{
    if (!target.data)
        return;
    // The clip's right and bottom are inclusive, unlike the box's, so they are limited to width -
    // 1 and height - 1.
    const long clipLeft = target.clip.left < 0 ? 0 : target.clip.left;
    const long clipTop = target.clip.top < 0 ? 0 : target.clip.top;
    const long clipRight = target.clip.right >= static_cast<long>(target.width) ? target.width - 1L : target.clip.right;
    const long clipBottom
        = target.clip.bottom >= static_cast<long>(target.height) ? target.height - 1L : target.clip.bottom;
    for (long y = top < clipTop ? clipTop : top; y < bottom && y <= clipBottom; ++y)
        for (long x = left < clipLeft ? clipLeft : left; x < right && x <= clipRight; ++x)
            if (xPieHolds(x, y, left, top, right, bottom, startX, startY, endX, endY))
                target.PutPixel(x, y, &colour);
}
