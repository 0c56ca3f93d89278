/*
 * Checks loaded bitmaps against expected pixels kept in PNM files. ReadPnm takes the whole file
 * through ReadBytes and turns it into a TPixels; SamePixels then walks the bitmap, fetches each
 * pixel with PixelOf in the same red, green, blue order and returns a gtest result. A file that
 * cannot be read travels on as a TPixels of width 0, which SamePixels reports as a failure, so a
 * lost fixture cannot pass as a match.
 */
#pragma once
// Test helpers for picture files: reading the expected pixels of a fixture
// (binary or plain PPM/PGM), whole-file reads and writes, and comparing a
// loaded bitmap with expected pixels.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "corekit/ansi/CBitmapBase.h"
#include "corekit/ansi/CPalette.h"

// Pixel (x, y) starts at rgb[(y * width + x) * 3]: in a picture 4 wide, pixel (1, 2) starts at
// byte 27. A default-made value, with width 0, stands for no picture.
struct TPixels {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgb; // red, green, blue per pixel, rows top to bottom
};

// A file that cannot be opened gives an empty vector, the same as an empty file.
inline std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// P2, P3, P5 and P6 files with a maximum value of 255; grey becomes RGB.
inline TPixels ReadPnm(const std::string& path)
{
    const std::vector<uint8_t> bytes = ReadBytes(path);
    size_t at = 0;
    auto skipSpace = [&] {
        while (at < bytes.size()) {
            // A comment runs up to its newline; the newline itself is then skipped as a blank in
            // the next round.
            if (bytes[at] == '#') {
                while (at < bytes.size() && bytes[at] != '\n')
                    ++at;
            } else if (std::isspace(bytes[at])) {
                ++at;
            } else {
                break;
            }
        }
    };
    // Stops on the first byte that is not a digit and does not consume it; gives 0 when no digit
    // follows the blanks.
    auto number = [&] {
        skipSpace();
        uint32_t v = 0;
        while (at < bytes.size() && std::isdigit(bytes[at]))
            v = v * 10 + (bytes[at++] - '0');
        return v;
    };
    TPixels p;
    if (bytes.size() < 2 || bytes[0] != 'P')
        return p;
    const char kind = static_cast<char>(bytes[1]);
    at = 2;
    p.width = number();
    p.height = number();
    number(); // maximum value
    // Exactly one byte is passed here, not a run of blanks, because the first binary sample may
    // itself have the value of a blank or of '#'.
    ++at;     // the single blank before binary samples
    const bool grey = kind == '2' || kind == '5';
    const bool plain = kind == '2' || kind == '3';
    // Plain samples are read by number(), which skips blanks and comments itself, so the step
    // above is taken back.
    if (plain)
        --at;
    const size_t samples = static_cast<size_t>(p.width) * p.height * (grey ? 1 : 3);
    std::vector<uint8_t> values;
    for (size_t i = 0; i < samples; ++i) {
        if (plain) {
            values.push_back(static_cast<uint8_t>(number()));
        } else {
            // A binary file that ends early yields no picture at all instead of a partly filled
            // one.
            if (at >= bytes.size())
                return TPixels {};
            values.push_back(bytes[at++]);
        }
    }
    // A grey sample is stored three times: grey values 10, 200 become 10 10 10 200 200 200.
    for (size_t i = 0; i < static_cast<size_t>(p.width) * p.height; ++i)
        for (int c = 0; c < 3; ++c)
            p.rgb.push_back(grey ? values[i] : values[3 * i + c]);
    return p;
}

// Red, green, blue of one pixel of a loaded 8-bit (through its palette) or
// 24-bit bitmap whose bytes run blue, green, red.
inline void PixelOf(const CBitmapBase& b, uint32_t x, uint32_t y, uint8_t* rgb)
{
    // Rows are pitch bytes apart, which can be more than width * bytesPerPixel. With a pitch of 16
    // and 3 bytes per pixel, pixel (2, 1) lies at 16 + 6 = 22.
    const uint8_t* p = b.data + static_cast<size_t>(y) * static_cast<uint32_t>(b.pitch) + x * b.bytesPerPixel;
    if (b.depth == 8) {
        const TRGBA& c = b.palette->entries[*p];
        rgb[0] = c.r, rgb[1] = c.g, rgb[2] = c.b;
    } else {
        rgb[0] = p[2], rgb[1] = p[1], rgb[2] = p[0];
    }
}

inline ::testing::AssertionResult SamePixels(const CBitmapBase& b, const TPixels& expected)
{
    if (expected.width == 0 || expected.rgb.empty())
        return ::testing::AssertionFailure() << "no expected pixels";
    // Sizes must agree before the loop, since it indexes expected.rgb with the bitmap's own width
    // and height.
    if (b.width != expected.width || b.height != expected.height)
        return ::testing::AssertionFailure() << "size " << b.width << "x" << b.height << ", expected "
                                             << expected.width << "x" << expected.height;
    if (!b.data)
        return ::testing::AssertionFailure() << "no pixel data";
    int wrong = 0;
    std::string first;
    for (uint32_t y = 0; y < b.height; ++y) {
        for (uint32_t x = 0; x < b.width; ++x) {
            uint8_t got[3];
            PixelOf(b, x, y, got);
            const uint8_t* want = &expected.rgb[(static_cast<size_t>(y) * b.width + x) * 3];
            if (got[0] != want[0] || got[1] != want[1] || got[2] != want[2]) {
                // All differing pixels are counted, but only the first is spelled out, which keeps
                // the message short.
                if (wrong++ == 0)
                    first = "(" + std::to_string(x) + ", " + std::to_string(y) + "): got " + std::to_string(got[0])
                        + " " + std::to_string(got[1]) + " " + std::to_string(got[2]) + ", expected "
                        + std::to_string(want[0]) + " " + std::to_string(want[1]) + " " + std::to_string(want[2]);
            }
        }
    }
    if (wrong)
        return ::testing::AssertionFailure() << wrong << " pixels differ, first at " << first;
    return ::testing::AssertionSuccess();
}
