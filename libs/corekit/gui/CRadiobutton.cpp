/*
 * A checkbox variant that reports to a group before it raises its own checked event. Click and
 * hotkey both set the pending state, call TellGroup and then Raise, while an unchecked message
 * takes the check away. Handlers may destroy the button on the way, so a false result means its
 * members must not be touched again.
 */
#include "corekit/gui/CRadiobutton.h"

#include "corekit/base/CKeyboardBase.h"
#include "corekit/gui/CGroupbox.h"
#include "corekit/gui/CStatic.h"

CRadiobutton::~CRadiobutton()
{
    // Leaving the group keeps it from holding a pointer to a destroyed button.
    if (CGroupbox* group = GetGroup())
        group->Remove(this);
}

long CRadiobutton::Create(long id, char* text, long x, long y, long w, long h, long boxWidth, short hotkey, long flags)
{
    // Create drops the group, so SetParent with a group has to come after it.
    m_group = nullptr;
    m_groupRef = TGuiRef();
    m_shape = EBoxShape::Round;
    return Start(id, text, x, y, w, h, boxWidth, hotkey, flags);
}

long CRadiobutton::SetParent(long windowId, CWindowBase* window, CGroupbox* group)
{
    CCheckbox::SetParent(windowId, window);
    m_group = group;
    m_groupRef = group ? TGuiRef(group->Life()) : TGuiRef();
    return 1;
}

bool CRadiobutton::TellGroup()
{
    CGroupbox* group = GetGroup();
    if (!group)
        return true;
    // Taken before the call, because afterwards this object may be gone and only the local
    // reference can tell.
    const TGuiRef self(Life());
    group->GuiMsgHandler(kGuiRadioChecked, m_windowId, m_id, 1, nullptr);
    return self.Alive();
}

long CRadiobutton::SetState(long state)
{
    const long result = CControlBase::SetState(state);
    if (result)
        TellGroup();
    // Returns the local result, since TellGroup may have ended the button.
    return result;
}

bool CRadiobutton::Check()
{
    // A checked button stays checked and raises no second event.
    if (m_state == kGuiChecked)
        return true;
    m_pendingState = kGuiChecked;
    return TellGroup() && Raise(kGuiCheckedEvent);
}

long CRadiobutton::GuiMsgHandler(long type, long x, long y, long value, void* /*data*/)
{
    if (m_state == XGUI_DISABLED || m_state == XGUI_HIDDEN)
        return 0;
    if (type == kGuiKey) {
        const auto* key = reinterpret_cast<const TQueueChar*>(value);
        // Folds a to z onto capitals, so hotkey 'q' (113) also matches 'Q' (81).
        auto fold = [](uint16_t k) { return k >= 'a' && k <= 'z' ? static_cast<uint16_t>(k - 'a' + 'A') : k; };
        if (!key || m_hotkey == 0 || fold(m_hotkey) != fold(key->key) || !(key->flags & kKeyFlagDown))
            return 0;
        m_pendingState = kGuiChecked;
        if (TellGroup())
            Raise(kGuiCheckedEvent);
        return 1;
    }
    if (type == kGuiUncheckedEvent) {
        m_pendingState = kGuiUnchecked;
        m_pressTaken = 0;
        const TGuiRef self(Life());
        if (Raise(kGuiUncheckedEvent))
            Invalidate();
        return 1;
    }
    if (type != kGuiMouse)
        return 0;
    // An idle radio button arms without taking the mouse.
    const bool arming = m_arming == kArmIdle && (value & 0xFF) != 1 && m_mouseArea.IsPntInRect(x, y);
    const long result = Mouse(x, y, value, static_cast<bool (CCheckbox::*)()>(&CRadiobutton::Check));
    if (result < 0)
        return 1;
    return arming ? 0 : result;
}
