// Roulette through the real program, play for fun: from the launcher to the
// lobby, its strip moved one game on to the American table's tile, into its
// join table, onto a table of its own, a seat taken, a chip of 5 on 17, one
// on the split of 17 and 20 and one on the second dozen, the bets done, the
// wheel spun and the round settled, the table left, back in the join table
// and the lobby; the strip one more game on, the same round at the European
// table, and back to the first lobby. In a second walk the strip goes on to
// the last game, the French table, opened with the longest time to bet: the
// same three chips and the voisins du zero at 5 a chip called through its
// window, and back to the lobby as it was left. The number each spin drew
// is read from the table's history column as the program draws it (matched
// against the staged digit picture), and the play-money account (read
// beside the running program) must hold what the bets win or lose on that
// number, to the cent. The join tables and the lobbies must look as their
// golden pictures (tests/xvfb/data/gui/, looked at before they were
// committed).
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "RoadXvfbFixture.h"

namespace {

using namespace casino_xvfb;

// A 24-bit picture file as rows of red, green and blue, top row first;
// empty when the file is no such picture.
struct TPicture {
    long width = 0;
    long height = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* At(long x, long y) const { return &rgb[static_cast<size_t>((y * width + x) * 3)]; }
};

TPicture ReadBmp24(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto u32 = [&bytes](size_t at) {
        uint32_t v = 0;
        std::memcpy(&v, &bytes[at], 4);
        return v;
    };
    TPicture picture;
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M' || bytes[28] != 24)
        return picture;
    const long width = static_cast<int32_t>(u32(18));
    const long height = static_cast<int32_t>(u32(22));
    const long rows = height < 0 ? -height : height;
    const size_t stride = static_cast<size_t>((width * 3 + 3) / 4 * 4);
    const size_t offset = u32(10);
    if (width <= 0 || rows <= 0 || offset + stride * static_cast<size_t>(rows) > bytes.size())
        return picture;
    picture.width = width;
    picture.height = rows;
    picture.rgb.resize(static_cast<size_t>(width * rows * 3));
    for (long y = 0; y < rows; ++y) {
        const uint8_t* row = &bytes[offset + stride * static_cast<size_t>(height < 0 ? y : rows - 1 - y)];
        for (long x = 0; x < width; ++x)
            for (long c = 0; c < 3; ++c)
                picture.rgb[static_cast<size_t>((y * width + x) * 3 + c)] = row[x * 3 + 2 - c];
    }
    return picture;
}

// Stakes that win together: a chip of `dollars` that brings back `back`
// times itself (its win with it) when the ball falls on one of `numbers`.
struct TStake {
    long dollars;
    long back;
    std::vector<long> numbers;
};

// 5 on 17 (35 to 1), 5 on the split of 17 and 20 (17 to 1) and 5 on the
// second dozen (2 to 1).
const std::vector<TStake> kLayoutChips
    = { { 5, 36, { 17 } }, { 5, 18, { 17, 20 } }, { 5, 3, { 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24 } } };

// The voisins du zero called at 5 a chip: two chips on the trio 0/2/3 (11
// to 1) and on the corner 25/26/28/29 (8 to 1), one on each of five splits.
const std::vector<TStake> kVoisinsDuZero = { { 10, 12, { 0, 2, 3 } }, { 5, 18, { 4, 7 } }, { 5, 18, { 12, 15 } },
    { 5, 18, { 18, 21 } }, { 5, 18, { 19, 22 } }, { 10, 9, { 25, 26, 28, 29 } }, { 5, 18, { 32, 35 } } };

class RouletteRoadXvfbTest : public CasinoRoadXvfbTest {
protected:
    // The lobby's back arrow; the last tile, where one step on shows the
    // American table (the sixth game), two steps the European one and nine
    // the French one (the fourteenth and last).
    static constexpr long kBackX = 38, kBackY = 216;
    static constexpr long kTileX = 671, kTileY = 210;
    // A point of the American tile's colour, 60 pixels above where it is
    // clicked (the European tile's there is 79, 138, 108).
    static constexpr int kWqR = 160, kWqG = 86, kWqB = 76;
    // The "Open the table" button of the table options window; the gold
    // hub of the wheel.
    static constexpr long kOptionsX = 300, kOptionsY = 482;
    static constexpr long kHubX = 135, kHubY = 340;
    // "Sit here" of the second seat; the panel's chip of 5.
    static constexpr long kSitX = 438, kSitY = 72;
    // A point of its face beside the words.
    static constexpr long kSitFaceX = 410;
    static constexpr long kChipX = 94, kChipY = 560;
    // On the layout (twelve columns of 36 by 52 from (300, 226), 3 at the
    // top of the first column; the dozens 40 high below it): 17, the line
    // between 17 and 20, and the second dozen.
    static constexpr long kSeventeenX = 300 + 5 * 36 + 18, kSeventeenY = 226 + 52 + 26;
    static constexpr long kSplitX = 300 + 6 * 36, kSplitY = kSeventeenY;
    static constexpr long kDozenX = 300 + 4 * 36 + 72, kDozenY = 226 + 3 * 52 + 20;
    // The panel's "Bet done" and "Exit" buttons.
    static constexpr long kBetDoneX = 354, kBetDoneY = 577;
    static constexpr long kExitX = 770, kExitY = 21;
    // The French table: its "Call bets" button over the wheel; a point of
    // the call-bet window's face, its "+" of the chip and its "Place bet".
    static constexpr long kCallBetsX = 159, kCallBetsY = 163;
    static constexpr long kCallWindowX = 300, kCallWindowY = 470;
    static constexpr long kUpX = 516, kUpY = 396;
    static constexpr long kPlaceBetX = 380, kPlaceBetY = 458;
    // The French table's options: "45 seconds" to bet.
    static constexpr long kLongestTimeX = 294, kLongestTimeY = 442;
    // The first tile once the strip shows the French table last: the
    // four-reel slot's gold.
    static constexpr int kFourReelsR = 194, kFourReelsG = 148, kFourReelsB = 63;
    // The history column: its newest number in the top row, five glyph
    // cells of 9 by 10 (black digits in the first two, the zeros in the
    // middle one, red digits in the last two; 00 takes the middle two).
    static constexpr long kHistoryX = 218, kHistoryY = 20;
    static constexpr long kCell = 9, kGlyphWidth = 9, kGlyphHeight = 10;
    // The digit picture: black digits in the top row at 10-pixel steps,
    // red ones in the row at y 11, the green zero at x 100; pure green is
    // its transparent colour.
    static constexpr long kRedRow = 11, kZeroGlyphX = 100;

