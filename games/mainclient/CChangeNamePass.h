#pragma once
// The change of a real-money player's user name, password or both (window
// 180 of the process script). The player proves the current name and
// password by typing them again; the new values go to the user process as
// "NamePassChange". The member information form opens it. No password is
// shown, logged or kept beyond the object.

#include <functional>
#include <memory>
#include <string>

class CCommNode;
class CCommRemoteClient;
class CDialog;
class CUPServer;

constexpr long kNamePassWindow = 180;
constexpr long kNamePassCurrentName = 181;
constexpr long kNamePassCurrentPassword = 182;
constexpr long kNamePassNewName = 143;
constexpr long kNamePassNewPassword = 144;
constexpr long kNamePassConfirm = 153;

class CChangeNamePass {
public:
    enum : long { kWait = 0, kCheck = 1, kAnswer = 2, kDone = 3, kCancelled = 4 };
    using TShow = std::function<void(const char* title, const char* text)>;

    CChangeNamePass() = default;
    ~CChangeNamePass();
    CChangeNamePass(const CChangeNamePass&) = delete;
    CChangeNamePass& operator=(const CChangeNamePass&) = delete;

    // 1 when the user process accepted the change; 0 when cancelled, no
    // node, the window cannot be built or a quit request came.
    long Start(CCommRemoteClient* link, CCommNode* node, CUPServer* upServer, std::function<void()> click,
               const char* userName, const char* password);
    // Start in two halves for the tests: Open (0 on failure) and Pass (-1
    // while running, else the result).
    long Open(CCommRemoteClient* link, CCommNode* node, CUPServer* upServer, std::function<void()> click,
              const char* userName, const char* password);
    long Pass();

    // Results: null when the field was left empty.
    const char* GetNewUserName() const { return m_haveName ? m_newName.c_str() : nullptr; }
    const char* GetNewPassword() const { return m_havePassword ? m_newPassword.c_str() : nullptr; }

    long GetState() const { return m_state; }
    void SetState(long state) { m_state = state; }
    CDialog* GetWindow() const { return m_window.get(); }
    void SetShow(TShow show) { m_show = std::move(show); }

private:
    static void WinCallback(long type, long windowId, long controlId, long value, void* data);
    long CheckEntries();
    void ReadPacket();
    void Show(long titleId, long textId, const char* text = nullptr);
    std::string Entry(long id) const;

    CCommNode* m_node = nullptr;
    std::unique_ptr<CDialog> m_window;
    std::string m_newName;
    std::string m_newPassword;
    bool m_haveName = false;
    bool m_havePassword = false;
    long m_state = kWait;
    long m_counter = 0;
    std::function<void()> m_click;
    std::string m_userName;
    std::string m_password;
    CCommRemoteClient* m_link = nullptr;
    CUPServer* m_upServer = nullptr;
    TShow m_show;
};
