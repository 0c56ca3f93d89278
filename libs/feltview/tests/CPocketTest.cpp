// Pockets: piles of card ids with their objects, where a new card lies,
// numbered move lists, clip rectangles, binding, and drawing around cards
// that still move.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FeltTestSupport.h"
#include "corekit/SGlobals.h"
#include "feltview/C3DMove.h"
#include "feltview/C3DMoveList.h"
#include "feltview/CObject.h"
#include "feltview/CPocket.h"

// Checks a pocket as a pile of numbered cards that depends on a card table for placing, clipping
// and drawing. Most tests use the table's first pocket: DealTo builds move lists, AddMove gives
// them to the pocket, and a card added later lies where the list of its place ends. Cards count
// from 1, bottom to top, while move lists count from 0. The fixture owns the moves and lists and
// the pocket merely points at them, so they have to live as long as it uses them. Further tests
// bind a free-standing pocket and take its table away.
class CPocketTest : public CFeltTest {
protected:
    void SetUp() override
    {
        CFeltTest::SetUp();
        MakeStandardTable(3);
        // The pocket belongs to the table, so the fixture does not delete it.
        m_pocket = m_table->GetPocket(0);
    }
    void TearDown() override
    {
        // Lists go before the moves they point at.
        m_lists.clear();
        m_moves.clear();
        CFeltTest::TearDown();
    }
    // A list whose one move puts a card face up at (x, 0, z).
    C3DMoveList* DealTo(double x, double z, long frames = 3)
    {
        m_moves.push_back(std::make_unique<C3DMove>());
        C3DMove* m = m_moves.back().get();
        // The move names no object of its own; the card is given when StartAnim plays the list.
        m->Init(nullptr, frames);
        // The four values are the start, the offset of the first curve handle from it, the end,
        // and the offset of the second handle from that. With both offsets 0 the move starts and
        // ends gently.
        m->SetX(2, 0, x, 0);
        m->SetY(0.5, 0, 0, 0);
        m->SetZ(2, 0, z, 0);
        m->SetRotX(-30, 0, -90, 0);
        m->SetRotY(0, 0, 0, 0);
        m->SetRotZ(0, 0, 0, 0);
        m_lists.push_back(std::make_unique<C3DMoveList>());
        m_lists.back()->Init(1, 1);
        m_lists.back()->AddMove(m);
        return m_lists.back().get();
    }
    std::vector<long> Ids(CPocket* p) const
    {
        // Reads through GetCard, so the order checked is the one callers see, from the bottom card
        // to the top one.
        std::vector<long> ids;
        for (long n = 1; n <= p->GetNumCards(); ++n)
            ids.push_back(p->GetCard(n));
        return ids;
    }

    CPocket* m_pocket = nullptr;
    std::vector<std::unique_ptr<C3DMove>> m_moves;
    std::vector<std::unique_ptr<C3DMoveList>> m_lists;
};

TEST_F(CPocketTest, HoldsAPileOfCardIds)
{
    // An empty pocket answers -1, a value that no card id may use.
    EXPECT_EQ(m_pocket->GetCard(), -1);
    EXPECT_EQ(m_pocket->GetNumCards(), 0);
    for (const long id : { 5L, 17L, kHiddenCard, 51L })
        ASSERT_EQ(m_pocket->AddCard(id), 1);
    EXPECT_EQ(Ids(m_pocket), (std::vector<long> { 5, 17, kHiddenCard, 51 }));
    EXPECT_EQ(m_pocket->GetCard(), 51);
    // Places run from 1 to 4 here, so 0 and 5 lie just outside. The L matters for 0: a plain 0
    // could also convert to the overload that takes a pointer.
    EXPECT_EQ(m_pocket->GetCard(0L), -1);
    EXPECT_EQ(m_pocket->GetCard(5L), -1);

    // A hidden card turned: same place, new id.
    CObject* third = nullptr;
    ASSERT_EQ(m_pocket->GetCard(&third, 3), 1);
    // ChangeCard must keep the object and change its id, so pointers held elsewhere stay good.
    ASSERT_EQ(m_pocket->ChangeCard(3, 30), 1);
    CObject* same = nullptr;
    m_pocket->GetCard(&same, 3);
    EXPECT_EQ(same, third);
    EXPECT_EQ(third->GetCardId(), 30);
    EXPECT_EQ(m_pocket->ChangeCard(0, 1), 0);
    EXPECT_EQ(m_pocket->ChangeCard(5, 1), 0);

    // Taking out the second card closes the gap: 30 moves from place 3 to place 2.
    ASSERT_EQ(m_pocket->RemoveCard(2), 1);
    EXPECT_EQ(Ids(m_pocket), (std::vector<long> { 5, 30, 51 }));
    // Without a place the top card goes, here 51.
    ASSERT_EQ(m_pocket->RemoveCard(), 1);
    EXPECT_EQ(Ids(m_pocket), (std::vector<long> { 5, 30 }));
    EXPECT_EQ(m_pocket->RemoveCard(7), 0);
    CObject* top = nullptr;
    ASSERT_EQ(m_pocket->GetCard(&top), 1);
    EXPECT_EQ(top->GetCardId(), 30);
    ASSERT_EQ(m_pocket->RemoveCards(), 1);
    EXPECT_EQ(m_pocket->GetCard(), -1);
    EXPECT_EQ(m_pocket->RemoveCard(), 0);
    // On failure the pointer is set to null, so it no longer shows the card fetched earlier.
    EXPECT_EQ(m_pocket->GetCard(&top), 0);
    EXPECT_EQ(top, nullptr);
}

