// What stands over a point of the screen in front of a window of the
// program: shown windows in front of it where the point is, a modal window
// at the front wherever it is.
#include <gtest/gtest.h>

#include "corekit/gui/xGuiFlags.h"
#include "corekit/gui/xWindowAt.h"
#include "corekit/testing/GuiTestSupport.h"

class xWindowAtTest : public CGuiTest { };

TEST_F(xWindowAtTest, OnlyShownWindowsInFrontOfTheTableWhereThePointIsCount)
{
    CRecordingWindow* table = AddWindow(1, 0, 0, 800, 490, 0);
    CRecordingWindow* box = AddWindow(2, 300, 200, 200, 100, 0);
    AddWindow(3, 0, 490, 800, 110, 0);
    const struct {
        long x, y;
        bool covered;
    } cases[] = {
        { 350, 250, true }, // on the box
        { 300, 200, true }, // its first pixel
        { 499, 299, true }, // its last pixel
        { 500, 250, false }, // just beside it: the table's
        { 299, 250, false },
        { 350, 300, false },
        { 100, 100, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(xWindowInFrontAt(table, c.x, c.y), c.covered) << c.x << "," << c.y;
    // A hidden box holds nothing.
    box->HideWindow();
    EXPECT_FALSE(xWindowInFrontAt(table, 350, 250));
    box->ShowWindow();
    // The table in front: what lies behind it does not count.
    table->ToFront();
    EXPECT_FALSE(xWindowInFrontAt(table, 350, 250));
    // Under a surface in the background the box behind the table still
    // stands over the point; the table itself and a hidden box do not.
    EXPECT_TRUE(xWindowShownAt(table, 350, 250));
    EXPECT_FALSE(xWindowShownAt(table, 100, 100));
    box->HideWindow();
    EXPECT_FALSE(xWindowShownAt(table, 350, 250));
    box->ShowWindow();
    // Without a window of its own every shown window counts.
    EXPECT_TRUE(xWindowInFrontAt(nullptr, 350, 250));
    EXPECT_FALSE(xWindowInFrontAt(nullptr, 900, 250));
}

TEST_F(xWindowAtTest, AModalWindowAtTheFrontTakesEveryPoint)
{
    CRecordingWindow* table = AddWindow(1, 0, 0, 800, 490, 0);
    CRecordingWindow* modal = AddWindow(2, 300, 200, 200, 100, XWIN_MODAL);
    EXPECT_TRUE(xWindowInFrontAt(table, 10, 10));
    modal->HideWindow();
    EXPECT_FALSE(xWindowInFrontAt(table, 10, 10));
}

// A betting spot under the table's see-through window yields to every window
// over it: in front of the table, behind it, or a modal one anywhere.
TEST_F(xWindowAtTest, ASpotUnderTheTableYieldsToWindowsInFrontAndBehind)
{
    CRecordingWindow* behind = AddWindow(1, 600, 245, 200, 218, 0);
    CRecordingWindow* table = AddWindow(2, 0, 0, 800, 490, 0);
    CRecordingWindow* box = AddWindow(3, 300, 200, 200, 100, 0);
    table->ToFront();
    box->ToFront();
    const struct {
        long x, y;
        bool covered;
    } cases[] = {
        { 650, 260, true }, // the window behind the table
        { 350, 250, true }, // the box in front of it
        { 100, 100, false }, // the table alone
        { 599, 260, false }, // just beside the window behind
    };
    for (const auto& c : cases)
        EXPECT_EQ(xWindowOverSpotAt(table, c.x, c.y), c.covered) << c.x << "," << c.y;
    // The window behind is what the front-only check misses.
    EXPECT_FALSE(xWindowInFrontAt(table, 650, 260));
    behind->HideWindow();
    EXPECT_FALSE(xWindowOverSpotAt(table, 650, 260));
    box->HideWindow();
    EXPECT_FALSE(xWindowOverSpotAt(table, 350, 250));
    CRecordingWindow* modal = AddWindow(4, 10, 500, 50, 50, XWIN_MODAL);
    modal->ToFront();
    EXPECT_TRUE(xWindowOverSpotAt(table, 100, 100));
}
