// The pirate slot in a real X window, with its server table in the same
// process (play for fun) and reels that stop where the test says: the
// player looks along the row (the masts close it at either end), takes the
// machine in the middle (a parrot flies in and perches on it), inserts a $5
// chip with the mouse, bets four coins (which spins), sees the reels stop on
// three rum bottles and the credits count up, bets one coin and pulls the
// handle to a second win, collects an X (it flashes, then its mark stays)
// and then three for a bonus (the claw takes the items, the pirate acts,
// digs while the parrot walks off, and the gold coin flies out and lands;
// the parrot walks back), a sabre win (the parrot keeps clear), three
// skulls (the pay table and its roller roll up), wins the mega jackpot
// (three fireworks) and closes its notice, cashes out and leaves the table.
// The machines after the first win must equal the golden picture
// (tests/xvfb/data/gui/), which was looked at before it was committed; the
// blinking lamps and the bobbing parrot are left out of it. Beside it,
// scripts that name a file outside the working folder or lack an animation
// are refused at set-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "CVzMachineClientTable.h"
#include "CVzMachineServerTable.h"
#include "Zw2Draws.h"
#include "xZw2Outcome.h"
#include "common/game/machine/CCounters.h"
#include "common/game/machine/CMachineScreen.h"
#include "common/testing/CScriptedDB.h"
#include "common/testing/TMachineTableHarness.h"
#include "common/testing/TTableXvfbTest.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/testing/xvfb/GoldenPicture.h"

