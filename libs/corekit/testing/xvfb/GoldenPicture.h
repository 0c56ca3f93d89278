#pragma once
// Golden pictures of real screens: PNG files in tests/xvfb/data/gui/,
// compared with a frame by ImageMagick's compare. A missing golden is
// written from the frame and the test fails, so that a new picture is
// looked at before it is committed.

#include <cstdint>
#include <string>
#include <vector>

// rgb: width x height pixels, rows top to bottom. Empty when the frame equals
// the golden picture <name>.png, else what went wrong.
std::string CompareGoldenPng(const std::vector<uint8_t>& rgb, long width, long height, const std::string& name);

// Paints a rectangle of the picture (width pixels a row, three bytes a pixel)
// one dark colour, clipped to the picture: a part that moves all the time,
// such as a scrolling text, is left out of a comparison this way.
void PaintOver(std::vector<uint8_t>& rgb, long width, long x, long y, long w, long h);
