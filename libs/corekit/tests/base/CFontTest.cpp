#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/CFile.h"
#include "corekit/ansi/CXIFF.h"
#include "corekit/base/CFont.h"
#include "corekit/testing/BmpTestGlobals.h"
#include "corekit/testing/FontTestFonts.h"
#include "corekit/testing/TestFiles.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/win/CBMPPic.h"

namespace {

class CFontTest : public CGlobalsTest { };

// A 24-bit target filled with one grey.
void MakeTarget(CBitmap& target, long w, long h, uint8_t grey = 7)
{
    ASSERT_EQ(target.CreateRGB(w, h, 24, 8, 8, 8, 16, 8, 0, 0), 1);
    const TRGBA background(grey, grey, grey);
    target.Fill(&background);
}

TRGBA Pixel(CBitmap& b, long x, long y)
{
    TRGBA c(0, 0, 0, 0);
    b.GetPixel(x, y, &c);
    return c;
}

bool IsGrey(CBitmap& b, long x, long y, uint8_t grey = 7)
{
    return Pixel(b, x, y) == TRGBA(grey, grey, grey, 0);
}

} // namespace

TEST_F(CFontTest, MeasuresAndWraps)
{
    TBoxFont box;
    ASSERT_EQ(box.font.SetCtrlCode('~', kFontMoveRight), 1);
    ASSERT_EQ(box.font.SetBasic('<', kFontMoveLeft, 3), 1);
    ASSERT_EQ(box.font.SetBasic('v', kFontMoveDown, 5), 1);
    ASSERT_EQ(box.font.SetBasic('^', kFontMoveUp, 5), 1);
    ASSERT_EQ(box.font.SetBasic('|', 7, 9), 1);
    struct Case {
        const char* text;
        short w;
        long flags;
        long width, height;
    };
    const Case cases[] = {
        { "abc", -1, 0, 18, 10 },
        { "abc abc", -1, 0, 40, 10 },
        { "abc abc", 40, 0, 40, 10 },
        { "abc\nabc", -1, 0, 18, 22 },
        // The blank stays on the first line and counts in its width.
        { "abc abc", 20, 0, 22, 22 },
        // A word wider than the box is never split, and an empty line keeps it.
        { "abcdefgh", 20, 0, 48, 10 },
        { "ab abcdefgh", 20, 0, 48, 22 },
        { "abc abc abc", 20, 0, 22, 34 },
        // Unless asked to, when it goes on over the next lines; the word
        // before it keeps its line, and one line ignores the asking.
        { "abcdefgh", 20, kTextBreakWords, 18, 34 },
        { "ab abcdefgh", 20, kTextBreakWords, 18, 46 },
        { "abc abcdefgh", 40, kTextBreakWords, 36, 34 },
        { "abc abc abc", 20, kTextBreakWords, 22, 34 },
        { "abcdefgh", 20, kTextOneLine | kTextBreakWords, 48, 10 },
        // One line: the word that does not fit is the last, cut or not counted.
        { "abc abc", 20, kTextOneLine, 40, 10 },
        { "abc abc", 20, kTextOneLine | kTextFitsOnly, 22, 10 },
        { "abc abc abc", 41, kTextOneLine, 62, 10 },
        // A line break ends one-line text after moving down.
        { "abc\nabc", -1, kTextOneLine, 18, 22 },
        // Texts that end right after a control character measure as usual.
        { "abc ", -1, 0, 22, 10 },
        { "abc\n", -1, 0, 18, 22 },
        { "abc\n\n", -1, 0, 18, 34 },
        // Amounts in the text, moves in every direction, codes that take no room.
        { "a~\x0a"
          "b",
            -1, 0, 22, 10 },
        { "a~", -1, 0, 6, 10 },
        { "ab<c", -1, 0, 15, 10 },
        { "av", -1, 0, 6, 15 },
        { "a|b", -1, 0, 12, 10 },
        // The byte 255 has no entry: it takes no room.
        { "a\xff"
          "b",
            -1, 0, 12, 10 },
        { "", -1, 0, 0, 10 },
    };
    for (const Case& c : cases) {
        const unsigned long size = box.font.GetTextSize(c.text, c.w, -1, c.flags);
        EXPECT_EQ(static_cast<long>(size & 0xFFFF), c.width) << '"' << c.text << "\" in " << c.w;
        EXPECT_EQ(static_cast<long>(size >> 16), c.height) << '"' << c.text << "\" in " << c.w;
        EXPECT_EQ(box.font.GetTextWidth(c.text, c.w, -1, c.flags), c.width) << c.text;
        EXPECT_EQ(box.font.GetTextHeight(c.text, c.w, -1, c.flags), c.height) << c.text;
    }
}

