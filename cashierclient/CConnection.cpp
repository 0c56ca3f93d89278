/*
 * Takes the cashier from a host name to a ready node as a state machine, one step per call of
 * Connect. Start stores the settings and makes the first link; Connect then asks that server for
 * the address of a process, replaces the link by one to that address, measures a ping and creates
 * the node. m_link holds whichever link is in use at the moment, and m_counter serves both the
 * time limits and the pauses. A step that fails leads to kFailed, and CloseStatusWindow then tells
 * the player.
 */
#include "CConnection.h"

#include <cstring>
#include <new>

#include "CApplication.h"
#include "CException.h"
#include "common/core/xConnectAnswers.h"
#include "common/options/CCountryList.h"
#include "corekit/CErrorBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/CCommRemoteClient.h"
#include "corekitcomm/SXPacket.h"
#include "CWideClock.h"

namespace {

constexpr long kConnectingString = 20200;
constexpr long kAskingString = 20201;
constexpr long kCheckingString = 20202;
constexpr long kFailedTitleString = 20203;
constexpr long kFailedString = 20204;
constexpr long kReachingString = 20205;

const char* const kLogFile = "cashier.log";
const char* const kNodeLogFile = "cashiernode.log";
const char* const kNodeName = "CashierCommNode";
const char* const kAddressWord = "CashierServer";
const char* const kPlainWarning = "\nWarning!\nServer is telling client to use nonencrypted connection, ignoring.\n";

// The clock of the ping's round trip.
CWideClock& PingClock()
{
    // Made at the first ping, so its readings start near zero; only the difference between two
    // readings has a meaning.
    static CWideClock clock;
    return clock;
}

// Raises the failure of a set-up step of the given method.
[[noreturn]] void Raise(const char* method, const char* message, long line)
{
    // __FILE__ can stand here because the callers are in the same file, but the line has to come
    // from the caller, or each report would name this one.
    throw CException(method, message, __FILE__, line);
}

long Report(const CException& failure)
{
    // This result becomes the return value of the failed set-up method, so the callers' tests
    // count on it being zero.
    return xErrorTxt_Func(failure.GetMessage(), failure.GetSourceFile(), failure.GetLine());
}

} // namespace

CConnection::CConnection(CResData* script, unsigned long limit) : m_script(script), m_limit(limit) { }

CConnection::~CConnection()
{
    // The node goes before the link. Left to the members' own destruction the order would be the
    // reverse, because m_link is declared after m_node.
    if (m_window)
        m_window->Destroy();
    m_window.reset();
    DropNode();
    CloseLink();
}

void CConnection::DropNode()
{
    // The country list may still wait for an answer on the node.
    CCountryList::Forget(m_node.get());
    m_node.reset();
}

void CConnection::CloseLink()
{
    // What waits to be sent gets its chance; what still arrives is dropped.
    xConnectCloseLink(m_link);
}

long CConnection::Start(const char* host, long port, const TCashierProxy& serverProxy,
    const TCashierProxy& processProxy, long logFlag)
{
    m_host = host ? host : "";
    m_port = port;
    m_serverProxy = serverProxy;
    m_processProxy = processProxy;
    m_log = logFlag;
    m_state = kStart;
    m_counter = 0;
    m_window.reset(new (std::nothrow) CDialog());
    // The status window is optional: if it can't be made, the pointer is emptied and the
    // connection goes on without it. That is why later uses test m_window first.
    if (m_window && m_window->Create(m_script, kCashierStatusWindow, m_statusCallback, 0, m_statusData))
        m_window->PutText(kCashierStatusText, "");
    else
        m_window.reset();
    return CreateConnection();
}

long CConnection::CreateConnection()
{
    const char* method = "CConnection::CreateConnection()";
    try {
        m_link.reset(new (std::nothrow) CCommRemoteClient());
        if (!m_link)
            Raise(method, "Out of memory, while creating a CCommRemoteClient object.", __LINE__);
        CCommRemoteClient& link = *m_link;
        if (!link.SetLogFileName(kLogFile))
            Raise(method, "Failed to set log file name.", __LINE__);
        link.SetLog(m_log);
        if (!xConnectServerAddress(m_host, m_port) || !link.SetRemoteLocation(m_host.c_str(), m_port))
            Raise(method, "Failed to set remote location.", __LINE__);
        link.SetInAckMode(0);
        link.SetOutAckMode(0);
        link.SetPacketTypes(1, 0);
        if (!link.SetObjName("CashierClientToServer"))
            Raise(method, "Failed to set object name.", __LINE__);
        if (m_serverProxy.on) {
            link.SetProxy(m_serverProxy.host.c_str(), static_cast<unsigned short>(m_serverProxy.port));
            if (m_serverProxy.crypt && !link.SetEncryption(1))
                Raise(method, "Failed to set encryption.", __LINE__);
        }
        if (!link.Startup())
            Raise(method, "Failed to start communication object.", __LINE__);
        if (!link.Connect())
            Raise(method, "Failed to connect.", __LINE__);
    } catch (const CException& failure) {
        // m_state is still kStart here. With the link gone, the check at the top of Connect turns
        // a further call into kFailed instead of using a null link.
        m_link.reset();
        return Report(failure);
    }
    return 1;
}

