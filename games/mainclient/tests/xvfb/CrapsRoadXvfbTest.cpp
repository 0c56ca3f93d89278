// Craps through the real program, play for fun: from the launcher to the
// lobby, into the craps join table, onto a table of its own, a seat taken,
// a chip of 5 on the pass line and one on the field, the bets done, the
// dice taken and thrown, the roll settled, the table left, back in the join
// table and the lobby. The dice are the table's own, so after the roll the
// account must hold what that roll can leave (the field pays or loses at
// once, the pass line wins or loses on the come-out or stands on a point),
// and leaving gives up a pass line that stands, once the player answered
// the table's question "Leave". The join table and the
// lobby must look as their golden pictures (tests/xvfb/data/gui/, looked at
// before they were committed).
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <thread>

#include "RoadXvfbFixture.h"

namespace {

using namespace casino_xvfb;

class CrapsRoadXvfbTest : public CasinoRoadXvfbTest {
protected:
    // The lobby's craps tile, the fifth game.
    static constexpr long kJzTileX = 671, kJzTileY = 210;
    // The "Open the table" button of the craps options window.
    static constexpr long kOptionsX = 268, kOptionsY = 481;
    // A point of the face of seat 1's "Sit here" (the second place from
    // the left), and the middle of that button.
    static constexpr long kSitFaceX = 303, kSitFaceY = 421;
    static constexpr long kSitX = 345, kSitY = 429;
    // The pass line and the field in seat 1's view.
    static constexpr long kPassX = 420, kPassY = 377;
    static constexpr long kFieldX = 480, kFieldY = 290;
    // The panel's "Bet done".
    static constexpr long kBetDoneX = 354, kBetDoneY = 577;
    // The shooter's question ("Shoot") and the throw ("Hard") once they
    // have come down over the felt: a point of each button's face and its
    // middle.
    static constexpr long kShootFaceX = 296, kShootFaceY = 76;
    static constexpr long kShootX = 340, kShootY = 84;
    static constexpr long kHardFaceX = 360, kHardFaceY = 76;
    static constexpr long kHardX = 400, kHardY = 84;
    // The panel's "Exit" to the join table.
    static constexpr long kLeaveX = 770, kLeaveY = 21;
    // The plate of the question asked before chips on the layout are left,
    // and its "Leave".
    static constexpr long kQuestionX = 236, kQuestionY = 300;
    static constexpr long kAnswerLeaveX = 330, kAnswerLeaveY = 286;

    // After "Exit": true when the table asks before it lets the player go,
    // false when the join table comes at once.
    bool Asked(std::vector<uint8_t>& window)
    {
        const auto near = [&window](long x, long y, int r, int g, int b) {
            const uint8_t* p = &window[static_cast<size_t>((y * kWidth + x) * 3)];
            return std::abs(p[0] - r) < 24 && std::abs(p[1] - g) < 24 && std::abs(p[2] - b) < 24;
        };
        std::string reason;
        for (int pass = 0; pass < 100; ++pass) {
            if (!CenteredWindowShot(kWidth, kHeight, window, m_left, m_top, reason))
                break;
            if (near(kQuestionX, kQuestionY, 104, 52, 24))
                return true;
            if (near(kRoomDigitX, kRoomDigitY, 200, 154, 60))
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        ADD_FAILURE() << "neither the question nor the join table came " << reason;
        return false;
    }
};

TEST_F(CrapsRoadXvfbTest, APassLineAndFieldBetThroughOneRollAndTheAccountFollows)
{
    std::vector<uint8_t> window;
    std::string reason;
    // A seat: the bets open.
    ASSERT_NO_FATAL_FAILURE(
        ToASeat({ kJzTileX, kJzTileY, "road_jointable_jz", kOptionsX, kOptionsY, kSitFaceX, kSitFaceY, kSitX, kSitY },
            window));
    const long long start = m_start;

    // A chip of 5 on the pass line and one on the field: a bet stays the
    // player's until the dice decide it.
    ClickAt(kPassX, kPassY);
    ClickAt(kFieldX, kFieldY);
    EXPECT_EQ(CashCents(), start) << "chips on the layout book nothing";
    ClickAt(kBetDoneX, kBetDoneY);

    // The only player is the shooter: he takes the dice and throws hard.
    ASSERT_TRUE(WaitForWindow(kShootFaceX, kShootFaceY, 104, 52, 24, window, reason)) << reason;
    ClickAt(kShootX, kShootY);
    ASSERT_TRUE(WaitForWindow(kHardFaceX, kHardFaceY, 104, 52, 24, window, reason)) << reason;
    ClickAt(kHardX, kHardY);

    // The dice fly, the roll is settled and the next bets open.
    ASSERT_TRUE(WaitUntilNot(kPanelChipX, kPanelChipY, 238, 227, 210, window, reason)) << reason;
    ASSERT_TRUE(WaitForWindow(kPanelChipX, kPanelChipY, 238, 227, 210, window, reason)) << reason;
    const long long rolled = CashCents();
    // In cents against the start: the field pays 2 and 12 double (+10),
    // 3, 4, 9, 10 and 11 even (+5) and loses 5 to 8; the pass line wins 7
    // and 11, loses 2, 3 and 12 and stands on any other total.
    //   2, 12: -5 + 10    3: -5 + 5    7: +5 - 5    11: +5 + 5
    //   4, 9, 10: the point, +5    5, 6, 8: the point, -5
    const long long outcomes[] = { start - 500, start, start + 500, start + 1000 };
    EXPECT_NE(std::find(std::begin(outcomes), std::end(outcomes), rolled), std::end(outcomes))
        << "after the roll " << rolled << " cents";

    // "Exit" comes back to the join table. A pass line on a point cannot be
    // taken down: the table asks first and, answered "Leave", books it lost.
    // With -5 the roll made a point, with 0 or +10 it did not; +5 is either.
    Click(kLeaveX, kLeaveY);
    const bool asked = Asked(window);
    if (rolled == start - 500) {
        EXPECT_TRUE(asked) << "the pass line stands on the point";
    } else if (rolled == start || rolled == start + 1000) {
        EXPECT_FALSE(asked) << "nothing stood on the layout";
    }
    if (asked) {
        EXPECT_EQ(CashCents(), rolled) << "the question books nothing";
        ClickAt(kAnswerLeaveX, kAnswerLeaveY);
    }
    ASSERT_NO_FATAL_FAILURE(JoinTableStands(window));
    const long long left = CashCents();
    EXPECT_EQ(left, asked ? rolled - 500 : rolled) << "after leaving " << left << " cents";
    CopyBalance(m_joinTable, window, 66, 36);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "road_jointable_jz"), "");

    // "Lobby" comes back to the lobby as it was.
    Click(753, 35);
    ASSERT_NO_FATAL_FAILURE(LobbyStands(window));
    CopyBalance(m_lobby, window, 25, 36);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "lobby_forfun"), "");
    EXPECT_EQ(CashCents(), left);
}

} // namespace
