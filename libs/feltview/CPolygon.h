#pragma once
// A flat textured quadrilateral of the scene: a card's face or back, a side
// of a card shoe, an arrow (a triangle is a quadrilateral with two equal
// corners).
//
// Drawing one polygon, as the table framework's arrows do:
//   polygon.ResetCoords();               // the corners of Set3D again
//   polygon.SetPosition(x, y, z);        // where, and
//   polygon.SetRotate(rx, ry, rz);       // how it is turned (degrees)
//   polygon.RotatePolygon();             // corners into the scene
//   polygon.Project(camera);             // and onto the screen
//   screen->SetPolygonMode(1, 0);        // plain edges (1, 1: smoothed)
//   shadow.Calc(&polygon, light, camera); shadow.DrawScreen();
//   polygon.DrawScreen(nullptr);
//
// Corners: Set3D takes them in the polygon's own units and orientation;
// the turn is the object turn of CObject (first z, then y, then x, about the
// polygon's own origin), then the polygon is scaled and moved to its
// position. Corner 0 shows the texture point (u0, v0), corner 1 (u1, v0),
// corner 2 (u1, v1) and corner 3 (u0, v1), with texture points running from
// 0 to 1 across the picture (u to the right, v down); so a picture is seen
// the right way round from the side where the corners run clockwise.
//
// A polygon is two-sided unless SetOneSided: seen from behind it shows its
// texture mirrored. A one-sided polygon seen from behind draws nothing (a
// card's face and back are two one-sided polygons back to back).
//
// The texture stays the caller's and must be in the active screen's pixel
// format (CScreenBase::MakeScreenFormat).

#include <vector>

#include "corekit/CRect.h"
#include "feltview/xFeltMath.h"

class CBitmap;
class CCamera;

class CPolygon {
public:
    CPolygon() = default;
    virtual ~CPolygon() = default;
    // Copies share the texture, which stays its owner's.
    CPolygon(const CPolygon&) = default;
    CPolygon& operator=(const CPolygon&) = default;

    // The four corners, x, y, z each.
    long Set3D(double x0, double y0, double z0, double x1, double y1, double z1, double x2, double y2, double z2,
        double x3, double y3, double z3);
    long Set3D(const double corners[12]);
    // texture may be null (the polygon is then not drawn, only measured).
    long SetTexture(CBitmap* texture, double u0, double v0, double u1, double v1);

    long ResetCoords();
    long SetPosition(double x, double y, double z);
    long SetRotate(double x, double y, double z);
    long SetScale(double scale);
    long RotatePolygon();
    // 0 when a corner lies on or behind the camera (the polygon is then
    // neither drawn nor measured).
    long Project(CCamera* camera);

    // Draws the projected polygon with the screen's polygon mode onto the
    // screen, or into its persistent picture. covered, when given, receives
    // the rectangle drawn over (empty when nothing was drawn). 1 also when
    // nothing is visible; 0 without a screen or projection.
    long DrawScreen(CRect* covered);
    long DrawPersistent(CRect* covered);

    // --- beyond the basic interface ----------------------------------------------
    long SetOneSided(long oneSided);
    long IsOneSided() const { return m_oneSided; }
    // Cuts each corner by this length in the polygon's units (a card's
    // rounded corner); 0 keeps the corners.
    long SetCornerCut(double length);
    // Whether the polygon's shadow is drawn (a card's back does not cast
    // one of its own: its face's outline is the same).
    long SetCastsShadow(long casts);
    long CastsShadow() const { return m_castsShadow; }
    // Smaller copies of the texture, largest first (the first is the
    // texture itself); drawing takes the one nearest the size on the
    // screen. Not owned.
    long SetTextureLevels(CBitmap* const* levels, long count);

    // After Project: the polygon's front (corners running clockwise on the
    // screen) faces the camera.
    long IsFrontFacing() const;
    // After RotatePolygon / Project: the outline in the scene and on the
    // screen (4 corners, or 8 with cut corners).
    int OutlineCount() const { return m_outlineCount; }
    const felt::TVec3& OutlineScene(int i) const { return m_sceneOutline[i]; }
    // The four corners in the scene (without their cuts).
    const felt::TVec3& SceneCorner(int i) const { return m_scene[i]; }
    double OutlineScreenX(int i) const { return m_screenX[i]; }
    double OutlineScreenY(int i) const { return m_screenY[i]; }
    // Mean distance of the corners in front of the camera.
    double Depth() const { return m_depth; }
    long IsProjected() const { return m_projected; }
    // The rectangle of whole pixels that the projected polygon touches.
    long ScreenBounds(CRect* out) const;

private:
    // Point (s, t) of the quadrilateral, s along corner 0 -> 1, t along 1 -> 2.
    felt::TVec3 Point(const felt::TVec3 (&c)[4], double s, double t) const;
    void BuildOutlineParams();
    long Draw(bool persistent, CRect* covered);
    const CBitmap* PickLevel(bool filtered) const;

    felt::TVec3 m_local[4];
    felt::TVec3 m_scene[4];
    felt::TVec3 m_position;
    felt::TVec3 m_rotate;
    double m_scale = 1.0;
    CBitmap* m_texture = nullptr;
    std::vector<CBitmap*> m_levels;
    double m_u0 = 0, m_v0 = 0, m_u1 = 1, m_v1 = 1;
    long m_oneSided = 0;
    long m_castsShadow = 1;
    double m_cut = 0;

    // The outline (corners, or the eight points of the cut corners) as
    // (s, t) parameters, in the scene and on the screen.
    int m_outlineCount = 4;
    double m_paramS[8] = { 0, 1, 1, 0 };
    double m_paramT[8] = { 0, 0, 1, 1 };
    felt::TVec3 m_sceneOutline[8];
    double m_screenX[8] = {};
    double m_screenY[8] = {};
    double m_depth = 0;
    long m_projected = 0;
};
