#pragma once
// Opening a new account. Online it asks for a user name and a password
// (window 152 of the process script), lets the user process check that the
// name is free ("UsernameCheck") and runs the member information form for a
// new member, which makes the account with its "SetUserInfo". For fun the
// window stays hidden: the account is the built-in local account with the
// built-in password, checked with the local user process.

#include <functional>
#include <memory>
#include <string>

class CCommNode;
class CCommRemoteClient;
class CDialog;
class CMemberInfo;
class CUPServer;

constexpr long kNewMemberWindow = 152;
constexpr long kNewMemberName = 150;
constexpr long kNewMemberPassword = 151;
constexpr long kNewMemberConfirm = 153;

class CNewMember {
public:
    enum : long { kWait = 0, kTake = 1, kAnswer = 2, kForm = 3, kEnd = 4 };
    using TShow = std::function<void(const char* title, const char* text)>;

    CNewMember();
    ~CNewMember();
    CNewMember(const CNewMember&) = delete;
    CNewMember& operator=(const CNewMember&) = delete;

    // link null: play for fun (the built-in account; forFunPassword is its
    // password setting). 1 when the account was made (name and password are
    // then the new account's), 0 otherwise.
    long Start(CCommRemoteClient* link, CCommNode* node, CUPServer* upServer, std::function<void()> click,
               const char* forFunPassword = nullptr);
    long Open(CCommRemoteClient* link, CCommNode* node, CUPServer* upServer, std::function<void()> click,
              const char* forFunPassword = nullptr);
    long Pass();

    const char* GetUserName() const { return m_userName.c_str(); }
    const char* GetPassword() const { return m_password.c_str(); }
    long GetState() const { return m_state; }
    void SetState(long state) { m_state = state; }
    CDialog* GetWindow() const { return m_window.get(); }
    void SetShow(TShow show) { m_show = std::move(show); }
    // The member form that state 3 runs; the tests drive it through this.
    using TRunForm = std::function<long(CMemberInfo& form)>;
    void SetRunForm(TRunForm run) { m_runForm = std::move(run); }

private:
    static void WinCallback(long type, long windowId, long controlId, long value, void* data);
    long TakeEntries();
    void ReadPacket();
    void Show(long textId, const char* text = nullptr);
    std::string Entry(long id) const;

    CCommNode* m_node = nullptr;
    std::unique_ptr<CMemberInfo> m_form;
    std::unique_ptr<CDialog> m_window;
    std::string m_userName;
    std::string m_password;
    long m_state = kWait;
    long m_counter = 0;
    std::function<void()> m_click;
    long m_forFun = 0;
    CCommRemoteClient* m_link = nullptr;
    CUPServer* m_upServer = nullptr;
    std::string m_forFunPassword;
    TShow m_show;
    TRunForm m_runForm;
};
