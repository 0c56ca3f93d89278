#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// A check box: toggles between checked (state 6) and unchecked (7) on a
// click or its hot key, raising the new state as its event (6 or 7) and 2
// when a held hot key is let go. Bitmaps and schemes: index 0 unchecked,
// 1 checked, 3 disabled. With a box width above 0 the box is a square of
// that side at the control's left and the text is a label (a CStatic, owned)
// to its right; the box and the label's text take the mouse. With box
// width 0 the whole control is the box and shows the text itself.
// CNTRL_READONLY and the disabled state make it ignore all input.
//
// A held mouse button toggles once: the press must be let go before the
// next toggle.
//
// A radio button's box is round and shows a dot when checked (unless its
// script gives it a checked bitmap), so that a choice of one among several
// never reads as a row of independent check boxes.

#include "corekit/gui/CControlBase.h"

class CBitmap;
class CStatic;

class CCheckbox : public CControlBase {
public:
    CCheckbox() = default;
    ~CCheckbox() override;

    // The class's own Create stands beside the base's, not instead of it.
    using CControlBase::Create;
    // The text is the caller's and is not copied.
    long Create(long id, char* text, long x, long y, long w, long h, long boxWidth, short hotkey, long flags);
    long Copy(CControlBase* other) override;
    long SetTextColor(TRGBA colour) override;
    long SetPos(long x, long y) override;
    long SetSize(long w, long h) override;
    long SetParent(long windowId, CWindowBase* window) override;
    long GuiMsgHandler(long type, long x, long y, long value, void* data) override;
    long Draw(long x, long y, long page) override;
    long ClearClipListIndex() override;

    // The mouse area: the control's rectangle without a label; with one,
    // from the corner to the end of the label's laid-out text (at least the
    // box each way). Called again when the label's flags or font change.
    void UpdateMouseArea();
    CStatic* GetLabel() const { return m_label; }
    long GetBoxWidth() const { return m_boxWidth; }
    long IsPressTaken() const { return m_pressTaken; }

protected:
    // What the radio button shares: the common start of Create.
    long Start(long id, char* text, long x, long y, long w, long h, long boxWidth, short hotkey, long flags);
    // The mouse as both take it: the label first, then arming and the press
    // over the mouse area; toggle is called once per press. -1 when the
    // control died in an event, else the result.
    long Mouse(long x, long y, long value, bool (CCheckbox::*toggle)());
    bool Toggle();
    // Raises an event; false when the control died.
    bool Raise(long code) { return SendEvent(code); }

    enum class EBoxShape { Square, Round };
    // The box beside a label, at (x, y), m_boxWidth on each side.
    void DrawSquareBox(long x, long y, TCntrlColor* scheme);
    void DrawRoundBox(long x, long y, TCntrlColor* scheme);

    // Not owned: the window manager's.
    CBitmap* m_check = nullptr;
    int32_t m_boxWidth = 0;
    int32_t m_pressTaken = 0;
    int32_t m_noLabel = 1;
    CStatic* m_label = nullptr;
    EBoxShape m_shape = EBoxShape::Square;
};

COREKIT_PUBLIC_END
