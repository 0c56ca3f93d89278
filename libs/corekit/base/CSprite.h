#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// A small animated picture that floats over everything else and is drawn
// again every frame. It saves the screen under itself before it draws and
// puts that background back at the start of the next frame on the same page,
// so nothing else has to redraw when it moves or changes frame. It works on
// the active screen, inside the screen's draw (type 2) and input (type 3)
// broadcasts.

#include <cstdint>

#include "corekit/CRect.h"
#include "corekit/TPoint.h"
#include "corekit/base/CMsgSys.h"
#include "corekit/base/CScreenBase.h"

class CBitmap;

// Base flags: the animation mode in bits 0-5, then these.
constexpr long kSpriteAnimLoop = 1;
// Forward once, stays on the last frame.
constexpr long kSpriteAnimOnce = 2;
// Forward once, back to frame 0.
constexpr long kSpriteAnimOnceReset = 4;
// Forward and back, endlessly.
constexpr long kSpriteAnimPingPong = 8;
// Forward and back once.
constexpr long kSpriteAnimPingPongOnce = 16;
constexpr long kSpriteAnimMask = 0x3F;
// Drawn after every other sprite (the mouse cursors).
constexpr long kSpriteLateLayer = 0x40;
constexpr long kSpriteShown = 0x80;
constexpr long kSpriteClip = 0x100;

class CSprite : public CMsgSys {
public:
    CSprite();
    ~CSprite() override;
    CSprite(const CSprite&) = delete;
    CSprite& operator=(const CSprite&) = delete;

    // sheet stays the caller's and must outlive the sprite. frames: positions
    // in the sheet up to the first with x or y -1; null: frames of the given
    // width side by side from (0, 0). A width or height below 1 is the
    // sheet's. 0 for a null sheet, no screen mode, no whole frame, or no
    // memory.
    long Create(CBitmap* sheet, const TPoint* frames, long frameWidth, long frameHeight, long x, long y, long flags,
        long frameDelay, long transparent);
    // Unsubscribes and frees the frame table and the restore bitmaps.
    void Free();

    long MsgHandler(unsigned long type, long a, long b) override;

    void SetPosition(long x, long y);
    void SetRelativePosition(long dx, long dy);
    // The draw size only; the saved and restored area keeps Create's size.
    void SetSize(long width, long height);
    long GetPositionX() const { return m_x; }
    long GetPositionY() const { return m_y; }
    long GetWidth() const { return m_spriteWidth; }
    long GetHeight() const { return m_spriteHeight; }
    void SetCurrentFrame(long n);
    long GetCurrentFrame() const { return m_frame; }
    long GetFrameCount() const { return m_frameCount; }
    const TPoint* GetFrame(long n) const { return n >= 0 && n < m_frameCount ? &m_frames[n] : nullptr; }
    void SetFrameDelay(long n);
    void SetAnimationStatus(long status);
    long GetAnimationStatus() const { return m_status; }
    void SetBaseFlag(long bits) { m_flags |= static_cast<int32_t>(bits); }
    void ClearBaseFlag(long bits) { m_flags &= ~static_cast<int32_t>(bits); }
    long CheckBaseFlag(long bits) const { return (m_flags & bits) ? 1 : 0; }
    void SetSpriteClipArea(CRect area);

private:
    void UpdateRestoreBuffer(CScreenBase* screen, long page);
    void Draw(CScreenBase* screen, long page);
    void Restore(CScreenBase* screen, long page);
    void Animate();

    CBitmap* m_sheet = nullptr;
    // Owned, one per screen page, in the screen's format.
    CBitmap* m_restore[kScreenPages] = {};
    int32_t m_saved[kScreenPages] = {};
    int32_t m_drawn[kScreenPages] = {};
    int32_t m_flags = 0;
    int32_t m_transparent = 0;
    // Owned (framework allocator).
    TPoint* m_frames = nullptr;
    int32_t m_frameCount = 0;
    int32_t m_frame = 0;
    int32_t m_drawWidth = 0;
    int32_t m_drawHeight = 0;
    int32_t m_spriteWidth = 0;
    int32_t m_spriteHeight = 0;
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_delay = 0;
    int32_t m_delayCounter = 0;
    // 0 stopped, 1 forward, 2 backward.
    int32_t m_status = 0;
    CRect m_pageRects[kScreenPages];
    CRect m_clip;
};

COREKIT_PUBLIC_END
