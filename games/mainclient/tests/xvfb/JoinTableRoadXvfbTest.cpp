// The for-fun road through the join table in the real program: from the
// launcher to the lobby (its options up and back), into a game's join table
// (its options up and back), onto a table and back to the join table and
// the lobby. The join table and the lobby must look the
// same after the way back as before it: the lobby as the first lobby of play
// for fun, the join table as its own golden picture (tests/xvfb/data/gui/,
// looked at before they were committed).
#include "CasinoXvfbFixture.h"

namespace {

using namespace casino_xvfb;

class JoinTableRoadXvfbTest : public CasinoXvfbTest {
protected:
    // The "Open the table" button of the blackjack options window; the
    // "Leave table" button and the felt of the blackjack table.
    static constexpr long kOptionsX = 268, kOptionsY = 469;
    static constexpr long kLeaveX = 20, kLeaveY = 17;
    static constexpr long kFeltX = 400, kFeltY = 100;
    // The "Open the table" button of the caribbean stud options window; the
    // panel's "Exit" button and the "Table info" button of its table.
    static constexpr long kVqOptionsX = 268, kVqOptionsY = 457;
    static constexpr long kVqExitX = 760, kVqExitY = 14;
    static constexpr long kVqInfoX = 650, kVqInfoY = 104;
    // A point of the room digit's plate: gold beside the "1", dark on the
    // foot of the "2".
    static constexpr long kRoom2DigitX = 393, kRoom2DigitY = 44;
    // The lobby's "Options", the player's nick, the options window's
    // "Close" once up, and a point of the lobby's "Cashier" that the options
    // window covers.
    static constexpr long kLobbyOptionsX = 579, kLobbyOptionsY = 32;
    static constexpr long kNickX = 40, kNickY = 21;
    static constexpr long kLobbyCloseX = 365, kLobbyCloseY = 500;
    static constexpr long kCashierX = 250, kCashierY = 520;
    // The join panel's "Options" and its options window's "Close" once up.
    static constexpr long kJoinOptionsX = 685, kJoinOptionsY = 35;
    static constexpr long kJoinCloseX = 603, kJoinCloseY = 356;
};

TEST_F(JoinTableRoadXvfbTest, BlackjackFromTheLobbyToATableAndBack)
{
    Start();
    std::vector<uint8_t> window;
    std::string reason;
    ToTheLobby(window);

    // Blackjack's tile opens its join table.
    Click(126, 210);
    JoinTableStands(window);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "road_jointable_qj"), "");

    // A room arrow changes the tables shown and nothing else: the panel
    // keeps Help, Options, Lobby and the room's user count.
    Click(450, 35);
    ASSERT_TRUE(WaitUntilNot(kRoom2DigitX, kRoom2DigitY, 200, 154, 60, window, reason)) << reason;
    JoinTableStands(window);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "road_jointable_qj_room2"), "");
    Click(350, 35);
    ASSERT_TRUE(WaitForWindow(kRoom2DigitX, kRoom2DigitY, 200, 154, 60, window, reason)) << reason;
    JoinTableStands(window);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "road_jointable_qj"), "");

    // The first table is free: it is created, and its options are asked.
    Click(60, 215);
    ASSERT_TRUE(WaitForWindow(kOptionsX, kOptionsY, 104, 52, 24, window, reason)) << reason;
    ASSERT_EQ(Tool({ "key", "Return" }), 0);
    ASSERT_TRUE(WaitForWindow(kFeltX, kFeltY, 19, 106, 59, window, reason)) << reason;
    ASSERT_TRUE(WaitForWindow(kLeaveX, kLeaveY, 104, 52, 24, window, reason)) << reason;

    // "Leave table" comes back to the join table as it was.
    Click(54, 17);
    JoinTableStands(window);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "road_jointable_qj"), "");

    // "Lobby" comes back to the lobby as it was.
    Click(753, 35);
    LobbyStands(window);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "lobby_forfun"), "");
}

TEST_F(JoinTableRoadXvfbTest, CaribbeanStudFromTheLobbyToATableAndBack)
{
    Start();
    std::vector<uint8_t> window;
    std::string reason;
    ToTheLobby(window);

    // The lobby once clicked, its options come up over the cashier's
    // button: a click there is theirs (no cashier opens), "Close" sends
    // them back and the lobby stands as before.
    Click(kNickX, kNickY);
    Click(kLobbyOptionsX, kLobbyOptionsY);
    ASSERT_TRUE(WaitForWindow(kLobbyCloseX, kLobbyCloseY, 104, 52, 24, window, reason)) << reason;
    Click(kCashierX, kCashierY);
    ASSERT_NO_FATAL_FAILURE(StandsShowing({ kLobbyCloseX, kLobbyCloseY, 104, 52, 24 }, window));
    Click(kLobbyCloseX, kLobbyCloseY);
    LobbyStands(window);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "lobby_forfun"), "");

    Click(262, 210);
    JoinTableStands(window);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "road_jointable_vq"), "");

    // "Options" slides the join table's options up over the room; "Close"
    // sends them back and the join table stands as before.
    Click(kJoinOptionsX, kJoinOptionsY);
    ASSERT_TRUE(WaitForWindow(kJoinCloseX, kJoinCloseY, 104, 52, 24, window, reason)) << reason;
    Click(kJoinCloseX, kJoinCloseY);
    JoinTableStands(window);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "road_jointable_vq"), "");

    // The first table is free: it is created, and its options are asked.
    Click(60, 215);
    ASSERT_TRUE(WaitForWindow(kVqOptionsX, kVqOptionsY, 104, 52, 24, window, reason)) << reason;
    ASSERT_EQ(Tool({ "key", "Return" }), 0);
    // The caribbean table: the panel's "Exit" and the "Table info" button.
    ASSERT_TRUE(WaitForWindow(kVqExitX, kVqExitY, 104, 52, 24, window, reason)) << reason;
    ASSERT_TRUE(WaitForWindow(kVqInfoX, kVqInfoY, 104, 52, 24, window, reason)) << reason;

    // "Exit" comes back to the join table as it was.
    Click(770, 21);
    JoinTableStands(window);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "road_jointable_vq"), "");

    Click(753, 35);
    LobbyStands(window);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "lobby_forfun"), "");
}

}
