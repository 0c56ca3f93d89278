// The roulette table in a real X window, with its server table in the same
// process (play for fun) and a wheel that gives 17: the player takes a seat,
// picks the 5 chip on the panel, lays a straight on 17, a split 17/20 and the
// first dozen with the mouse, ends his bets, sees the wheel run until the
// ball rests in 17's pocket, the winning stakes with the dolly and the
// result, and finds his money right in the next round before he leaves.
// The table at the result must equal the golden picture
// (tests/xvfb/data/gui/), which was looked at before it was committed.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CRouletteClientTable.h"
#include "CRouletteClientView.h"
#include "CRouletteLayout.h"
#include "CRouletteLayoutMap.h"
#include "CRouletteServerTable.h"
#include "common/table/xTableItems.h"
#include "common/testing/CScriptedDB.h"
#include "common/testing/TTableXvfbTest.h"
#include "corekit/SGlobals.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/testing/xvfb/GoldenPicture.h"
#include "corekit/testing/xvfb/XvfbSession.h"
#include "corekit/testing/xvfb/XvfbWindowTest.h"
#include "corekit/win/SSysGlobals.h"
#include "corekit/xHandler.h"
#include "corekitcomm/xComm.h"

namespace {

constexpr int kWaitMs = 60000;
constexpr long kSeat = 1;
// Level 0: MinTable 5, MaxTable 500, MinNr 1, MaxNr 100, MinExtern 2,
// MaxEven 200, Max2to1 150; levels 1 and 2 above it.
const long kLimits[kWqBetLimits]
    = { 5, 500, 1, 100, 2, 200, 150, 10, 1000, 2, 200, 10, 400, 300, 25, 2500, 5, 400, 25, 1000, 800 };
const long kTimes[kWqTimeLimits] = { 20, 20, 20 };

class RouletteXvfbTest : public TTableXvfbTest<CRouletteServerTable, CRouletteClientTable> {
protected:
    RouletteXvfbTest()
        : TTableXvfbTest({ "XvfbRoulette", { "xrs", "pics", "fonts", "sounds" }, "sans12b.xbf" })
    {
    }
    // Runs the passes until done, the table's pauses passed at once.
    bool Until(const std::function<bool()>& done)
    {
        return TTableXvfbTest::Until(done, 20, kWaitMs);
    }

};

long CellX(long column)
{
    return kWqGridLeft + column * kWqCellWidth + kWqCellWidth / 2;
}
long CellY(long rowFromTop)
{
    return kWqGridTop + rowFromTop * kWqCellHeight + kWqCellHeight / 2;
}

TEST_F(RouletteXvfbTest, APlayerBetsStraightSplitAndDozenSeesTheBallLandOnSeventeenAndIsPaid)
{
    const unsigned long player = xCreateTestUser("Rosa", 1000);
    ASSERT_NE(player, 0u);
    const long tableId = CRouletteLayout::Variant(EWqVariant::American).baseTableId + 9;
    m_table.SetBetLimits(kLimits);
    m_table.SetBetTimes(kTimes);
    m_table.SetLimitLevel(0);
    m_table.SetMaxTimeOuts(kWqMaxTimeOuts);
    m_table.SetWheel([](long) { return 17L; });
    m_table.SetLocalPlayer(player);
    ASSERT_EQ(m_table.InitTable(tableId, 0, 0, 0, 0), 1) << glb->error.GetError(nullptr);
    m_serverStarted = true;
    m_client = std::make_unique<CRouletteClientTable>();
    m_client->SetPlayerId(player);
    m_client->SetUserName("Rosa");
    ASSERT_EQ(m_client->InitTable(tableId, 0, 0, 0, 0), 1) << glb->error.GetError(nullptr);
    m_client->SetCreateMode(0);
    m_pass = std::make_unique<CPassHook>([this] {
        if (!m_failure.empty())
            return;
        if (m_table.ServerHandler() != 1)
            m_failure = glb->error.GetError(nullptr);
        if (m_clientResult == 1 && (m_clientResult = m_client->ClientHandler()) == 0)
            m_failure = glb->error.GetError(nullptr);
    });
    ASSERT_TRUE(Until([&] { return m_client->joinButtons == 1; })) << m_failure;
    ASSERT_NE(m_client->View(), nullptr);
    // "Sit here" of seat 1 in the top row.
    ClickAt(300 + 118 * kSeat, 56 + 16);
    ASSERT_TRUE(Until([&] {
        return m_client->IsOwnSeat(kSeat) && m_client->clientState == kClientStateCheckBets
            && m_client->IsAllowedToBet() && !m_client->betFinished;
    })) << m_failure;

    // The 5 chip of the panel, then the straight, the split and the dozen.
    ClickAt(70 + 24, 490 + 46 + 24);
    ASSERT_TRUE(Until([&] { return m_client->currentChip == 5; })) << m_failure;
    ClickAt(CellX(5), CellY(1));
    ClickAt(kWqGridLeft + 6 * kWqCellWidth, CellY(1));
    ClickAt(kWqGridLeft + 2 * kWqCellWidth, kWqGridBottom + kWqDozenHeight / 2);
    const CRouletteLayout& layout = m_client->Layout();
    const long straight = layout.StraightPosition(17);
    const long split = CRouletteLayoutMap::Of(EWqVariant::American).PositionAt(kWqGridLeft + 6 * kWqCellWidth, CellY(1));
    const TWqClientSeat& seat = m_client->seats.Seat(kSeat);
    EXPECT_EQ(seat.bets[straight], 5);
    EXPECT_EQ(seat.bets[split], 5);
    EXPECT_EQ(seat.bets[kWqFirstColumnDozen + 3], 5);
    ASSERT_TRUE(Until([&] { return m_table.players[kSeat] && m_table.players[kSeat]->bets[split] == 5; }))
        << m_failure;
    PumpUntil([] { return false; }, 300);
    Save("wq_bets");
    ClickAt(300 + 12 + 42, 600 - 110 + 74 + 13); // "Bet done"
    ASSERT_TRUE(Until([&] { return m_client->betFinished != 0; })) << m_failure;

    // The wheel runs frame by frame until the ball rests in 17's pocket.
    ASSERT_TRUE(Until([&] { return m_client->spinShowing != 0; })) << m_failure;
    ASSERT_TRUE(Until([&] { return m_client->result->State() == EWqResultState::Pause; })) << m_failure;
    EXPECT_EQ(m_client->wheel->BallSlot(), m_client->wheel->PocketSlot(17));
    PumpUntil([] { return false; }, 300);
    std::vector<uint8_t> frame = Frame();
    // The time meter and the scrolling news run on their own.
    PaintOver(frame, 800, 300, 490, 200, 110);
    PaintOver(frame, 800, 300, 126, 432, 8);
    Save("wq_result");
    EXPECT_EQ(CompareGoldenPng(frame, 800, 600, "wq_result"), "");

    // The next round: the straight paid 35 and the split 17 to 1, with
    // their stakes, for the 15 laid.
    ASSERT_TRUE(Until([&] { return m_client->spinShowing == 0; })) << m_failure;
    EXPECT_DOUBLE_EQ(m_client->SeatCash(kSeat), 1000 - 15 + 270);
    EXPECT_EQ(m_client->cashTexts[kSeat], "$1255.00");
    PumpUntil([] { return false; }, 300);
    Save("wq_next");
    EXPECT_DOUBLE_EQ(xTestUserCash(player), 1000 - 15 + 270);
    // "Leave table" of the panel.
    ClickAt(640 + 110 + 20, 4 + 5 + 12);
    ASSERT_TRUE(Until([&] { return m_client->wantExit != 0; })) << m_failure;
    EXPECT_EQ(m_client->leaveSent, 1);
}

} // namespace
