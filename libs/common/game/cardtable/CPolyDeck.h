#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// A card shoe drawn as five textured polygons (four sides and the top) into
// the persistent picture through the card-table library. The sides shorten
// and the top sinks as cards leave the shoe. Offered to the games; none uses
// it yet.
//
// The corner table holds five polygons of 12 values (x, y, z of four
// corners, in the deck's own units, y down): sides 0 to 3, then the top.
// The shoe stands on its largest y.
//
// Ownership: the side texture is the deck's; the top texture, the
// background picture and the camera are the caller's.

#include <memory>

#include "corekit/CRect.h"

class CBitmap;
class CCamera;
class CPolygon;

class CPolyDeck {
public:
    static constexpr long kPolygons = 5;
    static constexpr long kCards = 52;

    CPolyDeck();
    ~CPolyDeck();
    CPolyDeck(const CPolyDeck&) = delete;
    CPolyDeck& operator=(const CPolyDeck&) = delete;

    long Init(const char* sideTextureFile, CBitmap* topTexture, CCamera* camera,
              const double corners[kPolygons][12], double thickness);
    long Exit();
    // 0 to 52; other numbers are ignored.
    long SetNumCardsLeft(long cards);
    long SetPosition(double x, double y, double z, double rx, double ry, double rz);
    void SetBackBitmap(CBitmap* background) { m_background = background; }
    // Where the top card lies: x, top y, z and the rotations.
    long GetTopCardPos(double* x, double* y, double* z, double* rx, double* ry, double* rz) const;
    long DrawDeck();
    long ClearDeck();

    double GetFractionLeft() const { return m_fraction; }
    const CRect& GetDrawnRect() const { return m_drawn; }
    // The corners of a polygon as the deck shapes them now.
    const double* GetCorners(long polygon) const;

private:
    void Shape();

    CBitmap* m_side = nullptr; // owned
    CBitmap* m_top = nullptr;
    CBitmap* m_background = nullptr;
    CCamera* m_camera = nullptr;
    std::unique_ptr<CPolygon> m_polygons[kPolygons];
    double m_base[kPolygons][12] = {};
    double m_shaped[kPolygons][12] = {};
    double m_thickness = 0;
    double m_bottom = 0;
    double m_height = 0;
    double m_pos[3] = {};
    double m_rot[3] = {};
    double m_fraction = 1.0;
    CRect m_drawn;
    bool m_hasDrawn = false;
};

COMMON_PUBLIC_END
