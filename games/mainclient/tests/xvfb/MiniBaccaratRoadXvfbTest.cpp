// Mini baccarat through the real program, play for fun: from the launcher to
// the lobby, into the game's join table, onto a table of its own, a seat
// taken, the new shoe cut, a chip of 5 on the player, the banker and the
// tie, the bets done, a round dealt and settled, the table left, back in the
// join table and the lobby. After each step the play-money account (read
// beside the running program, as each booking opens the database for
// itself) holds what the bets and the round's outcome leave, to the cent.
// The join table must look as its golden picture (tests/xvfb/data/gui/,
// looked at before it was committed).
#include <algorithm>
#include <iterator>

#include "RoadXvfbFixture.h"

namespace {

using namespace casino_xvfb;

class MiniBaccaratRoadXvfbTest : public CasinoRoadXvfbTest {
protected:
    // The lobby's mini baccarat tile, the fourth game.
    static constexpr long kZqtTileX = 535, kZqtTileY = 210;
    // The "Open the table" button of the mini baccarat options window.
    static constexpr long kOptionsX = 268, kOptionsY = 481;
    // The table's "?" button (the table-info button); "Sit here" of seat 3
    // in the first view (camera 1, the view of seats 2 and 3).
    static constexpr long kInfoX = 758, kInfoY = 76;
    // A point of the table-info picture's plate.
    static constexpr long kPopupX = 560, kPopupY = 100;
    // A point of the decks in the cut window; the panel's chip of 25.
    static constexpr long kDeckX = 300, kDeckY = 250;
    static constexpr long kChipX = 140, kChipY = 560;
    static constexpr long kSitX = 473, kSitY = 411;
    // A point of the decks in the cut window: the middle of the cut line.
    static constexpr long kCutX = 400, kCutY = 256;
    // Seat 3's player, banker and tie spots in camera 1.
    static constexpr long kPlayerX = 446, kPlayerY = 216;
    static constexpr long kBankerX = 459, kBankerY = 258;
    static constexpr long kTieX = 473, kTieY = 303;
    // The panel's "Bet done" and "Exit" buttons.
    static constexpr long kBetDoneX = 354, kBetDoneY = 577;
    static constexpr long kExitX = 770, kExitY = 21;
};

TEST_F(MiniBaccaratRoadXvfbTest, APlayerBetsOnAllThreeSpotsAndTheAccountFollowsTheRound)
{
    std::vector<uint8_t> window;
    std::string reason;
    ASSERT_NO_FATAL_FAILURE(StartAtTheLobby(window));
    const long long start = m_start;
    ASSERT_NO_FATAL_FAILURE(ToTheJoinTable(kZqtTileX, kZqtTileY, "road_jointable_zqt", window));
    ASSERT_NO_FATAL_FAILURE(OpenTheFirstTable(kOptionsX, kOptionsY, window));
    ASSERT_TRUE(WaitForWindow(kInfoX, kInfoY, 104, 52, 24, window, reason)) << reason;
    EXPECT_EQ(CashCents(), start) << "opening a table books nothing";

    // The pointer on "?" shows the limits of the table's bet level, over
    // the empty table with every seat's "Sit here" above the panel.
    ASSERT_EQ(Tool({ "mousemove", std::to_string(m_left + kInfoX - 20), std::to_string(m_top + kInfoY), "mousemove",
                  std::to_string(m_left + kInfoX), std::to_string(m_top + kInfoY) }),
        0);
    // The panel's news may scroll the table's welcome.
    ASSERT_NO_FATAL_FAILURE(StandsShowing({ kPopupX, kPopupY, 50, 22, 7 }, window,
        [](std::vector<uint8_t>& frame) { PaintOver(frame, kWidth, 300, 515, 200, 85); }));
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "road_zqt_info"), "");
    ASSERT_EQ(Tool({ "mousemove", std::to_string(m_left + 400), std::to_string(m_top + 440) }), 0);
    ASSERT_TRUE(WaitUntilNot(kPopupX, kPopupY, 50, 22, 7, window, reason)) << "the table info stays: " << reason;

    // A seat: the new shoe's cut is the player's. The cut card dropped in
    // the middle of the decks cuts, and the bets open (the panel's chips
    // light up).
    ClickAt(kSitX, kSitY);
    ASSERT_TRUE(WaitForWindow(kDeckX, kDeckY, 244, 239, 226, window, reason)) << reason;
    EXPECT_EQ(CashCents(), start) << "a seat books nothing";
    ClickAt(kCutX, kCutY);
    ASSERT_TRUE(WaitForWindow(kChipX, kChipY, 238, 227, 210, window, reason)) << reason;

    // A chip of 5 on each spot: the bets are not booked before they are done.
    ClickAt(kPlayerX, kPlayerY);
    ClickAt(kBankerX, kBankerY);
    ClickAt(kTieX, kTieY);
    EXPECT_EQ(CashCents(), start) << "chips on the spots book nothing";
    ClickAt(kBetDoneX, kBetDoneY);

    // The round is booked once the bets are done: 15 staked, and the player
    // bet paid 1:1 (the banker and the tie lost), the banker bet 0.95:1 (the
    // player and the tie lost), or the tie 8:1 with the player and the
    // banker bets back.
    const long long booked = CashAfter(start);
    const long long outcomes[] = { start - 1500 + 1000, start - 1500 + 975, start - 1500 + 500 + 500 + 4500 };
    EXPECT_NE(std::find(std::begin(outcomes), std::end(outcomes), booked), std::end(outcomes))
        << "after the round " << booked << " cents";
    // The cards, the call, the chips collected, paid and returned; the next
    // round opens and nothing more is booked.
    ASSERT_TRUE(WaitUntilNot(kChipX, kChipY, 238, 227, 210, window, reason)) << reason;
    ASSERT_TRUE(WaitForWindow(kChipX, kChipY, 238, 227, 210, window, reason)) << reason;
    EXPECT_EQ(CashCents(), booked) << "the settlement is the booked one";

    // "Exit" comes back to the join table as it was, with the new balance.
    Click(kExitX, kExitY);
    ASSERT_NO_FATAL_FAILURE(JoinTableStands(window));
    CopyBalance(m_joinTable, window, 66, 36);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "road_jointable_zqt"), "");
    EXPECT_EQ(CashCents(), booked);

    // "Lobby" comes back to the lobby as it was.
    Click(753, 35);
    ASSERT_NO_FATAL_FAILURE(LobbyStands(window));
    CopyBalance(m_lobby, window, 25, 36);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "lobby_forfun"), "");
    EXPECT_EQ(CashCents(), booked);
}

} // namespace
