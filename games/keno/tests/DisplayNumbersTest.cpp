// A keno board drawn from the staged pictures of the board: one block for
// each number's cell, numbers found under the mouse, states copied from
// their pictures number by number (nothing else touched), the picks and
// hits of a seat and the numbers drawn, and the board with a seat's picks
// and hits against a golden picture that was looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CKenoDisplayNumbers.h"
#include "CKenoPlayer.h"
#include "common/testing/CurrentError.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/testing/TestFiles.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/win/CBMPPic.h"

namespace {

// The margins for a board of 400 by 200 on a target of 420 by 212: 10 pixels stay free left and
// right (10 + 400 + 10) and 6 above and below (6 + 200 + 6), so a board can be moved a little and
// stray drawing has somewhere to show.
constexpr long kX = 10;
constexpr long kY = 6;
constexpr long kWidth = 420;
constexpr long kHeight = 212;

std::string Staged(const char* file)
{
    return std::string(CASINO_STAGE_DIR) + "/" + file;
}

// Each test gets a grey target, a filled setup and its own copies of the three state pictures, but
// no board: a test calls Create itself, so it can alter the setup first. Shows then judges the
// target's pixels against those copies, apart from the states the board reports.
class CKenoDisplayNumbersTest : public CGlobalsTest {
protected:
    void SetUp() override
    {
        CGlobalsTest::SetUp();
        m_bmp = std::make_unique<CBMPPic>();
        // The setup keeps bare c_str() pointers, so the paths live in members that must not be
        // reassigned while m_setup or a copy of it is in use.
        m_mapFile = Staged("pics/keno/board_map.bmp");
        // The index here is the state's value: m_pictures is loaded in the same order and Shows
        // picks its reference by state, so reordering these files breaks every pixel check.
        m_files[0] = Staged("pics/keno/board_normal.bmp");
        m_files[1] = Staged("pics/keno/board_picked.bmp");
        m_files[2] = Staged("pics/keno/board_hit.bmp");
        m_setup.boardX = kX;
        m_setup.boardY = kY;
        m_setup.mapFile = m_mapFile.c_str();
        m_setup.normalFile = m_files[0].c_str();
        m_setup.pickedFile = m_files[1].c_str();
        m_setup.hitFile = m_files[2].c_str();
        m_setup.background = 0;
        // Map value 0 is the background, so the number at index n is marked by n + 1: index 0 by 1
        // and index 79 by 80.
        for (unsigned long n = 0; n < kQkNumbers; ++n)
            m_setup.numberColours[n] = n + 1;
        ASSERT_EQ(m_target.CreateRGB(kWidth, kHeight, 24, 8, 8, 8, 16, 8, 0, 0), 1);
        const TRGBA grey(40, 40, 40, 0);
        m_target.Fill(&grey);
        for (long state = 0; state < 3; ++state)
            ASSERT_EQ(m_pictures[state].Load(m_files[state].c_str(), 0), 1) << m_files[state];
    }
    void TearDown() override
    {
        // The board goes before the target, because it was given the target's address in Create.
        m_board.Destroy();
        for (CBitmap& picture : m_pictures)
            picture.Free();
        m_target.Free();
        m_bmp.reset();
        CGlobalsTest::TearDown();
    }

    // Compares the three colours and leaves the fourth channel of TRGBA out.
    static bool Same(CBitmap& a, long ax, long ay, CBitmap& b, long bx, long by)
    {
        TRGBA p;
        TRGBA q;
        a.GetPixel(ax, ay, &p);
        b.GetPixel(bx, by, &q);
        return p.r == q.r && p.g == q.g && p.b == q.b;
    }
    // Whether the number's cell on the target shows the state's picture.
    bool Shows(unsigned long index, long state)
    {
        // Lines are counted from the board's corner, so the target is read with the board's place
        // added and the picture without it. Index 44 starts at 161, 101 in the picture and, with
        // the board at 10, 6, at 171, 107 on the target.
        for (const TQkLine& line : m_board.Lines(index))
            for (uint32_t y = line.y; y < line.y + line.height; ++y)
                for (uint32_t x = line.x; x < line.x + line.length; ++x)
                    if (!Same(m_target, m_board.BoardX() + static_cast<long>(x), m_board.BoardY() + static_cast<long>(y),
                            m_pictures[state], x, y))
                        return false;
        // A number without lines would pass the loops unchecked, so it counts as not shown.
        return !m_board.Lines(index).empty();
    }

