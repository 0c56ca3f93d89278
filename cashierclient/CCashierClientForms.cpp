// The player's registered cards and wire banks in their windows, the search
// for a bank to register (by its code or by its name and address), the found
// banks and the form they fill, and the GlobalCollect local bank's country,
// bank and account.
#include <cstdio>
#include <cstring>
#include <string>

#include "CCashierClient.h"
#include "corekit/CKCBL.h"
#include "corekit/gui/CCombobox.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CEdit.h"
#include "corekit/gui/CListbox.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CWindowBase.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/xKcblText.h"
#include "corekitcomm/CCommNode.h"

namespace {

const char* const kCashierError = "Cashier error";
const char* const kSendFailed = "Unable to init sending of a VIVU packet";

// The bank search's controls, addressed by their ids.
constexpr long kCountryBox = 1381;
constexpr long kCodeTypeGroup = 1382;
constexpr long kSwiftRadio = 1383;
constexpr long kAbaRadio = 1384;
constexpr long kSortingRadio = 1385;
constexpr long kBlzRadio = 1406;
constexpr long kSwiftEdit = 1386;
constexpr long kAbaEdit = 1387;
constexpr long kSortingEdit = 1388;
constexpr long kSearchByCode = 1389;
constexpr long kSearchByAddress = 1390;
constexpr long kBankNameEdit = 1391;
constexpr long kBankCityEdit = 1392;
constexpr long kBankAddressEdit = 1396;
constexpr long kBankZipEdit = 1397;
// The size of the code type's label text with its end.
constexpr size_t kCodeLabelSize = 33;
// The register button's state once a bank fills the form.
constexpr long kRegisterButtonState = 18;

// Turns the chosen radio button's id into the code type sent in a bank search. The numbers 1 to 4
// are the same ones SelectBankCountry and FillBankNames switch on, so they change together. No
// radio, or an unknown one, gives 0: the search by code refuses it, the search by name sends it
// along.
unsigned long CodeTypeOf(long radio)
{
    switch (radio) {
    case kSwiftRadio:
        return 1;
    case kAbaRadio:
        return 2;
    case kSortingRadio:
        return 3;
    case kBlzRadio:
        return 4;
    default:
        return 0;
    }
}

// The record is used without a test, so the caller checks it first. A record from FindRecord has a
// control, so testing the record for null is enough.
void Redraw(TGuiCtrl* record, long state)
{
    record->control->SetState(state);
    record->control->Validate();
}

} // namespace

// --- the change windows -------------------------------------------------------------------

const char* CCashierClient::SelectedEntryText(CKCBL* cmd, const char* command)
{
    // The command's first string names the combobox. A missing box, no selected entry and an entry
    // without text all end in the same message and a null result, so callers need no message of
    // their own.
    CCombobox* box = FindCombobox(cmd->GetString(0));
    CControlBase* entry = box ? box->GetSelectedControl() : nullptr;
    if (!entry || !entry->GetText()) {
        const std::string text = std::string("Unknow resource id in the ") + command + " command";
        Box(kCashierError, text.c_str());
        return nullptr;
    }
    // The pointer leads to the entry's own text and lasts no longer than that text does, which is
    // why the two commands copy it before going on.
    return entry->GetText();
}

long CCashierClient::CmdChangeCreditcard(CKCBL* cmd)
{
    const char* name = SelectedEntryText(cmd, "ChangeCreditcard");
    // The copy lives until ShowChangeCreditcard returns, so the name stays readable while that
    // method rewrites the controls.
    return name ? ShowChangeCreditcard(std::string(name).c_str()) : 0;
}

long CCashierClient::CmdChangeWireBank(CKCBL* cmd)
{
    const char* name = SelectedEntryText(cmd, "ChangeWireBank");
    return name ? ShowChangeWireBank(std::string(name).c_str()) : 0;
}

