#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// A group box: a frame that holds radio buttons (not owned), places them
// relative to itself, passes keys and the mouse to them and keeps at most
// one of them checked. The first radio button added is checked. It draws
// no text; its radio buttons draw after it.

#include "corekit/CLList.h"
#include "corekit/gui/CControlBase.h"

class CRadiobutton;

class CGroupbox : public CControlBase {
public:
    CGroupbox() = default;
    ~CGroupbox() override;

    // The class's own Create stands beside the base's, not instead of it.
    using CControlBase::Create;
    // The text is the caller's and is not copied.
    long Create(long id, char* text, long x, long y, long w, long h, long flags);
    // Moves the radio button by the group's position; the first one added
    // becomes checked. Returns the list's result.
    long Add(CRadiobutton* radio);
    // 1 when the radio button was in the group.
    long Remove(CRadiobutton* radio);
    // The id of the first checked radio button, -1 when none is.
    long GetSelected() override;
    // Checks the radio button of that id and unchecks the others; 0 (and
    // none checked) when no radio button has that id.
    long SetSelected(long id) override;

    long SetPos(long x, long y) override;
    long SetParent(long windowId, CWindowBase* window) override;
    long GuiMsgHandler(long type, long x, long y, long value, void* data) override;
    long Draw(long x, long y, long page) override;
    long Validate() override;
    using CControlBase::Validate;
    long ClearClipListIndex() override;

    long GetCount() const { return m_radios.GetNumNodes(); }

protected:
    // Of CRadiobutton*, not owned.
    CLList m_radios;
};

COREKIT_PUBLIC_END