namespace {

constexpr long kTableId = 1090007;
constexpr double kCash = 1000;
// The middle machine's place (xrs/zw2_main.xrs).
constexpr long kMiddleX = 275;
constexpr long kMiddleY = 46;
// The coin-value signs (54 x 16 each: 25c, 50c, $1, $5, $10, $20) and
// where the sign stands.
const char* const kSigns = "pics/pirate/value.bmp";
constexpr long kSignX = 439;
constexpr long kSignY = 467;
// The jackpot text's line on the middle machine (xrs/zw2_main.xrs).
constexpr long kLineX = 283;
constexpr long kLineY = 367;
constexpr long kLineWidth = 210;
constexpr long kLineHeight = 16;
// The pay table's panels' top and how far the roller's top stands above
// the lower edge of the panel that shows.
constexpr long kPanelTop = 94;
constexpr long kRollerOffset = 6;
// Three A pay 10 coins a coin bet.
constexpr long kThreeAPerCoin = 10;

class Zw2XvfbTest : public TTableXvfbTest<CVzMachineServerTable, CVzMachineClientTable> {
protected:
    Zw2XvfbTest()
        : TTableXvfbTest({ "XvfbPirate", { "xrs", "pics", "fonts", "sounds", "music" }, "sans12b.xbf" })
    {
    }
    void Settle(int ms)
    {
        PumpUntil([] { return false; }, ms);
    }
    // A button of the middle machine by its place on the cabinet.
    void ClickMachine(long x, long y) { ClickAt(kMiddleX + x, kMiddleY + y); }
    CClientMachine& Machine(long index) { return *m_client->Zw2Machine(index); }
    long RollerY()
    {
        long x = 0, y = -1;
        if (CControlBase* roller = m_client->GetScreenDialog()->GetCtrl(kZw2CtlRoller))
            roller->GetPos(x, y);
        return y;
    }
    // Dark pixels of a line of the mega jackpot notice right of its label,
    // as the notice shows it or, with `plain`, on the parchment itself.
    long NoticeInk(long top, bool plain = false)
    {
        CBitmap file;
        CBitmap* picture = m_client->GetNoticePicture();
        if (plain) {
            if (!file.Load("pics/pirate/meganotice.bmp", 0))
                return -1;
            picture = &file;
        }
        if (!picture)
            return -1;
        long dark = 0;
        for (long y = top; y < top + 13; ++y)
            for (long x = 76; x < 200; ++x) {
                TRGBA c {};
                picture->GetPixel(x, y, &c);
                dark += c.r < 110 && c.g < 90 ? 1 : 0;
            }
        return dark;
    }
    // The win id's draw of the next spins.
    uint32_t m_winDraw = kDrawThreeA;
    // Whether the back buffer holds `file` (a staged picture), or the part
    // of it at (sx, sy) of width x height, at (x, y): pixels on a grid
    // across it, each within a little of the picture's.
    ::testing::AssertionResult BackBufferShows(
        const char* file, long x, long y, long sx = 0, long sy = 0, long width = -1, long height = -1)
    {
        CBitmap picture;
        if (!picture.Load(file, 0))
            return ::testing::AssertionFailure() << "cannot load " << file;
        CBitmap* back = m_client->GetBackBuffer();
        if (!back)
            return ::testing::AssertionFailure() << "no back buffer";
        const long w = width < 0 ? static_cast<long>(picture.width) : width;
        const long h = height < 0 ? static_cast<long>(picture.height) : height;
        for (long py = h / 10; py < h; py += std::max(1L, h / 5))
            for (long px = w / 10; px < w; px += std::max(1L, w / 8)) {
                TRGBA want {}, got {};
                picture.GetPixel(sx + px, sy + py, &want);
                back->GetPixel(x + px, y + py, &got);
                const auto far = [](uint8_t a, uint8_t b) { return a > b + 8 || b > a + 8; };
                if (far(want.r, got.r) || far(want.g, got.g) || far(want.b, got.b))
                    return ::testing::AssertionFailure() << file << " differs at " << px << ", " << py;
            }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(Zw2XvfbTest, APlayerLooksAlongTheRowTakesAMachineInsertsSpinsToAWinCashesOutAndLeaves)
{
    const unsigned long player = xCreateTestUser("Eve", kCash);
    ASSERT_NE(player, 0u);
    m_table.SetBetLimits(kTestCoinValues);
    m_table.SetCoinIndex(0);
    // The spins draw what m_winDraw says: the first of a symbol's two stops,
    // and on the first reel when one reel is chosen.
    m_table.SetRandom([this](uint32_t bound) -> uint32_t {
        if (bound == static_cast<uint32_t>(kZw2DrawBound))
            return m_winDraw;
        // Reels left open beside a win are filled with blanks.
        if (bound == kZw2Stops * kZw2Stops)
            return xZw2Fill(kBlank, kBlank);
        return 0;
    });
    ASSERT_NO_FATAL_FAILURE(OpenTables(player, "Eve", kTableId));

    // The second machine stands in the middle, free: "Play here" takes it.
    // The mega jackpot of 25-cent coins is written on it.
    ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kCtlTakeMachine) == 1; })) << m_failure;
    ASSERT_TRUE(Until([&] { return m_client->GetJackpotText() == "   Jackpot:    $5000.00"; }))
        << m_failure << m_client->GetJackpotText();
    EXPECT_EQ(m_client->GetViewMachine(), 1);
    EXPECT_TRUE(BackBufferShows("pics/pirate/sideleft.bmp", 0, 46));
    EXPECT_TRUE(BackBufferShows("pics/pirate/sideright.bmp", 538, 46));
    // 25-cent coins at the standard level: the "25c" sign on the plate.
    EXPECT_TRUE(BackBufferShows(kSigns, kSignX, kSignY, 0, 0, 54, 16));
    EXPECT_FALSE(BackBufferShows(kSigns, kSignX, kSignY, 108, 0, 54, 16));
    Settle(300);
    Save("zw2_lookon");
    // ">>" and "<<" look along the row: a mast stands beyond either end.
    ClickAt(510, 22);
    ClickAt(510, 22);
    ASSERT_TRUE(Until([&] { return m_client->GetViewMachine() == 3; })) << m_failure;
    EXPECT_EQ(m_client->IsMachineButtonEnabled(kCtlScrollUp), 0);
    EXPECT_TRUE(BackBufferShows("pics/pirate/sideleft.bmp", 0, 46));
    EXPECT_TRUE(BackBufferShows("pics/pirate/pillarright.bmp", 538, 46));
    Settle(300);
    Save("zw2_view3");
    for (int i = 0; i < 3; ++i)
        ClickAt(248, 22);
    ASSERT_TRUE(Until([&] { return m_client->GetViewMachine() == 0; })) << m_failure;
    EXPECT_EQ(m_client->IsMachineButtonEnabled(kCtlScrollDown), 0);
    EXPECT_TRUE(BackBufferShows("pics/pirate/pillarleft.bmp", 0, 46));
    EXPECT_TRUE(BackBufferShows("pics/pirate/sideright.bmp", 538, 46));
    Settle(300);
    Save("zw2_view0");
    // No lamp of the left place stays lit on the mast.
    for (long lamp : { 341L, 401L, 409L, 410L, 351L, 161L })
        EXPECT_EQ(m_client->IsControlVisible(lamp), 0) << lamp;
    ClickAt(510, 22);
    ASSERT_TRUE(Until([&] { return m_client->GetViewMachine() == 1; })) << m_failure;
    ClickAt(442, 22);
    ASSERT_TRUE(Until([&] { return m_client->GetOwnMachine() == 1 && m_client->GetVirtualMoney(1) > 0; })) << m_failure;
    EXPECT_DOUBLE_EQ(m_client->GetVirtualMoney(1), kCash);
    // Holding a machine, the player neither looks along the row nor takes
    // another one.
    ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kCtlTakeMachine) == 0; })) << m_failure;
    EXPECT_EQ(m_client->IsMachineButtonEnabled(kCtlScrollUp), 0);
    EXPECT_EQ(m_client->IsMachineButtonEnabled(kCtlScrollDown), 0);

    // The parrot flies in to the taken machine and rests on it; the free
    // machines beside it have none.
    CMachineScreen* screen = Machine(1).GetScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(Until([&] { return m_client->GetParrotState(1) == 2; })) << m_failure;
    EXPECT_EQ(m_client->GetParrotFlights(1), 1);
    EXPECT_EQ(screen->IsAnimating(kZw2AnimParrotFly), 0);
    EXPECT_EQ(screen->IsAnimating(kZw2AnimParrotRest), 1);
    for (long machine : { 0L, 2L }) {
        EXPECT_EQ(m_client->GetParrotState(machine), 0) << machine;
        EXPECT_EQ(m_client->GetParrotFlights(machine), 0) << machine;
    }
    // After a while at rest the parrot stretches its wings once and rests
    // again.
    ASSERT_TRUE(Until([&] { return m_client->GetParrotState(1) == 3; })) << m_failure;
    EXPECT_EQ(screen->IsAnimating(kZw2AnimParrotRest), 0);
    ASSERT_TRUE(Until([&] { return m_client->GetParrotState(1) == 2; })) << m_failure;
    EXPECT_EQ(m_client->GetParrotIdles(1), 1);
    EXPECT_EQ(screen->IsAnimating(kZw2AnimParrotRest), 1);

    // The panel's chip of 5 dollars, then "Insert": 20 credits of 25 cents.
    ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kZw2CtlInsert) == 1; })) << m_failure;
    ClickAt(70 + 24, 490 + 46 + 24);
    ClickMachine(10 + 33, 390 + 13);
    ASSERT_TRUE(Until([&] { return Machine(1).GetCredits() == 20; })) << m_failure;
    EXPECT_DOUBLE_EQ(m_client->GetVirtualMoney(1), kCash - 5);
    ASSERT_TRUE(Until([&] { return m_table.credits[1] == 20; })) << m_failure;

    // "Bet max" stakes four coins and spins; the reels stop on three A.
    ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kZw2CtlBetMax) == 1; })) << m_failure;
    ClickMachine(80 + 33, 360 + 13);
    Settle(100);
    Save("zw2_spinning");
    ASSERT_TRUE(Until([&] { return m_client->GetSpinsSeen() == 1; })) << m_failure;
    EXPECT_EQ(Machine(1).GetWinId(), 103);
    EXPECT_EQ(Machine(1).GetWinAmount(), 4 * kThreeAPerCoin);
    EXPECT_EQ(Machine(1).GetCredits(), 20 - 4 + 4 * kThreeAPerCoin);
    for (long reel = 0; reel < 3; ++reel)
        EXPECT_EQ(Machine(1).GetStop(reel), kZw2StopA1);
    CCounters* counters = Machine(1).GetScreen()->GetCounters();
    ASSERT_NE(counters, nullptr);
    ASSERT_TRUE(Until([&] { return !counters->IsRunningUp() && counters->GetShownCredits() == 56; })) << m_failure;
    // The reels' pays roll down on the taken machine, the roller on their
    // lower edge.
    ASSERT_TRUE(Until([&] { return Machine(1).GetPaytable().GetRows(kZw2PanelReel) == 120; }, 20)) << m_failure;
    Settle(60);
    EXPECT_EQ(RollerY(), kPanelTop + 120 - kRollerOffset);
    Settle(300);
    std::vector<uint8_t> frame = Frame();
    Save("zw2_win_full");
    // The lamps blink on timers of their own: logos, pay tables, lanterns
    // and the insert-coins signs of all three cabinets. The reels of the
    // machines nobody plays rest where chance put them.
    for (long x : { 12L, 275L, 538L }) {
        PaintOver(frame, 800, x + 8, 46 + 6, 210, 162);
        PaintOver(frame, 800, x + 8, 46 + 340, 160, 16);
    }
    for (long x : { 12L, 538L })
        PaintOver(frame, 800, x + 8, 46 + 170, 210, 108);
    // The parrot bobs its head on a timer of its own, and now and then
    // flies in to visit a machine nobody plays: along the top of each side
    // cabinet from its right to its resting place.
    PaintOver(frame, 800, 275 + 186, 46 - 8, 48, 48);
    for (long x : { 12L, 538L })
        PaintOver(frame, 800, x + 186, 46 - 23, 90 + 48, 15 + 48);
    EXPECT_EQ(CompareGoldenPng(frame, 800, 600, "zw2_win"), "");

    // "Bet one" and a pull on the handle itself (its stick, below the
    // knob): one coin on three A wins 10.
    ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kZw2CtlBetOne) == 1; })) << m_failure;
    ClickMachine(10 + 33, 360 + 13);
    ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kZw2CtlHandle) == 1; })) << m_failure;
    ClickMachine(221 + 12, 163 + 40);
    ASSERT_TRUE(Until([&] { return m_client->GetSpinsSeen() == 2; })) << m_failure;
    EXPECT_EQ(Machine(1).GetWinAmount(), kThreeAPerCoin);
    EXPECT_EQ(Machine(1).GetCredits(), 56 - 1 + kThreeAPerCoin);
    ASSERT_TRUE(Until([&] { return !counters->IsRunningUp() && counters->GetShownCredits() == 65; })) << m_failure;

    // One X, on the first reel: its bonus flag is set and marked.
    for (long reel = 0; reel < 3; ++reel)
        EXPECT_EQ(m_client->IsControlVisible(kZw2CtlBonusMark + reel), 0) << reel;
    m_winDraw = kDrawOneX;
    ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kZw2CtlBetOne) == 1; })) << m_failure;
    ClickMachine(10 + 33, 360 + 13);
    ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kZw2CtlSpin) == 1; })) << m_failure;
    ClickMachine(150 + 33, 360 + 13);
    ASSERT_TRUE(Until([&] { return m_client->GetSpinsSeen() == 3; })) << m_failure;
    EXPECT_EQ(Machine(1).GetStop(0), kZw2StopX);
    EXPECT_EQ(Machine(1).GetCredits(), 65 - 1);
    // The new item flashes over the reel before its mark stays.
    ASSERT_TRUE(Until([&] { return screen->IsAnimating(kZw2AnimBonusItem) == 1; }, 20)) << m_failure;
    EXPECT_EQ(m_client->IsControlVisible(kZw2CtlBonusMark), 0);
    EXPECT_EQ(m_client->IsMachineButtonEnabled(kZw2CtlBetOne), 0);
    // Half way through its first flash it glows brightest.
    Settle(200);
    Save("zw2_flash");
    ASSERT_TRUE(Until([&] { return m_client->IsControlVisible(kZw2CtlBonusMark) == 1; })) << m_failure;
    EXPECT_EQ(m_client->IsControlVisible(kZw2CtlBonusMark + 1), 0);
    EXPECT_EQ(m_client->IsControlVisible(kZw2CtlBonusMark + 2), 0);
    Settle(300);
    Save("zw2_bonusflag");
    EXPECT_EQ(screen->IsAnimating(kZw2AnimBonusItem), 0);
    EXPECT_EQ(Machine(1).GetShowReports().back(), kZw2ReportItemsFlashed);

    // Three X complete the flags: the bonus draw brings a gold coin, 5
    // coins for the one bet; its notice goes by itself after a while and
    // the reels collect anew.
    m_winDraw = kDrawThreeX;
    ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kZw2CtlBetOne) == 1; })) << m_failure;
    ClickMachine(10 + 33, 360 + 13);
    ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kZw2CtlSpin) == 1; })) << m_failure;
    ClickMachine(150 + 33, 360 + 13);
    ASSERT_TRUE(Until([&] { return m_client->GetSpinsSeen() == 4; })) << m_failure;
    EXPECT_EQ(Machine(1).GetBonusId(), 1);
    EXPECT_EQ(Machine(1).GetBonusWin(), 5);
    EXPECT_EQ(Machine(1).GetCredits(), 64 - 1 + 5);
    // The counters keep the treasure to themselves until it has landed:
    // the bet and what was left after it.
    EXPECT_EQ(counters->GetCredits(), 64 - 1);
    // The three items stand on the reels until the claw reaches them.
    ASSERT_TRUE(Until([&] { return screen->IsAnimating(kZw2AnimClawReach) == 1; })) << m_failure;
    for (long reel = 0; reel < 3; ++reel)
        EXPECT_EQ(m_client->IsControlVisible(kZw2CtlBonusMark + reel), 1) << reel;
    EXPECT_EQ(m_client->IsMachineButtonEnabled(kZw2CtlSpin), 0);
    Settle(200);
    Save("zw2_claw");
    // The claw pulls them away and the pirate glides in and acts.
    ASSERT_TRUE(Until([&] { return screen->IsAnimating(kZw2AnimPirateAct) == 1; })) << m_failure;
    for (long reel = 0; reel < 3; ++reel)
        EXPECT_EQ(m_client->IsControlVisible(kZw2CtlBonusMark + reel), 0) << reel;
    Settle(200);
    Save("zw2_pirate");
    // He digs, and the gold coin flies out of the hole and lands open; the
    // parrot walks off the cabinet meanwhile.
    ASSERT_TRUE(Until([&] { return screen->IsAnimating(kZw2AnimDig) == 1; }, 20)) << m_failure;
    EXPECT_EQ(screen->IsAnimating(kZw2AnimParrotWalkOut), 1);
    EXPECT_EQ(screen->IsAnimating(kZw2AnimParrotRest), 0);
    EXPECT_EQ(m_client->IsParrotHeld(1), 1);
    const std::vector<long>& reports = Machine(1).GetShowReports();
    EXPECT_EQ(std::count(reports.begin(), reports.end(), kZw2ReportPirateGone), 1);
    Settle(200);
    Save("zw2_dig");
    EXPECT_EQ(counters->GetCredits(), 64 - 1);
    ASSERT_TRUE(Until([&] { return screen->IsAnimating(kZw2AnimFly) == 1; })) << m_failure;
    EXPECT_EQ(counters->GetCredits(), 64 - 1);
    Settle(200);
    Save("zw2_flight");
    EXPECT_EQ(screen->IsAnimating(kZw2AnimParrotRest), 0);
    ASSERT_TRUE(Until([&] { return screen->IsAnimating(kZw2AnimLand) == 1; })) << m_failure;
    Settle(30);
    Save("zw2_landed");
    // While the pay table rolls back the parrot walks in to its perch.
    ASSERT_TRUE(Until([&] { return screen->IsAnimating(kZw2AnimParrotWalkIn) == 1; }, 20)) << m_failure;
    EXPECT_EQ(counters->GetCredits(), 64 - 1 + 5) << "the landed treasure is counted";
    EXPECT_EQ(counters->GetBet(), 1) << "beside the spin's bet";
    Settle(400);
    Save("zw2_walkin");
    ASSERT_TRUE(Until([&] { return !Machine(1).IsShowRunning(); })) << m_failure;
    EXPECT_EQ(m_client->IsParrotHeld(1), 0);
    ASSERT_TRUE(Until([&] { return screen->IsAnimating(kZw2AnimParrotRest) == 1; })) << m_failure;
    EXPECT_EQ(reports.back(), kZw2ReportBonusLanded);
    EXPECT_EQ(Machine(1).GetShow().GetCuts(), 0);
    // Then the treasure is named; the notice goes by itself after a while.
    ASSERT_TRUE(Until([&] { return m_client->IsControlVisible(kZw2CtlBonusNotice) == 1; })) << m_failure;
    EXPECT_EQ(m_client->IsMachineButtonEnabled(kZw2CtlBetOne), 1);
    Settle(300);
    Save("zw2_bonus");
    ASSERT_TRUE(Until([&] { return m_client->IsControlVisible(kZw2CtlBonusNotice) == 0; })) << m_failure;

    // The draw of a win id.
    const auto drawOf = [](long winId) {
        for (uint32_t draw = 0; draw < static_cast<uint32_t>(kZw2DrawBound); draw += 997)
            if (xZw2WinIdOfDraw(static_cast<long>(draw)) == winId)
                return draw;
        return 0u;
    };
    const auto spinOne = [&](long winId) {
        m_winDraw = drawOf(winId);
        const long seen = m_client->GetSpinsSeen();
        if (!Until([&] { return m_client->IsMachineButtonEnabled(kZw2CtlBetOne) == 1; }))
            return false;
        ClickMachine(10 + 33, 360 + 13);
        if (!Until([&] { return m_client->IsMachineButtonEnabled(kZw2CtlSpin) == 1; }))
            return false;
        ClickMachine(150 + 33, 360 + 13);
        return Until([&] { return m_client->GetSpinsSeen() == seen + 1; });
    };
    // Three compasses at one coin: the sabre slashes across the reels.
    ASSERT_TRUE(spinOne(105)) << m_failure;
    EXPECT_EQ(Machine(1).GetWinId(), 105);
    ASSERT_TRUE(Until([&] { return screen->IsAnimating(kZw2AnimSabre) == 1; })) << m_failure;
    // The parrot keeps clear of the blade.
    EXPECT_EQ(screen->IsAnimating(kZw2AnimParrotRest), 0);
    EXPECT_EQ(m_client->IsParrotHeld(1), 1);
    Settle(30);
    Save("zw2_sabre");
    ASSERT_TRUE(Until([&] { return !Machine(1).IsShowRunning(); })) << m_failure;
    EXPECT_EQ(reports.back(), kZw2ReportSabreDone);
    ASSERT_TRUE(Until([&] { return screen->IsAnimating(kZw2AnimParrotRest) == 1; })) << m_failure;
    // Three skulls: the pay table rolls up, three skulls rise, it rolls
    // down again and the pirate comes.
    ASSERT_TRUE(spinOne(113)) << m_failure;
    EXPECT_EQ(Machine(1).GetWinId(), 113);
    ASSERT_TRUE(Until([&] { return screen->IsAnimating(kZw2AnimThreeY) == 1; })) << m_failure;
    EXPECT_EQ(Machine(1).GetPaytable().GetRows(kZw2PanelReel), 0);
    Settle(200);
    // With the panels rolled up the roller stands at their top.
    EXPECT_EQ(RollerY(), kPanelTop);
    Save("zw2_skulls");
    ASSERT_TRUE(Until([&] { return screen->IsAnimating(kZw2AnimPirateIn) == 1; })) << m_failure;
    EXPECT_EQ(reports.back(), kZw2ReportThreeYDone);
    ASSERT_TRUE(Until([&] { return !Machine(1).IsShowRunning(); })) << m_failure;
    EXPECT_EQ(reports.back(), kZw2ReportPirateGone);
    EXPECT_EQ(Machine(1).GetPaytable().GetRows(kZw2PanelReel), 120);
    const long extra = xZw2Pay(105, 1) + xZw2Pay(113, 1) - 2;
    EXPECT_EQ(Machine(1).GetCredits(), 68 + extra);

    // Three Jolly Rogers at four coins: the mega jackpot goes to the
    // player's money and its notice covers the reels until it is clicked.
    m_winDraw = kDrawThreeJ;
    EXPECT_EQ(m_client->GetFireworksShown(), 0);
    ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kZw2CtlBetMax) == 1; })) << m_failure;
    ClickMachine(80 + 33, 360 + 13);
    ASSERT_TRUE(Until([&] { return m_client->GetSpinsSeen() == 7; })) << m_failure;
    EXPECT_EQ(Machine(1).GetWinId(), kZw2WinJackpot);
    EXPECT_EQ(Machine(1).GetCredits(), 68 + extra - 4);
    ASSERT_TRUE(Until([&] { return m_client->IsControlVisible(kZw2CtlMegaNotice) == 1; })) << m_failure;
    EXPECT_EQ(m_client->GetFireworksShown(), 1);
    // The parchment has its lines written in beside their labels: the
    // amount and the date; the winner and where he plays from as the
    // server named them (a player for fun has neither).
    for (long line : { 0L, 3L })
        EXPECT_GT(NoticeInk(46 + 19 * line), NoticeInk(46 + 19 * line, true) + 20) << line;
    EXPECT_EQ(NoticeInk(65) > NoticeInk(65, true) + 20, !Machine(1).GetWinnerName().empty());
    EXPECT_EQ(NoticeInk(84) > NoticeInk(84, true) + 20, !Machine(1).GetWinnerLocation().empty());
    // The pay table's reels panel rolls up out of the way, then the first
    // firework goes up; the second follows when it is half burnt.
    ASSERT_TRUE(Until([&] { return screen->IsAnimating(kZw2AnimFireworks[0]) == 1; })) << m_failure;
    EXPECT_EQ(Machine(1).GetPaytable().GetRows(kZw2PanelReel), 0);
    EXPECT_EQ(screen->IsAnimating(kZw2AnimFireworks[2]), 0);
    // Three passes (600 ms) into the bursts.
    int passes = 0;
    ASSERT_TRUE(Until([&] { return ++passes >= 3; })) << m_failure;
    Save("zw2_fireworks");
    EXPECT_DOUBLE_EQ(Machine(1).GetMegaShown(), 5000);
    // The credits in the machine are the player's money too.
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kCash - 5 + (64 + extra) * 0.25 + 5000);
    Settle(300);
    Save("zw2_mega");
    ClickMachine(8 + 105, 170 + 32);
    ASSERT_TRUE(Until([&] { return m_client->IsControlVisible(kZw2CtlMegaNotice) == 0; })) << m_failure;
    // The show ends with the reels' pays rolled down again.
    ASSERT_TRUE(Until([&] { return !Machine(1).IsShowRunning(); })) << m_failure;
    EXPECT_EQ(Machine(1).GetShowReports().back(), kZw2ReportFireworksDone);
    EXPECT_EQ(Machine(1).GetPaytable().GetRows(kZw2PanelReel), 120);
    // The fireworks have burst and gone, once.
    ASSERT_TRUE(Until([&] {
        return !screen->IsAnimating(kZw2AnimFireworks[0]) && !screen->IsAnimating(kZw2AnimFireworks[1])
            && !screen->IsAnimating(kZw2AnimFireworks[2]);
    })) << m_failure;
    EXPECT_EQ(m_client->GetFireworksShown(), 1);

    // With credits in the machine "Exit" keeps the player at the table.
    ClickAt(640 + 110 + 20, 4 + 5 + 12);
    Settle(300);
    EXPECT_EQ(m_client->wantExit, 0);
    EXPECT_EQ(m_client->GetOwnMachine(), 1);

    // "Cash out" pays the credits back at 25 cents; the machine is freed.
    ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kZw2CtlCashOut) == 1; })) << m_failure;
    ClickMachine(80 + 33, 390 + 13);
    ASSERT_TRUE(Until([&] { return m_client->GetOwnMachine() == -1; })) << m_failure;
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kCash - 5 + 5000 + (64 + extra) * 0.25);
    EXPECT_EQ(Machine(1).GetCredits(), 0);
    ASSERT_TRUE(Until([&] { return m_client->GetParrotState(1) == 0; })) << m_failure;
    EXPECT_EQ(screen->IsAnimating(kZw2AnimParrotRest), 0);
    Settle(500);
    Save("zw2_cashed");
    // "Exit" of the panel leaves the table.
    ClickAt(640 + 110 + 20, 4 + 5 + 12);
    ASSERT_TRUE(Until([&] { return m_client->wantExit != 0; })) << m_failure;
}

