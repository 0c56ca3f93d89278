// The cashier's scripts: named scripts of the resource script's "Data"
// chunk "Scripts" and the scripts of the server's replies, a command a
// plain item (its keyword the command, compared without regard to case),
// and the events of the cashier's windows.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

#include "CCashierClient.h"
#include "corekit/SGlobals.h"
#include "corekit/CKCBL.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/xHandler.h"
#include "corekit/xKcblText.h"

namespace {

// Runs lists of commands, either a named script of the resource script or the script of a server
// reply. RunScript steps through the items and RunCommand looks each keyword up in kCommands; a
// handler returns 1 to go on and 0 to stop the script. Window events and some commands do not act
// at once but leave their wish in m_state, m_windowToOpen and m_scriptToRun for a later pass. The
// resource script has a single position that scripts, lookups and windows share, so the functions
// that enter it return it to its main level when they are done.
const char* const kSetupError = "Cashier setup error";
const char* const kCashierError = "Cashier error";
constexpr long kMaxWindowNames = 20;
// The amount the security limit checks: the edit 1200 of the window 1100.
constexpr long kSecurityWindow = 1100;
constexpr long kSecurityAmount = 1200;
// The boxes one reply of the server may show: each waits for the player, so
// a reply of many would keep him in boxes without end.
constexpr long kMaxReplyBoxes = 10;

long DefineId(CResData* script, const char* name)
{
    // Stays 0 for a null script, a null name or an unknown one, and the commands take 0 as "not
    // found".
    long id = 0;
    return script && name && script->GetResId(name, &id) ? id : 0;
}

} // namespace

// Ties a keyword to the member that runs it. The first match wins, and two keywords may share a
// handler, as Enable and Show do.
struct CCashierClient::TCommand {
    const char* name;
    long (CCashierClient::*run)(CKCBL* cmd);
};

// In the order the interpreter tests them.
const CCashierClient::TCommand CCashierClient::kCommands[] = {
    {"Windows", &CCashierClient::CmdWindows},
    {"SetCashierMode", &CCashierClient::CmdSetCashierMode},
    {"SetFGWindow", &CCashierClient::CmdSetFGWindow},
    {"ClearWindowControls", &CCashierClient::CmdClearWindowControls},
    {"RecreateWindow", &CCashierClient::CmdRecreateWindow},
    {"SelectComboCtrl", &CCashierClient::CmdSelectComboCtrl},
    {"Quit", &CCashierClient::CmdQuit},
    {"ShowLocalBankDepositInfo", &CCashierClient::CmdShowLocalBankDepositInfo},
    {"LocalBankDepositFailed", &CCashierClient::CmdLocalBankDepositFailed},
    {"StoreLocalBankValues", &CCashierClient::CmdStoreLocalBankValues},
    {"SendItemToServer", &CCashierClient::CmdSendItemToServer},
    {"SendTransfer", &CCashierClient::CmdSendTransfer},
    {"ShowUrl", &CCashierClient::CmdShowUrl},
    {"CreateFileFromTemplate", &CCashierClient::CmdCreateFileFromTemplate},
    {"CloseWindows", &CCashierClient::CmdCloseWindows},
    {"ShowMessage", &CCashierClient::CmdShowMessage},
    {"Enable", &CCashierClient::CmdEnable},
    {"Disable", &CCashierClient::CmdDisable},
    {"Show", &CCashierClient::CmdEnable},
    {"Hide", &CCashierClient::CmdHide},
    {"Move", &CCashierClient::CmdMove},
    {"SetFocus", &CCashierClient::CmdSetFocus},
    {"Select_RB_CB", &CCashierClient::CmdSelectRadioOrCheck},
    {"TextColor", &CCashierClient::CmdTextColor},
    {"ChangeCreditcard", &CCashierClient::CmdChangeCreditcard},
    {"RemoveCreditcard", &CCashierClient::CmdRemoveCreditcard},
    {"ChangeWireBank", &CCashierClient::CmdChangeWireBank},
    {"RemoveWirebank", &CCashierClient::CmdRemoveWirebank},
    {"GetSelectedWirebank", &CCashierClient::CmdGetSelectedWirebank},
    {"NewTransfer", &CCashierClient::CmdNewTransfer},
    {"OldTransfer", &CCashierClient::CmdOldTransfer},
    {"TextCode", &CCashierClient::CmdTextCode},
    {"ReqWireBankByCode", &CCashierClient::CmdReqWireBankByCode},
    {"ReqWireBankByName", &CCashierClient::CmdReqWireBankByName},
    {"EnableWindows", &CCashierClient::CmdEnableWindows},
    {"DisableWindows", &CCashierClient::CmdDisableWindows},
};