TEST_F(CPocketTest, ANewCardLiesWhereItsListEnds)
{
    // The list's number picks the card: list 0 places card 1 and list 1 places card 2.
    m_pocket->AddMove(DealTo(-1, 0.2));
    m_pocket->AddMove(DealTo(-0.6, 0.25));
    m_pocket->AddCard(3);
    m_pocket->AddCard(4);
    m_pocket->AddCard(5);
    CObject* o = nullptr;
    m_pocket->GetCard(&o, 1);
    EXPECT_EQ(o->Position().x, -1);
    EXPECT_EQ(o->Rotate().x, -90);
    m_pocket->GetCard(&o, 2);
    EXPECT_EQ(o->Position().x, -0.6);
    EXPECT_EQ(o->Position().z, 0.25);
    // No third list: on the card below.
    m_pocket->GetCard(&o, 3);
    EXPECT_EQ(o->Position().x, -0.6);
    // An empty pocket without lists: face up at the origin.
    CPocket* other = m_table->GetPocket(1);
    other->AddCard(7);
    other->GetCard(&o);
    EXPECT_EQ(o->Position().x, 0);
    EXPECT_EQ(o->Rotate().x, -90);
}

TEST_F(CPocketTest, MoveListsAreNumberedInTheOrderAdded)
{
    C3DMoveList* a = DealTo(0, 0);
    C3DMoveList* b = DealTo(1, 0);
    EXPECT_EQ(m_pocket->AddMove(a), 0);
    EXPECT_EQ(m_pocket->AddMove(b), 1);
    // Zero is also the number of the first list, so it is GetMove(2) that shows that null was not
    // added.
    EXPECT_EQ(m_pocket->AddMove(nullptr), 0);
    EXPECT_EQ(m_pocket->GetMove(0), a);
    EXPECT_EQ(m_pocket->GetMove(1), b);
    EXPECT_EQ(m_pocket->GetMove(2), nullptr);
    EXPECT_EQ(m_pocket->GetMove(-1), nullptr);
    ASSERT_EQ(m_pocket->RemoveMoves(), 1);
    EXPECT_EQ(m_pocket->GetMove(0), nullptr);
    // The lists stay their maker's.
    EXPECT_EQ(a->GetNumMoves(), 1);
}

