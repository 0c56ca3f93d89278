#pragma once
// The eye of a card table or scene: where it stands and where it looks.
//
// Scene axes: x to the right, y up (the table is a plane of constant y), z
// away from the player. Units are whatever the game's scripts use, the same
// for cards, positions and the camera.
//
// SetRotate (x, y, z), in degrees, starting from a camera that looks along
// +z with y up:
//  - x tilts the view down (a camera above the table looking at it has a
//    positive x; 90 looks straight down);
//  - y turns the view to the right about the vertical;
//  - z rolls the picture: the camera turns clockwise as seen from behind it,
//    so the table appears turned counter-clockwise.
// The roll is applied first, then the tilt, then the turn.
//
// Projection: perspective with the process-wide field of view
// (SetCameraFOV), the view's centre at the middle of the active screen's
// mode (800 x 600 when no screen is set). Points on or behind the camera's
// plane cannot be projected.

#include "feltview/xFeltMath.h"

// The field of view of every camera of the process, in degrees: the full
// horizontal and vertical opening angles (each 1 to 179). Out-of-range
// values are ignored and 0 comes back. Initially 60 by 46.8 (4:3 pixels).
long SetCameraFOV(double horizontal, double vertical);
void GetCameraFOV(double* horizontal, double* vertical);

class CCamera {
public:
    CCamera() = default;
    virtual ~CCamera() = default;

    long SetPosition(double x, double y, double z);
    long SetRotate(double x, double y, double z);
    long GetPosition(double* x, double* y, double* z) const;
    long GetRotate(double* x, double* y, double* z) const;

    // A scene point in screen pixels (fractions kept) and its distance in
    // front of the camera; 0 when the point lies on or behind the camera.
    long ProjectToScreen(const felt::TVec3& point, double* screenX, double* screenY, double* depth) const;
    // The size of the picture the camera projects onto: the active screen's
    // mode, else 800 x 600.
    static void ViewSize(long* width, long* height);

private:
    felt::TMat3 Orientation() const;

    felt::TVec3 m_position;
    felt::TVec3 m_rotate;
};
