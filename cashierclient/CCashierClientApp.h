#pragma once
// The cashier plug-in's application: it reads its argument list (see
// xCashierArguments.h), connects to the cashier servers (CConnection), logs
// in (CCashierLogin), runs the cashier (CCashierClient), shows the
// servers' messages and its own boxes, and tells the cashier process when
// it leaves ("CashierQuit" on the node). Its ticker is a state machine, one
// step a pass of the host's loop:
//
//    1 start                        2 start the connection (3, or 6)
//    3 one connection step          5 connected: link, node, raw packets (7)
//    6 the failure box (14)         7 the login (8, or 14)
//    8, 9 make the cashier (10, or 14)
//   10 the cashier's pass           11 the cashier's end (12)
//   12 the end window 411 (13; 14 without a connection)
//   13 its answer: 1 ends (14), any other back to 10
//   14 "CashierQuit", the link flushed; Run returns 0 from then on
//
// A lost link before the cashier's end shows "You were disconnected" and
// ends the normal way. The raw packets of the link: a "Ping" is answered and
// swallowed; a "Msg" fills the server-message record, which the frame's
// timer shows; everything else goes on to the link's queue.
//
// The password is kept only inside the login object and wiped with it; it
// is written to no log or file.

#include <memory>
#include <string>

#include "CApplication.h"
#include "CConnection.h"
#include "xCashierArguments.h"

class CCashierClient;
class CCashierLogin;
class CCommNode;
class CCommRemoteClient;
class CDialog;
class CFont;
class CMilesMusic;
class CResData;
class CWinCtrl;
class SXPacket;
class SXPacketCNode;

constexpr const char* kCashierMainScript = "xrs/cashier_main.xrs";
constexpr const char* kCashierScript = "xrs/cashier.xrs";
constexpr const char* kCashierDebugOptions = "cashierclient_debugoptions.cfg";
constexpr long kCashierEndWindow = 411;
constexpr long kCashierWindowClose = 1002;
constexpr long kCashierEndLeave = 101;
constexpr long kCashierEndStay = 106;

class CCashierClientApp : public CApplication {
public:
    enum : long {
        kStart = 1,
        kConnect = 2,
        kConnecting = 3,
        kConnected = 5,
        kConnectFailed = 6,
        kLogin = 7,
        kLoggedIn = 8,
        kMakeCashier = 9,
        kCashier = 10,
        kCashierEnd = 11,
        kEndWindow = 12,
        kEndAnswer = 13,
        kQuit = 14,
    };

    // Raises a CException when another application exists or the
    // communication library does not take the host's globals.
    CCashierClientApp(long logFlag, long count, char** list);
    ~CCashierClientApp() override;

    long Initialize() override;
    long Exit() override;
    long Run() override;
    long Ticker() override;

    // Lent by the host, kept for the cashier's sounds.
    void SetMusic(CMilesMusic* music) { m_music = music; }

    // The receive callback of the cashier-process link.
    static long RawReceive(SXPacket* packet, SXPacketCNode* node, long* keep);

    long GetState() const { return m_state; }
    const TCashierArguments& GetArguments() const { return m_args; }
    const TCashierProxy& GetServerProxy() const { return m_serverProxy; }
    const TCashierProxy& GetProcessProxy() const { return m_processProxy; }
    unsigned long GetNetworkLimit() const { return m_limit; }
    long GetLogFlag() const { return m_log; }
    CCashierClient* GetCashier() { return m_cashier.get(); }
    CCashierLogin* GetLogin() { return m_login.get(); }
    CConnection* GetConnection() { return m_connection.get(); }
    CDialog* GetStatusWindow() { return m_status.get(); }

private:
    static void StatusCallback(long type, long windowId, long controlId, long value, void* data);
    long OpenStatus(long windowId);
    void CloseStatus();
    void WaitForBox();
    void Disconnected();
    void SendQuit();
    const char* String(long id, const char* fallback);

    std::unique_ptr<CDialog> m_status;
    std::unique_ptr<CCashierClient> m_cashier;
    std::unique_ptr<CCashierLogin> m_login;
    std::unique_ptr<CConnection> m_connection;
    CCommRemoteClient* m_link = nullptr;
    CCommNode* m_node = nullptr;
    long m_endAnswer = 0;
    CMilesMusic* m_music = nullptr;
    CFont* m_savedFont = nullptr;
    // The rest of the window manager's defaults as found at Initialize:
    // the cashier's scripts set their own, and the host gets its own back.
    struct TGuiDefaults;
    std::unique_ptr<TGuiDefaults> m_savedDefaults;
    std::unique_ptr<CResData> m_script;
    long m_connected = 0;
    long m_state = 0;
    long m_initialized = 0;
    long m_exited = 0;
    TCashierArguments m_args;
    TCashierProxy m_serverProxy;
    TCashierProxy m_processProxy;
    long m_log = 0;
    unsigned long m_limit = 2000;
    std::string m_trustedHosts;
};
