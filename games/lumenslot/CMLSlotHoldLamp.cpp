/*
 * Turns a held flag and a look into the four pictures and the state of one control. ShowHoldFlag
 * and SetLook drop calls that change nothing and pass the rest to Apply, which works out pictures
 * and state afresh from the stored fields.
 */
#include "CMLSlotHoldLamp.h"

#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CStatic.h"
#include "corekit/gui/xGuiFlags.h"

long CMLSlotHoldLamp::Create(CControlBase* control)
{
    m_control = nullptr;
    if (!control)
        return 0;
    const TCntrlLook& look = control->GetLook();
    if (!look.bitmaps[0] || !look.bitmaps[1] || !look.bitmaps[3])
        return 0;
    m_control = control;
    m_unlit = look.bitmaps[0];
    m_lit = look.bitmaps[1];
    m_dark = look.bitmaps[3];
    m_offState = dynamic_cast<CStatic*>(control) ? XGUI_HIDDEN : XGUI_DISABLED;
    m_held = 0;
    // SetLook ignores a look already in force, so the lamp must start from another one for the
    // switch to kOff to take effect.
    m_look = kPressable;
    Apply();
    SetLook(kOff);
    return 1;
}

void CMLSlotHoldLamp::ShowHoldFlag(long held)
{
    held = held ? 1 : 0;
    if (!m_control || held == m_held)
        return;
    m_held = held;
    Apply();
}

void CMLSlotHoldLamp::SetLook(long look)
{
    if (!m_control || look == m_look || look < kPressable || look > kOff)
        return;
    m_look = look;
    Apply();
}

void CMLSlotHoldLamp::Apply()
{
    CBitmap* released = m_held ? m_lit : m_unlit;
    CBitmap* second = m_held ? m_unlit : m_lit;
    // Shown but not pressable, the lamp's disabled face is its hold picture.
    CBitmap* disabled = m_look == kShown ? released : m_dark;
    // The pointer over a lamp leaves its light as it is.
    m_control->SetBitmap(released, second, released, disabled);
    // In kShown a button stays disabled and shows its hold picture as the disabled face, while a
    // plain picture must be released to be seen.
    long wanted = m_offState;
    if (m_look == kPressable || (m_look == kShown && m_offState == XGUI_HIDDEN))
        wanted = XGUI_RELEASED;
    const long state = m_control->GetPendingState();
    const bool up = state == XGUI_RELEASED || state == XGUI_PRESSED || state == XGUI_HIGHLIGHT;
    if (!(wanted == XGUI_RELEASED && up) && state != wanted)
        m_control->SetState(wanted);
    m_control->Validate();
}
