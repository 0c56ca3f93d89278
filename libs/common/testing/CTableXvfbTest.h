#pragma once
// The steps that every window test of a table shares, whichever way it runs
// its tables (TTableXvfbTest's passes on the fake clock, or a test of its
// own on the real clock): the frame kept to look at, and a new table's way
// through its options window.
//
//   ASSERT_NO_FATAL_FAILURE(OpenThroughTheOptionsWindow(m_client, {
//       "jz", [&] { Open(1); }, [&](const auto& done) { return Until(done); },
//       [&] { return m_client->Window()->TableDialog(); }, &m_failure }));
//
// Header only: a window test links corekit_xvfb_testing itself.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/table/client/CClientCreateTable.h"
#include "common/table/panel/CPanel.h"
#include "common/testing/HiddenTableChecks.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CWindowBase.h"
#include "corekit/testing/xvfb/XvfbWindowTest.h"

// What the way through a new table's options window needs of the test.
struct TOptionsWindowRoad {
    // Names the frame kept of the options window: <game>_create_options.ppm.
    std::string game;
    // Opens the table the player creates (create mode 1) and runs its passes;
    // a fatal failure inside ends the step.
    std::function<void()> open;
    // Runs the passes until done holds; false when the tables failed or the
    // wait ran out.
    std::function<bool(const std::function<bool()>&)> until;
    // The table's own window.
    std::function<CWindowBase*()> table;
    // The tables' first failure, shown when a wait ends without its goal.
    const std::string* failure = nullptr;
};

class CTableXvfbTest : public CXvfbWindowTest {
protected:
    explicit CTableXvfbTest(TXvfbWindowSetup setup)
        : CXvfbWindowTest(std::move(setup))
    {
    }

    // The frame as <name>.ppm in the test's folder, to look at.
    void Save(const std::string& name) { SaveFrame(Frame(), name); }
    static void SaveFrame(const std::vector<uint8_t>& frame, const std::string& name)
    {
        std::ofstream(name + ".ppm", std::ios::binary)
            << "P6\n800 600\n255\n" << std::string(frame.begin(), frame.end());
    }

    // A table the player creates, opened over a screen painted grey (in the
    // program, the join table darkened under the options window): while
    // its options window is up nothing of the table, its window or the
    // panel, shows beside it; the window's OK opens the table whole, and
    // the options are taken. The table stands open afterwards.
    template <class TClient>
    void OpenThroughTheOptionsWindow(const std::unique_ptr<TClient>& client, const TOptionsWindowRoad& road)
    {
        ASSERT_EQ(PaintScreenBackgroundGrey(), 1);
        PumpUntil([] { return false; }, 200);
        const std::vector<uint8_t> before = Frame();
        ASSERT_EQ(GreyLeftInRows(before, 300, 300), 800) << "the grey did not reach the screen";
        ASSERT_NO_FATAL_FAILURE(road.open());
        ASSERT_NE(client, nullptr);
        ASSERT_TRUE(road.until([&] { return client->tableCreator && client->tableCreator->createState == 2; }))
            << (road.failure ? *road.failure : std::string());
        PumpUntil([] { return false; }, 400);
        const std::vector<uint8_t> options = Frame();
        Save(road.game + "_create_options");
        CDialog& window = client->tableCreator->optionsDialog;
        EXPECT_EQ(PixelsChangedOutside(before, options, window), 0) << "the table showed before its options were chosen";
        ASSERT_NE(road.table(), nullptr);
        EXPECT_TRUE(road.table()->IsHidden());
        EXPECT_TRUE(client->panel->IsHidden());

        CControlBase* ok = window.GetCtrl(CClientCreateTable::kAcceptButton);
        ASSERT_NE(ok, nullptr);
        long x = 0, y = 0, left = 0, top = 0, width = 0, height = 0;
        window.GetPos(x, y);
        ok->GetPos(left, top);
        ok->GetSize(width, height);
        ClickAt(x + left + width / 2, y + top + height / 2);
        ASSERT_TRUE(road.until([&] { return client->createMode == 0 && client->tableHidden == 0; }))
            << (road.failure ? *road.failure : std::string());
        EXPECT_EQ(client->leaveSent, 0) << "the options were refused";
        EXPECT_FALSE(road.table()->IsHidden());
        EXPECT_FALSE(client->panel->IsHidden());
    }
};
