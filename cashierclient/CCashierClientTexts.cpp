// Text codes in the cashier's texts, and the values of a window kept in and
// restored from its transfer system.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "CCashierClient.h"
#include "corekit/CErrorBase.h"
#include "corekit/CKCBL.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/gui/CCombobox.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CEdit.h"
#include "corekit/gui/CGroupbox.h"
#include "corekit/gui/CMultiEdit.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/xKcblText.h"

namespace {

// Upper bound for the transfer and help texts. Both are built in growing strings, so the bound is
// a rule for the content and not the size of an array.
constexpr size_t kTempBuffer = 2048;

// Every backslash followed by 'n' becomes a line feed, in place, in one
// pass over the text.
std::string& LineFeeds(std::string& text)
{
    // The write position never passes the read position, so no character is overwritten before it
    // is read. The caller's string itself changes; converting it again does nothing, since a line
    // feed cannot form a new pair.
    size_t out = 0;
    for (size_t in = 0; in < text.size(); ++in, ++out) {
        // A backslash at the very end has no partner and is copied as it is.
        if (text[in] == '\\' && in + 1 < text.size() && text[in + 1] == 'n') {
            text[out] = '\n';
            ++in;
        } else {
            text[out] = text[in];
        }
    }
    text.resize(out);
    return text;
}

// True when the key is a prefix of the text, so the key "bank" also fits "BANKNAME%". Only the
// letters A to Z are folded, and the text must be terminated, because its end stops the
// comparison.
bool BeginsNoCase(const char* text, const std::string& key)
{
    // An empty key would otherwise fit behind every percent sign.
    if (key.empty())
        return false;
    for (size_t i = 0; i < key.size(); ++i) {
        char a = text[i];
        char b = key[i];
        if (!a)
            return false;
        if (a >= 'A' && a <= 'Z')
            a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = static_cast<char>(b - 'A' + 'a');
        if (a != b)
            return false;
    }
    return true;
}

// Two decimals, so 12.5 gives "12.50". A number too long for the array is cut by snprintf and does
// not overrun it.
std::string Money(double value)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%.2f", value);
    return text;
}

} // namespace

// Compares the whole key, whereas Expand accepts a code as a prefix of what follows the percent
// sign. The first of several equal codes wins. The result points into m_textCodes and is good only
// as long as that entry stays in place.
const TCashierTextCode* CCashierClient::FindTextCode(const char* key) const
{
    for (const TCashierTextCode& code : m_textCodes)
        if (xKcblEqualNoCase(code.code.c_str(), key))
            return &code;
    return nullptr;
}

// Problems are reported as the returned text itself, so they show up where the code stood.
std::string CCashierClient::TransferInfoText() const
{
    if (!m_current)
        return "Error: Current transfer == NULL";
    const TCashierTransfer& t = *m_current;
    // The texts and the labels are parallel arrays; a new field needs an entry at the same place
    // in both and a higher loop count below.
    const std::string* texts[] = {&t.amount, &t.time, &t.charge, &t.important};
    const char* labels[] = {"Amount:\n", "Time:\n", "ServiceCharge:\n", "Important:\n"};
    size_t total = 0;
    for (const std::string* text : texts)
        total += text->size();
    if (total == 0)
        return std::string();
    if (total + 50 >= kTempBuffer)
        return "Error: To small temp buffer";
    std::string out;
    for (int i = 0; i < 4; ++i) {
        const std::string& text = *texts[i];
        // One or two characters count as no text, and the label is left out with them.
        if (text.size() <= 2)
            continue;
        // A leading '@' suppresses the label and is dropped itself: a time of "@At once" gives "At
        // once", while "At once" gives "Time:" with the text on the next line.
        if (text[0] == '@')
            out += text.substr(1);
        else
            out += labels[i] + text;
        out += "\n\n";
    }
    return out;
}

// Help is looked up by the window's resource name, not its number. Without a window, a script or a
// name for the window the result is empty.
std::string CCashierClient::HelpText(CDialog* window) const
{
    const char* name = window && m_script ? m_script->GetResName(window->GetID()) : nullptr;
    if (!name)
        return std::string();
    for (const TCashierHelpText& help : m_helpTexts) {
        // The first entry for the window decides; a later one with the same name is not reached.
        if (help.window != name)
            continue;
        size_t total = 0;
        for (const std::string& text : help.texts)
            total += text.size();
        // Too much text gives an empty result here, not an error text as in TransferInfoText.
        if (total + 20 >= kTempBuffer)
            return std::string();
        std::string out;
        for (const std::string& text : help.texts)
            if (text.size() > 2)
                out += text + "\n\n";
        return out;
    }
    return std::string();
}

