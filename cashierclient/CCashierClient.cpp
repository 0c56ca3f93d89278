// The cashier's object, its passes, its requests and its foreground window.
#include "CCashierClient.h"

#include <cmath>
#include <cstring>
#include <new>

#include "CApplication.h"
#include "corekit/CKCBL.h"
#include "corekit/gui/CCombobox.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CEntryList.h"
#include "corekit/gui/CStatic.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/xHandler.h"
#include "corekit/xKcblText.h"
#include "corekitcomm/CCommNode.h"
#include "xCashierPacket.h"

namespace {

const char* const kSetupError = "Cashier setup error";
const char* const kCashierError = "Cashier error";
// A day: no request waits longer.
constexpr float kTimeoutMaxSeconds = 86400.0f;
// These go out as bare names without values. SendInitialRequest puts them, and two more items
// after them, into one packet, so a single request id and a single wait cover them all.
const char* const kInitialItems[] = {"ReqTextCodes", "ReqReggedCreditcards", "ReqReggedWirebanks", "ReqTransferInfo",
                                     "ReqHelpTexts"};

// One pointer for the whole process: every client shares it. While it is null, Box falls back to
// the application's box and then to the framework's.
CCashierClient::TBox s_box = nullptr;

} // namespace

void CCashierClient::SetBox(TBox box)
{
    s_box = box;
}

TCashierTransfer::TCashierTransfer() = default;
TCashierTransfer::~TCashierTransfer() = default;

CCashierClient::CCashierClient() = default;

CCashierClient::~CCashierClient()
{
    // Exit may already have been called by the owner. A second run does no harm, since the lists
    // are then empty and DestroySlot returns at once for an empty slot.
    Exit();
}

// m_replyBoxesLeft is a budget. A negative value sets no limit, a positive one counts down, and at
// 0 the box is dropped and only m_replyBoxesSpent records it. With 2 left, two boxes appear and
// the third call just sets the flag.
void CCashierClient::Box(const char* title, const char* text)
{
    if (m_replyBoxesLeft == 0) {
        m_replyBoxesSpent = true;
        return;
    }
    if (m_replyBoxesLeft > 0)
        --m_replyBoxesLeft;
    if (s_box) {
        s_box(title, text);
        return;
    }
    // Inside the cashier application its own box is the one drawn in the
    // cashier's look (the login and the connection show theirs there too);
    // the box waits for its OK as the framework's does.
    if (CApplication* application = CApplication::Instance()) {
        if (application->ShowMessageBox(title, text, 0))
            while (application->IsMessageBoxOpen())
                xHandler();
        return;
    }
    xMessageBox(const_cast<char*>(title), const_cast<char*>(text), 0);
}

