// The script commands that place, fill and select controls, send single
// items and transfers, keep transfer systems and open web pages.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <string>

#include "CCashierClient.h"
#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xShell.h"
#include "corekit/gui/CCombobox.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CEdit.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/CWindowBase.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/xKcblText.h"
#include "corekitcomm/CCommNode.h"

namespace {

// Carries out script commands on the windows held in m_slots. Names from the script become
// resource ids through DefineId, and an id of 0 counts as unknown. A request to the server takes
// three steps in fixed order: BeginRequest, the items or chunks written to m_node, then
// SendRequest. Transfers are kept one for each window in m_transfers; m_current is the one being
// filled and sent, m_saved the one to return to. A command that returns 0 has already shown an
// error box, while 1 also covers cases where there was nothing to do.
const char* const kCashierError = "Cashier error";
const char* const kSendFailed = "Unable to init sending of a VIVU packet";

// Shared by all clients in the process. While it is null, OpenInBrowser falls back to xShowURL.
CCashierClient::TBrowser s_browser = nullptr;

// Gives 0 for a null script, a null name and a name the script does not define, so callers need
// only one test before they use the id.
long DefineId(CResData* script, const char* name)
{
    long id = 0;
    return script && name && script->GetResId(name, &id) ? id : 0;
}

// A whole signed decimal number; false for anything else.
bool ReadNumber(const char* text, long& value)
{
    // Empty text is refused here because strtol would turn it into 0 without setting errno.
    if (!text || !*text)
        return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not reset it on success, so an old error would
    // otherwise reject a good number.
    errno = 0;
    const long number = std::strtol(text, &end, 10);
    // The whole text must be used up: "12" passes, "12px" stops at "p" and fails. The caller's
    // value is left untouched on failure.
    if (errno || *end)
        return false;
    value = number;
    return true;
}

} // namespace

void CCashierClient::SetBrowser(TBrowser browser)
{
    s_browser = browser;
}

long CCashierClient::OpenInBrowser(const char* address)
{
    return s_browser ? s_browser(address) : xShowURL(address);
}

// Creates the window, fills its comboboxes, expands its texts and only then shows it, so the
// player does not see it half filled. The slot's previous window must already be gone or given up
// by the caller.
long CCashierClient::RebuildSlot(int slot, long windowId)
{
    if (!CreateInSlot(slot, windowId)) {
        const char* reason = glb ? glb->error.GetError(nullptr) : nullptr;
        Box("Error creating cashier window", reason ? reason : "");
        // Without its window the cashier cannot go on, so a failed creation moves the state
        // machine to kFinish as well as returning 0.
        m_state = kFinish;
        return 0;
    }
    FillComboboxes(m_slots[slot].get());
    ExpandWindowTexts(m_slots[slot].get());
    m_slots[slot]->ShowWindow();
    return 1;
}

// Empties only edit controls whose id IsSecret accepts; other fields keep their text. The walk
// uses the window's own cursor (First, Exists, Next), so it must not be called from inside another
// walk over the same window.
void CCashierClient::ClearSecrets(CDialog* window)
{
    for (window->First(); window->Exists(); window->Next()) {
        TGuiCtrl* record = window->GetGuiCtrl(-1);
        if (record && record->control && record->type == kCntrlEdit && IsSecret(record->id)) {
            static_cast<CEdit*>(record->control)->ClearBuf();
            record->control->Validate();
        }
    }
}

// Empties every edit control of the named window, secret or not, in each slot that shows it. A
// known window that is not open is no error.
long CCashierClient::CmdClearWindowControls(CKCBL* cmd)
{
    const long id = DefineId(m_script.get(), cmd->GetString(0));
    if (!id) {
        Box(kCashierError, "Corrupt \"ClearWindowControls\" command");
        return 0;
    }
    for (std::unique_ptr<CDialog>& window : m_slots) {
        if (!window || window->GetID() != id)
            continue;
        for (window->First(); window->Exists(); window->Next()) {
            TGuiCtrl* record = window->GetGuiCtrl(-1);
            if (record && record->control && record->type == kCntrlEdit)
                static_cast<CEdit*>(record->control)->ClearBuf();
        }
    }
    return 1;
}

