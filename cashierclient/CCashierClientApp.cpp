/*
 * Runs the cashier application from start to end: it reads the arguments and the main script,
 * connects, logs in, runs the cashier and asks before leaving. Initialize prepares this and sets
 * the state to kStart; after that, repeated calls of Run pump the framework and let Ticker do one
 * step of the state machine, until it returns 0. Window callbacks don't act themselves but change
 * m_state or m_endAnswer, which a later step reads. The connection owns the link and the node, and
 * the login and the cashier only borrow them, so Exit takes things down in that order.
 */
#include "CCashierClientApp.h"

#include <algorithm>
#include <new>

#include "CCashierClient.h"
#include "CCashierLogin.h"
#include "CException.h"
#include "common/core/CProxySettings.h"
#include "common/core/xServerMsgPacket.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xDebug.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/xHandler.h"
#include "corekit/xRandom.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/CCommRemoteClient.h"
#include "corekitcomm/SXPacket.h"
#include "corekitcomm/xComm.h"
#include "xDebuggerOutput.h"

namespace {

// Ids of strings in the main script. String() returns the caller's own text when the script has
// none for an id.
constexpr long kNameString = 20054;
constexpr long kAutoLoginString = 20206;
constexpr long kPrefixString = 20800;
constexpr long kStatusText = 403;
// Used when the main script gives no NETWORKMAXTIMEOUT, or gives 0.
constexpr unsigned long kDefaultLimit = 2000;
constexpr long kFrameTime = 20;
// Passes spent on sending "CashierQuit" before the link is let go.
constexpr long kFlushPasses = 1000;

// Does nothing while there is no active screen, so callers need not check for one.
void Flip(long on)
{
    if (glb && glb->activeScreen)
        glb->activeScreen->SetFlipScreen(on);
}

// Copies the setting into a value of its own, so the result outlives the local CProxySettings in
// Initialize. A setting without a host gives an empty host string.
TCashierProxy Proxy(const TProxySetting& setting)
{
    TCashierProxy proxy;
    proxy.on = setting.use;
    proxy.crypt = setting.crypt;
    proxy.host = setting.host ? *setting.host : std::string();
    proxy.port = setting.port;
    return proxy;
}

} // namespace

// The window manager's default looks as they were before the cashier's scripts loaded. It holds
// plain pointers and frees none of them, so the bitmaps and colours must still exist when Restore
// hands them back.
struct CCashierClientApp::TGuiDefaults {
    CBitmap* caret = nullptr;
    CBitmap* check = nullptr;
    TCntrlColor* frame[4] = {};
    TCntrlColor* titlebar[4] = {};
    TCntrlColor* button[4] = {};
    TCntrlColor* statics[4] = {};
    CBitmap* close[4] = {};
    CBitmap* drop[4] = {};
    CBitmap* up[4] = {};
    CBitmap* down[4] = {};

    void Save(const CWinCtrl& manager)
    {
        caret = manager.m_defaultCaret;
        check = manager.m_defaultCheck;
        for (int i = 0; i < 4; ++i) {
            frame[i] = manager.m_defaultFrame[i];
            titlebar[i] = manager.m_defaultTitlebar[i];
            button[i] = manager.m_defaultButton[i];
            statics[i] = manager.m_defaultStatic[i];
            close[i] = manager.m_defaultClose[i];
            drop[i] = manager.m_defaultDrop[i];
            up[i] = manager.m_defaultArrowUp[i];
            down[i] = manager.m_defaultArrowDown[i];
        }
    }
    void Restore(CWinCtrl& manager) const
    {
        manager.SetDefaultCaret(caret);
        manager.SetDefaultCheck(check);
        manager.SetDefaultFrame(frame[0], frame[1], frame[2], frame[3]);
        manager.SetDefaultTitlebar(titlebar[0], titlebar[1], titlebar[2], titlebar[3]);
        manager.SetDefaultButton(button[0], button[1], button[2], button[3]);
        manager.SetDefaultStatic(statics[0], statics[1], statics[2], statics[3]);
        manager.SetDefaultClose(close[0], close[1], close[2], close[3]);
        manager.SetDefaultDrop(drop[0], drop[1], drop[2], drop[3]);
        manager.SetDefaultArrowUp(up[0], up[1], up[2], up[3]);
        manager.SetDefaultArrowDown(down[0], down[1], down[2], down[3]);
    }
};

// Throws when the communication library does not accept the framework's globals, so no application
// object exists without them.
CCashierClientApp::CCashierClientApp(long logFlag, long count, char** list) : CApplication(count, list)
{
    if (!xCommDllSetGlobals(glb, sglb))
        throw CException("CCashierClientApp::CCashierClientApp()",
                         "Failed to set globals for communication dll [xCommDllSetGlobals()].", __FILE__, __LINE__);
    xStartStdDebug(0);
    xSetDebugLevel(0);
    // Only the framework's own names mean something to the cashier.
    xGetDebugOptions(kCashierDebugOptions, [](const char*, const char*) {});
    xSeedRandomizer(static_cast<long>(xGetTime()));
    m_log = logFlag;
}