    // The target against tests/data/screen/<name>.ppm; a missing golden is
    // written and fails.
    std::string CompareGolden(const std::string& name)
    {
        // Row by row from the top, three bytes a pixel, the order in which a P6 file holds them;
        // 420 * 212 * 3 makes 267120 values.
        std::vector<uint8_t> rgb;
        for (long y = 0; y < kHeight; ++y)
            for (long x = 0; x < kWidth; ++x) {
                TRGBA p;
                m_target.GetPixel(x, y, &p);
                rgb.insert(rgb.end(), { p.r, p.g, p.b });
            }
        const std::string path = std::string(TestDataFolder()) + "/screen/" + name + ".ppm";
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            std::ofstream out(path, std::ios::binary);
            out << "P6\n" << kWidth << " " << kHeight << "\n255\n";
            out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
            return "golden " + name + " was missing and has been written; look at it before committing";
        }
        std::string magic;
        long w = 0;
        long h = 0;
        long depth = 0;
        in >> magic >> w >> h >> depth;
        // Takes the single line end after the header's last number. Left in the stream, it would
        // shift every colour by one byte.
        in.get();
        std::vector<uint8_t> golden(rgb.size());
        in.read(reinterpret_cast<char*>(golden.data()), static_cast<std::streamsize>(golden.size()));
        // The read fails when the file ends early, so a golden cut short is caught here and not
        // compared against zeros.
        if (magic != "P6" || w != kWidth || h != kHeight || !in)
            return "golden " + name + " is not a picture of the board's size";
        // The lambda takes each value by reference, so its address less the start of rgb is its
        // index in the golden. Values are counted, not pixels: a pixel wrong in all three colours
        // counts as 3.
        const long differ = static_cast<long>(rgb.size()) - std::count_if(rgb.begin(), rgb.end(), [&](const uint8_t& v) {
            return v == golden[static_cast<size_t>(&v - rgb.data())];
        });
        return differ == 0 ? "" : name + ": " + std::to_string(differ) + " values differ";
    }

    std::unique_ptr<CBMPPic> m_bmp;
    std::string m_mapFile;
    std::string m_files[3];
    TQkBoardSetup m_setup;
    CBitmap m_target;
    CBitmap m_pictures[3];
    CKenoDisplayNumbers m_board;
};

TEST_F(CKenoDisplayNumbersTest, EachNumberIsOneBlockOfItsCell)
{
    ASSERT_EQ(m_board.Create(m_setup, &m_target, false), 1) << xCurrentErrorText();
    EXPECT_EQ(m_board.Width(), 400);
    EXPECT_EQ(m_board.Height(), 200);
    for (unsigned long index = 0; index < kQkNumbers; ++index) {
        ASSERT_EQ(m_board.Lines(index).size(), 1u) << index;
        const TQkLine& line = m_board.Lines(index)[0];
        // Cells are 40 by 25, ten to a row, and the block leaves one pixel free on each side.
        // Index 44 is column 4, row 4: x = 4 * 40 + 1 = 161, y = 4 * 25 + 1 = 101.
        EXPECT_EQ(line.x, index % 10 * 40 + 1) << index;
        EXPECT_EQ(line.y, index / 10 * 25 + 1) << index;
        EXPECT_EQ(line.length, 38u);
        EXPECT_EQ(line.height, 23u);
        EXPECT_TRUE(Shows(index, CKenoDisplayNumbers::kStateNormal)) << index;
    }
    // The mouse: the cells' numbers, nothing in the gaps or off the board.
    EXPECT_EQ(m_board.NumberAt(20, 12), 0);
    EXPECT_EQ(m_board.NumberAt(380, 187), 79);
    EXPECT_EQ(m_board.NumberAt(60, 37), 11);
    // Block 0 covers x 1 to 38 and block 1 starts at 41, so 40 lies in the gap. The mouse place is
    // counted from the board's corner, not the target's.
    EXPECT_EQ(m_board.NumberAt(40, 12), -1);
    EXPECT_EQ(m_board.NumberAt(-1, 12), -1);
    EXPECT_EQ(m_board.NumberAt(400, 12), -1);
}

