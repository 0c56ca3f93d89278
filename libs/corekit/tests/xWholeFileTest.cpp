/*
 * Checks that xWriteFile and xReadFile move a whole buffer in one call, find an existing file in
 * any letter case, and report failures as 0 with a text or code in glb->error.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "corekit/SGlobals.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xWholeFile.h"

class xWholeFileTest : public CGlobalsTest {};

TEST_F(xWholeFileTest, WriteThenReadBack)
{
    const char data[] = "0123456789";
    ASSERT_EQ(xWriteFile("Whole.bin", data, 10), 1);
    char back[10] = {};
    ASSERT_EQ(xReadFile("whole.BIN", back, 10), 1);
    EXPECT_EQ(std::memcmp(back, data, 10), 0);
    char part[4] = {};
    // Asking for less than the file holds is fine and yields its first bytes.
    EXPECT_EQ(xReadFile("whole.bin", part, 4), 1);
    EXPECT_EQ(std::memcmp(part, "0123", 4), 0);

    // Rewriting truncates.
    ASSERT_EQ(xWriteFile("whole.bin", "ab", 2), 1);
    EXPECT_EQ(std::filesystem::file_size("Whole.bin"), 2u);
}

TEST_F(xWholeFileTest, Failures)
{
    char buffer[8];
    EXPECT_EQ(xReadFile("missing.bin", buffer, 8), 0);
    EXPECT_STREQ(glb->error.GetError(nullptr), "Unable to open file \"missing.bin\" with read access");

    ASSERT_EQ(xWriteFile("short.bin", "abc", 3), 1);
    // Asking for 4 bytes of a 3-byte file fails as a whole; a short read is no success.
    EXPECT_EQ(xReadFile("short.bin", buffer, 4), 0);
    EXPECT_EQ(glb->error.GetErrCode(), kErrEndOfFile);

    EXPECT_EQ(xWriteFile("nodir/x.bin", "abc", 3), 0) << "no folders are made";
    EXPECT_STREQ(glb->error.GetError(nullptr), "Unable to open file \"nodir/x.bin\" with write access");

    // Bytes the system refuses (a full disk) are a failed write, not a success.
    EXPECT_EQ(xWriteFile("/dev/full", "abc", 3), 0);
    // /dev/full opens normally and refuses the data, so the error must come from the write, or
    // from the flush if output is buffered.
    EXPECT_EQ(glb->error.GetErrCode(), kErrWrite);
}
