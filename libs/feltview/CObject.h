#pragma once
// A thing on the card table: one or more polygons that move together, with
// a position, a turn and a size. A card is an object of two one-sided
// polygons back to back (its face and its back); a card shoe or a cut deck
// is an object of several polygons.
//
// Position (x, y, z) in scene units; turn (x, y, z) in degrees, applied to
// the polygons' own corners first about z (a spin in the card's plane),
// then about y (turning it over), then about x (laying it down): a card
// stands facing a camera that looks along +z at turn (0, 0, 0), lies face
// up at (-90, 0, 0) and face down at (90, 0, 0) or (-90, 180, 0); at x 90
// a y of 0 shows the back and -180 the face. Scale multiplies the
// polygons' size (1 their own).
//
// Ownership: whoever makes an object deletes it (CCardTable::GetCardObj
// hands out new objects too); the object owns the polygons added to it. An
// object being moved by a scene leaves the scene when it is deleted.

#include <vector>

#include "corekit/CRect.h"
#include "feltview/xFeltMath.h"

class CPolygon;
class CSceneHandler;

// The card an object shows when it is a card of a card table.
constexpr long kNotACard = -2;
constexpr long kCardBackOnly = -1;
constexpr long kHiddenCard = 100;

class CObject {
public:
    CObject() = default;
    virtual ~CObject();
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

    // Makes this object a copy of source: its polygons (copied), position,
    // turn, size, card and scene. 0 for a null source.
    long Clone(const CObject* source);
    long GetPosition(double* x, double* y, double* z) const;
    long GetRotate(double* x, double* y, double* z) const;
    long GetScale(double* scale) const;
    // The screen rectangle the object covers where it is now, with its
    // shadow and a pixel to spare, through its scene's active camera and
    // light; 0 (empty rectangle) when it has no scene or cannot be seen.
    long GetClip(CRect* out);
    // The object takes the polygon and deletes it with itself.
    long AddPolygon(CPolygon* polygon);

    long SetPosition(double x, double y, double z);
    long SetRotate(double x, double y, double z);
    long SetScale(double scale);
    long GetNumPolygons() const { return static_cast<long>(m_polygons.size()); }
    CPolygon* GetPolygon(long index) const;
    // The card shown (0 .. the sheet's last, kHiddenCard, kCardBackOnly), or
    // kNotACard.
    long GetCardId() const { return m_cardId; }
    CSceneHandler* GetScene() const { return m_scene; }

    const felt::TVec3& Position() const { return m_position; }
    const felt::TVec3& Rotate() const { return m_rotate; }
    double ScaleValue() const { return m_scale; }

private:
    friend class CSceneHandler;
    friend class CCardTable;
    friend class CPocket;

    void FreePolygons();

    std::vector<CPolygon*> m_polygons;
    felt::TVec3 m_position;
    felt::TVec3 m_rotate;
    double m_scale = 1.0;
    // Set by the scene that measures, draws or moves the object.
    CSceneHandler* m_scene = nullptr;
    long m_cardId = kNotACard;
    // The part of the card's face picture shown (texture points 0 .. 1).
    double m_faceU0 = 0, m_faceV0 = 0, m_faceU1 = 1, m_faceV1 = 1;
};
