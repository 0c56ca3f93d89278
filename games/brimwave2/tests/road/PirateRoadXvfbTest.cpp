// The pirate slot through the real program, play for fun, its table's
// outcomes drawn from a seed the test chooses (the program casino_seeded):
// from the launcher to the lobby, its strip moved on to the pirate's tile,
// into the pirate's join table, a row of machines of the player's own
// opened at 25 cents a coin, the machine in view taken, a chip of 5 dollars
// inserted (20 credits), the table's "Exit" refused while credits remain,
// "Bet max" spun until a spin pays coins and three X have set every reel's
// bonus mark, which plays the bonus game to its end, the machine cashed out
// and freed, the row left, back in the join table and the lobby.
// The seed is the first whose draws give such a road in a few spins; the
// game's own outcome engine, run from the same seed, says what each spin
// pays, so after every spin the account must hold what the spins so far
// leave, to the cent, and no more moves after. The machines after the win
// and the treasure the bonus game dug up, the join table and the lobby must
// look as their golden pictures (tests/road/data/gui/, looked at before
// they were committed).
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "RoadXvfbFixture.h"
#include "corekit/xRandom.h"
#include "xZw2Outcome.h"

namespace {

using namespace casino_xvfb;

// "Bet max" stakes four coins a spin; five dollars are 20 credits at 25
// cents a coin.
constexpr long kCoins = kZw2MaxBet;
constexpr long kCredits = 20;
constexpr long kCoinCents = 25;
// At most this many spins to the bonus keeps the road near a minute.
constexpr size_t kMostSpins = 5;

// The spins from the seed, played at four coins from 20 credits up to the
// one that completes the bonus, when they hold a spin that pays coins, end
// in a bonus within kMostSpins, never run short of credits and never show
// three J (the mega jackpot has a road of its own in the machine's window
// test); else empty.
std::vector<TZw2Spin> RoadOfSeed(uint64_t seed)
{
    xSeedOutcomeDraws(seed);
    long flags[kZw2Reels] = {};
    long credits = kCredits;
    bool paid = false;
    std::vector<TZw2Spin> spins;
    while (spins.size() < kMostSpins && credits >= kCoins) {
        TZw2Spin spin;
        xZw2PlaySpin([](uint32_t bound) { return xOutcomeRand(bound); }, kCoins, flags, &spin);
        if (spin.winId == kZw2WinJackpot)
            break;
        spins.push_back(spin);
        credits += spin.pay + spin.bonusCoins - kCoins;
        paid = paid || spin.pay > 0;
        if (spin.bonusId != 0) {
            xSeedOutcomeDraws(0);
            return paid ? spins : std::vector<TZw2Spin> {};
        }
    }
    xSeedOutcomeDraws(0);
    return {};
}

class PirateRoadXvfbTest : public CasinoRoadXvfbTest {
protected:
    static constexpr long kPirateTileX = 671, kPirateTileY = 210;
    static constexpr long kLeaveX = 770, kLeaveY = 21;
    // The panel's chip of 5 dollars.
    static constexpr long kChipX = 94, kChipY = 560;
    // The first row's "Open the table" of the options window.
    static constexpr long kOpenX = 300, kOpenY = 350;
    // A point of the face of the machine's buttons (their wood while they
    // may be pressed) and their middles: "Play here", "Insert", "Bet max"
    // and "Cash out".
    static constexpr int kWoodR = 96, kWoodG = 56, kWoodB = 22;
    struct TButton {
        long faceX, faceY, x, y;
    };
    static constexpr TButton kTake = { 415, 14, 442, 22 };
    static constexpr TButton kInsert = { 300, 442, 318, 449 };
    static constexpr TButton kBetMax = { 370, 412, 388, 419 };
    static constexpr TButton kCashOut = { 370, 442, 388, 449 };

    bool Up(const TButton& button, std::vector<uint8_t>& window, std::string& reason)
    {
        return WaitForWindow(button.faceX, button.faceY, kWoodR, kWoodG, kWoodB, window, reason);
    }
    bool NotUp(const TButton& button, std::vector<uint8_t>& window, std::string& reason)
    {
        return WaitUntilNot(button.faceX, button.faceY, kWoodR, kWoodG, kWoodB, window, reason);
    }
    void Press(const TButton& button) { ClickAt(button.x, button.y); }

