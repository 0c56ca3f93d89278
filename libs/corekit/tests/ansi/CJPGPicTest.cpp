/*
 * Checks the JPEG decoder CJPGPic pixel by pixel: against stored reference pictures, and against
 * libjpeg-turbo for pictures that are generated and encoded here. Load takes a path or an open
 * CFile and fills a CBitmap with 24-bit rows, blue first, padded to a multiple of four bytes. The
 * comparisons run once per processor level, since the decoding paths must agree exactly. The
 * remaining tests alter single bytes of a good file and expect either one exact error text or, for
 * damage in the entropy data, a picture that still loads.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/CFile.h"
#include "corekit/ansi/CJPGPic.h"
#include "corekit/ansi/CPicTypeList.h"
#include "corekit/testing/PictureFiles.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xCpuLevel.h"
#include "corekit/xCrypt.h"
#include "corekit/xHandler.h"

// After <cstdio>: the libjpeg header needs FILE.
#include <jpeglib.h>

namespace {

const std::string kData = std::string(CASINO_TEST_DATA) + "/jpeg/";
// Progressive and arithmetic files share this text, and it is compared exactly, so its wording
// must stay in step with the decoder's.
constexpr const char* kBaselineOnly = "Unhandle jpeg format. We only support baseline jpegs!";

// Owns one decoder and one output bitmap per test; tests that load several pictures reuse both, so
// a Load must not depend on what the one before it left behind.
class CJPGPicTest : public CGlobalsTest {
protected:
    // The type registers itself, so it is made once the globals exist.
    void SetUp() override
    {
        CGlobalsTest::SetUp();
        m_jpeg = std::make_unique<CJPGPic>();
    }
    void TearDown() override
    {
        // The decoder goes first, while the globals it registered itself with still exist.
        m_jpeg.reset();
        CGlobalsTest::TearDown();
    }

    // Sends bytes held in memory through the path-based Load by way of one fixed file name, and
    // returns Load's result: 1 or 0.
    long LoadBytes(const std::vector<uint8_t>& bytes)
    {
        WriteBytes("picture.jpg", bytes);
        return jpeg().Load("picture.jpg", &bitmap, nullptr);
    }
    CJPGPic& jpeg() { return *m_jpeg; }

    CBitmap bitmap;

private:
    std::unique_ptr<CJPGPic> m_jpeg;
};

constexpr ECpuLevel kLevels[] = { ECpuLevel::kBaseline, ECpuLevel::kAvx2 };

// Restores the processor's own level when a test ends.
struct TLevelCap {
    explicit TLevelCap(ECpuLevel cap) { xCapCpuLevel(cap); }
    // As a destructor this also runs when an ASSERT leaves the test early, so the cap cannot leak
    // into later tests. It lifts the cap to the highest level in kLevels; a higher level added
    // there has to be used here too.
    ~TLevelCap() { xCapCpuLevel(ECpuLevel::kAvx2); }
};

// The result becomes part of a test name, for which GoogleTest accepts only letters, digits and
// underscores.
std::string LevelName(ECpuLevel level)
{
    return level == ECpuLevel::kAvx2 ? "Avx2" : "Baseline";
}

// Every file made by cjpeg decodes to exactly what djpeg -dct int -nosmooth
// makes of it, on every path the processor offers.
class CJPGPicCorpusTest : public CJPGPicTest,
                          public ::testing::WithParamInterface<std::tuple<const char*, ECpuLevel>> {};

TEST_P(CJPGPicCorpusTest, MatchesTheReferenceDecoderBitForBit)
{
    const std::string name = std::get<0>(GetParam());
    // Must be a named object: it has to live until the comparisons are done, while a temporary
    // would lift the cap before Load runs.
    const TLevelCap cap(std::get<1>(GetParam()));
    ASSERT_EQ(jpeg().Load((kData + name + ".jpg").c_str(), &bitmap, nullptr), 1) << jpeg().GetError();
    EXPECT_EQ(bitmap.depth, 24);
    // Rounds the row up to a multiple of four: width 17 gives 51 bytes, (51 + 3) & ~3 = 52, hence
    // one padding byte.
    EXPECT_EQ(bitmap.pitch, static_cast<int32_t>((bitmap.width * 3 + 3) & ~3u));
    EXPECT_EQ(bitmap.redShift, 0);
    EXPECT_EQ(bitmap.blueShift, 16);
    EXPECT_TRUE(SamePixels(bitmap, ReadPnm(kData + name + ".ppm")));
    // The bytes that pad each row to a multiple of 4 are zeros.
    for (uint32_t y = 0; y < bitmap.height; ++y)
        for (uint32_t x = 3 * bitmap.width; x < static_cast<uint32_t>(bitmap.pitch); ++x)
            ASSERT_EQ(bitmap.data[y * bitmap.pitch + x], 0) << x << "," << y;
}

// Combines 14 pictures with 2 levels into 28 tests. Many of the sizes are no multiple of 8 or 16,
// so blocks that are cut off at the right and bottom edges are covered.
INSTANTIATE_TEST_SUITE_P(Corpus, CJPGPicCorpusTest,
    ::testing::Combine(::testing::Values("grey_17x13", "grey_100x8", "grey_9x40", "grey_restart_100x8", "c444_17x13",
                           "c444_3x5", "c444_restart_33x21", "c422_33x21", "c420_17x13", "c420_37x19", "c420_40x24",
                           "c420_restart_40x24", "c440_37x19", "c411_37x19"),
        ::testing::ValuesIn(kLevels)),
    [](const ::testing::TestParamInfo<std::tuple<const char*, ECpuLevel>>& info) {
        // Yields names such as c420_37x19_Avx2, unique for each pair.
        return std::string(std::get<0>(info.param)) + "_" + LevelName(std::get<1>(info.param));
    });

// --- pictures made here, decoded here and by libjpeg-turbo ----------------------

struct TMade {
    const char* name;
    int width, height;
    int components; // 1 grey, 3 colour
    // An MCU covers 8h by 8v pixels. With 2 x 2 and colour that is 16 x 16 pixels in 4 + 1 + 1 = 6
    // blocks.
    int h, v; // luma sampling factors (chroma 1 x 1)
    int quality; // 0: every quantisation value 220 (coefficients past the vector range)
    // With 0 the encoder writes no restart markers.
    int restart; // restart interval in MCUs
};

// A scene with flat areas, gradients, hard edges and noise.
std::vector<uint8_t> Scene(const TMade& m, uint32_t seed)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(m.width) * m.height * m.components);
    uint32_t noise = seed;
    for (int y = 0; y < m.height; ++y) {
        for (int x = 0; x < m.width; ++x) {
            // The generator depends on the seed alone, and unsigned overflow wraps in a defined
            // way, so each run makes the same picture. It advances for each pixel, also where the
            // noise is not used.
            noise = noise * 1103515245u + 12345u;
            const int n = static_cast<int>((noise >> 16) & 63);
            uint8_t* p = &pixels[(static_cast<size_t>(y) * m.width + x) * m.components];
            // Cells of 5 by 3 pixels do not line up with the 8 by 8 blocks, so hard edges fall
            // inside blocks.
            const bool checker = ((x / 5) ^ (y / 3)) & 1;
            for (int c = 0; c < m.components; ++c) {
                int v = 0;
                // The left third is the checkerboard, the upper right a gradient that wraps at
                // 256, the lower right noise. In a 1 x 1 picture, width / 3 and height / 2 are
                // both 0, so its one pixel is noise.
                if (x < m.width / 3)
                    v = checker ? 255 : 0;
                else if (y < m.height / 2)
                    v = (x * 7 + y * 3 + c * 80) & 255;
                else
                    v = (c * 90 + n * 4) & 255;
                p[c] = static_cast<uint8_t>(v);
            }
        }
    }
    return pixels;
}

std::vector<uint8_t> Encode(const TMade& m, const std::vector<uint8_t>& pixels)
{
    jpeg_compress_struct c {};
    jpeg_error_mgr err {};
    // The error handler must be in place before the create call, which already reports through it.
    // The standard handler ends the process on a fatal error, so a wrong setup here stops the
    // whole test program.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    // Given a null pointer, jpeg_mem_dest allocates the output itself and enlarges it as needed;
    // the caller has to free it.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = static_cast<JDIMENSION>(m.width);
    c.image_height = static_cast<JDIMENSION>(m.height);
    c.input_components = m.components;
    c.in_color_space = m.components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // Needs the input colour space set above and overwrites the tables and sampling factors, so
    // the changes to those have to follow it.
    jpeg_set_defaults(&c);
    if (m.quality > 0) {
        jpeg_set_quality(&c, m.quality, TRUE);
    } else {
        unsigned int table[64];
        // Scaled by 100 percent, 220 is stored as it is, and it fits the 8 bits of a baseline
        // table. Table 0 serves luma and table 1 chroma; a grey picture uses just the first.
        for (unsigned int& q : table)
            q = 220;
        jpeg_add_quant_table(&c, 0, table, 100, TRUE);
        jpeg_add_quant_table(&c, 1, table, 100, TRUE);
    }
    // Only the first component is set, because the defaults already give chroma 1 x 1.
    c.comp_info[0].h_samp_factor = m.h;
    c.comp_info[0].v_samp_factor = m.v;
    c.restart_interval = static_cast<unsigned int>(m.restart);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        // The library's row type is not const, but the encoder only reads from the row.
        JSAMPROW row = const_cast<JSAMPROW>(&pixels[static_cast<size_t>(c.next_scanline) * m.width * m.components]);
        jpeg_write_scanlines(&c, &row, 1);
    }
    // The pointer and size are final only after this call, which writes out the last bytes.
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::vector<uint8_t> bytes(out, out + size);
    std::free(out);
    return bytes;
}

// What djpeg -dct int -nosmooth makes of the file, as red, green, blue.
std::vector<uint8_t> DecodeWithLibjpeg(const std::vector<uint8_t>& bytes)
{
    jpeg_decompress_struct d {};
    jpeg_error_mgr err {};
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&d, TRUE);
    // These choices come after jpeg_read_header, which sets defaults, and before
    // jpeg_start_decompress, which fixes them. The slow integer transform gives exact results to
    // compare with, and without fancy upsampling chroma samples are simply repeated.
    d.dct_method = JDCT_ISLOW;
    d.do_fancy_upsampling = FALSE;
    d.out_color_space = JCS_RGB;
    jpeg_start_decompress(&d);
    // The output size is known once decompression has started. Rows are packed without padding,
    // and grey pictures are widened to three equal bytes as well.
    std::vector<uint8_t> rgb(static_cast<size_t>(d.output_width) * d.output_height * 3);
    while (d.output_scanline < d.output_height) {
        JSAMPROW row = &rgb[static_cast<size_t>(d.output_scanline) * d.output_width * 3];
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    return rgb;
}

class CJPGPicMadeTest : public CJPGPicTest, public ::testing::WithParamInterface<ECpuLevel> {};

TEST_P(CJPGPicMadeTest, MatchesLibjpegTurboOnMadePictures)
{
    const TLevelCap cap(GetParam());
    // clang-format off
    const TMade made[] = {
        {"tiny colour",        1,   1, 3, 2, 2, 75, 0},
        {"grey",             131,  45, 1, 1, 1, 90, 0},
        {"grey restarts",     67,  35, 1, 1, 1, 75, 3},
        {"4:4:4",             97,  61, 3, 1, 1, 95, 0},
        {"4:2:2",            130,  33, 3, 2, 1, 75, 0},
        {"4:2:0",            259, 131, 3, 2, 2, 75, 0},
        {"4:2:0 q100",       200,  77, 3, 2, 2, 100, 0},
        {"4:2:0 restarts",   123,  51, 3, 2, 2, 85, 2},
        {"4:4:0",             61,  94, 3, 1, 2, 75, 0},
        {"4:1:1",            157,  29, 3, 4, 1, 60, 0},
        {"coarse tables",    150,  70, 3, 2, 2, 0, 0},
        {"coarse tables grey", 90, 40, 1, 1, 1, 0, 0},
    };
    // clang-format on
    for (const TMade& m : made) {
        const std::vector<uint8_t> bytes = Encode(m, Scene(m, 7));
        const std::vector<uint8_t> want = DecodeWithLibjpeg(bytes);
        ASSERT_EQ(LoadBytes(bytes), 1) << m.name << ": " << jpeg().GetError();
        // The sizes are asserted before the pixel loop, because the loop indexes both buffers with
        // the wanted width and height.
        ASSERT_EQ(bitmap.width, static_cast<uint32_t>(m.width)) << m.name;
        ASSERT_EQ(bitmap.height, static_cast<uint32_t>(m.height)) << m.name;
        for (int y = 0; y < m.height; ++y) {
            for (int x = 0; x < m.width; ++x) {
                // The two buffers step differently: at width 131 a bitmap row takes 396 bytes and
                // a libjpeg row 393.
                const uint8_t* got = bitmap.data + y * bitmap.pitch + 3 * x;
                const uint8_t* rgb = &want[(static_cast<size_t>(y) * m.width + x) * 3];
                // The bitmap starts with blue and libjpeg with red, so the outer bytes are
                // compared crosswise. The assertion ends the test at the first wrong pixel instead
                // of reporting thousands.
                ASSERT_TRUE(got[0] == rgb[2] && got[1] == rgb[1] && got[2] == rgb[0])
                    << m.name << ": pixel " << x << "," << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, CJPGPicMadeTest, ::testing::ValuesIn(kLevels),
    [](const ::testing::TestParamInfo<ECpuLevel>& info) { return LevelName(info.param); });

TEST_F(CJPGPicTest, RestartMarkersDecodeLikeOneStream)
{
    CBitmap plain;
    ASSERT_EQ(jpeg().Load((kData + "c420_40x24.jpg").c_str(), &plain, nullptr), 1);
    ASSERT_EQ(jpeg().Load((kData + "c420_restart_40x24.jpg").c_str(), &bitmap, nullptr), 1);
    // Comparing whole rows by pitch is possible because padding is zero; at width 40 a row is
    // exactly 120 bytes and has none.
    EXPECT_EQ(std::memcmp(plain.data, bitmap.data, static_cast<size_t>(plain.pitch) * plain.height), 0);
}

TEST_F(CJPGPicTest, GreyPictureHasEqualBytes)
{
    ASSERT_EQ(jpeg().Load((kData + "grey_100x8.jpg").c_str(), &bitmap, nullptr), 1);
    ASSERT_EQ(bitmap.width, 100u);
    for (uint32_t y = 0; y < bitmap.height; ++y)
        for (uint32_t x = 0; x < bitmap.width; ++x) {
            const uint8_t* p = bitmap.data + y * bitmap.pitch + 3 * x;
            ASSERT_EQ(p[0], p[1]);
            ASSERT_EQ(p[1], p[2]);
        }
}

TEST_F(CJPGPicTest, NarrowPictureHasPaddedRowsStoredBlueGreenRed)
{
    ASSERT_EQ(jpeg().Load((kData + "c444_3x5.jpg").c_str(), &bitmap, nullptr), 1);
    // Three pixels take 9 bytes, rounded up to 12. The reference has no padding: 3 x 5 x 3 = 45
    // bytes.
    EXPECT_EQ(bitmap.pitch, 12);
    const TPixels expected = ReadPnm(kData + "c444_3x5.ppm");
    ASSERT_EQ(expected.rgb.size(), 45u);
    EXPECT_EQ(bitmap.data[0], expected.rgb[2]);
    EXPECT_EQ(bitmap.data[1], expected.rgb[1]);
    EXPECT_EQ(bitmap.data[2], expected.rgb[0]);
}

TEST_F(CJPGPicTest, ScrambledCopyDecodesTheSame)
{
    CBitmap plain;
    ASSERT_EQ(jpeg().Load((kData + "c422_33x21.jpg").c_str(), &plain, nullptr), 1);
    EXPECT_EQ(jpeg().IsScrambled(), 0);
    std::vector<uint8_t> bytes = ReadBytes(kData + "c422_33x21.jpg");
    // The trailer is added before the transformation so that it is scrambled along with the
    // picture. Running the clear bytes through xDecrypt produces the form that Load recognises and
    // turns back.
    bytes.insert(bytes.end(), kScrambleTrailer, kScrambleTrailer + kScrambleTrailerSize);
    xDecrypt(reinterpret_cast<char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    ASSERT_EQ(LoadBytes(bytes), 1) << jpeg().GetError();
    // The flag describes the latest Load: it was 0 after the plain file above.
    EXPECT_EQ(jpeg().IsScrambled(), 1);
    EXPECT_EQ(std::memcmp(plain.data, bitmap.data, static_cast<size_t>(plain.pitch) * plain.height), 0);
}

TEST_F(CJPGPicTest, ReadsAPictureInsideABoundsWindow)
{
    // Filler before and after the picture makes the test depend on the window: reading from the
    // file's own start would meet 0xFF bytes instead of the start-of-image marker.
    std::vector<uint8_t> bytes(100, 0xFF);
    const std::vector<uint8_t> picture = ReadBytes(kData + "c411_37x19.jpg");
    bytes.insert(bytes.end(), picture.begin(), picture.end());
    bytes.insert(bytes.end(), 50, 0xD9);
    WriteBytes("archive.bin", bytes);
    CFile file;
    // Here the caller opens the file and so has to choose the byte order; JPEG stores its two-byte
    // values high byte first.
    ASSERT_EQ(file.Open("archive.bin", kFileRead | kFileBigEndian), 1);
    ASSERT_EQ(file.SetFileBounds(100, picture.size()), 1);
    ASSERT_EQ(jpeg().Load(&file, &bitmap, nullptr), 1) << jpeg().GetError();
    EXPECT_TRUE(SamePixels(bitmap, ReadPnm(kData + "c411_37x19.ppm")));
}

TEST_F(CJPGPicTest, OtherThanBaselineIsRefused)
{
    for (const char* name : {"progressive_17x13.jpg", "arithmetic_17x13.jpg"}) {
        EXPECT_EQ(jpeg().Load((kData + name).c_str(), &bitmap, nullptr), 0) << name;
        EXPECT_STREQ(jpeg().GetError(), kBaselineOnly) << name;
    }
}

TEST_F(CJPGPicTest, UnopenableAndUnsavable)
{
    EXPECT_EQ(jpeg().Load("missing.jpg", &bitmap, nullptr), 0);
    EXPECT_STREQ(jpeg().GetError(), "JPG - Unable to open \"missing.jpg\"");
    EXPECT_EQ(jpeg().Save("out.jpg", &bitmap, nullptr, nullptr, 0), 0);
    EXPECT_STREQ(jpeg().GetError(), "JPG - Save function not yet implemented");
}

TEST_F(CJPGPicTest, TypeAndDescription)
{
    // Case does not matter for the extension, but the longer spelling "jpeg" is not accepted.
    EXPECT_NE(jpeg().IsType("a.JPG", "JPG"), 0);
    EXPECT_EQ(jpeg().IsType("a.jpeg", "jpeg"), 0);
    const char* extension = nullptr;
    const char* description = nullptr;
    // Either output pointer may be null when the caller wants just the other text.
    EXPECT_EQ(jpeg().GetDesc(&extension, nullptr), 1);
    EXPECT_STREQ(extension, "jpg");
    EXPECT_EQ(jpeg().GetDesc(nullptr, &description), 1);
    EXPECT_STREQ(description, "JPEG");
}

// The byte offset of the first marker code of the given kind.
size_t FindMarker(const std::vector<uint8_t>& bytes, uint8_t code)
{
    // Writing i + 1 < size avoids the wrap that size - 1 would suffer on an empty vector. The
    // search looks at byte pairs and not at segments, so it returns the first match wherever it
    // lies.
    for (size_t i = 0; i + 1 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == code)
            return i;
    return std::string::npos;
}

struct TDamage {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*apply)(std::vector<uint8_t>&);
    const char* text;
};

// Offsets count from the marker's 0xFF byte. In a frame header the precision is at 4, height at 5,
// width at 7, and the sampling factors of the first two components at 11 and 14. Offsets without
// FindMarker rely on the file opening with its start marker and a JFIF segment, whose major
// version is byte 11.
const TDamage kDamages[] = {
    {"no start of image", [](std::vector<uint8_t>& b) { b[1] = 0xD9; }, "JPG - Not a JPEG file (no start of image)"},
    {"EXIF segment first", [](std::vector<uint8_t>& b) { b[3] = 0xE1; }, "JPG - No JFIF header"},
    {"JFIF version 2", [](std::vector<uint8_t>& b) { b[11] = 2; }, "JPG - No JFIF header"},
    {"width 65501",
        [](std::vector<uint8_t>& b) {
            // 0xFFDD is 65501; the height stays at the file's 13.
            size_t at = FindMarker(b, 0xC0);
            b[at + 7] = 0xFF, b[at + 8] = 0xDD;
        },
        "JPG - Unsupported picture size (65501x13)"},
    {"more pixels than any picture needs",
        [](std::vector<uint8_t>& b) {
            // 0x1001 is 4097, so the picture would have 16785409 pixels.
            size_t at = FindMarker(b, 0xC0);
            b[at + 5] = 0x10, b[at + 6] = 0x01, b[at + 7] = 0x10, b[at + 8] = 0x01;
        },
        "JPG - Unsupported picture size (4097x4097)"},
    {"height 0 without a line count",
        [](std::vector<uint8_t>& b) {
            // Height 0 means that a separate line-count segment supplies it, and this file has
            // none.
            size_t at = FindMarker(b, 0xC0);
            b[at + 5] = 0, b[at + 6] = 0;
        },
        "JPG - Unsupported picture size (17x0)"},
    {"12-bit samples", [](std::vector<uint8_t>& b) { b[FindMarker(b, 0xC0) + 4] = 12; },
        "JPG - Unsupported sample precision (12)"},
    {"sampling factor 5",
        [](std::vector<uint8_t>& b) { b[FindMarker(b, 0xC0) + 11] = 0x51; }, "JPG - Bad sampling factors"},
    {"sampling factors 3 and 2",
        [](std::vector<uint8_t>& b) {
            // The high half of the byte is the horizontal factor. Widths of 3 and 2 do not divide
            // evenly, which is what gets refused.
            size_t at = FindMarker(b, 0xC0);
            b[at + 11] = 0x31, b[at + 14] = 0x21;
        },
        "JPG - Bad sampling factors"},
    {"too many blocks per MCU",
        [](std::vector<uint8_t>& b) {
            // Factors of 4 x 4 give 16 blocks for each of two components, 32 already, while the
            // standard allows 10 in one MCU.
            size_t at = FindMarker(b, 0xC0);
            b[at + 11] = 0x44, b[at + 14] = 0x44;
        },
        "JPG - Too many blocks in one MCU"},
    {"unknown scan component", [](std::vector<uint8_t>& b) { b[FindMarker(b, 0xDA) + 5] = 9; },
        "JPG - Unknown component in the scan"},
    {"scan of five components", [](std::vector<uint8_t>& b) { b[FindMarker(b, 0xDA) + 4] = 5; },
        "JPG - Bad scan header"},
    {"undefined Huffman table", [](std::vector<uint8_t>& b) { b[FindMarker(b, 0xDA) + 6] = 0x22; },
        "JPG - Undefined Huffman table"},
    {"Huffman table number 4", [](std::vector<uint8_t>& b) { b[FindMarker(b, 0xC4) + 4] = 0x04; },
        "JPG - Bad Huffman table"},
    {"Huffman codes overflow",
        [](std::vector<uint8_t>& b) {
            // Three codes of one bit cannot exist.
            size_t at = FindMarker(b, 0xC4);
            b[at + 5] = 3;
        },
        "JPG - Bad Huffman table"},
    {"end of image before the frame",
        [](std::vector<uint8_t>& b) {
            size_t at = FindMarker(b, 0xDB);
            b[at + 1] = 0xD9;
        },
        "JPG - No picture before the end of the file"},
    {"restart segment of length 5",
        [](std::vector<uint8_t>& b) {
            size_t at = FindMarker(b, 0xDB);
            // Turn the quantisation segment into a restart segment.
            b[at + 1] = 0xDD;
            // A restart segment has length 4: two bytes for the length itself and two for the
            // interval.
            b[at + 2] = 0, b[at + 3] = 5;
        },
        "JPG - Bad restart interval segment"},
    {"cut in the headers", [](std::vector<uint8_t>& b) { b.resize(FindMarker(b, 0xC4) + 10); },
        "JPG - Unexpected end of file"},
};

TEST_F(CJPGPicTest, DamagedFilesFailWithAClearText)
{
    const std::vector<uint8_t> good = ReadBytes(kData + "c444_17x13.jpg");
    for (const TDamage& damage : kDamages) {
        // A fresh copy for each entry keeps the damages from adding up. The decoder object is
        // shared, so a failed Load must also leave it fit for the next.
        std::vector<uint8_t> bytes = good;
        damage.apply(bytes);
        EXPECT_EQ(LoadBytes(bytes), 0) << damage.name;
        EXPECT_STREQ(jpeg().GetError(), damage.text) << damage.name;
    }
}

TEST_F(CJPGPicTest, LineCountBeforeTheFrameGivesTheHeight)
{
    std::vector<uint8_t> bytes = ReadBytes(kData + "c444_17x13.jpg");
    size_t frame = FindMarker(bytes, 0xC0);
    bytes[frame + 5] = 0, bytes[frame + 6] = 0;
    // A line-count segment: marker FF DC, length 4, then 0x000D = 13 lines. The height in the
    // frame is cleared before the insertion, which moves the frame by six bytes.
    const uint8_t lines[] = {0xFF, 0xDC, 0x00, 0x04, 0x00, 0x0D};
    bytes.insert(bytes.begin() + static_cast<long>(frame), lines, lines + sizeof(lines));
    ASSERT_EQ(LoadBytes(bytes), 1) << jpeg().GetError();
    EXPECT_TRUE(SamePixels(bitmap, ReadPnm(kData + "c444_17x13.ppm")));
}

TEST_F(CJPGPicTest, CutEntropyDataDecodesAsZeros)
{
    std::vector<uint8_t> bytes = ReadBytes(kData + "c420_37x19.jpg");
    // For three components the scan header takes 14 bytes with its marker, so 26 bytes of coded
    // data remain. A cut here still loads, unlike one in the headers.
    bytes.resize(FindMarker(bytes, 0xDA) + 40);
    ASSERT_EQ(LoadBytes(bytes), 1) << jpeg().GetError();
    EXPECT_EQ(bitmap.width, 37u);
    EXPECT_EQ(bitmap.height, 19u);
}

TEST_F(CJPGPicTest, MissingRestartMarkerLeavesTheRestAsZeros)
{
    std::vector<uint8_t> bytes = ReadBytes(kData + "c420_restart_40x24.jpg");
    size_t at = FindMarker(bytes, 0xD1);
    // Without this check a missing marker would make the index below run far outside the vector.
    ASSERT_NE(at, std::string::npos);
    // The decoder expects restart number 1 at this place and finds 5.
    bytes[at + 1] = 0xD5; // the wrong restart number
    ASSERT_EQ(LoadBytes(bytes), 1) << jpeg().GetError();
    CBitmap good;
    ASSERT_EQ(jpeg().Load((kData + "c420_restart_40x24.jpg").c_str(), &good, nullptr), 1);
    // The two MCUs before the damaged marker are right; the rest differ.
    EXPECT_EQ(std::memcmp(good.data, bitmap.data, 3 * 32), 0);
    EXPECT_NE(std::memcmp(good.data, bitmap.data, static_cast<size_t>(good.pitch) * good.height), 0);
}

TEST_F(CJPGPicTest, RangeTableIsSharedWhileDecodersRun)
{
    // Static variables can be set by a lambda that captures nothing. Their starting values would
    // fail the checks below if the callback never ran.
    static int32_t s_users = -1;
    static bool s_table = false;
    SetLoadDataCallback([] {
        s_users = glb->jpegUsers;
        s_table = glb->jpegRangeTable != nullptr;
    });
    ASSERT_EQ(jpeg().Load((kData + "grey_9x40.jpg").c_str(), &bitmap, nullptr), 1);
    // During the load one decoder is counted and the table exists; after it the count is back to 0
    // and the table is gone.
    EXPECT_EQ(s_users, 1);
    EXPECT_TRUE(s_table);
    EXPECT_EQ(glb->jpegUsers, 0);
    EXPECT_EQ(glb->jpegRangeTable, nullptr);
    // The callback is removed so that loads in later tests do not call it.
    SetLoadDataCallback(nullptr);
}

TEST_F(CJPGPicTest, LoadsThroughTheBitmap)
{
    // The one registered type is the decoder made in SetUp; bitmap.Load relies on it to read the
    // file.
    EXPECT_EQ(glb->picTypes->NumTypes(), 1);
    WriteBytes("pics_logo.JPG", ReadBytes(kData + "grey_17x13.jpg"));
    ASSERT_EQ(bitmap.Load("pics_logo.JPG", 0), 1) << glb->error.GetError(nullptr);
    EXPECT_TRUE(SamePixels(bitmap, ReadPnm(kData + "grey_17x13.ppm")));
    // The clip edges are inclusive: 17 - 1 = 16 and 13 - 1 = 12.
    EXPECT_EQ(bitmap.clip.right, 16);
    EXPECT_EQ(bitmap.clip.bottom, 12);
    EXPECT_EQ(bitmap.Load((kData + "progressive_17x13.jpg").c_str(), 0), 0);
    // When loading through the bitmap, the decoder's text has to arrive in glb->error.
    EXPECT_STREQ(glb->error.GetError(nullptr), kBaselineOnly);
}

} // namespace