    // The number the history's top row shows: 0 to 36, 37 for 00, -1 when
    // its cells are not the digits of one number.
    static long ShownNumber(const std::vector<uint8_t>& window, const TPicture& digits)
    {
        // Which glyph (x, y in the picture) each cell shows; the cell is
        // empty when none matches to the pixel.
        const auto glyphAt = [&](long cell, long gx, long gy) {
            long drawn = 0;
            for (long y = 0; y < kGlyphHeight; ++y)
                for (long x = 0; x < kGlyphWidth; ++x) {
                    const uint8_t* g = digits.At(gx + x, gy + y);
                    if (g[0] == 0 && g[1] == 255 && g[2] == 0)
                        continue;
                    const uint8_t* s
                        = &window[static_cast<size_t>(((kHistoryY + y) * kWidth + kHistoryX + cell * kCell + x) * 3)];
                    if (std::memcmp(g, s, 3) != 0)
                        return false;
                    ++drawn;
                }
            return drawn > 0;
        };
        std::string text;
        bool red = false;
        for (long cell = 0; cell < 5; ++cell) {
            long found = 0;
            for (long d = 0; d < 10; ++d) {
                if (glyphAt(cell, 10 * d, 0) && (cell == 0 || cell == 1)) {
                    text += static_cast<char>('0' + d);
                    ++found;
                }
                if (glyphAt(cell, 10 * d, kRedRow) && (cell == 3 || cell == 4)) {
                    text += static_cast<char>('0' + d);
                    red = true;
                    ++found;
                }
            }
            if ((cell == 2 || cell == 3) && glyphAt(cell, kZeroGlyphX, 0)) {
                text += "z";
                ++found;
            }
            if (found > 1)
                return -1;
        }
        if (text == "z")
            return 0;
        if (text == "zz")
            return 37;
        if (text.empty() || text.size() > 2 || text.find('z') != std::string::npos || (text.size() == 2 && text[0] == '0'))
            return -1;
        const long number = std::stol(text);
        static const long kRed[] = { 1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36 };
        const bool isRed = std::find(std::begin(kRed), std::end(kRed), number) != std::end(kRed);
        return number >= 1 && number <= 36 && isRed == red ? number : -1;
    }

