// Keno through the real program, play for fun: from the launcher to the
// lobby (keno's tile is past the first page of games), into the keno join
// table, a lounge of its own opened with a draw every ten seconds, a seat
// taken, five numbers picked, three rounds bought one after the other at
// the stake of 1.00, each draw shown and paid, the seat and the lounge
// left, back in the join table and the lobby. A round is paid for when it
// is bought; its draw then pays what five picks with its hits win (three
// hits 2, four 20, five 800), and the account must show each step to the
// cent. The join table and the lobby must look as their golden pictures
// (tests/xvfb/data/gui/, looked at before they were committed).
#include <algorithm>
#include <iterator>

#include "RoadXvfbFixture.h"

namespace {

using namespace casino_xvfb;

class KenoRoadXvfbTest : public CasinoRoadXvfbTest {
protected:
    // Keno's tile once the strip has moved three games on (keno the
    // eighth game, the last button then).
    static constexpr long kQkTileX = 671, kQkTileY = 210;
    // Mini baccarat's purple on the first button once the strip has moved.
    static constexpr int kBaccaratR = 115, kBaccaratG = 63, kBaccaratB = 128;
    // The "10 seconds" choice and the "Open the table" button of the keno
    // options window.
    static constexpr long kFastX = 275, kFastY = 384;
    static constexpr long kOptionsX = 268, kOptionsY = 423;
    // A point of the face of the panel's "Exit"; "Sit here" of the middle
    // seat of the three the lounge shows (a point of its face and its
    // middle).
    static constexpr long kExitX = 760, kExitY = 14;
    static constexpr long kSitFaceX = 569, kSitFaceY = 344;
    static constexpr long kSitX = 609, kSitY = 352;
    // The player's board: the middle of number n's field.
    static long NumberX(long n) { return 14 + (n - 1) % 10 * 40 + 20; }
    static long NumberY(long n) { return 36 + (n - 1) / 10 * 25 + 12; }
    // A point of the face of "1 round" (the play buttons are lit together),
    // its middle, and "Leave seat".
    static constexpr long kPlayFaceX = 446, kPlayFaceY = 292;
    static constexpr long kOneRoundX = 494, kOneRoundY = 284;
    static constexpr long kLeaveSeatX = 730, kLeaveSeatY = 252;
    // The panel's "Exit" to the join table.
    static constexpr long kLeaveX = 770, kLeaveY = 21;
};

TEST_F(KenoRoadXvfbTest, FivePicksThreeRoundsDrawnAndPaidAndTheAccountFollows)
{
    std::vector<uint8_t> window;
    std::string reason;
    ASSERT_NO_FATAL_FAILURE(StartAtTheLobby(window));
    const long long start = m_start;

    // The strip slides three games on: mini baccarat's purple comes to the
    // first button, keno's tile to the last.
    StepOn(3);
    ASSERT_NO_FATAL_FAILURE(LobbyStands(window, kBaccaratR, kBaccaratG, kBaccaratB));
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "road_lobby_qk"), "");
    const std::vector<uint8_t> scrolled = window;
    ASSERT_NO_FATAL_FAILURE(ToTheJoinTable(kQkTileX, kQkTileY, "road_jointable_qk", window));

    // The first lounge is free: it is opened with a draw every 10 seconds.
    ASSERT_NO_FATAL_FAILURE(OpenTheFirstTable(kOptionsX, kOptionsY, window, [this] { ClickAt(kFastX, kFastY); }));
    ASSERT_TRUE(WaitForWindow(kExitX, kExitY, 104, 52, 24, window, reason)) << reason;
    ASSERT_TRUE(WaitForWindow(kSitFaceX, kSitFaceY, 104, 52, 24, window, reason)) << reason;
    EXPECT_EQ(CashCents(), start) << "opening a lounge books nothing";

    // A seat, and five numbers picked on the player's board: the play
    // buttons light once the picks allow a play.
    ClickAt(kSitX, kSitY);
    ASSERT_TRUE(WaitUntilNot(kSitFaceX, kSitFaceY, 104, 52, 24, window, reason)) << reason;
    for (long number : { 7, 19, 33, 46, 72 })
        ClickAt(NumberX(number), NumberY(number));
    ASSERT_TRUE(WaitForWindow(kPlayFaceX, kPlayFaceY, 104, 52, 24, window, reason)) << reason;
    EXPECT_EQ(CashCents(), start) << "a seat and picks book nothing";

    // Three rounds of one draw at 1.00, one after the other: each is paid
    // for as it is bought, the play buttons wait until its draw has been
    // shown, and its win is what five picks with its hits win.
    long long cash = start;
    const long long wins[] = { 0, 200, 2000, 80000 };
    for (int round = 0; round < 3; ++round) {
        ClickAt(kOneRoundX, kOneRoundY);
        ASSERT_EQ(Tool({ "mousemove", std::to_string(m_left + 400), std::to_string(m_top + 560) }), 0);
        // A round bought in the last moment before a deal is drawn and paid
        // at once: the first change of the account may hold its win too.
        const long long bought = CashAfter(cash);
        EXPECT_NE(std::find(std::begin(wins), std::end(wins), bought - (cash - 100)), std::end(wins))
            << "round " << round << ": one round at 1.00 took " << cash - bought << " cents";
        ASSERT_TRUE(WaitUntilNot(kPlayFaceX, kPlayFaceY, 104, 52, 24, window, reason)) << reason;
        ASSERT_TRUE(WaitForWindow(kPlayFaceX, kPlayFaceY, 104, 52, 24, window, reason)) << reason;
        const long long before = cash;
        cash = CashCents();
        EXPECT_NE(std::find(std::begin(wins), std::end(wins), cash - (before - 100)), std::end(wins))
            << "round " << round << " won " << cash - (before - 100) << " cents";
    }
    const long long played = cash;

    // The seat is left, then the lounge: "Exit" comes back to the join
    // table, and nothing more is booked.
    ClickAt(kLeaveSeatX, kLeaveSeatY);
    ASSERT_TRUE(WaitForWindow(kSitFaceX, kSitFaceY, 104, 52, 24, window, reason)) << reason;
    Click(kLeaveX, kLeaveY);
    ASSERT_NO_FATAL_FAILURE(JoinTableStands(window));
    EXPECT_EQ(CashCents(), played);
    CopyBalance(m_joinTable, window, 66, 36);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "road_jointable_qk"), "");

    // "Lobby" comes back to the lobby as the player left it, scrolled on.
    Click(753, 35);
    ASSERT_NO_FATAL_FAILURE(LobbyStands(window, kBaccaratR, kBaccaratG, kBaccaratB));
    CopyBalance(scrolled, window, 25, 36);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "road_lobby_qk"), "");
    EXPECT_EQ(CashCents(), played);
}

} // namespace