TEST_F(CFontTest, LineIndexes)
{
    TBoxFont box;
    struct Case {
        const char* text;
        short w;
        long line;
        short found, start, end;
    };
    const Case cases[] = {
        { "abc", 100, 1, 1, 0, 2 },
        { "abc", 100, 2, 0, 0, 0 },
        { "abc", 100, 0, 0, 0, 0 },
        { "abc abc", 20, 1, 1, 0, 3 },
        { "abc abc", 20, 2, 1, 4, 6 },
        { "abc abc", 20, 3, 0, 0, 0 },
        { "abc\ndef", 100, 1, 1, 0, 3 },
        { "abc\ndef", 100, 2, 1, 4, 6 },
        // The line after a closing line break exists and is empty.
        { "abc\n", 100, 2, 1, 4, 4 },
        { "", 100, 1, 1, 0, 0 },
    };
    for (const Case& c : cases) {
        TTextInfo info;
        std::memset(&info, 0x55, sizeof(info));
        EXPECT_EQ(box.font.GetLineIndex(c.text, c.w, -1, c.line, &info, 0), c.found) << c.text << " line " << c.line;
        EXPECT_EQ(info.lineStart, c.start) << c.text << " line " << c.line;
        EXPECT_EQ(info.lineEnd, c.end) << c.text << " line " << c.line;
    }
}

TEST_F(CFontTest, SetFontFillsTheTable)
{
    CBitmap sheet;
    ASSERT_EQ(sheet.CreateRGB(8, 8, 24, 8, 8, 8, 16, 8, 0, 0), 1);
    const TCharData chars[] = { { 1, 2, 3 }, { 4, 5, 6 }, { 7, 0, 1 }, { 0, 0, -1 } };
    CFont font;
    ASSERT_EQ(font.SetFont(&sheet, chars, 'A', 7, 2), 1);
    EXPECT_EQ(font.GetChar('A').x, 1);
    EXPECT_EQ(font.GetChar('B').y, 5);
    EXPECT_EQ(font.GetChar('C').width, 1);
    EXPECT_EQ(font.GetChar('D').width, 0);
    EXPECT_EQ(font.GetChar('\n').code, kFontLineBreak);
    EXPECT_EQ(font.GetChar('\n').amount, 9);
    EXPECT_EQ(font.GetLineHeight(), 9);
    EXPECT_EQ(font.GetChar(' ').code, kFontMoveRight);
    EXPECT_EQ(font.GetChar(' ').amount, 4);
    EXPECT_EQ(font.GetChar(0).code, kFontEnd);
    EXPECT_EQ(font.GetBitmap(), &sheet);

    // The table ends at 254, whatever the array holds.
    const TCharData many[] = { { 1, 0, 1 }, { 2, 0, 1 }, { 3, 0, 1 }, { 4, 0, 1 }, { 0, 0, -1 } };
    ASSERT_EQ(font.SetFont(&sheet, many, 253, 7, 2), 1);
    EXPECT_EQ(font.GetChar(253).x, 1);
    EXPECT_EQ(font.GetChar(254).x, 2);
    EXPECT_EQ(font.GetChar(255).width, 0);
    // SetFont clears what the last font had.
    EXPECT_EQ(font.GetChar('A').width, 0);
}