// Returns 1 when the cashier is ready and 0 after a box has told the reason. The old session's
// state is reset before the script is loaded, so a failed load leaves no window pointer or waiting
// request behind. Nothing is sent here: kSendInitial makes the next Ticker do it.
long CCashierClient::Init(const char* scriptPath, CCommNode* node, long playerId, const char* prefix)
{
    m_node = node;
    m_playerId = playerId;
    m_state = kIdle;
    m_current = nullptr;
    m_saved = nullptr;
    ForgetWindowControls();
    m_dropFirstTimeFrame = 0;
    m_bankCodeGroupDisabled = 0;
    m_timeFrame[0] = m_timeFrame[1] = 0;
    m_requestId = 0;
    m_requestStart = 0;
    m_firstAnswerRead = false;
    m_country.clear();
    m_email.clear();
    std::memset(m_logIds, 0, sizeof(m_logIds));
    for (std::string& text : m_gcTexts)
        text.clear();
    m_gcRefNo.clear();
    m_prefix = prefix ? std::string(prefix, strnlen(prefix, kPrefixMax)) : std::string();

    m_script.reset(new (std::nothrow) CResData());
    if (!m_script || !scriptPath || !m_script->Load(scriptPath)) {
        m_script.reset();
        Box(kSetupError, "Unable to load resource pScript");
        return 0;
    }
    CResData& script = *m_script;
    if (!script.EnterDataChunk()) {
        Box(kSetupError, "Unable to get the timeout time");
        return 0;
    }
    m_state = kSendInitial;
    int only = 1;
    script.FirstItem();
    // A missing or unreadable item counts as 1, so the country lists are narrowed unless the
    // script says otherwise.
    m_accountCountryOnly = script.GetItem("ACCOUNTCOUNTRY_ONLY", KBOOL, &only, KEND) ? (only ? 1 : 0) : 1;
    float timeout = 0.0f;
    script.FirstItem();
    // The finite test is needed because a NaN would pass both comparisons. The upper limit also
    // keeps the milliseconds small: 86400 s become 86400000, which fits a 32-bit long.
    if (!script.GetItem("TimeoutTime", KFLOAT, &timeout, KEND) || !std::isfinite(timeout) || timeout <= 0.0f
        || timeout > kTimeoutMaxSeconds) {
        script.ExitDataChunk();
        Box(kSetupError, "Unable to get the timeout time");
        return 0;
    }
    m_timeoutSeconds = timeout;
    m_timeoutMs = static_cast<uint64_t>(std::lround(static_cast<double>(timeout) * 1000.0));
    m_bankCodeNames.clear();
    script.FirstItem();
    // The chunk is optional, and without it the list stays empty. An entry whose second value is
    // not a number fails the whole setup, though.
    if (script.FindSubChunk("BankCodeNames") && script.EnterChunk()) {
        for (long more = script.FirstItem(); more; more = script.NextItem(0)) {
            if (script.IsComment() || script.ItemType() != 1)
                continue;
            const char* name = script.GetString(0);
            long type = 0;
            if (!script.GetLong(1, &type)) {
                // Both chunks are left, inner one first, before the return, so the script is not
                // left standing inside them.
                script.ExitChunk();
                script.ExitDataChunk();
                Box(kCashierError, "Can not get bank code type from resource file");
                return 0;
            }
            TCashierBankCodeName record;
            record.codeType = static_cast<int32_t>(type);
            // At most 30 characters of the name are kept, and a missing name becomes an empty one.
            record.name = name ? std::string(name, strnlen(name, 30)) : std::string();
            m_bankCodeNames.push_back(std::move(record));
        }
        script.ExitChunk();
    }
    m_urlHosts.clear();
    script.FirstItem();
    if (script.FindItem("UrlHosts"))
        for (long i = 0; i < script.GetNumStrings(); ++i)
            if (const char* host = script.GetString(i))
                m_urlHosts.emplace_back(host);
    m_secretControls.clear();
    script.FirstItem();
    if (script.FindItem("SecretControls"))
        for (long i = 0; i < script.GetNumStrings(); ++i) {
            long id = 0;
            // Names that the script does not define, or that resolve to 0, are skipped without an
            // error.
            if (script.GetString(i) && script.GetResId(script.GetString(i), &id) && id)
                m_secretControls.push_back(id);
        }
    script.ExitDataChunk();
    return 1;
}

// The windows were created with a pointer to m_script, so the slots are destroyed before the
// script is released. m_current points into m_transfers and is cleared along with it.
long CCashierClient::Exit()
{
    m_transfers.clear();
    m_current = nullptr;
    m_saved = nullptr;
    m_cards.clear();
    m_wireBanks.clear();
    m_foundBanks.clear();
    m_bankCountries.clear();
    ClearTextCodes();
    m_helpTexts.clear();
    m_bankCodeNames.clear();
    m_gcAccounts.clear();
    m_gcCountries.clear();
    m_logRows.clear();
    ForgetWindowControls();
    for (int slot = 0; slot < kCashierSlots; ++slot)
        DestroySlot(slot);
    m_script.reset();
    return 1;
}

// --- one pass -----------------------------------------------------------------------------

