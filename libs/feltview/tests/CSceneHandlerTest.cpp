// The scene playing moves: frame by frame on the fake clock (straight and
// eased), slow passes, lists in sequence and together, DrawLastFrame against
// the last frame of StartAnim, landing and the switches that keep a card on
// the screen, what an idle scene draws, and objects that go away mid-move.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FeltTestSupport.h"
#include "corekit/SGlobals.h"
#include "feltview/C3DMove.h"
#include "feltview/C3DMoveList.h"
#include "feltview/CObject.h"

// Plays moves on a card table and checks where the objects stand and what reaches the screen. A
// test builds moves, puts them in a list and hands the list to StartAnim; each Frame then lets
// ticks pass and runs the handler, which advances the objects and draws them. IsAnyPolyAnim tells
// whether something is still moving. An ended move is normally painted into the persistent
// picture, while two of the draw switches keep it on the screen alone. Lists hold plain pointers
// to their moves, and the fixture owns objects, moves and lists until TearDown.
class CSceneHandlerTest : public CFeltTest {
protected:
    void SetUp() override
    {
        CFeltTest::SetUp();
        MakeStandardTable(1);
    }
    void TearDown() override
    {
        // Objects go first, while the scene they may still be moving in exists, then the lists,
        // then the moves those lists point at.
        m_objects.clear();
        m_lists.clear();
        m_moves.clear();
        CFeltTest::TearDown();
    }
    CObject* Card(long row = 0, long column = 0)
    {
        // The table makes the card and the caller owns it, so it is stored here and a plain
        // pointer is lent to the test.
        m_objects.emplace_back(m_table->GetCardObj(row, column, 0, 0, 1, 1));
        return m_objects.back().get();
    }
    C3DMove* Move(long frames)
    {
        m_moves.push_back(std::make_unique<C3DMove>());
        // No object is named, so the one passed to StartAnim moves. Axes that a test does not set
        // are left as they are.
        m_moves.back()->Init(nullptr, frames);
        return m_moves.back().get();
    }
    C3DMoveList* List(std::initializer_list<C3DMove*> moves, long replay = 1, long sequence = 1)
    {
        m_lists.push_back(std::make_unique<C3DMoveList>());
        // With replay 0 a move that has played is not played again. With sequence 0 the moves run
        // side by side instead of one after another.
        m_lists.back()->Init(replay, sequence);
        for (C3DMove* m : moves)
            m_lists.back()->AddMove(m);
        return m_lists.back().get();
    }
    // A slide along x lying face up at the table's height.
    C3DMove* Slide(double from, double to, long frames, bool straight)
    {
        C3DMove* m = Move(frames);
        // Handles a third of the way in from each end make the curve run at even speed: from 0 to
        // 2 they lie at 0.67 and 1.33. With handles of 0 the curve eases in and out.
        const double bend = straight ? (to - from) / 3 : 0;
        m->SetX(from, bend, to, -bend);
        m->SetY(0, 0, 0, 0);
        m->SetZ(0.5, 0, 0.5, 0);
        m->SetRotX(-90, 0, -90, 0);
        return m;
    }
    double X(const CObject* o) const { return o->Position().x; }
    // A pass of the game's loop: time passes, the frame is presented and
    // restored, then the game runs the card table's handler.
    void Frame(long ticks = 1)
    {
        Pass(ticks);
        m_table->Handler();
    }
    std::vector<std::unique_ptr<CObject>> m_objects;
    std::vector<std::unique_ptr<C3DMove>> m_moves;
    std::vector<std::unique_ptr<C3DMoveList>> m_lists;
};

TEST_F(CSceneHandlerTest, MovesFrameByFrameOnTheFakeClock)
{
    struct TCase {
        const char* name;
        bool straight;
        double x[4];
    };
    // At a quarter of the way the eased curve gives 3/16 - 2/64 = 0.15625, times 2 is 0.3125; the
    // straight one gives 2/4 = 0.5.
    const TCase cases[] = {
        { "straight", true, { 0.5, 1.0, 1.5, 2.0 } },
        // 3t^2 - 2t^3 of 2.
        { "eased", false, { 0.3125, 1.0, 1.6875, 2.0 } },
    };
    for (const TCase& c : cases) {
        CObject* card = Card();
        ASSERT_EQ(m_table->StartAnim(List({ Slide(0, 2, 4, c.straight) }), card), 1);
        EXPECT_EQ(m_table->IsAnyPolyAnim(), 1);
        for (int f = 0; f < 4; ++f) {
            Frame();
            EXPECT_NEAR(X(card), c.x[f], 1e-12) << c.name << " frame " << f + 1;
            // The scene turns idle in the same handler call that reaches the fourth frame, not one
            // call later.
            EXPECT_EQ(m_table->IsAnyPolyAnim(), f < 3 ? 1 : 0) << c.name << " frame " << f + 1;
        }
        // Empties the scene before the next case; the earlier card itself lives on in the fixture.
        m_table->RemoveAllPolygons();
    }
}