TEST_F(CFontTest, SetBasicAndSetCtrlCode)
{
    TBoxFont box;
    EXPECT_EQ(box.font.SetBasic('\r', kFontLineBreak, 20), 1);
    EXPECT_EQ(box.font.GetLineHeight(), 20);
    EXPECT_EQ(box.font.GetTextHeight("a b c", 10, -1, 0), 50);
    EXPECT_EQ(box.font.SetBasic('x', kFontMoveRight, 255), 0);
    EXPECT_EQ(box.font.GetChar('x').code, kFontGlyph);
    EXPECT_EQ(box.font.SetBasic(255, kFontMoveRight, 1), 0);
    EXPECT_EQ(box.font.SetCtrlCode(255, kFontMoveRight), 0);
    EXPECT_EQ(box.font.SetCtrlCode('x', kFontMoveDown), 1);
    EXPECT_EQ(box.font.GetChar('x').amount, kFontAmountInText);
    EXPECT_EQ(box.font.GetTextHeight("ax\x07", -1, -1, 0), 17);
}

TEST_F(CFontTest, CreateIsNotAvailable)
{
    CFont font;
    EXPECT_EQ(font.Create(1, 1, 8, nullptr), 0);
    EXPECT_EQ(glb->error.GetErrCode(), kErrNotImplemented);
}

TEST_F(CFontTest, DrawsGlyphsAtTheLayoutsPlaces)
{
    TBoxFont box;
    CBitmap target;
    MakeTarget(target, 60, 30);
    TTextInfo info {};
    const unsigned long size = box.font.Text(&target, "ab c", 2, 3, 40, 20, nullptr, &info, 0);
    EXPECT_EQ(size, 22UL | (10UL << 16));
    EXPECT_EQ(info.x, 2 + 22);
    EXPECT_EQ(info.y, 3);
    EXPECT_EQ(info.width, 22);
    EXPECT_EQ(info.height, 10);
    EXPECT_EQ(info.lastLineWidth, 22);
    EXPECT_EQ(Pixel(target, 2, 3), TBoxFont::Colour('a'));
    EXPECT_EQ(Pixel(target, 6, 12), TBoxFont::Colour('a'));
    // The spacing after each glyph and the blank leave the background.
    EXPECT_TRUE(IsGrey(target, 7, 3));
    EXPECT_EQ(Pixel(target, 8, 3), TBoxFont::Colour('b'));
    EXPECT_TRUE(IsGrey(target, 13, 3));
    EXPECT_TRUE(IsGrey(target, 17, 3));
    EXPECT_EQ(Pixel(target, 18, 3), TBoxFont::Colour('c'));
    EXPECT_TRUE(IsGrey(target, 2, 13));
    EXPECT_TRUE(IsGrey(target, 1, 3));

    EXPECT_EQ(box.font.Text(&target, "", 0, 0, 10, 10, nullptr, nullptr, 0), 1UL);
    EXPECT_EQ(box.font.Text(&target, nullptr, 0, 0, 10, 10, nullptr, nullptr, 0), 1UL);
}

TEST_F(CFontTest, WideWordIsCutAtTheBoxsRightEdge)
{
    TBoxFont box;
    CBitmap target;
    MakeTarget(target, 80, 12);
    box.font.Text(&target, "abcdefgh", 0, 0, 20, -1, nullptr, nullptr, 0);
    EXPECT_EQ(Pixel(target, 19, 0), TBoxFont::Colour('d'));
    for (long x = 20; x < 80; ++x)
        EXPECT_TRUE(IsGrey(target, x, 0)) << x;
}

TEST_F(CFontTest, AWideWordAskedToBreakGoesOnOverTheNextLines)
{
    TBoxFont box;
    CBitmap target;
    MakeTarget(target, 80, 40);
    box.font.Text(&target, "abcdefgh", 0, 0, 20, -1, nullptr, nullptr, kTextBreakWords);
    // "abc", then "def" 12 lower, then "gh"; nothing past the box's edge.
    EXPECT_EQ(Pixel(target, 0, 0), TBoxFont::Colour('a'));
    EXPECT_EQ(Pixel(target, 12, 0), TBoxFont::Colour('c'));
    EXPECT_EQ(Pixel(target, 0, 12), TBoxFont::Colour('d'));
    EXPECT_EQ(Pixel(target, 12, 12), TBoxFont::Colour('f'));
    EXPECT_EQ(Pixel(target, 0, 24), TBoxFont::Colour('g'));
    EXPECT_EQ(Pixel(target, 6, 24), TBoxFont::Colour('h'));
    for (long y = 0; y < 40; ++y)
        for (long x = 18; x < 80; ++x)
            EXPECT_TRUE(IsGrey(target, x, y)) << x << ", " << y;
    // Its lines are lines of the text.
    TTextInfo info {};
    EXPECT_EQ(box.font.GetLineIndex("abcdefgh", 20, -1, 2, &info, kTextBreakWords), 1);
    EXPECT_EQ(info.lineStart, 3);
    EXPECT_EQ(info.lineEnd, 5);
}

