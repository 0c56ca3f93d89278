// The craps table in a real X window, with its server table in the same
// process (play for fun) and dice laid down by the test: the player takes a
// seat, puts chips on the pass line and the field with the mouse, ends his
// bets, takes the dice and throws them (six: the point is set, the field
// lost), puts a place bet on 5, throws a five (the place bet is paid) and a
// six (the point is made), and leaves once the next round opens. The table
// with the point set must equal the golden picture (tests/xvfb/data/gui/),
// which was looked at before it was committed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "CCrapsClientTable.h"
#include "CCrapsClientView.h"
#include "CCrapsClientWindow.h"
#include "CCrapsServerTable.h"
#include "common/options/COptions.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/client/CClientCreateTable.h"
#include "common/table/panel/CPanel.h"
#include "common/table/xTableItems.h"
#include "common/testing/CScriptedDB.h"
#include "common/testing/HiddenTableChecks.h"
#include "common/testing/TTableXvfbTest.h"
#include "corekit/SGlobals.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/testing/xvfb/GoldenPicture.h"
#include "corekit/testing/xvfb/XvfbSession.h"
#include "corekit/testing/xvfb/XvfbWindowTest.h"
#include "corekit/win/SSysGlobals.h"
#include "corekit/xHandler.h"
#include "corekitcomm/xComm.h"

