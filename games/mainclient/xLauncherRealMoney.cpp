/*
 * Takes the player from the launcher window to the real-money servers, one launcher state at a
 * time. LauncherRealMoneyStep picks the work by that state: the network check leads to the license
 * window or straight to the start, and the start obtains the casino, chat and cashier addresses
 * and stores them in the client. The license window is joined to this only through the license
 * answer, which LauncherLicenseEvent writes and a later step reads. A failed or declined attempt
 * shows the launcher window again and sets state 1. The remaining functions build the updater's
 * text and write the license out as an HTML page.
 */
#include "xLauncherRealMoney.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CMainClient.h"
#include "common/info/CInfoConnection.h"
#include "common/info/CRealMode.h"
#include "common/info/CRealModeWindows.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CFile.h"
#include "corekit/ansi/xShell.h"
#include "corekit/ansi/xWorkFolder.h"
#include "corekit/ansi/xSystem.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CMultiEdit.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "xClientSystem.h"

namespace {

// Decides only whether a machine without a network address gets a message; the start goes on
// either way.
bool s_autoStarted = false;

constexpr const char* kHtmlHead = "<HTML>\n<HEAD>\n<TITLE>\nLicense agreement\n</TITLE>\n</HEAD>\n<BODY>\n";
constexpr const char* kHtmlTail = "</BODY>\n</HTML>";

void ShowLauncher(CMainClient& client)
{
    if (CDialog* launcher = client.GetLauncherWindow())
        launcher->ShowWindow();
}

// A host word of a server answer: letters, digits, dots, dashes and colons,
// as the command line's host words are.
bool HostWord(const char* host)
{
    // An empty word is refused, and so is one longer than 51 characters.
    if (!host || !host[0] || std::strlen(host) > 51)
        return false;
    for (const char* p = host; *p; ++p)
        if (!(std::isalnum(static_cast<unsigned char>(*p)) || *p == '.' || *p == '-' || *p == ':'))
            return false;
    return true;
}

// Returns 0 for every unusable port, so callers need no separate error flag. The limit of five
// digits keeps the number small enough for atol: "65536" passes the digit test and is then refused
// by the range, while "00080" gives 80.
long PortWord(const char* port)
{
    if (!port || !port[0] || std::strlen(port) > 5)
        return 0;
    for (const char* p = port; *p; ++p)
        if (!std::isdigit(static_cast<unsigned char>(*p)))
            return 0;
    const long value = std::atol(port);
    return value > 0 && value <= 65535 ? value : 0;
}

// State 6: the connection check, then the license or the start.
long NetworkCheck(CMainClient& client)
{
    if (CDialog* launcher = client.GetLauncherWindow())
        launcher->HideWindow();
    // Nothing dials a line here: a machine without a network address is told
    // so when the start came from the command line; the start goes on.
    if (!xMachineIsConnected() && s_autoStarted) {
        // The script or either of its strings may be absent; the built-in English texts then take
        // their place.
        CResData* script = ClientScript();
        const char* title = script ? script->GetResString(kNoConnectionTitleString) : nullptr;
        const char* text = script ? script->GetResString(kNoConnectionTextString) : nullptr;
        // The loop keeps the client's handler running until the box is closed or the player wants
        // to quit; without it the start would go on behind the open box.
        if (ClientMessageBox(title ? title : "INFORMATION",
                text ? text : "You need to be connected to the internet to continue.", 0))
            while (ClientMessageBoxOpen() && !xDoUserWantToQuit())
                xHandler();
    }
    if (!client.GetShowLicense()) {
        client.SetLauncherState(kLauncherRealMoneyStart);
        return 1;
    }
    if (!client.OpenLicenseWindow()) {
        static char title[] = "Error";
        static char text[] = "Unable to open license dialog";
        xMessageBox(title, text, 0);
        client.SetLauncherState(1);
        ShowLauncher(client);
        return 1;
    }
    // The answer must be cleared before the state that polls it is entered. A 2 left from an
    // earlier decline would otherwise close the new window on the next step.
    client.SetLicenseAnswer(0);
    client.SetLauncherState(kLauncherLicenseOpen);
    return 1;
}

// State 8: the real-money start and the hand-over.
long RealMoneyStart(CMainClient& client)
{
    // The start's request and download dialogs live in a script of their
    // own; without them it could show nothing and would fail unseen.
    CResData dialogs;
    if (!dialogs.Load(kRealModeScript)) {
        xReportUnloadable(kRealModeScript);
        static char title[] = "Error";
        std::string text = std::string("The real-money start cannot show its windows: ") + kRealModeScript
                           + " cannot be loaded.";
        xMessageBox(title, text.data(), 0);
        ShowLauncher(client);
        client.SetLauncherState(1);
        return 1;
    }
    // Each object is handed a pointer to the one before it, so the order of declaration matters:
    // start is destroyed first, then windows, then dialogs.
    CRealModeWindows windows(&dialogs);
    CRealMode start(&windows);
    if (!start.Start(client.GetSoundOn() ? client.FindSample(kSampleClick) : nullptr)) {
        ShowLauncher(client);
        client.SetLauncherState(1);
        return 1;
    }
    CInfoConnection& info = start.GetInfoConnection();
    const char* hosts[] = { info.GetCasinoIp(), info.GetChatIp(), info.GetCashierIp() };
    const long ports[] = { PortWord(info.GetCasinoPort()), PortWord(info.GetChatPort()),
        PortWord(info.GetCashierPort()) };
    // All three host and port pairs are checked before the client is changed, so a refused answer
    // leaves its mode, proxies and servers as they were. A port of 0 here means that PortWord
    // refused the text.
    for (int i = 0; i < 3; ++i)
        if (!HostWord(hosts[i]) || !ports[i]) {
            // A server that names no usable address: the launcher again.
            xErrorf("CMainClient: The info server named no usable server address");
            ShowLauncher(client);
            client.SetLauncherState(1);
            return 1;
        }
    client.SetMode(kModeRealMoney);
    const std::string proxyText = std::string("([") + info.GetProxyConfig() + "])";
    client.GetProxies().ParseProxyText(proxyText.c_str());
    client.GetProxies().SetProxyText(proxyText.c_str());
    client.SetServers(hosts[0], ports[0], hosts[1], ports[1], hosts[2], ports[2]);
    client.SetLauncherState(kLauncherHandedOver);
    // Both conditions are needed. A restart request without a completed download goes on to the
    // normal hand-over below.
    if (CRealMode::FullRestartRequested() && CRealMode::DownloadCompleted()) {
        // New files wait to be unpacked: the updater starts the client again
        // as a direct start with these servers.
        client.SetUpdaterText(UpdaterServersText(hosts[0], ports[0], hosts[1], ports[1], hosts[2], ports[2],
                                                 proxyText.c_str()));
        client.SetRestartFlag(1);
        return 1;
    }
    client.SetState(kStateLauncherDown);
    return 1;
}

} // namespace

