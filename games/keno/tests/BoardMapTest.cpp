// The board's numbers found on a colour map: the colours turned around,
// each number's rectangles with and without merging, and the number under
// a point.
#include <gtest/gtest.h>

#include <vector>

#include "xKenoBoardMap.h"

namespace {

constexpr unsigned long kBackground = 200;

// Numbers 0 to 79 have colours 1 to 80, except that number 5 shares
// number 3's colour.
struct TMaps {
    uint8_t numberToColour[80];
    uint8_t colourToNumber[256];
    TMaps()
    {
        unsigned long colours[80];
        for (unsigned long n = 0; n < 80; ++n)
            colours[n] = 0x1200 + n + 1; // only the low byte counts
        colours[5] = colours[3];
        xQkColourToNumber(colours, numberToColour, colourToNumber);
    }
};

// A picture from rows of characters: '.' the background, a digit d the
// colour of number d.
struct TPicture {
    std::vector<uint8_t> pixels;
    TQkBoardMap map;
    TPicture(std::initializer_list<const char*> rows, long x = 0, long y = 0)
    {
        const long width = static_cast<long>(std::char_traits<char>::length(*rows.begin()));
        for (const char* row : rows)
            for (long column = 0; column < width; ++column)
                pixels.push_back(row[column] == '.' ? kBackground : static_cast<uint8_t>(row[column] - '0' + 1));
        map = { pixels.data(), width, static_cast<long>(rows.size()), width, x, y };
    }
};

using TLines = std::vector<std::vector<uint32_t>>;

TLines Lines(const std::vector<TQkLine>& lines)
{
    TLines out;
    for (const TQkLine& line : lines)
        out.push_back({ line.x, line.y, line.length, line.height });
    return out;
}

} // namespace

TEST(CKenoBoardMapTest, AColourTwoNumbersShareBelongsToTheLowerOne)
{
    const TMaps maps;
    EXPECT_EQ(maps.numberToColour[0], 1);
    EXPECT_EQ(maps.numberToColour[79], 80);
    EXPECT_EQ(maps.numberToColour[5], 4);
    EXPECT_EQ(maps.colourToNumber[4], 3);
    EXPECT_EQ(maps.colourToNumber[6], 80); // number 5's own colour is no one's
    EXPECT_EQ(maps.colourToNumber[1], 0);
    EXPECT_EQ(maps.colourToNumber[0], 80);
    EXPECT_EQ(maps.colourToNumber[kBackground], 80);
}

TEST(CKenoBoardMapTest, RunsBecomeLinesAndMergingTakesTheBlocks)
{
    const TMaps maps;
    const TPicture picture({
        "00.11",
        "00.11",
        "2.2..",
        "33333",
    });
    std::vector<TQkLine> lines[80];
    xQkBuildLines(picture.map, 5, 4, false, maps.colourToNumber, lines);
    EXPECT_EQ(Lines(lines[0]), (TLines { { 0, 0, 2, 1 }, { 0, 1, 2, 1 } }));
    EXPECT_EQ(Lines(lines[1]), (TLines { { 3, 0, 2, 1 }, { 3, 1, 2, 1 } }));
    EXPECT_EQ(Lines(lines[2]), (TLines { { 0, 2, 1, 1 }, { 2, 2, 1, 1 } }));
    EXPECT_EQ(Lines(lines[3]), (TLines { { 0, 3, 5, 1 } }));
    EXPECT_TRUE(lines[4].empty());
    xQkBuildLines(picture.map, 5, 4, true, maps.colourToNumber, lines);
    EXPECT_EQ(Lines(lines[0]), (TLines { { 0, 0, 2, 2 } }));
    EXPECT_EQ(Lines(lines[1]), (TLines { { 3, 0, 2, 2 } }));
    EXPECT_EQ(Lines(lines[3]), (TLines { { 0, 3, 5, 1 } }));
}

TEST(CKenoBoardMapTest, LinesStayInsideTheBoardAndThePicture)
{
    const TMaps maps;
    // The board's area starts at (1, 1) of the picture and is taken as 3 by
    // 3, one column past the picture's right edge.
    const TPicture picture({
        ".....",
        ".7777",
        ".7777",
    }, 2, 1);
    std::vector<TQkLine> lines[80];
    xQkBuildLines(picture.map, 4, 3, false, maps.colourToNumber, lines);
    EXPECT_EQ(Lines(lines[7]), (TLines { { 0, 0, 3, 1 }, { 0, 1, 3, 1 } }));
    xQkBuildLines(picture.map, 2, 3, true, maps.colourToNumber, lines);
    EXPECT_EQ(Lines(lines[7]), (TLines { { 0, 0, 2, 2 } }));
}

TEST(CKenoBoardMapTest, ThePointFindsItsNumber)
{
    const TMaps maps;
    // The board starts one column in; '5' is number 5's own colour, which
    // went to no number, and '3' the colour number 3 keeps.
    const TPicture picture({
        "301",
        ".53",
    }, 1, 0);
    const struct {
        long x, y, number;
    } cases[] = {
        { 0, 0, 0 }, { 1, 0, 1 }, { 1, 1, 3 }, { 0, 1, -1 }, { -1, 0, -1 }, { 2, 0, -1 }, { 0, 2, -1 }, { 5, 5, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(xQkNumberAt(picture.map, c.x, c.y, kBackground, maps.colourToNumber), c.number) << c.x << "," << c.y;
    TPicture background({ "..", ".." });
    EXPECT_EQ(xQkNumberAt(background.map, 1, 1, kBackground, maps.colourToNumber), -1);
}