long CCashierClient::FillChangeWindow(const TCashierRegistered& registered, const std::string& name,
                                      const char* window, const char* dialog, const char* const (&fields)[2])
{
    // Cards and wire banks share this filling, since both carry parallel ids and texts. The result
    // is the window's id, which the card's caller needs for its date lists, or 0 after a message.
    // The window must already be open.
    const long windowId = Define(window);
    if (!windowId) {
        Box(kCashierError, (std::string("Unable to find the ") + window + " resource id").c_str());
        return 0;
    }
    // A negative result means the window is not open; 0 is a valid result, so the test is not for
    // zero.
    if (FindWindow(windowId) < 0) {
        Box(kCashierError, (std::string("Unable to find the ") + dialog + " dialog in the windows list").c_str());
        return 0;
    }
    // The item count comes with the entry and is therefore also held to the size of the arrays. An
    // id without a control in this window is skipped: FindRecord gives null and ShowText ignores
    // it.
    for (int i = 0; i < registered.itemCount && i < kCashierCardItems; ++i)
        ShowText(FindRecord(registered.ids[i], windowId), registered.texts[i].c_str());
    // The name to change, and the old name the server finds the entry by.
    for (const char* field : fields) {
        const long id = Define(field);
        if (!id) {
            Box(kCashierError, (std::string("Unable to find the ") + field + " resource id").c_str());
            return 0;
        }
        ShowText(FindRecord(id, windowId), name.c_str());
    }
    return windowId;
}

long CCashierClient::ShowChangeCreditcard(const char* name)
{
    // The first card with exactly this name is taken, so a second card of the same name cannot be
    // reached here. A null name finds nothing and ends in the message below.
    const TCashierCard* card = nullptr;
    for (const TCashierCard& known : m_cards)
        if (!card && name && known.name == name)
            card = &known;
    if (!card) {
        Box(kCashierError, "Unable to find this card in the creditcard list");
        return 0;
    }
    // The first of the two fields takes the name the player may edit, the second keeps the
    // registered one. Both start with the same text.
    const long windowId = FillChangeWindow(*card, card->name, "IDW_CHANGECC", "Change Creditcard",
                                           {"IDE_CHANGECARDNAME", "IDE_CARDNAMEOLD"});
    if (!windowId)
        return 0;
    // The expiry year and month are chosen in their lists; a year the list
    // lacks is added to it.
    struct TDate {
        const char* box;
        std::string text;
        bool add;
    };
    // Only the year may be added to its list. A month that fits no entry leaves the list's
    // selection as it was.
    const TDate dates[] = {{"IDC_CHANGECARDEXPYEAR", card->year, true}, {"IDC_CHANGECARDEXPMONTH", card->month, false}};
    for (const TDate& date : dates) {
        const long id = Define(date.box);
        if (!id) {
            Box(kCashierError, (std::string("Unable to find the ") + date.box + " resource id").c_str());
            return 0;
        }
        TGuiCtrl* record = FindRecord(id, windowId);
        if (!record) {
            Box(kCashierError, (std::string("Unable to find the ") + date.box + " control").c_str());
            return 0;
        }
        // The type has to be tested before the cast below, because the record itself says nothing
        // more about the control's class.
        if (record->type != kCntrlCombobox) {
            Box(kCashierError, (std::string("Unable to get the ") + date.box + " combobox control").c_str());
            return 0;
        }
        auto* box = static_cast<CCombobox*>(record->control);
        // An entry fits when it begins with the stored text: the month "05" fits both "05" and "05
        // May". An empty stored text compares no characters and so fits the first entry that has a
        // text. Zero means that no entry fits.
        const long found = SelectFirstEntry(box, [&](CControlBase* shown) {
            return shown->GetText() && std::strncmp(shown->GetText(), date.text.c_str(), date.text.size()) == 0;
        });
        // While this object lives OnSelection returns at once, so setting the date is not handled
        // as a choice of the player.
        TQuiet quiet(m_quietSelection);
        if (found) {
            box->SetSelected(found);
        } else if (date.add) {
            // The new entry gets the size of the box. It is taken to stand last, and positions
            // count from 1, so the number of entries is its position: added to a list of ten
            // years, it is selected as 11.
            long w = 0, h = 0;
            box->GetSize(w, h);
            if (AddEntry(record, date.text, w, h, 0))
                box->SetSelected(box->GetNumEntries());
        }
        box->Validate();
    }
    return 1;
}

long CCashierClient::ShowChangeWireBank(const char* name)
{
    // The lookup follows the same rule as for cards: an exact name, the first match, and nothing
    // for null.
    const TCashierWireBank* bank = nullptr;
    for (const TCashierWireBank& known : m_wireBanks)
        if (!bank && name && known.name == name)
            bank = &known;
    if (!bank) {
        Box(kCashierError, "Unable to find this wire bank in the wire bank list");
        return 0;
    }
    // FillChangeWindow answers with a window id, which is narrowed here to the 1 or 0 the command
    // returns. A wire bank has no date lists, so nothing more is to be set.
    return FillChangeWindow(*bank, bank->name, "IDW_CHANGEWIREBANK", "Change Wire Bank",
                            {"IDE_CHANGEWIREREFERNAME", "IDE_WIREREFERNAMEOLD"})
        ? 1
        : 0;
}

