// The machine games through the real program, play for fun (the pirate
// slot's road, which spins on to a bonus, is games/brimwave2's own): from the
// launcher to the lobby, its strip moved on to the game's tile, into the
// game's join table, a row of machines of the player's own opened at 25
// cents a coin, the machine in view taken, a chip of 5 dollars inserted (20
// credits), the table's "Exit" refused while credits remain, the top bet
// played (a spin; or a deal or first spin, two cards held, and a draw or a
// second spin in which the held cards stand still), the machine cashed
// out and freed, the row left, back in the join table and the lobby.
// Money put into a machine stays the player's until he plays it: the
// account books each play (its stake and its win) and nothing else, so
// after the play it must hold what the top bet and that play's win leave, to
// the cent, and no more moves after. The join tables and the lobby must look
// as their golden pictures (tests/xvfb/data/gui/, looked at before they were
// committed).
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "RoadXvfbFixture.h"

namespace {

using namespace casino_xvfb;

struct TPoint {
    long x;
    long y;
};

struct TColour {
    int r;
    int g;
    int b;
};

// A rectangle of the window: left, top, width and height.
struct TArea {
    long x;
    long y;
    long w;
    long h;
};
// A new row's coin-value window, in the middle of the screen.
constexpr TArea kCoinValueWindow = { 230, 130, 340, 270 };
// The panel's "Options" of a machine row, the options window when it is up
// (above the user list) and its "OK".
constexpr long kOptionsX = 718, kOptionsY = 20;
constexpr TArea kOptionsWindow = { 600, 244, 200, 220 };
constexpr long kOptionsOkX = 759, kOptionsOkY = 257;
// The reels of the first two machines in view (the third's are under the
// options window); a row's machines stand where chance put them.
constexpr TArea kReelsInView = { 20, 220, 470, 100 };

// A button of a machine window: a point of its face, the face's colour
// while the button may be pressed (its script's first button look), and its
// middle.
struct TMachineButton {
    TPoint face;
    TColour up;
    TPoint middle;
};

// One machine game's road: the lobby's steps to its tile (the last of the
// five once the strip has moved on) and the first tile's colour then, its
// goldens, its options window's first button, its buttons, its top bet in
// coins and what the top bet can win.
struct TMachineRoad {
    int forwardSteps;
    TColour firstTile;
    const char* lobbyGolden;
    const char* joinTableGolden;
    TPoint openTable;
    TMachineButton take;
    TMachineButton insert;
    TMachineButton play;
    TMachineButton cashOut;
    // A second play button after the first (video poker's draw, the poker
    // reels' second spin); its face none when the first play ends the round.
    TMachineButton finish;
    long topBet;
    std::vector<long> wins;
    // The five dollars go in as the chip of 5 (0), or as that many
    // inserts of the dollar the machine offers first, each shown in the
    // credits counter.
    int dollarInserts = 0;
    TArea credits = { 0, 0, 0, 0 };
    // Cards held between the two plays: each its hold button (its middle)
    // and its lamp (face and lit colour), which must light.
    std::vector<TMachineButton> holds = {};
    // Where the first held card stands, when it is checked to stand still
    // through the second play while its lamp stays lit (none: w 0).
    TArea heldCard = { 0, 0, 0, 0 };
    // The row's ">>" and "<<", when the walk looks along the row with the
    // panel's options window up (none: x -1).
    TPoint lookOn = { -1, -1 };
    TPoint lookBack = { -1, -1 };
};

class MachineRoadXvfbTest : public CasinoRoadXvfbTest {
protected:
    static constexpr long kLastTileX = 671, kLastTileY = 210;
    // The panel's chip of 5 dollars and its "Exit" to the join table.
    static constexpr long kChipX = 94, kChipY = 560;
    static constexpr long kLeaveX = 770, kLeaveY = 21;

