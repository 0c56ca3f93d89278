/*
 * Tests the scrambling done by xDecrypt and the recognition of scrambled data by the trailer at
 * its end. Scrambling XORs the bytes with kScrambleKey, so the same call scrambles and restores,
 * and the tests use it to make their own input. xIsCrypt judges a buffer and xIsFileCrypt an open
 * CFile, either as a whole or inside a bounds window.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CFile.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xCrypt.h"
#include "corekit/xWholeFile.h"

namespace {

// A scrambled file as the install builder makes it: body and trailer, both scrambled.
std::string Scramble(std::string plain)
{
    // The trailer is joined on before the XOR because it is recognised in its scrambled form; the
    // plain text of it does not count.
    std::string out = plain + kScrambleTrailer;
    xDecrypt(out.data(), static_cast<unsigned long>(out.size()));
    return out;
}

} // namespace

class xCryptTest : public CGlobalsTest {};

TEST_F(xCryptTest, DecryptTwiceGivesTheOriginal)
{
    // The length is given because the literal holds a zero byte, at which a plain C string would
    // end.
    std::string bytes("picture \x00\xFF\xA7 data", 16);
    const std::string original = bytes;
    xDecrypt(bytes.data(), static_cast<unsigned long>(bytes.size()));
    EXPECT_NE(bytes, original);
    for (size_t i = 0; i < bytes.size(); ++i)
        EXPECT_EQ(static_cast<uint8_t>(bytes[i]), static_cast<uint8_t>(original[i]) ^ kScrambleKey);
    xDecrypt(bytes.data(), static_cast<unsigned long>(bytes.size()));
    EXPECT_EQ(bytes, original);
    // A null buffer must be tolerated even when the length is not zero.
    xDecrypt(nullptr, 5);
}

TEST_F(xCryptTest, RecognisedByTheTrailerOnly)
{
    // Scrambling nothing leaves just the 13 bytes of the trailer, the shortest input that counts
    // as scrambled.
    const std::string trailer = Scramble("");
    struct Case { std::string bytes; long expected; };
    const Case cases[] = {
        {trailer, 1},
        {"anything at all" + trailer, 1},
        {std::string(5000, '\0') + trailer, 1},
        {trailer.substr(1), 0},                  // 12 bytes
        {trailer + "x", 0},
        {std::string(kScrambleTrailer), 0},      // the text itself, unscrambled
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(xIsCrypt(c.bytes.data(), static_cast<unsigned long>(c.bytes.size())), c.expected) << c.bytes.size();
    // A length of 20 would be enough for a trailer, so it is the null pointer that has to be
    // refused.
    EXPECT_EQ(xIsCrypt(nullptr, 20), 0);
}

TEST_F(xCryptTest, ScrambledFilesRoundTrip)
{
    const std::string plain("BM\x36\x00 pixels \x80\x81", 14);
    const std::string scrambled = Scramble(plain);
    ASSERT_EQ(xWriteFile("pic.bmp", scrambled.data(), static_cast<unsigned long>(scrambled.size())), 1);

    CFile file;
    ASSERT_EQ(file.Open("pic.bmp", kFileRead), 1);
    EXPECT_EQ(xIsFileCrypt(&file), 1);
    // The check must put the file position back after looking at the trailer, since the Read below
    // expects to start at 0. 99 shows whether GetPos wrote its result.
    uint32_t pos = 99;
    EXPECT_EQ(file.GetPos(&pos, 0), 1);
    EXPECT_EQ(pos, 0u);

    std::string back(scrambled.size(), '\0');
    ASSERT_EQ(file.Read(back.data(), static_cast<unsigned long>(back.size())), 1);
    xDecrypt(back.data(), static_cast<unsigned long>(back.size()));
    EXPECT_EQ(back.substr(0, plain.size()), plain);
    EXPECT_EQ(back.substr(plain.size()), kScrambleTrailer);

    ASSERT_EQ(xWriteFile("plain.bmp", plain.data(), static_cast<unsigned long>(plain.size())), 1);
    ASSERT_EQ(file.Open("plain.bmp", kFileRead), 1);
    EXPECT_EQ(xIsFileCrypt(&file), 0);
    EXPECT_EQ(xIsFileCrypt(nullptr), 0);
}

TEST_F(xCryptTest, FileCheckLooksAtTheBoundsWindow)
{
    // A scrambled entry in the middle of a larger file, as inside an archive.
    const std::string entry = Scramble("sound");
    const std::string whole = "HEAD" + entry + "TAIL";
    ASSERT_EQ(xWriteFile("pack.bin", whole.data(), static_cast<unsigned long>(whole.size())), 1);
    CFile file;
    ASSERT_EQ(file.Open("pack.bin", kFileRead), 1);
    // As a whole the file ends in "TAIL", so the trailer inside it is not at the end.
    EXPECT_EQ(xIsFileCrypt(&file), 0);
    file.SetFileBounds(4, static_cast<unsigned long>(entry.size()));
    EXPECT_EQ(xIsFileCrypt(&file), 1);
    uint32_t pos = 0;
    EXPECT_EQ(file.GetPos(&pos, kSeekFile), 1);
    EXPECT_EQ(pos, 4u) << "back at the start of the window";

    // A window shorter than the trailer holds none, and nothing in front of it is read.
    file.SetFileBounds(10, 5);
    // Stepping back 13 bytes from this window's end at 15 would land at 2, before its start at 10.
    // The answer has to be a plain no without an error, so older errors are cleared first.
    glb->error.Clear();
    EXPECT_EQ(xIsFileCrypt(&file), 0);
    EXPECT_EQ(glb->error.GetErrCode(), kErrNone);
}
