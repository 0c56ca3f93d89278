/*
 * Turns a colour-index picture into rectangles for each number and answers which number lies under
 * a point. The table filled by xQkColourToNumber has to exist first, because xQkBuildLines and
 * xQkNumberAt both look a pixel's colour up in it, and both reach the pixels through
 * TQkBoardMap::At.
 */
#include "xKenoBoardMap.h"

#include <algorithm>

void xQkColourToNumber(const unsigned long* numberColours, uint8_t* numberToColour, uint8_t* colourToNumber)
{
    for (unsigned long number = 0; number < kQkNumbers; ++number)
        numberToColour[number] = static_cast<uint8_t>(numberColours[number] & 0xFF);
    std::fill(colourToNumber, colourToNumber + 256, static_cast<uint8_t>(kQkNumbers));
    // Counting down lets the lowest number write last and win: if 3 and 7 share colour 12, entry
    // 12 first gets 7, then 3.
    for (unsigned long number = kQkNumbers; number-- > 0;)
        colourToNumber[numberToColour[number]] = static_cast<uint8_t>(number);
}

long TQkBoardMap::At(long boardX, long boardY) const
{
    const long px = x + boardX;
    const long py = y + boardY;
    // A negative board point is refused even where the offset would bring it into the picture:
    // with x = 10, boardX = -3 gives px = 7, yet the answer is -1.
    if (!pixels || boardX < 0 || boardY < 0 || px < 0 || py < 0 || px >= width || py >= height)
        return -1;
    return pixels[py * pitch + px];
}

void xQkBuildLines(const TQkBoardMap& map, long boardWidth, long boardHeight, bool merge,
    const uint8_t* colourToNumber, std::vector<TQkLine>* lines)
{
    for (unsigned long number = 0; number < kQkNumbers; ++number) {
        lines[number].clear();
        for (long y = 0; y < boardHeight; ++y)
            for (long x = 0; x < boardWidth; ++x) {
                const long colour = map.At(x, y);
                // The sign is tested first, since -1 must not index the table.
                if (colour < 0 || colourToNumber[colour] != number)
                    continue;
                long length = 1;
                while (x + length < boardWidth && map.At(x + length, y) == colour)
                    ++length;
                long height = 1;
                while (merge && y + height < boardHeight && map.At(x, y + height) == colour)
                    ++height;
                lines[number].push_back({ static_cast<uint32_t>(x), static_cast<uint32_t>(y),
                    static_cast<uint32_t>(length), static_cast<uint32_t>(height) });
                // The loop's own ++x makes the last step: a run of 4 from x = 5 goes on at 9.
                x += length - 1;
                if (merge)
                    y += height - 1;
            }
    }
}

long xQkNumberAt(const TQkBoardMap& map, long boardX, long boardY, unsigned long background,
    const uint8_t* colourToNumber)
{
    const long colour = map.At(boardX, boardY);
    if (colour < 0 || static_cast<unsigned long>(colour) == background)
        return -1;
    const long number = colourToNumber[colour];
    return number < static_cast<long>(kQkNumbers) ? number : -1;
}
