/*
 * Keeps the pointer state and the sprite cursors that a concrete mouse class feeds and shows.
 * Position, movement and buttons are plain members: UpdateButtons turns three flags into a word
 * with held bits and latched changes, and the Get calls read it, some of them clearing what they
 * read. Cursors live in m_cursors, with m_current pointing at one of its records or null;
 * AllocCursor adds them, SetCursor selects one, and StartAnim and StopAnim act on the current one.
 */
#include "corekit/base/CMouseBase.h"

#include <cstring>
#include <new>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/base/CSprite.h"

namespace {

constexpr long kCursorSpriteFlags = kSpriteLateLayer;
// The delay a cursor's sprite is created with; StartAnim replaces it when its own delay is not 0.
constexpr long kCursorFrameDelay = 20;

// The record is raw memory without a destructor, so what it owns is deleted first, the sprite
// before the sheet it was created on. Either pointer may be null, as in a half-built record from
// AllocCursor.
void FreeCursorRecord(TMouseCursor* cursor)
{
    delete cursor->sprite;
    delete cursor->ownedSheet;
    xFreeMem(cursor, __FILE__, __LINE__);
}

} // namespace

CMouseBase::CMouseBase() = default;

CMouseBase::~CMouseBase()
{
    Exit();
}

void CMouseBase::SetCursor(unsigned long id, long frame)
{
    const bool fullScreen = (m_modeFlags & kMouseFullScreen) != 0;
    for (m_cursors.First(); m_cursors.Exists(); m_cursors.Next()) {
        auto* cursor = static_cast<TMouseCursor*>(m_cursors.Get());
        // Outside full-screen mode, or with an unknown id, every sprite is hidden and m_current
        // keeps its previous value.
        if (!fullScreen || cursor->id != id) {
            cursor->sprite->ClearBaseFlag(kSpriteShown);
            continue;
        }
        cursor->sprite->SetBaseFlag(kSpriteShown);
        m_current = cursor;
        // Frame 0 means keep the sprite's present frame, so this call cannot rewind a cursor to
        // frame 0.
        if (frame != 0)
            cursor->sprite->SetCurrentFrame(frame);
        cursor->sprite->SetAnimationStatus(0);
    }
    // Both marks are set even if no cursor matched, since they report the call and not its
    // outcome.
    m_cursorSet = 1;
    ++m_cursorSets;
}

void CMouseBase::SetMouseAdd(long x, long y)
{
    m_addX = static_cast<int32_t>(x);
    m_addY = static_cast<int32_t>(y);
}

void CMouseBase::SetUpdateCallback(TMouseUpdateFn callback)
{
    m_update = callback;
}

void CMouseBase::IsFullScreen(long on)
{
    if (on)
        m_modeFlags |= kMouseFullScreen;
    else
        m_modeFlags &= ~kMouseFullScreen;
}

void CMouseBase::NeedDelta(long on)
{
    if (on)
        m_modeFlags |= kMouseRelative;
    else
        m_modeFlags &= ~kMouseRelative;
}

void CMouseBase::SetSensitivity(float sensitivity)
{
    m_sensitivity = sensitivity;
}

float CMouseBase::GetSensitivity() const
{
    return m_sensitivity;
}

unsigned long CMouseBase::AllocCursor(
    const char* path, const TPoint* framePositions, long frameWidth, long frameHeight, short a, short b)
{
    CScreenBase* screen = glb->activeScreen;
    auto* sheet = XNEW((std::nothrow)CBitmap());
    if (!sheet)
        return xError_Func(kErrOutOfMemory, nullptr, 0);
    if (!path || !screen || !sheet->Load(path, 0) || !screen->MakeScreenFormat(sheet, 0)) {
        delete sheet;
        return 0;
    }
    unsigned long id = AllocCursor(sheet, framePositions, frameWidth, frameHeight, a, b);
    // The inner call does not own the sheet yet and leaves it alone when it fails, so it is
    // deleted here exactly once.
    if (id == 0) {
        delete sheet;
        return 0;
    }
    // Ownership passes to the record only now; from here FreeCursorRecord deletes the sheet
    // together with the cursor.
    FindCursor(id)->ownedSheet = sheet;
    return id;
}

unsigned long CMouseBase::AllocCursor(
    CBitmap* sheet, const TPoint* framePositions, long frameWidth, long frameHeight, short a, short b)
{
    auto* cursor = static_cast<TMouseCursor*>(xAllocMem(sizeof(TMouseCursor), __FILE__, __LINE__));
    if (!cursor)
        return xError_Func(kErrOutOfMemory, nullptr, 0);
    // Zeroing lets FreeCursorRecord run at any failure below, because deleting a null sprite or
    // sheet does nothing.
    std::memset(cursor, 0, sizeof(*cursor));
    cursor->sprite = XNEW((std::nothrow)CSprite());
    // Insertion comes last in the chain: when any step fails the record is not in the list, and
    // freeing it leaves no stale entry.
    if (!cursor->sprite
        || !cursor->sprite->Create(
            sheet, framePositions, frameWidth, frameHeight, m_x, m_y, kCursorSpriteFlags, kCursorFrameDelay, 1)
        || !m_cursors.InsertLast(cursor)) {
        FreeCursorRecord(cursor);
        return 0;
    }
    // Ids start at 1 and are taken only on success, which keeps 0 free as the failure result.
    cursor->id = m_nextCursorId++;
    cursor->a = a;
    cursor->b = b;
    if (!m_current)
        m_current = cursor;
    // Only the current cursor shows, and only in full-screen mode: a new
    // sprite would otherwise stand still on the screen where it was made.
    if (cursor != m_current || !(m_modeFlags & kMouseFullScreen))
        cursor->sprite->ClearBaseFlag(kSpriteShown);
    return cursor->id;
}

