// Objects and their polygons: the clone, ownership of polygons, one- and
// two-sided polygons, cut corners, solids drawn with the fifth switch, and
// the soft shadow's edge, darkness, clip and 5-6-5 pixels.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FeltTestSupport.h"
#include "corekit/SGlobals.h"
#include "feltview/CObject.h"
#include "feltview/CPolygon.h"
#include "feltview/shadow.h"

namespace {

// A polygon facing a camera that looks along +z, of the given half size.
CPolygon* Facing(CBitmap* texture, double half)
{
    // The result is an owning raw pointer: each test hands it to a CObject through AddPolygon and
    // does not delete it.
    auto* p = new CPolygon();
    // The corners run top left, top right, bottom right, bottom left as the camera sees them. This
    // order makes the camera's side the front, and listing them the other way round turns the
    // polygon away.
    p->Set3D(-half, half, 0, half, half, 0, half, -half, 0, -half, -half, 0);
    p->SetTexture(texture, 0, 0, 1, 1);
    return p;
}

} // namespace

// Fixture with two separate setups: a scene of its own with a camera five units in front of the
// origin for drawing objects, and a lamp, an eye and a square that the shadow tests use without
// the scene.
class CObjectTest : public CFeltTest {
protected:
    void SetUp() override
    {
        CFeltTest::SetUp();
        MakeTableScreen(200, 200, 24);
        m_scene = std::make_unique<CSceneHandler>();
        m_scene->GetActiveCamera()->SetPosition(0, 0, -5);
        // With shadows off, the colours read back come from the texture or from the felt.
        m_scene->m_drawSwitch[kDrawShadows] = 0;
        // A texture whose left half is red and right half blue.
        m_texture = MakeBitmap(32, 32, TRGBA(220, 20, 20));
        const TRGBA blue(20, 20, 220);
        for (long y = 0; y < 32; ++y)
            for (long x = 16; x < 32; ++x)
                m_texture->PutPixel(x, y, &blue);
    }
    void TearDown() override
    {
        // The scene and the texture go while what the base class set up still exists.
        m_scene.reset();
        m_texture.reset();
        CFeltTest::TearDown();
    }
    void DrawScreen(CObject* o)
    {
        CSceneHandler::TDrawStyle style;
        style.screen = true;
        m_scene->DrawObject(o, style);
    }

    // A lamp straight above the origin, a camera looking straight down at
    // it, and a 2 x 2 square lying at height y under them.
    void SquareUnderTheLamp(double y, double opacity)
    {
        // The eye's turn of 90 degrees about x points it down, and the square's turn of -90 lays
        // its upright xy shape flat. RotatePolygon then works turn and position into the corners,
        // so it has to come last, before shadow::Calc reads them.
        m_lamp.SetPosition(0, 100, 0, 0);
        m_lamp.m_shadowOpacity = opacity;
        m_eye.SetPosition(0, 10, 0);
        m_eye.SetRotate(90, 0, 0);
        m_square.Set3D(-1, 1, 0, 1, 1, 0, 1, -1, 0, -1, -1, 0);
        m_square.SetRotate(-90, 0, 0);
        m_square.SetPosition(0, y, 0);
        m_square.RotatePolygon();
    }

    std::unique_ptr<CSceneHandler> m_scene;
    std::unique_ptr<CBitmap> m_texture;
    CLight m_lamp;
    CCamera m_eye;
    CPolygon m_square;
};

