#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// A radio button: a check box that a click or its hot key only checks (6);
// its group box unchecks the others (each raises 7, also one that was
// unchecked already). Every accepted state change is told to the group
// (message 13 with the radio button's id), which is how the group keeps at
// most one checked. A radio button is used inside a group box, which
// places it relative to itself and passes input to it; one without a group
// works alone.

#include "corekit/gui/CCheckbox.h"

class CGroupbox;

class CRadiobutton : public CCheckbox {
public:
    CRadiobutton() = default;
    // Leaves its group.
    ~CRadiobutton() override;

    // The class's own Create stands beside the base's, not instead of it.
    using CControlBase::Create;
    long Create(long id, char* text, long x, long y, long w, long h, long boxWidth, short hotkey, long flags);
    using CCheckbox::SetParent;
    // The form the group calls: window and group (not owned).
    long SetParent(long windowId, CWindowBase* window, CGroupbox* group);
    long SetState(long state) override;
    long GuiMsgHandler(long type, long x, long y, long value, void* data) override;
    // Null without a group or once the group has died.
    CGroupbox* GetGroup() const { return m_groupRef.Alive() ? m_group : nullptr; }

protected:
    bool Check();
    // Message 13 to the group; false when this died meanwhile.
    bool TellGroup();

    CGroupbox* m_group = nullptr;
    TGuiRef m_groupRef;
};

COREKIT_PUBLIC_END