TEST_F(CSceneHandlerTest, ASlowPassMovesByTheTicksThatPassed)
{
    CObject* card = Card();
    m_table->StartAnim(List({ Slide(0, 2, 8, true) }), card);
    // Two units over 8 frames are 0.25 a tick, so 3 ticks reach 0.75 and a fourth reaches 1.0.
    Frame(3);
    EXPECT_NEAR(X(card), 0.75, 1e-12);
    Frame(1);
    EXPECT_NEAR(X(card), 1.0, 1e-12);
    // More ticks than frames left: the end, exactly.
    Frame(12);
    EXPECT_EQ(X(card), 2.0);
    EXPECT_EQ(m_table->IsAnyPolyAnim(), 0);
}

TEST_F(CSceneHandlerTest, HandlerCalledOverAndOverInOnePassComesToTheEnd)
{
    CObject* card = Card();
    m_table->StartAnim(List({ Slide(0, 2, 30, true) }), card);
    // With no ticks passed, each handler call must still advance one frame; otherwise a loop that
    // waits for the end without presenting would hang.
    glb->updateTicks = 0;
    int calls = 0;
    // The limit turns a move that does not end into a failed test instead of an endless loop.
    while (m_table->IsAnyPolyAnim() && calls < 1000) {
        m_table->Handler();
        ++calls;
    }
    EXPECT_EQ(calls, 30);
    EXPECT_EQ(X(card), 2.0);
}

TEST_F(CSceneHandlerTest, AListInSequencePlaysOneMoveAfterTheOther)
{
    CObject* card = Card();
    C3DMove* lift = Move(2);
    lift->SetY(0, 0, 1, 0);
    C3DMove* slide = Move(3);
    // Handles of a third of 3 make this slide run evenly, one unit a frame.
    slide->SetX(0, 1, 3, -1);
    m_table->StartAnim(List({ lift, slide }), card);
    Frame();
    Frame();
    EXPECT_EQ(card->Position().y, 1.0);
    // The two frames so far belong to the lift, so x has not moved yet.
    EXPECT_EQ(X(card), 0.0);
    Frame();
    EXPECT_NEAR(X(card), 1.0, 1e-12);
    // The second move leaves y where the first put it.
    EXPECT_EQ(card->Position().y, 1.0);
    Frame(2);
    EXPECT_EQ(X(card), 3.0);
    EXPECT_EQ(m_table->IsAnyPolyAnim(), 0);
}

TEST_F(CSceneHandlerTest, AListPlayedTogetherMovesEachMovesOwnObject)
{
    CObject* a = Card(0, 1);
    CObject* b = Card(0, 2);
    C3DMove* ma = Move(2);
    // A second Init names the object, replacing the null that Move passed.
    ma->Init(a, 2);
    ma->SetX(0, 0, 1, 0);
    C3DMove* mb = Move(4);
    mb->Init(b, 4);
    mb->SetX(0, 0, -1, 0);
    // No common object is needed here, because each move brings its own.
    ASSERT_EQ(m_table->StartAnim(List({ ma, mb }, 1, 0), nullptr), 1);
    Frame(2);
    EXPECT_EQ(X(a), 1.0);
    // Halfway through 4 frames the eased curve is at exactly one half, hence -0.5. The scene stays
    // busy until the longer move has ended.
    EXPECT_EQ(X(b), -0.5);
    EXPECT_EQ(m_table->IsAnyPolyAnim(), 1);
    Frame(2);
    EXPECT_EQ(X(b), -1.0);
    EXPECT_EQ(m_table->IsAnyPolyAnim(), 0);
}

TEST_F(CSceneHandlerTest, AScratchListPlaysTheMoveJustAdded)
{
    CObject* card = Card();
    // Replay is 0, so the list can be filled again and again while its old moves stay in it.
    C3DMoveList* scratch = List({}, 0, 1);
    scratch->AddMove(Slide(0, 1, 2, true));
    ASSERT_EQ(m_table->StartAnim(scratch, card), 1);
    Frame(2);
    // The new slide is at 0 after one of its two frames. Playing the first move again would put
    // the card at 0.5.
    scratch->AddMove(Slide(1, -1, 2, true));
    scratch->First();
    ASSERT_EQ(m_table->StartAnim(scratch, card), 1);
    Frame();
    // Only the new move plays: from 1 towards -1.
    EXPECT_NEAR(X(card), 0.0, 1e-12);
    Frame();
    // Both moves are used up, so there is nothing left to start.
    EXPECT_EQ(m_table->StartAnim(scratch, card), 0);
}

