// The local bank deposit: the bank values kept for the deposit page, the
// reference number the server gives, and the pages made from templates in
// the help folder.
#include <cctype>
#include <fstream>
#include <iterator>
#include <new>
#include <sstream>
#include <string>

#include "CCashierClient.h"
#include "corekit/CKCBL.h"
#include "corekit/ansi/xFileName.h"
#include "corekit/gui/CCombobox.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/xGuiFlags.h"

namespace {

// Takes a local bank deposit from the typed values to a finished page. StoreLocalBankValues copies
// the form into m_gcTexts, and UseGlobalCollectRefNo later adds the reference number, runs the
// "SendTransfer" script and writes the page from its template. CmdShowLocalBankDepositInfo then
// opens that page, so it has to be written first. File names pass InHelpFolder before they are
// opened for reading or writing.
const char* const kCashierError = "Cashier error";
const char* const kDepositTemplate = ".\\help\\gcdeposittemplate.html";
// A fixed name: each new deposit page replaces the one before.
const char* const kDepositPage = ".\\help\\gcdepositinfo.html";

// Returns 0 when the script, the name or its definition is missing.
long DefineId(CResData* script, const char* name)
{
    long id = 0;
    return script && name && script->GetResId(name, &id) ? id : 0;
}

// Whether the name lies in the help folder: ".\help\" (or "./help/", any
// letter case) and a name with no ".." part, so that a script cannot read or
// write anything else on the player's disk.
bool InHelpFolder(const char* name)
{
    if (!name)
        return false;
    const std::string text = name;
    // The prefix takes 7 characters: the dot at 0, a separator at 1, "help" at 2 to 5 and a
    // separator at 6. The size test comes first so that the indexing stays in range, and it
    // demands at least one character after the prefix.
    if (text.size() <= 7 || text[0] != '.' || (text[1] != '\\' && text[1] != '/') || (text[6] != '\\' && text[6] != '/'))
        return false;
    std::string folder = text.substr(2, 4);
    for (char& c : folder)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (folder != "help")
        return false;
    std::string part;
    // Runs one step past the last character so that the final part is checked too. ".\help\a\..\b"
    // fails at "..", and a doubled or trailing separator fails as an empty part.
    for (size_t i = 7; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\\' || text[i] == '/') {
            if (part == ".." || part.empty())
                return false;
            part.clear();
        } else {
            part += text[i];
        }
    }
    return true;
}

// Accepts a null control, so callers can pass the result of a lookup directly.
void PutText(CControlBase* control, const char* text)
{
    if (!control)
        return;
    CDialog::PutText(control, text);
    control->Validate();
}

} // namespace

long CCashierClient::CreateFileFromTemplate(const char* templateName, const char* outputName)
{
    std::string text;
    {
        // Lives in its own block so that the template is closed before the output file is opened.
        // A name outside the help folder leaves the stream closed and ends in the same box as a
        // missing file.
        std::ifstream in;
        if (InHelpFolder(templateName))
            in.open(xResolveFileName(templateName), std::ios::binary);
        if (!in.is_open()) {
            Box(kCashierError, "Unable to open template file");
            return 0;
        }
        std::ostringstream whole;
        whole << in.rdbuf();
        text = whole.str();
    }
    std::string page;
    // If the expansion fails, the template's text is written unchanged.
    if (!Expand(nullptr, text.c_str(), true, page))
        page = text;
    std::ofstream out;
    if (InHelpFolder(outputName))
        out.open(xResolveFileName(outputName), std::ios::binary | std::ios::trunc);
    // The flush is tested because a write error may show only when the buffered data reaches the
    // disk.
    if (!out.is_open() || !out.write(page.data(), static_cast<std::streamsize>(page.size())) || !out.flush()) {
        Box(kCashierError, "Unable to create output file");
        return 0;
    }
    return 1;
}

