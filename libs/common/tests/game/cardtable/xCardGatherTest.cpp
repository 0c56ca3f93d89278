/*
 * Checks the helpers that gather cards: two fill the channels of a C3DMove with start, end and
 * bend for a slide or a discard, the third makes the copy of a card that flies. The channels are
 * read back directly, without running the move.
 */
#include <gtest/gtest.h>

#include <iterator>

#include "common/game/cardtable/xCardGather.h"
#include "feltview/C3DMove.h"
#include "feltview/CObject.h"

namespace {

// What one channel should hold. The start bend has no field because it is 0 in every case here.
struct TChannelCase {
    int channel;
    double start;
    double end;
    double endBend;
};

void ExpectChannels(const C3DMove& m, const TChannelCase* cases, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const TMoveChannel& c = m.Channel(cases[i].channel);
        // Names the channel in a failure message, which otherwise would give only a line shared by
        // all cases.
        SCOPED_TRACE(cases[i].channel);
        EXPECT_TRUE(c.set);
        EXPECT_DOUBLE_EQ(c.start, cases[i].start);
        EXPECT_DOUBLE_EQ(c.startBend, 0);
        EXPECT_DOUBLE_EQ(c.end, cases[i].end);
        EXPECT_DOUBLE_EQ(c.endBend, cases[i].endBend);
    }
}

TEST(xCardGatherTest, SlideWithinAHandStaysFlat)
{
    C3DMove m;
    m.Init(nullptr, 4);
    // The start has x, y, z and the turn about z, the end only x, z and that turn: the height
    // stays at 2 and the card lies flat at -90 about x throughout.
    xSetCardSlide(m, 1, 2, 3, 15, 5, 6, 15);
    const TChannelCase cases[] = {
        { C3DMove::kX, 1, 5, 0 },
        { C3DMove::kY, 2, 2, 0 },
        { C3DMove::kZ, 3, 6, 0 },
        { C3DMove::kRotX, -90, -90, 0 },
        { C3DMove::kRotY, 0, 0, 0 },
        { C3DMove::kRotZ, 15, 15, 0 },
    };
    ExpectChannels(m, cases, std::size(cases));
    // A slide leaves the scale channel unset.
    EXPECT_FALSE(m.Channel(C3DMove::kScale).set);
}

TEST(xCardGatherTest, SlideOntoAnotherHandLiftsAndTurns)
{
    C3DMove m;
    m.Init(nullptr, 4);
    // The two optional values become the end bends of y and of the turn about y. Start and end are
    // equal in both channels, so the lift and the tilt come from the bend alone.
    xSetCardSlide(m, 1, 2, 3, 15, 5, 6, -20, 0.015, 0.5);
    const TChannelCase cases[] = {
        { C3DMove::kY, 2, 2, 0.015 },
        { C3DMove::kRotY, 0, 0, 0.5 },
        { C3DMove::kRotZ, 15, -20, 0 },
    };
    ExpectChannels(m, cases, std::size(cases));
}

TEST(xCardGatherTest, DiscardGoesToTheDiscardPlace)
{
    C3DMove m;
    m.Init(nullptr, 4);
    // Position first, then the three rotations; all six differ, so a swapped channel shows. Unlike
    // in a slide, the card's height and its turns about x and y change too.
    const double discard[6] = { 10, 11, 12, 13, 14, 16 };
    xSetCardDiscard(m, 1, 2, 3, 15, discard);
    const TChannelCase cases[] = {
        { C3DMove::kX, 1, 10, 0 },
        { C3DMove::kY, 2, 11, 0 },
        { C3DMove::kZ, 3, 12, 0 },
        { C3DMove::kRotX, -90, 13, 0 },
        { C3DMove::kRotY, 0, 14, 0 },
        { C3DMove::kRotZ, 15, 16, 0 },
    };
    ExpectChannels(m, cases, std::size(cases));
}

TEST(xCardGatherTest, NoCardGivesNoFlyingCopy)
{
    EXPECT_EQ(xCloneFlyingCard(nullptr), nullptr);
}

TEST(xCardGatherTest, FlyingCopyStandsWhereTheCardStands)
{
    CObject card;
    card.SetPosition(4, 5, 6);
    const auto copy = xCloneFlyingCard(&card);
    ASSERT_NE(copy, nullptr);
    // The copy must be an object of its own, since it moves while the card may stay.
    EXPECT_NE(copy.get(), &card);
    double x = 0, y = 0, z = 0;
    copy->GetPosition(&x, &y, &z);
    EXPECT_DOUBLE_EQ(x, 4);
    EXPECT_DOUBLE_EQ(y, 5);
    EXPECT_DOUBLE_EQ(z, 6);
    EXPECT_EQ(copy->GetCardId(), card.GetCardId());
}

} // namespace
