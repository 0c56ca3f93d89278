// The reel strip picture cut from four suit pictures: each cell the card of
// the reels' list, the first three repeated at the end, the values stacked
// from the king at the top of a suit picture to the ace at its bottom.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/testing/CurrentError.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/gui/CResData.h"
#include "corekit/testing/ScreenTestSupport.h"
#include "corekit/win/CBMPPic.h"
#include "feltview/testing/CardPainter.h"
#include "xLumenSlotReelStrip.h"

namespace {

// Paints four small suit pictures with a distinct colour per card, has xCreateQ7ReelStrip cut them
// into a strip, and reads pixels back to see which card landed in which cell. SetUp saves the
// pictures as bitmap files, Make writes a script naming them and runs the cut, and the tests
// compare the resulting strip with CardColour. The four constants are the cell's width and height
// and the first cell's left and top; the default item in Make repeats them as 2, 5, 4, 3, so both
// must change together.
constexpr long kW = 4;
constexpr long kH = 3;
constexpr long kSx = 2;
constexpr long kSy = 5;

// The colour a card's cell carries in its suit picture.
TRGBA CardColour(long suit, long value)
{
    // Red tells the suit and green the value, so all 52 colours differ: card 25 is suit 1, value
    // 12, giving red 90 and green 190. Neither channel passes 190, so the casts lose nothing, and
    // neither is 0, so the black margin never passes for a card.
    return TRGBA(static_cast<uint8_t>(40 + suit * 50), static_cast<uint8_t>(10 + value * 15), 99);
}

TRGBA PixelOf(const CBitmap& b, long x, long y)
{
    const uint8_t* p = b.data + y * b.pitch + x * b.bytesPerPixel;
    // A shift counts bits from the pixel's last byte: with 3 bytes per pixel, shift 16 reads byte
    // 0 and shift 0 reads byte 2.
    const auto channel = [&](long shift) { return p[b.bytesPerPixel - 1 - shift / 8]; };
    return TRGBA(channel(b.redShift), channel(b.greenShift), channel(b.blueShift));
}

class xLumenSlotReelStripTest : public CScreenTest {
protected:
    void SetUp() override
    {
        CScreenTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked here.
        if (HasFatalFailure())
            return;
        MakeScreen(320, 240, 24);
        m_bmp = std::make_unique<CBMPPic>();
        // Each suit picture: a margin, then 13 cells from king to ace.
        for (long suit = 0; suit < 4; ++suit) {
            // 9 by 46 pixels, with black left over on the right and below too, so a cut that
            // strays outside the cells shows up as a wrong colour.
            auto picture = MakeBitmap(kSx + kW + 3, kSy + 13 * kH + 2, TRGBA(0, 0, 0));
            for (long value = 0; value < 13; ++value) {
                auto cell = MakeBitmap(kW, kH, CardColour(suit, value));
                // Value 12 lands at y 5 and value 0 at y 41.
                picture->Blt(cell.get(), 0, 0, kSx, kSy + (12 - value) * kH, kW, kH, 0, 0, 0);
            }
            ASSERT_TRUE(feltest::SaveBmp(picture.get(), "suit" + std::to_string(suit) + ".bmp"));
        }
    }
    // Returns -1 when the script itself does not import, which keeps that apart from the 0 the
    // refusal test expects. The default item lists suit2 first, yet the tests expect card 0 in
    // suit0's colour, so the list's order is not the card numbers' order.
    long Make(const std::vector<long>& cards, const std::string& item = "Cards = suit2, suit3, suit0, suit1, 2, 5, 4, 3")
    {
        std::string text = "; script\n{ = Strings\n    IDS_REEL = 12099, \"Cards\"\n}\n{ = Bitmaps\n";
        for (long suit = 0; suit < 4; ++suit)
            text += "    suit" + std::to_string(suit) + " = suit" + std::to_string(suit) + ".bmp, 0, 0, -1, -1\n";
        text += "}\n{ = Data\n    " + item + "\n}\n";
        m_script = std::make_unique<CResData>();
        if (!m_script->Import(text.data()))
            return -1;
        return xCreateQ7ReelStrip(m_script.get(), cards, &strip, &height);
    }
    void TearDown() override
    {
        strip.reset();
        m_script.reset();
        m_bmp.reset();
        CScreenTest::TearDown();
    }

