#pragma once
// The fonts of the font tests, built with SetFont over sheets drawn here.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CFont.h"

// The font of the layout cases: glyph height 10, spacing 1, the printable
// characters 33..126 five pixels wide, the blank a move right by 4 and the
// line feed a line break of 12. Each glyph is a solid box of its own colour
// (blue 200), so that drawn pixels say which glyph put them there; column 0
// of the sheet stays black, the key colour.
struct TBoxFont {
    static constexpr long kFirst = 33;
    static constexpr long kLast = 126;

    TBoxFont()
    {
        const long count = kLast - kFirst + 1;
        EXPECT_EQ(sheet.CreateRGB(1 + 5 * count, 10, 24, 8, 8, 8, 16, 8, 0, 0), 1);
        const TRGBA black(0, 0, 0);
        sheet.Fill(&black);
        for (long c = kFirst; c <= kLast; ++c) {
            const TRGBA colour = Colour(c);
            for (long y = 0; y < 10; ++y)
                for (long x = 0; x < 5; ++x)
                    sheet.PutPixel(1 + 5 * (c - kFirst) + x, y, &colour);
            chars.push_back({ static_cast<int16_t>(1 + 5 * (c - kFirst)), 0, 5 });
        }
        chars.push_back({ 0, 0, -1 });
        EXPECT_EQ(font.SetFont(&sheet, chars.data(), kFirst, 10, 1), 1);
    }

    static TRGBA Colour(long c) { return TRGBA(static_cast<uint8_t>(c), static_cast<uint8_t>(255 - c), 200); }

    CBitmap sheet;
    std::vector<TCharData> chars;
    CFont font;
};

// A hand-drawn font of a few letters: glyph height 8, spacing 1, line feed
// 10, blank 4. '#' is full coverage, '+' half, '.' none; the coverage is
// grey, as the font generator makes it.
struct THandFont {
    struct TGlyph {
        char c;
        const char* rows[8];
    };
    static constexpr TGlyph kGlyphs[] = {
        { 'H', { "#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#", "....." } },
        { 'e', { ".....", ".....", ".###.", "#...#", "#####", "#....", ".###.", "....." } },
        { 'l', { "#", "#", "#", "#", "#", "#", "#", "." } },
        { 'o', { ".....", ".....", "+###+", "#...#", "#...#", "#...#", "+###+", "....." } },
        { ',', { "..", "..", "..", "..", "..", ".#", ".#", "#." } },
        { 'W', { "#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##+##", "#...#", "....." } },
        { 'r', { "....", "....", "#.##", "##..", "#...", "#...", "#...", "...." } },
        { 'd', { "....#", "....#", ".####", "#...#", "#...#", "#...#", ".####", "....." } },
        { '!', { "#", "#", "#", "#", "#", ".", "#", "." } },
    };

    THandFont()
    {
        long width = 1;
        for (const TGlyph& g : kGlyphs)
            width += static_cast<long>(std::strlen(g.rows[0]));
        EXPECT_EQ(sheet.CreateRGB(width, 8, 24, 8, 8, 8, 16, 8, 0, 0), 1);
        const TRGBA black(0, 0, 0);
        sheet.Fill(&black);
        std::vector<TCharData> chars(256, TCharData { 0, 0, 0 });
        long x = 1;
        for (const TGlyph& g : kGlyphs) {
            const long w = static_cast<long>(std::strlen(g.rows[0]));
            for (long row = 0; row < 8; ++row)
                for (long col = 0; col < w; ++col) {
                    const uint8_t v = g.rows[row][col] == '#' ? 255 : g.rows[row][col] == '+' ? 128 : 0;
                    const TRGBA grey(v, v, v);
                    sheet.PutPixel(x + col, row, &grey);
                }
            chars[static_cast<unsigned char>(g.c)] = { static_cast<int16_t>(x), 0, static_cast<int16_t>(w) };
            x += w;
        }
        chars[255] = { 0, 0, -1 };
        EXPECT_EQ(font.SetFont(&sheet, chars.data(), 0, 8, 1), 1);
    }

    CBitmap sheet;
    CFont font;
};
