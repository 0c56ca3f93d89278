// The numbers of the mini baccarat table's main script: the staged script
// reads whole, and every item that is missing or unusable is refused with
// its text.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "CMiniBaccaratClientTable.h"
#include "common/options/COptions.h"
#include "common/options/CScriptNames.h"
#include "common/testing/CurrentError.h"
#include "corekit/gui/CResData.h"
#include "corekit/testing/TestGlobals.h"
#include "xMiniBaccaratClientData.h"

namespace {

// The path is joined from neighbouring string literals, so CASINO_TEST_DATA must itself be a
// string literal.
const std::string kStagedMain = CASINO_TEST_DATA "/../../../../data/xrs/zqt_main.xrs";

// Each test starts with the staged script in memory. Read edits a copy, writes it to a file in the
// working directory, loads that file and fills `data`, so every case takes the same path through
// the script loader as a real script.
class CZqtClientDataTest : public CGlobalsTest {
protected:
    void SetUp() override
    {
        CGlobalsTest::SetUp();
        std::ifstream file(kStagedMain);
        std::stringstream text;
        text << file.rdbuf();
        m_staged = text.str();
        // A file that cannot be opened leaves the text empty. The fatal check here keeps the test
        // body from running and blaming the first key it looks for.
        ASSERT_FALSE(m_staged.empty());
    }

    // The staged script with the line of `key` replaced by `line` (dropped
    // when line is empty); -1 when the script does not load.
    long Read(const std::string& key = "", const std::string& line = "")
    {
        // Edits go to a copy, so one test can call Read many times and each call starts from the
        // staged text.
        std::string text = m_staged;
        if (!key.empty()) {
            // The line break, the indent and the " = " pin the match to a whole key: TAG_OFFSET
            // must not be found inside NAMETAG_OFFSET.
            const size_t at = text.find("\n    " + key + " = ");
            EXPECT_NE(at, std::string::npos) << key;
            // ASSERT macros need a function returning void, so the failure is recorded above and
            // the early return is written out.
            if (at == std::string::npos)
                return -1;
            // `at` is the line break before the key, so the search for the line's end starts one
            // past it. Both line breaks stay: a dropped item leaves an empty line and its
            // neighbours are untouched.
            const size_t end = text.find('\n', at + 1);
            text.replace(at + 1, end - at - 1, line.empty() ? "" : "    " + line);
        }
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load opens it.
        std::ofstream("zqt_test.xrs") << text;
        CResData script;
        if (!script.Load("zqt_test.xrs"))
            return -1;
        // 1 means read and 0 means refused, so a refusal stays distinct from the -1 of a script
        // that never got this far.
        return xZqtReadClientData(script, &data);
    }

    // The target of every Read. It is not reset between calls; a test that reads repeatedly must
    // do that itself.
    TZqtClientData data;

private:
    std::string m_staged;
};

} // namespace

TEST_F(CZqtClientDataTest, TheStagedScriptGivesEveryNumber)
{
    ASSERT_EQ(Read(), 1) << xCurrentErrorText();
    EXPECT_EQ(data.camPerPos[5], 2);
    EXPECT_EQ(data.chipXSize, 30);
    EXPECT_EQ(data.cutDeckLine[2], 336);
    EXPECT_DOUBLE_EQ(data.hfov, 60.0);
    // The positions lie flat, six numbers to a camera: camera 1 starts at index 6 and its z is the
    // third of its numbers, index 8.
    EXPECT_DOUBLE_EQ(data.cameraPositions[6 + 2], -4.6) << "camera 1's z";
    // The name and cash texts are placed from the icon: the tag's offset
    // is added.
    EXPECT_EQ(data.nameTagOffset[0], -16);
    EXPECT_EQ(data.cashTagOffset[1], 58);
    // Optional items: no empty-shoe picture, no round or cashier message.
    EXPECT_FALSE(data.hasCardShoePos);
    EXPECT_FALSE(data.chineseMode);
    EXPECT_TRUE(data.showOtherUsersCash);
    // -1 stands for an item that was not given, for the count as for the time below.
    EXPECT_EQ(data.maxRoundsBeforeMsg, -1);
    EXPECT_EQ(data.cashierMsgTime, -1);
}