    // What the stakes leave, in cents, when the ball falls on `number`:
    // every winning stake comes back with its win, the others are lost.
    static long long Settlement(long number, const std::vector<const std::vector<TStake>*>& bets)
    {
        long long settled = 0;
        for (const std::vector<TStake>* stakes : bets)
            for (const TStake& stake : *stakes) {
                settled -= stake.dollars * 100;
                if (std::find(stake.numbers.begin(), stake.numbers.end(), number) != stake.numbers.end())
                    settled += stake.dollars * stake.back * 100;
            }
        return settled;
    }

    // From the join table: the first table opened (`choose` makes the
    // options), a seat, the three chips (and on the French table the
    // voisins du zero), the spin and the round settled; the account must
    // follow the number the table shows. `pockets` is the wheel's count of
    // numbers. The account afterwards.
    long long PlayASpin(long long cash, long pockets, std::vector<uint8_t>& window, bool callBet = false,
        const std::function<void()>& choose = {})
    {
        std::string reason;
        const TPicture digits = ReadBmp24(std::string(CASINO_STAGE_DIR) + "/pics/roulette/digits.bmp");
        EXPECT_EQ(digits.width, 110) << "the staged digit picture";
        if (digits.width != 110)
            return -1;
        OpenTheFirstTable(kOptionsX, kOptionsY, window, choose);
        // The empty table; its seats' "Sit here" come once it has joined.
        EXPECT_TRUE(WaitForWindow(kHubX, kHubY, 230, 196, 106, window, reason)) << reason;
        EXPECT_TRUE(WaitForWindow(kSitFaceX, kSitY, 104, 52, 24, window, reason)) << reason;
        EXPECT_EQ(CashCents(), cash) << "opening a table books nothing";
        EXPECT_EQ(ShownNumber(window, digits), -1) << "a new table has no history";

        // A seat: the bets open (the panel's chips light up). The chip of 5
        // on 17, on the split and on the dozen books nothing.
        ClickAt(kSitX, kSitY);
        EXPECT_TRUE(WaitForWindow(kPanelChipX, kPanelChipY, 238, 227, 210, window, reason)) << reason;
        EXPECT_EQ(CashCents(), cash) << "a seat books nothing";
        ClickAt(kChipX, kChipY);
        ClickAt(kSeventeenX, kSeventeenY);
        ClickAt(kSplitX, kSplitY);
        ClickAt(kDozenX, kDozenY);
        EXPECT_EQ(CashCents(), cash) << "chips on the layout book nothing";
        std::vector<const std::vector<TStake>*> bets = { &kLayoutChips };
        if (callBet) {
            // "Call bets" opens its window with the voisins du zero chosen;
            // "+" raises its chip to the panel's 5 and "Place bet" lays the
            // nine chips and closes the window.
            ClickAt(kCallBetsX, kCallBetsY);
            EXPECT_TRUE(WaitForWindow(kCallWindowX, kCallWindowY, 104, 52, 24, window, reason)) << reason;
            ClickAt(kUpX, kUpY);
            ClickAt(kPlaceBetX, kPlaceBetY);
            EXPECT_TRUE(WaitUntilNot(kCallWindowX, kCallWindowY, 104, 52, 24, window, reason)) << reason;
            EXPECT_EQ(CashCents(), cash) << "a call bet books nothing";
            bets.push_back(&kVoisinsDuZero);
        }
        ClickAt(kBetDoneX, kBetDoneY);

        // The bets close, the wheel turns, the ball falls, the round is
        // settled and the next one opens (the chips light up again).
        EXPECT_TRUE(WaitUntilNot(kPanelChipX, kPanelChipY, 238, 227, 210, window, reason)) << reason;
        EXPECT_TRUE(WaitForWindow(kPanelChipX, kPanelChipY, 238, 227, 210, window, reason)) << reason;
        const long number = ShownNumber(window, digits);
        EXPECT_GE(number, 0) << "the history shows the drawn number";
        EXPECT_LT(number, pockets) << "a number of this wheel";
        const long long settled = CashCents();
        EXPECT_EQ(settled, cash + Settlement(number, bets)) << "the ball fell on " << number;
        return settled;
    }
    // "Exit" comes back to the join table as it was (its golden picture),
    // with the balance the spin left; nothing more is booked.
    void LeaveToTheJoinTable(const char* golden, long long cash, std::vector<uint8_t>& window)
    {
        Click(kExitX, kExitY);
        ASSERT_NO_FATAL_FAILURE(JoinTableStands(window));
        CopyBalance(m_joinTable, window, 66, 36);
        EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, golden), "");
        EXPECT_EQ(CashCents(), cash);
    }
};

