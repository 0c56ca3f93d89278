// The poker reel machine's hold lamps on the staged main script, drawn on
// the off-screen screen: the own machine's lamps are buttons, the lamps of
// the machine seen in the middle plain pictures. Each look shows the held
// flag as it should, a press in progress survives the frames' updates, a
// control without the lamp's pictures is refused, and the lamps in their
// looks stand as in the golden picture (tests/data/gui/), which was looked
// at before it was committed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CMLSlotHoldLamp.h"
#include "common/testing/CScriptedTableClient.h"
#include "corekit/SGlobals.h"
#include "corekit/base/CMemScreen.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/testing/StagedScreenTest.h"
#include "corekit/testing/xvfb/GoldenPicture.h"
#include "corekit/xHandler.h"

namespace {

constexpr long kOwnWindow = 1300;
constexpr long kOwnLamps = 1446;
constexpr long kMirrorWindow = 1500;
constexpr long kMirrorLamps = 1646;
constexpr long kReels = 5;
// Both machine windows stand at (272, 34); the lamps' row is 234 below it.
constexpr long kWindowX = 272;
constexpr long kRowY = 34 + 230;
constexpr long kRowW = 256;
constexpr long kRowH = 26;

class CMLSlotHoldLampTest : public CStagedScreenTest {
protected:
    void SetUp() override
    {
        CStagedScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(m_script.Load("./xrs/q7_main.xrs"), 1) << xCurrentErrorText();
        ASSERT_EQ(m_own.Create(&m_script, kOwnWindow, nullptr, 0, nullptr), 1) << xCurrentErrorText();
        ASSERT_EQ(m_mirror.Create(&m_script, kMirrorWindow, nullptr, 0, nullptr), 1) << xCurrentErrorText();
        for (long i = 0; i < kReels; ++i) {
            ASSERT_EQ(m_ownLamps[i].Create(m_own.GetCtrl(kOwnLamps + i)), 1) << i;
            ASSERT_EQ(m_mirrorLamps[i].Create(m_mirror.GetCtrl(kMirrorLamps + i)), 1) << i;
        }
        m_unlit = m_script.GetBm("HoldUnlit");
        m_lit = m_script.GetBm("HoldLit");
        m_dark = m_script.GetBm("HoldDark");
        ASSERT_TRUE(m_unlit && m_lit && m_dark);
    }
    void TearDown() override
    {
        m_mirror.Destroy();
        m_own.Destroy();
        CStagedScreenTest::TearDown();
    }
    // The picture a control shows in its state (none while hidden): a
    // button the picture of its state, a plain picture always its first.
    static CBitmap* Drawn(CControlBase* control, bool plain)
    {
        const long state = control->GetPendingState();
        if (state == XGUI_HIDDEN)
            return nullptr;
        const TCntrlLook& look = control->GetLook();
        if (plain)
            return look.bitmaps[0];
        switch (state) {
        case XGUI_PRESSED:
            return look.bitmaps[1];
        case XGUI_HIGHLIGHT:
            return look.bitmaps[2];
        case XGUI_DISABLED:
            return look.bitmaps[3];
        default:
            return look.bitmaps[0];
        }
    }
    // The screen's row of lamps of the window in front, after a pass.
    std::vector<uint8_t> Row()
    {
        xHandler();
        const std::vector<uint8_t> screen = ScreenRgb(*m_screen);
        std::vector<uint8_t> row;
        for (long y = kRowY; y < kRowY + kRowH; ++y) {
            const auto from = screen.begin() + (y * 800 + kWindowX) * 3;
            row.insert(row.end(), from, from + kRowW * 3);
        }
        return row;
    }
    void SetAll(CMLSlotHoldLamp* lamps, const long (&held)[kReels], long look)
    {
        for (long i = 0; i < kReels; ++i) {
            lamps[i].ShowHoldFlag(held[i]);
            lamps[i].SetLook(look);
        }
    }

