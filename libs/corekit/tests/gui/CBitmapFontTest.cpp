#include <gtest/gtest.h>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/gui/CBitmapFont.h"
#include "corekit/testing/TestGlobals.h"

namespace {

class CBitmapFontTest : public CGlobalsTest { };

// Digits 6 pixels wide and 4 high in two rows of the picture: row 0 with
// the colour (digit, 0, 0), row 1 with (digit, 1, 0). "oO" shares a glyph.
void MakeDigits(CBitmapFont& font, unsigned long spacing)
{
    ASSERT_EQ(font.SetMetrics(4, spacing), 1);
    CBitmap& picture = font.GetBitmap();
    ASSERT_EQ(picture.CreateRGB(66, 8, 24, 8, 8, 8, 16, 8, 0, 0), 1);
    for (long d = 0; d <= 10; ++d)
        for (long row = 0; row < 2; ++row) {
            const TRGBA c(static_cast<uint8_t>(d + 1), static_cast<uint8_t>(row), 0);
            for (long y = 0; y < 4; ++y)
                for (long x = 0; x < 6; ++x)
                    picture.PutPixel(6 * d + x, 4 * row + y, &c);
        }
    const char* names[] = { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "oO" };
    for (long d = 0; d <= 10; ++d)
        ASSERT_EQ(font.AddCharacter(names[d], 6 * d, 0, 6), 1);
}

void MakeTarget(CBitmap& target)
{
    ASSERT_EQ(target.CreateRGB(120, 20, 24, 8, 8, 8, 16, 8, 0, 0), 1);
    const TRGBA white(255, 255, 255);
    target.Fill(&white);
}

TRGBA Pixel(CBitmap& b, long x, long y)
{
    TRGBA c(0, 0, 0, 0);
    b.GetPixel(x, y, &c);
    return c;
}

// The first column at row y that the print changed, -1 when none.
long FirstInk(CBitmap& b, long y)
{
    for (long x = 0; x < static_cast<long>(b.width); ++x)
        if (Pixel(b, x, y) != TRGBA(255, 255, 255, 0))
            return x;
    return -1;
}

} // namespace

TEST_F(CBitmapFontTest, PlacesLinesByOrientation)
{
    CBitmapFont font;
    MakeDigits(font, 0);
    struct Case {
        unsigned long orientation;
        unsigned long box;
        const char* text;
        long first;
    };
    const Case cases[] = {
        { kPrintLeft, 100, "12345", 10 },
        { kPrintRight, 100, "12345", 10 + 70 },
        { kPrintCentre, 100, "12345", 10 + 35 },
        { kPrintCentre, 99, "12345", 10 + 34 },
        // Wider than the box: centred around it, not thrown off the target.
        { kPrintCentre, 20, "12345", 10 - 5 },
        { kPrintRight, 0, "1", 10 - 6 },
    };
    for (const Case& c : cases) {
        CBitmap target;
        MakeTarget(target);
        font.SetPrintOrientation(c.orientation);
        const TPoint at { 10, 2 };
        font.Print(&target, &at, c.box, 0, c.text, 0);
        EXPECT_EQ(FirstInk(target, 2), c.first) << c.orientation << " in " << c.box;
    }
}

TEST_F(CBitmapFontTest, PrintsRowsLinesSpacingAndSkipsUnknownCharacters)
{
    CBitmapFont font;
    MakeDigits(font, 2);
    CBitmap target;
    MakeTarget(target);
    const TPoint at { 0, 0 };
    font.Print(&target, &at, 100, 3, "1x2\nO", 1);
    // Row 1 of the picture, opaque; x skipped; spacing 2 between glyphs.
    EXPECT_EQ(Pixel(target, 0, 0), TRGBA(2, 1, 0, 0));
    EXPECT_EQ(Pixel(target, 5, 3), TRGBA(2, 1, 0, 0));
    EXPECT_EQ(Pixel(target, 6, 0), TRGBA(255, 255, 255, 0));
    EXPECT_EQ(Pixel(target, 8, 0), TRGBA(3, 1, 0, 0));
    EXPECT_EQ(Pixel(target, 0, 4), TRGBA(255, 255, 255, 0));
    // The second line lies 3 + 4 lower; "O" shares the glyph of "oO".
    EXPECT_EQ(Pixel(target, 0, 7), TRGBA(11, 1, 0, 0));
}

TEST_F(CBitmapFontTest, CharacterLookup)
{
    CBitmapFont font;
    MakeDigits(font, 0);
    ASSERT_NE(font.GetCharacter('o'), nullptr);
    EXPECT_EQ(font.GetCharacter('o'), font.GetCharacter('O'));
    EXPECT_EQ(font.GetCharacter('O')->x, 60);
    EXPECT_EQ(font.GetCharacter('O')->height, 4);
    EXPECT_EQ(font.GetCharacter('x'), nullptr);
    EXPECT_EQ(font.GetCharacter('\0'), nullptr);
    EXPECT_EQ(font.Destroy(), 1);
    EXPECT_EQ(font.GetCharacter('1'), nullptr);
}

TEST_F(CBitmapFontTest, RefusesWhatDoesNotFitItsRecords)
{
    CBitmapFont font;
    EXPECT_EQ(font.SetMetrics(256, 0), 0);
    ASSERT_EQ(font.SetMetrics(8, 0), 1);
    EXPECT_EQ(font.AddCharacter("a", 0, 0, 256), 0);
    EXPECT_STREQ(glb->error.GetError(nullptr), "CBitmapFont::Create: Couldn't get character coords.");
    EXPECT_EQ(font.AddCharacter("a", 0, 0, -2), 0);
    EXPECT_EQ(font.GetCharacter('a'), nullptr);
    // Nothing to print into, nowhere to print, nothing to print: no effect.
    CBitmap target;
    MakeTarget(target);
    const TPoint at { 0, 0 };
    font.Print(nullptr, &at, 10, 0, "a", 0);
    font.Print(&target, nullptr, 10, 0, "a", 0);
    font.Print(&target, &at, 10, 0, nullptr, 0);
    EXPECT_EQ(FirstInk(target, 0), -1);
}
