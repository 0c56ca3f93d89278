/*
 * Checks the corekit system helpers against real files, folders and a made-up mount table, so
 * expected results come from the file system or from standard library calls. Tests use relative
 * paths, which resolve against the working folder, so a test that changes that folder goes back
 * before it ends. Paths are given with either slash and in differing letter case, and the helpers
 * must still find the entry as it is spelled on disk. Failures show up twice: in the return value
 * and in the shared error object of the globals, which the fixture's two accessors read after the
 * call.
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
#include <vector>

#include "corekit/CLList.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/ansi/xSystem.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/testing/TestUnprivileged.h"

namespace fs = std::filesystem;

namespace {

// The temporary stream closes at the end of the statement, so the bytes are on file before the
// next call looks. An existing file is replaced, and binary mode keeps zero bytes and line ends as
// given.
void Write(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The list's strings in order; frees them.
std::vector<std::string> Take(CLList& list)
{
    // The strings are copied out first because KillAllData frees the list's own data; the list
    // must not be read for them afterwards.
    std::vector<std::string> texts;
    for (list.First(); list.Exists(); list.Next())
        texts.push_back(static_cast<const char*>(list.Get()));
    list.KillAllData();
    return texts;
}

using Texts = std::vector<std::string>;

} // namespace

class xSystemTest : public CGlobalsTest {
protected:
    long ErrorCode() { return glb->error.GetErrCode(); }
    std::string ErrorText() { return glb->error.GetError(nullptr); }
};

TEST_F(xSystemTest, FileAndFolderTests)
{
    fs::create_directories("Data/Sub");
    Write("Data/File.txt", "x");
    struct Case { const char* path; long file; int folder; };
    // The first two columns are compared as exact values with xFileExists and xDoDirectoryExists,
    // while xFolderExists is only tested for zero or non-zero. The empty path counts as neither
    // file nor folder.
    const Case cases[] = {
        {"Data/File.txt", 1, 0},   {"data\\file.TXT", 1, 0}, {"Data", 0, 1},   {"DATA\\sub", 0, 1},
        {"Data/missing", 0, 0},    {"nowhere/x.txt", 0, 0},  {"", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(xFileExists(c.path), c.file) << c.path;
        EXPECT_EQ(xFolderExists(c.path) != 0, c.folder != 0) << c.path;
        EXPECT_EQ(xDoDirectoryExists(c.path), c.folder) << c.path;
    }
    EXPECT_EQ(ErrorCode(), 0); // looking is not failing
    // A null path, unlike an empty or missing one, does set an error.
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

    // Linux lets the owner of a folder unlink a file whatever the file's own mode, so the refusal
    // has to come from a check of the write permission. Code 10 stands for this case; a missing
    // file and a folder both give 11.
    EXPECT_EQ(xFileDelete("ro.txt"), 0);
    EXPECT_EQ(ErrorCode(), 10);
    EXPECT_TRUE(fs::exists("ro.txt"));
    xRemoveReadOnly("ro.txt");
    EXPECT_EQ(xFileDelete("ro.txt"), 1);

    EXPECT_EQ(xFileDelete("missing.txt"), 0);
    EXPECT_EQ(ErrorCode(), 11);
    fs::create_directory("folder");
    EXPECT_EQ(xFileDelete("folder"), 0);
    EXPECT_EQ(ErrorCode(), 11);
    xRemoveReadOnly("missing.txt"); // nothing to do
}

TEST_F(xSystemTest, Rename)
{
    Write("old.txt", "old");
    Write("other.txt", "other");
    fs::create_directory("dir");

    // The new name comes first and the existing one second. The source is found regardless of
    // case, so OLD.txt means old.txt.
    EXPECT_EQ(xFileRename("dir\\new.txt", "OLD.txt"), 1);
    EXPECT_EQ(Read("dir/new.txt"), "old");

    // Code 12 covers both a source that is missing and a target whose folder does not exist; a
    // target that is already there gives 13.
    EXPECT_EQ(xFileRename("x.txt", "missing.txt"), 0);
    EXPECT_EQ(ErrorCode(), 12);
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
    EXPECT_FALSE(fs::exists("other.txt"));
}

TEST_F(xSystemTest, LastWriteTimeIsAFileTime)
{
    Write("f.txt", "x");
    // Entry 0 is the access time and entry 1 the write time. Only the write time carries the 500
    // ns, so reading the wrong one would miss the final 5 in the expected value.
    struct timespec times[2] = {{1000000000, 0}, {1000000000, 500}}; // 2001-09-09 01:46:40.0000005 UTC
    ASSERT_EQ(::utimensat(AT_FDCWD, "f.txt", times, 0), 0);
    unsigned long low = 0, high = 0;
    EXPECT_EQ(xFileGetLastWriteTime("F.TXT", low, high), 1);
    // A Windows file time counts 100 ns steps from 1601, which lies 11644473600 seconds before the
    // Unix epoch. Here that makes 126444736000000005, split into high 29440209 and low 1157595141.
    const uint64_t expected = (1000000000ull + 11644473600ull) * 10000000ull + 5;
    EXPECT_EQ(low, expected & 0xFFFFFFFFu);
    EXPECT_EQ(high, expected >> 32);

    EXPECT_EQ(xFileGetLastWriteTime("missing.txt", low, high), 0);
    EXPECT_EQ(ErrorCode(), 4);
}

TEST_F(xSystemTest, CreateDirsForFile)
{
    // Kept to show that the working folder is the same after the call, on success here and after
    // the failure at the end.
    const std::string before = fs::current_path().string();
    EXPECT_EQ(xCreateDirsForFile("x\\y\\z.txt"), 1);
    EXPECT_TRUE(fs::is_directory("x/y"));
    EXPECT_FALSE(fs::exists("x/y/z.txt"));
    EXPECT_EQ(fs::current_path().string(), before);
    EXPECT_EQ(xCreateDirsForFile("x\\y\\z.txt"), 1);

    struct Case { const char* path; const char* made; };
    const Case cases[] = {
        {".\\a\\b\\f.txt", "a/b"},
        {"X/Y/w/f.txt", "x/y/w"},  // existing levels are found regardless of case
        {"plain.txt", nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(xCreateDirsForFile(c.path), 1) << c.path;
        if (c.made) {
            EXPECT_TRUE(fs::is_directory(c.made)) << c.path;
        }
    }
    EXPECT_FALSE(fs::exists("X"));

    std::string absolute = ScratchDir() + "/abs/one/f.txt";
    EXPECT_EQ(xCreateDirsForFile(absolute.c_str()), 1);
    EXPECT_TRUE(fs::is_directory(ScratchDir() + "/abs/one"));

    // A plain file cannot hold a subfolder, so creation fails. Searching backwards from position 0
    // makes this a prefix test, which leaves the system's error number open.
    Write("blocker", "x");
    EXPECT_EQ(xCreateDirsForFile("blocker\\sub\\f.txt"), 0);
    EXPECT_EQ(ErrorText().rfind("Unable to create dir blocker\\sub. Errorcode: ", 0), 0u) << ErrorText();
    EXPECT_EQ(fs::current_path().string(), before);
}

TEST_F(xSystemTest, CreateDirsNeverClimbsOutOfTheWorkingFolder)
{
    // Two levels below the scratch folder, so a path that wrongly climbed out would still land
    // where the checks below can see it.
    fs::create_directories("outer/inner");
    fs::current_path("outer/inner");
    struct Case {
        const char* path;
        long result;
        const char* made; // below the working folder, or the error text
    };
    // Depth is what counts: a\..\..\w goes 1, 0, -1 and is refused, b/c/../../../v goes 1, 2, 1,
    // 0, -1 likewise. A single dot leaves the depth unchanged.
    const Case cases[] = {
        { "..\\..\\x\\f.txt", 1, "x" }, // leading dots are ignored
        { "./../../y/z/f.txt", 1, "y/z" },
        { "a\\..\\..\\w\\f.txt", 0,
            "xCreateDirsForFile: Folder a\\..\\..\\w climbs out of the working folder" },
        { "b/c/../../../v/f.txt", 0, "xCreateDirsForFile: Folder b/c/../../../v climbs out of the working folder" },
        { "d/./e/f.txt", 1, "d/e" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(xCreateDirsForFile(c.path), c.result) << c.path;
        if (c.result)
            EXPECT_TRUE(fs::is_directory(c.made)) << c.path;
        else
            EXPECT_EQ(ErrorText(), c.made);
    }
    // Nothing appeared above the working folder, and a refused path made
    // none of its levels.
    EXPECT_FALSE(fs::exists("a"));
    EXPECT_FALSE(fs::exists("b"));
    for (const char* name : { "x", "y", "w", "v" }) {
        EXPECT_FALSE(fs::exists(ScratchDir() + "/" + name)) << name;
        EXPECT_FALSE(fs::exists(ScratchDir() + "/outer/" + name)) << name;
    }
    // Resolved, this path would be q directly in the scratch folder, so being absolute does not
    // excuse the climb.
    const std::string absolute = ScratchDir() + "/outer/inner/p/../../../q/f.txt";
    EXPECT_EQ(xCreateDirsForFile(absolute.c_str()), 0);
    EXPECT_FALSE(fs::exists(ScratchDir() + "/outer/inner/p"));
    EXPECT_FALSE(fs::exists(ScratchDir() + "/q"));
    fs::current_path(ScratchDir());
}

// Mode 0600 lacks the search bit, so the folder exists but cannot be entered. Root would pass
// regardless, hence the unprivileged run; the callback reports its outcome as text, with an empty
// string for success.
TEST_F(xSystemTest, CreateDirsReportsAFolderThatCannotBeEntered)
{
    fs::create_directory("closed");
    ::chmod("closed", 0600);
    ASSERT_TRUE(xGiveToUnprivileged("closed"));
    const std::string failure = xRunUnprivileged([this]() -> std::string {
        if (xCreateDirsForFile("closed/f.txt") != 0)
            return "the folder that cannot be entered was accepted";
        if (ErrorText() != "Unable to change dir closed.")
            return "error text: " + ErrorText();
        return {};
    });
    EXPECT_EQ(failure, "");
    ::chmod("closed", 0700);
}

TEST_F(xSystemTest, WorkingDirectory)
{
    fs::create_directory("Sub");
    char* cwd = xGetWorkingDirectory();
    ASSERT_NE(cwd, nullptr);
    EXPECT_EQ(std::string(cwd), fs::current_path().string());
    EXPECT_EQ(xSetWorkingDirectory("sub"), 1);
    EXPECT_EQ(fs::current_path().string(), std::string(cwd) + "/Sub");
    EXPECT_EQ(xSetWorkingDirectory(cwd), 1);
    // The caller owns the returned string, and it is freed only now because the lines above still
    // use it to find the way back.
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
    // The values follow struct tm: years count from 1900 and months from 0, so September 2001 is
    // year 101, month 8.
    EXPECT_EQ(year, local.tm_year);
    EXPECT_EQ(month, local.tm_mon);
    EXPECT_EQ(yearDay, local.tm_yday);
}

TEST_F(xSystemTest, ProcessAndMachine)
{
    EXPECT_EQ(xGetProcessId(), static_cast<unsigned long>(::getpid()));
    // Start values differ from the expected results, so both arguments must really be written.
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

TEST_F(xSystemTest, FileSizeAndCopy)
{
    // The bytes step by 7 and wrap at 256, so zero bytes occur at 0, 256, 512 and so on. A copy
    // that stopped at a zero byte would be noticed.
    std::string data(1300, '\0');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7);
    Write("Source.bin", data);
    Write("empty.bin", "");

    unsigned long size = 0;
    EXPECT_EQ(xFileSize("source.BIN", &size), 1);
    EXPECT_EQ(size, 1300u);
    EXPECT_EQ(xFileSize("missing.bin", &size), 0);
    EXPECT_NE(glb->error.GetErrCode(), 0);

    // Target first, source second; the missing folders of the target are made on the way.
    EXPECT_EQ(xCopyFile("out\\deep\\copy.bin", "SOURCE.bin"), 1);
    EXPECT_EQ(Read("out/deep/copy.bin"), data);
    EXPECT_EQ(xCopyFile("out/empty.bin", "empty.bin"), 1);
    EXPECT_TRUE(fs::exists("out/empty.bin"));
    EXPECT_EQ(fs::file_size("out/empty.bin"), 0u);

    // Onto itself, under any spelling: the file stays whole.
    EXPECT_EQ(xCopyFile("source.bin", "Source.bin"), 1);
    EXPECT_EQ(Read("Source.bin"), data);

    // A missing source must not leave an empty target behind.
    EXPECT_EQ(xCopyFile("x.bin", "missing.bin"), 0);
    EXPECT_FALSE(fs::exists("x.bin"));
    Write("blocker", "x");
    EXPECT_EQ(xCopyFile("blocker/x.bin", "Source.bin"), 0);
}

TEST_F(xSystemTest, FolderContent)
{
    fs::create_directories("Music/Sub");
    fs::create_directories("Music/.cache");
    for (const char* name : {"b.MP3", "a.mp3", "c.txt", ".hidden.mp3", "noext"})
        Write(std::string("Music/") + name, "x");

    struct Case {
        const char* folder;
        const char* pattern;
        int files, folders, withPath;
        Texts expected;
    };
    // Paths keep the folder as the caller spelled it, and a trailing separator is not doubled.
    // Names starting with a dot are left out except the parent entry, which counts as a folder.
    // The pattern *.* also matches noext, as on Windows, and sorting ignores case, so Sub comes
    // after noext.
    const Case cases[] = {
        {"Music", "*.mp3", 1, 0, 1, {"Music/a.mp3", "Music/b.MP3"}},
        {"music\\", "*.MP3", 1, 0, 1, {"music\\a.mp3", "music\\b.MP3"}},
        {"Music", "*.mp3", 1, 0, 0, {"a.mp3", "b.MP3"}},
        {"Music", "*", 0, 1, 0, {"..", "Sub"}},
        {"Music", "*.*", 1, 0, 0, {"a.mp3", "b.MP3", "c.txt", "noext"}},
        {"Music", "*", 1, 1, 0, {"..", "a.mp3", "b.MP3", "c.txt", "noext", "Sub"}},
        {"Music", "*", 0, 0, 0, {}},
        {"Missing", "*", 1, 1, 0, {}},
    };
    for (const Case& c : cases) {
        CLList list;
        xAddFolderContent(&list, c.folder, c.pattern, c.files, c.folders, c.withPath);
        EXPECT_EQ(Take(list), c.expected) << c.folder << " " << c.pattern << " " << c.files << c.folders << c.withPath;
    }
    // A null folder adds nothing, and a null list is accepted.
    CLList list;
    xAddFolderContent(&list, nullptr, "*", 1, 1, 0);
    EXPECT_EQ(list.GetNumNodes(), 0);
    xAddFolderContent(nullptr, "Music", "*", 1, 1, 0);
}

TEST_F(xSystemTest, MountPointsStandForDrives)
{
    fs::create_directories("cd");
    fs::create_directories("My Disk");
    const std::string scratch = ScratchDir();
    // Five entries become drives, in table order. proc, the tmpfs, the loop device and the mount
    // on a plain file are left out, and the repeated /usr counts once. \040 is the mount table's
    // octal escape for a space.
    Write("mounts",
          "overlay / overlay rw 0 0\n"
          "proc /proc proc rw 0 0\n"
          "tmpfs /dev/shm tmpfs rw 0 0\n"
          "/dev/casino-test-1 /usr ext4 rw 0 0\n"
          "server:/export /tmp nfs4 rw 0 0\n"
          "/dev/casino-test-2 " + scratch + "/cd iso9660 ro 0 0\n"
          "/dev/casino-test-3 /etc/hostname ext4 rw 0 0\n"
          "/dev/loop7 /usr/lib squashfs ro 0 0\n"
          "/dev/casino-test-1 /usr ext4 rw 0 0\n"
          "/dev/casino-test-4 " + scratch + "/My\\040Disk ext4 rw 0 0\n");
    xSetMountTable("mounts");
    struct Case { char first, last; Texts expected; };
    // Letters are handed out from c, in either case: D to e picks the second and third drives, and
    // five drives end at g, so h onwards is empty. A reversed range gives nothing.
    const Case cases[] = {
        {'c', 'z', {"/ (Fixed Disk)", "/usr/ (Fixed Disk)", "/tmp/ (Remote Disk)", scratch + "/cd/ (Compact Disc)",
                    scratch + "/My Disk/ (Fixed Disk)"}},
        {'D', 'e', {"/usr/ (Fixed Disk)", "/tmp/ (Remote Disk)"}},
        {'a', 'b', {}},
        {'h', 'z', {}},
        {'z', 'c', {}},
    };
    for (const Case& c : cases) {
        CLList list;
        xAddDrives(&list, c.first, c.last);
        EXPECT_EQ(Take(list), c.expected) << c.first << c.last;
    }
    xAddDrives(nullptr, 'c', 'z');

    // The new content counts without setting the table again, so it is read on each call. With no
    // entries the root alone is listed, as an unknown disk.
    Write("mounts", "");
    CLList list;
    xAddDrives(&list, 'a', 'z');
    EXPECT_EQ(Take(list), Texts {"/ (Unknown Disk)"});
    xSetMountTable(nullptr);
}
