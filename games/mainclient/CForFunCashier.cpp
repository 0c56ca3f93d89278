/*
 * Runs a small cashier window that books play money for the local account, either for a typed
 * amount or for a redeemed code. Init reads the settings, the first Ticker opens the window, and
 * from then on WinCallback turns button releases into the actions. m_state ties them together: 1
 * means the window is still to be opened, 0 that it is open, 2 that it is done, which the next
 * Ticker reports as 0. Both ways of adding money end in AddPlayMoney, and only a successful
 * booking closes the window. A code is stored when it is requested and deleted after it is booked.
 */
#include "CForFunCashier.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "CMainClient.h"
#include "corekit/CKCBL.h"
#include "corekit/ansi/xShell.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/win/xSystemStore.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "db/CDBConn.h"
#include "xClientSystem.h"
#include "common/core/xLocalAccount.h"
#include "xPlayMoneyCode.h"

namespace {

constexpr long kNameString = 10800;
constexpr long kCodePageString = 12090;
constexpr long kHelpPageString = 12091;
constexpr long kBrowserString = 10058;
constexpr const char* kAmountTitle = "Play money";
constexpr const char* kBrowserTitle = "Failed to find browser";
constexpr const char* kCodeValue = "Code";
constexpr const char* kCounterValue = "Counter";
constexpr const char* kBookingFailed =
    "Unable to add play money to your account, please contact the administrator.";
constexpr size_t kMaxAddress = 1023;

// One opener serves all cashier objects, since it is static to the file; help pages and code
// requests both go through it.
CForFunCashier::TUrlOpener s_openUrl = xShowURL;

bool Unreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
           || c == '.' || c == '~';
}

std::string PercentEncode(const char* text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text ? text : ""); *c; ++c) {
        if (Unreserved(*c)) {
            out += static_cast<char>(*c);
        } else {
            out += '%';
            out += kHex[*c >> 4];
            out += kHex[*c & 15];
        }
    }
    return out;
}

} // namespace

void CForFunCashier::SetUrlOpener(TUrlOpener opener)
{
    // Null puts the default back, so s_openUrl can be called without a check.
    s_openUrl = opener ? opener : xShowURL;
}

CForFunCashier::CForFunCashier(CResData* script) : m_script(script)
{
    Init();
}

CForFunCashier::~CForFunCashier()
{
    Exit();
}

long CForFunCashier::Init()
{
    // Set first and cleared only at the end, so every early return leaves the object marked as
    // failed. The constructor cannot return that result; Ticker shows it by returning 0 at once.
    m_initFailed = true;
    if (!m_script)
        return xErrorf("%s", "CForFunCashier::Init: No script");
    const char* name = m_script->GetResString(kNameString);
    m_name = name ? name : "";
    m_script->EnterDataChunk();
    long kind = 0;
    if (!m_script->GetItem("FF_CashierType", KLONG, &kind, KEND))
        return xErrorf("%s", "CForFunCashier::Init: FF_CashierType missing");
    m_kind = kind;
    if (m_kind == 0) {
        if (!m_script->GetItem("FF_MaxWithdraw", KDOUBLE, &m_maximum, KEND))
            return xErrorf("%s", "CForFunCashier::Init: FF_MaxWithdraw missing");
    } else {
        long interval = 0;
        if (!m_script->GetItem("FF_WithdrawAmount", KDOUBLE, &m_codeAmount, KEND)
            || !m_script->GetItem("FF_RequestInterval", KLONG, &interval, KEND))
            return xErrorf("%s", "CForFunCashier::Init: FF_WithdrawAmount or FF_RequestInterval missing");
        m_interval = interval;
        // The name read from the script is part of the path, so another name means another stored
        // code and counter.
        m_key = "Software\\" + m_name + "\\";
    }
    m_initFailed = false;
    m_state = 1;
    return 1;
}

long CForFunCashier::Exit()
{
    // May run twice, by an explicit call and again from the destructor; the second time there is
    // no dialog left and nothing happens.
    if (m_dialog)
        m_dialog->Destroy();
    m_dialog.reset();
    m_key.clear();
    return 1;
}

long CForFunCashier::Ticker()
{
    if (m_initFailed)
        return 0;
    // The window is opened on the first pass, not in Init. If it cannot be created, 0 ends the
    // cashier in the same way as a close.
    if (m_state == 1) {
        m_dialog.reset(new (std::nothrow) CDialog());
        const long window = m_kind == 1 ? kForFunCodeWindow : kForFunAmountWindow;
        if (!m_dialog || !m_dialog->Create(m_script, window, WinCallback, 0, this)) {
            m_dialog.reset();
            return 0;
        }
        if (m_kind == 1)
            m_dialog->PutText(kForFunEmail, kForFunEmailPrompt);
        m_state = 0;
        return 1;
    }
    return m_state == 2 ? 0 : 1;
}

