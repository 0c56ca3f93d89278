/*
 * Shows the dialogs for the connection request and the download, and puts progress, status and log
 * text into their controls. One dialog is open at a time, since both kinds go through OpenDialog,
 * which closes the one before. The constructor puts static hooks into the info connection's screen
 * steps, and these find their object through s_active. Button events come to static callbacks with
 * the object as their data; they only pass the stop on to the connection or the update, and
 * closing the dialog is left to the caller.
 */
#include "common/CRealModeWindows.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CStatic.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/win/CMilesSample.h"

namespace {

// The windows whose screen steps the info connection reaches (one at a time).
CRealModeWindows* s_active = nullptr;

} // namespace

// The screen steps in force are read in the initializer list, before the body replaces them, so
// that the destructor can put them back.
CRealModeWindows::CRealModeWindows(CResData* script)
    : m_script(script), m_previousUi(xInfoGetUi())
{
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
    // If an object created later has taken over s_active and the hooks, this one leaves both
    // alone.
    if (s_active == this) {
        s_active = nullptr;
        xInfoSetUi(m_previousUi);
    }
}

// --- texts ---------------------------------------------------------------------------------

const char* CRealModeWindows::GetString(long id, const char* fallback)
{
    const char* text = m_script ? m_script->GetResString(id) : nullptr;
    // A string that is present but empty counts as missing, so the fallback is shown for it too.
    return text && *text ? text : fallback;
}

const char* CRealModeWindows::GetNamedString(const char* name, const char* fallback)
{
    const char* text = m_script ? m_script->GetResString(name, nullptr) : nullptr;
    return text && *text ? text : fallback;
}

void CRealModeWindows::PutText(CControlBase* control, const char* text)
{
    if (!control)
        return;
    char* buffer = control->GetTextBuffer(0);
    const long size = control->GetTextBufferSize();
    if (!buffer || size <= 0)
        return;
    // One byte is kept for the terminator: a buffer of 16 takes at most 15 characters and the rest
    // is cut. A null text empties the control.
    const size_t room = static_cast<size_t>(size - 1);
    const size_t length = text ? std::min(std::strlen(text), room) : 0;
    if (length)
        std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    control->GetTextBuffer(1);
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
    // The old dialog goes even when the new one cannot be made, so after a null return no dialog
    // is open.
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
    // Set only once Create has succeeded, so CloseDialog never meets a half-made dialog. The fresh
    // bar keeps the last dialog's progress out of this one.
    m_dialog = dialog;
    m_bar = TBar();
    ShowBar();
    return dialog;
}

void CRealModeWindows::CloseDialog()
{
    if (!m_dialog)
        return;
    m_dialog->Destroy();
    delete m_dialog;
    m_dialog = nullptr;
    // The connection and the update belong to the caller and may go after the dialog does, so
    // their addresses are dropped with it.
    m_info = nullptr;
    m_update = nullptr;
}

void CRealModeWindows::ShowBar()
{
    if (!m_dialog)
        return;
    CControlBase* trough = m_dialog->GetCtrl(kControlProgress);
    CControlBase* fill = m_dialog->GetCtrl(kControlProgressFill);
    if (!trough || !fill)
        return;
    long x = 0, y = 0, w = 0, h = 0;
    trough->GetPos(x, y);
    trough->GetSize(w, h);
    // The fill lies 2 inside the trough on every side. A trough 204 wide leaves 200, so value 250
    // in a range of 0 to 1000 gives a fill of 50. The product is taken in long long because a long
    // may have only 32 bits.
    const long inner = w - 4;
    const long range = m_bar.high - m_bar.low;
    long value = m_bar.value - m_bar.low;
    // A value outside the range is drawn as an empty or a full bar; an empty or reversed range
    // gives width 0 below.
    value = value < 0 ? 0 : (value > range ? range : value);
    const long width = range > 0 && inner > 0 ? static_cast<long>(static_cast<long long>(inner) * value / range) : 0;
    // The trough is drawn again under the fill's new width.
    trough->Validate();
    if (width < 2) {
        fill->SetState(XGUI_HIDDEN);
        return;
    }
    fill->SetPos(x + 2, y + 2);
    fill->SetSize(width, h - 4);
    fill->SetState(XGUI_RELEASED);
    fill->Validate();
}