namespace {

constexpr long kTableId = 4013;
constexpr long kSeat = 1;
constexpr uint32_t kFrameMs = 20;
// Every level: minimum 1, maximum 500, odds up to three times.
const long kLimitLevel[kJzLimits] = { 1, 500, 1, 3, 500, 500, 500, 1, 100, 100, 100, 100, 100, 100, 100, 100, 100 };
const long kTimes[kJzTimeLimits] = { 20, 20, 20 };

class CrapsXvfbTest : public TTableXvfbTest<CCrapsServerTable, CCrapsClientTable> {
protected:
    CrapsXvfbTest()
        : TTableXvfbTest({ "XvfbCraps", { "xrs", "pics", "fonts", "sounds" }, "sans12b.xbf" })
    {
    }
    bool BetsOpen()
    {
        return m_client->clientState == kClientStateCheckBets && m_client->IsAllowedToBet() && !m_client->betFinished;
    }
    // A click on the seat's stack of a position, where the player sees it.
    void ClickPosition(long position)
    {
        long x = 0;
        long y = 0;
        m_client->Window()->View()->StackPoint(kSeat, position, &x, &y);
        ClickAt(x, y);
    }
    // Where a control of a window of the table stands on the screen.
    struct TPlace {
        long x = 0;
        long y = 0;
        long w = 0;
        long h = 0;
    };
    static TPlace PlaceOf(CDialog* dialog, CControlBase* control)
    {
        long dx = 0;
        long dy = 0;
        long cx = 0;
        long cy = 0;
        TPlace place;
        dialog->GetPos(dx, dy);
        control->GetPos(cx, cy);
        control->GetSize(place.w, place.h);
        place.x = dx + cx;
        place.y = dy + cy;
        return place;
    }
    // A click on a control of a window of the table.
    void ClickControl(CDialog* dialog, long id)
    {
        CControlBase* control = dialog->GetCtrl(id);
        ASSERT_NE(control, nullptr);
        const TPlace place = PlaceOf(dialog, control);
        ClickAt(place.x + place.w / 2, place.y + place.h / 2);
    }
    // Ends the bets with the panel's "Bet done", answers the shooter's
    // question and picks the throw in their windows, and waits until the
    // roll is settled and the next bets open.
    void Roll(const std::function<void()>& whileThrown = {}, const std::function<void()>& whenAsked = {})
    {
        ClickAt(300 + 12 + 42, 600 - 110 + 74 + 13); // "Bet done"
        ASSERT_TRUE(Until([&] { return m_client->betFinished != 0; })) << m_failure;
        CCrapsClientWindow* window = m_client->Window();
        // The shooter is asked whether he takes the dice when they come to
        // him, and how he throws at every roll.
        const auto up = [](CDialog* dialog) {
            long x = 0;
            long y = 0;
            dialog->GetPos(x, y);
            return y == 38;
        };
        // While a point is on the table the dice stay with the shooter and
        // are thrown as he threw them last.
        const auto thrown = [this] { return m_client->animating == kJzAnimServe || m_client->animating == kJzAnimThrow; };
        ASSERT_TRUE(Until([&] {
            return (m_client->shooterAsked && up(window->ShooterDialog())) || (m_client->styleAsked && up(window->StyleDialog()))
                || thrown();
        })) << m_failure;
        if (m_client->shooterAsked) {
            // The two small dice stand at the shooter's seat in place of
            // his name and cash.
            ExpectShooterDiceAt(kSeat);
            if (whenAsked)
                whenAsked();
            ClickControl(window->ShooterDialog(), 271); // "Shoot"
            ASSERT_TRUE(Until([&] { return m_client->styleAsked && up(window->StyleDialog()); })) << m_failure;
        }
        if (m_client->styleAsked)
            ClickControl(window->StyleDialog(), 282); // "Hard"
        ASSERT_TRUE(Until(thrown)) << m_failure;
        if (whileThrown)
            whileThrown();
        // The dice fly and the chips slide a step a frame: the clock moves
        // on as the program's frames do, so that the next bets find their
        // time.
        ASSERT_TRUE(Until([&] { return !thrown(); }, kFrameMs)) << m_failure;
        ++m_rolls;
        ASSERT_TRUE(Until([&] { return BetsOpen() && m_dice.empty() && !m_client->animating; }, kFrameMs)) << m_failure;
    }
    // The table's script with the layout's test modes switched on, in an
    // xrs folder of the scratch folder's own; every other script stays the
    // staged one.
    void UseTestModeScript()
    {
        namespace fs = std::filesystem;
        const fs::path staged = fs::path(CASINO_STAGE_DIR) / "xrs";
        fs::remove("xrs");
        fs::create_directory("xrs");
        for (const auto& entry : fs::directory_iterator(staged))
            if (entry.path().filename() != "jz_main.xrs")
                fs::create_symlink(entry.path(), fs::path("xrs") / entry.path().filename());
        std::ifstream in(staged / "jz_main.xrs", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string data = "{ = Data\n";
        const size_t at = text.find(data);
        ASSERT_NE(at, std::string::npos);
        text.insert(at + data.size(), "    SHOWALLCHIPS = TRUE\n    SHOWALLPUCKS = TRUE\n    SHOWTSTWIN = TRUE\n");
        std::ofstream(fs::path("xrs") / "jz_main.xrs", std::ios::binary) << text;
    }
    void ExpectShooterDiceAt(long seat)
    {
        CDialog* table = m_client->Window()->TableDialog();
        long frameX = 0;
        long frameY = 0;
        long frameW = 0;
        long frameH = 0;
        table->GetCtrl(180 + seat)->GetPos(frameX, frameY);
        table->GetCtrl(180 + seat)->GetSize(frameW, frameH);
        long right = -1;
        for (long id : { 205L, 206L }) {
            CControlBase* die = table->GetCtrl(id);
            ASSERT_NE(die, nullptr);
            EXPECT_NE(die->GetState(), XGUI_HIDDEN) << id;
            long x = 0;
            long y = 0;
            long w = 0;
            long h = 0;
            die->GetPos(x, y);
            die->GetSize(w, h);
            // Side by side, left of the seat's icon and as high as it.
            EXPECT_GT(x, right) << id;
            right = x + w - 1;
            EXPECT_LT(right, frameX) << id;
            EXPECT_GT(x, frameX - 60) << id;
            EXPECT_GE(y, frameY) << id;
            EXPECT_LE(y + h, frameY + frameH) << id;
        }
        // His name and balance stay in sight beside them, and no window
        // that asks him about the dice stands over them.
        CCrapsClientWindow* window = m_client->Window();
        for (long id : { 127 + seat, 175 + seat }) {
            CControlBase* text = table->GetCtrl(id);
            EXPECT_NE(text->GetState(), XGUI_HIDDEN) << id;
            long x = 0, y = 0, w = 0, h = 0;
            text->GetPos(x, y);
            text->GetSize(w, h);
            EXPECT_GT(x, right) << id << ": the dice stand on it";
            for (CDialog* prompt : { window->ShooterDialog(), window->StyleDialog() }) {
                long px = 0, py = 0, pw = 0, ph = 0;
                prompt->GetPos(px, py);
                prompt->GetSize(pw, ph);
                const bool apart = px >= x + w || x >= px + pw || py >= y + h || y >= py + ph;
                EXPECT_TRUE(apart) << id << " lies under the window at " << px << "," << py;
            }
        }
    }
    // The tables with the dice the test lays down, and the player seated.
    void OpenAndSit()
    {
        ASSERT_NO_FATAL_FAILURE(Open(0));
        ASSERT_TRUE(Until([&] { return m_client->joinButtons == 1; })) << m_failure;
        ClickControl(m_client->Window()->TableDialog(), 122 + kSeat); // "Sit here"
        ASSERT_TRUE(Until([&] { return m_client->OwnSeat() == kSeat && BetsOpen(); })) << m_failure;
    }
    // The tables with the dice the test lays down; createMode 1: a table
    // the player creates.
    void Open(long createMode)
    {
        m_player = xCreateTestUser("Remy", 1000);
        ASSERT_NE(m_player, 0u);
        long limits[kJzBetLimits] = {};
        for (long level = 0; level < kJzBetLimits / kJzLimits; ++level)
            std::copy(kLimitLevel, kLimitLevel + kJzLimits, limits + level * kJzLimits);
        m_table.SetBetLimits(limits);
        m_table.SetTimeLimits(kTimes);
        m_table.ChooseBetLevel(0);
        m_table.SetBetTimeout(kTimes[0]);
        m_table.SetRandom([this](uint32_t bound) -> uint32_t {
            if (bound != 6 || m_dice.empty())
                return static_cast<uint32_t>(m_drawn++ % static_cast<long>(bound));
            const long die = m_dice.front();
            m_dice.pop_front();
            return static_cast<uint32_t>(die - 1);
        });
        ASSERT_NO_FATAL_FAILURE(OpenTables(m_player, "Remy", kTableId, createMode));
        ASSERT_NE(m_client->Window(), nullptr);
    }
    // Each face of the last throw shows the picture of its list for the
    // value (one to six).
    void ExpectFaces(long first, long second)
    {
        CDialog* info = m_client->Window()->InfoDialog();
        const long faces[2] = { first, second };
        for (long die = 0; die < 2; ++die) {
            CControlBase* control = info->GetCtrl(251 + die);
            ASSERT_NE(control, nullptr);
            TCntrlAnim* list = control->GetLook().anims[0];
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->frames.GetNumNodes(), 6);
            list->frames.Push();
            EXPECT_EQ(control->GetLook().bitmaps[0], list->frames.Get(static_cast<unsigned long>(faces[die] - 1)))
                << "die " << die + 1 << " should show " << faces[die];
            list->frames.Pop();
        }
    }
    // The pixels of a face of the last throw that are its red pips (the
    // die's darker rim and the cloth are not).
    long PipPixels(const std::vector<uint8_t>& frame, long id)
    {
        CDialog* info = m_client->Window()->InfoDialog();
        const TPlace place = PlaceOf(info, info->GetCtrl(id));
        long pips = 0;
        for (long y = place.y; y < place.y + place.h; ++y)
            for (long x = place.x; x < place.x + place.w; ++x) {
                const uint8_t* p = &frame[static_cast<size_t>((y * 800 + x) * 3)];
                pips += p[0] > 140 && p[1] < 90 && p[2] < 90;
            }
        return pips;
    }
    double ServerCash()
    {
        double cash = 0;
        EXPECT_EQ(m_table.ReadUserCash(m_player, &cash, "test"), 1);
        return cash;
    }