CCashierClientApp::~CCashierClientApp()
{
    if (!m_exited)
        Exit();
}

// The fallback covers both a script that is not loaded and a script without that string. The
// result is null only if the caller passes a null fallback.
const char* CCashierClientApp::String(long id, const char* fallback)
{
    const char* text = m_script ? m_script->GetResString(id) : nullptr;
    return text ? text : fallback;
}

long CCashierClientApp::Initialize()
{
    try {
        // Thrown inside the function's own try block, so a second call reports the error and
        // returns 0 while the running application keeps its state.
        if (m_initialized)
            throw CException("CCashierClientApp::Initialize()", "Already initialized", __FILE__, __LINE__);
        AddTimer(kApplicationTimer);
        if (!xReadCashierArguments(GetArgCount(), GetArgList(), m_args))
            throw CException("CCashierClientApp::Initialize()", "Invalid command-line arguments.", __FILE__,
                             __LINE__);
        // The font and the defaults are saved before the script is loaded, because Exit puts them
        // back. If the memory for the defaults is lacking, start-up goes on and Exit restores the
        // font alone.
        m_savedFont = glb && glb->winCtrl ? glb->winCtrl->GetDefaultFont() : nullptr;
        m_savedDefaults.reset(new (std::nothrow) TGuiDefaults());
        if (m_savedDefaults && glb && glb->winCtrl)
            m_savedDefaults->Save(*glb->winCtrl);
        m_script.reset(new (std::nothrow) CResData());
        if (!m_script)
            throw CException("CCashierClientApp::Initialize()", "Out of memory while creating a CResData object.",
                             __FILE__, __LINE__);
        if (!m_script->Load(kCashierMainScript))
            throw CException("CCashierClientApp::Initialize()", "Failed to load resource file", __FILE__, __LINE__);
        m_limit = kDefaultLimit;
        if (m_script->EnterDataChunk()) {
            unsigned long limit = 0;
            m_script->FirstItem();
            // A limit of 0 counts as missing and keeps the default; a value such as 5000 replaces
            // the 2000.
            if (m_script->GetItem("NETWORKMAXTIMEOUT", KULONG, &limit, KEND) && limit > 0)
                m_limit = limit;
            // The hosts on which the cashier server may place the cashier
            // process: the script's list only.
            char hosts[256] = {};
            // Goes back to the first item, so this lookup does not depend on where the one before
            // it stopped.
            m_script->FirstItem();
            if (m_script->GetItem("CASHIERPROCESS_HOSTS", KSTRING, sizeof(hosts), hosts, KEND))
                m_trustedHosts = hosts;
            m_script->ExitDataChunk();
        }
        SetName(String(kNameString, "Cashier"));
        if (glb && glb->activeScreen)
            glb->activeScreen->SetSystemPalette();
        SetMinimumFrameTime(kFrameTime);
        SetUpdateTime(kFrameTime);

        CProxySettings proxies;
        proxies.ParseProxyText(m_args.proxyText.c_str());
        m_serverProxy = Proxy(proxies.Get(EProxyKey::Cashier));
        m_processProxy = Proxy(proxies.Get(EProxyKey::CashierProcess));

        m_login.reset(new (std::nothrow) CCashierLogin(m_args.userName.c_str(), m_args.password.c_str()));
        // The login object keeps the only copy of the password.
        std::fill(m_args.password.begin(), m_args.password.end(), '\0');
        m_args.password.clear();
        if (!m_login)
            throw CException("CCashierClientApp::Initialize()", "Out of memory while creating the login object.",
                             __FILE__, __LINE__);
        m_login->SetScript(m_script.get(), m_limit);
        // The login can take the application's status window down through this call. Capturing
        // this is sound because the application owns the login and Exit frees it.
        m_login->SetOnDialog([this] { CloseStatus(); });
        m_exited = 0;
        m_initialized = 1;
        // A framework debug setting turns logging on even when the constructor was given a log
        // flag of 0.
        if (glb && glb->stdDebug)
            m_log = 1;
        m_state = kStart;
    } catch (CException& failure) {
        failure.Report();
        return 0;
    }
    return 1;
}

