#pragma once
// Golden pictures of real screens: PNG files in tests/xvfb/data/gui/,
// compared with a frame by ImageMagick's compare. A missing golden is
// written from the frame and the test fails, so that a new picture is
// looked at before it is committed.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// rgb: width x height pixels, rows top to bottom. Empty when the frame equals
// the golden picture <name>.png, else what went wrong.
std::string CompareGoldenPng(const std::vector<uint8_t>& rgb, long width, long height, const std::string& name);

// Frames from `frame` (false when none could be had) compared with the
// golden picture until one equals it or timeoutMs has run out: a screen that
// is still being drawn on a busy machine is looked at again, never judged
// half done. Empty when one matched, else what the last comparison said. A
// missing golden is written from the first frame (and fails) as above.
std::string CompareGoldenUntilMatch(const std::function<bool(std::vector<uint8_t>&)>& frame, long width, long height,
    const std::string& name, int timeoutMs);

// Paints a rectangle of the picture (width pixels a row, three bytes a pixel)
// one dark colour, clipped to the picture: a part that moves all the time,
// such as a scrolling text, is left out of a comparison this way.
void PaintOver(std::vector<uint8_t>& rgb, long width, long x, long y, long w, long h);