TEST_F(CObjectTest, ACloneIsAnIndependentCopy)
{
    CObject source;
    source.AddPolygon(Facing(m_texture.get(), 1));
    source.AddPolygon(Facing(m_texture.get(), 0.5));
    source.SetPosition(1, 2, 3);
    source.SetRotate(10, 20, 30);
    source.SetScale(1.5);
    CObject copy;
    // The copy starts with a polygon of its own, which Clone must replace: the count afterwards is
    // 2, not 3.
    copy.AddPolygon(Facing(nullptr, 2));
    ASSERT_EQ(copy.Clone(&source), 1);
    EXPECT_EQ(copy.GetNumPolygons(), 2);
    // Different pointers show that the polygons were copied too; sharing them would leave two
    // objects responsible for the same ones.
    EXPECT_NE(copy.GetPolygon(0), source.GetPolygon(0));
    double x, y, z, s;
    copy.GetPosition(&x, &y, &z);
    EXPECT_EQ(z, 3);
    copy.GetRotate(&x, &y, &z);
    EXPECT_EQ(y, 20);
    copy.GetScale(&s);
    EXPECT_EQ(s, 1.5);
    copy.SetPosition(0, 0, 0);
    source.GetPosition(&x, nullptr, nullptr);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(copy.Clone(nullptr), 0);
    EXPECT_EQ(copy.AddPolygon(nullptr), 0);
    // Polygons count from 0, so with two of them index 2 is just past the end. It also shows that
    // the refused null polygon left no entry.
    EXPECT_EQ(copy.GetPolygon(2), nullptr);
}

TEST_F(CObjectTest, ACardsCloneIsTheSameCardOnTheSameTable)
{
    MakeTable(1);
    // GetCardObj hands over a new object that the caller has to delete.
    std::unique_ptr<CObject> card(m_table->GetCardObj(1, 4, 0, 0, 1, 1));
    card->SetPosition(0.5, 0, 0.2);
    CObject clone;
    ASSERT_EQ(clone.Clone(card.get()), 1);
    EXPECT_EQ(clone.GetCardId(), card->GetCardId());
    // The scene pointer must come along, because GetClip needs it: the object without a scene
    // below gets 0.
    EXPECT_EQ(clone.GetScene(), m_table.get());
    CRect a, b;
    ASSERT_EQ(card->GetClip(&a), 1);
    ASSERT_EQ(clone.GetClip(&b), 1);
    EXPECT_TRUE(a.IsEqual(&b));
    CObject alone;
    EXPECT_EQ(alone.GetClip(&a), 0);
}

TEST_F(CObjectTest, OneSidedPolygonsShowOnlyTheirFront)
{
    struct TCase {
        const char* name;
        long oneSided;
        double turn;
        bool drawn;
        bool mirrored;
    };
    // Half a turn about y shows the back, where the texture's red left half appears on the right.
    // A one-sided polygon has to vanish there instead.
    const TCase cases[] = {
        { "front, two-sided", 0, 0, true, false },
        { "back, two-sided", 0, 180, true, true },
        { "front, one-sided", 1, 0, true, false },
        { "back, one-sided", 1, 180, false, false },
    };
    for (const TCase& c : cases) {
        // Fresh felt wipes out the previous case, whose pixels could otherwise pass for this
        // one's.
        m_screen->DrawBitmapScreen(m_felt.get(), 0, 0, 0, 0, -1, -1, 0, 0);
        CObject o;
        CPolygon* p = Facing(m_texture.get(), 1);
        p->SetOneSided(c.oneSided);
        o.AddPolygon(p);
        o.SetRotate(0, c.turn, 0);
        DrawScreen(&o);
        // The probes sit 20 pixels either side of the centre of the 200 pixel wide screen, one in
        // each half of the texture.
        const TRGBA left = Pixel(80, 100);
        const TRGBA right = Pixel(120, 100);
        if (!c.drawn) {
            EXPECT_LT(left.r, 100) << c.name;
            EXPECT_LT(right.b, 150) << c.name;
            continue;
        }
        EXPECT_GT(c.mirrored ? right.r : left.r, 180) << c.name;
        EXPECT_GT(c.mirrored ? left.b : right.b, 180) << c.name;
    }
}

