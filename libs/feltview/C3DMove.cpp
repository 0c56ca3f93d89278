/*
 * Evaluates up to seven cubic curves that move an object, and walks the x, y and z curves as a row
 * of points. Init has to come before the setters because it clears every channel; the path form of
 * Init fills x, y and z itself. Apply takes its time from the caller, while Get3DPos gets it from
 * m_point, which First and Next move and PathTime converts.
 */
#include "feltview/C3DMove.h"

#include <algorithm>

#include "feltview/CObject.h"

long C3DMove::Init(CObject* object, long frames)
{
    for (TMoveChannel& c : m_channels)
        c = TMoveChannel {};
    m_object = object;
    m_frames = std::max(1L, frames);
    m_points = 0;
    m_point = 0;
    return 1;
}

long C3DMove::Init(double x0, double y0, double z0, double x1, double y1, double z1, long count)
{
    // Has to run first, because it clears the channels and sets m_points back to 0. From x 0 to 30
    // with count 4 the bends are 10 and -10, and the points fall on 0, 10, 20 and 30.
    Init(nullptr, std::max(1L, count - 1));
    // Straight lines at constant speed.
    Set(kX, x0, (x1 - x0) / 3.0, x1, (x0 - x1) / 3.0);
    Set(kY, y0, (y1 - y0) / 3.0, y1, (y0 - y1) / 3.0);
    Set(kZ, z0, (z1 - z0) / 3.0, z1, (z0 - z1) / 3.0);
    m_points = std::max(1L, count);
    m_point = 0;
    return 1;
}

long C3DMove::Set(int channel, double start, double startBend, double end, double endBend)
{
    m_channels[channel] = { 1, start, startBend, end, endBend };
    return 1;
}

long C3DMove::SetX(double start, double startBend, double end, double endBend)
{
    return Set(kX, start, startBend, end, endBend);
}

long C3DMove::SetY(double start, double startBend, double end, double endBend)
{
    return Set(kY, start, startBend, end, endBend);
}

long C3DMove::SetZ(double start, double startBend, double end, double endBend)
{
    return Set(kZ, start, startBend, end, endBend);
}

long C3DMove::SetRotX(double start, double startBend, double end, double endBend)
{
    return Set(kRotX, start, startBend, end, endBend);
}

long C3DMove::SetRotY(double start, double startBend, double end, double endBend)
{
    return Set(kRotY, start, startBend, end, endBend);
}

long C3DMove::SetRotZ(double start, double startBend, double end, double endBend)
{
    return Set(kRotZ, start, startBend, end, endBend);
}

long C3DMove::SetScale(double start, double startBend, double end, double endBend)
{
    return Set(kScale, start, startBend, end, endBend);
}

// The clamp keeps a walked-past position on the end point: with 5 points, point 2 gives 0.5 and
// both 4 and 5 give 1. A single point sits at the end, which also avoids a division by zero.
double C3DMove::PathTime(long point) const
{
    if (m_points <= 1)
        return 1.0;
    return static_cast<double>(std::clamp(point, 0L, m_points - 1)) / static_cast<double>(m_points - 1);
}

long C3DMove::First()
{
    m_point = 0;
    return m_points > 0 ? 1 : 0;
}

long C3DMove::Get3DPos(double* x, double* y, double* z) const
{
    const double t = PathTime(m_point);
    if (x)
        *x = m_channels[kX].At(t);
    if (y)
        *y = m_channels[kY].At(t);
    if (z)
        *z = m_channels[kZ].At(t);
    return m_points > 0 ? 1 : 0;
}

long C3DMove::Next()
{
    // Stops one past the last point, so further calls keep returning 0.
    if (m_point < m_points)
        ++m_point;
    return m_point < m_points ? 1 : 0;
}

long C3DMove::IsLast() const
{
    return m_point >= m_points - 1 ? 1 : 0;
}

void C3DMove::Apply(CObject* object, double t) const
{
    if (!object)
        return;
    double x, y, z;
    // Channels that are not set are written back with the values read here.
    object->GetPosition(&x, &y, &z);
    if (m_channels[kX].set)
        x = m_channels[kX].At(t);
    if (m_channels[kY].set)
        y = m_channels[kY].At(t);
    if (m_channels[kZ].set)
        z = m_channels[kZ].At(t);
    object->SetPosition(x, y, z);
    // The same variables now hold the turns, so the position must already be stored.
    object->GetRotate(&x, &y, &z);
    if (m_channels[kRotX].set)
        x = m_channels[kRotX].At(t);
    if (m_channels[kRotY].set)
        y = m_channels[kRotY].At(t);
    if (m_channels[kRotZ].set)
        z = m_channels[kRotZ].At(t);
    object->SetRotate(x, y, z);
    if (m_channels[kScale].set)
        object->SetScale(m_channels[kScale].At(t));
}
