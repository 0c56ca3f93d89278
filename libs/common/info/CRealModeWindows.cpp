/*
 * Puts the start's two dialogs on screen, one at a time: OpenDialog closes what is open, creates
 * the dialog from the script and makes it m_dialog, and CloseDialog drops it together with the
 * targets of its buttons. Button events come in through static callbacks that get the object as
 * their data pointer. The info connection's hooks carry no such pointer, so they go through
 * s_active, and the progress and status hooks act only on controls of the dialog that is open now.
 */
#include "common/info/CRealModeWindows.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CProgress.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CStatic.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/win/CMilesSample.h"

namespace {

// The windows whose screen steps the info connection reaches (one at a time).
CRealModeWindows* s_active = nullptr;

} // namespace

CRealModeWindows::CRealModeWindows(CResData* script)
    : m_script(script), m_previousUi(xInfoGetUi())
{
    // m_previousUi is read in the initializer list, before the hooks are replaced, so that the
    // destructor can put the earlier ones back.
    SInfoUi ui;
    ui.progressRange = HookRange;
    ui.progressValue = HookValue;
    ui.statusText = HookStatus;
    ui.messageBox = HookMessageBox;
    xInfoSetUi(ui);
    s_active = this;
}

CRealModeWindows::~CRealModeWindows()
{
    CloseDialog();
    // A newer object may have taken over the hooks; then they are its to restore and must stay as
    // they are.
    if (s_active == this) {
        s_active = nullptr;
        xInfoSetUi(m_previousUi);
    }
}

// --- texts ---------------------------------------------------------------------------------

const char* CRealModeWindows::GetString(long id, const char* fallback)
{
    const char* text = m_script ? m_script->GetResString(id) : nullptr;
    return text && *text ? text : fallback;
}

const char* CRealModeWindows::GetNamedString(const char* name, const char* fallback)
{
    const char* text = m_script ? m_script->GetResString(name, nullptr) : nullptr;
    return text && *text ? text : fallback;
}

void CRealModeWindows::ShowMessage(const char* text)
{
    char title[] = "Casino";
    std::string copy = text ? text : "";
    xMessageBox(title, copy.data(), XWIN_CLOSE);
}

// --- the dialogs -----------------------------------------------------------------------------

CDialog* CRealModeWindows::OpenDialog(long id)
{
    CloseDialog();
    if (!m_script)
        return nullptr;
    auto* dialog = new (std::nothrow) CDialog();
    if (!dialog)
        return nullptr;
    TWinCallback callback = id == kRequestDialog ? RequestEvent : DownloadEvent;
    if (!dialog->Create(m_script, id, callback, 0, this)) {
        delete dialog;
        return nullptr;
    }
    m_dialog = dialog;
    return dialog;
}

void CRealModeWindows::CloseDialog()
{
    if (!m_dialog)
        return;
    m_dialog->Destroy();
    delete m_dialog;
    m_dialog = nullptr;
    // Cleared with the dialog, so that no button event can reach a connection or an update whose
    // window is closed.
    m_info = nullptr;
    m_update = nullptr;
}

// Null without a dialog or when the control is of another kind. The type is tested before the
// cast, and the callers take null as nothing to draw.
CProgress* CRealModeWindows::Bar() const
{
    // Control 105 is a progress record of the dialog (a CProgress).
    TGuiCtrl* record = m_dialog ? m_dialog->GetGuiCtrl(kControlProgress) : nullptr;
    return record && record->type == kCntrlProgress ? static_cast<CProgress*>(record->control) : nullptr;
}

bool CRealModeWindows::OpenRequestDialog(CInfoConnection& info, const char* text, CProgress** bar,
                                         CStatic** status)
{
    if (!OpenDialog(kRequestDialog))
        return false;
    // Set only after OpenDialog, which runs CloseDialog first and so can clear m_info. The bar and
    // status handed out below die with the dialog.
    m_info = &info;
    CDialog::PutText(m_dialog->GetCtrl(kControlStatus), text);
    if (bar)
        *bar = Bar();
    if (status)
        *status = static_cast<CStatic*>(m_dialog->GetCtrl(kControlStatus));
    return true;
}