// --- selecting a registered card or wire bank ---------------------------------------------

void CCashierClient::SelectCard(CCombobox* box)
{
    CControlBase* entry = box->GetSelectedControl();
    // The name is copied before DeleteFirst below can take an entry out of the box.
    const std::string chosen = entry && entry->GetText() ? entry->GetText() : "";
    const TCashierCard* card = nullptr;
    for (const TCashierCard& known : m_cards)
        if (!card && known.name == chosen)
            card = &known;
    // A set flag means that the previous choice was an entry with flag -1, a placeholder that
    // disabled the amount. Leaving it removes the box's first entry, so this relies on the
    // placeholder standing first. The enabling has to come before the next test, so that an entry
    // with flag -1 chosen now ends with the amount disabled.
    if (m_cardAmountDisabled) {
        box->DeleteFirst();
        RunScript("SetCCAmount_enablemode", nullptr);
        m_cardAmountDisabled = 0;
    }
    if (card && card->flag == -1) {
        RunScript("SetCCAmount_disablemode", nullptr);
        m_cardAmountDisabled = 1;
    }
    if (!card)
        return;
    // No window is given, so the first open window that holds the control gets the text.
    for (int i = 0; i < card->itemCount && i < kCashierCardItems; ++i)
        ShowText(FindRecord(card->ids[i]), card->texts[i].c_str());
}

void CCashierClient::SelectWireBank(CCombobox* box)
{
    CControlBase* entry = box->GetSelectedControl();
    // Copied for the same reason as a card's name: the box may lose its first entry before the
    // filling is done.
    const std::string chosen = entry && entry->GetText() ? entry->GetText() : "";
    const TCashierWireBank* bank = nullptr;
    for (const TCashierWireBank& known : m_wireBanks)
        if (!bank && known.name == chosen)
            bank = &known;
    // This works as in SelectCard, with a flag and scripts of its own, so the state of the card
    // amount and that of the wire bank amount do not disturb each other.
    if (m_wireBankAmountDisabled) {
        box->DeleteFirst();
        RunScript("SetWBAmount_enablemode", nullptr);
        m_wireBankAmountDisabled = 0;
    }
    if (bank && bank->flag == -1) {
        RunScript("SetWBAmount_disablemode", nullptr);
        m_wireBankAmountDisabled = 1;
    }
    if (!bank)
        return;
    // The filling stops at the first control no open window holds.
    for (int i = 0; i < bank->itemCount && i < kCashierCardItems; ++i) {
        // The items are in the order the bank carries them, so those after a missing control stay
        // unfilled even when their own controls exist. SelectCard skips such an item and goes on.
        TGuiCtrl* record = FindRecord(bank->ids[i]);
        if (!record)
            break;
        ShowText(record, bank->texts[i].c_str());
    }
}

// --- the bank search ----------------------------------------------------------------------

void CCashierClient::SelectBankCountry(CCombobox* box)
{
    // What was typed for the previous country is cleared from the edits first, then the code type
    // radios are set to what the new country accepts. Both adding windows use this path.
    const long addLocal = Define("IDW_ADDLOCALBANK");
    const long addWire = Define("IDW_ADDWIREBANK");
    for (std::unique_ptr<CDialog>& window : m_slots) {
        if (!window || !window->GetID() || (window->GetID() != addLocal && window->GetID() != addWire))
            continue;
        // GetGuiCtrl(-1) reads the control at which the First and Next walk stands. Edits alone
        // are cleared, so the country list that raised this event keeps its choice.
        for (window->First(); window->Exists(); window->Next()) {
            TGuiCtrl* record = window->GetGuiCtrl(-1);
            if (record && record->control && record->type == kCntrlEdit) {
                static_cast<CEdit*>(record->control)->ClearBuf();
                record->control->Validate();
            }
        }
        // The first open window of the two is cleared and the search ends there.
        break;
    }
    CControlBase* entry = box->GetSelectedControl();
    const std::string chosen = entry && entry->GetText() ? entry->GetText() : "";
    const TCashierBankCountry* country = nullptr;
    for (const TCashierBankCountry& known : m_bankCountries)
        if (!country && known.name == chosen)
            country = &known;
    // As with the card amount, a set flag says that the previous choice was the placeholder at the
    // front of the box. It is removed and the radio group enabled again before the new country's
    // own rule is applied.
    if (m_bankCodeGroupDisabled) {
        box->DeleteFirst();
        RunScript("SetRA_enablemode", nullptr);
        m_bankCodeGroupDisabled = 0;
    }
    // A name that is in no country record leaves the radios as they are, apart from the enabling
    // above.
    if (!country)
        return;
    // Types 1 to 4 are those of CodeTypeOf and leave one kind of code to search by. The
    // placeholder's -1 disables the group and sets the flag that the next choice reads. Other
    // values, 0 among them, let the player pick the kind.
    switch (country->codeType) {
    case 1:
        RunScript("SetRA_SWIFTonly", nullptr);
        break;
    case 2:
        RunScript("SetRA_ABAROUTINGonly", nullptr);
        break;
    case 3:
        RunScript("SetRA_SORTINGCODEonly", nullptr);
        break;
    case 4:
        RunScript("SetRA_BLZonly", nullptr);
        break;
    case -1:
        RunScript("SetRA_disablemode", nullptr);
        m_bankCodeGroupDisabled = 1;
        break;
    default:
        RunScript("SetRA_selectable", nullptr);
        break;
    }
}

