// The lamps of a video poker machine's picture at each of its places: the
// bet's column of the pay table, the win flash (win ids 0 and 1 pay
// nothing), the hold lamps of the cards the place shows, what the picture
// reports to its machine, the signs between hands, the light shows of an
// empty machine and the logo.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CQFClientMachine.h"
#include "CQFScreen.h"
#include "common/testing/CScriptedTableClient.h"
#include "corekit/SGlobals.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/testing/ScreenTestSupport.h"
#include "corekit/testing/TestGlobals.h"

namespace {

class CQfScreenTest : public CGlobalsTest, public CMachineScreenSite {
protected:
    void SetUp() override
    {
        CGlobalsTest::SetUp();
        const long moneyIn[4] = { 10602, 10602, 10603, 10603 };
        screen = std::make_unique<CQFScreen>(this, 2, nullptr, 2, moneyIn, moneyIn, [] { return nullptr; });
    }
    void TearDown() override
    {
        screen.reset();
        CGlobalsTest::TearDown();
    }

    CDialog* GetScreenDialog() override { return nullptr; }
    long SetControlVisible(long id, long show) override
    {
        lamps[id] = show;
        return 1;
    }
    long IsControlVisible(long id) override { return lamps.count(id) ? lamps[id] : 0; }
    long IsReplaying() override { return 0; }
    long PlayMachineSample(CSampleContainer*, long, long, long, long, long) override { return 1; }
    long PlayButtonSound() override { return 1; }
    long IsOwnMachine(long machine) override { return machine == 2 ? 1 : 0; }
    long GetMachineCoins(long) override { return 0; }
    long GetMachineBet(long) override { return bet; }
    long MachineReport(long, long id) override
    {
        reports.push_back(id);
        return 1;
    }
    long MachineUpdateButtons(long) override { return 1; }

    // The ids among `ids` that are lit.
    std::vector<long> Lit(const std::vector<long>& ids)
    {
        std::vector<long> lit;
        for (long id : ids)
            if (IsControlVisible(id))
                lit.push_back(id);
        return lit;
    }
    static std::vector<long> Range(long from, long to)
    {
        std::vector<long> ids;
        for (long id = from; id <= to; ++id)
            ids.push_back(id);
        return ids;
    }

