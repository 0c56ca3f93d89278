/*
 * Reads and writes PNG files through libpng's simplified interface and does the pixel work between
 * the two on TImage. CopyPiece and DrawOver put a picture together, the first by plain copying,
 * the second by blending. ApplyKey and Flatten then settle what becomes of alpha, both through
 * Over. They belong before WritePng, which drops alpha and stores the colour bytes as they stand.
 */
#include "Image.h"

#include <png.h>

#include <algorithm>
#include <cstring>

namespace datagen {

bool ReadPng(const std::string& path, TImage& out, std::string& error)
{
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = path + ": " + image.message;
        return false;
    }
    constexpr png_uint_32 kMaxSide = 16384;
    // Checked before the pixel buffer is allocated. At the limit of 16384 x 16384 the buffer takes
    // 2^30 bytes, a product that still fits a 32-bit long in TImage's constructor.
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        png_image_free(&image);
        error = path + ": picture of " + std::to_string(image.width) + " x " + std::to_string(image.height);
        return false;
    }
    // Asking for RGBA makes libpng convert palette, grey and other forms, so the rest of the code
    // meets a single layout.
    image.format = PNG_FORMAT_RGBA;
    out = TImage(static_cast<long>(image.width), static_cast<long>(image.height));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        // The message lives in `image`, so it is copied out before the cleanup.
        error = path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

bool WritePng(const std::string& path, const TImage& image, std::string& error)
{
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(image.width * image.height * 3));
    for (size_t i = 0; i < image.rgba.size(); i += 4)
        rgb.insert(rgb.end(), {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]});
    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    // A row stride of 0 tells libpng that the rows are packed without padding, as `rgb` is.
    if (!png_image_write_to_file(&png, path.c_str(), 0, rgb.data(), 0, nullptr)) {
        error = path + ": " + png.message;
        return false;
    }
    return true;
}

// Clips pixel by pixel against both pictures, so offsets may be negative. With sx = -2 and dx = 0
// the first two columns are skipped and source column 0 lands in target column 2.
void CopyPiece(TImage& target, const TImage& source, long sx, long sy, long dx, long dy, long w, long h)
{
    for (long y = 0; y < h; ++y) {
        const long ty = dy + y, fy = sy + y;
        if (ty < 0 || ty >= target.height || fy < 0 || fy >= source.height)
            continue;
        for (long x = 0; x < w; ++x) {
            const long tx = dx + x, fx = sx + x;
            if (tx < 0 || tx >= target.width || fx < 0 || fx >= source.width)
                continue;
            std::memcpy(target.At(tx, ty), source.At(fx, fy), 4);
        }
    }
}

void DrawOver(TImage& target, const TImage& source, long dx, long dy)
{
    for (long y = 0; y < source.height; ++y) {
        const long ty = dy + y;
        if (ty < 0 || ty >= target.height)
            continue;
        for (long x = 0; x < source.width; ++x) {
            const long tx = dx + x;
            if (tx < 0 || tx >= target.width)
                continue;
            const uint8_t* s = source.At(x, y);
            uint8_t* d = target.At(tx, ty);
            const double sa = s[3] / 255.0, da = d[3] / 255.0;
            // The joint coverage of both pixels. When both are fully transparent it is 0, and the
            // division below has to be avoided.
            const double oa = sa + da * (1 - sa);
            if (oa <= 0) {
                std::memset(d, 0, 4);
                continue;
            }
            // Colours are stored without alpha applied, so each is weighted by its own coverage
            // and the sum divided by the joint one. Red 200 at alpha 128 over opaque red 100 gives
            // about 150.2, stored as 150. Adding 0.5 turns the cast's truncation into rounding.
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<uint8_t>(std::clamp((s[c] * sa + d[c] * da * (1 - sa)) / oa + 0.5, 0.0, 255.0));
            d[3] = static_cast<uint8_t>(std::clamp(oa * 255 + 0.5, 0.0, 255.0));
        }
    }
}

namespace {

// Blends the pixel over an opaque colour, so the result is opaque whatever its alpha was.
void Over(uint8_t* p, TColour under)
{
    const double a = p[3] / 255.0;
    const uint8_t u[3] = {under.r, under.g, under.b};
    for (int c = 0; c < 3; ++c)
        p[c] = static_cast<uint8_t>(std::clamp(p[c] * a + u[c] * (1 - a) + 0.5, 0.0, 255.0));
    p[3] = 255;
}

} // namespace

void ApplyKey(TImage& image, TColour key, TColour matte)
{
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        uint8_t* p = &image.rgba[i];
        // Alpha 127 still becomes the key and 128 counts as drawn. The key's colour is written as
        // well as alpha 0, since it has to survive WritePng.
        if (p[3] < 128) {
            p[0] = key.r;
            p[1] = key.g;
            p[2] = key.b;
            p[3] = 0;
            continue;
        }
        Over(p, matte);
        // Tested after the blend, because blending may itself produce the key. Green goes down by
        // one, or up from 0 to 1: for the key 255, 0, 255 the pixel becomes 255, 1, 255.
        if (p[0] == key.r && p[1] == key.g && p[2] == key.b)
            p[1] = static_cast<uint8_t>(p[1] > 0 ? p[1] - 1 : 1);
    }
}

// Has no threshold, unlike ApplyKey: half-covered pixels keep their blend, and a fully transparent
// one becomes exactly the background.
void Flatten(TImage& image, TColour background)
{
    for (size_t i = 0; i < image.rgba.size(); i += 4)
        Over(&image.rgba[i], background);
}

} // namespace datagen