// False means that the group itself was not found. A group without a chosen radio still gives
// true, with the code type 0, and the caller decides whether that will do.
bool CCashierClient::SearchCodeType(unsigned long& codeType)
{
    TGuiCtrl* group = FindRecord(kCodeTypeGroup);
    if (!group) {
        Box(kCashierError, "Can not find \"IDG_ADDWIREBANKSRA\" control");
        return false;
    }
    // The group's selection is the id of the chosen radio button, not its position, which is why
    // CodeTypeOf compares with control ids.
    codeType = CodeTypeOf(group->control->GetSelected());
    return true;
}

// Null comes back after a message has been shown. Otherwise the pointer leads to the selected
// entry's own text, and both searches copy it before they start a request.
const char* CCashierClient::SearchCountry()
{
    TGuiCtrl* countries = FindRecord(kCountryBox);
    if (!countries || countries->type != kCntrlCombobox) {
        Box(kCashierError, "Can not find the country control");
        return nullptr;
    }
    CControlBase* entry = static_cast<CCombobox*>(countries->control)->GetSelectedControl();
    if (!entry || !entry->GetText()) {
        Box(kCashierError, "Unable to get the selected country");
        return nullptr;
    }
    return entry->GetText();
}

long CCashierClient::CmdReqWireBankByCode(CKCBL*)
{
    unsigned long codeType = 0;
    if (!SearchCodeType(codeType))
        return 0;
    TGuiCtrl* code = FindRecord(Define("IDE_ADDWIREBANKCODE"));
    // A search by code is meaningless without its kind, so the type 0 is refused here with the
    // same message as a missing edit.
    if (!codeType || !code) {
        Box(kCashierError, "Unable to get bankcode data");
        return 0;
    }
    const std::string codeText = code->control->GetText() ? code->control->GetText() : "";
    if (codeText.empty()) {
        Box(kCashierError, "You have to enter a bankcode");
        return 0;
    }
    const char* country = SearchCountry();
    if (!country)
        return 0;
    // Copied before BeginRequest, so the packet does not depend on the list entry still being
    // there.
    const std::string countryText = country;
    // The steps run from left to right and stop at the first that fails: no connection means that
    // no request is begun, and an item that cannot be written means that nothing is sent. On
    // failure the pending id is cleared, since no reply is to be expected.
    if (!m_node || !BeginRequest(true)
        || !m_node->NewItem("ReqWireBankByCode", KULONG, codeType, KSTRING, codeText.c_str(), KSTRING,
                            countryText.c_str(), KEND)
        || !SendRequest()) {
        m_pendingId = 0;
        Box(kCashierError, kSendFailed);
        return 0;
    }
    return 1;
}

