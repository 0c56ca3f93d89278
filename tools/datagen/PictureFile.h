#pragma once
// Writing the working folder's pictures: BMP through the framework's own
// picture writer (24 bits, or 8 bits over a palette of at most 256 colours
// chosen by median cut) and baseline JPEG through libjpeg-turbo.

#include <array>
#include <string>
#include <vector>

#include "Image.h"

class CBitmap;

namespace datagen {

// A palette of at most `size` colours for the picture's colours (median cut
// by pixel count). With a key, the key is entry 0 exactly and only its own
// pixels map to it. indices gets one entry per pixel.
void Quantize(const TImage& image, const TColour* key, size_t size, std::vector<TColour>& palette,
              std::vector<uint8_t>& indices);

// The pixels of a framework bitmap of any depth, opaque.
TImage ImageOfBitmap(CBitmap& bitmap);

bool WriteBmp24(const std::string& path, const TImage& image, std::string& error);
bool WriteBmp8(const std::string& path, const TImage& image, const TColour* key, std::string& error);
// An 8-bit map rather than a picture: each pixel's index is its red value
// (the drawing chooses the numbers), the palette a grey ramp.
bool WriteMap8(const std::string& path, const TImage& image, std::string& error);
bool WriteJpeg(const std::string& path, const TImage& image, int quality, std::string& error);

} // namespace datagen
