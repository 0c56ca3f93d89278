#include "corekit/gui/xControlState.h"

#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/xGuiFlags.h"

namespace {

// The control released when `on` and in `off` when not, touched only when
// that differs from where it stands; Invalidate clears a hidden control's
// area.
void SetWhenChanged(CDialog* dialog, long id, long off, bool on)
{
    CControlBase* control = dialog ? dialog->GetCtrl(id) : nullptr;
    if (!control || (control->GetState() != off) == on)
        return;
    control->SetState(on ? XGUI_RELEASED : off);
    control->Invalidate();
    control->Validate();
}

} // namespace

void xShowControl(CDialog* dialog, long id, bool shown)
{
    SetWhenChanged(dialog, id, XGUI_HIDDEN, shown);
}

void xEnableControl(CDialog* dialog, long id, bool enabled)
{
    SetWhenChanged(dialog, id, XGUI_DISABLED, enabled);
}
