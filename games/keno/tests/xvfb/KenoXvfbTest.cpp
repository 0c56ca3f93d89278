// The keno room in a real X window, with its server table in the same
// process (play for fun) and a seeded draw: the player takes a seat, picks
// five numbers on his board with the mouse, buys three rounds, watches the
// draws on the sign and the rounds' hits and wins come in, gets his board
// back after the play with the balance the database holds, and leaves.
// Before he sits he turns the room with > and < of the seat choice, which
// slides up below the room while he may choose a seat and down while he sits;
// the sign on the far wall moves as the room turns. On the way he opens and
// closes the panel's Options (a window that must stand over the room),
// answers the play-for-real reminder, and presses Exit in the middle of his
// play, which keeps him at the table with his account untouched; after the
// play Exit takes him out. Beside him a second player (seated and playing
// through the server table itself) plays three rounds of his own: his icon,
// name, picks, hits, what he won and the show of his wins run in the
// seat's window, which shows a free seat again once he leaves; his card
// slides into the window as he sits and out as he leaves, and the player
// leaves his own seat with a click on his card. A seat's window lights
// lamps for the plays its player's picks and cash allow and for his stake;
// a free seat's lamps run round one at a time. The digit
// panels print the pay table, the bet, the winnings, the rounds with their
// hits and the sign's round. The room after the play must equal the golden picture
// (tests/xvfb/data/gui/), which was looked at before it was committed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CKenoClient.h"
#include "CKenoClientView.h"
#include "CKenoServer.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/panel/CPanel.h"
#include "common/testing/CScriptedDB.h"
#include "corekit/SGlobals.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CScrollText.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/testing/xvfb/GoldenPicture.h"
#include "corekit/testing/xvfb/XvfbSession.h"
#include "corekit/testing/xvfb/XvfbWindowTest.h"
#include "corekit/win/SSysGlobals.h"
#include "corekit/xRandom.h"
#include "corekitcomm/xComm.h"
#include "xKenoLimits.h"
#include "xKenoPayTable.h"

namespace {

constexpr int kWaitMs = 60000;
constexpr long kTableId = 7612;
constexpr long kSeat = 2;
constexpr double kCash = 100;
// The neighbour at the seat right of the player's, and his picks.
constexpr long kNeighbour = 3;
constexpr double kNeighbourCash = 50;
constexpr uint32_t kNeighbourPicks[] = { 8, 12, 27, 38, 55, 61 };
// The frames of a seat's card (CARDFRAMES).
constexpr long kCardFrames = 8;

class KenoXvfbTest : public CXvfbWindowTest {
protected:
    KenoXvfbTest()
        : CXvfbWindowTest({ "XvfbKeno", { "xrs", "pics", "fonts", "sounds" }, "sans12b.xbf" })
    {
    }
    void SetUp() override
    {
        CXvfbWindowTest::SetUp();
        if (!Ready())
            return;
        ASSERT_EQ(xCommStartup(glb, sglb), 1);
        m_comms = true;
        glb->offlineLog = 1;
    }
    void TearDown() override
    {
        xSetRandomSource(nullptr);
        m_pass.reset();
        if (m_client) {
            m_client->ExitTable();
            m_client.reset();
        }
        if (m_serverStarted)
            m_table.ExitTable();
        if (glb && glb->winCtrl)
            glb->winCtrl->RemoveAll();
        if (m_comms)
            xCommClosedown();
        CXvfbWindowTest::TearDown();
    }
    // Runs the passes until done, the fake clock a frame ahead each time.
    bool Until(const std::function<bool()>& done)
    {
        return PumpUntil(
                   [&] {
                       FakeClock::Advance(200);
                       return done() || !m_failure.empty();
                   },
                   kWaitMs)
            && m_failure.empty();
    }
    void Save(const char* name)
    {
        const std::vector<uint8_t> frame = Frame();
        std::ofstream(std::string(name) + ".ppm", std::ios::binary)
            << "P6\n800 600\n255\n" << std::string(frame.begin(), frame.end());
    }
    CKenoPlayer& Own() { return m_client->records[kSeat]; }
    // The neighbour's play of three rounds at the stake of 1.00, booked as
    // the server books a play it is sent.
    void NeighbourPlays(unsigned long id)
    {
        CKenoServerPlayer& seat = m_table.seats[kNeighbour];
        const double bet = 3.0;
        long ok = 0;
        ASSERT_TRUE(m_table.db->DecUserCash(static_cast<long>(id), bet, kQkCodeBet, &ok, 0) && ok);
        seat.valueIndex = 1;
        seat.bet = bet;
        seat.totalBet = bet;
        seat.playTimes = 3;
        seat.hits.Clear();
        seat.won = 0;
        seat.totalWon = 0;
        ASSERT_EQ(m_table.SendToPlayers(seat.playTimes, kNeighbour, id, kQkSoundPlay, -1), 1);
    }
    // A click on a control of one of the panel's windows.
    void ClickPanel(long window, long control)
    {
        CDialog* dialog = m_client->panel->GetDialog(window);
        ASSERT_NE(dialog, nullptr) << window;
        CControlBase* c = dialog->GetCtrl(control);
        ASSERT_NE(c, nullptr) << window << "/" << control;
        long dx = 0, dy = 0, cx = 0, cy = 0, cw = 0, ch = 0;
        dialog->GetPos(dx, dy);
        c->GetPos(cx, cy);
        c->GetSize(cw, ch);
        ClickAt(dx + cx + cw / 2, dy + cy + ch / 2);
    }
    // Whether a panel window has stood still for some frames (its slide
    // over).
    std::function<bool()> PanelAtRest(long window)
    {
        return [this, window, lastY = -1L, still = 0]() mutable {
            long x = 0;
            long y = 0;
            if (CDialog* dialog = m_client->panel->GetDialog(window))
                dialog->GetPos(x, y);
            still = y == lastY ? still + 1 : 0;
            lastY = y;
            return still >= 5;
        };
    }
    long PanelState(long window, long control)
    {
        CDialog* dialog = m_client->panel->GetDialog(window);
        CControlBase* c = dialog ? dialog->GetCtrl(control) : nullptr;
        return c ? c->GetState() : -1;
    }
    // The text of a control of the room.
    std::string Text(long id) const
    {
        const char* text = m_client->View()->Room()->GetTextBuffer(id, 0);
        return text ? text : "";
    }

