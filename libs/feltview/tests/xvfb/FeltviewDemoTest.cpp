// The demo scene in a real window under a virtual X server: a deck of 52
// cards dealt from the shoe into eight hands round a table (seven seats and
// the dealer), each card thrown in an arc and turned face up on its way,
// several in the air at once. Screenshots of the deal and of the dealt
// table go to build/feltview/ (docs/ keeps one that was looked at).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/testing/xvfb/XvfbSession.h"
#include "corekit/win/CDibScreen.h"
#include "corekit/win/SSysGlobals.h"
#include "corekit/win/xPlatform.h"
#include "corekit/xHandler.h"
#include "corekit/xShade.h"
#include "feltview/C3DMove.h"
#include "feltview/C3DMoveList.h"
#include "feltview/CCardTable.h"
#include "feltview/CObject.h"
#include "feltview/CPocket.h"
#include "feltview/testing/CardPainter.h"

namespace {

constexpr int kWaitMs = 10000;
constexpr long kHands = 8;
constexpr long kDealer = 7;
constexpr long kCards = 52;
constexpr long kMaxInHand = 7;
// A new card leaves the shoe every this many passes.
constexpr long kDealEvery = 3;
constexpr double kShoe[3] = { 2.9, 0.3, 3.3 };

// Card k of a hand: the seats on an arc round the dealer, the dealer's hand
// in a row before the shoe.
void Slot(long hand, long k, double* x, double* z, double* rz)
{
    if (hand == kDealer) {
        *x = -0.62 + 0.25 * k;
        *z = 2.85;
        *rz = 2.0 * ((k * 7) % 3 - 1);
        return;
    }
    // Each hand piles up towards the dealer, slightly to the right.
    const double a = (hand - 3) * 0.44;
    const double px = 4.0 * std::sin(a);
    const double pz = 3.0 - 3.3 * std::cos(a);
    *x = px + 0.1 * k * std::cos(a) - 0.1 * k * std::sin(a);
    *z = pz + 0.1 * k * std::sin(a) + 0.1 * k * std::cos(a);
    *rz = -a * 57.29578 + 2.5 * ((k * 5) % 3 - 1);
}

bool IsFelt(const uint8_t* rgb)
{
    return rgb[1] > rgb[0] + 30 && rgb[1] > rgb[2] + 10;
}

class FeltviewDemoTest : public CGlobalsTest, public ::testing::WithParamInterface<long> {
protected:
    void SetUp() override
    {
        CGlobalsTest::SetUp();
        std::string reason;
        if (!m_server.Start(reason))
            GTEST_SKIP() << "Xvfb cannot start: " << reason;
        ASSERT_EQ(xInit(0, nullptr), 1) << glb->error.GetError(nullptr);
        SetMinimumFrameTime(20);
        SetUpdateTime(20);
    }
    void TearDown() override
    {
        m_table.reset();
        m_lists.clear();
        m_moves.clear();
        m_felt.reset();
        if (glb)
            glb->activeScreen = nullptr;
        DeleteShade();
        CGlobalsTest::TearDown();
    }

    void OpenWindow(long depth)
    {
        m_screen = static_cast<CDibScreen*>(sglb->dibScreen);
        ASSERT_EQ(m_screen->InitModeRez(800, 600, depth, 1), 1) << glb->error.GetError(nullptr);
        ASSERT_EQ(m_screen->SetScreenWindowProperties(3, -1, -1), 1);
        const SVmode* m = m_screen->GetActiveMode();
        if (m->depth == 16) {
            Set16Bit(m->redShift, 8 - m->redBits, m->greenShift, 8 - m->greenBits, m->blueShift, 8 - m->blueBits);
            PreCalcShade();
        }
        PreCalcShade24();
        glb->activeScreen = m_screen;
        ASSERT_TRUE(PumpUntil(
            [] {
                int w = 0;
                xPlatGetClientSize(sglb->mainWindow, &w, nullptr);
                return w == 800;
            },
            kWaitMs));
        ASSERT_EQ(m_screen->SetPersistentMode(1), 1);
        m_felt = feltest::PaintFelt(800, 600);
        ASSERT_EQ(m_screen->MakeScreenFormat(m_felt.get(), 1), 1);
        m_screen->DrawBitmapPersistent(m_felt.get(), 0, 0, 0, 0, -1, -1, 0, 0);
    }

