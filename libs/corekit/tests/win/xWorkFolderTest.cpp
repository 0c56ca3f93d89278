// The program's folders found from its own location, the player's working
// folder made from them (and brought up to date, never over the player's own
// files), and where logs go.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/ansi/xShell.h"
#include "corekit/ansi/xWorkFolder.h"
#include "corekit/testing/ScopedEnv.h"
#include "corekit/testing/TestGlobals.h"

namespace {

namespace fs = std::filesystem;

// A file that can't be opened reads as an empty string, so comparing with the expected text also
// proves that the file exists.
std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Opening for writing follows a symbolic link, so a caller that wants its own file in place of a
// link must remove the link first. An existing file must already be writable, since a stream that
// fails to open reports nothing here.
void Write(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string ErrorText()
{
    char text[kErrorTextSize] = "";
    glb->error.CreateErrorString(text, sizeof(text));
    return text;
}

// The working folder, the log folder and the environment belong to the whole process and outlive a
// test, so this fixture puts them back after each one.
class xWorkFolderTest : public CGlobalsTest {
protected:
    // What this fixture changed is undone before the base class takes down its own setup. Without
    // the null calls, a log folder set in one test would still hold in the next, where plain log
    // names may be expected.
    void TearDown() override
    {
        m_env.reset();
        xSetWorkFolder(nullptr);
        xSetLogFolder(nullptr);
        CGlobalsTest::TearDown();
    }

    // Sets (or with null clears) a variable for this test only.
    void Variable(const char* name, const char* value) { m_env->Set(name, value); }

    // An installed program's files under <scratch>/prefix, read-only as a
    // package leaves them.
    TProgramFolders Installed()
    {
        const fs::path prefix = fs::path(ScratchDir()) / "prefix";
        Write(prefix / "share/casino/xrs/mc_main.xrs", "main script");
        Write(prefix / "share/casino/pics/lobby/qj.bmp", "picture");
        Write(prefix / "share/casino/games.txt", "program's games");
        Write(prefix / "share/casino/filemap.lst", "list one");
        Write(prefix / "lib/casino/qj.so", "plug-in");
        Write(prefix / "lib/casino/libcorekit.so", "kit");
        Write(prefix / "lib/casino/install", "installer");
        Write(prefix / "bin/casino", "client");
        Write(prefix / "bin/other", "someone else's program");
        // permissions() replaces the whole mode by default, so each file ends as 0444, with
        // neither write nor execute bits. Folders are passed over and keep their modes, which lets
        // the tests add files to them later.
        for (const auto& entry : fs::recursive_directory_iterator(prefix))
            if (entry.is_regular_file())
                fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        return { (prefix / "bin").string(), (prefix / "share/casino").string(), (prefix / "lib/casino").string() };
    }

    std::string Work() const { return ScratchDir() + "/home/.local/share/casino"; }

private:
    std::unique_ptr<CScopedEnv> m_env = std::make_unique<CScopedEnv>();
};

} // namespace

TEST_F(xWorkFolderTest, TheProgramsFilesAreFoundFromItsOwnFolder)
{
    const fs::path root(ScratchDir());
    // The staged tree has the script beside the program. The installed tree has it only under
    // share/casino, to be found from bin/ and from lib/casino/ alike. The third tree gets no
    // script, so a search from there has to fail.
    Write(root / "stage/xrs/mc_main.xrs", "x");
    Write(root / "usr/share/casino/xrs/mc_main.xrs", "x");
    fs::create_directories(root / "usr/bin");
    fs::create_directories(root / "usr/lib/casino");
    fs::create_directories(root / "elsewhere/bin");
    const std::string stage = (root / "stage").string();
    const std::string usr = (root / "usr").string();
    struct Case {
        const char* name;
        std::string own;
        TProgramFolders expected;
    } cases[] = {
        { "staged: everything beside the program", stage, { stage, stage, stage } },
        { "installed client in bin/", usr + "/bin", { usr + "/bin", usr + "/share/casino", usr + "/lib/casino" } },
        { "installed installer beside the plug-ins", usr + "/lib/casino",
            { usr + "/bin", usr + "/share/casino", usr + "/lib/casino" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TProgramFolders found;
        ASSERT_EQ(xFindProgramFolders(c.own, found), 1) << ErrorText();
        EXPECT_EQ(found.programs, c.expected.programs);
        EXPECT_EQ(found.data, c.expected.data);
        EXPECT_EQ(found.modules, c.expected.modules);
    }
    TProgramFolders found;
    // The error must name both places tried, the program's own folder and share/casino next to
    // bin/, so that a user sees where the files were expected.
    EXPECT_EQ(xFindProgramFolders((root / "elsewhere/bin").string(), found), 0);
    EXPECT_NE(ErrorText().find((root / "elsewhere/bin/xrs").string()), std::string::npos) << ErrorText();
    EXPECT_NE(ErrorText().find((root / "elsewhere/share/casino").string()), std::string::npos) << ErrorText();
}

TEST_F(xWorkFolderTest, TheEnvironmentChoosesTheWorkingAndTheLogFolder)
{
    // Null clears a variable, while "" sets it to nothing. The rows go down the order of choice:
    // kWorkFolderVariable, the XDG folder plus casino, the default path below HOME, and at last an
    // empty result. The log folder does not follow kWorkFolderVariable: with /srv/table as the
    // working folder, logs still go to /x/state/casino.
    struct Case {
        const char* name;
        const char* workdir;
        const char* data;
        const char* state;
        const char* home;
        std::string work;
        bool given;
        std::string logs;
    } cases[] = {
        { "the variable names a ready folder", "/srv/table", "/x/data", "/x/state", "/home/ann", "/srv/table", true,
            "/x/state/casino" },
        { "the XDG folders", nullptr, "/x/data", "/x/state", "/home/ann", "/x/data/casino", false, "/x/state/casino" },
        { "an empty variable is none", "", "/x/data", "/x/state", "/home/ann", "/x/data/casino", false,
            "/x/state/casino" },
        { "relative XDG folders are ignored", nullptr, "data", "state", "/home/ann", "/home/ann/.local/share/casino",
            false, "/home/ann/.local/state/casino" },
        { "the defaults below HOME", nullptr, nullptr, nullptr, "/home/bob", "/home/bob/.local/share/casino", false,
            "/home/bob/.local/state/casino" },
        { "nothing names a folder", nullptr, nullptr, nullptr, nullptr, "", false, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Variable(kWorkFolderVariable, c.workdir);
        Variable("XDG_DATA_HOME", c.data);
        Variable("XDG_STATE_HOME", c.state);
        Variable("HOME", c.home);
        // Starts as the opposite of the expected value, so a call that leaves the flag untouched
        // fails the test.
        bool given = !c.given;
        EXPECT_EQ(xWorkFolderFromEnvironment(&given), c.work);
        EXPECT_EQ(given, c.given);
        EXPECT_EQ(xStateFolderFromEnvironment(), c.logs);
    }
}

TEST_F(xWorkFolderTest, TheFirstStartCopiesTheDataLinksTheModulesAndLeavesThePlayersFilesOut)
{
    TProgramFolders program = Installed();
    // A staged folder someone played in also holds a player's files.
    Write(fs::path(program.data) / "c2user.db", "someone's money");
    Write(fs::path(program.data) / "options.cfg", "someone's options");
    Write(fs::path(program.data) / "INFONODE.LOG", "someone's log");
    ASSERT_EQ(xMakeWorkFolder(program, Work()), 1) << ErrorText();

    const fs::path work(Work());
    EXPECT_EQ(Read(work / "xrs/mc_main.xrs"), "main script");
    EXPECT_EQ(Read(work / "pics/lobby/qj.bmp"), "picture");
    EXPECT_EQ(Read(work / "games.txt"), "program's games");
    EXPECT_FALSE(fs::is_symlink(work / "games.txt")) << "data is the player's own copy";
    EXPECT_NE(fs::status(work / "games.txt").permissions() & fs::perms::owner_write, fs::perms::none)
        << "the player may write his copy of a read-only file";
    for (const char* own : { "c2user.db", "options.cfg", "INFONODE.LOG" })
        EXPECT_FALSE(fs::exists(work / own)) << own;
    const struct {
        const char* name;
        fs::path target;
    } links[] = {
        { "qj.so", fs::path(program.modules) / "qj.so" },
        { "libcorekit.so", fs::path(program.modules) / "libcorekit.so" },
        { "install", fs::path(program.modules) / "install" },
        { "casino", fs::path(program.programs) / "casino" },
    };
    // read_symlink returns the path stored in the link, so this checks that each link points
    // straight at the program's file.
    for (const auto& link : links) {
        SCOPED_TRACE(link.name);
        ASSERT_TRUE(fs::is_symlink(work / link.name));
        EXPECT_EQ(fs::read_symlink(work / link.name), link.target);
    }
    // symlink_status looks at the entry itself; a plain exists() follows links and would miss one
    // whose target is gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(work / "other"))) << "only the system's own programs are linked";
    EXPECT_NE(Read(work / kWorkFolderStamp).find(program.data), std::string::npos);
}

// Three calls on one folder: the first fills it, the second meets the same program and must leave
// changed files alone, and the third meets an updated program and must renew what that program
// ships.
TEST_F(xWorkFolderTest, ALaterStartKeepsThePlayersFilesAndAChangedProgramRenewsOnlyItsOwn)
{
    const TProgramFolders program = Installed();
    const fs::path work(Work());
    ASSERT_EQ(xMakeWorkFolder(program, Work()), 1) << ErrorText();
    Write(work / "games.txt", "the installer's list");
    Write(work / "c2user.db", "the player's money");
    // At this point qj.so is a link, and writing without removing it would go through to the
    // program's own file.
    fs::remove(work / "qj.so");
    Write(work / "qj.so", "a module the installer unpacked");
    Write(work / "xk.so", "a module only the installer has");

    ASSERT_EQ(xMakeWorkFolder(program, Work()), 1) << ErrorText();
    EXPECT_EQ(Read(work / "games.txt"), "the installer's list") << "the same program copies nothing again";
    EXPECT_EQ(Read(work / "qj.so"), "a module the installer unpacked");

    // An update of the program: its module list changes with its files.
    const fs::path list = fs::path(program.data) / "filemap.lst";
    // Installed() left the file read-only, so Write could not open it; add keeps the other bits as
    // they are.
    fs::permissions(list, fs::perms::owner_write, fs::perm_options::add);
    // The new text has 16 bytes against 8 for "list one", so the change shows in the size even if
    // both writes get the same file time.
    Write(list, "list two, longer");
    fs::permissions(fs::path(program.data) / "games.txt", fs::perms::owner_write, fs::perm_options::add);
    Write(fs::path(program.data) / "games.txt", "new games");
    ASSERT_EQ(xMakeWorkFolder(program, Work()), 1) << ErrorText();
    // An update wins over local edits to files the program ships. c2user.db and xk.so survive
    // below because the program has no files of those names.
    EXPECT_EQ(Read(work / "games.txt"), "new games");
    EXPECT_EQ(Read(work / "filemap.lst"), "list two, longer");
    EXPECT_EQ(Read(work / "c2user.db"), "the player's money");
    EXPECT_TRUE(fs::is_symlink(work / "qj.so")) << "the program's module replaces an older unpacked one";
    EXPECT_EQ(Read(work / "xk.so"), "a module only the installer has");
    EXPECT_FALSE(fs::exists(work / "games.txt.tmp"));
}

TEST_F(xWorkFolderTest, TheProgramsOwnFolderIsNeverTheWorkingFolder)
{
    const TProgramFolders program = Installed();
    // The last path resolves to a folder inside the data folder, so the check has to normalise
    // paths and refuse subfolders too, not just compare strings.
    for (const std::string& work : { program.data, program.data + "/", program.data + "/xrs/../player" }) {
        EXPECT_EQ(xMakeWorkFolder(program, work), 0) << work;
        EXPECT_NE(ErrorText().find("is the program's own"), std::string::npos) << ErrorText();
    }
    // An empty path is what xWorkFolderFromEnvironment returns when nothing names a folder, so the
    // error tells which variables would have.
    EXPECT_EQ(xMakeWorkFolder(program, ""), 0);
    EXPECT_NE(ErrorText().find("neither XDG_DATA_HOME nor HOME"), std::string::npos) << ErrorText();
}

TEST_F(xWorkFolderTest, ANamedFolderIsEnteredAsItStandsAndAMissingOneIsNamed)
{
    const std::string named = ScratchDir() + "/ready";
    // The folder is deliberately not created: a missing named folder is refused, and the error
    // gives both its path and the variable that named it.
    Variable(kWorkFolderVariable, (ScratchDir() + "/absent").c_str());
    EXPECT_EQ(xEnterWorkFolder(), 0);
    EXPECT_NE(ErrorText().find(ScratchDir() + "/absent"), std::string::npos) << ErrorText();
    EXPECT_NE(ErrorText().find(kWorkFolderVariable), std::string::npos) << ErrorText();

    fs::create_directories(named);
    Variable(kWorkFolderVariable, named.c_str());
    glb->error.Clear();
    ASSERT_EQ(xEnterWorkFolder(), 1) << ErrorText();
    EXPECT_EQ(fs::current_path(), fs::path(named));
    EXPECT_EQ(xGetWorkFolder(), named);
    EXPECT_TRUE(fs::is_empty(named)) << "a named folder is not filled";
    // Entering a named folder also sets the log folder. XDG_STATE_HOME must be set by now, though
    // not by this test, because a std::string can't be built from a null pointer.
    EXPECT_EQ(xGetLogFolder(), std::string(std::getenv("XDG_STATE_HOME")) + "/casino");
}

TEST_F(xWorkFolderTest, LogsGoToTheLogFolderAndAnUnloadableFileIsNamedThere)
{
    EXPECT_EQ(xLogFilePath("messages.log"), "messages.log") << "without a log folder, beside the program";
    const std::string logs = ScratchDir() + "/state/casino";
    xSetLogFolder(logs.c_str());
    // Only a bare file name moves to the log folder; a name that already holds a folder or a drive
    // comes back unchanged.
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        { "COMM.LOG", logs + "/COMM.LOG" },
        { "messages.log", logs + "/messages.log" },
        { "sub/own.log", "sub/own.log" },
        { "C:\\LOG.LOG", "C:\\LOG.LOG" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(xLogFilePath(c.name), c.path) << c.name;
    EXPECT_TRUE(fs::is_directory(logs)) << "the log folder is made when a log is named";

    // The report takes its reason from the pending error, so the error must be set before the
    // call.
    glb->error.SetErrorf("%s", "CResData::Load: Res file do not exist.");
    xReportUnloadable("xrs/mc_main.xrs");
    std::string log;
    // Every file in the folder is read, so the test does not depend on which log receives the
    // report.
    for (const auto& entry : fs::directory_iterator(logs))
        log += Read(entry.path());
    EXPECT_NE(log.find("Unable to load " + ScratchDir() + "/xrs/mc_main.xrs: "), std::string::npos) << log;
    EXPECT_NE(log.find("CResData::Load: Res file do not exist."), std::string::npos) << log;
    EXPECT_NE(ErrorText().find("CResData::Load: Res file do not exist."), std::string::npos)
        << "the error keeps its text";
}
