/*
 * Turns the platform's mouse messages and pointer position into the position, movement and buttons
 * kept by the mouse base class, and reports them to the update callback. Init chooses between two
 * ways of working: in a window the messages drive the position and the platform draws the pointer,
 * while in full screen a timer also polls the pointer and moves the current sprite. The mode flags
 * steer both handlers, and buttons come from messages in either mode.
 */
#include "corekit/win/CMouse.h"

#include "corekit/SGlobals.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/base/CSprite.h"
#include "corekit/win/xPlatform.h"

namespace {

constexpr unsigned long kTimerInterval = 20;
// The point relative mode pins the pointer to, from the window's corner.
constexpr int kPinX = 320;
constexpr int kPinY = 240;

} // namespace

CMouse::CMouse()
{
    for (uint32_t message : { XWM_LBUTTONUP, XWM_LBUTTONDOWN, XWM_RBUTTONUP, XWM_RBUTTONDOWN, XWM_MOUSEMOVE,
             XWM_ACTIVATEAPP, XWM_SETCURSOR })
        RegisterWinMsg(this, message);
    m_arrow = xPlatLoadCursor(EPlatCursor::Arrow);
    m_hand = xPlatLoadCursor(EPlatCursor::Hand);
    // Having the hand equal to the arrow also marks that the platform has none, which
    // SetFingerResourceId tests.
    if (!m_hand)
        m_hand = m_arrow;
    m_text = xPlatLoadCursor(EPlatCursor::IBeam);
}

CMouse::~CMouse() = default;

long CMouse::Init()
{
    if (!xPlatMousePresent())
        return 0;
    CScreenBase* screen = glb->activeScreen;
    SVmode* mode = screen ? screen->GetActiveMode() : nullptr;
    // Without an active mode the mouse counts as present, but flags, timer and pointer stay as
    // they are.
    if (!mode)
        return 1;
    if (mode->windowKind != 0) {
        IsFullScreen(0);
        RemoveTimer(kTimerInterval);
        xPlatShowCursor(true);
    } else {
        IsFullScreen(1);
        xPlatShowCursor(false);
        AddTimer(kTimerInterval);
    }
    return 1;
}

void CMouse::SetCursor(unsigned long type, long frame)
{
    CMouseBase::SetCursor(type, frame);
    // In full screen the platform pointer is hidden, so only the base class call above has work to
    // do.
    if (!(m_modeFlags & kMouseFullScreen))
        xPlatSetCursor(type == kCursorText ? m_text : type == kCursorHand ? m_hand : m_arrow);
}

void CMouse::SetFingerResourceId(unsigned long id)
{
    // Once a pointer of the program has been loaded this test fails too, so the first one stays. A
    // failed load keeps the arrow.
    if (m_hand != m_arrow)
        return;
    if (XHCURSOR own = xPlatLoadCursorResource(id))
        m_hand = own;
}

long CMouse::WinMsgHandler(XHWND window, uint32_t message, uint32_t wParam, int32_t /*lParam*/)
{
    int left = 0, top = 0;
    xPlatGetWindowRect(window, &left, &top, nullptr, nullptr);
    if (message == XWM_ACTIVATEAPP && wParam == 1 && (m_modeFlags & (kMouseRelative | kMouseFullScreen)))
        xPlatSetCursorPos(kPinX, kPinY);
    // Lets through moves and the left and right button presses and releases.
    if (message < XWM_MOUSEMOVE || message > XWM_RBUTTONUP || message == XWM_LBUTTONDBLCLK)
        return 0;
    if (message == XWM_MOUSEMOVE && !m_moveSeen) {
        m_moveSeen = true;
        return 0;
    }

    int cx = 0, cy = 0;
    xPlatGetCursorPos(&cx, &cy);
    if (m_modeFlags & kMouseRelative) {
        // The pointer is put back to the pinned point after every move; the
        // move that puts it there is no movement.
        if (cx != left + kPinX || cy != top + kPinY) {
            // With the window at 100,50 the pinned point is 420,290 on the screen. A pointer at
            // 425,288 gives a movement of 5,-2, which is added to both the position and the
            // running movement.
            int dx = cx - left - kPinX;
            int dy = cy - top - kPinY;
            m_x += dx;
            m_y += dy;
            m_dx += dx;
            m_dy += dy;
            xPlatSetCursorPos(left + kPinX, top + kPinY);
        }
    } else {
        m_x = cx - m_addX - left;
        m_y = cy - top - m_addY;
    }

    // Buttons are read from the flags in wParam and not from the kind of message, so a move brings
    // them up to date as well.
    UpdateButtons((wParam & XMK_LBUTTON) != 0, (wParam & XMK_RBUTTON) != 0, (wParam & XMK_MBUTTON) != 0);
    if (m_update)
        m_update(m_x, m_y, static_cast<long>(m_buttons));
    return 0;
}

void CMouse::TimerHandler(unsigned long /*interval*/)
{
    if (!(m_modeFlags & kMouseFullScreen))
        return;
    int cx = 0, cy = 0;
    xPlatGetCursorPos(&cx, &cy);
    // Taken as screen coordinates, without the window corner that the message handler subtracts.
    m_x = cx;
    m_y = cy;
    if (CSprite* sprite = GetCurrentSprite())
        sprite->SetPosition(m_x, m_y);
    if (m_update)
        m_update(m_x, m_y, static_cast<long>(m_buttons));
}
