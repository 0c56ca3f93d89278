/*
 * Draws an animated sprite from a sheet and undoes that drawing from a saved copy of the
 * background. Create builds the frame table and one background bitmap per screen page, then
 * subscribes the sprite twice to the type 2 broadcast and once to type 3. From then on MsgHandler
 * does the work: the first type 2 call saves the background, the second draws and steps the
 * animation, and type 3 puts the background back. The state is kept per page, because each page
 * holds its own picture and may show the sprite elsewhere.
 */
#include "corekit/base/CSprite.h"

#include <new>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/xMemory.h"

namespace {

// Broadcast priorities: every sprite saves its background (-100) before any
// sprite draws (-101), and the late layer draws after all others (-103).
constexpr long kSavePriority = -100;
constexpr long kDrawPriority = -101;
constexpr long kLateDrawPriority = -103;
constexpr long kRestorePriority = 100;

CScreenBase* ActiveScreen()
{
    return glb ? glb->activeScreen : nullptr;
}

} // namespace

CSprite::CSprite() = default;

CSprite::~CSprite()
{
    Free();
}

// Pointers are nulled and counters zeroed, so it can run repeatedly: Create calls it first and on
// failures, and the destructor calls it again.
void CSprite::Free()
{
    UnRegisterMsgSysAll(this);
    if (m_frames) {
        xFreeMem(m_frames, __FILE__, __LINE__);
        m_frames = nullptr;
    }
    m_frameCount = 0;
    for (int p = 0; p < kScreenPages; ++p) {
        delete m_restore[p];
        m_restore[p] = nullptr;
        m_saved[p] = 0;
        m_drawn[p] = 0;
    }
}

// The old sprite is released before the arguments are checked, so a failed call does not leave the
// previous one working.
long CSprite::Create(CBitmap* sheet, const TPoint* frames, long frameWidth, long frameHeight, long x, long y,
    long flags, long frameDelay, long transparent)
{
    Free();
    if (!sheet)
        return xErrorTxt_Func("CSprite::Create: No sheet", nullptr, 0);
    CScreenBase* screen = ActiveScreen();
    const SVmode* mode = screen ? screen->GetActiveMode() : nullptr;
    if (!mode)
        return xErrorTxt_Func("CSprite::Create: No screen mode", nullptr, 0);
    if (frameWidth < 1)
        frameWidth = sheet->width;
    if (frameHeight < 1)
        frameHeight = sheet->height;
    m_sheet = sheet;
    m_drawWidth = m_spriteWidth = static_cast<int32_t>(frameWidth);
    m_drawHeight = m_spriteHeight = static_cast<int32_t>(frameHeight);
    // A new sprite is visible whatever the caller passed; hiding it takes
    // ClearBaseFlag(kSpriteShown) afterwards.
    m_flags = static_cast<int32_t>(flags | kSpriteShown);
    m_frame = 0;
    m_x = static_cast<int32_t>(x);
    m_y = static_cast<int32_t>(y);
    m_transparent = static_cast<int32_t>(transparent);
    m_status = 1;
    if (frameDelay > 0) {
        m_delay = static_cast<int32_t>(frameDelay);
        m_delayCounter = 0;
    }

    for (CBitmap*& restore : m_restore) {
        restore = XNEW((std::nothrow)CBitmap());
        if (!restore)
            return xError_Func(kErrOutOfMemory, nullptr, 0);
        long made;
        // The bitmap has to match the screen's pixels: an indexed one shares the screen's palette,
        // any other starts as 24-bit and is converted.
        if (mode->indexed)
            made = restore->CreateIndex(frameWidth, frameHeight, 8, screen->GetPalette(), 0);
        else
            made = restore->CreateRGB(frameWidth, frameHeight, 24, 8, 8, 8, 16, 8, 0, 0)
                && screen->MakeScreenFormat(restore, 1);
        if (!made) {
            Free();
            return 0;
        }
    }

    long count = 0;
    if (frames) {
        // The caller's table must end with a -1 entry, since nothing else stops this loop.
        while (frames[count].x != -1 && frames[count].y != -1)
            ++count;
    } else {
        // Only one row of whole frames is used: a sheet 100 wide with frames 32 wide gives 3, at x
        // 0, 32 and 64, and the last 4 columns are ignored.
        count = static_cast<long>(sheet->width) / frameWidth;
    }
    if (count < 1) {
        Free();
        return xErrorTxt_Func("CSprite::Create: The sheet holds no whole frame", nullptr, 0);
    }
    m_frames = static_cast<TPoint*>(xAllocMem(static_cast<unsigned long>(count) * sizeof(TPoint), __FILE__, __LINE__));
    if (!m_frames) {
        Free();
        return xError_Func(kErrOutOfMemory, nullptr, 0);
    }
    for (long i = 0; i < count; ++i)
        m_frames[i] = frames ? frames[i] : TPoint { static_cast<int32_t>(i * frameWidth), 0 };
    m_frameCount = static_cast<int32_t>(count);

    const long drawPriority = (flags & kSpriteLateLayer) ? kLateDrawPriority : kDrawPriority;
    // Type 2 is registered twice on purpose, as one call saves and the next draws. If any
    // registration fails, Free withdraws the ones already made.
    if (!RegisterMsgSys(this, 2, kSavePriority) || !RegisterMsgSys(this, 2, drawPriority)
        || !RegisterMsgSys(this, 3, kRestorePriority)) {
        Free();
        return xError_Func(kErrOutOfMemory, nullptr, 0);
    }
    return 1;
}