// Needs a link in m_link and the process's host and port already stored. The first link is closed
// before its successor is made. A failure after that leaves the half-prepared link in m_link;
// Connect then sets kFailed, and the link is closed with the connection.
long CConnection::CreateProcessLink()
{
    m_link->Disconnect();
    m_link.reset(new (std::nothrow) CCommRemoteClient());
    if (!m_link)
        return 0;
    CCommRemoteClient& link = *m_link;
    if (!link.SetRemoteLocation(m_processHost.c_str(), m_processPort))
        return xErrorTxt_Func("CConnect::Connect() : Unable to set remote internet location.", nullptr, 0);
    if (m_processProxy.on)
        link.SetProxy(m_processProxy.host.c_str(), static_cast<unsigned short>(m_processProxy.port));
    if (!link.SetObjName("CashierClientToProcess"))
        return xErrorTxt_Func("CConnect::Connect() : Unable to set object name.", nullptr, 0);
    link.SetPacketTypes(1, 1);
    if (!link.SetLogFileName(kLogFile))
        return xErrorTxt_Func("CConnection::Connect() : Unable to set logfile name.", nullptr, 0);
    link.SetLog(m_log);
    // Only a report: its result is ignored and the set-up goes on to the encryption below.
    if (m_processProxy.on && !m_processProxy.crypt)
        xErrorTxt_Func(kPlainWarning, nullptr, 0);
    // The link is encrypted whatever the server asks for.
    if (!link.SetEncryption(1))
        return xErrorTxt_Func("CConnect::Connect() : Unable to set encryption.", nullptr, 0);
    if (!link.Startup())
        return xErrorTxt_Func("CConnect::Connect() : (cashierprocess connection) Unable to call Startup.", nullptr, 0);
    if (!link.Connect())
        return xErrorTxt_Func("CConnect::Connect() : (cashierprocess connection) Unable to call Connect.", nullptr, 0);
    return 1;
}

long CConnection::CreateNode()
{
    const char* method = "CConnection::CreateNode";
    try {
        m_node.reset(new (std::nothrow) CCommNode());
        if (!m_node)
            Raise(method, "Out of memory, while creating a CCommNode object.", __LINE__);
        CCommNode& node = *m_node;
        if (!node.SetLogFileName(kNodeLogFile))
            Raise(method, "Failed to set communication node log file name.", __LINE__);
        node.SetLog(m_log);
        node.SetId(static_cast<unsigned long>(m_processPort));
        if (!node.SetName(kNodeName))
            Raise(method, "Failed to set communication node name", __LINE__);
        if (!node.SetObjName("CashierCommObjNode"))
            Raise(method, "Failed to set communication node object name.", __LINE__);
        if (!node.InitCommNode(kCommClientEnd))
            Raise(method, "Failed to initialize communication node.", __LINE__);
        // A search that reaches the end goes on from the first item.
        node.GetRecvKCBL()->RestartMode(1);
    } catch (const CException& failure) {
        // Drops a partly prepared node, so that GetNode gives either a node whose set-up went
        // through or null.
        DropNode();
        return Report(failure);
    }
    return 1;
}

long CConnection::LinkState()
{
    return xConnectLinkState(*m_link);
}

bool CConnection::PollAnswer(std::string& text)
{
    return xConnectPollAnswer(*m_link, text);
}

long CConnection::SendText(const char* text)
{
    return xConnectSendText(*m_link, text);
}

void CConnection::SetStatus(long stringId)
{
    // Restarting the count is part of setting a status, with or without a window. Several states
    // rely on it for a fresh wait or pause, so removing a status text would also change their
    // timing.
    m_counter = 0;
    if (m_window && m_script)
        m_window->PutText(kCashierStatusText, m_script->GetResString(stringId));
}

