// The three-reel slot through the real program, play for fun: from the
// launcher to the lobby, its strip moved on to the slot's tile, into the
// slot's join table, a row of machines of the player's own opened at 25
// cents a coin, the machine in view taken, a chip of 5 dollars inserted (20
// credits), three coins bet (which spins), the machine cashed out and freed,
// the row left, back in the join table and the lobby. Money put into a
// machine stays the player's until he plays it: the account books each spin
// (its stake and its win) and nothing else, so after the spin it must hold
// what three coins and that spin's win leave, to the cent, and no more moves
// after. The join table and the lobby must look as their golden pictures
// (tests/xvfb/data/gui/, looked at before they were committed).
#include <algorithm>
#include <iterator>

#include "RoadXvfbFixture.h"

namespace {

using namespace casino_xvfb;

class SlotRoadXvfbTest : public CasinoRoadXvfbTest {
protected:
    // The lobby's forward arrow; the slot's tile, the last of the five once
    // the strip moved four games on, and craps' orange on the first one.
    static constexpr long kForwardX = 762, kForwardY = 216;
    static constexpr long kVzTileX = 671, kVzTileY = 210;
    static constexpr int kCrapsR = 180, kCrapsG = 110, kCrapsB = 50;
    // The "Open the table" button of the slot's options window.
    static constexpr long kOptionsX = 300, kOptionsY = 350;
    // "Play here" (a point of its face and its middle), and points of the
    // faces of the middle machine's "Insert", "Bet max" and "Cash out"; a
    // face is the script's ButtonUp wood while the button may be pressed.
    static constexpr long kTakeFaceX = 420, kTakeFaceY = 14;
    static constexpr long kTakeX = 442, kTakeY = 22;
    static constexpr long kInsertFaceX = 300, kInsertFaceY = 442;
    static constexpr long kBetMaxFaceX = 370, kBetMaxFaceY = 412;
    static constexpr long kCashOutFaceX = 370, kCashOutFaceY = 442;
    static constexpr long kInsertX = 318, kInsertY = 449;
    static constexpr long kBetMaxX = 388, kBetMaxY = 419;
    static constexpr long kCashOutX = 388, kCashOutY = 449;
    // The panel's chip of 5 dollars and its "Exit" to the join table.
    static constexpr long kChipX = 94, kChipY = 560;
    static constexpr long kLeaveX = 770, kLeaveY = 21;

    bool FaceUp(long x, long y, std::vector<uint8_t>& window, std::string& reason)
    {
        return WaitForWindow(x, y, 104, 52, 24, window, reason);
    }
};

TEST_F(SlotRoadXvfbTest, AMachineTakenFedFiveDollarsSpunAtThreeCoinsAndCashedOutAndTheAccountFollows)
{
    std::vector<uint8_t> window;
    std::string reason;
    ASSERT_NO_FATAL_FAILURE(StartAtTheLobby(window));
    const long long start = m_start;

    // The strip slides four games on: the slot's tile comes last.
    for (int step = 0; step < 4; ++step) {
        if (step > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        Click(kForwardX, kForwardY);
    }
    ASSERT_NO_FATAL_FAILURE(LobbyStands(window, kCrapsR, kCrapsG, kCrapsB));
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "road_lobby_vz"), "");
    const std::vector<uint8_t> scrolled = window;
    ASSERT_NO_FATAL_FAILURE(ToTheJoinTable(kVzTileX, kVzTileY, "road_jointable_vz", window));

    // The first row is free: it is opened at the first coin value, 25
    // cents; the machine in view is free to take.
    ASSERT_NO_FATAL_FAILURE(OpenTheFirstTable(kOptionsX, kOptionsY, window));
    ASSERT_TRUE(FaceUp(kTakeFaceX, kTakeFaceY, window, reason)) << reason;
    EXPECT_EQ(CashCents(), start) << "opening a row books nothing";

    // "Play here": the machine is the player's, its "Insert" comes up.
    ClickAt(kTakeX, kTakeY);
    ASSERT_TRUE(FaceUp(kInsertFaceX, kInsertFaceY, window, reason)) << reason;
    ASSERT_TRUE(WaitUntilNot(kTakeFaceX, kTakeFaceY, 104, 52, 24, window, reason)) << reason;
    EXPECT_EQ(CashCents(), start) << "taking a machine books nothing";

    // The chip of 5 dollars into the machine: 20 credits, and the bets
    // come up. The money is still the player's.
    ClickAt(kChipX, kChipY);
    ClickAt(kInsertX, kInsertY);
    ASSERT_TRUE(FaceUp(kBetMaxFaceX, kBetMaxFaceY, window, reason)) << reason;
    EXPECT_EQ(CashCents(), start) << "money in a machine books nothing";

    // "Bet max" stakes three coins and spins: the spin is booked in one
    // step, 75 cents staked and the win at three coins paid.
    ClickAt(kBetMaxX, kBetMaxY);
    const long long booked = CashAfter(start);
    const long long wins[] = { 0, 6, 12, 30, 75, 150, 750, 5000 };
    EXPECT_NE(std::find_if(std::begin(wins), std::end(wins),
                  [&](long long coins) { return booked == start - 75 + coins * 25; }),
        std::end(wins))
        << "after the spin " << booked << " cents";
    // The reels stop and the machine may be cashed out.
    ASSERT_TRUE(FaceUp(kCashOutFaceX, kCashOutFaceY, window, reason)) << reason;

    // "Cash out": the credits fall out as coins and the machine is free
    // again ("Play here" comes back); the account does not move.
    ClickAt(kCashOutX, kCashOutY);
    ASSERT_TRUE(WaitUntilNot(kCashOutFaceX, kCashOutFaceY, 104, 52, 24, window, reason)) << reason;
    ASSERT_TRUE(FaceUp(kTakeFaceX, kTakeFaceY, window, reason)) << reason;
    EXPECT_EQ(CashCents(), booked) << "a cash-out books nothing";

    // "Exit" comes back to the join table as it was, with the new balance.
    Click(kLeaveX, kLeaveY);
    ASSERT_NO_FATAL_FAILURE(JoinTableStands(window));
    CopyBalance(m_joinTable, window, 66, 36);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "road_jointable_vz"), "");
    EXPECT_EQ(CashCents(), booked);

    // "Lobby" comes back to the lobby as the player left it, scrolled on.
    Click(753, 35);
    ASSERT_NO_FATAL_FAILURE(LobbyStands(window, kCrapsR, kCrapsG, kCrapsB));
    CopyBalance(scrolled, window, 25, 36);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "road_lobby_vz"), "");
    EXPECT_EQ(CashCents(), booked);
}

} // namespace
