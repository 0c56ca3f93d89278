// The caribbean stud table's script numbers and the parts of its window
// state that a table without a window keeps too: the "Data" chunk with its
// refusals (the staged script is read by the window test), the idle text, the time meter and the
// currency pattern of the cash texts.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>

#include "CCaribbeanPokerClientData.h"
#include "CCaribbeanPokerClientTable.h"
#include "common/options/xMoneyText.h"
#include "common/testing/CScriptedTableClient.h"
#include "corekit/SGlobals.h"
#include "corekit/gui/CResData.h"
#include "corekit/testing/TestGlobals.h"

namespace {

// Every item the table reads, one a line, each replaceable by its key.
const char* const kItems[] = {
    "MAXCARDSINPOCKET = 5",
    "NUMPOCKETS = 6",
    "TABLEY = 0.25",
    "CARDWIDTH = 72",
    "CARDHEIGHT = 100",
    "CARDX = 0.8",
    "CARDY = 1.11",
    "CARDHOUSEX = 2.9",
    "CARDHOUSEY = 0.3",
    "CARDHOUSEZ = 5.2",
    "CARDHOUSEROTX = 80",
    "CARDHOUSEROTY = 0",
    "CARDHOUSEROTZ = 10",
    "DEALORGX = 2.9",
    "DEALORGY = 0.3",
    "DEALORGZ = 5.2",
    "DEALORGROTX = 80",
    "DEALORGROTY = 0",
    "DEALORGROTZ = 10",
    "DISCARDXPOS = -3",
    "DISCARDYPOS = 0.05",
    "DISCARDZPOS = 9.5",
    "DISCARDROTX = 90",
    "DISCARDROTY = 0",
    "DISCARDROTZ = -20",
    "JPBETPOS = 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50",
    "JPBETSIZE = 36, 20",
    "DECKPOS = 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12",
    "DECKROTZ = 1, 2, 3, 4, 5, 6",
    "DECKOFFSET = 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12",
    "DECKSPEED = 1, 2, 3, 4, 5, 6",
    "CLEARSPEEDSMALL = 5",
    "CLEARSPEEDBIG = 14",
    "TABLEYSTRENGTH = 0.6",
    "DECK5TURNSPEED = 10",
    "CAMERAX0 = 0",
    "CAMERAY0 = 1",
    "CAMERAZ0 = 2",
    "CAMERAX1 = 10",
    "CAMERAY1 = 11",
    "CAMERAZ1 = 12",
    "CAMERAX2 = 20",
    "CAMERAY2 = 21",
    "CAMERAZ2 = 22",
    "CAMERAX3 = 30",
    "CAMERAY3 = 31",
    "CAMERAZ3 = 32",
    "CAMERAX4 = 40",
    "CAMERAY4 = 41",
    "CAMERAZ4 = 42",
    "CAMERAROTX0 = 50",
    "CAMERAROTY0 = 51",
    "CAMERAROTZ0 = 52",
    "CAMERAROTX1 = 60",
    "CAMERAROTY1 = 61",
    "CAMERAROTZ1 = 62",
    "CAMERAROTX2 = 70",
    "CAMERAROTY2 = 71",
    "CAMERAROTZ2 = 72",
    "CAMERAROTX3 = 80",
    "CAMERAROTY3 = 81",
    "CAMERAROTZ3 = 82",
    "CAMERAROTX4 = 90",
    "CAMERAROTY4 = 91",
    "CAMERAROTZ4 = 92",
    "LIGHTPOS = -3.5, 9, 1.5, -0.1",
    "HFOV = 62",
    "VFOV = 48",
    "CHIP3DCOORDS = 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40",
    "NUM_CLEARAREAS = 2",
    "CLEAR_COORDS = 1, 2, 3, 4, 5, 6, 7, 8",
    "CHIPXSIZE = 30",
    "CHIPYSIZE = 13",
    "DEALER_COORDS = 1, 2, 3, 4, 5, 6, 7, 8, 9, 10",
    "PANEL_ANIMFRAMES = 8",
    "ARROWCOORDS = 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20",
    "ARROWROT = 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15",
    "ARROWXSIZE = 0.25",
    "ARROWYSIZE = 0.35",
    "SHADOWOFFSET = 0.02",
    "PLAYERICON_COORDS = 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149",
    "THINKBUBBLE_COORDS = 200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215, 216, 217, 218, 219, 220, 221, 222, 223, 224, 225, 226, 227, 228, 229, 230, 231, 232, 233, 234, 235, 236, 237, 238, 239, 240, 241, 242, 243, 244, 245, 246, 247, 248, 249",
    "TAG_OFFSET = -2, -3",
    "NAMETAG_OFFSET = -38, 46",
    "CASHTAG_OFFSET = -38, 62",
    "BETREMOVE_OFFSET = 20, 21",
    "TIMEOUTMETER_POS = 300, 301, 302, 303, 304, 305, 306, 307, 308, 309",
    "PLAYERICONS_WIDTH = 32",
    "PLAYERICONS_HEIGHT = 36",
    "PLAYERICONS_MALE = 5",
    "PLAYERICONS_FEMALE = 6",
    "PLAYERICONS_OTHER = 2",
    "MAXNUMHANDS = 3",
    "JackpotPos = 400, 401, 402, 403, 404, 405, 406, 407, 408, 409",
    "JPScrollOffset = 0, 20",
    "JPStaticOffset = 4, 22",
    "TableInfoBtn = 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20",
    "TableInfoPopup = 21, 22, 23, 24, 25, 26, 27, 28, 29, 30",
    "DiscardMaskPos = -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28",
    "MoveBTPDelay = 700",
    "JPBCOINDELAY = 250",
    "ServerUpdateInterval = 6000",
    "JPCounterSteps = 60",
    "JPscrollInterval = 30000",
    "JPScrollText = \"Win the jackpot!\"",
};

// Writes a small script file from kItems, loads it with CResData and hands it to xVqReadTableData,
// so the tests cover the parsing from a file as well as the checks on the numbers. The values land
// in the member data, which is kept between calls of Read within one test.
class CVqClientDataTest : public CGlobalsTest {
protected:
    // A script whose data chunk holds the items, the one starting with
    // `key` replaced by `line` (dropped when line is empty).
    long Read(const std::string& key = "", const std::string& line = "", const std::string& extra = "")
    {
        std::string chunk;
        for (const char* item : kItems) {
            // The space after the key keeps it from matching a longer name with the same start:
            // TABLEY replaces the line TABLEY = 0.25 and leaves TABLEYSTRENGTH = 0.6 alone, which
            // a bare prefix test would replace too.
            if (!key.empty() && std::string(item).rfind(key + " ", 0) == 0) {
                if (!line.empty())
                    chunk += "    " + line + "\n";
                continue;
            }
            chunk += std::string("    ") + item + "\n";
        }
        // The stream is a temporary, destroyed at the end of this statement; that flushes and
        // closes the file before Load opens it. A named stream still open here could leave the
        // script half written. The extra lines go inside the chunk, ahead of its closing brace.
        std::ofstream("vq_test.xrs") << "; script\n{ = Data\n" << chunk << extra << "}\n";
        CResData script;
        // A script that cannot be loaded gives -1, which is neither the 1 of an accepted chunk nor
        // the 0 of a refused one, so a broken file cannot pass for a refusal in the tests below.
        if (!script.Load("vq_test.xrs"))
            return -1;
        return xVqReadTableData(script, &data);
    }
    TVqTableData data;
};

// Reads the unchanged chunk, then the same chunk with three further items. Many arrays are checked
// at their last element, which a reader that stopped early would not have filled.
TEST_F(CVqClientDataTest, TheChunkGivesEveryNumberAndTheOptionalOnesKeepTheirDefaults)
{
    ASSERT_EQ(Read(), 1) << xCurrentErrorText();
    EXPECT_EQ(data.serverUpdateInterval, 6000);
    EXPECT_EQ(data.counterSteps, 60);
    EXPECT_EQ(data.scrollInterval, 30000);
    EXPECT_EQ(data.scrollText, "Win the jackpot!");
    EXPECT_EQ(data.maxNumHands, 3);
    EXPECT_EQ(data.iconWidth, 32);
    EXPECT_EQ(data.iconHeight, 36);
    EXPECT_EQ(data.iconsMale, 5);
    EXPECT_EQ(data.iconsFemale, 6);
    EXPECT_EQ(data.iconsOther, 2);
    EXPECT_EQ(data.tableInfoButton[19], 20);
    EXPECT_EQ(data.tableInfoPopup[4], 25);
    EXPECT_EQ(data.moveDelay, 700);
    EXPECT_EQ(data.coinDelay, 250);
    // The card table's and the views' numbers.
    EXPECT_EQ(data.maxCardsInPocket, 5);
    EXPECT_EQ(data.numPockets, 6);
    EXPECT_DOUBLE_EQ(data.tableY, 0.25);
    EXPECT_DOUBLE_EQ(data.cardY, 1.11);
    // Position and rotation lie in one array, X, Y, Z and then the three angles, so index 3 is
    // DEALORGROTX, 80. The discard place is laid out alike: index 5 is DISCARDROTZ, -20.
    EXPECT_DOUBLE_EQ(data.dealOrigin[3], 80);
    EXPECT_DOUBLE_EQ(data.discard[5], -20);
    EXPECT_EQ(data.jpBetPos[49], 50);
    EXPECT_DOUBLE_EQ(data.deckOffset[11], 12);
    EXPECT_DOUBLE_EQ(data.deck5TurnSpeed, 10);
    // CAMERAX0 .. CAMERAZ4 come before the rotations of the five views.
    EXPECT_DOUBLE_EQ(data.camera[3][1], 31);
    // The first index is the view, the second the number within it: 0 to 2 the position, 3 to 5
    // the rotation. View 4 at 5 is therefore CAMERAROTZ4, 92, the last of the thirty numbers.
    EXPECT_DOUBLE_EQ(data.camera[4][5], 92);
    EXPECT_DOUBLE_EQ(data.lightPos[3], -0.1);
    EXPECT_DOUBLE_EQ(data.hfov, 62);
    EXPECT_DOUBLE_EQ(data.chip3d[39], 40);
    // NUM_CLEARAREAS is 2 and each area takes four coordinates, which makes eight. The size is
    // asserted because the next line indexes the vector at 7.
    ASSERT_EQ(data.clearCoords.size(), 8u);
    EXPECT_EQ(data.clearCoords[7], 8);
    EXPECT_EQ(data.dealerCoords[9], 10);
    EXPECT_DOUBLE_EQ(data.arrowRot[14], 15);
    EXPECT_EQ(data.playerIconCoords[0], 100);
    EXPECT_EQ(data.thinkBubbleCoords[49], 249);
    // The tag offset is added to the name and cash offsets.
    EXPECT_EQ(data.nameTagOffset[0], -40);
    // TAG_OFFSET is -2, -3. The name tag's 46 becomes 46 - 3 = 43 and the cash tag's 62 becomes 62
    // - 3 = 59, while BETREMOVE_OFFSET keeps its 21 as written.
    EXPECT_EQ(data.nameTagOffset[1], 43);
    EXPECT_EQ(data.cashTagOffset[1], 59);
    EXPECT_EQ(data.betRemoveOffset[1], 21);
    EXPECT_EQ(data.timeoutMeterPos[9], 309);
    EXPECT_EQ(data.jackpotPos[0], 400);
    EXPECT_EQ(data.jpStaticOffset[1], 22);
    EXPECT_EQ(data.discardMaskPos[0], -1);
    // kItems has no line for these three, so they show the values used when a script leaves them
    // out: the cash of others is shown, and both numbers are -1.
    EXPECT_TRUE(data.showOtherUsersCash);
    EXPECT_EQ(data.maxRoundsBeforeMsg, -1);
    EXPECT_EQ(data.cashierMsgTime, -1);
    // The empty key replaces nothing; the three optional items are added behind the usual ones and
    // must override the defaults.
    ASSERT_EQ(Read("", "", "    SHOWOTHERUSERSCASH = FALSE\n    MAXROUNDSBEFOREMSG = 40\n    CASHIERMSGTIME = 9000\n"), 1);
    EXPECT_FALSE(data.showOtherUsersCash);
    EXPECT_EQ(data.maxRoundsBeforeMsg, 40);
    EXPECT_EQ(data.cashierMsgTime, 9000);
}

// Each case changes one item of an otherwise valid chunk, so the message found can be traced to
// that item. Three kinds of refusal are covered: an item left out, one with the wrong type or too
// few values, and one outside its range.
TEST_F(CVqClientDataTest, AMissingOrUnusableItemIsRefusedWithItsMessage)
{
    // The key picks the item of kItems to replace; an empty line drops it. The message is the
    // whole error text expected, compared exactly.
    struct TCase {
        const char* key;
        const char* line;
        const char* message;
    };
    // One limit depends on another item: four CLEAR_COORDS are too few because NUM_CLEARAREAS asks
    // for two areas of four. Other bounds stand alone: 65 clear areas, 6 hands and 0 counter steps
    // are refused. Some items share one text, such as MoveBTPDelay, JPBCOINDELAY and
    // DiscardMaskPos, so a text does not always tell which item was refused.
    const TCase cases[] = {
        { "MAXCARDSINPOCKET", "", "CCaribbeanPokerClientTable::ClientGetParams: Couldn't get MAXCARDSINPOCKET" },
        { "TABLEY", "TABLEY = high", "CCaribbeanPokerClientTable::ClientGetParams: Couldn't get TABLEY" },
        { "DEALORGROTZ", "", "CCaribbeanPokerClientTable::ClientGetParams: Couldn't get DEALORGROTZ" },
        { "JPBETPOS", "JPBETPOS = 1, 2", "CCaribbeanPokerClientTable::ClientGetParams: Couldn't get JPBETPOS" },
        { "DECKPOS", "DECKPOS = 1, 2, 3", "CCaribbeanPokerClientTable::ClientGetParams: Couldn't get DECKPOS" },
        { "CAMERAROTZ4", "", "CCaribbeanPokerClientTable::ClientGetParams: Couldn't get CAMERAROTZ4" },
        { "VFOV", "", "CCaribbeanPokerClientTable::ClientGetParams: Couldn't get VFOV" },
        { "CHIP3DCOORDS", "", "Couldn't get 3dcoords" },
        { "NUM_CLEARAREAS", "", "Couldn't get number of clearareas" },
        { "NUM_CLEARAREAS", "NUM_CLEARAREAS = 65", "Couldn't get number of clearareas" },
        { "CLEAR_COORDS", "CLEAR_COORDS = 1, 2, 3, 4", "Couldn't get cleararea coords" },
        { "CHIPXSIZE", "", "Couldn't get chip x size" },
        { "CHIPYSIZE", "", "Couldn't get chip y size" },
        { "DEALER_COORDS", "", "Couldn't get dealer position" },
        { "PANEL_ANIMFRAMES", "", "Couldn't get panel anim frames" },
        { "ARROWCOORDS", "", "Couldn't get arrow coords" },
        { "ARROWROT", "", "Couldn't get arrow rotation angles" },
        { "ARROWYSIZE", "", "CCaribbeanPokerClientTable::ClientGetParams: Couldn't get ARROWYSIZE" },
        { "SHADOWOFFSET", "", "CCaribbeanPokerClientTable::ClientGetParams: Couldn't get SHADOWOFFSET" },
        { "PLAYERICON_COORDS", "", "Couldn't get playericon coords" },
        { "THINKBUBBLE_COORDS", "", "Couldn't get thinkbubble coords" },
        { "TAG_OFFSET", "", "Couldn't get tag offset" },
        { "NAMETAG_OFFSET", "", "Couldn't get nametag offset" },
        { "CASHTAG_OFFSET", "", "Couldn't get cashtag offset" },
        { "BETREMOVE_OFFSET", "", "Couldn't get bet remove offset" },
        { "TIMEOUTMETER_POS", "", "Couldn't get time out meter positions" },
        // The pockets must hold five cards; six pockets at least.
        { "MAXCARDSINPOCKET", "MAXCARDSINPOCKET = 4",
            "CCaribbeanPokerClientTable::ClientGetParams: a number of the data chunk is out of range" },
        { "NUMPOCKETS", "NUMPOCKETS = 5",
            "CCaribbeanPokerClientTable::ClientGetParams: a number of the data chunk is out of range" },
        { "JackpotPos", "", "Couldn't get jackpot pos" },
        { "JPScrollOffset", "", "Couldn't get jp scroll offset" },
        { "JPStaticOffset", "JPStaticOffset = 4", "Couldn't get jp static offset" },
        { "DiscardMaskPos", "", "Couldn't get discardMaskPos" },
        { "ServerUpdateInterval", "", "Couldn't get jpCounterServerUpdateInterval!" },
        { "ServerUpdateInterval", "ServerUpdateInterval = 0", "Couldn't get jpCounterServerUpdateInterval!" },
        { "JPCounterSteps", "", "Couldn't get jpCounterNumberOfSteps!" },
        // The counter divides by its steps.
        { "JPCounterSteps", "JPCounterSteps = 0", "Couldn't get jpCounterNumberOfSteps!" },
        { "JPscrollInterval", "JPscrollInterval = -5", "Couldn't get jpScrollInterval!" },
        { "JPScrollText", "", "Couldn't get JPScrollText!" },
        { "MAXNUMHANDS", "MAXNUMHANDS = 6", "Couldn't find max num hands" },
        { "PLAYERICONS_WIDTH", "", "Couldn't find picture width" },
        { "PLAYERICONS_HEIGHT", "PLAYERICONS_HEIGHT = 0", "Couldn't find picture height" },
        { "PLAYERICONS_MALE", "", "Couldn't find picture number of male pictures" },
        { "PLAYERICONS_FEMALE", "", "Couldn't find picture number of female pictures" },
        { "PLAYERICONS_OTHER", "PLAYERICONS_OTHER = -1", "Couldn't find picture number of other pictures" },
        { "TableInfoBtn", "TableInfoBtn = 1, 2, 3", "Couldn't get TableInfoBtn" },
        { "TableInfoPopup", "", "Couldn't get TableInfoPopup" },
        { "MoveBTPDelay", "", "Couldn't get discardMaskPos" },
        { "JPBCOINDELAY", "JPBCOINDELAY = x", "Couldn't get discardMaskPos" },
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(Read(c.key, c.line), 0) << c.key << " / " << c.line;
        EXPECT_EQ(xCurrentErrorText(), c.message) << c.key << " / " << c.line;
    }
    // This script loads without error but holds a Strings chunk and no Data chunk, which separates
    // a script lacking the chunk from one whose chunk lacks an item.
    std::ofstream("vq_empty.xrs") << "; script\n{ = Strings\n    IDS_A = 1, \"a\"\n}\n";
    CResData script;
    ASSERT_EQ(script.Load("vq_empty.xrs"), 1);
    EXPECT_EQ(xVqReadTableData(script, &data), 0);
    EXPECT_EQ(xCurrentErrorText(), "Couldn't find datachunk in res script");
}

// The table is a plain member, built with the fixture object and so before SetUp runs. The tests
// set its fields directly and call its methods without a server.
class CVqClientWindowStateTest : public CGlobalsTest {
protected:
    CCaribbeanPokerClientTable table;
};

// ShowIdleMessage(1) builds idleText from maxIdle and raises idleShown; ShowIdleMessage(0) lowers
// it again. The second half of the test probes the limit kVqIdleTextSize from both sides.
TEST_F(CVqClientWindowStateTest, TheIdleTextNamesTheIdleCountOnlyWhenItFitsItsBuffer)
{
    // One round is told in the singular.
    for (const auto& [count, shown] : { std::pair { 3L, "You have sat out 3 rounds." },
             std::pair { 1L, "You have sat out 1 round." }, std::pair { 2L, "You have sat out 2 rounds." } }) {
        table.maxIdle = count;
        ASSERT_EQ(table.ShowIdleMessage(1), 1);
        EXPECT_EQ(table.idleText, shown);
        EXPECT_EQ(table.idleShown, 1);
        ASSERT_EQ(table.ShowIdleMessage(0), 1);
        EXPECT_EQ(table.idleShown, 0);
    }
    table.maxIdle = 3;
    // Both parts with the count's room (10) must fit the buffer.
    table.idleText.clear();
    // The prefix and the ten places kept for the count already take the whole kVqIdleTextSize, so
    // the one letter of idleAfter is one too many.
    table.texts.idleBefore = std::string(kVqIdleTextSize - 10, 'a');
    table.texts.idleAfter = "b";
    ASSERT_EQ(table.ShowIdleMessage(1), 1);
    // A text that does not fit is dropped whole, not cut short, and the call still returns 1.
    EXPECT_EQ(table.idleText, "");
    table.texts.idleAfter.clear();
    ASSERT_EQ(table.ShowIdleMessage(1), 1);
    // Without the trailing letter the sum is exactly the limit and is accepted. The ten places are
    // reserved whatever the count's length; here one digit uses one of them.
    EXPECT_EQ(table.idleText, std::string(kVqIdleTextSize - 10, 'a') + "3");
}

TEST_F(CVqClientWindowStateTest, TheTimeMeterTakesTheDecisionTimeAndIsResetByADecision)
{
    // The first argument is the whole decision time and the second the time left, so the meter
    // starts at 4000 of 20000. A later report replaces the value even by a larger one, here 12000.
    ASSERT_EQ(table.SetRoundTimer(20000, 4000), 1);
    EXPECT_EQ(table.meterTotal, 20000);
    EXPECT_EQ(table.meterValue, 4000);
    ASSERT_EQ(table.HandleTimeLeft(12000), 1);
    EXPECT_EQ(table.meterValue, 12000);
    table.ResetTimeMeter();
    EXPECT_EQ(table.meterValue, 0);
}

TEST_F(CVqClientWindowStateTest, TheTableInfoLinesShowTheLimitsAsTheyStandNow)
{
    const std::string pattern = "$%s";
    ASSERT_EQ(table.translate.SetCurrency(pattern.c_str()), 1);
    table.minTable = 10;
    table.maxTable = 250;
    table.SetJackpotBet(2.5);
    table.jackpotSize = 12500; // a table that reports its jackpot
    EXPECT_EQ(table.InfoAnteLine(), "Ante: $10.00 to $250.00");
    EXPECT_EQ(table.InfoJackpotLine(), "Jackpot bet: $2.50, pays on a flush or better");
    // The game spec's limits replace them.
    table.minTable = 5;
    // The lines are put together from the fields at the time of the call. A text stored once would
    // still show $10.00 here after minTable went from 10 to 5.
    EXPECT_EQ(table.InfoAnteLine(), "Ante: $5.00 to $250.00");
}

TEST_F(CVqClientWindowStateTest, TheCashTextsFollowTheCurrencyPattern)
{
    char text[64] = {};
    const std::string pattern = "%s EUR";
    ASSERT_EQ(table.translate.SetCurrency(pattern.c_str()), 1);
    // The amount is written with two decimals and then put where the pattern has its %s, so 5
    // becomes 5.00 and then 5.00 EUR. The currency may thus stand behind the number as well as
    // before it.
    ASSERT_EQ(xCreateMoneyStr(table.translate, text, sizeof(text), 5), 1);
    EXPECT_STREQ(text, "5.00 EUR");
}

} // namespace