    // The card table as a card game sets it up, with a move list per card
    // place built once on a dummy card.
    void SetUpTable()
    {
        std::string cards = "cards.bmp";
        std::string back = "back.bmp";
#ifdef FELT_DEMO_CARDS
        cards = FELT_DEMO_CARDS;
        back = FELT_DEMO_BACK;
#else
        ASSERT_TRUE(feltest::SaveBmp(feltest::PaintCardSheet(80, 112).get(), cards));
        ASSERT_TRUE(feltest::SaveBmp(feltest::PaintCardBack(80, 112).get(), back));
#endif
        SetCameraFOV(60, 46.826766);
        m_table = std::make_unique<CCardTable>();
        ASSERT_EQ(m_table->Init(kHands, 4, 13, 13), 1);
        ASSERT_EQ(m_table->SetCardSize(80, 112), 1);
        ASSERT_EQ(m_table->SetCardDimension(0.7, 0.98), 1);
        ASSERT_EQ(m_table->LoadTextures(cards.c_str(), back.c_str()), 1) << glb->error.GetError(nullptr);
        m_table->m_light.SetPosition(-3.5, 9, 1.5, -0.1);
        m_table->GetActiveCamera()->SetPosition(0, 6.4, -3.2);
        m_table->GetActiveCamera()->SetRotate(60, 0, 0);
        m_table->SetPersistent(m_felt.get());
        std::unique_ptr<CObject> dummy(m_table->GetCardObj(2, 8, 0.0, 0.0, 1.0, 1.0));
        ASSERT_NE(dummy, nullptr);
        for (long hand = 0; hand < kHands; ++hand)
            for (long k = 0; k < kMaxInHand; ++k)
                m_table->GetPocket(hand)->AddMove(DealList(dummy.get(), hand, k));
    }

    // Out of the shoe, then thrown to the place: a lift in an arc (equal
    // height bends), turned face up on the way.
    C3DMoveList* DealList(CObject* dummy, long hand, long k)
    {
        double x, z, rz;
        Slot(hand, k, &x, &z, &rz);
        m_moves.push_back(std::make_unique<C3DMove>());
        C3DMove* out = m_moves.back().get();
        out->Init(dummy, 4);
        out->SetX(kShoe[0], 0, kShoe[0] - 0.3, 0);
        out->SetY(kShoe[1], 0, kShoe[1] + 0.05, 0);
        out->SetZ(kShoe[2], 0, kShoe[2] - 0.35, 0);
        out->SetRotX(70, 0, 85, 0);
        out->SetRotY(0, 0, 0, 0);
        out->SetRotZ(35, 0, 35, 0);
        m_moves.push_back(std::make_unique<C3DMove>());
        C3DMove* toss = m_moves.back().get();
        toss->Init(dummy, 16 + hand % 4);
        toss->SetX(kShoe[0] - 0.3, -0.1, x, 0);
        toss->SetY(kShoe[1] + 0.05, 0.35, 0, 0.25);
        toss->SetZ(kShoe[2] - 0.35, -0.1, z, 0.05);
        toss->SetRotX(85, 0, -90, 0);
        toss->SetRotY(0, 0, 0, 0);
        toss->SetRotZ(35, 0, rz, 0);
        m_lists.push_back(std::make_unique<C3DMoveList>());
        m_lists.back()->Init(1, 1);
        m_lists.back()->AddMove(out);
        m_lists.back()->AddMove(toss);
        return m_lists.back().get();
    }

    // One pass of a game's loop while it deals.
    void Pass()
    {
        xHandler();
        m_table->Handler();
    }