long CCashierClientApp::Exit()
{
    // The order matters: the cashier works on the lent node and goes first, the borrowed link and
    // node pointers are dropped before the connection that owns them, and the script goes after
    // the objects that were given a pointer to it.
    CloseStatus();
    if (m_cashier)
        m_cashier->Exit();
    m_cashier.reset();
    m_login.reset();
    m_link = nullptr;
    m_node = nullptr;
    m_connection.reset();
    m_script.reset();
    std::fill(m_args.userName.begin(), m_args.userName.end(), '\0');
    m_args = TCashierArguments{};
    m_serverProxy = TCashierProxy{};
    m_processProxy = TCashierProxy{};
    if (glb && glb->winCtrl) {
        glb->winCtrl->SetDefaultFont(m_savedFont);
        if (m_savedDefaults)
            m_savedDefaults->Restore(*glb->winCtrl);
    }
    m_savedDefaults.reset();
    m_exited = 1;
    m_initialized = 0;
    return 1;
}

// The framework's events are handled before the step, so a click taken in here is already seen by
// the Ticker call that follows.
long CCashierClientApp::Run()
{
    xHandler();
    return Ticker();
}

// --- windows of the application ------------------------------------------------------------

long CCashierClientApp::OpenStatus(long windowId)
{
    // There is one status window at a time, so opening another closes the current one. After a
    // failure m_status is empty and 0 is returned.
    CloseStatus();
    m_status.reset(new (std::nothrow) CDialog());
    if (!m_status || !m_status->Create(m_script.get(), windowId, StatusCallback, 0, this)) {
        m_status.reset();
        return 0;
    }
    return 1;
}

void CCashierClientApp::CloseStatus()
{
    if (m_status)
        m_status->Destroy();
    m_status.reset();
}

void CCashierClientApp::StatusCallback(long type, long windowId, long controlId, long, void* data)
{
    // The pointer is the application itself, passed as this both by OpenStatus and to the
    // connection's status window, so one callback serves them both.
    auto* app = static_cast<CCashierClientApp*>(data);
    if (!app || type != kGuiReleased)
        return;
    if (windowId == kCashierEndWindow && app->m_state == kEndAnswer
        && (controlId == kCashierEndLeave || controlId == kCashierEndStay)) {
        // Only the answer is noted here: 1 to leave, 2 to stay. Ticker closes the window in a
        // later step, so the dialog is not destroyed inside its own callback.
        app->m_endAnswer = controlId == kCashierEndLeave ? 1 : 2;
        return;
    }
    // A close is ignored once the end is under way, since it would otherwise ask the end question
    // again or undo a decision to quit.
    if (controlId == kCashierWindowClose && app->m_state != kEndWindow && app->m_state != kEndAnswer
        && app->m_state != kQuit) {
        // A login on its way gives up at its next pass.
        if (app->m_state == kLogin && app->m_login)
            app->m_login->Cancel();
        app->m_state = kEndWindow;
    }
}

void CCashierClientApp::WaitForBox()
{
    // Keeps the framework running until the box is gone. The caller stands still meanwhile, but
    // callbacks can still arrive and change the state.
    while (IsMessageBoxOpen())
        xHandler();
}

void CCashierClientApp::Disconnected()
{
    Flip(1);
    if (ShowMessageBox("You were disconnected", "Please restart the cashier", 1))
        WaitForBox();
    // Nothing more goes over the lost link: the end window is skipped.
    m_connected = 0;
    m_state = kCashierEnd;
}

void CCashierClientApp::SendQuit()
{
    // The item is only queued here, and the loop below gives the link time to send it. That loop
    // ends when the link is flushed, when its handler fails, or after 1000 passes, so quitting
    // cannot hang on a dead link.
    if (m_node && m_node->SendInit() && m_node->NewItem("CashierQuit", KEND))
        m_node->SendVIVUPacket();
    if (!m_link)
        return;
    for (long pass = 0; pass < kFlushPasses && !m_link->IsFlushed(); ++pass) {
        if (!m_link->NonBlockedHandler())
            break;
        xHandler();
    }
}

// --- the ticker ----------------------------------------------------------------------------

