/*
 * Paints playing cards, card backs and a table picture from formulas into 24-bit bitmaps that the
 * caller owns. Shapes are given as inside tests and blended onto a canvas of doubles in call
 * order, later ones over earlier ones; rounding to bytes happens once, at the end. A card id is 13
 * times the suit plus the value, with the ace as value 0. Nothing is random, so equal arguments
 * give equal pictures.
 */
#include "feltview/testing/CardPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "corekit/ansi/CBitmap.h"

namespace feltest {

namespace {

// Channels run from 0 to 255, but values outside are tolerated until ToBitmap clamps them.
struct TColour {
    double r, g, b;
};

constexpr TColour kWhite { 252, 252, 248 };
constexpr TColour kEdge { 150, 150, 150 };
constexpr TColour kRed { 200, 24, 36 };
constexpr TColour kBlack { 24, 24, 28 };
constexpr TColour kGold { 214, 168, 64 };
constexpr TColour kBlue { 40, 70, 160 };

// An RGB picture in doubles, painted shape by shape with 4 x 4 samples a
// pixel for smooth edges.
class CCanvas {
public:
    CCanvas(long width, long height, TColour fill)
        : m_w(width)
        , m_h(height)
        , m_px(static_cast<size_t>(width * height), fill)
    {
    }

    using TInside = std::function<bool(double, double)>;

    // Covers the pixels of the box (x0, y0) .. (x1, y1) by the shape.
    void Paint(double x0, double y0, double x1, double y1, const TInside& inside, TColour c)
    {
        constexpr int kSamples = 4;
        // The box is cut to the canvas, so shapes may reach over its edge. It only limits which
        // pixels are tested and is rounded outwards to whole pixels, so the test itself has to
        // reject points beyond the shape.
        const long left = std::max(0L, static_cast<long>(std::floor(x0)));
        const long top = std::max(0L, static_cast<long>(std::floor(y0)));
        const long right = std::min(m_w - 1, static_cast<long>(std::ceil(x1)));
        const long bottom = std::min(m_h - 1, static_cast<long>(std::ceil(y1)));
        for (long y = top; y <= bottom; ++y)
            for (long x = left; x <= right; ++x) {
                int hits = 0;
                // The samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel in each direction.
                for (int sy = 0; sy < kSamples; ++sy)
                    for (int sx = 0; sx < kSamples; ++sx)
                        hits += inside(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples) ? 1 : 0;
                if (!hits)
                    continue;
                // The share of samples hit is the weight of the new colour. With 4 of 16 hit it is
                // 0.25, so a channel of 200 painted with 40 becomes 160.
                const double a = hits / double(kSamples * kSamples);
                TColour& p = m_px[static_cast<size_t>(y * m_w + x)];
                p = { p.r + (c.r - p.r) * a, p.g + (c.g - p.g) * a, p.b + (c.b - p.b) * a };
            }
    }

    void RoundRect(double x0, double y0, double x1, double y1, double radius, TColour c)
    {
        Paint(
            x0, y0, x1, y1,
            [=](double x, double y) {
                if (x < x0 || x > x1 || y < y0 || y > y1)
                    return false;
                // This is the nearest point of the rectangle shrunk by the radius; a sample
                // belongs to the shape when it is no farther away than the radius. With radius 7
                // and the corner at 0, the point (1, 1) has 36 + 36 = 72 against 49 and is
                // outside. The radius may be at most half the shorter side, or the limits of clamp
                // would cross.
                const double cx = std::clamp(x, x0 + radius, x1 - radius);
                const double cy = std::clamp(y, y0 + radius, y1 - radius);
                return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
            },
            c);
    }

    // Coordinates are not checked, so they must lie on the canvas.
    TColour& At(long x, long y) { return m_px[static_cast<size_t>(y * m_w + x)]; }