long CConnection::CloseStatusWindow()
{
    // The status window goes first, whatever the outcome, so that it doesn't stand beside the
    // failure box.
    if (m_window)
        m_window->Destroy();
    m_window.reset();
    if (m_state == kReady)
        return 1;
    CApplication* application = CApplication::Instance();
    const char* title = m_script ? m_script->GetResString(kFailedTitleString) : nullptr;
    const char* text = m_script ? m_script->GetResString(kFailedString) : nullptr;
    // The box is made modal by running main-loop passes until it closes, so this method returns
    // only after the player has answered. Without an application, or if the box can't be shown, it
    // returns 0 at once.
    if (application && application->ShowMessageBox(title ? title : "", text ? text : "", 0))
        while (application->IsMessageBoxOpen())
            xHandler();
    return 0;
}

void CConnection::AwaitLink(long next)
{
    // Passes spent connecting count towards the pause, because both use m_counter. Starting from
    // 0, a link that is open at once moves on at the 32nd pass (values 0 to 30 are not above 30,
    // 31 is); one that needed 40 passes moves on at the first pass that finds it open.
    switch (LinkState()) {
    case 1:
        if (Paused())
            m_state = next;
        break;
    case 2:
        if (Waited())
            Fail();
        break;
    default:
        Fail();
        break;
    }
}

long CConnection::Connect()
{
    // Covers a first link that could not be made. The states below dereference m_link without a
    // test of their own.
    if (!m_link && m_state < kFailed)
        Fail();
    std::string answer;
    switch (m_state) {
    case kStart:
        SetStatus(kConnectingString);
        m_state = kWaitServer;
        break;
    case kWaitServer:
        AwaitLink(kSendMayEnter);
        break;
    case kSendMayEnter:
        if (!SendText("MayEnter")) {
            Fail();
            break;
        }
        m_counter = 0;
        m_state = kWaitAdmission;
        break;
    case kWaitAdmission:
        if (PollAnswer(answer)) {
            // The refusal's own text is not shown.
            std::string refusal;
            // The first answer decides: whatever does not admit the cashier fails the connection
            // at once, without using up the rest of the wait.
            if (xConnectParseAdmission(answer, refusal))
                m_state = kRequestProcess;
            else
                Fail();
        } else if (Waited()) {
            Fail();
        }
        break;
    case kRequestProcess:
        SetStatus(kAskingString);
        m_state = SendText("RequestCashierServer") ? kWaitProcess : kFailed;
        break;
    case kWaitProcess: {
        std::string host;
        long port = 0;
        // Unlike the admission, an answer that doesn't parse counts as no answer: the state stays
        // and the pass is counted towards the limit.
        if (PollAnswer(answer) && xConnectParseServerAddress(answer, kAddressWord, host, port)) {
            // The host is checked before it is stored or connected to, so an unlisted name never
            // reaches CreateProcessLink.
            if (!xConnectTrustedHost(host, "", m_trustedHosts)) {
                xErrorTxt_Func("CConnection::Connect() : The cashier server named a cashier process on a host that is "
                               "not trusted.",
                    nullptr, 0);
                Fail();
                break;
            }
            m_processHost = host;
            m_processPort = port;
            if (!CreateProcessLink()) {
                Fail();
                break;
            }
            SetStatus(kReachingString);
            m_state = kPauseProcess;
        } else if (Waited()) {
            Fail();
        }
        break;
    }
    case kPauseProcess:
        if (Paused()) {
            // Without this the passes of the pause would be taken off the time the link has to
            // open. With a limit of 2000, the values 0 to 2000 are still waited through and 2001
            // fails.
            m_counter = 0;
            m_state = kWaitProcessLink;
        }
        break;
    case kWaitProcessLink:
        AwaitLink(kSendPing);
        break;
    case kSendPing:
        SetStatus(kCheckingString);
        // Read before sending, so that the time of the send itself is part of the round trip.
        m_pingStart = PingClock().Now();
        m_state = SendText("PingPong") ? kWaitPing : kFailed;
        break;
    case kWaitPing:
        if (PollAnswer(answer) && xConnectParsePing(answer)) {
            // Answers are polled once per pass, so the measured time includes the wait for the
            // pass that finds the answer.
            m_pingTime = PingClock().Now() - m_pingStart;
            m_state = kPausePing;
        } else if (Waited()) {
            Fail();
        }
        break;
    case kPausePing:
        if (Paused())
            m_state = kRequestNode;
        break;
    case kRequestNode:
        // The node is created only if the request could be sent; if either fails, the connection
        // fails.
        m_state = SendText("RequestNode") && CreateNode() ? kPauseNode : kFailed;
        break;
    case kPauseNode:
        if (Paused())
            m_state = kReady;
        break;
    default:
        break;
    }
    // Relies on kFailed and kReady being the two highest states; a new working state must get a
    // lower value.
    return m_state >= kFailed ? 1 : 0;
}