    // The window's part of a screenshot as a PNG file in the build folder.
    bool Keep(const std::string& name)
    {
        long w = 0, h = 0;
        std::vector<uint8_t> shot;
        std::string reason;
        if (!Screenshot(w, h, shot, reason))
            return false;
        int wx = 0, wy = 0;
        xPlatGetWindowRect(sglb->mainWindow, &wx, &wy, nullptr, nullptr);
        m_shot = std::move(shot);
        m_shotWidth = w;
        m_left = wx;
        m_top = wy;
        const std::string geometry = "800x600+" + std::to_string(wx) + "+" + std::to_string(wy);
        const std::string out = std::string(FELT_SHOT_DIR) + "/" + name + ".png";
        RunProgram({ "mkdir", "-p", FELT_SHOT_DIR }, kWaitMs);
        const std::string whole = "keep-" + std::to_string(getpid()) + ".ppm";
        if (FILE* f = std::fopen(whole.c_str(), "wb")) {
            std::fprintf(f, "P6\n%ld %ld\n255\n", w, h);
            std::fwrite(m_shot.data(), 1, m_shot.size(), f);
            std::fclose(f);
        }
        const bool kept = RunProgram({ "convert", whole, "-crop", geometry, "+repage", out }, 20000) == 0;
        std::remove(whole.c_str());
        return kept;
    }
    const uint8_t* Shown(long x, long y) const
    {
        return &m_shot[static_cast<size_t>(((m_top + y) * m_shotWidth + m_left + x) * 3)];
    }

    CXvfbSession m_server;
    CDibScreen* m_screen = nullptr;
    std::unique_ptr<CBitmap> m_felt;
    std::unique_ptr<CCardTable> m_table;
    std::vector<std::unique_ptr<C3DMove>> m_moves;
    std::vector<std::unique_ptr<C3DMoveList>> m_lists;
    std::vector<uint8_t> m_shot;
    long m_shotWidth = 0;
    long m_left = 0;
    long m_top = 0;
};

} // namespace

TEST_P(FeltviewDemoTest, DealsADeckIntoEightHands)
{
    const long depth = GetParam();
    OpenWindow(depth);
    SetUpTable();
    // A shuffled deck: every id once.
    std::vector<long> deck;
    for (long i = 0; i < kCards; ++i)
        deck.push_back((i * 23 + 11) % kCards);
    long dealt = 0;
    long pass = 0;
    bool midShot = false;
    while ((dealt < kCards || m_table->IsAnyPolyAnim()) && pass < 2000) {
        if (dealt < kCards && pass % kDealEvery == 0) {
            CPocket* hand = m_table->GetPocket(dealt % kHands);
            const long k = hand->GetNumCards();
            ASSERT_EQ(hand->AddCard(deck[static_cast<size_t>(dealt)]), 1);
            CObject* card = nullptr;
            ASSERT_EQ(hand->GetCard(&card), 1);
            ASSERT_EQ(m_table->StartAnim(hand->GetMove(k), card), 1);
            ++dealt;
        }
        Pass();
        ++pass;
        if (dealt == 44 && !midShot) {
            // The frame drawn in this pass, as the window shows it.
            xHandler();
            EXPECT_TRUE(Keep("feltview_deal_" + std::to_string(depth)));
            midShot = true;
        }
    }
    EXPECT_EQ(m_table->IsAnyPolyAnim(), 0);
    m_table->RemoveAllPolygons();
    for (int i = 0; i < 3; ++i)
        xHandler();
    ASSERT_TRUE(Keep("feltview_table_" + std::to_string(depth)));

    // Every hand holds its cards, and the window shows each top card where
    // the table put it, over the felt.
    const SVmode mode = *m_screen->GetActiveMode();
    long total = 0;
    for (long hand = 0; hand < kHands; ++hand) {
        CPocket* p = m_table->GetPocket(hand);
        EXPECT_EQ(p->GetNumCards(), hand < 4 ? 7 : 6) << hand;
        total += p->GetNumCards();
        CObject* top = nullptr;
        p->GetCard(&top);
        double x, y, z;
        top->GetPosition(&x, &y, &z);
        long sx = 0, sy = 0;
        ASSERT_EQ(m_table->ProjectPoint2Screen(x, y, z, &sx, &sy), 1);
        sx >>= 1;
        sy >>= 1;
        ASSERT_TRUE(sx >= 0 && sx < mode.width && sy >= 0 && sy < mode.height) << hand;
        EXPECT_FALSE(IsFelt(Shown(sx, sy))) << "hand " << hand << " at " << sx << "," << sy;
    }
    EXPECT_EQ(total, kCards);
    // The corners of the table show the felt, as the persistent picture.
    for (const auto& [x, y] : { std::pair { 5L, 5L }, { 794L, 5L }, { 400L, 595L } })
        EXPECT_TRUE(IsFelt(Shown(x, y))) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Depths, FeltviewDemoTest, ::testing::Values(16L, 24L));
