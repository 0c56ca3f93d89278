// The picture generator's key colour and palette rules.
#include <gtest/gtest.h>

#include <set>

#include "Image.h"
#include "PictureFile.h"

using namespace datagen;

namespace {

// Writes one pixel as four bytes in the order red, green, blue, alpha. The colour is passed
// unmultiplied by alpha, as the blending expected below relies on.
void Set(TImage& image, long x, long y, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    uint8_t* p = image.At(x, y);
    p[0] = r, p[1] = g, p[2] = b, p[3] = a;
}

} // namespace

TEST(PictureTest, TheKeyTakesHalfCoveredPixelsAndSparesDrawnOnes)
{
    // The cut lies between alpha 127 and 128. At 128 red becomes (200 * 128 + 20 * 127) / 255 =
    // 110.4, stored as 110, while blue comes to 54.98 and is stored as 55, so the blend must round
    // and not truncate. The opaque pixel in the key's colour moves to green 254, since keeping 255
    // would make it vanish with the clear ones.
    const TColour key{0, 255, 0}, matte{20, 40, 60};
    TImage image(5, 1);
    Set(image, 0, 0, 200, 100, 50, 0); // clear
    Set(image, 1, 0, 200, 100, 50, 127); // under half: clear
    Set(image, 2, 0, 200, 100, 50, 128); // over half: laid on the matte
    Set(image, 3, 0, 0, 255, 0, 255); // drawn in the key's own colour
    Set(image, 4, 0, 10, 20, 30, 255);
    ApplyKey(image, key, matte);
    const uint8_t expected[5][3] = {{0, 255, 0}, {0, 255, 0}, {110, 70, 55}, {0, 254, 0}, {10, 20, 30}};
    for (long x = 0; x < 5; ++x)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(image.At(x, 0)[c], expected[x][c]) << x << " " << c;
}

TEST(PictureTest, APaletteKeepsTheKeyAloneInEntryZero)
{
    const TColour key{0, 255, 0};
    TImage image(40, 40);
    // A ramp of 1600 colours, a key corner and one pixel close to the key.
    for (long y = 0; y < 40; ++y)
        for (long x = 0; x < 40; ++x)
            Set(image, x, y, static_cast<uint8_t>(x * 6), static_cast<uint8_t>(y * 6), 128, 255);
    Set(image, 0, 0, 0, 255, 0, 255);
    // Only five steps of green separate this pixel from the key, so a plain nearest-colour search
    // could give it entry 0.
    Set(image, 1, 1, 0, 250, 0, 255);
    std::vector<TColour> palette;
    std::vector<uint8_t> indices;
    Quantize(image, &key, 256, palette, indices);
    ASSERT_LE(palette.size(), 256u);
    // The lower bound catches a quantizer that meets the limit by merging far more colours than it
    // needs to.
    EXPECT_GE(palette.size(), 200u);
    EXPECT_EQ(palette[0], key);
    EXPECT_EQ(indices[0], 0);
    for (size_t i = 1; i < indices.size(); ++i)
        ASSERT_NE(indices[i], 0) << "pixel " << i << " became the key";
    // Every pixel lands near its colour.
    for (long y = 0; y < 40; ++y)
        for (long x = 1; x < 40; ++x) {
            // Indices run row by row, 40 to a row. Column 0, which holds the key corner, is left
            // out, and the tolerance covers the red and green differences added together.
            const TColour& c = palette[indices[static_cast<size_t>(y * 40 + x)]];
            EXPECT_LE(std::abs(c.r - image.At(x, y)[0]) + std::abs(c.g - image.At(x, y)[1]), 24) << x << "," << y;
        }
}

TEST(PictureTest, FewColoursAreKeptExactly)
{
    TImage image(3, 2);
    const uint8_t colours[6][3] = {{1, 2, 3}, {4, 5, 6}, {1, 2, 3}, {250, 0, 0}, {0, 0, 250}, {4, 5, 6}};
    for (long i = 0; i < 6; ++i)
        Set(image, i % 3, i / 3, colours[i][0], colours[i][1], colours[i][2], 255);
    std::vector<TColour> palette;
    std::vector<uint8_t> indices;
    // With no key, entry 0 is an ordinary colour. The six pixels hold four different colours, so
    // the palette must have four entries and no rounding.
    Quantize(image, nullptr, 256, palette, indices);
    EXPECT_EQ(palette.size(), 4u);
    for (long i = 0; i < 6; ++i) {
        const TColour& c = palette[indices[static_cast<size_t>(i)]];
        EXPECT_EQ(c, (TColour{colours[i][0], colours[i][1], colours[i][2]})) << i;
    }
}