    bool Up(const TMachineButton& button, std::vector<uint8_t>& window, std::string& reason)
    {
        return WaitForWindow(
            button.face.x, button.face.y, button.up.r, button.up.g, button.up.b, window, reason);
    }
    bool NotUp(const TMachineButton& button, std::vector<uint8_t>& window, std::string& reason)
    {
        return WaitUntilNot(
            button.face.x, button.face.y, button.up.r, button.up.g, button.up.b, window, reason);
    }
    void Press(const TMachineButton& button) { ClickAt(button.middle.x, button.middle.y); }
    static bool Near(const std::vector<uint8_t>& window, TPoint at, TColour colour)
    {
        const uint8_t* p = &window[static_cast<size_t>((at.y * kWidth + at.x) * 3)];
        return std::abs(p[0] - colour.r) < 24 && std::abs(p[1] - colour.g) < 24 && std::abs(p[2] - colour.b) < 24;
    }
    // The pixels outside the coin-value window that are not the join
    // table's darkened once (the grey copy of the screen is a sixth of its
    // three channels' sum); darkened twice, the join table goes almost black.
    static long NotTheDarkenedJoinTable(const std::vector<uint8_t>& window, const std::vector<uint8_t>& joinTable)
    {
        const TArea& w = kCoinValueWindow;
        long count = 0;
        for (long y = 0; y < kHeight; ++y)
            for (long x = 0; x < kWidth; ++x) {
                if (x >= w.x && x < w.x + w.w && y >= w.y && y < w.y + w.h)
                    continue;
                const size_t at = static_cast<size_t>((y * kWidth + x) * 3);
                const int once = (joinTable[at] + joinTable[at + 1] + joinTable[at + 2]) / 6;
                const bool darkened = std::abs(window[at] - once) <= 2 && std::abs(window[at + 1] - once) <= 2
                    && std::abs(window[at + 2] - once) <= 2;
                count += darkened ? 0 : 1;
            }
        return count;
    }
    static bool SameArea(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, TArea area)
    {
        for (long y = area.y; y < area.y + area.h; ++y) {
            const size_t from = static_cast<size_t>((y * kWidth + area.x) * 3);
            if (!std::equal(a.begin() + from, a.begin() + from + area.w * 3, b.begin() + from))
                return false;
        }
        return true;
    }
    // The second play runs from the frame `held` on, until the machine may
    // be cashed out: in every frame before that, the held card stands as
    // it stood and its lamp stays lit (the others turn or are dealt anew).
    // The lamp goes out as the play ends, in the frame that brings "Cash
    // out" up; a picture taken while that frame is put on the screen may
    // show the one and not yet the other, so the last frame seen before
    // may show the lamp out.
    void HeldCardStands(const TMachineRoad& road, const std::vector<uint8_t>& held, std::vector<uint8_t>& window)
    {
        const TMachineButton& lamp = road.holds.front();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kScreenMs);
        long frames = 0;
        long lampOutSince = 0;
        std::string reason;
        while (std::chrono::steady_clock::now() < deadline) {
            ASSERT_TRUE(CenteredWindowShot(kWidth, kHeight, window, m_left, m_top, reason)) << reason;
            if (Near(window, road.cashOut.face, road.cashOut.up))
                break;
            ++frames;
            ASSERT_TRUE(SameArea(window, held, road.heldCard)) << "the held card moved in frame " << frames;
            ASSERT_EQ(lampOutSince, 0) << "the held card's lamp went out in frame " << lampOutSince;
            if (!Near(window, lamp.face, lamp.up))
                lampOutSince = frames;
        }
        ASSERT_TRUE(Near(window, road.cashOut.face, road.cashOut.up)) << "the second play did not end";
        EXPECT_GT(frames, 0) << "no frame of the second play was seen";
    }
    // The window once the area no longer shows what it showed in `from`.
    void AreaChanges(TArea area, const std::vector<uint8_t>& from, std::vector<uint8_t>& window)
    {
        std::string reason;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kScreenMs);
        while (std::chrono::steady_clock::now() < deadline) {
            ASSERT_TRUE(CenteredWindowShot(kWidth, kHeight, window, m_left, m_top, reason)) << reason;
            if (!SameArea(window, from, area))
                return;
        }
        FAIL() << "the area did not change";
    }
    // The panel's "Options", then ">>": the machines move along under the
    // options window, which stays whole; its "OK" and "<<" bring the row
    // back as it was.
    void LookAlongUnderTheOptions(const TMachineRoad& road, std::vector<uint8_t>& window)
    {
        std::string reason;
        const THide options = OnlyArea({ kOptionsWindow.x, kOptionsWindow.y, kOptionsWindow.w, kOptionsWindow.h });
        std::vector<uint8_t> before;
        ASSERT_TRUE(CenteredWindowShot(kWidth, kHeight, before, m_left, m_top, reason)) << reason;
        options(before);
        ClickAt(kOptionsX, kOptionsY);
        ASSERT_NO_FATAL_FAILURE(Stands(window, options, nullptr, &before));
        ASSERT_TRUE(CenteredWindowShot(kWidth, kHeight, window, m_left, m_top, reason)) << reason;
        const std::vector<uint8_t> up = window;
        // The row has moved on once the reels in view are others.
        ClickAt(road.lookOn.x, road.lookOn.y);
        ASSERT_NO_FATAL_FAILURE(AreaChanges(kReelsInView, up, window));
        EXPECT_TRUE(SameArea(window, up, kOptionsWindow)) << "the row drew over the options window";
        ClickAt(kOptionsOkX, kOptionsOkY);
        ASSERT_NO_FATAL_FAILURE(AreaChanges(kOptionsWindow, up, window));
        ClickAt(road.lookBack.x, road.lookBack.y);
        ASSERT_TRUE(Up(road.take, window, reason)) << reason;
    }
    void Walk(const TMachineRoad& road)
    {
        std::vector<uint8_t> window;
        std::string reason;
        ASSERT_NO_FATAL_FAILURE(StartAtTheLobby(window));
        const long long start = m_start;
        const TColour& first = road.firstTile;

        // The strip slides on: the game's tile comes last.
        StepOn(road.forwardSteps);
        ASSERT_NO_FATAL_FAILURE(LobbyStands(window, first.r, first.g, first.b));
        EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, road.lobbyGolden), "");
        const std::vector<uint8_t> scrolled = window;
        ASSERT_NO_FATAL_FAILURE(ToTheJoinTable(kLastTileX, kLastTileY, road.joinTableGolden, window));

        // The first row is free: it is opened at the first coin value, 25
        // cents; the machine in view is free to take.
        // While its coin value is chosen, the join table stands darkened
        // behind the window: neither the row's machines nor its panel show
        // there before the row does. (Only the row under the mouse and the
        // scrolling line may have changed since the join table was seen.)
        const std::vector<uint8_t> joinTable = window;
        ASSERT_NO_FATAL_FAILURE(OpenTheFirstTable(road.openTable.x, road.openTable.y, window, [&] {
            ASSERT_NO_FATAL_FAILURE(Stands(window, THide()));
            const long outside = kWidth * kHeight - kCoinValueWindow.w * kCoinValueWindow.h;
            EXPECT_LT(NotTheDarkenedJoinTable(window, joinTable), outside / 10)
                << "the row showed behind its coin-value window";
        }));
        ASSERT_TRUE(Up(road.take, window, reason)) << reason;
        EXPECT_EQ(CashCents(), start) << "opening a row books nothing";
        if (road.lookOn.x >= 0) {
            ASSERT_NO_FATAL_FAILURE(LookAlongUnderTheOptions(road, window));
        }

        // "Play here": the machine is the player's, its "Insert" comes up and
        // no other machine may be taken.
        Press(road.take);
        ASSERT_TRUE(Up(road.insert, window, reason)) << reason;
        ASSERT_TRUE(NotUp(road.take, window, reason)) << reason;
        EXPECT_EQ(CashCents(), start) << "taking a machine books nothing";

        // Five dollars into the machine: 20 credits, and the top bet comes
        // up. The money is still the player's.
        if (road.dollarInserts == 0) {
            ClickAt(kChipX, kChipY);
            Press(road.insert);
        }
        // Each dollar shows in the credits before the next goes in.
        for (int insert = 0; insert < road.dollarInserts; ++insert) {
            ASSERT_TRUE(CenteredWindowShot(kWidth, kHeight, window, m_left, m_top, reason)) << reason;
            const std::vector<uint8_t> before = window;
            Press(road.insert);
            ASSERT_NO_FATAL_FAILURE(AreaChanges(road.credits, before, window));
        }
        ASSERT_TRUE(Up(road.play, window, reason)) << reason;
        EXPECT_EQ(CashCents(), start) << "money in a machine books nothing";

        // "Exit" with credits in the machine is refused (the table says to
        // cash out first, in the chat box): the player stays at his machine.
        ASSERT_NO_FATAL_FAILURE(ClickForAChatLine(kLeaveX, kLeaveY, window));
        ASSERT_TRUE(Up(road.play, window, reason)) << "the table was left with credits in the machine";
        EXPECT_EQ(CashCents(), start) << "a refused exit books nothing";

        // The top bet is played. A spin is booked in one step: the top bet
        // staked at 25 cents a coin and its win paid. A deal books the stake,
        // and the draw that finishes the round its win.
        Press(road.play);
        const long long staked = start - road.topBet * 25;
        long long booked = 0;
        if (road.finish.face.x >= 0) {
            EXPECT_EQ(CashAfter(start), staked) << "the deal books the top bet";
            // The second play's button comes up with the hold buttons, once
            // the first play has been shown.
            ASSERT_TRUE(Up(road.finish, window, reason)) << reason;
            for (const TMachineButton& hold : road.holds) {
                Press(hold);
                ASSERT_TRUE(Up(hold, window, reason)) << "the held card's lamp: " << reason;
            }
            EXPECT_EQ(CashCents(), staked) << "a hold books nothing";
            const std::vector<uint8_t> held = window;
            Press(road.finish);
            if (road.heldCard.w > 0) {
                ASSERT_NO_FATAL_FAILURE(HeldCardStands(road, held, window));
            } else {
                ASSERT_TRUE(NotUp(road.finish, window, reason)) << reason;
                ASSERT_TRUE(Up(road.cashOut, window, reason)) << reason;
            }
            // A round that wins nothing books nothing at its end. The table
            // books the round's win before it sends the draw that ends it:
            // the machine at rest has it in the account.
            booked = CashCents();
        } else {
            booked = CashAfter(start);
            // The reels stop and the machine may be cashed out.
            ASSERT_TRUE(Up(road.cashOut, window, reason)) << reason;
        }
        const auto paid = [&](long coins) { return booked == staked + coins * 25; };
        EXPECT_TRUE(std::any_of(road.wins.begin(), road.wins.end(), paid)) << "after the play " << booked << " cents";

        // "Cash out": the credits fall out as coins and the machine is free
        // again ("Play here" comes back); the account does not move.
        Press(road.cashOut);
        ASSERT_TRUE(NotUp(road.cashOut, window, reason)) << reason;
        ASSERT_TRUE(Up(road.take, window, reason)) << reason;
        EXPECT_EQ(CashCents(), booked) << "a cash-out books nothing";

        // "Exit" comes back to the join table as it was, with the new
        // balance.
        Click(kLeaveX, kLeaveY);
        ASSERT_NO_FATAL_FAILURE(JoinTableStands(window));
        CopyBalance(m_joinTable, window, 66, 36);
        EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, road.joinTableGolden), "");
        EXPECT_EQ(CashCents(), booked);

        // "Lobby" comes back to the lobby as the player left it, scrolled on.
        Click(753, 35);
        ASSERT_NO_FATAL_FAILURE(LobbyStands(window, first.r, first.g, first.b));
        CopyBalance(scrolled, window, 25, 36);
        EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, road.lobbyGolden), "");
        EXPECT_EQ(CashCents(), booked);
    }
};