long CCashierClient::CmdReqWireBankByName(CKCBL*)
{
    // The code type is sent here too but may be 0, because a bank can be searched by name without
    // a kind of code.
    unsigned long codeType = 0;
    if (!SearchCodeType(codeType))
        return 0;
    const char* country = SearchCountry();
    if (!country)
        return 0;
    const std::string countryText = country;
    struct TField {
        long id;
        const char* missing;
        std::string text;
    };
    // The order of this table is the order in the packet: name, address, city, zip. The request
    // below picks the texts by index, so moving a row would send one text in another's place.
    TField fields[] = {{kBankNameEdit, "Can not find the bankname control", {}},
                       {kBankAddressEdit, "Can not find the bankaddress control", {}},
                       {kBankCityEdit, "Can not find the bankcity control", {}},
                       {kBankZipEdit, "Can not find the bankzip control", {}}};
    // A missing control ends the search, while an empty field is accepted and sent as an empty
    // text. The player can leave out what is not known.
    for (TField& field : fields) {
        TGuiCtrl* record = FindRecord(field.id);
        if (!record) {
            Box(kCashierError, field.missing);
            return 0;
        }
        field.text = record->control->GetText() ? record->control->GetText() : "";
    }
    // The same chain as in the search by code: the first failing step skips the rest and the
    // pending id is cleared.
    if (!m_node || !BeginRequest(true)
        || !m_node->NewItem("ReqWireBankByName", KULONG, codeType, KSTRING, countryText.c_str(), KSTRING,
                            fields[0].text.c_str(), KSTRING, fields[1].text.c_str(), KSTRING, fields[2].text.c_str(),
                            KSTRING, fields[3].text.c_str(), KEND)
        || !SendRequest()) {
        m_pendingId = 0;
        Box(kCashierError, kSendFailed);
        return 0;
    }
    return 1;
}

// --- found banks --------------------------------------------------------------------------

long CCashierClient::FillBankNames(long codeType)
{
    // Fills the list from m_foundBanks in order, so that position 1 is m_foundBanks[0].
    // ShowFoundBank and CmdGetSelectedWirebank turn a selection back into a bank by this rule, so
    // neither sorting nor skipping may be added here alone.
    const long listId = Define("IDLB_BANKNAMES");
    if (!listId) {
        Box(kCashierError, "Unknow resource id in the GetSelectedWirebank command");
        return 0;
    }
    TGuiCtrl* list = FindRecord(listId);
    if (!list || list->type != kCntrlListbox) {
        Box(kCashierError, "Unable to get the IDLB_BANKNAMES listbox");
        return 0;
    }
    auto* listbox = static_cast<CListbox*>(list->control);
    listbox->RemoveAll();
    long w = 0, h = 0;
    listbox->GetSize(w, h);
    // The list's height is replaced by the height of one row, so an entry gets the full width but
    // covers a single line.
    listbox->GetFieldHeight(h);
    for (const TCashierFoundBank& bank : m_foundBanks)
        AddEntry(list, bank.name, w, h, 0);
    const long labelId = Define("IDS_SELBANKCODETYPE");
    if (!labelId) {
        Box(kCashierError, "Unknow resource id in the GetSelectedWirebank command");
        return 0;
    }
    TGuiCtrl* label = FindRecord(labelId);
    if (!label) {
        Box(kCashierError, "Unable to get the IDS_SELBANKCODETYPE control");
        return 0;
    }
    // The first record with this code type gives the label: a name "ABA" becomes "ABA: ". The text
    // is cut to 32 characters, which leaves one of the 33 for the end. Without a fitting record
    // the label is blank.
    std::string text;
    for (const TCashierBankCodeName& name : m_bankCodeNames)
        if (text.empty() && name.codeType == codeType)
            text = (name.name + ": ").substr(0, kCodeLabelSize - 1);
    ShowText(label, text.c_str());
    // The types 3 and 4 share the sorting script, 2 has the ABA one, and 1 as well as unknown
    // types get the SWIFT one.
    RunScript(codeType == 2 ? "SelBanks_SetABA" : codeType == 3 || codeType == 4 ? "SelBanks_SetSORTING"
                                                                                  : "SelBanks_SetSWIFT",
              nullptr);
    {
        // The selection raises no handling of its own while quiet, so ShowFoundBank is called
        // directly afterwards to fill the details.
        TQuiet quiet(m_quietSelection);
        listbox->SetSelected(1);
    }
    ShowFoundBank(listbox);
    return 1;
}

long CCashierClient::ShowFoundBank(CControlBase* listbox)
{
    // Positions count from 1, and 0 stands for no selection. With three found banks 1 to 3 are
    // accepted and 3 reads index 2. An empty result list therefore shows nothing, even after
    // FillBankNames selected its first position.
    const long selected = listbox ? listbox->GetSelected() : 0;
    if (selected < 1 || static_cast<size_t>(selected) > m_foundBanks.size())
        return 0;
    const TCashierFoundBank& bank = m_foundBanks[static_cast<size_t>(selected - 1)];
    // A bank text whose control is not in an open window is skipped without a message.
    for (int i = 0; i < kCashierBankItems; ++i)
        ShowText(FindRecord(bank.ids[i]), bank.texts[i].c_str());
    return 1;
}

