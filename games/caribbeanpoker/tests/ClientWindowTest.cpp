// The caribbean stud client table with its window on an off-screen screen
// and the staged pictures, on the fake clock: what the table leaves in the
// screen's persistent layer when a won seat's chips go to the player.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CCaribbeanPokerClientTable.h"
#include "CCaribbeanPokerClientView.h"
#include "TableFixture.h"
#include "common/table/panel/CChipStack.h"
#include "common/table/xTableItems.h"
#include "common/testing/CCheatDeck.h"
#include "common/testing/ClientTableHarness.h"
#include "corekit/CRect.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/CJPGPic.h"
#include "corekit/base/CMemScreen.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/win/CBMPPic.h"
#include "corekit/xShade.h"
#include "feltview/CCardTable.h"
#include "feltview/CObject.h"
#include "feltview/CPocket.h"

namespace {

constexpr long kTableId = 1015;

class CVqClientWindowTest : public CClientTableHarness<CCaribbeanPokerServerTable, CCaribbeanPokerClientTable> {
protected:
    CVqClientWindowTest()
        : CClientTableHarness({ "Cleo", 1000, kTableId, 4000, 20 })
    {
    }
    void SetUp() override
    {
        CClientTableHarness::SetUp();
        if (HasFatalFailure())
            return;
        for (const char* folder : { "xrs", "pics", "fonts", "sounds" })
            std::filesystem::create_directory_symlink(std::string(CASINO_STAGE_DIR) + "/" + folder, folder);
        m_bmp = std::make_unique<CBMPPic>();
        m_jpeg = std::make_unique<CJPGPic>();
        m_screen = std::make_unique<CMemScreen>(1);
        ASSERT_EQ(m_screen->AddWindowVideoMode(800, 600, 24, -1), 1);
        ASSERT_EQ(m_screen->InitModeRez(800, 600, 24, 1), 1);
        m_screen->SetPersistent(1);
        m_screen->SetPersistentMode(1);
        PreCalcShade24();
        glb->activeScreen = m_screen.get();
        ASSERT_EQ(glb->winCtrl->Create(), 1);
    }
    void TearDown() override
    {
        if (client) {
            client->ExitTable();
            client.reset();
        }
        if (glb && glb->winCtrl)
            glb->winCtrl->RemoveAll();
        if (glb)
            glb->activeScreen = nullptr;
        m_screen.reset();
        m_jpeg.reset();
        m_bmp.reset();
        DeleteShade();
        CClientTableHarness::TearDown();
    }

    // The server and the player's client table with its window.
    void OpenWindowTables(const std::string& cards, long localJackpot = 1)
    {
        server.SetBetLimits(kVqTestBetLimits);
        server.SetTimeLimits(kVqTestTimeLimits);
        server.SetLocalJackpot(localJackpot);
        server.SetDeck(new CCheatDeck(xCardIds(cards)));
        server.SetLocalPlayer(player);
        ASSERT_EQ(server.InitTable(kTableId, 0, 0, 0, 0), 1) << xCurrentErrorText();
        serverStarted = true;
        client = std::make_unique<CCaribbeanPokerClientTable>();
        client->SetPlayerId(player);
        ASSERT_EQ(client->InitTable(kTableId, 0, 0, 0, 0), 1) << xCurrentErrorText();
        client->SetCreateMode(0);
        ASSERT_NE(client->View(), nullptr) << "the table has its window";
    }

    bool BetsOpen()
    {
        return client->IsOwnSeat(2) && client->clientState == kClientStateCheckBets && client->IsAllowedToBet()
            && !client->betFinished;
    }

    // Seat 2's kings against the dealer's ace-king high: the seat is taken,
    // the ante of 25 placed and the call made.
    void SitBetAndCall()
    {
        OpenWindowTables("Kc Kd 7h 4s 2c Ad Kh 7s 4c 2h");
        ASSERT_TRUE(RunUntil([&] { return client->playerIdsReceived && client->timeDiffDone == 1; }));
        ASSERT_EQ(client->SetWantToAllocSlot(3), 1) << xCurrentErrorText();
        ASSERT_TRUE(RunUntil([&] { return BetsOpen(); }));
        client->SetCurrentChip(25);
        ASSERT_EQ(client->PressBetArea(3, 1), 1);
        ASSERT_EQ(client->PressBetArea(0, 0), 1);
        ASSERT_EQ(client->FinishBet(), 1);
        ASSERT_TRUE(RunUntil([&] { return client->buttonsEnabled == 1; }));
        client->OnGuiEvent(2, kVqCtrlCall);
    }