TEST_F(CFontTest, BoxBottomCutsGlyphsAndHidesLowerLines)
{
    TBoxFont box;
    CBitmap target;
    MakeTarget(target, 40, 40);
    box.font.Text(&target, "ab\nab\nab", 0, 0, 40, 16, nullptr, nullptr, 0);
    EXPECT_EQ(Pixel(target, 0, 9), TBoxFont::Colour('a'));
    // The second line starts at 12 and is cut at the box's bottom (16).
    EXPECT_EQ(Pixel(target, 0, 15), TBoxFont::Colour('a'));
    EXPECT_TRUE(IsGrey(target, 0, 16));
    // The third line starts below the box: not drawn.
    EXPECT_TRUE(IsGrey(target, 0, 24));
}

TEST_F(CFontTest, TextWithoutWidthDrawsTheFirstLineOnly)
{
    TBoxFont box;
    CBitmap target;
    MakeTarget(target, 48, 30);
    const unsigned long size = box.font.Text(&target, "abc def ghi jk", 0, 0, -1, -1, nullptr, nullptr, 0);
    // One line of the target's width: "abc def " and then "ghi", cut at 48.
    EXPECT_EQ(size & 0xFFFF, 62UL);
    EXPECT_EQ(size >> 16, 10UL);
    EXPECT_EQ(Pixel(target, 47, 0), TBoxFont::Colour('g'));
    for (long x = 0; x < 48; ++x)
        EXPECT_TRUE(IsGrey(target, x, 12)) << x;

    MakeTarget(target, 40, 30);
    box.font.Text(&target, "ab\ncd", 0, 0, -1, -1, nullptr, nullptr, 0);
    EXPECT_EQ(Pixel(target, 0, 0), TBoxFont::Colour('a'));
    EXPECT_TRUE(IsGrey(target, 0, 12));
}

TEST_F(CFontTest, CentresLinesAndTheText)
{
    TBoxFont box;
    CBitmap target;
    MakeTarget(target, 40, 40);
    // Line 1 "ab " is 16 wide (blank included): starts at (30 - 16) / 2 = 7;
    // line 2 "abc" 18: at 6.
    box.font.Text(&target, "ab abc", 0, 0, 30, -1, nullptr, nullptr, kTextCentre);
    EXPECT_TRUE(IsGrey(target, 6, 0));
    EXPECT_EQ(Pixel(target, 7, 0), TBoxFont::Colour('a'));
    EXPECT_TRUE(IsGrey(target, 5, 12));
    EXPECT_EQ(Pixel(target, 6, 12), TBoxFont::Colour('a'));

    // Vertically: a 10-high text in a 30-high box moves down by 10.
    MakeTarget(target, 40, 40);
    TTextInfo info {};
    box.font.Text(&target, "ab", 0, 0, 30, 30, nullptr, &info, kTextCentreV);
    EXPECT_TRUE(IsGrey(target, 0, 9));
    EXPECT_EQ(Pixel(target, 0, 10), TBoxFont::Colour('a'));
    EXPECT_EQ(info.y, 10);
}

TEST_F(CFontTest, ColourCopies)
{
    TBoxFont box;
    const TRGBA red(255, 0, 0, 0);
    EXPECT_EQ(box.font.CreateColor(red), 1);
    EXPECT_EQ(box.font.CreateColor(red), 0);
    // Alpha is not part of a copy's colour.
    EXPECT_EQ(box.font.CreateColor(TRGBA(255, 0, 0, 9)), 0);

    CBitmap target;
    MakeTarget(target, 30, 12);
    box.font.Text(&target, "a", 0, 0, 30, -1, &red, nullptr, 0);
    // Each channel is the colour's times the glyph's blue (200) / 255.
    EXPECT_EQ(Pixel(target, 0, 0), TRGBA(200, 0, 0, 0));

    // A colour without a copy draws with the plain copy.
    const TRGBA green(0, 255, 0, 0);
    box.font.Text(&target, "a", 10, 0, 30, -1, &green, nullptr, 0);
    EXPECT_EQ(Pixel(target, 10, 0), TBoxFont::Colour('a'));
}

