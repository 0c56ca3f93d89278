#pragma once
// The generators' working picture: 8-bit red, green, blue and straight
// (not premultiplied) alpha, rows top to bottom. PNG files in and out.

#include <cstdint>
#include <string>
#include <vector>

#include "Recipe.h"

namespace datagen {

struct TImage {
    long width = 0;
    long height = 0;
    std::vector<uint8_t> rgba; // width x height x 4

    TImage() = default;
    TImage(long w, long h) : width(w), height(h), rgba(static_cast<size_t>(w * h * 4), 0) {}
    uint8_t* At(long x, long y) { return &rgba[static_cast<size_t>((y * width + x) * 4)]; }
    const uint8_t* At(long x, long y) const { return &rgba[static_cast<size_t>((y * width + x) * 4)]; }
};

bool ReadPng(const std::string& path, TImage& out, std::string& error);
// Writes red, green and blue (alpha dropped).
bool WritePng(const std::string& path, const TImage& image, std::string& error);

// Copies the w x h piece at (sx, sy) of source to (dx, dy), pixels as they
// are; parts outside either picture are skipped.
void CopyPiece(TImage& target, const TImage& source, long sx, long sy, long dx, long dy, long w, long h);
// Draws source over target at (dx, dy) by its alpha.
void DrawOver(TImage& target, const TImage& source, long dx, long dy);

// The generators' colour-key rule for pictures drawn with a transparent
// colour: a pixel less than half covered becomes the key; every other pixel
// is laid over the matte colour (the colour the picture is expected to stand
// on, so that its soft edges blend), and a drawn pixel that happens to equal
// the key is moved off it by one step of green so it stays visible.
void ApplyKey(TImage& image, TColour key, TColour matte);
// Lays every pixel over the background colour; alpha becomes opaque.
void Flatten(TImage& image, TColour background);

} // namespace datagen
