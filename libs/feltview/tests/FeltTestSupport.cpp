/*
 * Sets up the scene a card table test runs in and moves it on by a fake clock. MakeTableScreen
 * paints the felt into m_felt and draws it into the persistent picture and onto the screen;
 * MakeTable then loads card pictures and hands that same felt to the table. So the screen has to
 * be made before the table, or the SetPersistent step is skipped.
 */
#include "FeltTestSupport.h"

#include "corekit/SGlobals.h"
#include "corekit/xHandler.h"
#include "feltview/testing/CardPainter.h"

void CFeltTest::SetUp()
{
    CScreenTest::SetUp();
    m_bmp = std::make_unique<CBMPPic>();
    SetMinimumFrameTime(0);
    SetUpdateTime(20);
    // The first pass counts from now, not from the clock's start.
    glb->lastFrameTime = FakeClock::Now();
    glb->updateCarry = 0;
}

void CFeltTest::TearDown()
{
    // The table was handed a bare pointer to the felt, so it goes before the felt does.
    m_table.reset();
    m_felt.reset();
    m_bmp.reset();
    CScreenTest::TearDown();
}

CMemScreen& CFeltTest::MakeTableScreen(long width, long height, long depth)
{
    CMemScreen& s = MakeScreen(width, height, depth);
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning
    // a reference cannot do.
    EXPECT_EQ(s.SetPersistentMode(1), 1);
    m_felt = feltest::PaintFelt(width, height);
    EXPECT_EQ(s.MakeScreenFormat(m_felt.get(), 1), 1);
    s.DrawBitmapPersistent(m_felt.get(), 0, 0, 0, 0, -1, -1, 0, 0);
    s.DrawBitmapScreen(m_felt.get(), 0, 0, 0, 0, -1, -1, 0, 0);
    return s;
}

void CFeltTest::WriteCardFiles(long cardWidth, long cardHeight)
{
    auto sheet = feltest::PaintCardSheet(cardWidth, cardHeight);
    auto back = feltest::PaintCardBack(cardWidth, cardHeight);
    ASSERT_TRUE(feltest::SaveBmp(sheet.get(), "cards.bmp"));
    ASSERT_TRUE(feltest::SaveBmp(back.get(), "back.bmp"));
}

void CFeltTest::MakeTable(long pockets, long cardWidth, long cardHeight)
{
    WriteCardFiles(cardWidth, cardHeight);
    m_table = std::make_unique<CCardTable>();
    ASSERT_EQ(m_table->Init(pockets, 4, 13, 13), 1);
    ASSERT_EQ(m_table->SetCardSize(cardWidth, cardHeight), 1);
    ASSERT_EQ(m_table->SetCardDimension(0.7, 1.0), 1);
    ASSERT_EQ(m_table->LoadTextures("cards.bmp", "back.bmp"), 1) << glb->error.GetError(nullptr);
    m_table->GetActiveCamera()->SetPosition(0, 3, -2.5);
    m_table->GetActiveCamera()->SetRotate(50, 0, 0);
    m_table->m_light.SetPosition(-6, 14, 4, -0.04);
    if (m_felt)
        m_table->SetPersistent(m_felt.get());
}

void CFeltTest::Pass(long ticks)
{
    // 20 equals the update time set in SetUp. Pass(3) moves the clock by 60 but still runs the
    // handler once.
    FakeClock::Advance(static_cast<uint32_t>(20 * ticks));
    xHandler();
}

void CFeltTest::MakeStandardTable(long pockets)
{
    MakeTableScreen(320, 200, 24);
    MakeTable(pockets);
}

void CFeltTest::ScreenPoint(double x, double y, double z, long* sx, long* sy)
{
    // The projection answers in half pixels, hence the shifts below: 321 becomes pixel 160.
    ASSERT_EQ(m_table->ProjectPoint2Screen(x, y, z, sx, sy), 1);
    *sx >>= 1;
    *sy >>= 1;
}

TRGBA CFeltTest::PersistentPixel(long x, long y)
{
    TRGBA c;
    m_screen->m_persistent->GetPixel(x, y, &c);
    return c;
}

std::vector<uint8_t> CFeltTest::Layer()
{
    const SVmode& m = *m_screen->GetActiveMode();
    return std::vector<uint8_t>(m_screen->m_persistent->data, m_screen->m_persistent->data + m.pitch * m.height);
}

void CFeltTest::RestoreFelt()
{
    m_screen->DrawBitmapPersistent(m_felt.get(), 0, 0, 0, 0, -1, -1, 0, 0);
}
