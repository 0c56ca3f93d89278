// The poker reel machine's allocation strip on the staged main script, drawn
// on the off-screen screen: each machine's player icon binds its own think
// bubble, which starts out of sight and shows and hides alone; a strip
// without the bubble is refused; and the strip with a player thinking, one
// who is not and a free machine stands as in the golden picture
// (tests/data/gui/), which was looked at before it was committed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CMLSlotScreen.h"
#include "common/testing/CScriptedTableClient.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CMemScreen.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/testing/StagedScreenTest.h"
#include "corekit/testing/xvfb/GoldenPicture.h"
#include "corekit/xHandler.h"

namespace {

constexpr long kBubble = 1020;
constexpr long kName = 1026;
constexpr long kCash = 1029;
constexpr long kTake = 1014;
constexpr long kStripY = 442;
constexpr long kStripH = 48;
// The icons of pics/panel/icons.bmp as the main script gives them.
constexpr TQ7IconLayout kLayout { 40, 40, 4, 4, 4 };

class CMLSlotScreenTest : public CStagedScreenTest {
protected:
    void SetUp() override
    {
        CStagedScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(m_script.Load("./xrs/q7_main.xrs"), 1) << xCurrentErrorText();
        const char* sheet = m_script.GetResString(10400, nullptr);
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(m_sheet.Load(std::string(sheet).c_str(), 0), 1) << sheet;
        // The hall stands behind the strip, as in the game.
        ASSERT_EQ(m_main.Create(&m_script, kQ7MainWindow, nullptr, 0, nullptr), 1) << xCurrentErrorText();
        ASSERT_EQ(m_alloc.Create(&m_script, kQ7AllocWindow, nullptr, 0, nullptr), 1) << xCurrentErrorText();
    }
    void TearDown() override
    {
        // An icon gives its picture back to its control before the window goes.
        m_icons.reset();
        m_alloc.Destroy();
        m_main.Destroy();
        m_sheet.Free();
        CStagedScreenTest::TearDown();
    }
    long BubbleState(long k) { return m_alloc.GetCtrl(kBubble + k)->GetPendingState(); }