TEST_F(CPocketTest, ClipsHoldTheCardsAndTheirShadows)
{
    m_pocket->AddMove(DealTo(-1, 0.3));
    m_pocket->AddMove(DealTo(-0.5, 0.3));
    m_pocket->AddCard(1);
    m_pocket->AddCard(2);
    CRect first, second, total, none;
    ASSERT_EQ(m_pocket->GetClip(1, &first), 1);
    ASSERT_EQ(m_pocket->GetClip(2, &second), 1);
    ASSERT_EQ(m_pocket->GetTotalClip(&total), 1);
    EXPECT_EQ(m_pocket->GetClip(3, &none), 0);
    // A failed GetClip leaves an empty rectangle, with left beyond right.
    EXPECT_GT(none.left, none.right);
    // The total is the smallest rectangle around both card clips.
    EXPECT_EQ(total.left, std::min(first.left, second.left));
    EXPECT_EQ(total.right, std::max(first.right, second.right));
    EXPECT_EQ(total.top, std::min(first.top, second.top));
    EXPECT_EQ(total.bottom, std::max(first.bottom, second.bottom));
    EXPECT_LT(first.left, second.left);

    // The clip is where the card is drawn: every pixel that drawing the
    // pocket changes lies inside the total clip.
    CMemScreen& s = *m_screen;
    const SVmode& m = *s.GetActiveMode();
    // A copy of the persistent picture, taken before drawing so that changed pixels can be told
    // from felt.
    const std::vector<uint8_t> before(s.m_persistent->data, s.m_persistent->data + m.pitch * m.height);
    m_table->DrawPocket(0, 0);
    long outside = 0, inside = 0;
    for (long y = 0; y < m.height; ++y)
        for (long x = 0; x < m.width; ++x) {
            // Rows are pitch bytes apart and a pixel takes 3 bytes on this screen.
            const long i = y * m.pitch + 3 * x;
            if (std::equal(before.begin() + i, before.begin() + i + 3, s.m_persistent->data + i))
                continue;
            (total.IsPntInRect(x, y) ? inside : outside)++;
        }
    // Without this lower limit the test would also pass if nothing had been drawn.
    EXPECT_GT(inside, 1000);
    EXPECT_EQ(outside, 0);

    // Lifted towards the lamp, the shadow falls farther: the clip grows.
    CObject* o = nullptr;
    m_pocket->GetCard(&o, 1);
    o->SetPosition(-1, 0.8, 0.3);
    CRect lifted;
    m_pocket->GetClip(1, &lifted);
    EXPECT_GT(lifted.Width() * lifted.Height(), first.Width() * first.Height());
    EXPECT_EQ(CPocket().GetTotalClip(&none), 0);
}

TEST_F(CPocketTest, APocketMustBeBoundBeforeItTakesCards)
{
    // This pocket is not one of the table's, so it starts without a table and needs SetCardTable.
    CPocket own;
    EXPECT_EQ(own.AddCard(3), 0);
    EXPECT_STRNE(glb->error.GetError(nullptr), "");
    EXPECT_EQ(own.Redraw(), 0);
    ASSERT_EQ(own.SetCardTable(m_table.get()), 1);
    ASSERT_EQ(own.AddCard(3), 1);
    CRect r;
    EXPECT_EQ(own.GetClip(1, &r), 1);
    EXPECT_EQ(own.Redraw(), 1);
    // The table going away unbinds it; its cards stay its own.
    m_table->Exit();
    EXPECT_EQ(own.GetCardTable(), nullptr);
    EXPECT_EQ(own.GetNumCards(), 1);
    // After the table's Exit the pocket is back to its unbound state: it keeps its card, but
    // adding and clipping fail again.
    EXPECT_EQ(own.AddCard(4), 0);
    EXPECT_EQ(own.GetClip(1, &r), 0);
}

TEST_F(CPocketTest, APocketOutlivingItsTableLetsGoOfIt)
{
    auto own = std::make_unique<CPocket>();
    own->SetCardTable(m_table.get());
    own->AddCard(8);
    // The table is destroyed first and has to clear the pocket's pointer to it; otherwise the
    // pocket's own destruction below would work with a dead table.
    m_table.reset();
    EXPECT_EQ(own->GetCardTable(), nullptr);
    own.reset();
}

TEST_F(CPocketTest, DrawingLeavesOutACardThatStillMoves)
{
    m_pocket->AddMove(DealTo(0, 0.3, 6));
    m_pocket->AddCard(12);
    CObject* o = nullptr;
    m_pocket->GetCard(&o);
    m_table->StartAnim(m_pocket->GetMove(0), o);
    // One pass plays one frame of six, so the card is still on its way when the pocket is drawn.
    Pass();
    m_table->Handler();
    CMemScreen& s = *m_screen;
    const SVmode& m = *s.GetActiveMode();
    // Taken after the handler has run, so any difference can come from DrawPocket alone.
    const std::vector<uint8_t> before(s.m_persistent->data, s.m_persistent->data + m.pitch * m.height);
    // Leaving out a moving card still counts as success; 0 is for a pocket or card that does not
    // exist, as below.
    ASSERT_EQ(m_table->DrawPocket(0, 0), 1);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), s.m_persistent->data));
    EXPECT_EQ(m_table->DrawPocket(9, 0), 0);
    EXPECT_EQ(m_table->DrawCard(0, 2, 0), 0);
}
