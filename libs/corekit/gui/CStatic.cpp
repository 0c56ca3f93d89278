#include "corekit/gui/CStatic.h"

#include "corekit/SGlobals.h"
#include "corekit/base/CFont.h"
#include "corekit/base/CKeyboardBase.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/xGuiDraw.h"

long CStatic::Create(char* text, long x, long y, long w, long h, unsigned long flags)
{
    Place(kStaticId, text, x, y, w, h, 0, static_cast<long>(flags));
    TakeLook(ELook::Static);
    return 1;
}

long CStatic::SetDefault()
{
    return BecomeTemplate(ELook::Static);
}

long CStatic::GuiMsgHandler(long type, long x, long y, long value, void* /*data*/)
{
    if (m_state == XGUI_DISABLED || m_state == XGUI_HIDDEN)
        return 0;
    if (type == kGuiMouse)
        return m_mouseArea.IsPntInRect(x, y) ? 1 : 0;
    return type == kGuiKey ? HandleHotKey(value, XGUI_RELEASED, XGUI_RELEASED, false) : 0;
}

long CStatic::Draw(long x, long y, long page)
{
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    if (!screen || m_state == XGUI_HIDDEN)
        return CControlBase::Draw(x, y, page);
    const TCntrlColor* scheme = m_look.colors[0];
    const long cx = x + m_x;
    const long cy = y + m_y;
    FillFace(cx, cy, m_width, m_height, scheme);
    if (m_flags & CNTRL_HASBITMAP)
        DrawBitmap(m_look.bitmaps[0], cx, cy);
    if (scheme && (m_flags & CNTRL_EXTRUDED))
        xDrawBevel(cx, cy, m_width, m_height, m_look.bevelSize, *scheme, kSunkenInks);
    if (m_text && *m_text) {
        CRect area;
        area.SetXYWH(cx, cy, m_width, m_height);
        if (m_flags & CNTRL_EXTRUDED)
            area.Inflate(-(m_look.bevelSize + 1), -(m_look.bevelSize + 1));
        long flags = 0;
        if (m_flags & CNTRL_CENTERH)
            flags |= kTextCentre;
        if (m_flags & CNTRL_CENTERV)
            flags |= kTextCentreV;
        if (m_flags & CNTRL_NOWORDWRAP)
            flags |= kTextOneLine;
        if (m_flags & CNTRL_BREAKWORDS)
            flags |= kTextBreakWords;
        screen->PushClip();
        screen->SetSubClip(area.left, area.top, area.right, area.bottom);
        DrawText(area.left + 1, area.top, area.Width(), area.Height() + 1, flags);
        screen->PopClip();
    }
    return CControlBase::Draw(x, y, page);
}
