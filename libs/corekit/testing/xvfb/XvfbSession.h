#pragma once
// Support of the tests that run real windows: a virtual X server of the
// test's own on a free display, the outside programs that drive it (xdotool
// for keys and the mouse, ImageMagick's import for screenshots), and a
// bounded wait that keeps the main loop running.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CXvfbSession {
public:
    CXvfbSession() = default;
    // Stops the server.
    ~CXvfbSession();
    CXvfbSession(const CXvfbSession&) = delete;
    CXvfbSession& operator=(const CXvfbSession&) = delete;

    // Starts the server (1024 x 768 at 24 bits) on a display number it picks
    // itself and points DISPLAY and SDL's video driver at it. false, with the
    // reason, when no server could be started.
    bool Start(std::string& reason);

private:
    int m_pid = -1;
};

// Runs a program found in PATH and waits at most timeoutMs for it; its exit
// status, or -1 when it could not run or did not end in time (it is killed).
int RunProgram(const std::vector<std::string>& argv, int timeoutMs);

// The whole screen as RGB rows; false with the reason when it cannot be had.
bool Screenshot(long& width, long& height, std::vector<uint8_t>& rgb, std::string& reason);

// A window of width x height pixels in the middle of the screen, cut from a
// screenshot as RGB rows; left and top receive where it stands. False with
// the reason when no screenshot can be had.
bool CenteredWindowShot(long width, long height, std::vector<uint8_t>& window, long& left, long& top,
                        std::string& reason);

// Waits at most timeoutMs for the child process to end: its exit status
// (128 + the signal when a signal ended it, and pid becomes -1), or -1 when
// it still runs.
int WaitForExit(pid_t& pid, int timeoutMs);

// Runs passes of the main loop until done() or timeoutMs of real time.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs);
