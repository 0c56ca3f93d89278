#pragma once
// The cashier of play for fun: adds play money to the built-in local
// account in the file database (c2user.db). Two kinds, as the process
// script's "Data" chunk says (FF_CashierType):
//   0  window 4600: the player types an amount (at most FF_MaxWithdraw)
//   else window 4601: the player asks the operator's web page for a code
//      (sent to the e-mail address typed in 4607) and types it in 4602;
//      a valid code adds FF_WithdrawAmount. Requests are at least
//      FF_RequestInterval ms apart. The code waiting to be redeemed and the
//      number of codes redeemed are kept in the settings store under
//      "Software\<string 10800>\" ("Code" in its five-letter form, see
//      xPlayMoneyCode.h, and "Counter").
// Every addition is a logged booking; one that fails is shown and the
// window stays open.

#include <memory>
#include <string>

#include "CCashierBase.h"

class CDialog;
class CResData;

constexpr long kForFunAmountWindow = 4600;
constexpr long kForFunCodeWindow = 4601;
constexpr long kForFunCodeEdit = 4602;
constexpr long kForFunAmountEdit = 4603;
constexpr long kForFunAdd = 4604;
constexpr long kForFunClose = 4605;
constexpr long kForFunRequest = 4606;
constexpr long kForFunEmail = 4607;
constexpr long kForFunRedeem = 4608;
constexpr long kForFunHelp = 4609;
constexpr const char* kForFunEmailPrompt = "Enter your e-mail here";
// The cash-log code of the play money the cashier adds.
constexpr long kForFunCashLogCode = 0;

class CForFunCashier : public CCashierBase {
public:
    // script: the process script (borrowed); runs Init.
    explicit CForFunCashier(CResData* script);
    ~CForFunCashier() override;

    long Init() override;
    long Exit() override;
    long Ticker() override;

    static void WinCallback(long type, long windowId, long controlId, long value, void* data);
    // What opens the web pages (xShowURL; the tests put their own).
    using TUrlOpener = long (*)(const char* address);
    static void SetUrlOpener(TUrlOpener opener);

    // A typed amount when it is one the cashier accepts: a plain decimal
    // number with at most two decimals, from 0.01 up to the maximum. 1 with
    // *amount set, else 0.
    static long ParseAmount(const char* text, double maximum, double* amount);
    // The web address of a code request: the template's "%s" in turn take
    // the e-mail address (percent-encoded), the letters, the name and the
    // count ("%%" is a '%'; nothing else of the template is read as a
    // format). At most 1023 characters.
    static std::string CodeAddress(const char* pattern, const char* email, const char* letters, const char* name,
                                   const char* count);

    long GetState() const { return m_state; }
    long GetKind() const { return m_kind; }
    CDialog* GetDialog() { return m_dialog.get(); }

    // The buttons' effects (the callback's; public for the tests).
    // An amount the window does not take, and a help page that cannot be
    // opened, say why in a box (and as the current error).
    void AddTyped();
    void OpenHelp();
    void RequestCode();
    void RedeemCode();

private:
    // Books the amount (0: the code amount) for the built-in account; 1
    // when booked, else 0 after telling the player.
    long AddPlayMoney(double amount);
    long ReadCode(char* code);
    long ReadCounter(long* counter);
    long RaiseCounter();
    char* Text(long id);
    void Clear(long id);

    CResData* m_script;
    std::unique_ptr<CDialog> m_dialog;
    long m_state = 0;
    long m_kind = 0;
    double m_maximum = 0.0;
    double m_codeAmount = 0.0;
    std::string m_name;
    std::string m_key;
    long m_interval = 0;
    unsigned long m_lastRequest = 0;
    bool m_initFailed = false;
};