// Works in two ways: without a name the foreground window is only marked for replacement, with a
// name the window is destroyed and rebuilt at once.
long CCashierClient::CmdRecreateWindow(CKCBL* cmd)
{
    const char* name = cmd->GetString(0);
    if (!name) {
        // The foreground window is replaced in the next pass.
        if (m_slots[kCashierForegroundSlot]) {
            m_windowToOpen = m_slots[kCashierForegroundSlot]->GetID();
            m_state = kReplaceForeground;
        }
        return 1;
    }
    const long id = DefineId(m_script.get(), name);
    if (!id)
        return 1;
    // Only a window that is open is rebuilt: a name no slot shows does
    // nothing rather than take over another window's slot.
    int slot = -1;
    // The search does not stop at the first hit, so if two slots show the same id the higher slot
    // is rebuilt.
    for (int s = 0; s < kCashierSlots; ++s)
        if (m_slots[s] && m_slots[s]->GetID() == id)
            slot = s;
    if (slot < 0)
        return 1;
    DestroySlot(slot);
    return RebuildSlot(slot, id);
}

// Returns the number of the first entry that satisfies the test and leaves it selected, or returns
// 0 with the original selection restored. Entries count from 1, which keeps 0 free for "none".
long CCashierClient::SelectFirstEntry(CCombobox* box, const std::function<bool(CControlBase*)>& wanted)
{
    // The entries are looked at by selecting one after the other: the
    // client's own selection is no player's choice.
    const long original = box->GetSelected();
    // Stays in scope until the function returns, so it also covers putting the original selection
    // back.
    TQuiet quiet(m_quietSelection);
    for (long entry = 1; entry <= box->GetNumEntries(); ++entry) {
        box->SetSelected(entry);
        CControlBase* shown = box->GetSelectedControl();
        if (shown && wanted(shown))
            return entry;
    }
    box->SetSelected(original);
    return 0;
}

// The first open window that has a control with this id decides. If that control is not a combobox
// the result is null, and later slots are not tried.
CCombobox* CCashierClient::FindCombobox(const char* name)
{
    const long boxId = DefineId(m_script.get(), name);
    for (std::unique_ptr<CDialog>& window : m_slots) {
        TGuiCtrl* record = boxId && window ? window->GetGuiCtrl(boxId) : nullptr;
        if (record)
            return record->control && record->type == kCntrlCombobox ? static_cast<CCombobox*>(record->control)
                                                                     : nullptr;
    }
    return nullptr;
}

long CCashierClient::CmdSelectComboCtrl(CKCBL* cmd)
{
    CCombobox* box = FindCombobox(cmd->GetString(0));
    if (!box) {
        Box(kCashierError, "SelectComboCtrl unable to find combobox!");
        return 0;
    }
    const char* entryName = cmd->GetString(1);
    if (!entryName) {
        Box(kCashierError, "SelectComboCtrl needs a 2:st argument!");
        return 0;
    }
    // A star drops the last character from the comparison: "IDC_CARD*" has 9 characters, 8 are
    // compared, and an entry named "IDC_CARD_2" matches.
    size_t length = std::strlen(entryName);
    if (std::strchr(entryName, '*') && length > 0)
        --length;
    // The result is not needed: a match is already selected, and without one the earlier selection
    // stands and the command still succeeds.
    SelectFirstEntry(box, [&](CControlBase* shown) {
        const char* define = m_script->GetResName(shown->GetID());
        return define && std::strncmp(define, entryName, length) == 0;
    });
    box->Validate();
    return 1;
}

long CCashierClient::CmdSendItemToServer(CKCBL* cmd)
{
    const char* item = cmd->GetString(0);
    if (!item) {
        Box(kCashierError, "Corrupt \"SendItemToServer\" command");
        return 0;
    }
    // The tests run left to right, so nothing is written to the node unless BeginRequest
    // succeeded. On failure the pending id is cleared, as no request went out that could be
    // answered.
    if (!m_node || !BeginRequest(false) || !m_node->NewItem(item, KEND)) {
        m_pendingId = 0;
        Box(kCashierError, kSendFailed);
        return 0;
    }
    if (!SendRequest()) {
        Box(kCashierError, "Unable to send a VIVU packet");
        return 0;
    }
    return 1;
}

