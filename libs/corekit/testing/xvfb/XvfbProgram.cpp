/*
 * Starts programs in a folder of their own and watches their window through repeated screenshots
 * until it shows what a test needs. Both waits take a shot, check it and sleep, up to a deadline
 * on the steady clock; a shot that fails ends the wait at once. The shots and xdotool use the
 * display named in the environment, so that must be set up first.
 */
#include "corekit/testing/xvfb/XvfbProgram.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "corekit/testing/xvfb/XvfbSession.h"

extern char** environ;

namespace {

constexpr int kToolMs = 20000;
constexpr int kPrintWaitMs = 30000;
constexpr int kPollMs = 300;

} // namespace

int XdoTool(std::vector<std::string> args)
{
    args.insert(args.begin(), "xdotool");
    return RunProgram(args, kToolMs);
}

pid_t SpawnInFolder(const std::string& folder, const std::vector<std::string>& words, int out, int err)
{
    if (words.empty())
        return -1;
    std::vector<char*> argv;
    for (const std::string& word : words)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child changes folder before the program is started, so a relative path in the first word
    // counts from that folder.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    if (out >= 0)
        posix_spawn_file_actions_adddup2(&actions, out, 1);
    if (err >= 0)
        posix_spawn_file_actions_adddup2(&actions, err, 2);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

std::vector<std::string> SpawnPrinting(
    const std::string& folder, const std::vector<std::string>& words, pid_t& pid, int err)
{
    int ends[2];
    if (pipe(ends) != 0)
        return {};
    pid = SpawnInFolder(folder, words, ends[1], err);
    // With the parent's copy closed, a program that ends without printing a newline gives end of
    // file instead of a wait for the full time.
    close(ends[1]);
    std::string line;
    char c = 0;
    pollfd wait { ends[0], POLLIN, 0 };
    // One byte at a time, so nothing after the newline is consumed. The time limit starts anew for
    // each byte.
    while (line.find('\n') == std::string::npos && poll(&wait, 1, kPrintWaitMs) > 0 && read(ends[0], &c, 1) == 1)
        line += c;
    close(ends[0]);
    std::vector<std::string> printed;
    std::istringstream in(line);
    for (std::string word; in >> word;)
        printed.push_back(word);
    return printed;
}

namespace {

// The pixel's place counts from the window's top left corner and must lie inside it. The
// comparison is strict: with tolerance 24, a channel wanted at 100 passes from 77 to 123.
bool Shows(const std::vector<uint8_t>& window, long width, const TWindowPixel& pixel)
{
    const uint8_t* p = &window[static_cast<size_t>((pixel.y * width + pixel.x) * 3)];
    return std::abs(p[0] - pixel.r) < pixel.tolerance && std::abs(p[1] - pixel.g) < pixel.tolerance
        && std::abs(p[2] - pixel.b) < pixel.tolerance;
}

} // namespace

bool WaitForWindowPixel(long width, long height, const TWindowPixel& pixel, std::vector<uint8_t>& window, long& left,
    long& top, std::string& reason, int timeoutMs, const std::string& name, pid_t* program)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        // This waitpid reaps the program, after which its pid may be reused; the -1 keeps the
        // caller from waiting for it or signalling it again.
        if (program && *program > 0 && waitpid(*program, nullptr, WNOHANG) == *program) {
            *program = -1;
            reason = "the program ended";
            return false;
        }
        if (!CenteredWindowShot(width, height, window, left, top, reason))
            return false;
        if (Shows(window, width, pixel))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    // The last frame stays beside the test for a look at what came.
    if (FILE* f = std::fopen(("timeout-" + name + ".ppm").c_str(), "wb")) {
        std::fprintf(f, "P6\n%ld %ld\n255\n", width, height);
        std::fwrite(window.data(), 1, window.size(), f);
        std::fclose(f);
    }
    reason = "the expected screen did not come (last frame in timeout-" + name + ".ppm)";
    return false;
}

bool WaitForWindowToStand(long width, long height, std::vector<uint8_t>& window, long& left, long& top,
    std::string& reason, int timeoutMs, int gapMs, const std::function<void(std::vector<uint8_t>&)>& hide,
    const std::vector<uint8_t>* before, const TWindowPixel* showing)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Empty at first, so a window needs at least two shots to count as standing still.
    std::vector<uint8_t> last;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!CenteredWindowShot(width, height, window, left, top, reason))
            return false;
        // Painted before the comparison, so `before` must have had the same parts painted over, or
        // they alone would make the frames differ.
        if (hide)
            hide(window);
        if (window == last && (!before || window != *before) && (!showing || Shows(window, width, *showing)))
            return true;
        last = window;
        std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
    }
    reason = "the window did not stand still";
    return false;
}
