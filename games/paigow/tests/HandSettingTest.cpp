// The player's hand setting without a window: cards to the low places and
// back, Done only with two low cards and a split that does not foul, and the
// house way.
#include <gtest/gtest.h>

#include <vector>

#include "CPaigowHandSetting.h"
#include "PaigowCards.h"

namespace {

// Two aces, a king, a queen and low cards.
const char* const kDealt = "Ac Ad Kh Qs 9c 5d 3h";

std::vector<long> Places(const CPaigowHandSetting& setting)
{
    std::vector<long> places;
    for (long place = 0; place < kQvSettingPlaces; ++place)
        places.push_back(setting.PlaceCard(place));
    return places;
}

class CQvHandSettingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dealt = xQvCards(kDealt);
        setting.Start(dealt.data());
    }

    CPaigowHandSetting::EResult Act(long action) { return setting.Act(action); }
    // The action that clicks choosing place i.
    static long ChoosePlace(long i) { return kQvActionChooseFirst + i; }

    std::vector<long> dealt;
    CPaigowHandSetting setting;
};

using EResult = CPaigowHandSetting::EResult;

TEST_F(CQvHandSettingTest, CardsGoToTheFirstEmptyLowPlaceAndBackToTheirOwnPlace)
{
    EXPECT_EQ(Act(ChoosePlace(2)), EResult::Moved);
    EXPECT_EQ(Act(ChoosePlace(3)), EResult::Moved);
    const long K = dealt[2];
    const long Q = dealt[3];
    EXPECT_EQ(Places(setting), (std::vector<long> { dealt[0], dealt[1], -1, -1, dealt[4], dealt[5], dealt[6], K, Q }));
    EXPECT_TRUE(setting.DoneEnabled());
    // Both low places full: a further card stays; an empty place does nothing.
    EXPECT_EQ(Act(ChoosePlace(0)), EResult::Nothing);
    EXPECT_EQ(Act(ChoosePlace(2)), EResult::Nothing);
    // The first low card goes back to place 2, not to the first free place.
    EXPECT_EQ(Act(kQvActionLowFirst), EResult::Moved);
    EXPECT_EQ(setting.PlaceCard(2), K);
    EXPECT_EQ(setting.PlaceCard(3), -1);
    EXPECT_EQ(setting.PlaceCard(kQvChoosePlaces), -1);
    EXPECT_FALSE(setting.DoneEnabled());
    EXPECT_EQ(Act(kQvActionLowFirst), EResult::Nothing) << "an empty low place";
    // The next card fills the emptied first low place.
    EXPECT_EQ(Act(ChoosePlace(6)), EResult::Moved);
    EXPECT_EQ(setting.PlaceCard(kQvChoosePlaces), dealt[6]);
    EXPECT_EQ(setting.PlaceCard(kQvChoosePlaces + 1), Q);
}

TEST_F(CQvHandSettingTest, DoneTakesTheLowCardsThenTheRestInPlaceOrder)
{
    EXPECT_EQ(Act(kQvActionDone), EResult::Nothing) << "no low cards yet";
    Act(ChoosePlace(3));
    EXPECT_EQ(Act(kQvActionDone), EResult::Nothing) << "one low card";
    Act(ChoosePlace(2));
    ASSERT_EQ(Act(kQvActionDone), EResult::Done);
    const std::vector<long> hand(setting.Hand(), setting.Hand() + kQvHandCards);
    EXPECT_EQ(hand, xQvCards("Qs Kh Ac Ad 9c 5d 3h"));
    EXPECT_FALSE(setting.DeadHandShown());
}

TEST_F(CQvHandSettingTest, AFoulingSplitShowsTheDeadHandBoxAndKeepsTheCards)
{
    // The two aces in front of a king-high hand foul.
    Act(ChoosePlace(0));
    Act(ChoosePlace(1));
    const std::vector<long> before = Places(setting);
    EXPECT_EQ(Act(kQvActionDone), EResult::DeadHand);
    EXPECT_TRUE(setting.DeadHandShown());
    EXPECT_EQ(Places(setting), before);
    EXPECT_EQ(setting.Hand()[0], -1) << "nothing is taken";
    // An ace and the king in front still foul (ace-queen behind).
    Act(kQvActionLowFirst + 1);
    Act(ChoosePlace(2));
    EXPECT_EQ(Act(kQvActionDone), EResult::DeadHand);
    // The player goes on: king and queen in front, the aces behind.
    Act(kQvActionLowFirst);
    Act(ChoosePlace(3));
    EXPECT_EQ(Act(kQvActionDone), EResult::Done);
    EXPECT_FALSE(setting.DeadHandShown());
}

TEST_F(CQvHandSettingTest, HouseWayIsTakenWhateverLiesOnTheLowPlaces)
{
    Act(ChoosePlace(4));
    Act(ChoosePlace(0));
    Act(ChoosePlace(1));
    Act(kQvActionDone);
    EXPECT_EQ(Act(kQvActionHouseWay), EResult::HouseWay);
    EXPECT_FALSE(setting.DeadHandShown());
    for (long action : { 0L, 12L, -1L, 100L })
        EXPECT_EQ(Act(action), EResult::Nothing) << action;
}

} // namespace