TEST_F(CSceneHandlerTest, DrawLastFrameEqualsTheLastFrameOfStartAnim)
{
    // Curved on three axes and turned on two, so that a small difference between the two ways of
    // reaching the end would show in the pixels.
    C3DMove* toss = Move(9);
    toss->SetX(1.5, -0.3, -0.4, 0);
    toss->SetY(0.4, 0.5, 0, 0.2);
    toss->SetZ(1.5, 0, 0.3, 0.05);
    toss->SetRotX(-30, 0, -90, 0);
    toss->SetRotZ(40, 0, 12, 0);
    C3DMoveList* list = List({ toss });
    CMemScreen& s = *m_screen;
    const long bytes = s.GetActiveMode()->pitch * s.GetActiveMode()->height;
    // Both helpers return copies, so later drawing cannot change what was recorded.
    auto persistent = [&] { return std::vector<uint8_t>(s.m_persistent->data, s.m_persistent->data + bytes); };
    auto screen = [&] { return std::vector<uint8_t>(s.LockScreenBuffer(), s.LockScreenBuffer() + bytes); };
    const std::vector<uint8_t> felt = persistent();

    CObject* played = Card(2, 11);
    m_table->StartAnim(list, played);
    while (m_table->IsAnyPolyAnim())
        Frame();
    // One more pass presents the landed card before the screen is recorded.
    Pass();
    const std::vector<uint8_t> playedLayer = persistent();
    const std::vector<uint8_t> playedScreen = screen();
    // Makes sure the card did leave a mark; otherwise two untouched tables would compare equal.
    EXPECT_NE(playedLayer, felt);

    // The same table again, the card put at its end at once.
    RestoreFelt();
    Pass();
    // The comparison is fair only if the second run starts from the same felt as the first.
    ASSERT_EQ(persistent(), felt);
    CObject* placed = Card(2, 11);
    ASSERT_EQ(m_table->DrawLastFrame(list, placed), 1);
    EXPECT_EQ(m_table->IsAnyPolyAnim(), 0);
    Pass();
    EXPECT_TRUE(persistent() == playedLayer);
    EXPECT_TRUE(screen() == playedScreen);
    EXPECT_EQ(placed->Position().x, played->Position().x);
    EXPECT_EQ(placed->Rotate().z, played->Rotate().z);
}

TEST_F(CSceneHandlerTest, AnEndedMoveLandsInThePersistentPicture)
{
    CObject* card = Card(3, 0);
    m_table->StartAnim(List({ Slide(-1, 0, 3, false) }), card);
    long x = 0, y = 0;
    // Finds the pixel where the slide will end, which is the spot checked from here on.
    ScreenPoint(0, 0, 0.5, &x, &y);
    Frame();
    Frame();
    EXPECT_TRUE(IsFelt(PersistentPixel(x, y)));
    Frame();
    // Landed: in the persistent picture and on the screen at once.
    EXPECT_FALSE(IsFelt(PersistentPixel(x, y)));
    EXPECT_FALSE(IsFelt(Pixel(x, y)));
    // The card is now part of the persistent picture, so taking it out of the scene does not make
    // it disappear.
    m_table->RemoveAllPolygons();
    Pass();
    EXPECT_FALSE(IsFelt(Pixel(x, y)));
}

TEST_F(CSceneHandlerTest, TheThirdAndFourthSwitchesKeepAnEndedMoveOnTheScreen)
{
    // Each switch is tried alone and must have the same effect by itself.
    for (const int sw : { kDrawOverlay, kDrawTransient }) {
        m_table->m_drawSwitch[sw] = 1;
        CObject* card = Card(3, 0);
        m_table->StartAnim(List({ Slide(-1, 0, 2, false) }), card);
        long x = 0, y = 0;
        ScreenPoint(0, 0, 0.5, &x, &y);
        Frame();
        Frame();
        EXPECT_EQ(m_table->IsAnyPolyAnim(), 0);
        // The persistent picture stays felt although the move has ended, so the card is on the
        // screen just because the scene keeps drawing it.
        EXPECT_TRUE(IsFelt(PersistentPixel(x, y))) << sw;
        EXPECT_FALSE(IsFelt(Pixel(x, y))) << sw;
        // Still drawn at every pass while the handler runs...
        Frame();
        EXPECT_FALSE(IsFelt(Pixel(x, y))) << sw;
        // ...and gone once the polygons are removed.
        m_table->RemoveAllPolygons();
        Frame();
        EXPECT_TRUE(IsFelt(Pixel(x, y))) << sw;
        m_table->m_drawSwitch[sw] = 0;
        // DrawLastFrame keeps it on the screen the same way.
        m_table->m_drawSwitch[sw] = 1;
        ASSERT_EQ(m_table->DrawLastFrame(List({ Slide(-1, 0, 2, false) }), card), 1);
        Frame();
        EXPECT_FALSE(IsFelt(Pixel(x, y))) << sw;
        EXPECT_TRUE(IsFelt(PersistentPixel(x, y))) << sw;
        m_table->RemoveAllPolygons();
        m_table->m_drawSwitch[sw] = 0;
        // A last pass restores the screen, so the next switch starts without this card.
        Pass();
    }
}

