// The digit panels' texts: a seat's pay column, bet and winnings, its
// rounds with their hits, the sign's round, and script formats that would
// not take their arguments.
#include <gtest/gtest.h>

#include <string>

#include "GameTables.h"
#include "xKenoPanelTexts.h"
#include "xKenoPayTable.h"

namespace {

const TQkFormats kFormats { "%.2f%s", "#%03ld%s", "%.2f" };

} // namespace

TEST(CKenoPanelTextsTest, AFormatIsUsedOnlyWithTheArgumentsItTakes)
{
    const struct {
        const char* format;
        const char* kinds;
        bool takes;
    } cases[] = {
        { "%.2f%s", "fs", true },
        { "$ %-8.2f 100%% %s", "fs", true },
        { "%ld%s", "ds", true },
        { "%5li", "d", true },
        { "no conversion", "", true },
        { "%s%s", "fs", false },
        { "%.2f", "fs", false },
        { "%.2f%s%s", "fs", false },
        { "%d%s", "ds", false }, // an int where a long is given
        { "%*f%s", "fs", false },
        { "%n%s", "fs", false },
        { "%.2f%", "f", false },
        { "%ls", "s", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(xQkFormatTakes(c.format, c.kinds), c.takes) << c.format;
}

TEST(CKenoPanelTextsTest, ThePayColumnListsEveryPayingHitCountFromTheTop)
{
    double table[kQkPayTableSize] = {};
    // Value index 1, four picks: 2 hits pay 1, 4 hits pay 70000.25 (more
    // than a 16-bit field would hold); another pick count's entries stay out.
    table[xQkPayIndex(1, 4, 2)] = 1;
    table[xQkPayIndex(1, 4, 4)] = 70000.25;
    table[xQkPayIndex(1, 5, 5)] = 9;
    table[xQkPayIndex(0, 4, 3)] = 9;
    const TQkPaytableTexts texts = xQkPaytableTexts(kFormats, table, 1, 4, 12.005, 3.333);
    EXPECT_EQ(texts.hits, "4\n2\n");
    EXPECT_EQ(texts.payout, "70000.25\n1.00\n");
    EXPECT_EQ(texts.bet, "12.01");
    EXPECT_EQ(texts.won, "3.33");
    // No picks: the amounts alone.
    const TQkPaytableTexts none = xQkPaytableTexts(kFormats, table, 1, 0, 0, 0);
    EXPECT_EQ(none.hits, "");
    EXPECT_EQ(none.payout, "");
    EXPECT_EQ(none.won, "0.00");
    // A format that does not fit leaves its texts empty.
    const TQkPaytableTexts bad = xQkPaytableTexts({ "%s%s", "%ld%s", "%n" }, table, 1, 4, 1, 1);
    EXPECT_EQ(bad.hits, "4\n2\n");
    EXPECT_EQ(bad.payout, "");
    EXPECT_EQ(bad.bet, "");
    EXPECT_EQ(bad.won, "");
}

TEST(CKenoPanelTextsTest, TheHitsColumnsStopBeforeTheirLimit)
{
    CKenoHits record;
    record.Add(7, 3);
    record.Add(8, 0);
    TQkHitsTexts texts = xQkHitsTexts(kFormats, record);
    EXPECT_EQ(texts.rounds, "#007\n#008\n");
    EXPECT_EQ(texts.hits, "3\n0\n");
    // Five characters a round line: 51 lines would pass 259.
    record.Clear();
    for (uint32_t round = 100; round < 200; ++round)
        record.Add(round, 10);
    texts = xQkHitsTexts(kFormats, record);
    EXPECT_EQ(texts.rounds.size(), 255u);
    EXPECT_EQ(texts.rounds.substr(250), "#150\n");
    EXPECT_EQ(texts.hits.size(), 258u); // 86 lines of "10\n"
}

TEST(CKenoPanelTextsTest, TheSignShowsDashesOnlyForANegativeRound)
{
    EXPECT_EQ(xQkRoundText(kFormats, -1), "---");
    EXPECT_EQ(xQkRoundText(kFormats, 0), "#000");
    EXPECT_EQ(xQkRoundText(kFormats, 999), "#999");
    EXPECT_EQ(xQkRoundText({ "", "%s", "" }, 5), "");
}
