/*
 * Brings the client from the casino server to its user process and builds the information node.
 * Start stores the settings, opens the casino link and then calls Step once per loop pass until
 * m_state reaches kFailed or kReady. Step asks the casino for admission and for a user process,
 * replaces the link with one to that process, checks it with a ping and requests the node. One
 * member, m_link, serves both connections in turn, so the helpers talk to whichever is current.
 * Failures met in Step go through Fail, while a user-process link that cannot be set up raises
 * m_setupFailed.
 */
#include "CConnect.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "CMainClient.h"
#include "common/options/CCountryList.h"
#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xWorkFolder.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/CCommRemoteClient.h"
#include "xClientSystem.h"
#include "common/core/xConnectAnswers.h"

namespace {

constexpr long kConnectingString = 10200;
constexpr long kAskingString = 10201;
constexpr long kCheckingString = 10202;
constexpr long kFailedTitleString = 10203;
constexpr long kFailedString = 10204;
constexpr long kReachingString = 10205;

const char* const kForgedAddress =
    "The casino server named a user process on a host it may not send you to. The connection was refused.";
const char* const kPlainWarning = "\nWarning!\nServer is telling client to use nonencrypted connection, ignoring.\n";

// Passes the text as an argument, so a percent sign in it is not read as a format, and lets
// callers record an error and return failure in one statement.
long Error(const char* text)
{
    return xErrorf("%s", text);
}

} // namespace

CConnect::CConnect() = default;

CConnect::~CConnect()
{
    if (m_window)
        m_window->Destroy();
    m_window.reset();
    DropNode();
    CloseLink();
}

// The country list is told first, while the pointer still names a living node; after the reset
// there would be nothing left to pass.
void CConnect::DropNode()
{
    CCountryList::Forget(m_node.get());
    m_node.reset();
}

void CConnect::CloseLink()
{
    // What waits to be sent gets its chance; answers still arriving are
    // dropped.
    xConnectCloseLink(m_link);
}

// Everything is configured before Startup and Connect. A result of 1 does not mean that the casino
// has answered: Step still waits for the link state in kWaitCasino. After a 0 the link object
// stays in m_link until the next Start or the destructor replaces or closes it.
long CConnect::CreateCasinoLink()
{
    m_link.reset(new (std::nothrow) CCommRemoteClient());
    if (!m_link)
        return Error("CConnect::CreateMyConnection: (casinoserver connection) Startup failed.");
    CCommRemoteClient& link = *m_link;
    if (!link.SetLogFileName("COMM.LOG"))
        return Error("CConnect::CreateMyConnection: (casinoserver connection) SetLogFileName failed.");
    link.SetLog(0);
    if (!link.SetRemoteLocation(m_casinoHost.c_str(), m_casinoPort))
        return Error("CConnect::CreateMyConnection: (casinoserver connection) SetRemoteLocation failed.");
    link.SetInAckMode(0);
    link.SetOutAckMode(0);
    link.SetPacketTypes(1, 0);
    if (!link.SetObjName("ClientCommToServer"))
        return Error("CConnect::CreateMyConnection: (casinoserver connection) SetObjName failed.");
    if (m_casinoProxy == 1) {
        link.SetProxy(m_casinoProxyHost.c_str(), static_cast<unsigned short>(m_casinoProxyPort));
        if (m_casinoCrypt == 1 && !link.SetEncryption(1))
            return Error("CConnect::CreateMyConnection: Unable to set encryption.");
    }
    if (!link.Startup())
        return Error("CConnect::CreateMyConnection: (casinoserver connection) Startup failed.");
    if (!link.Connect())
        return Error("CConnect::CreateMyConnection: (casinoserver connection) Connect failed.");
    return 1;
}

// Drops the casino link and puts the user-process link in its place, so nothing more can be asked
// of the casino afterwards. There are two ways to fail: without memory it sets kFailed and returns
// 1, which leads to Start's message box; a refused setup call returns 0, which makes Start end
// without the box.
long CConnect::CreateUserProcessLink()
{
    m_link->Disconnect();
    m_link.reset(new (std::nothrow) CCommRemoteClient());
    if (!m_link) {
        m_state = kFailed;
        return 1;
    }
    CCommRemoteClient& link = *m_link;
    if (!link.SetRemoteLocation(m_upHost.c_str(), m_upPort))
        return Error("CConnect::Start: Unable to set remote internet location.");
    if (m_upProxy == 1)
        link.SetProxy(m_upProxyHost.c_str(), static_cast<unsigned short>(m_upProxyPort));
    if (!link.SetObjName("ClientCommToUserProcess"))
        return Error("CConnect::Start: Unable to set object name.");
    link.SetPacketTypes(1, 1);
    if (!link.SetLogFileName("COMM2.LOG"))
        return Error("CConnect::Start: Unable to set logfile name.");
    link.SetLog(0);
    // The warning is only recorded; its result is ignored and the setup goes on.
    if (m_upProxy == 1 && m_upCrypt == 0)
        Error(kPlainWarning);
    // The link is encrypted whatever the server asks for.
    if (!link.SetEncryption(1))
        return Error("CConnect::Start: Unable to set encryption.");
    if (!link.Startup())
        return Error("CConnect::Start: (userprocess connection) Unable to call Startup.");
    if (!link.Connect())
        return Error("CConnect::Start: (userprocess connection) Unable to call Connect.");
    return 1;
}

