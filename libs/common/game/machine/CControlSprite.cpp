/*
 * Shows one frame of a bitmap by setting the control's background clip to that frame's rectangle.
 * Create fills the frame table, SetCurrentFrame picks from it, and the position and flag methods
 * wrap the static control's own calls, adding a Validate after each change.
 */
#include "common/game/machine/CControlSprite.h"

#include "corekit/CRect.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CWindowBase.h"

CControlSprite::~CControlSprite()
{
    // The window holds a plain pointer to the control, so it must be taken off before the memory
    // goes.
    CWindowBase* window = GetWindow();
    if (window)
        window->RemoveCntrl(this);
}

CControlSprite& CControlSprite::operator=(const CControlSprite& other)
{
    if (this == &other)
        return *this;
    // Both sprites now share one table. Create on either makes a new table and leaves the other's
    // as it was.
    m_frames = other.m_frames;
    // The look's pictures and frame, not its animation lines (those stay
    // their maker's); the copy is placed in a window by its own owner.
    m_id = other.m_id;
    m_x = other.m_x;
    m_y = other.m_y;
    m_width = other.m_width;
    m_height = other.m_height;
    m_flags = other.m_flags;
    m_state = other.m_state;
    m_pendingState = other.m_pendingState;
    for (int i = 0; i < 4; ++i)
        m_look.bitmaps[i] = other.m_look.bitmaps[i];
    m_look.bkgClip = other.m_look.bkgClip;
    // Must point to this object's own buffer; the other's would dangle once that sprite is
    // destroyed.
    m_text = m_emptyText;
    return *this;
}

long CControlSprite::Create(CBitmap* bitmap, const TPoint* points, long width, long height, long x, long y, long,
                            long, long)
{
    if (!bitmap || width <= 0 || height <= 0)
        return 0;
    if (!CStatic::Create(m_emptyText, x, y, width, height, CNTRL_TRANSPARENT | CNTRL_HASBITMAP | CNTRL_BMTRANS))
        return 0;
    SetBitmap(bitmap, bitmap, bitmap, bitmap);
    auto frames = std::make_shared<std::vector<TPoint>>();
    if (points) {
        // Either coordinate at -1 ends the list, so a caller's list must contain such a point.
        for (const TPoint* p = points; p->x != -1 && p->y != -1; ++p)
            frames->push_back(*p);
    } else {
        // Only whole frames count: a bitmap 205 wide with frames 20 wide gives 10.
        const long count = static_cast<long>(bitmap->width) / width;
        for (long i = 0; i < count; ++i)
            frames->push_back({ static_cast<int32_t>(i * width), 0 });
    }
    m_frames = std::move(frames);
    return 1;
}

long CControlSprite::SetCurrentFrame(long frame)
{
    if (!m_frames || frame < 0 || frame >= static_cast<long>(m_frames->size()))
        return 0;
    const TPoint p = (*m_frames)[static_cast<size_t>(frame)];
    CRect clip(p.x, p.y, p.x + m_width, p.y + m_height);
    SetBkgClip(&clip);
    Validate();
    return 1;
}

long CControlSprite::SetPosition(long x, long y)
{
    if (glb && glb->activeScreen) {
        // The old rectangle has to be taken before SetPos, or the place the sprite leaves would
        // not be cleared.
        const CRect r = ScreenRect(false);
        glb->activeScreen->AddClearAreaGui(r.left, r.top, r.right, r.bottom);
    }
    SetPos(x, y);
    Validate();
    return 1;
}

long CControlSprite::SetBaseFlag(long flags)
{
    // Only the visible bit has an effect; other bits are ignored and the answer is still 1.
    if (flags & kVisibleFlag) {
        SetState(XGUI_RELEASED);
        Validate();
    }
    return 1;
}

long CControlSprite::ClearBaseFlag(long flags)
{
    if (flags & kVisibleFlag) {
        SetState(XGUI_HIDDEN);
        Validate();
    }
    return 1;
}

long CControlSprite::GetPositionX()
{
    long x = 0, y = 0;
    GetPos(x, y);
    return x;
}

long CControlSprite::GetPositionY()
{
    long x = 0, y = 0;
    GetPos(x, y);
    return y;
}