TEST_F(CFontTest, DarkColoursDrawTheWholeGlyph)
{
    // The glyph's blue (200) scales a dark colour down to black, the copy's
    // transparent colour: such a text drew nothing, or dots where a glyph's
    // pixels are full. Each pixel of a colour copy of the box glyph is drawn.
    const TRGBA inks[] = {TRGBA(1, 1, 1, 0), TRGBA(1, 0, 0, 0), TRGBA(0, 0, 1, 0)};
    for (const TRGBA& ink : inks) {
        TBoxFont box;
        ASSERT_EQ(box.font.CreateColor(ink), 1);
        CBitmap target;
        MakeTarget(target, 30, 12);
        box.font.Text(&target, "a", 0, 0, 30, -1, &ink, nullptr, 0);
        EXPECT_EQ(Pixel(target, 0, 0), TRGBA(ink.r, ink.g, ink.b, 0)) << int(ink.r) << int(ink.g) << int(ink.b);
        EXPECT_TRUE(IsGrey(target, 20, 0)) << "beside the glyph the target stays";
    }
    // A light colour keeps its scaled pixels.
    TBoxFont box;
    const TRGBA grey(200, 100, 255, 0);
    ASSERT_EQ(box.font.CreateColor(grey), 1);
    CBitmap target;
    MakeTarget(target, 30, 12);
    box.font.Text(&target, "a", 0, 0, 30, -1, &grey, nullptr, 0);
    EXPECT_EQ(Pixel(target, 0, 0), TRGBA(156, 78, 200, 0));
}

TEST_F(CFontTest, DamagedEntriesDrawClippedAndMeasureSafely)
{
    TBoxFont box;
    // A glyph far outside the sheet, one partly outside, a huge width.
    const TCharData chars[] = { { 30000, 5, 5 }, { 470, 5, 20 }, { 0, 0, 32767 }, { 0, 0, -1 } };
    CFont font;
    ASSERT_EQ(font.SetFont(&box.sheet, chars, 'a', 10, 0), 1);
    CBitmap target;
    MakeTarget(target, 60, 20);
    font.Text(&target, "abc abc", 0, 0, 60, 20, nullptr, nullptr, 0);
    EXPECT_TRUE(IsGrey(target, 0, 0));
    // The coloured copy stays inside the sheet.
    EXPECT_EQ(font.CreateColor(TRGBA(1, 2, 3)), 1);
    EXPECT_EQ(font.GetTextWidth("cc", -1, -1, 0), 32767);
}

TEST_F(CFontTest, TextsFromOtherPlayersStopAtTheirEnd)
{
    // A font without an end code for 0 and with every character a control
    // code whose amount follows: the zero byte still ends the text.
    TBoxFont box;
    for (int c = 0; c < kFontChars; ++c)
        box.font.SetCtrlCode(static_cast<unsigned char>(c), kFontMoveRight);
    const std::string texts[] = { std::string("\x05"), std::string("\x05\x05\x05"), std::string("\x05\x01\x05") };
    for (const std::string& t : texts) {
        // Copied into a buffer of exactly its size: AddressSanitizer sees a byte too far.
        std::vector<char> exact(t.begin(), t.end());
        exact.push_back('\0');
        box.font.GetTextSize(exact.data(), 20, 20, 0);
        TTextInfo info {};
        box.font.GetLineIndex(exact.data(), 20, 20, 3, &info, 0);
    }

    // Zero-width glyphs and blanks with no spacing, in a box of no width.
    const TCharData zero[] = { { 1, 0, 0 }, { 0, 0, -1 } };
    CFont thin;
    ASSERT_EQ(thin.SetFont(&box.sheet, zero, 'a', 10, 0), 1);
    ASSERT_EQ(thin.SetBasic(' ', kFontMoveRight, 0), 1);
    EXPECT_EQ(thin.GetTextSize("a a a a", 0, -1, 0), 10UL << 16);
    EXPECT_EQ(thin.GetTextSize("a a a a", 0, -1, kTextCentre), 10UL << 16);
}