// Checks the card, then the bank account, then the amount, and shows a box for the first that
// fails. It must run before the window's values are stored, because it may rewrite the amount.
bool CCashierClient::TransferReady(CDialog* window)
{
    // The registered card or bank account the money comes from or goes
    // to: an entry of the client's own list, not the one that asks for it.
    auto chosen = [window](CControlBase* combo, const auto& registered) {
        // A remembered combobox that is absent or belongs to another window has no bearing on this
        // transfer and passes. Comparing pointers, not just ids, tells apart controls of different
        // windows that share an id.
        if (!combo || window->GetCtrl(combo->GetID()) != combo)
            return true;
        const CControlBase* entry = static_cast<CCombobox*>(combo)->GetSelectedControl();
        const char* text = entry ? entry->GetText() : nullptr;
        // The entry's text must equal the name of a registered record exactly; no selection or an
        // entry without text fails.
        for (const auto& record : registered)
            if (text && record.name == text)
                return true;
        return false;
    };
    if (!chosen(m_cardCombo, m_cards)) {
        Box(kCashierError, "Please choose one of your cards first.");
        return false;
    }
    if (!chosen(m_wireBankCombo, m_wireBanks)) {
        Box(kCashierError, "Please choose one of your bank accounts first.");
        return false;
    }
    // The amount the player typed is taken whole or not at all; a decimal
    // comma is sent as the point the server reads.
    long id = 0;
    CControlBase* amount = m_script && m_script->GetResId("IDE_AMOUNT", &id) ? window->GetCtrl(id) : nullptr;
    // An amount field the player cannot use is not checked, nor is a window without one.
    if (amount && amount->GetState() != XGUI_DISABLED && amount->GetState() != XGUI_HIDDEN) {
        char* text = amount->GetTextBuffer(0);
        double value = 0;
        if (!text || !xKcblParseTypedAmount(text, &value)) {
            Box(kCashierError, "Please type the amount in figures, with at most two decimals, as 15.50.");
            return false;
        }
        char* comma = std::strchr(text, ',');
        // Changes the control's own buffer, so "15,50" is later stored from the window as "15.50".
        if (comma && amount->GetTextBufferSize() > 0)
            *comma = '.';
    }
    return true;
}

// Finds the windows of the current transfer, checks each, stores its values in the transfer's list
// and writes them to the node as one chunk. Without a current transfer it does nothing and returns
// 1. A refusal by TransferReady returns before the secrets are cleared, so the player can correct
// the form without retyping them.
long CCashierClient::CmdSendTransfer(CKCBL*)
{
    if (!m_current)
        return 1;
    CKCBL* list = m_current->list.get();
    for (std::unique_ptr<CDialog>& window : m_slots) {
        if (!window || window->GetID() != m_current->windowId)
            continue;
        // Nothing goes to the server that it would book against no card or
        // account, or for another sum than the one typed.
        if (!TransferReady(window.get()))
            return 0;
        // The list stands inside its head chunk, whose first two values
        // name the request's chunk.
        list->MainChunk();
        list->FirstItem();
        // Copied before StoreWindowValues writes to the same list. For a transfer made by
        // CmdNewTransfer they are "ReqTransfer" and the window's name.
        const std::string head = list->GetString(0) ? list->GetString(0) : "";
        const std::string system = list->GetString(1) ? list->GetString(1) : "";
        list->EnterChunk();
        StoreWindowValues(list, window.get());
        // Each later step depends on sent, so a missing node, an empty name or a failed
        // BeginRequest leaves the node unwritten.
        bool sent = m_node && !head.empty() && !system.empty() && BeginRequest(true);
        sent = sent && m_node->NewChunk(KSTRING, head.c_str(), KSTRING, system.c_str(), KEND);
        if (sent) {
            StoreWindowValues(m_node, window.get(), true);
            // The chunk opened by NewChunk has to be closed before the request is sent.
            m_node->ExitChunk();
        }
        sent = sent && SendRequest();
        // Card numbers and security codes leave the form once sent, or
        // once the send failed: they are typed anew for every transfer.
        ClearSecrets(window.get());
        if (!sent) {
            m_pendingId = 0;
            Box(kCashierError, kSendFailed);
            return 0;
        }
    }
    return 1;
}