    // The lamps of remote window w on show: bits 0 to 2 its plays, 4 to 6
    // its stakes.
    long Lamps(long window) const
    {
        const long bases[kQkRemoteWindows] = { 1182, 1382, 1482 };
        long on = 0;
        for (long bit : { 0, 1, 2, 4, 5, 6 }) {
            CControlBase* lamp = m_client->View()->Room()->GetCtrl(bases[window] + bit);
            if (lamp && lamp->GetState() != XGUI_HIDDEN)
                on |= 1L << bit;
        }
        return on;
    }
    // The lamps the table would light in remote window w.
    long LampsDue(long window) const
    {
        long on = 0;
        for (long lamp = 0; lamp < 3; ++lamp) {
            on |= m_client->IsPlayLampLit(window, lamp) ? 1L << lamp : 0;
            on |= m_client->IsValueLampLit(window, lamp) ? 1L << (lamp + 4) : 0;
        }
        return on;
    }

    std::vector<long> m_cardRun;
    std::vector<long> m_controlRun;
    // The seat choice's height now.
    long ControlY()
    {
        long x = 0;
        long y = 0;
        m_client->View()->Control()->GetPos(x, y);
        return y;
    }
    // Whether the seat choice went one way only from one height to another,
    // the last time it left the first, sliding, and stands at the second
    // now.
    bool Slid(long from, long to) const
    {
        // From the last time it stood at its start.
        const auto start = std::find(m_controlRun.rbegin(), m_controlRun.rend(), from);
        if (start == m_controlRun.rend() || m_controlRun.back() != to)
            return false;
        const std::vector<long> run(start.base() - 1, m_controlRun.end());
        // How many frames the slide shows depends on the passes the loop
        // makes while it runs (the test's clock jumps ahead between
        // checks); that it was asked to slide is the table's.
        if (run.size() < 2 || !m_client->panelSlides)
            return false;
        const bool up = to < from;
        for (size_t k = 1; k < run.size(); ++k)
            if (up ? run[k] >= run[k - 1] : run[k] <= run[k - 1])
                return false;
        return true;
    }
    bool m_seedAtPlay = false;
    bool m_clockFrozen = false;
    uint32_t m_frozenAt = 0;
    bool m_watchSign = false;
    bool m_signMoved = false;
    bool m_watchWins = false;
    bool m_sawNeighbourFlash = false;
    bool m_sawNeighbourLabel = false;
    // How often the neighbour's win label went on.
    long m_neighbourLabelOn = 0;
    bool m_neighbourLabelShown = false;
    std::string m_neighbourLabel;
    bool m_comms = false;
    CKenoServer m_table;
    bool m_serverStarted = false;
    std::unique_ptr<CKenoClient> m_client;
    std::unique_ptr<CPassHook> m_pass;
    std::string m_failure;
    long m_clientResult = 1;
};

TEST_F(KenoXvfbTest, APlayerPicksFiveBuysThreeRoundsWatchesTheDrawsAndLeaves)
{
    const unsigned long player = xCreateTestUser("Kim", kCash);
    ASSERT_NE(player, 0u);
    TQkLimits limits;
    const unsigned long speeds[kQkSpeeds] = { 10, 10, 10 };
    const unsigned long rounds[kQkPlayLengths] = { 1, 3, 10 };
    std::copy(speeds, speeds + kQkSpeeds, limits.roundSpeeds);
    std::copy(kQkDefaultValues, kQkDefaultValues + kQkValues, limits.values);
    limits.valueDefaultIndex = kQkDefaultValueIndex;
    std::copy(rounds, rounds + kQkPlayLengths, limits.playTimes);
    xQkDefaultPayTable(limits.payTable);
    xQkApplyLimits(m_table, limits);
    m_table.SetLocalPlayer(player);
    ASSERT_EQ(m_table.InitTable(kTableId, 0, 0, 0, 0), 1) << glb->error.GetError(nullptr);
    m_serverStarted = true;
    m_client = std::make_unique<CKenoClient>();
    m_client->SetPlayerId(player);
    m_client->SetUserName("Kim");
    ASSERT_EQ(m_client->InitTable(kTableId, 0, 0, 0, 0), 1) << glb->error.GetError(nullptr);
    m_client->SetCreateMode(0);
    // The test's frames are 200 ms of the fake clock, ten of the real
    // loop's: the sign's paces are shortened so that a draw is still shown
    // well within the ten seconds between draws.
    m_client->times.sign = { 60, 600, 200 };
    m_pass = std::make_unique<CPassHook>([this] {
        if (!m_failure.empty())
            return;
        if (m_clockFrozen)
            FakeClock::Set(m_frozenAt);
        if (m_table.ServerHandler() != 1)
            m_failure = glb->error.GetError(nullptr);
        // The draws from the booking of the play on come from one seed.
        if (m_seedAtPlay && m_table.seats[kSeat].playTimes == 3) {
            m_seedAtPlay = false;
            xSetRandomSource(xDeterministicRand);
            xSeedRandomizer(7);
        }
        if (m_clientResult == 1 && (m_clientResult = m_client->ClientHandler()) == 0)
            m_failure = glb->error.GetError(nullptr);
        CKenoClientView* view = m_client->View();
        // The frames the neighbour's window shows of his card, as they
        // change.
        if (view && (m_cardRun.empty() || m_cardRun.back() != view->CardFrame(2)))
            m_cardRun.push_back(view->CardFrame(2));
        // The heights the seat choice stood at, as they change.
        if (view) {
            long x = 0;
            long y = 0;
            view->Control()->GetPos(x, y);
            if (m_controlRun.empty() || m_controlRun.back() != y)
                m_controlRun.push_back(y);
        }
        if (view && m_watchSign)
            m_signMoved = m_signMoved || view->SignOffset() != 0 || view->Sign().BoardX() != 14
                || view->RoundPanel(0).X() != 116 || view->RoundPanel(1).X() != 304;
        if (view && m_watchWins) {
            m_sawNeighbourFlash = m_sawNeighbourFlash || view->IsWinFlashing(2);
            CControlBase* label = view->Room()->GetCtrl(1040);
            m_sawNeighbourLabel = m_sawNeighbourLabel || (label && label->GetState() != XGUI_HIDDEN);
            const bool labelShown = label && label->GetState() != XGUI_HIDDEN;
            m_neighbourLabelOn += labelShown && !m_neighbourLabelShown ? 1 : 0;
            m_neighbourLabelShown = labelShown;
            if (label && label->GetState() != XGUI_HIDDEN)
                m_neighbourLabel = Text(1040);
        }
    });
    CKenoClientView* view = m_client->View();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(Until([&] { return m_client->playerIdsReceived && m_client->replayEnded; })) << m_failure;
    PumpUntil([] { return false; }, 300);
    // A free seat has no picks: its board stands unlit, frame after frame,
    // before a draw and after one.
    const auto lit = [&](long window) {
        std::vector<unsigned long> on;
        for (unsigned long index = 0; index < kQkNumbers; ++index)
            if (view->RemoteBoard(window).NumberState(index) != CKenoDisplayNumbers::kStateNormal)
                on.push_back(index);
        return on;
    };
    const auto litFreeBoards = [&](long frames) {
        long seen = 0;
        EXPECT_TRUE(Until([&, n = 0L]() mutable {
            for (long window = 0; window < kQkRemoteWindows; ++window) {
                const long seat = m_client->WindowSeat(window);
                if (seat >= 0 && !m_client->IsSeatTaken(seat) && !lit(window).empty())
                    ++seen;
            }
            return ++n >= frames;
        })) << m_failure;
        return seen;
    };
    EXPECT_EQ(litFreeBoards(3), 0);
    // Between two draws the sign's ball bounces at the sign's side, frame
    // after frame; it is gone while a draw is shown, and comes back at the
    // other side.
    ASSERT_TRUE(Until([&] { return view->BallFrame() >= 0; })) << m_failure;
    const long side = view->BallSide();
    EXPECT_EQ(side, m_client->signSide);
    const long ballFrame = view->BallFrame();
    ASSERT_TRUE(Until([&] { return view->BallFrame() >= 0 && view->BallFrame() != ballFrame; })) << m_failure;
    ASSERT_TRUE(Until([&] {
        return m_client->presentation.State() == CKenoPresentation::kReveal && view->BallFrame() < 0;
    })) << m_failure;
    ASSERT_TRUE(Until([&] { return view->BallFrame() >= 0; })) << m_failure;
    EXPECT_EQ(m_client->presentation.State(), CKenoPresentation::kIdle);
    EXPECT_EQ(view->BallSide(), 1 - side);
    EXPECT_EQ(litFreeBoards(3), 0);
    // The lamps of a free seat's window run round, one at a time, frame
    // after frame, in all three windows (how many of its steps a frame of
    // the test's clock passes over is the timers').
    for (long window = 0; window < kQkRemoteWindows; ++window) {
        EXPECT_TRUE(view->IsAttractOn(window)) << window;
        std::vector<long> seen;
        ASSERT_TRUE(Until([&] {
            const long on = Lamps(window);
            EXPECT_LE(__builtin_popcountl(static_cast<unsigned long>(on)), 1) << window;
            if (on != 0 && std::find(seen.begin(), seen.end(), on) == seen.end())
                seen.push_back(on);
            return seen.size() >= 3;
        })) << m_failure << " window " << window << " seen " << ::testing::PrintToString(seen);
    }
    Save("qk_room");
    // A watcher's seat choice has slid up below the room, its invitation
    // running; he turns the room with its > and < : the three windows show
    // the seats around the one he looks at.
    ASSERT_TRUE(Until([&] { return ControlY() == view->ControlShownY(); })) << m_failure;
    EXPECT_TRUE(Slid(600, view->ControlShownY())) << ::testing::PrintToString(m_controlRun);
    EXPECT_EQ(view->ControlShownY(), 490);
    const auto* invitation = dynamic_cast<CScrollText*>(view->Control()->GetCtrl(203));
    ASSERT_NE(invitation, nullptr);
    EXPECT_TRUE(invitation->IsScrolling());
    // The text comes in from the right, behind its lead of blanks.
    EXPECT_NE(std::string(invitation->GetCopy()).find("Click Sit here to take a seat at the keno table."),
        std::string::npos);
    EXPECT_EQ(Text(1035), "Seat 2: free");
    // The sign and its DRAW title stand where they are however the room
    // turns, and when the player sits at a seat beside the one he looks at:
    // the room's picture does not turn, and the sign stays lined up under
    // his own board. The pass hook watches every frame.
    const auto signArea = [&](const std::vector<uint8_t>& frame) {
        // The title, left of the ball and above the sign's numbers, which
        // the draws light.
        std::vector<uint8_t> area;
        for (long y = 240; y < 274; ++y)
            for (long x = 0; x < 82; ++x)
                for (long c = 0; c < 3; ++c)
                    area.push_back(frame[static_cast<size_t>((y * 800 + x) * 3 + c)]);
        return area;
    };
    const std::vector<uint8_t> signBefore = signArea(Frame());
    m_watchSign = true;
    ClickAt(258, 567);
    ASSERT_TRUE(Until([&] { return Text(1037) == "Seat 5: free"; })) << m_failure;
    EXPECT_EQ(Text(1035), "Seat 3: free");
    EXPECT_EQ(m_client->viewPosition, 3);
    PumpUntil([] { return false; }, 300);
    EXPECT_TRUE(signArea(Frame()) == signBefore);
    Save("qk_turned");
    ClickAt(42, 567);
    ASSERT_TRUE(Until([&] { return Text(1037) == "Seat 4: free"; })) << m_failure;
    EXPECT_EQ(m_client->viewPosition, 2);
    ASSERT_TRUE(Until([&] { return invitation->GetPosition() > 80; })) << m_failure;
    Save("qk_choice");
    ClickAt(258, 567);
    ASSERT_TRUE(Until([&] { return Text(1037) == "Seat 5: free"; })) << m_failure;
    EXPECT_EQ(Text(1036), "Seat 4: free");
    // "Sit here" of the left seat of the three, seat 3: the room turns to
    // it, his seat in the middle window, and the seat choice slides down
    // out of sight.
    m_controlRun.assign(1, ControlY());
    {
        CControlBase* join = view->Room()->GetCtrl(kQkCtrlJoinFirst);
        ASSERT_NE(join, nullptr);
        long rx = 0, ry = 0, cx = 0, cy = 0, cw = 0, ch = 0;
        view->Room()->GetPos(rx, ry);
        join->GetPos(cx, cy);
        join->GetSize(cw, ch);
        ClickAt(rx + cx + cw / 2, ry + cy + ch / 2);
    }
    ASSERT_TRUE(Until([&] { return m_client->OwnSeat() == kSeat && m_client->specReceived; })) << m_failure;
    ASSERT_TRUE(Until([&] { return ControlY() == 600; })) << m_failure;
    EXPECT_TRUE(Slid(view->ControlShownY(), 600)) << ::testing::PrintToString(m_controlRun);
    EXPECT_FALSE(invitation->IsScrolling());
    EXPECT_EQ(Text(1027), "You");
    EXPECT_EQ(Text(1036), "Seat 3");
    // His card slides into his window; the free seat beside him has none.
    ASSERT_TRUE(Until([&] { return view->CardFrame(1) == kCardFrames - 1; })) << m_failure;
    EXPECT_EQ(view->CardFrame(0), -1);
    EXPECT_EQ(view->CardFrame(2), -1);
    EXPECT_EQ(m_client->viewPosition, kSeat);
    m_watchSign = false;
    EXPECT_FALSE(m_signMoved);
    EXPECT_EQ(view->Sign().BoardX(), 14);
    EXPECT_EQ(view->RoundPanel(0).X(), 116);
    // The room's boards: the sign with its round panels, the own window
    // with its digit panels.
    EXPECT_EQ(&view->Sign(), &view->Screen().sign);
    EXPECT_EQ(&view->RoundPanel(0), &view->Screen().sign.roundPanels[0]);
    EXPECT_EQ(&view->Panel(kQkPanelBet), &view->Screen().own.panels[kQkPanelBet]);
    EXPECT_EQ(&view->RemoteBoard(2), &view->Screen().remote[2]);
    EXPECT_EQ(view->RoundPanel(1).X(), 304);
    EXPECT_TRUE(signArea(Frame()) == signBefore);

    // The neighbour sits down at the seat to the right: his window shows
    // his icon and name, then his picks.
    const unsigned long lou = xCreateTestUser("Lou", kNeighbourCash);
    ASSERT_NE(lou, 0u);
    EXPECT_EQ(Text(1037), "Seat 4: free");
    ASSERT_EQ(m_table.SendAllocateSlot(kNeighbour, lou), 1) << glb->error.GetError(nullptr);
    m_cardRun.assign(1, view->CardFrame(2));
    ASSERT_TRUE(Until([&] { return m_client->IsSeatTaken(kNeighbour) && Text(1028) == "Lou"; })) << m_failure;
    // His card slides up from its first frame to its last, frame by frame.
    ASSERT_TRUE(Until([&] { return view->CardFrame(2) == kCardFrames - 1; })) << m_failure;
    ASSERT_GE(m_cardRun.size(), 3u);
    EXPECT_EQ(m_cardRun[0], -1);
    EXPECT_EQ(m_cardRun[1], 0);
    EXPECT_TRUE(std::is_sorted(m_cardRun.begin(), m_cardRun.end()));
    EXPECT_NE(view->Room()->GetCtrl(1019)->GetState(), XGUI_HIDDEN);
    EXPECT_EQ(view->Room()->GetCtrl(kQkCtrlJoinFirst + 2)->GetState(), XGUI_HIDDEN);
    EXPECT_EQ(Text(1037), "Seat 4");
    // His window's lamps stop running: his stake's lamp alone is lit, his
    // cash and picks allowing no play yet; the free seat's left of the
    // player runs on.
    ASSERT_TRUE(Until([&] { return !view->IsAttractOn(2); })) << m_failure;
    EXPECT_TRUE(view->IsAttractOn(0));
    EXPECT_FALSE(view->IsAttractOn(1));
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(Lamps(2), 1L << (4 + m_client->records[kNeighbour].valueIndex));
    EXPECT_EQ(Lamps(2), LampsDue(2));
    // No win label shows before he has won.
    m_watchWins = true;
    CKenoServerPlayer& neighbour = m_table.seats[kNeighbour];
    for (uint32_t n : kNeighbourPicks)
        ASSERT_EQ(neighbour.numbers.Add(n), 1);
    ASSERT_EQ(m_table.SendToPlayers(0, kNeighbour, lou, kQkSoundPicks, -1), 1);
    ASSERT_TRUE(Until([&] { return view->RemoteBoard(2).NumberState(kNeighbourPicks[0] - 1) == 1; })) << m_failure;
    for (unsigned long index = 0; index < kQkNumbers; ++index) {
        const bool picked = std::count(std::begin(kNeighbourPicks), std::end(kNeighbourPicks), index + 1) != 0;
        EXPECT_EQ(view->RemoteBoard(2).NumberState(index), picked ? 1 : 0) << index + 1;
        // The player's own board and his window's board show only his.
        EXPECT_EQ(view->RemoteBoard(1).NumberState(index), view->OwnBoard().NumberState(index)) << index + 1;
    }

    // Five numbers picked with the mouse, one click each.
    const long picks[] = { 7, 19, 33, 46, 72 };
    for (long number : picks) {
        long x = 0;
        long y = 0;
        view->NumberPoint(number, &x, &y);
        ClickAt(x, y);
    }
    ASSERT_TRUE(Until([&] { return m_table.seats[kSeat].numbers.GetCount() == 5; })) << m_failure;
    EXPECT_EQ(Own().numbers.GetCount(), 5u);
    for (long number : picks)
        EXPECT_TRUE(m_table.seats[kSeat].numbers.Contains(static_cast<uint32_t>(number))) << number;
    PumpUntil([] { return false; }, 300);
    // The player's five picks and his cash allow every play at his stake
    // of 1.00: his window lights the three plays and the stake.
    EXPECT_EQ(Lamps(1), 0x7 | 1L << 5);
    EXPECT_EQ(Lamps(1), LampsDue(1));
    Save("qk_picked");

    // The reminder to play for real comes after two rounds played.
    m_client->SetMaxRoundMsgData(2);
    // "3 rounds" at the stake of 1.00, bought once a draw (round 2 or a
    // later one, as the machine's pace has it) has been shown, well before
    // the next: the play's draws come from a seed the run sets as the play
    // is booked, whatever its rounds' numbers.
    ASSERT_TRUE(Until([&] {
        return m_client->shownRound >= 2 && m_table.roundNumber == static_cast<unsigned long>(m_client->shownRound) + 1
            && m_client->presentation.State() == CKenoPresentation::kIdle;
    })) << m_failure;
    // The click takes real time, in which the passes would move the clock
    // on by their frames, as far as the next draw on a quick machine: the
    // clock stands still until the client has asked for the play.
    m_seedAtPlay = true;
    m_frozenAt = FakeClock::Now();
    m_clockFrozen = true;
    ClickAt(610, 284);
    ASSERT_TRUE(Until([&] { return Own().playTimes == 3; })) << m_failure;
    m_clockFrozen = false;
    ASSERT_TRUE(Until([&] { return m_table.seats[kSeat].playTimes == 3; })) << m_failure;
    EXPECT_FALSE(m_seedAtPlay);
    // The neighbour's play is booked before the next draw too.
    ASSERT_NO_FATAL_FAILURE(NeighbourPlays(lou));
    // While the rounds run the stake, the play and the seat stay as they are.
    for (long id : { kQkCtrlValueFirst, kQkCtrlPlayFirst + 1, kQkCtrlLeave })
        EXPECT_EQ(view->Room()->GetCtrl(id)->GetState(), XGUI_DISABLED) << id;
    // The first round's hits light on the player's board as the sign
    // reveals them.
    ASSERT_TRUE(Until([&] { return Own().hits.GetEntryCount() == 1; })) << m_failure;
    ASSERT_TRUE(Until([&] { return m_client->presentation.State() == CKenoPresentation::kIdle; })) << m_failure;
    for (unsigned long index = 0; index < kQkNumbers; ++index) {
        const auto n = static_cast<uint32_t>(index + 1);
        const long expected = Own().correctNumbers.Contains(n) ? CKenoDisplayNumbers::kStateHit
            : Own().numbers.Contains(n)                         ? CKenoDisplayNumbers::kStatePicked
                                                                : CKenoDisplayNumbers::kStateNormal;
        EXPECT_EQ(view->OwnBoard().NumberState(index), expected) << n;
    }
    // The neighbour's hits light on his board as well: his picks the
    // server found in the draw.
    for (unsigned long index = 0; index < kQkNumbers; ++index) {
        const auto n = static_cast<uint32_t>(index + 1);
        const long expected = neighbour.correctNumbers.Contains(n) ? CKenoDisplayNumbers::kStateHit
            : neighbour.numbers.Contains(n)                         ? CKenoDisplayNumbers::kStatePicked
                                                                    : CKenoDisplayNumbers::kStateNormal;
        EXPECT_EQ(view->RemoteBoard(2).NumberState(index), expected) << n;
    }
    EXPECT_EQ(Text(1037), "Seat 4: 2 left");
    // The round in one line once its draw has been shown: what it won less
    // its stake of 1.00.
    {
        const double net = Own().totalWon - 1.0;
        char line[48];
        std::snprintf(line, sizeof(line), "%s $%.2f", net > 0 ? "You win" : "You lose", std::fabs(net));
        PumpUntil([] { return false; }, 100);
        ExpectLineShown(view->Room(), kQkCtrlOutcome, net == 0 ? "Even: your stake is back" : line, 0xF0CE78);
    }
    // The panel's Exit in the middle of the play: the player stays, told
    // why, and his account holds the stake less what the round won.
    ClickPanel(CPanel::kButtonDlg, CPanel::kExit);
    ASSERT_TRUE(Until([&] { return !m_client->chatLines.empty(); })) << m_failure;
    EXPECT_EQ(m_client->chatLines.back(), "<Casino> " + m_client->texts.mayNotLeave);
    EXPECT_EQ(m_client->OwnSeat(), kSeat);
    EXPECT_EQ(m_client->leaveSent, 0);
    EXPECT_EQ(m_client->wantExit, 0);
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kCash - 3.0 + Own().totalWon);
    MoveTo(5, 595);
    PumpUntil([] { return false; }, 300);
    Save("qk_playing");
    ASSERT_TRUE(Until([&] { return !Own().IsPlaying() && Own().hits.GetEntryCount() == 3; })) << m_failure;
    // The play-for-real reminder comes after the third round played; a
    // click on it over the board picks nothing, and "Keep playing" closes
    // it.
    ASSERT_TRUE(Until([&] { return m_client->maxRoundBox != nullptr && m_client->ownShown; })) << m_failure;
    PumpUntil([] { return false; }, 300);
    ClickAt(234, 223);
    PumpUntil([] { return false; }, 300);
    EXPECT_FALSE(Own().numbers.Contains(76));
    EXPECT_EQ(Own().numbers.GetCount(), 5u);
    ClickAt(480, 369);
    ASSERT_TRUE(Until([&] { return m_client->maxRoundBox == nullptr; })) << m_failure;
    // The board comes back once the last draw has been shown.
    ASSERT_TRUE(Until([&] { return m_client->ownShown && Own().correctNumbers.GetCount() == 0; })) << m_failure;
    const double won = Own().totalWon;
    EXPECT_DOUBLE_EQ(Own().totalBet, 3.0);
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kCash - 3.0 + won);
    ASSERT_TRUE(Until([&] { return m_client->SeatCash(kSeat) == xTestUserCash(player); })) << m_failure;
    // The neighbour's play is over too: his window says what it won, the
    // database holds his stake and winnings, and his wins flashed.
    ASSERT_TRUE(Until([&] { return !m_client->records[kNeighbour].IsPlaying(); })) << m_failure;
    const double louWon = neighbour.totalWon;
    EXPECT_DOUBLE_EQ(xTestUserCash(lou), kNeighbourCash - 3.0 + louWon);
    char wonText[48];
    std::snprintf(wonText, sizeof(wonText), "Seat 4: won %.2f", louWon);
    EXPECT_EQ(Text(1037), wonText);
    EXPECT_EQ(m_sawNeighbourFlash, louWon > 0);
    EXPECT_EQ(m_sawNeighbourLabel, louWon > 0);
    // A winning round's show turns the label on four times; then it ends.
    if (louWon > 0) {
        EXPECT_GE(m_neighbourLabelOn, 4);
    }
    // The label says what a winning round of his won: part of his play's
    // winnings.
    if (louWon > 0) {
        double shown = 0;
        ASSERT_EQ(std::sscanf(m_neighbourLabel.c_str(), "WIN %lf", &shown), 1) << m_neighbourLabel;
        EXPECT_GT(shown, 0);
        EXPECT_LE(shown, louWon);
    }
    // The picture is of the room once the next draw after the play has
    // been shown whole, the pointer off the buttons.
    ASSERT_EQ(Own().hits.GetEntryCount(), 3u);
    const long nextRound = static_cast<long>(Own().hits.GetArray()[4]) + 1;
    MoveTo(5, 595);
    ASSERT_TRUE(Until([&] {
        return m_client->shownRound == nextRound && m_client->presentation.State() == CKenoPresentation::kIdle;
    })) << m_failure << " shown: " << m_client->shownRound << " awaited: " << nextRound;
    PumpUntil([] { return false; }, 300);
    // The digit panels: the sign's round at both its sides, the play's
    // bet and winnings, and its rounds with their hits in the order played.
    for (long side = 0; side < 2; ++side)
        EXPECT_EQ(view->RoundPanel(side).Text(), std::to_string(nextRound)) << side;
    EXPECT_EQ(view->Panel(kQkPanelBet).Text(), "3.00");
    char wonPanel[32];
    std::snprintf(wonPanel, sizeof(wonPanel), "%.2f", won);
    EXPECT_EQ(view->Panel(kQkPanelWon).Text(), wonPanel);
    {
        CKenoHits hits = Own().hits;
        const uint32_t* pairs = hits.GetArray();
        std::string rounds;
        std::string counts;
        for (unsigned long k = 0; k < hits.GetEntryCount(); ++k) {
            rounds += std::to_string(pairs[2 * k]) + "\n";
            counts += std::to_string(pairs[2 * k + 1]) + "\n";
        }
        EXPECT_EQ(view->Panel(kQkPanelRounds).Text(), rounds);
        EXPECT_EQ(view->Panel(kQkPanelHits).Text(), counts);
    }
    // Five picks at 1.00 pay for 3, 4 and 5 hits.
    EXPECT_EQ(view->Panel(kQkPanelPayHits).Text(), "5\n4\n3\n");
    std::vector<uint8_t> frame = Frame();
    // The panel's scrolling news and the sign's ball run on their own; the
    // rounds' numbers (on the sign and in the play's rounds) are the
    // pace's, checked above.
    PaintOver(frame, 800, 0, 490, 800, 110);
    for (long side = 0; side < 2; ++side)
        PaintOver(frame, 800, view->RoundPanel(side).X(), view->RoundPanel(side).Y(), view->RoundPanel(side).Width(),
            view->RoundPanel(side).Height());
    PaintOver(frame, 800, view->Panel(kQkPanelRounds).X(), view->Panel(kQkPanelRounds).Y(),
        view->Panel(kQkPanelRounds).Width(), view->Panel(kQkPanelRounds).Height());
    PaintOver(frame, 800, 84, 240, 24, 32);
    PaintOver(frame, 800, 388, 240, 24, 32);
    // So do the lamps of the free seat's window. The neighbour's win show
    // is over.
    EXPECT_TRUE(view->IsAttractOn(0));
    EXPECT_FALSE(view->IsWinFlashing(2));
    PaintOver(frame, 800, 482, 365, 64, 8);
    EXPECT_EQ(CompareGoldenPng(frame, 800, 600, "qk_played"), "");

    // The neighbour leaves: his window shows a free seat again (no icon,
    // his picks gone from its board, a join button only for a watcher), and
    // his account stays as his play left it.
    const double louCash = xTestUserCash(lou);
    m_cardRun.assign(1, view->CardFrame(2));
    ASSERT_EQ(m_table.SendDeallocateSlot(kNeighbour, lou, 0), 1) << glb->error.GetError(nullptr);
    ASSERT_TRUE(Until([&] { return !m_client->IsSeatTaken(kNeighbour) && Text(1037) == "Seat 4: free"; }))
        << m_failure;
    // His card slides back down and is gone.
    ASSERT_TRUE(Until([&] { return view->CardFrame(2) == -1; })) << m_failure;
    EXPECT_EQ(m_cardRun.front(), kCardFrames - 1);
    EXPECT_TRUE(std::is_sorted(m_cardRun.rbegin(), m_cardRun.rend()));
    ASSERT_TRUE(Until([&] { return view->Room()->GetCtrl(1019)->GetState() == XGUI_HIDDEN; })) << m_failure;
    EXPECT_EQ(view->Room()->GetCtrl(kQkCtrlJoinFirst + 2)->GetState(), XGUI_HIDDEN);
    EXPECT_EQ(litFreeBoards(3), 0);
    EXPECT_DOUBLE_EQ(xTestUserCash(lou), louCash);
    // The panel's Options, opened and closed by clicks, change nothing of
    // the picks or the money.
    ClickPanel(CPanel::kButtonDlg, CPanel::kOptions);
    ASSERT_TRUE(Until([&] { return PanelState(CPanel::kButtonDlg, CPanel::kOptions) == XGUI_DISABLED; })) << m_failure;
    ASSERT_TRUE(Until(PanelAtRest(CPanel::kOptionsDlg))) << m_failure;
    // The window stands over the free seat's board; the neighbour sits
    // down there again with his picks, which his board takes beneath the
    // window: what shows there is the window, unchanged.
    const std::vector<uint8_t> covered = Frame();
    ASSERT_EQ(m_table.SendAllocateSlot(kNeighbour, lou), 1) << glb->error.GetError(nullptr);
    ASSERT_TRUE(Until([&] { return m_client->IsSeatTaken(kNeighbour); })) << m_failure;
    ASSERT_EQ(neighbour.numbers.Clear(), 1);
    for (uint32_t n : kNeighbourPicks)
        ASSERT_EQ(neighbour.numbers.Add(n), 1);
    ASSERT_EQ(m_table.SendToPlayers(0, kNeighbour, lou, kQkSoundPicks, -1), 1);
    ASSERT_TRUE(Until([&] { return lit(2).size() == std::size(kNeighbourPicks); })) << m_failure;
    PumpUntil([] { return false; }, 200);
    const std::vector<uint8_t> later = Frame();
    ASSERT_EQ(covered.size(), later.size());
    long changed = 0;
    for (long y = 392; y < 456; ++y)
        for (long x = 672; x < 782; ++x)
            for (long c = 0; c < 3; ++c)
                changed += covered[static_cast<size_t>((y * 800 + x) * 3 + c)]
                    != later[static_cast<size_t>((y * 800 + x) * 3 + c)];
    EXPECT_EQ(changed, 0);
    Save("qk_options");
    ClickPanel(CPanel::kOptionsDlg, CPanel::kUsersDown);
    ASSERT_TRUE(Until([&] { return PanelState(CPanel::kButtonDlg, CPanel::kOptions) != XGUI_DISABLED; })) << m_failure;
    // Its slide back down over: nothing of it stands over the room's buttons.
    ASSERT_TRUE(Until(PanelAtRest(CPanel::kOptionsDlg))) << m_failure;
    EXPECT_EQ(m_table.seats[kSeat].numbers.GetCount(), 5u);
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kCash - 3.0 + won);

    // The seat is left by a click on his own card, then the table.
    long card[4];
    view->CardRect(1, card);
    m_controlRun.assign(1, ControlY());
    ClickAt(card[0] + card[2] / 2, card[1] + card[3] / 2);
    ASSERT_TRUE(Until([&] { return m_client->OwnSeat() < 0; })) << m_failure;
    ASSERT_TRUE(Until([&] { return view->CardFrame(1) == -1; })) << m_failure;
    // A watcher again: the seat choice slides back up.
    ASSERT_TRUE(Until([&] { return ControlY() == view->ControlShownY(); })) << m_failure;
    EXPECT_TRUE(Slid(600, view->ControlShownY())) << ::testing::PrintToString(m_controlRun);
    // A watcher's panels are empty; the sign keeps its round.
    ASSERT_TRUE(Until([&] { return view->Panel(kQkPanelBet).Text().empty(); })) << m_failure;
    for (long panel = 0; panel < kQkPanels; ++panel)
        EXPECT_EQ(view->Panel(panel).Text(), "") << panel;
    // The window draws at the start of a pass what the table held at the
    // end of the one before: a draw that ended in the last pass reaches
    // the sign in the next. So the sign is read after a pass in which its
    // round stood still.
    std::string signRound = m_client->signRound;
    ASSERT_TRUE(Until([&] {
        const bool steady = m_client->signRound == signRound;
        signRound = m_client->signRound;
        return steady;
    })) << m_failure;
    EXPECT_EQ(view->RoundPanel(0).Text(), m_client->signRound);
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kCash - 3.0 + won);
    ClickPanel(CPanel::kButtonDlg, CPanel::kExit);
    ASSERT_TRUE(Until([&] { return m_client->leaveSent != 0; })) << m_failure;
}

} // namespace