long CMouseBase::FreeCursor(unsigned long id)
{
    TMouseCursor* cursor = FindCursor(id);
    if (!cursor)
        return 0;
    // Deletes the node at the list's current position, which FindCursor left on the match. No
    // other use of m_cursors may come between the two calls.
    m_cursors.Delete();
    // No other cursor takes over; m_current stays null until SetCursor finds a match or the next
    // AllocCursor fills it.
    if (m_current == cursor)
        m_current = nullptr;
    FreeCursorRecord(cursor);
    return 1;
}

void CMouseBase::FreeAllCursors()
{
    // The records are released while their nodes still exist, so the walk can go on; KillAll then
    // drops the nodes.
    for (m_cursors.First(); m_cursors.Exists(); m_cursors.Next())
        FreeCursorRecord(static_cast<TMouseCursor*>(m_cursors.Get()));
    m_cursors.KillAll();
    m_current = nullptr;
}

void CMouseBase::StartAnim(unsigned long id, long flags, float delay)
{
    // SetCursor stops the animation, so it has to run before the start below. Id 0 keeps the
    // current cursor.
    if (id != 0)
        SetCursor(id, 0);
    if (!m_current)
        return;
    CSprite* sprite = m_current->sprite;
    // Zero for delay or flags leaves the sprite's setting as it is. The fraction is cut off, so
    // 12.7 becomes 12.
    if (delay != 0.0f)
        sprite->SetFrameDelay(static_cast<long>(delay));
    if (flags != 0)
        sprite->SetBaseFlag(flags);
    sprite->SetAnimationStatus(1);
}

void CMouseBase::StopAnim()
{
    if (m_current)
        m_current->sprite->SetAnimationStatus(0);
}

void CMouseBase::SetPos(long x, long y)
{
    m_x = static_cast<int32_t>(x);
    m_y = static_cast<int32_t>(y);
    // Discards pending movement, so the next GetDelta does not report motion from before the jump.
    m_dx = 0;
    m_dy = 0;
}

void CMouseBase::GetState(long* x, long* y, signed char* buttons)
{
    if (x)
        *x = m_x;
    if (y)
        *y = m_y;
    if (buttons)
        *buttons = static_cast<signed char>(m_buttons & 0xFF);
}

void CMouseBase::GetBtnState(long* state)
{
    if (state)
        *state = static_cast<long>(m_buttons);
    // Clears the latched bits even when state is null; the held bits stay. A second reader would
    // therefore miss the changes the first one took.
    m_buttons &= 0xFF;
}

void CMouseBase::GetDelta(long* dx, long* dy, signed char* buttons)
{
    if (dx)
        *dx = m_dx;
    if (dy)
        *dy = m_dy;
    if (buttons)
        *buttons = static_cast<signed char>(m_buttons & 0xFF);
    // Movement is handed out once: both sums restart at 0 even if the caller passed null for them.
    m_dx = 0;
    m_dy = 0;
}

long CMouseBase::GetDeltaHandler(long* id)
{
    if (!id)
        return 0;
    auto* handler = static_cast<TMouseDeltaHandler*>(xAllocMem(sizeof(TMouseDeltaHandler), __FILE__, __LINE__));
    if (!handler)
        return 0;
    std::memset(handler, 0, sizeof(*handler));
    handler->id = m_nextHandlerId;
    if (!m_deltaHandlers.InsertLast(handler)) {
        xFreeMem(handler, __FILE__, __LINE__);
        return 0;
    }
    // Advanced only after the insertion, so a failed request uses up no id.
    ++m_nextHandlerId;
    *id = handler->id;
    return 1;
}

long CMouseBase::SetCursorCalled()
{
    return m_cursorSet;
}

void CMouseBase::ClearSetCursorCalled()
{
    m_cursorSet = 0;
}

void CMouseBase::ShowCursor(long /*show*/) { }

void CMouseBase::Exit()
{
    // Cursors go through FreeAllCursors because their records own sprites and sheets; handler
    // records own nothing. The destructor calls this again, and then finds the lists empty.
    FreeAllCursors();
    m_deltaHandlers.KillAllData();
}

CSprite* CMouseBase::GetCurrentSprite() const
{
    return m_current ? m_current->sprite : nullptr;
}

TMouseCursor* CMouseBase::FindCursor(unsigned long id)
{
    for (m_cursors.First(); m_cursors.Exists(); m_cursors.Next()) {
        auto* cursor = static_cast<TMouseCursor*>(m_cursors.Get());
        if (cursor->id == id)
            return cursor;
    }
    return nullptr;
}

void CMouseBase::UpdateButtons(bool left, bool right, bool middle)
{
    m_left = left;
    m_right = right;
    m_middle = middle;
    uint32_t held = (left ? kMouseLeft : 0) | (right ? kMouseRight : 0) | (middle ? kMouseMiddle : 0);
    // Replaces the three held bits and keeps the latches. Pressing left gives 0x1, then 0x101 with
    // its went-down bit; releasing it before a read gives 0x100, then 0x10100, so a short click is
    // still seen.
    m_buttons = (m_buttons & ~7u) | held;
    for (uint32_t button : { kMouseLeft, kMouseRight, kMouseMiddle }) {
        bool now = (m_buttons & button) != 0;
        bool before = (m_prevButtons & button) != 0;
        // Compares with the previous call's held bits, so a button kept down latches once.
        // Multiplying shifts the bit into place: right is 0x2, going down 0x200 and going up
        // 0x20000.
        if (now && !before)
            m_buttons |= button * kMouseWentDown;
        else if (!now && before)
            m_buttons |= button * kMouseWentUp;
    }
    m_prevButtons = m_buttons;
}
