#pragma once
// The installer's start-up and shutdown, and its callbacks of the
// file-version checker.
//
// Of the checker's 25 callbacks the installer registers its own for
// FileExists, Download (the download window), AskNewModule (a new module is
// never wanted: the player chooses from the installer's own list), the step
// notices (one pass of the main loop each, two after unpacking), Restart and
// DownloadComplete, and the message box; the rest are the checker's defaults.

#include <cstdint>

class CLList;

// Window 460 of the installer script and its controls.
constexpr long kDownloadWindow = 460;
constexpr long kDownloadHeading = 104;
constexpr long kDownloadProgress = 105;
constexpr long kDownloadSpeedText = 461;
constexpr long kDownloadFileText = 462;
constexpr long kDownloadSiteText = 463;
constexpr long kDownloadAbortButton = 464;
constexpr long kDownloadHeadingString = 10105;

// Framework, screen, scripts, cursors and persistent background: 1 when
// ready, 0 when the communication library does not start or the shade
// tables cannot be made; every other failure raises KException.
long StartInstaller();
// Takes down what StartInstaller built; 1.
long ExitInstaller();
// 1 when the active screen's persistent layer is ready.
long InitBitmaps();
// The first screen with a mode of that window flag (24 bits, then 16)
// becomes the active screen: 1, or 0 when none has one.
long SelectScreen(long windowFlag);
void RegisterVersionCallbacks();

long CB_FileExists(const char* name);
long CB_Download(CLList* items, CLList* sites, long& aborted);
void CB_DownloadDialog(long type, long windowId, long controlId, long value, void* data);
long CB_AskNewModule(const char* name, const char* description, long& wanted);
long CB_Step();
long CB_UnpackStart(long files);
long CB_UnpackProgress(const char* packedName);
long CB_UnpackEnd();
void CB_Restart(long fullRestart);
void CB_DownloadComplete();
void CB_MessageBox(const char* title, const char* text);