// On failure a partly set up node can remain in m_node, so the caller must drop it. The node takes
// the user process's port as its id.
long CConnect::CreateNode()
{
    m_node.reset(new (std::nothrow) CCommNode());
    if (!m_node)
        return 0;
    CCommNode& node = *m_node;
    if (!node.SetLogFileName("INFONODE.LOG"))
        return Error("CConnect::CreateMyNode: (casinoserver connection) SetLogFileName failed.");
    node.SetLog(m_nodeLog);
    node.SetId(static_cast<unsigned long>(m_upPort));
    if (!node.SetName("InfoNode"))
        return Error("CConnect::CreateMyNode: (casinoserver connection) SetName failed.");
    if (!node.SetObjName("ClientInfoNode"))
        return Error("CConnect::CreateMyNode: (casinoserver connection) SetObjName failed.");
    if (!node.InitCommNode(3))
        return Error("CConnect::CreateMyNode: (casinoserver connection) InitCommNode failed.");
    node.GetRecvKCBL()->RestartMode(1);
    return 1;
}

// This and the two helpers below use m_link without a null check. That holds because Start enters
// its loop only with a link, and a failed replacement sets kFailed, which ends the loop before the
// next Step.
long CConnect::LinkState()
{
    return xConnectLinkState(*m_link);
}

bool CConnect::PollAnswer(std::string& text)
{
    return xConnectPollAnswer(*m_link, text);
}

long CConnect::SendText(const char* text)
{
    return xConnectSendText(*m_link, text);
}

// Does nothing visible without a window, since the connection also runs when the window could not
// be built.
void CConnect::SetStatus(long stringId)
{
    CResData* script = ClientScript();
    const char* text = script ? script->GetResString(stringId) : nullptr;
    if (m_window)
        m_window->PutText(kConnectStatus, text);
}

// A non-null text, even an empty one, counts as a refusal and is what the player reads. Null means
// that no reason was given: Start then shows the general text and writes the details to the log.
// Step may go on running after this call, so its cases break right away.
void CConnect::Fail(const char* refusal)
{
    if (refusal) {
        m_refusal = refusal;
        m_hasRefusal = true;
    }
    m_state = kFailed;
}

// Blocks until the connection is ready or has failed. Null strings become empty ones, and the
// refusal, flags, state and pass count are reset, so an earlier run's outcome does not leak into
// this one. It returns 1 when ready; 0 comes with a message box after a failed exchange, but
// without one when a link could not be set up.
int CConnect::Start(const char* casinoHost, long casinoPort, long casinoProxy, long casinoCrypt,
                    const char* casinoProxyHost, long casinoProxyPort, long upProxy, long upCrypt,
                    const char* upProxyHost, long upProxyPort, long nodeLog)
{
    m_casinoHost = casinoHost ? casinoHost : "";
    m_casinoPort = casinoPort;
    m_casinoProxy = casinoProxy;
    m_casinoCrypt = casinoCrypt;
    m_casinoProxyHost = casinoProxyHost ? casinoProxyHost : "";
    m_casinoProxyPort = casinoProxyPort;
    m_upProxy = upProxy;
    m_upCrypt = upCrypt;
    m_upProxyHost = upProxyHost ? upProxyHost : "";
    m_upProxyPort = upProxyPort;
    m_nodeLog = nodeLog;
    m_refusal.clear();
    m_hasRefusal = false;
    m_setupFailed = false;
    m_state = kStart;
    m_passes = 0;

    m_window.reset(new (std::nothrow) CDialog());
    if (m_window && m_window->Create(ClientScript(), kConnectWindow, nullptr, 0, nullptr))
        SetStatus(0);
    else
        m_window.reset();
    if (!CreateCasinoLink()) {
        if (m_window)
            m_window->Destroy();
        m_window.reset();
        return 0;
    }

    // The order of the state values matters: each working state must lie below kFailed and kReady
    // must not, or the loop would stop early or run on after success.
    while (m_state < kFailed) {
        xHandler();
        ++m_passes;
        Step();
        if (m_setupFailed) {
            if (m_window)
                m_window->Destroy();
            m_window.reset();
            return 0;
        }
    }
    if (m_window)
        m_window->Destroy();
    m_window.reset();
    if (m_state == kReady)
        return 1;

    // The box says only that the casino cannot be reached; the terminal and
    // the program's log keep why (an address that does not answer, a
    // certificate that is not trusted, ...).
    if (!m_hasRefusal) {
        // The link's own message is preferred, then the program's current error, and "no answer"
        // when both are empty.
        std::string why = m_link ? m_link->GetErrorMessage() : "";
        if (why.empty()) {
            char text[kErrorTextSize] = {};
            if (glb && glb->error.CreateErrorString(text, sizeof(text)))
                why = text;
        }
        const std::string line = "The casino at " + m_casinoHost + ":" + std::to_string(m_casinoPort)
                                 + " cannot be reached: " + (why.empty() ? "no answer" : why);
        std::fprintf(stderr, "%s\n", line.c_str());
        xWriteProgramLog(line.c_str());
    }
    CResData* script = ClientScript();
    const char* title = script ? script->GetResString(kFailedTitleString) : nullptr;
    const char* text = m_hasRefusal ? m_refusal.c_str() : (script ? script->GetResString(kFailedString) : nullptr);
    if (ClientMessageBox(title ? title : "", text ? text : "", 0))
        while (ClientMessageBoxOpen() && !xDoUserWantToQuit())
            xHandler();
    return 0;
}

