#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// A GUI window: a rectangle with its own id, flags (XWIN_, gui/xGuiFlags.h),
// position and size and an ordered list of controls. It routes what the
// window manager gives it: keys with tab stops and focus, the mouse with the
// hovered control, dragging, activation, enabling, paste, and control events
// addressed by id. CWindow adds the title bar and the frame and draws.
//
// The window does not own its controls (whoever made them deletes them,
// CDialog those it built). A window must leave the window manager
// (CWinCtrl::RemoveWindow) before it is destroyed.
//
// Coordinates: x, y is the window's top left corner on the screen; controls
// sit relative to it. The screen rectangle is one pixel larger all round.

#include <cstdint>
#include <memory>

#include "corekit/CLList.h"
#include "corekit/CRect.h"
#include "corekit/gui/CGuiLife.h"

class CControlBase;
struct TControlWalkCopy;

// Height of the title bar of XWIN_TITLEBAR.
constexpr long kTitlebarHeight = 16;

class CWindowBase {
public:
    CWindowBase();
    virtual ~CWindowBase();
    CWindowBase(const CWindowBase&) = delete;
    CWindowBase& operator=(const CWindowBase&) = delete;

    // Virtual operations, in slot order.
    virtual long Enable(long enable);
    virtual long ShowWindow();
    virtual long HideWindow();
    virtual long Draw(long page) = 0;
    virtual long Validate() = 0;
    virtual long Validate(CRect* area, long index) = 0;
    // The event router. 1 handled, 0 not (the mouse: 1 when a part took it).
    virtual long GuiMsgHandler(long type, long a, long b, long value, void* data);
    // The built-in parts of a framed window; none here.
    virtual CControlBase* GetTitlebar() { return nullptr; }
    virtual CControlBase* GetFrame() { return nullptr; }

    long Create(long id, long x, long y, long w, long h, long flags);
    long SetPos(long x, long y);
    long GetPos(long& x, long& y);
    long GetSize(long& w, long& h);
    long SetSize(long w, long h);
    long SetFlag(long bits);
    long RemoveFlag(long bits);
    long GetFlags() const { return m_flags; }
    long SetID(long id);
    long GetID() const { return m_id; }
    long AddCntrl(CControlBase* control);
    long RemoveCntrl(CControlBase* control);
    long RemoveAllCntrl();
    short CntrlFirst() { return m_controls.First(); }
    short CntrlNext() { return m_controls.Next(); }
    short CntrlExists() const { return m_controls.Exists(); }
    CControlBase* GetCntrl() const { return static_cast<CControlBase*>(m_controls.Get()); }
    long NumCntrls() const { return m_controls.GetNumNodes(); }
    long SetFocus(CControlBase* control);
    CControlBase* GetFocus() const { return m_focus; }
    CControlBase* GetHovered() const { return m_hovered; }
    long StaticWindowCntrls(int frozen);
    long ToFront();
    long IsActive() const { return m_active; }
    long IsHidden() const;
    const CRect& GetScreenRect() const { return m_screenRect; }
    long Destroy();

    const CGuiLife& Life() const { return m_life; }

protected:
    long HandleKey(void* key);
    long HandleMouse(long a, long b, long buttons);
    long HandlePaste(const char* text);
    long HandleActivate(long windowId, long active);
    void UpdateScreenRect();

    // Data, in this order.
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_id = 0;
    int32_t m_flags = 0;
    int32_t m_dragX = 0;
    int32_t m_dragY = 0;
    int32_t m_frozen = 0;
    CRect m_screenRect;
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_active = 0;
    CControlBase* m_focus = nullptr;
    CControlBase* m_hovered = nullptr;
    // Of CControlBase*, not owned.
    CLList m_controls;

private:
    // Counts changes of the control list, so that a walk that called out
    // knows whether its copy of the list still holds.
    uint32_t m_controlsVersion = 0;
    // The control list as the last walk copied it, kept for the next walks.
    std::shared_ptr<TControlWalkCopy> m_walkCopy;
    CGuiLife m_life;

    friend class CControlWalk;
};

COREKIT_PUBLIC_END