// Goes down from the data chunk to Scripts and on to the named script. On success the position is
// left inside that script, and the caller has to go back with MainChunk; on failure the levels
// entered so far are left here.
long CCashierClient::EnterNamedScript(const char* name)
{
    CResData* script = m_script.get();
    if (!script || !script->EnterDataChunk()) {
        Box(kSetupError, "Unable to find the script chunk");
        return 0;
    }
    script->FirstItem();
    if (!script->FindSubChunk("Scripts") || !script->EnterChunk()) {
        // Only the data chunk has been entered at this point, so one exit is enough. Further down
        // there are more levels, and MainChunk leaves them all.
        script->ExitDataChunk();
        Box(kSetupError, "Unable to find the script chunk");
        return 0;
    }
    script->FirstItem();
    if (!script->FindSubChunk(name) || !script->EnterChunk()) {
        script->MainChunk();
        Box(kSetupError, "Unable to find the script");
        return 0;
    }
    return 1;
}

long CCashierClient::RunScript(const char* name, CKCBL* chunk)
{
    // A chunk without a name is a reply's script. With a name, the script of the resource script
    // runs and chunk is not used.
    if (chunk && !name) {
        // A reply's script runs in place, with a bound on its boxes: past it
        // the player is told once and the rest of the reply is left.
        m_replyBoxesLeft = kMaxReplyBoxes;
        m_replyBoxesSpent = false;
        long ok = 1;
        for (long more = chunk->FirstItem(); more && ok; more = chunk->NextItem(0)) {
            ok = RunCommand(chunk);
            // Checked after each command, so the one that used up the bound is the last to run,
            // and the reply counts as failed.
            if (m_replyBoxesSpent)
                ok = 0;
        }
        // The bound is lifted before the closing message, so that this box is not held back by the
        // count that has just run out.
        m_replyBoxesLeft = -1;
        if (m_replyBoxesSpent) {
            m_replyBoxesSpent = false;
            Box(kCashierError, "The server's reply asks for more messages than one reply may show; the rest of it "
                               "was not run");
        }
        return ok;
    }
    if (!name)
        return 0;
    // Copied because the name is needed again on every round, after commands have run that could
    // change the caller's string.
    const std::string scriptName = name;
    // A command may use the resource script for its windows and lists: the
    // script finds its place again after each.
    for (long index = 0;; ++index) {
        if (!EnterNamedScript(scriptName.c_str()))
            return 0;
        CResData* script = m_script.get();
        // The place is found by counting from the first item: for index 2, two items are skipped
        // and the third runs. Comments and chunks count as items too, and RunCommand lets them
        // pass with 1.
        long more = script->FirstItem();
        for (long skip = 0; more && skip < index; ++skip)
            more = script->NextItem(0);
        // No item at this index means the script has run to its end, which also makes an empty
        // script a success.
        if (!more) {
            script->MainChunk();
            return 1;
        }
        if (!RunCommand(script)) {
            // m_script is tested again because a command has run since it was last used.
            if (m_script)
                m_script->MainChunk();
            return 0;
        }
    }
}

long CCashierClient::RunCommand(CKCBL* script)
{
    // Comments and sub-chunks report success, since 0 would end the whole script.
    if (script->ItemType() != 1 || script->IsComment())
        return 1;
    const char* keyword = script->GetKeyword();
    for (const TCommand& command : kCommands)
        if (xKcblEqualNoCase(keyword, command.name))
            return (this->*command.run)(script);
    // An unknown command is shown to the player but does not stop the script.
    Box("Unknown script command", keyword);
    return 1;
}

// Asks whether a name has a script, which for most controls is an open question, so a missing name
// gives 0 without a box. Only a missing Scripts chunk is reported as a setup error.
long CCashierClient::ScriptExists(const char* name)
{
    CResData* script = m_script.get();
    if (!script || !name || !script->EnterDataChunk())
        return 0;
    script->FirstItem();
    if (!script->FindSubChunk("Scripts") || !script->EnterChunk()) {
        script->ExitDataChunk();
        Box(kSetupError, "Unable to find the Script chunk");
        return 0;
    }
    script->FirstItem();
    const long found = script->FindSubChunk(name) ? 1 : 0;
    // Leaves all levels at once, whether or not the name was found, so the caller finds the
    // resource script at its main level.
    script->MainChunk();
    return found;
}

// --- the commands -------------------------------------------------------------------------