TEST_F(CFontTest, AnEmptyFontMeasuresAndDrawsNothing)
{
    CFont font;
    CBitmap target;
    MakeTarget(target, 10, 10);
    EXPECT_EQ(font.Text(&target, "abc", 0, 0, 10, 10, nullptr, nullptr, 0), 0UL);
    EXPECT_TRUE(IsGrey(target, 0, 0));
    EXPECT_EQ(font.CreateColor(TRGBA(1, 1, 1)), 0);
}

namespace {

// Binary PPM (P6): small, and every image viewer shows it.
TBytes ToPpm(CBitmap& picture)
{
    const std::string header
        = "P6\n" + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n255\n";
    TBytes out(header.begin(), header.end());
    for (uint32_t y = 0; y < picture.height; ++y)
        for (uint32_t x = 0; x < picture.width; ++x) {
            const TRGBA c = Pixel(picture, x, y);
            out.insert(out.end(), { c.r, c.g, c.b });
        }
    return out;
}

} // namespace

// Wrapping, centring, a coloured copy with half-covered pixels, a cut word and
// a box bottom, against a picture checked by eye once and kept. Set
// CASINO_WRITE_GOLDEN=1 to write the picture anew after a deliberate change.
TEST_F(CFontTest, DrawnTextMatchesTheGoldenImage)
{
    THandFont hand;
    const TRGBA red(255, 64, 0);
    ASSERT_EQ(hand.font.CreateColor(red), 1);
    CBitmap target;
    MakeTarget(target, 48, 52, 40);
    hand.font.Text(&target, "Hello, World!", 2, 2, 40, -1, nullptr, nullptr, kTextCentre);
    hand.font.Text(&target, "Hello", 2, 24, -1, -1, &red, nullptr, 0);
    hand.font.Text(&target, "World", 30, 24, 14, -1, &red, nullptr, 0);
    hand.font.Text(&target, "Hello\nWorld", 2, 34, 40, 14, nullptr, nullptr, 0);

    const std::string golden = std::string(CASINO_TEST_DATA) + "/font/hello.ppm";
    const TBytes drawn = ToPpm(target);
    const char* write = std::getenv("CASINO_WRITE_GOLDEN");
    if (write && std::string(write) == "1")
        WriteTestFile(golden, drawn);
    const TBytes expected = ReadTestFile(golden);
    ASSERT_EQ(expected.size(), drawn.size()) << golden;
    for (size_t i = 0; i < drawn.size(); ++i) {
        if (drawn[i] != expected[i]) {
            const size_t pixel = (i - (drawn.size() - 3 * 48 * 52)) / 3; // after the header
            FAIL() << "first difference at pixel (" << pixel % 48 << ", " << pixel / 48 << ")";
        }
    }
}

namespace {

// The XBF tests need the BMP picture type, registered with each test's globals.
class CFontXbfTest : public CBmpGlobalsTest { };

const std::string s_handXbf = std::string(CASINO_TEST_DATA) + "/font/hand.xbf";

// An XBF file of the given chunk bodies; a null body leaves its chunk out.
void WriteXbf(
    const char* path, const TBytes* header, const TBytes* letters, const TBytes* bitmap, const char* top = "XBF")
{
    CXIFF file;
    ASSERT_EQ(file.Open(path, kFileWrite | kFileLittleEndian), 1);
    ASSERT_EQ(file.AddChunk(top, 0), 1);
    const std::pair<const char*, const TBytes*> chunks[]
        = { { "HEADER", header }, { "LETTER DATA", letters }, { "FONT BITMAP", bitmap } };
    for (const auto& [name, body] : chunks) {
        if (!body)
            continue;
        ASSERT_EQ(file.AddChunk(name, 0), 1);
        if (!body->empty()) {
            ASSERT_EQ(file.Write(body->data(), body->size()), 1);
        }
        ASSERT_EQ(file.EndChunk(), 1);
    }
    file.Close();
}

// The body of a chunk of the kept font, found by its name.
TBytes BodyOf(const TBytes& file, const char* name)
{
    const std::string key = std::string(name) + '\0';
    auto at = std::search(file.begin(), file.end(), key.begin(), key.end());
    if (at == file.end())
        return {};
    const size_t start = (at - file.begin()) + key.size();
    const uint32_t length = file[start] | file[start + 1] << 8 | file[start + 2] << 16 | file[start + 3] << 24;
    return TBytes(file.begin() + start + 4, file.begin() + start + 4 + length);
}

TBytes Header(uint8_t version, int16_t glyphHeight, int16_t spacing, int16_t lineHeight)
{
    auto w = [](int16_t v) { return std::pair<uint8_t, uint8_t>(v & 0xFF, (v >> 8) & 0xFF); };
    TBytes out { version };
    for (int16_t v : { glyphHeight, spacing, lineHeight }) {
        out.push_back(w(v).first);
        out.push_back(w(v).second);
    }
    return out;
}

} // namespace