long CCashierClient::CmdGetSelectedWirebank(CKCBL*)
{
    const long listId = Define("IDLB_BANKNAMES");
    if (!listId) {
        Box(kCashierError, "Unknow resource id in the GetSelectedWirebank command");
        return 0;
    }
    TGuiCtrl* list = FindRecord(listId);
    // A control of another type is treated like an empty selection, so it ends in the message
    // below and is not cast to a listbox later.
    const long selected = list && list->type == kCntrlListbox ? list->control->GetSelected() : 0;
    // A list without a chosen bank has nothing to register either.
    if (selected < 1 || static_cast<size_t>(selected) > m_foundBanks.size()) {
        Box(kCashierError, "Can not get the banksListbox control in the GetSelectedWirebank command");
        return 0;
    }
    const TCashierFoundBank bank = m_foundBanks[static_cast<size_t>(selected - 1)];
    // The chosen bank is read as the server's one found bank: its fields
    // named after the form's controls.
    CKCBL reply;
    // Once a step fails, built stays false and the remaining items are not written. The result is
    // tested a single time after the loop.
    bool built = reply.NewChunk(KSTRING, "FoundBank", KEND)
        && reply.NewItem("IDE_ADDWIREBANKNAME", KSTRING, bank.name.c_str(), KEND);
    // The first value is the index into the bank's texts, the second the item's name in the reply.
    // Keeping them in pairs makes the order of the rows unimportant, unlike the packet of the
    // search by name.
    const std::pair<int, const char*> fields[] = {
        {kBankAddress, "IDE_ADDWIREBANKADDRESS"}, {kBankZip, "IDE_ADDWIREBANKZIP"},
        {kBankCity, "IDE_ADDWIREBANKCITY"}, {kBankState, "IDE_ADDWIREBANKSTATE"},
        {kBankFundStatus, "IDE_ADDWIREBANKFUNDSTATUS"}, {kBankSwift, "IDE_ADDWIREBANKSWIFTNO"},
        {kBankAba, "IDE_ADDWIREBANKABAROUTINGNO"}, {kBankSortingCode, "IDE_ADDWIREBANKSORTINGCODENO"},
        {kBankCode, "IDE_ADDWIREBANKCODE"},
    };
    for (const auto& [position, name] : fields)
        built = built && reply.NewItem(name, KSTRING, bank.texts[position].c_str(), KEND);
    // The list is emptied even when the reply could not be built, so a result of 0 from here does
    // not mean that the list was left alone.
    static_cast<CListbox*>(list->control)->RemoveAll();
    if (!built) {
        Box(kCashierError, "Out of memory");
        return 0;
    }
    // The reply has just been written, so it is set back to its beginning before ReadFoundBanks
    // reads it.
    reply.MainChunk();
    reply.FirstItem();
    ReadFoundBanks(&reply);
    return 1;
}

