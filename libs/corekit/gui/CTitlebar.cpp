#include "corekit/gui/CTitlebar.h"

#include <new>

#include "corekit/SGlobals.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/base/CKeyboardBase.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CButton.h"
#include "corekit/gui/CStatic.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/CWindowBase.h"
#include "corekit/gui/xGuiDraw.h"

CTitlebar::~CTitlebar()
{
    CTitlebar::Destroy();
}

long CTitlebar::Create(char* text, long w, long h, CWindowBase* window, long flags)
{
    CTitlebar::Destroy();
    m_flags = static_cast<int32_t>(flags);
    m_id = kTitlebarId;
    m_state = XGUI_HIGHLIGHT;
    m_pendingState = XGUI_RELEASED;
    m_look.bevelSize = 1;
    m_closeSize = kCloseButtonSize;
    m_look.bitmapX = 0;
    m_look.bitmapY = 0;
    m_x = 0;
    m_y = 0;
    m_width = static_cast<int32_t>(w);
    m_height = static_cast<int32_t>(h);
    m_hotkey = 0;
    SetText(text);
    const long windowId = window ? window->GetID() : 0;
    SetParent(windowId, window);
    m_mouseArea.SetXYWH(0, 0, w, h);
    m_arming = kArmIdle;
    CWinCtrl* manager = glb ? glb->winCtrl : nullptr;
    if (flags & kCntrlCloseButton) {
        m_closeButton = XNEW((std::nothrow) CButton());
        if (!m_closeButton)
            return xError_Func(kErrOutOfMemory, nullptr, 0);
        m_closeButton->Create(XCNTRL_CLOSE, nullptr, w - m_closeSize - 1, 1, m_closeSize, m_closeSize, 0,
            CNTRL_EXTRUDED | CNTRL_HASBITMAP | CNTRL_BMTRANS);
        if (manager)
            m_closeButton->SetBitmap(manager->m_defaultClose[0], manager->m_defaultClose[1],
                manager->m_defaultClose[2], manager->m_defaultClose[3]);
        m_closeButton->SetParent(windowId, window);
    }
    m_caption = XNEW((std::nothrow) CStatic());
    if (!m_caption)
        return xError_Func(kErrOutOfMemory, nullptr, 0);
    const long bevel = m_look.bevelSize;
    m_caption->Create(m_text, bevel + 2, bevel + 1, w - m_closeSize - 1, h - 2, 0);
    m_caption->SetFlag(CNTRL_CENTERV | CNTRL_TRANSPARENT);
    m_caption->SetParent(windowId, window);
    m_caption->SetTextColor(TRGBA(255, 255, 255, 0));
    TakeLook(ELook::Titlebar);
    return 1;
}

long CTitlebar::Copy(CControlBase* other)
{
    CControlBase::Copy(other);
    auto* bar = dynamic_cast<CTitlebar*>(other);
    if (bar && bar != this && m_caption && bar->m_caption)
        m_caption->Copy(bar->m_caption);
    return 1;
}

long CTitlebar::SetDefault()
{
    return BecomeTemplate(ELook::Titlebar);
}

long CTitlebar::SetFlag(long bits)
{
    CControlBase::SetFlag(bits);
    PlaceCaption();
    return 1;
}

void CTitlebar::PlaceCaption()
{
    if (!m_caption)
        return;
    const long bevel = m_look.bevelSize;
    if (m_flags & CNTRL_CENTERH) {
        const long margin = m_closeSize + 2;
        m_caption->SetFlag(CNTRL_CENTERH);
        m_caption->SetPos(m_x + margin, m_y + bevel + 1);
        m_caption->SetSize(m_width - 2 * margin, m_height - 2);
    } else {
        m_caption->SetPos(bevel + m_x + 2, m_y + bevel + 1);
        m_caption->SetSize(m_width - m_closeSize - 1, m_height - 2);
    }
}

long CTitlebar::SetPos(long x, long y)
{
    m_x = static_cast<int32_t>(x);
    m_y = static_cast<int32_t>(y);
    if (m_closeButton)
        m_closeButton->SetPos(x + m_width - m_closeSize - 1, y + 1);
    PlaceCaption();
    m_mouseArea.SetXYWH(x, y, m_width, m_height);
    return 1;
}

long CTitlebar::SetSize(long w, long h)
{
    m_width = static_cast<int32_t>(w);
    m_height = static_cast<int32_t>(h);
    if (m_closeButton)
        m_closeButton->SetPos(m_x + w - m_closeSize - 1, m_y + 1);
    PlaceCaption();
    return 1;
}

long CTitlebar::Validate()
{
    CControlBase::Validate();
    if (m_closeButton)
        m_closeButton->Validate();
    if (m_caption)
        m_caption->Validate();
    return 1;
}

long CTitlebar::ClearClipListIndex()
{
    CControlBase::ClearClipListIndex();
    if (m_closeButton)
        m_closeButton->ClearClipListIndex();
    if (m_caption)
        m_caption->ClearClipListIndex();
    return 1;
}

