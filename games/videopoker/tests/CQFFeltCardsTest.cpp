// The card table of a video poker machine refuses a main script that lacks
// one of its items, each with that item's own text, before it touches any
// picture.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "CQFFeltCards.h"
#include "common/testing/CScriptedTableClient.h"
#include "corekit/gui/CResData.h"
#include "corekit/testing/TestGlobals.h"

namespace {

class CQfFeltCardsTest : public CGlobalsTest { };

TEST_F(CQfFeltCardsTest, AScriptWithoutOneOfTheCardsItemsFailsWithItsText)
{
    std::ifstream in(CASINO_DATA_DIR "/xrs/qf_main.xrs");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A script file that cannot be opened reads as an empty text, so the test stops here.
    ASSERT_FALSE(text.empty());
    // The four spaces and the " =" are part of each key, so that CARD3DPOS does not also match
    // CARD3DPOSRIGHT.
    const struct {
        const char* line; // the start of the script line taken out
        const char* error;
    } cases[] = {
        { "    CARD3DPOS =", "Unable to find CARD3DPOS in res!" },
        { "    CARD3DPOSRIGHT =", "Unable to find CARD3DPOSRIGHT in res!" },
        { "    CARDHEIGHT =", "Unable to find CARDHEIGHT in res!" },
        { "    TURNSPEED =", "Unable to find TURNSPEED in res!" },
        { "    CAMERAROTZ0 =", "Unable to find CAMERAROTZ0 in res!" },
        { "    TURNCARDDELAY =", "Unable to find TURNCARDDELAY in res!" },
        // Two items keep the texts of their older names.
        { "    CardTilt =", "Unable to find TILTANGLE in res!" },
        { "    DefaultTurn =", "Unable to find DEFAULTTURN in res!" },
        { "    IDS_CARDBACK =", "CQFCards::Create(), unable to get card data paths!" },
    };
    for (const auto& c : cases) {
        // The newline in front ties the match to the start of a line; begin is the position of
        // that newline.
        const size_t begin = text.find(std::string("\n") + c.line);
        ASSERT_NE(begin, std::string::npos) << c.line;
        std::string cut = text;
        // Takes out the line with its own newline and keeps the one before it: with newlines at 10
        // and 30, the 20 characters from 11 to 30 go.
        cut.erase(begin + 1, cut.find('\n', begin + 1) - begin);
        CResData script;
        // The shortened script must still import, so that the failure below comes from Create and
        // not from the parser.
        ASSERT_EQ(script.Import(cut.data()), 1) << c.line << ": " << xCurrentErrorText();
        CQFFeltCards cards([] { return nullptr; });
        EXPECT_EQ(cards.Create(&script), 0) << c.line;
        EXPECT_EQ(xCurrentErrorText(), c.error) << c.line;
    }
}

// Zero and negative numbers import like others, so it is Create that must check the range.
TEST_F(CQfFeltCardsTest, ATurnThatNeverEndsOrADelayOfNoneIsRefused)
{
    std::ifstream in(CASINO_DATA_DIR "/xrs/qf_main.xrs");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* bad : { "    TURNSPEED = 0\n", "    TURNCARDDELAY = 0\n", "    TURNCARDDELAY = -90\n" }) {
        std::string changed = text;
        // Cuts the key out of the replacement line, up to and including the equals sign, to find
        // the line it stands in for.
        const std::string key = std::string(bad).substr(0, std::string(bad).find('=') + 1);
        const size_t begin = changed.find("\n" + key);
        ASSERT_NE(begin, std::string::npos) << bad;
        const size_t end = changed.find('\n', begin + 1);
        // The replaced range includes the old line's newline, because each replacement brings its
        // own.
        changed.replace(begin + 1, end - begin, bad);
        CResData script;
        ASSERT_EQ(script.Import(changed.data()), 1) << bad << ": " << xCurrentErrorText();
        CQFFeltCards cards([] { return nullptr; });
        EXPECT_EQ(cards.Create(&script), 0) << bad;
        EXPECT_EQ(xCurrentErrorText(), "CQFCards::Create(), the turn speed or the card delay is out of range!") << bad;
    }
}

} // namespace
