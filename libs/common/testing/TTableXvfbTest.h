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
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/testing/xvfb/XvfbWindowTest.h"
#include "corekit/win/SSysGlobals.h"
#include "corekit/win/xPlatform.h"
#include "corekitcomm/xComm.h"

template <class TServer, class TClient> class TTableXvfbTest : public CXvfbWindowTest {
protected:
    explicit TTableXvfbTest(TXvfbWindowSetup setup)
        : CXvfbWindowTest(std::move(setup))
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
    // From now on every input pass runs the server table's and the client
    // table's handlers; the first failure is kept in m_failure. A table
    // that runs passes of its own (while it shows its window) is not
    // entered again from them.
    void RunTables()
    {
        m_pass = std::make_unique<CPassHook>([this] {
            if (!m_failure.empty() || m_inPass)
                return;
            m_inPass = true;
            if (m_table.ServerHandler() != 1)
                m_failure = glb->error.GetError(nullptr);
            // Once the player has left, the client's pass says so.
            if (m_clientResult == 1 && (m_clientResult = m_client->ClientHandler()) == 0)
                m_failure = glb->error.GetError(nullptr);
            m_inPass = false;
        });
    }
    // The server table (set up by the test before) opened for `tableId`,
    // then the client table of `player` named `name`, and the passes
    // started; a failure fails the test (ASSERT_NO_FATAL_FAILURE around it).
    // A table the player creates (createMode 1) is reserved for him and asks
    // his options before it shows.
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
    // rounds whether to play on stands open (it comes with the next round
    // after this call): with nothing in play he leaves at once, and the
    // table is taken down under the box.
    void CloseUnderTheRoundsBox()
    {
        m_client->SetMaxRoundMsgData(0);
        ASSERT_TRUE(Until([&] { return m_client->maxRoundBox != nullptr; })) << m_failure;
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
    // The frame as <name>.ppm in the test's folder, to look at.
    void Save(const char* name)
    {
        const std::vector<uint8_t> frame = Frame();
        std::ofstream(std::string(name) + ".ppm", std::ios::binary)
            << "P6\n800 600\n255\n" << std::string(frame.begin(), frame.end());
    }

    bool m_comms = false;
    TServer m_table;
    bool m_serverStarted = false;
    std::unique_ptr<TClient> m_client;
    std::unique_ptr<CPassHook> m_pass;
    std::string m_failure;
    long m_clientResult = 1;
    bool m_inPass = false;
};