    TRGBA Persistent(long x, long y)
    {
        TRGBA c {};
        m_screen->m_persistent->GetPixel(x, y, &c);
        return c;
    }

    std::unique_ptr<CMemScreen> m_screen;
    std::unique_ptr<CBMPPic> m_bmp;
    std::unique_ptr<CJPGPic> m_jpeg;
};

bool Same(TRGBA a, TRGBA b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

TEST_F(CVqClientWindowTest, AWonSeatsChipBoxIsClearedToTheClothWithItsCardsDrawnAgain)
{
    SitBetAndCall();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(RunUntil([&] { return client->animating == kVqPhaseToPlayer; }, 20000));

    // The seat's box as high as the pile of everything that goes.
    const CCaribbeanPokerClientPlayer& record = client->vqPlayers[2];
    const double amount = record.SeatWinTotal() + 3 * record.ante;
    ASSERT_GT(record.SeatWinTotal(), 0);
    long height = 0;
    ASSERT_EQ(client->View()->Chips()->CreateChipBitmap(amount, nullptr, &height), 1);
    const CRect box = client->SeatChipBox(2, height);
    ASSERT_LT(box.left, box.right);
    ASSERT_LT(box.top, box.bottom);

    // The cloth as the view's picture shows it.
    CBitmap cloth;
    ASSERT_EQ(cloth.Load("pics/caribbean/table2.jpg", 0), 1);
    m_screen->MakeScreenFormat(&cloth, 1);
    const auto clothAt = [&](long x, long y) {
        TRGBA c {};
        cloth.GetPixel(x, y, &c);
        return c;
    };
    long stamped = 0;
    for (long y = box.top; y <= box.bottom; ++y)
        for (long x = box.left; x <= box.right; ++x)
            stamped += Same(Persistent(x, y), clothAt(x, y)) ? 0 : 1;
    EXPECT_GT(stamped, 50) << "the settled piles stand in the box";
    // The seat's top card is laid on its call spot, so that the box holds
    // card pixels too.
    const long top = record.GetNumCards();
    CObject* object = nullptr;
    ASSERT_EQ(client->cardTable->GetPocket(2)->GetCard(&object, top), 1);
    const double* call = &client->tableData.chip3d[2 * (4 * 2 + 1)];
    ASSERT_EQ(object->SetPosition(call[0], client->tableData.tableY, call[1]), 1);
    client->cardTable->DrawPocket(2, 0);
    CRect card;
    ASSERT_EQ(client->cardTable->GetPocket(2)->GetClip(top, &card), 1);
    std::vector<TRGBA> before;
    for (long y = box.top; y <= box.bottom; ++y)
        for (long x = box.left; x <= box.right; ++x)
            before.push_back(Persistent(x, y));
    // Everything in the box is painted over.
    auto paint = std::make_unique<CBitmap>();
    const SVmode* mode = m_screen->GetActiveMode();
    paint->CreateRGB(box.Width() + 1, box.Height() + 1, mode->depth, mode->redBits, mode->greenBits, mode->blueBits,
        mode->redShift, mode->greenShift, mode->blueShift, 0);
    const TRGBA magenta(255, 0, 255);
    paint->Fill(&magenta);
    ASSERT_EQ(m_screen->DrawBitmapPersistent(paint.get(), 0, 0, box.left, box.top, -1, -1, 0, 0), 1);

    ASSERT_TRUE(Pass());
    EXPECT_EQ(client->animating, kVqPhaseToPlayer) << "the pile slides";
    // Off the card the cloth shows again; on it the card as it lay.
    long cardPixels = 0;
    size_t i = 0;
    for (long y = box.top; y <= box.bottom; ++y)
        for (long x = box.left; x <= box.right; ++x, ++i) {
            const TRGBA now = Persistent(x, y);
            ASSERT_FALSE(Same(now, magenta)) << x << ", " << y;
            const bool onCard = x >= card.left && x <= card.right && y >= card.top && y <= card.bottom;
            if (!onCard) {
                ASSERT_TRUE(Same(now, clothAt(x, y))) << "cloth at " << x << ", " << y;
                continue;
            }
            ASSERT_TRUE(Same(now, clothAt(x, y)) || Same(now, before[i])) << "card at " << x << ", " << y;
            cardPixels += Same(now, before[i]) && !Same(now, clothAt(x, y)) ? 1 : 0;
        }
    EXPECT_GT(cardPixels, 500) << "the card is drawn again where the box holds it";
}

TEST_F(CVqClientWindowTest, TheGatheredCardsLandInTheDiscardTrayAndTheLastOneStaysThere)
{
    SitBetAndCall();
    if (HasFatalFailure())
        return;
    // The middle of the tray: its green floor while no card has gone there.
    const TVqTableData& d = client->tableData;
    long x = 0;
    long y = 0;
    client->cardTable->ProjectPoint2Screen(d.discard[0], d.discard[1], d.discard[2], &x, &y);
    x /= 2;
    y /= 2;
    const TRGBA floor = Persistent(x, y);
    EXPECT_GT(floor.g, floor.r + 30) << x << ", " << y;
    ASSERT_TRUE(RunUntil([&] { return BetsOpen(); }, 20000));
    // A card's back (red and gold) lies there now, also after the table has
    // been drawn again for the next bets.
    client->View()->SetDirty();
    ASSERT_TRUE(Pass());
    const TRGBA back = Persistent(x, y);
    EXPECT_GT(back.r, back.g) << x << ", " << y;
}

// A table with a jackpot shows it, its counter and its line in the table
// information, and its jackpot spot takes a bet; a table that reports none
// (the real-money road's, where the jackpot is the casino's servers' and not
// here) shows none of them and leaves the spot empty.
class CVqJackpotShownTest : public CVqClientWindowTest, public ::testing::WithParamInterface<long> { };

TEST_P(CVqJackpotShownTest, OnlyATableThatReportsAJackpotShowsItAndTakesAJackpotBet)
{
    const bool shown = GetParam() != 0;
    OpenWindowTables("Kc Kd 7h 4s 2c Ad Kh 7s 4c 2h", GetParam());
    ASSERT_TRUE(RunUntil([&] { return client->playerIdsReceived && client->timeDiffDone == 1; }));
    ASSERT_EQ(client->SetWantToAllocSlot(3), 1) << xCurrentErrorText();
    ASSERT_TRUE(RunUntil([&] { return BetsOpen(); }));
    ASSERT_TRUE(Pass());
    CDialog* table = client->TableDialog();
    ASSERT_NE(table, nullptr);
    const long state = shown ? XGUI_RELEASED : XGUI_HIDDEN;
    ASSERT_NE(table->GetCtrl(kVqCtrlJackpotFrame), nullptr);
    EXPECT_EQ(table->GetCtrl(kVqCtrlJackpotFrame)->GetState(), state) << "PROGRESSIVE JACKPOT";
    ASSERT_NE(table->GetCtrl(kVqCtrlCounter), nullptr);
    EXPECT_EQ(table->GetCtrl(kVqCtrlCounter)->GetState(), state) << "the counter";
    EXPECT_EQ(client->InfoJackpotLine().empty(), !shown);
    client->SetCurrentChip(25);
    ASSERT_EQ(client->PressBetArea(3, 1), 1);
    ASSERT_EQ(client->PressBetArea(0, 0), 1);
    ASSERT_EQ(client->PressBetArea(8, 1), 1); // seat 2's jackpot spot
    ASSERT_EQ(client->PressBetArea(0, 0), 1);
    EXPECT_EQ(client->vqPlayers[2].jackpotState, shown ? kVqJackpotPlaced : kVqJackpotNone);
    EXPECT_EQ(client->vqPlayers[2].ante, 25);
}

INSTANTIATE_TEST_SUITE_P(LocalJackpot, CVqJackpotShownTest, ::testing::Values(1L, 0L));

} // namespace
