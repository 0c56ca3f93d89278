/*
 * Runs the file, folder, date and process helpers against the real file system and clock, and
 * checks each outcome through the standard library or a direct system call. Paths are mostly
 * relative, so the tests work in the current directory and build their own files there first. Many
 * look a name up in another letter case or with backslashes, which must still reach the entry on
 * disk. A failing helper returns 0 and leaves a code or text in glb->error, which the fixture's
 * accessors read right after the call.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "corekit/ansi/xMemory.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/win/SGlobals.h"
#include "corekit/win/xSystem.h"

namespace fs = std::filesystem;

namespace {

void Write(const std::string& path, const std::string& text)
{
    // The temporary stream is destroyed at the end of this statement, so the text is flushed and
    // the file closed before the caller goes on.
    std::ofstream(path, std::ios::binary) << text;
}

std::string Read(const std::string& path)
{
    // A file that cannot be opened reads as an empty string, so comparing with non-empty text also
    // proves that the file exists.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

class xSystemTest : public CGlobalsTest {
protected:
    long ErrorCode() { return glb->error.GetErrCode(); }
    std::string ErrorText() { return glb->error.GetError(nullptr); }
    bool RunningAsRoot() { return ::geteuid() == 0; }
};

TEST_F(xSystemTest, FileAndFolderTests)
{
    fs::create_directories("Data/Sub");
    Write("Data/File.txt", "x");
    struct Case { const char* path; long file; int folder; };
    const Case cases[] = {
        {"Data/File.txt", 1, 0},   {"data\\file.TXT", 1, 0}, {"Data", 0, 1},   {"DATA\\sub", 0, 1},
        {"Data/missing", 0, 0},    {"nowhere/x.txt", 0, 0},  {"", 0, 0},
    };
    for (const Case& c : cases) {
        // The file and directory checks must give exactly 0 or 1, while xFolderExists is held only
        // to zero or non-zero.
        EXPECT_EQ(xFileExists(c.path), c.file) << c.path;
        EXPECT_EQ(xFolderExists(c.path) != 0, c.folder != 0) << c.path;
        EXPECT_EQ(xDoDirectoryExists(c.path), c.folder) << c.path;
    }
    // Has to come before the null call, which does leave an error.
    EXPECT_EQ(ErrorCode(), 0); // looking is not failing
    EXPECT_EQ(xFolderExists(nullptr), 0);
    EXPECT_EQ(ErrorText(), "xFolderExists: No path.");
}

TEST_F(xSystemTest, DeleteKeepsReadOnlyFiles)
{
    Write("a.txt", "x");
    Write("ro.txt", "x");
    ::chmod("ro.txt", 0444);
    EXPECT_EQ(xFileDelete("A.TXT"), 1);
    EXPECT_FALSE(fs::exists("a.txt"));

    // On POSIX, removing a name depends on the permissions of its folder, not on the file's mode,
    // so the refusal with code 10 has to come from a check inside xFileDelete.
    EXPECT_EQ(xFileDelete("ro.txt"), 0);
    EXPECT_EQ(ErrorCode(), 10);
    EXPECT_TRUE(fs::exists("ro.txt"));
    xRemoveReadOnly("ro.txt");
    EXPECT_EQ(xFileDelete("ro.txt"), 1);

    EXPECT_EQ(xFileDelete("missing.txt"), 0);
    EXPECT_EQ(ErrorCode(), 11);
    fs::create_directory("folder");
    // A folder is refused with the same code as a missing file, 11, and is not removed.
    EXPECT_EQ(xFileDelete("folder"), 0);
    EXPECT_EQ(ErrorCode(), 11);
    xRemoveReadOnly("missing.txt"); // nothing to do
}

TEST_F(xSystemTest, Rename)
{
    Write("old.txt", "old");
    Write("other.txt", "other");
    fs::create_directory("dir");

    // The new name comes first and the existing one second. The source is found in any letter
    // case, and the target may lie in another folder.
    EXPECT_EQ(xFileRename("dir\\new.txt", "OLD.txt"), 1);
    EXPECT_EQ(Read("dir/new.txt"), "old");

    EXPECT_EQ(xFileRename("x.txt", "missing.txt"), 0);
    EXPECT_EQ(ErrorCode(), 12);
    // A target folder that does not exist gives the same code as a missing source, 12.
    EXPECT_EQ(xFileRename("nowhere/x.txt", "other.txt"), 0);
    EXPECT_EQ(ErrorCode(), 12);

    // An existing file is never replaced.
    EXPECT_EQ(xFileRename("other.txt", "dir/new.txt"), 0);
    EXPECT_EQ(ErrorCode(), 13);
    EXPECT_EQ(Read("other.txt"), "other");
    EXPECT_EQ(Read("dir/new.txt"), "old");

    // A change of letter case only is a rename to the name as written.
    EXPECT_EQ(xFileRename("OTHER.TXT", "other.txt"), 1);
    EXPECT_EQ(Read("OTHER.TXT"), "other");
    // The fs calls take the name exactly as spelled, so on a case-sensitive file system this shows
    // that the old spelling is gone.
    EXPECT_FALSE(fs::exists("other.txt"));
}

TEST_F(xSystemTest, LastWriteTimeIsAFileTime)
{
    Write("f.txt", "x");
    // The first entry is the access time, the second the modification time. Only the second has
    // the extra 500 ns, so returning the wrong one would fail in the last digit.
    struct timespec times[2] = {{1000000000, 0}, {1000000000, 500}}; // 2001-09-09 01:46:40.0000005 UTC
    ASSERT_EQ(::utimensat(AT_FDCWD, "f.txt", times, 0), 0);
    unsigned long low = 0, high = 0;
    EXPECT_EQ(xFileGetLastWriteTime("F.TXT", low, high), 1);
    // A FILETIME counts 100 ns units from 1601, which is 11644473600 seconds before the Unix
    // epoch; 500 ns add 5 units. The sum 126444736000000005 splits into high 29440209 and low
    // 1157595141.
    const uint64_t expected = (1000000000ull + 11644473600ull) * 10000000ull + 5;
    EXPECT_EQ(low, expected & 0xFFFFFFFFu);
    EXPECT_EQ(high, expected >> 32);

    EXPECT_EQ(xFileGetLastWriteTime("missing.txt", low, high), 0);
    EXPECT_EQ(ErrorCode(), 4);
}

TEST_F(xSystemTest, CreateDirsForFile)
{
    // Compared again after the calls, the failed one included: the working directory must end
    // where it began.
    const std::string before = fs::current_path().string();
    EXPECT_EQ(xCreateDirsForFile("x\\y\\z.txt"), 1);
    EXPECT_TRUE(fs::is_directory("x/y"));
    EXPECT_FALSE(fs::exists("x/y/z.txt"));
    EXPECT_EQ(fs::current_path().string(), before);
    // Folders that already exist count as success.
    EXPECT_EQ(xCreateDirsForFile("x\\y\\z.txt"), 1);

    struct Case { const char* path; const char* made; };
    // The second case builds on x/y from the call above: only w is new, and it must be made inside
    // x/y instead of under a second tree X/Y.
    const Case cases[] = {
        {".\\a\\b\\f.txt", "a/b"},
        {"X/Y/w/f.txt", "x/y/w"},  // existing levels are found regardless of case
        {"plain.txt", nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(xCreateDirsForFile(c.path), 1) << c.path;
        // A null entry marks a bare file name, which has no folder to make.
        if (c.made) {
            EXPECT_TRUE(fs::is_directory(c.made)) << c.path;
        }
    }
    EXPECT_FALSE(fs::exists("X"));

    std::string absolute = ScratchDir() + "/abs/one/f.txt";
    EXPECT_EQ(xCreateDirsForFile(absolute.c_str()), 1);
    EXPECT_TRUE(fs::is_directory(ScratchDir() + "/abs/one"));

    Write("blocker", "x");
    // A regular file stands where a folder is needed, so nothing can be made below it.
    EXPECT_EQ(xCreateDirsForFile("blocker\\sub\\f.txt"), 0);
    // rfind with position 0 matches only at the start, which leaves the error number at the end of
    // the message open.
    EXPECT_EQ(ErrorText().rfind("Unable to create dir blocker\\sub. Errorcode: ", 0), 0u) << ErrorText();
    EXPECT_EQ(fs::current_path().string(), before);
}

TEST_F(xSystemTest, CreateDirsReportsAFolderThatCannotBeEntered)
{
    if (RunningAsRoot())
        GTEST_SKIP() << "permissions do not bind root";
    // Mode 0600 lacks the search bit: the folder exists and need not be made, but it cannot be
    // entered. Root passes such checks, hence the skip.
    fs::create_directory("closed");
    ::chmod("closed", 0600);
    EXPECT_EQ(xCreateDirsForFile("closed/f.txt"), 0);
    EXPECT_EQ(ErrorText(), "Unable to change dir closed.");
    ::chmod("closed", 0700);
}

TEST_F(xSystemTest, WorkingDirectory)
{
    fs::create_directory("Sub");
    // The caller owns the returned text and frees it with xFreeMem, here only after its last use
    // as the way back.
    char* cwd = xGetWorkingDirectory();
    ASSERT_NE(cwd, nullptr);
    EXPECT_EQ(std::string(cwd), fs::current_path().string());
    EXPECT_EQ(xSetWorkingDirectory("sub"), 1);
    // The path shows the folder's spelling on disk, Sub, not the one passed in.
    EXPECT_EQ(fs::current_path().string(), std::string(cwd) + "/Sub");
    EXPECT_EQ(xSetWorkingDirectory(cwd), 1);
    xFreeMem(cwd, nullptr, 0);

    EXPECT_EQ(xSetWorkingDirectory("missing"), 0);
    EXPECT_EQ(ErrorText(), "xSetWorkingDirectory: Unable to set the directory");
}

TEST_F(xSystemTest, Dates)
{
    char* text = xGetDateString();
    ASSERT_NE(text, nullptr);
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char expected[16];
    std::strftime(expected, sizeof(expected), "%Y-%m-%d", &local);
    EXPECT_STREQ(text, expected);
    xFreeMem(text, nullptr, 0);

    long second, minute, hour, day, month, year, weekday, yearDay, dst;
    EXPECT_EQ(xGetDateInfo(second, minute, hour, day, month, year, weekday, yearDay, dst), 1);
    // The values follow struct tm: years count from 1900 and months from 0, so March 2024 would be
    // year 124, month 2.
    EXPECT_EQ(year, local.tm_year);
    EXPECT_EQ(month, local.tm_mon);
    EXPECT_EQ(yearDay, local.tm_yday);
}

TEST_F(xSystemTest, ProcessAndMachine)
{
    EXPECT_EQ(xGetProcessId(), static_cast<unsigned long>(::getpid()));
    // Both start with values other than those expected, so the call must set each of them.
    long a = 0, b = 5;
    EXPECT_EQ(TryCreateNewProcess(a, b), 1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);

    // Either the dotted address of the host name or, when it has none, "".
    std::string ip = xGetMachineIP();
    if (!ip.empty()) {
        int parts[4];
        char tail;
        EXPECT_EQ(std::sscanf(ip.c_str(), "%d.%d.%d.%d%c", &parts[0], &parts[1], &parts[2], &parts[3], &tail), 4) << ip;
    }
    EXPECT_EQ(xGetMachineIP(), xGetMachineIP()); // one static buffer
}