// The kept hand-drawn font: written by Save once (CASINO_WRITE_GOLDEN=1) and
// kept, so that a change of the format on both sides still shows.
TEST_F(CFontXbfTest, KeptFontLoadsAndSavesByteIdentical)
{
    THandFont hand;
    const char* write = std::getenv("CASINO_WRITE_GOLDEN");
    if (write && std::string(write) == "1") {
        ASSERT_EQ(hand.font.Save(s_handXbf.c_str(), 0), 1);
    }

    CFont font;
    ASSERT_EQ(font.Load(s_handXbf.c_str(), 0), 1) << glb->error.GetError(nullptr);
    EXPECT_EQ(font.GetGlyphHeight(), 8);
    EXPECT_EQ(font.GetSpacing(), 1);
    EXPECT_EQ(font.GetLineHeight(), 10);
    for (int c = 0; c < kFontChars; ++c)
        EXPECT_EQ(std::memcmp(&font.GetChar(c), &hand.font.GetChar(c), sizeof(TFontChar)), 0) << c;

    // Loaded and set fonts draw the same pixels, plain and coloured.
    const TRGBA red(255, 64, 0);
    ASSERT_EQ(font.CreateColor(red), 1);
    ASSERT_EQ(hand.font.CreateColor(red), 1);
    CBitmap loaded, set;
    MakeTarget(loaded, 48, 24, 40);
    MakeTarget(set, 48, 24, 40);
    font.Text(&loaded, "Hello, World!", 0, 0, 48, -1, nullptr, nullptr, 0);
    hand.font.Text(&set, "Hello, World!", 0, 0, 48, -1, nullptr, nullptr, 0);
    font.Text(&loaded, "Hello", 0, 12, -1, -1, &red, nullptr, 0);
    hand.font.Text(&set, "Hello", 0, 12, -1, -1, &red, nullptr, 0);
    EXPECT_EQ(ToPpm(loaded), ToPpm(set));

    ASSERT_EQ(font.Save("again.xbf", 0), 1);
    EXPECT_EQ(ReadTestFile("again.xbf"), ReadTestFile(s_handXbf));
    // Loading again replaces what the font held.
    ASSERT_EQ(font.Load("again.xbf", 7), 1);
    EXPECT_EQ(font.CreateColor(red), 1);
}

