/*
 * Follows the bytes given to CCachedLog from its memory cache to the file, mostly by comparing
 * file size or content after each append. Init sets the file name, the size limit and the cache
 * size, and has to succeed before anything can be written. A cache size of 0 sends each append
 * straight to disk; otherwise bytes wait until a full cache must make room, Flush is called or the
 * log is destroyed. Failures are read back from glb->error.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "corekit/CCachedLog.h"
#include "corekit/SGlobals.h"
#include "corekit/testing/TestFiles.h"
#include "corekit/testing/TestGlobals.h"

namespace {

// A file that does not exist counts as 0 bytes, so a size of 0 does not tell a missing file from
// an empty one.
uintmax_t SizeOf(const char* path)
{
    std::error_code ec;
    uintmax_t size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
}

// "YYYYMMDD HHMMSS " in front of a line.
bool IsStamp(const std::string& line)
{
    // The length test comes first because the indexes up to 15 are read without further checks.
    if (line.size() < 16 || line[8] != ' ' || line[15] != ' ')
        return false;
    // Just digits are required; a month of 99 would pass.
    for (size_t i : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14})
        if (line[i] < '0' || line[i] > '9')
            return false;
    return true;
}

std::string ErrorText()
{
    return glb->error.GetError(nullptr);
}

} // namespace

class CCachedLogTest : public CGlobalsTest {};

TEST_F(CCachedLogTest, CacheWritesWholeCachesAndKeepsTheRest)
{
    const std::string bytes = "0123456789abcdefghijKLMNO";
    {
        // The inner block ends the log's life before the file is read, so the destructor's write
        // is part of the result.
        CCachedLog log;
        ASSERT_EQ(log.Init("cache.log", 0x100000, 10), 1);
        // 25 bytes pass through a cache of 10 as two full writes, which leaves 5 in memory.
        EXPECT_EQ(log.WriteToLog(bytes.data(), 25), 1);
        EXPECT_EQ(SizeOf("cache.log"), 20u);
        // A null pointer or a length of 0 counts as success and adds nothing.
        EXPECT_EQ(log.WriteToLog(nullptr, 5), 1);
        EXPECT_EQ(log.WriteToLog("x", 0), 1);
        EXPECT_EQ(SizeOf("cache.log"), 20u);
    }
    EXPECT_EQ(ReadTestText("cache.log"), bytes) << "the destructor writes the last 5";

    // A cache that becomes exactly full stays in memory until the next append.
    CCachedLog log;
    ASSERT_EQ(log.Init("exact.log", 0x100000, 10), 1);
    EXPECT_EQ(log.WriteToLog(bytes.data(), 10), 1);
    EXPECT_EQ(SizeOf("exact.log"), 0u);
    // The 11th byte finds no room, so the first 10 go to disk and the new byte waits in the cache.
    EXPECT_EQ(log.WriteToLog("!", 1), 1);
    EXPECT_EQ(ReadTestText("exact.log"), bytes.substr(0, 10));
}

TEST_F(CCachedLogTest, FlushPutsARoundsRecordsOnDisk)
{
    CCachedLog log;
    ASSERT_EQ(log.Init("offline.log", 0x100000, 20480), 1);
    // The array has room for 20 characters and the terminating zero, and sizeof counts that zero,
    // hence 21 bytes on disk.
    const char record[21] = "twenty-one byte rec.";
    ASSERT_EQ(log.WriteToLog(record, sizeof(record)), 1);
    EXPECT_EQ(SizeOf("offline.log"), 0u);
    EXPECT_EQ(log.Flush(), 1);
    EXPECT_EQ(SizeOf("offline.log"), 21u);
    EXPECT_EQ(log.Flush(), 1) << "nothing waiting";
    EXPECT_EQ(SizeOf("offline.log"), 21u);
}

TEST_F(CCachedLogTest, SizeLimitWritesTheCrossingAppendAndRefusesTheNext)
{
    // The limit is compared with what the file already holds, including bytes from before Init. 90
    // is below 100, so all 50 bytes are added, giving 140; the next append finds 140 and is
    // refused.
    WriteTestText("limit.log", std::string(90, '.'));
    CCachedLog log;
    ASSERT_EQ(log.Init("limit.log", 100, 0), 1);
    const std::string fifty(50, 'x');
    EXPECT_EQ(log.WriteToLog(fifty.data(), 50), 1);
    EXPECT_EQ(SizeOf("limit.log"), 140u);
    EXPECT_EQ(log.WriteToLog("lost", 4), 0);
    EXPECT_EQ(ErrorText(),
              "CCachedLog::WriteToLog: \"limit.log\" has reached its size limit of 100 bytes; 4 bytes are not written.");
    EXPECT_EQ(SizeOf("limit.log"), 140u);

    CCachedLog none;
    ASSERT_EQ(none.Init("zero.log", 0, 0), 1);
    EXPECT_EQ(none.WriteToLog("a", 1), 0) << "a maximum of 0 writes nothing";
    EXPECT_EQ(SizeOf("zero.log"), 0u);
}

TEST_F(CCachedLogTest, LimitWithACacheIsTestedWhenTheCacheIsWritten)
{
    CCachedLog log;
    ASSERT_EQ(log.Init("climit.log", 8, 6), 1);
    EXPECT_EQ(log.WriteToLog("abcdefgh", 8), 1); // 6 written, 2 waiting
    EXPECT_EQ(log.WriteToLog("ijkl", 4), 1);     // the cache is exactly full: nothing written
    EXPECT_EQ(ReadTestText("climit.log"), "abcdef");
    EXPECT_EQ(log.WriteToLog("m", 1), 1);        // 6 < 8: the whole cache goes, crossing the limit
    EXPECT_EQ(ReadTestText("climit.log"), "abcdefghijkl");
    // The waiting byte now meets a file of 12 bytes, past the limit of 8, so the flush refuses it.
    EXPECT_EQ(log.Flush(), 0);
    EXPECT_EQ(ErrorText(),
              "CCachedLog::WriteToLog: \"climit.log\" has reached its size limit of 8 bytes; 1 bytes are not written.");
    EXPECT_EQ(ReadTestText("climit.log"), "abcdefghijkl");
}

TEST_F(CCachedLogTest, AppendFailuresAreReported)
{
    {
        CCachedLog log;
        // Init accepts a path in a directory that does not exist; the failure shows when bytes
        // first have to reach the disk.
        ASSERT_EQ(log.Init("nodir/direct.log", 1000, 0), 1);
        EXPECT_EQ(log.WriteToLog("abc", 3), 0);
        EXPECT_EQ(ErrorText(), "CCachedLog::WriteToLog: Unable to open \"nodir/direct.log\"; 3 bytes are lost.");
    }
    {
        CCachedLog log;
        ASSERT_EQ(log.Init("nodir/cached.log", 1000, 4), 1);
        EXPECT_EQ(log.WriteToLog("abcd", 4), 1);
        // The four cached bytes are lost in the failed write, yet the new byte still enters the
        // emptied cache. That is why the flush below reports 1 byte and not 5.
        EXPECT_EQ(log.WriteToLog("e", 1), 0) << "the cache could not be written";
        EXPECT_EQ(log.Flush(), 0);
        EXPECT_EQ(ErrorText(), "CCachedLog::WriteToLog: Unable to open \"nodir/cached.log\"; 1 bytes are lost.");
        // Resets the earlier error before one more byte is left in the cache for the destructor to
        // report.
        glb->error.Clear();
        EXPECT_EQ(log.WriteToLog("f", 1), 1);
    }
    EXPECT_EQ(ErrorText(), "CCachedLog::WriteToLog: Unable to open \"nodir/cached.log\"; 1 bytes are lost.")
        << "the destructor reports what it could not write";

    CCachedLog idle;
    EXPECT_EQ(idle.WriteToLog("a", 1), 0);
    EXPECT_EQ(ErrorText(), "CCachedLog::WriteToLog: Not initialized.");
}

TEST_F(CCachedLogTest, InitErrors)
{
    CCachedLog log;
    EXPECT_EQ(log.Init(nullptr, 10, 0), 0);
    EXPECT_EQ(ErrorText(), "CCachedLog::Init: Missing log file name.");
    ASSERT_EQ(log.Init("a.log", 10, 0), 1);
    EXPECT_EQ(log.Init("b.log", 10, 0), 0);
    EXPECT_EQ(ErrorText(), "CCachedLog::Init: Already initialized.");

    // The cache cannot be allocated at this size. The same object then accepts a second Init,
    // unlike one that has been initialized.
    CCachedLog huge;
    EXPECT_EQ(huge.Init("c.log", 10, 0xFFFFFFFFul), 0);
    EXPECT_EQ(ErrorText(), "CCachedLog::Init: Out of mem (m_pCache).");
    EXPECT_EQ(huge.Init("c.log", 10, 16), 1) << "a failed Init leaves the log unmade";
}

TEST_F(CCachedLogTest, TextLines)
{
    CCachedLog log;
    ASSERT_EQ(log.Init("text.log", 0x100000, 0), 1);
    // Five calls give two lines, because a null module or a null text writes nothing. The number
    // in the first argument does not appear in the line.
    log.LogMessage(7, "Table", "round 12 settled");
    log.LogMessage(0, nullptr, "no module");
    log.LogMessage(0, "Table", nullptr);
    log.LogMessageF(0, "Cash", "%d chips at %.2f", 3, 2.5);
    log.LogMessageF(0, nullptr, "%d", 1);
    const std::string text = ReadTestText("text.log");
    const size_t split = text.find('\n') + 1;
    const std::string first = text.substr(0, split);
    // Holds everything after the first line break, so a stray third line would fail the exact
    // comparison below.
    const std::string second = text.substr(split);
    EXPECT_TRUE(IsStamp(first)) << first;
    EXPECT_EQ(first.substr(16), "Table round 12 settled\n");
    EXPECT_TRUE(IsStamp(second)) << second;
    EXPECT_EQ(second.substr(16), "Cash 3 chips at 2.50\n");
}

TEST_F(CCachedLogTest, LongTextsAreCutToOneLineBuffer)
{
    CCachedLog log;
    ASSERT_EQ(log.Init("long.log", 0x100000, 0), 1);
    const std::string module(5, 'm');
    log.LogMessage(0, module.c_str(), std::string(3000, 't').c_str());
    std::string text = ReadTestText("long.log");
    // 15 characters of stamp, a blank, 5 of module, a blank, 1000 of text and the line break make
    // 1023. The text gives way so that the line break still fits.
    EXPECT_EQ(text.size(), 1023u);
    EXPECT_EQ(text.substr(16, 6), "mmmmm ");
    EXPECT_EQ(text.substr(22), std::string(1000, 't') + "\n");

    // The same log goes on after its file is removed, and the next message creates it again, so
    // the size covers one line.
    std::filesystem::remove("long.log");
    log.LogMessage(0, std::string(2000, 'm').c_str(), "text");
    text = ReadTestText("long.log");
    // The module alone uses up the room: it is cut to 1005 and the text to nothing, while the
    // blank and the line break stay.
    EXPECT_EQ(text.size(), 15u + 1 + 1005 + 1 + 0 + 1);

    std::filesystem::remove("long.log");
    log.LogMessageF(0, "m", "%s", std::string(2000, 'f').c_str());
    text = ReadTestText("long.log");
    EXPECT_EQ(text.size(), 15u + 1 + 1 + 1 + 1004 + 1) << "the formatted text is cut at 1023, then the line";
}
