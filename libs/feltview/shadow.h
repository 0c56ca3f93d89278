#pragma once
// The soft shadow of one polygon on the table, cast by a CLight: the
// polygon's outline seen from the lamp on the light's shadow surface,
// projected with a camera and darkened with a blurred edge.
//
//   shadow s;
//   s.Calc(&polygon, &light, camera);   // after polygon.RotatePolygon()
//   s.DrawScreen();                     // before the polygon is drawn
//
// Drawing onto the screen records the darkened area as a clear area (the
// persistent picture comes back there at the next frame); drawing into the
// persistent picture records it as a persistent clear area. Both keep to
// the screen's clip rectangle. Only 16- and 24-bit screens show shadows.

#include "corekit/CRect.h"
#include "feltview/xSoftShadow.h"

class CBitmap;
class CCamera;
class CLight;
class CPolygon;

class shadow {
public:
    shadow() = default;
    virtual ~shadow() = default;

    // 0 (and nothing to draw) when the polygon lies at or above the lamp's
    // height, or its shadow cannot be projected.
    long Calc(CPolygon* polygon, CLight* light, CCamera* camera);
    long DrawScreen();
    long DrawPersistent();

    // --- beyond the basic interface ----------------------------------------------
    // Pixels well inside this projected polygon are left alone: it is drawn
    // over the shadow anyway. Null: none.
    long SetCover(const CPolygon* cover);
    // Darken only pixels that still show this picture (the table picture
    // under everything), so that shadows drawn again do not darken twice.
    // Null: every pixel.
    long SetBackground(const CBitmap* background);
    // The rectangle the shadow may darken; 0 when there is no shadow.
    long GetBounds(CRect* out) const;
    long IsValid() const { return m_valid; }

private:
    long Draw(bool persistent);

    felt::TSoftShadow m_soft;
    long m_valid = 0;
};