TEST_F(CSceneHandlerTest, OnlyWhatMovesIsDrawnAndAnIdleSceneDrawsNothing)
{
    CObject* card = Card();
    m_table->StartAnim(List({ Slide(-1, 1, 6, true) }), card);
    CMemScreen& s = *m_screen;
    // Five of the six frames, so the card is still moving at every check.
    for (int f = 0; f < 5; ++f) {
        Pass();
        // Pass leaves the page's list of areas empty, so the entries found after the handler are
        // its own.
        ASSERT_EQ(s.m_clearCount[s.m_page], 0);
        m_table->Handler();
        CRect clip;
        ASSERT_EQ(card->GetClip(&clip), 1);
        ASSERT_GT(s.m_clearCount[s.m_page], 0);
        for (int i = 0; i < s.m_clearCount[s.m_page]; ++i) {
            const CRect& r = s.m_clearAreas[s.m_page][i];
            if (r.right < 0)
                continue; // merged into a later entry
            // Each area may go past the card's clip by at most 2 pixels; redrawing much more would
            // fail here.
            EXPECT_GE(r.left, clip.left - 2) << f;
            EXPECT_LE(r.right, clip.right + 2) << f;
            EXPECT_GE(r.top, clip.top - 2) << f;
            EXPECT_LE(r.bottom, clip.bottom + 2) << f;
        }
    }
    Frame();
    m_table->RemoveAllPolygons();
    Pass();
    // Counted after the pass, so that the handler alone is measured: with nothing in the scene it
    // must add no area to either list.
    const int persistentAfter = s.m_persistentCount[s.m_page];
    m_table->Handler();
    EXPECT_EQ(s.m_clearCount[s.m_page], 0);
    EXPECT_EQ(s.m_persistentCount[s.m_page], persistentAfter);
}

TEST_F(CSceneHandlerTest, AnObjectDeletedWhileMovingLeavesTheScene)
{
    CObject* card = Card();
    m_table->StartAnim(List({ Slide(0, 2, 10, true) }), card);
    Frame();
    // Deleting the card has to take it out of the scene. The frame that follows would otherwise
    // work on a dead object.
    m_objects.clear();
    EXPECT_EQ(m_table->IsAnyPolyAnim(), 0);
    Frame();
}

TEST_F(CSceneHandlerTest, RemoveAllPolygonsStopsAMoveWhereItStands)
{
    CObject* card = Card();
    m_table->StartAnim(List({ Slide(0, 2, 4, true) }), card);
    Frame();
    m_table->RemoveAllPolygons();
    EXPECT_EQ(m_table->IsAnyPolyAnim(), 0);
    Frame();
    // One frame of four gives 0.5. Removal neither jumps to the end nor lets the next frame move
    // the card on.
    EXPECT_NEAR(X(card), 0.5, 1e-12);
}

TEST_F(CSceneHandlerTest, StartingNothingIsRefused)
{
    CObject* card = Card();
    EXPECT_EQ(m_table->StartAnim(nullptr, card), 0);
    EXPECT_EQ(m_table->StartAnim(List({ Slide(0, 1, 2, true) }), nullptr), 0);
    EXPECT_EQ(m_table->StartAnim(List({}), card), 0);
    // The refusal also leaves an error text for the caller to read.
    EXPECT_STRNE(glb->error.GetError(nullptr), "");
    EXPECT_EQ(m_table->DrawLastFrame(List({}), card), 0);
    // None of the refused calls may leave a half-started move behind.
    EXPECT_EQ(m_table->IsAnyPolyAnim(), 0);
}

TEST_F(CSceneHandlerTest, StartingAgainReplacesTheRunningMove)
{
    CObject* card = Card();
    C3DMoveList* there = List({ Slide(0, 2, 4, true) });
    C3DMoveList* back = List({ Slide(2, -2, 2, true) });
    m_table->StartAnim(there, card);
    Frame();
    // The new list begins at its own start, 2, and not at the 0.5 the card has reached: after one
    // frame of two it stands at 0, after the second at -2. The four-frame move must be dropped, or
    // the scene would still be busy at the end.
    m_table->StartAnim(back, card);
    Frame();
    EXPECT_NEAR(X(card), 0.0, 1e-12);
    Frame();
    EXPECT_EQ(X(card), -2.0);
    EXPECT_EQ(m_table->IsAnyPolyAnim(), 0);
}
