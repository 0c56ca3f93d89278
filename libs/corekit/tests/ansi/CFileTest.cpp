/*
 * Exercises CFile on real files: a test writes known bytes, opens them with a set of flags, moves,
 * reads or writes, and compares the results with bytes or positions worked out by hand. Open,
 * Seek, Read and Write return 1 for success and 0 for failure, while ReadString returns a length.
 * The reason for a failure is left in the shared glb->error, so tests clear or preset it when they
 * must prove which call set it. A written file is closed, or its object destroyed, before its
 * bytes are fetched by name, so that buffered data has reached the disk.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CFile.h"
#include "corekit/testing/TestFiles.h"
#include "corekit/testing/TestGlobals.h"

namespace {

using Bytes = TBytes;

// Returning a std::string makes comparisons go by content, and the text stays as it was even if
// glb->error changes afterwards.
std::string ErrorText()
{
    return glb->error.GetError(nullptr);
}

} // namespace

class CFileTest : public CGlobalsTest {};

TEST_F(CFileTest, ByteOrderChosenAtOpen)
{
    // Read high byte first these are 0x00000100 = 256; read low byte first they are 0x00010000 =
    // 65536, so a wrong order cannot pass unnoticed.
    WriteTestFile("long.bin", {0x00, 0x00, 0x01, 0x00});
    CFile file;
    ASSERT_EQ(file.Open("long.bin", kFileRead | kFileBigEndian), 1);
    int32_t value = 0;
    ASSERT_EQ(file.ReadLong(&value), 1);
    EXPECT_EQ(value, 256);

    // The same object is opened again without Close, and reading starts over at the first byte.
    // With no order flag the processor's order applies, so this expectation needs a little-endian
    // machine.
    ASSERT_EQ(file.Open("long.bin", kFileRead), 1);
    ASSERT_EQ(file.ReadLong(&value), 1);
    EXPECT_EQ(value, 65536);

    ASSERT_EQ(file.Open("long.bin", kFileRead | kFileLittleEndian), 1);
    ASSERT_EQ(file.ReadLong(&value), 1);
    EXPECT_EQ(value, 65536);
}

TEST_F(CFileTest, TypedValuesStoredInEachOrder)
{
    // The expected bytes are 2 for the word, 4 for the long, 4 for the float, 8 for the double and
    // 1 for the byte, 19 in all with no padding. In big-endian order 1.5f is 3F C0 00 00.
    struct Case { long order; Bytes expected; };
    const Case cases[] = {
        {kFileBigEndian,
         {0xAB, 0xCD, 0x12, 0x34, 0x56, 0x78, 0x3F, 0xC0, 0x00, 0x00,
          0xC0, 0x09, 0x21, 0xFB, 0x54, 0x44, 0x2D, 0x18, 0x7F}},
        {kFileLittleEndian,
         {0xCD, 0xAB, 0x78, 0x56, 0x34, 0x12, 0x00, 0x00, 0xC0, 0x3F,
          0x18, 0x2D, 0x44, 0x54, 0xFB, 0x21, 0x09, 0xC0, 0x7F}},
        {0, // the processor's order, little-endian here
         {0xCD, 0xAB, 0x78, 0x56, 0x34, 0x12, 0x00, 0x00, 0xC0, 0x3F,
          0x18, 0x2D, 0x44, 0x54, 0xFB, 0x21, 0x09, 0xC0, 0x7F}},
    };
    const double minusPi = -3.141592653589793;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        CFile out;
        ASSERT_EQ(out.Open("typed.bin", kFileWrite | c.order), 1);
        // 0xABCD is 43981, too large for int16_t, so the cast passes -21555, which has the same
        // bits. It is read back below into a uint16_t and so compares equal to 0xABCD.
        EXPECT_EQ(out.WriteWord(static_cast<int16_t>(0xABCD)), 1);
        EXPECT_EQ(out.WriteLong(0x12345678), 1);
        EXPECT_EQ(out.WriteFloat(1.5f), 1);
        EXPECT_EQ(out.WriteDouble(minusPi), 1);
        EXPECT_EQ(out.WriteByte(0x7F), 1);
        out.Close();
        EXPECT_EQ(ReadTestFile("typed.bin"), c.expected);

        CFile in;
        ASSERT_EQ(in.Open("typed.bin", kFileRead | c.order), 1);
        uint16_t word = 0;
        int32_t value = 0;
        float f = 0;
        double d = 0;
        signed char byte = 0;
        EXPECT_EQ(in.ReadWord(&word), 1);
        EXPECT_EQ(in.ReadLong(&value), 1);
        EXPECT_EQ(in.ReadFloat(&f), 1);
        EXPECT_EQ(in.ReadDouble(&d), 1);
        EXPECT_EQ(in.ReadByte(&byte), 1);
        EXPECT_EQ(word, 0xABCD);
        EXPECT_EQ(value, 0x12345678);
        EXPECT_EQ(f, 1.5f);
        // Exact comparison is right here: the value is stored and reloaded bit for bit, with no
        // arithmetic that could round it.
        EXPECT_EQ(d, minusPi);
        EXPECT_EQ(byte, 0x7F);
    }
}

TEST_F(CFileTest, LongsKeepTheirSignInEveryOutputType)
{
    // Each group of four is 0xFFFFFFFE, which is -2 as a signed 32-bit value. Where long has 64
    // bits, the value must be sign-extended; filling with zeros would give 4294967294. The
    // uint32_t output keeps the plain bit pattern.
    WriteTestFile("neg.bin", {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFE});
    CFile file;
    ASSERT_EQ(file.Open("neg.bin", kFileRead | kFileBigEndian), 1);
    long native = 0;
    uint32_t unsignedValue = 0;
    EXPECT_EQ(file.ReadLong(&native), 1);
    EXPECT_EQ(native, -2);
    EXPECT_EQ(file.ReadLong(&unsignedValue), 1);
    EXPECT_EQ(unsignedValue, 0xFFFFFFFEu);
}

TEST_F(CFileTest, OpenFailuresNameThePathAndAccess)
{
    WriteTestFile("ro.bin", {1});
    // The expected text quotes the path as it was passed in and names the access that was tried. A
    // folder such as "." is refused as well, although it exists.
    struct Case { long flags; const char* path; const char* text; };
    const Case cases[] = {
        {kFileRead, "missing.bin", "Unable to open file \"missing.bin\" with read access"},
        {kFileWrite, "nodir/x.bin", "Unable to open file \"nodir/x.bin\" with write access"},
        {kFileReadWrite, "missing.bin", "Unable to open file \"missing.bin\" with read and write access"},
        {kFileAppend, "nodir/x.bin", "Unable to open file \"nodir/x.bin\" with append access"},
        // Read wins over the other access bits; folders are made only for writing.
        {kFileRead | kFileWrite | kFileMakeDirs, "nodir/x.bin", "Unable to open file \"nodir/x.bin\" with read access"},
        {kFileAppend | kFileMakeDirs, "nodir/x.bin", "Unable to open file \"nodir/x.bin\" with append access"},
        {kFileRead, ".", "Unable to open file \".\" with read access"},
    };
    for (const Case& c : cases) {
        CFile file;
        EXPECT_EQ(file.Open(c.path, c.flags), 0) << c.path;
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(ErrorText(), c.text);
    }
    // Two rows above ask for kFileMakeDirs, one together with read and one with append; neither
    // may leave a folder behind.
    EXPECT_FALSE(std::filesystem::exists("nodir"));

    CFile file;
    glb->error.Clear();
    // These flags hold no read, write or append bit, so Open fails even though ro.bin exists. The
    // error was cleared just before, so a nonzero code must come from this call.
    EXPECT_EQ(file.Open("ro.bin", kFileBigEndian | kFileMakeDirs), 0);
    EXPECT_NE(glb->error.GetErrCode(), 0);
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(CFileTest, MakeDirsCreatesFoldersWithoutChangingWorkingFolder)
{
    // Creating nested folders must not move the process to another folder, because later relative
    // paths, also those in this test, would then point elsewhere.
    const auto before = std::filesystem::current_path();
    // Backslashes count as separators too: the first path must end up as a/b/c.bin, as the read
    // further down proves.
    for (const char* path : {"a\\b\\c.bin", "d/e/f.bin", "./g/h.bin"}) {
        CFile file;
        ASSERT_EQ(file.Open(path, kFileWrite | kFileMakeDirs), 1) << path;
        EXPECT_EQ(file.WriteByte('x'), 1);
        file.Close();
        EXPECT_EQ(std::filesystem::current_path(), before);
    }
    EXPECT_EQ(ReadTestFile("a/b/c.bin"), Bytes{'x'});
    EXPECT_EQ(ReadTestFile("d/e/f.bin"), Bytes{'x'});
    EXPECT_EQ(ReadTestFile("g/h.bin"), Bytes{'x'});
    CFile absolute;
    ASSERT_EQ(absolute.Open((ScratchDir() + "/abs/dir/f.bin").c_str(), kFileWrite | kFileMakeDirs), 1);
    absolute.Close();
    EXPECT_TRUE(std::filesystem::exists("abs/dir/f.bin"));

    // Folders that exist under another case are used, not doubled.
    CFile file;
    ASSERT_EQ(file.Open("A/B/new.bin", kFileWrite | kFileMakeDirs), 1);
    file.Close();
    EXPECT_TRUE(std::filesystem::exists("a/b/new.bin"));
    // This check needs a file system that tells case apart; on others "A" would be found as "a".
    EXPECT_FALSE(std::filesystem::exists("A"));

    // A folder that cannot be made reports the folder operation's error.
    WriteTestFile("plain", {1});
    // "plain" is an ordinary file, so no folder can be made below it.
    EXPECT_EQ(file.Open("plain/sub/x.bin", kFileReadWrite | kFileMakeDirs), 0);
    // rfind with position 0 tests for a prefix. The number after it depends on the system and is
    // left out of the comparison.
    EXPECT_EQ(ErrorText().rfind("Unable to create dir plain/sub. Errorcode: ", 0), 0u) << ErrorText();
}

TEST_F(CFileTest, NamesResolveSeparatorsAndCase)
{
    std::filesystem::create_directories("Data/Sub");
    WriteTestFile("Data/Sub/File.BIN", {9});
    CFile file;
    // Separators, folder names and file name all differ from what is on disk, so the lookup has to
    // match each part without regard to case.
    ASSERT_EQ(file.Open("data\\sub\\file.bin", kFileRead), 1);
    signed char byte = 0;
    EXPECT_EQ(file.ReadByte(&byte), 1);
    EXPECT_EQ(byte, 9);
}

TEST_F(CFileTest, BoundsWindowMovesSeekPosAndSize)
{
    WriteTestFile("big.bin", Bytes(300, 0));
    CFile file;
    ASSERT_EQ(file.Open("big.bin", kFileRead), 1);
    // The window covers bytes 100 to 149 of the 300. Its end is therefore absolute position 150,
    // which is 50 when counted from the window's start.
    ASSERT_EQ(file.SetFileBounds(100, 50), 1);
    uint32_t pos = 0;
    uint32_t size = 0;

    ASSERT_EQ(file.Seek(0, kSeekEnd), 1);
    EXPECT_EQ(file.GetPos(&pos, kSeekFile), 1);
    EXPECT_EQ(pos, 150u);
    EXPECT_EQ(file.GetPos(&pos, 0), 1);
    EXPECT_EQ(pos, 50u);
    EXPECT_EQ(file.GetSize(&size), 1);
    EXPECT_EQ(size, 50u);
    EXPECT_EQ(file.GetPos(&pos, 0), 1);
    EXPECT_EQ(pos, 50u) << "GetSize keeps the position";

    // The rows run in order on one open file, and those with kSeekCurrent build on the row before:
    // 100 + 10 = 110, then 115, then 112. From the end, -1 gives 150 - 1 = 149 in the window but
    // 300 - 1 = 299 with kSeekFile. Without flags the window's start is not added, so 7 stays 7.
    struct Case { long offset; long flags; uint32_t absolute; };
    const Case cases[] = {
        {10, kSeekStart | kSeekFile, 10},
        {10, kSeekStart, 110},
        {5, kSeekCurrent, 115},
        {-3, kSeekCurrent, 112},
        {-1, kSeekEnd, 149},
        {-1, kSeekEnd | kSeekFile, 299},
        {7, 0, 7}, // no flag: the C runtime's start origin
    };
    for (const Case& c : cases) {
        ASSERT_EQ(file.Seek(c.offset, c.flags), 1) << c.flags;
        unsigned long absolute = 0;
        EXPECT_EQ(file.GetPos(&absolute, kSeekFile), 1);
        EXPECT_EQ(absolute, c.absolute) << c.offset << " " << c.flags;
    }

    // Reads are not limited by the window.
    ASSERT_EQ(file.Seek(0, kSeekEnd), 1);
    char block[60];
    // Starting at 150, the 60 bytes reach position 210: past the window but still inside the file.
    EXPECT_EQ(file.Read(block, sizeof(block)), 1);

    // Without a length the window runs to the end of the file.
    file.SetFileBounds(100, 0);
    // With length 0 the size is what remains after the start, 300 - 100 = 200.
    EXPECT_EQ(file.GetSize(&size), 1);
    EXPECT_EQ(size, 200u);
    ASSERT_EQ(file.Seek(-1, kSeekEnd), 1);
    EXPECT_EQ(file.GetPos(&pos, kSeekFile), 1);
    EXPECT_EQ(pos, 299u);

    // Open resets the window.
    ASSERT_EQ(file.Open("big.bin", kFileRead), 1);
    EXPECT_EQ(file.GetSize(&size), 1);
    EXPECT_EQ(size, 300u);
}

TEST_F(CFileTest, SeekFailuresAreError8)
{
    WriteTestFile("s.bin", Bytes(10, 0));
    CFile file;
    EXPECT_EQ(file.Seek(0, kSeekStart), 0) << "closed file";
    EXPECT_EQ(glb->error.GetErrCode(), kErrSeek);
    ASSERT_EQ(file.Open("s.bin", kFileRead), 1);
    for (long flags : {long(kSeekStart), long(kSeekCurrent), long(kSeekEnd), 8L, long(kSeekFile)}) {
        glb->error.Clear();
        // From any position in a 10-byte file, -20 lands before the start. The values 8 and
        // kSeekFile alone name no origin that Seek accepts; they get offset 0 so that the flag,
        // not the distance, causes the failure.
        EXPECT_EQ(file.Seek(flags == 8 || flags == kSeekFile ? 0 : -20, flags), 0) << flags;
        EXPECT_EQ(glb->error.GetErrCode(), kErrSeek);
    }
    uint32_t pos = 1;
    EXPECT_EQ(CFile().GetPos(&pos, 0), 0);
    EXPECT_EQ(glb->error.GetErrCode(), kErrGetPos);
}

TEST_F(CFileTest, ReadsAtTheEnd)
{
    WriteTestFile("three.bin", {1, 2, 3});
    CFile file;
    ASSERT_EQ(file.Open("three.bin", kFileRead), 1);
    char block[4];
    // Only three bytes are left, and a partly filled block counts as a failure rather than a short
    // success.
    EXPECT_EQ(file.Read(block, 4), 0);
    EXPECT_EQ(glb->error.GetErrCode(), kErrEndOfFile);
    EXPECT_STREQ(glb->error.GetError(nullptr), "End of file reached");

    ASSERT_EQ(file.Seek(0, kSeekStart), 1);
    EXPECT_EQ(file.Read(block, 3), 1);
    // The position is now at the end, yet a request for zero bytes succeeds.
    EXPECT_EQ(file.Read(block, 0), 1);
    // A text is planted so that the next lines can show that ReadByte at the end returns 0 without
    // touching either the error or the output variable.
    glb->error.SetErrorf("earlier error");
    signed char byte = 42;
    EXPECT_EQ(file.ReadByte(&byte), 0);
    EXPECT_EQ(byte, 42);
    EXPECT_EQ(ErrorText(), "earlier error") << "the end of the file is not an error";

    int16_t word = 0;
    // One byte is left where two are needed. Unlike ReadByte, ReadWord does report this as
    // kErrEndOfFile.
    ASSERT_EQ(file.Seek(-1, kSeekEnd), 1);
    EXPECT_EQ(file.ReadWord(&word), 0);
    EXPECT_EQ(glb->error.GetErrCode(), kErrEndOfFile);
}

TEST_F(CFileTest, WritesToAReadOnlyStreamFail)
{
    WriteTestFile("r.bin", {1});
    CFile file;
    ASSERT_EQ(file.Open("r.bin", kFileRead), 1);
    EXPECT_EQ(file.Write("ab", 2), 0);
    EXPECT_EQ(glb->error.GetErrCode(), kErrWrite);
    EXPECT_STREQ(glb->error.GetError(nullptr), "Write error");
    glb->error.Clear();
    EXPECT_EQ(file.WriteByte('a'), 0);
    EXPECT_EQ(glb->error.GetErrCode(), kErrWrite);
    // The failed write does not make the end of the file look like a read error.
    signed char byte = 0;
    // The file's single byte is still readable after the failed writes; the second ReadByte then
    // meets the end.
    EXPECT_EQ(file.ReadByte(&byte), 1);
    glb->error.Clear();
    EXPECT_EQ(file.ReadByte(&byte), 0);
    EXPECT_EQ(glb->error.GetErrCode(), kErrNone);
    file.Close();
    EXPECT_EQ(file.Write("ab", 2), 0) << "closed file";
    EXPECT_EQ(file.Read(nullptr, 2), 0);
    EXPECT_EQ(glb->error.GetErrCode(), kErrRead);
}

TEST_F(CFileTest, ReadWriteTurnsDirectionOnOneStream)
{
    WriteTestFile("rw.bin", {1, 2, 3, 4, 5, 6});
    CFile file;
    ASSERT_EQ(file.Open("rw.bin", kFileReadWrite), 1);
    signed char byte = 0;
    ASSERT_EQ(file.ReadByte(&byte), 1);
    // C streams need a repositioning between a read and a write. The test makes none, so CFile has
    // to do it and keep the position exact. In the end 2, 4 and 5 are replaced by 9, 10 and 11.
    ASSERT_EQ(file.WriteByte(9), 1);     // lands on the second byte
    ASSERT_EQ(file.ReadByte(&byte), 1);  // then reads the third
    EXPECT_EQ(byte, 3);
    ASSERT_EQ(file.Write("\x0A\x0B", 2), 1);
    file.Close();
    EXPECT_EQ(ReadTestFile("rw.bin"), (Bytes{1, 9, 3, 10, 11, 6}));
}

TEST_F(CFileTest, AppendWritesAtTheEnd)
{
    WriteTestFile("log.bin", {1, 2});
    CFile file;
    ASSERT_EQ(file.Open("log.bin", kFileAppend), 1);
    // Moving to the start has no effect on where the byte goes, since an append stream writes at
    // the end.
    ASSERT_EQ(file.Seek(0, kSeekStart), 1);
    ASSERT_EQ(file.WriteByte(3), 1);
    uint32_t size = 0;
    // The size already counts the byte just written, before the file is closed.
    EXPECT_EQ(file.GetSize(&size), 1);
    EXPECT_EQ(size, 3u);
    file.Close();
    EXPECT_EQ(ReadTestFile("log.bin"), (Bytes{1, 2, 3}));
}

TEST_F(CFileTest, ReadStringKeepsLineEnds)
{
    WriteTestFile("text.txt", {'a', 'b', '\n', 'c', 'd', 'e', 'f', '\r', '\n', 'g'});
    CFile file;
    ASSERT_EQ(file.Open("text.txt", kFileRead), 1);
    // Five bytes hold at most four characters and the closing zero. The ten bytes therefore come
    // out as "ab\n", "cdef", "\r\n" and "g"; the rest of a cut line is returned by the next call,
    // and the carriage return is kept.
    char line[5];
    EXPECT_EQ(file.ReadString(line, sizeof(line)), 3);
    EXPECT_STREQ(line, "ab\n");
    EXPECT_EQ(file.ReadString(line, sizeof(line)), 4); // cut at size - 1
    EXPECT_STREQ(line, "cdef");
    EXPECT_EQ(file.ReadString(line, sizeof(line)), 2);
    EXPECT_STREQ(line, "\r\n");
    EXPECT_EQ(file.ReadString(line, sizeof(line)), 1);
    EXPECT_STREQ(line, "g");
    // At the end the length is 0 and the buffer is emptied, so the former line does not linger in
    // it.
    EXPECT_EQ(file.ReadString(line, sizeof(line)), 0);
    EXPECT_STREQ(line, "");
    EXPECT_EQ(file.ReadString(nullptr, 5), 0);
}

TEST_F(CFileTest, PrintFormatsAndReplacesTooLongTexts)
{
    CFile file;
    ASSERT_EQ(file.Open("print.txt", kFileWrite), 1);
    EXPECT_EQ(file.Print("%d %s %.2f\n", 42, "chips", 1.5), 1);
    // The longest text that fits has 1023 characters. From 1024 on the whole text, not just its
    // tail, is replaced by a fixed line, and Print still returns 1.
    const std::string fits(1023, 'x');
    const std::string tooLong(1024, 'y');
    const std::string huge(2000, 'z');
    EXPECT_EQ(file.Print("%s", fits.c_str()), 1);
    EXPECT_EQ(file.Print("%s", tooLong.c_str()), 1);
    EXPECT_EQ(file.Print("%s", huge.c_str()), 1);
    file.Close();
    const Bytes got = ReadTestFile("print.txt");
    const std::string text(got.begin(), got.end());
    EXPECT_EQ(text, "42 chips 1.50\n" + fits + "**** STRING TO LONG ****\n**** STRING TO LONG ****\n");
}

TEST_F(CFileTest, DestructorAndCloseReleaseTheFile)
{
    {
        // The inner block ends without Close, so the destructor alone has to write out the three
        // bytes.
        CFile file;
        ASSERT_EQ(file.Open("d.bin", kFileWrite), 1);
        ASSERT_EQ(file.Write("abc", 3), 1);
    }
    EXPECT_EQ(ReadTestFile("d.bin"), (Bytes{'a', 'b', 'c'}));
    CFile file;
    // Close is accepted on a file that was never opened, and again after that.
    file.Close();
    file.Close();
    EXPECT_FALSE(file.IsOpen());
}
