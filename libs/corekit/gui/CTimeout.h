#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// A time-out: the range and value of a progress bar shown as a black pie
// over the control's picture (bitmap 0), from 12 o'clock clockwise. It has
// no timer and raises no event: its owner sets the value as time passes.
//
// The pie's end angle (radians, y downward) is -pi/2 at or below min, 3pi/2
// at or above max, else (max - 2 min - value) / (max - min) * 2pi - pi/2,
// computed in single precision; with min 0 the black part is (max - value)
// / max of the circle. The start lies at -pi/2, one pixel left of the top
// (the constant is rounded), so that at min the start and end meet and the
// whole disc is black, and at max the end lies one pixel right of the start:
// the clockwise arc between them is a sliver at most.

#include "corekit/gui/CProgress.h"

class CBitmap;

class CTimeout : public CProgress {
public:
    CTimeout() = default;
    ~CTimeout() override;

    // The class's own Create stands beside the base's, not instead of it.
    using CControlBase::Create;
    // The pie's centre and radius are in pixels inside the control. 0 with
    // the current error when the work picture cannot be made.
    long Create(long id, long x, long y, long w, long h, long centreX, long centreY, long radius, long flags);
    long Destroy() override;
    long GuiMsgHandler(long type, long x, long y, long value, void* data) override;
    long Draw(long x, long y, long page) override;

    // The end angle for the value, and the pie's start and end points (in
    // the control) for an angle.
    float EndAngle() const;
    void PiePoint(float angle, long& x, long& y) const;
    // The picture with the pie as the last draw made it (owned).
    CBitmap* GetPicture() const { return m_picture; }
    // Renders bitmap 0 and the pie into the picture. 0 with the current
    // error when there is no picture.
    long Render();

protected:
    int32_t m_centreX = 0;
    int32_t m_centreY = 0;
    int32_t m_radius = 0;
    CBitmap* m_picture = nullptr;
};

COREKIT_PUBLIC_END