// Reads the amount from the window in the foreground slot, which need not be the window whose
// texts are being expanded. If the window or its amount control cannot be found the result is
// empty; a control whose text is no amount gives "0.00".
std::string CCashierClient::AmountText()
{
    CDialog* window = m_slots[kCashierForegroundSlot].get();
    long id = 0;
    if (!window || !m_script || !m_script->GetResId("IDE_AMOUNT", &id))
        return std::string();
    CControlBase* control = window->GetCtrl(id);
    if (!control)
        return std::string();
    double value = 0.0;
    const char* text = control->GetText();
    if (!text || !xKcblParseTypedAmount(text, &value))
        value = 0.0;
    return Money(value);
}

// Meant to be called twice: with a null buffer to learn the size, then with a buffer of that size.
// The result counts the terminator. Zero means that nothing was replaced, and the buffer is then
// left untouched.
long CCashierClient::ExpandTextCodes(CDialog* window, char* out, const char* text, long size)
{
    std::string result;
    if (!text || !Expand(window, text, false, result))
        return 0;
    if (out && size > 0) {
        // One place is kept for the terminator. With a size of 5 the result "12.50" is written as
        // "12.5", but 6 is returned, so a caller can tell that the text was cut.
        const size_t n = std::min(result.size(), static_cast<size_t>(size - 1));
        std::memcpy(out, result.data(), n);
        out[n] = '\0';
    }
    return static_cast<long>(result.size()) + 1;
}

// Works character by character into a new string, so the ampersands it writes are not escaped
// again: "<a&b>" becomes "&lt;a&amp;b&gt;".
std::string CCashierClient::HtmlEscape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Appends to the result without clearing it, and returns whether anything was replaced. Inserted
// values are not scanned again, so a percent sign within a value stays plain text.
bool CCashierClient::Expand(CDialog* window, const char* text, bool html, std::string& result)
{
    bool replaced = false;
    // The built-in codes, tried first and with letter case counting.
    enum class EBuiltIn { TransferInfo, HelpText, Bank, City, Holder, Account, RefNo, Amount, Email, Bonus };
    // Names are compared as prefixes and the first fit wins. No name here begins with another one,
    // so the order of the rows does not matter; a new name that breaks this must stand after the
    // longer one.
    static const struct {
        const char* name;
        EBuiltIn code;
    } kBuiltIns[] = {
        {"TRANSFERINFO", EBuiltIn::TransferInfo}, {"HELPTEXT", EBuiltIn::HelpText},
        {"GCBANK", EBuiltIn::Bank}, {"GCCITY", EBuiltIn::City}, {"GCACCOUNTHOLDER", EBuiltIn::Holder},
        {"GCACCOUNTNO", EBuiltIn::Account}, {"GCDEPOSITREFNO", EBuiltIn::RefNo}, {"AMOUNT", EBuiltIn::Amount},
        {"USEREMAIL", EBuiltIn::Email}, {"BONUSBALANCE", EBuiltIn::Bonus},
    };
    const size_t length = std::strlen(text);
    size_t i = 0;
    while (i < length) {
        if (text[i] != '%') {
            result += text[i++];
            continue;
        }
        const char* at = text + i + 1;
        // A doubled percent sign counts as a replacement, so that "50%%" alone is enough for the
        // caller to write back "50%".
        if (*at == '%') {
            result += '%';
            replaced = true;
            i += 2;
            continue;
        }
        size_t nameLength = 0;
        std::string value;
        bool found = false;
        for (const auto& builtIn : kBuiltIns) {
            const size_t n = std::strlen(builtIn.name);
            if (std::strncmp(at, builtIn.name, n) != 0)
                continue;
            found = true;
            nameLength = n;
            switch (builtIn.code) {
            case EBuiltIn::TransferInfo:
                value = TransferInfoText();
                break;
            case EBuiltIn::HelpText:
                value = HelpText(window);
                break;
            case EBuiltIn::Bank:
            case EBuiltIn::City:
            case EBuiltIn::Holder:
            case EBuiltIn::Account:
            case EBuiltIn::RefNo:
                // The index is the distance from Bank in the enumeration, so Account gives 5 - 2 =
                // 3. The five values from Bank to RefNo must stay together and in the order of
                // m_gcTexts. LineFeeds converts the stored member itself.
                value = LineFeeds(m_gcTexts[static_cast<int>(builtIn.code) - static_cast<int>(EBuiltIn::Bank)]);
                break;
            case EBuiltIn::Amount:
                value = AmountText();
                break;
            case EBuiltIn::Email:
                value = LineFeeds(m_email);
                break;
            case EBuiltIn::Bonus:
                value = Money(m_bonusBalance);
                break;
            }
            break;
        }
        // Reached when no built-in name fits, for example when one is written in small letters.
        // The first fitting code wins, so a short code hides a longer one behind it that begins
        // with it.
        if (!found)
            for (TCashierTextCode& code : m_textCodes) {
                if (!BeginsNoCase(at, code.code))
                    continue;
                found = true;
                nameLength = code.code.size();
                // A file made without a window shows no pin code.
                value = !window && xKcblEqualNoCase(code.code.c_str(), "Pincode") ? std::string()
                                                                                   : LineFeeds(code.text);
                break;
            }
        // An unknown name is kept: the percent sign is copied and the following characters come
        // through as ordinary text. This alone does not count as a replacement.
        if (!found) {
            result += '%';
            ++i;
            continue;
        }
        // Only the inserted value is escaped; the text around it is copied unchanged, so its own
        // markup survives.
        result += html ? HtmlEscape(value) : value;
        replaced = true;
        // The name and the closing character behind it.
        i += 1 + nameLength;
        // In "%BONUSBALANCE%" at position 0 the name has 12 characters, so the step above leads to
        // 13, the closing sign, and this one to 14. The closing character is skipped whatever it
        // is; at the end of the text there is none to skip.
        if (i < length)
            ++i;
    }
    return replaced;
}