void CRealModeWindows::CloseRequestDialog()
{
    CloseDialog();
}

// Only marks the connection as failed. The dialog stays until RunRequest closes it, because the
// running request still holds its bar and status control.
void CRealModeWindows::RequestEvent(long type, long, long controlId, long, void* data)
{
    auto* self = static_cast<CRealModeWindows*>(data);
    if (!self || type != kGuiReleased || (controlId != kControlCancel && controlId != kControlClose))
        return;
    if (self->m_info)
        self->m_info->SetIcState(CInfoConnection::IC_STATE_FAILED);
}

bool CRealModeWindows::Open(CUpdate& update, CMilesSample* clickSample)
{
    if (!OpenDialog(kDownloadDialog))
        return false;
    m_update = &update;
    m_click = clickSample;
    // The range matches the thousandths that CUpdate::RefreshDisplay computes: half of the bytes
    // gives 500.
    if (CProgress* progress = Bar())
        progress->SetRange(0, 1000);
    return true;
}

void CRealModeWindows::Close()
{
    CloseDialog();
}

// Only the cancel button is greyed. An event from the close control still reaches CUpdate::Cancel,
// which ignores it while the failure is shown.
void CRealModeWindows::Disable()
{
    if (CControlBase* cancel = m_dialog ? m_dialog->GetCtrl(kControlCancel) : nullptr)
        cancel->SetState(XGUI_DISABLED);
}

void CRealModeWindows::SetProgress(long value)
{
    if (CProgress* progress = Bar())
        progress->SetValue(value);
}

void CRealModeWindows::SetText(long control, const char* text)
{
    if (m_dialog)
        CDialog::PutText(m_dialog->GetCtrl(control), text);
}

void CRealModeWindows::SetLog(const std::deque<std::string>& lines)
{
    if (!m_dialog)
        return;
    std::string text;
    // With 10 lines and kLogShown 8, first is 2 and the lines with index 2 to 9 are shown; with 8
    // or fewer it is 0.
    const size_t first = lines.size() > static_cast<size_t>(kLogShown) ? lines.size() - kLogShown : 0;
    for (size_t i = first; i < lines.size(); ++i) {
        text += lines[i];
        if (i + 1 < lines.size())
            text += '\n';
    }
    CDialog::PutText(m_dialog->GetCtrl(CUpdate::kControlLog), text.c_str());
}

void CRealModeWindows::DownloadEvent(long type, long, long controlId, long, void* data)
{
    auto* self = static_cast<CRealModeWindows*>(data);
    if (!self || type != kGuiReleased || (controlId != kControlCancel && controlId != kControlClose))
        return;
    if (self->m_click)
        self->m_click->Start(0, 0);
    // Cancel only sets the update's state, so the dialog is destroyed later from CUpdate::Start
    // and not inside its own event.
    if (self->m_update)
        self->m_update->Cancel();
}

// --- the info connection's screen steps ---------------------------------------------------------

void CRealModeWindows::HookRange(CProgress* bar, long low, long high)
{
    // Comparing with the current bar first keeps a pointer from a closed dialog from being used.
    if (s_active && bar && bar == s_active->Bar())
        bar->SetRange(low, high);
}

void CRealModeWindows::HookValue(CProgress* bar, long value)
{
    if (s_active && bar && bar == s_active->Bar())
        bar->SetValue(value);
}

void CRealModeWindows::HookStatus(CStatic* control, const char* text)
{
    if (!s_active || !s_active->m_dialog)
        return;
    CControlBase* status = s_active->m_dialog->GetCtrl(kControlStatus);
    if (status && status == static_cast<CControlBase*>(control))
        CDialog::PutText(status, text);
}

void CRealModeWindows::HookMessageBox(const char* title, const char* text)
{
    std::string t = title ? title : "";
    std::string m = text ? text : "";
    xMessageBox(t.data(), m.data(), XWIN_CLOSE);
}
