#pragma once
// The cashier's login on the node "CashierCommNode": the item "Login" with
// the user name, the password and the machine's address; the answer is a
// packet holding the item "Login" with "Success" (the player id and a text)
// or "Message" (the refusal's text), and optionally "AlertMsg" (kept, not
// shown). It asks for the country list on the node first.
//
// With both user name and password given (auto-login) no dialog opens at
// first; a refused or unanswered auto-login opens the login dialog (window
// 420 of the cashier's script: 423 user name, 424 password, 421 OK, 405 and
// 1002 cancel) with the user name filled in, as a login without them does
// from the start. While a login is on its way the dialog is disabled; it
// comes back after a refusal (its message under string 20400) or after
// NETWORKMAXTIMEOUT passes without an answer (string 20404). While such a
// box stands, the modal dialog is hidden, so that the box is not behind it.
//
// The password travels only in the "Login" item; it is written to no log or
// file and wiped from memory when the object goes.

#include <functional>
#include <memory>
#include <string>

class CCommNode;
class CCommRemoteClient;
class CDialog;
class CKCBL;
class CResData;

constexpr long kCashierLoginWindow = 420;
constexpr long kCashierLoginOk = 421;
constexpr long kCashierLoginUserName = 423;
constexpr long kCashierLoginPassword = 424;
constexpr long kCashierLoginCancel = 405;
constexpr long kCashierLoginClose = 1002;

class CCashierLogin {
public:
    enum : long {
        kDialog = 0,
        kReadFields = 1,
        kSend = 2,
        kWait = 3,
        kLoggedIn = 6,
        kGivenUp = 8,
    };
    static constexpr size_t kMaxText = 99;
    static constexpr size_t kMaxAnswer = 999;

    // Each cut to kMaxText characters; null: empty.
    CCashierLogin(const char* userName, const char* password);
    ~CCashierLogin();
    CCashierLogin(const CCashierLogin&) = delete;
    CCashierLogin& operator=(const CCashierLogin&) = delete;

    // The script of the dialog and the texts (lent) and the passes of a wait.
    void SetScript(CResData* script, unsigned long limit)
    {
        m_script = script;
        m_limit = limit;
    }
    // Runs the login in a modal loop of main-loop passes: 1 when logged in,
    // 0 when the player gave up, quit, the link was lost or the dialog
    // could not be made (the current error says why).
    long Login(CCommRemoteClient* link, CCommNode* node);

    // The player gave up elsewhere (the status window's cancel): the login
    // ends with 0 at its next pass.
    void Cancel() { m_state = kGivenUp; }
    // Called when the dialog opens: a window that told of the automatic
    // login goes then, so that nothing of it waits under the dialog and its
    // boxes (a click meant for a box would reach its cancel).
    void SetOnDialog(std::function<void()> onDialog) { m_onDialog = std::move(onDialog); }
    long GetState() const { return m_state; }
    // The answer's player id, -1 before it.
    long GetPlayerId() const { return m_playerId; }
    const char* GetSuccessText() const { return m_success.c_str(); }
    const char* GetAlertText() const { return m_alert.c_str(); }
    const char* GetUserName() const { return m_userName.c_str(); }

private:
    static void DialogCallback(long type, long windowId, long controlId, long value, void* data);
    long OpenDialog();
    void CloseDialog();
    void ReadFields();
    long Send();
    void Receive();
    // The answer: 1 logged in, 0 refused.
    void Answer(CKCBL* packet);
    // Back to the dialog after a refusal or a wait without an answer, with
    // the text of that string, or the given text, shown.
    void Refused(const char* text);
    void ShowBox(const char* text);
    void ShowDialogAgain();
    const char* String(long id, const char* fallback) const;

    long m_state = kDialog;
    std::string m_userName;
    std::string m_password;
    CCommNode* m_node = nullptr;
    std::unique_ptr<CDialog> m_dialog;
    bool m_dialogHidden = false;
    CResData* m_script = nullptr;
    unsigned long m_limit = 2000;
    long m_playerId = -1;
    std::string m_success;
    std::string m_alert;
    unsigned long m_counter = 0;
    std::function<void()> m_onDialog;
};