long CCashierClient::FillWireBankForm()
{
    // Takes the first found bank, shows and locks its data, then locks the search and opens the
    // way to registering. A required control that is missing ends the method with 0, and what was
    // changed before that point stays changed.
    if (m_foundBanks.empty())
        return 0;
    const TCashierFoundBank& bank = m_foundBanks.front();
    const TRGBA black{1, 1, 1, 0};
    for (int i = 0; i < kCashierBankItems; ++i) {
        TGuiCtrl* record = FindRecord(bank.ids[i]);
        // A text without a control is left out, whereas the search controls below are required and
        // stop the method.
        if (!record)
            continue;
        ShowText(record, bank.texts[i].c_str());
        record->control->SetState(XGUI_DISABLED);
        record->control->SetTextColor(black);
        record->control->Validate();
    }
    const std::pair<long, const char*> searches[] = {
        {kCountryBox, "Unable to get the IDC_ADDWIREBANKCOUNTRIES combobox"},
        {kSearchByCode, "Unable to get the IDB_SEARCHBYBANKCODE button"},
        {kSearchByAddress, "Unable to get the IDB_SEARCHBYBANKADDRESS button"},
    };
    // With the country and both search buttons disabled, the form keeps the bank it shows and
    // cannot be searched over.
    for (const auto& [id, missing] : searches) {
        TGuiCtrl* record = FindRecord(id);
        if (!record) {
            Box(kCashierError, missing);
            return 0;
        }
        Redraw(record, XGUI_DISABLED);
    }
    TGuiCtrl* group = FindRecord(kCodeTypeGroup);
    if (!group) {
        Box(kCashierError, "Unable to get the IDG_ADDWIREBANKSRA groupbox");
        return 0;
    }
    // The chosen radio is read before the group is disabled, because the switch below needs it to
    // find the bank's code.
    const long radio = group->control->GetSelected();
    Redraw(group, XGUI_DISABLED);
    const long codeId = Define("IDE_ADDWIREBANKCODE");
    if (!codeId) {
        Box(kCashierError, "Unable to get the IDE_ADDWIREBANKCODE editbox resource ID");
        return 0;
    }
    TGuiCtrl* code = FindRecord(codeId);
    if (!code) {
        Box(kCashierError, "Unable to get the IDE_ADDWIREBANKCODE editbox");
        return 0;
    }
    // The bank code is the number of the code type chosen for the search.
    long numberId = 0;
    const char* missing = nullptr;
    // Sorting codes and BLZ codes share one edit, so both radios lead to it. With no radio chosen
    // numberId stays 0 and the code is shown blank.
    switch (radio) {
    case kSwiftRadio:
        numberId = kSwiftEdit;
        missing = "Unable to get the IDE_ADDWIREBANKSWIFTNO editbox";
        break;
    case kAbaRadio:
        numberId = kAbaEdit;
        missing = "Unable to get the IDE_ADDWIREBANKABAROUTINGNO editbox";
        break;
    case kSortingRadio:
    case kBlzRadio:
        numberId = kSortingEdit;
        missing = "Unable to get the IDE_ADDWIREBANKSORTINGCODENO editbox";
        break;
    default:
        break;
    }
    std::string number;
    if (numberId) {
        // The number is read back from the form, not from the bank record, so this has to stay
        // after the loop that shows the bank's texts.
        TGuiCtrl* edit = FindRecord(numberId);
        if (!edit) {
            Box(kCashierError, missing);
            return 0;
        }
        number = edit->control->GetText() ? edit->control->GetText() : "";
    }
    ShowText(code, number.c_str());
    Redraw(code, XGUI_DISABLED);
    const long registerId = Define("IDB_REGISTERNEWWIREBANK");
    if (!registerId) {
        Box(kCashierError, "Unable to get the IDB_REGISTERNEWWIREBANK buttons resource ID");
        return 0;
    }
    TGuiCtrl* button = FindRecord(registerId);
    if (!button) {
        Box(kCashierError, "Unable to get the IDB_REGISTERNEWWIREBANK button");
        return 0;
    }
    Redraw(button, kRegisterButtonState);
    // Putting the cursor into the first name is a convenience: an unknown name gives the id 0,
    // FindRecord then gives null, and the form still counts as filled.
    if (TGuiCtrl* first = FindRecord(Define("IDE_ADDWIREACCOUNTNAMEFIRST"))) {
        long windowId = 0;
        CWindowBase* window = nullptr;
        if (first->control->GetParent(&windowId, &window) && window)
            window->SetFocus(first->control);
    }
    return 1;
}

// --- the GlobalCollect local bank ---------------------------------------------------------

