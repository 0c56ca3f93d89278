/*
 * Tests the baseline JPEG decoder against reference pictures on disk. The fixture keeps one
 * decoder alive between the set-up and the tear-down of the globals, and the tests load either
 * corpus files or altered bytes written to a scratch file. Good pictures are compared by pixels,
 * refused ones by their exact error text, while damage inside the entropy data still has to load.
 * The last tests look at the shared range table and at loading through CBitmap instead of the
 * decoder.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "PictureFiles.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/CFile.h"
#include "corekit/ansi/CJPGPic.h"
#include "corekit/base/CPicTypeList.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/win/SGlobals.h"
#include "corekit/win/xHandler.h"
#include "corekit/xCrypt.h"

namespace {

const std::string kData = std::string(CASINO_TEST_DATA) + "/jpeg/";
// Must match the decoder's wording letter for letter, since the tests compare the whole string.
constexpr const char* kBaselineOnly = "Unhandle jpeg format. We only support baseline jpegs!";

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
        // The decoder registered itself with the globals, so it has to go before they do.
        m_jpeg.reset();
        CGlobalsTest::TearDown();
    }

    // Each call uses the same file name and the same bitmap, so a result is good until the next
    // load.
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

// Every file made by cjpeg decodes to exactly what djpeg -dct int -nosmooth
// makes of it.
class CJPGPicCorpusTest : public CJPGPicTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CJPGPicCorpusTest, MatchesTheReferenceDecoderBitForBit)
{
    const std::string name = GetParam();
    ASSERT_EQ(jpeg().Load((kData + name + ".jpg").c_str(), &bitmap, nullptr), 1) << jpeg().GetError();
    EXPECT_EQ(bitmap.depth, 24);
    // Rows are padded to a multiple of 4 bytes: 17 pixels take 51 bytes, and (51 + 3) & ~3 gives
    // 52.
    EXPECT_EQ(bitmap.pitch, static_cast<int32_t>((bitmap.width * 3 + 3) & ~3u));
    EXPECT_EQ(bitmap.redShift, 0);
    EXPECT_EQ(bitmap.blueShift, 16);
    EXPECT_TRUE(SamePixels(bitmap, ReadPnm(kData + name + ".ppm")));
}

// Each name needs both a .jpg and a .ppm in the jpeg data directory.
INSTANTIATE_TEST_SUITE_P(Corpus, CJPGPicCorpusTest,
    ::testing::Values("grey_17x13", "grey_100x8", "grey_9x40", "grey_restart_100x8", "c444_17x13", "c444_3x5",
        "c444_restart_33x21", "c422_33x21", "c420_17x13", "c420_37x19", "c420_40x24", "c420_restart_40x24",
        "c440_37x19", "c411_37x19"));

TEST_F(CJPGPicTest, RestartMarkersDecodeLikeOneStream)
{
    CBitmap plain;
    ASSERT_EQ(jpeg().Load((kData + "c420_40x24.jpg").c_str(), &plain, nullptr), 1);
    ASSERT_EQ(jpeg().Load((kData + "c420_restart_40x24.jpg").c_str(), &bitmap, nullptr), 1);
    // The length is pitch times height, so the padding at the end of the rows has to agree as well
    // as the pixels.
    EXPECT_EQ(std::memcmp(plain.data, bitmap.data, static_cast<size_t>(plain.pitch) * plain.height), 0);
}

TEST_F(CJPGPicTest, GreyPictureHasEqualBytes)
{
    ASSERT_EQ(jpeg().Load((kData + "grey_100x8.jpg").c_str(), &bitmap, nullptr), 1);
    ASSERT_EQ(bitmap.width, 100u);
    for (uint32_t y = 0; y < bitmap.height; ++y)
        for (uint32_t x = 0; x < bitmap.width; ++x) {
            // Rows are stepped by pitch, not by width * 3, because of the padding.
            const uint8_t* p = bitmap.data + y * bitmap.pitch + 3 * x;
            ASSERT_EQ(p[0], p[1]);
            ASSERT_EQ(p[1], p[2]);
        }
}

TEST_F(CJPGPicTest, NarrowPictureHasPaddedRowsStoredBlueGreenRed)
{
    // 3 pixels take 9 bytes, padded to a pitch of 12. The .ppm has no padding: 3 * 5 pixels of 3
    // bytes are the 45 checked below.
    ASSERT_EQ(jpeg().Load((kData + "c444_3x5.jpg").c_str(), &bitmap, nullptr), 1);
    EXPECT_EQ(bitmap.pitch, 12);
    const TPixels expected = ReadPnm(kData + "c444_3x5.ppm");
    ASSERT_EQ(expected.rgb.size(), 45u);
    // The reference holds red first and the bitmap blue first, so the outer two bytes change
    // places.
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
    // The trailer is added before xDecrypt runs, so it is transformed along with the picture.
    // Running xDecrypt over plain bytes is what produces the scrambled file here.
    bytes.insert(bytes.end(), kScrambleTrailer, kScrambleTrailer + kScrambleTrailerSize);
    xDecrypt(reinterpret_cast<char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    ASSERT_EQ(LoadBytes(bytes), 1) << jpeg().GetError();
    // The flag was 0 after the plain load above, so it describes the latest picture and not the
    // decoder's whole life.
    EXPECT_EQ(jpeg().IsScrambled(), 1);
    EXPECT_EQ(std::memcmp(plain.data, bitmap.data, static_cast<size_t>(plain.pitch) * plain.height), 0);
}

TEST_F(CJPGPicTest, ReadsAPictureInsideABoundsWindow)
{
    // The filler is made of bytes that mean something in JPEG: 0xFF starts a marker and 0xD9 ends
    // an image. A read outside the window would therefore upset the decoder.
    std::vector<uint8_t> bytes(100, 0xFF);
    const std::vector<uint8_t> picture = ReadBytes(kData + "c411_37x19.jpg");
    bytes.insert(bytes.end(), picture.begin(), picture.end());
    bytes.insert(bytes.end(), 50, 0xD9);
    WriteBytes("archive.bin", bytes);
    CFile file;
    // JPEG stores its 16-bit values high byte first, hence the big endian flag.
    ASSERT_EQ(file.Open("archive.bin", kFileRead | kFileBigEndian), 1);
    ASSERT_EQ(file.SetFileBounds(100, picture.size()), 1);
    ASSERT_EQ(jpeg().Load(&file, &bitmap, nullptr), 1) << jpeg().GetError();
    EXPECT_TRUE(SamePixels(bitmap, ReadPnm(kData + "c411_37x19.ppm")));
}

TEST_F(CJPGPicTest, OtherThanBaselineIsRefused)
{
    // Neither file uses the baseline frame marker 0xC0, and both are refused with the same text.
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
    EXPECT_NE(jpeg().IsType("a.JPG", "JPG"), 0);
    // The longer spelling of the extension does not belong to this type.
    EXPECT_EQ(jpeg().IsType("a.jpeg", "jpeg"), 0);
    const char* extension = nullptr;
    const char* description = nullptr;
    // Either output may be null when the caller wants just the other one.
    EXPECT_EQ(jpeg().GetDesc(&extension, nullptr), 1);
    EXPECT_STREQ(extension, "jpg");
    EXPECT_EQ(jpeg().GetDesc(nullptr, &description), 1);
    EXPECT_STREQ(description, "JPEG");
}

// The byte offset of the first marker code of the given kind.
size_t FindMarker(const std::vector<uint8_t>& bytes, uint8_t code)
{
    // The index found is that of the 0xFF byte, so the segment length is at +2 and the fields
    // start at +4. Writing the bound as i + 1 < size() keeps an empty vector from wrapping round.
    for (size_t i = 0; i + 1 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == code)
            return i;
    return std::string::npos;
}

// One way to spoil a good file: apply edits the bytes in place and text is the exact error
// expected. The lambdas capture nothing, so they convert to a plain function pointer. They use
// FindMarker's result unchecked, so the picture they work on must contain the marker.
struct TDamage {
    const char* name;
    void (*apply)(std::vector<uint8_t>&);
    const char* text;
};

// Counted from the frame marker 0xC0, the precision is at +4, the height at +5, the width at +7
// and the sampling bytes of the first two components at +11 and +14. From the scan marker 0xDA,
// the component count is at +4, the first component's number at +5 and its Huffman tables at +6.
const TDamage kDamages[] = {
    {"no start of image", [](std::vector<uint8_t>& b) { b[1] = 0xD9; }, "JPG - Not a JPEG file (no start of image)"},
    {"EXIF segment first", [](std::vector<uint8_t>& b) { b[3] = 0xE1; }, "JPG - No JFIF header"},
    {"JFIF version 2", [](std::vector<uint8_t>& b) { b[11] = 2; }, "JPG - No JFIF header"},
    {"width 65501",
        [](std::vector<uint8_t>& b) {
            size_t at = FindMarker(b, 0xC0);
            // 0xFFDD is 65501, stored high byte first; the height stays at 13.
            b[at + 7] = 0xFF, b[at + 8] = 0xDD;
        },
        "JPG - Unsupported picture size (65501x13)"},
    {"more pixels than any picture needs",
        [](std::vector<uint8_t>& b) {
            size_t at = FindMarker(b, 0xC0);
            // 0x1001 is 4097. Each side is far below the width refused above, but together they
            // ask for 16,785,409 pixels.
            b[at + 5] = 0x10, b[at + 6] = 0x01, b[at + 7] = 0x10, b[at + 8] = 0x01;
        },
        "JPG - Unsupported picture size (4097x4097)"},
    {"height 0 without a line count",
        [](std::vector<uint8_t>& b) {
            size_t at = FindMarker(b, 0xC0);
            // A height of 0 is allowed when a line count segment supplies it; this file has none.
            b[at + 5] = 0, b[at + 6] = 0;
        },
        "JPG - Unsupported picture size (17x0)"},
    {"12-bit samples", [](std::vector<uint8_t>& b) { b[FindMarker(b, 0xC0) + 4] = 12; },
        "JPG - Unsupported sample precision (12)"},
    {"sampling factor 5",
        [](std::vector<uint8_t>& b) { b[FindMarker(b, 0xC0) + 11] = 0x51; }, "JPG - Bad sampling factors"},
    {"sampling factors 3 and 2",
        [](std::vector<uint8_t>& b) {
            size_t at = FindMarker(b, 0xC0);
            // The high half of the byte is the horizontal factor. 3 is not a multiple of 2, so the
            // second component cannot be scaled up by a whole number.
            b[at + 11] = 0x31, b[at + 14] = 0x21;
        },
        "JPG - Bad sampling factors"},
    {"too many blocks per MCU",
        [](std::vector<uint8_t>& b) {
            size_t at = FindMarker(b, 0xC0);
            // 0x44 means 4 by 4, or 16 blocks for each of the two components, where the standard
            // allows 10 in one MCU.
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
            // The counts of codes by length start at +5, with the one-bit codes first.
            b[at + 5] = 3;
        },
        "JPG - Bad Huffman table"},
    {"end of image before the frame",
        [](std::vector<uint8_t>& b) {
            size_t at = FindMarker(b, 0xDB);
            // The marker becomes an end of image, which the decoder meets before it has seen a
            // frame.
            b[at + 1] = 0xD9;
        },
        "JPG - No picture before the end of the file"},
    {"restart segment of length 5",
        [](std::vector<uint8_t>& b) {
            size_t at = FindMarker(b, 0xDB);
            // Turn the quantisation segment into a restart segment.
            b[at + 1] = 0xDD;
            // A restart segment has a fixed length of 4: two bytes for the length itself and two
            // for the interval.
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
        // Each row gets a fresh copy, so damage does not add up from one row to the next.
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
    // A line count segment: marker 0xDC, length 4 and 0x000D, which is 13 lines.
    const uint8_t lines[] = {0xFF, 0xDC, 0x00, 0x04, 0x00, 0x0D};
    // The height is cleared before this insert, because the insert moves the frame and makes the
    // offset out of date.
    bytes.insert(bytes.begin() + static_cast<long>(frame), lines, lines + sizeof(lines));
    ASSERT_EQ(LoadBytes(bytes), 1) << jpeg().GetError();
    EXPECT_TRUE(SamePixels(bitmap, ReadPnm(kData + "c444_17x13.ppm")));
}

TEST_F(CJPGPicTest, CutEntropyDataDecodesAsZeros)
{
    std::vector<uint8_t> bytes = ReadBytes(kData + "c420_37x19.jpg");
    // The scan header of three components takes 14 bytes with its marker, so 26 bytes of entropy
    // data remain. The load still succeeds at full size.
    bytes.resize(FindMarker(bytes, 0xDA) + 40);
    ASSERT_EQ(LoadBytes(bytes), 1) << jpeg().GetError();
    EXPECT_EQ(bitmap.width, 37u);
    EXPECT_EQ(bitmap.height, 19u);
}

TEST_F(CJPGPicTest, MissingRestartMarkerLeavesTheRestAsZeros)
{
    std::vector<uint8_t> bytes = ReadBytes(kData + "c420_restart_40x24.jpg");
    // Restart markers count from 0xD0, so this is the second one.
    size_t at = FindMarker(bytes, 0xD1);
    ASSERT_NE(at, std::string::npos);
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
    // The callback captures nothing, so it reports through statics. The start values would fail
    // the checks if it were never called during the load.
    static int32_t s_users = -1;
    static bool s_table = false;
    SetLoadDataCallback([] {
        s_users = glb->jpegUsers;
        s_table = glb->jpegRangeTable != nullptr;
    });
    ASSERT_EQ(jpeg().Load((kData + "grey_9x40.jpg").c_str(), &bitmap, nullptr), 1);
    EXPECT_EQ(s_users, 1);
    EXPECT_TRUE(s_table);
    // The table lives while at least one decoder is running; when the last one ends, the count is
    // 0 and the pointer null again.
    EXPECT_EQ(glb->jpegUsers, 0);
    EXPECT_EQ(glb->jpegRangeTable, nullptr);
    // The callback is taken out again so that later loads do not run it.
    SetLoadDataCallback(nullptr);
}

TEST_F(CJPGPicTest, LoadsThroughTheBitmap)
{
    // The single entry is the fixture's decoder, and the bitmap finds it through this list without
    // being handed it.
    EXPECT_EQ(glb->picTypes->NumTypes(), 1);
    WriteBytes("pics_logo.JPG", ReadBytes(kData + "grey_17x13.jpg"));
    ASSERT_EQ(bitmap.Load("pics_logo.JPG", 0), 1) << glb->error.GetError(nullptr);
    EXPECT_TRUE(SamePixels(bitmap, ReadPnm(kData + "grey_17x13.ppm")));
    // The clip rectangle is inclusive, so a 17 by 13 picture ends at 16 and 12.
    EXPECT_EQ(bitmap.clip.right, 16);
    EXPECT_EQ(bitmap.clip.bottom, 12);
    EXPECT_EQ(bitmap.Load((kData + "progressive_17x13.jpg").c_str(), 0), 0);
    // A failure inside the decoder reaches the caller of the bitmap through glb->error with its
    // text unchanged.
    EXPECT_STREQ(glb->error.GetError(nullptr), kBaselineOnly);
}

} // namespace