TEST_F(CObjectTest, CutCornersLeaveTheCornerUndrawn)
{
    // The uncut round is the control: it shows that the same corner pixel is red when nothing is
    // cut away.
    for (const double cut : { 0.0, 0.3 }) {
        m_screen->DrawBitmapScreen(m_felt.get(), 0, 0, 0, 0, -1, -1, 0, 0);
        CObject o;
        CPolygon* p = Facing(m_texture.get(), 1);
        p->SetCornerCut(cut);
        o.AddPolygon(p);
        DrawScreen(&o);
        // Each cut corner becomes two points, so four corners give an outline of 8.
        ASSERT_EQ(p->OutlineCount(), cut > 0 ? 8 : 4);
        CRect r;
        p->ScreenBounds(&r);
        // One pixel inside the bounds' top left corner falls in the piece cut away, while the
        // middle of the left edge stays covered in both rounds.
        const TRGBA corner = Pixel(r.left + 1, r.top + 1);
        const TRGBA middle = Pixel(r.left + 1, (r.top + r.bottom) / 2);
        EXPECT_GT(middle.r, 180) << cut;
        if (cut > 0)
            EXPECT_LT(corner.r, 100) << cut;
        else
            EXPECT_GT(corner.r, 180) << cut;
    }
}

TEST_F(CObjectTest, TheFifthSwitchDrawsSolidsNearestLast)
{
    auto red = MakeBitmap(8, 8, TRGBA(220, 20, 20));
    auto blue = MakeBitmap(8, 8, TRGBA(20, 20, 220));
    for (const long solid : { 0L, 1L }) {
        m_screen->DrawBitmapScreen(m_felt.get(), 0, 0, 0, 0, -1, -1, 0, 0);
        m_scene->m_drawSwitch[kDrawSolid] = solid;
        // Two faces of a box, the near one (red) added first.
        CObject box;
        CPolygon* nearFace = Facing(red.get(), 1);
        CPolygon* farFace = Facing(blue.get(), 1);
        box.AddPolygon(nearFace);
        box.AddPolygon(farFace);
        // The faces are moved after they were added, so the new corners reach the box through the
        // same pointers. With the camera at z = -5 the red face is 4.5 away and the blue one 5.5,
        // and the blue corners run the other way round, so it faces backwards.
        nearFace->Set3D(-1, 1, -0.5, 1, 1, -0.5, 1, -1, -0.5, -1, -1, -0.5);
        farFace->Set3D(1, 1, 0.5, -1, 1, 0.5, -1, -1, 0.5, 1, -1, 0.5);
        DrawScreen(&box);
        const TRGBA c = Pixel(100, 100);
        if (solid)
            EXPECT_GT(c.r, 180) << "the near face, the far one facing away";
        else
            EXPECT_GT(c.b, 180) << "drawn in the order added";
    }
}

TEST_F(CObjectTest, AShadowIsSoftAtItsEdgeAndFullInside)
{
    SquareUnderTheLamp(0.001, 0.5);
    m_lamp.m_shadowSoftness = 3;
    shadow s;
    ASSERT_EQ(s.Calc(&m_square, &m_lamp, &m_eye), 1);
    m_screen->DrawBitmapScreen(m_felt.get(), 0, 0, 0, 0, -1, -1, 0, 0);
    ASSERT_EQ(s.DrawScreen(), 1);
    // Along a row through the middle: full darkness inside, then a
    // darkening that fades out over the soft edge to nothing.
    CRect r;
    ASSERT_EQ(s.GetBounds(&r), 1);
    std::vector<double> ratio;
    // The row starts in the middle of the shadow and ends two pixels past its bounds, so the last
    // ratio comes from untouched felt. Dividing by the felt at the same place cancels its pattern.
    for (long x = 100; x <= r.right + 2; ++x) {
        TRGBA was;
        m_felt->GetPixel(x, 100, &was);
        ratio.push_back(double(Pixel(x, 100).g) / was.g);
    }
    // An opacity of 0.5 leaves half the light. The margin of 0.02 allows for channels being whole
    // numbers.
    EXPECT_NEAR(ratio.front(), 0.5, 0.02);
    for (size_t i = 1; i < ratio.size(); ++i)
        EXPECT_GE(ratio[i], ratio[i - 1] - 0.02) << i;
    EXPECT_NEAR(ratio.back(), 1.0, 0.001);
    // Counts the pixels that are neither fully dark (about 0.5) nor untouched (1.0), so a hard
    // edge would fail here.
    long soft = 0;
    for (double v : ratio)
        soft += v > 0.53 && v < 0.97;
    EXPECT_GE(soft, 3);

    // Above the lamp: no shadow.
    m_square.ResetCoords();
    m_square.SetPosition(0, 150, 0);
    m_square.RotatePolygon();
    // The same shadow object is used again: a Calc that finds no shadow must also drop the earlier
    // one, or DrawScreen would still paint it.
    EXPECT_EQ(s.Calc(&m_square, &m_lamp, &m_eye), 0);
    EXPECT_EQ(s.DrawScreen(), 0);
}

