// The font generator: renders one face of a TrueType font at one pixel size
// through FreeType into an XBF font of the system.
//
//   fontgen <face.ttf> <pixel size> <out.xbf>
//
// Character set: the printable Latin-1 range (32 to 126 and 160 to 254; 255
// has no entry in an XBF table). Every glyph is a cell of its advance width
// and the font's glyph height, anti-aliased grey on black in an 8-bit sheet
// over a grey ramp, so that the coverage sits in the blue channel where
// coloured copies look for it.
// Column 0 of the sheet stays black: pixel (0, 0) is the key colour.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/CPalette.h"
#include "corekit/base/CFont.h"
#include "corekit/testing/ProcessGlobals.h"
#include "corekit/win/CBMPPic.h"

namespace {

constexpr long kSheetWidth = 512;
constexpr int kTabBlanks = 4;

bool Printable(int c)
{
    return (c >= 32 && c <= 126) || (c >= 160 && c <= 254);
}

struct TCell {
    long x = 0, y = 0, width = 0;
};

struct TGlyph {
    std::vector<uint8_t> coverage; // rows x pitch
    long rows = 0, columns = 0, left = 0, top = 0, advance = 0;
};

int Fail(const std::string& what)
{
    std::fprintf(stderr, "fontgen: %s\n", what.c_str());
    return 1;
}

long Round26(FT_Pos v)
{
    return static_cast<long>((v + 32) >> 6);
}

class CFontGen {
public:
    ~CFontGen()
    {
        if (m_face)
            FT_Done_Face(m_face);
        if (m_library)
            FT_Done_FreeType(m_library);
    }

    int Run(const char* facePath, long pixels, const char* outPath)
    {
        if (FT_Init_FreeType(&m_library))
            return Fail("FreeType does not start");
        if (FT_New_Face(m_library, facePath, 0, &m_face))
            return Fail(std::string("cannot open the face ") + facePath);
        if (FT_Set_Pixel_Sizes(m_face, 0, static_cast<FT_UInt>(pixels)))
            return Fail("the face has no size " + std::to_string(pixels));

        const FT_Size_Metrics& m = m_face->size->metrics;
        const long ascent = Round26(m.ascender);
        const long glyphHeight = ascent - Round26(m.descender);
        // A little air between lines: the face's own line gap is none.
        const long lineHeight = std::max(glyphHeight, Round26(m.height)) + std::max(1L, pixels / 8);
        if (glyphHeight <= 0 || lineHeight > 254)
            return Fail("unusable metrics at size " + std::to_string(pixels));

        std::vector<TGlyph> glyphs(kFontChars);
        for (int c = 0; c < kFontChars; ++c) {
            if (Printable(c) && !Render(c, &glyphs[c]))
                return Fail("no glyph for character " + std::to_string(c));
        }

        // Cells in rows of the sheet, column 0 left free.
        std::vector<TCell> cells(kFontChars);
        long x = 1, y = 0;
        for (int c = 0; c < kFontChars; ++c) {
            if (!Printable(c))
                continue;
            const long width = CellWidth(glyphs[c]);
            if (x + width > kSheetWidth) {
                x = 1;
                y += glyphHeight;
            }
            cells[c] = { x, y, width };
            x += width;
        }
        const long sheetHeight = y + glyphHeight;

        // Indexed over a grey ramp: the coverage is the index, and the file a
        // third of a 24-bit one.
        CPalette grey;
        CBitmap sheet;
        if (!sheet.CreateIndex(kSheetWidth, sheetHeight, 8, &grey, 0))
            return Fail("no memory for the glyph sheet");
        const TRGBA black(0, 0, 0);
        sheet.Fill(&black);
        for (int c = 0; c < kFontChars; ++c) {
            if (Printable(c))
                Paint(sheet, glyphs[c], cells[c], ascent, glyphHeight);
        }

        std::vector<TCharData> chars;
        for (int c = 0; c < kFontChars; ++c)
            chars.push_back({ static_cast<int16_t>(cells[c].x), static_cast<int16_t>(cells[c].y),
                static_cast<int16_t>(cells[c].width) });
        chars.push_back({ 0, 0, -1 });

        const long blank = std::clamp(glyphs[' '].advance, 1L, 254L / kTabBlanks);
        CFont font;
        bool ok = font.SetFont(&sheet, chars.data(), 0, static_cast<short>(glyphHeight), 0);
        for (int c = 1; c < kFontChars && ok; ++c) {
            if (!Printable(c))
                ok = font.SetBasic(static_cast<unsigned char>(c), 2, 0);
        }
        ok = ok && font.SetBasic('\t', kFontMoveRight, static_cast<unsigned char>(kTabBlanks * blank));
        ok = ok && font.SetBasic('\r', kFontLineBreak, static_cast<unsigned char>(lineHeight));
        ok = ok && font.SetBasic('\n', kFontLineBreak, static_cast<unsigned char>(lineHeight));
        ok = ok && font.SetBasic(' ', kFontMoveRight, static_cast<unsigned char>(blank));
        if (!ok || !font.Save(outPath, 0))
            return Fail(std::string("cannot write ") + outPath + ": " + glb->error.GetError(nullptr));
        return 0;
    }

private:
    bool Render(int c, TGlyph* out)
    {
        const FT_UInt index = FT_Get_Char_Index(m_face, static_cast<FT_ULong>(c));
        if (!index || FT_Load_Glyph(m_face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL))
            return false;
        const FT_GlyphSlot slot = m_face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        if (bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.rows)
            return false;
        out->rows = bm.rows;
        out->columns = bm.width;
        out->left = slot->bitmap_left;
        out->top = slot->bitmap_top;
        out->advance = Round26(slot->advance.x);
        out->coverage.resize(static_cast<size_t>(out->rows) * out->columns);
        for (long r = 0; r < out->rows; ++r)
            std::memcpy(out->coverage.data() + r * out->columns, bm.buffer + r * bm.pitch, out->columns);
        return true;
    }

    // The advance, widened where the ink reaches past either side of it, so
    // that no stroke is cut off.
    static long CellWidth(const TGlyph& g)
    {
        const long inkLeft = std::min(0L, g.left);
        const long inkRight = std::max(g.advance, g.left + g.columns);
        return std::max(1L, inkRight - inkLeft);
    }

    static void Paint(CBitmap& sheet, const TGlyph& g, const TCell& cell, long ascent, long glyphHeight)
    {
        const long shift = -std::min(0L, g.left);
        for (long r = 0; r < g.rows; ++r) {
            const long y = ascent - g.top + r;
            if (y < 0 || y >= glyphHeight)
                continue;
            for (long col = 0; col < g.columns; ++col) {
                const long x = g.left + shift + col;
                const uint8_t v = g.coverage[r * g.columns + col];
                if (x < 0 || x >= cell.width || !v)
                    continue;
                const TRGBA grey(v, v, v);
                sheet.PutPixel(cell.x + x, cell.y + y, &grey);
            }
        }
    }

    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return Fail("usage: fontgen <face.ttf> <pixel size> <out.xbf>");
    const long pixels = std::strtol(argv[2], nullptr, 10);
    if (pixels < 4 || pixels > 96)
        return Fail(std::string("pixel size out of range: ") + argv[2]);
    if (!xMakeGlobals())
        return Fail("no process globals");
    int result = 0;
    {
        CBMPPic bmp; // the picture type that writes the glyph sheet
        CFontGen generator;
        result = generator.Run(argv[1], pixels, argv[3]);
    }
    xDestroyGlobals();
    return result;
}
