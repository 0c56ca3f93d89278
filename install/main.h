#pragma once
// The installer's run: one installer at a time, the start-up, the main
// window ticked once per pass until it ends, the shutdown, then the exit
// action the run chose (restart through the updater, start the casino, or
// nothing). Programs that start others name them by absolute path inside
// the installer's own folder.

#include <memory>

// The main window's part in the run: made after the start-up, ticked once
// per main-loop pass until Ticker gives 0. It may raise KException.
class IInstallerMainWindow {
public:
    virtual ~IInstallerMainWindow() = default;
    virtual long Ticker() = 0;
};

using TInstallerMainWindowFactory = std::unique_ptr<IInstallerMainWindow> (*)();

constexpr const char* kInstallerLockName = "KIVO_Installer";
constexpr const char* kInstallerDebugOptions = "Install_debugoptions.cfg";

// The whole run; 1, or 0 when the start-up failed.
long InstallerMain(long count, char** words, TInstallerMainWindowFactory makeMainWindow);
// The exit action's part of the shutdown (g_exitAction).
void RunExitAction();