// The window gets this function with the cashier as its data pointer. It acts on releases, apart
// from the press that empties the e-mail field.
void CForFunCashier::WinCallback(long type, long, long controlId, long, void* data)
{
    auto* cashier = static_cast<CForFunCashier*>(data);
    if (!cashier)
        return;
    if (type == kGuiPressed && controlId == kForFunEmail && cashier->m_kind == 1) {
        const char* email = cashier->Text(kForFunEmail);
        // Only the untouched prompt is cleared, so a press in the field does not wipe an address
        // already typed.
        if (email && std::strcmp(email, kForFunEmailPrompt) == 0)
            cashier->Clear(kForFunEmail);
        return;
    }
    if (type != kGuiReleased)
        return;
    switch (controlId) {
    case kForFunAdd:
        if (cashier->m_kind == 0)
            cashier->AddTyped();
        break;
    case kForFunClose:
        // Closing only sets the state; the dialog is destroyed later by Exit, not inside its own
        // callback.
        cashier->m_state = 2;
        break;
    case kForFunRequest:
        if (cashier->m_kind == 1)
            cashier->RequestCode();
        break;
    case kForFunRedeem:
        if (cashier->m_kind == 1)
            cashier->RedeemCode();
        break;
    case kForFunHelp:
        cashier->OpenHelp();
        break;
    default:
        break;
    }
}

char* CForFunCashier::Text(long id)
{
    return m_dialog ? m_dialog->GetTextBuffer(id, 0) : nullptr;
}

void CForFunCashier::Clear(long id)
{
    // Text gives null when there is no window, and then nothing is cleared.
    if (char* text = Text(id)) {
        text[0] = 0;
        m_dialog->GetTextBuffer(id, 1);
    }
}

// Checks the shape of the text first and then computes in whole cents, so the limit is compared
// without rounding trouble. Spaces before and after the number are allowed; *amount is written
// only on success.
long CForFunCashier::ParseAmount(const char* text, double maximum, double* amount)
{
    // Digits, then at most two decimals: no sign, exponent, "inf" or "nan".
    if (!text)
        return 0;
    const char* c = text;
    while (*c == ' ')
        ++c;
    const char* start = c;
    long whole = 0;
    while (*c >= '0' && *c <= '9') {
        ++c;
        ++whole;
    }
    long decimals = 0;
    if (*c == '.') {
        ++c;
        while (*c >= '0' && *c <= '9') {
            ++c;
            ++decimals;
        }
    }
    const char* end = c;
    while (*c == ' ')
        ++c;
    // At least one digit is needed, so "." fails while "5." and ".5" pass. Twelve whole digits and
    // two decimals make at most 14 digits, which fit a long long.
    if (*c != 0 || whole + decimals == 0 || decimals > 2 || whole > 12)
        return 0;
    const std::string number(start, end);
    long long cents = 0;
    for (char d : number)
        if (d != '.')
            cents = cents * 10 + (d - '0');
    // Missing decimals are filled up: "12.5" gives 125, then 1250 cents, and so 12.50.
    for (long i = decimals; i < 2; ++i)
        cents *= 10;
    const double value = static_cast<double>(cents) / 100.0;
    // The smallest amount is one cent, so 0 never comes out of here and stays free as
    // AddPlayMoney's mark for the code amount. With a maximum of 100.0, 10000 cents pass and 10001
    // do not.
    if (cents < 1 || !std::isfinite(maximum) || std::llround(maximum * 100.0) < cents)
        return 0;
    *amount = value;
    return 1;
}

void CForFunCashier::AddTyped()
{
    double amount = 0.0;
    if (!ParseAmount(Text(kForFunAmountEdit), m_maximum, &amount)) {
        // The player learns what the window takes, its limit with it.
        char text[160];
        std::snprintf(text, sizeof(text), "Please type an amount from 0.01 to %.2f, with at most two decimals.",
            std::isfinite(m_maximum) && m_maximum > 0 ? m_maximum : 0.0);
        xErrorf("CForFunCashier: %s", text);
        ClientMessageBox(kAmountTitle, text, 0);
        return;
    }
    // After a failed booking the state is unchanged, so the player can try again in the same
    // window.
    if (AddPlayMoney(amount))
        m_state = 2;
}

void CForFunCashier::OpenHelp()
{
    if (!m_script)
        return;
    m_script->EnterDataChunk();
    const char* page = m_script->GetResString(kHelpPageString);
    if (page && s_openUrl(page))
        return;
    // As the lobby's web pages: the address goes to the player, who opens
    // it himself.
    const char* browser = m_script->GetResString(kBrowserString);
    const std::string text = std::string(browser ? browser : "") + " " + (page ? page : "");
    xErrorf("CForFunCashier: %s", text.c_str());
    ClientMessageBox(kBrowserTitle, text.c_str(), 0);
}

long CForFunCashier::AddPlayMoney(double amount)
{
    if (amount == 0.0)
        amount = m_codeAmount;
    CDBConn db;
    long id = 0;
    long found = 0;
    long ok = 0;
    // Each step runs only if the one before it succeeded, and the account must have been found.
    // The booking counts only when the call succeeds and ok is set as well.
    const bool booked = db.Init() && db.GetUserId(kLocalAccountName, &id, &found) && found
                        && db.IncUserCash(id, amount, kForFunCashLogCode, &ok, 0) && ok;
    db.Exit();
    if (!booked) {
        xErrorf("CForFunCashier: %s", kBookingFailed);
        ClientMessageBox("Error", kBookingFailed, 0);
        return 0;
    }
    return 1;
}