    CResData m_script;
    CDialog m_own;
    CDialog m_mirror;
    CMLSlotHoldLamp m_ownLamps[kReels];
    CMLSlotHoldLamp m_mirrorLamps[kReels];
    CBitmap* m_unlit = nullptr;
    CBitmap* m_lit = nullptr;
    CBitmap* m_dark = nullptr;
};

TEST_F(CMLSlotHoldLampTest, EachLookShowsTheHeldFlagAsItShould)
{
    enum EPicture { kNone, kUnlit, kLit, kDark };
    struct TCase {
        const char* name;
        long held;
        long look;
        long buttonState;
        EPicture button;
        long plainState;
        EPicture plain;
    };
    const TCase cases[] = {
        { "off", 0, CMLSlotHoldLamp::kOff, XGUI_DISABLED, kDark, XGUI_HIDDEN, kNone },
        { "off, held", 1, CMLSlotHoldLamp::kOff, XGUI_DISABLED, kDark, XGUI_HIDDEN, kNone },
        { "pressable", 0, CMLSlotHoldLamp::kPressable, XGUI_RELEASED, kUnlit, XGUI_RELEASED, kUnlit },
        { "pressable, held", 1, CMLSlotHoldLamp::kPressable, XGUI_RELEASED, kLit, XGUI_RELEASED, kLit },
        { "shown, held", 1, CMLSlotHoldLamp::kShown, XGUI_DISABLED, kLit, XGUI_RELEASED, kLit },
        { "shown", 0, CMLSlotHoldLamp::kShown, XGUI_DISABLED, kUnlit, XGUI_RELEASED, kUnlit },
        { "off again", 0, CMLSlotHoldLamp::kOff, XGUI_DISABLED, kDark, XGUI_HIDDEN, kNone },
    };
    CBitmap* const pictures[] = { nullptr, m_unlit, m_lit, m_dark };
    // A fresh lamp is off.
    EXPECT_EQ(m_ownLamps[0].GetLook(), CMLSlotHoldLamp::kOff);
    EXPECT_EQ(m_mirrorLamps[0].GetLook(), CMLSlotHoldLamp::kOff);
    for (const TCase& c : cases) {
        for (CMLSlotHoldLamp* lamp : { &m_ownLamps[0], &m_mirrorLamps[0] }) {
            lamp->ShowHoldFlag(c.held);
            lamp->SetLook(c.look);
        }
        CControlBase* button = m_own.GetCtrl(kOwnLamps);
        CControlBase* plain = m_mirror.GetCtrl(kMirrorLamps);
        EXPECT_EQ(button->GetPendingState(), c.buttonState) << c.name;
        EXPECT_EQ(Drawn(button, false), pictures[c.button]) << c.name;
        EXPECT_EQ(plain->GetPendingState(), c.plainState) << c.name;
        EXPECT_EQ(Drawn(plain, true), pictures[c.plain]) << c.name;
        // Pressing a pressable lamp shows the flag it is going to.
        if (c.look == CMLSlotHoldLamp::kPressable) {
            EXPECT_EQ(button->GetLook().bitmaps[1], c.held ? m_unlit : m_lit) << c.name;
        }
        // The pointer over a lamp leaves its light as it is.
        EXPECT_EQ(button->GetLook().bitmaps[2], button->GetLook().bitmaps[0]) << c.name;
    }
}

TEST_F(CMLSlotHoldLampTest, APressInProgressSurvivesTheFramesUpdates)
{
    CMLSlotHoldLamp& lamp = m_ownLamps[2];
    CControlBase* button = m_own.GetCtrl(kOwnLamps + 2);
    lamp.SetLook(CMLSlotHoldLamp::kPressable);
    for (long state : { XGUI_PRESSED, XGUI_HIGHLIGHT }) {
        button->SetState(state);
        // Every frame sets the look and the flag again; the held flag that
        // comes with the release changes the pictures, never the state.
        lamp.SetLook(CMLSlotHoldLamp::kPressable);
        lamp.ShowHoldFlag(lamp.IsHeld());
        EXPECT_EQ(button->GetPendingState(), state);
        lamp.ShowHoldFlag(!lamp.IsHeld());
        EXPECT_EQ(button->GetPendingState(), state);
        EXPECT_EQ(button->GetLook().bitmaps[0], lamp.IsHeld() ? m_lit : m_unlit);
    }
    // Off, the lamp cannot be pressed, whatever the pointer did.
    lamp.SetLook(CMLSlotHoldLamp::kOff);
    EXPECT_EQ(button->GetPendingState(), XGUI_DISABLED);
}

TEST_F(CMLSlotHoldLampTest, AControlWithoutTheLampsPicturesIsRefused)
{
    CMLSlotHoldLamp lamp;
    EXPECT_EQ(lamp.Create(nullptr), 0);
    // The first spin's button has colours and a text, no pictures.
    CControlBase* spin = m_own.GetCtrl(1440);
    ASSERT_NE(spin, nullptr);
    const long state = spin->GetPendingState();
    EXPECT_EQ(lamp.Create(spin), 0);
    EXPECT_EQ(lamp.IsMade(), 0);
    EXPECT_EQ(spin->GetPendingState(), state) << "a refused control was changed";
    // Without a lamp nothing is touched.
    lamp.ShowHoldFlag(1);
    lamp.SetLook(CMLSlotHoldLamp::kShown);
    EXPECT_EQ(spin->GetPendingState(), state);
}

// Rows from the top: the own machine between the spins with the first and
// third card held, the same through the second spin, the own machine
// between rounds; the machine of another player in the middle with the
// same holds through his second spin, and between his rounds.
TEST_F(CMLSlotHoldLampTest, TheLampsInTheirLooksLookAsTheGolden)
{
    const long held[kReels] = { 1, 0, 1, 0, 0 };
    std::vector<uint8_t> picture;
    m_mirror.HideWindow();
    for (long look : { CMLSlotHoldLamp::kPressable, CMLSlotHoldLamp::kShown, CMLSlotHoldLamp::kOff }) {
        SetAll(m_ownLamps, held, look);
        const std::vector<uint8_t> row = Row();
        picture.insert(picture.end(), row.begin(), row.end());
    }
    m_own.HideWindow();
    m_mirror.ShowWindow();
    for (long look : { CMLSlotHoldLamp::kShown, CMLSlotHoldLamp::kOff }) {
        SetAll(m_mirrorLamps, held, look);
        const std::vector<uint8_t> row = Row();
        picture.insert(picture.end(), row.begin(), row.end());
    }
    EXPECT_EQ(CompareGoldenPng(picture, kRowW, 5 * kRowH, "q7_hold_lamps"), "");
}

} // namespace
