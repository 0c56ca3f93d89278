#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// Bouncing 3D arrows over the card table (blackjack and caribbean stud): one
// textured triangle drawn with its soft shadow through the card-table
// library. Each arrow bounces along a path of 32 points, from its start to
// its end in 16 steps and back in 16, one step every 20 ms while it runs.
//
// Ownership: the arrow picture and the triangle are the arrow's; camera and
// light are the game's and must outlive the arrows' use.

#include <memory>

#include "corekit/ansi/CTimer.h"
#include "feltview/xFeltMath.h"

class CBitmap;
class CCamera;
class CLight;
class CPolygon;

class CArrow : public CTimer {
public:
    static constexpr long kMaxArrows = 15;
    static constexpr long kPathPoints = 32;
    static constexpr unsigned long kInterval = 20; // ms a path step

    CArrow();
    ~CArrow() override;

    long Init(const char* bitmapFile, CCamera* camera, CLight* light, double halfWidth, double halfHeight);
    // Each array holds two values an arrow (start, end) for the positions,
    // one value an arrow for the rotations. At most kMaxArrows are made.
    long CreateArrows(long count, const double* xPairs, const double* yPairs, const double* zPairs,
                      const double* xRotations, const double* yRotations, const double* zRotations);
    long StartArrow(long arrow);
    long StopArrow();
    long Handler();
    long Exit();

    long GetArrowCount() const { return m_count; }
    long GetRunningArrow() const { return m_running; }
    long GetStep() const { return m_step; }
    // The path point of an arrow (x, y, z), or null outside the arrows.
    const felt::TVec3* GetPathPoint(long arrow, long step) const;

    void TimerHandler(unsigned long interval) override;

private:
    CBitmap* m_bitmap = nullptr; // owned
    std::unique_ptr<CPolygon> m_polygon;
    CCamera* m_camera = nullptr;
    CLight* m_light = nullptr;
    long m_count = 0;
    felt::TVec3 m_paths[kMaxArrows][kPathPoints] {};
    felt::TVec3 m_rotations[kMaxArrows] {};
    long m_running = -1;
    long m_step = 0;
};

COMMON_PUBLIC_END
