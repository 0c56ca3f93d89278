#pragma once
// A game's table in a real X window with its server table in the same
// process (play for fun): the communication library started for the
// process, both tables taken down after the test, their passes run from
// the window manager's input pass, and waits that move the fake clock on.
//
//   class CMyXvfbTest : public TTableXvfbTest<CMyServerTable, CMyClientTable> {
//   protected:
//       CMyXvfbTest() : TTableXvfbTest({ "XvfbMine", { "xrs", "pics", "fonts", "sounds" }, "sans12b.xbf" }) {}
//   };
//   ... m_table set up and InitTable; m_serverStarted = true;
//   ... m_client made and InitTable; RunTables();
//   ASSERT_TRUE(Until([&] { return ...; })) << m_failure;
//
// Header only: a window test links corekit_xvfb_testing itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/testing/CTableXvfbTest.h"
#include "corekit/CLList.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CTimer.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/xWindowAt.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/win/SSysGlobals.h"
#include "corekit/win/xPlatform.h"
#include "corekit/xHandler.h"
#include "corekit/xLoopRest.h"
#include "corekitcomm/xComm.h"

// The main loop's longest wait at rest.
constexpr long kLongestRestMs = 100;

// Object timer subscriptions that end the loop's rest (CTimer::EndsRest) and
// count more often than its longest wait: each keeps a still window awake.
inline long ShortTimersEndingRest()
{
    long count = 0;
    CLList* active = glb ? glb->activeTimers : nullptr;
    if (!active)
        return 0;
    const bool saved = active->Push() != 0;
    for (active->First(); active->Exists(); active->Next()) {
        const auto* record = static_cast<const TActiveTimer*>(active->Get());
        count += record->object && record->interval < kLongestRestMs && record->object->EndsRest(record->interval);
    }
    if (saved)
        active->Pop();
    return count;
}