    CResData m_script;
    CBitmap m_sheet;
    CDialog m_main;
    CDialog m_alloc;
    std::unique_ptr<CPlayerIcon[]> m_icons = std::make_unique<CPlayerIcon[]>(3);
};

TEST_F(CMLSlotScreenTest, EachIconBindsItsOwnThinkBubbleWhichStartsOutOfSight)
{
    for (long k = 0; k < 3; ++k) {
        ASSERT_NE(m_alloc.GetCtrl(kBubble + k), nullptr) << k;
        // The script draws it; the icon puts it away.
        EXPECT_EQ(BubbleState(k), XGUI_RELEASED) << k;
        ASSERT_EQ(xQ7InitPlayerIcon(m_icons[k], m_alloc, k, &m_sheet, kLayout), 1) << xCurrentErrorText();
        EXPECT_EQ(BubbleState(k), XGUI_HIDDEN) << k;
    }
    for (long k = 0; k < 3; ++k) {
        ASSERT_EQ(m_icons[k].SetBubble(1), 1);
        for (long other = 0; other < 3; ++other)
            EXPECT_EQ(BubbleState(other), other == k ? XGUI_RELEASED : XGUI_HIDDEN) << k << " " << other;
        ASSERT_EQ(m_icons[k].SetBubble(0), 1);
        EXPECT_EQ(BubbleState(k), XGUI_HIDDEN) << k;
    }
}

TEST_F(CMLSlotScreenTest, AStripWithoutTheThinkBubbleIsRefused)
{
    // A script of the strip whose second machine has no bubble.
    // Ids are given by name, as the loader wants them.
    const char* text = "; script\n"
                       "{ = Defines\n    IDD_ALLOC = 1010\n    IDC_BUBBLE0 = 1020\n    IDC_ICON0 = 1017\n"
                       "    IDC_ICON1 = 1018\n    IDC_FRAME0 = 1023\n    IDC_FRAME1 = 1024\n    IDC_NAME0 = 1026\n"
                       "    IDC_NAME1 = 1027\n    IDC_CASH0 = 1029\n    IDC_CASH1 = 1030\n}\n"
                       "{ = Window, IDD_ALLOC\n    Create = \"\", 0, 442, 800, 48, 0\n"
                       "    { = Static, IDC_BUBBLE0\n        Create = \"\", 35, 0, 24, 18, 0\n    }\n"
                       "    { = Static, IDC_ICON0\n        Create = \"\", 13, 4, 40, 40, 0\n    }\n"
                       "    { = Static, IDC_ICON1\n        Create = \"\", 277, 4, 40, 40, 0\n    }\n"
                       "    { = Static, IDC_FRAME0\n        Create = \"\", 12, 3, 42, 42, 0\n    }\n"
                       "    { = Static, IDC_FRAME1\n        Create = \"\", 276, 3, 42, 42, 0\n    }\n"
                       "    { = Static, IDC_NAME0\n        Create = \"\", 60, 6, 120, 16, 0\n    }\n"
                       "    { = Static, IDC_NAME1\n        Create = \"\", 324, 6, 120, 16, 0\n    }\n"
                       "    { = Static, IDC_CASH0\n        Create = \"\", 60, 25, 110, 16, 0\n    }\n"
                       "    { = Static, IDC_CASH1\n        Create = \"\", 324, 25, 110, 16, 0\n    }\n"
                       "}\n";
    CResData script;
    std::string copy = text;
    ASSERT_EQ(script.Import(copy.data()), 1) << xCurrentErrorText();
    m_alloc.Destroy();
    ASSERT_EQ(m_alloc.Create(&script, kQ7AllocWindow, nullptr, 0, nullptr), 1) << xCurrentErrorText();
    EXPECT_EQ(xQ7InitPlayerIcon(m_icons[0], m_alloc, 0, &m_sheet, kLayout), 1) << xCurrentErrorText();
    EXPECT_EQ(xQ7InitPlayerIcon(m_icons[1], m_alloc, 1, &m_sheet, kLayout), 0);
    EXPECT_EQ(xCurrentErrorText(), "CMLSlotScreen::CreatePlayerIcons: Couldn't init player icon bitmap.");
    m_alloc.Destroy();
}

// Left: a player thinking (his bubble shown); middle: a player at play;
// right: a free machine.
TEST_F(CMLSlotScreenTest, TheStripWithAPlayerThinkingLooksAsTheGolden)
{
    for (long k = 0; k < 3; ++k)
        ASSERT_EQ(xQ7InitPlayerIcon(m_icons[k], m_alloc, k, &m_sheet, kLayout), 1) << xCurrentErrorText();
    const char* const names[2] = { "Lumi", "Quorvel" };
    const char* const cash[2] = { "$974.00", "$31.25" };
    for (long k = 0; k < 2; ++k) {
        ASSERT_EQ(m_icons[k].SetPlayMode(1), 1);
        ASSERT_EQ(m_icons[k].SetIcon(k, 1 + k, 0), 1) << xCurrentErrorText();
        CDialog::PutText(m_alloc.GetCtrl(kName + k), names[k]);
        CDialog::PutText(m_alloc.GetCtrl(kCash + k), cash[k]);
        // A machine in use offers no "Play here".
        m_alloc.GetCtrl(kTake + k)->SetState(XGUI_HIDDEN);
    }
    ASSERT_EQ(m_icons[0].SetBubble(1), 1);
    xHandler();
    const std::vector<uint8_t> screen = ScreenRgb(*m_screen);
    const std::vector<uint8_t> strip(screen.begin() + kStripY * 800 * 3, screen.begin() + (kStripY + kStripH) * 800 * 3);
    EXPECT_EQ(CompareGoldenPng(strip, 800, kStripH, "q7_alloc_bubble"), "");
}

} // namespace