// The address must not be null; CmdShowUrl checks that first. The scheme has to be written in
// lower case.
bool CCashierClient::UrlAllowed(const char* address) const
{
    const std::string url = address;
    size_t start = 0;
    if (url.compare(0, 8, "https://") == 0)
        start = 8;
    else if (url.compare(0, 7, "http://") == 0)
        start = 7;
    else
        return false;
    const size_t end = url.find_first_of(":/?#", start);
    const std::string host = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // A user name before the host would make the text before "@" look like
    // the host.
    if (host.empty() || host.find('@') != std::string::npos)
        return false;
    // The host is compared whole and without regard to case, so a name that merely ends in a
    // listed one does not match.
    for (const std::string& allowed : m_urlHosts)
        if (xKcblEqualNoCase(allowed.c_str(), host.c_str()))
            return true;
    return false;
}

long CCashierClient::CmdShowUrl(CKCBL* cmd)
{
    const char* address = cmd->GetString(0);
    if (!address) {
        Box("Cashier errorr", "ShowUrl: Specified URL is NULL");
        return 0;
    }
    // Only the web pages of the hosts the script names: a server's script
    // must not make the player's desktop open a local file or program.
    const bool opened = UrlAllowed(address) && OpenInBrowser(address);
    // A refused address and a browser that failed to start give the same box.
    if (!opened) {
        Box(kCashierError, "Unable to open the www browser");
        return 0;
    }
    return 1;
}

long CCashierClient::CmdMove(CKCBL* cmd)
{
    const long count = cmd->GetNumStrings();
    // Arguments come in threes: name, x, y. Six strings move two controls; five are refused before
    // anything has moved.
    if (count % 3 != 0) {
        Box(kCashierError, "Corrupt \"Move\" command");
        return 0;
    }
    for (long i = 0; i < count; i += 3) {
        const long id = DefineId(m_script.get(), cmd->GetString(i));
        CControlBase* control = id ? FindControl(0, id) : nullptr;
        long x = 0, y = 0;
        // An unknown control or a bad number skips that triple only, and the others are still
        // moved.
        if (control && ReadNumber(cmd->GetString(i + 1), x) && ReadNumber(cmd->GetString(i + 2), y))
            control->SetPos(x, y);
    }
    // Done once after all the moves, not after each one.
    for (std::unique_ptr<CDialog>& window : m_slots)
        if (window)
            window->Validate();
    return 1;
}

// Names are handled in order, so of several controls in one window the last one found ends up with
// the focus. Unknown names are skipped.
long CCashierClient::CmdSetFocus(CKCBL* cmd)
{
    for (long i = 0; i < cmd->GetNumStrings(); ++i) {
        const long id = DefineId(m_script.get(), cmd->GetString(i));
        CControlBase* control = id ? FindControl(0, id) : nullptr;
        long windowId = 0;
        CWindowBase* window = nullptr;
        if (control && control->GetParent(&windowId, &window) && window)
            window->SetFocus(control);
    }
    return 1;
}

long CCashierClient::CmdSelectRadioOrCheck(CKCBL* cmd)
{
    for (long i = 0; i < cmd->GetNumStrings(); ++i) {
        const long id = DefineId(m_script.get(), cmd->GetString(i));
        CControlBase* control = id ? FindControl(0, id) : nullptr;
        if (!control)
            continue;
        long windowId = 0;
        CWindowBase* window = nullptr;
        control->GetParent(&windowId, &window);
        // The state is set before the event is sent, so a script run by the event finds the
        // control already checked.
        control->SetState(kGuiChecked);
        control->Validate();
        // As if the player had checked it: its script runs.
        if (glb && glb->winCtrl)
            glb->winCtrl->SendMessageA(kGuiCheckedEvent, windowId, id, 0, nullptr);
    }
    return 1;
}

