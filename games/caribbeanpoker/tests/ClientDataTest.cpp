// The caribbean stud table's script numbers and the parts of its window
// state that a table without a window keeps too: the "Data" chunk with its
// refusals (the staged script is read by the window test), the idle text, the time meter and the
// currency pattern of the cash texts.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "CCaribbeanPokerClientData.h"
#include "CCaribbeanPokerClientTable.h"
#include "common/testing/CScriptedTableClient.h"
#include "corekit/gui/CResData.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/win/SGlobals.h"

namespace {

// Every item the table reads, one a line, each replaceable by its key.
const char* const kItems[] = {
    "ServerUpdateInterval = 6000",
    "JPCounterSteps = 60",
    "JPscrollInterval = 30000",
    "JPScrollText = \"Win the jackpot!\"",
    "MAXNUMHANDS = 3",
    "PLAYERICONS_WIDTH = 32",
    "PLAYERICONS_HEIGHT = 36",
    "PLAYERICONS_MALE = 5",
    "PLAYERICONS_FEMALE = 6",
    "PLAYERICONS_OTHER = 2",
    "TableInfoBtn = 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20",
    "TableInfoPopup = 21, 22, 23, 24, 25, 26, 27, 28, 29, 30",
    "MoveBTPDelay = 700",
    "JPBCOINDELAY = 250",
};

class CVqClientDataTest : public CGlobalsTest {
protected:
    // A script whose data chunk holds the items, the one starting with
    // `key` replaced by `line` (dropped when line is empty).
    long Read(const std::string& key = "", const std::string& line = "", const std::string& extra = "")
    {
        std::string chunk;
        for (const char* item : kItems) {
            if (!key.empty() && std::string(item).rfind(key + " ", 0) == 0) {
                if (!line.empty())
                    chunk += "    " + line + "\n";
                continue;
            }
            chunk += std::string("    ") + item + "\n";
        }
        std::ofstream("vq_test.xrs") << "; script\n{ = Data\n" << chunk << extra << "}\n";
        CResData script;
        if (!script.Load("vq_test.xrs"))
            return -1;
        return xVqReadTableData(script, &data);
    }
    TVqTableData data;
};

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
    EXPECT_TRUE(data.showOtherUsersCash);
    EXPECT_EQ(data.maxRoundsBeforeMsg, -1);
    EXPECT_EQ(data.cashierMsgTime, -1);
    ASSERT_EQ(Read("", "", "    SHOWOTHERUSERSCASH = FALSE\n    MAXROUNDSBEFOREMSG = 40\n    CASHIERMSGTIME = 9000\n"), 1);
    EXPECT_FALSE(data.showOtherUsersCash);
    EXPECT_EQ(data.maxRoundsBeforeMsg, 40);
    EXPECT_EQ(data.cashierMsgTime, 9000);
}

TEST_F(CVqClientDataTest, AMissingOrUnusableItemIsRefusedWithItsMessage)
{
    struct TCase {
        const char* key;
        const char* line;
        const char* message;
    };
    const TCase cases[] = {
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
    std::ofstream("vq_empty.xrs") << "; script\n{ = Strings\n    IDS_A = 1, \"a\"\n}\n";
    CResData script;
    ASSERT_EQ(script.Load("vq_empty.xrs"), 1);
    EXPECT_EQ(xVqReadTableData(script, &data), 0);
    EXPECT_EQ(xCurrentErrorText(), "Couldn't find datachunk in res script");
}

class CVqClientWindowStateTest : public CGlobalsTest {
protected:
    CCaribbeanPokerClientTable table;
};

TEST_F(CVqClientWindowStateTest, TheIdleTextNamesTheIdleCountOnlyWhenItFitsItsBuffer)
{
    table.maxIdle = 3;
    ASSERT_EQ(table.ShowIdleMessage(1), 1);
    EXPECT_EQ(table.idleText, "You have sat out 3 rounds.");
    EXPECT_EQ(table.idleShown, 1);
    ASSERT_EQ(table.ShowIdleMessage(0), 1);
    EXPECT_EQ(table.idleShown, 0);
    // Both parts with the count's room (10) must fit the buffer.
    table.idleText.clear();
    table.texts.idleBefore = std::string(kVqIdleTextSize - 10, 'a');
    table.texts.idleAfter = "b";
    ASSERT_EQ(table.ShowIdleMessage(1), 1);
    EXPECT_EQ(table.idleText, "");
    table.texts.idleAfter.clear();
    ASSERT_EQ(table.ShowIdleMessage(1), 1);
    EXPECT_EQ(table.idleText, std::string(kVqIdleTextSize - 10, 'a') + "3");
}

TEST_F(CVqClientWindowStateTest, TheTimeMeterTakesTheDecisionTimeAndIsResetByADecision)
{
    ASSERT_EQ(table.SetRoundTimer(20000, 4000), 1);
    EXPECT_EQ(table.meterTotal, 20000);
    EXPECT_EQ(table.meterValue, 4000);
    ASSERT_EQ(table.HandleTimeLeft(12000), 1);
    EXPECT_EQ(table.meterValue, 12000);
    table.ResetTimeMeter();
    EXPECT_EQ(table.meterValue, 0);
}

TEST_F(CVqClientWindowStateTest, TheCashTextsFollowTheCurrencyPattern)
{
    char text[64] = {};
    const std::string pattern = "%s EUR";
    ASSERT_EQ(table.translate.SetCurrency(pattern.c_str()), 1);
    ASSERT_EQ(table.translate.CreateCurrStr(text, sizeof(text), "%6.2f", 5), 1);
    EXPECT_STREQ(text, "  5.00 EUR");
}

} // namespace
