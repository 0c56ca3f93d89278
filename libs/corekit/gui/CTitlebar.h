#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The title bar of a window (id 1001): its caption (a CStatic, owned) and,
// with the close-button bit, a close button (a CButton of id 1002,
// XCNTRL_CLOSE, owned) whose events reach the window's callback. Pressing
// the bar starts a drag of the window (events 9 and 10); its state follows
// the window's activation: highlight active, released inactive, pressed
// while dragged. With CNTRL_CENTERH the caption stands in the middle of
// the bar, clear of the close button on both sides.

#include "corekit/gui/CControlBase.h"

class CButton;
class CStatic;
class CWindowBase;

constexpr long kCloseButtonSize = 14;

class CTitlebar : public CControlBase {
public:
    CTitlebar() = default;
    ~CTitlebar() override;

    // The class's own Create stands beside the base's, not instead of it.
    using CControlBase::Create;
    long Create(char* text, long w, long h, CWindowBase* window, long flags);
    long Copy(CControlBase* other) override;
    long SetDefault() override;
    long SetFlag(long bits) override;
    long SetPos(long x, long y) override;
    long SetSize(long w, long h) override;
    long Validate() override;
    using CControlBase::Validate;
    long ClearClipListIndex() override;
    long Destroy() override;
    long GuiMsgHandler(long type, long x, long y, long value, void* data) override;
    long Draw(long x, long y, long page) override;
    long DrawExtruded(long x, long y, TCntrlColor* scheme);

    CButton* GetCloseButton() const { return m_closeButton; }
    CStatic* GetCaption() const { return m_caption; }

protected:
    CButton* m_closeButton = nullptr;
    CStatic* m_caption = nullptr;
    int32_t m_closeSize = kCloseButtonSize;

private:
    // Puts the caption at the bar's left or, centred, between equal margins.
    void PlaceCaption();
    bool IsDragged() const;
    // Starts or goes on with the drag, and ends it (events 9 and 10 to the
    // window and through the window manager). false when the bar died.
    bool DragStart(long x, long y);
    bool DragEnd();
};

COREKIT_PUBLIC_END