// Replaces the codes in the controls' own texts, so a control expanded once no longer holds its
// codes and does not follow later changes of the values.
long CCashierClient::ExpandWindowTexts(CDialog* window)
{
    if (!window)
        return 0;
    for (window->First(); window->Exists(); window->Next()) {
        TGuiCtrl* record = window->GetGuiCtrl(-1);
        CControlBase* control = record ? record->control : nullptr;
        const char* text = control ? control->GetText() : nullptr;
        if (!text || !std::strchr(text, '%'))
            continue;
        const long bufferSize = std::max<long>(control->GetTextBufferSize(), static_cast<long>(std::strlen(text)) + 1);
        // Ends the whole walk, not just this control; the controls handled before it stay
        // expanded.
        if (bufferSize > kExpandBufferMax)
            return xErrorTxt_Func("Temporary cashier text convertion buffer to small", nullptr, 0);
        // The text belongs to the control, whose buffer is about to be allocated anew, so the
        // expansion reads from a copy.
        const std::string original = text;
        // This call only measures. Zero means that the percent signs belong to no code, and the
        // control is left alone.
        const long needed = ExpandTextCodes(window, nullptr, original.c_str(), 0);
        if (!needed)
            continue;
        char* buffer = control->AllocBuffer(needed);
        if (!buffer)
            continue;
        // The expansion runs a second time in full. Passing the measured size keeps it inside the
        // buffer even if a value has grown since.
        ExpandTextCodes(window, buffer, original.c_str(), needed);
        control->FormatText();
        control->Validate();
    }
    return 1;
}

// --- transfer systems ---------------------------------------------------------------------

bool CCashierClient::IsSecret(long controlId) const
{
    return std::find(m_secretControls.begin(), m_secretControls.end(), controlId) != m_secretControls.end();
}

