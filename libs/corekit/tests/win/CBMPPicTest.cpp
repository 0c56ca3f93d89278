/*
 * Loads and saves BMP pictures through the object that bmp() returns and checks pixels, palette,
 * pitch and error texts. Input is either a sample file, compared with a PPM reference of the same
 * name, or a byte vector from MakeBmp or Rle that LoadBytes writes to disk and loads into the
 * fixture's bitmap. A BMP file normally stores its bottom row first, while row 0 of a loaded
 * bitmap is the top one, so the first row of a hand-made stream is expected at the largest y.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "corekit/CRect.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/CFile.h"
#include "corekit/ansi/CPalette.h"
#include "corekit/ansi/CPicTypeList.h"
#include "corekit/testing/BmpTestGlobals.h"
#include "corekit/testing/PictureFiles.h"
#include "corekit/win/CBMPPic.h"
#include "corekit/xCrypt.h"
#include "corekit/xHandler.h"

namespace {

const std::string kData = std::string(CASINO_TEST_DATA) + "/bmp/";

// Little-endian, as BMP fields are: 0x4D42 at 0 gives the bytes 42 4D, the letters BM. Higher bits
// of v are dropped, and the vector must already reach at + 1.
void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A BMP file with the 40-byte header: colours entries of the colour table
// (blue, green, red, 0 with red = green = blue = 255 - i), then the pixel data.
std::vector<uint8_t> MakeBmp(int32_t width, int32_t height, uint16_t bits, uint32_t compression, uint32_t colours,
    const std::vector<uint8_t>& pixels)
{
    std::vector<uint8_t> b(54 + 4 * colours);
    Put16(b, 0, 0x4D42);
    // Taken before the pixels are appended, so the size so far is the pixel offset: 54 with no
    // table, 62 with two colours, 1078 with 256.
    Put32(b, 10, static_cast<uint32_t>(b.size()));
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<uint32_t>(width));
    Put32(b, 22, static_cast<uint32_t>(height));
    Put16(b, 26, 1);
    Put16(b, 28, bits);
    Put32(b, 30, compression);
    // In an 8-bit header a count of 0 stands for the full 256 entries, so the loader has to fill
    // that number in itself.
    Put32(b, 46, colours == 256 ? 0 : colours);
    for (uint32_t i = 0; i < colours; ++i) {
        const uint8_t v = static_cast<uint8_t>(255 - i);
        b[54 + 4 * i] = v;
        b[55 + 4 * i] = v;
        b[56 + 4 * i] = v;
    }
    b.insert(b.end(), pixels.begin(), pixels.end());
    Put32(b, 2, static_cast<uint32_t>(b.size()));
    return b;
}

// Compression 1 is the 8-bit run-length form. The stream goes in as given, with no end code added,
// so a test can leave it cut short.
std::vector<uint8_t> Rle(int32_t width, int32_t height, const std::vector<uint8_t>& stream)
{
    return MakeBmp(width, height, 8, 1, 256, stream);
}

class CBMPPicTest : public CBmpGlobalsTest {
protected:
    // The file name is fixed and the bitmap shared, so a second call in one test replaces the
    // first picture; check that one before loading the next.
    long LoadBytes(const std::vector<uint8_t>& bytes)
    {
        WriteBytes("picture.bmp", bytes);
        return bmp().Load("picture.bmp", &bitmap, nullptr);
    }
    // For 8-bit bitmaps only, where a pixel is one byte. There is no range check.
    uint8_t Index(uint32_t x, uint32_t y) const { return bitmap.data[y * bitmap.pitch + x]; }

    CBitmap bitmap;
};

class CBMPPicToolFileTest : public CBMPPicTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CBMPPicToolFileTest, LoadsTheExpectedPixels)
{
    const std::string name = GetParam();
    ASSERT_EQ(bmp().Load((kData + name + ".bmp").c_str(), &bitmap, nullptr), 1) << bmp().GetError();
    // The file name decides what is expected, so an indexed sample must have pal8 or rle8 in its
    // name.
    const bool indexed = name.find("pal8") != std::string::npos || name.find("rle8") != std::string::npos;
    EXPECT_EQ(bitmap.depth, indexed ? 8 : 24);
    EXPECT_EQ(bitmap.kind, indexed ? kBitmapIndexed : kBitmapDirect);
    EXPECT_EQ(bitmap.pitch, static_cast<int32_t>(bitmap.width * (indexed ? 1 : 3)));
    EXPECT_EQ(indexed, bitmap.palette != nullptr);
    EXPECT_TRUE(SamePixels(bitmap, ReadPnm(kData + name + ".ppm")));

    // A loaded picture draws: a copy onto a bitmap of its own kind is exact.
    CBitmap copy;
    if (indexed)
        ASSERT_EQ(copy.CreateIndex(bitmap.width, bitmap.height, 8, bitmap.palette, 0), 1);
    else
        ASSERT_EQ(copy.CreateRGB(bitmap.width, bitmap.height, 24, 8, 8, 8, 0, 8, 16, 0), 1);
    ASSERT_EQ(copy.Blt(&bitmap, 0, 0, 0, 0, -1, -1, 0, 0, 0), 1);
    // Compared row by row over the pixel bytes alone, since the two bitmaps need not have the same
    // pitch.
    for (uint32_t y = 0; y < bitmap.height; ++y)
        EXPECT_EQ(std::memcmp(copy.data + y * copy.pitch, bitmap.data + y * bitmap.pitch, bitmap.width * bitmap.bytesPerPixel), 0)
            << name << " row " << y;
}

INSTANTIATE_TEST_SUITE_P(ToolFiles, CBMPPicToolFileTest,
    ::testing::Values("nb_rgb24_17x13", "nb_rgb24_3x5", "nb_pal8_17x13", "im_rle8_33x21", "im_pal8_37x19",
        "im_rgb24_37x19"));

TEST_F(CBMPPicTest, NarrowRowsAreUnpaddedInMemory)
{
    ASSERT_EQ(bmp().Load((kData + "nb_rgb24_3x5.bmp").c_str(), &bitmap, nullptr), 1);
    // Three pixels of 3 bytes make 9, where the file pads the row to 12. The clip edges are
    // inclusive, hence 2 and 4 for a 3x5 picture.
    EXPECT_EQ(bitmap.pitch, 9);
    EXPECT_EQ(bitmap.redShift, 0);
    EXPECT_EQ(bitmap.greenShift, 8);
    EXPECT_EQ(bitmap.blueShift, 16);
    EXPECT_EQ(bitmap.clip.right, 2);
    EXPECT_EQ(bitmap.clip.bottom, 4);
}

TEST_F(CBMPPicTest, ShortColourTableKeepsTheGreyRamp)
{
    const std::vector<uint8_t> pixels(4 * 2, 3); // 2x2 pixels, rows of 4 bytes
    ASSERT_EQ(LoadBytes(MakeBmp(2, 2, 8, 0, 16, pixels)), 1) << bmp().GetError();
    ASSERT_NE(bitmap.palette, nullptr);
    // The file's 16 entries run from 255 down to 240 and get alpha 255, though their fourth byte
    // in the file is 0. The entries after them keep their own index as their value.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(bitmap.palette->entries[i].r, 255 - i);
        EXPECT_EQ(bitmap.palette->entries[i].a, 255);
    }
    for (int i = 16; i < 256; ++i)
        EXPECT_EQ(bitmap.palette->entries[i].g, i);
    EXPECT_EQ(Index(1, 1), 3);
}

TEST_F(CBMPPicTest, RunLengthCodes)
{
    // Three pixels of 0x41 at the start of the bottom row, then the end.
    ASSERT_EQ(LoadBytes(Rle(4, 2, {0x03, 0x41, 0x00, 0x00, 0x00, 0x01})), 1) << bmp().GetError();
    EXPECT_EQ(Index(0, 1), 0x41);
    EXPECT_EQ(Index(2, 1), 0x41);
    EXPECT_EQ(Index(3, 1), 0);
    EXPECT_EQ(Index(0, 0), 0);

    // A literal run of three (odd: one pad byte), end of line, a delta of
    // (1, 1) and a run; the picture ends with its rows.
    ASSERT_EQ(LoadBytes(Rle(4, 3, {0x00, 0x03, 7, 8, 9, 0xEE, 0x00, 0x00, 0x00, 0x02, 1, 1, 0x02, 5, 0x00, 0x01})), 1);
    // The bottom row, y = 2, gets 7, 8, 9, and 0xEE is skipped as padding. End of line moves to x
    // = 0, y = 1, the delta to x = 1, y = 0, and the run of two puts 5 at x = 1 and x = 2. The row
    // the delta passed over stays 0.
    EXPECT_EQ(Index(0, 2), 7);
    EXPECT_EQ(Index(1, 2), 8);
    EXPECT_EQ(Index(2, 2), 9);
    EXPECT_EQ(Index(3, 2), 0);
    EXPECT_EQ(Index(1, 0), 5);
    EXPECT_EQ(Index(2, 0), 5);
    EXPECT_EQ(Index(0, 1), 0);
}

TEST_F(CBMPPicTest, RunLengthOutsideThePictureIsDropped)
{
    // A run past the right edge, a literal past it, a delta far above the
    // top and runs there: nothing lands outside the 3x2 buffer.
    ASSERT_EQ(LoadBytes(Rle(3, 2, {0xFF, 0x11, 0x00, 0x00, 0x01, 0x22, 0x00, 0x05, 1, 2, 3, 4, 5, 0, 0x00, 0x02, 0xFF,
                                      0xFF, 0xFF, 0x33, 0x00, 0x00, 0xFF, 0x44, 0x00, 0x01})),
        1)
        << bmp().GetError();
    // The run of 255 fills the three pixels of y = 1 and does not wrap. On y = 0, 0x22 takes x = 0
    // and the literals 1 and 2 take the rest; 3, 4, 5 and the pad byte must still be read, or the
    // codes after them would be taken out of step.
    EXPECT_EQ(Index(0, 1), 0x11);
    EXPECT_EQ(Index(2, 1), 0x11);
    EXPECT_EQ(Index(0, 0), 0x22);
    EXPECT_EQ(Index(1, 0), 1);
    EXPECT_EQ(Index(2, 0), 2);
}

TEST_F(CBMPPicTest, ScrambledFileLoadsTheSamePixels)
{
    std::vector<uint8_t> bytes = ReadBytes(kData + "im_rle8_33x21.bmp");
    bytes.insert(bytes.end(), kScrambleTrailer, kScrambleTrailer + kScrambleTrailerSize);
    // Run over a plain file, xDecrypt yields a scrambled form that the loader turns back. The
    // trailer is appended first so that it is transformed along with the picture.
    xDecrypt(reinterpret_cast<char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    ASSERT_EQ(LoadBytes(bytes), 1) << bmp().GetError();
    EXPECT_EQ(bmp().IsScrambled(), 1);
    EXPECT_TRUE(SamePixels(bitmap, ReadPnm(kData + "im_rle8_33x21.ppm")));
}

TEST_F(CBMPPicTest, ReadsAPictureInsideABoundsWindow)
{
    // The pixel offset counts from the start of the window.
    std::vector<uint8_t> bytes(77, 0xAB);
    const std::vector<uint8_t> picture = ReadBytes(kData + "nb_pal8_17x13.bmp");
    bytes.insert(bytes.end(), picture.begin(), picture.end());
    bytes.insert(bytes.end(), 20, 0xCD);
    WriteBytes("archive.bin", bytes);
    CFile file;
    ASSERT_EQ(file.Open("archive.bin", kFileRead), 1);
    ASSERT_EQ(file.SetFileBounds(77, picture.size()), 1);
    ASSERT_EQ(bmp().Load(&file, &bitmap, nullptr), 1) << bmp().GetError();
    EXPECT_TRUE(SamePixels(bitmap, ReadPnm(kData + "nb_pal8_17x13.ppm")));
}

TEST_F(CBMPPicTest, SixteenAndThirtyTwoBitFilesKeepTheirChannels)
{
    // One pixel each: 16 bits 5-5-5 pure red, 32 bits blue, green, red, unused.
    ASSERT_EQ(LoadBytes(MakeBmp(1, 1, 16, 0, 0, {0x00, 0x7C, 0, 0})), 1) << bmp().GetError();
    TRGBA colour;
    ASSERT_EQ(bitmap.GetPixel(0, 0, &colour), 1);
    // The file's word is 0x7C00: red is 31 in five bits, and a shift left by 3 makes it 248 rather
    // than 255.
    EXPECT_EQ(colour.r, 248);
    EXPECT_EQ(colour.g, 0);
    EXPECT_EQ(colour.b, 0);
    ASSERT_EQ(LoadBytes(MakeBmp(1, 1, 32, 0, 0, {10, 20, 30, 0})), 1) << bmp().GetError();
    colour.a = 0;
    ASSERT_EQ(bitmap.GetPixel(0, 0, &colour), 1);
    EXPECT_EQ(colour.r, 30);
    EXPECT_EQ(colour.g, 20);
    EXPECT_EQ(colour.b, 10);
}

struct TBadBmp {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* text;
};

std::vector<TBadBmp> BadFiles()
{
    std::vector<TBadBmp> bad;
    const std::vector<uint8_t> row4(4, 1);
    // Takes the bytes by value, so good8 stays intact for the next case. A width of 2 patches a
    // 16-bit field, any other a 32-bit one.
    auto with = [](std::vector<uint8_t> b, size_t at, uint32_t v, int width) {
        if (width == 2)
            Put16(b, at, v);
        else
            Put32(b, at, v);
        return b;
    };
    // The valid base is 66 bytes: 54 of headers, two colours of 4 bytes and one row padded to 4.
    // The offsets patched below are 10 pixel offset, 14 header size, 18 width, 22 height, 28 bits
    // per pixel and 30 compression.
    const std::vector<uint8_t> good8 = MakeBmp(2, 1, 8, 0, 2, row4);
    bad.push_back({"empty", {}, "BMP - Failed to read file header"});
    bad.push_back({"file header only", std::vector<uint8_t>(good8.begin(), good8.begin() + 20),
        "BMP - Failed to read file header"});
    bad.push_back({"not BM", with(good8, 0, 0x4D43, 2), "BMP - Not a (windows) bitmap file"});
    bad.push_back({"core header", with(good8, 14, 12, 4), "BMP - Unsupported bitmap file format. (BITMAPCOREHEADER)"});
    bad.push_back({"version 5 header", with(good8, 14, 124, 4), "BMP - Unsupported bitmap file format."});
    bad.push_back({"4 bits", with(good8, 28, 4, 2), "BMP - Unsupported number of colors (<256)"});
    bad.push_back({"bit fields", with(good8, 30, 3, 4),
        "BMP - There is no support for compressed bitmaps which aren't 8bit"});
    bad.push_back({"24-bit run length", MakeBmp(1, 1, 24, 1, 0, {0, 1}),
        "BMP - There is no support for compressed bitmaps which aren't 8bit"});
    bad.push_back({"12 bits", with(good8, 28, 12, 2), "BMP - Unsupported number of bits per pixel (12)"});
    // As a signed number this is a height of -1; a negative height marks rows stored top first.
    bad.push_back({"top-down", with(good8, 22, 0xFFFFFFFF, 4), "BMP - Top-down bitmaps are not supported"});
    bad.push_back({"width 0", with(good8, 18, 0, 4), "BMP - Bad picture size 0x1"});
    bad.push_back({"height 0", with(good8, 22, 0, 4), "BMP - Bad picture size 2x0"});
    bad.push_back({"too large", with(with(good8, 18, 5000, 4), 22, 5000, 4), "BMP - Picture too large (5000x5000)"});
    // 58 bytes hold only one of the two colours the header announces.
    bad.push_back({"short colour table",
        std::vector<uint8_t>(good8.begin(), good8.begin() + 58), "BMP - Failed to read colortable"});
    // Height 3 calls for three rows of 4 bytes, and the file has one.
    bad.push_back({"short pixel rows", with(good8, 22, 3, 4), "Error reading file"});
    bad.push_back({"pixel offset past the end", with(good8, 10, 5000, 4), "Error reading file"});
    // The end code 00 01 is missing, so the reader runs out of data with the top row still to
    // come.
    bad.push_back({"run length without an end", Rle(4, 2, {0x03, 0x41, 0x00, 0x00}), "Error reading file"});
    bad.push_back({"literal run cut short", Rle(4, 2, {0x00, 0x04, 1, 2}), "Error reading file"});
    return bad;
}

TEST_F(CBMPPicTest, BadFilesFailWithTheirText)
{
    for (const TBadBmp& b : BadFiles()) {
        EXPECT_EQ(LoadBytes(b.bytes), 0) << b.name;
        EXPECT_STREQ(bmp().GetError(), b.text) << b.name;
    }
}

TEST_F(CBMPPicTest, UnopenableFile)
{
    EXPECT_EQ(bmp().Load("missing.bmp", &bitmap, nullptr), 0);
    EXPECT_STREQ(bmp().GetError(), "BMP - Unable to open \"missing.bmp\"");
}

TEST_F(CBMPPicTest, LoadDataCallbackRunsOncePerLoad)
{
    // Static, so the lambda reaches it without a capture. It is set to 0 again below because it
    // keeps its value if the test is repeated in one process.
    static int s_calls = 0;
    s_calls = 0;
    SetLoadDataCallback([] { ++s_calls; });
    ASSERT_EQ(bmp().Load((kData + "nb_rgb24_17x13.bmp").c_str(), &bitmap, nullptr), 1);
    EXPECT_EQ(s_calls, 1);
    SetLoadDataCallback(nullptr);
}

TEST_F(CBMPPicTest, SavedBitmapsReadBack)
{
    // 8 bits with a palette, 24 bits in both channel orders.
    ASSERT_EQ(bmp().Load((kData + "im_pal8_37x19.bmp").c_str(), &bitmap, nullptr), 1);
    ASSERT_EQ(bmp().Save("out/pal8.bmp", &bitmap, nullptr, nullptr, 0), 1) << bmp().GetError();
    CBitmap back;
    ASSERT_EQ(bmp().Load("out/pal8.bmp", &back, nullptr), 1) << bmp().GetError();
    EXPECT_TRUE(SamePixels(back, ReadPnm(kData + "im_pal8_37x19.ppm")));
    // The headers and a full table of 256 colours take 54 + 1024 = 1078 bytes, and each row of 37
    // pixels is padded to 40.
    EXPECT_EQ(ReadBytes("out/pal8.bmp").size(), 1078u + 40u * 19u);

    ASSERT_EQ(bmp().Load((kData + "nb_rgb24_17x13.bmp").c_str(), &bitmap, nullptr), 1);
    ASSERT_EQ(bmp().Save("bgr.bmp", &bitmap, nullptr, nullptr, 0), 1);
    ASSERT_EQ(bmp().Load("bgr.bmp", &back, nullptr), 1);
    EXPECT_TRUE(SamePixels(back, ReadPnm(kData + "nb_rgb24_17x13.ppm")));

    // Red first in memory: written blue, green, red like any BMP.
    CBitmap rgb;
    // Shifts 16, 8, 0 are the reverse of the 0, 8, 16 of a loaded 24-bit file, so Save has to
    // write the channels in another order for this bitmap.
    ASSERT_EQ(rgb.CreateRGB(10, 2, 24, 8, 8, 8, 16, 8, 0, 0), 1);
    TRGBA orange(250, 120, 5);
    ASSERT_EQ(rgb.Fill(&orange), 1);
    TRGBA blue(0, 0, 200);
    rgb.PutPixel(0, 0, &blue);
    ASSERT_EQ(bmp().Save("rgb.bmp", &rgb, nullptr, nullptr, 0), 1);
    const std::vector<uint8_t> file = ReadBytes("rgb.bmp");
    ASSERT_EQ(file.size(), 54u + 2 * 32u); // 30 pixel bytes and 2 padding bytes a row
    EXPECT_EQ(file[2], 118);               // file size
    EXPECT_EQ(file[10], 54);               // pixel data offset
    EXPECT_EQ(file[54], 5);                // bottom row first: orange as blue, green, red
    EXPECT_EQ(file[56], 250);
    EXPECT_EQ(file[54 + 32], 200); // top row: the blue pixel
    EXPECT_EQ(file[54 + 30], 0);
    ASSERT_EQ(bmp().Load("rgb.bmp", &back, nullptr), 1);
    uint8_t px[3];
    PixelOf(back, 0, 0, px);
    EXPECT_EQ(px[2], 200);
    PixelOf(back, 9, 1, px);
    EXPECT_EQ(px[0], 250);

    // Flag 2 writes such a bitmap's rows top row first.
    ASSERT_EQ(bmp().Save("top.bmp", &rgb, nullptr, nullptr, kBmpSaveTopRowFirst), 1);
    // 200 is the blue byte of pixel (0, 0); without the flag the same position held 5, from the
    // bottom row.
    EXPECT_EQ(ReadBytes("top.bmp")[54], 200);
}

TEST_F(CBMPPicTest, SaveRefusals)
{
    CRect part(0, 0, 1, 1);
    CBitmap rgb;
    ASSERT_EQ(rgb.CreateRGB(2, 2, 24, 8, 8, 8, 0, 8, 16, 0), 1);
    EXPECT_EQ(bmp().Save("a.bmp", &rgb, nullptr, &part, 0), 0);
    EXPECT_STREQ(bmp().GetError(), "BMP - Feature isnt implemented yet");
    CBitmap indexed;
    ASSERT_EQ(indexed.CreateIndex(2, 2, 8, nullptr, 0), 1);
    EXPECT_EQ(bmp().Save("b.bmp", &indexed, nullptr, nullptr, 0), 0);
    EXPECT_STREQ(bmp().GetError(), "BMP - Bitmap has no palette");
    CBitmap empty;
    EXPECT_EQ(bmp().Save("c.bmp", &empty, nullptr, nullptr, 0), 0);
    EXPECT_STREQ(bmp().GetError(), "BMP - Bitmap has no pixels");
    // A path that cannot be a file.
    std::vector<uint8_t> none;
    // This makes plain an ordinary file, so it cannot also be the directory that the path below
    // needs.
    WriteBytes("plain", none);
    EXPECT_EQ(bmp().Save("plain/d.bmp", &rgb, nullptr, nullptr, 0), 0);
    EXPECT_STREQ(bmp().GetError(), "BMP - Unable to open file");
}

} // namespace
