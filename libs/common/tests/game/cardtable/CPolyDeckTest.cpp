/*
 * Checks how the shoe's box changes with the number of cards left: the sides get shorter from
 * above, the top sinks with them, and the place of the top card follows. Init must come first,
 * with the side picture, the top bitmap, the camera and the corners of the full shoe.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/game/cardtable/CPolyDeck.h"
#include "common/testing/CurrentError.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/testing/ScreenTestSupport.h"
#include "corekit/win/CBMPPic.h"
#include "feltview/CCamera.h"
#include "feltview/testing/CardPainter.h"

namespace {

// A shoe 10 wide, 4 deep and 8 high standing on y 8 (y down): four sides
// and the top.
const double kCorners[CPolyDeck::kPolygons][12] = {
    { 0, 0, 0, 10, 0, 0, 10, 8, 0, 0, 8, 0 },
    { 10, 0, 0, 10, 0, 4, 10, 8, 4, 10, 8, 0 },
    { 10, 0, 4, 0, 0, 4, 0, 8, 4, 10, 8, 4 },
    { 0, 0, 4, 0, 0, 0, 0, 8, 0, 0, 8, 4 },
    { 0, 0, 0, 10, 0, 0, 10, 0, 4, 0, 0, 4 },
};

class CPolyDeckTest : public CScreenTest {
protected:
    void SetUp() override
    {
        CScreenTest::SetUp();
        MakeScreen(320, 240, 24);
        m_bmp = std::make_unique<CBMPPic>();
        auto side = MakeBitmap(8, 8, TRGBA(200, 200, 190));
        ASSERT_TRUE(feltest::SaveBmp(side.get(), "side.bmp"));
        m_top = MakeBitmap(8, 8, TRGBA(150, 20, 30));
    }
    void TearDown() override
    {
        // The deck was given the top bitmap as a plain pointer, so it exits before the bitmap is
        // freed.
        m_deck.Exit();
        m_top.reset();
        m_bmp.reset();
        CScreenTest::TearDown();
    }

    std::unique_ptr<CBMPPic> m_bmp;
    std::unique_ptr<CBitmap> m_top;
    CCamera m_camera;
    CPolyDeck m_deck;
};

TEST_F(CPolyDeckTest, TheSidesShortenAndTheTopSinksAsCardsLeave)
{
    ASSERT_EQ(m_deck.Init("side.bmp", m_top.get(), &m_camera, kCorners, 8), 1) << CurrentError();
    EXPECT_DOUBLE_EQ(m_deck.GetFractionLeft(), 1.0);
    // 13 of 52 cards is a quarter.
    ASSERT_EQ(m_deck.SetNumCardsLeft(13), 1);
    EXPECT_DOUBLE_EQ(m_deck.GetFractionLeft(), 0.25);
    // A side's top edge (y 0) comes down to 8 - 8 * 0.25 = 6; its foot stays.
    EXPECT_DOUBLE_EQ(m_deck.GetCorners(0)[1], 6);
    // Corners are x, y, z triples: index 1 is the y of the first corner, on the top edge, and
    // index 7 that of the third, on the foot.
    EXPECT_DOUBLE_EQ(m_deck.GetCorners(0)[7], 8);
    // The top sinks by three quarters of the height.
    EXPECT_DOUBLE_EQ(m_deck.GetCorners(4)[1], 6);
    double x = 0, y = 0, z = 0;
    // The position is added to the shoe's own coordinates: the sunken top at 6 plus a y of 0 stays
    // 6. Rotations that are not wanted may be passed as null.
    m_deck.SetPosition(100, 0, 50, 0, 0, 0);
    m_deck.GetTopCardPos(&x, &y, &z, nullptr, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(x, 100);
    EXPECT_DOUBLE_EQ(y, 6);
    EXPECT_DOUBLE_EQ(z, 50);
    // Numbers outside 0 to 52 are ignored.
    m_deck.SetNumCardsLeft(53);
    m_deck.SetNumCardsLeft(-1);
    EXPECT_DOUBLE_EQ(m_deck.GetFractionLeft(), 0.25);
    // Zero is a valid number: the edge comes down to 8 - 8 * 0 = 8, level with the foot, and the
    // side has no height left.
    m_deck.SetNumCardsLeft(0);
    EXPECT_DOUBLE_EQ(m_deck.GetCorners(0)[1], 8);
}

TEST_F(CPolyDeckTest, AMissingSidePictureFailsInit)
{
    // TearDown still calls Exit after this, so Exit has to cope with a deck whose Init failed.
    EXPECT_EQ(m_deck.Init("none.bmp", m_top.get(), &m_camera, kCorners, 8), 0);
}

} // namespace