TEST_F(CZqtClientDataTest, OptionalItemsAreTakenWhenGiven)
{
    // One replaced line carries four items. Read indents only the first, so the others bring their
    // own four spaces.
    ASSERT_EQ(Read("CHINESEMODE",
                  "CHINESEMODE = TRUE\n    MAXROUNDSBEFOREMSG = 20\n    CASHIERMSGTIME = 9000\n"
                  "    CARDSHOEPOS = 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12"),
        1)
        << xCurrentErrorText();
    EXPECT_TRUE(data.chineseMode);
    EXPECT_EQ(data.maxRoundsBeforeMsg, 20);
    EXPECT_EQ(data.cashierMsgTime, 9000);
    EXPECT_TRUE(data.hasCardShoePos);
    // The last of the twelve numbers shows that the list was read to its end.
    EXPECT_EQ(data.cardShoePos[11], 12);
}

TEST_F(CZqtClientDataTest, AMissingOrUnusableItemIsRefusedWithItsText)
{
    // The text for items that are present but hold an unusable number; a missing item has its own
    // text.
    const char* const kRange = "CMiniBaccaratClientTable::ClientGetParams: a number of the data chunk is out of range";
    struct TCase {
        const char* key;
        const char* line;
        const char* message;
    };
    // CAMPERPOS shows the pattern: dropped or with five numbers it gives the item's own text,
    // while six numbers with a 3 among them give the range text. Some keys share a text, so
    // failures print the key and the line.
    const TCase cases[] = {
        { "CAMPERPOS", "", "ERRRRRRRRRRRRRRROOOOOOOOORRRRRRRRRRR!!!!!!!!" },
        { "CAMPERPOS", "CAMPERPOS = 0, 0, 1, 1, 2", "ERRRRRRRRRRRRRRROOOOOOOOORRRRRRRRRRR!!!!!!!!" },
        { "CAMPERPOS", "CAMPERPOS = 0, 0, 1, 1, 2, 3", kRange },
        { "PANEL_ANIMFRAMES", "", "Couldn't get panel anim frames" },
        { "PANEL_ANIMFRAMES", "PANEL_ANIMFRAMES = 0", kRange },
        { "CHIPXSIZE", "", "Couldn't get chip x size" },
        { "CHIPYSIZE", "CHIPYSIZE = -3", kRange },
        { "PLAYERICONS_WIDTH", "", "Couldn't find picture width" },
        { "PLAYERICONS_HEIGHT", "", "Couldn't find picture height" },
        { "PLAYERICONS_MALE", "", "Couldn't find picture number of male pictures" },
        { "PLAYERICONS_FEMALE", "", "Couldn't find picture number of female pictures" },
        { "PLAYERICONS_OTHER", "", "Couldn't find picture number of other pictures" },
        { "PLAYERICON_COORDS", "PLAYERICON_COORDS = 1, 2", "Couldn't get playericon coords" },
        { "THINKBUBBLE_COORDS", "", "Couldn't get thinkbubble coords" },
        { "TAG_OFFSET", "", "Couldn't get nametag coords" },
        { "SIGN_OFFSET", "", "Couldn't get sign coords" },
        { "NAMETAG_OFFSET", "", "Couldn't get nametag coords" },
        { "CASHTAG_OFFSET", "", "Couldn't get nametag coords" },
        { "SEATNO_OFFSET", "", "Couldn't get seat no coords" },
        { "CARDHOUSEROTZ", "", "CMiniBaccaratClientTable::ClientGetParams: Couldn't get CARDHOUSEROTZ" },
        { "CARDWIDTH", "CARDWIDTH = 0", kRange },
        { "HFOV", "HFOV = 180", kRange },
        { "VFOV", "VFOV = nan", kRange },
        { "CAMERAPOSITIONS", "CAMERAPOSITIONS = 1, 2, 3",
            "CMiniBaccaratClientTable::ClientGetParams: Couldn't get CAMERAPOSITIONS" },
        { "CHIP3DCOORDS", "", "Couldn't get 3dcoords" },
        { "DISCARDBUCKET", "", "Couldn't get discard bucket" },
        { "BANKERCARDS3DPOS", "", "Couldn't get card 3d positions" },
        { "PLAYERCARDS3DPOS", "", "Couldn't get card 3d positions" },
        { "CUTDECKLINE", "", "CMiniBaccaratClientTable::ClientGetParams: Couldn't get CUTDECKLINE" },
        { "DEALER_COORDS", "", "Couldn't get seat no coords" },
        { "TIMEOUTMETER_POS", "", "Couldn't get table value pos" },
        { "TableInfoBtn", "", "Couldn't get jp scroll offset" },
        { "TableInfoPopup", "", "Couldn't get jp static offset" },
        { "InfoStatics", "", "Couldn't get info statics coords" },
        { "DEALERSHOE_3D", "", "Couldn't get playericon coords" },
        { "CUTOBJPOLYS", "CUTOBJPOLYS = 1, 2, 3", "Couldn't get cut obj polygons" },
    };
    for (const TCase& c : cases) {
        // A fresh struct for each case: the last two checks of the loop compare with its starting
        // values, 30 and 0, which a refused read must leave alone.
        data = TZqtClientData {};
        // Expecting exactly 0 also rules out -1, so the edited script did load and it was the
        // reader that refused it.
        EXPECT_EQ(Read(c.key, c.line), 0) << c.key << " / " << c.line;
        EXPECT_EQ(xCurrentErrorText(), c.message) << c.key << " / " << c.line;
        EXPECT_EQ(data.chipXSize, 30) << "nothing is written";
        EXPECT_EQ(data.iconWidth, 0) << "nothing is written";
    }
    // Read always starts from the staged script, so the case without a data chunk needs its own
    // file: one that loads but holds only strings.
    std::ofstream("zqt_empty.xrs") << "; script\n{ = Strings\n    IDS_A = 1, \"a\"\n}\n";
    CResData script;
    ASSERT_EQ(script.Load("zqt_empty.xrs"), 1);
    EXPECT_EQ(xZqtReadClientData(script, &data), 0);
    EXPECT_EQ(xCurrentErrorText(), "Couldn't find datachunk in res script");
}

