// Pai gow poker through the real program, play for fun: from the launcher to
// the lobby, into the pai gow join table, onto a table of its own, the
// middle seat taken, two chips of 5 on its circle, the bets done, the seven
// cards dealt, the hand set the house way, the round settled, the table
// left, back in the join table and the lobby. The deck is the table's own,
// so after the round the account must hold what a bet of 10 can leave: both
// hands won (10 less the 5% commission), one won and one lost (the bet
// back), or both lost (the bet gone). The join table and the lobby must
// look as their golden pictures (tests/xvfb/data/gui/, looked at before
// they were committed).
#include <algorithm>
#include <iterator>

#include "RoadXvfbFixture.h"

namespace {

using namespace casino_xvfb;

class PaigowRoadXvfbTest : public CasinoRoadXvfbTest {
protected:
    // The lobby's pai gow tile, the third game.
    static constexpr long kQvTileX = 398, kQvTileY = 210;
    // The "Open the table" button of the pai gow options window.
    static constexpr long kOptionsX = 268, kOptionsY = 481;
    // A point of the face of the middle seat's "Sit here", and the middle
    // of that button.
    static constexpr long kSitFaceX = 360, kSitFaceY = 370;
    static constexpr long kSitX = 400, kSitY = 378;
    // The middle seat's betting circle in its own view.
    static constexpr long kCircleX = 400, kCircleY = 290;
    // The panel's "Bet done".
    static constexpr long kBetDoneX = 354, kBetDoneY = 577;
    // The hand-setting window's "House way": a point of its face and its
    // middle.
    static constexpr long kHouseWayFaceX = 664, kHouseWayFaceY = 552;
    static constexpr long kHouseWayX = 719, kHouseWayY = 564;
    // The table's "Leave table".
    static constexpr long kLeaveFaceX = 700, kLeaveFaceY = 436;
    static constexpr long kLeaveX = 740, kLeaveY = 445;
    // The middle seat's cash text under its name.
    static constexpr long kCashX = 340, kCashY = 419, kCashW = 120, kCashH = 16;

    // Whether two frames show the same seat's cash text.
    static bool SameCash(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
    {
        for (long row = kCashY; row < kCashY + kCashH; ++row) {
            const size_t from = static_cast<size_t>((row * kWidth + kCashX) * 3);
            if (!std::equal(a.begin() + from, a.begin() + from + kCashW * 3, b.begin() + from))
                return false;
        }
        return true;
    }
};

TEST_F(PaigowRoadXvfbTest, TwoChipsOnTheCircleTheHandSetTheHouseWayAndTheAccountFollowsTheRound)
{
    std::vector<uint8_t> window;
    std::string reason;
    // A seat: the bets open.
    ASSERT_NO_FATAL_FAILURE(
        ToASeat({ kQvTileX, kQvTileY, "road_jointable_qv", kOptionsX, kOptionsY, kSitFaceX, kSitFaceY, kSitX, kSitY },
            window));
    const long long start = m_start;
    const std::vector<uint8_t> seated = window;

    // Two chips of 5 on the circle: the bet is not booked before the round.
    ClickAt(kCircleX, kCircleY);
    ClickAt(kCircleX, kCircleY);
    EXPECT_EQ(CashCents(), start) << "chips on the circle book nothing";
    ClickAt(kBetDoneX, kBetDoneY);

    // The cards are dealt and the hand-setting window comes; the player
    // leaves the split to the house way.
    ASSERT_TRUE(WaitForWindow(kHouseWayFaceX, kHouseWayFaceY, 104, 52, 24, window, reason)) << reason;
    EXPECT_EQ(CashCents(), start) << "the deal books nothing";
    ClickAt(kHouseWayX, kHouseWayY);

    // The hands are shown and settled, and the next round's bets open:
    // the round is booked, and the seat shows the account's money (the
    // same text as before the bet only when the round was a push).
    ASSERT_TRUE(WaitForWindow(kPanelChipX, kPanelChipY, 238, 227, 210, window, reason)) << reason;
    const long long booked = CashCents();
    const long long outcomes[] = { start + 950, start, start - 1000 };
    EXPECT_NE(std::find(std::begin(outcomes), std::end(outcomes), booked), std::end(outcomes))
        << "after the round " << booked << " cents";
    EXPECT_EQ(SameCash(seated, window), booked == start) << "after the round " << booked << " cents";

    // "Leave table" comes back to the join table as it was, with the new
    // balance.
    ASSERT_TRUE(WaitForWindow(kLeaveFaceX, kLeaveFaceY, 104, 52, 24, window, reason)) << reason;
    ClickAt(kLeaveX, kLeaveY);
    ASSERT_NO_FATAL_FAILURE(JoinTableStands(window));
    CopyBalance(m_joinTable, window, 66, 36);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "road_jointable_qv"), "");
    EXPECT_EQ(CashCents(), booked);

    // "Lobby" comes back to the lobby as it was.
    Click(753, 35);
    ASSERT_NO_FATAL_FAILURE(LobbyStands(window));
    CopyBalance(m_lobby, window, 25, 36);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "lobby_forfun"), "");
    EXPECT_EQ(CashCents(), booked);
}

} // namespace