constexpr TMachineButton kNone = { { -1, -1 }, { 0, 0, 0 }, { -1, -1 } };

// The three-reel slot, the ninth game: "Bet max" stakes three coins and
// spins.
TEST_F(MachineRoadXvfbTest, TheThreeReelSlotIsFedFiveDollarsSpunAtThreeCoinsAndCashedOut)
{
    constexpr TColour kWood = { 104, 52, 24 };
    const TMachineRoad road = { 4, { 180, 110, 50 }, "road_lobby_vz", "road_jointable_vz", { 300, 350 },
        { { 420, 14 }, kWood, { 442, 22 } }, { { 300, 442 }, kWood, { 318, 449 } },
        { { 370, 412 }, kWood, { 388, 419 } }, { { 370, 442 }, kWood, { 388, 449 } }, kNone, 3,
        { 0, 6, 12, 30, 75, 150, 750, 5000 }, 0, { 0, 0, 0, 0 }, {}, { 0, 0, 0, 0 }, { 510, 22 }, { 248, 22 } };
    Walk(road);
}

// The four-reel slot, the tenth game: "Coin" inserts the chip, "Bet max"
// stakes five coins and spins.
TEST_F(MachineRoadXvfbTest, TheFourReelSlotIsFedFiveDollarsSpunAtFiveCoinsAndCashedOut)
{
    constexpr TColour kBlue = { 24, 40, 104 };
    const TMachineRoad road = { 5, { 137, 49, 48 }, "road_lobby_x3q", "road_jointable_x3q", { 300, 350 },
        { { 415, 14 }, kBlue, { 442, 22 } }, { { 295, 453 }, kBlue, { 310, 460 } },
        { { 364, 427 }, kBlue, { 388, 434 } }, { { 399, 453 }, kBlue, { 414, 460 } }, kNone, 5,
        { 0, 10, 15, 20, 25, 75, 100, 125, 150, 200, 300, 500, 2500, 10000 } };
    Walk(road);
}

