/*
 * Tests the finished font files rather than the generator's code: each test loads fonts from the
 * fonts folder and examines them through CFont. Together they cover the round trip through Load
 * and Save, the character table and its glyph sheet, text measuring and wrapping, and the pixels
 * drawn in a coloured copy. Loading depends on the picture type that the fixture registers, so
 * every test here runs on that fixture.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CFont.h"
#include "corekit/testing/BmpTestGlobals.h"
#include "corekit/testing/TestFiles.h"
#include "corekit/win/CBMPPic.h"

namespace {

// The BMP picture type registers with the globals of each test.
class FontGenTest : public CBmpGlobalsTest { };

const char* const s_fonts[] = { "sans10", "sans12", "sans12b", "sans16", "sans16b", "sans24b", "mono12" };

std::string FontPath(const char* name)
{
    return std::string(CASINO_FONTS_DIR) + "/" + name + ".xbf";
}

// The same ranges as in the generator, and the two must stay in step: 127 to 159 and 255 have no
// glyph.
bool Printable(int c)
{
    return (c >= 32 && c <= 126) || (c >= 160 && c <= 254);
}

} // namespace

TEST_F(FontGenTest, EveryFontReloadsAndSavesByteIdentical)
{
    for (const char* name : s_fonts) {
        CFont font;
        ASSERT_EQ(font.Load(FontPath(name).c_str(), 0), 1) << name << ": " << glb->error.GetError(nullptr);
        ASSERT_EQ(font.Save("again.xbf", 0), 1) << name;
        EXPECT_EQ(ReadTestFile("again.xbf"), ReadTestFile(FontPath(name))) << name;

        CFont again;
        ASSERT_EQ(again.Load("again.xbf", 0), 1) << name;
        // The reloaded copy is compared through the accessors too, so the saved file must also be
        // readable and not merely equal in bytes.
        EXPECT_EQ(again.GetGlyphHeight(), font.GetGlyphHeight()) << name;
        EXPECT_EQ(again.GetSpacing(), font.GetSpacing()) << name;
        EXPECT_EQ(again.GetLineHeight(), font.GetLineHeight()) << name;
        for (int c = 0; c < kFontChars; ++c)
            EXPECT_EQ(std::memcmp(&again.GetChar(c), &font.GetChar(c), sizeof(TFontChar)), 0) << name << " " << c;
    }
}

TEST_F(FontGenTest, TablesCoverLatin1AndTheControlCharacters)
{
    // Starting from 0 makes the first font prove a positive height; after that each larger size
    // must be strictly taller than the one before.
    long previousHeight = 0;
    for (const char* name : { "sans10", "sans12", "sans16" }) {
        CFont font;
        ASSERT_EQ(font.Load(FontPath(name).c_str(), 0), 1) << name;
        EXPECT_GT(font.GetGlyphHeight(), previousHeight) << name;
        previousHeight = font.GetGlyphHeight();
    }
    for (const char* name : s_fonts) {
        CFont font;
        ASSERT_EQ(font.Load(FontPath(name).c_str(), 0), 1) << name;
        const long sheetWidth = font.GetBitmap()->width;
        const long sheetHeight = font.GetBitmap()->height;
        EXPECT_GT(font.GetLineHeight(), font.GetGlyphHeight()) << name;
        // Starts at 33 because the blank, though printable, is stored as a move to the right and
        // not as a glyph; it is checked after the loop.
        for (int c = 33; c < kFontChars; ++c) {
            const TFontChar& e = font.GetChar(static_cast<unsigned char>(c));
            if (!Printable(c)) {
                EXPECT_NE(e.code, kFontGlyph) << name << " " << c;
                continue;
            }
            EXPECT_EQ(e.code, kFontGlyph) << name << " " << c;
            EXPECT_GT(e.width, 0) << name << " " << c;
            // Inside the sheet, clear of the key column.
            EXPECT_GE(e.x, 1) << name << " " << c;
            // x + width is the column just past the cell, so a cell may end exactly at the sheet's
            // edge.
            EXPECT_LE(e.x + e.width, sheetWidth) << name << " " << c;
            EXPECT_LE(e.y + font.GetGlyphHeight(), sheetHeight) << name << " " << c;
        }
        // Character 0 is the end code, which is what terminates a text.
        EXPECT_EQ(font.GetChar(0).code, kFontEnd) << name;
        for (int c : { '\n', '\r' }) {
            EXPECT_EQ(font.GetChar(c).code, kFontLineBreak) << name;
            EXPECT_EQ(font.GetChar(c).amount, font.GetLineHeight()) << name;
        }
        EXPECT_EQ(font.GetChar(' ').code, kFontMoveRight) << name;
        EXPECT_GT(font.GetChar(' ').amount, 0) << name;
        EXPECT_EQ(font.GetChar('\t').code, kFontMoveRight) << name;
        // The key colour: pixel (0, 0) of the sheet is black.
        TRGBA key(1, 1, 1, 0);
        // The key starts as (1, 1, 1), so a read that leaves it untouched cannot pass for black.
        font.GetBitmap()->GetPixel(0L, 0L, &key);
        EXPECT_EQ(key, TRGBA(0, 0, 0, 0)) << name;
    }
}

TEST_F(FontGenTest, ProportionalAndFixedWidths)
{
    CFont sans, mono;
    ASSERT_EQ(sans.Load(FontPath("sans12").c_str(), 0), 1);
    ASSERT_EQ(mono.Load(FontPath("mono12").c_str(), 0), 1);
    EXPECT_LT(sans.GetTextWidth("iiii", -1, -1, 0), sans.GetTextWidth("MMMM", -1, -1, 0));
    EXPECT_EQ(mono.GetTextWidth("iiii", -1, -1, 0), mono.GetTextWidth("MMMM", -1, -1, 0));
    // Ten digits measure exactly ten times one digit, so no extra space may creep in between
    // characters.
    EXPECT_EQ(mono.GetTextWidth("0123456789", -1, -1, 0), 10 * mono.GetTextWidth("0", -1, -1, 0));
}

TEST_F(FontGenTest, WrappedLinesStayInTheirBox)
{
    CFont font;
    ASSERT_EQ(font.Load(FontPath("sans12").c_str(), 0), 1);
    const char* text = "The quick brown fox jumps over the lazy dog while the dealer shuffles the shoe.";
    const short box = 120;
    const short height = font.GetTextHeight(text, box, -1, 0);
    // Two lines measure one line height plus one glyph height, which is less than two line
    // heights, so passing this means at least three lines.
    EXPECT_GT(height, 2 * font.GetLineHeight());
    long lines = 0;
    TTextInfo info {};
    // Lines are numbered from 1, and the loop ends when GetLineIndex finds no further line.
    for (long line = 1; font.GetLineIndex(text, box, -1, line, &info, 0); ++line) {
        ++lines;
        // lineEnd is the index of the line's last character, so the end iterator is one past it.
        const std::string part(text + info.lineStart, text + info.lineEnd + 1);
        // Each line without its closing blank fits the box.
        const std::string word = part.back() == ' ' ? part.substr(0, part.size() - 1) : part;
        EXPECT_LE(font.GetTextWidth(word.c_str(), -1, -1, 0), box) << '"' << part << '"';
    }
    // Only the last line counts with its bare glyph height. With glyph height 15 and line height
    // 18, four lines give 15 + 3 * 18 = 69.
    EXPECT_EQ(height, font.GetGlyphHeight() + (lines - 1) * font.GetLineHeight());
}

TEST_F(FontGenTest, DrawsInkOnlyInTheTextsColour)
{
    CFont font;
    ASSERT_EQ(font.Load(FontPath("sans16b").c_str(), 0), 1);
    const TRGBA gold(255, 200, 0);
    // The coloured copy has to exist before Text is asked to draw in gold.
    ASSERT_EQ(font.CreateColor(gold), 1);
    CBitmap target;
    ASSERT_EQ(target.CreateRGB(120, 30, 24, 8, 8, 8, 16, 8, 0, 0), 1);
    // Gold has no blue while the background has nothing else, so a drawn pixel stands out, and any
    // background mixed into it would show up as blue.
    const TRGBA blue(0, 0, 90);
    target.Fill(&blue);
    const unsigned long size = font.Text(&target, "Jackpot \xa3", 2, 2, 116, 26, &gold, nullptr, 0);
    // The low 16 bits of the result are the drawn width, used again below as the right limit of
    // the ink.
    EXPECT_GT(static_cast<long>(size & 0xFFFF), 60);
    long ink = 0;
    for (long y = 0; y < 30; ++y)
        for (long x = 0; x < 120; ++x) {
            TRGBA c(0, 0, 0, 0);
            target.GetPixel(x, y, &c);
            if (c == TRGBA(0, 0, 90, 0))
                continue;
            ++ink;
            // Gold scaled by the coverage: no blue, green at most red's share.
            EXPECT_EQ(c.b, 0) << x << "," << y;
            // Scaling keeps the proportion of 200 to 255: at about half coverage gold becomes
            // roughly (128, 100, 0).
            EXPECT_LE(c.g, c.r) << x << "," << y;
            EXPECT_TRUE(x >= 2 && y >= 2 && x < 2 + static_cast<long>(size & 0xFFFF)) << x << "," << y;
        }
    // Without a minimum of ink, the checks in the loop would also pass on a bitmap where nothing
    // was drawn.
    EXPECT_GT(ink, 150);
}