long CCashierClient::CmdWindows(CKCBL* cmd)
{
    long ids[kMaxWindowNames] = {};
    // Names after the first kMaxWindowNames are ignored, which keeps the writes inside ids.
    const long count = std::min<long>(cmd->GetNumStrings(), kMaxWindowNames);
    for (long i = 0; i < count; ++i) {
        ids[i] = DefineId(m_script.get(), cmd->GetString(i));
        // All names are resolved before the first window is built, so one unknown name means that
        // none is opened.
        if (!ids[i]) {
            Box(kCashierError, "script - Windows - Unknown window id");
            return 0;
        }
    }
    for (long i = 0; i < count; ++i) {
        int slot = -1;
        // Takes the lowest free slot and passes over the foreground slot even when it is empty. If
        // the slots run out midway, the windows already built stay open.
        for (int s = 0; s < kCashierSlots && slot < 0; ++s)
            if (s != kCashierForegroundSlot && !m_slots[s])
                slot = s;
        if (slot < 0) {
            Box(kCashierError, "Couldn't find a free window spot!");
            return 0;
        }
        if (!RebuildSlot(slot, ids[i]))
            return 0;
    }
    return 1;
}

long CCashierClient::CmdSetCashierMode(CKCBL* cmd)
{
    m_cashierMode = DefineId(m_script.get(), cmd->GetString(0));
    // An unknown mode name stops the script and leaves m_cashierMode at 0.
    if (!m_cashierMode) {
        Box(kCashierError, "Unable to get Cashier Mode value");
        return 0;
    }
    return 1;
}

long CCashierClient::CmdSetFGWindow(CKCBL* cmd)
{
    const long id = DefineId(m_script.get(), cmd->GetString(0));
    if (!id) {
        Box(kCashierError, "Corrupt \"SetFGWindow\" command");
        return 0;
    }
    // Only notes the change: the window is replaced later, through m_state. A name that is defined
    // but belongs to no window is passed over, and the script goes on.
    if (WindowExists(id)) {
        m_windowToOpen = id;
        m_state = kReplaceForeground;
    }
    return 1;
}

long CCashierClient::CmdQuit(CKCBL*)
{
    // The commands after Quit still run, since 1 is returned. From here on WindowCallback ignores
    // every event.
    m_state = kFinish;
    return 1;
}

long CCashierClient::CmdCloseWindows(CKCBL* cmd)
{
    const long count = cmd->GetNumStrings();
    // Without names all slots are closed, the foreground one included, and a window waiting to be
    // opened is forgotten.
    if (count == 0) {
        for (int slot = 0; slot < kCashierSlots; ++slot)
            DestroySlot(slot);
        ForgetWindowControls();
        m_windowToOpen = 0;
        return 1;
    }
    for (long i = 0; i < count; ++i) {
        const long id = DefineId(m_script.get(), cmd->GetString(i));
        if (!id)
            continue;
        bool closed = false;
        for (int slot = 0; slot < kCashierSlots; ++slot)
            if (m_slots[slot] && m_slots[slot]->GetID() == id) {
                // The loop goes on after a hit, so every slot that shows this window id is closed.
                DestroySlot(slot);
                closed = true;
            }
        // The windows that remain are validated only if this name really closed one.
        if (closed)
            for (std::unique_ptr<CDialog>& window : m_slots)
                if (window)
                    window->Validate();
    }
    return 1;
}

long CCashierClient::CmdShowMessage(CKCBL* cmd)
{
    const char* text = cmd->GetString(0);
    Box("Cashier message", text ? text : "");
    return 1;
}

// Shared by the commands that enable, disable, show and hide. Names that are unknown, or whose
// control is not found, are passed over, so these commands cannot stop a script.
long CCashierClient::SetControlsState(CKCBL* cmd, long state)
{
    for (long i = 0; i < cmd->GetNumStrings(); ++i) {
        const long id = DefineId(m_script.get(), cmd->GetString(i));
        if (CControlBase* control = id ? FindControl(0, id) : nullptr)
            control->SetState(state);
    }
    return 1;
}

long CCashierClient::CmdEnable(CKCBL* cmd)
{
    // Also serves Show: the released state replaces a hidden one just as it does a disabled one.
    return SetControlsState(cmd, XGUI_RELEASED);
}

long CCashierClient::CmdDisable(CKCBL* cmd)
{
    return SetControlsState(cmd, XGUI_DISABLED);
}

long CCashierClient::CmdHide(CKCBL* cmd)
{
    return SetControlsState(cmd, XGUI_HIDDEN);
}