TEST_F(CObjectTest, AShadowKeepsToTheClipAndToTheTable)
{
    SquareUnderTheLamp(0, 0.42);
    shadow s;
    ASSERT_EQ(s.Calc(&m_square, &m_lamp, &m_eye), 1);
    m_screen->DrawBitmapScreen(m_felt.get(), 0, 0, 0, 0, -1, -1, 0, 0);
    // Something that is not the table lies at (110, 100).
    m_screen->FillRect(108, 98, 5, 5, TRGBA(250, 250, 250));
    // The right edge of the clip counts as inside, so column 119 may be darkened and column 125
    // may not.
    m_screen->SetClip(0, 0, 119, 199);
    // Given the felt as background, the shadow leaves alone pixels that no longer match it, such
    // as the white block.
    s.SetBackground(m_felt.get());
    s.DrawScreen();
    m_screen->SetClip(0, 0, 199, 199);
    TRGBA was;
    m_felt->GetPixel(90, 100, &was);
    EXPECT_LT(Pixel(90, 100).g, was.g);
    EXPECT_EQ(Pixel(110, 100), TRGBA(250, 250, 250, 0));
    m_felt->GetPixel(125, 100, &was);
    EXPECT_EQ(Pixel(125, 100), TRGBA(was.r, was.g, was.b, 0));
}

TEST_F(CObjectTest, ShadowsDarkenEachChannelOfA565Screen)
{
    SVmode mode {};
    mode.width = 64;
    mode.height = 64;
    // 64 pixels of 2 bytes each make a row of 128 bytes.
    mode.pitch = 128;
    mode.bytesPerPixel = 2;
    mode.depth = 16;
    mode.redBits = 5, mode.greenBits = 6, mode.blueBits = 5;
    mode.redShift = 11, mode.greenShift = 5, mode.blueShift = 0;
    mode.windowKind = kModeWindow;
    CMemScreen& s = MakeScreenMode(mode);
    // 248 is 31 * 8 and 252 is 63 * 4, so every channel starts at its 5-6-5 maximum.
    s.FillRect(0, 0, 64, 64, TRGBA(248, 252, 248));
    SquareUnderTheLamp(0, 0.5);
    shadow sh;
    ASSERT_EQ(sh.Calc(&m_square, &m_lamp, &m_eye), 1);
    sh.DrawScreen();
    // The middle pixel lies 32 * 128 + 32 * 2 = 4160 bytes in, stored low byte first.
    const uint8_t* p = s.LockScreenBuffer() + 32 * mode.pitch + 32 * 2;
    const uint16_t v = static_cast<uint16_t>(p[0] | (p[1] << 8));
    // Halving 31, 63 and 31 gives 15.5, 31.5 and 15.5, rounded down. Darkening the 16-bit value as
    // a whole would let bits of one channel run into the next.
    EXPECT_EQ(v >> 11, 15);
    EXPECT_EQ((v >> 5) & 63, 31);
    EXPECT_EQ(v & 31, 15);
}
