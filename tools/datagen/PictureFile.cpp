/*
 * Writes TImage pixels to BMP and JPEG files and reads a framework bitmap back into a TImage. The
 * BMP writers fill a CBitmap row by row and hand it to SaveBitmap, which turns a failed save into
 * a message from the framework's global error object. For an indexed picture, WriteBmp8 first has
 * Quantize choose the palette: it counts colours, splits them into boxes, averages each box and
 * then gives each colour its nearest average. WriteJpeg feeds libjpeg one row at a time instead.
 */
#include "PictureFile.h"

#include <jpeglib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/CPalette.h"
#include "corekit/win/CBMPPic.h"

namespace datagen {

namespace {

uint32_t Pack(const uint8_t* p)
{
    // Red lands in bits 16 to 23, green in 8 to 15, blue in 0 to 7, so 255, 128, 0 becomes
    // 0xFF8000. Alpha is left out: pixels that differ only in alpha count as one colour.
    return (static_cast<uint32_t>(p[0]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[2];
}

struct TEntry {
    uint32_t colour;
    uint64_t count;
    // Channel 0 is red (shift 16), 1 green (shift 8) and 2 blue (shift 0).
    int Channel(int c) const { return static_cast<int>((colour >> (16 - 8 * c)) & 0xFF); }
};

struct TBox {
    size_t begin, end; // range of the entry array
    int widest = 0;
    int range = 0;
};

void Measure(const std::vector<TEntry>& entries, TBox& box)
{
    // Starting below zero lets red win even with a range of 0, so widest is set for any box that
    // holds a colour. On a tie the earlier channel stays.
    box.range = -1;
    for (int c = 0; c < 3; ++c) {
        int lo = 255, hi = 0;
        for (size_t i = box.begin; i < box.end; ++i) {
            lo = std::min(lo, entries[i].Channel(c));
            hi = std::max(hi, entries[i].Channel(c));
        }
        if (hi - lo > box.range) {
            box.range = hi - lo;
            box.widest = c;
        }
    }
}

// Weights each colour by its pixel count: red 10 on three pixels and red 20 on one give 50 / 4 =
// 12.5, rounded to 13. The box must not be empty, or total would be zero.
TColour Mean(const std::vector<TEntry>& entries, const TBox& box)
{
    double sum[3] = {}, total = 0;
    for (size_t i = box.begin; i < box.end; ++i) {
        for (int c = 0; c < 3; ++c)
            sum[c] += static_cast<double>(entries[i].Channel(c)) * static_cast<double>(entries[i].count);
        total += static_cast<double>(entries[i].count);
    }
    auto at = [&](int c) { return static_cast<uint8_t>(std::clamp(sum[c] / total + 0.5, 0.0, 255.0)); };
    return {at(0), at(1), at(2)};
}

} // namespace

// size must be at most 256, because the indices are bytes, and at least 1 with a key, because room
// comes from an unsigned subtraction.
void Quantize(const TImage& image, const TColour* key, size_t size, std::vector<TColour>& palette,
              std::vector<uint8_t>& indices)
{
    const uint32_t keyColour = key ? (static_cast<uint32_t>(key->r) << 16) | (key->g << 8) | key->b : 0;
    std::unordered_map<uint32_t, uint64_t> histogram;
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        const uint32_t c = Pack(&image.rgba[i]);
        if (!key || c != keyColour)
            ++histogram[c];
    }
    std::vector<TEntry> entries;
    entries.reserve(histogram.size());
    for (const auto& [colour, count] : histogram)
        entries.push_back({colour, count});
    // The hash map has no defined order. Sorting by the colours, which are unique here, gives the
    // splitting a fixed start for the same picture.
    std::sort(entries.begin(), entries.end(), [](const TEntry& a, const TEntry& b) { return a.colour < b.colour; });

    palette.clear();
    if (key)
        palette.push_back(*key);
    // The key uses up one place: with size 256, 255 are left for the boxes.
    const size_t room = size - palette.size();
    std::vector<TBox> boxes;
    if (!entries.empty())
        boxes.push_back({0, entries.size()});
    for (TBox& b : boxes)
        Measure(entries, b);
    while (boxes.size() < room) {
        // Split the box with the widest channel range that holds two colours.
        auto pick = boxes.end();
        for (auto it = boxes.begin(); it != boxes.end(); ++it)
            if (it->end - it->begin > 1 && (pick == boxes.end() || it->range > pick->range))
                pick = it;
        // Each box is down to one colour, or there are no boxes at all, so the palette stays
        // shorter than size.
        if (pick == boxes.end())
            break;
        TBox box = *pick;
        const int c = box.widest;
        // The sort stays inside this box's range, so the ranges of the other boxes keep their
        // colours.
        std::sort(entries.begin() + static_cast<long>(box.begin), entries.begin() + static_cast<long>(box.end),
                  [c](const TEntry& a, const TEntry& b) { return a.Channel(c) < b.Channel(c); });
        uint64_t total = 0, half = 0;
        for (size_t i = box.begin; i < box.end; ++i)
            total += entries[i].count;
        // Cuts where the running pixel count reaches half of the total. Counts 5, 1, 1, 1 (total
        // 8) cut after the first colour, as 5 * 2 >= 8. Counts 1, 1, 6 never reach half before the
        // last colour, which the loop leaves out, so the cut falls before it and both halves keep
        // at least one colour.
        size_t split = box.begin + 1;
        for (size_t i = box.begin; i < box.end - 1; ++i) {
            half += entries[i].count;
            split = i + 1;
            if (half * 2 >= total)
                break;
        }
        TBox low{box.begin, split}, high{split, box.end};
        Measure(entries, low);
        Measure(entries, high);
        *pick = low;
        // This comes after the write through pick, because push_back may move the array and leave
        // pick dangling.
        boxes.push_back(high);
    }
    std::unordered_map<uint32_t, uint8_t> map;
    for (const TBox& b : boxes) {
        palette.push_back(Mean(entries, b));
        for (size_t i = b.begin; i < b.end; ++i)
            map[entries[i].colour] = static_cast<uint8_t>(palette.size() - 1);
    }
    // Each colour goes to its nearest entry (its box's mean is usually it).
    const size_t first = key ? 1 : 0;
    // A colour near a cut can lie closer to the neighbouring box's mean than to its own. The
    // search starts behind the key, so no other colour gets index 0, even if a mean equals the
    // key. Equal distances go to the lower index.
    for (auto& [colour, index] : map) {
        const int r = static_cast<int>(colour >> 16), g = static_cast<int>((colour >> 8) & 0xFF),
                  b = static_cast<int>(colour & 0xFF);
        long best = -1;
        for (size_t i = first; i < palette.size(); ++i) {
            const long dr = r - palette[i].r, dg = g - palette[i].g, db = b - palette[i].b;
            const long d = dr * dr + dg * dg + db * db;
            if (best < 0 || d < best) {
                best = d;
                index = static_cast<uint8_t>(i);
            }
        }
    }
    indices.resize(static_cast<size_t>(image.width * image.height));
    for (size_t i = 0, p = 0; i < image.rgba.size(); i += 4, ++p) {
        const uint32_t c = Pack(&image.rgba[i]);
        // Each colour but the key was counted above and lies in exactly one box, so the lookup
        // finds it.
        indices[p] = (key && c == keyColour) ? 0 : map[c];
    }
}

namespace {

bool SaveBitmap(const std::string& path, CBitmap& bitmap, std::string& error)
{
    CBMPPic bmp;
    if (!bitmap.Save(path.c_str(), &bmp, nullptr, nullptr, 0)) {
        error = path + ": " + glb->error.GetError(nullptr);
        return false;
    }
    return true;
}

} // namespace

TImage ImageOfBitmap(CBitmap& bitmap)
{
    TImage out(static_cast<long>(bitmap.width), static_cast<long>(bitmap.height));
    for (long y = 0; y < out.height; ++y)
        for (long x = 0; x < out.width; ++x) {
            TRGBA c(0, 0, 0, 0);
            bitmap.GetPixel(x, y, &c);
            uint8_t* p = out.At(x, y);
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
        }
    return out;
}

bool WriteBmp24(const std::string& path, const TImage& image, std::string& error)
{
    CBitmap bitmap;
    if (!bitmap.CreateRGB(image.width, image.height, 24, 8, 8, 8, 16, 8, 0, 0)) {
        error = path + ": no memory for the picture";
        return false;
    }
    for (long y = 0; y < image.height; ++y) {
        // Row starts lie pitch bytes apart, which need not equal 3 * width. The copy takes three
        // of the four bytes per pixel and so drops alpha.
        uint8_t* row = bitmap.data + static_cast<size_t>(y) * static_cast<size_t>(bitmap.pitch);
        for (long x = 0; x < image.width; ++x)
            std::memcpy(row + 3 * x, image.At(x, y), 3);
    }
    return SaveBitmap(path, bitmap, error);
}

bool WriteBmp8(const std::string& path, const TImage& image, const TColour* key, std::string& error)
{
    std::vector<TColour> colours;
    std::vector<uint8_t> indices;
    Quantize(image, key, 256, colours, indices);
    CPalette palette;
    for (size_t i = 0; i < 256; ++i) {
        // Places beyond the chosen colours are filled with black, so all 256 entries are set.
        const TColour c = i < colours.size() ? colours[i] : TColour{};
        const TRGBA entry(c.r, c.g, c.b, 0);
        palette.SetIndex(&entry, static_cast<long>(i));
    }
    CBitmap bitmap;
    if (!bitmap.CreateIndex(image.width, image.height, 8, &palette, 0)) {
        error = path + ": no memory for the picture";
        return false;
    }
    for (long y = 0; y < image.height; ++y)
        std::memcpy(bitmap.data + static_cast<size_t>(y) * static_cast<size_t>(bitmap.pitch),
                    &indices[static_cast<size_t>(y * image.width)], static_cast<size_t>(image.width));
    return SaveBitmap(path, bitmap, error);
}

// Bypasses Quantize, which would renumber the values: a red value of 37 stays index 37 and shows
// as grey 37.
bool WriteMap8(const std::string& path, const TImage& image, std::string& error)
{
    CPalette palette;
    for (long i = 0; i < 256; ++i) {
        const TRGBA entry(static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i), 0);
        palette.SetIndex(&entry, i);
    }
    CBitmap bitmap;
    if (!bitmap.CreateIndex(image.width, image.height, 8, &palette, 0)) {
        error = path + ": no memory for the picture";
        return false;
    }
    for (long y = 0; y < image.height; ++y)
        for (long x = 0; x < image.width; ++x)
            bitmap.data[static_cast<size_t>(y) * static_cast<size_t>(bitmap.pitch) + static_cast<size_t>(x)]
                = image.At(x, y)[0];
    return SaveBitmap(path, bitmap, error);
}

bool WriteJpeg(const std::string& path, const TImage& image, int quality, std::string& error)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = path + ": cannot be written";
        return false;
    }
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // The error handler must be in place before jpeg_create_compress, which can already report
    // errors.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = static_cast<JDIMENSION>(image.width);
    cinfo.image_height = static_cast<JDIMENSION>(image.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so it is set before this call; the quality comes
    // after, or the defaults would overwrite it.
    jpeg_set_defaults(&cinfo);
    // A quality of 0 becomes 1 and 120 becomes 100. TRUE keeps the quantization values within the
    // 8 bits that baseline JPEG allows.
    jpeg_set_quality(&cinfo, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(image.width * 3));
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        const long y = static_cast<long>(cinfo.next_scanline);
        for (long x = 0; x < image.width; ++x)
            std::memcpy(&row[static_cast<size_t>(3 * x)], image.At(x, y), 3);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Buffered data may reach the disk only here, so a full disk can show up first as a failed
    // close.
    if (std::fclose(file) != 0) {
        error = path + ": write failed";
        return false;
    }
    return true;
}

} // namespace datagen