void CCashierClient::SelectGcCountry(CCombobox* box)
{
    // Refills the bank list for the chosen country and then lets SelectGcBank fill the account's
    // fields. Without a selected entry or a bank list nothing is touched, and the earlier choice
    // stays.
    CControlBase* entry = box->GetSelectedControl();
    const long banksId = Define("IDC_GLOBALCOLLECTBANKS");
    if (!entry || !banksId)
        return;
    TGuiCtrl* banks = FindRecord(banksId);
    if (!banks || banks->type != kCntrlCombobox)
        return;
    auto* bankBox = static_cast<CCombobox*>(banks->control);
    // Quiet covers the whole refilling, including the deletions. The fields are brought up to date
    // by the direct calls of SelectGcBank instead of by events.
    TQuiet quiet(m_quietSelection);
    while (bankBox->GetNumEntries() > 0)
        bankBox->DeleteFirst();
    // The largest size_t stands for "none". It is beyond the size of the lists, so the ordinary
    // range tests catch it without a special case. Both choices are reset before the search, so a
    // failed one leaves no old account behind.
    m_gcBankCountry = static_cast<size_t>(-1);
    m_gcAccount = static_cast<size_t>(-1);
    const char* chosen = entry->GetText();
    // Letter case is ignored, and the loop runs to the end, so of two countries with equal names
    // the later one counts.
    for (size_t i = 0; chosen && i < m_gcCountries.size(); ++i)
        if (xKcblEqualNoCase(m_gcCountries[i].name.c_str(), chosen))
            m_gcBankCountry = i;
    if (m_gcBankCountry >= m_gcCountries.size()) {
        // The entry "No valid country!": no bank to choose, and no
        // account in the fields.
        AddEntry(banks, " ", 1, 1, 0);
        // The single blank entry gives the box something to show. SelectGcBank finds no valid
        // country, so it chooses no account for this position.
        bankBox->SetSelected(1);
        bankBox->Validate();
        SelectGcBank(bankBox);
        return;
    }
    long w = 0, h = 0;
    bankBox->GetSize(w, h);
    // The entries follow the order of the country's accounts, by which SelectGcBank finds the
    // account again from the position.
    for (size_t account : m_gcCountries[m_gcBankCountry].accounts)
        AddEntry(banks, m_gcAccounts[account].bank, w, h, 0);
    bankBox->SetSelected(bankBox->GetSelected());
    bankBox->Validate();
    // The bank the list shows chosen is the one whose account the fields
    // show: choosing it again in the list would raise no event, and the
    // fields would stay blank.
    SelectGcBank(bankBox);
    // The button is released on this path alone; the return for an invalid country above leaves
    // its state as it was.
    if (TGuiCtrl* proceed = FindRecord(Define("IDB_LOCALBANKTRANSFER_PROCEED")))
        Redraw(proceed, XGUI_RELEASED);
}

void CCashierClient::SelectGcBank(CCombobox* box)
{
    // Reset first, so that each way past the tests below without a match means "no account".
    m_gcAccount = static_cast<size_t>(-1);
    const long selected = box->GetSelected();
    if (m_gcBankCountry < m_gcCountries.size() && selected >= 1) {
        const std::vector<size_t>& accounts = m_gcCountries[m_gcBankCountry].accounts;
        // A position is turned into an index through the country's own list: with the accounts 4
        // and 7, position 2 chooses m_gcAccounts[7]. The list may be shorter than the box's
        // position, hence the test.
        if (static_cast<size_t>(selected) <= accounts.size())
            m_gcAccount = accounts[static_cast<size_t>(selected - 1)];
    }
    // A name the script does not define is skipped, and so is a control that no open window holds,
    // so windows with fewer of these fields can use the same code.
    auto put = [this](const char* name, const char* text) {
        if (const long id = Define(name))
            ShowText(FindRecord(id), text);
    };
    // The deposit reference is not filled here but is blanked below, so it keeps its text when one
    // bank is exchanged for another.
    if (const TCashierGcAccount* account = GetGcAccount()) {
        put("IDE_GC_BANK", account->bank.c_str());
        put("IDE_GC_CITY", account->city.c_str());
        put("IDE_GC_ACCOUNTNO", account->account.c_str());
        put("IDE_GC_ACCOUNTHOLDER", "GlobalCollect");
        put("IDE_GC_CURRENCY", account->currency.c_str());
        return;
    }
    // No bank chosen: its fields blank, the bank's name kept.
    for (const char* name : {"IDE_GC_CITY", "IDE_GC_ACCOUNTNO", "IDE_GC_ACCOUNTHOLDER", "IDE_GC_DEPOSITREFNO",
                             "IDE_GC_CURRENCY"})
        put(name, " ");
}

void CCashierClient::PassGcAccount()
{
    // Fills the fields that come from the account and the player, as opposed to those SelectGcBank
    // shows. With no account chosen nothing is written, and the fields keep what they had.
    const TCashierGcAccount* account = GetGcAccount();
    if (!account)
        return;
    // A 32-bit number takes at most 11 characters with its sign, so 24 are enough with the end.
    char player[24];
    std::snprintf(player, sizeof(player), "%d", static_cast<int>(m_playerId));
    // The table holds pointers to the account's texts and to the local buffer, so it is used up
    // within this method.
    const std::pair<const char*, const char*> fields[] = {
        {"IDE_GC_AMOUNT", "0"},
        {"IDE_GC_SPECIALID", account->specialId.c_str()},
        {"IDE_GC_SWIFTCODE", account->swift.c_str()},
        {"IDE_GC_ISO", account->iso.c_str()},
        {"IDE_GC_CUSTID", player},
        {"IDE_GC_CURRENCY", account->currency.c_str()},
    };
    for (const auto& [name, text] : fields)
        if (const long id = Define(name))
            ShowText(FindRecord(id), text);
}