TEST_F(Zw2XvfbTest, AtAVipTableTheCoinValueSignIsTheVipOne)
{
    const unsigned long player = xCreateTestUser("Eve", kCash);
    m_table.SetBetLimits(kTestCoinValues);
    m_table.SetCoinIndex(2);
    m_table.SetLocalPlayer(player);
    ASSERT_EQ(m_table.InitTable(kTableId, 0, 0, 0, 0), 1) << glb->error.GetError(nullptr);
    m_table.SetTableVipLevel(1);
    m_serverStarted = true;
    m_client = std::make_unique<CVzMachineClientTable>();
    m_client->SetPlayerId(player);
    ASSERT_EQ(m_client->InitTable(kTableId, 0, 0, 0, 0), 1) << glb->error.GetError(nullptr);
    m_client->SetCreateMode(0);
    RunTables();
    ASSERT_TRUE(Until([&] { return m_client->GetCoinIndex() == 2 && m_client->GetSignVipLevel() == 1; })) << m_failure;
    // One dollar a coin: "$10" at a VIP table, where the standard one says "$1".
    EXPECT_TRUE(BackBufferShows(kSigns, kSignX, kSignY, 216, 0, 54, 16));
    EXPECT_FALSE(BackBufferShows(kSigns, kSignX, kSignY, 108, 0, 54, 16));
}

