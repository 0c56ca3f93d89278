// The lists of the cashier's windows: what a window's comboboxes and
// listboxes hold when it opens (the "Data" chunk "Comboboxes" names a list
// by its control's define name and says what goes in it), the selection
// events of those lists, the cashier log with its time frames, and the
// security limit on the amount typed.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CCashierClient.h"
#include "common/core/xMoney.h"
#include "corekit/CKCBL.h"
#include "corekit/gui/CCombobox.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CEntryList.h"
#include "corekit/gui/CListbox.h"
#include "corekit/gui/CMultiEdit.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CStatic.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/ansi/xSystem.h"
#include "corekit/xKcblText.h"

namespace {

const char* const kCashierError = "Cashier error";
// A log line is cut at this many characters.
constexpr size_t kLogLineMax = 499;
constexpr long kEntryFlags = CNTRL_TRANSPARENT | CNTRL_CENTERV | CNTRL_NOWORDWRAP;

// Whether the text code's key is the name or its beginning (letter case
// ignored).
bool KeyOf(const std::string& key, const char* name)
{
    // An empty key would be the beginning of every name, so it is refused. "ServerY" fits
    // "ServerYear", while "ServerYears" is longer than the name and does not.
    if (key.empty() || key.size() > std::strlen(name))
        return false;
    // The characters go through unsigned char because tolower is not defined for the negative
    // values a plain char may have.
    for (size_t i = 0; i < key.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(key[i])) != std::tolower(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

// Whether the entry's mark fits the cashier mode: deposits "D", withdrawals
// "W", the log "L", any of them "A".
bool ModeOffers(long mode, const std::string& mark)
{
    // A mode outside 1 to 3 offers nothing, not even the entries marked "A".
    if (mark == "A")
        return mode >= 1 && mode <= 3;
    return (mode == 1 && mark == "D") || (mode == 2 && mark == "W") || (mode == 3 && mark == "L");
}

// The local date as "YYYY-MM-DD"; empty when it cannot be had.
std::string Today()
{
    // The date comes in memory that this function has to release, so it is copied into the string
    // first and freed on the one path that received it.
    char* text = xGetDateString();
    if (!text)
        return std::string();
    std::string date = text;
    xFreeMem(text, __FILE__, __LINE__);
    return date;
}

} // namespace

long CCashierClient::Define(const char* name) const
{
    // Zero means "not found" throughout the client, also when there is no script or no name.
    // FindRecord gives null for 0, so the two can be nested without a test in between.
    long id = 0;
    return m_script && name && m_script->GetResId(name, &id) ? id : 0;
}

// A window id of 0 searches the open windows in the order of their slots and takes the first hit.
// A caller that could meet the same control id in two windows has to name the window. A record
// without a control counts as not found, so callers may use record->control after testing the
// record alone.
TGuiCtrl* CCashierClient::FindRecord(long controlId, long windowId)
{
    if (!controlId)
        return nullptr;
    for (std::unique_ptr<CDialog>& window : m_slots) {
        if (!window || (windowId && window->GetID() != windowId))
            continue;
        TGuiCtrl* record = window->GetGuiCtrl(controlId);
        if (record && record->control)
            return record;
    }
    return nullptr;
}

void CCashierClient::ShowText(TGuiCtrl* record, const char* text)
{
    // Null is accepted for the record and for the text, which lets callers pass the result of
    // FindRecord straight on. A null text is shown as an empty one.
    if (!record || !record->control)
        return;
    CControlBase* control = record->control;
    if (!text)
        text = "";
    // The multi-line control takes a writable buffer, so it is handed a local copy and not the
    // caller's constant text.
    if (record->type == kCntrlMultiEdit) {
        std::string lines = text;
        static_cast<CMultiEdit*>(control)->SetTextBuffer(lines.data(), 0);
    } else if (record->type == kCntrlEdit || control->GetTextBufferSize() > static_cast<long>(std::strlen(text))) {
        // An edit keeps its own size: a longer text is cut there.
        CDialog::PutText(control, text);
    } else if (char* buffer = control->AllocBuffer(static_cast<long>(std::strlen(text)) + 1)) {
        // A buffer is replaced when it has no room for the text and its end: ten characters need
        // eleven, so a buffer of exactly ten is too small. The copy includes the closing zero, and
        // the text is laid out again afterwards.
        std::memcpy(buffer, text, std::strlen(text) + 1);
        control->FormatText();
    }
    // Reached on each path past the first test, also when no new buffer could be had; the old text
    // then stays.
    control->Validate();
}

long CCashierClient::AddEntry(TGuiCtrl* list, const std::string& text, long w, long h, long id)
{
    // The entry keeps its own copy of the text: the lists it comes from are
    // replaced by the next reply.
    static char empty[] = "";
    // The entry starts on the static empty text, which outlives this call, and then gets a buffer
    // of its own. If that buffer cannot be had, the entry still goes into the list, but blank.
    CStatic* entry = CEntryList::NewText(empty, w, h, kEntryFlags);
    if (!entry)
        return 0;
    if (char* buffer = entry->AllocBuffer(static_cast<long>(text.size()) + 1))
        std::memcpy(buffer, text.c_str(), text.size() + 1);
    // For a transfer system the id is that of the window to open, which OnSelection reads back.
    // Plain entries get 0 and open nothing.
    entry->SetID(id);
    long added = 0;
    if (list->type == kCntrlCombobox)
        added = static_cast<CCombobox*>(list->control)->Add(entry);
    else if (list->type == kCntrlListbox)
        added = static_cast<CListbox*>(list->control)->Add(entry);
    // Once added, the entry belongs to the list. If the list refuses it, or the record is neither
    // a combobox nor a listbox, it is deleted here and 0 is returned.
    if (!added)
        delete entry;
    return added;
}

// --- filling a window's lists -------------------------------------------------------------

long CCashierClient::FillComboboxes(CDialog* window)
{
    // Works in two passes: first the script is read into local lists, then the controls are
    // filled. If this window brought the log's time frame list, a third step reads the frames and
    // takes the first one. A result of 0 can leave some lists already filled.
    if (!window || !m_script)
        return 0;
    CResData* script = m_script.get();
    if (!script->EnterDataChunk()) {
        Box(kCashierError, "Unable to find the combobox chunk");
        return 0;
    }
    script->FirstItem();
    if (!script->FindSubChunk("Comboboxes") || !script->EnterChunk()) {
        // The script is shared, so it is set back to its main chunk on the way out, whether or not
        // the chunk was found.
        script->MainChunk();
        Box(kCashierError, "Unable to find the combobox chunk");
        return 0;
    }
    // What each list gets is read first: filling a list runs its selection,
    // which may run scripts of the same resource script.
    struct TList {
        TGuiCtrl* record;
        std::vector<std::vector<std::string>> items;
    };
    std::vector<TList> lists;
    for (window->First(); window->Exists(); window->Next()) {
        TGuiCtrl* record = window->GetGuiCtrl(-1);
        const char* name = record && record->control && record->id ? script->GetResName(record->id) : nullptr;
        // The search begins again at the first item for each control, so the controls may stand in
        // another order in the window than in the chunk. Controls without a chunk of their own are
        // passed over.
        script->FirstItem();
        if (!name || !script->FindSubChunk(name) || !script->EnterChunk())
            continue;
        TList list{record, {}};
        // Comments and items of another type are left out. A chunk with no usable item still gives
        // a list, which FillList then merely selects.
        for (long more = script->FirstItem(); more; more = script->NextItem(0)) {
            if (script->ItemType() != 1 || script->IsComment())
                continue;
            // An item becomes its keyword followed by at most two strings, which FillList reads as
            // the entry's text and its mode mark. Missing texts become empty ones, and the
            // keyword's place exists even when there is none.
            std::vector<std::string> item{script->GetKeyword() ? script->GetKeyword() : ""};
            for (long i = 0; i < script->GetNumStrings() && i < 2; ++i)
                item.emplace_back(script->GetString(i) ? script->GetString(i) : "");
            list.items.push_back(std::move(item));
        }
        // Leads back to the chunk "Comboboxes", in which the next control's name is looked up.
        script->ExitChunk();
        lists.push_back(std::move(list));
    }
    script->MainChunk();

    // Kept to tell afterwards whether this window brought the time frame list. Opening some other
    // window while the log is there must not add the frames a second time.
    const CControlBase* timeFrameBefore = m_logTimeFrame;
    {
        // The client's own selections are no player's choice.
        TQuiet quiet(m_quietSelection);
        // The first list that cannot be filled ends the work, and the lists after it stay empty.
        for (const TList& list : lists)
            if (!FillList(window, list.record, list.items))
                return 0;
    }
    if (!m_logTimeFrame || m_logTimeFrame == timeFrameBefore)
        return 1;

    // The time frames: the first values of the items of "LogTimeFrame".
    std::vector<std::string> frames;
    bool found = script->EnterDataChunk();
    if (found) {
        script->FirstItem();
        found = script->FindSubChunk("LogTimeFrame") && script->EnterChunk();
    }
    bool readable = true;
    for (long more = found ? script->FirstItem() : 0; more && readable; more = script->NextItem(0)) {
        if (script->ItemType() != 1 || script->IsComment())
            continue;
        const char* text = script->GetString(0);
        // An item without its first text stops the reading. Nothing has been added to the box by
        // then, so an unreadable chunk leaves no half-filled list.
        readable = text != nullptr;
        if (text)
            frames.emplace_back(text);
    }
    script->MainChunk();
    if (!found) {
        Box(kCashierError, "Unable to find the log time frame info");
        return 0;
    }
    if (!readable) {
        Box(kCashierError, "Unable to get a log time frame entry");
        return 0;
    }
    // The window's id is given as well, so the record is that of the control just noted and not
    // one with the same id elsewhere.
    TGuiCtrl* record = FindRecord(m_logTimeFrame->GetID(), window->GetID());
    if (!record)
        return 0;
    long w = 0, h = 0;
    m_logTimeFrame->GetSize(w, h);
    {
        // Quiet ends with this inner block, before the selection event is passed on below. If it
        // lasted longer, OnSelection would drop that event and the first frame would not be taken.
        TQuiet quiet(m_quietSelection);
        for (const std::string& frame : frames)
            AddEntry(record, frame, w, h, 0);
        m_logTimeFrame->SetSelected(1);
    }
    // Its first entry is taken at once: a real frame asks for the log, a
    // placeholder waits for the player's choice.
    WindowCallback(kGuiSelectionChanged, window->GetID(), m_logTimeFrame->GetID(), 0, this);
    return 1;
}

// Each item adds to the same control, so one list can mix several sources. The log, its time
// frames, the cards and the wire banks are remembered in members by which OnSelection knows them,
// hence one list of each kind at a time. The caller holds the quiet flag.
long CCashierClient::FillList(CDialog* window, TGuiCtrl* record, const std::vector<std::vector<std::string>>& items)
{
    CControlBase* control = record->control;
    long w = 0, h = 0;
    control->GetSize(w, h);
    // In a listbox an entry is as high as one row, while in a combobox it takes the size of the
    // box.
    if (record->type == kCntrlListbox)
        static_cast<CListbox*>(control)->GetFieldHeight(h);
    const long windowId = window->GetID();
    long selection = 1;
    for (const std::vector<std::string>& item : items) {
        const std::string& keyword = item[0];
        const char* key = keyword.c_str();
        if (xKcblEqualNoCase(key, "LogOverview")) {
            // A second log list, or a log in something other than a listbox, ends the filling
            // without a message.
            if (m_logList || record->type != kCntrlListbox)
                return 0;
            // The member has to be set before the call, because FillLogList works on m_logList and
            // does nothing without it.
            m_logList = control;
            FillLogList();
        } else if (xKcblEqualNoCase(key, "LogTimeFrame")) {
            if (m_logTimeFrame) {
                Box(kCashierError, "We can only have one\nlog time frame combobox at a time");
                return 0;
            }
            // SelectTimeFrame casts this member to a combobox without a test, so no other type may
            // be stored here.
            if (record->type == kCntrlCombobox)
                m_logTimeFrame = control;
        } else if (xKcblEqualNoCase(key, "ReggedCreditcards")) {
            // The member must be empty again before a window with such a list is filled anew,
            // otherwise the filling is refused.
            if (m_cardCombo) {
                Box(kCashierError, "We can only have one registered\ncreditcards combobox at a time");
                return 0;
            }
            for (const TCashierCard& card : m_cards)
                AddEntry(record, card.name, w, h, 0);
            if (record->type == kCntrlCombobox)
                m_cardCombo = control;
        } else if (xKcblEqualNoCase(key, "ReggedWirebanks")) {
            if (m_wireBankCombo) {
                Box(kCashierError, "We can only have one registered\nwirebanks combobox at a time");
                return 0;
            }
            // The local bank withdrawal lists only the banks of a country
            // in which an account to pay from exists.
            const bool localBank = windowId == Define("IDW_WLOCALBANK");
            if (localBank)
                AddEntry(record, "<No wire banks registered>", w, h, 0);
            // Outside the local bank withdrawal each bank is listed from the start and the inner
            // loops do not run. For that window a bank needs a country item whose text equals the
            // name of a GlobalCollect country, letter case ignored: "germany" fits "Germany". A
            // bank without a country item is left out.
            for (const TCashierWireBank& bank : m_wireBanks) {
                bool listed = !localBank;
                for (int i = 0; i < bank.itemCount && !listed; ++i)
                    if (bank.ids[i] == kCashierBankCountryControl)
                        for (const TCashierGcCountry& country : m_gcCountries)
                            listed = listed || xKcblEqualNoCase(bank.texts[i].c_str(), country.name.c_str());
                if (listed)
                    AddEntry(record, bank.name, w, h, 0);
            }
            if (record->type == kCntrlCombobox)
                m_wireBankCombo = control;
        } else if (xKcblEqualNoCase(key, "GlobalCollectCountries")) {
            for (const TCashierGcCountry& country : m_gcCountries)
                AddEntry(record, country.name, w, h, 0);
        } else if (xKcblEqualNoCase(key, "GlobalCollectBanks")) {
            // A country's selection fills it.
        } else if (xKcblEqualNoCase(key, "WireBankCountries")) {
            // The window for adding a local bank offers the GlobalCollect countries, other windows
            // the general list of bank countries. SelectBankCountry serves both.
            if (windowId == Define("IDW_ADDLOCALBANK"))
                for (const TCashierGcCountry& country : m_gcCountries)
                    AddEntry(record, country.name, w, h, 0);
            else
                for (const TCashierBankCountry& country : m_bankCountries)
                    AddEntry(record, country.name, w, h, 0);
        } else if (xKcblEqualNoCase(key, "ExpireYear")) {
            // The server's year and count are looked for among the text codes, and the first
            // usable number of each counts. Both ends of the range are listed: 2030 with a count
            // of 10 gives the eleven years 2030 to 2040, and a count of 0 gives the first year
            // alone.
            long first = 0;
            long count = 0;
            for (const TCashierTextCode& code : m_textCodes) {
                if (!first && KeyOf(code.code, "ServerYear"))
                    first = std::strtol(code.text.c_str(), nullptr, 10);
                if (!count && KeyOf(code.code, "CardExpireYears"))
                    count = std::strtol(code.text.c_str(), nullptr, 10);
            }
            // A missing or unreadable server year falls back to the first four characters of the
            // local date.
            if (first <= 0)
                first = std::strtol(Today().substr(0, 4).c_str(), nullptr, 10);
            // A server's count beyond a lifetime of cards is no count.
            count = count < 0 || count > 50 ? 0 : count;
            for (long year = first; year <= first + count; ++year)
                AddEntry(record, std::to_string(year), w, h, 0);
        } else if (xKcblEqualNoCase(key, "ExpireMonth")) {
            std::string month;
            for (const TCashierTextCode& code : m_textCodes)
                if (month.empty() && KeyOf(code.code, "ServerMonth"))
                    month = code.text.substr(0, 2);
            // The local date is the fallback: "2031-07-15" gives "07", the two characters from
            // index 5. If no date can be had the month stays empty and the first entry is chosen.
            if (month.empty()) {
                const std::string today = Today();
                month = today.size() >= 7 ? today.substr(5, 2) : std::string();
            }
            // The entries themselves come from elsewhere, so here one is merely looked for. The
            // month needs two characters: "07" is compared, while "7" is not and leaves the first
            // entry selected.
            if (record->type == kCntrlCombobox && month.size() == 2) {
                auto* box = static_cast<CCombobox*>(control);
                const long original = box->GetSelected();
                for (long entry = 1; entry <= box->GetNumEntries(); ++entry) {
                    // An entry's text is reached through the selection, so each is selected in
                    // turn for a look. The box is then put back, and the position found is applied
                    // after the loop over the items.
                    box->SetSelected(entry);
                    CControlBase* shown = box->GetSelectedControl();
                    if (shown && shown->GetText() && std::strncmp(shown->GetText(), month.c_str(), 2) == 0) {
                        selection = entry;
                        break;
                    }
                }
                box->SetSelected(original);
            }
        } else {
            // A transfer system's entry, offered in the modes its mark names
            // when the server sent that system.
            const long id = Define(key);
            if (!id) {
                Box(kCashierError, "Unable to find the resource id for a combobox entry");
                // An unknown name costs this one entry, and the rest of the list is still filled.
                continue;
            }
            bool known = false;
            for (const std::unique_ptr<TCashierTransfer>& transfer : m_transfers)
                known = known || transfer->windowId == id;
            // The length is tested first, because the mark is the item's third part and may be
            // missing. The entry carries the window's id, which makes OnSelection open that
            // window.
            if (known && item.size() > 2 && ModeOffers(m_cashierMode, item[2]))
                AddEntry(record, item[1], w, h, id);
        }
    }
    // Position 1 unless the current month was found above.
    control->SetSelected(selection);
    return 1;
}

// --- the log ------------------------------------------------------------------------------

long CCashierClient::FillLogList()
{
    // Also called when no log window is open, in which case there is nothing to fill.
    if (!m_logList)
        return 0;
    auto* list = static_cast<CListbox*>(m_logList);
    list->RemoveAll();
    long w = 0, h = 0;
    list->GetSize(w, h);
    list->GetFieldHeight(h);
    // AddEntry wants a record, so a local one is made around the list. It is needed during this
    // call only and does not own the control.
    TGuiCtrl record{kCntrlListbox, static_cast<int32_t>(list->GetID()), list};
    for (const TCashierLogRow& row : m_logRows) {
        std::string line;
        // The columns are placed by m_logColumns: if it begins with 2 and 0, the line starts with
        // text 2, two spaces, text 0 and two spaces. A place with a column out of range, or one
        // this row does not have, is left out without a gap.
        for (int place = 0; place < kCashierLogColumns; ++place) {
            const int32_t column = m_logColumns[place];
            if (column < 0 || column >= kCashierLogColumns || column >= row.count)
                continue;
            line += row.texts[column] + "  ";
        }
        if (line.size() > kLogLineMax)
            line.resize(kLogLineMax);
        // One entry per row, in the order of m_logRows, because ShowLogEntry finds the row again
        // by the position.
        AddEntry(&record, line, w, h, 0);
    }
    {
        TQuiet quiet(m_quietSelection);
        list->SetSelected(1);
    }
    // Called directly, since the quiet selection above raises no handling. With an empty log it
    // finds no row and leaves the detail fields as they are.
    ShowLogEntry();
    return 1;
}

long CCashierClient::ShowLogEntry()
{
    if (!m_logList)
        return 0;
    // Positions count from 1, so the first row is selection 1 and index 0. No selection, or one
    // beyond the rows, changes nothing.
    const long selected = m_logList->GetSelected();
    if (selected < 1 || static_cast<size_t>(selected) > m_logRows.size())
        return 0;
    const TCashierLogRow& row = m_logRows[static_cast<size_t>(selected - 1)];
    // The ids are taken by column and not by place, so the details do not depend on the order of
    // the columns in the list. Columns the row lacks are shown blank, otherwise the text of the
    // row shown before would remain.
    for (int column = 0; column < kCashierLogColumns; ++column)
        if (TGuiCtrl* record = FindRecord(m_logIds[column]))
            ShowText(record, column < row.count ? row.texts[column].c_str() : "");
    return 1;
}

void CCashierClient::SelectTimeFrame()
{
    // OnSelection calls this after comparing the control with m_logTimeFrame, which FillList sets
    // for a combobox alone, so the cast holds.
    CControlBase* entry = static_cast<CCombobox*>(m_logTimeFrame)->GetSelectedControl();
    const std::string chosen = entry && entry->GetText() ? entry->GetText() : "";
    CResData* script = m_script.get();
    bool found = script->EnterDataChunk();
    if (found) {
        script->FirstItem();
        found = script->FindSubChunk("LogTimeFrame") && script->EnterChunk();
    }
    if (!found) {
        script->MainChunk();
        Box(kCashierError, "Unable to find the log time frame info");
        return;
    }
    bool matched = false;
    bool readable = true;
    long day = 0, month = 0;
    // The chosen text is compared with the first value of each item, and the second and third are
    // its day and month. The search does not stop at a match, so of two items with the same text
    // the later one counts.
    for (long more = script->FirstItem(); more && readable; more = script->NextItem(0)) {
        const char* text = script->ItemType() == 1 && !script->IsComment() ? script->GetString(0) : nullptr;
        if (!text || chosen != text)
            continue;
        matched = true;
        readable = script->GetLong(1, &day) && script->GetLong(2, &month);
    }
    // The script is set back before the results are judged, so each return below leaves it ready
    // for the next reader.
    script->MainChunk();
    if (!readable) {
        Box(kCashierError, "Unable to get the day and/or month of a log time frame");
        return;
    }
    // An entry that names no time frame changes nothing.
    if (!matched)
        return;
    // The first real time frame chosen: the placeholder before it goes.
    if (m_timeFrame[0] == -1 && m_timeFrame[1] == -1 && day != -1 && month != -1)
        m_dropFirstTimeFrame = 1;
    // Stored after the test above, which needs the previous values. With -1 and -1 stored and a
    // frame of 7 and 0 chosen, the placeholder is marked for removal, then 7 and 0 are kept.
    m_timeFrame[0] = static_cast<int32_t>(day);
    m_timeFrame[1] = static_cast<int32_t>(month);
    // A frame with -1 in either value is stored but asks for no log.
    if (day != -1 && month != -1)
        m_state = kSendLog;
}

// --- the security limit -------------------------------------------------------------------

void CCashierClient::CheckSecurityLimit(CControlBase* edit)
{
    const char* text = edit ? edit->GetText() : nullptr;
    double amount = 0.0;
    // Text that is no amount, such as an empty field, runs neither script, so the window keeps its
    // last state. The limit is in cents and reaching it counts as over: with a limit of 5000, a
    // typed 49.99 gives 4999 and is under, while 50.00 is over.
    if (!text || !xKcblParseTypedAmount(text, &amount))
        return;
    // Amounts compare in whole cents, as the server books them.
    RunScript(xCents(amount) < m_securityLimit ? "UnderSecuritLimit" : "OverSecuritLimit", nullptr);
}

// --- selection events ---------------------------------------------------------------------

void CCashierClient::OnSelection(long windowId, long controlId)
{
    // Set while the client itself fills or selects lists. The code that does so calls the needed
    // follow-up directly.
    if (m_quietSelection)
        return;
    TGuiCtrl* record = FindRecord(controlId, windowId);
    if (!record)
        return;
    CControlBase* control = record->control;
    if (record->type == kCntrlListbox) {
        // The log's details are refreshed on a listbox event without asking which listbox raised
        // it; reading the same row again gives the same fields.
        if (m_logList)
            ShowLogEntry();
        if (controlId == Define("IDLB_BANKNAMES"))
            ShowFoundBank(control);
        return;
    }
    if (record->type != kCntrlCombobox)
        return;
    auto* box = static_cast<CCombobox*>(control);
    // The client's own lists are theirs alone: their entries name no
    // window, and a window about to open stays so.
    if (control == m_logTimeFrame || control == m_cardCombo || control == m_wireBankCombo) {
        // One of these lists is handled and the method returns before m_windowToOpen is cleared
        // below, so a window already chosen is still opened.
        if (control == m_logTimeFrame)
            SelectTimeFrame();
        if (control == m_cardCombo)
            SelectCard(box);
        if (control == m_wireBankCombo)
            SelectWireBank(box);
        return;
    }
    // The lists below are told apart by their define names. A control without a name gets an empty
    // one and is treated like a list of transfer systems.
    const char* name = m_script->GetResName(controlId);
    const std::string define = name ? name : "";
    if (define == "IDC_GLOBALCOLLECTCOUNTRY") {
        SelectGcCountry(box);
    } else if (define == "IDC_GLOBALCOLLECTBANKS") {
        SelectGcBank(box);
    } else if (define == "IDC_ADDWIREBANKCOUNTRIES") {
        SelectBankCountry(box);
    } else {
        // A transfer system's entry opens its window in the foreground.
        m_windowToOpen = 0;
        CControlBase* entry = box->GetSelectedControl();
        // The entry's id is the window's id given by FillList. An entry with the id 0, or one
        // whose window does not exist, leaves m_state unchanged.
        if (entry && entry->GetID() && WindowExists(entry->GetID())) {
            m_windowToOpen = entry->GetID();
            m_state = kReplaceForeground;
        }
    }
}
