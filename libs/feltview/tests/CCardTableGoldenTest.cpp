// The look of the card table: a hand dealt the way the card games deal it
// (moves from the shoe, played frame by frame), five cards face up and one
// face down, with their shadows, at 16 and 24 bits, against golden
// pictures that were looked at before they were kept.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FeltTestSupport.h"
#include "feltview/C3DMove.h"
#include "feltview/C3DMoveList.h"
#include "feltview/CObject.h"
#include "feltview/CPocket.h"

namespace {

struct TDeal {
    std::vector<std::unique_ptr<C3DMove>> moves;
    std::vector<std::unique_ptr<C3DMoveList>> lists;

    // A list that throws a card from the shoe to (x, z) turned by rz, face
    // up or down, in an arc.
    C3DMoveList* Throw(double x, double z, double rz, bool faceUp, long frames)
    {
        moves.push_back(std::make_unique<C3DMove>());
        C3DMove* m = moves.back().get();
        m->Init(nullptr, frames);
        m->SetX(2.4, -0.4, x, 0);
        m->SetY(0.5, 0.6, 0, 0.4);
        m->SetZ(2.2, 0, z, 0.1);
        m->SetRotX(-40, 0, faceUp ? -90 : 90, 0);
        m->SetRotY(0, 0, 0, 0);
        m->SetRotZ(30, 0, rz, 0);
        lists.push_back(std::make_unique<C3DMoveList>());
        lists.back()->Init(1, 1);
        lists.back()->AddMove(m);
        return lists.back().get();
    }
};

} // namespace

class CCardTableGoldenTest : public CFeltTest, public ::testing::WithParamInterface<long> {
protected:
    // The scene the golden pictures show.
    void Deal()
    {
        MakeTableScreen(320, 200, GetParam());
        MakeTable(2, 64, 90);
        m_table->GetActiveCamera()->SetPosition(0.1, 2.3, -1.75);
        m_table->GetActiveCamera()->SetRotate(52, 0, 0);
        m_table->m_light.SetPosition(-3, 8, 2.5, -0.12);
        CPocket* hand = m_table->GetPocket(0);
        CPocket* dealer = m_table->GetPocket(1);
        for (long k = 0; k < 5; ++k)
            hand->AddMove(m_deal.Throw(-0.95 + 0.36 * k, -0.05 + 0.03 * (k - 2) * (k - 2), 8.0 - 4.0 * k, true, 12));
        dealer->AddMove(m_deal.Throw(0.95, 1.05, -6, false, 12));
        // Ace of spades, king of hearts, ten of diamonds, seven of clubs,
        // queen of spades; the dealer's card face down.
        const long cards[5] = { 39, 38, 22, 6, 50 };
        for (long k = 0; k < 5; ++k) {
            ASSERT_EQ(hand->AddCard(cards[k]), 1);
            CObject* object = nullptr;
            ASSERT_EQ(hand->GetCard(&object), 1);
            ASSERT_EQ(m_table->StartAnim(hand->GetMove(k), object), 1);
            PlayToTheEnd();
        }
        ASSERT_EQ(dealer->AddCard(kHiddenCard), 1);
        CObject* hidden = nullptr;
        dealer->GetCard(&hidden);
        ASSERT_EQ(m_table->StartAnim(dealer->GetMove(0), hidden), 1);
        PlayToTheEnd();
        // The frame after the last landing shows the persistent picture.
        Pass();
    }
    void PlayToTheEnd()
    {
        for (int pass = 0; pass < 100 && m_table->IsAnyPolyAnim(); ++pass) {
            m_table->Handler();
            Pass();
        }
        m_table->RemoveAllPolygons();
    }

    TDeal m_deal;
};

TEST_P(CCardTableGoldenTest, ADealtHandLooksLikeTheGolden)
{
    Deal();
    EXPECT_EQ(CompareGolden(*m_screen, "dealt_hand_" + std::to_string(GetParam())), "");
}

INSTANTIATE_TEST_SUITE_P(Depths, CCardTableGoldenTest, ::testing::Values(16L, 24L));
