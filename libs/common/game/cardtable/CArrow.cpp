/*
 * Moves one textured triangle along precomputed paths. Init loads the picture and builds the
 * triangle, CreateArrows fills the path and rotation tables, and StartArrow selects the one arrow
 * that runs. From then on the timer only advances the step, while Handler draws the triangle at
 * the current step, so the speed of the bounce does not depend on how often Handler is called.
 * CreateArrows needs a successful Init before it, and StartArrow needs the arrows created.
 */
#include "common/game/cardtable/CArrow.h"

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/xErrorf.h"
#include "feltview/CPolygon.h"
#include "feltview/shadow.h"

CArrow::CArrow() = default;

CArrow::~CArrow()
{
    Exit();
}

long CArrow::Init(const char* bitmapFile, CCamera* camera, CLight* light, double halfWidth, double halfHeight)
{
    Exit();
    auto bitmap = std::make_unique<CBitmap>();
    if (!bitmapFile || !bitmap->Load(bitmapFile, 0))
        return 0;
    auto polygon = std::make_unique<CPolygon>();
    // The first two of the four corners coincide, which makes the polygon a triangle: its tip at
    // -halfHeight, its base 2 * halfWidth wide at +halfHeight.
    polygon->Set3D(0, -halfHeight, 0, 0, -halfHeight, 0, halfWidth, halfHeight, 0, -halfWidth, halfHeight, 0);
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    if (!screen || !screen->MakeScreenFormat(bitmap.get(), 1))
        return xErrorf("CArrow::Init: the arrow picture %s cannot take the screen's format", bitmapFile);
    polygon->SetTexture(bitmap.get(), 0, 0, 1, 1);
    // The members are set only after every step that can fail, so a failed Init leaves the arrow
    // as Exit left it, without picture or arrows.
    m_bitmap = bitmap.release();
    m_polygon = std::move(polygon);
    m_camera = camera;
    m_light = light;
    return 1;
}

long CArrow::CreateArrows(long count, const double* xPairs, const double* yPairs, const double* zPairs,
                          const double* xRotations, const double* yRotations, const double* zRotations)
{
    if (!m_bitmap)
        return xErrorf("%s", "Arrow bitmap not loaded");
    // The running index and step refer to the old tables, so the arrow is stopped before these are
    // rewritten.
    StopArrow();
    m_count = 0;
    if (count <= 0)
        return 1;
    if (!xPairs || !yPairs || !zPairs || !xRotations || !yRotations || !zRotations)
        return xErrorf("%s", "CArrow::CreateArrows: missing arrow data");
    if (count > kMaxArrows)
        count = kMaxArrows;
    constexpr long kHalf = kPathPoints / 2;
    for (long a = 0; a < count; ++a) {
        const felt::TVec3 start { xPairs[2 * a], yPairs[2 * a], zPairs[2 * a] };
        const felt::TVec3 end { xPairs[2 * a + 1], yPairs[2 * a + 1], zPairs[2 * a + 1] };
        for (long k = 0; k < kHalf; ++k) {
            // f runs from 0 to 15/16 and never reaches 1, so neither end is held for two steps.
            // With x from 0 to 16 the way out gives 0, 1 .. 15 and the way back 16, 15 .. 1, after
            // which the path starts at 0 again.
            const double f = static_cast<double>(k) / kHalf;
            m_paths[a][k] = { start.x + (end.x - start.x) * f, start.y + (end.y - start.y) * f,
                              start.z + (end.z - start.z) * f };
            m_paths[a][kHalf + k] = { end.x + (start.x - end.x) * f, end.y + (start.y - end.y) * f,
                                      end.z + (start.z - end.z) * f };
        }
        m_rotations[a] = { xRotations[a], yRotations[a], zRotations[a] };
    }
    m_count = count;
    return 1;
}

const felt::TVec3* CArrow::GetPathPoint(long arrow, long step) const
{
    if (arrow < 0 || arrow >= m_count || step < 0 || step >= kPathPoints)
        return nullptr;
    return &m_paths[arrow][step];
}

long CArrow::StartArrow(long arrow)
{
    StopArrow();
    // An index outside the arrows is no error: it just leaves all arrows stopped.
    if (arrow < 0 || arrow >= m_count)
        return 1;
    m_running = arrow;
    m_step = 0;
    return AddTimer(kInterval);
}

long CArrow::StopArrow()
{
    m_running = -1;
    RemoveTimer(kInterval);
    return 1;
}

void CArrow::TimerHandler(unsigned long interval)
{
    if (interval != kInterval || m_running < 0)
        return;
    // Step 31 is followed by 0, which closes the loop of the path.
    m_step = (m_step + 1) % kPathPoints;
}

long CArrow::Handler()
{
    if (m_running < 0 || !m_polygon || !m_camera)
        return 1;
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    if (!screen)
        return 1;
    const felt::TVec3& p = m_paths[m_running][m_step];
    const felt::TVec3& r = m_rotations[m_running];
    m_polygon->ResetCoords();
    m_polygon->SetPosition(p.x, p.y, p.z);
    m_polygon->SetRotate(r.x, r.y, r.z);
    m_polygon->RotatePolygon();
    // An arrow that cannot be projected is skipped for this pass and still counts as success.
    if (!m_polygon->Project(m_camera))
        return 1;
    screen->SetPolygonMode(1, 0);
    // The shadow is drawn first so that the arrow lies over it; without a light the arrow is drawn
    // alone.
    if (m_light) {
        shadow s;
        if (s.Calc(m_polygon.get(), m_light, m_camera))
            s.DrawScreen();
    }
    m_polygon->DrawScreen(nullptr);
    return 1;
}

long CArrow::Exit()
{
    StopArrow();
    // The triangle goes before the picture it is textured with.
    m_polygon.reset();
    delete m_bitmap;
    m_bitmap = nullptr;
    m_count = 0;
    return 1;
}