TEST_F(CKenoDisplayNumbersTest, AStateIsCopiedForItsNumberAlone)
{
    ASSERT_EQ(m_board.Create(m_setup, &m_target, false), 1) << xCurrentErrorText();
    // Taking the flag also resets it, so the next call answers for SetNumberState alone and not
    // for Create.
    m_board.TakeChanged();
    m_board.SetNumberState(44, CKenoDisplayNumbers::kStatePicked);
    EXPECT_TRUE(m_board.TakeChanged());
    EXPECT_TRUE(Shows(44, CKenoDisplayNumbers::kStatePicked));
    // The neighbours to the left, to the right and one row below, where a copy too wide or too
    // high would show first.
    EXPECT_TRUE(Shows(43, CKenoDisplayNumbers::kStateNormal));
    EXPECT_TRUE(Shows(45, CKenoDisplayNumbers::kStateNormal));
    EXPECT_TRUE(Shows(54, CKenoDisplayNumbers::kStateNormal));
    // Outside the board the target is untouched.
    TRGBA p;
    m_target.GetPixel(kX - 1, kY + 50, &p);
    EXPECT_EQ(p.r, 40);
    // What is no number or no state, or the state held, changes nothing.
    m_board.SetNumberState(80, CKenoDisplayNumbers::kStatePicked);
    // States run from 0 to 2, so 3 is the first value refused.
    m_board.SetNumberState(3, 3);
    m_board.SetNumberState(44, CKenoDisplayNumbers::kStatePicked);
    EXPECT_FALSE(m_board.TakeChanged());
    EXPECT_EQ(m_board.NumberState(3), CKenoDisplayNumbers::kStateNormal);
    EXPECT_EQ(m_board.NumberState(80), -1);
    m_board.Clear();
    EXPECT_TRUE(Shows(44, CKenoDisplayNumbers::kStateNormal));
}

TEST_F(CKenoDisplayNumbersTest, RefusesPicturesThatDoNotFit)
{
    TQkBoardSetup setup = m_setup;
    // 21 + 400 is 421, one pixel wider than the target. Each case starts from a fresh copy of the
    // good setup, so a refusal comes from the one field changed.
    setup.boardX = kWidth - 399;
    EXPECT_EQ(m_board.Create(setup, &m_target, false), 0);
    EXPECT_EQ(xCurrentErrorText(), std::string("CKenoDisplayNumbers::Create: Unable to load display data."));
    setup = m_setup;
    setup.mapY = 1;
    EXPECT_EQ(m_board.Create(setup, &m_target, false), 0);
    setup = m_setup;
    setup.mapFile = m_files[0].c_str(); // not an 8-bit map
    EXPECT_EQ(m_board.Create(setup, &m_target, false), 0);
    EXPECT_EQ(xCurrentErrorText(), std::string("CKenoDisplayNumbers::Create: Couldn't load the display's map bitmap."));
}

