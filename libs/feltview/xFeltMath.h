#pragma once
// The small 3D arithmetic of the card table (not part of the interface):
// points, the rotation of an object and of a camera, and the cubic curve
// that every move channel follows.
//
// Axes of the scene: x to the right, y up, z away from a viewer who looks
// along +z. Angles are degrees.

#include <cmath>

namespace felt {

struct TVec3 {
    double x = 0;
    double y = 0;
    double z = 0;
};

inline TVec3 Add(const TVec3& a, const TVec3& b)
{
    return { a.x + b.x, a.y + b.y, a.z + b.z };
}

inline TVec3 Sub(const TVec3& a, const TVec3& b)
{
    return { a.x - b.x, a.y - b.y, a.z - b.z };
}

inline TVec3 Scale(const TVec3& a, double s)
{
    return { a.x * s, a.y * s, a.z * s };
}

inline double Dot(const TVec3& a, const TVec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline double Length(const TVec3& a)
{
    return std::sqrt(Dot(a, a));
}

inline TVec3 Lerp(const TVec3& a, const TVec3& b, double t)
{
    return { a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t };
}

constexpr double kDegree = 3.14159265358979323846 / 180.0;

// A 3x3 matrix applied to column vectors: m[row][column].
struct TMat3 {
    double m[3][3] = { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } };

    TVec3 Apply(const TVec3& v) const
    {
        return { m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z };
    }
    // The transpose, which undoes a rotation.
    TVec3 ApplyInverse(const TVec3& v) const
    {
        return { m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z };
    }
};

inline TMat3 Multiply(const TMat3& a, const TMat3& b)
{
    TMat3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
    return r;
}

// A turn in the plane of axes a and b: a' = a cos + b sin, b' = b cos - a sin.
inline TMat3 Turn(int a, int b, double degrees)
{
    const double c = std::cos(degrees * kDegree);
    const double s = std::sin(degrees * kDegree);
    TMat3 r;
    r.m[a][a] = c;
    r.m[a][b] = s;
    r.m[b][a] = -s;
    r.m[b][b] = c;
    return r;
}

// The turn about x: y' = y cos a + z sin a, z' = z cos a - y sin a. A card
// whose face looks along -z lies face up after -90 and face down after 90.
inline TMat3 RotX(double degrees)
{
    return Turn(1, 2, degrees);
}

// The turn about y: x' = x cos a + z sin a, z' = z cos a - x sin a.
inline TMat3 RotY(double degrees)
{
    return Turn(0, 2, degrees);
}

// The turn about z: x' = x cos a - y sin a, y' = y cos a + x sin a.
inline TMat3 RotZ(double degrees)
{
    return Turn(1, 0, degrees);
}

// An object's turn: first about its own z (a spin in its plane), then about
// y (a flip), then about x (laying it down or standing it up).
inline TMat3 ObjectRotation(double rx, double ry, double rz)
{
    return Multiply(RotX(rx), Multiply(RotY(ry), RotZ(rz)));
}

// A channel of a move: the cubic curve from start to end whose inner
// control points are start + startBend and end + endBend, at t in 0..1.
// With both bends 0 it is the eased curve 3t^2 - 2t^3; bends of (end -
// start) / 3 and (start - end) / 3 make it a straight line in time.
inline double Bezier(double start, double startBend, double end, double endBend, double t)
{
    const double u = 1.0 - t;
    return u * u * u * start + 3.0 * u * u * t * (start + startBend) + 3.0 * u * t * t * (end + endBend)
        + t * t * t * end;
}

} // namespace felt