long CCashierClient::Ticker()
{
    // One pass runs in a fixed order: a received packet or the timeout, then the action of
    // m_state, then the first answer, and last the release of the packet, which the first answer
    // still reads from. A result of 0 means failure or kFinish.
    m_received = false;
    if (m_node && m_node->IsDataAvailable()) {
        long requestId = 0;
        if (!RecvCashierPacket(m_node, 1, &requestId)) {
            Box(kCashierError, "Unable to receive VIVU packet, This is an unstable state!");
            return 0;
        }
        m_received = true;
        // The timeout is tested only when no packet is there, so a reply that arrives at the last
        // moment still counts. The comparison is strict: started at 10000 with 30000 ms allowed, a
        // request expires at 40001. Its script runs in this same pass, through the switch below.
        ReadReply(requestId);
    } else if (m_requestId && Now() > m_requestStart + m_timeoutMs) {
        m_state = kRunScript;
        m_scriptToRun = "RequestTimedOut";
        EndWait();
    }

    if (m_dropFirstTimeFrame) {
        if (m_logTimeFrame)
            static_cast<CCombobox*>(m_logTimeFrame)->DeleteFirst();
        // Cleared even when the list is gone, so that a list opened later does not lose its first
        // entry.
        m_dropFirstTimeFrame = 0;
    }

    long result = 1;
    switch (m_state) {
    case kSendInitial:
        result = SendInitialRequest();
        break;
    case kReplaceForeground:
        m_state = kIdle;
        result = ReplaceForegroundWindow();
        break;
    case kRunScript: {
        // The state goes idle before the script runs, so a state that the script sets survives.
        // The name is copied because the script may also put another one into m_scriptToRun.
        m_state = kIdle;
        const std::string name = m_scriptToRun;
        RunScript(name.c_str(), nullptr);
        break;
    }
    case kSendLog:
        result = SendLogRequest();
        break;
    case kFinish:
        result = 0;
        break;
    default:
        break;
    }

    // The first answer is read once, whatever the state: a window event of
    // the start cannot skip it. Its script runs in the next pass.
    if (result && m_received && !m_firstAnswerRead) {
        CKCBL* reply = m_node->GetRecvKCBL();
        reply->FirstItem();
        if (reply->FindSubChunk("TextCodes")) {
            m_firstAnswerRead = true;
            if (!ReadFirstAnswer(reply))
                result = 0;
            else if (m_state != kFinish) {
                m_scriptToRun = "Start";
                m_state = kRunScript;
            }
        }
    }
    if (m_received)
        FreeCashierPacket(m_node, 1);
    // Runs in each completed pass, so a window opened while a request waits gets its buttons
    // disabled too.
    UpdateSendControls();
    return result;
}

long CCashierClient::ReadFirstAnswer(CKCBL* reply)
{
    // The readers run in this order, and the first failure stops the rest.
    return ReadTextCodes(reply) && ReadTransferInfo(reply) && ReadHelpTexts(reply) ? 1 : 0;
}

long CCashierClient::ReadReply(long requestId)
{
    CKCBL* reply = m_node->GetRecvKCBL();
    // The reply's scripts first, in the order they come.
    reply->RestartMode(0);
    reply->FirstItem();
    // The search has to go on from the current item, hence RestartMode(0). NextItem steps past the
    // chunk just run, which would otherwise be found again. The mode is set back to 1 before the
    // readers below look for their items.
    while (reply->FindSubChunk("CashierScript")) {
        if (reply->EnterChunk()) {
            reply->FirstItem();
            // Without a name, RunScript works on the reply itself, which stands on the first item
            // of the entered chunk.
            RunScript(nullptr, reply);
            reply->ExitChunk();
        }
        if (!reply->NextItem(0))
            break;
    }
    reply->RestartMode(1);
    ReadReggedCreditcards(reply);
    ReadReggedWirebanks(reply);
    ReadFoundBanks(reply);
    ReadFoundBankCountries(reply);
    ReadGlobalCollectAccounts(reply);
    if (ReadGlobalCollectRefNo(reply))
        UseGlobalCollectRefNo();
    ReadCashierLog(reply);
    // Only the reply to the request that waits ends the wait.
    if (m_requestId && requestId == m_requestId)
        EndWait();
    return 1;
}