long CSprite::MsgHandler(unsigned long type, long /*a*/, long /*b*/)
{
    CScreenBase* screen = ActiveScreen();
    if (!screen)
        return 1;
    const long p = screen->m_page;
    if (p < 0 || p >= kScreenPages)
        return 1;
    if (type == 2) {
        if (!(m_flags & kSpriteShown)) {
            m_drawn[p] = 0;
        } else if (!m_saved[p]) {
            // m_saved tells the two type 2 calls apart: 0 means this is the saving call, 1 the
            // drawing call. Draw sets it back to 0 for the page's next frame.
            UpdateRestoreBuffer(screen, p);
            m_saved[p] = 1;
        } else {
            Draw(screen, p);
        }
    } else if (type == 3) {
        // A sprite that was hidden at the page's last draw pass left nothing there to undo.
        if (m_drawn[p])
            Restore(screen, p);
    }
    return 1;
}

void CSprite::UpdateRestoreBuffer(CScreenBase* screen, long page)
{
    screen->UpdateSpriteRestore(m_x, m_y, m_drawWidth, m_drawHeight, 0, 0, m_restore[page]);
}

void CSprite::Restore(CScreenBase* screen, long page)
{
    // The rectangle recorded by Draw is used, not m_x and m_y, which may have changed since this
    // page was drawn.
    screen->RestoreSpriteScreen(
        m_restore[page], m_pageRects[page].left, m_pageRects[page].top, m_spriteWidth, m_spriteHeight);
}

void CSprite::Draw(CScreenBase* screen, long page)
{
    if (!m_sheet || !m_frames)
        return;
    const TPoint& frame = m_frames[m_frame];
    if (m_flags & kSpriteClip) {
        const long pushed = screen->PushClip();
        screen->SetClip(m_clip.left, m_clip.top, m_clip.right, m_clip.bottom);
        screen->DrawSpriteScreen(m_sheet, frame.x, frame.y, m_x, m_y, m_drawWidth, m_drawHeight, m_transparent, 0);
        // Popped only if the push succeeded, so the clip stack stays balanced.
        if (pushed)
            screen->PopClip();
    } else {
        screen->DrawSpriteScreen(m_sheet, frame.x, frame.y, m_x, m_y, m_drawWidth, m_drawHeight, m_transparent, 0);
    }
    m_pageRects[page].SetXYWH(m_x, m_y, m_spriteWidth, m_spriteHeight);
    m_saved[page] = 0;
    m_drawn[page] = 1;
    // Stepping comes after drawing, so the starting frame is seen first, and a hidden sprite does
    // not advance.
    Animate();
}

void CSprite::Animate()
{
    const int32_t last = m_frameCount - 1;
    // With a single frame last is 0 and nothing steps, which also keeps the ping-pong decrement
    // from going below 0.
    if ((m_delay == 0 || m_delayCounter == 0) && m_status != 0 && last > 0) {
        // The mode bits are compared as a whole, so two modes combined, such as 1 | 2 = 3, match
        // no case and the frame stands still.
        switch (m_flags & kSpriteAnimMask) {
        case kSpriteAnimLoop:
            m_frame = m_frame >= last ? 0 : m_frame + 1;
            break;
        case kSpriteAnimOnce:
            if (m_frame >= last)
                m_status = 0;
            else
                ++m_frame;
            break;
        case kSpriteAnimOnceReset:
            if (m_frame >= last) {
                m_frame = 0;
                m_status = 0;
            } else {
                ++m_frame;
            }
            break;
        case kSpriteAnimPingPong:
        case kSpriteAnimPingPongOnce:
            // The end frames are not repeated at a turn: three frames run 0, 1, 2, 1, 0, 1.
            if (m_status == 1) {
                if (m_frame >= last) {
                    m_status = 2;
                    --m_frame;
                } else {
                    ++m_frame;
                }
            } else if (m_frame <= 0) {
                if ((m_flags & kSpriteAnimMask) == kSpriteAnimPingPong) {
                    m_status = 1;
                    ++m_frame;
                } else {
                    m_status = 0;
                }
            } else {
                --m_frame;
            }
            break;
        default:
            break;
        }
    }
    // A delay of 2 steps on every third draw: the counter goes 0 (step), 2, 1, 0 (step).
    if (m_delayCounter <= 0)
        m_delayCounter = m_delay;
    else
        --m_delayCounter;
}

void CSprite::SetPosition(long x, long y)
{
    m_x = static_cast<int32_t>(x);
    m_y = static_cast<int32_t>(y);
}

void CSprite::SetRelativePosition(long dx, long dy)
{
    m_x = static_cast<int32_t>(m_x + dx);
    m_y = static_cast<int32_t>(m_y + dy);
}

void CSprite::SetSize(long width, long height)
{
    m_drawWidth = static_cast<int32_t>(width);
    m_drawHeight = static_cast<int32_t>(height);
}

// Numbers out of range are ignored, because Draw indexes m_frames with m_frame unchecked.
void CSprite::SetCurrentFrame(long n)
{
    if (n >= 0 && n < m_frameCount)
        m_frame = static_cast<int32_t>(n);
}

// Values below 1 are ignored, and a wait already running finishes with its old count.
void CSprite::SetFrameDelay(long n)
{
    if (n > 0)
        m_delay = static_cast<int32_t>(n);
}

void CSprite::SetAnimationStatus(long status)
{
    // After kSpriteAnimOnce has ended, setting 1 alone stops again at the next step; the frame
    // must be moved back too.
    if (status >= 0 && status <= 2)
        m_status = static_cast<int32_t>(status);
}

void CSprite::SetSpriteClipArea(CRect area)
{
    m_flags |= kSpriteClip;
    m_clip = area;
}
