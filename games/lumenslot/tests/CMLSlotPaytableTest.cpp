// The pay table's lights: the win row that blinks, the slide-in after a win,
// the chase along the bet columns that stops on the bet's column and blinks
// it before the table hides, and a bet that stops the win's lights.
#include <gtest/gtest.h>

#include "CMLSlotPaytable.h"
#include "corekit/testing/TestGlobals.h"

namespace {

class CMLSlotPaytableTest : public ::testing::Test {
protected:
    long LitColumns()
    {
        long lit = 0;
        for (long column = 1; column <= CMLSlotPaytable::kColumns; ++column)
            lit += table.IsColumnLit(column);
        return lit;
    }

    CTestGlobals globals;
    CMLSlotPaytable table;
};

TEST_F(CMLSlotPaytableTest, TheRowOfTheWinBlinks)
{
    for (long winId : { 1L, 7L, 14L }) {
        SCOPED_TRACE(winId);
        table.Reset();
        table.SetBet(2, 1);
        table.SetWin(winId, 0);
        EXPECT_TRUE(table.IsShown());
        EXPECT_TRUE(table.IsBlinkingRow());
        for (int i = 0; i < 4; ++i) {
            table.WinBlinkTick();
            EXPECT_EQ(table.IsRowLit(winId), i % 2 == 0 ? 1 : 0);
            for (long other = 1; other <= CMLSlotPaytable::kRows; ++other) {
                if (other != winId) {
                    EXPECT_EQ(table.IsRowLit(other), 0) << other;
                }
            }
        }
    }
}

TEST_F(CMLSlotPaytableTest, AfterAWinTheTableSlidesInChasesThreeTimesAndBlinksTheBetsColumnBeforeItHides)
{
    table.SetBet(3, 0);
    table.SetWin(9, 1);
    // First the delay, then the slide; no lights yet.
    EXPECT_FALSE(table.IsShown());
    EXPECT_TRUE(table.IsDisplayDelayRunning());
    table.DisplayTick();
    EXPECT_TRUE(table.IsShown());
    EXPECT_TRUE(table.IsSliding());
    EXPECT_FALSE(table.IsChasing());
    table.SlideDone();
    EXPECT_TRUE(table.IsChasing());
    EXPECT_TRUE(table.IsBlinkingRow());
    // The chase: one column lit at a time, 1 to 5, three times over, then on
    // to the bet's column.
    for (long step = 0; step < 3 * CMLSlotPaytable::kColumns + 2; ++step) {
        table.CycleTick();
        EXPECT_EQ(LitColumns(), 1) << step;
        EXPECT_EQ(table.IsColumnLit(step % CMLSlotPaytable::kColumns + 1), 1) << step;
    }
    // The bet's column blinks alone; after its 41st change the table hides.
    long toggles = 0;
    long lastLit = table.IsColumnLit(3);
    while (table.IsShown() && toggles < 100) {
        table.CycleTick();
        ++toggles;
        if (!table.IsShown())
            break;
        EXPECT_LE(LitColumns(), 1);
        EXPECT_NE(table.IsColumnLit(3), lastLit) << toggles;
        lastLit = table.IsColumnLit(3);
    }
    EXPECT_EQ(toggles, CMLSlotPaytable::kBlinkToggles);
    EXPECT_FALSE(table.IsShown());
    EXPECT_FALSE(table.IsChasing());
    EXPECT_FALSE(table.IsBlinkingRow());
    EXPECT_EQ(LitColumns(), 0);
}

TEST_F(CMLSlotPaytableTest, WhileReplayingAWinShowsAtOnceWithoutTheSlide)
{
    table.SetBet(1, 0);
    table.SetWin(4, 1, 1);
    EXPECT_TRUE(table.IsShown());
    EXPECT_FALSE(table.IsSliding());
    EXPECT_FALSE(table.IsDisplayDelayRunning());
    EXPECT_TRUE(table.IsBlinkingRow());
}

TEST_F(CMLSlotPaytableTest, ABetStopsTheWinsLightsAndShowsItsColumn)
{
    table.SetWin(6, 0);
    table.WinBlinkTick();
    ASSERT_EQ(table.IsRowLit(6), 1);
    table.SetBet(4, 1);
    EXPECT_EQ(table.GetWinId(), 0);
    EXPECT_FALSE(table.IsBlinkingRow());
    EXPECT_FALSE(table.IsChasing());
    EXPECT_EQ(table.IsRowLit(6), 0);
    EXPECT_EQ(LitColumns(), 1);
    EXPECT_EQ(table.IsColumnLit(4), 1);
    table.SetBet(4, 0);
    EXPECT_FALSE(table.IsShown());
    EXPECT_EQ(LitColumns(), 0);
}

} // namespace