    // A point of the treasure's notice over the reels (the buttons' wood).
    static constexpr long kNoticeX = 300, kNoticeY = 230;
    // Points of the bonus pays' dark board where the reels' pay table shows
    // its lines or frame, lit or not: near its top, once it has come down
    // some way, and along its lower edge, once it is all down.
    static constexpr long kBoardTop[][2] = { { 294, 121 }, { 310, 121 }, { 298, 98 }, { 488, 97 } };
    static constexpr long kBoardBottom[][2] = { { 290, 198 }, { 488, 200 } };
    template <size_t N> static bool Board(const std::vector<uint8_t>& window, const long (&points)[N][2])
    {
        return std::all_of(std::begin(points), std::end(points),
            [&](const long* point) { return Near(window, point[0], point[1], 42, 20, 6); });
    }
    static bool Near(const std::vector<uint8_t>& window, long x, long y, int r, int g, int b)
    {
        const uint8_t* p = &window[static_cast<size_t>((y * kWidth + x) * 3)];
        return std::abs(p[0] - r) < 24 && std::abs(p[1] - g) < 24 && std::abs(p[2] - b) < 24;
    }

    // The bonus spin until the buttons come back: the bonus pays must have
    // rolled down on the way (the bonus game was played). The first frame
    // with all of them down is kept beside the test as
    // pirate_treasure_hunt.ppm (the README's picture of the game).
    void BonusGame(std::vector<uint8_t>& window)
    {
        std::string reason;
        bool boardSeen = false;
        bool kept = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kScreenMs);
        while (std::chrono::steady_clock::now() < deadline) {
            ASSERT_TRUE(CenteredWindowShot(kWidth, kHeight, window, m_left, m_top, reason)) << reason;
            if (Near(window, kCashOut.faceX, kCashOut.faceY, kWoodR, kWoodG, kWoodB))
                break;
            boardSeen = boardSeen || Board(window, kBoardTop);
            if (!kept && Board(window, kBoardTop) && Board(window, kBoardBottom)) {
                kept = true;
                std::ofstream("pirate_treasure_hunt.ppm", std::ios::binary)
                    << "P6\n" << kWidth << " " << kHeight << "\n255\n" << std::string(window.begin(), window.end());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
        ASSERT_TRUE(Near(window, kCashOut.faceX, kCashOut.faceY, kWoodR, kWoodG, kWoodB)) << "the bonus game did not end";
        EXPECT_TRUE(boardSeen) << "the bonus pays never rolled down";
    }

    // The window once the machine's counters have stopped counting: the
    // same in two frames a second apart.
    void CountersStand(std::vector<uint8_t>& window)
    {
        std::string reason;
        std::vector<uint8_t> before;
        for (int tries = 0; tries < 20; ++tries) {
            before = window;
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
            ASSERT_TRUE(CenteredWindowShot(kWidth, kHeight, window, m_left, m_top, reason)) << reason;
            bool same = true;
            for (long y = kCountersY; y < kCountersY + kCountersH && same; ++y) {
                const size_t from = static_cast<size_t>((y * kWidth + kCountersX) * 3);
                same = std::equal(window.begin() + from, window.begin() + from + kCountersW * 3, before.begin() + from);
            }
            if (same)
                return;
        }
        FAIL() << "the counters did not stop";
    }
    // The middle machine's win, bet and credits counters.
    static constexpr long kCountersX = 287, kCountersY = 336, kCountersW = 205, kCountersH = 28;

    // The frame without what moves on timers of its own: the lamps of the
    // three cabinets (logos, pay tables, insert-coins signs), the reels of
    // the machines nobody plays (where chance put them), the parrots (a
    // bob of the head, visits to free machines), the jackpot line (a scroll
    // message runs through it now and then), the player's made-up name and
    // the table news.
    static std::vector<uint8_t> Still(std::vector<uint8_t> window)
    {
        for (long x : { 12L, 275L, 538L }) {
            PaintOver(window, kWidth, x + 8, 46 + 6, 210, 162);
            PaintOver(window, kWidth, x + 8, 46 + 340, 160, 16);
        }
        for (long x : { 12L, 538L }) {
            PaintOver(window, kWidth, x + 8, 46 + 170, 210, 108);
            PaintOver(window, kWidth, x + 186, 46 - 23, 90 + 48, 15 + 48);
        }
        PaintOver(window, kWidth, 275 + 186, 46 - 8, 48, 48);
        PaintOver(window, kWidth, 283, 367, 210, 16);
        PaintOver(window, kWidth, 320, 2, 80, 18);
        PaintOver(window, kWidth, 305, 515, 190, 50);
        return window;
    }
    void TearDown() override
    {
        unsetenv("CASINO_OUTCOME_SEED");
        CasinoRoadXvfbTest::TearDown();
    }
};

TEST_F(PirateRoadXvfbTest, IsFedFiveDollarsSpunToAWinAndABonusGameCashedOutAndLeft)
{
    uint64_t seed = 0;
    std::vector<TZw2Spin> spins;
    while (spins.empty() && seed < 1000000)
        spins = RoadOfSeed(++seed);
    ASSERT_FALSE(spins.empty()) << "no seed below a million gives a win and a bonus in " << kMostSpins << " spins";
    setenv("CASINO_OUTCOME_SEED", std::to_string(seed).c_str(), 1);

    std::vector<uint8_t> window;
    std::string reason;
    ASSERT_NO_FATAL_FAILURE(StartAtTheLobby(window, CASINO_SEEDED_PROGRAM));
    const long long start = m_start;

    // The strip slides on: the pirate's tile comes last.
    StepOn(6);
    ASSERT_NO_FATAL_FAILURE(LobbyStands(window, 44, 113, 88));
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "road_lobby_zw2"), "");
    const std::vector<uint8_t> scrolled = window;
    ASSERT_NO_FATAL_FAILURE(ToTheJoinTable(kPirateTileX, kPirateTileY, "road_jointable_zw2", window));