    std::unique_ptr<CBitmap> ToBitmap() const
    {
        auto b = std::make_unique<CBitmap>();
        b->CreateRGB(m_w, m_h, 24, 8, 8, 8, 16, 8, 0, 0);
        for (long y = 0; y < m_h; ++y)
            for (long x = 0; x < m_w; ++x) {
                // Source rows are packed by width, while the bitmap's rows are pitch bytes apart.
                const TColour& c = m_px[static_cast<size_t>(y * m_w + x)];
                auto v = [](double d) { return static_cast<uint8_t>(std::clamp(std::lround(d), 0L, 255L)); };
                // The channel with shift s is byte 2 - s / 8 of a pixel.
                uint8_t* p = b->data + y * b->pitch + 3 * x;
                // Red has shift 16 and so goes to byte 2 - 16 / 8 = 0; green follows at 1 and blue
                // at 2.
                p[0] = v(c.r);
                p[1] = v(c.g);
                p[2] = v(c.b);
            }
        return b;
    }

private:
    long m_w;
    long m_h;
    std::vector<TColour> m_px;
};

// Suits in a unit box centred on 0 (y down): 0 clubs, 1 diamonds, 2 hearts,
// 3 spades.
bool InSuit(long suit, double x, double y)
{
    auto circle = [](double x, double y, double cx, double cy, double r) {
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    };
    switch (suit) {
    case 1:
        // A rhombus 0.72 wide and 1 high: the point (0.18, 0.25) gives 0.5 + 0.5 and lies exactly
        // on its edge.
        return std::abs(x) / 0.36 + std::abs(y) / 0.5 <= 1.0;
    case 2:
        if (circle(x, y, -0.2, -0.14, 0.235) || circle(x, y, 0.2, -0.14, 0.235))
            return true;
        // Below the two lobes, a triangle narrows from a half width of 0.425 at y = -0.12 to a
        // point at y = 0.46.
        return y >= -0.12 && y <= 0.46 && std::abs(x) <= 0.425 * (0.46 - y) / 0.58;
    case 3:
        if (circle(x, y, -0.2, 0.1, 0.215) || circle(x, y, 0.2, 0.1, 0.215))
            return true;
        // The heart's construction turned over: the point is at y = -0.48 and the half width grows
        // to 0.41 at y = 0.12, where the lobes take over.
        if (y >= -0.48 && y <= 0.12 && std::abs(x) <= 0.41 * (y + 0.48) / 0.6)
            return true;
        // The stem widens downwards, from a half width of 0.04 at the top to 0.18 at the foot.
        return y >= 0.05 && y <= 0.48 && std::abs(x) <= 0.04 + 0.14 * (y - 0.05) / 0.43;
    default:
        if (circle(x, y, 0, -0.2, 0.2) || circle(x, y, -0.22, 0.1, 0.2) || circle(x, y, 0.22, 0.1, 0.2))
            return true;
        return y >= 0.0 && y <= 0.48 && std::abs(x) <= 0.04 + 0.14 * y / 0.48;
    }
}

// A 5 x 7 font of the card indices: A 2 .. 9, 1 and 0 for the ten, J Q K.
const char* Glyph(char c)
{
    // Each string holds 35 characters, seven rows of five from the top, with # for ink. A
    // character without a case of its own is drawn as K.
    switch (c) {
    case 'A':
        return ".###.#...##...#######...##...##...#";
    case '2':
        return ".###.#...#....#...#...#...#...#####";
    case '3':
        return "####.....#....#.###.....#....#####.";
    case '4':
        return "...#...##..#.#.#..#.#####...#....#.";
    case '5':
        return "######....####.....#....##...#.###.";
    case '6':
        return ".###.#....#....####.#...##...#.###.";
    case '7':
        return "#####....#...#...#...#....#....#...";
    case '8':
        return ".###.#...##...#.###.#...##...#.###.";
    case '9':
        return ".###.#...##...#.####....#....#.###.";
    case '1':
        return "..#...##....#....#....#....#...###.";
    case '0':
        return ".###.#...##..###.#.###..##...#.###.";
    case 'J':
        return "..###...#....#....#....#.#..#..##..";
    case 'Q':
        return ".###.#...##...##...##.#.##..#..##.#";
    default:
        return "#...##..#.#.#..##...#.#..#..#.#...#"; // K
    }
}

// The value indexes the table unchecked and must be 0 to 12, which id % 13 gives for ids that are
// not negative.
std::string IndexText(long value)
{
    static const char* texts[13] = { "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K" };
    return texts[value];
}

// Text of glyphs cell pixels high, its top left at (x, y); flipped turns it
// upside down about (x, y) as the bottom-right index of a card is.
void Text(CCanvas& c, const std::string& text, double x, double y, double cell, bool flipped, TColour colour)
{
    // Only the ten has two glyphs. They can stand 4.6 cells apart, less than a glyph's width,
    // because the last column of the 1 is blank.
    const double advance = text.size() > 1 ? 4.6 * cell : 6 * cell;
    for (size_t i = 0; i < text.size(); ++i) {
        const char* g = Glyph(text[i]);
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col) {
                if (g[row * 5 + col] != '#')
                    continue;
                double gx = x + i * advance + col * cell;
                double gy = y + row * cell;
                // A half turn about (x, y) also swaps a cell's edges: what began at col * cell to
                // the right now ends that far to the left, so its new left edge lies one cell
                // farther out.
                if (flipped) {
                    gx = x - (i * advance + (col + 1) * cell);
                    gy = y - (row + 1) * cell;
                }
                c.Paint(
                    gx, gy, gx + cell, gy + cell,
                    [=](double px, double py) { return px >= gx && px < gx + cell && py >= gy && py < gy + cell; },
                    colour);
            }
    }
}

void Pip(CCanvas& c, long suit, double cx, double cy, double size, bool flipped, TColour colour)
{
    const double h = size / 2;
    c.Paint(
        cx - h, cy - h, cx + h, cy + h,
        [=](double x, double y) {
            // The sample is mapped back into the suit's unit box. Negating both coordinates is a
            // half turn, not a mirror image.
            const double u = (x - cx) / size;
            const double v = (y - cy) / size;
            return InSuit(suit, flipped ? -u : u, flipped ? -v : v);
        },
        colour);
}

// Pip places of the values two to ten, in 0 .. 1 of the pip field.
std::vector<std::pair<double, double>> PipPlaces(long value)
{
    const double l = 0.25, m = 0.5, r = 0.75;
    // Values count from the ace at 0, so case 6 is the seven and lists seven places. The ace and
    // the court cards never get here.
    switch (value) {
    case 1:
        return { { m, 0 }, { m, 1 } };
    case 2:
        return { { m, 0 }, { m, 0.5 }, { m, 1 } };
    case 3:
        return { { l, 0 }, { r, 0 }, { l, 1 }, { r, 1 } };
    case 4:
        return { { l, 0 }, { r, 0 }, { m, 0.5 }, { l, 1 }, { r, 1 } };
    case 5:
        return { { l, 0 }, { r, 0 }, { l, 0.5 }, { r, 0.5 }, { l, 1 }, { r, 1 } };
    case 6:
        return { { l, 0 }, { r, 0 }, { m, 0.25 }, { l, 0.5 }, { r, 0.5 }, { l, 1 }, { r, 1 } };
    case 7:
        return { { l, 0 }, { r, 0 }, { m, 0.25 }, { l, 0.5 }, { r, 0.5 }, { m, 0.75 }, { l, 1 }, { r, 1 } };
    case 8:
        return { { l, 0 }, { r, 0 }, { l, 1.0 / 3 }, { r, 1.0 / 3 }, { m, 0.5 }, { l, 2.0 / 3 }, { r, 2.0 / 3 },
            { l, 1 }, { r, 1 } };
    default:
        return { { l, 0 }, { r, 0 }, { m, 1.0 / 6 }, { l, 1.0 / 3 }, { r, 1.0 / 3 }, { l, 2.0 / 3 }, { r, 2.0 / 3 },
            { m, 5.0 / 6 }, { l, 1 }, { r, 1 } };
    }
}

void PaintFace(CCanvas& c, double ox, double oy, double w, double h, long id)
{
    // Id 27 gives suit 2 and value 1, the two of hearts. Ids from 52 on start again with the first
    // suit.
    const long suit = (id / 13) % 4;
    const long value = id % 13;
    const TColour ink = (suit == 1 || suit == 2) ? kRed : kBlack;
    const double radius = 0.07 * w;
    c.RoundRect(ox, oy, ox + w, oy + h, radius, kEdge);
    // Lying 0.7 pixels inside the grey shape, the white one leaves a thin grey rim round the card.
    c.RoundRect(ox + 0.7, oy + 0.7, ox + w - 0.7, oy + h - 0.7, radius - 0.7, kWhite);

    // Corner indices, the bottom one upside down.
    const double cell = std::max(0.8, w / 48.0);
    const std::string text = IndexText(value);
    const double ix = ox + 0.07 * w;
    const double iy = oy + 0.06 * h;
    Text(c, text, ix, iy, cell, false, ink);
    const double small = 8.4 * cell;
    // 2.5 cells is the middle of a glyph and 7 cells its foot. The pip's centre lies 0.65 of its
    // size below that, which leaves a gap of 0.15 of its size under the text.
    Pip(c, suit, ix + 2.5 * cell, iy + 7 * cell + small * 0.65, small, false, ink);
    // The same insets measured from the opposite corner, so the second index is the first one
    // turned about the card's centre.
    Text(c, text, ox + w - (ix - ox), oy + h - (iy - oy), cell, true, ink);
    Pip(c, suit, ox + w - (ix - ox) - 2.5 * cell, oy + h - (iy - oy) - 7 * cell - small * 0.65, small, true, ink);

    const double fx0 = ox + 0.24 * w, fx1 = ox + 0.76 * w;
    const double fy0 = oy + 0.17 * h, fy1 = oy + 0.83 * h;
    if (value == 0) {
        Pip(c, suit, ox + w / 2, oy + h / 2, 0.42 * w, false, ink);
        return;
    }
    if (value >= 10) {
        // A court card: a framed picture with the figure's letter.
        c.RoundRect(fx0, fy0, fx1, fy1, 0.03 * w, kGold);
        // Each layer is smaller than the one before and covers its middle, so the order matters.
        // Value 11, the queen, gets red and the other two blue.
        c.RoundRect(fx0 + 1.2, fy0 + 1.2, fx1 - 1.2, fy1 - 1.2, 0.02 * w, value == 11 ? kRed : kBlue);
        c.RoundRect(fx0 + 2.6, fy0 + 0.18 * h, fx1 - 2.6, fy1 - 0.18 * h, 0.02 * w, kWhite);
        const double big = std::max(1.0, w / 26.0);
        // Half of a glyph's 5 by 7 cells is taken off, which centres the letter on the card.
        Text(c, text, ox + w / 2 - 2.5 * big, oy + h / 2 - 3.5 * big, big, false, ink);
        Pip(c, suit, fx0 + 0.1 * w, fy0 + 0.08 * h, 0.13 * w, false, kGold);
        Pip(c, suit, fx1 - 0.1 * w, fy1 - 0.08 * h, 0.13 * w, true, kGold);
        return;
    }
    const double size = 0.2 * w;
    for (const auto& [px, py] : PipPlaces(value)) {
        // This works out as fx0 plus px times the field's width. On a card 100 wide the field runs
        // from 24 to 76, so the columns fall at 37, 50 and 63.
        const double x = fx0 + (fx1 - fx0) * (px - 0.25) / 0.5 * 0.5 + (fx1 - fx0) * 0.25;
        // The field is shortened by one pip, so pips at 0 and 1 touch its top and bottom from
        // inside instead of sticking out.
        const double y = fy0 + size / 2 + (fy1 - fy0 - size) * py;
        // Pips in the lower half stand upside down; the limit is above 0.5 so that the middle row
        // stays upright.
        Pip(c, suit, x, y, size, py > 0.55, ink);
    }
}

void PaintBack(CCanvas& c, double ox, double oy, double w, double h)
{
    const double radius = 0.07 * w;
    c.RoundRect(ox, oy, ox + w, oy + h, radius, kEdge);
    c.RoundRect(ox + 0.7, oy + 0.7, ox + w - 0.7, oy + h - 0.7, radius - 0.7, kWhite);
    const double m = 0.08 * w;
    const TColour dark { 150, 22, 34 };
    const TColour light { 214, 70, 70 };
    c.RoundRect(ox + m, oy + m, ox + w - m, oy + h - m, radius * 0.5, dark);
    const double step = std::max(3.0, w / 9.0);
    c.Paint(
        ox + m, oy + m, ox + w - m, oy + h - m,
        [=](double x, double y) {
            // Keeps the pattern a pixel away from the edge, so a dark border remains round it.
            if (x < ox + m + 1 || x > ox + w - m - 1 || y < oy + m + 1 || y > oy + h - m - 1)
                return false;
            // The sum x + y is constant along one diagonal direction and the difference along the
            // other, so each remainder below 0.9 marks a thin slanted line. On a back 90 wide the
            // step is 10 and a line starts every 10 pixels along a row. Shifting the difference by
            // whole steps leaves the spacing as it is.
            const double a = std::fmod(std::abs((x - ox) + (y - oy)), step);
            const double b = std::fmod(std::abs((x - ox) - (y - oy) + 4 * step), step);
            return a < 0.9 || b < 0.9;
        },
        light);
}

// Mixes the bits so that neighbouring inputs give unrelated low bytes. Unsigned products wrap
// round, which is well defined; 0 stays 0.
uint32_t Hash(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

} // namespace

std::unique_ptr<CBitmap> PaintCard(long width, long height, long id)
{
    // The fill shows outside the rounded corners, so these come out in the rim's grey.
    CCanvas c(width, height, kEdge);
    PaintFace(c, 0, 0, width, height, id);
    return c.ToBitmap();
}

std::unique_ptr<CBitmap> PaintCardSheet(long width, long height, long rows)
{
    // With 5 rows asked for, 4 are painted, that is 52 cards. Id 30 then lands in column 4 of row
    // 2, both counted from 0.
    rows = std::clamp(rows, 1L, 4L);
    CCanvas c(13 * width, rows * height, kEdge);
    for (long id = 0; id < 13 * rows; ++id)
        PaintFace(c, (id % 13) * width, (id / 13) * height, width, height, id);
    return c.ToBitmap();
}

std::unique_ptr<CBitmap> PaintCardBack(long width, long height)
{
    CCanvas c(width, height, kEdge);
    PaintBack(c, 0, 0, width, height);
    return c.ToBitmap();
}

std::unique_ptr<CBitmap> PaintFelt(long width, long height)
{
    CCanvas c(width, height, { 0, 0, 0 });
    const double cx = width / 2.0;
    const double cy = height * 0.35;
    // The distance from the light's centre to the bottom corners, the farthest points of the
    // picture. There d is 1 and the brightness falls to 0.62.
    const double reach = std::hypot(width / 2.0, height * 0.65);
    for (long y = 0; y < height; ++y)
        for (long x = 0; x < width; ++x) {
            const double d = std::hypot(x - cx, y - cy) / reach;
            const double light = 1.0 - 0.38 * d * d;
            // The hash byte gives a grain from -3 to just under 3, and a chequerboard of 1.2 up or
            // down is added. Seeding it with the position keeps the grain the same on each call.
            const double weave = (static_cast<int>(Hash(static_cast<uint32_t>(y * 7919 + x)) & 255) - 128) / 128.0 * 3.0
                + (((x + y) & 1) ? 1.2 : -1.2);
            c.At(x, y) = { (18 + weave * 0.5) * light, (108 + weave) * light, (62 + weave * 0.7) * light };
        }
    // The gold line of the table's edge: an arc round the dealer's side.
    const double r0 = height * 0.9;
    // The circle's centre lies above the picture. At a height of 480 it is at y = -120 with a
    // radius of 432, so the line crosses the middle at y = 312 and is 2 pixels wide. It is painted
    // after the loop above, which overwrites each pixel.
    const double ax = width / 2.0;
    const double ay = -height * 0.25;
    c.Paint(
        0, 0, width, height,
        [=](double x, double y) {
            const double d = std::hypot(x - ax, y - ay);
            return d >= r0 && d <= r0 + std::max(1.5, height / 240.0);
        },
        kGold);
    return c.ToBitmap();
}

bool SaveBmp(CBitmap* bitmap, const std::string& path)
{
    // A null bitmap gives false without an attempt to save.
    return bitmap && bitmap->Save(path.c_str(), nullptr, nullptr, nullptr, 0) != 0;
}

} // namespace feltest