// --- requests -----------------------------------------------------------------------------

long CCashierClient::BeginRequest(bool waits)
{
    // One request at a time waits for its answer.
    if (waits && m_requestId)
        return 0;
    // Id 0 marks a request that nobody waits for.
    long id = 0;
    if (waits) {
        id = m_nextRequestId;
        // Ids run from 1 to 0x7FFFFFFF and then start again at 1. They skip 0, because m_requestId
        // == 0 means that nothing waits.
        m_nextRequestId = m_nextRequestId >= 0x7FFFFFFF ? 1 : m_nextRequestId + 1;
    }
    if (!BeginCashierRequest(m_node, m_playerId, id))
        return 0;
    // The id is only parked here. The wait begins in SendRequest, once the packet has left, so a
    // caller that fails in between must clear m_pendingId.
    m_pendingId = id;
    return 1;
}

long CCashierClient::SendRequest()
{
    const long id = m_pendingId;
    m_pendingId = 0;
    if (!SendCashierRequest(m_node))
        return 0;
    // The clock starts only after a successful send. A request with id 0 leaves a wait already
    // under way untouched.
    if (id) {
        m_requestId = id;
        m_requestStart = Now();
        UpdateSendControls();
    }
    return 1;
}

void CCashierClient::EndWait()
{
    // The buttons are not touched here; the UpdateSendControls at the end of the Ticker pass turns
    // them on again.
    m_requestId = 0;
    m_requestStart = 0;
}

long CCashierClient::SendInitialRequest()
{
    bool sent = BeginRequest(true);
    // After the first failure nothing more is added, and the one test below handles all cases.
    for (const char* item : kInitialItems)
        sent = sent && m_node->NewItem(item, KEND);
    sent = sent && m_node->NewItem("ReqWireBankCountries", KSTRING, "", KEND);
    sent = sent && m_node->NewItem("ReqGlobalCollectAccounts", KEND);
    if (!sent || !SendRequest()) {
        m_pendingId = 0;
        Box(kCashierError, "Unable to init sending of a VIVU packet");
        return 0;
    }
    RunScript("Init", nullptr);
    // Set after the "Init" script, so this state holds whatever the script chose. Ticker has no
    // case for it and simply goes on looking for the answer.
    m_state = kWaitFirst;
    return 1;
}

long CCashierClient::SendLogRequest()
{
    if (!BeginRequest(true) || !m_node->NewItem("ReqLog", KLONG, m_timeFrame[0], KLONG, m_timeFrame[1], KEND)
        || !SendRequest()) {
        m_pendingId = 0;
        Box(kCashierError, "Unable to init sending of a VIVU packet");
        return 0;
    }
    // The script name is passed exactly as spelled here, so the resource script has to use the
    // same spelling.
    RunScript("ReqestLog", nullptr);
    m_state = kIdle;
    return 1;
}

void CCashierClient::UpdateSendControls()
{
    const bool off = m_requestId != 0;
    // With nothing waiting and nothing switched off, there is no work. During a wait the walk is
    // repeated on each call, to catch new windows.
    if (!off && !m_sendControlsOff)
        return;
    for (std::unique_ptr<CDialog>& window : m_slots) {
        if (!window)
            continue;
        for (window->First(); window->Exists(); window->Next()) {
            TGuiCtrl* record = window->GetGuiCtrl(-1);
            if (!record || !record->control || record->type != kCntrlButton)
                continue;
            if (off)
                record->control->DisableWithWindow();
            else
                record->control->EnableWithWindow();
        }
    }
    m_sendControlsOff = off;
}

// --- windows ------------------------------------------------------------------------------

int CCashierClient::FindWindow(long windowId) const
{
    // Returns the slot's index, not a window id; if several slots hold the same id, the lowest
    // wins.
    for (int slot = 0; slot < kCashierSlots; ++slot)
        if (m_slots[slot] && m_slots[slot]->GetID() == windowId)
            return slot;
    return -1;
}

