#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// A static control that shows one frame of a bitmap (the machine games).
// The frames come from a point list (x, y of each, ended by a point with a
// coordinate of -1) or, without one, lie side by side across the bitmap.
//
// Ownership: the bitmap is the caller's; the frame table is shared between
// copies (assignment copies it by reference). The destructor takes the
// control off its window.

#include <memory>
#include <vector>

#include "corekit/TPoint.h"
#include "corekit/gui/CStatic.h"

class CBitmap;

class CControlSprite : public CStatic {
public:
    CControlSprite() = default;
    ~CControlSprite() override;
    CControlSprite& operator=(const CControlSprite& other);

    long Create(CBitmap* bitmap, const TPoint* points, long width, long height, long x, long y, long unused1,
                long unused2, long unused3);
    // Shows frame n; a number outside the table is refused (0).
    long SetCurrentFrame(long frame);
    long SetPosition(long x, long y);
    long SetBaseFlag(long flags);
    long ClearBaseFlag(long flags);
    long GetPositionX();
    long GetPositionY();
    long GetFrameCount() const { return m_frames ? static_cast<long>(m_frames->size()) : 0; }

    static constexpr long kVisibleFlag = 0x80;

private:
    std::shared_ptr<std::vector<TPoint>> m_frames;
    char m_emptyText[1] = { 0 };
};

COMMON_PUBLIC_END
