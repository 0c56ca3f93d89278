// European roulette through the real program, play for fun: from the
// launcher to the lobby, its strip moved on to the European table's tile,
// into the game's join table, onto a table of its own, a seat taken, a chip
// of 5 on 17 and one on red, the bets done, the wheel spun and the round
// settled, the table left, back in the join table and the lobby. After each
// step the play-money account (read beside the running program) holds what
// the bets and the spin leave, to the cent. The join table must look as its
// golden picture (tests/xvfb/data/gui/, looked at before it was committed).
#include <algorithm>
#include <iterator>

#include "CasinoXvfbFixture.h"

namespace {

using namespace casino_xvfb;

class EuroRouletteRoadXvfbTest : public CasinoXvfbTest {
protected:
    // The lobby's forward arrow; the European table's tile, the fifth once
    // the strip moved one game on.
    static constexpr long kForwardX = 762, kForwardY = 216;
    static constexpr long kBackX = 38, kBackY = 216;
    static constexpr long kEuroTileX = 671, kEuroTileY = 210;
    // The "Open the table" button of the table options window; the gold
    // hub of the wheel.
    static constexpr long kOptionsX = 300, kOptionsY = 482;
    static constexpr long kHubX = 135, kHubY = 340;
    // "Sit here" of the second seat; the panel's chip of 5 and a point of
    // the chips that is lit while the bets are open.
    static constexpr long kSitX = 438, kSitY = 72;
    static constexpr long kChipX = 94, kChipY = 560;
    static constexpr long kLitX = 140, kLitY = 560;
    // 17 (the sixth column's middle field) and red on the layout.
    static constexpr long kSeventeenX = 300 + 5 * 36 + 18, kSeventeenY = 226 + 52 + 26;
    static constexpr long kRedX = 300 + 2 * 72 + 36, kRedY = 226 + 3 * 52 + 40 + 22;
    // The panel's "Bet done" and "Exit" buttons.
    static constexpr long kBetDoneX = 354, kBetDoneY = 577;
    static constexpr long kExitX = 770, kExitY = 21;
};

TEST_F(EuroRouletteRoadXvfbTest, APlayerBetsOnSeventeenAndRedAndTheAccountFollowsTheSpin)
{
    Start();
    std::vector<uint8_t> window;
    std::string reason;
    ASSERT_NO_FATAL_FAILURE(ToTheLobby(window));
    ASSERT_NO_FATAL_FAILURE(LobbyStands(window));
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "lobby_forfun"), "");
    const std::vector<uint8_t> lobby = window;
    const long long start = CashCents();
    ASSERT_EQ(start, 500000) << "a new player's play money";

    // The seventh game comes into view two steps on.
    Click(kForwardX, kForwardY);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    Click(kForwardX, kForwardY);
    ASSERT_EQ(Tool({ "mousemove", std::to_string(m_left + 400), std::to_string(m_top + 440) }), 0);
    ASSERT_NO_FATAL_FAILURE(Settled(kEuroTileX, kEuroTileY - 60, 79, 138, 108, 1000, window));
    Click(kEuroTileX, kEuroTileY);
    ASSERT_NO_FATAL_FAILURE(JoinTableStands(window));
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "road_jointable_euro"), "");
    const std::vector<uint8_t> joinTable = window;

    // The first table is free: it is created, and its options are asked.
    Click(60, 215);
    ASSERT_TRUE(WaitForWindow(kOptionsX, kOptionsY, 104, 52, 24, window, reason)) << reason;
    ASSERT_EQ(Tool({ "key", "Return" }), 0);
    // The empty table; its seats' "Sit here" come once it has joined.
    ASSERT_TRUE(WaitForWindow(kHubX, kHubY, 230, 196, 106, window, reason)) << reason;
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    EXPECT_EQ(CashCents(), start) << "opening a table books nothing";

    // A seat, the chip of 5, on 17 and on red: the bets open (the panel's
    // chips light up); chips laid book nothing.
    ClickAt(kSitX, kSitY);
    ASSERT_TRUE(WaitForWindow(kLitX, kLitY, 238, 227, 210, window, reason)) << reason;
    EXPECT_EQ(CashCents(), start) << "a seat books nothing";
    ClickAt(kChipX, kChipY);
    ClickAt(kSeventeenX, kSeventeenY);
    ClickAt(kRedX, kRedY);
    EXPECT_EQ(CashCents(), start) << "chips on the layout book nothing";
    ClickAt(kBetDoneX, kBetDoneY);

    // The spin is booked in one step: 10 staked; 17 (black) pays 35 to 1
    // with its stake, a red number pays red 1 to 1, any other loses both.
    const long long booked = CashAfter(start);
    const long long outcomes[] = { start - 1000 + 18000, start - 1000 + 1000, start - 1000 };
    EXPECT_NE(std::find(std::begin(outcomes), std::end(outcomes), booked), std::end(outcomes))
        << "after the spin " << booked << " cents";
    // The wheel, the call and the result; the next round opens (the chips
    // light up again) and nothing more is booked.
    ASSERT_TRUE(WaitUntilNot(kLitX, kLitY, 238, 227, 210, window, reason)) << reason;
    ASSERT_TRUE(WaitForWindow(kLitX, kLitY, 238, 227, 210, window, reason)) << reason;
    EXPECT_EQ(CashCents(), booked) << "the settlement is the booked one";

    // "Exit" comes back to the join table as it was, with the new balance.
    Click(kExitX, kExitY);
    ASSERT_NO_FATAL_FAILURE(JoinTableStands(window));
    CopyBalance(joinTable, window, 66, 36);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "road_jointable_euro"), "");
    EXPECT_EQ(CashCents(), booked);

    // "Lobby" comes back to the lobby as it was left, two games on; back
    // two steps it is the first lobby with the new balance.
    Click(753, 35);
    ASSERT_TRUE(WaitForWindow(kWoodX, kWoodY, 84, 40, 15, window, reason)) << reason;
    ASSERT_EQ(Tool({ "mousemove", std::to_string(m_left + 400), std::to_string(m_top + 440) }), 0);
    ASSERT_NO_FATAL_FAILURE(Settled(kEuroTileX, kEuroTileY - 60, 79, 138, 108, 1000, window));
    Click(kBackX, kBackY);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    Click(kBackX, kBackY);
    ASSERT_NO_FATAL_FAILURE(LobbyStands(window));
    CopyBalance(lobby, window, 25, 36);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "lobby_forfun"), "");
    EXPECT_EQ(CashCents(), booked);
}

} // namespace