namespace {

// The leading blank separates the settings from whatever text comes before them.
std::string UpdaterSettings(long sleep, long silent)
{
    return " updateconf=sleep=" + std::to_string(sleep) + ",silent=" + std::to_string(silent) + ",";
}

} // namespace

// The order casino, chat, cashier is fixed, with blanks between the words. Hosts a, b and c with
// ports 1, 2 and 3 and the proxy text "([x y])" give "a 1 b 2 c 3 ([xy])
// updateconf=sleep=0,silent=0,".
std::string UpdaterServersText(const char* casinoHost, long casinoPort, const char* chatHost, long chatPort,
                               const char* cashierHost, long cashierPort, const char* proxyText)
{
    std::string proxy = proxyText ? proxyText : "";
    // Blanks separate the words of this text, so the proxy text must lose its own to remain one
    // word.
    std::erase_if(proxy, [](char c) { return c == ' ' || c == '\t'; });
    std::string text;
    for (const auto& [host, port] : { std::pair{ casinoHost, casinoPort }, std::pair{ chatHost, chatPort },
             std::pair{ cashierHost, cashierPort } })
        text += std::string(host ? host : "") + " " + std::to_string(port) + " ";
    return text + proxy + UpdaterSettings(0, 0);
}

// Holds the settings alone, with silent set to 1 and no servers.
std::string UpdaterScreenModeText()
{
    return UpdaterSettings(0, 1);
}

void SetLauncherAutoStarted(bool on)
{
    s_autoStarted = on;
}

bool GetLauncherAutoStarted()
{
    return s_autoStarted;
}

// Judges by the machine's own address only: none, an empty one or a loopback address starting with
// "127." counts as not connected. Whether a server can be reached is not tested.
long xMachineIsConnected()
{
    const char* address = xGetMachineIP();
    return address && address[0] && std::strncmp(address, "127.", 4) != 0 ? 1 : 0;
}