long CCashierClient::CmdTextColor(CKCBL* cmd)
{
    const long count = cmd->GetNumStrings();
    // Takes pairs of control and colour; a last name without a colour is ignored, so three strings
    // give one pair.
    for (long i = 0; i + 1 < count; i += 2) {
        const long id = DefineId(m_script.get(), cmd->GetString(i));
        CControlBase* control = id ? FindControl(0, id) : nullptr;
        if (!control)
            continue;
        TRGBA colour{};
        const char* name = cmd->GetString(i + 1);
        // An unknown colour name leaves the control's text colour as it was.
        if (name && m_script->GetCol(name, &colour, 0))
            control->SetTextColor(colour);
        control->Validate();
    }
    return 1;
}

// Makes the named window's transfer current, creating it on first use. Later calls find the same
// object again, together with the values its list already holds.
long CCashierClient::CmdNewTransfer(CKCBL* cmd)
{
    const char* name = cmd->GetString(0);
    if (!name) {
        Box(kCashierError, "Corrupt \"New transfer\" command");
        return 0;
    }
    const long windowId = DefineId(m_script.get(), name);
    if (!windowId)
        return 1;
    TCashierTransfer* meant = nullptr;
    for (std::unique_ptr<TCashierTransfer>& transfer : m_transfers)
        if (transfer->windowId == windowId && !meant)
            meant = transfer.get();
    if (!meant) {
        auto transfer = std::unique_ptr<TCashierTransfer>(new (std::nothrow) TCashierTransfer());
        if (transfer)
            transfer->list.reset(new (std::nothrow) CKCBL());
        // These two strings are the head that CmdSendTransfer reads back as the list's first two
        // values. The transfer joins m_transfers only after this succeeds, so a failed one is
        // simply freed.
        if (!transfer || !transfer->list
            || !transfer->list->NewChunk(KSTRING, "ReqTransfer", KSTRING, name, KEND)) {
            Box(kCashierError, "Out of memory");
            return 0;
        }
        transfer->windowId = static_cast<int32_t>(windowId);
        // Taken before the move below. The pointer stays valid when the vector grows, because only
        // the owning pointers are moved, not the transfer itself.
        meant = transfer.get();
        m_transfers.push_back(std::move(transfer));
    }
    // Only one step back is kept: going from A to B to C leaves B saved, and A can then be reached
    // only by naming it again.
    m_saved = m_current;
    m_current = meant;
    return 1;
}

// Goes back to the saved transfer once. A second call in a row finds nothing saved and keeps the
// current one.
long CCashierClient::CmdOldTransfer(CKCBL*)
{
    if (m_saved)
        m_current = m_saved;
    m_saved = nullptr;
    return 1;
}

// Shared by the two remove commands; item is both the request's name and the command named in the
// error box. The card or bank is identified to the server by the text of the selected entry.
long CCashierClient::RemoveSelected(CKCBL* cmd, const char* item)
{
    CCombobox* box = FindCombobox(cmd->GetString(0));
    CControlBase* entry = box ? box->GetSelectedControl() : nullptr;
    // Nothing to name the card or bank by is as bad as an unknown box: no
    // request without a name goes out.
    if (!entry || !entry->GetText()) {
        const std::string text = std::string("Unknow resource id in the ") + item + " command";
        Box(kCashierError, text.c_str());
        return 0;
    }
    const std::string name = entry->GetText();
    // Stops at the first step that fails, and the pending id is then cleared because no answer is
    // to be expected.
    if (!m_node || !BeginRequest(true) || !m_node->NewItem(item, KSTRING, name.c_str(), KEND) || !SendRequest()) {
        m_pendingId = 0;
        Box(kCashierError, kSendFailed);
        return 0;
    }
    return 1;
}

long CCashierClient::CmdRemoveCreditcard(CKCBL* cmd)
{
    return RemoveSelected(cmd, "RemoveCreditcard");
}

long CCashierClient::CmdRemoveWirebank(CKCBL* cmd)
{
    return RemoveSelected(cmd, "RemoveWirebank");
}