bool CRealModeWindows::OpenRequestDialog(CInfoConnection& info, const char* text, CProgress** bar,
                                         CStatic** status)
{
    if (!OpenDialog(kRequestDialog))
        return false;
    // Only the address is kept, so the connection must outlive the open dialog. The status control
    // handed out below belongs to the dialog and is gone once that closes.
    m_info = &info;
    PutText(m_dialog->GetCtrl(kControlStatus), text);
    // The bar's token: the info connection hands it back to the screen steps.
    if (bar)
        *bar = reinterpret_cast<CProgress*>(&m_bar);
    if (status)
        *status = static_cast<CStatic*>(m_dialog->GetCtrl(kControlStatus));
    return true;
}

void CRealModeWindows::CloseRequestDialog()
{
    CloseDialog();
}

void CRealModeWindows::RequestEvent(long type, long, long controlId, long, void* data)
{
    auto* self = static_cast<CRealModeWindows*>(data);
    if (!self || type != kGuiReleased || (controlId != kControlCancel && controlId != kControlClose))
        return;
    // The button does not close the dialog: it marks the connection as failed, and
    // CloseRequestDialog still has to be called.
    if (self->m_info)
        self->m_info->SetIcState(CInfoConnection::IC_STATE_FAILED);
}

bool CRealModeWindows::Open(CUpdate& update, CMilesSample* clickSample)
{
    if (!OpenDialog(kDownloadDialog))
        return false;
    m_update = &update;
    m_click = clickSample;
    return true;
}

void CRealModeWindows::Close()
{
    CloseDialog();
}

void CRealModeWindows::Disable()
{
    if (CControlBase* cancel = m_dialog ? m_dialog->GetCtrl(kControlCancel) : nullptr)
        cancel->SetState(XGUI_DISABLED);
}

// The value counts in thousandths. The range is set on each call because OpenDialog resets the
// bar.
void CRealModeWindows::SetProgress(long value)
{
    m_bar.low = 0;
    m_bar.high = 1000;
    m_bar.value = value;
    ShowBar();
}

void CRealModeWindows::SetText(long control, const char* text)
{
    if (m_dialog)
        PutText(m_dialog->GetCtrl(control), text);
}

void CRealModeWindows::SetLog(const std::deque<std::string>& lines)
{
    if (!m_dialog)
        return;
    std::string text;
    // Only the newest kLogShown lines are shown: with three lines more than that, first is 3 and
    // the three oldest are left out.
    const size_t first = lines.size() > static_cast<size_t>(kLogShown) ? lines.size() - kLogShown : 0;
    for (size_t i = first; i < lines.size(); ++i) {
        text += lines[i];
        if (i + 1 < lines.size())
            text += '\n';
    }
    PutText(m_dialog->GetCtrl(CUpdate::kControlLog), text.c_str());
}

void CRealModeWindows::DownloadEvent(long type, long, long controlId, long, void* data)
{
    auto* self = static_cast<CRealModeWindows*>(data);
    if (!self || type != kGuiReleased || (controlId != kControlCancel && controlId != kControlClose))
        return;
    if (self->m_click)
        self->m_click->Start(0, 0);
    if (self->m_update)
        self->m_update->Cancel();
}

// --- the info connection's screen steps ---------------------------------------------------------

void CRealModeWindows::HookRange(CProgress* bar, long low, long high)
{
    // The token is no real CProgress, so it is only compared by address, never used as one. Calls
    // for another bar, or with no active object, are ignored.
    if (!s_active || reinterpret_cast<TBar*>(bar) != &s_active->m_bar)
        return;
    s_active->m_bar.low = low;
    s_active->m_bar.high = high;
    s_active->ShowBar();
}

void CRealModeWindows::HookValue(CProgress* bar, long value)
{
    if (!s_active || reinterpret_cast<TBar*>(bar) != &s_active->m_bar)
        return;
    s_active->m_bar.value = value;
    s_active->ShowBar();
}

void CRealModeWindows::HookStatus(CStatic* control, const char* text)
{
    if (!s_active || !s_active->m_dialog)
        return;
    CControlBase* status = s_active->m_dialog->GetCtrl(kControlStatus);
    // The status pointer may come from a dialog already closed, so it is compared with the open
    // dialog's control and the text goes through the latter.
    if (status && status == static_cast<CControlBase*>(control))
        PutText(status, text);
}

void CRealModeWindows::HookMessageBox(const char* title, const char* text)
{
    std::string t = title ? title : "";
    std::string m = text ? text : "";
    xMessageBox(t.data(), m.data(), XWIN_CLOSE);
}
