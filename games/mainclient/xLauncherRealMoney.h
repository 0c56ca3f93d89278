#pragma once
// The launcher's road to real money: the connection check, the license the
// player accepts (window 4060, which can also be saved as a web page and
// opened in the browser) and the real-money start that finds the casino's
// servers and brings the local files up to date. A successful start hands
// over to main state 2 in real-money mode with the servers' addresses and
// proxy configuration; a failed or declined one returns to the launcher.

#include <string>

class CMainClient;

// Launcher states of the road.
constexpr long kLauncherNetworkCheck = 6;
constexpr long kLauncherLicenseOpen = 7;
constexpr long kLauncherRealMoneyStart = 8;

// The license window and its controls.
constexpr long kLicenseWindow = 4060;
constexpr long kLicenseAccept = 101;
constexpr long kLicenseDecline = 106;
constexpr long kLicenseText = 4061;
constexpr long kLicenseSave = 4062;
constexpr const char* kLicensePage = "help/license.htm";

// The script of the real-money start's own windows: the request dialog and
// the file download.
constexpr const char* kRealModeScript = "xrs/realmode.xrs";

// Strings of the box shown when a direct start finds no connection.
constexpr long kNoConnectionTitleString = 10250;
constexpr long kNoConnectionTextString = 10251;

// The updater's texts: the six server values and the proxy text for a
// restart after new files, only the settings for a new screen mode. Words
// are split at blanks on the way, so the proxy text goes without any; no
// password is ever part of them.
std::string UpdaterServersText(const char* casinoHost, long casinoPort, const char* chatHost, long chatPort,
                               const char* cashierHost, long cashierPort, const char* proxyText);
std::string UpdaterScreenModeText();

// One step of launcher states 6 to 8; 0 ends the program.
long LauncherRealMoneyStep(CMainClient& client);
// A control of the license window was released.
void LauncherLicenseEvent(CMainClient& client, long controlId);
// The process-wide flag of a start whose real-money button was clicked by
// the command line (the connection box is shown only then).
void SetLauncherAutoStarted(bool on);
bool GetLauncherAutoStarted();
// 1 when the machine has a network address other than its own loopback:
// the connection check of this platform.
long xMachineIsConnected();