// Values are kept under the resource names of the controls, which RestoreTransferValues looks up
// again. Controls without a number or name are passed over, and so are the secret ones unless they
// are asked for.
long CCashierClient::StoreWindowValues(CKCBL* list, CDialog* window, bool withSecrets)
{
    if (!list || !window || !m_script)
        return 0;
    for (window->First(); window->Exists(); window->Next()) {
        TGuiCtrl* record = window->GetGuiCtrl(-1);
        if (!record || !record->control || !record->id || (!withSecrets && IsSecret(record->id)))
            continue;
        const char* name = m_script->GetResName(record->id);
        if (!name)
            continue;
        CControlBase* control = record->control;
        std::string text;
        long number = 0;
        bool isText = true;
        switch (record->type) {
        case kCntrlEdit:
            text = control->GetText() ? control->GetText() : "";
            break;
        // The text of the chosen entry is stored and not its position, so the choice can be found
        // again if the entries are ordered differently.
        case kCntrlCombobox: {
            CControlBase* entry = static_cast<CCombobox*>(control)->GetSelectedControl();
            if (!entry || !entry->GetText())
                continue;
            text = entry->GetText();
            break;
        }
        case kCntrlMultiEdit: {
            char* lines = nullptr;
            if (!static_cast<CMultiEdit*>(control)->GetTextBuffer(lines) || !lines)
                continue;
            text = lines;
            // The multi-line edit hands out a block that must be freed here, once the text has
            // been copied.
            xFreeMem(lines, __FILE__, __LINE__);
            break;
        }
        case kCntrlGroupbox: {
            const long selected = control->GetSelected();
            // A group is stored as the name of its selected radio button. With none selected
            // nothing is written, and a value stored earlier stays in the list.
            const char* radio = selected > 0 ? m_script->GetResName(selected) : nullptr;
            if (!radio)
                continue;
            text = radio;
            break;
        }
        case kCntrlCheckbox:
            number = control->GetState();
            isText = false;
            break;
        default:
            continue;
        }
        // The search also places the list on the item, and ReplaceItem without a name relies on
        // that place. Nothing may move the list in between. Replacing keeps a second store from
        // adding duplicates.
        const bool exists = list->FindItem(name) != 0;
        if (isText)
            exists ? list->ReplaceItem(nullptr, KSTRING, text.c_str(), KEND) : list->NewItem(name, KSTRING, text.c_str(), KEND);
        else
            exists ? list->ReplaceItem(nullptr, KLONG, number, KEND) : list->NewItem(name, KLONG, number, KEND);
    }
    return 1;
}

// Goes through the window once, disabling the controls the transfer names and filling in stored
// values by resource name.
long CCashierClient::RestoreTransferValues(CDialog* window)
{
    if (!m_current || !window || !m_script)
        return 0;
    CKCBL* list = m_current->list.get();
    // The names are copied, so they do not depend on the list while the scripts run.
    std::vector<std::string> radioScripts;
    for (window->First(); window->Exists(); window->Next()) {
        TGuiCtrl* record = window->GetGuiCtrl(-1);
        if (!record || !record->control || !record->id)
            continue;
        const char* name = m_script->GetResName(record->id);
        if (!name)
            continue;
        CControlBase* control = record->control;
        // Done before the list is consulted, so a control is disabled even when no value is stored
        // for it or there is no list at all.
        for (int i = 0; i < m_current->disabledCount; ++i)
            if (m_current->disabled[i] == record->id)
                control->SetState(XGUI_DISABLED);
        if (!list || !list->FindItem(name))
            continue;
        const char* value = list->GetString(0);
        if (!value)
            continue;
        switch (record->type) {
        case kCntrlEdit:
            CDialog::PutText(control, value);
            break;
        case kCntrlMultiEdit: {
            // The stored value is constant, while SetTextBuffer is given a writable copy.
            std::string copy = value;
            static_cast<CMultiEdit*>(control)->SetTextBuffer(copy.data(), 0);
            break;
        }
        case kCntrlCombobox: {
            auto* box = static_cast<CCombobox*>(control);
            // A text that no entry has leaves the selection as it was.
            const long original = box->GetSelected();
            long found = 0;
            // Entries count from 1, and an entry's text is read by selecting it. If the third one
            // fits, 1, 2 and 3 are selected in turn and the loop ends with 3 still selected. Of
            // equal texts the first wins.
            for (long entry = 1; entry <= box->GetNumEntries() && !found; ++entry) {
                box->SetSelected(entry);
                CControlBase* selected = box->GetSelectedControl();
                if (selected && selected->GetText() && std::strcmp(selected->GetText(), value) == 0)
                    found = entry;
            }
            if (!found)
                box->SetSelected(original);
            break;
        }
        case kCntrlGroupbox: {
            long radio = 0;
            // The stored name is turned back into a control number. A script is noted only if the
            // group accepted the selection; it bears the same name as the radio button.
            if (m_script->GetResId(value, &radio) && control->SetSelected(radio))
                radioScripts.push_back(value);
            break;
        }
        default:
            break;
        }
    }
    // The scripts of the restored radio buttons, once the window is filled.
    for (const std::string& name : radioScripts)
        if (ScriptExists(name.c_str()))
            RunScript(name.c_str(), nullptr);
    return 1;
}
