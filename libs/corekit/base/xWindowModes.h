#pragma once

// The windowed modes every screen offers, in the order its list gives them:
// each mode of a window of its own size is followed by its twin that covers
// the desktop. The memory screen and the window screen list the same modes
// under the same ids, so an id saved in the options means the same mode on
// either.
struct TWindowModeRow {
    long width;
    long height;
    long depth;
    long id;
    long twinId;
};

inline constexpr TWindowModeRow kWindowModes[] = {
    { 640, 480, 24, 13, 18 },
    { 640, 480, 16, 14, 17 },
    { 640, 480, 8, 15, 16 },
    { 800, 600, 8, 19, 20 },
    { 800, 600, 16, 21, 22 },
    { 800, 600, 24, 23, 24 },
    { 1024, 768, 8, 25, 26 },
    { 1024, 768, 16, 27, 28 },
    { 1024, 768, 24, 29, 30 },
};