// The scripts are the test's own copies here, so that one can be changed;
// the pictures, fonts and sounds are the staged ones.
class Zw2ScriptFilesXvfbTest : public TTableXvfbTest<CVzMachineServerTable, CVzMachineClientTable> {
protected:
    Zw2ScriptFilesXvfbTest()
        : TTableXvfbTest({ "XvfbPirateFiles", { "pics", "fonts", "sounds", "music" }, "sans12b.xbf" })
    {
    }
    // The staged scripts copied, with `from` replaced by `to` in the main one.
    void CopyScripts(const std::string& from, const std::string& to) { CopyScripts({ { from, to } }); }
    void CopyScripts(const std::vector<std::pair<std::string, std::string>>& changes)
    {
        namespace fs = std::filesystem;
        fs::create_directory("xrs");
        for (const auto& entry : fs::directory_iterator(fs::path(CASINO_STAGE_DIR) / "xrs"))
            fs::copy_file(entry.path(), fs::path("xrs") / entry.path().filename());
        std::stringstream text;
        text << std::ifstream("xrs/zw2_main.xrs").rdbuf();
        std::string script = text.str();
        for (const auto& [from, to] : changes) {
            const size_t at = script.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            script.replace(at, from.size(), to);
        }
        std::ofstream("xrs/zw2_main.xrs", std::ios::trunc) << script;
    }
};