// A windowId of 0 searches all open windows in slot order and returns the first control with that
// id.
CControlBase* CCashierClient::FindControl(long windowId, long controlId)
{
    for (std::unique_ptr<CDialog>& window : m_slots) {
        if (!window || (windowId && window->GetID() != windowId))
            continue;
        if (CControlBase* control = window->GetCtrl(controlId))
            return control;
        // A named window means its first open slot.
        if (windowId)
            return nullptr;
    }
    return nullptr;
}

long CCashierClient::WindowExists(long defineId)
{
    const char* name = m_script ? m_script->GetResName(defineId) : nullptr;
    if (!name)
        return 0;
    // The search starts from the top of the script, so a position the caller held in it is lost.
    m_script->MainChunk();
    m_script->FirstItem();
    return m_script->FindSubChunk("Window", name) ? 1 : 0;
}

long CCashierClient::CreateInSlot(int slot, long windowId)
{
    if (!m_slots[slot])
        m_slots[slot].reset(new (std::nothrow) CDialog());
    if (!m_slots[slot])
        return 0;
    if (!m_slots[slot]->Create(m_script.get(), windowId, WindowCallback, 0, this)) {
        // A failed window empties its slot, because other code takes a filled slot for an open
        // window.
        m_slots[slot].reset();
        return 0;
    }
    return 1;
}

void CCashierClient::DestroySlot(int slot)
{
    if (!m_slots[slot])
        return;
    CDialog* window = m_slots[slot].get();
    // A list the client remembers dies with its window.
    for (CControlBase** remembered : {&m_cardCombo, &m_wireBankCombo, &m_logTimeFrame, &m_logList})
        if (*remembered && window->GetCtrl((*remembered)->GetID()) == *remembered)
            *remembered = nullptr;
    window->Destroy();
    m_slots[slot].reset();
}

void CCashierClient::ForgetWindowControls()
{
    m_cardCombo = nullptr;
    m_wireBankCombo = nullptr;
    m_logTimeFrame = nullptr;
    m_logList = nullptr;
    m_cardAmountDisabled = 0;
    m_wireBankAmountDisabled = 0;
}

long CCashierClient::ReplaceForegroundWindow()
{
    // An event that named no window (a button or an entry of nothing) took
    // back the window to open: the foreground stays, the cashier goes on.
    if (!m_windowToOpen)
        return 1;
    std::unique_ptr<CDialog>& slot = m_slots[kCashierForegroundSlot];
    if (slot) {
        // The player's entries are saved into the current transfer before the window that holds
        // them is destroyed. The CDialog object itself stays in the slot, and CreateInSlot uses it
        // again.
        if (m_current)
            StoreWindowValues(m_current->list.get(), slot.get());
        slot->Destroy();
    }
    ForgetWindowControls();
    if (!CreateInSlot(kCashierForegroundSlot, m_windowToOpen)) {
        Box(kCashierError, "Unable to create new foreground window!");
        return 0;
    }
    CDialog* window = slot.get();
    // Foreground windows are placed relative to the first window.
    if (m_slots[0]) {
        long x = 0, y = 0, baseX = 0, baseY = 0;
        window->GetPos(x, y);
        m_slots[0]->GetPos(baseX, baseY);
        // With the first window at (100, 50) and a script position of (20, 30), the window lands
        // at (120, 80).
        window->SetPos(x + baseX, y + baseY);
    }
    // A window that belongs to no transfer leaves m_current as it was.
    for (std::unique_ptr<TCashierTransfer>& transfer : m_transfers)
        if (transfer->windowId == window->GetID())
            m_current = transfer.get();
    m_logRows.clear();
    {
        TQuiet quiet(m_quietSelection);
        RestoreTransferValues(window);
    }
    FillComboboxes(window);
    ExpandWindowTexts(window);
    PreselectCountry();
    m_windowToOpen = 0;
    return 1;
}

