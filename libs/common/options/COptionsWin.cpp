// The options dialog of the options store: group boxes and check boxes whose
// ids are the ids of long and bool options.
#include "common/options/COptions.h"

#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/xErrorf.h"

namespace {

// Check box states.
constexpr long kChecked = 6;
constexpr long kUnchecked = 7;

} // namespace

// An open dialog is closed first. The new one stays in a local until Create succeeds, so a failure
// leaves no dialog and UpdateWin gives 0.
long COptions::ShowWin(
    CResData* script, long dialogId, long okId, long cancelId, TWinCallback callback, long, void* userData)
{
    m_dialogClosed = 0;
    m_okId = okId;
    m_cancelId = cancelId;
    ExitWin();
    auto dialog = std::make_unique<CDialog>();
    if (!callback) {
        callback = &COptions::WinCallback;
        userData = this;
    } else if (!userData) {
        // A caller's own callback without user data receives the store, as WinCallback does.
        userData = this;
    }
    if (!dialog->Create(script, dialogId, callback, 0, userData))
        return 0;
    // Must be set before RefreshWin, which walks m_dialog.
    m_dialog = std::move(dialog);
    return RefreshWin();
}

long COptions::RefreshWin()
{
    if (!m_dialog)
        return 0;
    for (short more = m_dialog->First(); more; more = m_dialog->Next()) {
        TGuiCtrl* record = m_dialog->GetGuiCtrl(-1);
        if (!record || !record->control)
            continue;
        if (record->type == kCntrlGroupbox) {
            // FindOption is asked first so that a control whose id is no stored option keeps its
            // state and does not count as a failure.
            long value = 0;
            if (FindOption(record->id) == 1 && GetLong(record->id, &value))
                record->control->SetSelected(value);
        } else if (record->type == kCntrlCheckbox) {
            bool on = false;
            if (FindOption(record->id) == 1 && GetBool(record->id, &on))
                record->control->SetState(on ? kChecked : kUnchecked);
        }
    }
    // Controls whose ids have no name leave an error text in FindOption, which is no failure here.
    if (glb)
        glb->error.Clear();
    return 1;
}

// OK copies the controls into the store; cancel copies nothing. Both only mark the dialog closed,
// which UpdateWin reports; destroying it is left to ExitWin. Nothing reaches the file before Save.
void COptions::WinCallback(long event, long, long controlId, long, void* data)
{
    auto* options = static_cast<COptions*>(data);
    if (!options || event != 2)
        return;
    if (controlId == options->m_okId) {
        options->GetDlgState();
        options->m_dialogClosed = 1;
    } else if (controlId == options->m_cancelId) {
        options->m_dialogClosed = 1;
    }
}

long COptions::GetDlgState()
{
    if (!m_dialog)
        return xErrorf("%s", "COptions::GetDlgState: no options dialog");
    for (short more = m_dialog->First(); more; more = m_dialog->Next()) {
        TGuiCtrl* record = m_dialog->GetGuiCtrl(-1);
        if (!record || !record->control)
            continue;
        if (record->type == kCntrlGroupbox) {
            const long selected = record->control->GetSelected();
            // Without a selected radio button the option keeps its value. With button 420101
            // checked in group 420000, the screen mode becomes 420101.
            if (selected <= 0)
                continue;
            if (!SetLong(record->id, selected))
                return 0;
        } else if (record->type == kCntrlCheckbox) {
            // Any state other than kChecked is stored as false.
            if (!SetBool(record->id, record->control->GetState() == kChecked))
                return 0;
        }
    }
    return 1;
}

long COptions::ExitWin()
{
    // A repeated call finds no dialog and does nothing, so ShowWin and the destructor can call
    // this unconditionally.
    if (m_dialog) {
        m_dialog->Destroy();
        m_dialog.reset();
    }
    return 1;
}

long COptions::SetCntrlState(long controlId, long state)
{
    CControlBase* control = m_dialog ? m_dialog->GetCtrl(controlId) : nullptr;
    if (!control)
        return 0;
    // Changes only the control; the option follows when GetDlgState runs.
    control->SetState(state);
    return 1;
}