long CForFunCashier::ReadCode(char* code)
{
    char letters[32] = {};
    // Returns 0 both when no code is waiting and when the stored letters do not decode.
    if (!xStoreReadString(EStoreRoot::LocalMachine, m_key.c_str(), kCodeValue, letters, sizeof(letters)))
        return 0;
    return DecodePlayMoneyCode(letters, code);
}

long CForFunCashier::ReadCounter(long* counter)
{
    char text[32] = {};
    if (!xStoreReadString(EStoreRoot::LocalMachine, m_key.c_str(), kCounterValue, text, sizeof(text)) || !text[0])
        return 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // Text left after the digits makes the value unusable: "12" is read as 12, while "12x" and
    // "-1" count as no counter.
    if (*end != 0 || value < 0)
        return 0;
    *counter = value;
    return 1;
}

// A missing or unreadable counter is taken as 0, so the first raise writes 1.
long CForFunCashier::RaiseCounter()
{
    long counter = 0;
    if (!ReadCounter(&counter))
        counter = 0;
    const std::string text = std::to_string(counter + 1);
    return xStoreWriteString(EStoreRoot::LocalMachine, m_key.c_str(), kCounterValue, text.c_str());
}

void CForFunCashier::RequestCode()
{
    const unsigned long now = xGetTime();
    // With an interval of 60000 and a last request at 100000, a click at 160000 is ignored and one
    // at 160001 goes on. 0 means that no request was made yet.
    if (m_lastRequest != 0 && now - m_lastRequest <= static_cast<unsigned long>(m_interval))
        return;
    // A clock value of 0 is stored as 1, since 0 would read as "no request yet".
    m_lastRequest = now == 0 ? 1 : now;
    const char* typed = Text(kForFunEmail);
    if (!typed || !std::strchr(typed, '@'))
        return;
    const std::string email = typed;

    char code[kPlayMoneyCodeLength + 1] = {};
    char letters[kPlayMoneyLetters + 1] = {};
    // A code still waiting is used again, so asking twice does not make an earlier code invalid; a
    // new one is made only when none can be read.
    if (!ReadCode(code)) {
        MakePlayMoneyCode(code);
        if (EncodePlayMoneyCode(code, letters))
            xStoreWriteString(EStoreRoot::LocalMachine, m_key.c_str(), kCodeValue, letters);
    }
    // ReadCode fills only the code, so the letters for the address are made here for a stored code
    // too.
    EncodePlayMoneyCode(code, letters);

    m_script->EnterDataChunk();
    const char* pattern = m_script->GetResString(kCodePageString);
    long counter = 0;
    // On the first request the counter is created as 1. If it still cannot be read, the address
    // gets an empty count.
    if (!ReadCounter(&counter)) {
        RaiseCounter();
        if (!ReadCounter(&counter))
            counter = -1;
    }
    const std::string count = counter >= 0 ? std::to_string(counter) : std::string();
    if (pattern)
        s_openUrl(CodeAddress(pattern, email.c_str(), letters, m_name.c_str(), count.c_str()).c_str());
    Clear(kForFunEmail);
}

void CForFunCashier::RedeemCode()
{
    char code[kPlayMoneyCodeLength + 1] = {};
    const char* typed = Text(kForFunCodeEdit);
    // The typed text is looked at only when a stored code could be read; with none waiting, no
    // input is accepted.
    const bool valid = ReadCode(code) && typed && std::strncmp(typed, code, kPlayMoneyCodeLength) == 0;
    if (!valid) {
        Clear(kForFunCodeEdit);
        return;
    }
    // The code is used up only once its money is booked.
    if (!AddPlayMoney(0.0))
        return;
    // Deleting the value makes the code good for one booking, and the next request then makes a
    // new one.
    xStoreDeleteValue(EStoreRoot::LocalMachine, m_key.c_str(), kCodeValue);
    RaiseCounter();
    m_state = 2;
}

// Fills the pattern by hand instead of using it as a printf format, so other '%' sequences are
// copied as they stand. Inserted values are not scanned again: a "%40" from the address stays
// "%40".
std::string CForFunCashier::CodeAddress(const char* pattern, const char* email, const char* letters,
                                        const char* name, const char* count)
{
    const std::string values[] = { PercentEncode(email), letters ? letters : "", name ? name : "",
                                   count ? count : "" };
    std::string out;
    size_t next = 0;
    for (const char* c = pattern ? pattern : ""; *c; ++c) {
        if (c[0] == '%' && c[1] == 's') {
            // A fifth or later "%s" adds nothing, but is still skipped.
            if (next < 4)
                out += values[next++];
            ++c;
        } else if (c[0] == '%' && c[1] == '%') {
            out += '%';
            ++c;
        } else {
            out += *c;
        }
    }
    if (out.size() > kMaxAddress)
        out.resize(kMaxAddress);
    return out;
}
