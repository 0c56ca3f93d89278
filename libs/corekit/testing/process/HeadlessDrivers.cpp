// Compiled into every test program: the program runs headless unless its
// environment names other drivers (the Xvfb tests choose x11 themselves).
#include <cstdlib>

namespace {

const bool s_headless = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

} // namespace