// Video poker, the twelfth game: "Bet max" stakes five coins and deals,
// "HOLD" under the first two cards lights their "HELD" lamps, "Deal/Draw"
// draws for the other three.
TEST_F(MachineRoadXvfbTest, VideoPokerIsFedFiveDollarsDealtHeldTwoDrawnAtFiveCoinsAndCashedOut)
{
    constexpr TColour kBlue = { 24, 52, 104 };
    constexpr TColour kHeld = { 255, 208, 64 };
    const TMachineRoad road = { 7, { 90, 129, 50 }, "road_lobby_qf", "road_jointable_qf", { 300, 350 },
        { { 391, 14 }, kBlue, { 418, 22 } }, { { 244, 423 }, kBlue, { 274, 430 } },
        { { 330, 395 }, kBlue, { 360, 402 } }, { { 330, 423 }, kBlue, { 360, 430 } },
        { { 416, 395 }, { 150, 20, 24 }, { 446, 402 } }, 5, { 0, 5, 10, 15, 20, 25, 35, 100, 250, 5000 }, 0,
        { 0, 0, 0, 0 }, { { { 237, 209 }, kHeld, { 256, 350 } }, { { 289, 209 }, kHeld, { 308, 350 } } } };
    Walk(road);
}

// The poker reels, the thirteenth game: its machine choice stands
// under the row until a machine is taken; "Insert" five times puts in the
// dollar of the panel's chip of 1, lit from the start (the panel comes up
// as the machine is taken); "Bet max" stakes five coins and spins, the
// lamp under the first reel holds its card (it lights "HELD"), "SPIN" (red
// while the second spin is due) spins again for the cards not held.
TEST_F(MachineRoadXvfbTest, ThePokerReelsAreFedFiveDollarsSpunHeldSpunAgainAtFiveCoinsAndCashedOut)
{
    constexpr TColour kWood = { 104, 52, 24 };
    constexpr TColour kHeld = { 255, 216, 106 };
    const TMachineRoad road = { 8, { 51, 129, 128 }, "road_lobby_q7", "road_jointable_q7", { 300, 350 },
        { { 105, 556 }, kWood, { 150, 567 } }, { { 299, 378 }, kWood, { 321, 385 } },
        { { 378, 348 }, kWood, { 400, 355 } }, { { 378, 378 }, kWood, { 400, 385 } },
        { { 299, 408 }, { 150, 20, 24 }, { 360, 418 } }, 5, { 0, 5, 10, 15, 20, 30, 50, 60, 200, 1500 }, 5,
        { 420, 308, 86, 24 }, { { { 287, 280 }, kHeld, { 305, 277 } }, { { 334, 280 }, kHeld, { 352, 174 } } },
        { 284, 84, 90, 180 } };
    Walk(road);
}

} // namespace