    std::deque<long> m_dice;
    long m_drawn = 0;
    long m_rolls = 0;
    unsigned long m_player = 0;
};

TEST_F(CrapsXvfbTest, APassLineFieldAndPlaceBetThroughAPointSetAndMade)
{
    OpenAndSit();
    ASSERT_FALSE(HasFatalFailure());
    CCrapsClientWindow* window = m_client->Window();
    EXPECT_EQ(window->View()->CurrentView(), kSeat);
    // His icon and frame stand at his seat, the free seats show none.
    for (long seat = 0; seat < kJzSeats; ++seat)
        for (long control : { 140 + seat, 180 + seat })
            EXPECT_EQ(window->TableDialog()->GetCtrl(control)->GetState() != XGUI_HIDDEN, seat == kSeat)
                << "seat " << seat << " control " << control;

    // Two chips of 5 on the pass line, one on the field.
    ClickPosition(kJzPassLine);
    ClickPosition(kJzPassLine);
    ClickPosition(kJzField);
    EXPECT_EQ(m_client->jzPlayers[kSeat].bets[kJzPassLine], 10);
    EXPECT_EQ(m_client->jzPlayers[kSeat].bets[kJzField], 5);
    // The chips on the layout leave the cash the seat shows.
    EXPECT_DOUBLE_EQ(m_client->shownCash[kSeat], 985);

    // Six: the point is set, the field lost; the dice rest on 3 and 3. The
    // puck turns on and slides to the six, the field's chips slide to the
    // dealer.
    const TJzClientData& data = window->Data();
    CCrapsClientView* view = window->View();
    const long turn = (data.puckFrames - 1) * (data.puckTurnDelay + 1);
    m_dice = { 3, 3 };
    std::string seatText;
    long seatTextState = XGUI_HIDDEN;
    Roll(
        [&] {
            // While the roll is settled the seat says what it brought.
            ASSERT_TRUE(Until([&] { return !m_client->seatTexts[kSeat].empty(); }, kFrameMs)) << m_failure;
            PumpUntil([] { return false; }, 60);
            const char* shown = window->TableDialog()->GetTextBuffer(160 + kSeat, 0);
            seatText = shown ? shown : "";
            seatTextState = window->TableDialog()->GetCtrl(160 + kSeat)->GetState();
        },
        [&] {
            PumpUntil([] { return false; }, 300);
            std::vector<uint8_t> asked = Frame();
            PaintOver(asked, 800, 20, 20, 180, 8);
            EXPECT_EQ(CompareGoldenPng(asked, 800, 600, "jz_shooter"), "");
        });
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(seatText, "Lost $5.00");
    EXPECT_NE(seatTextState, XGUI_HIDDEN);
    // The next round empties it.
    EXPECT_EQ(m_client->seatTexts[kSeat], "");
    EXPECT_GE(view->PuckPasses(), turn + data.puckMoveSpeed);
    EXPECT_GE(view->ChipSteps(), data.chipRemoveSpeed);
    EXPECT_FALSE(view->PuckMoving());
    // The table's first throw: no dice lay on the cloth for the stick.
    EXPECT_EQ(view->StickPasses(), 0);
    EXPECT_EQ(m_client->point, 6);
    EXPECT_EQ(m_client->dice[0] + m_client->dice[1], 6);
    // The dealer calls the come-out's hard six: the point is six.
    ASSERT_FALSE(m_client->dealerLines.empty());
    EXPECT_EQ(m_client->dealerLines.back(), "<Dealer> Hard six. The point is 6.");
    EXPECT_EQ(m_client->jzPlayers[kSeat].bets[kJzField], 0);
    EXPECT_DOUBLE_EQ(ServerCash(), 995);
    // The pass line stays on the layout: the seat shows the rest.
    EXPECT_DOUBLE_EQ(m_client->shownCash[kSeat], 985);
    PumpUntil([] { return false; }, 300);
    // The roll in one line: the field lost.
    ExpectLineShown(window->TableDialog(), kJzCtrlOutcome, "You lose $5.00", 0xF0CE78);
    std::vector<uint8_t> frame = Frame();
    // The time meter runs on its own.
    PaintOver(frame, 800, 20, 20, 180, 8);
    EXPECT_EQ(CompareGoldenPng(frame, 800, 600, "jz_point6"), "");

    // A place bet of 5 on the five; a five pays it 7 and its chips come
    // back with the win. The point stays: the puck does not move.
    ClickPosition(kJzPlace + 1);
    EXPECT_EQ(m_client->jzPlayers[kSeat].bets[kJzPlace + 1], 5);
    const long puckAtSix = view->PuckPasses();
    m_dice = { 2, 3 };
    Roll();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(view->PuckPasses(), puckAtSix);
    // The stick took the six's dice away before the five was thrown: to
    // the first die, to the second and back, two steps each at least.
    EXPECT_GE(view->StickPasses(), 3 * 2);
    EXPECT_EQ(m_client->point, 6);
    EXPECT_EQ(m_client->jzPlayers[kSeat].bets[kJzPlace + 1], 0);
    EXPECT_DOUBLE_EQ(ServerCash(), 1002);
    PumpUntil([] { return false; }, 100);
    ExpectLineShown(window->TableDialog(), kJzCtrlOutcome, "You win $7.00", 0xF0CE78);

    // The six again: the pass line is paid even money and its chips slide
    // to the seat; the puck turns off and slides off the six.
    const long puckBefore = view->PuckPasses();
    const long chipsBefore = view->ChipSteps();
    m_dice = { 4, 2 };
    Roll();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GE(view->PuckPasses() - puckBefore, turn + data.puckMoveSpeed);
    EXPECT_GE(view->ChipSteps() - chipsBefore, data.chipWinSpeed);
    EXPECT_EQ(m_client->point, 0);
    EXPECT_EQ(m_client->comeOut, 1);
    EXPECT_EQ(m_client->dealerLines.back(), "<Dealer> Easy six, winner! The point is made.");
    EXPECT_EQ(m_client->jzPlayers[kSeat].bets[kJzPassLine], 0);
    EXPECT_DOUBLE_EQ(ServerCash(), 1012);
    // The seat shows the cash the server booked.
    EXPECT_DOUBLE_EQ(m_client->shownCash[kSeat], ServerCash());
    PumpUntil([] { return false; }, 100);
    ExpectLineShown(window->TableDialog(), kJzCtrlOutcome, "You win $10.00", 0xF0CE78);

    // "Leave table" of the panel.
    ClickAt(640 + 110 + 20, 4 + 5 + 12);
    ASSERT_TRUE(Until([&] { return m_client->wantExit != 0; })) << m_failure;
}

// Beside "Last throw" the two dice show one pip each before the table's
// first throw, however long the player waits, and the faces thrown after
// it: a two and a five, with two and five pips.
TEST_F(CrapsXvfbTest, TheLastThrowShowsFaceOneBeforeAnyThrowAndTheFacesThrownAfter)
{
    OpenAndSit();
    ASSERT_FALSE(HasFatalFailure());
    long passes = 0;
    ASSERT_TRUE(Until([&] { return ++passes > 20; })) << m_failure;
    ExpectFaces(1, 1);
    // The lists stand still: a tick of their own delay turns no face.
    for (long id : { 251L, 252L }) {
        CControlBase* control = m_client->Window()->InfoDialog()->GetCtrl(id);
        control->TimerHandler(static_cast<unsigned long>(control->GetLook().anims[0]->delay));
    }
    ExpectFaces(1, 1);
    const std::vector<uint8_t> before = Frame();
    const long onePip = PipPixels(before, 251);
    EXPECT_GT(onePip, 4);
    EXPECT_EQ(PipPixels(before, 252), onePip);

    ClickPosition(kJzPassLine);
    m_dice = { 2, 5 };
    Roll();
    ASSERT_FALSE(HasFatalFailure());
    PumpUntil([] { return false; }, 100);
    ExpectFaces(2, 5);
    const std::vector<uint8_t> after = Frame();
    const long two = PipPixels(after, 251);
    const long five = PipPixels(after, 252);
    // Pips fall on the pixel grid a little differently from face to face.
    EXPECT_NEAR(two, 2 * onePip, onePip / 2);
    EXPECT_NEAR(five, 5 * onePip, 5 * onePip / 4);
}

// The box of every few rounds stands over the layout while the bets are
// open; dragged so that "Keep playing" lies over the pass line and answered
// there by a tap (pressed and released within one frame), it goes, the
// pass line beneath takes no chip and the account stays as it was. Once the
// box is gone the pass line takes a chip.
TEST_F(CrapsXvfbTest, WhileANewTablesOptionsWindowIsUpNothingOfTheTableShowsUntilItsOkOpensTheTable)
{
    ASSERT_NO_FATAL_FAILURE(OpenThroughTheOptionsWindow(m_client,
        { "jz", [&] { Open(1); }, [&](const auto& done) { return Until(done); },
            [&] { return m_client->Window()->TableDialog(); }, &m_failure }));
    ASSERT_TRUE(Until([&] { return m_client->joinButtons == 1; })) << m_failure;
    PumpUntil([] { return false; }, 300);
    Save("jz_create_table");
    EXPECT_EQ(GreyLeftInRows(Frame(), 0, 599), 0) << "the old screen shows beside the table";
    // The player sits down at it with his money untouched.
    ClickControl(m_client->Window()->TableDialog(), 122 + kSeat); // "Sit here"
    ASSERT_TRUE(Until([&] { return m_client->OwnSeat() == kSeat && BetsOpen(); })) << m_failure;
    EXPECT_DOUBLE_EQ(ServerCash(), 1000);
}

TEST_F(CrapsXvfbTest, ATapThatAnswersTheRoundsBoxOverThePassLineIsTheBoxsAlone)
{
    OpenAndSit();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(m_client->ShowMaxRoundMsg(), 1);
    ASSERT_NE(m_client->maxRoundBox, nullptr);
    long x = 0;
    long y = 0;
    m_client->Window()->View()->StackPoint(kSeat, kJzPassLine, &x, &y);
    ASSERT_EQ(m_client->AreaPosition(m_client->Window()->View()->AreaAt(x, y), kSeat, 1), kJzPassLine);
    ASSERT_TRUE(PutControlAt(m_client->maxRoundBox, kBoxButtonNo, x, y));
    PumpUntil([] { return false; }, 300);
    TapAt(x, y);
    ASSERT_TRUE(Until([&] { return m_client->maxRoundBox == nullptr; })) << m_failure;
    PumpUntil([] { return false; }, 500);
    EXPECT_EQ(m_client->OwnSeat(), kSeat);
    EXPECT_EQ(m_client->jzPlayers[kSeat].totalBet, 0) << "the tap reached the layout beneath the box";
    EXPECT_DOUBLE_EQ(ServerCash(), 1000);
    // The pass line itself takes a chip once the box is gone.
    ASSERT_TRUE(BetsOpen());
    ClickAt(x, y);
    EXPECT_EQ(m_client->jzPlayers[kSeat].bets[kJzPassLine], 5);
}

// The player with chips on a point asks to leave and is asked first: the
// status window shows his bets and is closed by Escape; the leave question
// is answered "stay" by Escape, "leave" during a roll (the dealer says he
// must wait) and "stay" after a close of the window in the roll, and at
// last "leave", which books the pass line lost. Two goldens: the status
// window and the question (tests/xvfb/data/gui/, looked at).
TEST_F(CrapsXvfbTest, TheLeaveQuestionAsksBeforeThePassLineOnAPointIsLost)
{
    OpenAndSit();
    ASSERT_FALSE(HasFatalFailure());
    CCrapsClientWindow* window = m_client->Window();
    const CCrapsClientPlayer& own = m_client->jzPlayers[kSeat];
    const auto text = [](CDialog* dialog, long id) {
        const char* buffer = dialog->GetTextBuffer(id, 0);
        return std::string(buffer ? buffer : "");
    };
    const auto panelOptions = [this] {
        return m_client->panel->GetDialog(CPanel::kButtonDlg)->GetCtrl(CPanel::kOptions)->GetState();
    };
    const auto exitTable = [this] { ClickAt(640 + 110 + 20, 4 + 5 + 12); };
    const std::string mayNotLeave = std::string("<Dealer> ") + window->Text(kJzStringMayNotLeave, "");

    ClickPosition(kJzPassLine);
    ClickPosition(kJzPassLine);
    ClickPosition(kJzBig6);
    ASSERT_EQ(own.totalBet, 15);
    // Six the hard way: the point is set and the big six paid even money.
    m_dice = { 3, 3 };
    Roll();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(m_client->point, 6);
    // The big six, paid even money on its 5, comes down with its win.
    const double afterPoint = ServerCash();
    EXPECT_DOUBLE_EQ(afterPoint, 1000 + 5);
    EXPECT_EQ(own.bets[kJzBig6], 0);

    // The mouse on "Table info" shows what the table's level lets him bet;
    // off it the popup goes.
    MoveTo(330 + 45, 8 + 13);
    ASSERT_TRUE(Until([&] { return window->PopupDialog() != nullptr; })) << m_failure;
    char limitsText[160];
    std::snprintf(limitsText, sizeof(limitsText),
        "Bets from $%ld to $%ld\nOdds up to %ld times the line bet\nPropositions from $%ld", kLimitLevel[0],
        kLimitLevel[1], kLimitLevel[3], kLimitLevel[7]);
    EXPECT_EQ(text(window->PopupDialog(), 304), limitsText);
    PumpUntil([] { return false; }, 300);
    std::vector<uint8_t> frame = Frame();
    PaintOver(frame, 800, 20, 20, 180, 8);
    EXPECT_EQ(CompareGoldenPng(frame, 800, 600, "jz_tableinfo"), "");
    MoveTo(700, 300);
    ASSERT_TRUE(Until([&] { return window->PopupDialog() == nullptr; })) << m_failure;

    // The status window: the bets on the layout, the win and the throw.
    const long optionsBefore = panelOptions();
    ClickControl(window->InfoDialog(), 253); // "My bets"
    ASSERT_TRUE(Until([&] { return window->StatusDialog() != nullptr; })) << m_failure;
    CDialog* status = window->StatusDialog();
    char line[64];
    std::snprintf(line, sizeof(line), "$%.2f", own.totalBet);
    EXPECT_EQ(text(status, 312), line);
    std::snprintf(line, sizeof(line), "$%.2f", own.winAmount);
    EXPECT_EQ(text(status, 313), line);
    EXPECT_GT(own.winAmount, 0);
    EXPECT_EQ(text(status, 314), "Hard six");
    EXPECT_NE(text(status, 315).find(std::string(window->Text(10100 + kJzPassLine, "")) + ": $10\n"), std::string::npos)
        << text(status, 315);
    EXPECT_NE(text(status, 316).find(std::string(" for a ") + window->Text(10100 + kJzBig6, "")), std::string::npos)
        << text(status, 316);
    EXPECT_EQ(panelOptions(), XGUI_DISABLED);
    // No chip goes on while it is up, not even where the layout shows, and
    // the table information stays away.
    ClickPosition(kJzDontCome);
    EXPECT_EQ(own.bets[kJzDontCome], 0);
    MoveTo(330 + 45, 8 + 13);
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(window->PopupDialog(), nullptr);
    MoveTo(100, 100);
    PumpUntil([] { return false; }, 300);
    frame = Frame();
    PaintOver(frame, 800, 20, 20, 180, 8);
    EXPECT_EQ(CompareGoldenPng(frame, 800, 600, "jz_status"), "");
    ASSERT_EQ(Tool({ "key", "Escape" }), 0);
    ASSERT_TRUE(Until([&] { return window->StatusDialog() == nullptr; })) << m_failure;
    EXPECT_EQ(panelOptions(), optionsBefore);

    // "Leave table" with the pass line on the six: asked first.
    exitTable();
    ASSERT_TRUE(Until([&] { return window->LeaveDialog() != nullptr; })) << m_failure;
    EXPECT_EQ(window->InfoDialog()->GetCtrl(253)->GetState(), XGUI_DISABLED);
    ClickPosition(kJzDontCome);
    EXPECT_EQ(own.bets[kJzDontCome], 0);
    PumpUntil([] { return false; }, 300);
    frame = Frame();
    PaintOver(frame, 800, 20, 20, 180, 8);
    EXPECT_EQ(CompareGoldenPng(frame, 800, 600, "jz_leave"), "");
    // Escape: he stays, his chips with him, and may bet again.
    ASSERT_EQ(Tool({ "key", "Escape" }), 0);
    ASSERT_TRUE(Until([&] { return window->LeaveDialog() == nullptr; })) << m_failure;
    EXPECT_EQ(m_client->OwnSeat(), kSeat);
    EXPECT_EQ(own.bets[kJzPassLine], 10);
    EXPECT_DOUBLE_EQ(ServerCash(), afterPoint);
    ClickPosition(kJzField);
    EXPECT_EQ(own.bets[kJzField], 5);
    EXPECT_DOUBLE_EQ(m_client->shownCash[kSeat], afterPoint - own.totalBet);

    // Asked again; "Leave" while the dice roll only brings the dealer's word.
    exitTable();
    ASSERT_TRUE(Until([&] { return window->LeaveDialog() != nullptr; })) << m_failure;
    m_dice = { 2, 3 };
    Roll([&] {
        const size_t before = m_client->dealerLines.size();
        ClickControl(window->LeaveDialog(), 291);
        ASSERT_TRUE(Until([&] {
            return std::find(m_client->dealerLines.begin() + static_cast<long>(before), m_client->dealerLines.end(),
                       mayNotLeave)
                != m_client->dealerLines.end();
        })) << m_failure;
    });
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(m_client->OwnSeat(), kSeat);
    ASSERT_NE(window->LeaveDialog(), nullptr);
    // The five lost the field; the pass line waits on the six.
    EXPECT_DOUBLE_EQ(ServerCash(), afterPoint - 5);
    ClickControl(window->LeaveDialog(), 292); // "Stay"
    ASSERT_TRUE(Until([&] { return window->LeaveDialog() == nullptr; })) << m_failure;

    // The window closed during a roll: the dealer's word, then the question
    // once the roll is settled; "Stay" takes the close back.
    const size_t lines = m_client->dealerLines.size();
    m_dice = { 1, 3 };
    Roll([&] { xSetUserWantToQuit(1); });
    ASSERT_FALSE(HasFatalFailure());
    // The dealer's word, and then his call of the four.
    EXPECT_NE(std::find(m_client->dealerLines.begin() + static_cast<long>(lines), m_client->dealerLines.end(), mayNotLeave),
        m_client->dealerLines.end());
    EXPECT_EQ(m_client->dealerLines.back(), "<Dealer> Easy four.");
    ASSERT_TRUE(Until([&] { return window->LeaveDialog() != nullptr; })) << m_failure;
    ClickControl(window->LeaveDialog(), 292);
    ASSERT_TRUE(Until([&] { return window->LeaveDialog() == nullptr; })) << m_failure;
    EXPECT_EQ(xDoUserWantToQuit(), 0);
    EXPECT_EQ(m_client->OwnSeat(), kSeat);
    EXPECT_DOUBLE_EQ(ServerCash(), afterPoint - 5);

    // "Leave": the pass line on the six is lost.
    exitTable();
    ASSERT_TRUE(Until([&] { return window->LeaveDialog() != nullptr; })) << m_failure;
    ClickControl(window->LeaveDialog(), 291);
    ASSERT_TRUE(Until([&] { return m_client->wantExit != 0; })) << m_failure;
    EXPECT_DOUBLE_EQ(ServerCash(), afterPoint - 5 - 10);
}

// The panel's options window holds the table's own options below the
// panel's: the player opens it (golden tests/xvfb/data/gui/, looked at),
// switches off the dealer's messages, lets his place bets work on the
// come-out and gives up the dice; OK stores them in the options file and
// the table follows them at once: a place bet on the five is paid on the
// come-out five, the dice are never offered to him, and the dealer's calls
// stay out of the chat.
TEST_F(CrapsXvfbTest, TheTablesOptionsAreSwitchedInThePanelsOptionsWindow)
{
    OpenAndSit();
    ASSERT_FALSE(HasFatalFailure());
    CDialog* options = m_client->panel->GetDialog(CPanel::kOptionsDlg);
    ASSERT_NE(options, nullptr);
    const auto top = [](CDialog* dialog) {
        long x = 0;
        long y = 0;
        dialog->GetPos(x, y);
        return y;
    };
    const long restY = top(options);
    ClickControl(m_client->panel->GetDialog(CPanel::kButtonDlg), CPanel::kOptions);
    long width = 0;
    long height = 0;
    options->GetSize(width, height);
    // Up, its foot on the panel's line.
    ASSERT_TRUE(Until([&] { return top(options) + height == restY; })) << m_failure;
    PumpUntil([] { return false; }, 400);
    // Each option shows as the table holds it: at first the defaults; the
    // panel's own options keep their boxes.
    for (long n = 0; n < kJzOptionCount; ++n) {
        CControlBase* box = options->GetCtrl(kJzOptionFirst + n);
        ASSERT_NE(box, nullptr) << kJzOptionFirst + n;
        EXPECT_EQ(box->GetState(), kJzOptionDefaults[n] ? kGuiChecked : kGuiUnchecked) << kJzOptionFirst + n;
        EXPECT_EQ(m_client->Option(kJzOptionFirst + n), kJzOptionDefaults[n]) << kJzOptionFirst + n;
    }
    for (long panelOption : { 420010L, 420011L, 420000L })
        EXPECT_NE(options->GetCtrl(panelOption), nullptr) << panelOption;
    std::vector<uint8_t> frame = Frame();
    PaintOver(frame, 800, 20, 20, 180, 8);
    EXPECT_EQ(CompareGoldenPng(frame, 800, 600, "jz_options"), "");

    for (long id : { kJzOptionDealer, kJzOptionPlaceWorking, kJzOptionPassDice })
        ClickControl(options, id);
    EXPECT_EQ(options->GetCtrl(kJzOptionDealer)->GetState(), kGuiUnchecked);
    EXPECT_EQ(options->GetCtrl(kJzOptionPlaceWorking)->GetState(), kGuiChecked);
    // Nothing changes before OK.
    EXPECT_EQ(m_client->Option(kJzOptionPlaceWorking), 0);
    ClickControl(options, CPanel::kUsersDown); // "OK"
    ASSERT_TRUE(Until([&] { return top(options) == restY; })) << m_failure;
    // The options window stood over the layout's propositions: its clicks
    // were its own.
    EXPECT_EQ(m_client->jzPlayers[kSeat].totalBet, 0) << "a click on the options window reached the layout beneath";
    const std::vector<long> chosen = { 0, 0, 1, 0, 1, 0, 0, 1 };
    EXPECT_EQ(std::vector<long>(m_client->options, m_client->options + kJzOptionCount), chosen);
    // Saved: the options file read again holds them.
    COptions* store = m_client->panel->GetOptions();
    ASSERT_EQ(store->Reset(), 1);
    for (long n = 0; n < kJzOptionCount; ++n) {
        bool on = chosen[n] == 0;
        ASSERT_EQ(store->GetBool(kJzOptionFirst + n, &on), 1) << kJzOptionFirst + n;
        EXPECT_EQ(on, chosen[n] != 0) << kJzOptionFirst + n;
    }

    // Five on the pass line and five on the place five; the come-out five
    // sets the point and pays the working place bet 7.
    ClickPosition(kJzPassLine);
    ClickPosition(kJzPlace + 1);
    ASSERT_EQ(m_client->jzPlayers[kSeat].totalBet, 10) << m_client->jzPlayers[kSeat].bets[kJzPassLine] << " "
                                                       << m_client->jzPlayers[kSeat].bets[kJzPlace + 1];
    const size_t lines = m_client->dealerLines.size();
    bool offered = false;
    std::string seatText;
    long seatTextState = XGUI_HIDDEN;
    m_dice = { 2, 3 };
    Roll([&] {
        offered = m_client->shooterAsked != 0;
        ASSERT_TRUE(Until([&] { return !m_client->seatTexts[kSeat].empty(); }, kFrameMs)) << m_failure;
        PumpUntil([] { return false; }, 60);
        seatText = m_client->seatTexts[kSeat];
        seatTextState = m_client->Window()->TableDialog()->GetCtrl(160 + kSeat)->GetState();
    });
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(offered);
    // The seat's text goes with the dealer's messages: there, but hidden.
    EXPECT_EQ(seatText, "Won $7.00");
    EXPECT_EQ(seatTextState, XGUI_HIDDEN);
    EXPECT_EQ(m_client->shooterAsked, 0);
    EXPECT_EQ(m_client->point, 5);
    EXPECT_EQ(m_client->jzPlayers[kSeat].bets[kJzPlace + 1], 0);
    EXPECT_DOUBLE_EQ(ServerCash(), 1000 + 7);
    EXPECT_EQ(m_client->dealerLines.size(), lines);
}

// The script's test modes: every position of every seat shows a stack of
// the test amount, the puck stands at all seven places, and the test window
// gives the amounts of the position under the mouse, whose name also tells
// what the bet check allows there (golden tests/xvfb/data/gui/, looked at).
// The left button raises the test amount (1 a step below 4, then 5), the
// right lowers it, and both still place and take the player's chips.
TEST_F(CrapsXvfbTest, TheTestModesShowEveryStackEveryPuckAndTheTestWindow)
{
    ASSERT_NO_FATAL_FAILURE(UseTestModeScript());
    OpenAndSit();
    ASSERT_FALSE(HasFatalFailure());
    CCrapsClientWindow* window = m_client->Window();
    ASSERT_TRUE(window->Data().showAllChips);
    ASSERT_TRUE(window->Data().showAllPucks);
    CDialog* test = window->TestDialog();
    ASSERT_NE(test, nullptr);
    const auto text = [](CDialog* dialog, long id) {
        const char* buffer = dialog->GetTextBuffer(id, 0);
        return std::string(buffer ? buffer : "");
    };
    long x = 0;
    long y = 0;
    window->View()->StackPoint(kSeat, kJzPassLine, &x, &y);
    MoveTo(x, y);
    PumpUntil([] { return false; }, 300);
    const std::string passLine = window->Text(10100 + kJzPassLine, "");
    // On the come-out a pass line may be put down, and an empty one not
    // taken up.
    EXPECT_EQ(text(window->TableDialog(), 185), passLine + " (1 1)");
    EXPECT_EQ(text(test, 503), "0.00 (0.00)");
    EXPECT_EQ(text(test, 505), "0.00");

    const CCrapsClientPlayer& own = m_client->jzPlayers[kSeat];
    const struct {
        bool left;
        double testAmount;
        double bet;
    } presses[] = { { true, 2, 5 }, { true, 3, 10 }, { true, 4, 15 }, { true, 9, 20 }, { false, 4, 15 },
        { false, 3, 10 } };
    for (const auto& press : presses) {
        if (press.left)
            ClickAt(x, y);
        else
            ClickAt(x, y, 3);
        EXPECT_DOUBLE_EQ(m_client->testAmount, press.testAmount) << (press.left ? "left" : "right");
        EXPECT_DOUBLE_EQ(own.bets[kJzPassLine], press.bet) << (press.left ? "left" : "right");
    }
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(text(test, 503), "10.00 (0.00)");
    EXPECT_EQ(text(window->TableDialog(), 185), passLine + " (1 1)");
    std::vector<uint8_t> frame = Frame();
    PaintOver(frame, 800, 20, 20, 180, 8);
    EXPECT_EQ(CompareGoldenPng(frame, 800, 600, "jz_testmode"), "");

    // Down to a test amount of 0 no stack stands, and the seven pucks show
    // (a second golden, looked at).
    for (double amount : { 2.0, 1.0, 0.0 }) {
        ClickAt(x, y, 3);
        EXPECT_DOUBLE_EQ(m_client->testAmount, amount);
    }
    EXPECT_DOUBLE_EQ(own.bets[kJzPassLine], 0);
    PumpUntil([] { return false; }, 300);
    frame = Frame();
    PaintOver(frame, 800, 20, 20, 180, 8);
    EXPECT_EQ(CompareGoldenPng(frame, 800, 600, "jz_testpucks"), "");
}

} // namespace