    std::unique_ptr<CQFScreen> screen;
    std::map<long, long> lamps;
    std::vector<long> reports;
    long bet = 0;
};

TEST_F(CQfScreenTest, TheBetLightsItsColumnOnEachPlace)
{
    const std::vector<long> all = { 301, 302, 303, 304, 305, 323, 324, 325, 328 };
    struct TCase {
        long placement;
        long bet;
        std::vector<long> lit;
    };
    const TCase cases[] = {
        { kScreenMiddle, 1, { 301 } },
        { kScreenMiddle, 5, { 305 } },
        { kScreenMiddle, 0, {} },
        { kScreenLeft, 4, { 324 } },
        // The left neighbour shows only its columns 3 to 5, the right one only its first.
        { kScreenLeft, 2, {} },
        { kScreenRight, 1, { 328 } },
        { kScreenRight, 3, {} },
    };
    for (const TCase& c : cases) {
        bet = c.bet;
        screen->SetPosition(c.placement);
        EXPECT_EQ(Lit(all), c.lit) << "place " << c.placement << ", bet " << c.bet;
        screen->SetPosition(kScreenOffWindow);
        EXPECT_EQ(Lit(all), std::vector<long> {}) << "place " << c.placement << " left";
    }
}

TEST_F(CQfScreenTest, AWinFlashesAndAHandThatPaysNothingFlashesNone)
{
    screen->SetPosition(kScreenMiddle);
    for (long win : { kQfWinJacksOrBetter, kQfWinRoyalFlush }) {
        lamps[311] = lamps[319] = 1;
        screen->ShowWin(win);
        EXPECT_TRUE(screen->IsWinFlashing()) << win;
        // The last hand's lamp goes out before the new one blinks.
        EXPECT_EQ(Lit(Range(311, 319)), std::vector<long> {}) << win;
    }
    for (long none : { kQfWinNone, 1L }) {
        screen->ShowWin(none);
        EXPECT_FALSE(screen->IsWinFlashing()) << none;
    }
}

TEST_F(CQfScreenTest, HoldLampsFollowTheHoldsOfTheCardsThePlaceShows)
{
    struct TCase {
        long placement;
        std::vector<long> lit;
    };
    // Cards 0 and 4 held (17).
    const TCase cases[] = {
        { kScreenMiddle, { 162, 166 } },
        // The left neighbour's lamps 167, 168, 169 stand over cards 4, 3, 2.
        { kScreenLeft, { 167 } },
        // The right neighbour's lamps 170, 171, 172 stand over cards 2, 1, 0.
        { kScreenRight, { 172 } },
    };
    const std::vector<long> all = Range(162, 172);
    for (const TCase& c : cases) {
        screen->SetPosition(c.placement);
        screen->ShowHolds(0x11);
        EXPECT_EQ(Lit(all), c.lit) << "place " << c.placement;
        EXPECT_EQ(screen->GetHolds(), 0x11);
        screen->ShowHolds(0);
        EXPECT_EQ(Lit(all), std::vector<long> {}) << "place " << c.placement;
    }
    // A machine that moves takes its lamps along.
    screen->SetPosition(kScreenMiddle);
    screen->ShowHolds(0x08);
    EXPECT_EQ(Lit(all), std::vector<long> { 163 });
    screen->SetPosition(kScreenRight);
    EXPECT_EQ(Lit(all), std::vector<long> { 171 });
    screen->SetPosition(kScreenOffWindow);
    EXPECT_EQ(Lit(all), std::vector<long> {});
}

TEST_F(CQfScreenTest, AToggledHoldLightsItsLampAndTheDealHandsTheHoldsOverOnce)
{
    screen->SetPosition(kScreenMiddle);
    screen->ToggleHold(1);
    screen->ToggleHold(3);
    screen->ToggleHold(3);
    EXPECT_EQ(Lit(Range(162, 166)), std::vector<long> { 163 });
    EXPECT_EQ(screen->GetHolds(), 0x08);
    // Five kept cards (the draw) take the holds and clear the screen's.
    const long keep[5] = { -1, -1, -1, -1, -1 };
    screen->DealCards(keep, 0, 0);
    EXPECT_EQ(screen->GetHolds(), 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(CQfScreenTest, CardsThatHaveTurnedAreReportedAsTheCardsAndNotAsACashOut)
{
    const long hand[5] = { 9, 48, 14, 29, 47 };
    screen->DealCards(hand, 1, 1);
    EXPECT_EQ(reports, std::vector<long> { kQfReportCardsTurned });
}

} // namespace

namespace {

// The signs between hands and the light shows of an empty machine, on a
// window and a script of their own.
class CQfScreenShowsTest : public CScreenTest, public CMachineScreenSite {
protected:
    // The screen with the periodic roles callable.
    class TScreen : public CQFScreen {
    public:
        using CQFScreen::CQFScreen;
        using CQFScreen::LogoTick;
        using CQFScreen::PaytableTick;
        using CQFScreen::ReadItems;
    };

    void SetUp() override
    {
        CScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        MakeScreen(800, 600, 24);
        ASSERT_EQ(glb->winCtrl->Create(), 1);
        std::string text = "; script\n{ = Defines\n IDW_MACHINES = 110\n IDC_PAUSE = 0\n";
        for (long id : kControls)
            text += " IDC_" + std::to_string(id) + " = " + std::to_string(id) + "\n";
        text += "}\n{ = Data\n"
                " PAYTABLE_ANIM = IDC_311, FALSE, 1, IDC_301, FALSE, 0, IDC_311, TRUE, 1, IDC_312, FALSE, 1\n"
                " BUTTONS_ANIM = IDC_220, FALSE, 3, IDC_220, TRUE, 3\n"
                " PAYTABLE_RIGHT_ANIM = IDC_331, FALSE, 1, IDC_PAUSE, TRUE, 1\n"
                " BUTTONS_RIGHT_ANIM = IDC_161, FALSE, 2\n"
                "}\n{ = Window, IDW_MACHINES\n Create = \"\", 0, 0, 800, 600, 0\n";
        for (long id : kControls)
            text += " { = Static, IDC_" + std::to_string(id) + "\n  Create = \"\", " + std::to_string(id % 700)
                + ", 10, 20, 20, 0\n }\n";
        text += "}\n";
        ASSERT_EQ(m_script.Import(text.data()), 1) << xCurrentErrorText();
        ASSERT_EQ(m_dialog.Create(&m_script, 110, nullptr, 0, nullptr), 1) << xCurrentErrorText();
        for (long id : kControls)
            SetControlVisible(id, 0);
        const long moneyIn[4] = { 10602, 10602, 10603, 10603 };
        screen = std::make_unique<TScreen>(this, 2, nullptr, 2, moneyIn, moneyIn, [] { return nullptr; });
        for (long place : { kScreenMiddle, kScreenRight })
            for (long which : { 0L, 1L }) {
                const char* items[2][2] = { { "PAYTABLE_ANIM", "BUTTONS_ANIM" },
                    { "PAYTABLE_RIGHT_ANIM", "BUTTONS_RIGHT_ANIM" } };
                screen->Show(place, which)
                    ->Setup(&m_dialog, &m_script, items[place == kScreenMiddle ? 0 : 1][which], 0, 40);
            }
    }
    void TearDown() override
    {
        screen.reset();
        m_dialog.Destroy();
        if (glb && glb->winCtrl)
            glb->winCtrl->RemoveAll();
        CScreenTest::TearDown();
    }

    CDialog* GetScreenDialog() override { return &m_dialog; }
    long SetControlVisible(long id, long show) override
    {
        CControlBase* control = m_dialog.GetCtrl(id);
        if (!control)
            return 0;
        control->SetState(show ? XGUI_RELEASED : XGUI_HIDDEN);
        return 1;
    }
    long IsControlVisible(long id) override
    {
        CControlBase* control = m_dialog.GetCtrl(id);
        return control && control->GetState() != XGUI_HIDDEN ? 1 : 0;
    }
    long IsReplaying() override { return 0; }
    long PlayMachineSample(CSampleContainer*, long, long, long, long, long) override { return 1; }
    long PlayButtonSound() override { return 1; }
    long IsOwnMachine(long) override { return 0; }
    long GetMachineCoins(long) override { return coins; }
    long GetMachineBet(long) override { return 0; }
    long MachineReport(long, long) override { return 1; }
    long MachineUpdateButtons(long) override { return 1; }

    // The lit lamps and signs; the logo blinks on a clock of its own.
    std::vector<long> Lit()
    {
        std::vector<long> lit;
        for (long id : kControls)
            if (id != kLogo && IsControlVisible(id))
                lit.push_back(id);
        return lit;
    }

    static constexpr long kLogo = 342;
    static constexpr long kControls[] = { 161, 187, 188, 189, 190, 191, 220, 301, 311, 312, 328, 331, kLogo };
    CResData m_script;
    CDialog m_dialog;
    std::unique_ptr<TScreen> screen;
    long coins = 0;
};

TEST_F(CQfScreenShowsTest, TheGameOverSignStandsBetweenHandsAndPlayFiveBlinksOnlyThen)
{
    screen->SetPosition(kScreenMiddle);
    // Placed between hands: "game over" stands, "play 5 coins" has blinked on.
    EXPECT_EQ(Lit(), std::vector<long>({ 188, 190 }));
    screen->SetBetweenHands(0);
    EXPECT_EQ(Lit(), std::vector<long> {});
    // A move during a hand shows neither sign on the new place.
    screen->SetPosition(kScreenRight);
    EXPECT_EQ(Lit(), std::vector<long> {});
    screen->SetBetweenHands(1);
    EXPECT_EQ(Lit(), std::vector<long> { 189 });
    screen->SetPosition(kScreenLeft);
    EXPECT_EQ(Lit(), std::vector<long> { 187 });
    // A machine emptied in the middle of a hand (its player left) stands
    // between hands again.
    screen->SetBetweenHands(0);
    screen->Reset();
    EXPECT_EQ(Lit(), std::vector<long> { 187 });
    EXPECT_EQ(screen->IsBetweenHands(), 1);
    screen->SetPosition(kScreenOffWindow);
    EXPECT_EQ(Lit(), std::vector<long> {});
    // The table puts out the signs of a place no machine stands on.
    const std::vector<long> right = screen->Lamps(kScreenRight);
    const std::vector<long> left = screen->Lamps(kScreenLeft);
    for (long sign : { 189L, 191L })
        EXPECT_NE(std::find(right.begin(), right.end(), sign), right.end()) << sign;
    EXPECT_NE(std::find(left.begin(), left.end(), 187L), left.end());
    EXPECT_EQ(std::find(left.begin(), left.end(), 191L), left.end());
}

TEST_F(CQfScreenShowsTest, AnEmptyMachinePlaysItsPlacesShowsAndTheFirstTickWithMoneyPutsThemOut)
{
    screen->SetPosition(kScreenMiddle);
    screen->SetBetweenHands(0);
    // Tick 1: row 311 and the buttons' lamp; tick 2: column 301 lit and row
    // 311 out in the same tick.
    screen->PaytableTick();
    EXPECT_EQ(Lit(), std::vector<long>({ 220, 311 }));
    screen->PaytableTick();
    EXPECT_EQ(Lit(), std::vector<long>({ 220, 301 }));
    screen->PaytableTick();
    EXPECT_EQ(Lit(), std::vector<long>({ 220, 301, 312 }));
    // Money in: the next tick puts out what the shows lit, and they stand.
    coins = 4;
    screen->PaytableTick();
    EXPECT_EQ(Lit(), std::vector<long> {});
    // A lamp the game lights afterwards is left alone.
    SetControlVisible(301, 1);
    screen->PaytableTick();
    EXPECT_EQ(Lit(), std::vector<long> { 301 });
    SetControlVisible(301, 0);
    // Empty again on the right place: its own show, not the middle's.
    coins = 0;
    screen->SetPosition(kScreenRight);
    screen->SetBetweenHands(0);
    screen->PaytableTick();
    EXPECT_EQ(Lit(), std::vector<long>({ 161, 331 }));
    // Moved off the window, the place's lit lamps go with the machine.
    screen->SetPosition(kScreenOffWindow);
    EXPECT_EQ(Lit(), std::vector<long> {});
}

TEST_F(CQfScreenShowsTest, TheLogoBlinksUnlessTheScriptKeepsItLitAndThePlayFiveDelayIsRequired)
{
    struct TCase {
        const char* data;
        long read;
        long steadyLogo;
    };
    const TCase cases[] = {
        { "Play5Delay = 500\nLogoAlwaysVisible = TRUE", 1, 1 },
        { "Play5Delay = 500\nLogoAlwaysVisible = FALSE", 1, 0 },
        { "Play5Delay = 500", 1, 0 },
        { "LogoAlwaysVisible = TRUE", 0, 0 },
        { "Play5Delay = 0", 0, 0 },
    };
    for (const TCase& c : cases) {
        CResData script;
        std::string text = std::string("; script\n{ = Data\n") + c.data + "\n}\n";
        ASSERT_EQ(script.Import(text.data()), 1) << xCurrentErrorText();
        ASSERT_EQ(script.EnterDataChunk(), 1);
        glb->error.Clear();
        EXPECT_EQ(screen->ReadItems(&script), c.read) << c.data;
        script.ExitDataChunk();
        if (!c.read) {
            EXPECT_NE(xCurrentErrorText().find("Couldn't find the play 5 delay!"), std::string::npos) << c.data;
            continue;
        }
        EXPECT_EQ(screen->IsLogoAlwaysVisible(), c.steadyLogo) << c.data;
        screen->SetPosition(kScreenMiddle);
        std::vector<long> logo;
        for (int tick = 0; tick < 3; ++tick) {
            screen->LogoTick();
            logo.push_back(IsControlVisible(kLogo));
        }
        EXPECT_EQ(logo, c.steadyLogo ? std::vector<long>({ 1, 1, 1 }) : std::vector<long>({ 0, 1, 0 }))
            << c.data;
        screen->SetPosition(kScreenOffWindow);
    }
}

} // namespace
