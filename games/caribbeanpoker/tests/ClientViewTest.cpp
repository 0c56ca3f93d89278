// The caribbean stud table's card table and views without a window, on the
// numbers of the game's own script: the five views' cameras and chip spots,
// the move lists of the pockets and where a dealt card comes to lie.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CCaribbeanPokerClientData.h"
#include "CCaribbeanPokerClientTable.h"
#include "corekit/gui/CResData.h"
#include "common/testing/CScriptedTableClient.h"
#include "corekit/testing/TestGlobals.h"
#include "feltview/CCamera.h"
#include "feltview/CCardTable.h"
#include "feltview/CObject.h"
#include "feltview/CPocket.h"

namespace {

const std::string kMainScript = CASINO_TEST_DATA "/../../../../data/xrs/vq_main.xrs";

class CVqClientViewTest : public CGlobalsTest {
protected:
    void SetUp() override
    {
        CGlobalsTest::SetUp();
        // The script's "Data" chunk alone: its fonts and pictures need a
        // screen.
        std::ifstream in(kMainScript);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t begin = text.find("{ = Data");
        const size_t end = text.find("\n}\n", begin);
        ASSERT_TRUE(begin != std::string::npos && end != std::string::npos);
        std::ofstream("vq_view_data.xrs") << "; script\n" << text.substr(begin, end + 3 - begin);
        CResData script;
        ASSERT_EQ(script.Load("vq_view_data.xrs"), 1) << xCurrentErrorText();
        ASSERT_EQ(xVqReadTableData(script, &table.tableData), 1) << xCurrentErrorText();
        ASSERT_EQ(table.InitCardTable(), 1) << xCurrentErrorText();
        ASSERT_EQ(table.SetupMoves(), 1) << xCurrentErrorText();
    }
    CCaribbeanPokerClientTable table;
};

TEST_F(CVqClientViewTest, EveryViewPutsTheCameraAndTheChipSpotsOnTheTable)
{
    const TVqTableData& d = table.tableData;
    long ownAnteY[kVqSeats] = {};
    long middleAnteY[kVqSeats] = {};
    for (long view = 0; view < kVqSeats; ++view) {
        ASSERT_EQ(table.SetCameraPosition(view), 1) << "view " << view;
        EXPECT_EQ(table.cameraView, view);
        double x = 0, y = 0, z = 0, rx = 0, ry = 0, rz = 0;
        table.cardTable->GetActiveCamera()->GetPosition(&x, &y, &z);
        table.cardTable->GetActiveCamera()->GetRotate(&rx, &ry, &rz);
        EXPECT_EQ((std::vector<double> { x, y, z, rx, ry, rz }),
            std::vector<double>(d.camera[view], d.camera[view] + 6))
            << "view " << view;
        for (long seat = 0; seat < kVqSeats; ++seat) {
            EXPECT_EQ(table.jackpotBetPos[seat][0], d.jpBetPos[2 * (5 * view + seat)]);
            EXPECT_EQ(table.jackpotBetPos[seat][1], d.jpBetPos[2 * (5 * view + seat) + 1]);
            for (long spot = 0; spot < 4; ++spot) {
                long sx = 0;
                long sy = 0;
                table.ChipSpot(seat, spot, &sx, &sy);
                // Every chip lies on the cloth of the table window.
                EXPECT_TRUE(sx > 15 && sx < 785 && sy > 0 && sy < 464)
                    << "view " << view << " seat " << seat << " spot " << spot << ": " << sx << ", " << sy;
            }
            // The win spots lie in front of (below) their bets.
            long bet[2], win[2];
            table.ChipSpot(seat, 0, &bet[0], &bet[1]);
            table.ChipSpot(seat, 2, &win[0], &win[1]);
            EXPECT_GT(win[1], bet[1]) << "view " << view << " seat " << seat;
            if (seat > 0) {
                long left[2];
                table.ChipSpot(seat - 1, 0, &left[0], &left[1]);
                EXPECT_LT(left[0], bet[0]) << "the seats go from left to right, view " << view;
            }
            if (seat == view)
                ownAnteY[seat] = bet[1];
            if (view == 2)
                middleAnteY[seat] = bet[1];
        }
    }
    // A seat's own view brings it nearer than the middle one does.
    for (long seat = 0; seat < kVqSeats; ++seat)
        EXPECT_GE(ownAnteY[seat], middleAnteY[seat]) << "seat " << seat;
    EXPECT_EQ(table.SetCameraPosition(5), 0);
    EXPECT_EQ(table.cameraView, kVqSeats - 1);
}

TEST_F(CVqClientViewTest, EveryViewShowsTheDiscardPlaceUnderItsMask)
{
    const TVqTableData& d = table.tableData;
    for (long view = 0; view < kVqSeats; ++view) {
        ASSERT_EQ(table.SetCameraPosition(view), 1) << "view " << view;
        const long* mask = &d.discardMaskPos[6 * view];
        ASSERT_NE(mask[0], -1) << "view " << view;
        // The mask's cell lies in its row of the sheet and on the table
        // window.
        EXPECT_EQ(mask[0], 0);
        EXPECT_EQ(mask[1], view * mask[5]);
        EXPECT_TRUE(mask[2] >= 0 && mask[3] >= 0 && mask[2] + mask[4] <= 800 && mask[3] + mask[5] <= 464)
            << "view " << view;
        // A gathered card lands in the middle of the tray the mask frames.
        long x = 0;
        long y = 0;
        table.cardTable->ProjectPoint2Screen(d.discard[0], d.discard[1], d.discard[2], &x, &y);
        x /= 2;
        y /= 2;
        EXPECT_TRUE(x > mask[2] + mask[4] / 4 && x < mask[2] + 3 * mask[4] / 4) << "view " << view << ": " << x;
        EXPECT_TRUE(y > mask[3] + mask[5] / 4 && y < mask[3] + 3 * mask[5] / 4) << "view " << view << ": " << y;
    }
}

TEST_F(CVqClientViewTest, EachPocketHoldsTheListsOfItsSlotsAndTheDealerTheTurnAndTheFaceDownDeal)
{
    const long M = table.tableData.maxCardsInPocket;
    for (long pocket = 0; pocket < kVqSeats; ++pocket)
        EXPECT_EQ(table.cardTable->GetPocket(pocket)->GetNumMoves(), M) << "pocket " << pocket;
    EXPECT_EQ(table.cardTable->GetPocket(kVqDealer)->GetNumMoves(), M + 1);
}

TEST_F(CVqClientViewTest, ADealtCardLandsOnItsSlotFaceUpAndTheDealersFirstFaceDownUntilTurned)
{
    ASSERT_EQ(table.SetCameraPosition(2), 1);
    CCaribbeanPokerClientPlayer& seat = table.vqPlayers[3];
    const long ids[kVqHandCards] = { 0, 13, 26, 39, 12 };
    for (long n = 0; n < kVqHandCards; ++n) {
        ASSERT_EQ(seat.AddCard(ids[n]), 1);
        ASSERT_EQ(table.AnimCard(3, 0), 1);
        EXPECT_EQ(table.WaitCards(0), 1);
        CObject* card = nullptr;
        ASSERT_EQ(table.cardTable->GetPocket(3)->GetCard(&card, n + 1), 1);
        double x = 0, y = 0, z = 0, rx = 0, ry = 0, rz = 0;
        card->GetPosition(&x, &y, &z);
        card->GetRotate(&rx, &ry, &rz);
        double sx = 0;
        double sz = 0;
        table.CardSlot(3, n, &sx, &sz);
        EXPECT_NEAR(x, sx, 1e-9) << "card " << n;
        EXPECT_NEAR(z, sz, 1e-9) << "card " << n;
        EXPECT_NEAR(y, table.tableData.tableY, 1e-9);
        EXPECT_NEAR(rx, -90, 1e-9) << "face up, card " << n;
        EXPECT_NEAR(rz, table.tableData.deckRotZ[3], 1e-9);
    }
    EXPECT_EQ(table.cardTable->GetPocket(3)->GetNumCards(), kVqHandCards);
    // The dealer's first card lies face down, then the turn shows it.
    CCaribbeanPokerClientPlayer& dealer = table.vqPlayers[kVqDealer];
    ASSERT_EQ(dealer.AddCard(5), 1);
    ASSERT_EQ(table.AnimCard(kVqDealer, 0), 1);
    CObject* card = nullptr;
    ASSERT_EQ(table.cardTable->GetPocket(kVqDealer)->GetCard(&card, 1), 1);
    double rx = 0, ry = 0, rz = 0;
    card->GetRotate(&rx, &ry, &rz);
    EXPECT_NEAR(rx, 90, 1e-9);
    ASSERT_EQ(table.AnimCard(kVqDealer, 1), 1);
    card->GetRotate(&rx, &ry, &rz);
    EXPECT_NEAR(std::fabs(ry), 180, 1e-9) << "turned over";
    // An empty pocket has nothing to move.
    EXPECT_EQ(table.AnimCard(0, 0), 0);
    // The gathering takes the seat's cards one by one to the discard place.
    long done = 0;
    long steps = 0;
    while (!done && steps < 20) {
        ASSERT_EQ(table.ClearCardsStep(&done, 3), 1);
        ++steps;
    }
    EXPECT_EQ(done, 1);
    EXPECT_EQ(steps, kVqHandCards + 1);
    EXPECT_EQ(seat.GetNumCards(), 0);
    EXPECT_EQ(table.cardTable->GetPocket(3)->GetNumCards(), 0);
}

} // namespace