// Does the work of one pass and never waits inside, so xHandler keeps running between calls. Waits
// are measured with Count() against a number of passes, and m_counter is set to 0 where a new
// measurement starts.
void CConnect::Step()
{
    const long limit = static_cast<long>(ClientValues().networkMaxTimeout);
    std::string answer;
    switch (m_state) {
    case kStart:
        SetStatus(kConnectingString);
        m_counter = 0;
        m_state = kWaitCasino;
        break;
    case kWaitCasino:
        // State 1 goes on after a short pause, 2 waits up to the limit, and any other value fails
        // at once. Both waits share one counter, so passes spent in state 2 also count towards the
        // pause.
        switch (LinkState()) {
        case 1:
            if (Count() > kPausePasses)
                m_state = kSendMayEnter;
            break;
        case 2:
            if (Count() > limit)
                Fail(nullptr);
            break;
        default:
            Fail(nullptr);
            break;
        }
        break;
    case kSendMayEnter:
        if (!SendText("MayEnter")) {
            Fail(nullptr);
            break;
        }
        m_counter = 0;
        m_state = kWaitAdmission;
        [[fallthrough]];
    case kWaitAdmission:
        // The limit is tested before the answer is polled, so an answer arriving in the pass that
        // exceeds it is no longer read.
        if (Count() > limit) {
            Fail(nullptr);
            break;
        }
        if (PollAnswer(answer)) {
            std::string refusal;
            if (xConnectParseAdmission(answer, refusal))
                m_state = kRequestUserProcess;
            else
                Fail(refusal.c_str());
        }
        break;
    case kRequestUserProcess:
        SetStatus(kAskingString);
        m_counter = 0;
        if (!SendText("RequestUserProcess")) {
            Fail(nullptr);
            break;
        }
        m_state = kWaitUserProcess;
        break;
    case kWaitUserProcess: {
        std::string host;
        long port = 0;
        // An answer that does not parse is dropped and the wait goes on, counted like a pass
        // without an answer.
        if (PollAnswer(answer) && xConnectParseUserProcess(answer, host, port)) {
            // The named host is compared with the casino's host and the trusted list before it is
            // stored or contacted; a host that fails the test ends the attempt with its own text.
            if (!xConnectTrustedHost(host, m_casinoHost, m_trustedHosts)) {
                Fail(kForgedAddress);
                break;
            }
            m_upHost = host;
            m_upPort = port;
            if (!CreateUserProcessLink()) {
                m_setupFailed = true;
                break;
            }
            // Covers the case without memory, where the call returned 1 but set kFailed; going on
            // would overwrite that state with kPauseUserProcess.
            if (m_state == kFailed)
                break;
            SetStatus(kReachingString);
            m_counter = 0;
            m_state = kPauseUserProcess;
        } else if (Count() == limit) {
            Fail(nullptr);
        }
        break;
    }
    case kPauseUserProcess:
        if (Count() > kPausePasses)
            m_state = kWaitUserProcessLink;
        break;
    case kWaitUserProcessLink:
        switch (LinkState()) {
        case 1:
            // The counter still runs from the pause before this state, so a link that is already
            // up passes this test on the first try.
            if (Count() > kPausePasses)
                m_state = kSendPing;
            break;
        case 2:
            if (Count() == limit)
                Fail(nullptr);
            break;
        default:
            Fail(nullptr);
            break;
        }
        break;
    case kSendPing:
        SetStatus(kCheckingString);
        m_counter = 0;
        if (!SendText("PingPong")) {
            Fail(nullptr);
            break;
        }
        m_state = kWaitPing;
        break;
    case kWaitPing:
        if (PollAnswer(answer) && xConnectParsePing(answer))
            m_state = kPausePing;
        else if (Count() == limit)
            Fail(nullptr);
        break;
    // The pause is counted from the sending of the ping, because m_counter is not reset when the
    // answer arrives. A slow answer may have used it up already.
    case kPausePing:
        if (Count() > kPausePasses)
            m_state = kRequestNode;
        break;
    case kRequestNode:
        if (!SendText("RequestNode")) {
            Fail(nullptr);
            break;
        }
        // The request goes out before the node is built. If building fails, the partial node is
        // dropped at once, so a failed attempt leaves none behind.
        if (!CreateNode()) {
            DropNode();
            Fail(nullptr);
            break;
        }
        m_state = kPauseNode;
        break;
    case kPauseNode:
        if (Count() > kPausePasses)
            m_state = kReady;
        break;
    default:
        break;
    }
}
