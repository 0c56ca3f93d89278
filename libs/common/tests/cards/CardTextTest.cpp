// The card text the tests deal from names the suits the card sheet draws:
// "As" is the ace the player sees as the ace of spades.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/testing/CCheatDeck.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/win/CBMPPic.h"

namespace {

constexpr long kCellWidth = 72;
constexpr long kCellHeight = 100;

// Red ink in the sheet's cell of a card: the pips and corners of a heart or
// a diamond; a spade or a club has none.
long RedPixels(CBitmap& sheet, long id)
{
    const long left = (id % 13) * kCellWidth;
    const long top = (id / 13) * kCellHeight;
    long red = 0;
    for (long y = top; y < top + kCellHeight; ++y)
        for (long x = left; x < left + kCellWidth; ++x) {
            TRGBA c {};
            if (sheet.GetPixel(x, y, &c) && c.r > 150 && c.g < 90 && c.b < 90)
                ++red;
        }
    return red;
}

class CardTextTest : public CGlobalsTest {};

TEST_F(CardTextTest, TheFourAcesAreTheSheetsSpadesHeartsDiamondsAndClubs)
{
    CBMPPic bmp;
    // The sheet's rows run clubs, diamonds, hearts, spades.
    EXPECT_EQ(xCardIds("As Ah Ad Ac"), (std::vector<long> { 39, 26, 13, 0 }));
    EXPECT_EQ(xCardIds("Ks Th 2d 9c"), (std::vector<long> { 51, 35, 14, 8 }));

    auto sheet = std::make_unique<CBitmap>();
    const std::string path = std::string(CASINO_STAGE_DIR) + "/pics/cards/cards.bmp";
    ASSERT_EQ(sheet->Load(path.c_str(), 0), 1) << path;
    const struct {
        const char* card;
        bool red;
    } kAces[] = { { "As", false }, { "Ah", true }, { "Ad", true }, { "Ac", false } };
    for (const auto& ace : kAces) {
        const std::vector<long> id = xCardIds(ace.card);
        ASSERT_EQ(id.size(), 1u) << ace.card;
        EXPECT_EQ(RedPixels(*sheet, id[0]) > 20, ace.red) << ace.card;
    }
}

} // namespace