template <class TServer, class TClient> class TTableXvfbTest : public CTableXvfbTest {
protected:
    explicit TTableXvfbTest(TXvfbWindowSetup setup)
        : CTableXvfbTest(std::move(setup))
    {
    }
    void SetUp() override
    {
        CTableXvfbTest::SetUp();
        if (!Ready())
            return;
        ASSERT_EQ(xCommStartup(glb, sglb), 1);
        m_comms = true;
        glb->offlineLog = 1;
    }
    void TearDown() override
    {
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
        CTableXvfbTest::TearDown();
    }
    // From now on every input pass runs the server table's and the client
    // table's handlers; the first failure is kept in m_failure. A table
    // that runs passes of its own (while it shows its window) is not
    // entered again from them.
    void RunTables()
    {
        // As the game's loop holds a table for fun between rounds.
        m_table.holdNewRound = [this] { return m_client && m_client->BetweenRounds() != 0; };
        m_pass = std::make_unique<CPassHook>([this] {
            if (!m_failure.empty() || m_inPass)
                return;
            m_inPass = true;
            if (m_table.ServerHandler() != 1)
                m_failure = glb->error.GetError(nullptr);
            if (m_beforeClient)
                m_beforeClient();
            // Once the player has left, the client's pass says so.
            if (m_clientResult == 1 && (m_clientResult = m_client->ClientHandler()) == 0)
                m_failure = glb->error.GetError(nullptr);
            m_inPass = false;
        });
    }
    // The server table (set up by the test before) opened for `tableId`,
    // then the client table of `player` named `name`, and the passes
    // started; a failure fails the test (ASSERT_NO_FATAL_FAILURE around it).
    // A table the player creates (createMode 1) is reserved for him, as the
    // game's entry reserves it: its server waits for his options before it
    // plays, and answers them.
    void OpenTables(unsigned long player, const char* name, long tableId, long createMode = 0)
    {
        if (createMode)
            m_table.SetReserveId(player);
        m_table.SetLocalPlayer(player);
        ASSERT_EQ(m_table.InitTable(tableId, 0, 0, 0, 0), 1) << glb->error.GetError(nullptr);
        m_serverStarted = true;
        m_client = std::make_unique<TClient>();
        m_client->SetPlayerId(player);
        m_client->SetUserName(name);
        ASSERT_EQ(m_client->InitTable(tableId, 0, 0, 0, 0), 1) << glb->error.GetError(nullptr);
        m_client->SetCreateMode(createMode);
        RunTables();
    }
    // Runs the passes until done, the fake clock moved on stepMs a pass,
    // for at most waitMs of real time. Animations run by passes, not by
    // the clock, and a sanitizer build on a machine busy with other tests
    // can take 100 ms a pass: the limit only stops a test that hangs.
    bool Until(const std::function<bool()>& done, uint32_t stepMs = 200, int waitMs = 120000)
    {
        return PumpUntil(
                   [&] {
                       FakeClock::Advance(stepMs);
                       return done() || !m_failure.empty();
                   },
                   waitMs)
            && m_failure.empty();
    }
    // What the game's entry does once the player has left: the table taken
    // down. The client's passes stop first, and the clock moves on a frame,
    // so that a box still open (its closing runs one more pass of the
    // window, after the seats and links are gone) meets the table's timers.
    void TakeDownAsTheEntryDoes()
    {
        m_pass.reset();
        FakeClock::Advance(100);
        EXPECT_EQ(m_client->ExitTable(), 1) << glb->error.GetError(nullptr);
        EXPECT_EQ(m_client->maxRoundBox, nullptr);
        m_client.reset();
    }
    // The player closes the window while the box that asks every few
    // rounds whether to play on stands open (opened here as it opens after
    // a played round): with nothing in play he leaves at once, and the
    // table is taken down under the box.
    void CloseUnderTheRoundsBox()
    {
        ASSERT_EQ(m_client->ShowMaxRoundMsg(), 1);
        ASSERT_NE(m_client->maxRoundBox, nullptr);
        ASSERT_EQ(xPlatInjectEvent(sglb->mainWindow, { EPlatEvent::Close }), 1);
        ASSERT_TRUE(Until([&] { return m_client->wantExit != 0; })) << m_failure;
        EXPECT_NE(m_client->maxRoundBox, nullptr);
        TakeDownAsTheEntryDoes();
    }
    // Clicks the middle of a control of a dialog on the screen, or taps it
    // (press and release in one frame).
    void ClickControl(CDialog* dialog, long id, bool tap = false)
    {
        ASSERT_NE(dialog, nullptr);
        CControlBase* control = dialog->GetCtrl(id);
        ASSERT_NE(control, nullptr) << id;
        long x = 0, y = 0, left = 0, top = 0, width = 0, height = 0;
        dialog->GetPos(x, y);
        control->GetPos(left, top);
        control->GetSize(width, height);
        if (tap)
            this->TapAt(x + left + width / 2, y + top + height / 2);
        else
            this->ClickAt(x + left + width / 2, y + top + height / 2);
    }
    // How many pixels of a control of a window differ between two frames,
    // where no other window stands over them (-1 without the control): a
    // control drawn in between.
    static long ControlPixelsChanged(
        CDialog* dialog, long id, const std::vector<uint8_t>& frame, const std::vector<uint8_t>& before)
    {
        CControlBase* control = dialog ? dialog->GetCtrl(id) : nullptr;
        if (!control)
            return -1;
        long x = 0, y = 0, left = 0, top = 0, width = 0, height = 0;
        dialog->GetPos(x, y);
        control->GetPos(left, top);
        control->GetSize(width, height);
        long count = 0;
        for (long py = std::max(0L, y + top); py < std::min(600L, y + top + height); ++py)
            for (long px = std::max(0L, x + left); px < std::min(800L, x + left + width); ++px) {
                if (xWindowShownAt(dialog, px, py))
                    continue;
                const size_t at = static_cast<size_t>(3 * (py * 800 + px));
                count += frame[at] != before[at] || frame[at + 1] != before[at + 1] || frame[at + 2] != before[at + 2];
            }
        return count;
    }
    // What keeps a table awake that stands still: over `passes` passes run
    // as the game's loop runs them (the clock on a frame a pass), the frames
    // put on the display, the work noted (packets), the passes whose wait
    // the tables capped under the longest rest, and the most timers seen at
    // once that would end a rest more often than that (ShortTimersEndingRest).
    struct TStillPasses {
        uint32_t frames = 0;
        uint32_t work = 0;
        long capped = 0;
        long shortTimers = 0;
    };
    TStillPasses RunStillPasses(long passes)
    {
        m_pass.reset();
        TStillPasses seen;
        const uint32_t frames = xFramesShown();
        const uint32_t work = xLoopWorkNoted();
        for (long pass = 0; pass < passes && m_failure.empty(); ++pass) {
            FakeClock::Advance(20);
            xHandler();
            if (m_table.ServerHandler() != 1 || m_client->ClientHandler() == 0)
                m_failure = glb->error.GetError(nullptr);
            seen.capped += glb->maxWaitSet == 1 && glb->maxWait < kLongestRestMs;
            seen.shortTimers = std::max(seen.shortTimers, ShortTimersEndingRest());
        }
        seen.frames = xFramesShown() - frames;
        seen.work = xLoopWorkNoted() - work;
        RunTables();
        return seen;
    }
    // A table standing still lets the loop rest: after passes to settle,
    // a hundred more show no frame, note no work, cap no wait and run no
    // timer that would end a rest.
    void ExpectRestsWhileStill()
    {
        RunStillPasses(50);
        const TStillPasses seen = RunStillPasses(100);
        ASSERT_TRUE(m_failure.empty()) << m_failure;
        EXPECT_EQ(seen.frames, 0u);
        EXPECT_EQ(seen.work, 0u);
        EXPECT_EQ(seen.capped, 0);
        EXPECT_EQ(seen.shortTimers, 0);
    }
    bool m_comms = false;
    TServer m_table;
    bool m_serverStarted = false;
    std::unique_ptr<TClient> m_client;
    std::unique_ptr<CPassHook> m_pass;
    // Run between the server's and the client's handler at every pass, as
    // the game's loop runs a game's own step there (a variant's windows).
    std::function<void()> m_beforeClient;
    std::string m_failure;
    long m_clientResult = 1;
    bool m_inPass = false;
};
