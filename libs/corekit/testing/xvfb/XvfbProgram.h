#pragma once
// A program of the casino driven in a real window under a test's Xvfb: the
// program started in its working folder, its window (in the middle of the
// screen) waited for by the colour of one pixel, the pointer and keys
// through xdotool.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// xdotool with the words given: its exit status (-1 when it did not run or
// end within 20 seconds).
int XdoTool(std::vector<std::string> args);

// The program (the first word, its path) started in the folder with the
// other words; its output and error streams on the descriptors given (-1:
// the test's). Its pid, -1 when it did not start.
pid_t SpawnInFolder(const std::string& folder, const std::vector<std::string>& words, int out = -1, int err = -1);

// Starts a program as SpawnInFolder does and reads the first line it prints
// (its ports), word by word; empty when none came within 30 seconds.
std::vector<std::string> SpawnPrinting(
    const std::string& folder, const std::vector<std::string>& words, pid_t& pid, int err = -1);

// One pixel of a window and the colour it must come near (each channel
// closer than the tolerance).
struct TWindowPixel {
    long x;
    long y;
    int r;
    int g;
    int b;
    int tolerance = 24;
};

// Waits at most timeoutMs for the window of width x height in the middle of
// the screen to show the pixel: true with its frame and place. False with
// the reason when the time ran out (the last frame is kept beside the test
// as timeout-<name>.ppm), no screenshot could be had or, with a program
// given, that program ended (its pid becomes -1).
bool WaitForWindowPixel(long width, long height, const TWindowPixel& pixel, std::vector<uint8_t>& window, long& left,
    long& top, std::string& reason, int timeoutMs, const std::string& name, pid_t* program = nullptr);

// Waits at most timeoutMs until two frames of the window taken gapMs apart
// are the same, once `hide` (when given) has painted over what moves for
// ever, and, with `before` given, differ from it and, with `showing` given,
// show that pixel: true with that frame. A box still sliding in, or a page
// under it not yet drawn, is never what a picture is compared with; nor,
// with `showing`, a window that stood still between two boxes because its
// program was held up. False with the reason when the time ran out.
bool WaitForWindowToStand(long width, long height, std::vector<uint8_t>& window, long& left, long& top,
    std::string& reason, int timeoutMs, int gapMs = 300, const std::function<void(std::vector<uint8_t>&)>& hide = {},
    const std::vector<uint8_t>* before = nullptr, const TWindowPixel* showing = nullptr);