long CCashierClient::CmdEnableWindows(CKCBL*)
{
    // Acts on whole windows and takes no names. Empty slots are skipped.
    for (std::unique_ptr<CDialog>& window : m_slots)
        if (window)
            window->Enable(1);
    return 1;
}

long CCashierClient::CmdDisableWindows(CKCBL*)
{
    for (std::unique_ptr<CDialog>& window : m_slots)
        if (window)
            window->Enable(0);
    return 1;
}

long CCashierClient::CmdTextCode(CKCBL* cmd)
{
    const char* key = cmd->GetString(0);
    const char* value = cmd->GetString(1);
    // Both the key and the value must be present; an empty value is accepted, a missing one stops
    // the script.
    if (!key || !value) {
        Box(kCashierError, "Malformed textcode command");
        return 0;
    }
    // Replaces every code of this key, whereas the reply reader adds codes and so may leave
    // several of one key.
    SetTextCode(TCashierTextCode{key, value});
    return 1;
}

namespace {

// The key a code is indexed by: its letters folded as the commands and
// keys compare them (ASCII only, whatever the locale).
std::string IndexKey(const std::string& code)
{
    // "PinCode" and "PINCODE" both become "pincode". Bytes outside A to Z stay as they are.
    std::string key = code;
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key;
}

} // namespace

void CCashierClient::ClearTextCodes()
{
    // List and index are always emptied together, because the index holds iterators into the list.
    m_textCodes.clear();
    m_textCodeIndex.clear();
}

void CCashierClient::AddTextCode(TCashierTextCode code)
{
    // The key is made first, since the move in the next step takes the code's text away.
    const std::string key = IndexKey(code.code);
    m_textCodes.push_back(std::move(code));
    // Each key keeps the iterators of all its codes, so duplicates are allowed. This needs a
    // container whose iterators stay valid while other elements are added or erased.
    m_textCodeIndex[key].push_back(std::prev(m_textCodes.end()));
}

void CCashierClient::SetTextCode(TCashierTextCode code)
{
    const auto found = m_textCodeIndex.find(IndexKey(code.code));
    if (found != m_textCodeIndex.end()) {
        // With two codes of one key in the list, both are erased and the new one goes to the end,
        // so exactly one remains. The index entry must go as well, as its iterators now point at
        // erased elements.
        for (const auto& at : found->second)
            m_textCodes.erase(at);
        m_textCodeIndex.erase(found);
    }
    AddTextCode(std::move(code));
}

// --- window events ------------------------------------------------------------------------

void CCashierClient::WindowCallback(long type, long windowId, long controlId, long, void* data)
{
    // The client travels through the untyped data pointer, so whoever registers this callback must
    // pass a CCashierClient there.
    auto* client = static_cast<CCashierClient*>(data);
    // A cashier that quits stays quitting: a later click cannot take the
    // finish back.
    if (!client || !client->m_script || client->m_state == kFinish)
        return;
    if (type == kGuiReleased) {
        const char* button = client->m_script->GetResName(controlId);
        // Done before the button's window or script is looked up, so the account is passed on
        // before whatever the button starts.
        if (button && std::strcmp(button, "IDB_LOCALBANKTRANSFER_GETREFNO") == 0)
            client->PassGcAccount();
        // A button whose define name is a window's opens it in the
        // foreground; else a script of its name runs in the next pass.
        client->m_windowToOpen = 0;
        // The window goes first: a name that has both a window and a script opens the window, and
        // the script is not run.
        if (client->WindowExists(controlId)) {
            client->m_windowToOpen = controlId;
            client->m_state = kReplaceForeground;
            return;
        }
        const char* name = client->m_script->GetResName(controlId);
        if (name && client->ScriptExists(name)) {
            // The name is only stored here. Running the script inside the callback could destroy
            // the window whose event is still being handled.
            client->m_scriptToRun = name;
            client->m_state = kRunScript;
        }
    } else if (type == kGuiCheckedEvent) {
        const char* name = client->m_script->GetResName(controlId);
        // A checked control can only start a script; unlike a button, it is not tested for a
        // window of its name.
        if (name && client->ScriptExists(name)) {
            client->m_scriptToRun = name;
            client->m_state = kRunScript;
            xHandler();
        }
    } else if (type == kGuiSelectionChanged) {
        client->OnSelection(windowId, controlId);
    } else if (type == kGuiTextChanged) {
        // Checks the limit whenever the amount's text changes. Other edits, and an amount without
        // a record, are left alone.
        if (windowId == kSecurityWindow && controlId == kSecurityAmount)
            if (TGuiCtrl* record = client->FindRecord(controlId, windowId))
                client->CheckSecurityLimit(record->control);
    }
}
