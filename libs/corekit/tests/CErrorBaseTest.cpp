/*
 * Covers the error object in glb->error, the free functions that store into it and the table of
 * system specific texts. An error is set by code, by text or by format, and read back through
 * GetError, GetFileAndLine or CreateErrorString. Each new error replaces the one before, which
 * lets the cases reuse one object without clearing it. The final test runs with no globals at all.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "corekit/SGlobals.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/testing/TestGlobals.h"

class CErrorBaseTest : public CGlobalsTest {};

TEST_F(CErrorBaseTest, FixedTextsByCode)
{
    struct Case { long code; const char* text; };
    // Code 25 and the negative code have no text of their own and fall back to the unknown text,
    // while the code itself is still returned unchanged.
    const Case cases[] = {
        {0, "No error"},
        {4, "Unable to open file"},
        {14, "Out of memory"},
        {16, "The overflow bytes have been changed!"},
        {24, "Unknown/unsupported picture format"},
        {25, "Unknown error code!"},
        {-2, "Unknown error code!"},
    };
    for (const Case& c : cases) {
        glb->error.SetError(c.code, 0, 0, nullptr, 0);
        long got = 99;
        EXPECT_STREQ(glb->error.GetError(&got), c.text) << "code " << c.code;
        EXPECT_EQ(got, c.code);
    }
}

TEST_F(CErrorBaseTest, SetErrorWithoutFileReadsUnknownFile)
{
    // SetError returns 0, as do SetErrorf and the free functions, so a caller can report and
    // return failure in one statement.
    EXPECT_EQ(glb->error.SetError(4, 0, 0, nullptr, 0), 0);
    const char* file = nullptr;
    long line = -5;
    glb->error.GetFileAndLine(&file, &line);
    EXPECT_STREQ(file, "Unknown file");
    EXPECT_EQ(line, 0);
    EXPECT_STREQ(glb->error.GetError(nullptr), "Unable to open file");
}

TEST_F(CErrorBaseTest, FreeFunctionsStoreAndReturnZero)
{
    EXPECT_EQ(xError_Func(14, nullptr, 0), 0);
    EXPECT_EQ(glb->error.GetErrCode(), 14);
    EXPECT_EQ(xErrorTxt_Func("CTableBase::InitTable: Init failed", nullptr, 0), 0);
    long code = 0;
    EXPECT_STREQ(glb->error.GetError(&code), "CTableBase::InitTable: Init failed");
    // Errors set by text carry code -1, which tells them from the numbered ones.
    EXPECT_EQ(code, -1);
    EXPECT_EQ(xErrorTxt_Func(nullptr, nullptr, 0), 0);
    EXPECT_STREQ(glb->error.GetError(nullptr), "Undefined error");
}

TEST_F(CErrorBaseTest, TextIsCopiedAndOutlivesCallerBuffer)
{
    char buffer[32];
    std::strcpy(buffer, "first text");
    xErrorTxt_Func(buffer, nullptr, 0);
    // Changing the caller's buffer shows that the error keeps its own copy.
    std::strcpy(buffer, "overwritten");
    EXPECT_STREQ(glb->error.GetError(nullptr), "first text");
}

TEST_F(CErrorBaseTest, SetErrorfKeeps1948AndReplaces1949)
{
    // 1948 characters is the longest formatted message kept. One more and the whole message is
    // replaced by a fixed text, not cut.
    std::string fits(1948, 'a');
    EXPECT_EQ(glb->error.SetErrorf("%s", fits.c_str()), 0);
    EXPECT_EQ(std::string(glb->error.GetError(nullptr)), fits);

    std::string tooLong(1949, 'b');
    glb->error.SetErrorf("%s", tooLong.c_str());
    EXPECT_STREQ(glb->error.GetError(nullptr),
                 "CRITICAL ERROR: The real error msg is to big. Please notify the development team about this as soon as possible");

    std::string huge(5000, 'c');
    glb->error.SetErrorf("%s", huge.c_str());
    EXPECT_EQ(std::strncmp(glb->error.GetError(nullptr), "CRITICAL ERROR", 14), 0);
    // Both variables start with values that must be overwritten, so the checks prove that
    // GetFileAndLine stored a null and a zero.
    const char* file = "x";
    long line = 7;
    glb->error.GetFileAndLine(&file, &line);
    EXPECT_EQ(file, nullptr);
    EXPECT_EQ(line, 0);
}

TEST_F(CErrorBaseTest, CreateErrorStringForms)
{
    char buffer[4096];

    // No error: 0 and the buffer untouched.
    std::strcpy(buffer, "untouched");
    EXPECT_EQ(glb->error.CreateErrorString(buffer, sizeof(buffer)), 0);
    EXPECT_STREQ(buffer, "untouched");

    struct Case { long code; long sysCode; const char* text; const char* file; long line; int32_t debug; const char* expected; };
    // Numbered errors show their code in hex, so 14 reads 0xe, and text errors have no code line.
    // The rows that expect the file and line header have both a file and a nonzero debug value.
    // The last system code goes through int32_t to become -2005532667 even where long has 64 bits.
    const Case cases[] = {
        {14, 0, nullptr, nullptr, 0, 0, "Error code 0xe :\nOut of memory"},
        {-1, 0, "plain text", nullptr, 0, 0, "plain text"},
        {-1, 0, "with file", "a.cpp", 12, 1, "Error in : a.cpp\nOn line : 12\n\nwith file"},
        {4, 0, nullptr, "b.cpp", 3, 1, "Error in : b.cpp\nOn line : 3\n\nError code 0x4 :\nUnable to open file"},
        {3, 1, nullptr, nullptr, 0, 0, "Error code 0x3 :\nSystem specific error\n\nSystem specific error (1):\nUnknown error code"},
        {3, static_cast<long>(static_cast<int32_t>(0x88760005u)), nullptr, "c.cpp", 9, 1,
         "Error in : c.cpp\nOn line : 9\n\nError code 0x3 :\nSystem specific error\n\nSystem specific error (-2005532667):\nThe object has already been initialized."},
    };
    for (const Case& c : cases) {
        // Set again for each row, since a value from the row before would change the form of the
        // string.
        glb->stdDebug = c.debug;
        // A row with a text needs no code of its own: SetErrorTxt stores -1.
        if (c.text)
            glb->error.SetErrorTxt(c.text, 0, c.file, c.line);
        else
            glb->error.SetError(c.code, c.sysCode, 0, c.file, c.line);
        ASSERT_EQ(glb->error.CreateErrorString(buffer, sizeof(buffer)), 1);
        EXPECT_STREQ(buffer, c.expected);
    }
}

TEST_F(CErrorBaseTest, CreateErrorStringTruncatesToBuffer)
{
    std::string message(1948, 'm');
    glb->error.SetErrorf("%s", message.c_str());
    char buffer[1000];
    // With the buffer full of z, the zero found at 999 must come from CreateErrorString: 999
    // characters and the terminator fill the 1000 bytes.
    std::memset(buffer, 'z', sizeof(buffer));
    EXPECT_EQ(glb->error.CreateErrorString(buffer, sizeof(buffer)), 1);
    EXPECT_EQ(std::strlen(buffer), 999u);
}

TEST_F(CErrorBaseTest, ClearResetsCodeButKeepsText)
{
    xErrorTxt_Func("kept", nullptr, 0);
    EXPECT_EQ(glb->error.Clear(), 1);
    EXPECT_EQ(glb->error.GetErrCode(), 0);
    const char* file = nullptr;
    long line = 0;
    glb->error.GetFileAndLine(&file, &line);
    EXPECT_STREQ(file, "");
    EXPECT_EQ(line, -1);
}

TEST_F(CErrorBaseTest, SystemSpecificTexts)
{
    long sys = 0;
    glb->error.SetError(3, 0, 0, nullptr, 0);
    // A system code of 0 means there is no system error and gives null; a nonzero code that is not
    // in the table gives the fallback text instead.
    EXPECT_EQ(glb->error.GetSysSpecError(&sys), nullptr);
    glb->error.SetError(3, 1, 0, nullptr, 0);
    EXPECT_STREQ(glb->error.GetSysSpecError(&sys), "Unknown error code");
    EXPECT_EQ(sys, 1);
    glb->error.SetError(3, static_cast<int32_t>(0x80004001u), 0, nullptr, 0);
    EXPECT_STREQ(glb->error.GetSysSpecError(nullptr), "The operation is not supported. ");
    glb->error.SetError(3, static_cast<int32_t>(0x887600D4u), 0, nullptr, 0);
    EXPECT_STREQ(glb->error.GetSysSpecError(nullptr),
                 "A create function is called without the IDirectDraw::SetCooperativeLevel method being called. ");
    // The code was stored as a negative number, so it is cast back to 32 unsigned bits before the
    // comparison.
    EXPECT_EQ(static_cast<uint32_t>(glb->error.GetSysSpecErrCode()), 0x887600D4u);
}

TEST_F(CErrorBaseTest, SystemSpecificTableHoldsExactlyTheKnownCodes)
{
    std::set<uint32_t> expected = { 0x80004001u, 0x80004005u, 0x800401F0u, 0x8007000Eu, 0x80070057u, 0x88760005u,
        0x8876000Au, 0x88760014u, 0x88760028u, 0x88760037u, 0x8876005Au, 0x8876005Fu, 0x88760064u, 0x8876006Eu,
        0x88760078u, 0x88760082u, 0x88760091u, 0x88760096u, 0x887600A0u, 0x887600AAu, 0x887600B4u, 0x887600CDu,
        0x887600D2u, 0x887600D4u, 0x887600D7u, 0x887600DCu, 0x887600DEu, 0x887600E1u, 0x887600E6u, 0x887600F0u,
        0x887600FAu, 0x887600FFu, 0x88760104u, 0x88760118u, 0x88760122u, 0x88760136u, 0x8876013Cu, 0x8876013Du,
        0x88760140u, 0x8876014Au, 0x8876014Fu, 0x88760154u, 0x8876015Eu, 0x88760168u, 0x8876017Cu, 0x8876017Eu,
        0x88760180u, 0x88760183u, 0x88760190u, 0x8876019Au, 0x887601A4u, 0x887601AEu, 0x887601B3u, 0x887601B8u,
        0x887601C2u, 0x887601CCu, 0x887601D6u, 0x887601E0u, 0x887601EAu, 0x887601FEu, 0x88760208u, 0x88760219u,
        0x8876021Cu, 0x8876026Cu, 0x88760280u, 0x88760294u, 0x887602A8u };
    // The range is inclusive and adds 33 codes to the 67 listed above, which makes the 100 checked
    // next. A repeated entry in the list would lower that count.
    for (uint32_t code = 0x88760230u; code <= 0x88760250u; ++code)
        expected.insert(code);
    ASSERT_EQ(expected.size(), 100u);

    std::set<uint32_t> listed;
    // The set comparison below cannot see a row that occurs twice, so the result of each insert is
    // checked here.
    for (long i = 0; i < xSysSpecErrorCount(); ++i)
        EXPECT_TRUE(listed.insert(xSysSpecErrorCode(i)).second) << "duplicate row " << std::hex << xSysSpecErrorCode(i);
    EXPECT_EQ(listed, expected);

    for (uint32_t code : expected) {
        const char* text = xSysSpecErrorText(code);
        ASSERT_NE(text, nullptr) << std::hex << code;
        EXPECT_GT(std::strlen(text), 0u) << std::hex << code;
        // The fallback text is also non-empty, so it has to be ruled out separately to prove that
        // the code has its own row.
        EXPECT_STRNE(text, "Unknown error code") << std::hex << code;
    }
    EXPECT_STREQ(xSysSpecErrorText(0x88760005u), "The object has already been initialized.");
    // One past the end of the range must fall back.
    EXPECT_STREQ(xSysSpecErrorText(0x88760251u), "Unknown error code");
}

TEST_F(CErrorBaseTest, ErrorMerge)
{
    // The caller owns the merged string and has to release it with xFreeMem. Null parts are
    // treated as empty, which leaves just the brackets and the blank.
    char* merged = xErrorMerge("CFile::Open", "Unable to open file");
    ASSERT_NE(merged, nullptr);
    EXPECT_STREQ(merged, "[CFile::Open] Unable to open file");
    EXPECT_EQ(xFreeMem(merged, nullptr, 0), 1);
    merged = xErrorMerge(nullptr, nullptr);
    ASSERT_NE(merged, nullptr);
    EXPECT_STREQ(merged, "[] ");
    xFreeMem(merged, nullptr, 0);
}

// Uses no fixture on purpose, because the functions must work while glb is null. The assertion
// also fails if an earlier test left its globals behind.
TEST(CErrorBaseNoGlobals, FreeFunctionsReturnZeroWithoutGlobals)
{
    ASSERT_EQ(glb, nullptr);
    EXPECT_EQ(xError_Func(4, nullptr, 0), 0);
    EXPECT_EQ(xErrorTxt_Func("x", nullptr, 0), 0);
}