// The table's totals option is the game's own: the script names it, so the
// player's options store keeps it in the game's part and it survives a save.
TEST_F(CZqtClientDataTest, TheScriptNamesTheTotalsOptionSoItIsKept)
{
    // Read is called here for the file it leaves behind; its own CResData is gone when it returns,
    // so the script is loaded again below.
    ASSERT_EQ(Read(), 1) << CurrentError();
    CResData script;
    ASSERT_EQ(script.Load("zqt_test.xrs"), 1);
    CScriptNames names(&script);
    {
        // The inner scope ends the first store before the second one loads, so the value read at
        // the end cannot come from this object.
        COptions store;
        ASSERT_EQ(store.Load(&names, "MZQT", ""), 1);
        // The default is true and the player's choice false, so a lost save would show as true.
        ASSERT_EQ(store.SetDefaultBool(kZqtOptionShowTotals, true, COptions::kLevelModule), 1) << CurrentError();
        ASSERT_EQ(store.SetBool(kZqtOptionShowTotals, false), 1);
        ASSERT_EQ(store.Save(), 1) << CurrentError();
    }
    COptions store;
    ASSERT_EQ(store.Load(&names, "MZQT", ""), 1);
    // Starts as the opposite of the expected value, so a GetBool that wrote nothing would fail the
    // test.
    bool on = true;
    ASSERT_EQ(store.GetBool(kZqtOptionShowTotals, &on), 1) << CurrentError();
    EXPECT_FALSE(on);
}
