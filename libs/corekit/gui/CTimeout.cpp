#include "corekit/gui/CTimeout.h"

#include <cmath>
#include <new>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/gui/xPie.h"
#include "corekit/xErrorf.h"

namespace {

// The constants as single-precision values.
constexpr float kTwoPi = 6.2831855f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kThreeHalfPi = 4.712389f;

} // namespace

CTimeout::~CTimeout()
{
    CTimeout::Destroy();
}

long CTimeout::Create(long id, long x, long y, long w, long h, long centreX, long centreY, long radius, long flags)
{
    CTimeout::Destroy();
    Start(id, x, y, w, h, flags);
    m_centreX = static_cast<int32_t>(centreX);
    m_centreY = static_cast<int32_t>(centreY);
    m_radius = static_cast<int32_t>(radius);
    if (w <= 0 || h <= 0)
        return xErrorf("CTimeout::Create: A picture of %ld by %ld cannot be made.", w, h);
    m_picture = XNEW((std::nothrow) CBitmap());
    if (!m_picture)
        return xErrorTxt_Func("CTimeout::Create: Out of mem", nullptr, 0);
    // Blue, green, red in memory.
    if (!m_picture->CreateRGB(w, h, 24, 8, 8, 8, 0, 8, 16, 0)) {
        delete m_picture;
        m_picture = nullptr;
        return 0;
    }
    return 1;
}

long CTimeout::Destroy()
{
    delete m_picture;
    m_picture = nullptr;
    return CControlBase::Destroy();
}

long CTimeout::GuiMsgHandler(long type, long x, long y, long value, void* /*data*/)
{
    return Input(type, x, y, value, false);
}

float CTimeout::EndAngle() const
{
    if (m_value <= m_min)
        return -kHalfPi;
    if (m_value >= m_max)
        return kThreeHalfPi;
    const float share = static_cast<float>(m_max - 2 * m_min - m_value) / static_cast<float>(m_max - m_min);
    return share * kTwoPi - kHalfPi;
}

void CTimeout::PiePoint(float angle, long& x, long& y) const
{
    // The angle and its constants are single precision, the rest is not: the
    // start's cosine, a hair below 0, then lands one pixel left of the top.
    const double r = m_radius;
    const double a = angle;
    x = m_centreX + static_cast<long>(std::trunc(r + r * std::cos(a))) - m_radius;
    y = m_centreY + static_cast<long>(std::trunc(r + r * std::sin(a))) - m_radius;
}

long CTimeout::Render()
{
    if (!m_picture)
        return xErrorTxt_Func("Pie blt failed", nullptr, 0);
    const TRGBA black(0, 0, 0);
    m_picture->Fill(&black);
    if (CBitmap* picture = m_look.bitmaps[0])
        m_picture->Blt(picture, 0, 0, 0, 0, -1, -1, 0, 0, 0);
    long sx = 0, sy = 0, ex = 0, ey = 0;
    PiePoint(-kHalfPi, sx, sy);
    PiePoint(EndAngle(), ex, ey);
    xFillPie(*m_picture, m_centreX - m_radius, m_centreY - m_radius, m_centreX + m_radius, m_centreY + m_radius, sx,
        sy, ex, ey, black);
    return 1;
}

long CTimeout::Draw(long x, long y, long page)
{
    if (m_max == m_min || m_state == XGUI_HIDDEN)
        return CControlBase::Draw(x, y, page);
    if (!Render())
        return 0;
    DrawBitmap(m_picture, x + m_x, y + m_y);
    CControlBase::Draw(x, y, page);
    return 1;
}