TEST_F(RouletteRoadXvfbTest, BothTablesTakeAStraightASplitAndADozenAndTheAccountFollowsTheDrawnNumber)
{
    std::vector<uint8_t> window;
    ASSERT_NO_FATAL_FAILURE(StartAtTheLobby(window));
    long long cash = m_start;

    // One step on, the American table's tile is the last one.
    StepOn(1);
    ASSERT_EQ(Tool({ "mousemove", std::to_string(m_left + 400), std::to_string(m_top + 440) }), 0);
    ASSERT_NO_FATAL_FAILURE(Settled(kTileX, kTileY - 60, kWqR, kWqG, kWqB, window));
    ASSERT_NO_FATAL_FAILURE(ToTheJoinTable(kTileX, kTileY, "road_jointable_wq", window));
    cash = PlayASpin(cash, 38, window);
    ASSERT_GE(cash, 0);

    // Back to the join table; "Lobby" to the lobby as it was left.
    ASSERT_NO_FATAL_FAILURE(LeaveToTheJoinTable("road_jointable_wq", cash, window));
    Click(753, 35);
    ASSERT_EQ(Tool({ "mousemove", std::to_string(m_left + 400), std::to_string(m_top + 440) }), 0);
    ASSERT_NO_FATAL_FAILURE(Settled(kTileX, kTileY - 60, kWqR, kWqG, kWqB, window));

    // One more step on, the European table.
    StepOn(1);
    ASSERT_EQ(Tool({ "mousemove", std::to_string(m_left + 400), std::to_string(m_top + 440) }), 0);
    ASSERT_NO_FATAL_FAILURE(Settled(kTileX, kTileY - 60, 79, 138, 108, window));
    // Its join table shows the balance the American spin left: the golden
    // holds the first one.
    const std::vector<uint8_t> firstJoinTable = m_joinTable;
    Click(kTileX, kTileY);
    ASSERT_NO_FATAL_FAILURE(JoinTableStands(window));
    CopyBalance(firstJoinTable, window, 66, 36);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "road_jointable_euro"), "");
    m_joinTable = window;
    cash = PlayASpin(cash, 37, window);
    ASSERT_GE(cash, 0);
    ASSERT_NO_FATAL_FAILURE(LeaveToTheJoinTable("road_jointable_euro", cash, window));

    // "Lobby", and back two steps: the first lobby with the new balance.
    Click(753, 35);
    ASSERT_NO_FATAL_FAILURE(Settled(kTileX, kTileY - 60, 79, 138, 108, window));
    ASSERT_NO_FATAL_FAILURE(ClickAndStand(kBackX, kBackY, window));
    Click(kBackX, kBackY);
    ASSERT_NO_FATAL_FAILURE(LobbyStands(window));
    CopyBalance(m_lobby, window, 25, 36);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "lobby_forfun"), "");
    EXPECT_EQ(CashCents(), cash);
}

// The French table, the last game of the lobby, in a walk of its own beside
// the other two: opened with the longest time to bet, the same three chips
// and the voisins du zero called through its window.
TEST_F(RouletteRoadXvfbTest, TheFrenchTableTakesACallBetBesideTheChipsAndTheAccountFollowsTheDrawnNumber)
{
    std::vector<uint8_t> window;
    ASSERT_NO_FATAL_FAILURE(StartAtTheLobby(window));

    // Nine steps on: the French table is the last game.
    StepOn(9);
    ASSERT_NO_FATAL_FAILURE(LobbyStands(window, kFourReelsR, kFourReelsG, kFourReelsB));
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "road_lobby_fwq"), "");
    const std::vector<uint8_t> lastLobby = window;
    ASSERT_NO_FATAL_FAILURE(ToTheJoinTable(kTileX, kTileY, "road_jointable_fwq", window));
    const long long cash
        = PlayASpin(m_start, 37, window, true, [this] { ClickAt(kLongestTimeX, kLongestTimeY); });
    ASSERT_GE(cash, 0);
    ASSERT_NO_FATAL_FAILURE(LeaveToTheJoinTable("road_jointable_fwq", cash, window));

    // "Lobby": the lobby as it was left, with the balance the spin left.
    Click(753, 35);
    ASSERT_NO_FATAL_FAILURE(LobbyStands(window, kFourReelsR, kFourReelsG, kFourReelsB));
    CopyBalance(lastLobby, window, 25, 36);
    EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, "road_lobby_fwq"), "");
    EXPECT_EQ(CashCents(), cash);
}

} // namespace