TEST_F(CKenoDisplayNumbersTest, PicksHitsAndTheDrawLookLikeTheGolden)
{
    ASSERT_EQ(m_board.Create(m_setup, &m_target, false), 1) << xCurrentErrorText();
    CKenoPlayer seat;
    ASSERT_EQ(seat.Init(0), 1);
    CKenoNumbers picks;
    ASSERT_EQ(picks.Alloc(kQkMaxPicks), 1);
    for (uint32_t n : { 7u, 23u, 41u, 58u, 80u })
        picks.Add(n);
    CKenoNumbers correct;
    ASSERT_EQ(correct.Alloc(kQkMaxPicks), 1);
    // Both hits are among the picks and are added out of order; a hit must win over the pick it
    // belongs to.
    correct.Add(41);
    correct.Add(7);
    ASSERT_EQ(seat.SetNumbers(picks), 1);
    ASSERT_EQ(seat.SetCorrectNumbers(correct), 1);
    m_board.ShowPicks(seat);
    // Numbers count from 1 and indexes from 0, so pick 7 is looked up at 6.
    EXPECT_EQ(m_board.NumberState(6), CKenoDisplayNumbers::kStateHit);
    EXPECT_EQ(m_board.NumberState(22), CKenoDisplayNumbers::kStatePicked);
    EXPECT_EQ(m_board.NumberState(40), CKenoDisplayNumbers::kStateHit);
    EXPECT_EQ(m_board.NumberState(79), CKenoDisplayNumbers::kStatePicked);
    EXPECT_EQ(m_board.NumberState(0), CKenoDisplayNumbers::kStateNormal);
    EXPECT_EQ(CompareGolden("keno_board_picks"), "");

    // The sign: the first three numbers of a draw lit.
    CKenoNumbers draw;
    ASSERT_EQ(draw.Alloc(kQkDrawn), 1);
    for (uint32_t n = 1; n <= kQkDrawn; ++n)
        draw.Add(n * 4);
    // The draw runs 4, 8, 12 and on, so the first three light indexes 3, 7 and 11. The seat's
    // picks are still on the board before this call; the loop below expects them gone, index 79
    // too.
    m_board.ShowDrawn(draw, 3);
    for (unsigned long index = 0; index < kQkNumbers; ++index) {
        const bool lit = index == 3 || index == 7 || index == 11;
        EXPECT_EQ(m_board.NumberState(index), lit ? 1 : 0) << index;
        EXPECT_TRUE(Shows(index, lit ? 1 : 0)) << index;
    }
}

} // namespace

TEST_F(CKenoDisplayNumbersTest, AMovedBoardShowsEveryNumberInItsStateAtItsNewPlace)
{
    ASSERT_EQ(m_board.Create(m_setup, &m_target, false), 1) << xCurrentErrorText();
    // The first and last numbers and one in the middle get states of their own, so a move that
    // loses a state or redraws only part of the board is noticed.
    m_board.SetNumberState(0, CKenoDisplayNumbers::kStatePicked);
    m_board.SetNumberState(44, CKenoDisplayNumbers::kStateHit);
    m_board.SetNumberState(79, CKenoDisplayNumbers::kStatePicked);
    m_board.TakeChanged();
    // The target's far corners, left and right of where the board may go.
    struct TCase {
        long x;
        long y;
        long moved;
    };
    // The corner may go from 0 to 20 across and from 0 to 12 down; 21 and 13 are one too far. The
    // cases run on one board, so the refused ones must leave it at 0, 0, where the second case put
    // it.
    const TCase cases[] = {
        { kWidth - 400, kHeight - 200, 1 },
        { 0, 0, 1 },
        { kWidth - 399, 0, 0 },
        { 0, kHeight - 199, 0 },
        { -1, 0, 0 },
        { 3, -2, 0 },
        { kX, kY, 1 },
    };
    for (const TCase& c : cases) {
        const long fromX = m_board.BoardX();
        const long fromY = m_board.BoardY();
        EXPECT_EQ(m_board.MoveTo(c.x, c.y), c.moved) << c.x << ", " << c.y;
        // A refused move must not report a change. The call also clears the flag for the next
        // case.
        EXPECT_EQ(m_board.TakeChanged(), c.moved != 0) << c.x << ", " << c.y;
        EXPECT_EQ(m_board.BoardX(), c.moved ? c.x : fromX);
        EXPECT_EQ(m_board.BoardY(), c.moved ? c.y : fromY);
        for (unsigned long index = 0; index < kQkNumbers; ++index) {
            const long state = index == 44 ? CKenoDisplayNumbers::kStateHit
                : index == 0 || index == 79  ? CKenoDisplayNumbers::kStatePicked
                                             : CKenoDisplayNumbers::kStateNormal;
            // Checked after refused moves too, since those must leave the pixels as they were. The
            // first move's old and new places overlap, so leftovers of the old drawing would show
            // inside the cells.
            ASSERT_TRUE(Shows(index, state)) << index << " at " << c.x << ", " << c.y;
        }
    }
}