TEST_F(Zw2ScriptFilesXvfbTest, APictureNamedOutsideTheWorkingFolderIsRefusedBeforeItIsRead)
{
    // The last picture of the view, so that all before it were read.
    const char* const outside[] = { "../pics/pirate/pillarright.bmp", "/tmp/pillarright.bmp", "pics/../../x.bmp" };
    for (const char* name : outside) {
        SCOPED_TRACE(name);
        std::filesystem::remove_all("xrs");
        CopyScripts("\"pics/pirate/pillarright.bmp\"", std::string("\"") + name + "\"");
        CVzMachineClientTable client;
        ASSERT_EQ(client.ClientGUIInit(), 1) << glb->error.GetError(nullptr);
        EXPECT_EQ(client.ClientLoadBitmaps(), 0);
        const std::string error = glb->error.GetError(nullptr);
        EXPECT_NE(error.find(std::string("\"") + name + "\" is not a safe relative name"), std::string::npos) << error;
        EXPECT_EQ(client.GetBackBuffer(), nullptr);
        client.ClientUnLoadBitmaps();
        client.ClientGuiExit();
    }
}

TEST_F(Zw2ScriptFilesXvfbTest, AScriptWithoutAnAnimationOfTheSequencesIsRefusedAtSetUpNamingIt)
{
    CopyScripts("    IDS_ANIM6 = 10606, \"Handle\"\n", "");
    const unsigned long player = xCreateTestUser("Eve", kCash);
    m_table.SetBetLimits(kTestCoinValues);
    m_table.SetCoinIndex(0);
    m_table.SetLocalPlayer(player);
    ASSERT_EQ(m_table.InitTable(kTableId, 0, 0, 0, 0), 1) << glb->error.GetError(nullptr);
    m_serverStarted = true;
    m_client = std::make_unique<CVzMachineClientTable>();
    m_client->SetPlayerId(player);
    EXPECT_EQ(m_client->InitTable(kTableId, 0, 0, 0, 0), 0);
    EXPECT_EQ(m_client->GetMissingAnimation(), 10606);
    m_client.reset();
}

