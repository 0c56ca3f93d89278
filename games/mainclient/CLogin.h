#pragma once
// The login on the information node "InfoNode": for real money over the
// user-process link, for fun against the local user process (CUPServer) as
// the built-in local account. It shows the login window (dialog 140 of the
// process script; hidden for fun), sends the machine's address (real money),
// the login with the machine report and the campaign code, reads the answer
// and keeps the account data the rest of the client uses.
//
// The password is kept only as long as the object lives and is never
// written to a log; for fun it is the local account's password of this
// install (see common/core/xLocalAccount.h), never a text of the program.
//
// The new-member, identity and member-information steps are dialogs of
// their own (CNewMember, RunIdVer, CMemberInfo), reached through
// RunNewMember, RunIdVer and RunMemberInfo. For fun, a login refused because
// the built-in account does not exist yet (an install whose
// pre-registration did not run) starts the new member: the name check runs
// without a window, the player fills in the new member's form, and once it
// is stored the login is sent again at once.

#include <functional>
#include <memory>
#include <string>

#include "CMachineInfo.h"
#include "corekit/gui/xGuiFlags.h"
#include "TIdVer.h"

class CCommNode;
class CCommRemoteClient;
class CDialog;
class CMemberInfo;
class COptions;
class CResData;
class CUPServer;

constexpr long kLoginWindow = 140;
constexpr long kLoginOk = 141;
constexpr long kLoginNewMember = 142;
constexpr long kLoginUserName = 143;
constexpr long kLoginPassword = 144;
constexpr long kLoginCancel = 106;
constexpr long kLoginClose = 1002;
constexpr long kLastUserNameOption = 420016;


class CLogin {
public:
    enum : long {
        kWaiting = 0,
        kCheckFields = 1,
        kSend = 2,
        kAnswer = 3,
        kNewMember = 4,
        kIdentity = 5,
        kLoggedIn = 6,
        kDone = 7,
        kCancelled = 9,
    };
    static constexpr long kMaxText = 100;
    static constexpr long kMaxMessage = 1000;

    // options: borrowed (the last user name of real money).
    explicit CLogin(COptions* options);
    virtual ~CLogin();
    CLogin(const CLogin&) = delete;
    CLogin& operator=(const CLogin&) = delete;

    // link null: play for fun (upServer then runs one pass per loop pass).
    // click plays the click sound (may be empty). 1 when logged in; 0 when
    // cancelled, the player quit, the node is missing or the for-fun
    // account's password cannot be read (the reason in the current error).
    int Start(CCommRemoteClient* link, CCommNode* node, CUPServer* upServer, std::function<void()> click,
              CResData* script);

    // Results.
    const char* GetUserName() const { return m_userName.c_str(); }
    const char* GetPassword() const { return m_password.c_str(); }
    const char* GetNick() const { return m_nick.c_str(); }
    const char* GetCountryCode() const { return m_countryCode.c_str(); }
    long GetUserId() const { return m_userId; }
    double GetCash() const { return m_cash; }
    long GetGender() const { return m_gender; }
    long GetIcon() const { return m_icon; }
    long GetVipLevel() const { return m_vipLevel; }
    long GetUnfinishedGame() const { return m_unfinishedGame; }
    const char* GetMessage() const { return m_message.c_str(); }
    const char* GetAlertMessage() const { return m_alertMessage.c_str(); }
    const TIdVer& GetIdVer() const { return m_idVer; }
    long GetState() const { return m_state; }
    // For fun: the built-in account was not found (and no new account made).
    long GetAccountMissing() const { return m_accountMissing; }

    // The new member's hooks, handed on to it (CNewMember::SetShow and
    // SetRunForm): the tests record its messages and drive its form.
    using TShow = std::function<void(const char* title, const char* text)>;
    using TRunForm = std::function<long(CMemberInfo& form)>;
    void SetNewMemberHooks(TShow show, TRunForm runForm)
    {
        m_newMemberShow = std::move(show);
        m_newMemberForm = std::move(runForm);
    }
    const TMachineInfo* GetMachineInfo() const { return m_machineInfo.get(); }

    // One reading of a waiting packet (every loop pass does it); public for
    // the tests of the answer.
    void ReadAnswer();

protected:
    // The dialogs behind states 4, 5 and 6. New member: 1 with the new
    // account's name and password. Identity: 0 cancelled, 1 or 2 nothing to
    // ask, 3 confirmed. Member information: 1 with *nickChanged set when the
    // nick was changed (then in *nick). Each fails with the current error
    // until its dialog is built.
    virtual long RunNewMember(std::string& userName, std::string& password);
    virtual long RunIdVer(CResData* script, TIdVer& record);
    virtual long RunMemberInfo(std::string& nick, long* nickChanged);

    // What a release of the window's control does (the tests' button).
    void Press(long controlId) { WinCallback(kGuiReleased, kLoginWindow, controlId, 0, this); }
    CDialog* GetWindow() { return m_window.get(); }

private:
    static void WinCallback(long type, long windowId, long controlId, long value, void* data);
    long OpenWindow(CResData* script);
    void CheckFields(CResData* script);
    void SendLogin();
    void SendIdVer();
    // Once the user process has answered, the password stands in no field.
    void ClearPasswordField();
    void Pass(CResData* script);
    bool NickMustChange(CResData* script) const;
    void Show(CResData* script, long textId, const char* text);

    COptions* m_options;
    CResData* m_script = nullptr;
    CCommNode* m_node = nullptr;
    CCommRemoteClient* m_link = nullptr;
    CUPServer* m_upServer = nullptr;
    std::unique_ptr<CDialog> m_window;
    long m_unfinishedGame = 0;
    long m_userId = -1;
    double m_cash = 0.0;
    long m_counter = 0;
    std::string m_message;
    std::string m_alertMessage;
    long m_vipLevel = 0;
    std::function<void()> m_click;
    std::unique_ptr<TMachineInfo> m_machineInfo;
    long m_forFun = 0;
    long m_state = kWaiting;
    std::string m_nick;
    long m_gender = 0;
    long m_icon = 0;
    std::string m_userName;
    std::string m_password;
    std::string m_countryCode;
    TIdVer m_idVer;
    long m_accountMissing = 0;
    TShow m_newMemberShow;
    TRunForm m_newMemberForm;
};