long CCashierClientApp::Ticker()
{
    // The link is served in whatever state the application is in, because its handler comes first
    // in the condition. A failure counts as a disconnect only up to kCashier, which relies on the
    // order of the state values. Disconnected sets kCashierEnd, and the switch below acts on that
    // in the same pass.
    if (m_link && !m_link->NonBlockedHandler() && m_state <= kCashier && m_connected)
        Disconnected();

    switch (m_state) {
    case kStart:
        m_state = kConnect;
        break;
    case kConnect:
        m_connection.reset(new (std::nothrow) CConnection(m_script.get(), m_limit));
        if (!m_connection) {
            xErrorTxt_Func("Out of memory, while creating a connection object.", nullptr, 0);
            m_state = kQuit;
            break;
        }
        m_connection->SetTrustedHosts(m_trustedHosts.c_str());
        m_connection->SetStatusCallback(StatusCallback, this);
        m_state = m_connection->Start(m_args.host.c_str(), m_args.port, m_serverProxy, m_processProxy, m_log)
            ? kConnecting
            : kConnectFailed;
        break;
    case kConnecting:
        // A result of 0 means the connection is still being made, so the state stays and the next
        // pass calls again. Otherwise the attempt is over and IsReady tells whether it succeeded.
        if (m_connection->Connect())
            m_state = m_connection->IsReady() ? kConnected : kConnectFailed;
        break;
    case kConnected:
        m_connection->CloseStatusWindow();
        m_connected = 1;
        m_link = m_connection->GetLink();
        m_node = m_connection->GetNode();
        // Set before the login starts, so pings and server messages that arrive during the login
        // are handled too.
        m_link->SetPacketCallbackRecv(RawReceive);
        m_state = kLogin;
        break;
    case kConnectFailed:
        if (m_connection)
            m_connection->CloseStatusWindow();
        m_state = kQuit;
        break;
    case kLogin:
        if (m_args.autoLogin && OpenStatus(kCashierStatusWindow))
            m_status->PutText(kStatusText, String(kAutoLoginString, ""));
        {
            // The login runs to its end within this one call. Window events handled meanwhile can
            // change m_state through StatusCallback, so the state is looked at again afterwards.
            const long loggedIn = m_login->Login(m_link, m_node);
            CloseStatus();
            // A cancel of the status window during the login stands.
            m_state = m_state == kEndWindow ? kEndWindow : (loggedIn ? kLoggedIn : kQuit);
        }
        break;
    case kLoggedIn:
        m_state = kMakeCashier;
        break;
    case kMakeCashier:
        m_cashier.reset(new (std::nothrow) CCashierClient());
        xHandler();
        if (!m_cashier) {
            ShowMessageBox("Error", "Failed to create the cashier", 0);
            m_state = kQuit;
            break;
        }
        m_state = m_cashier->Init(kCashierScript, m_node, m_login->GetPlayerId(),
                                  m_link ? String(kPrefixString, "") : "")
            ? kCashier
            : kQuit;
        break;
    case kCashier:
        // The end window's stay answer also leads to this state, and by then the cashier may be
        // gone or never made; the end window then comes up again. After a mere window close the
        // cashier still exists and simply goes on.
        if (!m_cashier)
            m_state = kEndWindow;
        else if (!m_cashier->Ticker())
            m_state = kCashierEnd;
        break;
    case kCashierEnd:
        if (m_cashier)
            m_cashier->Exit();
        m_cashier.reset();
        m_state = kEndWindow;
        break;
    case kEndWindow:
        // An answer left from an earlier end window must not count for this one. Without a
        // connection, or when the window cannot be opened, the application quits without asking.
        m_endAnswer = 0;
        m_state = m_connected && OpenStatus(kCashierEndWindow) ? kEndAnswer : kQuit;
        break;
    case kEndAnswer:
        if (!m_endAnswer)
            break;
        CloseStatus();
        m_state = m_endAnswer == 1 ? kQuit : kCashier;
        m_endAnswer = 0;
        // Done for both answers, so a quit request still noted in the framework does not outlive a
        // decision to stay.
        xSetUserWantToQuit(0);
        break;
    case kQuit:
        xHandler();
        SendQuit();
        return 0;
    default:
        break;
    }
    return 1;
}

// --- raw packets of the link --------------------------------------------------------------

long CCashierClientApp::RawReceive(SXPacket* packet, SXPacketCNode*, long* keep)
{
    // The packet is left to the normal receive path unless it is recognised below, where keep
    // becomes 0. The return value is 1 in all cases.
    if (keep)
        *keep = 1;
    if (!packet || packet->GetPacketType() != kCommPacketRaw)
        return 1;
    const long size = packet->GetPacketSize();
    // This check must come before the subtraction: the length is unsigned, so a packet shorter
    // than the header would give a huge value. A packet of exactly the header's size gives length
    // 0.
    if (size < static_cast<long>(kCommHeaderSize))
        return 1;
    const uint8_t* data = packet->GetData();
    const size_t length = static_cast<size_t>(size) - kCommHeaderSize;
    // The callback is static and gets no user pointer, so it finds the application through the
    // framework's single instance.
    auto* app = static_cast<CCashierClientApp*>(CApplication::Instance());
    if (xIsRawPing(data, length)) {
        if (app && app->m_link)
            app->m_link->SendRawData(kRawPing, kRawPingLength);
        xDebuggerOutput("PingPong!\n");
        if (keep)
            *keep = 0;
        return 1;
    }
    if (app && xIsServerMsg(data, length)) {
        TServerMsg& record = app->ServerMsg();
        xPutServerMsgText(record, xReadServerMsg(data, length));
        // Set after the text is in place, so a record marked pending already holds its message.
        record.pending = 1;
        if (keep)
            *keep = 0;
    }
    return 1;
}
