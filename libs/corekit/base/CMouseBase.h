#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The process mouse (glb->mouse, made by xInit): the pointer position in
// screen-area coordinates, three buttons with latched went-down and went-up
// bits, an optional relative mode that accumulates movement, and the sprite
// cursors drawn by the framework in full-screen mode. CMouse feeds it from
// the main window's messages.
//
// Button word: bits 0-2 left, right, middle held; 0x100 << b went down and
// 0x10000 << b went up, latched until GetBtnState reads them.

#include <cstdint>

#include "corekit/CLList.h"
#include "corekit/TPoint.h"

class CBitmap;
class CSprite;

constexpr uint32_t kMouseLeft = 0x1;
constexpr uint32_t kMouseRight = 0x2;
constexpr uint32_t kMouseMiddle = 0x4;
constexpr uint32_t kMouseWentDown = 0x100;
constexpr uint32_t kMouseWentUp = 0x10000;

// Mode flags.
constexpr uint32_t kMouseRelative = 0x1;
constexpr uint32_t kMouseFullScreen = 0x2;

// A sprite cursor: its sprite (owned) and the two values kept with it. A
// cursor loaded from a file also owns its frame sheet.
struct TMouseCursor {
    uint32_t id;
    CSprite* sprite;
    int16_t a;
    int16_t b;
    CBitmap* ownedSheet;
};

struct TMouseDeltaHandler {
    int32_t id;
    int32_t unused[2];
};
static_assert(sizeof(TMouseDeltaHandler) == 12);

using TMouseUpdateFn = void (*)(long x, long y, long buttons);

class CMouseBase {
public:
    CMouseBase();
    CMouseBase(const CMouseBase&) = delete;
    CMouseBase& operator=(const CMouseBase&) = delete;

    // Virtual operations, in slot order.
    virtual long Init() = 0;
    // Full-screen mode: shows only the cursor with this id (at frame, when
    // not 0, its animation stopped); otherwise hides every sprite cursor.
    virtual void SetCursor(unsigned long id, long frame);
    virtual ~CMouseBase();

    // Where the screen area starts inside the main window.
    void SetMouseAdd(long x, long y);
    void SetUpdateCallback(TMouseUpdateFn callback);
    void IsFullScreen(long on);
    void NeedDelta(long on);
    void SetSensitivity(float sensitivity);
    float GetSensitivity() const;

    // A cursor from a picture file, converted to the active screen's format;
    // its id, 0 on failure.
    unsigned long AllocCursor(
        const char* path, const TPoint* framePositions, long frameWidth, long frameHeight, short a, short b);
    // A cursor from a frame sheet that stays the caller's and must outlive
    // the cursor; its id, 0 on failure. The first cursor becomes current.
    unsigned long AllocCursor(
        CBitmap* sheet, const TPoint* framePositions, long frameWidth, long frameHeight, short a, short b);
    long FreeCursor(unsigned long id);
    void FreeAllCursors();
    void StartAnim(unsigned long id, long flags, float delay);
    void StopAnim();

    void SetPos(long x, long y);
    void GetState(long* x, long* y, signed char* buttons);
    void GetBtnState(long* state);
    void GetDelta(long* dx, long* dy, signed char* buttons);
    long GetDeltaHandler(long* id);
    long SetCursorCalled();
    void ClearSetCursorCalled();
    // Counts every SetCursor, so that a pass can tell whether anyone chose a
    // cursor since it last looked.
    uint32_t CursorSets() const { return m_cursorSets; }
    // Which pointer shows is decided by Init and SetCursor.
    void ShowCursor(long show);
    void Exit();

    // The current cursor's sprite, null without one.
    CSprite* GetCurrentSprite() const;
    long GetCursorCount() const { return m_cursors.GetNumNodes(); }

protected:
    TMouseCursor* FindCursor(unsigned long id);
    // Rebuilds the held bits from the three flags and latches the changes.
    void UpdateButtons(bool left, bool right, bool middle);

    CLList m_cursors;
    CLList m_deltaHandlers;
    TMouseCursor* m_current = nullptr;
    uint32_t m_buttons = 0;
    uint32_t m_prevButtons = 0;
    int32_t m_dx = 0;
    int32_t m_dy = 0;
    uint32_t m_modeFlags = 0;
    int32_t m_nextHandlerId = 1;
    int32_t m_addX = 0;
    int32_t m_addY = 0;
    float m_sensitivity = 1.0f;
    uint32_t m_nextCursorId = 1;
    TMouseUpdateFn m_update = nullptr;
    int32_t m_x = 320;
    int32_t m_y = 240;
    int32_t m_left = 0;
    int32_t m_right = 0;
    int32_t m_middle = 0;
    int32_t m_cursorSet = 0;
    uint32_t m_cursorSets = 0;
};

COREKIT_PUBLIC_END