long CTitlebar::Destroy()
{
    m_id = 0;
    delete m_closeButton;
    m_closeButton = nullptr;
    delete m_caption;
    m_caption = nullptr;
    return 1;
}

bool CTitlebar::IsDragged() const
{
    CWindowBase* window = GetWindow();
    return window && (window->GetFlags() & kWinDragging);
}

bool CTitlebar::DragStart(long x, long y)
{
    const TGuiRef self(Life());
    if (CWindowBase* window = GetWindow())
        window->GuiMsgHandler(kGuiDragStart, x, y, 0, nullptr);
    if (!self.Alive())
        return false;
    if (glb && glb->winCtrl)
        glb->winCtrl->SendMessageA(kGuiDragStart, m_windowId, x, y, nullptr);
    return self.Alive();
}

bool CTitlebar::DragEnd()
{
    const TGuiRef self(Life());
    if (CWindowBase* window = GetWindow())
        window->GuiMsgHandler(kGuiDragEnd, 0, 0, 0, nullptr);
    if (!self.Alive())
        return false;
    if (glb && glb->winCtrl)
        glb->winCtrl->SendMessageA(kGuiDragEnd, m_windowId, 0, 0, nullptr);
    return self.Alive();
}

long CTitlebar::GuiMsgHandler(long type, long x, long y, long value, void* /*data*/)
{
    if (m_state == XGUI_DISABLED)
        return 0;
    if (type == kGuiActivate) {
        if (value)
            m_pendingState = XGUI_HIGHLIGHT;
        else if (!IsDragged())
            m_pendingState = XGUI_RELEASED;
        Invalidate();
        return 0;
    }
    if (type == kGuiKey)
        return HandleHotKey(value, XGUI_PRESSED, XGUI_HIGHLIGHT, false);
    if (type != kGuiMouse)
        return 0;
    const TGuiRef self(Life());
    const bool leftDown = (value & 0xFF) == 1;
    bool onBar = m_mouseArea.IsPntInRect(x, y) != 0;
    if (m_closeButton) {
        const long taken = m_closeButton->GuiMsgHandler(kGuiMouse, x, y, value, nullptr);
        if (!self.Alive())
            return 1;
        if (taken) {
            m_arming = kArmIdle;
            onBar = false;
        }
    }
    // The look after a drag: active or not.
    const long rest = GetWindow() && !GetWindow()->IsActive() ? XGUI_RELEASED : XGUI_HIGHLIGHT;
    long result = 0;
    if (m_arming != kArmHotKey) {
        if (onBar) {
            if (m_arming == kArmIdle) {
                if (!leftDown)
                    m_arming = kArmArmed;
            } else if (leftDown) {
                m_pendingState = XGUI_PRESSED;
                result = 1;
                if (!DragStart(x, y))
                    return 1;
            } else {
                if (m_state == XGUI_PRESSED)
                    m_pendingState = static_cast<int32_t>(rest);
                result = 1;
                if (!DragEnd())
                    return 1;
            }
        } else {
            if (m_state == XGUI_PRESSED) {
                m_pendingState = XGUI_HIGHLIGHT;
                if (!DragStart(x, y))
                    return 1;
            }
            if (!leftDown && m_arming == kArmArmed) {
                m_pendingState = static_cast<int32_t>(rest);
                if (!DragEnd())
                    return 1;
                m_arming = kArmIdle;
            }
        }
    }
    Invalidate();
    return result;
}

long CTitlebar::Draw(long x, long y, long page)
{
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    if (!screen)
        return 1;
    TCntrlColor* scheme = StateColors(m_state);
    const long cx = x + m_x;
    const long cy = y + m_y;
    if (scheme && !(m_flags & CNTRL_TRANSPARENT))
        screen->FillRect(cx, cy, m_width, m_height, scheme->color[1]);
    if (scheme && (m_flags & CNTRL_EXTRUDED))
        DrawExtruded(x, y, scheme);
    if (m_flags & CNTRL_HASBITMAP) {
        CRect area;
        area.SetXYWH(cx, cy, m_width, m_height);
        if (m_flags & CNTRL_EXTRUDED)
            area.Inflate(-m_look.bevelSize, -m_look.bevelSize);
        DrawBitmapIn(StateBitmap(m_state), area);
    }
    CControlBase::Draw(x, y, page);
    if (m_closeButton && (m_flags & kCntrlCloseButton))
        m_closeButton->Draw(x, y, page);
    if (m_caption && m_text)
        m_caption->Draw(x, y, page);
    return 1;
}

long CTitlebar::DrawExtruded(long x, long y, TCntrlColor* scheme)
{
    if (scheme)
        xDrawBevel(x + m_x, y + m_y, m_width, m_height, m_look.bevelSize, *scheme, kTitlebarInks);
    return 1;
}