// The player sits and lets the bet time run out round after round: after
// the table's idle rounds his seat is taken, and the removed window comes
// up over the table with the reason (golden tests/xvfb/data/gui/, looked
// at). No seat is offered under it; its OK takes it down, and the seats are
// offered again.
TEST_F(CrapsXvfbTest, AnIdleSeatIsTakenAndTheRemovedWindowSaysWhy)
{
    OpenAndSit();
    ASSERT_FALSE(HasFatalFailure());
    CCrapsClientWindow* window = m_client->Window();
    CDialog* removed = window->RemovedDialog();
    const auto top = [](CDialog* dialog) {
        long x = 0;
        long y = 0;
        dialog->GetPos(x, y);
        return y;
    };
    EXPECT_EQ(top(removed), 600);
    ASSERT_TRUE(Until([&] { return m_client->removedShown != 0 && top(removed) == 220; })) << m_failure;
    EXPECT_EQ(m_client->OwnSeat(), -1);
    EXPECT_EQ(m_table.SeatPlayer(kSeat), 0u);
    const char* shown = removed->GetTextBuffer(201, 0);
    ASSERT_NE(shown, nullptr);
    // One round sat out is told as one round.
    ASSERT_EQ(m_table.maxTimeOuts, 1);
    EXPECT_EQ(m_client->maxIdle, 1);
    EXPECT_EQ(std::string(shown), "You have sat out 1 round and lost your seat.");
    for (long seat = 0; seat < kJzSeats; ++seat)
        EXPECT_EQ(window->TableDialog()->GetCtrl(122 + seat)->GetState(), XGUI_HIDDEN) << "seat " << seat;
    EXPECT_DOUBLE_EQ(ServerCash(), 1000);
    PumpUntil([] { return false; }, 300);
    std::vector<uint8_t> frame = Frame();
    PaintOver(frame, 800, 20, 20, 180, 8);
    EXPECT_EQ(CompareGoldenPng(frame, 800, 600, "jz_removed"), "");

    ClickControl(removed, 202); // "OK"
    ASSERT_TRUE(Until([&] { return m_client->removedShown == 0 && top(removed) == 600; })) << m_failure;
    ASSERT_TRUE(Until([&] { return m_client->joinButtons == 1; })) << m_failure;
    ClickControl(window->TableDialog(), 122 + kSeat); // "Sit here"
    ASSERT_TRUE(Until([&] { return m_client->OwnSeat() == kSeat; })) << m_failure;
}

// A table looked at from no seat, with nobody playing, stands still: its
// passes put nothing new on the display and send no packet, so the loop may
// wait for the player.
TEST_F(CrapsXvfbTest, AStillTableLookedAtFromNoSeatShowsNoFrameAndSendsNothing)
{
    ASSERT_NO_FATAL_FAILURE(Open(0));
    ASSERT_TRUE(Until([&] { return m_client->joinButtons == 1; })) << m_failure;
    ExpectRestsWhileStill();
}
