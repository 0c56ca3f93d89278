/*
 * Runs an X server of the test's own and offers helpers that start tools, take screenshots and
 * pump the main loop. Start learns the display number through a pipe and puts it in this process's
 * environment, which programs spawned later inherit. A screenshot goes through a file written by
 * ImageMagick's import, and a window shot is cut from the middle of it. Waits poll against a
 * steady clock deadline.
 */
#include "corekit/testing/xvfb/XvfbSession.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "corekit/xHandler.h"

extern char** environ;

// The X11 video driver of SDL asks the session bus for input methods; the
// bus library keeps a block of that attempt to the end of the process.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}

namespace {

constexpr int kStartTimeoutMs = 10000;
constexpr int kScreenshotTimeoutMs = 20000;

using Clock = std::chrono::steady_clock;

// Stops at zero because poll takes a negative timeout as waiting without end.
int Remaining(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for the child; its status, or -1 after killing it at the deadline.
int WaitChild(pid_t pid, int timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        // Zero means the child still runs; a negative answer, as for a child already reaped, ends
        // the wait with -1.
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (done < 0)
            return -1;
        if (Remaining(deadline) == 0) {
            // SIGKILL cannot be caught, so the blocking waitpid that follows can collect the child
            // and leave no zombie.
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The pointers borrow the strings of args, which must stay alive and unchanged until the spawn
// call returns. The null marks the end of the list.
std::vector<char*> Argv(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

} // namespace

CXvfbSession::~CXvfbSession()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        if (WaitChild(m_pid, 5000) < 0)
            kill(m_pid, SIGKILL);
    }
}

bool CXvfbSession::Start(std::string& reason)
{
    int fds[2];
    if (pipe(fds) != 0) {
        reason = "no pipe for Xvfb's display number";
        return false;
    }
    // The server writes its display number to descriptor 3 when it is ready.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // With -displayfd the server picks a free display itself, so sessions side by side do not
    // collide. -noreset keeps it from resetting when its last client leaves.
    const std::vector<std::string> args
        = { "Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset" };
    std::vector<char*> argv = Argv(args);
    pid_t pid = -1;
    int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must go: if the server dies early, read then meets end of
    // file instead of waiting out the deadline.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        reason = "Xvfb is not installed (" + std::string(std::strerror(spawned)) + ")";
        return false;
    }
    // Stored before the display number is known, so the destructor also ends a server that never
    // reported one.
    m_pid = pid;
    std::string number;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    while (number.empty() || number.back() != '\n') {
        pollfd p { fds[0], POLLIN, 0 };
        if (poll(&p, 1, Remaining(deadline)) <= 0)
            break;
        char c = 0;
        if (read(fds[0], &c, 1) != 1)
            break;
        number.push_back(c);
    }
    close(fds[0]);
    // Only the newline proves the number complete: a lone "9" could be the start of "99".
    if (number.empty() || number.back() != '\n') {
        reason = "Xvfb did not report a display within 10 seconds";
        return false;
    }
    number.pop_back();
    const std::string display = ":" + number;
    // Both calls overwrite, so a dummy video driver set earlier gives way to x11.
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    return true;
}

// Gives the exit code, or -1 when the program did not start, died of a signal or was killed at the
// deadline. Its error stream stays the test's, so a tool's complaint can be seen.
int RunProgram(const std::vector<std::string>& args, int timeoutMs)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv = Argv(args);
    pid_t pid = -1;
    int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    return WaitChild(pid, timeoutMs);
}

// Unlike WaitChild, this leaves a program running at the deadline and keeps its pid, so the caller
// can still end it. Death by a signal gives 128 plus its number: SIGKILL, 9, gives 137.
int WaitForExit(pid_t& pid, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (pid > 0 && std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return -1;
}

bool CenteredWindowShot(long width, long height, std::vector<uint8_t>& window, long& left, long& top,
                        std::string& reason)
{
    long w = 0, h = 0;
    std::vector<uint8_t> screen;
    if (!Screenshot(w, h, screen, reason))
        return false;
    if (w < width || h < height) {
        reason = "the screen is smaller than the window";
        return false;
    }
    // A 640 x 480 window on a 1024 x 768 screen starts at left 192, top 144.
    left = (w - width) / 2;
    top = (h - height) / 2;
    window.clear();
    for (long row = 0; row < height; ++row) {
        const auto from = screen.begin() + ((top + row) * w + left) * 3;
        window.insert(window.end(), from, from + width * 3);
    }
    return true;
}

bool Screenshot(long& width, long& height, std::vector<uint8_t>& rgb, std::string& reason)
{
    // Tests of one suite run side by side in one folder: each process takes
    // its own file, or one test reads a picture another is still writing.
    const std::string path = "screenshot-" + std::to_string(getpid()) + ".ppm";
    // An old file is removed first, so that the picture read below comes from this run.
    std::remove(path.c_str());
    if (RunProgram({ "import", "-silent", "-window", "root", "-depth", "8", "ppm:" + path }, kScreenshotTimeoutMs)
        != 0) {
        reason = "import could not take a screenshot";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    long maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    // The size is checked before it decides how much memory the pixels get.
    if (!in || magic != "P6" || maxValue != 255 || width < 1 || height < 1 || width > 8192 || height > 8192) {
        reason = "the screenshot is no 8-bit PPM picture";
        return false;
    }
    // Exactly one whitespace byte parts the header from the pixels; skipping more could swallow
    // pixel bytes that look like whitespace.
    in.get();
    rgb.resize(static_cast<size_t>(width * height * 3));
    in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    const bool whole = static_cast<size_t>(in.gcount()) == rgb.size();
    in.close();
    std::remove(path.c_str());
    if (!whole) {
        reason = "the screenshot is cut short";
        return false;
    }
    return true;
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Runs before the first check, so even a timeout of zero pumps once. The condition is
        // tested before the deadline, so success on the last pass still counts.
        xHandler();
        if (done())
            return true;
        if (Remaining(deadline) == 0)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