void CCashierClient::StoreLocalBankValues()
{
    const int slot = FindWindow(DefineId(m_script.get(), "IDW_DLOCALBANK"));
    // When the deposit window is not open, the values stored earlier stay.
    if (slot < 0)
        return;
    CDialog* window = m_slots[slot].get();
    const long bankId = DefineId(m_script.get(), "IDC_GLOBALCOLLECTBANKS");
    TGuiCtrl* record = bankId ? window->GetGuiCtrl(bankId) : nullptr;
    if (record && record->control && record->type == kCntrlCombobox) {
        CControlBase* entry = static_cast<CCombobox*>(record->control)->GetSelectedControl();
        if (entry && entry->GetText())
            m_gcTexts[0] = entry->GetText();
    }
    const char* const edits[] = {"IDE_GC_CITY", "IDE_GC_ACCOUNTHOLDER", "IDE_GC_ACCOUNTNO"};
    // City, account holder and account number go to places 1 to 3, after the bank at 0. An empty
    // field overwrites the old value; a missing control keeps it.
    for (int i = 0; i < 3; ++i) {
        const long id = DefineId(m_script.get(), edits[i]);
        CControlBase* control = id ? window->GetCtrl(id) : nullptr;
        if (control)
            m_gcTexts[1 + i] = control->GetText() ? control->GetText() : "";
    }
}

void CCashierClient::UseGlobalCollectRefNo()
{
    const long confirmId = DefineId(m_script.get(), "IDW_DLOCALBANK_CONFIRM");
    // Goes on only if the current transfer belongs to the confirmation window and a reference
    // number has arrived.
    if (!confirmId || !m_current || m_current->windowId != confirmId || m_gcRefNo.empty())
        return;
    const int slot = FindWindow(confirmId);
    const long refNoId = DefineId(m_script.get(), "IDE_GC_DEPOSITREFNO");
    if (slot >= 0 && refNoId) {
        m_gcTexts[4] = m_gcRefNo;
        // The field is filled before the script below runs, so a transfer sent from this window
        // carries the number.
        PutText(m_slots[slot]->GetCtrl(refNoId), m_gcRefNo.c_str());
        const long buttonId = DefineId(m_script.get(), "IDB_LOCALBANKTRANSFER_GETREFNO");
        if (CControlBase* button = buttonId ? m_slots[slot]->GetCtrl(buttonId) : nullptr) {
            button->SetState(XGUI_DISABLED);
            button->Validate();
        }
    }
    RunScript("SendTransfer", nullptr);
    // Written after the script whatever its outcome, when the reference number is already in
    // m_gcTexts.
    CreateFileFromTemplate(kDepositTemplate, kDepositPage);
}

long CCashierClient::CmdShowLocalBankDepositInfo(CKCBL*)
{
    // Opens the local page directly, as UrlAllowed would accept only web addresses.
    OpenInBrowser(kDepositPage);
    return 1;
}

long CCashierClient::CmdLocalBankDepositFailed(CKCBL*)
{
    const long confirmId = DefineId(m_script.get(), "IDW_DLOCALBANK_CONFIRM");
    const long refNoId = DefineId(m_script.get(), "IDE_GC_DEPOSITREFNO");
    // Replaces the reference number shown with a single space; if the window is not open, PutText
    // gets null and does nothing.
    if (confirmId && refNoId)
        PutText(FindControl(confirmId, refNoId), " ");
    return 1;
}

long CCashierClient::CmdStoreLocalBankValues(CKCBL*)
{
    StoreLocalBankValues();
    return 1;
}

long CCashierClient::CmdCreateFileFromTemplate(CKCBL* cmd)
{
    const char* templateName = cmd->GetString(0);
    const char* outputName = cmd->GetString(1);
    // Both names are checked before any file is touched.
    if (!templateName) {
        Box(kCashierError, "CreateFileFromTemplate: No template file name found");
        return 0;
    }
    if (!outputName) {
        Box(kCashierError, "CreateFileFromTemplate: No output file name found");
        return 0;
    }
    // The file's own failures show their boxes; the script goes on.
    CreateFileFromTemplate(templateName, outputName);
    return 1;
}