TEST_F(CFontXbfTest, DamagedFilesAreRefusedWithTheirReason)
{
    const TBytes kept = ReadTestFile(s_handXbf);
    ASSERT_FALSE(kept.empty());
    const TBytes header = BodyOf(kept, "HEADER");
    const TBytes letters = BodyOf(kept, "LETTER DATA");
    const TBytes bitmap = BodyOf(kept, "FONT BITMAP");
    ASSERT_EQ(header.size(), 7U);
    ASSERT_EQ(letters.size(), 2040U);
    TBytes v2 = Header(2, 8, 1, 10);
    TBytes shortHeader(header.begin(), header.begin() + 3);
    TBytes negative = Header(1, -8, 1, 10);
    TBytes shortLetters(letters.begin(), letters.end() - 1);
    TBytes notBmp = bitmap;
    notBmp[0] = 'X';
    TBytes cutBmp(bitmap.begin(), bitmap.begin() + bitmap.size() / 2);
    TBytes empty;

    CBitmap deep;
    ASSERT_EQ(deep.CreateRGB(4, 4, 32, 8, 8, 8, 16, 8, 0, 0), 1);
    CBMPPic writer;
    {
        CFile out;
        ASSERT_EQ(out.Open("deep.bmp", kFileWrite | kFileLittleEndian), 1);
        ASSERT_EQ(writer.Save(&out, &deep, nullptr, nullptr, 0), 1);
    }
    const TBytes deepBmp = ReadTestFile("deep.bmp");

    struct Case {
        const char* what;
        const TBytes* header;
        const TBytes* letters;
        const TBytes* bitmap;
        const char* top;
        const char* error;
    };
    const Case cases[] = {
        { "version 2", &v2, &letters, &bitmap, "XBF", "Unsupported XBF version" },
        { "no XBF chunk", &header, &letters, &bitmap, "XBX", "Not a XBF file" },
        { "no header", nullptr, &letters, &bitmap, "XBF", "Header chunk missing in XBF file" },
        { "no letters", &header, nullptr, &bitmap, "XBF", "Letter data chunk missing in XBF file" },
        { "no bitmap", &header, &letters, nullptr, "XBF", "Bitmap chunk missing in XBF file" },
        { "short header", &shortHeader, &letters, &bitmap, "XBF", "CFont::Load: Header chunk of 3 bytes in XBF file" },
        { "empty header", &empty, &letters, &bitmap, "XBF", "CFont::Load: Header chunk of 0 bytes in XBF file" },
        { "negative height", &negative, &letters, &bitmap, "XBF",
            "CFont::Load: Glyph height -8 or line height 10 in XBF file" },
        { "short letters", &header, &shortLetters, &bitmap, "XBF",
            "CFont::Load: Letter data chunk of 2039 bytes in XBF file" },
        { "not a BMP", &header, &letters, &notBmp, "XBF", "BMP - Not a (windows) bitmap file" },
        { "cut BMP", &header, &letters, &cutBmp, "XBF", nullptr },
        { "empty BMP", &header, &letters, &empty, "XBF", nullptr },
        { "32-bit sheet", &header, &letters, &deepBmp, "XBF", "CFont::Load: Glyph bitmap of 32 bits in XBF file" },
    };
    for (const Case& c : cases) {
        WriteXbf("bad.xbf", c.header, c.letters, c.bitmap, c.top);
        CFont font;
        glb->error.Clear();
        EXPECT_EQ(font.Load("bad.xbf", 0), 0) << c.what;
        const char* error = glb->error.GetError(nullptr);
        if (c.error) {
            EXPECT_STREQ(error, c.error) << c.what;
        } else {
            EXPECT_NE(error, nullptr) << c.what;
        }
        // A font that failed to load draws nothing and measures as empty.
        CBitmap target;
        MakeTarget(target, 20, 12);
        font.Text(&target, "Hello", 0, 0, 20, 12, nullptr, nullptr, 0);
        EXPECT_TRUE(IsGrey(target, 0, 0)) << c.what;
        EXPECT_EQ(font.GetTextWidth("Hello", -1, -1, 0), 0) << c.what;
    }

    // Not a chunk file at all, a missing file, and every cut of the kept file.
    WriteTestText("text.xbf", "not a font");
    CFont font;
    EXPECT_EQ(font.Load("text.xbf", 0), 0);
    EXPECT_EQ(font.Load("missing.xbf", 0), 0);
    for (size_t length = 0; length < kept.size(); length += 41) {
        WriteTestFile("cut.xbf", TBytes(kept.begin(), kept.begin() + length));
        EXPECT_EQ(font.Load("cut.xbf", 0), 0) << length;
    }
}

class CFontNoBmpTest : public CGlobalsTest { };

TEST_F(CFontNoBmpTest, FontFilesNeedTheBmpPictureType)
{
    THandFont hand;
    EXPECT_EQ(hand.font.Save("hand.xbf", 0), 0);
    CFont font;
    EXPECT_EQ(font.Load(s_handXbf.c_str(), 0), 0);
}

TEST_F(CFontXbfTest, SaveNeedsAGlyphSheetAndAPlace)
{
    CFont empty;
    EXPECT_EQ(empty.Save("empty.xbf", 0), 0);
    THandFont hand;
    EXPECT_EQ(hand.font.Save("no/such/folder/hand.xbf", 0), 0);
}