// Does the work of one state and returns 1 on every path, so the outcome shows in the client's
// state and flags, not in the result.
long LauncherRealMoneyStep(CMainClient& client)
{
    switch (client.GetLauncherState()) {
    case kLauncherNetworkCheck:
        return NetworkCheck(client);
    case kLauncherLicenseOpen:
        // An answer of 0 means the player has not chosen yet; the state stays and the next step
        // looks again.
        if (client.GetLicenseAnswer() == 1) {
            client.CloseLicenseWindow();
            client.SetLauncherState(kLauncherRealMoneyStart);
        } else if (client.GetLicenseAnswer() == 2) {
            ShowLauncher(client);
            client.CloseLicenseWindow();
            client.SetLauncherState(1);
        }
        return 1;
    case kLauncherRealMoneyStart:
        return RealMoneyStart(client);
    default:
        return 1;
    }
}

// Accept and decline only record the answer; the window is closed by the next
// LauncherRealMoneyStep, not during its own event. Saving leaves the answer alone, so the player
// can still choose afterwards.
void LauncherLicenseEvent(CMainClient& client, long controlId)
{
    switch (controlId) {
    case kLicenseAccept:
        client.SetLicenseAnswer(1);
        break;
    case kLicenseDecline:
        client.SetLicenseAnswer(2);
        break;
    case kLicenseSave:
        if (client.DumpLicenseToHtml(kLicensePage))
            xShowURL(kLicensePage);
        break;
    default:
        break;
    }
}

// --- the client's license window ----------------------------------------------------------

long CMainClient::OpenLicenseWindow()
{
    // A window still open is destroyed first, so the client holds at most one. After a failed
    // Create the pointer is empty again, which the other license methods test for.
    CloseLicenseWindow();
    m_licenseWindow = std::make_unique<CDialog>();
    if (!m_licenseWindow->Create(ClientScript(), kLicenseWindow, LauncherCallback, 0, this)) {
        m_licenseWindow.reset();
        return 0;
    }
    return 1;
}

void CMainClient::CloseLicenseWindow()
{
    if (m_licenseWindow)
        m_licenseWindow->Destroy();
    m_licenseWindow.reset();
}

// Needs the license window open, because the text is read from its control and not from the
// script.
long CMainClient::DumpLicenseToHtml(const char* fileName)
{
    if (!fileName)
        return xErrorf("CMainClient::DumpLicenseToHtml: Filename pointer is not valid");
    // The cast also gives null when the control is missing or is of another type.
    auto* text = m_licenseWindow ? dynamic_cast<CMultiEdit*>(m_licenseWindow->GetCtrl(kLicenseText)) : nullptr;
    if (!text)
        return xErrorf("CMainClient::DumpLicenseToHtml: No license text");
    // The page goes into the help folder beside the other pages.
    xCreateDirsForFile(fileName);
    CFile file;
    if (!file.Open(fileName, 2))
        return xErrorf("CMainClient::DumpLicenseToHtml: Unable to open file");
    long ok = file.Write(kHtmlHead, std::strlen(kHtmlHead));
    // Lines count from 1 and a null line ends the text; a failed write ends the loop as well.
    for (long line = 1; ok; ++line) {
        const char* words = text->GetTextOnLine(line);
        if (!words)
            break;
        const std::string html = std::string(words) + "<BR>\n";
        ok = file.Write(html.data(), html.size());
    }
    if (ok)
        ok = file.Write(kHtmlTail, std::strlen(kHtmlTail));
    // Reached after a failed write too, so the file is closed before the error is reported.
    file.Close();
    if (!ok)
        return xErrorf("CMainClient::DumpLicenseToHtml: Unable to write file");
    return 1;
}

// Stores the values without checking them, apart from turning a null host into an empty text;
// RealMoneyStart tests hosts and port ranges before it calls this.
void CMainClient::SetServers(const char* casinoHost, long casinoPort, const char* chatHost, long chatPort,
                             const char* cashierHost, long cashierPort)
{
    m_casinoHost = casinoHost ? casinoHost : "";
    m_casinoPort = casinoPort;
    m_chatHost = chatHost ? chatHost : "";
    m_chatPort = chatPort;
    m_cashierHost = cashierHost ? cashierHost : "";
    m_cashierPort = cashierPort;
}
