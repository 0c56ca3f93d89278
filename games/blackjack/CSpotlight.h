#pragma once
// Lit seat areas of the table picture: for the current view, one picture per
// seat made of the table picture with the spotlight picture added channel by
// channel (capped at 255), drawn into the screen's persistent layer when a
// seat is lit and the plain table picture when it goes dark.

#include <memory>

class CBitmap;

class CSpotlight {
public:
    static constexpr long kSeats = 5;
    static constexpr long kViews = 5;

    CSpotlight();
    ~CSpotlight();
    CSpotlight(const CSpotlight&) = delete;
    CSpotlight& operator=(const CSpotlight&) = delete;

    // Loads the spotlight picture; 0 when it cannot be loaded.
    long Init(const char* file);
    // Takes a loaded 24-bit picture instead (the tests); 0 for none.
    long InitWith(std::unique_ptr<CBitmap> picture);
    // Builds the five lit pictures of the view over the table picture (24
    // bits, not owned); 0 with "Spotlight bitmap not loaded" without Init.
    // Areas outside the table picture are cut to it.
    long SetView(long view, CBitmap* table);
    long LightOn(long seat, long* rect);
    long LightOff(long seat, long* rect);
    long GetLitSeat() const { return m_litSeat; }
    void SetLitSeat(long seat) { m_litSeat = seat; }
    // The seat's lit picture of the current view (null before SetView).
    CBitmap* LitPicture(long seat) const;
    void Exit();

    // (x, y, w, h) per view and seat, in screen pixels.
    long spotCoords[kViews * kSeats * 4] = {};

private:
    void Area(long seat, long* x, long* y, long* w, long* h) const;
    long Draw(CBitmap* picture, long seat, long* rect, bool lit);

    long m_litSeat = -1;
    std::unique_ptr<CBitmap> m_spot;
    CBitmap* m_table = nullptr;
    long m_view = 0;
    std::unique_ptr<CBitmap> m_lit[kSeats];
};