    // The first row is free: it is opened at 25 cents a coin; the machine
    // in view is free to take.
    ASSERT_NO_FATAL_FAILURE(OpenTheFirstTable(kOpenX, kOpenY, window));
    ASSERT_TRUE(Up(kTake, window, reason)) << reason;
    EXPECT_EQ(CashCents(), start) << "opening a row books nothing";

    // "Play here": the machine is the player's, its "Insert" comes up.
    Press(kTake);
    ASSERT_TRUE(Up(kInsert, window, reason)) << reason;
    ASSERT_TRUE(NotUp(kTake, window, reason)) << reason;
    EXPECT_EQ(CashCents(), start) << "taking a machine books nothing";

    // Five dollars into the machine: 20 credits, and "Bet max" comes up.
    ClickAt(kChipX, kChipY);
    Press(kInsert);
    ASSERT_TRUE(Up(kBetMax, window, reason)) << reason;
    EXPECT_EQ(CashCents(), start) << "money in a machine books nothing";

    // "Exit" with credits in the machine is refused: the table says so in
    // the chat box and the player stays.
    ASSERT_NO_FATAL_FAILURE(ClickForAChatLine(kLeaveX, kLeaveY, window));
    ASSERT_TRUE(Up(kBetMax, window, reason)) << "the table was left with credits in the machine";
    EXPECT_EQ(CashCents(), start) << "a refused exit books nothing";

    // The spins: each books its four coins and what it pays, the bonus
    // spin its bonus coins too; the buttons come back when the reels and
    // the shows are done. The first spin that pays stands as its golden
    // picture once the credits have counted up; in the bonus spin the bonus
    // pays roll down while the pirate digs, and the treasure's notice
    // stands as its golden picture.
    long long expected = start;
    bool winShown = false;
    for (size_t at = 0; at < spins.size(); ++at) {
        const TZw2Spin& spin = spins[at];
        const std::string which = "spin " + std::to_string(at) + " (win " + std::to_string(spin.winId) + ", bonus "
            + std::to_string(spin.bonusId) + ", seed " + std::to_string(seed) + ")";
        Press(kBetMax);
        ASSERT_TRUE(NotUp(kCashOut, window, reason)) << which << ": " << reason;
        if (spin.bonusId != 0) {
            // The notice stands a few seconds once the buttons are back.
            ASSERT_NO_FATAL_FAILURE(BonusGame(window));
            ASSERT_TRUE(WaitForWindow(kNoticeX, kNoticeY, kWoodR, kWoodG, kWoodB, window, reason)) << reason;
            EXPECT_EQ(CompareGoldenPng(Still(window), kWidth, kHeight, "road_bonus_zw2"), "") << which;
        } else {
            ASSERT_TRUE(Up(kCashOut, window, reason)) << which << ": " << reason;
        }
        expected += (spin.pay + spin.bonusCoins - kCoins) * kCoinCents;
        EXPECT_EQ(CashCents(), expected) << "after " << which;
        if (spin.pay > 0 && !winShown) {
            winShown = true;
            ASSERT_NO_FATAL_FAILURE(CountersStand(window));
            EXPECT_EQ(CompareGoldenPng(Still(window), kWidth, kHeight, "road_win_zw2"), "") << which;
        }
    }
    EXPECT_TRUE(winShown);

    // "Cash out": the credits fall out as coins and the machine is free
    // again; the account does not move.
    Press(kCashOut);
    ASSERT_TRUE(NotUp(kCashOut, window, reason)) << reason;
    ASSERT_TRUE(Up(kTake, window, reason)) << reason;
    EXPECT_EQ(CashCents(), expected) << "a cash-out books nothing";

    // "Exit" comes back to the join table as it was, with the new balance.
    Click(kLeaveX, kLeaveY);
    ASSERT_NO_FATAL_FAILURE(JoinTableStands(window));
    CopyBalance(m_joinTable, window, 66, 36);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "road_jointable_zw2"), "");
    EXPECT_EQ(CashCents(), expected);

    // "Lobby" comes back to the lobby as the player left it, scrolled on.
    Click(753, 35);
    ASSERT_NO_FATAL_FAILURE(LobbyStands(window, 44, 113, 88));
    CopyBalance(scrolled, window, 25, 36);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "road_lobby_zw2"), "");
    EXPECT_EQ(CashCents(), expected);
}

} // namespace