void CCashierClient::PreselectCountry()
{
    CDialog* window = m_slots[kCashierForegroundSlot].get();
    if (m_country.empty() || !window || !m_script)
        return;
    // An id stays 0 when the script does not define the window, and the tests below then rule that
    // window out.
    long localBank = 0;
    long addLocalBank = 0;
    m_script->GetResId("IDW_DLOCALBANK", &localBank);
    m_script->GetResId("IDW_ADDLOCALBANK", &addLocalBank);
    const long windowId = window->GetID();
    if (localBank && windowId == localBank) {
        RunScript("InitDepositLocalBank", nullptr);
        // The script may have closed or replaced the window.
        window = m_slots[kCashierForegroundSlot].get();
        if (!window || window->GetID() != localBank)
            return;
        // The country found is the player's choice made for him: its banks
        // are listed at once, as his own choice would list them.
        if (CCombobox* box = SelectCountryEntry(localBank, "IDC_GLOBALCOLLECTCOUNTRY", "No valid country!",
                                                {"IDB_LOCALBANKTRANSFER_PROCEED"}))
            SelectGcCountry(box);
    } else if (addLocalBank && windowId == addLocalBank) {
        // The same with the codes its banks go by.
        if (CCombobox* box = SelectCountryEntry(addLocalBank, "IDC_ADDWIREBANKCOUNTRIES", "No valid country! ",
                                                {"IDB_REGISTERNEWWIREBANK", "IDB_SEARCHBYBANKADDRESS"}))
            SelectBankCountry(box);
    }
}

// Selects the player's country, ignoring case, and returns the box only if it was found. With
// m_accountCountryOnly the list shrinks to one entry: from Austria, Germany and Spain, "germany"
// leaves just Germany. If no entry matches, the list shows the text none, the buttons are disabled
// and the result is null.
CCombobox* CCashierClient::SelectCountryEntry(long windowId, const char* boxName, const char* none,
                                              std::initializer_list<const char*> buttons)
{
    CDialog* window = m_slots[kCashierForegroundSlot].get();
    long boxId = 0;
    if (!m_script->GetResId(boxName, &boxId))
        return nullptr;
    TGuiCtrl* record = window->GetGuiCtrl(boxId);
    if (!record || !record->control || record->type != kCntrlCombobox)
        return nullptr;
    auto* box = static_cast<CCombobox*>(record->control);
    const long found = SelectFirstEntry(box, [this](CControlBase* shown) {
        return shown->GetText() && xKcblEqualNoCase(shown->GetText(), m_country.c_str());
    });
    if (!m_accountCountryOnly)
        return found ? box : nullptr;

    // The one entry the list keeps: a copy of the player's country's entry,
    // or the entry none over the box's width.
    long w = 0, h = 0, id = 0;
    long flags = CNTRL_TRANSPARENT | CNTRL_CENTERV | CNTRL_NOWORDWRAP;
    if (found) {
        CControlBase* shown = box->GetSelectedControl();
        // Text, size, id and flags are taken now, because the loop below deletes the entry they
        // come from.
        m_countryEntry = shown->GetText();
        shown->GetSize(w, h);
        id = shown->GetID();
        flags = shown->GetFlags();
    } else {
        m_countryEntry = none;
        box->GetSize(w, h);
    }
    while (box->GetNumEntries() > 0)
        box->DeleteFirst();
    CStatic* entry = CEntryList::NewText(m_countryEntry.data(), w, h, flags);
    if (entry) {
        entry->SetID(id);
        // The box owns the entry once Add succeeds; if it refuses, the entry is deleted here.
        if (!box->Add(entry))
            delete entry;
    }
    {
        // The selection is made quietly, as the caller handles the choice itself with the box it
        // gets back.
        TQuiet quiet(m_quietSelection);
        box->SetSelected(1);
    }
    box->Invalidate();
    if (found)
        return box;
    for (const char* button : buttons) {
        long buttonId = 0;
        CControlBase* control = m_script->GetResId(button, &buttonId) ? FindControl(windowId, buttonId) : nullptr;
        if (control) {
            control->SetState(XGUI_DISABLED);
            control->Invalidate();
        }
    }
    return nullptr;
}