// A player looking on: the parrot visits the free machine in the middle,
// rests, stretches its wings and is off again by itself; the jackpot text
// makes way for its scroll message now and then and comes back after it.
// The script's delays are shortened so that both come within seconds.
TEST_F(Zw2ScriptFilesXvfbTest, AParrotVisitsAFreeMachineAndTheJackpotScrollMessageRunsOverTheJackpotText)
{
    CopyScripts({ { "TimerDelays = 9000, 6000, 20000", "TimerDelays = 1500, 200, 800" },
        { "JPscrollInterval = 30000", "JPscrollInterval = 1500" },
        { "Yo ho ho! The mega jackpot holds %s", "Jackpot %s" } });
    const unsigned long player = xCreateTestUser("Eve", kCash);
    m_table.SetBetLimits(kTestCoinValues);
    m_table.SetCoinIndex(0);
    ASSERT_NO_FATAL_FAILURE(OpenTables(player, "Eve", kTableId));
    ASSERT_TRUE(Until([&] { return m_client->GetJackpotText() == "   Jackpot:    $5000.00"; })) << m_failure;
    ASSERT_EQ(m_client->GetViewMachine(), 1);
    EXPECT_EQ(m_client->IsControlVisible(kZw2CtlJackpotText), 1);
    EXPECT_EQ(m_client->IsControlVisible(kZw2CtlJackpotScroll), 0);
    ASSERT_TRUE(Until([&] { return m_client->GetParrotState(1) == 5; })) << m_failure;
    EXPECT_EQ(m_client->GetParrotVisits(1), 1);
    EXPECT_EQ(m_client->Machine(1)->GetState(), kMachineIdle);
    // Only the machines in view are visited.
    EXPECT_EQ(m_client->GetParrotVisits(3), 0);
    PumpUntil([] { return false; }, 300);
    Save("zw2_visit");
    ASSERT_TRUE(Until([&] { return m_client->GetParrotState(1) == 6; })) << m_failure;
    ASSERT_TRUE(Until([&] { return m_client->GetParrotState(1) == 0; })) << m_failure;
    CMachineScreen* screen = m_client->Machine(1)->GetScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->IsAnimating(kZw2AnimParrotRest), 0);
    EXPECT_EQ(screen->IsAnimating(kZw2AnimParrotIdle), 0);

    // Where the jackpot text stands, its gold letters: the columns of the
    // line that hold any.
    const auto goldColumns = [this] {
        const std::vector<uint8_t> frame = Frame();
        std::vector<long> columns;
        for (long x = kLineX; x < kLineX + kLineWidth; ++x)
            for (long y = kLineY; y < kLineY + kLineHeight; ++y) {
                const uint8_t* p = &frame[static_cast<size_t>((y * 800 + x) * 3)];
                if (p[0] > 200 && p[1] > 140 && p[2] < 140) {
                    columns.push_back(x);
                    break;
                }
            }
        return columns;
    };
    const CZw2JackpotScroll& scroll = m_client->GetJackpotScroll();
    ASSERT_TRUE(Until([&] { return scroll.IsScrolling() == 1; }, 20)) << m_failure;
    EXPECT_GE(scroll.GetMessagesSent(), 1);
    // The message comes in from the right in its own line, which takes the
    // jackpot text's place, and moves on to the left.
    EXPECT_EQ(m_client->IsControlVisible(kZw2CtlJackpotText), 0);
    EXPECT_EQ(m_client->IsControlVisible(kZw2CtlJackpotScroll), 1);
    std::vector<long> before;
    ASSERT_TRUE(Until([&] {
        before = goldColumns();
        return !before.empty();
    }, 20)) << m_failure;
    PumpUntil([] { return false; }, 300);
    const std::vector<long> after = goldColumns();
    ASSERT_FALSE(after.empty());
    // The letters have moved to the left: the columns of before, moved by
    // some pixels, are most of the columns of after.
    long bestShift = 0;
    size_t bestMatch = 0;
    for (long shift = 0; shift <= 150; ++shift) {
        size_t match = 0;
        for (long column : after)
            match += std::binary_search(before.begin(), before.end(), column + shift) ? 1 : 0;
        if (match > bestMatch) {
            bestMatch = match;
            bestShift = shift;
        }
    }
    EXPECT_GE(bestShift, 6);
    EXPECT_GE(bestMatch * 10, after.size() * 7);
    Save("zw2_scroll");
    ASSERT_TRUE(Until([&] { return scroll.IsScrolling() == 0; })) << m_failure;
    EXPECT_EQ(m_client->IsControlVisible(kZw2CtlJackpotText), 1);
    EXPECT_EQ(m_client->IsControlVisible(kZw2CtlJackpotScroll), 0);
    EXPECT_EQ(m_client->GetJackpotText(), "   Jackpot:    $5000.00");
}

} // namespace
