#pragma once
// The lamp over the card table: where it hangs and the surface its shadows
// fall on, with the look of those shadows.
//
// m_position (the four "light position" values the games write):
//   [0], [1], [2]  the lamp's x, y and z in scene units;
//   [3]            the height (y) of the surface that receives the shadows,
//                  usually a little below the height the cards lie at, so
//                  that a card at rest shows a thin soft shadow along the
//                  side away from the lamp.
// A point at or above the lamp's height casts no shadow.
//
// The shadow of an object is its outline seen from the lamp on that surface,
// darkened softly: at rest its edge blurs over m_shadowSoftness pixels; the
// farther a shadow lies from what casts it (on the screen), the wider the
// blur (m_shadowSpread pixels per pixel of distance) and the lighter it gets,
// as a card lifted towards the lamp does.

class CLight {
public:
    CLight() = default;
    virtual ~CLight() = default;

    long SetPosition(double x, double y, double z, double surfaceY);

    double m_position[4] = { 0.0, 100.0, 0.0, 0.0 };
    // Darkening of a full shadow at rest: 0 none, 1 black.
    double m_shadowOpacity = 0.42;
    // Half the width of the blurred edge at rest, in pixels.
    double m_shadowSoftness = 1.6;
    double m_shadowSpread = 0.12;
};