    std::unique_ptr<CBMPPic> m_bmp;
    std::unique_ptr<CResData> m_script;
    std::unique_ptr<CBitmap> strip;
    long height = 0;
};

TEST_F(xLumenSlotReelStripTest, EachCellShowsItsCardAndTheFirstThreeRepeatAtTheEnd)
{
    std::vector<long> cards(52);
    // 7 and 52 share no factor, so each card comes up exactly once; the list starts 3, 10, 17,
    // which cells 52 to 54 must repeat.
    for (long i = 0; i < 52; ++i)
        cards[static_cast<size_t>(i)] = (i * 7 + 3) % 52;
    ASSERT_EQ(Make(cards), 1) << CurrentError();
    ASSERT_TRUE(strip);
    EXPECT_EQ(height, kH);
    EXPECT_EQ(static_cast<long>(strip->width), kW);
    EXPECT_EQ(static_cast<long>(strip->height), 55 * kH);
    for (long cell = 0; cell < 55; ++cell) {
        const long card = cards[static_cast<size_t>(cell % 52)];
        const TRGBA want = CardColour(card / 13, card % 13);
        // The top and bottom rows of a cell are both read, so a cut one pixel too high or too low
        // is caught.
        for (long y : { 0L, kH - 1 }) {
            const TRGBA got = PixelOf(*strip, kW - 1, cell * kH + y);
            EXPECT_EQ(got.r, want.r) << "cell " << cell;
            EXPECT_EQ(got.g, want.g) << "cell " << cell;
        }
    }
}

TEST_F(xLumenSlotReelStripTest, KingsComeFromTheTopOfTheirSuitAndAcesFromTheBottom)
{
    // 25: the king of suit 1; 13: its ace; 0: the ace of suit 0; 51: the
    // king of suit 3.
    ASSERT_EQ(Make({ 25, 13, 0, 51 }), 1) << CurrentError();
    // Four cards make seven cells: the list, then its first three again, leaving out card 51.
    const long expected[][2] = { { 1, 12 }, { 1, 0 }, { 0, 0 }, { 3, 12 }, { 1, 12 }, { 1, 0 }, { 0, 0 } };
    for (long cell = 0; cell < 7; ++cell) {
        const TRGBA want = CardColour(expected[cell][0], expected[cell][1]);
        const TRGBA got = PixelOf(*strip, 0, cell * kH + 1);
        EXPECT_EQ(got.r, want.r) << cell;
        EXPECT_EQ(got.g, want.g) << cell;
    }
}

TEST_F(xLumenSlotReelStripTest, BadItemsCardsAndPlacesAreRefusedWithTheirText)
{
    struct TCase {
        const char* name;
        std::vector<long> cards;
        const char* item;
        const char* error; // the text's start
    };
    // Each case departs from a good call in one point. With a cell height of 4, thirteen cells
    // from y 5 would end at 57, past the picture's 46 rows.
    const TCase cases[] = {
        { "no item", { 1 }, "Other = suit2, suit3, suit0, suit1, 2, 5, 4, 3",
            "CMLSlotScreen::CreateReelBitmap: Could not read data" },
        { "a long missing", { 1 }, "Cards = suit2, suit3, suit0, suit1, 2, 5, 4",
            "CMLSlotScreen::CreateReelBitmap: Could not read data" },
        { "a picture missing", { 1 }, "Cards = suit2, nosuit, suit0, suit1, 2, 5, 4, 3",
            "CMLSlotScreen::CreateReelBitmap: Could not read data" },
        { "cards beyond the picture", { 1 }, "Cards = suit2, suit3, suit0, suit1, 2, 5, 4, 4",
            "CMLSlotScreen::CreateReelBitmap: Could not read data" },
        { "a negative place", { 1 }, "Cards = suit2, suit3, suit0, suit1, -2, 5, 4, 3",
            "CMLSlotScreen::CreateReelBitmap: Could not read data" },
        { "no card 52", { 1, 52 }, "Cards = suit2, suit3, suit0, suit1, 2, 5, 4, 3",
            "CMLSlotScreen::CreateReelBitmap: no card 52." },
        { "no cards", {}, "Cards = suit2, suit3, suit0, suit1, 2, 5, 4, 3",
            "CMLSlotScreen::CreateReelBitmap: a reel of 0 cards." },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied first, so that a strip found afterwards can only come from this call.
        strip.reset();
        EXPECT_EQ(Make(c.cards, c.item), 0);
        EXPECT_FALSE(strip);
        // Searching backwards from position 0 matches only at the start, so the error may carry
        // more text after the expected part.
        EXPECT_EQ(CurrentError().rfind(c.error, 0), 0u) << CurrentError();
    }
}

} // namespace
